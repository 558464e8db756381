/*
 * Works out which pixel boxes of the board need painting again after the game has changed its
 * display objects. splitDisplay walks the form once and sorts pointers to its objects into fixed
 * and changing ones. DisplayDiff remembers how each changing object looked, and collect compares
 * the live objects with that memory, reports the boxes that differ and updates the memory, so each
 * call covers the changes since the one before. The parts point into the form, which must
 * therefore outlive them and stay in place.
 */
#include "frontend/display_diff.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "core/display_objects.h"

namespace spookwick {

namespace {

// Plain division rounds towards zero, which would cut a box short at negative positions: -1 / 15
// is 0, but floorDiv(-1, 15) is -1. The divisor must be positive.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int ceilDiv(int a, int b) { return -floorDiv(-a, b); }

}  // namespace

// Rounds the two edges outwards and subtracts, since converting the width alone can lose a pixel.
// At 15 twips a pixel, left 10 and width 15 reach from pixel 0 to 2, so the box is 2 wide, not 1.
PixelBox twipBox(int left, int top, int width, int height) {
    const int x0 = floorDiv(left, kTwipsPerPixel);
    const int y0 = floorDiv(top, kTwipsPerPixel);
    const int x1 = ceilDiv(left + width, kTwipsPerPixel);
    const int y1 = ceilDiv(top + height, kTwipsPerPixel);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelBox united(const PixelBox& a, const PixelBox& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool touchesAny(const std::vector<PixelBox>& boxes, const PixelBox& box) {
    for (const PixelBox& b : boxes) {
        if (b.intersects(box)) return true;
    }
    return false;
}

PixelBox spriteBox(const Sprite& s) { return twipBox(s.left, s.top, s.width, s.height); }

PixelBox labelBox(const LabelStyle& style) {
    return twipBox(style.left, style.top, style.width, style.height);
}

PixelBox lineBox(const Line& line) {
    // Half the pen each side, as far again for a square cap on a slanted end, and a pixel of
    // antialiasing.
    const int pad = line.width + 2;
    const int x0 = floorDiv(std::min(line.x1, line.x2), kTwipsPerPixel) - pad;
    const int y0 = floorDiv(std::min(line.y1, line.y2), kTwipsPerPixel) - pad;
    // The right edge is exclusive, so a line lying exactly on a pixel boundary needs one more
    // pixel to be covered. At 15 twips a pixel, a vertical line at 60 with width 1 gets x0 = 4 - 3
    // = 1 and x1 = 4 + 1 + 3 = 8.
    const int x1 = ceilDiv(std::max(line.x1, line.x2), kTwipsPerPixel) + 1 + pad;
    const int y1 = ceilDiv(std::max(line.y1, line.y2), kTwipsPerPixel) + 1 + pad;
    return {x0, y0, x1 - x0, y1 - y0};
}

DisplayParts splitDisplay(const Frmhw& frm) {
    DisplayParts parts;
    parts.back = &frm.BackColor;
    // A fixed object is taken only if shown at the split (the picture holders never are); a
    // changing one always, since the game shows and hides it.
    std::vector<std::pair<int, const Sprite*>> sprites;  // with their depth
    forEachDisplayEntry([&](const auto& entry) {
        const auto& member = frm.*entry.member;
        using Item = DisplayItem<std::remove_cvref_t<decltype(member)>>;
        const bool fixed = entry.change == Change::Fixed;
        forEachItem(member, [&](const Item& item) {
            if constexpr (std::is_same_v<Item, Button> || std::is_same_v<Item, KeyTarget>) {
                return;  // real widgets in a view, not painted
            } else if (fixed && !item.visible) {
                return;
            } else if constexpr (std::is_same_v<Item, Line>) {
                (fixed ? parts.fixedLines : parts.lines).push_back(&item);
            } else if constexpr (std::is_same_v<Item, Label>) {
                (fixed ? parts.fixedLabels : parts.labels).push_back(&item);
            } else if constexpr (std::is_same_v<Item, Sprite>) {
                if (fixed) {
                    parts.fixedSprites.push_back(&item);
                } else {
                    sprites.emplace_back(entry.depth, &item);
                }
            }
        });
    });
    // Lines go under sprites (the view paints them first); among sprites the deeper cover the
    // shallower: candies, then switches and the offered object, monsters, the mover, the boy.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The depth has served its purpose; sprites of equal depth keep the order of the walk, because
    // the sort is stable.
    for (const auto& s : sprites) parts.sprites.push_back(s.second);
    return parts;
}

// A look must hold everything that alters the painting: a change in a field left out here goes
// unnoticed by collect.
DisplayDiff::SpriteLook DisplayDiff::look(const Sprite& s) {
    return {s.left, s.top, s.width, s.height, s.visible, s.picture.art()};
}

DisplayDiff::LineLook DisplayDiff::look(const Line& l) {
    return {l.x1, l.y1, l.x2, l.y2, l.width, l.visible, l.colour};
}

// Takes the present looks as already painted, so the first collect reports only later changes.
// Each memory runs parallel to its list in parts, and collect pairs them by index.
DisplayDiff::DisplayDiff(const DisplayParts& parts) : parts_(parts), back_(*parts.back) {
    sprites_.reserve(parts.sprites.size());
    for (const Sprite* s : parts.sprites) sprites_.push_back(look(*s));
    lines_.reserve(parts.lines.size());
    for (const Line* l : parts.lines) lines_.push_back(look(*l));
    labels_.reserve(parts.labels.size());
    for (const Label* l : parts.labels) labels_.push_back({l->caption, l->visible});
}

bool DisplayDiff::collect(std::vector<PixelBox>& out) {
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        const Sprite& s = *parts_.sprites[i];
        SpriteLook& was = sprites_[i];
        // An object hidden both then and now is skipped with its old place left in the memory.
        // That does no harm, as the old place is used only if it was visible.
        if (was.visible == s.visible && (!s.visible || look(s) == was)) continue;
        const PixelBox before = twipBox(was.left, was.top, was.width, was.height);
        const PixelBox after = spriteBox(s);
        if (was.visible && s.visible && before.intersects(after)) {
            out.push_back(united(before, after));  // a step: one box covers both places
        } else {
            // Boxes that do not meet stay separate, so a jump across the board does not repaint
            // everything between its ends.
            if (was.visible) out.push_back(before);
            if (s.visible) out.push_back(after);
        }
        was = look(s);
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = *parts_.lines[i];
        LineLook& was = lines_[i];
        if (was.visible == l.visible && (!l.visible || look(l) == was)) continue;
        if (was.visible) {
            // Rebuilds the old line so that lineBox pads it like the new one; the colour does not
            // affect the box.
            Line old;
            old.x1 = was.x1, old.y1 = was.y1, old.x2 = was.x2, old.y2 = was.y2;
            old.width = was.width;
            out.push_back(lineBox(old));
        }
        if (l.visible) out.push_back(lineBox(l));
        was = look(l);
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const Label& l = *parts_.labels[i];
        LabelLook& was = labels_[i];
        if (was.visible == l.visible && (!l.visible || was.caption == l.caption)) continue;
        // One box is enough, as only the caption and the visibility are compared and the place
        // comes from the style.
        out.push_back(labelBox(l.style));
        was = {l.caption, l.visible};
    }
    // The memories are already up to date at this point, so a change of background, which adds the
    // whole client area, leaves nothing over for the next call.
    if (*parts_.back == back_) return false;
    back_ = *parts_.back;
    out.push_back({0, 0, kClientWidth, kClientHeight});
    return true;
}

}  // namespace spookwick
