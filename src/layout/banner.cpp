// The title banner: SPOOKWICK in slab-serif block capitals, dripping here and there. Nine letters, one every
// 1400 twips; each letter is 840 twips wide and 720 high. Free ends of upright and slanting
// strokes carry a short horizontal serif, free ends of bars a short upright beak, and the two O's
// have a pupil each, looking the same way; four drips hang from the baseline.

#include "layout/banner.h"

#include <cstddef>

namespace spookwick {
namespace {

constexpr int kLeft = 240;
constexpr int kTop = 300, kMiddle = 660, kBottom = 1020;  // letter top, waist and baseline
constexpr int kHalfWidth = 420;
constexpr int kPitch = 1400;
constexpr int kSerif = 105;  // half a serif's length
constexpr int kBeak = 150;
constexpr int kDrip = 150;  // how far a drip hangs below the baseline

using Banner = std::array<Segment, 54>;

struct Pen {
    Banner segments{};
    std::size_t count = 0;

    constexpr void line(int x1, int y1, int x2, int y2) {
        if (count == segments.size()) throw "the banner has room for 54 strokes";
        segments[count++] = Segment{x1, y1, x2, y2};
    }
    constexpr void serif(int x, int y) { line(x - kSerif, y, x + kSerif, y); }
};

// Letter `n` (0 for the first) spans l..r around its centre c.
struct Box {
    int c, l, r;
    constexpr explicit Box(int n)
        : c(kLeft + kPitch / 2 + n * kPitch), l(c - kHalfWidth), r(c + kHalfWidth) {}
};

constexpr void letterS(Pen& pen, Box b) {
    pen.line(b.r, kTop, b.l, kTop);
    pen.line(b.l, kTop, b.l, kMiddle);
    pen.line(b.l, kMiddle, b.r, kMiddle);
    pen.line(b.r, kMiddle, b.r, kBottom);
    pen.line(b.r, kBottom, b.l, kBottom);
    pen.line(b.r, kTop, b.r, kTop + kBeak);
    pen.line(b.l, kBottom, b.l, kBottom - kBeak);
}

constexpr void letterP(Pen& pen, Box b) {
    pen.line(b.l, kBottom, b.l, kTop);
    pen.line(b.l, kTop, b.r, kTop);
    pen.line(b.r, kTop, b.r, kMiddle);
    pen.line(b.r, kMiddle, b.l, kMiddle);
    pen.serif(b.l, kBottom);
}

constexpr void letterO(Pen& pen, Box b) {
    pen.line(b.l, kTop, b.r, kTop);
    pen.line(b.r, kTop, b.r, kBottom);
    pen.line(b.r, kBottom, b.l, kBottom);
    pen.line(b.l, kBottom, b.l, kTop);
    pen.line(b.c + 150, kMiddle - 90, b.c + 150, kMiddle + 90);  // the pupil, looking right
}

constexpr void letterK(Pen& pen, Box b) {
    pen.line(b.l, kTop, b.l, kBottom);
    pen.line(b.l, kMiddle, b.r, kTop);
    pen.line(b.l, kMiddle, b.r, kBottom);
    pen.serif(b.l, kTop);
    pen.serif(b.l, kBottom);
    pen.serif(b.r, kTop);
    pen.serif(b.r, kBottom);
}

constexpr void letterW(Pen& pen, Box b) {
    const int valley = 2 * kHalfWidth / 4;
    pen.line(b.l, kTop, b.l + valley, kBottom);
    pen.line(b.l + valley, kBottom, b.c, kTop);
    pen.line(b.c, kTop, b.r - valley, kBottom);
    pen.line(b.r - valley, kBottom, b.r, kTop);
    pen.serif(b.l, kTop);
    pen.serif(b.r, kTop);
}

constexpr void letterI(Pen& pen, Box b) {
    pen.line(b.c, kTop, b.c, kBottom);
    pen.line(b.c - 2 * kSerif, kTop, b.c + 2 * kSerif, kTop);
    pen.line(b.c - 2 * kSerif, kBottom, b.c + 2 * kSerif, kBottom);
}

constexpr void letterC(Pen& pen, Box b) {
    pen.line(b.r, kTop, b.l, kTop);
    pen.line(b.l, kTop, b.l, kBottom);
    pen.line(b.l, kBottom, b.r, kBottom);
    pen.line(b.r, kTop, b.r, kTop + kBeak);
    pen.line(b.r, kBottom, b.r, kBottom - kBeak);
}

constexpr Banner drawBanner() {
    Pen pen;
    letterS(pen, Box(0));
    letterP(pen, Box(1));
    letterO(pen, Box(2));
    letterO(pen, Box(3));
    letterK(pen, Box(4));
    letterW(pen, Box(5));
    letterI(pen, Box(6));
    letterC(pen, Box(7));
    letterK(pen, Box(8));
    for (int letter : {0, 3, 7}) pen.line(Box(letter).c, kBottom, Box(letter).c, kBottom + kDrip);
    pen.line(Box(5).l + kHalfWidth / 2, kBottom, Box(5).l + kHalfWidth / 2, kBottom + kDrip);
    if (pen.count != pen.segments.size()) throw "the banner must use all 54 strokes";
    return pen.segments;
}

}  // namespace

constinit const std::array<Segment, 54> kTitleBanner = drawBanner();

}  // namespace spookwick
