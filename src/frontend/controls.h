#pragma once
// The keys a player has, in the order the help shows them. The desktop's help window, its
// `--help` text and the page's key hint read this one list; a test checks that the manual page
// names every key in it.

#include <array>
#include <string_view>

namespace spookwick {

struct Control {
    std::string_view keys;  // as a player reads them: "F12, P or Pause"
    std::string_view does;
};

inline constexpr std::array kControls{
    Control{"Alt+S", "start a game: 3, 2, 1, go (the Start button)"},
    Control{"Arrow keys",
            "steer the boy; a turn pressed early is taken at the next junction that allows it"},
    Control{"F12, P or Pause", "pause and resume"},
    Control{"M", "sound off and on"},
    Control{"F11", "full screen and back"},
    Control{"F1", "help; a game in play pauses while it is open"},
    Control{"Alt+Q", "end the game (the Quit button)"},
    Control{"Alt+N", "set the board up for the next game (the New game button)"},
};

}  // namespace spookwick
