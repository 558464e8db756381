#include "kit/player_bot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <queue>
#include <utility>
#include <vector>

#include "board/board.h"
#include "core/monsters.h"
#include "kit/route.h"
#include "vocab/key_codes.h"

namespace spookwick::testkit {

namespace {

constexpr int kFar = 1'000'000;  // a tick no monster reaches within the horizon
// Ticks ahead that the player thinks about the monsters. Further ahead their random ways make the
// earliest arrival too grim a guess: at 90 ticks the bot scored a third less (80 seeded games).
constexpr int kHorizon = 30;
constexpr int kMargin = 12;        // ticks he wants between leaving a cell and a monster there
constexpr int kRespawnClear = 60;  // ticks a monster must be away before he leaves the start spot

bool parseInt(std::string_view text, int& v) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size();
}

// Ticks to cross one cell at a step of `step` twips a tick.
int ticksPerCell(int step) { return step > 0 ? (board::kCell + step - 1) / step : kFar; }

// For every cell, the earliest game tick from now at which a monster could stand on it: along its
// corridor to the next junction, where it draws a way, then any way; a monster walking out of the
// pen from the exit cell on.
Grid<int> monsterArrival(const Frmhw& f) {
    Grid<int> earliest;
    for (auto& column : earliest) column.fill(kFar);
    const GameState& s = f.gs;
    for (int m = 0; m < 4; ++m) {
        const bool walking = s.exiting == 1 && s.exitwho == m + 1;
        if (s.entalive[m] != 1 && !walking) continue;
        const int ladder = ladderStep(m, s.score);
        const int stepTwips = std::max<int>(s.entspeed[m], s.slowtick[m] >= 999 ? ladder : 30);
        const int per = ticksPerCell(stepTwips);
        // Where it is and when it can next choose its way.
        Grid<int> t;
        for (auto& column : t) column.fill(kFar);
        std::vector<std::pair<Cell, int>> frontier;  // cells where it may take any way, and when
        if (walking) {
            const Cell exitCell = cellOf(board::kExitCell);
            const int ticks = (std::abs(s.entx[m] - board::kExitCell.x) +
                               std::abs(s.enty[m] - board::kExitCell.y)) /
                              60;
            frontier.push_back({exitCell, ticks});
        } else {
            const int dir = s.entdir[m];
            Cell at = cellAhead(s.entx[m], s.enty[m], dir);
            if (!inside(at)) continue;
            const Cell behind = cellOf({s.entx[m], s.enty[m]});
            if (inside(behind)) t[behind.c][behind.r] = 0;
            int when = twipsTo(s.entx[m], s.enty[m], at) / std::max(1, stepTwips);
            // Straight on to the next junction: no choice there.
            while (dir != 0 && !board::isJunctionCell(at.c, at.r) && open(at, dir) &&
                   when < kHorizon) {
                t[at.c][at.r] = std::min(t[at.c][at.r], when);
                at = step(at, dir);
                when += per;
            }
            frontier.push_back({at, when});
        }
        // From the junction on, any way.
        std::queue<std::pair<Cell, int>> queue;
        for (auto& [cell, when] : frontier) {
            if (!inside(cell) || when > kHorizon) continue;
            t[cell.c][cell.r] = std::min(t[cell.c][cell.r], when);
            queue.push({cell, when});
        }
        while (!queue.empty()) {
            const auto [at, when] = queue.front();
            queue.pop();
            if (when + per > kHorizon) continue;
            for (int d = 1; d <= 4; ++d) {
                if (!open(at, d)) continue;
                const Cell next = step(at, d);
                if (!inside(next) || t[next.c][next.r] <= when + per) continue;
                t[next.c][next.r] = when + per;
                queue.push({next, when + per});
            }
        }
        for (int c = 0; c < board::kCols; ++c)
            for (int r = 0; r < board::kRows; ++r)
                earliest[c][r] = std::min(earliest[c][r], t[c][r]);
    }
    return earliest;
}

// Where the boy can be, and when, by ways on which no monster can reach a cell before he has
// left it; for each such cell the direction of the key that starts him on that way. He walks a
// corridor from junction to junction whole: a corridor that a monster may enter before he is out
// at its other end is no way for him, even to a candy half-way along it.
struct Reach {
    Grid<int> when;   // ticks from now, kFar where he cannot safely go
    Grid<int> key;    // direction code of the key to press now, 0 for none
    Grid<int> slack;  // the least spare time on the way there
};

// Where the boy can be, and when, with no thought of the monsters: a breadth-first walk from the
// cell he walks to and, turned round, the one behind him.
Reach plainReach(const Frmhw& f) {
    Reach out;
    for (auto& column : out.when) column.fill(kFar);
    for (auto& column : out.key) column.fill(0);
    for (auto& column : out.slack) column.fill(kFar);
    const GameState& s = f.gs;
    const int per = ticksPerCell(s.entspeed[11] > 0 ? s.entspeed[11] : 60);
    const int dir = s.pdir;
    const Cell ahead = cellAhead(f.Imgplayer.left, f.Imgplayer.top, dir);
    if (!inside(ahead)) return out;
    const int rem = dir == 0 ? 0 : twipsTo(f.Imgplayer.left, f.Imgplayer.top, ahead);
    std::array<Cell, board::kCols * board::kRows> queue;
    int head = 0, tail = 0;
    auto seed = [&](Cell c, int when, int key) {
        if (!inside(c) || out.when[c.c][c.r] != kFar) return;
        out.when[c.c][c.r] = when;
        out.key[c.c][c.r] = key;
        queue[static_cast<std::size_t>(tail++)] = c;
    };
    const int toAhead = rem * per / board::kCell,
              toBehind = (board::kCell - rem) * per / board::kCell;
    const int aheadKey = rem == 0 || board::isJunctionCell(ahead.c, ahead.r) ? 0 : dir;
    if (rem == 0 || toAhead <= toBehind) seed(ahead, toAhead, aheadKey);
    if (rem != 0) seed(step(ahead, opposite(dir)), toBehind, opposite(dir));
    if (rem != 0) seed(ahead, toAhead, aheadKey);
    while (head < tail) {
        const Cell at = queue[static_cast<std::size_t>(head++)];
        for (int d = 1; d <= 4; ++d) {
            if (!open(at, d)) continue;
            const Cell next = step(at, d);
            if (!inside(next) || out.when[next.c][next.r] != kFar) continue;
            out.when[next.c][next.r] = out.when[at.c][at.r] + per;
            out.key[next.c][next.r] = out.key[at.c][at.r] != 0 ? out.key[at.c][at.r] : d;
            queue[static_cast<std::size_t>(tail++)] = next;
        }
    }
    return out;
}

Reach safeReach(const Frmhw& f, const Grid<int>* monsters, bool prune = true) {
    Reach out;
    for (auto& column : out.when) column.fill(kFar);
    for (auto& column : out.key) column.fill(0);
    for (auto& column : out.slack) column.fill(-kFar);
    const GameState& s = f.gs;
    const int per = ticksPerCell(s.entspeed[11] > 0 ? s.entspeed[11] : 60);
    const int x = f.Imgplayer.left, y = f.Imgplayer.top;
    const int dir = s.pdir;
    const Cell ahead = cellAhead(x, y, dir);
    if (!inside(ahead)) return out;
    const int rem = dir == 0 ? 0 : twipsTo(x, y, ahead);
    auto spare = [&](Cell c, int when) {
        return monsters ? (*monsters)[c.c][c.r] - when - kMargin : kFar;
    };
    struct Node {
        int when, slack;
        Cell at;
        int key;
        bool operator<(const Node& o) const { return when > o.when; }
    };
    std::priority_queue<Node> queue;
    // Walks from `from` (reached at `when`) going `d` up to the next junction; takes the corridor's
    // cells when every one of them is safe, and queues the junction at its end.
    std::array<std::pair<Cell, int>, board::kCols + board::kRows> run;
    auto corridor = [&](Cell from, int when, int slack, int d, int key) {
        int n = 0;
        Cell at = from;
        while (open(at, d)) {
            at = step(at, d);
            if (!inside(at) || n == static_cast<int>(run.size())) return;
            when += per;
            slack = std::min(slack, spare(at, when));
            if (slack < 0 && prune) return;
            run[static_cast<std::size_t>(n++)] = {at, when};
            if (board::isJunctionCell(at.c, at.r)) break;
        }
        if (n == 0) return;
        for (int i = 0; i + 1 < n; ++i) {
            const auto [cell, t] = run[static_cast<std::size_t>(i)];
            if (out.when[cell.c][cell.r] <= t) continue;
            out.when[cell.c][cell.r] = t;
            out.key[cell.c][cell.r] = key;
            out.slack[cell.c][cell.r] = slack;
        }
        queue.push({run[static_cast<std::size_t>(n - 1)].second, slack,
                    run[static_cast<std::size_t>(n - 1)].first, key});
    };
    if (rem == 0) {
        queue.push({0, spare(ahead, 0), ahead, 0});
    } else {
        // On his way to `ahead`, or turned round at once.
        const int toAhead = rem * per / board::kCell;
        const int slackAhead = spare(ahead, toAhead);
        if (slackAhead >= 0 || !prune) {
            if (board::isJunctionCell(ahead.c, ahead.r))
                queue.push({toAhead, slackAhead, ahead, 0});
            else {
                out.when[ahead.c][ahead.r] = toAhead;
                out.key[ahead.c][ahead.r] = dir;
                out.slack[ahead.c][ahead.r] = slackAhead;
                corridor(ahead, toAhead, slackAhead, dir, dir);
            }
        }
        const Cell behind = step(ahead, opposite(dir));
        const int toBehind = (board::kCell - rem) * per / board::kCell;
        const int slackBehind = inside(behind) ? spare(behind, toBehind) : -1;
        if (slackBehind >= 0 || (!prune && inside(behind))) {
            if (board::isJunctionCell(behind.c, behind.r))
                queue.push({toBehind, slackBehind, behind, opposite(dir)});
            else {
                out.when[behind.c][behind.r] = toBehind;
                out.key[behind.c][behind.r] = opposite(dir);
                out.slack[behind.c][behind.r] = slackBehind;
                corridor(behind, toBehind, slackBehind, opposite(dir), opposite(dir));
            }
        }
    }
    Grid<bool> done{};
    while (!queue.empty()) {
        const Node n = queue.top();
        queue.pop();
        if (done[n.at.c][n.at.r] || (n.slack < 0 && prune)) continue;
        done[n.at.c][n.at.r] = true;
        if (out.when[n.at.c][n.at.r] > n.when) {
            out.when[n.at.c][n.at.r] = n.when;
            out.key[n.at.c][n.at.r] = n.key;
            out.slack[n.at.c][n.at.r] = n.slack;
        }
        for (int d = 1; d <= 4; ++d)
            if (open(n.at, d)) corridor(n.at, n.when, n.slack, d, n.key != 0 ? n.key : d);
    }
    return out;
}

}  // namespace

