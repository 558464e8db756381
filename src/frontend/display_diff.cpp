#include "frontend/display_diff.h"

#include <algorithm>

namespace spookwick {

namespace {

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int ceilDiv(int a, int b) { return -floorDiv(-a, b); }

}  // namespace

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
    const int x1 = ceilDiv(std::max(line.x1, line.x2), kTwipsPerPixel) + 1 + pad;
    const int y1 = ceilDiv(std::max(line.y1, line.y2), kTwipsPerPixel) + 1 + pad;
    return {x0, y0, x1 - x0, y1 - y0};
}

DisplayParts splitDisplay(const Frmhw& frm) {
    DisplayParts parts;
    parts.back = &frm.BackColor;

    // Walls, title banner and legend grid, and the Spot light's picture in the legend.
    auto fixedLine = [&](const Line& l) {
        if (l.visible) parts.fixedLines.push_back(&l);
    };
    for (const Line& l : frm.Line1) fixedLine(l);
    for (const Line& l : frm.Line3) fixedLine(l);

    // Picture sources: the legend shows some of them; the game only ever copies their pictures.
    for (const Sprite* s :
         {&frm.Imgpallo1,    &frm.Imgkurp1,     &frm.Imgpiraatti1, &frm.Imghaamu1,
          &frm.Imgase,       &frm.Imgpuuk,      &frm.Imgkynt,      &frm.Imgtask,
          &frm.Imgtuul,      &frm.Imgkark,      &frm.Imgkoir,      &frm.Imgener,
          &frm.Imgpelaaja1,  &frm.Imgpelaaja2,  &frm.Imgpelaaja3,  &frm.Imgpelaaja4,
          &frm.Imgpallo2,    &frm.Imgpallo3,    &frm.Imgkurp2,     &frm.Imgkurp3,
          &frm.Imgpiraatti2, &frm.Imgpiraatti3, &frm.Imghaamu2,    &frm.Imghaamu3,
          &frm.Imgkytkin1,   &frm.Imgkytkin2}) {
        if (s->visible) parts.fixedSprites.push_back(s);
    }

    // The legend's text.
    auto fixedLabel = [&](const Label& l) {
        if (l.visible) parts.fixedLabels.push_back(&l);
    };
    fixedLabel(frm.Lblver);
    fixedLabel(frm.Lblobjects);
    for (const Label& l : frm.Lblots) fixedLabel(l);
    for (const Label& l : frm.Lblnum1) fixedLabel(l);
    for (const Label* l : {&frm.Lbltaul1, &frm.Lbltaul2, &frm.Lbltaul3, &frm.Lbltaul4,
                           &frm.Lbltaul5, &frm.Lbltaul6}) {
        fixedLabel(*l);
    }

    // What the game moves, shows, hides and rewrites. Lines under sprites; the boy on top.
    for (const Line& l : frm.Linetime) parts.lines.push_back(&l);
    for (const Line& l : frm.Line5) parts.lines.push_back(&l);
    for (const Line& l : frm.Line2) parts.lines.push_back(&l);

    for (const Sprite& s : frm.Imgcandy) parts.sprites.push_back(&s);
    for (const Sprite* s :
         {&frm.Imgkytkina, &frm.Imgkytkinb, &frm.Imgesine, &frm.Imgvih1, &frm.Imgvih2, &frm.Imgvih3,
          &frm.Imgvih4, &frm.Imgmover, &frm.Imgplayer}) {
        parts.sprites.push_back(s);
    }

    for (const Label* l :
         {&frm.Lblready, &frm.Lblgameover, &frm.Lblscore1, &frm.Lblscore2, &frm.Lbllives1,
          &frm.Lbllives2, &frm.Lblhigh1, &frm.Lblhigh2, &frm.Lblpause2, &frm.Lblpause}) {
        parts.labels.push_back(l);
    }
    return parts;
}

DisplayDiff::SpriteLook DisplayDiff::look(const Sprite& s) {
    return {s.left, s.top, s.width, s.height, s.visible, s.picture.art()};
}

DisplayDiff::LineLook DisplayDiff::look(const Line& l) {
    return {l.x1, l.y1, l.x2, l.y2, l.width, l.visible, l.colour};
}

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
        if (was.visible == s.visible && (!s.visible || look(s) == was)) continue;
        const PixelBox before = twipBox(was.left, was.top, was.width, was.height);
        const PixelBox after = spriteBox(s);
        if (was.visible && s.visible && before.intersects(after)) {
            out.push_back(united(before, after));  // a step: one box covers both places
        } else {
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
        out.push_back(labelBox(l.style));
        was = {l.caption, l.visible};
    }
    if (*parts_.back == back_) return false;
    back_ = *parts_.back;
    out.push_back({0, 0, kClientWidth, kClientHeight});
    return true;
}

}  // namespace spookwick
