// Writes the desktop window's first frame, as Qt's offscreen platform paints it, to a PNG file: the
// reference the browser test holds the page's first frame against.
//   spookwick_desktop_frame FILE.png [DEVICE_PIXEL_RATIO]

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "qt/game_window.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.png [DEVICE_PIXEL_RATIO]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 2) qputenv("QT_SCALE_FACTOR", argv[2]);
    QApplication app(argc, argv);
    // The title screen looks the same whatever the seed; the clock stays at 0 as the page's does
    // at its first frame.
    spookwick::GameWindow window(spookwick::GameWindow::Clock::Manual, 1);
    window.show();
    QApplication::processEvents();
    const QImage frame = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!frame.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
