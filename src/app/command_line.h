#pragma once
// The program's command line, read before Qt starts: `--help` and `--version` answer without a
// display, an option nobody knows is refused, and Qt's own options go on to Qt.

#include <string>
#include <vector>

namespace spookwick {

// The exit statuses the manual page lists: the window was closed; no window could be opened; the
// command line was wrong.
inline constexpr int kExitPlayed = 0;
inline constexpr int kExitCannotStart = 1;
inline constexpr int kExitUsage = 2;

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
};

CommandLine readCommandLine(int argc, char** argv);

// What `--help` and `--version` print on standard output.
std::string helpText();
std::string versionText();

// Prints the help, the version or the refusal, and gives the exit status to leave with.
int answerCommandLine(const CommandLine& line);

// Puts -platform, -platformpluginpath and -display into the environment variables of the same
// meaning (QT_QPA_PLATFORM, QT_QPA_PLATFORM_PLUGIN_PATH, DISPLAY), so that the display checks made
// before Qt starts look at the platform and display Qt is going to open.
void exportDisplayOptions(const CommandLine& line);

}  // namespace spookwick
