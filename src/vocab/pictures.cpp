// The game's pictures, drawn as text maps: one character per pixel, one string per row, 25 x 25.
// Every map uses the palette below; '.' is the black background. Some pictures are a drawing
// seen through a look (dimmed, checkered, dotted) rather than a drawing of their own.

#include "vocab/pictures.h"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace spookwick {
namespace {

using Rows = std::array<std::string_view, kArtSize>;

// One palette entry: the character a map uses for a pixel and the colour it stands for, as
// 0xAARRGGBB. A character that is not in the palette stops the build through the map checks
// further down.
struct Ink {
    char key;
    std::uint32_t argb;
};

// Opaque black, with the alpha byte at FF. It is the colour of '.' in the pictures, of the pixels
// a look masks out and of the empty picture for Art::None. decode compares against it to tell
// background from drawing, so no other ink should share this value.
constexpr std::uint32_t kBlack = 0xFF000000;

// clang-format off
constexpr Ink kPalette[] = {
    {'.', kBlack},
    {'W', 0xFFFFFFFF},  // white
    {'w', 0xFFCCCCD4},  // light grey
    {'g', 0xFF9094A0},  // grey
    {'G', 0xFF5C6068},  // dark grey
    {'d', 0xFF2C2C34},  // charcoal
    {'L', 0xFFFFF4A8},  // pale yellow
    {'Y', 0xFFFFDC28},  // yellow
    {'y', 0xFFC89600},  // amber
    {'P', 0xFFFFB048},  // light orange
    {'O', 0xFFFF8000},  // orange
    {'o', 0xFFB04C00},  // dark orange
    {'R', 0xFFE42828},  // red
    {'r', 0xFF8C1414},  // dark red
    {'p', 0xFFFF8CB8},  // pink
    {'N', 0xFF38C038},  // green
    {'n', 0xFF1C7020},  // dark green
    {'B', 0xFF3C74F0},  // blue
    {'C', 0xFF50E0F0},  // cyan
    {'M', 0xFFD040E0},  // magenta
    {'U', 0xFFD49C64},  // tan
    {'T', 0xFF9A6030},  // brown
    {'t', 0xFF5A3818},  // dark brown
};

// The boy standing, and crouching and squashed flat as a monster gets him.
constexpr Rows kBoy = {
    ".........................",
    ".........ttttttt.........",
    "........tTTTTTTTt........",
    "........TYYYYYYYT........",
    "........YYdYYYdYY........",
    "........YYdYYYdYY........",
    "........yYYYYYYYy........",
    "........yYYrrrYYy........",
    ".........yYYYYYy.........",
    "...........yyy...........",
    "......nNNNNNNNNNNNn......",
    ".....nNNNNNNNNNNNNNn.....",
    "....nNN.NNNNNNNNN.NNn....",
    "....nNN.NNNNNNNNN.NNn....",
    "....nNN.NNNNNNNNN.NNn....",
    "....YYy.nNNNNNNNn.yYY....",
    "........GGGGGGGGG........",
    "........ggggggggg........",
    "........gggg.gggg........",
    "........gggG.Gggg........",
    "........gggG.Gggg........",
    "........gggG.Gggg........",
    ".......WWWWW.WWWWW.......",
    ".......wWWWW.WWWWw.......",
    ".........................",
};

// Shown as Pelaaja2. The drawing fills rows 11 to 23, and its shoes stand on rows 22 and 23 just
// as in kBoy. With both pictures at the same position the boy therefore sinks where he stands;
// moving the shoes to other rows would make him hop when the picture changes.
constexpr Rows kBoyCrouched = {
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........ttttttt.........",
    "........tTTTTTTTt........",
    "........TYdYYYdYT........",
    "........yYYYYYYYy........",
    ".........yYrrrYy.........",
    "......nNNNNNNNNNNNn......",
    ".....YnNNNNNNNNNNNnY.....",
    ".....yYnNNNNNNNNNnYy.....",
    "......GGGGGGGGGGGGG......",
    ".....ggggggg.ggggggg.....",
    ".....gggggG...Gggggg.....",
    "....WWWWWW.....WWWWWW....",
    "....wWWWWW.....WWWWWw....",
    ".........................",
};

// Shown as Pelaaja3. Only rows 18 to 23 carry ink, and the shoes end on row 23 like those of the
// other two maps, so the three share one ground line. What he loses in height goes into width: the
// arms reach from column 2 to column 22.
constexpr Rows kBoyFlat = {
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".......ttTTTTTTTtt.......",
    "......yYdYYYYYYYdYy......",
    "......yYYYYrrrYYYYy......",
    "..YYnNNNNNNNNNNNNNNNnYY..",
    "....GgggggggggggggggG....",
    "...WWWWWWW.....WWWWWWW...",
    ".........................",
};

// The balloon, smiling on its string.
constexpr Rows kBalloon = {
    ".........................",
    ".........PPPPPOO.........",
    "........PPPPPPOOO........",
    ".......PWWPPPOOOOO.......",
    "......PPWPPPOOOOOOO......",
    "......PPPPOOOOOOOOO......",
    ".....PPPPddOOOddOOOO.....",
    ".....PPPOddOOOddOOOO.....",
    ".....PPPOOOOOOOOOOOo.....",
    ".....PPOOOOOOOOOOOoo.....",
    ".....POOdOOOOOOOdOoo.....",
    ".....OOOOdrrrrrdOOoo.....",
    "......OOOOdddddOOOo......",
    "......OOOOOOOOOOOoo......",
    ".......OOOOOOOOOoo.......",
    "........OOOOOoooo........",
    ".........OOOoooo.........",
    "...........ooo...........",
    "............w............",
    "...........w.............",
    "...........w.............",
    "............w............",
    ".............w...........",
    ".............w...........",
    ".........................",
};

// The pumpkin lantern, lit from inside, and squashed.
constexpr Rows kPumpkin = {
    ".........................",
    "..............Nn.........",
    ".............Nn..........",
    "............Nn...........",
    "...........NN............",
    "...........Nnn...........",
    "........PPPPPPPPP........",
    "......PoPPoPPPoPOoO......",
    "....PPoPPPoPPPoOOOoOO....",
    "...PPPoPPoPOOOOoOOoOOO...",
    "..PPPoPyOoOOOOOoOyOoOOO..",
    "..PPPoYLYoOOOOOoYLYoOOO..",
    ".PPPoYYLYYOOOOOYYLYYoOOO.",
    ".PPPoPOOOoOOyOOoOOOOoOOO.",
    ".PPPoOOOOoOYYYOoOOOOoOOO.",
    ".POOoOOOOoOOOOOoOOOOoOOo.",
    ".OOOYOOOOoOOOOOoOOOOYooo.",
    "..OOYYYYOYYYYYYYOYYYYoo..",
    "..OOOYYYYYLYOYLYYYYYooo..",
    "...OOOoYYyyyOyyyYYoooo...",
    "....OOoOOOoOOOoOOoooo....",
    "......OoOOoOooooooo......",
    "........OOooooooo........",
    ".........................",
    ".........................",
};

// Shown as Kurp3. It has a map of its own because squashing changes the shape, whereas Kurp2 is
// the whole pumpkin seen through the checkered look. It keeps the full width of 23 pixels, columns
// 1 to 23, but only rows 16 to 23 in height.
constexpr Rows kPumpkinFlat = {
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    "...........NNn...........",
    "..........PPPPP..........",
    "....PPoPPoPPPPPoOOoOO....",
    "..OOOYLYOoOOOOOoOYLYOOO..",
    ".OOOYOOOoOOOOOOOoOOOYOOO.",
    ".OOOoYYYOYYYOYYYOYYYoOOO.",
    "..OOOoOOOoOOOOOoOOOoOOO..",
    "....ooooooooooooooooo....",
    ".........................",
};

// The skull and crossbones, whole, smaller and squashed.
constexpr Rows kSkull = {
    ".........................",
    ".........WWWWWww.........",
    ".......WWWWWWWWWWw.......",
    "......WWWWWWWWWWWww......",
    ".....WWWWWWWWWWWWWww.....",
    ".....WWWWWWWWWWWWWww.....",
    ".....WW....WWW....ww.....",
    ".....WW....WWW....ww.....",
    ".....WW....WWW....ww.....",
    "......WW..WW.WW..ww......",
    "......WWWWW...WWWww......",
    ".......WWWWWWWWWww.......",
    "........W.W.W.W.w........",
    "........WWWWWWWww........",
    "...W.................W...",
    "...WWW.............WWW...",
    "...wwWWW.........WWWww...",
    ".....wwwWW.....WWwww.....",
    "........wwWWWWWww........",
    "..........WW.ww..........",
    "........WWwwwwwWW........",
    "...W..WWww.....wwWW..W...",
    "...WWWww.........wwWWW...",
    "...wwW.............Www...",
    ".....w.............w.....",
};

// Shown as Piraatti2. It is drawn by hand and not scaled, since leaving out rows of kSkull would
// break the eyes and teeth. It fills rows 5 to 21 and columns 5 to 19, which is centred on the
// middle pixel at row 13, column 12. The eyes are '.', so they are plain background.
constexpr Rows kSkullSmall = {
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    "..........WWWww..........",
    "........WWWWWWWww........",
    "........WWWWWWWww........",
    "........W..WWW..w........",
    "........W..WWW..w........",
    ".........WWW.WWw.........",
    ".........WWWWWww.........",
    ".........W.W.W.w.........",
    "..........WWWww..........",
    ".....W.............W.....",
    ".....WWW.........WWW.....",
    ".....wwWWWW...WWWWww.....",
    ".......wwwwWWWwwww.......",
    ".....W..WWWwwwWWW..W.....",
    ".....WWWwww...wwwWWW.....",
    ".....wwW.........Www.....",
    ".......w.........w.......",
    ".........................",
    ".........................",
    ".........................",
};

// Shown as Piraatti3. The ink lies on rows 18 to 23, with one blank row below as in the other
// squashed maps, and the bones spread from column 1 to column 23.
constexpr Rows kSkullFlat = {
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........WWWWWww.........",
    ".......WWWWWWWWWww.......",
    "......WW...W.W...ww......",
    ".WW.....W.W.W.W.w.....ww.",
    "..WWWWWWWWWWWWWWWWWWWww..",
    ".WW...................ww.",
    ".........................",
};

// The ghost, whole, smaller and squashed.
constexpr Rows kGhost = {
    ".........................",
    ".........WWWWWww.........",
    ".......WWWWWWWWWww.......",
    "......WWWWWWWWWWWww......",
    ".....WWWWWWWWWWWWWww.....",
    ".....WWW..WWWWW..Www.....",
    ".....WWW..WWWWW..Www.....",
    ".W...WWW..WWWWW..Www...w.",
    ".WW..WWWWWWWWWWWWWww..ww.",
    ".WW..WWWWWWWWWWWWWww..ww.",
    ".WWWWWWWWWW...WWWWWwwwww.",
    "..WWWWWWWW.....WWWwwwww..",
    ".....WWWWW.....WWWww.....",
    ".....WWWWWW...WWWWww.....",
    ".....WWWWWWWWWWWWWww.....",
    ".....WWWWWWWWWWWWWww.....",
    ".....WWWWWWWWWWWWWww.....",
    ".....WWWWWWWWWWWWWww.....",
    ".....WW.WWW.W.WWW.ww.....",
    "........WWw...WWw........",
    "........WWw...WWw........",
    "........WWw...WWw........",
    ".......WWWw...WWWw.......",
    ".......wwww...wwww.......",
    ".........................",
};

// Shown as Piraatti2's counterpart for the ghost, Haamu2. It fills rows 5 to 18 and columns 5 to
// 19, so five blank rows lie above it and six below. An even number of inked rows cannot sit
// exactly in the middle of 25.
constexpr Rows kGhostSmall = {
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    "..........WWWww..........",
    ".........WWWWWww.........",
    "........WWWWWWWww........",
    ".....W..WW.WWW.ww..w.....",
    ".....WW.WW.WWW.ww.ww.....",
    ".....WWWWWWW.WWwwwww.....",
    "......WWWWW...Wwwww......",
    "........WWWW.WWww........",
    "........WWWWWWWww........",
    "........WWWWWWWww........",
    "........W.WWW.Www........",
    "..........Ww.Ww..........",
    "..........Ww.Ww..........",
    ".........WWw.WWw.........",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
};

// Shown as Haamu3. Five inked rows, 19 to 23, keep the open mouth and the eyes as gaps of '.',
// which is what makes the flat shape still read as the ghost.
constexpr Rows kGhostFlat = {
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........WWWWWww.........",
    ".......WW..WWW..ww.......",
    "..WWWWWWWWW...WWWWWwwww..",
    ".....WWWWWWWWWWWWWww.....",
    "...WWWW...........wwww...",
    ".........................",
};

// The wall switch, lever down and lever up.
constexpr Rows kSwitchDown = {
    ".........................",
    "......wwwwwwwwwwwww......",
    "......wgggggGgggggG......",
    "......wggggGdGggggG......",
    "......wgggggGgggggG......",
    "......wgggggggggggG......",
    "......wgggggggggggG......",
    "......wggGGGGGGGggG......",
    "......wggGdddddwggG......",
    "......wggGdddddwggG......",
    "......wggGdddddwggG......",
    "......wggGdddddwggG......",
    "......wggGdWwgdwggG......",
    "......wggGdWwgdwggG......",
    "......wggGdWwgdwggG......",
    "......wggGdWwgdwggG......",
    "......wggGdWwgdwggG......",
    "......wggwwWwgwwggG......",
    "......wgggWWWWwgggG......",
    "......wgggwwwwGgggG......",
    "......wgggggGgggggG......",
    "......wggggGdGggggG......",
    "......wgggggGgggggG......",
    "......wGGGGGGGGGGGG......",
    ".........................",
};

// Shown as Kytkin2, while the lever-down map is Kytkin1. Plate, edges and screws match kSwitchDown
// pixel for pixel, and only the slot and lever differ: the knob is on rows 5 and 6 here and on
// rows 18 and 19 there. A change to the plate has to be made in both maps, or the switch would
// seem to shift when thrown.
constexpr Rows kSwitchUp = {
    ".........................",
    "......wwwwwwwwwwwww......",
    "......wgggggGgggggG......",
    "......wggggGdGggggG......",
    "......wgggggGgggggG......",
    "......wgggWWWWwgggG......",
    "......wgggwwwwGgggG......",
    "......wggGGWwgGGggG......",
    "......wggGdWwgdwggG......",
    "......wggGdWwgdwggG......",
    "......wggGdWwgdwggG......",
    "......wggGdWwgdwggG......",
    "......wggGdWwgdwggG......",
    "......wggGdddddwggG......",
    "......wggGdddddwggG......",
    "......wggGdddddwggG......",
    "......wggGdddddwggG......",
    "......wggwwwwwwwggG......",
    "......wgggggggggggG......",
    "......wgggggggggggG......",
    "......wgggggGgggggG......",
    "......wggggGdGggggG......",
    "......wgggggGgggggG......",
    "......wGGGGGGGGGGGG......",
    ".........................",
};

// The objects on offer.
constexpr Rows kRevolver = {
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    "...dG....................",
    "....Gg...................",
    ".....GGGGGGG..........G..",
    "....GwwwwwwGwwwwwwwwwwwG.",
    "....GgGggGgGgggggggggggG.",
    "....GgGggGgGGGGGGGGGGGGG.",
    "....GgGggGgGGGGGGGGGGd...",
    "....GgGggGgG.............",
    "....GGGGGGGGG............",
    "....tUTTtww.G............",
    "....tUTTt.w.G............",
    "...tUTTt.GGG.............",
    "...tUTTt.................",
    "..tUTTTt.................",
    "..tUTTt..................",
    ".tUTTTt..................",
    ".tTTTTt..................",
    ".........................",
    ".........................",
    ".........................",
};

// Shown as Puuk. The tip starts on row 0, so unlike most of the maps around it this one has no
// blank row at the top, and a picture drawn directly above will touch it.
constexpr Rows kKnife = {
    "....................g....",
    "...................g.....",
    "..................gw.....",
    ".................gww.....",
    "................gwww.....",
    "...............gwwww.....",
    "..............gwwwww.....",
    ".............gwwwwwW.....",
    "............gwwwwwW......",
    "...........gwwwwwW.......",
    ".......Y..gwwwwwW........",
    ".......yYgwwwwwW.........",
    "........yYwwwwW..........",
    "........UyYwwW...........",
    ".......UTTyYW............",
    "......UTTTTyY............",
    ".....UTTLTt.yY...........",
    "....UTTTTt...............",
    "...UTTLTt................",
    "..GTTTTt.................",
    "..GGTTt..................",
    "...GGt...................",
    "....G....................",
    ".........................",
    ".........................",
};

// Shown as Kynt. The wick on rows 7 and 8 is charcoal, 'd', and not '.', because '.' is the
// background itself and would leave a gap between flame and candle.
constexpr Rows kCandle = {
    ".........................",
    "............O............",
    "............O............",
    "...........OYO...........",
    "...........OLO...........",
    "..........OYWYO..........",
    "..........OYWYO..........",
    "...........OdO...........",
    "............d............",
    ".........LLLLLLw.........",
    ".........wWLwwwg.........",
    ".........wWLwwwg.........",
    ".........wLLwwwg.........",
    ".........wWwwwwg.........",
    ".........wWwwwwg.........",
    ".........wWwwwwg.........",
    ".........wWwwwwg.........",
    ".........wWwwwwg.........",
    ".........wWwwwwg.........",
    ".........wWwwwwg.........",
    ".........wWwwwwg.........",
    ".....YYYYYyyyyyyyyyy.....",
    "....yyyyyyyyyyyyyyyyy....",
    "......ooooooooooooo......",
    ".........................",
};

// Shown as Task. Palette colours are fully opaque, so the beam cannot fade by transparency. It
// thins out instead: the inks to the right alternate with '.', shifted by one pixel from row to
// row, and the cone widens to rows 4 to 20.
constexpr Rows kTorch = {
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    "......................Y..",
    ".....................Y.Y.",
    "..................Y.Y.Y..",
    ".................YYY.Y.Y.",
    "............wwwwLYY.Y.Y..",
    ".....GG.....wwwwLYYY.Y.Y.",
    ".GPPPPPPPPPPwwwwLLL.L.L..",
    ".GRRRRRRRRRRggggLLLL.L.L.",
    ".GRRRRRRRRRRggggLLL.L.L..",
    ".GrrrrrrrrrrggggLLLL.L.L.",
    ".GrrrrrrrrrrggggLLL.L.L..",
    "............GGGGLYYY.Y.Y.",
    "............GGGGLYY.Y.Y..",
    ".................YYY.Y.Y.",
    "..................Y.Y.Y..",
    ".....................Y.Y.",
    "......................Y..",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
};

// Shown as Tuul. The red hub on column 12, rows 8 to 10, is the point the four sails turn around,
// and the stick below continues from it. The top sail reaches row 0, so there is no blank margin
// above.
constexpr Rows kPinwheel = {
    "............w............",
    "..........wwW............",
    ".........wwwW....w.......",
    ".......wwwwWW...ww.......",
    ".....wwwwwwWW...www......",
    "......wwwwWWW..wwww......",
    "........wwwWW.wwwwww.....",
    ".........wwWW.wwwwwww....",
    "...........wRwWWWWWww....",
    "...wWWWWWWWrRrWWWWWWWw...",
    "....wwWWWWwwrw...........",
    "....wwwwwww.Www..........",
    ".....wwwww..WWwww........",
    "......wwww..WWwwww.......",
    "......www...WWwwwwww.....",
    ".......w....WWwwww.......",
    ".......w....Wwww.........",
    "............Www..........",
    "............wt...........",
    "............Tt...........",
    "............Tt...........",
    "............Tt...........",
    "............Tt...........",
    "............Tt...........",
    ".........................",
};

// Shown as Kark. The blue, cyan and magenta inks appear in this map alone. Taking one of them out
// of kPalette as unused would therefore fail the map check because of this drawing.
constexpr Rows kBowl = {
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........WCCMWNN.........",
    ".......NRRYYppCCOO.......",
    "......NWRRYWppCWOOM......",
    ".....NNNNNNNNNNNNNNN.....",
    "....NWNNNWNNNWNNNWNNN....",
    "....RRNNBBMMOOCCppYYR....",
    "...WRRNWBBMWOOCWppYWRR...",
    "...CYYNNMMCCYYNNMMCCYY...",
    ".LLLLLLLLLLLLLLLLLLLLLLL.",
    ".LLLLLLYYYYYYYYYYYYyyyyy.",
    "..LLLLLYYYYYYYYYYYYyyyy..",
    "..LLLLLYYYYYYYYYYYYyyyy..",
    "...LLLLYYYYYYYYYYYYyyy...",
    ".....LLYYYYYYYYYYYYy.....",
    "........yyyyyyyyy........",
    ".........yyyyyyy.........",
    "........YYYYYYYYy........",
    ".........................",
};

// Shown as Koir. The head is mirrored about column 12 except for the eyes on row 10, where both
// white glints sit on the left of their pupils. An edit on one side needs its twin on the other.
constexpr Rows kDog = {
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    "...tt.....TTTTT.....tt...",
    "..ttt...TTTTTTTTT...ttt..",
    "..tttt.TTTTTTTTTTT.tttt..",
    ".ttttt.TTTTTTTTTTT.ttttt.",
    ".tttttTTTTTTTTTTTTTttttt.",
    ".tttttTTTTTTTTTTTTTttttt.",
    ".tttttTTWdTTTTTWdTTttttt.",
    ".tttttTTddTTTTTddTTttttt.",
    ".tttttTTTTTTTTTTTTTttttt.",
    ".tttttTTTTTUUUTTTTTttttt.",
    ".ttttTTTTUdddddUTTTTtttt.",
    "..tttTTTUUUdddUUUTTTttt..",
    "..ttt.TUUUUUdUUUUUT.ttt..",
    "......TUUUddUddUUUT......",
    "......TUUUUpRpUUUUT......",
    ".......TUUUpppUUUT.......",
    "........TUUUpUUUT........",
    "..........TTTTT..........",
    ".........................",
    ".........................",
    ".........................",
};

// Shown as Ener. The white bolt runs across rows 7 to 16, and the pink stripe on column 9 is the
// shine on the can, which the bolt covers on its last two rows.
constexpr Rows kCan = {
    ".........................",
    ".........ggggggg.........",
    ".......gwwwGGGwwwg.......",
    ".......GgggggggggG.......",
    ".......rRpRRRRRRrr.......",
    ".......wWWWWWWWWww.......",
    ".......rRpRRRRRRrr.......",
    ".......rRpRRRWWWrr.......",
    ".......rRpRRWWWRrr.......",
    ".......rRpRWWWRRrr.......",
    ".......rRpWWWWWWrr.......",
    ".......rRpRRWWWRrr.......",
    ".......rRpRWWWRRrr.......",
    ".......rRpWWWRRRrr.......",
    ".......rRpWWRRRRrr.......",
    ".......rRWWRRRRRrr.......",
    ".......rRWRRRRRRrr.......",
    ".......rRpRRRRRRrr.......",
    ".......rRpRRRRRRrr.......",
    ".......wWWWWWWWWww.......",
    ".......rRpRRRRRRrr.......",
    ".......GgggggggggG.......",
    "........Ggggggggg........",
    ".........GGGGGGG.........",
    ".........................",
};

// A candy in the maze.
constexpr Rows kCandy = {
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    "............O............",
    "...........OYO...........",
    "..........OLYYO..........",
    ".........OLWYYYO.........",
    "........OYYYYYYYO........",
    ".........OYYYYOO.........",
    "..........OYOOO..........",
    "...........OYO...........",
    "............O............",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
    ".........................",
};

// The window icon: a full moon.
constexpr Rows kMoon = {
    ".........................",
    "..........yYyYy..........",
    ".......GYyYYYYYLYL.......",
    "......GYyYYYYYLYLYL......",
    "....gGYyYYYYYLYLLLYLY....",
    "....GgyYYYYYLYLLLLLYL....",
    "...GgyYYYYYYYLLLLLLLYL...",
    "..GgGYYYYYyYLYLLLLLLLYY..",
    "..gGYyYYYyYyYLLLLLLLYLY..",
    "..GgyYYYyYyYLYLLLLLYLYY..",
    ".GgGYyYYYyYyYLYLLLYLYLYY.",
    ".gGgyYYYYYyYYYLYLYLYLYYY.",
    ".GgGYyYYYYYYYYYLYLYYYYYy.",
    ".gGgGYYYYYYYYYyYyYYYYYYY.",
    ".GgGgyYYYYYYYyYyYyYYYYYy.",
    "..GgGgyYYYyYYYyYyYYYYYy..",
    "..gGgGYyYyYyYyYyYyYYYyY..",
    "..GgGgGYyYyYYYyYyYYYyYG..",
    "...GgGgGYyYYYYYYYYYyYG...",
    "....GgGgGYyYyYyYyYyYG....",
    "....gGgGgGgGYyYyYygGg....",
    "......GgGgGgGgGgGgG......",
    ".......GgGgGgGgGgG.......",
    "..........GgGgG..........",
    ".........................",
};

// The window icon drawn again for the small sizes a desktop shows it at, each on its own pixel
// grid: lit from the upper right, amber rim on the lit side, grey limb in the shadow, a few craters.
// '.' is transparent here.
constexpr std::string_view kMoon16[] = {
    "................",
    ".....yyyyyy.....",
    "...yyYYYYYYyy...",
    "..yYYYYYYYLLYy..",
    "..GYYYYYYYYLLy..",
    ".GgYYyyYYYYYLYy.",
    ".GgYYyyYYYYYLYy.",
    ".GgYYYYYYYYYYYy.",
    ".GgYYYYYYYYYYYy.",
    ".GgYYYYYYYYYYYy.",
    ".GgYyYYYYyyYYYy.",
    "..GgYYYYYyyYYy..",
    "..GggYYYYYYYYy..",
    "...GGggYYYYyy...",
    ".....GGGGGy.....",
    "................",
};

// The 22-pixel moon. Unlike Rows, this array takes its length from the rows written, so a lost row
// would not leave an empty one to be noticed; the size assertion after kIconDrawings catches it
// instead. One blank pixel on all four sides keeps the disc off the icon's edge.
constexpr std::string_view kMoon22[] = {
    "......................",
    "........yyyyyy........",
    "......yyYYYYYYyy......",
    "....yyYYYYYYYYLLyy....",
    "...yYYYYYYYYYYYLLYy...",
    "...yYYYYYYYYYYYYLLy...",
    "..GgYYyyyYYYYYYYYLYy..",
    "..GgYYyyyYYYYYyYYLYy..",
    ".GgYYYyyyYYYYYYYYYLYy.",
    ".GgYYYYYYYYYYYYYYYYYy.",
    ".GgYYYYYYYYYYYYYYYYYy.",
    ".GgYYYYYYYYYYYYYYYYYy.",
    ".GgYYYYYYYYYYYYYYYYYy.",
    ".GgYYYYYYYYYyyyYYYYYy.",
    "..GgYYyyYYYYyyyYYYYy..",
    "..GgYYyyYYYYyyyYYYYy..",
    "...GgYYYYYYYYYYYYYy...",
    "...GggYYYYYYYYYYYYy...",
    "....GGggYYYYYYYYyy....",
    "......GGggggYYyy......",
    "........GGGGyy........",
    "......................",
};

// The 24-pixel moon, with the same margin of one blank pixel. It is only two pixels larger than
// the one above, but scaling that by 24/22 would double some rows and blur or roughen the rim, so
// it has its own map.
constexpr std::string_view kMoon24[] = {
    "........................",
    ".........yyyyyy.........",
    "......yyyYYYYYYyyy......",
    ".....yYYYYYYYYYLLYy.....",
    "....yYYYYYYYYYYYLLYy....",
    "...yYYYYYYYYYYYYYYLYy...",
    "..GgYYYyyyYYYYYYYYLLYy..",
    "..GgYYYyyyYYYYYYYYYLYy..",
    "..GgYYYyyyYYYYYyyYYLYy..",
    ".GgYYYYYYYYYYYYyyYYYLYy.",
    ".GgYYYYYYYYYYYYYYYYYYYy.",
    ".GgYYYYYYYYYYYYYYYYYYYy.",
    ".GgYYYYYYYYYYYYYYYYYYYy.",
    ".GgYYYYYYYYYYYYYYYYYYYy.",
    ".GgYYYYYYYYYYyyyYYYYYYy.",
    "..GgYYyyYYYYYyyyYYYYYy..",
    "..GgYYyyYYYYYyyyYYYYYy..",
    "..GgYYYYYYYYYYYYYYYYYy..",
    "...GgYYYYYYYYYYYYYYYy...",
    "....GggYYYYYYYYYYYYy....",
    ".....GGggYYYYYYYYyy.....",
    "......GGGgggYYYyyy......",
    ".........GGGGyy.........",
    "........................",
};
// clang-format on

// How a drawing is shown.
enum class Look : std::uint8_t {
    // The map's inks as they are.
    Plain,
    Dim,        // darker and greyer, same shape
    // Keeps 313 of the 625 pixels, the corners among them. Pallo2 and Kurp2 use it.
    Checkered,  // every other pixel black
    // Even rows only, with the dots of one such row set halfway between those of the next. Pallo3
    // uses it to look nearly gone.
    Dotted,     // one pixel in eight, in a staggered grid
};

// Ties a picture to the map it is drawn from and the look it is seen through. Several pictures can
// share one map, which is why the map is held by pointer and not by value.
struct Drawing {
    // Also the picture's slot in Gallery, so the order of the rows in kDrawings does not matter.
    Art art;
    // Points at one of the constants above, which live as long as the program, and is never null:
    // the map check follows it for each entry at compile time.
    const Rows* rows;
    Look look;
};

// One entry for each Art from Pelaaja1 to Icon, 28 in all. Pelaaja1 and Pelaaja4 share kBoy, the
// three Pallo pictures share kBalloon, and Kurp1 and Kurp2 share kPumpkin, so editing one of those
// maps changes every picture that uses it. A new Art value needs an entry here before the program
// builds again.
constexpr Drawing kDrawings[] = {
    {Art::Pelaaja1, &kBoy, Look::Plain},
    {Art::Pelaaja2, &kBoyCrouched, Look::Plain},
    {Art::Pelaaja3, &kBoyFlat, Look::Plain},
    {Art::Pelaaja4, &kBoy, Look::Dim},
    {Art::Pallo1, &kBalloon, Look::Plain},
    {Art::Pallo2, &kBalloon, Look::Checkered},
    {Art::Pallo3, &kBalloon, Look::Dotted},
    {Art::Kurp1, &kPumpkin, Look::Plain},
    {Art::Kurp2, &kPumpkin, Look::Checkered},
    {Art::Kurp3, &kPumpkinFlat, Look::Plain},
    {Art::Piraatti1, &kSkull, Look::Plain},
    {Art::Piraatti2, &kSkullSmall, Look::Plain},
    {Art::Piraatti3, &kSkullFlat, Look::Plain},
    {Art::Haamu1, &kGhost, Look::Plain},
    {Art::Haamu2, &kGhostSmall, Look::Plain},
    {Art::Haamu3, &kGhostFlat, Look::Plain},
    {Art::Kytkin1, &kSwitchDown, Look::Plain},
    {Art::Kytkin2, &kSwitchUp, Look::Plain},
    {Art::Ase, &kRevolver, Look::Plain},
    {Art::Puuk, &kKnife, Look::Plain},
    {Art::Kynt, &kCandle, Look::Plain},
    {Art::Task, &kTorch, Look::Plain},
    {Art::Tuul, &kPinwheel, Look::Plain},
    {Art::Kark, &kBowl, Look::Plain},
    {Art::Koir, &kDog, Look::Plain},
    {Art::Ener, &kCan, Look::Plain},
    {Art::Candy, &kCandy, Look::Plain},
    {Art::Icon, &kMoon, Look::Plain},
};

// Counts None as well: with 28 drawn pictures it is 29, and slot 0 of the gallery belongs to None.
// It relies on Count staying last in Art and on no value being given a number by hand.
constexpr std::size_t kArtCount = static_cast<std::size_t>(Art::Count);

// Looks a character up by walking the palette, which is short enough for that. The first match
// wins, so a character listed twice would hide its second colour. The null result serves the
// compile-time checks; decode and iconPixels use the pointer without testing it, because those
// checks have already ruled null out for the maps they read.
constexpr const Ink* findInk(char key) {
    for (const Ink& ink : kPalette) {
        if (ink.key == key) return &ink;
    }
    return nullptr;
}

// Checks one map. The type Rows fixes the number of rows, but a map written with too few still
// compiles, its last rows being empty views. Their length of 0 fails the size test here, so a
// missing row is caught along with one that is too short or too long.
constexpr bool wellFormed(const Rows& rows) {
    for (std::string_view row : rows) {
        if (row.size() != kArtSize) return false;
        for (char key : row) {
            // Upper and lower case are different inks, so a slip such as 'b' for 'B' is caught
            // here, while 'g' for 'G' is a valid shade and passes.
            if (findInk(key) == nullptr) return false;
        }
    }
    return true;
}

// Reaches the maps through kDrawings, so a map is checked only once an entry uses it, and a shared
// one such as kBalloon is simply checked again. The icon maps have a check of their own below.
constexpr bool everyMapWellFormed() {
    for (const Drawing& drawing : kDrawings) {
        if (!wellFormed(*drawing.rows)) return false;
    }
    return true;
}

// Checks that kDrawings and Art match. An art without an entry would stay a black square, and with
// two entries the later one would overwrite the earlier in the gallery. Counting starts at 1
// because None, value 0, is meant to have no drawing.
constexpr bool everyArtDrawnOnce() {
    for (std::size_t art = 1; art < kArtCount; ++art) {
        int times = 0;
        for (const Drawing& drawing : kDrawings) {
            if (static_cast<std::size_t>(drawing.art) == art) ++times;
        }
        if (times != 1) return false;
    }
    // The count above never looks at None or Count, so entries for them need a test of their own.
    // An entry for Count would be decoded into slot 29, one past the end of the gallery.
    for (const Drawing& drawing : kDrawings) {
        if (drawing.art == Art::None || drawing.art == Art::Count) return false;
    }
    return true;
}

// Later code leans on this: decode follows the result of findInk for every pixel without a null
// test.
static_assert(everyMapWellFormed(), "every map is 25 rows of 25 palette characters");
static_assert(everyArtDrawnOnce(), "every picture but None is drawn exactly once");

// Works out the colour for Look::Dim. Yellow 'Y' is 255, 220, 40. Its grey is (255*30 + 220*59 +
// 40*11) / 100 = 210, and halfway to that lie 232, 215 and 125. At 45 percent, rounded up, they
// become 105, 97 and 57, so the result is 0xFF696139.
constexpr std::uint32_t dimmed(std::uint32_t argb) {
    const std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    // The weights follow how bright each primary looks, green most and blue least. They add up to
    // 100, so the grey stays between 0 and 255 like the channels it is made from.
    const std::uint32_t grey = (r * 30 + g * 59 + b * 11) / 100;
    // Halfway to grey, then to 45% brightness; never quite black, so the shape survives.
    const auto dim = [grey](std::uint32_t c) { return ((c + grey) / 2 * 45 + 99) / 100; };
    // A channel comes out at 115 at most, from 255, so each fits its own byte and the shifted
    // parts never overlap. The alpha is set afresh and the alpha of the input is ignored.
    return 0xFF000000 | dim(r) << 16 | dim(g) << 8 | dim(b);
}

// Tells whether a look lets the pixel at x, y through. Checkered keeps x = 0, 2, 4 on row 0 and x
// = 1, 3, 5 on row 1. Dotted keeps x = 0, 4, 8 on row 0, nothing on row 1 and x = 2, 6, 10 on row
// 2: a quarter of every second row, hence one in eight.
constexpr bool shownThrough(Look look, int x, int y) {
    switch (look) {
        case Look::Checkered: return (x + y) % 2 == 0;
        case Look::Dotted: return y % 2 == 0 && (x + y) % 4 == 0;
        // These two hide nothing. They are listed by name and not left to a default, so that a
        // compiler which warns about unhandled enum values points here when a look is added.
        case Look::Plain:
        case Look::Dim: break;
    }
    return true;
}

// Turns one map and its look into colours, row by row from the top left: x = 3 on row 2 goes to
// index 2 * 25 + 3 = 53. It writes every pixel, so whatever the buffer held before does not
// matter.
void decode(const Drawing& drawing, ArtPixels& pixels) {
    for (int y = 0; y < kArtSize; ++y) {
        for (int x = 0; x < kArtSize; ++x) {
            // The row comes first and the character within it second, so y is the outer index.
            std::uint32_t argb = findInk((*drawing.rows)[y][x])->argb;
            // The mask works on picture coordinates, not on the drawing's outline, so the pattern
            // keeps its place when a map is edited. Masked pixels turn opaque black like the
            // background; they do not become transparent.
            if (!shownThrough(drawing.look, x, y)) argb = kBlack;
            // Black is left out because it is background. dimmed would hand it back unchanged in
            // any case, since its rounding adds 99 and then divides by 100, which gives 0 for a
            // channel of 0.
            if (drawing.look == Look::Dim && argb != kBlack) argb = dimmed(argb);
            pixels[y * kArtSize + x] = argb;
        }
    }
}

// Holds the finished pixels of all pictures, one slot for each Art value. Building it decodes
// every drawing once, so that asking for a picture afterwards is only an index into the array.
struct Gallery {
    std::array<ArtPixels, kArtCount> pixels;

