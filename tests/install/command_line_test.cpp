// The command line as the program reads it before Qt starts, and the manual page's account of the
// keys, checked against the one list of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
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
    // Fills words_ completely before taking a single pointer, because growing the vector
    // afterwards could move the strings and leave pointers_ dangling. The closing null stands at
    // argv[argc], as in a real argv. The pointers lead into this object's own strings, so it must
    // outlive every use of argv(), and a copy would still point into the original.
    Arguments(const std::vector<std::string>& words) : words_{"spookwick"} {
        words_.insert(words_.end(), words.begin(), words.end());
        for (std::string& word : words_) pointers_.push_back(word.data());
        pointers_.push_back(nullptr);
    }
    // Counts words_, not pointers_, so the closing null is left out.
    int argc() const { return static_cast<int>(words_.size()); }
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

// Copies the words Qt would be given, counted by qtArgc, so the null after them is never turned
// into a string.
std::vector<std::string> qtWords(const CommandLine& line) {
    std::vector<std::string> words;
    for (int i = 0; i < line.qtArgc; ++i) words.emplace_back(line.qtArgv[i]);
    return words;
}

// One command line and its expected reading. toQt is compared only for Play and refusalSays only
// for Refuse, so the other rows leave them empty.
struct Case {
    const char* what;
    std::vector<std::string> words;
    Action action;
    std::vector<std::string> toQt;  // after the program's name; only when the game plays
    std::string refusalSays;        // a part of the refusal's line
};

TEST(CommandLine, SortsOurOptionsQtsAndMistakes) {
    const std::vector<Case> cases = {
        {"nothing", {}, Action::Play, {}, ""},
        {"--help", {"--help"}, Action::Help, {}, ""},
        {"-h", {"-h"}, Action::Help, {}, ""},
        {"--version", {"--version"}, Action::Version, {}, ""},
        {"the first that decides wins", {"--help", "--bogus"}, Action::Help, {}, ""},
        {"a mistake before --help", {"--bogus", "--help"}, Action::Refuse, {}, "'--bogus'"},
        {"Qt's options with their values",
         {"-platform", "offscreen", "-reverse", "-qwindowgeometry", "300x200+1+2"},
         Action::Play,
         {"-platform", "offscreen", "-reverse", "-qwindowgeometry", "300x200+1+2"},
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
            // The program's name must stay first in what Qt gets. For {"-reverse", "--"} the
            // expected words are "spookwick" and "-reverse": the "--" itself is not passed on.
            std::vector<std::string> expected{"spookwick"};
            expected.insert(expected.end(), c.toQt.begin(), c.toQt.end());
            EXPECT_EQ(qtWords(line), expected);
            // The array must hold one entry more than qtArgc, the closing null: "-reverse" alone
            // gives qtArgc 2 and size 3. This is an ASSERT because back() on an empty vector would
            // be undefined.
            ASSERT_EQ(line.qtArgv.size(), static_cast<std::size_t>(line.qtArgc) + 1);
            EXPECT_EQ(line.qtArgv.back(), nullptr);
        }
        // A refusal is a single line without a newline that begins with the program's name; rfind
        // from position 0 can match only at the very start.
        if (c.action == Action::Refuse) {
            EXPECT_NE(line.refusal.find(c.refusalSays), std::string::npos) << line.refusal;
            EXPECT_EQ(line.refusal.rfind("spookwick: ", 0), 0u) << line.refusal;
            EXPECT_EQ(line.refusal.find('\n'), std::string::npos) << line.refusal;
        }
    }
}

// The checks made before Qt starts must look at the platform and display Qt will open.
TEST(CommandLine, KeepsWhatTheDisplayChecksNeed) {
    // Mixes one and two dashes, and includes "-platformpluginpath", which begins with "-platform":
    // matching by prefix would mix up their values.
    Arguments arguments({"-platform", "wayland", "--display", "host:1", "-platformpluginpath",
                         "/opt/qt", "-style", "windows"});
    const CommandLine line = readCommandLine(arguments.argc(), arguments.argv());
    ASSERT_EQ(line.action, Action::Play);
    EXPECT_EQ(line.platform, "wayland");
    EXPECT_EQ(line.display, "host:1");
    EXPECT_EQ(line.platformPluginPath, "/opt/qt");
    EXPECT_TRUE(line.styleGiven);

    // Options that were not given leave their fields empty or false, so a check can tell "not
    // named" from a value.
    Arguments plain({"-reverse"});
    const CommandLine none = readCommandLine(plain.argc(), plain.argv());
    EXPECT_TRUE(none.platform.empty());
    EXPECT_TRUE(none.display.empty());
    EXPECT_FALSE(none.styleGiven);

    // The value attached by "=" must set styleGiven just as the separate word does above.
    Arguments attached({"--style=fusion"});
    EXPECT_TRUE(readCommandLine(attached.argc(), attached.argv()).styleGiven);
}

