#include "qt/pointer_hider.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace spookwick {

PointerHider::PointerHider(QWidget& window) : QObject(&window), window_(window) {
    still_.setObjectName(QStringLiteral("pointer still"));
    still_.setSingleShot(true);
    still_.setInterval(kStillMs);
    connect(&still_, &QTimer::timeout, this, [this] {
        if (wanted()) hide();
    });
}

bool PointerHider::wanted() const { return playing_ && window_.isFullScreen(); }

void PointerHider::update(bool playing) {
    playing_ = playing;
    if (!wanted()) {
        still_.stop();
        show();
        return;
    }
    // Motion reaches the native window whatever widget is under the pointer, with or without
    // mouse tracking.
    QWindow* native = window_.windowHandle();
    if (native != watched_) {
        if (watched_) watched_->removeEventFilter(this);
        watched_ = native;
        if (native) native->installEventFilter(this);
    }
    if (!hidden_ && !still_.isActive()) still_.start();
}

bool PointerHider::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_ && event->type() == QEvent::MouseMove) {
        // A move to where the pointer already was (sent when the shape or a widget under it
        // changes) is no motion.
        const QPointF at = static_cast<const QMouseEvent*>(event)->globalPosition();
        if (at == lastAt_) return false;
        lastAt_ = at;
        show();
        if (wanted()) still_.start();
    }
    return false;
}

void PointerHider::hide() {
    if (hidden_) return;
    hidden_ = true;
    window_.setCursor(Qt::BlankCursor);
}

void PointerHider::show() {
    if (!hidden_) return;
    hidden_ = false;
    window_.unsetCursor();
}

}  // namespace spookwick