namespace {
// The words of a script line by kind of action; a wait and a key are followed by their number.
constexpr std::array<std::string_view, 5> kWords{"wait", "key", "start", "quit", "new"};
bool numbered(Action::Kind kind) { return kind == Action::Kind::Wait || kind == Action::Kind::Key; }
}  // namespace

std::string toText(const Action& a) {
    std::string line(kWords[static_cast<std::size_t>(a.kind)]);
    return numbered(a.kind) ? line + " " + std::to_string(a.value) : line;
}

bool fromText(std::string_view line, Action& a) {
    for (std::size_t k = 0; k < kWords.size(); ++k) {
        const auto kind = static_cast<Action::Kind>(k);
        const std::string_view word = kWords[k];
        if (!numbered(kind) && line == word) {
            a = {kind, 0};
            return true;
        }
        if (numbered(kind) && line.size() > word.size() && line.substr(0, word.size()) == word &&
            line[word.size()] == ' ') {
            int v = 0;
            if (!parseInt(line.substr(word.size() + 1), v) || (kind == Action::Kind::Wait && v < 0))
                return false;
            a = {kind, v};
            return true;
        }
    }
    return false;
}

void deliver(Frmhw& frm, const Action& a) {
    switch (a.kind) {
        case Action::Kind::Key: frm.Pic1_KeyDown(a.value, 0); break;
        case Action::Kind::Start: frm.Cmdstart_Click(); break;
        case Action::Kind::Quit: frm.Cmdquit_Click(); break;
        case Action::Kind::NewGame: frm.Cmdnew_Click(); break;
        case Action::Kind::Wait: break;
    }
}

