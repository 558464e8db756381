// The split of the display into fixed and changing objects, and the boxes a change repaints.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "frontend/display_diff.h"
#include "vocab/key_codes.h"
#include "kit/moments.h"

namespace spookwick {
namespace {

// A game just past its countdown: candies, boy and monsters shown.
struct Started {
    SeededRandom random{7};
    Frmhw frm{random};
    Started() { testkit::startAndCountDown(frm); }
};

// Everything the view reads of the fixed objects.
struct Look {
    std::vector<int> numbers;
    std::vector<std::string> captions;
    bool operator==(const Look&) const = default;
};

bool contains(const PixelBox& outer, int x, int y) {
    return x >= outer.x && x < outer.x + outer.width && y >= outer.y && y < outer.y + outer.height;
}

TEST(DisplayDiff, RepaintsExactlyTheBoxesOfWhatChanged) {
    using Boxes = std::vector<PixelBox>;
    struct Case {
        const char* what;
        std::function<void(Frmhw&)> prepare;  // before the diff takes its snapshot
        std::function<Boxes(Frmhw&)> change;  // returns the boxes that must be repainted
    };
    const Case cases[] = {
        {"monster steps right", nullptr,
         [](Frmhw& f) {
             const PixelBox old = spriteBox(f.Imgvih1);
             f.Imgvih1.left += 30;
             return Boxes{old, spriteBox(f.Imgvih1)};
         }},
        {"boy takes another picture", nullptr,
         [](Frmhw& f) {
             f.Imgplayer.picture = f.Imgpelaaja3.picture;
             return Boxes{spriteBox(f.Imgplayer)};
         }},
        {"candy eaten", nullptr,
         [](Frmhw& f) {
             f.Imgcandy[200].visible = false;
             return Boxes{spriteBox(f.Imgcandy[200])};
         }},
        {"hidden mover moves", nullptr,
         [](Frmhw& f) {
             f.Imgmover.left = 360;
             f.Imgmover.top = 1680;
             return Boxes{};
         }},
        {"offered object appears", nullptr,
         [](Frmhw& f) {
             f.Imgesine.picture = f.Imgkynt.picture;
             f.Imgesine.visible = true;
             return Boxes{spriteBox(f.Imgesine)};
         }},
        {"score counts", nullptr,
         [](Frmhw& f) {
             f.Lblscore2.caption = " 1";
             return Boxes{labelBox(f.Lblscore2.style)};
         }},
        {"hidden label rewritten", nullptr,
         [](Frmhw& f) {
             f.Lblgameover.caption = "later";
             return Boxes{};
         }},
        {"pause shown", nullptr,
         [](Frmhw& f) {
             f.Lblpause2.visible = true;
             return Boxes{labelBox(f.Lblpause2.style)};
         }},
        // The line boxes are written out: each reaches the pen's half width, the square caps
        // and a pixel of antialiasing beyond the end points' pixels.
        {"countdown bar shrinks", [](Frmhw& f) { f.Linetime[2].visible = true; },
         [](Frmhw& f) {
             f.Linetime[2].x2 -= 64;
             return Boxes{{937, 193, 79, 15}};  // the old place holds the new one
         }},
        {"weak marker shown", nullptr,
         [](Frmhw& f) {
             f.Line5[1].visible = true;
             return Boxes{{1089, 41, 39, 15}};
         }},
        {"beam hidden", [](Frmhw& f) { f.Line2[0].visible = true; },
         [](Frmhw& f) {
             f.Line2[0].visible = false;
             return Boxes{{126, 262, 29, 45}};  // an 8-pixel pen, slanted
         }},
        {"countdown bar hidden", [](Frmhw& f) { f.Linetime[8].visible = true; },
         [](Frmhw& f) {
             f.Linetime[8].visible = false;
             return Boxes{{937, 433, 79, 15}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Started game;
        if (c.prepare) c.prepare(game.frm);
        const DisplayParts parts = splitDisplay(game.frm);
        DisplayDiff diff(parts);
        const Boxes expected = c.change(game.frm);
        Boxes got;
        EXPECT_FALSE(diff.collect(got));
        int missed = 0;
        std::string first;
        for (const PixelBox& e : expected) {
            for (int y = e.y; y < e.y + e.height; ++y) {
                for (int x = e.x; x < e.x + e.width; ++x) {
                    bool covered = false;
                    for (const PixelBox& g : got) covered = covered || contains(g, x, y);
                    if (!covered && missed++ == 0)
                        first = std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
        EXPECT_EQ(missed, 0) << "pixels not repainted, the first at " << first;
        for (const PixelBox& g : got) {
            bool needed = false;
            for (const PixelBox& e : expected) needed = needed || g.intersects(e);
            EXPECT_TRUE(needed) << "stray repaint at " << g.x << "," << g.y;
        }
        // What was collected is now the last painted look.
        Boxes again;
        diff.collect(again);
        EXPECT_TRUE(again.empty());
    }
}

// The view paints the changing sprites in the split's order, so what lies later covers what lies
// earlier where they overlap: a monster over a candy, the mover over a monster, the boy over all.
TEST(DisplayDiff, SpritesArePaintedCandiesFirstAndTheBoyLast) {
    Started game;
    const Frmhw& f = game.frm;
    const DisplayParts parts = splitDisplay(f);
    auto at = [&](const Sprite& s) {
        return std::find(parts.sprites.begin(), parts.sprites.end(), &s) - parts.sprites.begin();
    };
    EXPECT_EQ(at(f.Imgplayer), static_cast<long>(parts.sprites.size()) - 1);
    for (const Sprite* m : {&f.Imgvih1, &f.Imgvih2, &f.Imgvih3, &f.Imgvih4}) {
        EXPECT_LT(at(*m), at(f.Imgmover));
        for (const Sprite* under :
             {&f.Imgcandy[0], &f.Imgcandy[257], &f.Imgesine, &f.Imgkytkina, &f.Imgkytkinb})
            EXPECT_LT(at(*under), at(*m));
    }
}

TEST(DisplayDiff, ABackColourChangeRepaintsTheWholeWindow) {
    Started game;
    const DisplayParts parts = splitDisplay(game.frm);
    DisplayDiff diff(parts);
    game.frm.BackColor = colour::orange;
    std::vector<PixelBox> got;
    EXPECT_TRUE(diff.collect(got));
    EXPECT_NE(std::find(got.begin(), got.end(), PixelBox{0, 0, kClientWidth, kClientHeight}),
              got.end());
    // The new colour is now the one painted: the next frames repaint only what changes.
    got.clear();
    EXPECT_FALSE(diff.collect(got));
    EXPECT_TRUE(got.empty());
    game.frm.Imgvih1.left += 30;
    EXPECT_FALSE(diff.collect(got));
    EXPECT_EQ(got.size(), 1u);
}

// The boxes a moving sprite gives, exactly: a step that overlaps its old place is one box over
// both places, a jump is two boxes, so that neither repaints the stretch between far places.
TEST(DisplayDiff, ASpriteGivesOneBoxForAStepAndTwoForAJump) {
    using Boxes = std::vector<PixelBox>;
    struct Case {
        const char* what;
        std::function<void(Sprite&)> change;
        bool before, after;  // which of the old and new place the answer holds, as separate boxes
        bool unitedBox;      // the answer is the one box uniting both
    };
    const Case cases[] = {
        {"a step right", [](Sprite& s) { s.left += 30; }, false, false, true},
        {"a step up and left", [](Sprite& s) { s.left -= 15, s.top -= 45; }, false, false, true},
        {"a jump across the board", [](Sprite& s) { s.left += 6000; }, true, true, false},
        {"a jump to the touching place", [](Sprite& s) { s.left += s.width; }, true, true, false},
        {"hidden", [](Sprite& s) { s.visible = false; }, true, false, false},
        {"another picture in place", [](Sprite& s) { s.picture = {}; }, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Started game;
        const DisplayParts parts = splitDisplay(game.frm);
        DisplayDiff diff(parts);
        Sprite& monster = game.frm.Imgvih2;
        ASSERT_TRUE(monster.visible);
        const PixelBox before = spriteBox(monster);
        c.change(monster);
        const PixelBox after = spriteBox(monster);
        Boxes expected;
        if (c.unitedBox) expected.push_back(united(before, after));
        if (c.before) expected.push_back(before);
        if (c.after) expected.push_back(after);
        Boxes got;
        EXPECT_FALSE(diff.collect(got));
        EXPECT_EQ(got, expected);
    }
}

TEST(PixelBox, ABoxWithASideOfNoLengthIsEmptyAndMeetsNothing) {
    const PixelBox board{0, 0, kClientWidth, kClientHeight};
    struct Case {
        PixelBox box;
        bool empty;
    };
    const Case cases[] = {
        {{10, 10, 5, 5}, false}, {{10, 10, 1, 1}, false}, {{10, 10, 0, 5}, true},
        {{10, 10, 5, 0}, true},  {{10, 10, -3, 5}, true}, {{10, 10, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.width << " x " << c.box.height);
        EXPECT_EQ(c.box.empty(), c.empty);
        EXPECT_EQ(c.box.intersects(board), !c.empty);
        EXPECT_EQ(board.intersects(c.box), !c.empty);
    }
}

// A twip rectangle covers every pixel it reaches into, by one twip or by fifteen, on either side
// of the origin.
TEST(PixelBox, ATwipBoxHoldsEveryPixelItTouches) {
    struct Case {
        int left, top, width, height;
        PixelBox box;
    };
    const Case cases[] = {
        {0, 0, 15, 15, {0, 0, 1, 1}},       {0, 0, 16, 16, {0, 0, 2, 2}},
        {14, 0, 2, 15, {0, 0, 2, 1}},       {15, 30, 15, 15, {1, 2, 1, 1}},
        {-1, 0, 1, 15, {-1, 0, 1, 1}},      {-14, 0, 14, 15, {-1, 0, 1, 1}},
        {-16, -15, 17, 15, {-2, -1, 3, 1}}, {-30, 0, 15, 15, {-2, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.left << ", " << c.top << " " << c.width << " x " << c.height);
        EXPECT_EQ(twipBox(c.left, c.top, c.width, c.height), c.box);
    }
}

// Boxes that only share an edge do not meet: a repaint of one leaves the other alone.
TEST(PixelBox, BoxesMeetOnlyWhereTheyShareAPixel) {
    const PixelBox a{0, 0, 5, 5};
    struct Case {
        PixelBox other;
        bool meets;
    };
    const Case cases[] = {
        {{0, 5, 5, 5}, false},  {{5, 0, 5, 5}, false}, {{0, -5, 5, 5}, false},
        {{-5, 0, 5, 5}, false}, {{0, 4, 5, 5}, true},  {{4, 4, 5, 5}, true},
        {{-4, -4, 5, 5}, true}, {{1, 1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.other.x << ", " << c.other.y);
        EXPECT_EQ(a.intersects(c.other), c.meets);
        EXPECT_EQ(c.other.intersects(a), c.meets);
    }
}

// The view paints the walls, banner and legend once into a cache and never looks at them again;
// this holds only if no rule of the game ever touches them. Play many games with a busy player.
TEST(DisplayDiff, FixedObjectsNeverChangeThroughManyGames) {
    SeededRandom random{2024};
    Frmhw frm{random};
    const DisplayParts parts = splitDisplay(frm);
    auto look = [&] {
        Look l;
        for (const Line* x : parts.fixedLines)
            l.numbers.insert(l.numbers.end(), {x->x1, x->y1, x->x2, x->y2, x->visible, x->width});
        for (const Sprite* s : parts.fixedSprites)
            l.numbers.insert(l.numbers.end(),
                             {s->left, s->top, s->visible, static_cast<int>(s->picture.art())});
        for (const Label* x : parts.fixedLabels) {
            l.numbers.push_back(x->visible);
            l.captions.push_back(x->caption);
        }
        return l;
    };
    const Look atLoad = look();
    ASSERT_FALSE(parts.fixedLines.empty());
    ASSERT_FALSE(parts.fixedSprites.empty());
    ASSERT_FALSE(parts.fixedLabels.empty());

    SeededRandom keys{99};
    const int arrows[] = {37, 38, 39, 40};
    int games = 0;
    for (int step = 0; step < 40'000 && games < 6; ++step) {
        if (frm.Cmdnew.visible) {
            frm.Cmdnew_Click();
            ++games;
        }
        if (frm.Cmdstart.visible) frm.Cmdstart_Click();
        const double r = keys.next();
        if (r < 0.05) frm.Pic1_KeyDown(arrows[static_cast<int>(keys.next() * 4)], 0);
        if (r > 0.9995) frm.Pic1_KeyDown(key::f12, 0);  // pause, resumed by the next one
        if (r > 0.999 && r <= 0.9995 && frm.Cmdquit.visible) frm.Cmdquit_Click();
        frm.advance(30);
        if (step % 500 == 0) {
            ASSERT_EQ(look(), atLoad) << "at step " << step;
        }
    }
    EXPECT_EQ(look(), atLoad);
}

}  // namespace
}  // namespace spookwick
