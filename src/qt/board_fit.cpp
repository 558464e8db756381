/*
 * Computes one scale and one origin from a widget's size and pixel ratio, then converts between
 * board pixels, twips, device pixels and Qt's logical pixels. Conversions for drawing round each
 * edge to the nearest device pixel, so neighbours share edges. Conversions for repaint regions
 * round outwards, so they may cover too much but not too little.
 */
#include "qt/board_fit.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace spookwick {

namespace {

// The tolerance absorbs floating-point error, as in a ratio that arrives a hair off 2.
bool whole(double v) { return std::abs(v - std::round(v)) < 1e-9; }

}  // namespace

BoardFit::BoardFit(QSize logicalSize, qreal ratio) : ratio_(ratio > 0 ? ratio : 1.0) {
    device_ = QSize(static_cast<int>(std::lround(logicalSize.width() * ratio_)),
                    static_cast<int>(std::lround(logicalSize.height() * ratio_)));
    const double fits = std::min(static_cast<double>(device_.width()) / kClientWidth,
                                 static_cast<double>(device_.height()) / kClientHeight);
    // An empty widget fits nothing; a scale of 1 keeps the divisions in covering() defined.
    scale_ = fits > 0 ? fits : 1.0;
    const double below = std::floor(scale_ + 1e-9);
    // At 2560 x 1440 and ratio 1 the width allows 2.09 and the height 2.28; 2 / 2.09 is above 0.9,
    // so the scale becomes 2 and the origin (56, 88). A scale of 1.2 stays, as 1 / 1.2 is 0.83,
    // and scales below 1 are not rounded.
    if (below >= 1.0 && below / scale_ >= 0.9) scale_ = below;
    originX_ = (device_.width() - static_cast<int>(std::lround(kClientWidth * scale_))) / 2;
    originY_ = (device_.height() - static_cast<int>(std::lround(kClientHeight * scale_))) / 2;
}

bool BoardFit::wholeScale() const { return whole(scale_); }

int BoardFit::x(double u) const { return originX_ + static_cast<int>(std::lround(u * scale_)); }

int BoardFit::y(double v) const { return originY_ + static_cast<int>(std::lround(v * scale_)); }

// The size is the difference of two rounded edges, not a rounded size. At scale 1.5 and origin 0,
// [1, 2) becomes 2 to 3 and [2, 3) becomes 3 to 5: widths differ, but no gap or overlap appears.
QRect BoardFit::device(double u0, double v0, double u1, double v1) const {
    const int left = x(u0), top = y(v0);
    return QRect(left, top, x(u1) - left, y(v1) - top);
}

QRect BoardFit::device(const PixelBox& box) const {
    return device(box.x, box.y, box.x + box.width, box.y + box.height);
}

PixelBox BoardFit::covering(const QRect& device) const {
    if (device.isEmpty()) return {};
    // Rounding outwards already holds every box that x() and y() place inside; a board pixel
    // more keeps floating point's last bit from ever leaving one out.
    const int margin = 1;
    const int u0 = static_cast<int>(std::floor((device.x() - originX_) / scale_)) - margin;
    const int v0 = static_cast<int>(std::floor((device.y() - originY_) / scale_)) - margin;
    const int u1 =
        static_cast<int>(std::ceil((device.x() + device.width() - originX_) / scale_)) + margin;
    const int v1 =
        static_cast<int>(std::ceil((device.y() + device.height() - originY_) / scale_)) + margin;
    return {u0, v0, u1 - u0, v1 - v0};
}

QRect BoardFit::deviceFromTwips(int left, int top, int width, int height) const {
    constexpr double k = kTwipsPerPixel;
    return device(left / k, top / k, (left + width) / k, (top + height) / k);
}

// At ratio 1.5, device pixels 4 to 7 lie within logical 2 to 5, which then grows to 1 to 6.
QRect BoardFit::logical(const QRect& device) const {
    if (device.isEmpty()) return {};
    const int x0 = static_cast<int>(std::floor(device.x() / ratio_));
    const int y0 = static_cast<int>(std::floor(device.y() / ratio_));
    const int x1 = static_cast<int>(std::ceil((device.x() + device.width()) / ratio_));
    const int y1 = static_cast<int>(std::ceil((device.y() + device.height()) / ratio_));
    const QRect r(x0, y0, x1 - x0, y1 - y0);
    return whole(ratio_) ? r : r.adjusted(-1, -1, 1, 1);
}

// Each rectangle is widened to whole device pixels by itself; where two then overlap, the region
// merges them.
QRegion BoardFit::device(const QRegion& logical) const {
    if (whole(ratio_) && ratio_ == 1.0) return logical;
    QRegion out;
    for (const QRect& r : logical) {
        const int x0 = static_cast<int>(std::floor(r.x() * ratio_));
        const int y0 = static_cast<int>(std::floor(r.y() * ratio_));
        const int x1 = static_cast<int>(std::ceil((r.x() + r.width()) * ratio_));
        const int y1 = static_cast<int>(std::ceil((r.y() + r.height()) * ratio_));
        out += QRect(x0, y0, x1 - x0, y1 - y0);
    }
    return out;
}

// Call it before setting a world transform, which deviceTransform() would include. With a painter
// that scales by 2, the result is 0.5 and the two cancel out.
QTransform BoardFit::deviceSpace(const QPainter& painter) {
    const qreal k = painter.deviceTransform().m11();
    return k > 0 ? QTransform::fromScale(1.0 / k, 1.0 / k) : QTransform();
}

}  // namespace spookwick
