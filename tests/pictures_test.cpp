// The pixel art: every picture opaque, centred on black and unlike the others, the death and
// fading forms true to the pictures they come from, the candy small; and the title banner's
// strokes inside their box, meeting cleanly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "layout/banner.h"
#include "vocab/pictures.h"

namespace spookwick {
namespace {

// Checks drawn data by numbers, in two independent halves. The picture tests fetch pixels through
// artPixels, then compare them pixel by pixel or reduce them to a lit box, a lit count, a
// brightness or a colour strength. The banner tests take the strokes of kTitleBanner singly or in
// pairs and measure overlap and gap, deciding crossing and alignment in exact integers before any
// floating-point distance. The tests share only constant data, so their order does not matter.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;

// Compares all 32 bits, so black with any other alpha counts as lit; opacity has its own check.
bool lit(std::uint32_t argb) { return argb != kOpaqueBlack; }

// Pixels lie row by row, so x = 0, y = 1 is index kArtSize. Nothing is bounds-checked here: x =
// kArtSize would silently read the start of the next row.
std::uint32_t at(const ArtPixels& pixels, int x, int y) { return pixels[y * kArtSize + x]; }

std::string nameOf(Art art) { return "art #" + std::to_string(static_cast<int>(art)); }

// Walks the enum values strictly between None and Count, so a picture added there is tested
// without further change. It relies on those values having no gaps.
std::vector<Art> drawnArts() {
    std::vector<Art> arts;
    for (int i = static_cast<int>(Art::None) + 1; i < static_cast<int>(Art::Count); ++i) {
        arts.push_back(static_cast<Art>(i));
    }
    return arts;
}

// The box round a picture's lit pixels.
struct Extent {
    // The box starts inside out, so the first lit pixel sets all four sides. If nothing is lit,
    // right stays -1 and width() is -kArtSize.
    int left = kArtSize, right = -1, top = kArtSize, bottom = -1;
    // Both ends are inclusive: lit columns 12 to 19 make a width of 8.
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

Extent extentOf(Art art) {
    Extent e;
    const ArtPixels& pixels = artPixels(art);
    for (int y = 0; y < kArtSize; ++y) {
        for (int x = 0; x < kArtSize; ++x) {
            if (!lit(at(pixels, x, y))) continue;
            e.left = std::min(e.left, x);
            e.right = std::max(e.right, x);
            e.top = std::min(e.top, y);
            e.bottom = std::max(e.bottom, y);
        }
    }
    return e;
}

int litCount(Art art) {
    const ArtPixels& pixels = artPixels(art);
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), lit));
}

// The weights add up to 100 and the sum is not divided, so white gives 25500. Only comparisons
// between two results are meaningful.
int luminance(std::uint32_t argb) {
    return 30 * ((argb >> 16) & 0xFF) + 59 * ((argb >> 8) & 0xFF) + 11 * (argb & 0xFF);
}

// The spread between the strongest and weakest channel: any grey gives 0, and 0xFFC08040 gives 192
// - 64 = 128.
int chroma(std::uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return std::max({r, g, b}) - std::min({r, g, b});
}

TEST(Pictures, NoneAndValuesPastTheEndAreAllBlack) {
    for (Art art : {Art::None, Art::Count, static_cast<Art>(200)}) {
        for (std::uint32_t argb : artPixels(art)) ASSERT_EQ(argb, kOpaqueBlack) << nameOf(art);
    }
}

TEST(Pictures, EachIsOpaqueArtCentredOnBlack) {
    for (Art art : drawnArts()) {
        SCOPED_TRACE(nameOf(art));
        const ArtPixels& pixels = artPixels(art);
        for (std::uint32_t argb : pixels) ASSERT_EQ(argb >> 24, 0xFFu);
        const int last = kArtSize - 1;
        EXPECT_EQ(at(pixels, 0, 0), kOpaqueBlack);
        EXPECT_EQ(at(pixels, last, 0), kOpaqueBlack);
        EXPECT_EQ(at(pixels, 0, last), kOpaqueBlack);
        EXPECT_EQ(at(pixels, last, last), kOpaqueBlack);
        const Extent e = extentOf(art);
        // Must come before the centring check, which an empty picture would pass: kArtSize + (-1)
        // - last is 0.
        ASSERT_GE(e.right, 0) << "nothing drawn";
        // The sum differs from last by the difference between the left and right margins, so a
        // limit of 2 lets the box sit one pixel off centre.
        EXPECT_LE(std::abs(e.left + e.right - last), 2)
            << "off centre: " << e.left << ".." << e.right;
    }
}

TEST(Pictures, NoTwoAreAlike) {
    const std::vector<Art> arts = drawnArts();
    for (std::size_t i = 0; i < arts.size(); ++i) {
        for (std::size_t j = i + 1; j < arts.size(); ++j) {
            EXPECT_NE(artPixels(arts[i]), artPixels(arts[j]))
                << nameOf(arts[i]) << " and " << nameOf(arts[j]);
        }
    }
}

