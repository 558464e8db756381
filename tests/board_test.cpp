// The board's data: walls, candy places, named places, the permission grid and the rule table.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "board/board.h"
#include "board/rules.h"
#include "test_support.h"

namespace spookwick {
namespace {

using namespace board;

// The map's drawn borders: whether a wall runs along the border right of cell (c, r) / below it.
bool mapWallRightOf(int c, int r) {
    return kMazeMap[2 + 2 * r][static_cast<std::size_t>(4 + 4 * (c + 1))] == '|';
}
bool mapWallBelow(int c, int r) {
    return kMazeMap[3 + 2 * r].substr(static_cast<std::size_t>(5 + 4 * c), 3) == "---";
}

// Whether some wall segment covers the unit border from (x1, y1) to (x2, y2).
bool wallCovers(int x1, int y1, int x2, int y2) {
    // One wall alone must span the whole border: two walls that each cover half of it do not
    // count. Callers pass the border's smaller coordinates first, while a wall's ends may come in
    // either order.
    return std::any_of(kWalls.begin(), kWalls.end(), [&](const Wall& w) {
        const int lx = std::min(w.x1, w.x2), hx = std::max(w.x1, w.x2);
        const int ly = std::min(w.y1, w.y2), hy = std::max(w.y1, w.y2);
        return lx <= x1 && x2 <= hx && ly <= y1 && y2 <= hy && (lx == hx) == (x1 == x2);
    });
}

// Five columns by two rows: the ten cells that have no permitted direction at all.
bool inPen(int c, int r) { return c >= 9 && c <= 13 && (r == 5 || r == 6); }

TEST(Board, WallTableIsTheMapsDrawing) {
    std::set<int> lines;
    for (const Wall& w : kWalls) {
        lines.insert(w.line);
        EXPECT_TRUE(w.x1 == w.x2 || w.y1 == w.y2) << w.line;
        // Wall ends lie on cell corners, which start at (240, 1560) and repeat every 600 twips.
        for (int v : {w.x1, w.x2}) EXPECT_EQ((v - 240) % 600, 0) << w.line;
        for (int v : {w.y1, w.y2}) EXPECT_EQ((v - 1560) % 600, 0) << w.line;
    }
    // The set holds each line number once, so 80 numbers reaching up to 148 mean that the
    // numbering has gaps; 78 is one of them.
    EXPECT_EQ(lines.size(), 80u);
    EXPECT_EQ(*lines.rbegin(), 148);
    EXPECT_TRUE(lines.count(147) && lines.count(77) && !lines.count(78));
    // Every cell border, inside and around the maze: a wall segment exactly where the map draws one.
    for (int r = 0; r < kRows; ++r) {
        // Starting at -1 takes in the maze's left edge, x = 240, as the border right of a column
        // before the first. The row loop further down starts at -1 for the top edge in the same
        // way.
        for (int c = -1; c < kCols; ++c) {
            const int x = 840 + 600 * c, y = 1560 + 600 * r;
            EXPECT_EQ(wallCovers(x, y, x, y + 600), mapWallRightOf(c, r)) << c << "," << r;
        }
    }
    for (int r = -1; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const int x = 240 + 600 * c, y = 2160 + 600 * r;
            EXPECT_EQ(wallCovers(x, y, x + 600, y), mapWallBelow(c, r)) << c << "," << r;
        }
    }
}

TEST(Board, WallsAndPermissionGridAgreeOutsideThePen) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            // The outer edge has no second cell to compare with. Pen cells are left out because
            // their permissions are empty whether or not a wall stands between them.
            if (c + 1 < kCols && !inPen(c, r) && !inPen(c + 1, r)) {
                // A way through in either direction counts as open, so a border passes as closed
                // only when both cells forbid crossing it.
                const bool open = (permitted(c, r) & kRight) || (permitted(c + 1, r) & kLeft);
                EXPECT_EQ(wallCovers(840 + 600 * c, 1560 + 600 * r, 840 + 600 * c, 2160 + 600 * r),
                          !open)
                    << "right of " << c << "," << r;
            }
            if (r + 1 < kRows && !inPen(c, r) && !inPen(c, r + 1)) {
                const bool open = (permitted(c, r) & kDown) || (permitted(c, r + 1) & kUp);
                EXPECT_EQ(wallCovers(240 + 600 * c, 2160 + 600 * r, 840 + 600 * c, 2160 + 600 * r),
                          !open)
                    << "below " << c << "," << r;
            }
        }
    }
}

