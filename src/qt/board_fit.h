#pragma once
// Where the board stands in a widget of any size: scaled as one picture, its aspect kept, centred
// with black bars, every edge on a whole device pixel.
//
// The board is laid out in board pixels (1224 x 632, 15 twips each). A widget of W x H logical
// pixels at device pixel ratio r has round(W r) x round(H r) device pixels; the board is scaled by
// the largest factor that fits (device pixels per board pixel) and centred. A factor within a
// tenth above a whole number is rounded down to it, so that on the common large screens the pixel
// art is drawn at whole multiples, each art pixel a square of the same size. Every board
// coordinate u maps to the device pixel origin + round(u * scale): one rounding for every object,
// so edges that meet at 1x still meet at every size, and at scale 1 nothing moves.

#include <QRect>
#include <QRegion>
#include <QSize>
#include <QTransform>

#include "frontend/display_diff.h"

class QPainter;

namespace spookwick {

class BoardFit {
public:
    BoardFit() = default;
    BoardFit(QSize logicalSize, qreal ratio);

    double scale() const { return scale_; }
    qreal ratio() const { return ratio_; }
    QSize deviceSize() const { return device_; }
    bool wholeScale() const;
    friend bool operator==(const BoardFit&, const BoardFit&) = default;

    int x(double u) const;
    int y(double v) const;
    // The device pixels of the board rectangle [u0, u1) x [v0, v1), in board pixels.
    QRect device(double u0, double v0, double u1, double v1) const;
    // The device pixels of a box in board pixels. Everything drawn inside the box at 1x stays
    // inside it at every scale, as the same rounding places both.
    QRect device(const PixelBox& box) const;
    QRect board() const { return device(0, 0, kClientWidth, kClientHeight); }
    QRect deviceFromTwips(int left, int top, int width, int height) const;

    // The logical widget pixels that cover a device rectangle. Where the ratio is not whole they
    // are grown by a pixel, because Qt rounds a logical region's place and size to device pixels
    // separately and can lose the last device pixel of a box.
    QRect logical(const QRect& device) const;
    // The device pixels a logical region covers, rounded outwards.
    QRegion device(const QRegion& logical) const;

    // Board pixels that hold every box whose device pixels meet `device`: a cheap first test for
    // what a repaint touches, in the board's own integers (a margin covers the rounding).
    PixelBox covering(const QRect& device) const;

    // The world transform with which `painter`, begun on a widget or a grab of it, draws in
    // device pixels. Qt's painter scales logical pixels up to device pixels only at ratios above
    // 1; below 1 it draws device pixels as they come, so dividing by the ratio there would draw
    // the board at twice its size and cut it.
    static QTransform deviceSpace(const QPainter& painter);

    // The board's top-left corner in device pixels.
    int originX() const { return originX_; }
    int originY() const { return originY_; }

private:
    qreal ratio_ = 1.0;
    QSize device_{kClientWidth, kClientHeight};
    double scale_ = 1.0;
    int originX_ = 0, originY_ = 0;
};

}  // namespace spookwick
