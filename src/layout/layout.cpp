// The window's layout (Frmhw::buildLayout): every display object's place, size, colours, font, text
// and first state.

#include <array>
#include <type_traits>

#include "board/board.h"
#include "core/display_objects.h"
#include "core/effects.h"
#include "core/frmhw.h"
#include "core/timer_table.h"
#include "layout/banner.h"

namespace spookwick {

namespace {

constexpr Rgb kDigitColour[7] = {colour::white,   colour::red,   colour::yellow, colour::cyan,
                                 colour::magenta, colour::green, colour::white};

constexpr const char* kObjectNames[9] = {"Gun",         "Knife",        "Candle",
                                         "Flash light", "Fan",          "Candy Bowl",
                                         "Dog",         "Energy Drink", "Spot light"};

// The digit the legend shows for object `object` against monster `monster`: the table of effects,
// numbered as the legend's key, in every cell but one. The legend has always shown the Dog killing
// the balloon, where the Dog only slows it down; the window keeps the digit it has always shown.
constexpr int legendCellDigit(int object, int monster) {
    if (object == kDog && monster == 1) return static_cast<int>(Effect::Kill);
    return static_cast<int>(effectOf(object, monster));
}

constexpr double kDefaultPoints = 8.25;  // the window's default font: "Arial" 8.25

struct Loader {
    std::uint16_t nextId = 1;
    Picture load(Art art) { return Picture(nextId++, art); }
};

void place(Sprite& s, int left, int top, bool visible) {
    s.left = left;
    s.top = top;
    s.visible = visible;
}

Label label(const char* caption, LabelStyle style) {
    Label l;
    l.caption = caption;
    l.style = style;
    return l;
}

LabelStyle box(int left, int top, int width, int height, Rgb fore, const char* font, double points,
               bool bold, Align align, Rgb back = colour::black) {
    return LabelStyle{left, top, width, height, fore, back, font, points, bold, align};
}

Line line(int x1, int y1, int x2, int y2, bool visible, Rgb c, int width) {
    return Line{x1, y1, x2, y2, visible, c, width};
}

// Every sprite loads its own picture, in the registry's order, which numbers the handles. The
// hidden picture holders and the legend's pictures are the sources of every other look; the maze
// sprites hidden at load have their pictures replaced before they are first shown.
void loadPictures(Frmhw& f) {
    Loader pictures;
    forEachDisplayEntry([&](const auto& entry) {
        forEachItem(f.*entry.member, [&](auto& item) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(item)>, Sprite>)
                item.picture = pictures.load(entry.art);
        });
    });
}

// The legend's heads of the monster columns and pictures of the object rows.
void placeLegendPictures(Frmhw& f) {
    Sprite* heads[] = {&f.Imgpallo1, &f.Imgkurp1, &f.Imgpiraatti1, &f.Imghaamu1};
    for (int c = 0; c < 4; ++c) place(*heads[c], 15840 + 600 * c, 840, true);
    Sprite* rows[] = {&f.Imgase,  &f.Imgpuuk, &f.Imgkynt, &f.Imgtask,
                      &f.Imgtuul, &f.Imgkark, &f.Imgkoir, &f.Imgener};
    for (int i = 0; i < 8; ++i) place(*rows[i], 15240, 1440 + 600 * i, true);
}

// The boy, the monsters in the pen, the offer, the mover, the candies and the two switches.
void placeMazeSprites(Frmhw& f) {
    place(f.Imgplayer, board::kPlayerStart.x, board::kPlayerStart.y, false);
    Sprite* monsters[] = {&f.Imgvih1, &f.Imgvih2, &f.Imgvih3, &f.Imgvih4};
    for (int m = 0; m < 4; ++m)
        place(*monsters[m], board::kPenSpots[m].x, board::kPenSpots[m].y, false);
    place(f.Imgesine, board::kCentreSpot.x, board::kCentreSpot.y, false);
    place(f.Imgmover, 14160, 6720, false);
    for (int i = 0; i < board::kCandies; ++i) {
        const board::Point p = board::candyPlaces()[i];
        place(f.Imgcandy[i], p.x, p.y, false);
    }
    place(f.Imgkytkina, board::kLeftSwitch.x, board::kLeftSwitch.y, true);
    place(f.Imgkytkinb, board::kRightSwitch.x, board::kRightSwitch.y, true);
}

// Line1: the walls, the title banner and the legend's grid, all orange.
void layWallsBannerAndGrid(Frmhw& f) {
    for (const board::Wall& w : board::kWalls)
        f.Line1[w.line] = line(w.x1, w.y1, w.x2, w.y2, true, colour::orange, 5);
    for (int i = 0; i < 54; ++i) {
        const Segment& s = kTitleBanner[i];
        f.Line1[78 + i] = line(s.x1, s.y1, s.x2, s.y2, true, colour::orange, 5);
    }
    int g = 132;
    for (int x = 15720; x <= 18120; x += 600)
        f.Line1[g++] = line(x, 1320, x, 6720, true, colour::orange, 5);
    for (int y = 1320; y <= 6720; y += 600)
        f.Line1[g++] = line(15720, y, 18120, y, true, colour::orange, 5);
}

