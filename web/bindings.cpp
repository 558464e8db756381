// The page's window onto the game: the game session the desktop window uses, behind a few C
// functions that the page's script calls. The script owns nothing of the game; it hands on keys,
// clicks, its wake timer and the time, and after every event does what the session answered:
// plays the sounds (sw_cues), draws the frame (sw_frame), shows and hides the buttons
// (sw_button_changes) and arms its timer (sw_wake_delay), in that order.
//
// What is drawn travels as records of 32-bit integers in one buffer (sw_out) with their text in
// another (sw_text), so a frame costs one call and the buffers, once grown, are reused:
//   1 line    x1 y1 x2 y2 width rgb                     (twips, pixels, 0xRRGGBB)
//   2 sprite  left top width height art                 (twips, art index)
//   3 label   left top width height fore back font points*100 bold align textAt textLength
//   4 box     x y width height                          (pixels: restore the fixed picture here)
//
// Sound: the session picks the sounds for the cues as it does for the desktop, as (sound, group,
// silence first) triples; the page plays the samples this file synthesised once from the same
// cue table (sw_sound), mixing them in Web Audio as the desktop mixer does.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/frmhw.h"
#include "frontend/display_diff.h"
#include "frontend/session.h"
#include "sound/cue_sounds.h"
#include "sound/mixer.h"
#include "sound/synth.h"
#include "vocab/pictures.h"

