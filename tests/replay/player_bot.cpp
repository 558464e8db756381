#include "replay/player_bot.h"

#include <array>

#include "board/board.h"
#include "replay/coverage.h"

namespace spookwick::replay {

namespace {

using board::kCols;
using board::kRows;

constexpr int kKeyOfDir[5] = {0, 39, 40, 37, 38};  // direction code -> arrow key
constexpr int kDc[5] = {0, 1, 0, -1, 0};
constexpr int kDr[5] = {0, 0, 1, 0, -1};
constexpr int kF12 = 123;

struct Cell {
    int c = 0, r = 0;
};

constexpr int opposite(int dir) { return dir == 0 ? 0 : (dir + 1) % 4 + 1; }
static_assert(opposite(1) == 3 && opposite(2) == 4 && opposite(3) == 1 && opposite(4) == 2);

bool inside(int c, int r) { return c >= 0 && c < kCols && r >= 0 && r < kRows; }
bool open(Cell at, int dir) { return (board::permitted(at.c, at.r) & board::dirBit(dir)) != 0; }
Cell step(Cell at, int dir) { return {at.c + kDc[dir], at.r + kDr[dir]}; }

template <typename T>
using Grid = std::array<std::array<T, kRows>, kCols>;

// The cell a sprite at (x, y) stands on, or walks towards when between two cells.
Cell cellAhead(int x, int y, int dir) {
    const int dx = x - board::gridX(0), dy = y - board::gridY(0);
    Cell at{dx / board::kCell, dy / board::kCell};
    if (dx % board::kCell != 0 && dir == 1) ++at.c;
    if (dy % board::kCell != 0 && dir == 2) ++at.r;
    return at;
}

// Cells a monster can reach within a step or two (or, with `wary`, one more): the boy keeps out of
// them.
Grid<bool> dangerZone(const Frmhw& f, bool wary) {
    Grid<bool> danger{};
    const GameState& s = f.gs;
    for (int m = 0; m < 4; ++m) {
        if (s.entalive[m] != 1) continue;
        const int reach = (s.entspeed[m] >= 120 ? 2 : 1) + (wary && s.entspeed[m] >= 60 ? 1 : 0);
        const int dx = s.entx[m] - board::gridX(0), dy = s.enty[m] - board::gridY(0);
        const Cell near{dx / board::kCell, dy / board::kCell};
        // Breadth-first over the corridors from the one or two cells the monster overlaps.
        Grid<int> dist;
        for (auto& col : dist) col.fill(-1);
        std::array<Cell, kCols * kRows> queue;
        int head = 0, tail = 0;
        const Cell beyond = dx % board::kCell != 0 ? step(near, 1) : dy % board::kCell != 0 ? step(near, 2) : near;
        const Cell overlapped[] = {near, beyond};
        for (Cell start : overlapped) {
            if (!inside(start.c, start.r) || dist[start.c][start.r] >= 0) continue;
            dist[start.c][start.r] = 0;
            queue[tail++] = start;
        }
        while (head < tail) {
            const Cell at = queue[head++];
            danger[at.c][at.r] = true;
            if (dist[at.c][at.r] == reach) continue;
            for (int d = 1; d <= 4; ++d) {
                if (!open(at, d)) continue;
                const Cell next = step(at, d);
                if (!inside(next.c, next.r) || dist[next.c][next.r] >= 0) continue;
                dist[next.c][next.r] = dist[at.c][at.r] + 1;
                queue[tail++] = next;
            }
        }
    }
    return danger;
}

// The first step from `from` on a shortest way to a cell that isTarget() accepts, avoiding the
// blocked cells; 0 when there is none.
template <typename IsTarget>
int firstStep(Cell from, const Grid<bool>* blocked, IsTarget&& isTarget) {
    Grid<int> first;
    for (auto& col : first) col.fill(-1);
    std::array<Cell, kCols * kRows> queue;
    int head = 0, tail = 0;
    first[from.c][from.r] = 0;
    queue[tail++] = from;
    while (head < tail) {
        const Cell at = queue[head++];
        if (head > 1 && isTarget(at)) return first[at.c][at.r];
        for (int d = 1; d <= 4; ++d) {
            if (!open(at, d)) continue;
            const Cell next = step(at, d);
            if (!inside(next.c, next.r) || first[next.c][next.r] >= 0) continue;
            if (blocked && (*blocked)[next.c][next.r]) continue;
            first[next.c][next.r] = head == 1 ? d : first[at.c][at.r];
            queue[tail++] = next;
        }
    }
    return 0;
}

Cell cellOf(board::Point p) { return {(p.x - board::gridX(0)) / board::kCell, (p.y - board::gridY(0)) / board::kCell}; }

const Grid<int>& candyIndex() {
    static const Grid<int> index = [] {
        Grid<int> g;
        for (int c = 0; c < kCols; ++c)
            for (int r = 0; r < kRows; ++r) g[c][r] = board::candyAt(board::gridX(c), board::gridY(r));
        return g;
    }();
    return index;
}

}  // namespace

PlayerBot::PlayerBot(std::uint64_t seed) : random_(seed ^ 0x6a09e667f3bcc908ULL) {}

int PlayerBot::pick(int n) { return static_cast<int>(random_.nextBits() % static_cast<std::uint64_t>(n)); }
int PlayerBot::between(int lo, int hi) { return lo + pick(hi - lo + 1); }
bool PlayerBot::chance(int percent) { return pick(100) < percent; }

std::optional<Event> PlayerBot::press(const Frmhw& frm, int code) {
    return Event{frm.now(), Event::Kind::Key, code};
}

std::optional<Event> PlayerBot::click(const Frmhw& frm, Event::Kind kind) { return Event{frm.now(), kind, 0}; }

std::optional<Event> PlayerBot::look(const Frmhw& f) {
    const std::int64_t now = f.now();
    const LifeState state = lifeState(f);
    if (static_cast<int>(state) != lastState_) {
        lastState_ = static_cast<int>(state);
        actAt_ = -1;
    }
    nextLook_ = now + between(150, 450);
    // A click or a resume comes after a moment of its own: the first look sets the moment.
    auto waitFor = [&](int lo, int hi) {
        if (actAt_ < 0) {
            actAt_ = now + between(lo, hi);
            nextLook_ = actAt_;
            return true;
        }
        return now < actAt_;
    };
    switch (state) {
        case LifeState::Ready: {
            if (chance(10) ? waitFor(3000, 9000) : waitFor(400, 2500)) return std::nullopt;
            const int r = pick(100);
            quit_ = r < 5 ? Quit::InCountdown : r < 14 ? Quit::InPlay : r < 24 ? Quit::WhilePaused : Quit::Never;
            quitAt_ = now + between(15000, 150000);
            gameStart_ = now;
            nextPause_ = now + 3000 + between(10000, 70000);
            reviewAims_ = 0;
            return click(f, Event::Kind::ClickStart);
        }
        case LifeState::GameOver:
            if (waitFor(800, 5000)) return std::nullopt;
            return click(f, Event::Kind::ClickNew);
        case LifeState::Countdown:
            if (quit_ == Quit::InCountdown) {
                if (waitFor(200, 2600)) return std::nullopt;
                quit_ = Quit::Never;
                return click(f, Event::Kind::ClickQuit);
            }
            if (chance(25)) return press(f, kKeyOfDir[between(1, 4)]);  // keys are off: nothing happens
            return std::nullopt;
        case LifeState::Paused:
            if (chance(12) ? waitFor(9000, 20000) : waitFor(1500, 7000)) return std::nullopt;
            nextPause_ = now + between(12000, 80000);
            if (quit_ == Quit::WhilePaused && now >= quitAt_) {
                quit_ = Quit::Never;
                return click(f, Event::Kind::ClickQuit);
            }
            return press(f, kF12);
        case LifeState::Dying:
            if (quit_ == Quit::InPlay && now >= quitAt_) {
                quit_ = Quit::Never;
                return click(f, Event::Kind::ClickQuit);
            }
            if (chance(30)) return press(f, kKeyOfDir[between(1, 4)]);  // keys are off
            return std::nullopt;
        case LifeState::Playing: return play(f);
    }
    return std::nullopt;
}

std::optional<Event> PlayerBot::play(const Frmhw& f) {
    const std::int64_t now = f.now();
    if ((quit_ == Quit::InPlay && now >= quitAt_) || now - gameStart_ > 9 * 60 * 1000) {
        quit_ = Quit::Never;
        return click(f, Event::Kind::ClickQuit);
    }
    // A pause now and then, and more likely when something is going on.
    const bool dramatic = f.Tmrkuolo1.enabled || f.Tmrkuolo2.enabled || f.Tmrkuolo3.enabled || f.Tmrkuolo4.enabled ||
                          (f.Tmr8.enabled && f.gs.exiting == 1);
    if (now >= nextPause_ || (dramatic && chance(6))) return press(f, kF12);
    if (now >= reviewAims_) {
        wantSpot_ = chance(30);
        spotSwitch_ = pick(2);
        reviewAims_ = now + between(8000, 30000);
    }
    if (f.Imgesine.visible && !offerSeen_) chaseOffer_ = chance(85);
    offerSeen_ = f.Imgesine.visible;
    if (chance(3)) nextLook_ = now + between(800, 2000);  // a moment's inattention
    if (chance(4)) return press(f, chance(85) ? kKeyOfDir[between(1, 4)] : between(65, 90));  // a slip
    const int key = steer(f);
    if (key != 0 && (key != kKeyOfDir[f.gs.pwant >= 0 && f.gs.pwant <= 4 ? f.gs.pwant : 0] || chance(4)))
        return press(f, key);
    return std::nullopt;
}

int PlayerBot::steer(const Frmhw& f) {
    const GameState& s = f.gs;
    const int dir = s.pdir >= 1 && s.pdir <= 4 ? s.pdir : 0;
    const Cell ahead = cellAhead(f.Imgplayer.left, f.Imgplayer.top, dir);
    if (!inside(ahead.c, ahead.r)) return 0;
    // Going for an object the boy takes more risks than going for candies.
    const bool chasing = (chaseOffer_ && f.Imgesine.visible) || (wantSpot_ && s.itemactive == 0);
    const Grid<bool> danger = dangerZone(f, !chasing);

    // Follow the corridor to the junction where the next choice is made; a monster in the way
    // turns the boy round.
    std::array<Cell, kCols> corridor;  // the cells from the boy's to the junction, both included
    int length = 0;
    Cell choice = ahead;
    corridor[length++] = choice;
    bool threatened = danger[choice.c][choice.r];
    while (dir != 0 && length < kCols && !board::isJunctionCell(choice.c, choice.r) && open(choice, dir)) {
        choice = step(choice, dir);
        corridor[length++] = choice;
        threatened = threatened || danger[choice.c][choice.r];
    }
    if (threatened && dir != 0 && chance(80)) return kKeyOfDir[opposite(dir)];

    // What to go for: a switch, the offered object, or the nearest candy; now and then anywhere.
    // A target on the way to the junction is reached by going on.
    auto towards = [&](auto&& isTarget) {
        for (int i = 0; i < length; ++i)
            if (dir != 0 && isTarget(corridor[i])) return dir;
        return firstStep(choice, &danger, isTarget);
    };
    auto at = [](Cell target) { return [target](Cell c) { return c.c == target.c && c.r == target.r; }; };
    int way = 0;
    if (chaseOffer_ && f.Imgesine.visible) {
        way = towards(at(cellOf(board::kCentreSpot)));
    } else if (wantSpot_ && s.itemactive == 0) {
        way = towards(at(cellOf(spotSwitch_ == 0 ? board::kLeftSwitch : board::kRightSwitch)));
    } else if (chance(12)) {
        int options[4], n = 0;
        for (int d = 1; d <= 4; ++d) {
            const Cell next = step(choice, d);
            if (open(choice, d) && d != opposite(dir) && inside(next.c, next.r) && !danger[next.c][next.r])
                options[n++] = d;
        }
        if (n > 0) way = options[pick(n)];
    } else {
        const Grid<int>& candies = candyIndex();
        way = towards([&](Cell c) {
            const int i = candies[c.c][c.r];
            return i >= 0 && f.Imgcandy[static_cast<std::size_t>(i)].visible;
        });
    }
    return way == 0 ? 0 : kKeyOfDir[way];
}

}  // namespace spookwick::replay
