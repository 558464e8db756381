#pragma once
// The help window F1 opens: the player's keys, what the legend's numbers mean, and about the
// program (version, licence, the fonts' licence). Black, orange and grey, as the board is. Esc,
// F1, Return and Enter close it.
//
// The window builds its text from what the game already holds: the keys from kControls, the
// legend's objects, digits and colours from the model's labels. What a digit does is said once
// here, by the effect it stands for (see kDigitEffects), and a test holds that table to the
// movers' effects table.

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

#include "core/frmhw.h"
#include "encounters/effects.h"

class QKeyEvent;

namespace spookwick {

// The effect each legend digit (1..6) stands for; none for 5, the Energy Drink's "faster".
inline constexpr std::array<std::optional<Effect>, 7> kDigitEffects{
    std::nullopt,
    std::optional{Effect::Kill},
    std::optional{Effect::KillWhenWeak},
    std::optional{Effect::Slow},
    std::optional{Effect::Weaken},
    std::nullopt,
    std::optional{Effect::None}};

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
