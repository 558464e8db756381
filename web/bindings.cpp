// The page's window onto the game: the same model, display diff and wall-clock pacing the desktop
// window uses, behind a few C functions that the page's script calls. The script owns nothing of
// the game; it draws what these functions describe and hands on keys, clicks and the time.
//
// What is drawn travels as records of 32-bit integers in one buffer (sw_out) with their text in
// another (sw_text), so a frame costs one call and the buffers, once grown, are reused:
//   1 line    x1 y1 x2 y2 width rgb                     (twips, pixels, 0xRRGGBB)
//   2 sprite  left top width height art                 (twips, art index)
//   3 label   left top width height fore back font points*100 bold align textAt textLength
//   4 box     x y width height                          (pixels: restore the fixed picture here)
//
// Sound: after every event the page asks for the cues the desktop window would play (sw_cues),
// as (sound, group, silence first) triples, and plays the samples this file synthesised once from
// the same cue table (sw_sound), mixing them in Web Audio as the desktop mixer does.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/frmhw.h"
#include "frontend/display_diff.h"
#include "frontend/game_clock.h"
#include "sound/cue_sounds.h"
#include "sound/cues.h"
#include "sound/mixer.h"
#include "sound/synth.h"
#include "vocab/pictures.h"
#include "vocab/random_source.h"