// The Spot light's beams (four fans hanging from y 4080 to y 4440), the legend's Spot light, the
// weak markers over the monster columns and the objects' countdown bars.
void layBeamsMarkersAndBars(Frmhw& f) {
    const int fanTops[4] = {2040, 2640, 11640, 12240};
    const int fanEnds[4][3] = {
        {2160, 2040, 1920}, {2760, 2520, 2640}, {11760, 11520, 11640}, {12360, 12120, 12240}};
    for (int fan = 0; fan < 4; ++fan)
        for (int k = 0; k < 3; ++k)
            f.Line2[3 * fan + k] =
                line(fanTops[fan], 4080, fanEnds[fan][k], 4440, false, colour::yellow, 8);
    f.Line3[0] = line(15420, 6240, 15540, 6600, true, colour::yellow, 8);
    f.Line3[1] = line(15420, 6240, 15300, 6600, true, colour::yellow, 8);
    f.Line3[2] = line(15420, 6240, 15420, 6600, true, colour::yellow, 8);
    for (int c = 0; c < 4; ++c)
        f.Line5[c] = line(15840 + 600 * c, 720, 16200 + 600 * c, 720, false, colour::magenta, 5);
    for (int i = 0; i < 9; ++i)
        f.Linetime[i] = line(board::kBarStart, 1800 + 600 * i, board::kBarFull, 1800 + 600 * i,
                             false, colour::green, 5);
}

// The version, the countdown digit, "Game over!", the status row and the pause labels.
void layStatusLabels(Frmhw& f) {
    using colour::orange;
    f.Lblver =
        label("Ver. 1.01", box(12600, 960, 1575, 255, orange, "Arial", 12, true, Align::Left));
    f.Lblver.visible = true;
    f.Lblready = label(
        "3", box(6960, 5160, 375, 495, colour::green, "Arial Black", 15.75, true, Align::Centre));
    f.Lblgameover = label("Game over!", box(5760, 4680, 2775, 375, colour::yellow, "Arial Black",
                                            14.25, true, Align::Centre));
    f.Lblscore1 =
        label("Score:", box(2640, 8880, 1215, 375, orange, "Arial Black", 12, true, Align::Right));
    f.Lblscore2 =
        label(" 0", box(3840, 8880, 1575, 375, orange, "Arial Black", 12, true, Align::Left));
    f.Lbllives1 =
        label("Lives:", box(5880, 8880, 1215, 375, orange, "Arial Black", 12, true, Align::Right));
    f.Lbllives2 =
        label(" 3", box(7080, 8880, 1575, 375, orange, "Arial Black", 12, true, Align::Left));
    f.Lblhigh1 = label("Hi-Score:",
                       box(9120, 8880, 1215, 375, orange, "Arial Black", 12, true, Align::Left));
    f.Lblhigh2 =
        label(" 0", box(10320, 8880, 1575, 375, orange, "Arial Black", 12, true, Align::Left));
    f.Lblpause2 = label("Paused!", box(14160, 8400, 1335, 375, colour::defaultText, "Arial Black",
                                       14.25, true, Align::Left, orange));
    f.Lblpause = label("PAUSE = F12",
                       box(16200, 8400, 1935, 375, orange, "Arial Black", 12, true, Align::Centre));
}

// The legend's heading, the objects' names, the digit in each cell and the key to the digits.
void layLegendLabels(Frmhw& f) {
    f.Lblobjects = label("Objects:", box(15720, 120, 2415, 375, colour::defaultText, "Arial Black",
                                         12, true, Align::Centre, colour::orange));
    f.Lblobjects.visible = true;
    for (int i = 0; i < 9; ++i) {
        f.Lblots[i] = label(kObjectNames[i], box(14160, 1560 + 600 * i, 975, 255, colour::lightGrey,
                                                 "Arial", kDefaultPoints, false, Align::Right));
        f.Lblots[i].visible = true;
    }
    for (int r = 0; r < kObjects; ++r) {
        for (int c = 0; c < 4; ++c) {
            const int digit = legendCellDigit(r + 1, c + 1);
            Label& l = f.Lblnum1[4 * r + c];
            l = label("", box(15840 + 600 * c, 1440 + 600 * r, 375, 375, kDigitColour[digit],
                              "Arial Black", 12, true, Align::Centre));
            l.caption = std::to_string(digit);
            l.visible = true;
        }
    }
    const char* keyTexts[6] = {
        "1 = Kills",        "2 = Kills when it's weeker", "3 = Slows down",
        "4 = Makes weeker", "5 = Makes player faster",    "6 = No any action"};
    Label* keys[6] = {&f.Lbltaul1, &f.Lbltaul2, &f.Lbltaul3, &f.Lbltaul4, &f.Lbltaul5, &f.Lbltaul6};
    for (int k = 0; k < 6; ++k) {
        *keys[k] = label(keyTexts[k], box(15720, 6840 + 240 * k, 2415, 255, kDigitColour[k + 1],
                                          "Arial", kDefaultPoints, false, Align::Left));
        keys[k]->visible = true;
    }
}

// The three buttons and the key target.
void layButtons(Frmhw& f) {
    f.Cmdstart = Button{"&Start", true, 5760, 4680, 2775, 495, colour::green};
    f.Cmdnew = Button{"&New game", false, 12120, 8880, 1215, 435, colour::yellow};
    f.Cmdquit = Button{"&Quit", false, 13440, 8880, 615, 255, colour::magenta};
    f.Pic1 = KeyTarget{false, 15840, 8520, 255, 255};
}

// The timers, as the timer table gives them: only the noise timer runs from the start.
void setTimers(Frmhw& f) {
    for (int slot = 0; slot < Scheduler::kTimers; ++slot) {
        const TimerRow& row = kTimerTable[static_cast<std::size_t>(slot)];
        f.timerAt(slot) = Timer{row.interval, row.startsEnabled};
    }
}

}  // namespace

void Frmhw::buildLayout() {
    loadPictures(*this);
    placeLegendPictures(*this);
    placeMazeSprites(*this);
    layWallsBannerAndGrid(*this);
    layBeamsMarkersAndBars(*this);
    layStatusLabels(*this);
    layLegendLabels(*this);
    layButtons(*this);
    setTimers(*this);
}

}  // namespace spookwick