Temperament Temperament::person() { return {}; }

Temperament Temperament::restless() {
    Temperament t;
    t.lookMin = 0, t.lookMax = 2'000, t.glancePerMille = 100;
    t.idleMax = 1'000, t.longIdlePerMille = 0;
    t.pausePerMille = 25, t.restMin = 0, t.restMax = 2'000, t.longRestPerMille = 0;
    t.quitPerMille = 1, t.quitInCountdownPerMille = 5, t.quitWhilePausedPerMille = 20;
    t.earlyKeyPerMille = 300, t.strayKeyPerMille = 300;
    t.switcher = 700, t.spotAimPerMille = 1000, t.waryPerMille = 500;
    t.maxGameMs = 5 * 60 * 1000;
    return t;
}

Temperament Temperament::skilled() {
    Temperament t;
    t.lookMin = t.lookMax = 30, t.glancePerMille = 0;  // every game tick
    t.longIdlePerMille = 0, t.pausePerMille = 0, t.earlyKeyPerMille = 0, t.strayKeyPerMille = 0;
    t.quitPerMille = t.quitInCountdownPerMille = t.quitWhilePausedPerMille = 0;
    t.wanderPerMille = 0, t.wanderer = 0;
    t.waryPerMille = 1000;
    return t;
}

PlayerBot::PlayerBot(std::uint64_t seed, const Temperament& temperament)
    : t_(temperament), random_(seed) {}

