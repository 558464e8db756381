// The command line as the program reads it before Qt starts, and the manual page's account of the
// keys, checked against the one list of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "frontend/controls.h"

namespace spookwick {
namespace {

using Action = CommandLine::Action;

// argv as the shell hands it over: writable strings, the program's name first.
class Arguments {
public:
    // The pointers are taken after the last insert: a growing vector moves its strings, and a
    // short string keeps its characters inside itself, so a pointer taken earlier would dangle. A
    // copy of this object would still point into the original's strings.
    Arguments(const std::vector<std::string>& words) : words_{"spookwick"} {
        words_.insert(words_.end(), words.begin(), words.end());
        for (std::string& word : words_) pointers_.push_back(word.data());
        // C promises that argv[argc] is null, so code that walks argv to its end finds one here
        // too.
        pointers_.push_back(nullptr);
    }
    // Counted from the words, not the pointers, so the closing null is left out: {"-reverse"}
    // gives 2.
    int argc() const { return static_cast<int>(words_.size()); }
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

// Copies the first qtArgc pointers into strings that compare by value. The program's name is
// included and the closing null is not, so a plain "-reverse" comes back as {"spookwick",
// "-reverse"}.
std::vector<std::string> qtWords(const CommandLine& line) {
    std::vector<std::string> words;
    for (int i = 0; i < line.qtArgc; ++i) words.emplace_back(line.qtArgv[i]);
    return words;
}

// One row of the sorting table. A row fills toQt for Play and refusalSays for Refuse; the loop
// ignores both for Help and Version.
struct Case {
    const char* what;
    std::vector<std::string> words;
    Action action;
    std::vector<std::string> toQt;  // after the program's name; only when the game plays
    std::string refusalSays;        // a part of the refusal's line
};

TEST(CommandLine, SortsOurOptionsQtsAndMistakes) {
    // The rows pin the order of reading as well as the sorting: the first word that decides ends
    // the matter, so "--help --bogus" is Help while "--bogus --help" is a refusal. An option's
    // value is taken unread, which is why "-x-" passes after "-qwindowtitle" but "-x" alone is
    // refused.
    const std::vector<Case> cases = {
        {"nothing", {}, Action::Play, {}, ""},
        {"--help", {"--help"}, Action::Help, {}, ""},
        {"-h", {"-h"}, Action::Help, {}, ""},
        {"--version", {"--version"}, Action::Version, {}, ""},
        {"the first that decides wins", {"--help", "--bogus"}, Action::Help, {}, ""},
        {"a mistake before --help", {"--bogus", "--help"}, Action::Refuse, {}, "'--bogus'"},
        {"Qt's options with their values",
         {"-platform", "offscreen", "-reverse", "-qwindowtitle", "Game"},
         Action::Play,
         {"-platform", "offscreen", "-reverse", "-qwindowtitle", "Game"},
         ""},
        {"two dashes, as Qt takes them",
         {"--platform", "xcb", "--display", ":3"},
         Action::Play,
         {"--platform", "xcb", "--display", ":3"},
         ""},
        {"a value after '=' where Qt takes one",
         {"-style=windows"},
         Action::Play,
         {"-style=windows"},
         ""},
        {"a value that looks like an option",
         {"-qwindowtitle", "-x-"},
         Action::Play,
         {"-qwindowtitle", "-x-"},
         ""},
        {"-- ends the options", {"-reverse", "--"}, Action::Play, {"-reverse"}, ""},
        {"an unknown option",
         {"--fullscreen"},
         Action::Refuse,
         {},
         "unknown option '--fullscreen'"},
        {"an unknown short option", {"-x"}, Action::Refuse, {}, "unknown option '-x'"},
        {"'=' where Qt takes none",
         {"-platform=offscreen"},
         Action::Refuse,
         {},
         "unknown option '-platform=offscreen'"},
        {"a switch given a value", {"-reverse=yes"}, Action::Refuse, {}, "'-reverse=yes'"},
        {"a value missing",
         {"-reverse", "-platform"},
         Action::Refuse,
         {},
         "option '-platform' needs a value"},
        {"an argument that is no option",
         {"level2"},
         Action::Refuse,
         {},
         "unexpected argument 'level2'"},
        {"an argument after --", {"--", "-x"}, Action::Refuse, {}, "unexpected argument '-x'"},
        {"a lone dash", {"-"}, Action::Refuse, {}, "unexpected argument '-'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arguments arguments(c.words);
        const CommandLine line = readCommandLine(arguments.argc(), arguments.argv());
        EXPECT_EQ(line.action, c.action);
        if (c.action == Action::Play) {
            // The rows leave out the program's name, but Qt must still find it as its first word,
            // so it is put back before comparing.
            std::vector<std::string> expected{"spookwick"};
            expected.insert(expected.end(), c.toQt.begin(), c.toQt.end());
            EXPECT_EQ(qtWords(line), expected);
            // The vector holds one entry more than qtArgc counts. For "-reverse --" that is qtArgc
            // 2 and three entries: the name, "-reverse" and null. This is an ASSERT because back()
            // on the next line needs a vector that is not empty.
            ASSERT_EQ(line.qtArgv.size(), static_cast<std::size_t>(line.qtArgc) + 1);
            EXPECT_EQ(line.qtArgv.back(), nullptr);
        }
        if (c.action == Action::Refuse) {
            EXPECT_NE(line.refusal.find(c.refusalSays), std::string::npos) << line.refusal;
            // rfind with position 0 can match at the very start alone, so this asks whether the
            // line begins with the program's name.
            EXPECT_EQ(line.refusal.rfind("spookwick: ", 0), 0u) << line.refusal;
            // No newline is allowed even at the end: whoever prints the refusal has to add it.
            EXPECT_EQ(line.refusal.find('\n'), std::string::npos) << line.refusal;
        }
    }
}

// The checks made before Qt starts must look at the platform and display Qt will open.
TEST(CommandLine, KeepsWhatTheDisplayChecksNeed) {
    // One dash and two are mixed on purpose, since both spellings must fill the same fields.
    Arguments arguments({"-platform", "wayland", "--display", "host:1", "-platformpluginpath",
                         "/opt/qt", "-style", "windows"});
    const CommandLine line = readCommandLine(arguments.argc(), arguments.argv());
    ASSERT_EQ(line.action, Action::Play);
    EXPECT_EQ(line.platform, "wayland");
    EXPECT_EQ(line.display, "host:1");
    EXPECT_EQ(line.platformPluginPath, "/opt/qt");
    EXPECT_TRUE(line.styleGiven);

    // Fields whose option was not given stay empty, which is how later code can tell that the
    // environment still decides.
    Arguments plain({"-reverse"});
    const CommandLine none = readCommandLine(plain.argc(), plain.argv());
    EXPECT_TRUE(none.platform.empty());
    EXPECT_TRUE(none.display.empty());
    EXPECT_FALSE(none.styleGiven);

    // The form with '=' is one word instead of two, so it has to set styleGiven by another route
    // than "-style windows" above.
    Arguments attached({"--style=fusion"});
    EXPECT_TRUE(readCommandLine(attached.argc(), attached.argv()).styleGiven);
}

// A row of --help as read: its first line and the lines after it that carry on its right column.
std::string helpRow(const std::string& help, const std::string& left) {
    // The newline ties the match to the start of a line, and the two spaces after the keys stop a
    // short name from matching a longer one: "F1" does not find the row of "F12". A row on the
    // very first line would not be found, having no newline before it.
    std::size_t at = help.find("\n  " + left + "  ");
    if (at == std::string::npos) return {};
    std::string row;
    std::size_t end = help.find('\n', at + 1);
    // When the row is the last text and has no newline, end is npos; the length is then huge,
    // substr cuts it to what is left, and the loop below does not run.
    row = help.substr(at + 1, end - at - 1);
    // Continuation lines start with more spaces than a row's two.
    while (end != std::string::npos && help.compare(end + 1, 4, "    ") == 0) {
        const std::size_t next = help.find('\n', end + 1);
        std::string line = help.substr(end + 1, next - end - 1);
        // The right column's indent shrinks to one space, so a description wrapped over two lines
        // can be found as one phrase.
        row += ' ' + line.substr(line.find_first_not_of(' '));
        end = next;
    }
    return row;
}

TEST(CommandLine, HelpListsEveryKeyAndOptionWithWhatItDoes) {
    const std::string help = helpText();
    EXPECT_EQ(help.rfind("Usage: spookwick", 0), 0u);
    for (const Control& control : kControls) {
        // Rows are looked up from kControls, so a key added there fails here until the help shows
        // it with the same description.
        const std::string row = helpRow(help, std::string(control.keys));
        ASSERT_FALSE(row.empty()) << control.keys;
        EXPECT_NE(row.find(control.does), std::string::npos) << row;
    }
    EXPECT_NE(help.find("\nOptions:\n  -h, --help "), std::string::npos) << help;
    EXPECT_NE(helpRow(help, "-h, --help").find("print this help and exit"), std::string::npos);
    EXPECT_NE(helpRow(help, "--version").find("print the version and exit"), std::string::npos);
    EXPECT_NE(help.find("-platform"), std::string::npos);
}

TEST(CommandLine, HelpFitsA79ColumnTerminal) {
    std::stringstream lines(helpText());
    for (std::string line; std::getline(lines, line);) {
        // getline has taken the newline off, so the size is the line's length in bytes, which
        // equals its columns for ASCII text.
        EXPECT_LE(line.size(), 79u) << line;
        // A blank line passes too: find_last_not_of gives npos, npos + 1 wraps to 0, and the size
        // is 0.
        EXPECT_EQ(line.find_last_not_of(' ') + 1, line.size()) << "trailing space: " << line;
    }
}

// The GNU form: the name and version, then copyright, licence and the absence of warranty.
TEST(CommandLine, VersionSaysCopyrightLicenceAndNoWarranty) {
    std::stringstream text(versionText());
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    // The lines are indexed below, so a shorter text must end the test here instead of reading
    // past the vector.
    ASSERT_GE(lines.size(), 4u);
    // The two literals are joined by the compiler, so SPOOKWICK_VERSION has to be defined as a
    // quoted string.
    EXPECT_EQ(lines[0], "spookwick " SPOOKWICK_VERSION);
    EXPECT_EQ(lines[1].rfind("Copyright (C) 2026 ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("License ", 0), 0u) << lines[2];
    // Looked for in the whole text, because the line it stands on is not fixed as the first three
    // are.
    EXPECT_NE(versionText().find("NO WARRANTY"), std::string::npos);
}

TEST(CommandLine, ShowsControlCharactersEscaped) {
    // Two spellings matter here. The string with a NUL is given its length, 5, as it would
    // otherwise end at "nul". The C1 row is split into two literals because a \x escape takes
    // every hex digit after it and would swallow the "31" of "31m".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"two\nlines", "two\\nlines"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"tab\there\r", "tab\\there\\r"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7f"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 passes
        {"c1\xc2\x9b"
         "31m",
         "c1\\xc2\\x9b"
         "31m"},                           // the C1 CSI, as UTF-8
        {"raw\x9b", "raw\\x9b"},           // and as a lone byte
        {"cut\xe2\x82", "cut\\xe2\\x82"},  // a sequence cut short
    };
    for (const auto& [raw, shown] : cases) EXPECT_EQ(printable(raw), shown) << shown;

    // The same escaping has to reach the refusal, which repeats what the user typed: raw, this
    // word would break the line and set the terminal's title.
    Arguments arguments({"--evil\n\x1b]0;title\x07"});
    const CommandLine line = readCommandLine(arguments.argc(), arguments.argv());
    ASSERT_EQ(line.action, Action::Refuse);
    EXPECT_NE(line.refusal.find("'--evil\\n\\x1b]0;title\\x07'"), std::string::npos)
        << line.refusal;
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // fail as if it were a control character.
    for (char c : line.refusal) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line.refusal;
}

TEST(CommandLine, ReadsAGeometryAsX11WritesIt) {
    // Sizes and places are optional because a geometry may give one without the other: "+3-4" has
    // a place and no size, which differs from a size of 0.
    struct GeometryCase {
        const char* text;
        bool valid;
        std::optional<int> width, height, x, y;
        // The side is kept apart from the number because an int cannot tell -0 from +0.
        // "=640x480-0-5" is x 0 from the right edge and y 5 from the bottom.
        bool fromRight = false, fromBottom = false;
    };
    const std::vector<GeometryCase> cases = {
        {"800x420", true, 800, 420, {}, {}},
        {"800X420+10+20", true, 800, 420, 10, 20, false, false},
        {"=640x480-0-5", true, 640, 480, 0, 5, true, true},
        {"+3-4", true, {}, {}, 3, 4, false, true},
        {"99999x99999", true, 99999, 99999, {}, {}},
        {"0x0", true, 0, 0, {}, {}},
        {"", false, {}, {}, {}, {}},
        {"800", false, {}, {}, {}, {}},
        {"800x", false, {}, {}, {}, {}},
        {"x420", false, {}, {}, {}, {}},
        {"800x420+10", false, {}, {}, {}, {}},
        {"800x420+10+20+30", false, {}, {}, {}, {}},
        {"-800x420", false, {}, {}, {}, {}},
        {"800x420 ", false, {}, {}, {}, {}},
        {"12345678x1", false, {}, {}, {}, {}},  // more digits than any screen needs
        {"1e3x1", false, {}, {}, {}, {}},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<WindowGeometry> g = readGeometry(c.text);
        ASSERT_EQ(g.has_value(), c.valid);
        // A rejected text has nothing more to compare, and reading through the empty optional
        // would be undefined.
        if (!g) continue;
        // An empty optional equals another empty one and no number, so a missing width read as 0
        // fails here.
        EXPECT_EQ(g->width, c.width);
        EXPECT_EQ(g->height, c.height);
        EXPECT_EQ(g->x, c.x);
        EXPECT_EQ(g->y, c.y);
        EXPECT_EQ(g->xFromRight, c.fromRight);
        EXPECT_EQ(g->yFromBottom, c.fromBottom);
    }
}

// Qt would take any geometry, one the screen cannot show among them: the game keeps it.
TEST(CommandLine, KeepsTheGeometryFromQtAndRefusesAWrongOne) {
    for (const char* option : {"-geometry", "--qwindowgeometry"}) {
        SCOPED_TRACE(option);
        // The geometry stands between other options so that both its words must be taken out
        // without losing a neighbour.
        Arguments arguments({"-reverse", option, "99999x99999+5+6", "-style", "windows"});
        const CommandLine line = readCommandLine(arguments.argc(), arguments.argv());
        ASSERT_EQ(line.action, Action::Play);
        EXPECT_EQ(qtWords(line),
                  (std::vector<std::string>{"spookwick", "-reverse", "-style", "windows"}));
        ASSERT_TRUE(line.geometry);
        // The size is kept as written, however large; nothing at this stage fits it to a screen.
        EXPECT_EQ(line.geometry->width, 99999);
        EXPECT_EQ(line.geometry->x, 5);
        EXPECT_EQ(line.geometryText, "99999x99999+5+6");

        // The newline checks two things at once: the value is refused, and it is shown as a
        // backslash and an n.
        Arguments wrong({option, "big\n"});
        const CommandLine refused = readCommandLine(wrong.argc(), wrong.argv());
        ASSERT_EQ(refused.action, Action::Refuse);
        EXPECT_NE(refused.refusal.find("'big\\n' is not WIDTHxHEIGHT+X+Y"), std::string::npos)
            << refused.refusal;
    }
}

// -display and -platform win over what the environment says, as they do for Qt itself.
TEST(CommandLine, DisplayOptionsOverrideTheEnvironment) {
    ::setenv("DISPLAY", ":0", 1);
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    ::setenv("QT_QPA_PLATFORM_PLUGIN_PATH", "/usr/lib", 1);
    Arguments arguments({"-display", ":5", "-platform", "offscreen", "-platformpluginpath", "/x"});
    // The options are exported over values already set above, so a version that filled only unset
    // variables would fail.
    exportDisplayOptions(readCommandLine(arguments.argc(), arguments.argv()));
    EXPECT_STREQ(std::getenv("DISPLAY"), ":5");
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH"), "/x");

    Arguments none({"-reverse"});
    exportDisplayOptions(readCommandLine(none.argc(), none.argv()));
    // With no display option given, the export must leave the variable alone: ":5" is still there
    // from the call before, neither cleared nor put back to ":0".
    EXPECT_STREQ(std::getenv("DISPLAY"), ":5");
    ::unsetenv("DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    ::unsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
}

// --- The manual page -------------------------------------------------------------------------

std::string lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 0x7f can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A line of roff as read: a font macro's arguments joined as roff joins them (".B" with spaces,
// the alternating ".BR", ".BI", ... without), font escapes dropped, escaped dashes as dashes.
std::string plainText(const std::string& line) {
    // Three passes: take off the macro, split its arguments and join them again, then resolve the
    // escapes. The line .BR \-h ", " \-\-help becomes the words \-h, a comma with a space, and
    // \-\-help, and is read as "-h, --help".
    std::string body = line;
    std::string joint;
    // Each name ends in a space, so ".B " cannot match a ".BR " line and the order of the list
    // does not matter.
    for (const char* macro : {".BR ", ".BI ", ".IR ", ".RB ", ".IB ", ".RI ", ".B ", ".I "}) {
        if (line.rfind(macro, 0) == 0) {
            body = line.substr(std::string_view(macro).size());
            // The length counts the dot and the space: 3 is a one-font macro, whose arguments are
            // parted by spaces, and 4 an alternating one, whose arguments touch.
            joint = std::string_view(macro).size() == 3 ? " " : "";
            break;
        }
    }
    // Cutting a macro off is what makes the body shorter. Without one, quotes and spaces are
    // ordinary characters below and the whole line stays a single word.
    const bool macro = body.size() != line.size();
    std::vector<std::string> words(1);
    bool quoted = false;
    for (char c : body) {
        if (macro && c == '"') {
            quoted = !quoted;
        } else if (macro && c == ' ' && !quoted) {
            // A new word is opened only after a filled one, so several spaces in a row part two
            // arguments once.
            if (!words.back().empty()) words.emplace_back();
        } else {
            words.back() += c;
        }
    }
    std::string joined;
    for (const std::string& word : words) {
        if (word.empty()) continue;
        if (!joined.empty()) joined += joint;
        joined += word;
    }
    std::string text;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        // A backslash that ends the line has nothing to escape and is copied as it is.
        if (joined[i] == '\\' && i + 1 < joined.size()) {
            if (joined[i + 1] == '-') text += '-';
            // Together with the loop's own step this passes three characters for a font change
            // such as \fB and two for other escapes, so "\fBEsc\fR" leaves "Esc".
            i += joined[i + 1] == 'f' ? 2 : 1;
            continue;
        }
        text += joined[i];
    }
    return text;
}

// The single keys of a list as a player reads it: "F12, P or Pause" is F12, P and Pause.
std::vector<std::string> singleKeys(std::string keys) {
    std::vector<std::string> found;
    // Both joints become one separator, which ends the inner loop because "|" contains neither.
    // "F12, P or Pause" turns into "F12|P or Pause", then "F12|P|Pause", and gives f12, p and
    // pause.
    for (const char* joint : {", ", " or "}) {
        for (std::size_t at; (at = keys.find(joint)) != std::string::npos;) {
            keys.replace(at, std::string_view(joint).size(), "|");
        }
    }
    std::stringstream parts(keys);
    for (std::string key; std::getline(parts, key, '|');) found.push_back(lower(key));
    return found;
}

// What the tests ask of the page. Both members stay empty when the file cannot be opened.
struct ManualPage {
    std::map<std::string, std::vector<std::string>> sections;  // name -> its lines, as read
    std::set<std::string> keyTags;  // the single keys the KEYS section has an entry for
};

ManualPage readManualPage() {
    std::ifstream file(SPOOKWICK_MANUAL_PAGE);
    ManualPage page;
    std::string section;
    // True from a .TP line to the next text line, which roff takes as the entry's tag.
    bool tagNext = false;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(".SH ", 0) == 0) {
            // The rest of the line is the name as written, so ".SH EXIT STATUS" is filed under
            // "EXIT STATUS".
            section = line.substr(4);
            continue;
        }
        if (line.rfind(".TP", 0) == 0) {
            tagNext = true;
            continue;
        }
        const std::string text = plainText(line);
        page.sections[section].push_back(text);
        if (tagNext && section == "KEYS") {
            // A tag may name several keys, so it is split just as the lists in kControls are, and
            // the two sides compare key by key in lower case.
            for (const std::string& key : singleKeys(text)) page.keyTags.insert(key);
        }
        // Cleared after one line of text, so the description under a tag is not read as keys.
        tagNext = false;
    }
    return page;
}

// The words must stand within one source line of the page; a phrase broken over two lines is not
// found. A section that does not exist says nothing.
bool sectionSays(const ManualPage& page, const std::string& section, const std::string& words) {
    const auto found = page.sections.find(section);
    if (found == page.sections.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const std::string& line) { return line.find(words) != line.npos; });
}

TEST(ManualPage, HasAnEntryForEveryKey) {
    const ManualPage page = readManualPage();
    // A page that could not be read also ends here, with its path, instead of reporting each key
    // as missing.
    ASSERT_FALSE(page.keyTags.empty()) << "no KEYS section in " << SPOOKWICK_MANUAL_PAGE;
    for (const Control& control : kControls) {
        // The check runs one way: each key the game lists needs an entry, while an entry for a key
        // not in the list goes unnoticed.
        for (const std::string& key : singleKeys(std::string(control.keys))) {
            EXPECT_TRUE(page.keyTags.count(key)) << "the manual page has no entry for " << key;
        }
    }
}

TEST(ManualPage, NamesTheOptionsExitStatusesEnvironmentAndAuthors) {
    const ManualPage page = readManualPage();
    const std::vector<std::pair<std::string, std::string>> wanted = {
        {"OPTIONS", "--help"},
        {"OPTIONS", "--version"},
        {"OPTIONS", "-platform"},
        {"EXIT STATUS", "0"},
        {"EXIT STATUS", "1"},
        {"EXIT STATUS", "2"},
        {"ENVIRONMENT", "QT_QPA_PLATFORM"},
        {"ENVIRONMENT", "QT_SCALE_FACTOR"},
        {"ENVIRONMENT", "QT_SCREEN_SCALE_FACTORS"},
        {"ENVIRONMENT", "XDG_RUNTIME_DIR"},
        {"ENVIRONMENT", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"},
        {"ENVIRONMENT", "PULSE_SERVER"},
        // How help closes, and that the game waits after it.
        {"KEYS", "Esc, F1 or the help's Close button closes it"},
        {"KEYS", "the game stays"},
        {"SEE ALSO", "orca"},
        {"AUTHORS", "Spookwick developers"},
    };
    for (const auto& [section, words] : wanted) {
        EXPECT_TRUE(sectionSays(page, section, words)) << section << " does not name " << words;
    }
}

}  // namespace
}  // namespace spookwick
