/*
 * Writes a ReplayFile as text and parses such text back, refusing lines that break the layout.
 * Parsing runs once from top to bottom: one line cursor feeds the header lines, then the events,
 * then the ticks, and the counts and field names read early decide what later lines must hold.
 * Writer and parser mirror each other, so a change to the layout in one needs the same change in
 * the other. Saving and loading wrap the two in binary file streams. A parse error gets its line
 * number first and the file name in front of that when it comes from a loaded file.
 */
#include "replay/replay_file.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace spookwick::replay {

namespace {

constexpr std::string_view kMagic = "spookwick-replay";

// The buffer has room for 16 digits and the terminator snprintf adds; the terminator is left out
// of the append. Zero padding matters, as parseHex16 takes exactly 16 digits: 42 becomes
// 000000000000002a.
void hex16(std::string& out, std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    out.append(buf, 16);
}

bool parseHex16(std::string_view s, std::uint64_t& v) {
    if (s.size() != 16) return false;
    // from_chars would accept upper-case digits in base 16, so the digits are checked first.
    // Sixteen valid digits fill 64 bits exactly and cannot overflow.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return std::from_chars(s.data(), s.data() + s.size(), v, 16).ec == std::errc{};
}

// The whole word must be a number: "30x" fails as parsing stops at the x, "-5" parses but is
// refused by the sign check, and a value beyond 64 bits comes back as an error in ec.
bool parseInt(std::string_view s, std::int64_t& v) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && end == s.data() + s.size() && v >= 0;
}

// Splits at spaces, and a run of them gives no empty word. The words are views into the line, so
// the text behind it must outlive them.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Hands out the lines of a text one by one and counts them, for the error messages.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        // A text that ends in a newline yields no extra empty line. Without that newline pos_
        // lands one past the size, hence >= and not ==.
        if (pos_ >= text_.size()) return false;
        const std::size_t end = text_.find('\n', pos_);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
        line = text_.substr(pos_, stop - pos_);
        // Lets a file with CRLF line ends parse like one with plain newlines.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = stop + 1;
        ++number_;
        return true;
    }
    // The number of the line last handed out. A next() that fails at the end leaves it alone, so
    // an error about a file that ends early names its last line.
    int number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

// The word count is part of each match, so "end now" or a bare "key" is an unknown event. The
// words accepted here must be those describe() writes.
bool parseEvent(const std::vector<std::string_view>& w, Event& e, std::string& why) {
    std::int64_t at = 0;
    if (w.size() < 2 || !parseInt(w[0], at)) {
        why = "expected \"<ms> <event>\"";
        return false;
    }
    e.at = at;
    e.code = 0;
    if (w[1] == "key" && w.size() == 3) {
        std::int64_t code = 0;
        if (!parseInt(w[2], code) || code > 255) {
            why = "a key code is a number 0..255";
            return false;
        }
        e.kind = Event::Kind::Key;
        e.code = static_cast<int>(code);
        return true;
    }
    if (w[1] == "click" && w.size() == 3) {
        if (w[2] == "start") e.kind = Event::Kind::ClickStart;
        else if (w[2] == "quit") e.kind = Event::Kind::ClickQuit;
        else if (w[2] == "new") e.kind = Event::Kind::ClickNew;
        else {
            why = "a click is \"click start\", \"click quit\" or \"click new\"";
            return false;
        }
        return true;
    }
    if (w[1] == "end" && w.size() == 2) {
        e.kind = Event::Kind::End;
        return true;
    }
    why = "unknown event";
    return false;
}

}  // namespace

// Serves messages and toText alike, so these words are part of the file format.
std::string describe(const Event& e) {
    switch (e.kind) {
        case Event::Kind::Key: return "key " + std::to_string(e.code);
        case Event::Kind::ClickStart: return "click start";
        case Event::Kind::ClickQuit: return "click quit";
        case Event::Kind::ClickNew: return "click new";
        case Event::Kind::End: break;
    }
    return "end";
}

std::string toText(const ReplayFile& f) {
    std::string out;
    // An estimate that spares reallocations: 17 is a hash and its newline, or a space and a field
    // hash. A low guess does no harm.
    out.reserve(64 + f.events.size() * 16 + f.tickHashes.size() * 17 +
                f.checkpoints.size() * (8 + 17 * f.fieldNames.size()));
    out += kMagic;
    out += ' ';
    out += std::to_string(kFormatVersion);
    out += '\n';
    for (const std::string& c : f.comments) out += "# " + c + "\n";
    out += "seed ";
    hex16(out, f.seed);
    out += "\nfields";
    for (const std::string& n : f.fieldNames) out += ' ' + n;
    out += "\nevents " + std::to_string(f.events.size()) + "\n";
    for (const Event& e : f.events) out += std::to_string(e.at) + ' ' + describe(e) + '\n';
    out += "ticks " + std::to_string(f.tickHashes.size()) + "\n";
    std::size_t next = 0;
    auto checkpoint = [&](const Checkpoint& c) {
        out += c.tick == Checkpoint::kEnd ? std::string("@end") : '@' + std::to_string(c.tick);
        for (std::uint64_t h : c.fields) {
            out += ' ';
            hex16(out, h);
        }
        out += '\n';
    };
    for (std::size_t k = 0; k < f.tickHashes.size(); ++k) {
        hex16(out, f.tickHashes[k]);
        out += '\n';
        // Ticks count from 1 and k from 0, so a checkpoint of tick 2 follows tickHashes[1].
        // Checkpoints must be in tick order, since one that does not match holds back those behind
        // it.
        while (next < f.checkpoints.size() &&
               f.checkpoints[next].tick == static_cast<std::int64_t>(k + 1))
            checkpoint(f.checkpoints[next++]);
    }
    // The end checkpoint has tick -1, which matches no k + 1, so it is written here after the last
    // hash.
    for (; next < f.checkpoints.size(); ++next) checkpoint(f.checkpoints[next]);
    return out;
}