TEST(Board, PermissionGridIsTwoWaySymmetricAndStaysOnTheGrid) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const std::uint8_t s = permitted(c, r);
            SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
            EXPECT_EQ(s == 0, inPen(c, r));
            // The bounds test makes the right-hand side false at the maze's edge, so a cell there
            // fails if it permits a step off the grid. Elsewhere a step is allowed exactly when
            // the neighbour allows the step back.
            EXPECT_EQ(static_cast<bool>(s & kRight),
                      c + 1 < kCols && (permitted(c + 1, r) & kLeft));
            EXPECT_EQ(static_cast<bool>(s & kDown), r + 1 < kRows && (permitted(c, r + 1) & kUp));
            EXPECT_EQ(static_cast<bool>(s & kLeft), c > 0 && (permitted(c - 1, r) & kRight));
            EXPECT_EQ(static_cast<bool>(s & kUp), r > 0 && (permitted(c, r - 1) & kDown));
            // The maze is its own mirror image about column 11. Up and down carry over while left
            // and right swap: right and down in the top left corner answers to left and down in
            // the top right one.
            const std::uint8_t m = permitted(22 - c, r);
            const std::uint8_t mirrored =
                (m & (kDown | kUp)) | ((m & kRight) ? kLeft : 0) | ((m & kLeft) ? kRight : 0);
            EXPECT_EQ(s, mirrored);
            if (isJunctionCell(c, r)) {
                // Two ways are enough, because corners count as junctions too: the four corner
                // cells below have exactly two each.
                EXPECT_GE(__builtin_popcount(s), 2);
            }
        }
    }
    EXPECT_EQ(junctionAt(6960, 4080), kRight | kLeft | kUp);
    EXPECT_EQ(junctionAt(360, 1680), kRight | kDown);
    EXPECT_EQ(junctionAt(13560, 1680), kDown | kLeft);
    EXPECT_EQ(junctionAt(360, 8280), kRight | kUp);
    EXPECT_EQ(junctionAt(13560, 8280), kLeft | kUp);
    EXPECT_EQ(junctionAt(6360, 2280), 0);  // columns 10 and 12 hold no junction
}

TEST(Board, CellsOffTheGridHoldNothing) {
    // Beyond the grid in one direction or both, and before it: no set, no junction, no candy.
    const std::pair<int, int> cells[] = {
        {-1, 0},        {0, -1},        {-1, -1},           {kCols, 0},
        {0, kRows},     {kCols, kRows}, {kCols - 1, kRows}, {kCols, kRows - 1},
        {kCols + 5, 3}, {4, kRows + 5}};
    for (const auto& [c, r] : cells) {
        SCOPED_TRACE("cell (" + std::to_string(c) + ", " + std::to_string(r) + ")");
        // The column needs its own check: counted row by row, cell (23, 0) would have the same
        // index, 23, as the real cell (0, 1).
        EXPECT_EQ(permitted(c, r), 0);
        EXPECT_FALSE(isJunctionCell(c, r));
        EXPECT_EQ(junctionAt(gridX(c), gridY(r)), 0);
        EXPECT_EQ(candyAt(gridX(c), gridY(r)), -1);
    }
}

