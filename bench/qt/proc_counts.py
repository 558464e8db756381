"""What the window benchmarks read of a process and of the board: CPU time and wake-ups from /proc,
summed over the live threads, and where a window of a given size shows a box of the board."""
import glob
import os


def tasks(pid):
    return glob.glob("/proc/%d/task/*" % pid)


def cpu_ns(pid):
    """CPU time of every live thread, in ns (schedstat's first field)."""
    total = 0
    for t in tasks(pid):
        try:
            total += int(open(os.path.join(t, "schedstat")).read().split()[0])
        except (OSError, IndexError, ValueError):
            pass
    return total


def wakeups(pid, involuntary=True):
    """Context switches of every live thread: the voluntary ones (the thread slept and was woken),
    and with `involuntary` also the ones the scheduler took."""
    kinds = ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches") if involuntary \
        else ("voluntary_ctxt_switches:",)
    total = 0
    for t in tasks(pid):
        try:
            for line in open(os.path.join(t, "status")):
                if line.startswith(kinds):
                    total += int(line.split()[1])
        except OSError:
            pass
    return total


def scaled(box, size):
    """A box of the board at 1x where a window of this size shows it (see BoardFit)."""
    w, h = size
    scale = min(w / 1224.0, h / 632.0)
    if scale >= 1 and int(scale) / scale >= 0.9:
        scale = float(int(scale))
    ox, oy = (w - round(1224 * scale)) // 2, (h - round(632 * scale)) // 2
    x, y, bw, bh = box
    return (ox + round(x * scale), oy + round(y * scale), round(bw * scale), round(bh * scale))
