#include "app/game_application.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <cstdio>

namespace spookwick {

GameApplication::GameApplication(int& argc, char** argv) : QApplication(argc, argv) {
    clock_.start();
    patience_.setSingleShot(true);
    patience_.setTimerType(Qt::PreciseTimer);
    connect(&patience_, &QTimer::timeout, this, [this] { doubt(); });
}

namespace {
const QString kWatch = QStringLiteral("spookwick-registry-watch");
}

void GameApplication::watchRegistry(const QString& address) {
    watching_ = QDBusConnection::connectToBus(address, kWatch).isConnected();
}

void GameApplication::doubt() {
    const qint64 now = clock_.elapsed();
    const auto patience = std::chrono::milliseconds(kPatience).count();
    bool due = false;
    for (const Held& h : held_) {
        if (h.given || h.vouched) continue;
        if (now - h.at < patience) {
            patience_.start(static_cast<int>(patience - (now - h.at)));
        } else {
            due = true;
        }
        break;
    }
    if (!due) return;
    if (!watching_) return giveHeldKeys();
    if (pinging_) return;
    pinging_ = true;
    QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    ping.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection(kWatch).asyncCall(ping, std::chrono::milliseconds(kPing).count()), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        pinging_ = false;
        if (w->isError()) {
            giveHeldKeys();
            return;
        }
        for (Held& h : held_) h.vouched = true;
    });
}

// The bridge's copy of a key is made from the key's own fields; not its modifiers, which Qt
// reports for a press of a modifier key itself (Alt, Shift) with that key's own flag turned.
bool GameApplication::same(const QKeyEvent& a, const QKeyEvent& b) {
    return a.type() == b.type() && a.key() == b.key() && a.nativeScanCode() == b.nativeScanCode() &&
           a.isAutoRepeat() == b.isAutoRepeat() && a.text() == b.text();
}

void GameApplication::goStraight() {
    straightUntil_ = clock_.elapsed() + std::chrono::milliseconds(kRest).count();
    if (!told_) {
        told_ = true;
        std::fprintf(stderr,
                     "spookwick: the accessibility bus is slow or gone; keys go straight to the "
                     "game without waiting for it\n");
    }
}

void GameApplication::giveHeldKeys() {
    const qint64 now = clock_.elapsed();
    const auto patience = std::chrono::milliseconds(kPatience).count();
    for (Held& h : held_) {
        if (h.given || h.vouched) continue;
        if (now - h.at < patience) {
            patience_.start(static_cast<int>(patience - (now - h.at)));
            return;
        }
        h.given = true;
        goStraight();
        if (!h.window) continue;
        const std::unique_ptr<QKeyEvent> copy(h.copy->clone());
        giving_ = true;
        QCoreApplication::sendEvent(h.window, copy.get());
        giving_ = false;
    }
}

bool GameApplication::notify(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    if (!key || giving_) return QApplication::notify(receiver, event);
    if (receiver->isWidgetType()) reachedWidget_ = true;
    if (!receiver->isWindowType()) return QApplication::notify(receiver, event);
    auto& keyEvent = *static_cast<QKeyEvent*>(event);
    const qint64 now = clock_.elapsed();
    while (!held_.empty() && now - held_.front().at > 2000) held_.pop_front();  // taken, or lost

    if (!event->spontaneous()) {
        // The bridge's copy of a key it held: dropped when the game has had the key already.
        for (auto h = held_.begin(); h != held_.end(); ++h) {
            if (!same(*h->copy, keyEvent)) continue;
            const bool given = h->given;
            held_.erase(held_.begin(), h + 1);
            if (given) return true;
            break;
        }
        return QApplication::notify(receiver, event);
    }
    // Without an active bridge no filter of its own holds keys.
    if (!QAccessible::isActive()) return QApplication::notify(receiver, event);
    if (trouble_.exchange(false, std::memory_order_relaxed)) goStraight();
    if (now < straightUntil_) {
        // Sent on as the bridge sends the keys it has let go: past its filter.
        giving_ = true;
        const bool handled = QCoreApplication::sendEvent(receiver, event);
        giving_ = false;
        return handled;
    }
    reachedWidget_ = false;
    const bool handled = QApplication::notify(receiver, event);
    if (!reachedWidget_) {
        // An application filter (the bridge) holds the key, to send its copy later.
        held_.push_back({receiver, std::unique_ptr<QKeyEvent>(keyEvent.clone()), now, false});
        if (!patience_.isActive()) patience_.start(std::chrono::milliseconds(kPatience));
    }
    return handled;
}

}  // namespace spookwick