TEST(Board, CandiesStandInReadingOrderOnTheMarkedCells) {
    const auto& candies = candyPlaces();
    for (int i = 0; i + 1 < kCandies; ++i) {
        const Point a = candies[i], b = candies[i + 1];
        // Comparing neighbours is enough to prove the whole order, and the strict comparison also
        // rules out two candies on one spot.
        EXPECT_TRUE(a.y < b.y || (a.y == b.y && a.x < b.x)) << i;
    }
    struct Known {
        int index, x, y;
    };
    for (Known k :
         {Known{0, 360, 1680}, Known{48, 1560, 2880}, Known{49, 2760, 2880}, Known{101, 6960, 4080},
          Known{113, 360, 4680}, Known{201, 7560, 7080}, Known{257, 13560, 8280}}) {
        // The index is the row's first index plus the column, less the gaps before it. (7560,
        // 7080) is column 12 of row 9, which starts at 190 and has a gap at column 11: 190 + 12 -
        // 1 = 201.
        EXPECT_EQ(candies[k.index], (Point{k.x, k.y})) << k.index;
        EXPECT_EQ(candyAt(k.x, k.y), k.index);
    }
    // First index of each row.
    const int rowStarts[kRows] = {0, 23, 46, 67, 90, 113, 131, 149, 167, 190, 212, 235};
    for (int r = 0; r < kRows; ++r) EXPECT_EQ(candyAt(gridX(0), gridY(r)), rowStarts[r]) << r;
    // The 18 grid positions without a candy.
    std::set<std::pair<int, int>> empty;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (candyAt(gridX(c), gridY(r)) < 0) empty.insert({c, r});
    // Three single cells and a block of five columns by three rows make the 18. The first two are
    // the places of Imgkytkina and Imgkytkinb, checked in the layout test below.
    std::set<std::pair<int, int>> expected{{3, 2}, {19, 2}, {11, 9}};
    for (int c = 9; c <= 13; ++c)
        for (int r : {5, 6, 7}) expected.insert({c, r});
    EXPECT_EQ(empty, expected);
    // The lookup wants the exact position: 30 twips to the left of this one stands candy 101.
    EXPECT_EQ(candyAt(6990, 4080), -1);
    EXPECT_EQ(candyAt(-240, 1680), -1);
}

TEST(Board, LayoutPlacesTheMazeSprites) {
    testing::Game g;
    Frmhw& f = g.frm;
    for (int i = 0; i < kCandies; ++i) {
        EXPECT_EQ(f.Imgcandy[i].left, candyPlaces()[i].x);
        EXPECT_EQ(f.Imgcandy[i].top, candyPlaces()[i].y);
    }
    EXPECT_EQ(std::make_pair(f.Imgkytkina.left, f.Imgkytkina.top), std::make_pair(2160, 2880));
    EXPECT_EQ(std::make_pair(f.Imgkytkinb.left, f.Imgkytkinb.top), std::make_pair(11760, 2880));
    EXPECT_EQ(std::make_pair(f.Imgesine.left, f.Imgesine.top), std::make_pair(6960, 5880));
    EXPECT_EQ(std::make_pair(f.Imgvih2.left, f.Imgvih2.top), std::make_pair(6360, 5280));
    EXPECT_EQ(f.Line1[45].y1, 5760);
    EXPECT_EQ(f.Line1[147].x1, 2040);
    EXPECT_EQ(f.Line1[132].x1, 15720);
    EXPECT_EQ(f.Line1[146].y1, 6720);
    EXPECT_EQ(f.Line2[4].x2, 2520);
    EXPECT_EQ(f.Linetime[8].y1, 6600);
    // The digits are stored six to a group, so the index is the group times six plus the monster
    // counted from 0.
    EXPECT_EQ(f.Lblnum1[4 * 6 + 0].caption, "1");  // the Dog's legend digit against monster 1
    EXPECT_EQ(f.Lbltaul2.caption, "2 = Kills when it's weeker");
    // Pictures loaded separately are different pictures, however alike they look.
    EXPECT_FALSE(f.Imgmover.picture == f.Imgkoir.picture);
    EXPECT_EQ(f.Imgmover.picture.art(), f.Imgkoir.picture.art());
}

// ---- The rule table ------------------------------------------------------------------------

using rules::Kind;

