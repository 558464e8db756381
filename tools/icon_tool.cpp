// Writes the game's icon, from its own pixel art. Run by the build:
//   spookwick_icon SIZE FILE.png     the icon at SIZE x SIZE pixels
//   spookwick_icon svg FILE.svg      the 25 x 25 moon as a scalable drawing, one square a pixel

#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qt/art_image.h"
#include "vocab/pictures.h"

namespace {

// Each row's runs of one colour become one rectangle; transparent pixels are left out.
QByteArray moonSvg() {
    const int n = spookwick::kArtSize;
    const std::vector<std::uint32_t> pixels = spookwick::iconPixels(n);
    QByteArray svg = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    svg += QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
               "viewBox=\"0 0 %1 %1\" shape-rendering=\"crispEdges\">\n")
               .arg(n)
               .toUtf8();
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n;) {
            const std::uint32_t argb = pixels[static_cast<std::size_t>(y * n + x)];
            int end = x + 1;
            while (end < n && pixels[static_cast<std::size_t>(y * n + end)] == argb) ++end;
            if (argb >> 24) {
                svg += QStringLiteral(
                           "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" "
                           "fill=\"#%4\"/>\n")
                           .arg(x)
                           .arg(y)
                           .arg(end - x)
                           .arg(argb & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                           .toUtf8();
            }
            x = end;
        }
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE|svg FILE\n", argc > 0 ? argv[0] : "spookwick_icon");
        return 2;
    }
    if (std::strcmp(argv[1], "svg") == 0) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        const QByteArray svg = moonSvg();
        if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
            return 1;
        }
        return 0;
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