bool fromText(std::string_view text, ReplayFile& f, std::string& error) {
    f = ReplayFile{};
    Lines lines(text);
    std::string_view line;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lines.number()) + ": " + why;
        return false;
    };
    // Skips comments; false at the end of the text.
    auto nextLine = [&]() {
        // Comments may stand anywhere after the first line, but their place is not kept: toText
        // puts them all on the lines after the first.
        while (lines.next(line)) {
            if (line.starts_with('#')) {
                line.remove_prefix(line.starts_with("# ") ? 2 : 1);
                f.comments.emplace_back(line);
                continue;
            }
            return true;
        }
        return false;
    };
    auto header = [&](std::string_view key, std::vector<std::string_view>& w) {
        if (!nextLine()) return fail("the file ends before \"" + std::string(key) + "\"");
        w = words(line);
        if (w.empty() || w[0] != key) return fail("expected \"" + std::string(key) + "\"");
        return true;
    };

    std::vector<std::string_view> w;
    if (!lines.next(line)) return fail("empty file");
    w = words(line);
    if (w.size() != 2 || w[0] != kMagic)
        return fail("not a replay: the first line is not \"spookwick-replay <version>\"");
    if (w[1] != std::to_string(kFormatVersion))
        return fail("format version " + std::string(w[1]) + ", this reader knows " +
                    std::to_string(kFormatVersion));

    if (!header("seed", w)) return false;
    if (w.size() != 2 || !parseHex16(w[1], f.seed))
        return fail("the seed is 16 lower-case hex digits");

    if (!header("fields", w)) return false;
    if (w.size() < 2) return fail("no field names");
    for (std::size_t i = 1; i < w.size(); ++i) f.fieldNames.emplace_back(w[i]);

    std::int64_t count = 0;
    if (!header("events", w)) return false;
    if (w.size() != 2 || !parseInt(w[1], count)) return fail("expected \"events <count>\"");
    f.events.reserve(static_cast<std::size_t>(count));
    // A count that is too high makes the "ticks" line parse as an event and fail; one that is too
    // low leaves an event where the "ticks" header is expected.
    for (std::int64_t i = 0; i < count; ++i) {
        if (!nextLine())
            return fail("the file ends after " + std::to_string(i) + " of " +
                        std::to_string(count) + " events");
        Event e;
        std::string why;
        if (!parseEvent(words(line), e, why)) return fail(why);
        // Equal times are fine, so several events may share a millisecond.
        if (!f.events.empty() && e.at < f.events.back().at)
            return fail("an event earlier than the one before it");
        if (!f.events.empty() && f.events.back().kind == Event::Kind::End)
            return fail("an event after the end");
        f.events.push_back(e);
    }
    // Together with the check in the loop this leaves exactly one End, in last place, so callers
    // may use events.back() after a successful parse. "events 0" fails here too.
    if (f.events.empty() || f.events.back().kind != Event::Kind::End)
        return fail("the events do not finish with \"end\"");

    if (!header("ticks", w)) return false;
    if (w.size() != 2 || !parseInt(w[1], count)) return fail("expected \"ticks <count>\"");
    f.tickHashes.reserve(static_cast<std::size_t>(count));
    bool ended = false;
    while (nextLine()) {
        if (ended) return fail("a line after the end checkpoint");
        if (line.starts_with('@')) {
            w = words(line);
            Checkpoint c;
            // For "@end" the tick keeps its default, kEnd.
            if (w[0] == "@end") {
                ended = true;
            } else if (!parseInt(w[0].substr(1), c.tick) ||
                       c.tick != static_cast<std::int64_t>(f.tickHashes.size())) {
                return fail("a checkpoint must name the tick it follows, here @" +
                            std::to_string(f.tickHashes.size()));
            }
            if (w.size() != f.fieldNames.size() + 1)
                return fail("a checkpoint holds " + std::to_string(f.fieldNames.size()) +
                            " field hashes, this one " + std::to_string(w.size() - 1));
            c.fields.resize(f.fieldNames.size());
            for (std::size_t i = 0; i < c.fields.size(); ++i)
                if (!parseHex16(w[i + 1], c.fields[i]))
                    return fail("field hash " + std::to_string(i + 1) + " is not 16 hex digits");
            f.checkpoints.push_back(std::move(c));
            continue;
        }
        std::uint64_t h = 0;
        // The line is parsed whole, not split into words, so a blank line or a trailing space is
        // an error.
        if (!parseHex16(line, h)) return fail("a tick hash is 16 lower-case hex digits");
        f.tickHashes.push_back(h);
    }
    // Can be checked only when all lines are read, so the error names the last line and not the
    // place of a lost hash.
    if (static_cast<std::int64_t>(f.tickHashes.size()) != count)
        return fail("the file holds " + std::to_string(f.tickHashes.size()) +
                    " tick hashes, its header says " + std::to_string(count));
    if (!ended) return fail("the file does not finish with the \"@end\" checkpoint");
    return true;
}

bool load(const std::filesystem::path& path, ReplayFile& f, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!fromText(text.str(), f, error)) {
        error = path.filename().string() + ": " + error;
        return false;
    }
    return true;
}

bool save(const std::filesystem::path& path, const ReplayFile& f, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string text = toText(f);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes, so a write that fails late still shows in the test below, as does a failed
    // open.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace spookwick::replay