Action PlayerBot::waitAWhile(int longPerMille, int longMin, int longMax, int min, int max) {
    return {Action::Kind::Wait,
            chance(longPerMille) ? between(longMin, longMax) : between(min, max)};
}

Action PlayerBot::next(const Frmhw& frm) {
    const Phase phase = phaseOf(frm);
    if (phase != Phase::Ready && phase != Phase::GameOver) waited_ = false;
    if (phase != Phase::Paused) resting_ = false;
    switch (phase) {
        case Phase::Ready:
        case Phase::GameOver:
            // A moment, or now and then a long while, before the next click.
            if (!waited_) {
                waited_ = true;
                return waitAWhile(t_.longIdlePerMille, 20'000, 90'000, t_.idleMin, t_.idleMax);
            }
            waited_ = false;
            if (phase == Phase::GameOver) return {Action::Kind::NewGame, 0};
            style_ = chance(t_.wanderer)   ? Style::Wander
                     : chance(t_.switcher) ? Style::FetchAndSwitch
                                           : Style::Fetch;
            switchPlan_ = -1;
            gameStart_ = frm.now();
            return {Action::Kind::Start, 0};
        case Phase::Countdown:
            if (chance(t_.quitInCountdownPerMille)) return {Action::Kind::Quit, 0};
            if (chance(t_.earlyKeyPerMille))
                return {Action::Kind::Key, chance(500) ? between(key::left, key::down)
                                                       : key::f12};  // too early: ignored
            return {Action::Kind::Wait, between(100, 1'500)};
        case Phase::Paused:
            if (!resting_) {
                resting_ = true;
                return waitAWhile(t_.longRestPerMille, 30'000, 120'000, t_.restMin, t_.restMax);
            }
            if (chance(t_.quitWhilePausedPerMille)) return {Action::Kind::Quit, 0};
            return {Action::Kind::Key, key::f12};
        case Phase::Dying: return {Action::Kind::Wait, between(100, 700)};
        case Phase::Playing: return play(frm);
    }
    return {Action::Kind::Wait, 100};
}

Action PlayerBot::look(const Frmhw&) {
    if (chance(t_.glancePerMille)) return {Action::Kind::Wait, between(900, 4'000)};
    return {Action::Kind::Wait, between(t_.lookMin, t_.lookMax)};
}

Action PlayerBot::play(const Frmhw& frm) {
    const GameState& s = frm.gs;
    if (t_.maxGameMs > 0 && frm.now() - gameStart_ > t_.maxGameMs) return {Action::Kind::Quit, 0};
    if (chance(t_.quitPerMille)) return {Action::Kind::Quit, 0};
    if (chance(t_.pausePerMille)) return {Action::Kind::Key, key::f12};
    if (chance(t_.strayKeyPerMille))
        return {Action::Kind::Key, between(0, 255)};  // a slip of the hand

    if (frm.Imgesine.visible || s.itemactive == 1) switchPlan_ = -1;
    if (!frm.Imgesine.visible && s.itemactive == 0 && style_ == Style::FetchAndSwitch &&
        switchPlan_ < 0)
        switchPlan_ = chance(t_.spotAimPerMille) ? 1 + pick(2) : 0;
    const bool fetching = (frm.Imgesine.visible && style_ != Style::Wander) || switchPlan_ > 0;
    if (!fetching && chance(t_.wanderPerMille)) {
        const int key = between(key::left, key::down);
        if (key != kArrowOfDir[std::clamp<int>(s.pwant, 0, 4)]) return {Action::Kind::Key, key};
    }
    const bool wary = chance(t_.waryPerMille);
    // Back on the start spot after being caught, he is safe until a key gives him his look back:
    // a wary player waits there until no monster is near.
    if (wary && !(frm.Imgplayer.picture == frm.Imgpelaaja1.picture)) {
        const Cell at = cellOf({frm.Imgplayer.left, frm.Imgplayer.top});
        if (inside(at) && monsterArrival(frm)[at.c][at.r] < kRespawnClear) return look(frm);
    }
    const int key = steer(frm, wary);
    if (key != 0 && key != kArrowOfDir[std::clamp<int>(s.pwant, 0, 4)])
        return {Action::Kind::Key, key};
    return look(frm);
}

int PlayerBot::steer(const Frmhw& f, bool wary) {
    // The aim: the offered object, a switch, or else the nearest candy.
    Cell aim{-1, -1};
    if (f.Imgesine.visible && style_ != Style::Wander) {
        aim = cellOf(board::kCentreSpot);
    } else if (switchPlan_ > 0) {
        aim = cellOf(switchPlan_ == 1 ? board::kLeftSwitch : board::kRightSwitch);
    }
    const Grid<int> monsters = wary ? monsterArrival(f) : Grid<int>{};
    const Reach reach = wary ? safeReach(f, &monsters) : plainReach(f);
    auto best = [&](auto&& isAim) {
        Cell found{-1, -1};
        int when = kFar;
        for (int c = 0; c < board::kCols; ++c)
            for (int r = 0; r < board::kRows; ++r)
                if (reach.when[c][r] < when && isAim(Cell{c, r})) {
                    when = reach.when[c][r];
                    found = {c, r};
                }
        return found;
    };
    Cell target = inside(aim) ? best([&](Cell c) { return c == aim; }) : Cell{-1, -1};
    if (!inside(target)) {
        target = best([&](Cell c) {
            const int i = board::candyAt(board::gridX(c.c), board::gridY(c.r));
            return i >= 0 && f.Imgcandy[static_cast<std::size_t>(i)].visible;
        });
    }
    if (!inside(target) && wary) {
        // Nothing to go for safely: the way on which he keeps farthest ahead of the monsters.
        const Reach any = safeReach(f, &monsters, false);
        int most = -kFar;
        for (int c = 0; c < board::kCols; ++c)
            for (int r = 0; r < board::kRows; ++r)
                if (any.when[c][r] != kFar && any.key[c][r] != 0 && any.slack[c][r] > most) {
                    most = any.slack[c][r];
                    target = {c, r};
                }
        return inside(target) ? kArrowOfDir[any.key[target.c][target.r]] : 0;
    }
    if (!inside(target) || reach.key[target.c][target.r] == 0) return 0;
    return kArrowOfDir[reach.key[target.c][target.r]];
}

}  // namespace spookwick::testkit