namespace spookwick {
namespace {

enum Record : std::int32_t { kLine = 1, kSprite = 2, kLabel = 3, kBox = 4 };
constexpr std::size_t kMostBoxes = 48;

std::int32_t packed(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

// The page's game: the session, and the buffers that carry its answers to the script.
struct PageGame {
    explicit PageGame(std::uint64_t seed) : session(seed) {}
    GameSession session;
    std::vector<PixelBox> whole;  // the whole client area, for a full frame
    std::vector<std::int32_t> heard;
    std::vector<std::int32_t> out;
    std::string text;
};

std::unique_ptr<PageGame> game;
std::vector<std::int16_t> samples;  // the sound sw_sound made last

void putLine(const Line& l) {
    game->out.insert(game->out.end(), {kLine, l.x1, l.y1, l.x2, l.y2, l.width, packed(l.colour)});
}

void putSprite(const Sprite& s) {
    game->out.insert(game->out.end(), {kSprite, s.left, s.top, s.width, s.height,
                                       static_cast<std::int32_t>(s.picture.art())});
}

std::int32_t putText(const std::string& t) {
    const auto at = static_cast<std::int32_t>(game->text.size());
    game->text += t;
    return at;
}

void putLabel(const Label& l) {
    const LabelStyle& s = l.style;
    const std::int32_t font = std::strcmp(s.font, "Arial Black") == 0 ? 1 : 0;
    const std::int32_t at = putText(l.caption);
    game->out.insert(
        game->out.end(),
        {kLabel, s.left, s.top, s.width, s.height, packed(s.fore), packed(s.back), font,
         static_cast<std::int32_t>(s.points * 100 + 0.5), s.bold ? 1 : 0,
         static_cast<std::int32_t>(s.align), at, static_cast<std::int32_t>(l.caption.size())});
}

void begin() {
    game->out.clear();
    game->text.clear();
}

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

EMSCRIPTEN_KEEPALIVE const std::int32_t* sw_out() { return game->out.data(); }
EMSCRIPTEN_KEEPALIVE const char* sw_text() { return game->text.data(); }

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
// fixed lines, sprites and labels in drawing order, then the key target's black square as a box.
EMSCRIPTEN_KEEPALIVE int sw_fixed() {
    begin();
    const DisplayParts& parts = game->session.parts();
    game->out.push_back(packed(*parts.back));
    for (const Line* l : parts.fixedLines) putLine(*l);
    for (const Sprite* s : parts.fixedSprites) putSprite(*s);
    for (const Label* l : parts.fixedLabels) putLabel(*l);
    return static_cast<int>(game->out.size());
}

// One frame: the boxes the last event changed (the whole client area when `all` is set, the back
// colour changed or very many changed), each as a box record, then the changing objects that touch
// them, in drawing order. The first value says whether the cached picture must be made again.
EMSCRIPTEN_KEEPALIVE int sw_frame(int all) {
    begin();
    PageGame& g = *game;
    const SessionOutput& answer = g.session.output();
    // Past a few dozen boxes (a new round puts every candy back) one copy of the whole picture
    // costs less than a copy and a clip for each.
    const bool whole = all || answer.backChanged || answer.boxes.size() > kMostBoxes;
    const std::vector<PixelBox>& boxes = whole ? g.whole : answer.boxes;
    g.out.push_back(answer.backChanged && !all ? 1 : 0);
    if (boxes.empty()) return static_cast<int>(g.out.size());
    for (const PixelBox& b : boxes) g.out.insert(g.out.end(), {kBox, b.x, b.y, b.width, b.height});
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
    return static_cast<int>(g.out.size());
}

// The three buttons, Start, Quit, New game: per button visible left top width height face
// textAt textLength (twips; the caption marks its access key with '&').
EMSCRIPTEN_KEEPALIVE int sw_buttons() {
    begin();
    const Frmhw& frm = game->session.model();
    for (const Button* b : {&frm.Cmdstart, &frm.Cmdquit, &frm.Cmdnew}) {
        const std::int32_t at = putText(b->caption);
        game->out.insert(game->out.end(),
                         {b->visible ? 1 : 0, b->left, b->top, b->width, b->height, packed(b->face),
                          at, static_cast<std::int32_t>(b->caption.size())});
    }
    return static_cast<int>(game->out.size());
}

// The key target's square (twips): left top width height.
EMSCRIPTEN_KEEPALIVE int sw_key_target() {
    begin();
    const KeyTarget& k = game->session.model().Pic1;
    game->out.insert(game->out.end(), {k.left, k.top, k.width, k.height});
    return static_cast<int>(game->out.size());
}

// The buttons the last event changed, in the order to apply them (the shown ones first): per
// change which (0 Start, 1 Quit, 2 New game) visible captionChanged textAt textLength.
EMSCRIPTEN_KEEPALIVE int sw_button_changes() {
    begin();
    const Frmhw& frm = game->session.model();
    for (const ButtonChange& c : game->session.output().buttons) {
        const std::string& caption = buttonOf(frm, c.which).caption;
        const std::int32_t at = putText(caption);
        game->out.insert(game->out.end(),
                         {static_cast<std::int32_t>(c.which), c.visible ? 1 : 0,
                          c.captionChanged ? 1 : 0, at, static_cast<std::int32_t>(caption.size())});
    }
    return static_cast<int>(game->out.size());
}

// Real ms from `realNow` until the next tick that can change the screen; -1: none is pending.
EMSCRIPTEN_KEEPALIVE double sw_wake_delay(double realNow) {
    return static_cast<double>(game->session.wakeDelay(static_cast<std::int64_t>(realNow)));
}

// The events, each with the page's real time (monotonic ms since sw_init).
// The page's wake timer.
EMSCRIPTEN_KEEPALIVE void sw_wake(double realNow) {
    game->session.wake(static_cast<std::int64_t>(realNow));
}

// 0 Start, 1 Quit, 2 New game; a hidden button is not clicked, as on the desktop.
EMSCRIPTEN_KEEPALIVE void sw_click(int which, double realNow) {
    if (which < 0 || which >= kCommandCount) return;
    game->session.click(static_cast<Command>(which), static_cast<std::int64_t>(realNow));
}

// A key with the game's code (1..255) and shift state (1 Shift, 2 Ctrl, 4 Alt).
EMSCRIPTEN_KEEPALIVE void sw_key(int code, int shift, double realNow) {
    game->session.key(code, shift, static_cast<std::int64_t>(realNow));
}

// The page lost sight or focus: a game in play pauses the way F12 pauses it.
EMSCRIPTEN_KEEPALIVE void sw_away(double realNow) {
    game->session.pauseWhileAway(static_cast<std::int64_t>(realNow));
}

// True while a game is being played and not paused.
EMSCRIPTEN_KEEPALIVE int sw_playing() { return game->session.playing() ? 1 : 0; }

// For the page's tests: score, lives, paused (1), virtual ms, real ms dropped after stalls.
EMSCRIPTEN_KEEPALIVE int sw_state() {
    begin();
    const Frmhw& frm = game->session.model();
    game->out.insert(game->out.end(), {frm.gs.score, frm.gs.lives, frm.Lblpause2.visible ? 1 : 0,
                                       static_cast<std::int32_t>(frm.now()),
                                       static_cast<std::int32_t>(game->session.dropped())});
    return static_cast<int>(game->out.size());
}

// The page has made its audio output: from now on the session picks sounds for the cues.
EMSCRIPTEN_KEEPALIVE void sw_sound_output() { game->session.setSoundOutput(true); }

// M: returns 1 when the sound is now off.
EMSCRIPTEN_KEEPALIVE int sw_toggle_mute() { return game->session.toggleMute() ? 1 : 0; }

// The sounds the session picked for the last event's cues, written to sw_cue_out as (sound,
// group, silence first) triples; returns how many. None without an output or while muted.
EMSCRIPTEN_KEEPALIVE int sw_cues() {
    PageGame& g = *game;
    g.heard.clear();
    for (const CueSound& s : g.session.output().sounds) {
        g.heard.insert(g.heard.end(), {s.sound, s.group, s.silenceFirst ? 1 : 0});
    }
    return static_cast<int>(g.session.output().sounds.size());
}
EMSCRIPTEN_KEEPALIVE const std::int32_t* sw_cue_out() { return game->heard.data(); }

// The sounds of the cue table, one at a time, so that only one is in memory: sw_sound synthesises
// sound `i` at `rate` samples a second and returns its length; sw_samples points at its 16-bit
// samples until the next call.
EMSCRIPTEN_KEEPALIVE int sw_sound_count() { return kSoundCount; }
EMSCRIPTEN_KEEPALIVE const char* sw_sound_name(int i) { return soundTable()[i].name; }
EMSCRIPTEN_KEEPALIVE int sw_sound(int i, int rate) {
    samples = synthesise(soundTable()[i], rate);
    return static_cast<int>(samples.size());
}
EMSCRIPTEN_KEEPALIVE const std::int16_t* sw_samples() { return samples.data(); }

// The desktop mixer's figures: the limiter's curve (units of full scale), how many sounds play at
// once, and how long a cut sound takes to fade out.
EMSCRIPTEN_KEEPALIVE float sw_soft_limit(float x) { return softLimit(x); }
EMSCRIPTEN_KEEPALIVE int sw_mixer_voices() { return Mixer::kVoices; }
EMSCRIPTEN_KEEPALIVE double sw_fade_seconds() {
    return static_cast<double>(Mixer::kFadeFrames) / kSampleRate;
}

}  // extern "C"

// The game's key codes, for the page's key mapping: the arrows, F12, and the code of a key that
// has none of its own.
#include "vocab/key_codes.h"

extern "C" {
EMSCRIPTEN_KEEPALIVE int sw_key_left() { return spookwick::key::left; }
EMSCRIPTEN_KEEPALIVE int sw_key_up() { return spookwick::key::up; }
EMSCRIPTEN_KEEPALIVE int sw_key_right() { return spookwick::key::right; }
EMSCRIPTEN_KEEPALIVE int sw_key_down() { return spookwick::key::down; }
EMSCRIPTEN_KEEPALIVE int sw_key_f12() { return spookwick::key::f12; }
EMSCRIPTEN_KEEPALIVE int sw_key_other() { return spookwick::key::other; }
}  // extern "C"

// What the page's live region reads to a screen reader: score, lives, hi-score, then for the
// countdown, the pause and game over each visible textAt textLength.
extern "C" EMSCRIPTEN_KEEPALIVE int sw_speech() {
    begin();
    const Frmhw& frm = game->session.model();
    game->out.insert(game->out.end(), {frm.gs.score, frm.gs.lives, frm.gs.hiscore});
    for (const Label* l : {&frm.Lblready, &frm.Lblpause2, &frm.Lblgameover}) {
        const std::int32_t at = putText(l->caption);
        game->out.insert(game->out.end(),
                         {l->visible ? 1 : 0, at, static_cast<std::int32_t>(l->caption.size())});
    }
    return static_cast<int>(game->out.size());
}
