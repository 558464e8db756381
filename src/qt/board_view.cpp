#include "qt/board_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "qt/art_image.h"
#include "qt/fonts.h"

namespace spookwick {

namespace {

QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

QRect toQRect(const PixelBox& b) { return QRect(b.x, b.y, b.width, b.height); }

QRectF twipRect(int left, int top, int width, int height) {
    constexpr double k = kTwipsPerPixel;
    return QRectF(left / k, top / k, width / k, height / k);
}

int alignmentFlags(Align align) {
    switch (align) {
        case Align::Centre:
            return Qt::AlignHCenter;
        case Align::Right:
            return Qt::AlignRight;
        case Align::Left:
            break;
    }
    return Qt::AlignLeft;
}

}  // namespace

BoardView::BoardView(const Frmhw& frm, QWidget* parent)
    : QWidget(parent), frm_(frm), parts_(splitDisplay(frm)), diff_(parts_) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kClientWidth, kClientHeight);
    for (std::size_t i = 0; i < art_.size(); ++i) {
        art_[i] = QPixmap::fromImage(artImage(static_cast<Art>(i)));
    }
}

QRegion BoardView::refresh(Paint when) {
    changed_.clear();
    if (diff_.collect(changed_)) cache_ = QPixmap();
    QRegion region;
    for (const PixelBox& b : changed_) region += toQRect(b);
    region &= rect();
    if (region.isEmpty()) return region;
    if (when == Paint::Now && isVisible()) {
        repaint(region);
    } else {
        update(region);
    }
    return region;
}

void BoardView::buildCache(qreal ratio) {
    cache_ = QPixmap(QSize(std::lround(kClientWidth * ratio), std::lround(kClientHeight * ratio)));
    cache_.setDevicePixelRatio(ratio);
    cache_.fill(toQColor(*parts_.back));
    QPainter p(&cache_);
    for (const Line* l : parts_.fixedLines) paintLine(p, *l);
    for (const Sprite* s : parts_.fixedSprites) paintSprite(p, *s);
    for (const Label* l : parts_.fixedLabels) paintLabel(p, *l);
}

void BoardView::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    if (cache_.isNull() || cache_.devicePixelRatio() != ratio) buildCache(ratio);

    const QRegion& region = event->region();
    const QRect bounds = region.boundingRect();
    auto exposed = [&](const PixelBox& b) {
        const QRect r = toQRect(b);
        return bounds.intersects(r) && region.intersects(r);
    };
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : region) {
        const QRectF source(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
        p.drawPixmap(QRectF(r), cache_, source);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const Line* l : parts_.lines) {
        if (l->visible && exposed(lineBox(*l))) paintLine(p, *l);
    }
    for (const Sprite* s : parts_.sprites) {
        if (s->visible && exposed(spriteBox(*s))) paintSprite(p, *s);
    }
    for (const Label* l : parts_.labels) {
        if (l->visible && exposed(labelBox(l->style))) paintLabel(p, *l);
    }
}

void BoardView::paintLine(QPainter& p, const Line& line) const {
    // An odd-width pen is centred on a pixel's middle so straight lines cover whole pixels.
    const double shift = line.width % 2 ? 0.5 : 0.0;
    constexpr double k = kTwipsPerPixel;
    const QPointF a(line.x1 / k + shift, line.y1 / k + shift);
    const QPointF b(line.x2 / k + shift, line.y2 / k + shift);
    const bool slanted = line.x1 != line.x2 && line.y1 != line.y2;
    p.setRenderHint(QPainter::Antialiasing, slanted);
    p.setPen(QPen(toQColor(line.colour), line.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawLine(a, b);
}

void BoardView::paintSprite(QPainter& p, const Sprite& sprite) const {
    const QPixmap& picture = art_[static_cast<std::size_t>(sprite.picture.art())];
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawPixmap(twipRect(sprite.left, sprite.top, sprite.width, sprite.height), picture,
                 QRectF(picture.rect()));
}

void BoardView::paintLabel(QPainter& p, const Label& label) const {
    const LabelStyle& style = label.style;
    const QRectF box = twipRect(style.left, style.top, style.width, style.height);
    p.fillRect(box, toQColor(style.back));
    p.save();
    p.setClipRect(box);
    const QString caption = QString::fromStdString(label.caption);
    p.setFont(fittedLabelFont(style, caption));
    p.setPen(toQColor(style.fore));
    p.drawText(box, alignmentFlags(style.align) | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    p.restore();
}

}  // namespace spookwick
