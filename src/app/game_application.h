#pragma once
// The application object, with keys that never wait for a screen reader's bus. Qt's AT-SPI bridge
// holds every key until the accessibility registry says whether a screen reader takes it, for up
// to 100 ms each, and on a frozen registry every key waits that long. Here a key the bridge holds
// for more than kPatience is given to the game there and then (the bridge's late copy is dropped),
// and for kRest after that keys go straight to the game; then the bridge is tried again.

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
    static constexpr std::chrono::seconds kRest{30};

    GameApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // For the message handler: the bridge said its bus is lost or does not answer.
    void bridgeInTrouble() { trouble_.store(true, std::memory_order_relaxed); }

private:
    struct Held {
        QPointer<QObject> window;
        std::unique_ptr<QKeyEvent> copy;
        qint64 at = 0;
        bool given = false;  // already given to the game: the bridge's copy is dropped
    };
    static bool same(const QKeyEvent& a, const QKeyEvent& b);
    void giveHeldKeys();
    void goStraight();

    QElapsedTimer clock_;
    std::deque<Held> held_;
    QTimer patience_;
    qint64 straightUntil_ = -1;  // keys skip the bridge until then (ms on clock_)
    bool reachedWidget_ = false;
    bool giving_ = false;
    bool told_ = false;
    std::atomic<bool> trouble_{false};
};

}  // namespace spookwick
