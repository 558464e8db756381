#pragma once
// Ways through the maze for scripted players: cells, the permission grid's steps between them,
// shortest ways, and a route cut into the legs a player walks and the keys that turn him, with
// where each key may be pressed. The player bot steers by it, and the real-window games follow
// the plans that spookwick_route prints from it.

#include <array>
#include <vector>

#include "board/board.h"
#include "core/frmhw.h"

namespace spookwick::testkit {

struct Cell {
    int c = 0, r = 0;
    friend bool operator==(Cell, Cell) = default;
};

template <typename T>
using Grid = std::array<std::array<T, board::kRows>, board::kCols>;

// Direction codes are the game's: 1 right, 2 down, 3 left, 4 up; 0 none.
inline constexpr int kArrowOfDir[5] = {0, 39, 40, 37, 38};
constexpr int opposite(int dir) { return dir == 0 ? 0 : (dir + 1) % 4 + 1; }
static_assert(opposite(1) == 3 && opposite(2) == 4 && opposite(3) == 1 && opposite(4) == 2);

bool inside(Cell at);
bool open(Cell at, int dir);  // the permission grid lets him go `dir` from `at`
Cell step(Cell at, int dir);
Cell cellOf(board::Point place);  // the cell whose grid place this is (rounded down)
board::Point placeOf(Cell at);

// The cell a sprite at (x, y) walking `dir` stands on, or walks towards when between two cells.
Cell cellAhead(int x, int y, int dir);
// The twips still to walk to that cell.
int twipsTo(int x, int y, Cell ahead);

// Corridor steps from every cell to the nearest of `from` (-1 where unreachable), walking only
// where `blocked` (if given) is false.
Grid<int> distances(const std::vector<Cell>& from, const Grid<bool>* blocked = nullptr);

// The arrow key that takes the boy one cell nearer to `target` along the corridors, from the cell
// he stands on or, between two cells, the one he walks towards; 0 when he is there.
int keyTowards(const Frmhw& frm, board::Point target);

// A route as a player walks it: legs, each in one direction up to a junction or the goal.
struct Leg {
    int dir = 0;
    std::vector<Cell> cells;  // the cells passed, the leg's end last
};
// A shortest route from `start` to `goal`; empty when there is none or he is there.
std::vector<Leg> plan(Cell start, Cell goal);

// A turn key of a route: pressed while walking `moving`, once he is past cell `after` (a key
// pressed earlier would turn him at a junction on the way) and before he reaches `turnAt`.
struct Press {
    int dir = 0;
    int moving = 0;
    Cell after, turnAt;
};
// The turn keys of a route after the first key; straight on through a junction needs none.
std::vector<Press> presses(Cell start, const std::vector<Leg>& legs);

}  // namespace spookwick::testkit
