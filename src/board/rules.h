#pragma once
// The position rules that tell the boy where he may go, derived from the permission grid.
//
// The rule table, in its order: row by row from the top, at each junction of the row its point rule
// and then the corridor rule from it to the next junction on the right; the pickup of the centre
// spot stands in row 7 after the corridor 5160 < x < 8760. Then the vertical corridor rules,
// column by column, from each junction to the next one below it. The game tick looks a position up
// by cell instead of testing every rule; the two give the same flags and actions everywhere.

#include <cstdint>
#include <vector>

namespace spookwick::rules {

enum class Kind : std::uint8_t { Point, Horizontal, Vertical, Pickup };
enum class Action : std::uint8_t { None, LeftSwitch, RightSwitch, CentreSpot };

struct Rule {
    Kind kind;
    int at;              // y of a point rule or a horizontal corridor, x of a vertical one
    int from;            // x of a point rule; the exclusive lower bound of a corridor
    int to;              // the exclusive upper bound of a corridor
    std::uint8_t flags;  // board::kRight | kDown | kLeft | kUp
    Action action;

    bool matches(int x, int y) const;
};

// The whole ordered table: 112 point rules, 78 horizontal and 73 vertical corridor rules and the
// centre-spot pickup.
const std::vector<Rule>& ruleTable();

// What the table says at (x, y): whether a flag rule covers it, its flags, and its action.
struct Lookup {
    bool covered = false;
    std::uint8_t flags = 0;
    Action action = Action::None;
};
Lookup lookup(int x, int y);

}  // namespace spookwick::rules
