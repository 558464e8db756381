/*
 * Checks a game between steps against the rules that tie its numbers, sprites, labels and timers
 * together, and describes each rule it finds broken. InvariantChecker::check reads the stage of
 * the game from the buttons and timers shown, packs it into a Moment, and hands that with a Report
 * to one function per subject; all of them add to the same list. The checker remembers between
 * calls whether play has begun and the last score, so one checker should follow one game, with a
 * check during each countdown to reset that memory. A table of ranges is matched to the field
 * registry while compiling.
 */
#include "kit/invariants.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <string_view>

#include "core/monsters.h"
#include "core/state_fields.h"
#include "core/timer_table.h"
#include "board/board.h"
#include "board/rules.h"

namespace spookwick::testkit {

namespace {

using board::kBarFull;
using board::kBarStep;

std::string where(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
// Takes the widest type so that 16-bit fields, ints and bools all print as numbers; true comes out
// as 1.
std::string num(long long v) { return std::to_string(v); }

// The corridors the boy may walk and the monsters and movers roam: a position inside a corridor
// rule or a junction.
bool onNetwork(int x, int y) { return rules::lookup(x, y).covered || board::junctionAt(x, y) != 0; }

// A timer counts as running while enabled, and while a pause holds it in the mask (the entry before
// its slot in the timer table).
bool runningIn(const Frmhw& f, int slot) {
    // Slot s has its mask at index s - 1, so slot 0 must not be passed: the index would wrap round
    // to a huge one. Counting masked timers lets most rules hold unchanged through a pause.
    return f.timerAt(slot).enabled || f.gs.pausemask[static_cast<std::size_t>(slot - 1)] == 1;
}
bool running(const Frmhw& f, Timer Frmhw::*timer) { return runningIn(f, slotOf(timer)); }

// Objects are numbered from 1 and the table from 0, so k must be at least 1; callers check itemno
// before asking.
const Picture& objectPicture(const Frmhw& f, int k) { return (f.*kObjectPictures[k - 1]).picture; }

// The range of every GameState field, in the registry's order (core/state_fields.h), so that a field
// added to the record stops the build here until its range is written down. Places are those of a
// sprite's corner on the board, 0 before the first game.
struct FieldRange {
    std::string_view name;
    // Both ends belong to the range. For an array field the one range applies to each element.
    long long lo, hi;
};
constexpr long long kMaxX = board::gridX(board::kCols - 1), kMaxY = board::gridY(board::kRows - 1);
// The hi-score field holds 16 bits and the score 32, hence two different tops in the table.
constexpr long long kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr long long kInt32Max = std::numeric_limits<std::int32_t>::max();
// clang-format off
constexpr FieldRange kFieldRanges[] = {
    {"score", 0, kInt32Max},   {"lives", 0, 3},         {"hiscore", 0, kInt16Max},
    {"itemroll", 0, 8},        {"candyroll", 0, board::kCandies - 1}, {"cornerroll", 0, 3},
    {"exitroll", 0, 4},        {"gamestarted", 0, 1},   {"candycount", 0, board::kCandies},
    {"slowtick", 0, 1001},     {"exitphase", 0, 3},     {"itemcopy", 0, 9},
    {"roll15a", 0, 14},        {"roll15b", 0, 14},      {"itemactive", 0, 1},
    {"itemno", 0, 9},          {"outcount", 0, 4},      {"exiting", 0, 1},
    {"exitwho", 0, 5},         {"itemtime", 0, 30},     {"pausemask", 0, 1},
    {"playerx", 0, kMaxX},     {"playery", 0, kMaxY},   {"pdir", 0, 4},
    {"pwant", 0, 4},           {"entx", 0, kMaxX},      {"enty", 0, kMaxY},
    {"entspeed", 0, 120},      {"entdir", 0, 4},        {"entalive", 0, 1},
    {"canright", 0, 1},        {"candown", 0, 1},       {"canleft", 0, 1},
    {"canup", 0, 1},           {"deathstep", 0, 3},
};
// clang-format on

constexpr bool rangesFollowTheRegistry() {
    // The sizes are compared first because the walk below indexes the table once per registry
    // entry and must not run past its end.
    if (std::size(kFieldRanges) != kStateFieldCount) return false;
    bool same = true;
    std::size_t i = 0;
    // Names are compared place by place, so a swap fails as surely as a gap: with "lives" and
    // "hiscore" exchanged, the second entry no longer matches.
    forEachStateField(
        [&](const auto& entry) { same = same && kFieldRanges[i++].name == entry.name; });
    return same;
}
static_assert(rangesFollowTheRegistry(),
              "a range for every GameState field, in the registry's order");

// Collects the sentences for broken rules. A failed rule does not stop the check, so one call can
// report several faults that belong together.
class Report {
public:
    // Keeps a reference, so the list must outlive the report; check() declares it just before.
    explicit Report(std::vector<std::string>& out) : out_(out) {}
    // Records `what()` when `holds` is false; the text is built only then.
    template <typename Describe>
    void require(bool holds, Describe what) {
        if (!holds) out_.push_back(what());
    }
    template <typename T>
    void range(std::string_view name, T v, long long lo, long long hi) {
        if (v < lo || v > hi)
            out_.push_back(std::string(name) + " is " + num(v) + ", outside " + num(lo) + ".." +
                           num(hi));
    }
    // Chosen over the template above when the field is an array, which lets checkRanges pass
    // either kind with the same call. The index is printed from 0, as in "entx(3) is -60, outside
    // 0..".
    template <typename T, std::size_t N>
    void range(std::string_view name, const std::array<T, N>& a, long long lo, long long hi) {
        for (std::size_t i = 0; i < N; ++i)
            if (a[i] < lo || a[i] > hi)
                out_.push_back(std::string(name) + "(" + num(static_cast<long long>(i)) + ") is " +
                               num(a[i]) + ", outside " + num(lo) + ".." + num(hi));
    }

private:
    std::vector<std::string>& out_;
};

}  // namespace

// The order of the questions decides where states overlap: a pause is asked about before the boy's
// death step, so a game paused while he dies is Paused. Playing is what remains when nothing else
// applies.
Phase phaseOf(const Frmhw& f) {
    if (f.Cmdstart.visible) return Phase::Ready;
    if (f.Cmdnew.visible) return Phase::GameOver;
    if (f.Lblpause2.visible) return Phase::Paused;
    if (f.Tmr2.enabled) return Phase::Countdown;
    // Entry 4 is the boy's; entries 0 to 3 belong to the monsters.
    if (f.gs.deathstep[4] != 0) return Phase::Dying;
    return Phase::Playing;
}

const char* phaseName(Phase phase) {
    switch (phase) {
        case Phase::Ready: return "ready";
        case Phase::Countdown: return "countdown";
        case Phase::Playing: return "playing";
        case Phase::Paused: return "paused";
        case Phase::Dying: return "dying";
        case Phase::GameOver: return "game over";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new phase is not named.
    return "?";
}

int visibleCandies(const Frmhw& f) {
    int n = 0;
    for (const Sprite& c : f.Imgcandy) n += c.visible ? 1 : 0;
    return n;
}

// Puts the sentences on one line, parted by "; ". An empty list gives an empty string.
std::string joined(const std::vector<std::string>& broken) {
    std::string line;
    for (const std::string& b : broken) {
        if (!line.empty()) line += "; ";
        line += b;
    }
    return line;
}

namespace {

// What every part of the check reads: the game, and where its life stands.
struct Moment {
    // References, not copies: a Moment describes the game at one check and is not to be kept once
    // the game moves on.
    const Frmhw& f;
    const GameState& s;
    bool ready, live, over;  // which of Start, Quit and New game shows
    bool played;             // the countdown of the current game has ended
    bool paused;
    bool everStarted;  // Start and New game set playerx; it is 0 only before the first game
};

// Counts timers that are enabled now. Unlike runningIn it leaves out those held in the pause mask,
// so a paused game gives 0. The noise timer is skipped because it may run outside a game.
int enabledGameTimers(const Frmhw& f) {
    int n = 0;
    for (int slot = 0; slot < Scheduler::kTimers; ++slot)
        if (slot != Scheduler::kNoise) n += f.timerAt(slot).enabled ? 1 : 0;
    return n;
}

// The life of a game: one button at a time, the labels that go with it, and the timers each
// state allows.
void checkLife(Report& r, const Moment& m, bool noise) {
    const Frmhw& f = m.f;
    const GameState& s = m.s;
    // As a sum the three flags catch both faults, no button shown and two shown at once.
    r.require(int{m.ready} + int{m.live} + int{m.over} == 1, [&] {
        return "buttons shown: Start " + num(m.ready) + ", Quit " + num(m.live) + ", New game " +
               num(m.over);
    });
    r.require(f.Lblgameover.visible == m.over, [&] {
        return std::string("\"Game over!\" shown ") + (m.over ? "without" : "with") + " New game";
    });
    r.require(f.Lblpause.visible == m.live, [&] {
        return std::string("\"PAUSE = F12\" ") + (m.live ? "hidden in" : "shown outside") +
               " a game";
    });
    // Asked only when the checker was told to expect the noise timer.
    if (noise) r.require(f.Tmr1.enabled, [] { return std::string("the noise timer stopped"); });

    const int gameTimers = enabledGameTimers(f);
    const bool anyMasked =
        std::any_of(s.pausemask.begin(), s.pausemask.end(), [](std::int16_t v) { return v != 0; });
    // Outside a game no game timer may be enabled, and the mask must be empty too: the rule after
    // this block allows it only in a pause, and a pause only in a game.
    if (!m.live) {
        r.require(gameTimers == 0,
                  [&] { return num(gameTimers) + " game timers run outside a game"; });
        r.require(!f.Pic1.enabled, [] { return std::string("keys on outside a game"); });
    }
    r.require(!anyMasked || m.paused,
              [] { return std::string("pause mask set while not paused"); });
    if (f.Tmr2.enabled) {
        r.require(m.live && f.Lblready.visible,
                  [] { return std::string("countdown runs without its digit shown"); });
        // The count includes the countdown timer itself, so 1 is right and the text takes one off
        // to name the others.
        r.require(gameTimers == 1, [&] {
            return num(gameTimers - 1) + " other game timers run during the countdown";
        });
        r.require(!f.Pic1.enabled, [] { return std::string("keys on during the countdown"); });
    }
    if (f.Lblready.visible) {
        // The other half of the rule above: digit and countdown timer come and go together, and a
        // digit left on the board is caught here.
        r.require(f.Tmr2.enabled,
                  [] { return std::string("countdown digit shown with the countdown stopped"); });
        r.require(
            f.Lblready.caption == "3" || f.Lblready.caption == "2" || f.Lblready.caption == "1",
            [&] { return "countdown digit '" + f.Lblready.caption + "'"; });
    }
    if (m.paused) {
        r.require(m.live, [] { return std::string("\"Paused!\" shown outside a game"); });
        r.require(s.gamestarted == 0,
                  [] { return std::string("\"Paused!\" shown with gamestarted 1"); });
        r.require(gameTimers == 0,
                  [&] { return num(gameTimers) + " game timers run while paused"; });
        // The game tick runs throughout play, so a pause must find it running and mask it. check()
        // relies on the same entry to know that a paused game has begun.
        r.require(s.pausemask[1] == 1,
                  [] { return std::string("paused without the game tick in the mask"); });
    }
    if (m.live && m.played && !m.paused) {
        r.require(s.gamestarted == 1, [] { return std::string("gamestarted 0 while not paused"); });
        r.require(f.Tmr3.enabled && f.Tmr7.enabled,
                  [] { return std::string("game tick or pen release stopped during play"); });
    }
    // Equality tests both directions: keys missing during play and keys left on while the boy
    // dies. The pause is not part of the condition, so keys stay on while paused.
    r.require(f.Pic1.enabled == (m.live && m.played && s.deathstep[4] == 0), [&] {
        return std::string("keys ") + (f.Pic1.enabled ? "on" : "off") + " (in a game " +
               num(m.live) + ", play began " + num(m.played) + ", boy's death step " +
               num(s.deathstep[4]) + ")";
    });
}

// Every number inside its range, and the steps of monsters, movers and the boy during play.
void checkRanges(Report& r, const Moment& m) {
    const GameState& s = m.s;
    std::size_t field = 0;
    forEachStateField([&](const auto& entry) {
        // Fields and ranges are paired by position alone, which is sound because the static_assert
        // has matched their names.
        const FieldRange& range = kFieldRanges[field++];
        r.range(range.name, s.*entry.member, range.lo, range.hi);
    });
    // A tighter limit than the table's: 0 is allowed there for the time before the first game, and
    // after it no counter may fall below 1.
    if (m.everStarted)
        r.range("slowtick", s.slowtick, 1, 1001);  // Start sets every counter to 1001
    if (!m.played) return;
    // The table allows 0 to 120 so that it also fits the time before play. Once play has begun,
    // only these three steps are possible for a monster.
    for (int k = 0; k < 4; ++k)
        r.require(s.entspeed[k] == 30 || s.entspeed[k] == 60 || s.entspeed[k] == 120,
                  [&] { return "step of monster " + num(k + 1) + " is " + num(s.entspeed[k]); });
    // Entities 4 to 10 are the movers of objects 1 to 7, so the faster one, 10, belongs to object
    // 7.
    for (int e = 4; e <= 10; ++e)
        r.require(s.entspeed[e] == (e == 10 ? 120 : 60),
                  [&] { return "step of mover " + num(e) + " is " + num(s.entspeed[e]); });
    // Object 8 has no mover; while it is in use it doubles the boy's step from 60 to 120. The step
    // must be back at 60 as soon as itemactive is 0, whatever itemno says.
    const int boyStep = s.itemactive == 1 && s.itemno == 8 ? 120 : 60;
    r.require(s.entspeed[11] == boyStep, [&] {
        return "boy's step " + num(s.entspeed[11]) + " with itemno " + num(s.itemno) +
               " itemactive " + num(s.itemactive);
    });
}

// The status row: score, lives and hi-score labels against the numbers; a score that only grows
// during play (`lastScore` is the score at the check before).
void checkStatusRow(Report& r, const Moment& m, std::int32_t& lastScore) {
    const Frmhw& f = m.f;
    const GameState& s = m.s;
    // The caption is compared only while the label shows, so a hidden label may keep old text.
    if (f.Lblscore2.visible)
        r.require(f.Lblscore2.caption == numberCaption(s.score), [&] {
            return "score label '" + f.Lblscore2.caption + "' for score " + num(s.score);
        });
    if (f.Lbllives2.visible)
        r.require(f.Lbllives2.caption == numberCaption(s.lives), [&] {
            return "lives label '" + f.Lbllives2.caption + "' for lives " + num(s.lives);
        });
    // The number and its heading appear together, and only once there is a best score above 0.
    r.require(f.Lblhigh2.visible == (f.hiscoreWide > 0) && f.Lblhigh1.visible == f.Lblhigh2.visible,
              [&] {
                  return "hi-score shown " + num(f.Lblhigh2.visible) + " with best score " +
                         num(f.hiscoreWide);
              });
    if (f.Lblhigh2.visible)
        r.require(f.Lblhigh2.caption == numberCaption(f.hiscoreWide), [&] {
            return "hi-score label '" + f.Lblhigh2.caption + "' for best score " +
                   num(f.hiscoreWide);
        });
    // The wide value is the true best score, and the 16-bit field follows it up to its top: a best
    // score of 40000 must leave hiscore at 32767.
    r.require(
        s.hiscore ==
            std::min<std::int32_t>(f.hiscoreWide, std::numeric_limits<std::int16_t>::max()),
        [&] { return "hiscore " + num(s.hiscore) + " with best score " + num(f.hiscoreWide); });
    // By the time New game shows, the final score must already have been counted into the best.
    if (m.over)
        r.require(f.hiscoreWide >= s.score, [&] {
            return "final score " + num(s.score) + " above the best " + num(f.hiscoreWide);
        });
    if (m.played) {
        r.require(s.score >= lastScore,
                  [&] { return "score fell from " + num(lastScore) + " to " + num(s.score); });
        // Written back to the checker for the next call. After a fall the lower score becomes the
        // new mark, so one fault is reported once and not at each later check.
        lastScore = s.score;
    }
}

// During play the candy count is the number of candies shown, and at least 100 are.
void checkCandies(Report& r, const Moment& m) {
    // Before the countdown ends the count and the sprites are not compared, as the board may still
    // be in preparation.
    if (!m.played) return;
    const int shown = visibleCandies(m.f);
    r.require(m.s.candycount == shown, [&] {
        return "candycount " + num(m.s.candycount) + " with " + num(shown) + " shown";
    });
    r.require(shown >= 100, [&] { return num(shown) + " candies on the board"; });
}

// The boy: on the corridors, with the look of his death step, still while he dies.
void checkBoy(Report& r, const Moment& m) {
    const Frmhw& f = m.f;
    const GameState& s = m.s;
    if (m.played && f.Imgplayer.visible)
        r.require(onNetwork(f.Imgplayer.left, f.Imgplayer.top), [&] {
            return "boy off the corridors at " + where(f.Imgplayer.left, f.Imgplayer.top);
        });
    // Play counts as begun even after game over, so m.live is needed to keep these looks to a
    // running game.
    if (m.played && m.live) {
        const Picture& look = f.Imgplayer.picture;
        switch (s.deathstep[4]) {
            // A living boy may show either of two pictures, and he must have a life left.
            case 0:
                r.require(
                    f.Imgplayer.visible &&
                        (look == f.Imgpelaaja1.picture || look == f.Imgpelaaja4.picture),
                    [] { return std::string("living boy hidden or showing a death picture"); });
                r.require(s.lives >= 1, [&] { return "boy alive with lives " + num(s.lives); });
                break;
            case 1:
            case 2: {
                const Picture& want =
                    s.deathstep[4] == 1 ? f.Imgpelaaja2.picture : f.Imgpelaaja3.picture;
                r.require(f.Imgplayer.visible && look == want, [&] {
                    return "dying boy at step " + num(s.deathstep[4]) +
                           " without its death picture";
                });
                break;
            }
            // The range check holds the step to 0..3, so this is step 3, where the boy is hidden.
            default:
                r.require(!f.Imgplayer.visible,
                          [] { return std::string("boy shown at death step 3"); });
        }
    }
    if (s.deathstep[4] != 0) {
        r.require(s.pdir == 0 && s.pwant == 0,
                  [&] { return "dying boy with pdir " + num(s.pdir) + " pwant " + num(s.pwant); });
        // running() accepts a masked timer, so the rule would also hold if the game were paused
        // during the death.
        if (m.live)
            r.require(running(f, &Frmhw::Tmrkuolo5),
                      [] { return std::string("boy dying with his death timer stopped"); });
    }
}

// Monster `i` (0..3): its sprite on its entity, and the look and place of each stage of its life
// (roaming, dying, in the pen, walking out). True when it counts as out: roaming or dying.
bool checkMonster(Report& r, const Moment& m, int i) {
    const Frmhw& f = m.f;
    const GameState& s = m.s;
    const MonsterConstants& k = kMonsters[i];
    const Sprite& sprite = f.*k.sprite;
    // Monsters are numbered from 1 in the texts and in exitwho, and from 0 in the arrays.
    auto name = [i] { return "monster " + num(i + 1); };
    const bool alive = s.entalive[i] == 1;
    const bool animating = running(f, k.deathTimer);
    // Both signs are needed: after the animation the step may stay at 3 with the timer stopped,
    // and such a monster is no longer dying.
    const bool dying = animating && s.deathstep[i] >= 1;
    // exitwho keeps its value between walks, so exiting has to be 1 as well.
    const bool walking = s.exiting == 1 && s.exitwho == i + 1;
    const bool atPen = s.entx[i] == board::kPenSpots[i].x && s.enty[i] == board::kPenSpots[i].y;
    const bool normalLook = sprite.visible && sprite.picture == (f.*k.normal).picture;

    // Skipped before the first game, when the entities still stand at 0 and the sprites need not.
    if (m.everStarted)
        r.require(sprite.left == s.entx[i] && sprite.top == s.enty[i], [&] {
            return name() + " sprite at " + where(sprite.left, sprite.top) + ", entity at " +
                   where(s.entx[i], s.enty[i]) + " (entalive " + num(s.entalive[i]) + ", exitwho " +
                   num(s.exitwho) + ", exitphase " + num(s.exitphase) + ", death step " +
                   num(s.deathstep[i]) + ")";
        });
    r.require(!f.Line5[i].visible || alive, [&] { return name() + " weak but not roaming"; });
    if (alive) {
        r.require(onNetwork(s.entx[i], s.enty[i]),
                  [&] { return name() + " off the corridors at " + where(s.entx[i], s.enty[i]); });
        r.require(normalLook, [&] { return name() + " roams hidden or with a death picture"; });
        r.require(!animating, [&] {
            return name() + " roams during its death animation (step " + num(s.deathstep[i]) + ")";
        });
    }
    // The rules below pair death steps with timers. Outside a game the timers are stopped,
    // possibly in the middle of an animation, so the pairing cannot be asked for.
    if (!m.live) return alive || dying;
    r.require(!animating || s.deathstep[i] >= 1,
              [&] { return name() + "'s death timer runs at death step 0"; });
    // Steps 1 and 2 are passing stages that need a running timer. Step 3 is allowed without one:
    // it may be left over from a finished death.
    r.require(animating || (s.deathstep[i] != 1 && s.deathstep[i] != 2), [&] {
        return name() + " at death step " + num(s.deathstep[i]) + " with its death timer stopped";
    });
    if (dying) {
        // Steps 1 and 2 each have their own picture. At step 3 the monster is hidden and already
        // at its pen spot, unless it has been picked to walk out.
        if (s.deathstep[i] == 1)
            r.require(sprite.visible && sprite.picture == (f.*k.dying1).picture,
                      [&] { return name() + " at death step 1 without its first death picture"; });
        else if (s.deathstep[i] == 2)
            r.require(sprite.visible && sprite.picture == (f.*k.dying2).picture,
                      [&] { return name() + " at death step 2 without its second death picture"; });
        else
            r.require(!sprite.visible && (walking || atPen), [&] {
                return name() + " at death step 3 shown or away from its pen spot at " +
                       where(s.entx[i], s.enty[i]);
            });
    }
    // What is neither roaming, dying nor walking out must be waiting, and waiting means exactly on
    // its own pen spot.
    if (!alive && !dying && !walking) {
        r.require(atPen, [&] {
            return name() + " in the pen away from its pen spot, at " + where(s.entx[i], s.enty[i]);
        });
        if (m.played)
            r.require(normalLook,
                      [&] { return name() + " in the pen hidden or with a death picture"; });
    }
    // A monster may be picked to walk while its death animation still runs; its normal look is
    // required only after that has ended.
    if (m.played && walking && !dying)
        r.require(normalLook, [&] { return name() + " walks out hidden or with a death picture"; });
    return alive || dying;
}

// The four monsters, their steps under the score's ladder, and the count of those out.
void checkMonsters(Report& r, const Moment& m) {
    const GameState& s = m.s;
    int counted = 0;
    for (int i = 0; i < 4; ++i) counted += checkMonster(r, m, i) ? 1 : 0;
    if (m.played)
        for (int i = 0; i < 4; ++i) {
            // Steps come from the ladder of a score reached earlier, or are a slow-down's 30.
            const std::int16_t ladder = ladderStep(i, s.score);
            // The ladder is a ceiling, not an exact value. Where it gives 60, steps of 30 and 60
            // pass and 120 is reported.
            r.require(s.entspeed[i] <= ladder, [&] {
                return "monster " + num(i + 1) + " steps " + num(s.entspeed[i]) + ", above " +
                       num(ladder) + " for score " + num(s.score);
            });
        }
    // A dying monster still counts as out, so outcount may drop only when its animation is over. A
    // monster walking out does not count until it roams.
    if (m.live)
        r.require(s.outcount == counted, [&] {
            return "outcount " + num(s.outcount) + " with " + num(counted) +
                   " monsters out or dying";
        });
}

// The walk out of the pen, and the two timers that, once started, run until game over.
void checkPenWalk(Report& r, const Moment& m) {
    const Frmhw& f = m.f;
    const GameState& s = m.s;
    // Values of exitwho outside 1..4 mean that nobody walks: 0 before the first pick of a game,
    // and 5 is the other value the range table allows.
    r.require((s.exiting == 1) == (s.exitwho >= 1 && s.exitwho <= 4),
              [&] { return "exiting " + num(s.exiting) + " with exitwho " + num(s.exitwho); });
    // exitwho is tested again because a fault in the rule above is reported without stopping, and
    // the index below must stay inside the array.
    if (s.exiting == 1 && s.exitwho >= 1 && s.exitwho <= 4) {
        r.require(s.entalive[s.exitwho - 1] == 0,
                  [&] { return "monster " + num(s.exitwho) + " walks out while roaming"; });
        // The range table allows phase 3, but a walk still under way may be in legs 0 to 2 only.
        r.require(s.exitphase <= 2, [&] { return "walk under way in leg " + num(s.exitphase); });
    }
    if (m.live)  // the first pick of a game starts the walk timer, and only game over stops it
        r.require(running(f, &Frmhw::Tmr8) == (s.exitwho != 0), [&] {
            return "walk timer " + std::string(running(f, &Frmhw::Tmr8) ? "runs" : "stopped") +
                   " with exitwho " + num(s.exitwho);
        });
    // A game starts with 3 lives, so fewer than 3 means that he has died at least once. The timer
    // then keeps running between deaths, which is why checkBoy reads the death step and not the
    // timer to tell whether he is dying.
    if (m.live && m.played)  // likewise the boy's first death starts his death timer
        r.require(running(f, &Frmhw::Tmrkuolo5) == (s.lives < 3), [&] {
            return "boy's death timer " +
                   std::string(running(f, &Frmhw::Tmrkuolo5) ? "runs" : "stopped") +
                   " with lives " + num(s.lives);
        });
}

// At most one mover, the one of the object in use, on the corridors under its sprite.
void checkMovers(Report& r, const Moment& m) {
    const Frmhw& f = m.f;
    const GameState& s = m.s;
    int movers = 0;
    for (int e = 4; e <= 10; ++e) {
        if (s.entalive[e] != 1) continue;
        ++movers;
        // Object n moves as entity n + 3: object 2 is mover 5. A mover left active after its
        // object ended fails on itemactive.
        r.require(s.itemactive == 1 && e == s.itemno + 3, [&] {
            return "mover " + num(e) + " active with itemno " + num(s.itemno) + " itemactive " +
                   num(s.itemactive);
        });
        r.require(onNetwork(s.entx[e], s.enty[e]),
                  [&] { return "mover off the corridors at " + where(s.entx[e], s.enty[e]); });
        // All movers share the one sprite Imgmover, so a second active mover would have no sprite
        // of its own.
        r.require(f.Imgmover.left == s.entx[e] && f.Imgmover.top == s.enty[e], [&] {
            return "mover sprite at " + where(f.Imgmover.left, f.Imgmover.top) + ", entity at " +
                   where(s.entx[e], s.enty[e]);
        });
        r.require(f.Imgmover.picture == objectPicture(f, e - 3),
                  [&] { return "mover " + num(e) + " shows another object"; });
    }
    r.require(movers <= 1, [&] { return num(movers) + " movers active"; });
    // Hidden and shown are both tested, so a sprite left on the board after its mover ended is
    // reported.
    r.require(f.Imgmover.visible == (movers >= 1), [&] {
        return std::string("mover sprite ") + (f.Imgmover.visible ? "shown" : "hidden") + " with " +
               num(movers) + " movers active";
    });
}

// The object in use or on offer: its number, the offer's place and picture, the switches.
void checkObjectInUseAndOffer(Report& r, const Moment& m) {
    const Frmhw& f = m.f;
    const GameState& s = m.s;
    const bool inUse = s.itemactive == 1;
    if (inUse) {
        r.require(s.itemno >= 1 && s.itemno <= 9,
                  [&] { return "object in use with itemno " + num(s.itemno); });
        // Objects 8 and 9 are left out because they have no mover.
        if (s.itemno >= 1 && s.itemno <= 7)
            r.require(s.entalive[s.itemno + 3] == 1,
                      [&] { return "object " + num(s.itemno) + " in use without its mover"; });
    } else {
        // With nothing in use, a number stands for an offer. It must be cleared when the offer is
        // withdrawn, or this fails.
        r.require((s.itemno != 0) == f.Imgesine.visible, [&] {
            return "itemno " + num(s.itemno) + " with no object in use and the offer " +
                   (f.Imgesine.visible ? "shown" : "hidden");
        });
    }
    if (f.Imgesine.visible) {
        // Object 9 is never on offer here: it is the Spot light, which lights the switches
        // instead.
        r.require(!inUse && s.itemno >= 1 && s.itemno <= 8, [&] {
            return "offer shown with itemno " + num(s.itemno) + " itemactive " + num(s.itemactive);
        });
        r.require(f.Imgesine.left == board::kCentreSpot.x && f.Imgesine.top == board::kCentreSpot.y,
                  [&] { return "offer shown at " + where(f.Imgesine.left, f.Imgesine.top); });
        // Repeats the range test to keep the picture lookup inside its table when the number
        // itself is at fault.
        if (s.itemno >= 1 && s.itemno <= 8)
            r.require(f.Imgesine.picture == objectPicture(f, s.itemno),
                      [&] { return "offer shows another object than " + num(s.itemno); });
    }
    // The two flags split the objects by their effect on the switches: 1 to 8 hide both, while 9
    // leaves them shown and lit. With nothing in use they are shown and unlit.
    const bool objectFromSpot = inUse && s.itemno >= 1 && s.itemno <= 8;
    const bool spotLight = inUse && s.itemno == 9;
    for (const Sprite* sw : {&f.Imgkytkina, &f.Imgkytkinb}) {
        r.require(sw->visible == !objectFromSpot, [&] {
            return std::string("switch ") + (sw->visible ? "shown" : "hidden") + " with itemno " +
                   num(s.itemno) + " itemactive " + num(s.itemactive);
        });
        r.require((sw->picture == f.Imgkytkin2.picture) == spotLight, [&] {
            return "switch lit " + num(sw->picture == f.Imgkytkin2.picture) + " with itemno " +
                   num(s.itemno) + " itemactive " + num(s.itemactive);
        });
    }
}

// The Spot light's beams, each object's bar and count, and the offer loop's timers.
void checkBeamsBarsAndTimers(Report& r, const Moment& m) {
    const Frmhw& f = m.f;
    const GameState& s = m.s;
    const bool inUse = s.itemactive == 1;
    const bool spotLight = inUse && s.itemno == 9;
    for (int i = 0; i < 12; ++i)
        r.require(f.Line2[i].visible == spotLight, [&] {
            return "beam " + num(i) + " shown " + num(f.Line2[i].visible) + " with itemno " +
                   num(s.itemno);
        });
    for (int i = 0; i < 9; ++i) {
        // True for one bar at most, the one of the object in use; the other bars must be hidden
        // and their counts stopped.
        const bool mine = inUse && s.itemno == i + 1;
        r.require(f.Linetime[i].visible == mine, [&] {
            return "bar of object " + num(i + 1) + " shown " + num(f.Linetime[i].visible) +
                   " with itemno " + num(s.itemno) + " itemactive " + num(s.itemactive);
        });
        if (f.Linetime[i].visible) {
            // Seconds left, from 15 down to 1. The bar loses one kBarStep for each second gone:
            // full at 15, one step shorter at 14, fourteen steps shorter at 1. A visible bar at 0
            // is a fault.
            const int left = s.itemtime[i];
            r.require(
                left >= 1 && left <= 15 && f.Linetime[i].x2 == kBarFull - kBarStep * (15 - left),
                [&] {
                    return "bar of object " + num(i + 1) + " ends at " + num(f.Linetime[i].x2) +
                           " with " + num(left) + " s left";
                });
        }
        // Asked through runningIn, so a paused count still counts as running and the bar may stay
        // shown in a pause.
        if (m.live)
            r.require(runningIn(f, tmreSlot(i)) == mine, [&] {
                return "count of object " + num(i + 1) + (mine ? " stopped" : " runs") +
                       " with itemno " + num(s.itemno) + " itemactive " + num(s.itemactive);
            });
    }
    if (m.live && m.played) {
        // The three timers take turns: exactly one runs while no object is in use, and none while
        // one is. Two at once, or none with nothing in use, would break the round of offers.
        const int loop = int{running(f, &Frmhw::Tmr4)} + int{running(f, &Frmhw::Tmr5)} +
                         int{running(f, &Frmhw::Tmr6)};
        r.require(loop == (inUse ? 0 : 1), [&] {
            return num(loop) + " offer timers run with itemactive " + num(s.itemactive);
        });
        // Tmr6 is the turn during which the offer shows, so sprite and timer must agree at each
        // check.
        r.require(f.Imgesine.visible == running(f, &Frmhw::Tmr6), [&] {
            return std::string("offer ") + (f.Imgesine.visible ? "shown" : "hidden") +
                   " against its withdraw timer";
        });
    }
}

}  // namespace

std::vector<std::string> InvariantChecker::check(const Frmhw& f) {
    const GameState& s = f.gs;
    const bool ready = f.Cmdstart.visible, live = f.Cmdquit.visible, over = f.Cmdnew.visible;
    // Both values are cleared before play. Without a check during the countdown of a second game,
    // the old lastScore_ would remain and the new score would be reported as a fall.
    if (ready || f.Tmr2.enabled) {
        playBegan_ = false;
        lastScore_ = 0;
    } else if (live && (f.Tmr3.enabled || s.pausemask[1] == 1)) {
        // The tick is accepted in the mask as well, so a game first seen while paused counts as
        // begun. At game over neither branch runs, and the flag stays true for the checks on the
        // final state.
        playBegan_ = true;
    }
    // Built after playBegan_ is brought up to date, and filled by position, so the values must
    // follow the order of Moment's fields.
    const Moment moment{f, s, ready, live, over, playBegan_, f.Lblpause2.visible, s.playerx != 0};

    std::vector<std::string> broken;
    Report r(broken);
    // The functions do not depend on one another, so their order sets only the order of the
    // sentences.
    checkLife(r, moment, noise_);
    checkRanges(r, moment);
    checkStatusRow(r, moment, lastScore_);
    checkCandies(r, moment);
    checkBoy(r, moment);
    checkMonsters(r, moment);
    checkPenWalk(r, moment);
    checkMovers(r, moment);
    checkObjectInUseAndOffer(r, moment);
    checkBeamsBarsAndTimers(r, moment);
    return broken;
}

}  // namespace spookwick::testkit
