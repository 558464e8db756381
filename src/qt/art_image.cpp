/*
 * Copies palette-free pixel arrays row by row into Qt images; the icon's drawing is then painted,
 * scaled, onto a transparent square.
 */
#include "qt/art_image.h"

#include <QPainter>
#include <algorithm>
#include <vector>

#include "vocab/pictures.h"

namespace spookwick {

QImage artImage(Art art) {
    const ArtPixels& pixels = artPixels(art);
    QImage image(kArtSize, kArtSize, QImage::Format_RGB32);
    for (int y = 0; y < kArtSize; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Format_RGB32 expects 0xFF in the top byte, so it is forced here.
        for (int x = 0; x < kArtSize; ++x) row[x] = pixels[y * kArtSize + x] | 0xFF000000u;
    }
    return image;
}

QImage iconImage(int size) {
    int drawn = kIconSizes[0];
    for (int s : kIconSizes) {
        // The last size that passes wins, and the first entry stands if none does. At size 22, an
        // s of 16 fails: 4 * 16 = 64 is under 3 * 22 = 66.
        if (s <= size && 4 * (size / s * s) >= 3 * size) drawn = s;
    }
    const std::vector<std::uint32_t> pixels = iconPixels(drawn);
    QImage art(drawn, drawn, QImage::Format_ARGB32);
    for (int y = 0; y < drawn; ++y) {
        auto* row = reinterpret_cast<QRgb*>(art.scanLine(y));
        for (int x = 0; x < drawn; ++x) row[x] = pixels[static_cast<std::size_t>(y * drawn + x)];
    }
    const int times = std::max(1, size / drawn);
    QImage icon(size, size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, and the drawing may leave a margin uncovered.
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    const int side = drawn * times;
    // Below the smallest drawing the moon is shrunk after all; nothing smaller is ever installed.
    const QRect target = side <= size ? QRect((size - side) / 2, (size - side) / 2, side, side)
                                      : QRect(0, 0, size, size);
    p.drawImage(target, art);
    return icon;
}

}  // namespace spookwick