TEST(Rules, TableCountsAndOrder) {
    const auto& table = rules::ruleTable();
    auto count = [&](Kind k) {
        return std::count_if(table.begin(), table.end(),
                             [&](const rules::Rule& r) { return r.kind == k; });
    };
    EXPECT_EQ(count(Kind::Point), 112);
    EXPECT_EQ(count(Kind::Horizontal), 78);
    EXPECT_EQ(count(Kind::Vertical), 73);
    EXPECT_EQ(count(Kind::Pickup), 1);
    // The four counts add up to 264, so the table holds no rule of a further kind. This one is an
    // assertion because the lines below index into the table.
    ASSERT_EQ(table.size(), 264u);
    // Row 0 begins: point (360, 1680) R D, corridor 360..960, point (960, 1680), corridor 960..3960.
    EXPECT_EQ(table[0].kind, Kind::Point);
    EXPECT_EQ(table[0].flags, kRight | kDown);
    EXPECT_EQ(table[1].kind, Kind::Horizontal);
    EXPECT_EQ(table[1].from, 360);
    EXPECT_EQ(table[1].to, 960);
    // A point rule keeps its x in from and its y in at. A horizontal corridor has its y in at, a
    // vertical one its x, with from and to running along the other axis.
    EXPECT_EQ(table[2].from, 960);
    EXPECT_EQ(table[3].to, 3960);
    // The last rule: the corridor 7680 < y < 8280 at x = 13560.
    EXPECT_EQ(table.back().kind, Kind::Vertical);
    EXPECT_EQ(table.back().at, 13560);
    EXPECT_EQ(table.back().from, 7680);
    EXPECT_EQ(table.back().to, 8280);
    // The pickup stands after the corridor 5160 < x < 8760 of row 7, before the point (8760, 5880).
    const auto pickup = std::find_if(table.begin(), table.end(),
                                     [](const rules::Rule& r) { return r.kind == Kind::Pickup; });
    EXPECT_EQ(std::prev(pickup)->from, 5160);
    EXPECT_EQ(std::prev(pickup)->to, 8760);
    EXPECT_EQ(std::next(pickup)->kind, Kind::Point);
    EXPECT_EQ(std::next(pickup)->from, 8760);
    // Rows before columns; within each, ascending.
    const auto firstVertical = std::find_if(
        table.begin(), table.end(), [](const rules::Rule& r) { return r.kind == Kind::Vertical; });
    EXPECT_TRUE(std::none_of(firstVertical, table.end(),
                             [](const rules::Rule& r) { return r.kind != Kind::Vertical; }));
    // Per-row point rules and per-column corridor counts, as the maze has them.
    auto rulesAt = [&](Kind kind, int at) {
        return std::count_if(table.begin(), table.end(),
                             [&](const rules::Rule& x) { return x.kind == kind && x.at == at; });
    };
    // These add up to the 112 point rules counted above, and the column figures below to the 73
    // vertical ones, so a rule at a position off the grid would show as a mismatch.
    const int pointsPerRow[kRows] = {12, 6, 10, 9, 13, 12, 10, 6, 6, 10, 10, 8};
    for (int r = 0; r < kRows; ++r) EXPECT_EQ(rulesAt(Kind::Point, gridY(r)), pointsPerRow[r]) << r;
    const int verticalsPerColumn[kCols] = {4, 5, 3, 1, 2, 3, 3, 4, 7, 4, 0, 1,
                                           0, 4, 7, 4, 3, 3, 2, 1, 3, 5, 4};
    for (int c = 0; c < kCols; ++c)
        EXPECT_EQ(rulesAt(Kind::Vertical, gridX(c)), verticalsPerColumn[c]) << c;
    EXPECT_EQ(std::count_if(table.begin(), table.end(),
                            [](const rules::Rule& x) {
                                return x.action == rules::Action::LeftSwitch ||
                                       x.action == rules::Action::RightSwitch;
                            }),
              2);
}

