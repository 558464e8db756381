#pragma once
// The board: the maze's grid, its walls, the permission grid that says where the boy may step, the
// candy places, and the named places. Pure data, fixed for the whole run.

#include <array>
#include <cstdint>
#include <string_view>

namespace spookwick::board {

inline constexpr int kCols = 23;
inline constexpr int kRows = 12;
inline constexpr int kCell = 600;
inline constexpr int kCandies = 258;

// The grid position of cell (c, r): where a sprite standing in that cell has its top-left corner.
constexpr int gridX(int c) { return 360 + kCell * c; }
constexpr int gridY(int r) { return 1680 + kCell * r; }

// Directions as bits of a set. The codes 1..4 of the game map onto them with dirBit().
enum : std::uint8_t { kRight = 1, kDown = 2, kLeft = 4, kUp = 8 };
constexpr std::uint8_t dirBit(int code) {
    return code >= 1 && code <= 4 ? static_cast<std::uint8_t>(1u << (code - 1)) : 0;
}
static_assert(dirBit(1) == kRight && dirBit(2) == kDown && dirBit(3) == kLeft && dirBit(4) == kUp);
static_assert(dirBit(0) == 0 && dirBit(5) == 0 && dirBit(-1) == 0,
              "a code of no direction is none");
constexpr std::uint8_t kRL = kRight | kLeft;
constexpr std::uint8_t kDU = kDown | kUp;

struct Point {
    int x, y;
    friend constexpr bool operator==(Point, Point) = default;
};

// Named places (sprite top-left corners, in twips).
inline constexpr Point kPlayerStart{6960, 7080};
inline constexpr std::array<Point, 4> kPenSpots{
    {{5760, 5280}, {6360, 5280}, {7560, 5280}, {8160, 5280}}};
inline constexpr Point kExitCell{6960, 4080};
// The pen's door, the cell under the exit cell: a monster walking out climbs to the door's row,
// goes sideways to the door and climbs through it.
inline constexpr Point kPenDoor{kExitCell.x, kExitCell.y + kCell};
inline constexpr Point kCentreSpot{6960, 5880};
inline constexpr Point kLeftSwitch{2160, 2880};
inline constexpr Point kRightSwitch{11760, 2880};
// The objects' countdown bars beside the board: bar i runs from x kBarStart to x kBarFull at
// y 1800 + 600 i when full, and loses kBarStep twips a second of its 15: 15 x 64 = its 960.
inline constexpr int kBarStart = 14160;
inline constexpr int kBarFull = 15120;
inline constexpr int kBarStep = 64;
static_assert(kBarFull - kBarStart == 15 * kBarStep);
inline constexpr std::array<Point, 4> kMoverCorners{
    {{360, 1680}, {13560, 1680}, {360, 8280}, {13560, 8280}}};

// A wall segment and the index of the line that draws it.
struct Wall {
    int line;
    int x1, y1, x2, y2;
};
extern const std::array<Wall, 80> kWalls;

// The maze as text, as a player sees it: | and --- on a cell border are walls; a cell holds
// . a candy, S a switch, P the boy's start, O the centre spot, 1..4 a monster's pen spot.
extern const std::array<std::string_view, 26> kMazeMap;

// Where the boy may step from each grid position, as the letters R D L U; - marks the pen.
extern const std::array<std::string_view, kRows> kPermissionGrid;

// The permitted set of cell (c, r), 0 for the pen and for cells off the grid.
std::uint8_t permitted(int c, int r);

// A junction: a grid position whose set is neither exactly right-and-left nor down-and-up.
bool isJunctionCell(int c, int r);

// The set of the junction at exactly (x, y), or 0 when (x, y) is not a junction.
std::uint8_t junctionAt(int x, int y);

// The candy places, in reading order over the map's marked cells.
const std::array<Point, kCandies>& candyPlaces();

// The index of the candy place at exactly (x, y), or -1.
int candyAt(int x, int y);

}  // namespace spookwick::board
