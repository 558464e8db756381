#pragma once
// The keys a player has, in the order the help shows them, and what each does: the one list that
// the game session's key policy acts by (frontend/session.cpp), that the desktop's help window and
// its `--help` text print, that the page's key hint is made of and that a test holds the manual
// page to.

#include <array>
#include <string_view>

#include "vocab/key_codes.h"

namespace spookwick {

// What a control does, decided by the session for both front-ends.
enum class KeyAction {
    Steer,       // to the model as it is
    Pause,       // to the model as F12
    Mute,        // sound off and on
    FullScreen,  // the front-end's full screen and back
    Help,        // help opens, or closes when open
    Start,       // the button's click
    Quit,
    NewGame,
};

// Which shift keys a binding takes.
enum class Mods {
    Any,        // with or without Shift, Ctrl and Alt
    NoCtrlAlt,  // neither Ctrl nor Alt (Shift is fine): Ctrl+P stays the browser's print
    Alt,        // Alt without Ctrl: an access key
};

struct KeyBinding {
    int code = 0;  // vocab/key_codes.h; 0 ends a control's list
    Mods mods = Mods::Any;
};

struct Control {
    std::string_view keys;  // as a player reads them: "F12, P or Pause"
    std::string_view does;
    KeyAction action = KeyAction::Steer;
    std::array<KeyBinding, 4> bindings{};
    std::string_view brief;  // for the page's one-line hint: "P pauses"; empty: left out
};

inline constexpr std::array kControls{
    Control{"Alt+S",
            "start a game: 3, 2, 1, go (the Start button)",
            KeyAction::Start,
            {{{key::letter('S'), Mods::Alt}}},
            "Alt+S Start"},
    Control{"Arrow keys",
            "steer the boy; a turn pressed early is taken at the next junction that allows it",
            KeyAction::Steer,
            {{{key::left}, {key::up}, {key::right}, {key::down}}},
            "Arrow keys steer"},
    Control{"F12, P or Pause",
            "pause and resume",
            KeyAction::Pause,
            {{{key::f12}, {key::letter('P'), Mods::NoCtrlAlt}, {key::pause}}},
            "P or F12 pauses and resumes"},
    Control{"M",
            "sound off and on",
            KeyAction::Mute,
            {{{key::letter('M'), Mods::NoCtrlAlt}}},
            "M mutes"},
    Control{"F11", "full screen and back", KeyAction::FullScreen, {{{key::f11}}}, ""},
    Control{"F1",
            "help; a running game pauses while it is open, as soon as it can",
            KeyAction::Help,
            {{{key::f1}}},
            ""},
    Control{"Alt+Q",
            "end the game (the Quit button)",
            KeyAction::Quit,
            {{{key::letter('Q'), Mods::Alt}}},
            "Alt+Q Quit"},
    Control{"Alt+N",
            "set the board up for the next game (the New game button)",
            KeyAction::NewGame,
            {{{key::letter('N'), Mods::Alt}}},
            "Alt+N New game"},
};

// Whether `shift` (a sum of key::shiftKey, ctrlKey, altKey) is one that `mods` takes.
constexpr bool modsMatch(Mods mods, int shift) {
    const bool ctrl = (shift & key::ctrlKey) != 0, alt = (shift & key::altKey) != 0;
    switch (mods) {
        case Mods::Any: return true;
        case Mods::NoCtrlAlt: return !ctrl && !alt;
        case Mods::Alt: return alt && !ctrl;
    }
    return false;
}

// The control a key with this shift state belongs to, or nullptr: a key for the model alone.
constexpr const Control* controlFor(int code, int shift) {
    for (const Control& c : kControls) {
        for (const KeyBinding& b : c.bindings) {
            if (b.code != 0 && b.code == code && modsMatch(b.mods, shift)) return &c;
        }
    }
    return nullptr;
}

}  // namespace spookwick
