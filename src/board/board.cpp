/*
 * Holds the maze's fixed data and answers questions about it by cell or by exact position. The
 * wall segments, the text map and the permission grid each describe the same maze on their own, so
 * a passage that is opened or closed has to be changed in all three. The first query parses the
 * permission grid and the map into one set of tables, and later queries only read those. Position
 * queries first turn twips into a cell and accept exact grid positions alone, so a sprite between
 * two cells gets the "nothing here" answer.
 */
#include "board/board.h"

namespace spookwick::board {

// clang-format off
const std::array<Wall, 80> kWalls{{
    {0, 240, 1560, 14040, 1560},
    {1, 240, 8760, 14040, 8760},
    {2, 240, 1560, 240, 8760},
    {3, 14040, 1560, 14040, 8760},
    {4, 1440, 2160, 3840, 2160},
    {5, 10440, 2160, 12840, 2160},
    {6, 3840, 2160, 3840, 3360},
    {7, 10440, 2160, 10440, 3360},
    {8, 4440, 1560, 4440, 3360},
    {9, 9840, 1560, 9840, 3360},
    {10, 5040, 2160, 5040, 3360},
    {11, 9240, 2160, 9240, 3360},
    {12, 5640, 1560, 5640, 2760},
    {13, 8640, 1560, 8640, 2760},
    {14, 8040, 2160, 6240, 2160},
    {15, 840, 2160, 840, 4560},
    {16, 13440, 2160, 13440, 4560},
    {17, 1440, 2760, 1440, 3960},
    {18, 3240, 2760, 3240, 3960},
    {19, 11040, 2760, 11040, 3960},
    {20, 12840, 2760, 12840, 3960},
    {21, 1440, 2760, 3240, 2760},
    {22, 11040, 2760, 12840, 2760},
    {23, 6240, 2760, 8040, 2760},
    {24, 5640, 3360, 8640, 3360},
    {25, 3840, 3960, 6840, 3960},
    {26, 7440, 3960, 10440, 3960},
    {27, 2040, 3360, 2040, 3960},
    {28, 2640, 3360, 2640, 3960},
    {29, 11640, 3360, 11640, 3960},
    {30, 12240, 3360, 12240, 3960},
    {31, 1440, 4560, 1440, 5160},
    {32, 3240, 4560, 3240, 5160},
    {33, 3840, 4560, 3840, 5160},
    {34, 3840, 4560, 5040, 4560},
    {35, 5640, 4560, 6840, 4560},
    {36, 7440, 4560, 8640, 4560},
    {37, 9240, 4560, 10440, 4560},
    {38, 10440, 4560, 10440, 5160},
    {39, 1440, 5160, 3240, 5160},
    {40, 11040, 4560, 11040, 5160},
    {41, 12840, 4560, 12840, 5160},
    {42, 11040, 5160, 12840, 5160},
    {43, 5640, 4560, 5640, 5760},
    {44, 8640, 4560, 8640, 5760},
    {45, 5640, 5760, 8640, 5760},
    {46, 5640, 6360, 8640, 6360},
    {47, 840, 5160, 840, 5760},
    {48, 840, 5760, 3840, 5760},
    {49, 4440, 5160, 4440, 5760},
    {50, 4440, 5760, 5040, 5760},
    {51, 5040, 4560, 5040, 5160},
    {52, 9240, 4560, 9240, 5160},
    {53, 9840, 5160, 9840, 5760},
    {54, 9240, 5760, 9840, 5760},
    {55, 10440, 5760, 13440, 5760},
    {56, 13440, 5160, 13440, 5760},
    {57, 840, 6360, 5040, 6360},
    {58, 9240, 6360, 13440, 6360},
    {59, 5640, 6360, 5640, 6960},
    {60, 8640, 6360, 8640, 6960},
    {61, 840, 6360, 840, 7560},
    {62, 13440, 6360, 13440, 7560},
    {63, 1440, 6960, 5040, 6960},
    {64, 9240, 6960, 12840, 6960},
    {65, 6240, 6960, 8040, 6960},
    {66, 840, 7560, 1440, 7560},
    {67, 2040, 7560, 4440, 7560},
    {68, 5040, 7560, 9240, 7560},
    {69, 9840, 7560, 12240, 7560},
    {70, 12840, 7560, 13440, 7560},
    {71, 840, 8160, 4440, 8160},
    {72, 9840, 8160, 13440, 8160},
    {73, 5040, 8160, 5040, 8760},
    {74, 9240, 8160, 9240, 8760},
    {75, 5640, 7560, 5640, 8160},
    {76, 8640, 7560, 8640, 8160},
    {77, 6240, 8160, 8040, 8160},
    {147, 2040, 4560, 2640, 4560},
    {148, 11640, 4560, 12240, 4560},
}};

const std::array<std::string_view, 26> kMazeMap{{
    R"(    0   1   2   3   4   5   6   7   8   9   10  11  12  13  14  15  16  17  18  19  20  21  22)",
    R"(    +---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+)",
    R"( 0  | .   .   .   .   .   .   . | .   . | .   .   .   .   . | .   . | .   .   .   .   .   .   . |)",
    R"(    +   +   +---+---+---+---+   +   +   +   +---+---+---+   +   +   +   +---+---+---+---+   +   +)",
    R"( 1  | . | .   .   .   .   . | . | . | . | .   .   .   .   . | . | . | . | .   .   .   .   . | . |)",
    R"(    +   +   +---+---+---+   +   +   +   +   +---+---+---+   +   +   +   +   +---+---+---+   +   +)",
    R"( 2  | . | . | .   S   . | . | . | . | .   .   .   .   .   .   . | . | . | . | .   S   . | . | . |)",
    R"(    +   +   +   +   +   +   +   +   +   +---+---+---+---+---+   +   +   +   +   +   +   +   +   +)",
    R"( 3  | . | . | . | . | . | .   .   .   .   .   .   .   .   .   .   .   .   . | . | . | . | . | . |)",
    R"(    +   +   +   +   +   +   +---+---+---+---+---+   +---+---+---+---+---+   +   +   +   +   +   +)",
    R"( 4  | . | .   .   .   .   .   .   .   .   .   .   .   .   .   .   .   .   .   .   .   .   . | . |)",
    R"(    +   +   +   +---+   +   +---+---+   +---+---+   +---+---+   +---+---+   +   +---+   +   +   +)",
    R"( 5  | .   . | .   .   . | . | .   . | . |                   | . | .   . | . | .   .   . | .   . |)",
    R"(    +   +   +---+---+---+   +   +   +   +   +   +   +   +   +   +   +   +   +---+---+---+   +   +)",
    R"( 6  | . | .   .   .   .   .   . | .   . | 1   2       3   4 | .   . | .   .   .   .   .   . | . |)",
    R"(    +   +---+---+---+---+---+   +---+   +---+---+---+---+---+   +---+   +---+---+---+---+---+   +)",
    R"( 7  | .   .   .   .   .   .   .   .   .           O           .   .   .   .   .   .   .   .   . |)",
    R"(    +   +---+---+---+---+---+---+---+   +---+---+---+---+---+   +---+---+---+---+---+---+---+   +)",
    R"( 8  | . | .   .   .   .   .   .   .   . | .   .   .   .   . | .   .   .   .   .   .   .   . | . |)",
    R"(    +   +   +---+---+---+---+---+---+   +   +---+---+---+   +   +---+---+---+---+---+---+   +   +)",
    R"( 9  | . | .   .   .   .   .   .   .   .   .   .   P   .   .   .   .   .   .   .   .   .   . | . |)",
    R"(    +   +---+   +---+---+---+---+   +---+---+---+---+---+---+---+   +---+---+---+---+   +---+   +)",
    R"(10  | .   .   .   .   .   .   .   .   . | .   .   .   .   . | .   .   .   .   .   .   .   .   . |)",
    R"(    +   +---+---+---+---+---+---+   +   +   +---+---+---+   +   +   +---+---+---+---+---+---+   +)",
    R"(11  | .   .   .   .   .   .   .   . | .   .   .   .   .   .   . | .   .   .   .   .   .   .   . |)",
    R"(    +---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+)",
}};

//    c: 0    1    2    3    4    5    6    7    8    9    10   11   12   13   14   15   16   17   18   19   20   21   22
const std::array<std::string_view, kRows> kPermissionGrid{{
    "RD   RDL  RL   RL   RL   RL   DL   RD   DL   RD   RL   RL   RL   DL   RD   DL   RD   RL   RL   RL   RL   RDL  DL",  // 0
    "DU   RDU  RL   RL   RL   DL   DU   DU   DU   RDU  RL   RL   RL   DLU  DU   DU   DU   RD   RL   RL   RL   DLU  DU",  // 1
    "DU   DU   RD   RDL  DL   DU   DU   DU   RDU  RLU  RL   RL   RL   RLU  DLU  DU   DU   DU   RD   RDL  DL   DU   DU",  // 2
    "DU   DU   DU   DU   DU   RDU  RLU  RLU  RLU  RL   RL   RDL  RL   RL   RLU  RLU  RLU  DLU  DU   DU   DU   DU   DU",  // 3
    "DU   RDU  RDLU RLU  RDLU RDLU RL   RL   RDL  RL   RL   RLU  RL   RL   RDL  RL   RL   RDLU RDLU RLU  RDLU DLU  DU",  // 4
    "RDU  DLU  RU   RL   LU   DU   RD   DL   DU   -    -    -    -    -    DU   RD   DL   DU   RU   RL   LU   RDU  DLU",  // 5
    "DU   RU   RL   RL   RL   RLU  DLU  RU   DLU  -    -    -    -    -    RDU  LU   RDU  RLU  RL   RL   RL   LU   DU",  // 6
    "RDU  RL   RL   RL   RL   RL   RLU  RL   RDLU RL   RL   RL   RL   RL   RDLU RL   RLU  RL   RL   RL   RL   RL   DLU",  // 7
    "DU   RD   RL   RL   RL   RL   RL   RL   DLU  RD   RL   RL   RL   DL   RDU  RL   RL   RL   RL   RL   RL   DL   DU",  // 8
    "DU   RU   RDL  RL   RL   RL   RL   RDL  RLU  RLU  RL   RL   RL   RLU  RLU  RDL  RL   RL   RL   RL   RDL  LU   DU",  // 9
    "RDU  RL   RLU  RL   RL   RL   RL   RDLU DL   RD   RL   RL   RL   DL   RD   RDLU RL   RL   RL   RL   RLU  RL   DLU",  // 10
    "RU   RL   RL   RL   RL   RL   RL   LU   RU   RLU  RL   RL   RL   RLU  LU   RU   RL   RL   RL   RL   RL   RL   LU",  // 11
}};
// clang-format on

namespace {

// The two text grids in parsed form, filled by the constructor and handed out only as const. Both
// per-cell arrays are indexed column first, [c][r], while the text they come from is row first.
struct Tables {
    std::array<std::array<std::uint8_t, kRows>, kCols> sets{};
    // Index into candyPlaces for each cell, or -1 for a cell without a candy; the two arrays are
    // inverses of each other.
    std::array<std::array<std::int16_t, kRows>, kCols> candy{};
    std::array<Point, kCandies> candyPlaces{};

