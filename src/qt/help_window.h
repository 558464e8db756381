#pragma once
// The help window F1 opens: the player's keys, what the legend's numbers mean, and about the
// program (version, licence, the fonts' licence). Black, orange and grey, as the board is. Esc,
// F1, Return and Enter close it.
//
// The window builds its text from what the game already holds: the keys from kControls, the
// legend's objects, digits and colours from the model's labels, what a digit means from the
// table of effects (core/effects.h), which numbers its effects as the legend does. Where the
// legend shows other than the table, the help says what happens in play.

#include <QDialog>
#include <QString>

#include "core/frmhw.h"

class QKeyEvent;

namespace spookwick {

// The caption "F1 = Help", in the style of "PAUSE = F12" and on the line below it, where nothing
// else of the board ever stands. The view paints it with the board's fixed parts; it is no
// display object of the game.
Label helpCaption(const Frmhw& frm);

// The program's version, "1.01".
QString programVersion();

class HelpWindow : public QDialog {
public:
    HelpWindow(const Frmhw& frm, QWidget* parent);

    // The window's text as rich text, in its three parts; for the window and its tests.
    static QString keysText();
    static QString legendText(const Frmhw& frm);
    static QString aboutText();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace spookwick
