/*
 * Paints the board in two layers: a cached pixmap of everything fixed, and the changing objects
 * drawn over it on each paint. refresh() turns changed boxes into a repaint region; paintEvent()
 * first brings the fit and the caches up to date through useFit(), then copies the exposed part of
 * the pixmap and draws only the objects that touch it. Lines, sprites and label boxes are placed
 * in device pixels, while label text is drawn through a board-to-device transform. A null cache_
 * is the shared sign that the fixed layer must be rebuilt.
 */
#include "qt/board_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "qt/art_image.h"
#include "qt/fonts.h"

namespace spookwick {

namespace {

constexpr double kTwips = kTwipsPerPixel;

QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Horizontal part only; paintLabel adds the vertical centring.
int alignmentFlags(Align align) {
    switch (align) {
        case Align::Centre: return Qt::AlignHCenter;
        case Align::Right: return Qt::AlignRight;
        case Align::Left: break;
    }
    return Qt::AlignLeft;
}

// Draws in board pixels with a painter whose world transform `deviceSpace` draws in device pixels.
QTransform boardTransform(const BoardFit& fit, const QTransform& deviceSpace) {
    // Qt applies the left factor first: board pixels to device pixels, then whatever the painter
    // needs to draw in those.
    return QTransform(fit.scale(), 0, 0, fit.scale(), fit.originX(), fit.originY()) * deviceSpace;
}

}  // namespace

BoardView::BoardView(const DisplayParts& parts, QWidget* parent) : QWidget(parent), parts_(parts) {
    // Qt does not clear the widget before a paint, so paintEvent has to cover the whole exposed
    // region; the cached layer does, black bars included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    resize(kClientWidth, kClientHeight);
}

// The view keeps its own copy, so later changes to the caller's label do not show. Dropping the
// pixmap makes the next paint rebuild it with the new label.
void BoardView::addFixedLabel(const Label& label) {
    ownLabels_.push_back(label);
    cache_ = QPixmap();
    update();
}

// Worked out afresh on each call, so a resize or a move to a screen of another ratio is picked up.
BoardFit BoardView::fit() const { return BoardFit(size(), devicePixelRatioF()); }

// Rounds to the nearest logical pixel, unlike BoardFit::logical, which rounds outwards for
// repaints. The size again comes from rounded edges, so widgets over adjoining boxes meet.
QRect BoardView::widgetRectFromTwips(int left, int top, int width, int height) const {
    const BoardFit f = fit();
    const QRect d = f.deviceFromTwips(left, top, width, height);
    auto logical = [&](int v) { return static_cast<int>(std::lround(v / f.ratio())); };
    const int x0 = logical(d.x()), y0 = logical(d.y());
    return QRect(x0, y0, logical(d.x() + d.width()) - x0, logical(d.y() + d.height()) - y0);
}

// A moved object needs both its old and its new box in `changed`, or its old image stays on
// screen. A changed background repaints the whole widget. The region asked for is returned, empty
// when nothing lies inside the widget.
QRegion BoardView::refresh(const std::vector<PixelBox>& changed, bool backChanged, Paint when) {
    if (backChanged) cache_ = QPixmap();
    QRegion region;
    if (backChanged) {
        region = rect();
    } else {
        const BoardFit f = fit();
        for (const PixelBox& b : changed) region += f.logical(f.device(b));
        region &= rect();
    }
    if (region.isEmpty()) return region;
    // repaint() paints before returning, while update() leaves it to the event loop, which may
    // merge several requests.
    if (when == Paint::Now && isVisible()) {
        repaint(region);
    } else {
        update(region);
    }
    return region;
}

// A null pixmap alone rebuilds just the fixed layer. A new fit also empties both picture stores:
// slanted lines are keyed without the scale and would come back at the old size, and scaled art
// would pile up for sizes no longer drawn.
void BoardView::useFit(const BoardFit& fit) {
    if (fit == fit_ && !cache_.isNull()) return;
    if (!(fit == fit_)) {
        pictures_.clear();
        slanted_.clear();
    }
    fit_ = fit;
    buildCache();
}

void BoardView::buildCache() {
    cache_ = QPixmap(fit_.deviceSize());
    cache_.fill(Qt::black);
    QPainter p(&cache_);
    p.fillRect(fit_.board(), toQColor(*parts_.back));
    // The pixmap is measured in device pixels and has no ratio of its own, so its painter needs no
    // correction.
    const QTransform boardSpace = boardTransform(fit_, QTransform());
    // Later kinds cover earlier ones: lines, then sprites, then labels, with the view's own labels
    // on top.
    for (const Line* l : parts_.fixedLines) paintLine(p, *l);
    for (const Sprite* s : parts_.fixedSprites) paintSprite(p, *s);
    for (const Label* l : parts_.fixedLabels) paintLabel(p, boardSpace, *l);
    for (const Label& l : ownLabels_) paintLabel(p, boardSpace, l);
}

void BoardView::paintEvent(QPaintEvent* event) {
    // This has to come first, as everything below reads fit_ and cache_.
    useFit(fit());
    QPainter p(this);
    const QTransform deviceSpace = BoardFit::deviceSpace(p);
    const QTransform boardSpace = boardTransform(fit_, deviceSpace);
    const QRegion region = fit_.device(event->region());
    const QRect bounds = region.boundingRect();
    // Most of the objects (the candies) lie far from what a frame repaints: a test in board
    // pixels rules them out before their device box is worked out.
    const PixelBox near = fit_.covering(bounds);
    // Tests run from cheap to exact: board box, bounding rectangle, then the region itself, which
    // may have holes between distant changes.
    auto exposed = [&](const PixelBox& b) {
        if (!near.intersects(b)) return false;
        const QRect r = fit_.device(b);
        return bounds.intersects(r) && region.intersects(r);
    };

    p.setWorldTransform(deviceSpace);
    // The fixed layer replaces the old pixels without blending. Source-over must be back before
    // the objects, or the clear parts of a slanted line's picture would wipe out what lies
    // beneath.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Source and target rectangles are the same, since the cache matches the widget pixel for
    // pixel.
    for (const QRect& r : region) p.drawPixmap(r.topLeft(), cache_, r);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    forEachChangingObject(parts_, exposed, [&](const auto& object) {
        using Object = std::remove_cvref_t<decltype(object)>;
        if constexpr (std::is_same_v<Object, Line>) {
            paintLine(p, object);
        } else if constexpr (std::is_same_v<Object, Sprite>) {
            paintSprite(p, object);
        } else {
            paintLabel(p, boardSpace, object);
        }
    });
}

void BoardView::paintLine(QPainter& p, const Line& line) {
    // An odd-width pen is centred on a pixel's middle so straight lines cover whole pixels.
    const double shift = line.width % 2 ? 0.5 : 0.0;
    const QPointF a(line.x1 / kTwips + shift, line.y1 / kTwips + shift);
    const QPointF b(line.x2 / kTwips + shift, line.y2 / kTwips + shift);
    const QColor colour = toQColor(line.colour);
    if (line.x1 == line.x2 || line.y1 == line.y2) {
        // A straight line with square caps is the rectangle its pen sweeps, filled on whole
        // device pixels so that it stays sharp at any scale.
        const double half = line.width / 2.0;
        // A vertical line of width 1 at 150 twips sits at 10.5 and fills board pixels 10 to 11;
        // one of width 2 sits at 10 and fills 9 to 11.
        const QRect r = fit_.device(std::min(a.x(), b.x()) - half, std::min(a.y(), b.y()) - half,
                                    std::max(a.x(), b.x()) + half, std::max(a.y(), b.y()) + half);
        p.fillRect(r, colour);
        return;
    }
    // A slanted line is antialiased. Drawn straight into a clipped repaint, its edge pixels
    // could come out a shade different from a full repaint, so it is drawn whole into a picture
    // of its own once and copied from there.
    const QRect box = fit_.device(lineBox(line));
    // The key leaves out the scale and origin, so it holds for the current fit only; useFit()
    // clears the store when that changes.
    const auto key = std::make_tuple(line.x1, line.y1, line.x2, line.y2, line.width,
                                     (line.colour.r << 16) | (line.colour.g << 8) | line.colour.b);
    auto found = slanted_.find(key);
    if (found == slanted_.end()) {
        if (slanted_.size() >= 256) slanted_.clear();  // bounded, whatever lines a game makes
        QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter lp(&image);
        // Shifts the line so that the corner of its box falls on the image's pixel (0, 0).
        lp.setWorldTransform(boardTransform(fit_, QTransform::fromTranslate(-box.x(), -box.y())));
        lp.setRenderHint(QPainter::Antialiasing, true);
        lp.setPen(QPen(colour, line.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        lp.drawLine(a, b);
        // The painter must let go of the image before it is moved into the store.
        lp.end();
        found = slanted_.emplace(key, std::move(image)).first;
    }
    p.drawImage(box.topLeft(), found->second);
}

// Scaled art is kept by picture and device size, because rounding can give equal sprites sizes a
// pixel apart. The reference is for immediate use: it dies when useFit() empties the store.
const QPixmap& BoardView::picture(Art art, QSize size) {
    const auto key = std::make_tuple(static_cast<int>(art), size.width(), size.height());
    auto found = pictures_.find(key);
    if (found == pictures_.end()) {
        const QImage scaled =
            artImage(art).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        found = pictures_.emplace(key, QPixmap::fromImage(scaled)).first;
    }
    return found->second;
}

void BoardView::paintSprite(QPainter& p, const Sprite& sprite) {
    const QRect r = fit_.deviceFromTwips(sprite.left, sprite.top, sprite.width, sprite.height);
    // At small scales a sprite can round away to nothing, leaving no size to scale the art to.
    if (r.isEmpty()) return;
    p.drawPixmap(r.topLeft(), picture(sprite.picture.art(), r.size()));
}

// The background and the clip are set while the painter still works in device pixels; only then
// does the board transform take over, so that the text scales with the board. restore() brings
// back the device transform and drops the clip for the next object.
void BoardView::paintLabel(QPainter& p, const QTransform& boardSpace, const Label& label) const {
    const LabelStyle& style = label.style;
    const QRect box = fit_.deviceFromTwips(style.left, style.top, style.width, style.height);
    p.fillRect(box, toQColor(style.back));
    p.save();
    p.setClipRect(box);
    p.setWorldTransform(boardSpace);
    const QString caption = QString::fromStdString(label.caption);
    p.setFont(fittedLabelFont(style, caption));
    p.setPen(toQColor(style.fore));
    const QRectF text(style.left / kTwips, style.top / kTwips, style.width / kTwips,
                      style.height / kTwips);
    p.drawText(text, alignmentFlags(style.align) | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    p.restore();
}

}  // namespace spookwick