TEST(CommandLine, HelpListsEveryKeyWithWhatItDoes) {
    const std::string help = helpText();
    EXPECT_EQ(help.rfind("Usage: spookwick", 0), 0u);
    for (const Control& control : kControls) {
        const std::string keys(control.keys);
        const std::string does(control.does);
        // The newline and the two spaces on either side tie the match to a whole key column, so
        // "P" cannot be found at the start of "Pause". The help text must therefore keep at least
        // two spaces after even its longest keys.
        const std::size_t at = help.find("\n  " + keys + "  ");
        ASSERT_NE(at, std::string::npos) << keys;
        // The search starts past at, which is itself a newline; from at, the line would come out
        // empty. On a last line without a newline, end is npos and substr simply runs to the end
        // of the text.
        const std::size_t end = help.find('\n', at + 1);
        EXPECT_NE(help.substr(at, end - at).find(does), std::string::npos) << keys;
    }
    for (const char* option : {"--help", "--version", "-platform"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

// --- The manual page -------------------------------------------------------------------------

std::string lower(std::string text) {
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A line of roff as read: a font macro's arguments joined as roff joins them (".B" with spaces,
// the alternating ".BR", ".BI", ... without), font escapes dropped, escaped dashes as dashes.
std::string plainText(const std::string& line) {
    std::string body = line;
    std::string joint;
    // Each name includes its trailing space, so ".B " does not match a ".BR " line. That also
    // makes the length tell the kinds apart: three characters join with a space, four with
    // nothing.
    for (const char* macro : {".BR ", ".BI ", ".IR ", ".RB ", ".IB ", ".RI ", ".B ", ".I "}) {
        if (line.rfind(macro, 0) == 0) {
            body = line.substr(std::string_view(macro).size());
            joint = std::string_view(macro).size() == 3 ? " " : "";
            break;
        }
    }
    // The body is shorter than the line only if a macro was stripped. Ordinary text keeps its
    // quotes and spaces as they are.
    const bool macro = body.size() != line.size();
    // Starts with one empty word so that back() is valid; a run of spaces opens just one new word.
    // Quotes keep spaces inside a word: .BR "P" " or " "Pause" gives three words and joins to "P
    // or Pause".
    std::vector<std::string> words(1);
    bool quoted = false;
    for (char c : body) {
        if (macro && c == '"') {
            quoted = !quoted;
        } else if (macro && c == ' ' && !quoted) {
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
    // A backslash takes the next character with it, and "\f" also the font letter after that; the
    // loop's own step covers the backslash. So "\fB\-platform\fR" reads "-platform". A backslash
    // at the very end is kept.
    for (std::size_t i = 0; i < joined.size(); ++i) {
        if (joined[i] == '\\' && i + 1 < joined.size()) {
            if (joined[i + 1] == '-') text += '-';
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
    // Both separators become "|" before the split, so "F12, P or Pause" turns into "F12|P|Pause"
    // and yields f12, p and pause. Lower case lets the page and kControls differ in capitals.
    for (const char* joint : {", ", " or "}) {
        for (std::size_t at; (at = keys.find(joint)) != std::string::npos;) {
            keys.replace(at, std::string_view(joint).size(), "|");
        }
    }
    std::stringstream parts(keys);
    for (std::string key; std::getline(parts, key, '|');) found.push_back(lower(key));
    return found;
}

struct ManualPage {
    std::map<std::string, std::vector<std::string>> sections;  // name -> its lines, as read
    std::set<std::string> keyTags;  // the single keys the KEYS section has an entry for
};

// Goes through the page once, carrying the current section and whether a tag is due. A file that
// cannot be opened gives an empty page, which the tests then report.
ManualPage readManualPage() {
    std::ifstream file(SPOOKWICK_MANUAL_PAGE);
    ManualPage page;
    std::string section;
    bool tagNext = false;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(".SH ", 0) == 0) {
            // The heading is kept raw, without plainText, so lookups need it exactly as written
            // after ".SH ", quotes included.
            section = line.substr(4);
            continue;
        }
        // The line after .TP is the entry's tag; matching the prefix also accepts an indent
        // argument.
        if (line.rfind(".TP", 0) == 0) {
            tagNext = true;
            continue;
        }
        const std::string text = plainText(line);
        page.sections[section].push_back(text);
        if (tagNext && section == "KEYS") {
            for (const std::string& key : singleKeys(text)) page.keyTags.insert(key);
        }
        // Cleared after one line of text, so an entry's description is not taken for keys.
        tagNext = false;
    }
    return page;
}

// The words must lie within one line of the page, since lines are searched separately. An absent
// section counts as not saying them.
bool sectionSays(const ManualPage& page, const std::string& section, const std::string& words) {
    const auto found = page.sections.find(section);
    if (found == page.sections.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const std::string& line) { return line.find(words) != line.npos; });
}

TEST(ManualPage, HasAnEntryForEveryKey) {
    const ManualPage page = readManualPage();
    ASSERT_FALSE(page.keyTags.empty()) << "no KEYS section in " << SPOOKWICK_MANUAL_PAGE;
    for (const Control& control : kControls) {
        // Keys are compared one by one, so the page may group them differently from kControls.
        // Entries for further keys do not fail the test.
        for (const std::string& key : singleKeys(std::string(control.keys))) {
            EXPECT_TRUE(page.keyTags.count(key)) << "the manual page has no entry for " << key;
        }
    }
}

TEST(ManualPage, NamesTheOptionsExitStatusesAndEnvironment) {
    const ManualPage page = readManualPage();
    // Pairs of a section and the text wanted there, written as read: "\-\-help" in the page has
    // become "--help" by now.
    const std::vector<std::pair<std::string, std::string>> wanted = {
        {"OPTIONS", "--help"},
        {"OPTIONS", "--version"},
        {"OPTIONS", "-platform"},
        {"EXIT STATUS", "0"},
        {"EXIT STATUS", "1"},
        {"EXIT STATUS", "2"},
        {"ENVIRONMENT", "QT_QPA_PLATFORM"},
        {"ENVIRONMENT", "QT_SCALE_FACTOR"},
        {"ENVIRONMENT", "PULSE_SERVER"},
    };
    for (const auto& [section, words] : wanted) {
        EXPECT_TRUE(sectionSays(page, section, words)) << section << " does not name " << words;
    }
}

}  // namespace
}  // namespace spookwick