    Tables() {
        for (int r = 0; r < kRows; ++r) {
            const std::string_view row = kPermissionGrid[r];
            for (int c = 0; c < kCols; ++c) {
                // Each cell is five characters wide, padding included, so column c starts at 5c.
                // The last cell of a row has no padding, which is fine because substr() shortens a
                // count that runs past the end.
                const std::string_view cell = row.substr(c * 5, 5);
                std::uint8_t set = 0;
                for (char ch : cell) {
                    // Spaces and the pen's '-' match no letter, so a pen cell ends up as 0. "RDL
                    // " gives 1 | 2 | 4 = 7, whatever the order of the letters.
                    if (ch == 'R') set |= kRight;
                    if (ch == 'D') set |= kDown;
                    if (ch == 'L') set |= kLeft;
                    if (ch == 'U') set |= kUp;
                }
                sets[c][r] = set;
            }
        }
        // Candies: the cells marked '.' in the map, in reading order. Cell (c, r) of the map is
        // the character at column 6 + 4c of text line 2 + 2r.
        int next = 0;
        // Row by row, so that candy numbers follow reading order. Switches, the boy's start, the
        // centre spot and the pen take no number: in row 2, column 2 is candy 48, column 3 holds a
        // switch, and column 4 is candy 49.
        for (int r = 0; r < kRows; ++r) {
            const std::string_view line = kMazeMap[2 + 2 * r];
            for (int c = 0; c < kCols; ++c) {
                const std::size_t at = 6 + 4 * static_cast<std::size_t>(c);
                const bool marked = at < line.size() && line[at] == '.';
                // Set before the test because the arrays start zeroed, and 0 is the index of a
                // real candy.
                candy[c][r] = -1;
                // The bound keeps a map with too many marks from writing past candyPlaces; with
                // too few, the last places would stay at (0, 0). The map's marks come to exactly
                // kCandies, and an edit must keep it so.
                if (marked && next < kCandies) {
                    candyPlaces[next] = {gridX(c), gridY(r)};
                    candy[c][r] = static_cast<std::int16_t>(next++);
                }
            }
        }
    }
};

// Built on the first call; the language makes that happen once even if several threads arrive
// together, and nothing changes the tables afterwards.
const Tables& tables() {
    static const Tables t;
    return t;
}

// The cell whose grid position is exactly (x, y); false when (x, y) is no grid position.
bool cellOf(int x, int y, int& c, int& r) {
    const int dx = x - gridX(0), dy = y - gridY(0);
    // Negative offsets must go before the division: -600 divides evenly and would pass the last
    // line as column -1. For (1560, 2880) both offsets are 1200, giving cell (2, 2).
    if (dx < 0 || dy < 0 || dx % kCell != 0 || dy % kCell != 0) return false;
    c = dx / kCell;
    r = dy / kCell;
    // The far edges are checked only here, so c and r may already hold an off-grid cell when the
    // result is false; callers use them only on true.
    return c < kCols && r < kRows;
}

}  // namespace

std::uint8_t permitted(int c, int r) {
    // Answering 0 off the grid lets callers ask about a cell without checking its range first.
    if (c < 0 || c >= kCols || r < 0 || r >= kRows) return 0;
    return tables().sets[c][r];
}

bool isJunctionCell(int c, int r) {
    const std::uint8_t s = permitted(c, r);
    // Corners count as junctions too: "RD" is 3, neither kRL (5) nor kDU (10). The test against 0
    // keeps out the pen and everything off the grid.
    return s != 0 && s != kRL && s != kDU;
}

std::uint8_t junctionAt(int x, int y) {
    int c, r;
    // A junction's set is never 0, so 0 can stand for "no junction". The && also keeps c and r
    // from being read unless cellOf() has set them.
    return cellOf(x, y, c, r) && isJunctionCell(c, r) ? permitted(c, r) : 0;
}

const std::array<Point, kCandies>& candyPlaces() { return tables().candyPlaces; }

// Matches the exact position only: (1560, 2880) gives 48, while (1860, 2880), halfway to the next
// cell, gives -1.
int candyAt(int x, int y) {
    int c, r;
    return cellOf(x, y, c, r) ? tables().candy[c][r] : -1;
}

}  // namespace spookwick::board
