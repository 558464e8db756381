#include "qt/board_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTransform>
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
    // At a fractional ratio a box's device pixels are rounded twice (by Qt for the region, here
    // for what is drawn); a pixel more each side keeps the region over everything drawn. (A new
    // ratio repaints the whole window, so the last paint's ratio is the one to go by.)
    const int margin = paintedRatio_ == std::floor(paintedRatio_) ? 0 : 1;
    for (const PixelBox& b : changed_) region += toQRect(b).adjusted(-margin, -margin, margin, margin);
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
    paintedRatio_ = ratio;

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
    const QPen pen(toQColor(line.colour), line.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    if (line.x1 == line.x2 || line.y1 == line.y2) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(pen);
        p.drawLine(a, b);
        return;
    }
    // A slanted line is antialiased. Drawn straight into a clipped repaint its edge pixels come out
    // a shade different from a full repaint, so it is drawn whole once and copied.
    const qreal ratio = p.device()->devicePixelRatioF();
    const PixelBox lb = lineBox(line);
    const QRect box(static_cast<int>(std::floor(lb.x * ratio)), static_cast<int>(std::floor(lb.y * ratio)),
                    static_cast<int>(std::ceil(lb.width * ratio)) + 1, static_cast<int>(std::ceil(lb.height * ratio)) + 1);
    const auto key = std::make_tuple(line.x1, line.y1, line.x2, line.y2, line.width,
                                     (line.colour.r << 16) | (line.colour.g << 8) | line.colour.b,
                                     static_cast<int>(std::lround(ratio * 1000)));
    auto found = slanted_.find(key);
    if (found == slanted_.end()) {
        if (slanted_.size() >= 256) slanted_.clear();  // bounded, whatever lines a game makes
        QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter lp(&image);
        lp.translate(-box.x(), -box.y());
        lp.scale(ratio, ratio);
        lp.setRenderHint(QPainter::Antialiasing, true);
        lp.setPen(pen);
        lp.drawLine(a, b);
        lp.end();
        found = slanted_.emplace(key, std::move(image)).first;
    }
    p.save();
    p.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
    p.drawImage(box.topLeft(), found->second);
    p.restore();
}

void BoardView::paintSprite(QPainter& p, const Sprite& sprite) const {
    // On whole device pixels, from a copy of the picture scaled to that size: a picture scaled
    // while drawn into a clipped repaint can take its edge column from a neighbouring pixel.
    const qreal ratio = p.device()->devicePixelRatioF();
    auto device = [&](int twips) { return static_cast<int>(std::lround(twips * ratio / kTwipsPerPixel)); };
    const int x0 = device(sprite.left), y0 = device(sprite.top);
    const QSize size(device(sprite.left + sprite.width) - x0, device(sprite.top + sprite.height) - y0);
    if (size.isEmpty()) return;
    const QPixmap& art = art_[static_cast<std::size_t>(sprite.picture.art())];
    const QPixmap* picture = &art;
    if (size != art.size() || ratio != 1.0) {
        const auto key = std::make_tuple(static_cast<int>(sprite.picture.art()), size.width(), size.height(),
                                         static_cast<int>(std::lround(ratio * 1000)));
        auto found = scaled_.find(key);
        if (found == scaled_.end()) {
            QPixmap scaled = art.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            scaled.setDevicePixelRatio(ratio);
            found = scaled_.emplace(key, std::move(scaled)).first;
        }
        picture = &found->second;
    }
    p.drawPixmap(QPointF(x0 / ratio, y0 / ratio), *picture);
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
