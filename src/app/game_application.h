#pragma once
// The application object, with keys that never wait for a screen reader's bus. Qt's AT-SPI bridge
// holds every key until the accessibility registry says whether a screen reader takes it, for up
// to 100 ms each, and on a frozen registry every key waits that long. Here, when the bridge holds
// a key for more than kPatience, the registry is pinged on a connection of the game's own: if it
// answers within kPing, it is well (a screen reader took the key, or its answer is on the way) and
// the bridge keeps the key; if not, the held keys are given to the game there and then (the
// bridge's late copies are dropped), and for kRest after that keys go straight to the game; then
// the bridge is tried again. Without that connection, a held key is given at kPatience.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>

namespace spookwick {

class GameApplication : public QApplication {
public:
    static constexpr std::chrono::milliseconds kPatience{8};
    static constexpr std::chrono::milliseconds kPing{12};
    static constexpr std::chrono::seconds kRest{30};

    GameApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // For the message handler: the bridge said its bus is lost or does not answer.
    void bridgeInTrouble() { trouble_.store(true, std::memory_order_relaxed); }
    // The accessibility bus, found answering before Qt started: the registry is asked after on
    // a connection to it.
    void watchRegistry(const QString& address);

private:
    struct Held {
        QPointer<QObject> window;
        std::unique_ptr<QKeyEvent> copy;
        qint64 at = 0;
        bool given = false;    // already given to the game: the bridge's copy is dropped
        bool vouched = false;  // the registry answered while it was held: the bridge keeps it
    };
    static bool same(const QKeyEvent& a, const QKeyEvent& b);
    void doubt();  // a key held past kPatience
    void giveHeldKeys();
    void goStraight();

    QElapsedTimer clock_;
    std::deque<Held> held_;
    QTimer patience_;
    qint64 straightUntil_ = -1;  // keys skip the bridge until then (ms on clock_)
    bool reachedWidget_ = false;
    bool giving_ = false;
    bool told_ = false;
    bool watching_ = false;  // a connection to the accessibility bus of our own
    bool pinging_ = false;
    std::atomic<bool> trouble_{false};
};

}  // namespace spookwick
