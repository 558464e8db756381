// spookwick_route: the test kit's route planner for players outside C++ (the real-window games).
//
//   spookwick_route C R GC GR
//       the way from cell (C, R) to cell (GC, GR): one line per leg, "leg <dir> <cells passed>",
//       then one line per turn key after the first key, "press <dir> moving <dir> after <c> <r>
//       turn <c> <r>": press it once he is past cell `after` and before he reaches `turn`.
//       Directions are R, D, L, U. Exit status 1 when there is no way.

#include <cstdio>
#include <cstdlib>

#include "kit/route.h"

int main(int argc, char** argv) {
    using namespace spookwick::testkit;
    if (argc != 5) {
        std::fprintf(stderr, "usage: spookwick_route C R GOAL_C GOAL_R\n");
        return 2;
    }
    const Cell start{std::atoi(argv[1]), std::atoi(argv[2])},
        goal{std::atoi(argv[3]), std::atoi(argv[4])};
    const std::vector<Leg> legs = plan(start, goal);
    if (legs.empty()) {
        std::fprintf(stderr, "no way from cell (%d, %d) to cell (%d, %d)\n", start.c, start.r,
                     goal.c, goal.r);
        return 1;
    }
    static constexpr char kName[5] = {'-', 'R', 'D', 'L', 'U'};
    for (const Leg& leg : legs) {
        std::printf("leg %c", kName[leg.dir]);
        for (Cell c : leg.cells) std::printf(" %d,%d", c.c, c.r);
        std::printf("\n");
    }
    for (const Press& p : presses(start, legs))
        std::printf("press %c moving %c after %d %d turn %d %d\n", kName[p.dir], kName[p.moving],
                    p.after.c, p.after.r, p.turnAt.c, p.turnAt.r);
    return 0;
}
