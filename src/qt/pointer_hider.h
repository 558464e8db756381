#pragma once
// In full screen, the mouse pointer leaves the board alone during play: after 2 s without motion
// it is hidden, and any motion shows it again. On the title, paused and game-over screens, and in
// a window that is not full screen, it stays.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

class QWidget;
class QWindow;

namespace spookwick {

class PointerHider : public QObject {
public:
    static constexpr int kStillMs = 2000;

    // `window` is the game's window; it holds the pointer's shape.
    explicit PointerHider(QWidget& window);

    // After every event and every change of the window's state: `playing` is whether a game is
    // in play and not paused.
    void update(bool playing);
    bool hidden() const { return hidden_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool wanted() const;  // whether the pointer may be hidden now
    void hide();
    void show();

    QWidget& window_;
    QPointer<QWindow> watched_;  // the native window whose mouse motion is watched
    QTimer still_{this};         // named "pointer still"
    bool playing_ = false;
    bool hidden_ = false;
    QPointF lastAt_{-1e9, -1e9};
};

}  // namespace spookwick
