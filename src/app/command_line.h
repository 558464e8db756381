#pragma once
// The program's command line, read before Qt starts: `--help` and `--version` answer without a
// display, an option nobody knows is refused, and Qt's own options go on to Qt.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spookwick {

// The exit statuses the manual page lists: the window was closed; no window could be opened; the
// command line was wrong.
inline constexpr int kExitPlayed = 0;
inline constexpr int kExitCannotStart = 1;
inline constexpr int kExitUsage = 2;

// A window geometry as X11 writes it, WIDTHxHEIGHT+X+Y, every part optional: "800x420",
// "+10+20", "800x420-0-0" (a minus offset counts from the right or bottom edge of the screen).
struct WindowGeometry {
    std::optional<int> width, height;
    std::optional<int> x, y;
    bool xFromRight = false, yFromBottom = false;
};

// Reads a geometry; none where the text is not one, or a number in it is larger than any screen.
std::optional<WindowGeometry> readGeometry(std::string_view text);

struct CommandLine {
    enum class Action { Play, Help, Version, Refuse };
    Action action = Action::Play;
    std::string refusal;  // the one line for standard error, when refused

    // What Qt is given: the program's name and Qt's own options with their values, in the order
    // typed, followed by a null pointer. The pointers are argv's; Qt keeps them while it runs.
    int qtArgc = 0;
    std::vector<char*> qtArgv;

    // The Qt options that the checks made before Qt starts must see as Qt will see them.
    std::string platform;            // -platform
    std::string platformPluginPath;  // -platformpluginpath
    std::string display;             // -display (X11)
    bool styleGiven = false;         // -style: the player's style replaces the game's own
    // -geometry or -qwindowgeometry: not passed on, for Qt would take any size and place, one
    // the screen cannot show among them; the game brings it within the screen and applies it.
    std::optional<WindowGeometry> geometry;
    std::string geometryText;  // as typed, for the line that says it was changed
};

CommandLine readCommandLine(int argc, char** argv);

// What `--help` and `--version` print on standard output.
std::string helpText();
std::string versionText();

// Prints the help, the version or the refusal, and gives the exit status to leave with: a help
// or version that could not be written (a full disk, a closed pipe) is status 1, with one line.
int answerCommandLine(const CommandLine& line);

// A text from outside (an argument, a variable) as it may be shown on a terminal: control
// characters, DEL, the C1 controls and bytes that are not UTF-8 escaped (\n, \t, \x1b, ...).
std::string printable(std::string_view text);

// Puts -platform, -platformpluginpath and -display into the environment variables of the same
// meaning (QT_QPA_PLATFORM, QT_QPA_PLATFORM_PLUGIN_PATH, DISPLAY), so that the display checks made
// before Qt starts look at the platform and display Qt is going to open.
void exportDisplayOptions(const CommandLine& line);

}  // namespace spookwick
