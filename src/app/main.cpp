// Spookwick: a maze chase for one player.

#include <QApplication>

#include "qt/game_window.h"

int main(int argc, char** argv) {
    // On X11 a frame repaints a few small boxes 33 times a second. Through shared memory, Qt has
    // to wait for the X server before it paints over the boxes of the frame before, a round trip
    // per frame that costs more than sending the few kilobytes of pixels along with the request.
    qputenv("QT_XCB_NO_MITSHM", "1");

    // The program takes no options: Qt sees only the program's name, whatever was typed after it.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    spookwick::GameWindow window;
    window.show();
    return app.exec();
}
