// The page's window onto the game: the game session the desktop window uses, behind a few C
// functions that the page's script calls. The script owns nothing of the game: it turns its
// browser's events into the game's vocabulary and hands them on (sw_key, sw_click, sw_wake,
// sw_away, sw_back, sw_mute), and each of these returns the session's whole answer to the event,
// written into one buffer of 32-bit integers (its text in a second), read in that one call.
//
// The records of the buffers are described here once, in kRecords: each layout's name, kind and
// fields in order. The writers below put their values through a layout (a count that does not
// match its fields does not compile), and the page reads the same description (sw_records) to
// know where each field stands, so the two can never disagree.
//
// Sound: the page plays the samples this file synthesised once from the cue table (sw_sound),
// as the session's sound plan orders: the mixing rules are the desktop mixer's, decided in C++.

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/frmhw.h"
#include "frontend/controls.h"
#include "frontend/display_diff.h"
#include "frontend/session.h"
#include "sound/cue_sounds.h"
#include "sound/mixer.h"
#include "sound/synth.h"
#include "vocab/key_codes.h"
#include "vocab/pictures.h"

namespace spookwick {
namespace {

// A record's layout: its name for the page, its kind (the first value of a drawing record; 0: a
// record without one) and its fields in order.
struct Layout {
    std::string_view name;
    std::int32_t kind;
    std::string_view fields;  // separated by blanks
};

constexpr int fieldCount(std::string_view fields) {
    int n = fields.empty() ? 0 : 1;
    for (char c : fields) n += c == ' ' ? 1 : 0;
    return n;
}

constexpr std::array kRecords{
    // Drawing records, from sw_fixed and the frame: twips for places, pixels for widths and boxes.
    Layout{"LINE", 1, "x1 y1 x2 y2 width rgb"},
    Layout{"SPRITE", 2, "left top width height art"},
    Layout{"LABEL", 3, "left top width height fore back font points bold align textAt textLength"},
    Layout{"BOX", 4, "x y width height"},  // pixels: restore the fixed picture here
    // sw_buttons: Start, Quit and New game, one after the other; '&' marks the access key.
    Layout{"BUTTON", 0, "visible left top width height face textAt textLength"},
    Layout{"KEY_TARGET", 0, "left top width height"},
    // An event's answer: this head, then `orders` sound orders, `buttons` button changes, the
    // three figures and `announcements` texts for a screen reader, then `frame` values of the
    // frame: its boxes and the objects that touch them.
    Layout{"ANSWER", 0,
           "actions platformToo phase phaseChanged gameHasFocus muted wakeDelay orders buttons "
           "announcements frame rebuild"},
    Layout{"ORDER", 0, "kind voice sound frames"},  // kind 1 start, 2 fade
    Layout{"BUTTON_CHANGE", 0, "which visible captionChanged textAt textLength"},
    Layout{"TEXT", 0, "textAt textLength"},
    // sw_state, for the page's tests.
    Layout{"STATE", 0, "score lives paused now dropped"},
    // sw_controls: the player's keys, for the page's hint.
    Layout{"CONTROL", 0, "action textAt textLength"},
};

constexpr int layoutIndex(std::string_view name) {
    for (std::size_t i = 0; i < kRecords.size(); ++i) {
        if (kRecords[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The values of one record of layout `L`, kind first when it has one.
template <int L, std::size_t N>
void put(std::vector<std::int32_t>& out, const std::array<std::int32_t, N>& values) {
    static_assert(L >= 0, "no such record");
    constexpr Layout layout = kRecords[L];
    static_assert(fieldCount(layout.fields) == static_cast<int>(N),
                  "a record's values must match its layout's fields");
    if constexpr (layout.kind != 0) out.push_back(layout.kind);
    out.insert(out.end(), values.begin(), values.end());
}

constexpr int kLine = layoutIndex("LINE"), kSprite = layoutIndex("SPRITE"),
              kLabel = layoutIndex("LABEL"), kBox = layoutIndex("BOX"),
              kButton = layoutIndex("BUTTON"), kKeyTarget = layoutIndex("KEY_TARGET"),
              kAnswer = layoutIndex("ANSWER"), kOrder = layoutIndex("ORDER"),
              kButtonChange = layoutIndex("BUTTON_CHANGE"), kText = layoutIndex("TEXT"),
              kState = layoutIndex("STATE"), kControl = layoutIndex("CONTROL");

constexpr std::size_t kMostBoxes = 48;

std::int32_t packed(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

// The page's game: the session, and the buffers that carry its answers to the script.
struct PageGame {
    explicit PageGame(std::uint64_t seed) : session(seed) {}
    GameSession session;
    std::vector<PixelBox> whole;  // the whole client area, for a full frame
    std::vector<std::int32_t> out;
    std::string text;
    std::vector<std::int32_t> soundLengths;
    int soundRate = 0;
    // Where the last call's records are: out's address and size, text's address and size.
    std::array<std::int32_t, 4> where{};
};

std::unique_ptr<PageGame> game;
std::vector<std::int16_t> samples;  // the sound sw_sound made last

std::int32_t putText(std::string_view t) {
    const auto at = static_cast<std::int32_t>(game->text.size());
    game->text += t;
    return at;
}

void putLine(const Line& l) {
    put<kLine>(game->out,
               std::array<std::int32_t, 6>{l.x1, l.y1, l.x2, l.y2, l.width, packed(l.colour)});
}

void putSprite(const Sprite& s) {
    put<kSprite>(game->out,
                 std::array<std::int32_t, 5>{s.left, s.top, s.width, s.height,
                                             static_cast<std::int32_t>(s.picture.art())});
}

void putLabel(const Label& l) {
    const LabelStyle& s = l.style;
    const std::int32_t font = std::strcmp(s.font, "Arial Black") == 0 ? 1 : 0;
    const std::int32_t at = putText(l.caption);
    put<kLabel>(game->out, std::array<std::int32_t, 12>{
                               s.left, s.top, s.width, s.height, packed(s.fore), packed(s.back),
                               font, static_cast<std::int32_t>(s.points * 100 + 0.5),
                               s.bold ? 1 : 0, static_cast<std::int32_t>(s.align), at,
                               static_cast<std::int32_t>(l.caption.size())});
}

void putTextRecord(std::string_view t) {
    const std::int32_t at = putText(t);
    put<kText>(game->out, std::array<std::int32_t, 2>{at, static_cast<std::int32_t>(t.size())});
}

void begin() {
    game->out.clear();
    game->text.clear();
}

// The frame of the last event: the boxes it changed (the whole client area when `all` is set,
// the back colour changed or very many changed), each as a box record, then the changing objects
// that touch them, in drawing order.
void putFrame(bool all) {
    PageGame& g = *game;
    const SessionOutput& answer = g.session.output();
    // Past a few dozen boxes (a new round puts every candy back) one copy of the whole picture
    // costs less than a copy and a clip for each.
    const bool whole = all || answer.backChanged || answer.boxes.size() > kMostBoxes;
    const std::vector<PixelBox>& boxes = whole ? g.whole : answer.boxes;
    if (boxes.empty()) return;
    for (const PixelBox& b : boxes) {
        put<kBox>(g.out, std::array<std::int32_t, 4>{b.x, b.y, b.width, b.height});
    }
    forEachChangingObject(
        g.session.parts(), [&](const PixelBox& b) { return touchesAny(boxes, b); },
        [](const auto& object) {
            using Object = std::remove_cvref_t<decltype(object)>;
            if constexpr (std::is_same_v<Object, Line>) {
                putLine(object);
            } else if constexpr (std::is_same_v<Object, Sprite>) {
                putSprite(object);
            } else {
                putLabel(object);
            }
        });
}

const std::int32_t* finish() {
    PageGame& g = *game;
    g.where = {static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(g.out.data())),
               static_cast<std::int32_t>(g.out.size()),
               static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(g.text.data())),
               static_cast<std::int32_t>(g.text.size())};
    return g.where.data();
}

// The whole answer to the event just handled.
const std::int32_t* answer() {
    begin();
    PageGame& g = *game;
    const SessionOutput& a = g.session.output();
    const std::size_t head = g.out.size();
    put<kAnswer>(g.out, std::array<std::int32_t, 12>{});
    for (const SoundOrder& o : a.soundOrders) {
        put<kOrder>(g.out, std::array<std::int32_t, 4>{static_cast<std::int32_t>(o.kind), o.voice,
                                                       o.sound, o.frames});
    }
    const Frmhw& frm = g.session.model();
    for (const ButtonChange& c : a.buttons) {
        const std::string& caption = buttonOf(frm, c.which).caption;
        const std::int32_t at = putText(caption);
        put<kButtonChange>(
            g.out, std::array<std::int32_t, 5>{static_cast<std::int32_t>(c.which),
                                               c.visible ? 1 : 0, c.captionChanged ? 1 : 0, at,
                                               static_cast<std::int32_t>(caption.size())});
    }
    for (const std::string& f : a.speech.figures) putTextRecord(f);
    for (const std::string& s : a.speech.announcements) putTextRecord(s);
    const std::size_t frameStart = g.out.size();
    putFrame(false);
    const std::array<std::int32_t, 12> values{
        static_cast<std::int32_t>(a.actions),
        a.platformToo ? 1 : 0,
        static_cast<std::int32_t>(a.phase),
        a.phaseChanged ? 1 : 0,
        a.gameHasFocus ? 1 : 0,
        g.session.muted() ? 1 : 0,
        static_cast<std::int32_t>(a.wakeDelay),
        static_cast<std::int32_t>(a.soundOrders.size()),
        static_cast<std::int32_t>(a.buttons.size()),
        static_cast<std::int32_t>(a.speech.announcements.size()),
        static_cast<std::int32_t>(g.out.size() - frameStart),
        a.backChanged ? 1 : 0};
    std::copy(values.begin(), values.end(), g.out.begin() + static_cast<std::ptrdiff_t>(head));
    return finish();
}

std::int64_t ms(double realNow) { return static_cast<std::int64_t>(realNow); }

}  // namespace
}  // namespace spookwick

using namespace spookwick;

extern "C" {

// Builds the game with the seed the page drew. Real times given to the functions below are ms
// since this call, so the game's time 0 is now.
EMSCRIPTEN_KEEPALIVE void sw_init(std::uint32_t seedLow, std::uint32_t seedHigh) {
    game = std::make_unique<PageGame>((std::uint64_t{seedHigh} << 32) | seedLow);
    game->whole.push_back({0, 0, kClientWidth, kClientHeight});
}

// The records' layouts, for the page: one line a layout, "NAME kind field field ...".
EMSCRIPTEN_KEEPALIVE const char* sw_records() {
    static const std::string description = [] {
        std::string d;
        for (const Layout& l : kRecords) {
            d += l.name;
            d += ' ';
            d += std::to_string(l.kind);
            d += ' ';
            d += l.fields;
            d += '\n';
        }
        return d;
    }();
    return description.c_str();
}

EMSCRIPTEN_KEEPALIVE int sw_client_width() { return kClientWidth; }
EMSCRIPTEN_KEEPALIVE int sw_client_height() { return kClientHeight; }
EMSCRIPTEN_KEEPALIVE int sw_twips_per_pixel() { return kTwipsPerPixel; }
EMSCRIPTEN_KEEPALIVE int sw_art_count() { return static_cast<int>(Art::Count); }
EMSCRIPTEN_KEEPALIVE int sw_art_size() { return kArtSize; }
// The picture's pixels, row by row, 0xAARRGGBB.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* sw_art(int art) {
    return artPixels(static_cast<Art>(art)).data();
}

// What never changes, for the page's cached picture: the back colour (first value), then the
// fixed lines, sprites and labels in drawing order.
EMSCRIPTEN_KEEPALIVE const std::int32_t* sw_fixed() {
    begin();
    const DisplayParts& parts = game->session.parts();
    game->out.push_back(packed(*parts.back));
    for (const Line* l : parts.fixedLines) putLine(*l);
    for (const Sprite* s : parts.fixedSprites) putSprite(*s);
    for (const Label* l : parts.fixedLabels) putLabel(*l);
    return finish();
}

// The whole board as a frame (after a new layout): every box record, then every changing object.
EMSCRIPTEN_KEEPALIVE const std::int32_t* sw_whole_frame() {
    begin();
    putFrame(true);
    return finish();
}

// The three buttons, Start, Quit, New game.
EMSCRIPTEN_KEEPALIVE const std::int32_t* sw_buttons() {
    begin();
    const Frmhw& frm = game->session.model();
    for (const Button* b : {&frm.Cmdstart, &frm.Cmdquit, &frm.Cmdnew}) {
        const std::int32_t at = putText(b->caption);
        put<kButton>(game->out,
                     std::array<std::int32_t, 8>{b->visible ? 1 : 0, b->left, b->top, b->width,
                                                 b->height, packed(b->face), at,
                                                 static_cast<std::int32_t>(b->caption.size())});
    }
    return finish();
}

// The key target's square: a black square above the board.
EMSCRIPTEN_KEEPALIVE const std::int32_t* sw_key_target() {
    begin();
    const KeyTarget& k = game->session.model().Pic1;
    put<kKeyTarget>(game->out, std::array<std::int32_t, 4>{k.left, k.top, k.width, k.height});
    return finish();
}

// The player's keys for the page's hint, in the help's order: per control its action and its
// words for the hint (empty: not for the page).
EMSCRIPTEN_KEEPALIVE const std::int32_t* sw_controls() {
    begin();
    for (const Control& c : kControls) {
        const std::int32_t at = putText(c.brief);
        put<kControl>(game->out,
                      std::array<std::int32_t, 3>{static_cast<std::int32_t>(c.action), at,
                                                  static_cast<std::int32_t>(c.brief.size())});
    }
    return finish();
}

// The session's answer as it stands, before any event: every button, the first frame.
EMSCRIPTEN_KEEPALIVE const std::int32_t* sw_answer() { return answer(); }

// The events, each with the page's real time (monotonic ms since sw_init); each returns the
// answer: where its records are (out's address and count, text's address and length).
EMSCRIPTEN_KEEPALIVE const std::int32_t* sw_wake(double realNow) {
    game->session.wake(ms(realNow));
    return answer();
}

// 0 Start, 1 Quit, 2 New game; a hidden button is not clicked, as on the desktop.
EMSCRIPTEN_KEEPALIVE const std::int32_t* sw_click(int which, double realNow) {
    if (which >= 0 && which < kCommandCount) {
        game->session.click(static_cast<Command>(which), ms(realNow));
    } else {
        game->session.wake(ms(realNow));
    }
    return answer();
}

// A key: the game's code (vocab/key_codes.h), its shift state (1 Shift, 2 Ctrl, 4 Alt) and
// whether it is an auto-repeat.
EMSCRIPTEN_KEEPALIVE const std::int32_t* sw_key(int code, int shift, int repeat, double realNow) {
    game->session.key({code, shift, repeat != 0}, ms(realNow));
    return answer();
}

// The page lost sight or focus, or opened the legend over the maze (`why`: an Away value, the
// page's away.window or away.help), or has them again. Any other value is the window's.
static Away awayOf(int why) {
    return why == static_cast<int>(Away::Help) ? Away::Help : Away::Window;
}
EMSCRIPTEN_KEEPALIVE const std::int32_t* sw_away(int why, double realNow) {
    game->session.away(awayOf(why), ms(realNow));
    return answer();
}
EMSCRIPTEN_KEEPALIVE const std::int32_t* sw_back(int why, double realNow) {
    game->session.back(awayOf(why), ms(realNow));
    return answer();
}

// The sound button: sound off and on, as M.
EMSCRIPTEN_KEEPALIVE const std::int32_t* sw_mute(double realNow) {
    game->session.mute(ms(realNow));
    return answer();
}

// For the page's tests: score, lives, paused (1), virtual ms, real ms dropped after stalls.
EMSCRIPTEN_KEEPALIVE const std::int32_t* sw_state() {
    begin();
    const Frmhw& frm = game->session.model();
    put<kState>(game->out, std::array<std::int32_t, 5>{
                               frm.gs.score, frm.gs.lives, frm.Lblpause2.visible ? 1 : 0,
                               static_cast<std::int32_t>(frm.now()),
                               static_cast<std::int32_t>(game->session.dropped())});
    return finish();
}

// The sounds of the cue table, one at a time, so that only one is in memory: sw_sound synthesises
// sound `i` at `rate` samples a second and returns its length; sw_samples points at its 16-bit
// samples until the next call. Once every sound has been made, sw_sound_output hands their
// lengths to the session, which plans the page's mixing from then on.
EMSCRIPTEN_KEEPALIVE int sw_sound_count() { return kSoundCount; }
EMSCRIPTEN_KEEPALIVE const char* sw_sound_name(int i) { return soundTable()[i].name; }
EMSCRIPTEN_KEEPALIVE int sw_sound(int i, int rate) {
    samples = synthesise(soundTable()[i], rate);
    if (game->soundLengths.size() != static_cast<std::size_t>(kSoundCount)) {
        game->soundLengths.assign(kSoundCount, 0);
    }
    game->soundLengths[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(samples.size());
    game->soundRate = rate;
    return static_cast<int>(samples.size());
}
EMSCRIPTEN_KEEPALIVE const std::int16_t* sw_samples() { return samples.data(); }
EMSCRIPTEN_KEEPALIVE void sw_sound_output() {
    game->session.planSounds(game->soundLengths, game->soundRate);
}

// The desktop mixer's limiter curve (units of full scale).
EMSCRIPTEN_KEEPALIVE float sw_soft_limit(float x) { return softLimit(x); }

// The game's key codes, for the page's key mapping: one line a key, "name code".
EMSCRIPTEN_KEEPALIVE const char* sw_key_codes() {
    static const std::string codes = [] {
        struct Named {
            const char* name;
            int code;
        };
        const Named keys[] = {{"left", key::left},     {"up", key::up},       {"right", key::right},
                              {"down", key::down},     {"f12", key::f12},     {"other", key::other},
                              {"tab", key::tab},       {"enter", key::enter}, {"pause", key::pause},
                              {"escape", key::escape}, {"space", key::space}, {"f1", key::f1},
                              {"f11", key::f11}};
        std::string d;
        for (const Named& k : keys) d += std::string(k.name) + ' ' + std::to_string(k.code) + '\n';
        return d;
    }();
    return codes.c_str();
}

// The session's answers' action bits, its phases, the controls' actions and the reasons to be
// away, for the page:
// "group.name value" lines.
EMSCRIPTEN_KEEPALIVE const char* sw_answer_codes() {
    static const std::string codes = [] {
        std::string d;
        auto add = [&](const char* name, int value) {
            d += std::string(name) + ' ' + std::to_string(value) + '\n';
        };
        add("action.toggleFullScreen", kToggleFullScreen);
        add("action.openHelp", kOpenHelp);
        add("action.closeHelp", kCloseHelp);
        add("action.stopSounds", kStopSounds);
        add("action.muteChanged", kMuteChanged);
        for (int p = 0; p < kPhaseCount; ++p) {
            add((std::string("phase.") + phaseName(static_cast<Phase>(p))).c_str(), p);
        }
        add("control.steer", static_cast<int>(KeyAction::Steer));
        add("control.pause", static_cast<int>(KeyAction::Pause));
        add("control.mute", static_cast<int>(KeyAction::Mute));
        add("away.window", static_cast<int>(Away::Window));
        add("away.help", static_cast<int>(Away::Help));
        return d;
    }();
    return codes.c_str();
}

}  // extern "C"
