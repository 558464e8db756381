/*
 * Turns argv into a CommandLine that says whether to play, print help or the version, or refuse,
 * and that carries a second argument list for Qt. The main function calls readCommandLine first;
 * any action but Play goes to answerCommandLine, whose result is the exit status. For Play,
 * exportDisplayOptions has to run before the display checks, because those read the environment
 * and not the CommandLine. Text quoted from the command line in a refusal goes through printable,
 * so it cannot drive the terminal.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "frontend/controls.h"

namespace spookwick {
namespace {

// Also decides whether '=' is accepted: readCommandLine refuses an attached value for None and
// Next, so "-platform=xcb" is an unknown option while "-style=fusion" passes.
enum class Value {
    None,      // a switch: -reverse
    Next,      // the value is the next argument: -platform offscreen
    NextOrEq,  // that, or after '=' in the same argument: -style fusion, -style=fusion
};

// The name is held with one dash and without '=' or a value, since the lookup strips a second dash
// and cuts at '=' before it compares. An entry written with two dashes would never match.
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

// Builds the whole line without a newline, which answerCommandLine adds. For "unknown option" and
// "-foo" it gives: spookwick: unknown option '-foo'; 'spookwick --help' lists the options.
std::string refusal(std::string_view what, std::string_view argument) {
    std::string line(kProgram);
    line += ": ";
    line += what;
    line += " '";
    line += printable(argument);
    line += "'; '";
    line += kProgram;
    line += " --help' lists the options";
    return line;
}

// The widest line --help prints, the width of a terminal less one.
constexpr std::size_t kHelpColumns = 79;

// Appends `words` to `text` as lines of at most kHelpColumns, the first starting where `text`
// ends (at column `column`), the next ones after `indent` spaces.
void wrapInto(std::string& text, std::size_t column, std::size_t indent, std::string_view words) {
    // True while the current line has no word from this call yet, so that no space is put before
    // its first word and a word too long for any line is placed whole instead of breaking forever.
    bool first = true;
    while (!words.empty()) {
        const std::size_t space = words.find(' ');
        const std::string_view word = words.substr(0, space);
        words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
        if (word.empty()) continue;
        // The 1 is the space before the word. At column 70 a word of 8 letters ends at 79 and
        // stays; one of 9 would end at 80 and starts the next line.
        if (!first && column + 1 + word.size() > kHelpColumns) {
            text += '\n';
            text.append(indent, ' ');
            column = indent;
            first = true;
        }
        if (!first) {
            text += ' ';
            ++column;
        }
        text += word;
        column += word.size();
        first = false;
    }
    text += '\n';
}

// A number of a geometry: digits only, and at most seven of them (no screen is wider).
std::optional<int> readNumber(std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    // Seven digits give at most 9999999, so the sum below cannot overflow an int. On failure the
    // text is left as it was.
    if (n == 0 || n > 7) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < n; ++i) value = value * 10 + (text[i] - '0');
    // Drops the digits from the caller's view, which leaves readGeometry at the 'x' or sign that
    // follows.
    text.remove_prefix(n);
    return value;
}

}  // namespace

// Consumes the text from the front, piece by piece. "800x420-0+10" gives width 800 and height 420,
// then x 0 from the right and y 10 from the top. Width and height come together or not at all, and
// so do x and y, which lets callers test just one of each pair.
std::optional<WindowGeometry> readGeometry(std::string_view text) {
    WindowGeometry g;
    if (text.starts_with('=')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    if (text[0] != '+' && text[0] != '-') {
        g.width = readNumber(text);
        if (!g.width || text.empty() || (text[0] != 'x' && text[0] != 'X')) return std::nullopt;
        text.remove_prefix(1);
        g.height = readNumber(text);
        if (!g.height) return std::nullopt;
    }
    if (!text.empty()) {
        for (int axis = 0; axis < 2; ++axis) {
            if (text.empty() || (text[0] != '+' && text[0] != '-')) return std::nullopt;
            // The sign is kept apart from the number because "-0" (flush with the far edge) and
            // "+0" would be the same int.
            const bool fromFar = text[0] == '-';
            text.remove_prefix(1);
            const std::optional<int> offset = readNumber(text);
            if (!offset) return std::nullopt;
            (axis == 0 ? g.x : g.y) = offset;
            (axis == 0 ? g.xFromRight : g.yFromBottom) = fromFar;
        }
        if (!text.empty()) return std::nullopt;
    }
    return g;
}

// Walks the bytes once: control bytes are escaped, other ASCII is copied, and a multi-byte
// sequence is copied only after its lead and following bytes pass the checks below.
std::string printable(std::string_view text) {
    std::string shown;
    // Takes an unsigned char so that the shift yields an index from 0 to 15 for bytes above 0x7f
    // too. ESC, 0x1b, gives digits 1 and b, hence \x1b.
    const auto escape = [&](unsigned char c) {
        static constexpr char kHex[] = "0123456789abcdef";
        switch (c) {
            case '\n': shown += "\\n"; return;
            case '\r': shown += "\\r"; return;
            case '\t': shown += "\\t"; return;
            default: break;
        }
        shown += "\\x";
        shown += kHex[c >> 4];
        shown += kHex[c & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            escape(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            shown += static_cast<char>(c);
            ++i;
            continue;
        }
        // A UTF-8 sequence passes whole, unless it is malformed or a C1 control (U+0080 to
        // U+009F), which a terminal may act on as it would on ESC.
        const std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
        // The length test comes before the loop, so a sequence cut off at the end of the text is
        // never read past it.
        bool whole = length != 0 && length <= 4 && c < 0xf5 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        }
        if (whole && length == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
            whole = false;
        }
        if (!whole) {
            // Only the lead byte is consumed; the next one is judged afresh, so valid text after a
            // broken sequence still shows. The pair c2 9b comes out as \xc2\x9b in two rounds.
            escape(c);
            ++i;
            continue;
        }
        shown.append(text.substr(i, length));
        i += length;
    }
    return shown;
}

// Reads left to right and stops at the first help, version or refusal. So "--help -foo" prints the
// help, while "-foo --help" is refused.
CommandLine readCommandLine(int argc, char** argv) {
    CommandLine line;
    if (argc > 0) line.qtArgv.push_back(argv[0]);
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The empty test must precede the look at the first character. After "--" everything is
        // refused, a second "--" included, as the game takes no positional arguments.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            line.action = CommandLine::Action::Refuse;
            line.refusal = refusal("unexpected argument", argument);
            break;
        }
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
        // "--style=fusion" is spelled "-style=fusion" and named "-style". With no '=', find
        // returns npos and the name is the whole argument.
        const std::string_view name = spelled.substr(0, spelled.find('='));
        const auto known = std::find_if(kQtOptions.begin(), kQtOptions.end(),
                                        [&](const QtOption& o) { return o.name == name; });
        const bool attached = name.size() < spelled.size();
        if (known == kQtOptions.end() || (attached && known->value != Value::NextOrEq)) {
            line.action = CommandLine::Action::Refuse;
            line.refusal = refusal("unknown option", argument);
            break;
        }
        line.qtArgv.push_back(argv[i]);
        std::string_view value;
        if (attached) {
            value = spelled.substr(name.size() + 1);
        } else if (known->value != Value::None) {
            if (i + 1 >= argc) {
                line.action = CommandLine::Action::Refuse;
                line.refusal =
                    std::string(kProgram) + ": option '" + printable(argument) + "' needs a value";
                break;
            }
            // The next argument is the value whatever it looks like, so "-title --help" sets a
            // title. Advancing i here keeps the loop from reading it again as an option.
            value = argv[++i];
            line.qtArgv.push_back(argv[i]);
        }
        // Both options are Value::Next, so exactly two entries, option and value, were just
        // pushed. Allowing '=' for either in the table would make the removal below take one entry
        // too many.
        if (name == "-geometry" || name == "-qwindowgeometry") {
            // Taken back from Qt's list: the game applies it once it knows the screen.
            line.qtArgv.resize(line.qtArgv.size() - 2);
            line.geometry = readGeometry(value);
            line.geometryText = value;
            if (!line.geometry) {
                line.action = CommandLine::Action::Refuse;
                line.refusal = std::string(kProgram) + ": " + std::string(name) + " '" +
                               printable(value) + "' is not WIDTHxHEIGHT+X+Y (for example " +
                               "800x420+0+0); '" + std::string(kProgram) +
                               " --help' lists the options";
                break;
            }
        }
        // A repeated option overwrites the earlier value, so the last one counts.
        if (name == "-platform") line.platform = value;
        if (name == "-platformpluginpath") line.platformPluginPath = value;
        if (name == "-display") line.display = value;
        if (name == "-style") line.styleGiven = true;
    }
    // Counted before the null pointer is added, as argc excludes argv's terminator.
    line.qtArgc = static_cast<int>(line.qtArgv.size());
    line.qtArgv.push_back(nullptr);
    return line;
}

std::string helpText() {
    std::string text = "Usage: spookwick [--help | --version] [Qt options]\n\n";
    wrapInto(text, 0, 0,
             "Spookwick is a maze chase for one player. Steer a boy with the arrow keys and eat "
             "the candies of a haunted maze while four monsters leave the pen in the middle one "
             "by one and roam at random; a monster's touch costs a life, and three lives make a "
             "game. An object offered below the pen sends, for 15 seconds, a helper that kills, "
             "weakens or slows the monsters, as the legend beside the maze shows.");
    text += "\nKeys:\n";
    // Must be at least as wide as every left column passed to row: the padding is an unsigned
    // subtraction and would wrap round for a longer one. With a width of 10, descriptions start at
    // column 14.
    std::size_t width = std::string_view("-h, --help").size();
    for (const Control& control : kControls) width = std::max(width, control.keys.size());
    const auto row = [&](std::string_view left, std::string_view right) {
        text += "  ";
        text += left;
        text.append(width + 2 - left.size(), ' ');
        wrapInto(text, width + 4, width + 4, right);
    };
    for (const Control& control : kControls) row(control.keys, control.does);
    text += "\nOptions:\n";
    row("-h, --help", "print this help and exit");
    row("--version", "print the version and exit");
    text += "  ";
    wrapInto(text, 2, 2,
             "Qt's own options (-platform NAME, -display HOST:SCREEN, -geometry WxH+X+Y, -style "
             "NAME, -reverse, ...) are passed on to Qt; a geometry is kept within the screen.");
    text += '\n';
    wrapInto(text, 0, 0,
             "Exit status: 0 when the window is closed, 1 when no window can be opened, 2 for a "
             "wrong command line. More in the manual page: man 6 spookwick");
    return text;
}

// SPOOKWICK_VERSION has to be a string literal, since it is joined to its neighbours at compile
// time.
std::string versionText() {
    return std::string(kProgram) +
           " " SPOOKWICK_VERSION
           "\n"
           "Copyright (C) 2026 the Spookwick developers\n"
           "License Expat (the MIT licence): see /usr/share/doc/spookwick/copyright.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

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
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kExitPlayed;
    // Saved at once, before another library call can change it; EIO stands in when no error number
    // was set.
    const int error = errno;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", std::string(kProgram).c_str(),
                 std::strerror(error != 0 ? error : EIO));
    return kExitCannotStart;
}

// The final 1 overwrites an existing variable, so the command line wins over the environment. An
// option that was not given, or has an empty value, leaves its variable alone.
void exportDisplayOptions(const CommandLine& line) {
    if (!line.platform.empty()) ::setenv("QT_QPA_PLATFORM", line.platform.c_str(), 1);
    if (!line.platformPluginPath.empty()) {
        ::setenv("QT_QPA_PLATFORM_PLUGIN_PATH", line.platformPluginPath.c_str(), 1);
    }
    if (!line.display.empty()) ::setenv("DISPLAY", line.display.c_str(), 1);
}

}  // namespace spookwick
