/*
 * Sorts the program's arguments into Qt's and its own, and settles whether to play, print
 * something or refuse. The reader checks each argument against a table of Qt options and collects
 * the accepted ones, with their values, into an argument vector for QApplication. Main hands any
 * outcome other than play to the answering function, which prints and gives the exit status. For
 * play, the display options must be exported before the display checks and before QApplication is
 * made, because the checks read only the environment.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "frontend/controls.h"

namespace spookwick {
namespace {

// Decides whether the reader takes the following argument too, and whether it accepts an '='
// inside this one.
enum class Value {
    None,      // a switch: -reverse
    Next,      // the value is the next argument: -platform offscreen
    NextOrEq,  // that, or after '=' in the same argument: -style fusion, -style=fusion
};

// Names are stored with one dash, because the reader strips one of two leading dashes before it
// compares.
struct QtOption {
    std::string_view name;
    Value value;
};

// The options QGuiApplication, QApplication and the X11 platform plugin take for themselves (Qt 6),
// each also accepted with two dashes as Qt accepts it. Qt leaves any other argument alone, so
// whatever is not in this list is ours, and refused when we do not know it either.
constexpr std::array kQtOptions{
    QtOption{"-platform", Value::Next},
    QtOption{"-platformpluginpath", Value::Next},
    QtOption{"-platformtheme", Value::Next},
    QtOption{"-plugin", Value::Next},
    QtOption{"-qwindowgeometry", Value::Next},
    QtOption{"-qwindowicon", Value::Next},
    QtOption{"-qwindowtitle", Value::Next},
    QtOption{"-reverse", Value::None},
    QtOption{"-session", Value::Next},
    QtOption{"-style", Value::NextOrEq},
    QtOption{"-stylesheet", Value::NextOrEq},
    QtOption{"-widgetcount", Value::None},
    QtOption{"-qmljsdebugger", Value::NextOrEq},
    QtOption{"-testability", Value::None},
    // The X11 platform's own.
    QtOption{"-display", Value::Next},
    QtOption{"-geometry", Value::Next},
    QtOption{"-title", Value::Next},
    QtOption{"-icon", Value::Next},
    QtOption{"-name", Value::Next},
    QtOption{"-visual", Value::Next},
    QtOption{"-sync", Value::None},
    QtOption{"-nograb", Value::None},
    QtOption{"-dograb", Value::None},
};

constexpr std::string_view kProgram = "spookwick";

// Builds a line such as: spookwick: unknown option '-foo'; 'spookwick --help' lists the options.
// It has no newline; answerCommandLine adds it.
std::string refusal(std::string_view what, std::string_view argument) {
    std::string line(kProgram);
    line += ": ";
    line += what;
    line += " '";
    line += argument;
    line += "'; '";
    line += kProgram;
    line += " --help' lists the options";
    return line;
}

}  // namespace

// Scans left to right and stops at the first help, version or refusal, so "--help --foo" prints
// the help while "--foo --help" is refused. qtArgv borrows argv's pointers, so argv must outlive
// the result.
CommandLine readCommandLine(int argc, char** argv) {
    CommandLine line;
    if (argc > 0) line.qtArgv.push_back(argv[0]);
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // No positional arguments are taken, so a lone "-" and anything after "--" are refused.
        // The empty test has to come before the look at argument[0].
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            line.action = CommandLine::Action::Refuse;
            line.refusal = refusal("unexpected argument", argument);
            break;
        }
        // The marker itself is not passed to Qt, and a trailing "--" is harmless.
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-help" || argument == "-h") {
            line.action = CommandLine::Action::Help;
            break;
        }
        if (argument == "--version" || argument == "-version") {
            line.action = CommandLine::Action::Version;
            break;
        }
        // Qt reads "--platform" as "-platform".
        const std::string_view spelled = argument.substr(argument.starts_with("--") ? 1 : 0);
        // Without an '=', find gives npos and the whole argument is the name. "--style=fusion" is
        // spelled "-style=fusion" and named "-style".
        const std::string_view name = spelled.substr(0, spelled.find('='));
        const auto known = std::find_if(kQtOptions.begin(), kQtOptions.end(),
                                        [&](const QtOption& o) { return o.name == name; });
        const bool attached = name.size() < spelled.size();
        // An '=' is refused where Qt expects a separate value, so "-platform=xcb" counts as
        // unknown while "-style=fusion" passes.
        if (known == kQtOptions.end() || (attached && known->value != Value::NextOrEq)) {
            line.action = CommandLine::Action::Refuse;
            line.refusal = refusal("unknown option", argument);
            break;
        }
        // The argument goes on as typed, dashes included, and ahead of its value, which keeps the
        // order Qt needs.
        line.qtArgv.push_back(argv[i]);
        std::string_view value;
        if (attached) {
            value = spelled.substr(name.size() + 1);
        } else if (known->value != Value::None) {
            if (i + 1 >= argc) {
                line.action = CommandLine::Action::Refuse;
                line.refusal = std::string(kProgram) + ": option '" + std::string(argument) +
                               "' needs a value";
                break;
            }
            // Whatever follows is the value, even with a leading dash: "-title -sync" makes
            // "-sync" the title. Advancing i keeps it from being read as an option.
            value = argv[++i];
            line.qtArgv.push_back(argv[i]);
        }
        // A repeated option overwrites the earlier value, so the last one counts.
        if (name == "-platform") line.platform = value;
        if (name == "-platformpluginpath") line.platformPluginPath = value;
        if (name == "-display") line.display = value;
        if (name == "-style") line.styleGiven = true;
    }
    // Counted before the null is added, so that qtArgc leaves out the terminator, as argc does.
    line.qtArgc = static_cast<int>(line.qtArgv.size());
    line.qtArgv.push_back(nullptr);
    return line;
}

std::string helpText() {
    std::string text =
        "Usage: spookwick [--help | --version] [Qt options]\n"
        "\n"
        "Spookwick is a maze chase for one player. Steer a boy with the arrow keys and eat the\n"
        "candies of a haunted maze while four monsters leave the pen in the middle one by one and\n"
        "roam at random; a monster's touch costs a life, and three lives make a game. An object\n"
        "offered below the pen sends, for 15 seconds, a helper that kills, weakens or slows the\n"
        "monsters, as the legend beside the maze shows.\n"
        "\n"
        "Keys:\n";
    // The column must be at least as wide as every left-hand text, or the unsigned padding in row
    // would wrap around. With a width of 10, "--version" (9 characters) gets 10 + 2 - 9 = 3
    // spaces.
    std::size_t width = std::string_view("-h, --help").size();
    for (const Control& control : kControls) width = std::max(width, control.keys.size());
    const auto row = [&](std::string_view left, std::string_view right) {
        text += "  ";
        text += left;
        text.append(width + 2 - left.size(), ' ');
        text += right;
        text += '\n';
    };
    for (const Control& control : kControls) row(control.keys, control.does);
    text += "\nOptions:\n";
    row("-h, --help", "print this help and exit");
    row("--version", "print the version and exit");
    text +=
        "  Qt's own options (-platform NAME, -display HOST:SCREEN, -geometry WxH+X+Y, -style "
        "NAME,\n"
        "  -reverse, ...) are passed on to Qt.\n"
        "\n"
        "Exit status: 0 when the window is closed, 1 when no window can be opened, 2 for a wrong\n"
        "command line. More in the manual page: man 6 spookwick\n";
    return text;
}

// The literals are joined by the compiler, so SPOOKWICK_VERSION has to be a string literal.
std::string versionText() { return std::string(kProgram) + " " SPOOKWICK_VERSION "\n"; }

// A refusal returns at once with its own status and leaves standard output alone. The other
// actions reach the flush, where a failed write of buffered text can first show.
int answerCommandLine(const CommandLine& line) {
    switch (line.action) {
        case CommandLine::Action::Help: std::fputs(helpText().c_str(), stdout); break;
        case CommandLine::Action::Version: std::fputs(versionText().c_str(), stdout); break;
        case CommandLine::Action::Refuse:
            std::fprintf(stderr, "%s\n", line.refusal.c_str());
            return kExitUsage;
        case CommandLine::Action::Play: break;
    }
    // A help piped into a pager that quit early, or written to a full disk, is not a success.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitPlayed : kExitCannotStart;
}

// The final 1 lets the command line override an inherited variable; an option that was not given
// leaves the variable as it was.
void exportDisplayOptions(const CommandLine& line) {
    if (!line.platform.empty()) ::setenv("QT_QPA_PLATFORM", line.platform.c_str(), 1);
    if (!line.platformPluginPath.empty()) {
        ::setenv("QT_QPA_PLATFORM_PLUGIN_PATH", line.platformPluginPath.c_str(), 1);
    }
    if (!line.display.empty()) ::setenv("DISPLAY", line.display.c_str(), 1);
}

}  // namespace spookwick
