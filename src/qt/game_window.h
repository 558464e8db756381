#pragma once
// The game's window: owns the random source and the model, wires the wall clock, the keyboard and
// the three push buttons to the model's handlers, and keeps the widgets in step with the model's
// display objects after every event.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "core/frmhw.h"
#include "frontend/game_clock.h"
#include "qt/game_sound.h"
#include "vocab/random_source.h"

class QPushButton;

namespace spookwick {

class BoardView;

class GameWindow : public QWidget {
public:
    enum class Clock {
        Live,    // the game follows the wall clock
        Manual,  // the game only moves when its owner calls model().advance(); for tests
    };

    explicit GameWindow(Clock clock = Clock::Live, std::uint64_t seed = clockSeed());
    ~GameWindow() override;

    // The game behind the window. After changing it directly, call refresh(). The buttons and the
    // key target are children named "Cmdstart", "Cmdquit", "Cmdnew" and "Pic1".
    Frmhw& model() { return frm_; }
    BoardView& board() { return *board_; }
    // Brings the widgets in step with the model; returns the board region it invalidated.
    QRegion refresh() { return sync(false); }
    GameSound& sound() { return sound_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* makeButton(const Button& model, const char* name, void (Frmhw::*click)());
    void catchUp();  // advances the game to the wall clock's now
    QRegion sync(bool paintNow);
    void afterEvent(bool paintNow = false);  // sync, then arm the wake for the next visible tick
    void syncButton(QPushButton* button, const Button& model);

    SeededRandom random_;
    Frmhw frm_;
    Clock clockMode_;
    GameClock clock_;
    QElapsedTimer wall_;
    QTimer wake_{this};  // named "wake"; armed for the next visible tick only
    BoardView* board_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* quit_ = nullptr;
    QPushButton* newGame_ = nullptr;
    QWidget* keyTarget_ = nullptr;
    // Sound: cues after every event, M to mute. Last, so that it goes first.
    GameSound sound_{*this, frm_, clockMode_ == Clock::Live};
};

}  // namespace spookwick