TEST(Pictures, DimBoyIsTheStandingBoyInDarkerGreyerColours) {
    const ArtPixels& boy = artPixels(Art::Pelaaja1);
    const ArtPixels& dim = artPixels(Art::Pelaaja4);
    for (int i = 0; i < kArtSize * kArtSize; ++i) {
        SCOPED_TRACE("pixel " + std::to_string(i));
        ASSERT_EQ(lit(dim[i]), lit(boy[i]));
        // Background pixels are skipped because black has luminance 0 and could never be strictly
        // darker.
        if (!lit(boy[i])) continue;
        EXPECT_LT(luminance(dim[i]), luminance(boy[i]));
        // Equality is allowed here, since a grey pixel already has chroma 0 and cannot go lower.
        EXPECT_LE(chroma(dim[i]), chroma(boy[i]));
    }
}

// A fading monster keeps the full picture's colours on the pixels it still shows, and shows no
// two neighbouring pixels: across and down for a checker, diagonally too for dots.
TEST(Pictures, FadingMonstersShowPartOfTheFullPicture) {
    struct Fade {
        Art full, faded;
        bool diagonalsDark;
        double minShare, maxShare;  // of the full picture's lit pixels
    };
    // With no neighbours across or down, about half the pixels can stay lit; with diagonals dark
    // too, at most one in each 2 by 2 block, about a quarter. The upper shares leave a little room
    // for uneven edges.
    const Fade fades[] = {
        {Art::Pallo1, Art::Pallo2, false, 0.4, 0.6},
        {Art::Pallo1, Art::Pallo3, true, 0.05, 0.3},
        {Art::Kurp1, Art::Kurp2, false, 0.4, 0.6},
    };
    for (const Fade& fade : fades) {
        SCOPED_TRACE(nameOf(fade.faded));
        const ArtPixels& full = artPixels(fade.full);
        const ArtPixels& faded = artPixels(fade.faded);
        for (int y = 0; y < kArtSize; ++y) {
            for (int x = 0; x < kArtSize; ++x) {
                if (!lit(at(faded, x, y))) continue;
                ASSERT_EQ(at(faded, x, y), at(full, x, y)) << x << "," << y;
                // Looking right and below is enough, because the pixels to the left and above made
                // the same check on this one. The bounds test must come first to keep at() inside
                // the row.
                const bool rightLit = x + 1 < kArtSize && lit(at(faded, x + 1, y));
                const bool belowLit = y + 1 < kArtSize && lit(at(faded, x, y + 1));
                ASSERT_FALSE(rightLit || belowLit) << x << "," << y;
                if (fade.diagonalsDark && y + 1 < kArtSize) {
                    ASSERT_FALSE(x > 0 && lit(at(faded, x - 1, y + 1))) << x << "," << y;
                    ASSERT_FALSE(x + 1 < kArtSize && lit(at(faded, x + 1, y + 1))) << x << "," << y;
                }
            }
        }
        const double share = double(litCount(fade.faded)) / litCount(fade.full);
        EXPECT_GE(share, fade.minShare);
        EXPECT_LE(share, fade.maxShare);
    }
}

TEST(Pictures, ShrunkAndFlattenedFormsKeepTheirProportions) {
    struct Form {
        Art full, form;
        double minHeight, maxHeight, minWidth, maxWidth;  // as shares of the full picture's
    };
    // A minimum of 0.0 still has an effect: a form with nothing lit has a negative height and
    // fails it.
    const Form forms[] = {
        {Art::Pelaaja1, Art::Pelaaja2, 0.4, 0.65, 0.8, 1.4},  // crouched
        {Art::Pelaaja1, Art::Pelaaja3, 0.0, 0.35, 1.0, 1.6},  // flat
        {Art::Kurp1, Art::Kurp3, 0.0, 0.45, 0.9, 1.6},
        {Art::Piraatti1, Art::Piraatti2, 0.4, 0.85, 0.4, 0.85},
        {Art::Piraatti1, Art::Piraatti3, 0.0, 0.35, 0.8, 1.6},
        {Art::Haamu1, Art::Haamu2, 0.4, 0.85, 0.4, 0.85},
        {Art::Haamu1, Art::Haamu3, 0.0, 0.35, 0.8, 1.6},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(nameOf(f.form));
        const Extent full = extentOf(f.full), form = extentOf(f.form);
        const double height = double(form.height()) / full.height();
        const double width = double(form.width()) / full.width();
        EXPECT_GE(height, f.minHeight);
        EXPECT_LE(height, f.maxHeight);
        EXPECT_GE(width, f.minWidth);
        EXPECT_LE(width, f.maxWidth);
    }
}

