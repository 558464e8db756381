#pragma once
// The game window's model, Frmhw: the game state, every display object, the 22 timers and the
// random source, with the handlers and routines that make up the game, each declared under the
// file that defines it (core, maze, encounters, objects, layout). The shared session
// (src/frontend) drives it for both front-ends, which paint its display objects; a test drives
// the same surface with virtual time. Nothing here knows of Qt, the page or the wall clock.

#include <array>
#include <cstdint>

#include "core/game_state.h"
#include "core/scheduler.h"
#include "vocab/display.h"
#include "vocab/random_source.h"

namespace spookwick {

class Frmhw {
public:
    // Builds the layout and runs the window's load; virtual time 0; only Tmr1 runs.
    explicit Frmhw(RandomSource& random);
    // A copy is the same game at the same moment, with a clock of its own that runs its own timers;
    // it draws from the same random source (a test that wants the copy on a stream of its own saves
    // and restores the source around it). Not assignable: the source is a reference.
    Frmhw(const Frmhw&) = default;
    Frmhw& operator=(const Frmhw&) = delete;

    // The handlers and routines below stand under the file that defines them. The surface that
    // the view, tests and tools drive: the three clicks and the key (core/game_flow.cpp,
    // maze/player.cpp), advance() and now() (core/frmhw.cpp).

    // --- core/frmhw.cpp: the clock and the tick's timers ----------------------------------------
    void advance(int ms);  // deliver every tick due in the next ms
    std::int64_t now() const { return clock.now(); }
    // The virtual ms of the next tick that can change what is seen, or -1: the view sleeps until
    // then. Ticks it passes over change nothing and are delivered, in order, by the next advance.
    std::int64_t nextVisibleTick();
    // When the timer in `slot` of the timer table (core/timer_table.h) ticks next, as the next
    // advance would see it: -1 while it is off.
    std::int64_t nextTickOf(int slot) const;
    // The timer in `slot` of the timer table; slot k + 1 is pause-mask entry k. A slot outside the
    // table is a fault in the caller: the program stops with a message.
    Timer& timerAt(int slot);
    const Timer& timerAt(int slot) const;
    void Tmr1_Timer();  // draws a random value and throws it away
    void Tmr3_Timer();  // the game tick

    // --- core/game_flow.cpp: a game's life ------------------------------------------------------
    void Form_Load();  // paints the window black
    void Cmdstart_Click();
    void Cmdquit_Click();
    void Cmdnew_Click();
    void Tmr2_Timer();  // one step of the 3-2-1 countdown
    void uusipeli();    // game over
    void paussi();      // F12: pause or resume

    // --- maze/player.cpp: the boy ---------------------------------------------------------------
    void Pic1_KeyDown(int keyCode, int shift);  // ignored unless Pic1 is enabled
    void tarkliike1();  // the tick: where may the boy go, pickups, then everything else moves
    void pliike();      // turns and steps the boy

    // --- maze/roaming.cpp: the monsters and the mover on their way ------------------------------
    void vliike();  // steps monsters and mover, Spot light zones, slow-downs, speeds

    // --- maze/pen.cpp: the walk out of the pen --------------------------------------------------
    void Tmr7_Timer();    // lets the next monster out of the pen
    void Tmr8_Timer();    // one step of the walk out of the pen
    void vihulostulo();   // picks a monster to walk out, or steps the walk under way
    void vihulostulo1();  // one step of monster 1's walk out of the pen
    void vihulostulo2();
    void vihulostulo3();
    void vihulostulo4();

    // --- encounters/candies.cpp -----------------------------------------------------------------
    void jattikarkit();  // eats the candy under the boy and keeps 100 on the board

    // --- encounters/collisions.cpp --------------------------------------------------------------
    void tormaykset();  // mover against monsters, then boy against monsters

    // --- encounters/deaths.cpp: weakened monsters, kills, the boy caught ------------------------
    void Tmrkuolo1_Timer();  // one step of monster 1's death
    void Tmrkuolo2_Timer();
    void Tmrkuolo3_Timer();
    void Tmrkuolo4_Timer();
    void Tmrkuolo5_Timer();      // one step of the boy's death, then the check for game over
    void vihollinenheikoksi1();  // weakens monster 1: shows its weak marker
    void vihollinenheikoksi2();
    void vihollinenheikoksi3();
    void vihollinenheikoksi4();
    void viholliskuolema1();  // monster 1 dies: points, death picture, its death timer starts
    void viholliskuolema2();
    void viholliskuolema3();
    void viholliskuolema4();
    void pelaajakuolema();  // the boy is caught: a life less, keys off, his death timer starts

    // --- objects/offer.cpp: the offer cycle -----------------------------------------------------
    void Tmr4_Timer();  // shows a drawn object on the centre spot
    void Tmr5_Timer();  // waits for two equal draws to start an offer
    void Tmr6_Timer();  // withdraws an offer nobody took

