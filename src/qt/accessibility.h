#pragma once
// What a screen reader sees of the board, through Qt's accessibility bridge (AT-SPI on Linux):
// the score, the lives and the hi-score as texts named for what they are, holding their values,
// and the countdown's digit, the pause message and "Game over!" as texts present while the
// board shows them. The buttons are the window's own.
//
// Each text is a small widget of the window that paints nothing and lies under the board, in the
// place of the label it reads: widgets are what the bridge walks, and a hidden one is not in the
// tree, as a hidden button is not. After every event update() compares the labels with what was
// last told; a changed value raises one text event, and nothing is raised while nothing changes.

#include <QString>
#include <QWidget>
#include <array>
#include <string>

#include "core/frmhw.h"

namespace spookwick {

class BoardView;

// One text for the screen reader. Its accessible name says what it is; its text is its value.
class SpokenText : public QWidget {
public:
    SpokenText(const QString& name, QWidget* parent);
    const QString& value() const { return value_; }
    // Sets the value, raising one accessibility event when it changes.
    void setValue(const QString& value);

private:
    QString value_;
};

class BoardAccessibility {
public:
    // Makes the texts as children of `window`, under `board`.
    BoardAccessibility(QWidget& window, BoardView& board);

    void update(const Frmhw& frm);
    void layOut(const Frmhw& frm, const BoardView& board);

private:
    struct Item {
        SpokenText* text;
        const Label Frmhw::*label;
        bool always;          // shown whatever the label's visibility (score, lives, hi-score)
        std::string caption;  // the caption last told
    };
    std::array<Item, 6> items_;
};

// Installs the accessible interface of SpokenText with Qt, once per process.
void installSpokenTextAccessibility();

}  // namespace spookwick
