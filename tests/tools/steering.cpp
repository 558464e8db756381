/*
 * Steers by a breadth-first search run backwards, from the target's cell over the permission grid,
 * until the whole reachable maze is numbered. The player's place is first turned into a cell, and
 * the key returned leads to a neighbouring cell whose number is one lower. Nothing is kept between
 * calls.
 */
#include "tools/steering.h"

#include <array>
#include <utility>

namespace spookwick::testkit {

namespace {
constexpr int kArrows[5] = {0, 39, 40, 37, 38};  // by direction code: 1 right .. 4 up
}  // namespace

int keyTowards(const Frmhw& frm, board::Point target) {
    using namespace board;
    const int x = frm.Imgplayer.left - gridX(0), y = frm.Imgplayer.top - gridY(0);
    if (x < 0 || y < 0) return 0;
    int c = x / kCell, r = y / kCell;
    // The division rounds down, so only walking right or down needs a step to the cell ahead.
    if (x % kCell != 0 && frm.gs.pdir == 1) ++c;
    if (y % kCell != 0 && frm.gs.pdir == 2) ++r;
    if (c >= kCols || r >= kRows) return 0;
    // Distances from the target over the permission grid, whose ways all run both ways.
    std::array<std::array<int, kRows>, kCols> dist;
    for (auto& column : dist) column.fill(-1);
    const int tc = (target.x - gridX(0)) / kCell, tr = (target.y - gridY(0)) / kCell;
    const int dc[] = {0, 1, 0, -1, 0}, dr[] = {0, 0, 1, 0, -1};
    std::array<std::pair<int, int>, kCols * kRows> queue;
    int head = 0, tail = 0;
    // The target's cell is used as an index directly, so `target` must be a place on the grid.
    dist[tc][tr] = 0;
    queue[tail++] = {tc, tr};
    while (head < tail) {
        const auto [qc, qr] = queue[head++];
        for (int d = 1; d <= 4; ++d) {
            if (!(permitted(qc, qr) & dirBit(d))) continue;
            const int nc = qc + dc[d], nr = qr + dr[d];
            if (dist[nc][nr] >= 0) continue;
            dist[nc][nr] = dist[qc][qr] + 1;
            queue[tail++] = {nc, nr};
        }
    }
    // 0 at the target, -1 where no way leads to it.
    if (dist[c][r] <= 0) return 0;
    for (int d = 1; d <= 4; ++d)
        if ((permitted(c, r) & dirBit(d)) && dist[c + dc[d]][r + dr[d]] == dist[c][r] - 1) return kArrows[d];
    return 0;
}

}  // namespace spookwick::testkit