// Every position the boy can reach by steps of `step` from `start`, walking the rule table
// literally (every rule tested in order, the last match winning).
std::set<std::pair<int, int>> reachable(Point start, int step, bool& overlap, bool& offNetwork) {
    // A search with a stack of positions still to visit. A position enters seen when it is first
    // pushed, so each is expanded once and loops in the maze do not keep the walk going.
    const auto& table = rules::ruleTable();
    std::set<std::pair<int, int>> seen{{start.x, start.y}};
    std::vector<Point> todo{start};
    overlap = offNetwork = false;
    while (!todo.empty()) {
        const Point p = todo.back();
        todo.pop_back();
        int matches = 0;
        std::uint8_t flags = 0;
        for (const rules::Rule& r : table) {
            // The pickup is skipped because it lies on top of a corridor and would count there as
            // a second match.
            if (r.kind == Kind::Pickup || !r.matches(p.x, p.y)) continue;
            ++matches;
            flags = r.flags;
        }
        overlap |= matches > 1;
        // The limits are the positions of the first and last column and row. Where no rule
        // matches, flags stays 0 and the walk goes no further from there.
        offNetwork |= matches == 0 || p.x < 360 || p.x > 13560 || p.y < 1680 || p.y > 8280;
        // The order matters: entry d belongs to bit d of the flags, so right, down, left and up
        // must keep step with the direction constants.
        const Point next[] = {
            {p.x + step, p.y}, {p.x, p.y + step}, {p.x - step, p.y}, {p.x, p.y - step}};
        for (int d = 0; d < 4; ++d) {
            if (!(flags & (1 << d))) continue;
            if (seen.insert({next[d].x, next[d].y}).second) todo.push_back(next[d]);
        }
    }
    return seen;
}

TEST(Rules, EveryReachablePositionHasExactlyOneRuleAndEveryCellOutsideThePenIsReached) {
    struct Walk {
        Point start;
        int step;
    };
    // Both steps divide the 600 twips between cells, into 10 and 5 moves, so a walk that starts in
    // line with the grid lands exactly on the cell positions looked up below.
    for (Walk w : {Walk{kPlayerStart, 60}, Walk{kCentreSpot, 120}}) {
        SCOPED_TRACE(w.step);
        bool overlap, offNetwork;
        const auto seen = reachable(w.start, w.step, overlap, offNetwork);
        EXPECT_FALSE(overlap);
        EXPECT_FALSE(offNetwork);
        // The comparison works both ways: a cell outside the pen that is missed fails, and so does
        // a pen cell that is reached.
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                EXPECT_EQ(seen.count({gridX(c), gridY(r)}) == 1, !inPen(c, r)) << c << "," << r;
        EXPECT_EQ(seen.count({6960, 4680}), 0u);  // never through the pen door
    }
}

TEST(Rules, LookupGivesTheLiteralTablesFlagsAndActionEverywhere) {
    // Every position on the 60-twip lattice over the maze and a margin around it, plus the
    // off-lattice positions a 30-twip step can reach.
    const auto& table = rules::ruleTable();
    // The lattice has 253 rows of 475 positions, each tried against the whole table. It includes
    // the grid itself, since 1680 and 360 both lie 16 steps from its start.
    for (int y = 1200; y <= 8760; y += 30) {
        for (int x = -120; x <= 14100; x += 30) {
            bool covered = false;
            std::uint8_t flags = 0;
            rules::Action action = rules::Action::None;
            for (const rules::Rule& r : table) {
                if (!r.matches(x, y)) continue;
                // A pickup sets only the action. It does not make a position covered and leaves
                // the flags of the corridor beneath it alone.
                if (r.kind == Kind::Pickup) {
                    action = r.action;
                    continue;
                }
                covered = true;
                flags = r.flags;
                // A later rule without an action does not wipe out one found earlier, whereas its
                // flags do replace the earlier ones.
                if (r.action != rules::Action::None) action = r.action;
            }
            const rules::Lookup l = rules::lookup(x, y);
            ASSERT_EQ(l.covered, covered) << x << "," << y;
            // Flags are compared only where a rule covers the position; the action must agree
            // everywhere, covered or not.
            if (covered) {
                ASSERT_EQ(l.flags, flags) << x << "," << y;
            }
            ASSERT_EQ(l.action, action) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace spookwick
