#include "qt/art_image.h"

#include "vocab/pictures.h"

namespace spookwick {

QImage artImage(Art art) {
    const ArtPixels& pixels = artPixels(art);
    QImage image(kArtSize, kArtSize, QImage::Format_RGB32);
    for (int y = 0; y < kArtSize; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kArtSize; ++x) row[x] = pixels[y * kArtSize + x] | 0xFF000000u;
    }
    return image;
}

QImage scaledArt(Art art, int size) {
    return artImage(art).scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace spookwick