TEST(Pictures, CandyIsSmallAndCentred) {
    const Extent e = extentOf(Art::Candy);
    EXPECT_GE(e.width(), 7);
    EXPECT_LE(e.width(), 9);
    EXPECT_GE(e.height(), 7);
    EXPECT_LE(e.height(), 9);
    EXPECT_LE(std::abs(e.top + e.bottom - (kArtSize - 1)), 1);
}

// Banner strokes, in twips.

double distanceToSegment(double px, double py, const Segment& s) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    double t = ((px - s.x1) * dx + (py - s.y1) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (s.x1 + t * dx), py - (s.y1 + t * dy));
}

// Each segment's ends must lie strictly on opposite sides of the other. Merely touching or lying
// on one line gives a zero product and false; distanceBetween then finds the contact from the end
// points.
bool cross(const Segment& a, const Segment& b) {
    const auto side = [](const Segment& s, int x, int y) {
        const long long v = 1LL * (s.x2 - s.x1) * (y - s.y1) - 1LL * (s.y2 - s.y1) * (x - s.x1);
        return (v > 0) - (v < 0);
    };
    return side(a, b.x1, b.y1) * side(a, b.x2, b.y2) < 0 &&
           side(b, a.x1, a.y1) * side(b, a.x2, a.y2) < 0;
}

// Segments that do not cross are closest at an end of one of them, so four distances suffice.
// Crossing needs its own test: 0,0 - 200,200 and 0,200 - 200,0 meet, yet every end is about 141
// from the other stroke.
double distanceBetween(const Segment& a, const Segment& b) {
    if (cross(a, b)) return 0;
    return std::min({distanceToSegment(a.x1, a.y1, b), distanceToSegment(a.x2, a.y2, b),
                     distanceToSegment(b.x1, b.y1, a), distanceToSegment(b.x2, b.y2, a)});
}

// How far two segments on one line run along each other, in twips; 0 if not on one line.
double sharedRun(const Segment& a, const Segment& b) {
    const long long dx = a.x2 - a.x1, dy = a.y2 - a.y1;
    const auto offLine = [&](int x, int y) { return dx * (y - a.y1) - dy * (x - a.x1) != 0; };
    if (offLine(b.x1, b.y1) || offLine(b.x2, b.y2)) return 0;
    // Position along a, scaled by a's length: 0 at its start and len2 at its end. For a = 0,0 -
    // 300,0 and b = 200,0 - 500,0, the overlap runs from 60000 to 90000, and dividing by 300 gives
    // 100 twips. Strokes that only touch end to end give 0.
    const auto along = [&](int x, int y) { return double(dx * (x - a.x1) + dy * (y - a.y1)); };
    const double len2 = double(dx * dx + dy * dy);
    const double lo = std::max(0.0, std::min(along(b.x1, b.y1), along(b.x2, b.y2)));
    const double hi = std::min(len2, std::max(along(b.x1, b.y1), along(b.x2, b.y2)));
    return hi > lo ? (hi - lo) / std::sqrt(len2) : 0;
}

TEST(TitleBanner, StrokesHaveLengthAndStayInTheBox) {
    for (const Segment& s : kTitleBanner) {
        SCOPED_TRACE(std::to_string(s.x1) + "," + std::to_string(s.y1) + " - " +
                     std::to_string(s.x2) + "," + std::to_string(s.y2));
        EXPECT_TRUE(s.x1 != s.x2 || s.y1 != s.y2);
        // The box is convex, so both ends inside it put the whole stroke inside.
        for (int x : {s.x1, s.x2}) {
            EXPECT_GE(x, 240);
            EXPECT_LE(x, 12840);
        }
        for (int y : {s.y1, s.y2}) {
            EXPECT_GE(y, 120);
            EXPECT_LE(y, 1200);
        }
    }
}

// With a 5 pixel pen, strokes that do not meet must keep 150 twips (10 pixels) apart to read as
// two, and no stroke may run over another.
TEST(TitleBanner, StrokesMeetOrKeepClearAndNeverRunTogether) {
    for (std::size_t i = 0; i < kTitleBanner.size(); ++i) {
        for (std::size_t j = i + 1; j < kTitleBanner.size(); ++j) {
            SCOPED_TRACE("strokes " + std::to_string(i) + " and " + std::to_string(j));
            const Segment& a = kTitleBanner[i];
            const Segment& b = kTitleBanner[j];
            // Overlapping strokes have a gap of 0 and would pass the check below as meeting, so
            // overlap is ruled out separately.
            EXPECT_EQ(sharedRun(a, b), 0);
            const double gap = distanceBetween(a, b);
            // A gap under 1 twip counts as meeting, because an end with whole-number coordinates
            // may miss a slanted stroke by a fraction.
            EXPECT_TRUE(gap < 1 || gap >= 150) << gap;
        }
    }
}

}  // namespace
}  // namespace spookwick
