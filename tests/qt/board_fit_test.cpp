// The board's first test for what a repaint touches: BoardFit::covering must never leave out a
// box whose device pixels meet the repainted rectangle, at any size and pixel ratio, or a frame
// would keep a stale picture of it.

#include <gtest/gtest.h>

#include <random>

#include "qt/board_fit.h"

namespace spookwick {
namespace {

TEST(BoardFitCovering, HoldsEveryBoxThatMeetsTheRectangle) {
    struct Case {
        QSize size;
        qreal ratio;
    };
    const Case cases[] = {{{1224, 632}, 1.0},  {{1677, 866}, 1.0},  {{1920, 1080}, 1.0},
                          {{1224, 632}, 1.25}, {{1112, 574}, 2.0},  {{700, 400}, 1.0},
                          {{306, 158}, 1.0},   {{2448, 1264}, 1.5}, {{1000, 900}, 1.37}};
    std::mt19937 random(7);
    for (const Case& c : cases) {
        const BoardFit fit(c.size, c.ratio);
        std::uniform_int_distribution<int> u(-30, kClientWidth + 30);
        std::uniform_int_distribution<int> v(-30, kClientHeight + 30);
        std::uniform_int_distribution<int> side(1, 40);
        std::uniform_int_distribution<int> corner(0, 3);
        int met = 0;
        for (int i = 0; i < 20000; ++i) {
            const PixelBox box{u(random), v(random), side(random), side(random)};
            const QRect drawn = fit.device(box);
            if (drawn.isEmpty()) continue;
            // A rectangle that meets the box's device pixels in one corner pixel only, the
            // tightest case for the margin, reaching away from the box.
            const int k = corner(random);
            const int w = side(random), h = side(random);
            const int x = k % 2 ? drawn.right() : drawn.left() - w + 1;
            const int y = k / 2 ? drawn.bottom() : drawn.top() - h + 1;
            const QRect device(x, y, w, h);
            ASSERT_TRUE(drawn.intersects(device));
            ++met;
            ASSERT_TRUE(fit.covering(device).intersects(box))
                << c.size.width() << "x" << c.size.height() << " at " << c.ratio << ": box "
                << box.x << "," << box.y << " " << box.width << "x" << box.height
                << " meets the device rectangle " << device.x() << "," << device.y() << " "
                << device.width() << "x" << device.height() << " but is left out";
        }
        EXPECT_GT(met, 10000) << "too few boxes are drawn at all; the test tests little";
    }
}

// At a whole scale the first test is exact: the box grown by one board pixel on each side, the
// margin and no more; a rectangle of no pixels covers nothing.
TEST(BoardFitCovering, AtAWholeScaleIsTheBoxAndOneBoardPixelAround) {
    struct Case {
        QSize size;
        qreal ratio;
    };
    const Case cases[] = {{{1224, 632}, 1.0},
                          {{1300, 700}, 1.0},
                          {{2448, 1264}, 1.0},
                          {{1224, 632}, 2.0},
                          {{3800, 2000}, 1.0}};
    const PixelBox boxes[] = {{0, 0, 1, 1}, {100, 40, 25, 25}, {1200, 600, 24, 32}, {-3, 5, 10, 1}};
    for (const Case& c : cases) {
        const BoardFit fit(c.size, c.ratio);
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " at "
                                        << c.ratio << ", scale " << fit.scale());
        ASSERT_TRUE(fit.wholeScale());
        for (const PixelBox& box : boxes) {
            const PixelBox grown{box.x - 1, box.y - 1, box.width + 2, box.height + 2};
            EXPECT_EQ(fit.covering(fit.device(box)), grown);
        }
        EXPECT_TRUE(fit.covering(QRect()).empty());
        EXPECT_TRUE(fit.covering(QRect(40, 40, 0, 20)).empty());
    }
}

}  // namespace
}  // namespace spookwick
