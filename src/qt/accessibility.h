#pragma once
// What a screen reader gets of the board, through Qt's accessibility bridge (AT-SPI on Linux).
//
// Texts to read: the score, the lives and the hi-score as texts named for what they are, each
// reading the figure the game session gives, the value with its name ("Score: 10"), and the
// countdown's digit, the pause message and "Game over!", all present while the board shows them. Each text is a small widget of
// the window that paints nothing and lies under the board, in the place of the label it reads:
// widgets are what the bridge walks, and a hidden one is not in the tree, as a hidden button is
// not. A changed value raises one text event; nothing is raised while nothing changes.
//
// Words to speak now: a screen reader speaks by itself what happens to the object that has the
// keyboard focus, not a change to a text elsewhere, but it does speak a notification that comes
// into view, wherever the focus is: "notification Paused!". So the Announcer holds one such
// notification, a widget that paints nothing, and shows it anew, named with the words, for each
// utterance. (A change to the focused object's name or description would be spoken too, but this
// Qt's bridge sends such a change without the new text, and the reader says nothing.)

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/frmhw.h"
#include "frontend/session.h"

namespace spookwick {

class BoardView;

// One text for the screen reader. Its accessible name says what it is; its text is its value.
class SpokenText : public QWidget {
public:
    enum Kind {
        Text,    // a static text
        Notice,  // a notification, spoken as it comes into view
    };
    SpokenText(const QString& name, QWidget* parent, Kind kind = Text);
    const QString& value() const { return value_; }
    bool notice() const { return notice_; }
    // Sets the value, raising one accessibility event when it changes.
    void setValue(const QString& value);

private:
    QString value_;
    bool notice_;
};

// Speaks messages through the screen reader, in the window's focused object (see above).
class Announcer {
public:
    explicit Announcer(QWidget& window);
    // Speaks the messages now, as one utterance in their order. Nothing without a screen reader
    // (the bridge off) or with no message.
    void announce(const std::vector<std::string>& messages);
    // How many utterances were given to the bridge.
    long spoken() const { return spoken_; }

private:
    SpokenText* notice_;
    long spoken_ = 0;
};

class BoardAccessibility {
public:
    // Makes the texts as children of `window`, under `board`.
    BoardAccessibility(QWidget& window, BoardView& board);

    // Brings the texts in step with the model and the session's figures, and speaks the
    // session's announcements.
    void update(const Frmhw& frm, const Speech& speech);
    void layOut(const Frmhw& frm, const BoardView& board);
    Announcer& announcer() { return announcer_; }

private:
    struct Item {
        SpokenText* text;
        const Label Frmhw::*label;  // the label it reads
        int figure;                 // or the session's figure, Speech::Figure; -1: none
        std::string caption;        // the text last told
    };
    std::array<Item, 6> items_;
    Announcer announcer_;
};

// Installs the accessible interfaces of the view's own widgets with Qt, once per process: the
// texts above, and the window role of a top-level plain widget (the game's window).
void installSpokenTextAccessibility();

}  // namespace spookwick
