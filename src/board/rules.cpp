/*
 * Derives from the permission grid what applies at a position: the directions allowed and any
 * action. It does so in two forms, a list of rules that are matched one at a time and a per-cell
 * table that lookup() reaches by division. Both are built on first use from the same junction
 * test, so a change to one form must be carried over to the other.
 */
#include "board/rules.h"

#include "board/board.h"

namespace spookwick::rules {

using namespace board;

bool Rule::matches(int x, int y) const {
    switch (kind) {
        case Kind::Point:
        case Kind::Pickup: return y == at && x == from;
        // Both ends are excluded because they are junctions with point rules of their own.
        case Kind::Horizontal: return y == at && from < x && x < to;
        case Kind::Vertical: return x == at && from < y && y < to;
    }
    return false;
}

namespace {

// Asked only about junction cells, so a switch place has to be a junction for its action to
// appear.
Action pointAction(int x, int y) {
    if (Point{x, y} == kLeftSwitch) return Action::LeftSwitch;
    if (Point{x, y} == kRightSwitch) return Action::RightSwitch;
    return Action::None;
}

std::vector<Rule> buildTable() {
    std::vector<Rule> table;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!isJunctionCell(c, r)) continue;
            const int x = gridX(c), y = gridY(r);
            table.push_back({Kind::Point, y, x, x, permitted(c, r), pointAction(x, y)});
            if (!(permitted(c, r) & kRight)) continue;
            // Scans to the next junction: from column 1 of row 0 it stops at column 6, giving a
            // corridor with x between 960 and 3960. Neighbouring junctions still get a rule, for
            // the positions between them.
            int e = c + 1;
            while (e < kCols && !isJunctionCell(e, r)) ++e;
            if (e < kCols) table.push_back({Kind::Horizontal, y, x, gridX(e), kRL, Action::None});
            // The centre spot lies inside a corridor, not on a junction, so its action needs a
            // rule besides the corridor's; its set of 0 adds no direction.
            if (y == kCentreSpot.y && x < kCentreSpot.x && kCentreSpot.x < gridX(e))
                table.push_back({Kind::Pickup, kCentreSpot.y, kCentreSpot.x, kCentreSpot.x, 0,
                                 Action::CentreSpot});
        }
    }
    for (int c = 0; c < kCols; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (!isJunctionCell(c, r) || !(permitted(c, r) & kDown)) continue;
            int e = r + 1;
            while (e < kRows && !isJunctionCell(c, e)) ++e;
            if (e < kRows)
                table.push_back({Kind::Vertical, gridX(c), gridY(r), gridY(e), kDU, Action::None});
        }
    }
    return table;
}

// The lookup by cell: every grid position of the corridor network is a junction (its point rule)
// or lies inside one corridor; a position between two grid positions lies inside the corridor of
// its row or column exactly when the cell before it opens towards the cell after it.
struct CellTable {
    std::array<std::array<Lookup, kRows>, kCols> atGrid{};
    CellTable() {
        for (int c = 0; c < kCols; ++c) {
            for (int r = 0; r < kRows; ++r) {
                const std::uint8_t set = permitted(c, r);
                Lookup& l = atGrid[c][r];
                // Pen cells match neither branch and keep the empty Lookup that lookup() also
                // returns off the grid.
                if (isJunctionCell(c, r)) l = {true, set, pointAction(gridX(c), gridY(r))};
                else if (set == kRL || set == kDU) l = {true, set, Action::None};
            }
        }
    }
};

const CellTable& cells() {
    static const CellTable t;
    return t;
}

}  // namespace

const std::vector<Rule>& ruleTable() {
    static const std::vector<Rule> table = buildTable();
    return table;
}

Lookup lookup(int x, int y) {
    const int dx = x - gridX(0), dy = y - gridY(0);
    // Division truncates towards zero, so a position just left of or above the grid would
    // otherwise count as column or row 0.
    if (dx < 0 || dy < 0) return {};
    const int c = dx / kCell, r = dy / kCell;
    const bool onColumn = dx % kCell == 0, onRow = dy % kCell == 0;
    if (c >= kCols || r >= kRows) return {};
    if (onRow && onColumn) {
        Lookup l = cells().atGrid[c][r];
        // The cell table holds this spot as plain corridor, without an action.
        if (Point{x, y} == kCentreSpot) l.action = Action::CentreSpot;
        return l;
    }
    // Between cells only the cell before is asked, which relies on the grid pairing each R with an
    // L to its right and each D with a U below. (1260, 1680) is 300 past column 1, which opens
    // right, so it gets kRL.
    if (onRow && c + 1 < kCols && (permitted(c, r) & kRight)) return {true, kRL, Action::None};
    if (onColumn && r + 1 < kRows && (permitted(c, r) & kDown)) return {true, kDU, Action::None};
    return {};
}

}  // namespace spookwick::rules
