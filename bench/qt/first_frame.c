/* Measures the time from exec of a program to its first frame on the X screen: forks, execs the
 * program, and polls one pixel of the screen until it shows the expected colour.
 *   first_frame X Y RRGGBB PROGRAM [ARGS...]     prints milliseconds
 * Built with the benchmarks (build/test/bench/qt/spookwick_first_frame), or by hand, as the
 * benchmark scripts beside it do: cc -O2 bench/qt/first_frame.c -o first_frame -lX11 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: first_frame X Y RRGGBB PROGRAM [ARGS...]\n");
        return 2;
    }
    const int x = atoi(argv[1]), y = atoi(argv[2]);
    const unsigned long want = strtoul(argv[3], NULL, 16);
    Display* d = XOpenDisplay(NULL);
    if (!d) return 2;
    const Window root = DefaultRootWindow(d);
    const double start = ms();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[4], argv + 4);
        _exit(127);
    }
    double found = -1;
    while (ms() - start < 10000) {
        XImage* img = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long p = img ? (XGetPixel(img, 0, 0) & 0xffffff) : 0;
        if (img) XDestroyImage(img);
        if (p == want) {
            found = ms() - start;
            break;
        }
    }
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    if (found < 0) return 1;
    printf("%.1f\n", found);
    return 0;
}
