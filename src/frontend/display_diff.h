#pragma once
// What the view paints, split into the objects the game never changes and those it does, and the
// comparison that turns changes of the display model into the pixel boxes to repaint. No Qt here.

#include <cstdint>
#include <string>
#include <vector>

#include "core/frmhw.h"

namespace spookwick {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kClientWidthTwips = 18360;
inline constexpr int kClientHeightTwips = 9480;
inline constexpr int kClientWidth = kClientWidthTwips / kTwipsPerPixel;    // 1224 pixels
inline constexpr int kClientHeight = kClientHeightTwips / kTwipsPerPixel;  // 632 pixels

// A rectangle of whole logical pixels.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool intersects(const PixelBox& o) const {
        return !empty() && !o.empty() && x < o.x + o.width && o.x < x + width &&
               y < o.y + o.height && o.y < y + height;
    }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The smallest box holding both.
PixelBox united(const PixelBox& a, const PixelBox& b);
// The pixels a twip rectangle touches.
PixelBox twipBox(int left, int top, int width, int height);
PixelBox spriteBox(const Sprite& s);
PixelBox labelBox(const LabelStyle& style);
// Every pixel the drawn segment can touch: its end points' box grown by the pen and its caps.
PixelBox lineBox(const Line& line);

// The display objects in drawing order. `fixed*` are the ones the game never changes (walls,
// banner, legend), taken only if visible when the split is made; the others are compared after
// every event.
struct DisplayParts {
    std::vector<const Line*> fixedLines, lines;
    std::vector<const Sprite*> fixedSprites, sprites;
    std::vector<const Label*> fixedLabels, labels;
    const Rgb* back = nullptr;
};
DisplayParts splitDisplay(const Frmhw& frm);

// Calls `draw` with every shown changing object whose box `touches` accepts, in drawing order:
// the lines, then the sprites (the deeper first), then the labels. A repaint restores the fixed
// picture inside its region and then draws these over it.
template <typename Touches, typename Draw>
void forEachChangingObject(const DisplayParts& parts, Touches&& touches, Draw&& draw) {
    for (const Line* l : parts.lines) {
        if (l->visible && touches(lineBox(*l))) draw(*l);
    }
    for (const Sprite* s : parts.sprites) {
        if (s->visible && touches(spriteBox(*s))) draw(*s);
    }
    for (const Label* l : parts.labels) {
        if (l->visible && touches(labelBox(l->style))) draw(*l);
    }
}

// Whether `box` meets any of `boxes`.
bool touchesAny(const std::vector<PixelBox>& boxes, const PixelBox& box);

// Remembers how the changing objects looked when last painted.
class DisplayDiff {
public:
    explicit DisplayDiff(const DisplayParts& parts);

    // Appends the boxes whose pixels differ from the last call (or construction) to `out` and
    // remembers the new look. A moved sprite gives its old and new box (one box holding both when
    // they overlap), a changed label its box,
    // a changed line the boxes of its old and new place. Returns true when the back colour
    // changed, in which case the whole client area is to be repainted.
    bool collect(std::vector<PixelBox>& out);

private:
    struct SpriteLook {
        int left, top, width, height;
        bool visible;
        Art art;
        friend bool operator==(const SpriteLook&, const SpriteLook&) = default;
    };
    struct LineLook {
        int x1, y1, x2, y2, width;
        bool visible;
        Rgb colour;
        friend bool operator==(const LineLook&, const LineLook&) = default;
    };
    struct LabelLook {
        std::string caption;
        bool visible;
    };
    static SpriteLook look(const Sprite& s);
    static LineLook look(const Line& l);

    const DisplayParts& parts_;
    std::vector<SpriteLook> sprites_;
    std::vector<LineLook> lines_;
    std::vector<LabelLook> labels_;
    Rgb back_;
};

}  // namespace spookwick
