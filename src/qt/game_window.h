#pragma once
// The game's window: owns the game session, hands it the wall clock, the keyboard and the three
// push buttons, and does what the session answers after every event: plays the sounds, repaints
// the changed boxes, shows and hides the buttons, arms the wake.
//
// The window may take any size: the board scales as one picture (see BoardView) and the buttons
// and the key target follow it. F11 switches to full screen and back. While a game runs the
// buttons take no keyboard focus, so Space and Return never press one by accident; when the
// player looks away (the window minimised or losing the focus) the game pauses as F12 would
// pause it, at once in play, else as soon as play allows. Every key goes to the game session,
// which decides what it does; F1 opens the help window (help_window.h) when the session says so.

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "core/frmhw.h"
#include "frontend/session.h"
#include "qt/accessibility.h"
#include "qt/board_view.h"
#include "qt/game_sound.h"
#include "qt/help_window.h"
#include "qt/pointer_hider.h"
#include "qt/small_scale.h"
#include "vocab/random_source.h"

namespace spookwick {

class GameWindow : public QWidget {
public:
    // Live: the game follows the wall clock; Manual: it only moves when its owner calls
    // model().advance(), for tests.
    using Clock = GameSession::Clock;

    explicit GameWindow(Clock clock = Clock::Live, std::uint64_t seed = clockSeed());

    // The game behind the window. After changing it directly, call refresh(). The buttons and the
    // key target are children named "Cmdstart", "Cmdquit", "Cmdnew" and "Pic1".
    Frmhw& model() { return session_.model(); }
    BoardView& board() { return board_; }
    // Brings the widgets in step with the model; returns the board region it invalidated.
    QRegion refresh() { return carryOut(session_.refresh(wall_.elapsed())); }
    GameSound& sound() { return sound_; }
    // The help window, once F1 has opened it.
    HelpWindow* help() { return help_; }
    const PointerHider& pointer() const { return pointer_; }

    // The size the window opens at on a screen with this available area: 1224 x 632, or the
    // largest size of the same shape that fits with room for the window's frame.
    static QSize startSize(const QRect& available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUpButton(QPushButton& button, Command which, const char* name);
    void placeOnScreen();
    void layOut();  // places the board, the buttons and the key target at the present size
    bool gameOnScreen() const;
    void openHelp();  // shows the help window, as the session answered F1
    // Does what the session answered: full screen and help, sounds, repaint, buttons, focus,
    // wake. Returns the board region invalidated.
    QRegion carryOut(const SessionOutput& out, bool paintNow = false);
    QPushButton& buttonFor(Command which);

    // Declared before the widgets, so that the game outlives every widget that reads it.
    GameSession session_;
    Frmhw& frm_ = session_.model();
    QElapsedTimer wall_;
    QTimer wake_{this};  // named "wake"; armed for the next visible tick only
    BoardView board_{session_.parts(), this};
    QPushButton start_{this};
    QPushButton quit_{this};
    QPushButton newGame_{this};
    QWidget keyTarget_{this};
    BoardAccessibility access_{*this, board_};  // the board's texts for a screen reader
    SmallScalePainting smallScale_{this};       // the buttons and the key target below a ratio of 1
    HelpWindow* help_ = nullptr;                // made at the first F1; a child of the window
    PointerHider pointer_{*this};
    double buttonScale_ = 0;   // the scale the buttons' faces were last styled for
    bool lookedAway_ = false;  // minimised or without the focus, as last told to the session
    bool hadFocus_ = false;    // the window was the active one at the last activation change
    // Sound: cues after every event, M to mute. Last, so that it goes first.
    GameSound sound_{*this, session_, session_.clock() == Clock::Live};
};

}  // namespace spookwick
