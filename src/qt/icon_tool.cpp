// Writes the game's icon at one size, from its own pixel art, as a PNG file. Run by the build:
//   spookwick_icon SIZE FILE.png

#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "qt/art_image.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE FILE.png\n", argc > 0 ? argv[0] : "spookwick_icon");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 1 || size > 1024) {
        std::fprintf(stderr, "%s: size must be 1..1024\n", argv[0]);
        return 2;
    }
    const QImage icon = spookwick::iconImage(size);
    if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
