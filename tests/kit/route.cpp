/*
 * Treats the maze as a graph of cells joined by the permission grid and answers route questions by
 * breadth-first search. Distances are grown outward from the goal, so both the single-key steering
 * and the full planner find a shortest way by stepping to a neighbour whose distance is one less.
 * The planner's legs then feed the step that works out where each turn key may be pressed.
 */
#include "kit/route.h"

#include <utility>

namespace spookwick::testkit {

namespace {
constexpr int kDc[5] = {0, 1, 0, -1, 0};
constexpr int kDr[5] = {0, 0, 1, 0, -1};
}  // namespace

bool inside(Cell at) {
    return at.c >= 0 && at.c < board::kCols && at.r >= 0 && at.r < board::kRows;
}
bool open(Cell at, int dir) { return (board::permitted(at.c, at.r) & board::dirBit(dir)) != 0; }
Cell step(Cell at, int dir) { return {at.c + kDc[dir], at.r + kDr[dir]}; }

Cell cellOf(board::Point p) {
    return {(p.x - board::gridX(0)) / board::kCell, (p.y - board::gridY(0)) / board::kCell};
}
board::Point placeOf(Cell at) { return {board::gridX(at.c), board::gridY(at.r)}; }

// Division rounds down, which already gives the cell ahead when walking left or up; right and down
// need one more if there is a remainder. At 3.5 cells from column 0, right gives column 4 and left
// gives 3. The result may lie off the grid, so check it with inside().
Cell cellAhead(int x, int y, int dir) {
    const int dx = x - board::gridX(0), dy = y - board::gridY(0);
    Cell at{dx / board::kCell, dy / board::kCell};
    // Division truncates towards zero, so a place just left of or above the grid would otherwise
    // pass for column or row 0.
    if (dx < 0 || dy < 0) return {-1, -1};
    if (dx % board::kCell != 0 && dir == 1) ++at.c;
    if (dy % board::kCell != 0 && dir == 2) ++at.r;
    return at;
}

int twipsTo(int x, int y, Cell ahead) {
    const board::Point p = placeOf(ahead);
    return (p.x > x ? p.x - x : x - p.x) + (p.y > y ? p.y - y : y - p.y);
}

Grid<int> distances(const std::vector<Cell>& from, const Grid<bool>* blocked) {
    Grid<int> dist;
    for (auto& column : dist) column.fill(-1);
    std::array<Cell, board::kCols * board::kRows> queue;
    int head = 0, tail = 0;
    for (Cell f : from) {
        // Skipping cells that already have a distance lets each enter the queue once at most, so
        // the fixed array cannot overflow, even with duplicate sources.
        if (!inside(f) || dist[f.c][f.r] >= 0) continue;
        dist[f.c][f.r] = 0;
        queue[tail++] = f;
    }
    while (head < tail) {
        const Cell at = queue[head++];
        for (int d = 1; d <= 4; ++d) {
            if (!open(at, d)) continue;  // the grid's ways all run both ways
            const Cell next = step(at, d);
            if (!inside(next) || dist[next.c][next.r] >= 0) continue;
            if (blocked && (*blocked)[next.c][next.r]) continue;
            dist[next.c][next.r] = dist[at.c][at.r] + 1;
            queue[tail++] = next;
        }
    }
    return dist;
}

int keyTowards(const Frmhw& frm, board::Point target) {
    const Cell at = cellAhead(frm.Imgplayer.left, frm.Imgplayer.top, frm.gs.pdir);
    if (!inside(at)) return 0;
    const Grid<int> dist = distances({cellOf(target)});
    // Covers both -1, no way to the target, and 0, already there.
    if (dist[at.c][at.r] <= 0) return 0;
    for (int d = 1; d <= 4; ++d) {
        if (!open(at, d)) continue;
        const Cell next = step(at, d);
        if (inside(next) && dist[next.c][next.r] == dist[at.c][at.r] - 1) return kArrowOfDir[d];
    }
    return 0;
}

std::vector<Leg> plan(Cell start, Cell goal) {
    std::vector<Leg> legs;
    if (!inside(start) || !inside(goal) || start == goal) return legs;
    const Grid<int> dist = distances({goal});
    if (dist[start.c][start.r] < 0) return legs;
    // Down the distances from the start to the goal, a leg ending at every junction.
    for (Cell at = start; !(at == goal);) {
        int way = 0;
        for (int d = 1; d <= 4 && way == 0; ++d) {
            const Cell next = step(at, d);
            if (open(at, d) && inside(next) && dist[next.c][next.r] == dist[at.c][at.r] - 1)
                way = d;
        }
        if (way == 0) return {};
        at = step(at, way);
        // A junction ends a leg even when the way goes straight on, so neighbouring legs can share
        // a direction; presses() joins them again.
        if (legs.empty() || legs.back().dir != way ||
            board::isJunctionCell(legs.back().cells.back().c, legs.back().cells.back().r))
            legs.push_back({way, {}});
        legs.back().cells.push_back(at);
    }
    return legs;
}

// Say he walks right from (0,0) through a junction at (2,0) that also opens down, and must turn
// down at (5,0). The key may only be pressed after (2,0), or he would turn there.
std::vector<Press> presses(Cell start, const std::vector<Leg>& legs) {
    std::vector<Press> out;
    if (legs.empty()) return out;
    int moving = legs[0].dir;
    Cell lastTurn = start;
    std::vector<Cell> passed;
    for (std::size_t i = 1; i < legs.size(); ++i) {
        const Leg& before = legs[i - 1];
        const Cell turnAt = before.cells.back();
        passed.insert(passed.end(), before.cells.begin(), before.cells.end() - 1);
        if (legs[i].dir == moving) {
            passed.push_back(turnAt);
            continue;
        }
        // Pressed early, the key would turn him at any earlier junction that lets him go that way.
        Cell after = lastTurn;
        for (Cell cell : passed)
            if (board::isJunctionCell(cell.c, cell.r) && open(cell, legs[i].dir)) after = cell;
        out.push_back({legs[i].dir, moving, after, turnAt});
        moving = legs[i].dir;
        lastTurn = turnAt;
        passed.clear();
    }
    return out;
}

}  // namespace spookwick::testkit