    Gallery() {
        // Needed for None, which has no entry in kDrawings and would otherwise be left with
        // indeterminate values. The other slots are overwritten in full by the loop that follows.
        for (ArtPixels& picture : pixels) picture.fill(kBlack);
        for (const Drawing& drawing : kDrawings) {
            decode(drawing, pixels[static_cast<std::size_t>(drawing.art)]);
        }
    }
};

}  // namespace

// Returns the pixels of a picture as a reference into the gallery, so nothing is copied and
// callers can hold on to it while the program runs. The gallery is built on the first call, which
// therefore costs more than later ones; the language makes sure that this happens once even if two
// threads arrive together.
const ArtPixels& artPixels(Art art) {
    static const Gallery gallery;
    const auto index = static_cast<std::size_t>(art);
    // Art::Count, or a number cast to Art that lies beyond it, gets the black picture of None and
    // not a read past the end.
    return gallery.pixels[index < kArtCount ? index : 0];
}

namespace {

// One size of the window icon. The maps differ in their number of rows, so they cannot share the
// type Rows; size gives both the width and the number of rows behind the pointer.
struct IconDrawing {
    int size;
    const std::string_view* rows;
};

// The 25-pixel icon is kMoon itself, the same map that Art::Icon shows, so a change to it reaches
// both. The smaller three belong to the icon alone.
constexpr IconDrawing kIconDrawings[] = {
    {16, kMoon16},
    {22, kMoon22},
    {24, kMoon24},
    {kArtSize, kMoon.data()},
};

// Does for the icon maps what wellFormed does for the pictures, with each map's own size in place
// of kArtSize. It reads exactly size rows, so it notices a map that is too short but not one with
// a row too many; the row counts are asserted separately.
constexpr bool iconMapsWellFormed() {
    for (const IconDrawing& icon : kIconDrawings) {
        for (int y = 0; y < icon.size; ++y) {
            // The length is cast to int because size is one; comparing signed with unsigned would
            // draw a warning.
            if (static_cast<int>(icon.rows[y].size()) != icon.size) return false;
            for (char key : icon.rows[y]) {
                if (findInk(key) == nullptr) return false;
            }
        }
    }
    return true;
}

// Keeps this list as long as kIconSizes in the header. Only the number of entries is compared, so
// when a size changes, both lists have to be edited.
static_assert(std::size(kIconDrawings) == std::size(kIconSizes));
// Ties the row counts to the sizes written in kIconDrawings, since a bare pointer to the rows has
// lost its length. kMoon needs no such test: its type already has kArtSize rows.
static_assert(std::size(kMoon16) == 16 && std::size(kMoon22) == 22 && std::size(kMoon24) == 24);
// With this, iconPixels can use the result of findInk without testing it for null.
static_assert(iconMapsWellFormed(), "every icon map is a square of palette characters");

}  // namespace

// Builds the moon at one of the listed sizes, as colours in rows from the top left. The size must
// match exactly: 22 gives 484 pixels, while 23 gives an empty vector, as nothing is scaled. Each
// call makes a new vector that the caller owns, unlike artPixels, which shares its pixels.
std::vector<std::uint32_t> iconPixels(int size) {
    for (const IconDrawing& icon : kIconDrawings) {
        if (icon.size != size) continue;
        std::vector<std::uint32_t> pixels;
        // The cast comes before the multiplication, so the product is worked out in size_t.
        pixels.reserve(static_cast<std::size_t>(size) * size);
        for (int y = 0; y < size; ++y) {
            // '.' has to be caught before the palette is asked, because there it means opaque
            // black. Here it becomes 0, alpha included, so the desktop shows through around the
            // disc. The same kMoon fetched through artPixels has a black square behind it.
            for (char key : icon.rows[y]) pixels.push_back(key == '.' ? 0u : findInk(key)->argb);
        }
        return pixels;
    }
    // No drawing of that size. Callers can tell by the empty result, since every listed size
    // yields pixels.
    return {};
}

}  // namespace spookwick