namespace spookwick {
namespace {

enum Record : std::int32_t { kLine = 1, kSprite = 2, kLabel = 3, kBox = 4 };
constexpr std::size_t kMostBoxes = 48;

std::int32_t packed(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

// The page's game: what the desktop's GameWindow owns, less Qt.
struct PageGame {
    explicit PageGame(std::uint64_t seed)
        : random(seed), frm(random), parts(splitDisplay(frm)), diff(parts), watcher(frm) {}
    SeededRandom random;
    Frmhw frm;
    DisplayParts parts;
    DisplayDiff diff;
    CueWatcher watcher;
    CueSoundPicker picker;
    std::vector<Cue> cues;
    std::vector<std::int32_t> heard;
    GameClock clock;
    std::vector<PixelBox> boxes;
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
    game->out.insert(game->out.end(),
                     {kLabel, s.left, s.top, s.width, s.height, packed(s.fore), packed(s.back), font,
                      static_cast<std::int32_t>(s.points * 100 + 0.5), s.bold ? 1 : 0,
                      static_cast<std::int32_t>(s.align), at,
                      static_cast<std::int32_t>(l.caption.size())});
}

void begin() {
    game->out.clear();
    game->text.clear();
}

bool touches(const PixelBox& b) {
    for (const PixelBox& d : game->boxes) {
        if (d.intersects(b)) return true;
    }
    return false;
}

// Brings the game to the wall clock's now, as the desktop window does before every event.
void catchUp(double realNow) {
    Frmhw& frm = game->frm;
    const std::int64_t step =
        game->clock.catchUp(static_cast<std::int64_t>(realNow), frm.now(), frm.nextVisibleTick());
    if (step > 0) frm.advance(static_cast<int>(step));
}

}  // namespace
}  // namespace spookwick

using namespace spookwick;

extern "C" {

// Builds the game with the seed the page drew. Real times given to the functions below are ms
// since this call, so the game's time 0 is now.
EMSCRIPTEN_KEEPALIVE void sw_init(std::uint32_t seedLow, std::uint32_t seedHigh) {
    game = std::make_unique<PageGame>((std::uint64_t{seedHigh} << 32) | seedLow);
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
    game->out.push_back(packed(*game->parts.back));
    for (const Line* l : game->parts.fixedLines) putLine(*l);
    for (const Sprite* s : game->parts.fixedSprites) putSprite(*s);
    for (const Label* l : game->parts.fixedLabels) putLabel(*l);
    return static_cast<int>(game->out.size());
}

// One frame: the boxes that changed since the last frame (the whole client area when `all` is set,
// the back colour changed or very many changed), each as a box record, then the changing objects that touch them,
// in drawing order. The first value says whether the cached picture must be made again.
EMSCRIPTEN_KEEPALIVE int sw_frame(int all) {
    begin();
    PageGame& g = *game;
    g.boxes.clear();
    const bool backChanged = g.diff.collect(g.boxes);
    // Past a few dozen boxes (a new round puts every candy back) one copy of the whole picture
    // costs less than a copy and a clip for each.
    if (all || backChanged || g.boxes.size() > kMostBoxes) {
        g.boxes.clear();
        g.boxes.push_back({0, 0, kClientWidth, kClientHeight});
    }
    g.out.push_back(backChanged ? 1 : 0);
    if (g.boxes.empty()) return static_cast<int>(g.out.size());
    for (const PixelBox& b : g.boxes) g.out.insert(g.out.end(), {kBox, b.x, b.y, b.width, b.height});
    for (const Line* l : g.parts.lines) {
        if (l->visible && touches(lineBox(*l))) putLine(*l);
    }
    for (const Sprite* s : g.parts.sprites) {
        if (s->visible && touches(spriteBox(*s))) putSprite(*s);
    }
    for (const Label* l : g.parts.labels) {
        if (l->visible && touches(labelBox(l->style))) putLabel(*l);
    }
    return static_cast<int>(g.out.size());
}

// The three buttons, Start, Quit, New game: per button visible left top width height face
// textAt textLength (twips; the caption marks its access key with '&').
EMSCRIPTEN_KEEPALIVE int sw_buttons() {
    begin();
    for (const Button* b : {&game->frm.Cmdstart, &game->frm.Cmdquit, &game->frm.Cmdnew}) {
        const std::int32_t at = putText(b->caption);
        game->out.insert(game->out.end(), {b->visible ? 1 : 0, b->left, b->top, b->width, b->height,
                                           packed(b->face), at,
                                           static_cast<std::int32_t>(b->caption.size())});
    }
    return static_cast<int>(game->out.size());
}

// The key target's square (twips): left top width height.
EMSCRIPTEN_KEEPALIVE int sw_key_target() {
    begin();
    const KeyTarget& k = game->frm.Pic1;
    game->out.insert(game->out.end(), {k.left, k.top, k.width, k.height});
    return static_cast<int>(game->out.size());
}

// The wall clock: bring the game up to `realNow` (monotonic ms).
EMSCRIPTEN_KEEPALIVE void sw_catch_up(double realNow) { catchUp(realNow); }

// Real ms from `realNow` until the next tick that can change the screen; -1: none is pending.
EMSCRIPTEN_KEEPALIVE double sw_wake_delay(double realNow) {
    return static_cast<double>(
        game->clock.wakeDelay(static_cast<std::int64_t>(realNow), game->frm.nextVisibleTick()));
}

// 0 Start, 1 Quit, 2 New game; a hidden button is not clicked, as on the desktop.
EMSCRIPTEN_KEEPALIVE void sw_click(int which, double realNow) {
    catchUp(realNow);
    Frmhw& frm = game->frm;
    if (which == 0) frm.Cmdstart_Click();
    if (which == 1) frm.Cmdquit_Click();
    if (which == 2) frm.Cmdnew_Click();
}

// A key with the game's code (1..255) and shift state (1 Shift, 2 Ctrl, 4 Alt).
EMSCRIPTEN_KEEPALIVE void sw_key(int code, int shift, double realNow) {
    catchUp(realNow);
    game->frm.Pic1_KeyDown(code, shift);
}

// True while a game is being played and not paused: when the page loses sight or focus it then
// pauses the game the way F12 does.
EMSCRIPTEN_KEEPALIVE int sw_playing() {
    const Frmhw& frm = game->frm;
    return frm.Pic1.enabled && frm.gs.gamestarted == 1 ? 1 : 0;
}

// For the page's tests: score, lives, paused (1), virtual ms, real ms dropped after stalls.
EMSCRIPTEN_KEEPALIVE int sw_state() {
    begin();
    const Frmhw& frm = game->frm;
    game->out.insert(game->out.end(),
                     {frm.gs.score, frm.gs.lives, frm.Lblpause2.visible ? 1 : 0,
                      static_cast<std::int32_t>(frm.now()),
                      static_cast<std::int32_t>(game->clock.offset())});
    return static_cast<int>(game->out.size());
}

// The cues of the event just handled, to be called after every event. With `heard` set (the page
// has sound and is not muted) they are picked as the desktop picks them and written to sw_cue_out
// as (sound, group, silence first) triples; returns how many. Without, they are only passed by, as
// the desktop passes them by while muted.
EMSCRIPTEN_KEEPALIVE int sw_cues(int heard) {
    PageGame& g = *game;
    g.cues.clear();
    g.heard.clear();
    g.watcher.afterEvent(g.frm, g.cues);
    if (!heard) return 0;
    for (Cue cue : g.cues) {
        const CueSound s = g.picker.pick(cue);
        g.heard.insert(g.heard.end(), {s.sound, s.group, s.silenceFirst ? 1 : 0});
    }
    return static_cast<int>(g.cues.size());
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