    // --- objects/use.cpp: the object in use -----------------------------------------------------
    void Tmre_Timer(int index);  // one second of the object in use
    void esinekayttoon();        // puts the offered object into use
    void liikkuja();             // sends the object's mover out from a random corner
    void spotlightStart();       // a switch lights the Spot light

    // --- State ---------------------------------------------------------------------------------
    GameState gs;
    RandomSource& random;
    Rgb BackColor = colour::lightGrey;

    // Sprites on the maze.
    Sprite Imgplayer, Imgvih1, Imgvih2, Imgvih3, Imgvih4, Imgesine, Imgmover;
    std::array<Sprite, 258> Imgcandy;
    Sprite Imgkytkina, Imgkytkinb;
    // Picture holders (hidden) and the legend's pictures (shown), which are picture sources too.
    Sprite Imgpelaaja1, Imgpelaaja2, Imgpelaaja3, Imgpelaaja4;
    Sprite Imgpallo1, Imgpallo2, Imgpallo3;
    Sprite Imgkurp1, Imgkurp2, Imgkurp3;
    Sprite Imgpiraatti1, Imgpiraatti2, Imgpiraatti3;
    Sprite Imghaamu1, Imghaamu2, Imghaamu3;
    Sprite Imgkytkin1, Imgkytkin2;
    Sprite Imgase, Imgpuuk, Imgkynt, Imgtask, Imgtuul, Imgkark, Imgkoir, Imgener;

    // Labels.
    Label Lblver, Lblready, Lblgameover;
    Label Lblscore1, Lblscore2, Lbllives1, Lbllives2, Lblhigh1, Lblhigh2;
    Label Lblpause2, Lblpause, Lblobjects;
    std::array<Label, 9> Lblots;
    std::array<Label, 36> Lblnum1;
    Label Lbltaul1, Lbltaul2, Lbltaul3, Lbltaul4, Lbltaul5, Lbltaul6;

    // Lines: walls 0..77 and 147..148, title banner 78..131, legend grid 132..146.
    std::array<Line, 149> Line1;
    std::array<Line, 12> Line2;    // the Spot light's beams
    std::array<Line, 3> Line3;     // the Spot light's picture in the legend
    std::array<Line, 4> Line5;     // the weak markers
    std::array<Line, 9> Linetime;  // the objects' countdown bars

    Button Cmdstart, Cmdquit, Cmdnew;
    KeyTarget Pic1;

    Timer Tmr1, Tmr2, Tmr3, Tmr4, Tmr5, Tmr6, Tmr7, Tmr8;
    std::array<Timer, 9> Tmre;
    Timer Tmrkuolo1, Tmrkuolo2, Tmrkuolo3, Tmrkuolo4, Tmrkuolo5;

    // The best final score, kept wide: `hiscore` is a 16-bit field and stops at 32767.
    std::int32_t hiscoreWide = 0;

private:
    Scheduler clock;

    // --- core/frmhw.cpp -------------------------------------------------------------------------
    Scheduler::Timers timers() const;  // this game's timers by slot, for the clock
    void takeTick(const Scheduler::Timers& timers, int slot);
    // Lets the clock see the timers switched on or off since its last look. Every click and key
    // looks first, so that a timer the caller switched counts from now, and last, so that a timer
    // the handler switched off is known to be off: switched on again by the caller before the clock
    // moves, it ticks a fresh interval later. (Start and New game switch nothing off; their last
    // look is there so that every click and key keeps the same rule.)
    void noteTimers();
    void showScore();

    // --- core/game_flow.cpp ---------------------------------------------------------------------
    void moveToPenSpot(int monster);

    // --- maze/roaming.cpp -----------------------------------------------------------------------
    void turnAtJunction(int entity);  // a random open direction, at a junction
    void spotlightPass();             // the Spot light's zones act on the monsters in them
    void stepOn(int entity);          // one step in the entity's direction
    void showRoamers();               // the monsters' and the mover's sprites where they now are
    void setRoamingSpeeds();  // slow-down counters, and the speeds of monsters on candy places

    // --- maze/pen.cpp ---------------------------------------------------------------------------
    void monsterWalkStep(int monster);

    // --- encounters/deaths.cpp ------------------------------------------------------------------
    void monsterWeaken(int monster);
    void monsterDeath(int monster);
    void monsterDeathStep(int monster);

    // --- layout/layout.cpp ----------------------------------------------------------------------
    // Lays the window out as it stands before it loads: only Tmr1 runs, Pic1 is disabled, the
    // title, walls, switches, legend and Start button are shown, all else is hidden.
    void buildLayout();
};

}  // namespace spookwick
