#include "qt/small_scale.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTransform>
#include <QWidget>

namespace spookwick {

namespace {

// The button's own description of its face (QPushButton keeps it protected).
struct ButtonFace : QPushButton {
    static auto describe() { return &ButtonFace::initStyleOption; }
};

}  // namespace

void SmallScalePainting::watch(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) w->installEventFilter(this);
}

QTransform smallScaleCorrection(const QWidget& widget, const QPainter& painter) {
    const qreal ratio = widget.devicePixelRatioF();
    if (ratio >= 1.0 || painter.deviceTransform().m11() != 1.0) return {};
    // The painter places logical point q of the widget at device pixel o + q, o the widget's
    // offset in its window; it belongs at ratio * (o + q).
    const QPointF o = widget.mapTo(widget.window(), QPoint(0, 0));
    return QTransform::fromScale(ratio, ratio) *
           QTransform::fromTranslate(o.x() * ratio - o.x(), o.y() * ratio - o.y());
}

bool SmallScalePainting::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->size().isEmpty()) return false;
    if (widget->devicePixelRatioF() >= 1.0) return false;
    QPainter p(widget);
    const QTransform correction = smallScaleCorrection(*widget, p);
    if (correction.isIdentity()) return false;  // a Qt that scales below 1 itself
    p.setWorldTransform(correction);
    if (widget->autoFillBackground()) {
        p.fillRect(widget->rect(), widget->palette().brush(widget->backgroundRole()));
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton face;
        (button->*ButtonFace::describe())(&face);
        button->style()->drawControl(QStyle::CE_PushButton, &face, &p, button);
    }
    return true;
}

}  // namespace spookwick
