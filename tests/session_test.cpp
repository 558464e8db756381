// The game session both front-ends drive, in virtual time and with no window: the catch-up after a
// stall, the wake delays, the sounds picked for the cues and mute, the order of the button
// changes, pausing while the player is away, and the walk over what a repaint draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "frontend/controls.h"
#include "frontend/session.h"
#include "kit/player_bot.h"
#include "vocab/key_codes.h"

namespace spookwick {
namespace {

// A session on the front-end's real clock, which the test moves by hand.
struct Live {
    GameSession session{11};
    Frmhw& frm = session.model();
    std::int64_t real = 0;

    const SessionOutput& click(Command c, std::int64_t after = 10) {
        real += after;
        return session.click(c, real);
    }
    const SessionOutput& key(int code, std::int64_t after = 10) {
        real += after;
        return session.key({code, 0, false}, real);
    }
    // Sleeps as long as the session asked, then wakes; false when it asked for no wake.
    bool wakeWhenAsked() {
        const std::int64_t delay = session.output().wakeDelay;
        if (delay < 0) return false;
        real += delay;
        session.wake(real);
        return true;
    }
    // Wakes as asked until `done` holds, at most `wakes` times.
    void wakeUntil(const std::function<bool()>& done, int wakes = 2000) {
        for (int i = 0; i < wakes && !done(); ++i) ASSERT_TRUE(wakeWhenAsked());
        ASSERT_TRUE(done());
    }
    void startPlay() {
        click(Command::Start);
        wakeUntil([&] { return session.playing(); });
    }
};

TEST(GameSession, AStallIsCaughtUpOnlyToTheBoundAndPlayRunsOnFromThere) {
    Live g;
    g.startPlay();
    const std::int64_t game = g.frm.now();
    const std::int64_t nextVisible = g.frm.nextVisibleTick();
    ASSERT_GT(nextVisible, game);
    // Five seconds without a wake (a debugger, a suspended laptop).
    g.real += 5000;
    g.session.wake(g.real);
    EXPECT_LE(g.frm.now(), nextVisible + GameClock::kStallBound);
    EXPECT_GE(g.frm.now(), nextVisible);
    EXPECT_EQ(g.session.dropped(), g.real - g.frm.now());
    // From there the game follows the wall clock again, dropping nothing more.
    const std::int64_t dropped = g.session.dropped();
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(g.wakeWhenAsked());
    EXPECT_EQ(g.session.dropped(), dropped);
    EXPECT_EQ(g.frm.now(), g.real - dropped);
    // A key or a click between two wakes first brings the game up to the wall clock.
    g.key(key::f12, 20);
    EXPECT_EQ(g.frm.now(), g.real - dropped);
    // So does every other event: looking away and back, the sound button.
    g.session.away(Away::Window, g.real += 25);
    EXPECT_EQ(g.frm.now(), g.real - dropped);
    g.session.back(Away::Window, g.real += 25);
    EXPECT_EQ(g.frm.now(), g.real - dropped);
    g.session.mute(g.real += 25);
    EXPECT_EQ(g.frm.now(), g.real - dropped);
    g.click(Command::Quit, 15);
    EXPECT_EQ(g.frm.now(), g.real - dropped);
}

TEST(GameSession, AsksToWakeForTheNextVisibleTickAndSleepsWhenNoneIsPending) {
    Live g;
    // The title screen: only the noise timer runs.
    EXPECT_EQ(g.session.output().wakeDelay, -1);
    const SessionOutput& out = g.click(Command::Start);
    EXPECT_EQ(out.wakeDelay, g.frm.nextVisibleTick() - g.frm.now());
    EXPECT_GT(out.wakeDelay, 0);
    // A front-end that arms its timer after painting counts from then.
    EXPECT_EQ(g.session.wakeDelay(g.real + 4), out.wakeDelay - 4);
    EXPECT_EQ(g.session.wakeDelay(g.real + out.wakeDelay + 50), 0);
    // A late wake asks for the rest of the way to the tick after, on the same wall clock.
    g.real += out.wakeDelay + 7;
    g.session.wake(g.real);
    EXPECT_EQ(g.session.output().wakeDelay, g.frm.nextVisibleTick() - g.frm.now());
    g.wakeUntil([&] { return g.session.playing(); });
    // Paused: nothing visible is pending, the front-end sleeps.
    EXPECT_EQ(g.key(key::f12).wakeDelay, -1);
    EXPECT_GE(g.key(key::f12).wakeDelay, 0);
}

TEST(GameSession, ManualClockIgnoresTheWallClockAndNeverAsksToWake) {
    GameSession session(11, GameSession::Clock::Manual);
    session.click(Command::Start, 100'000);
    EXPECT_EQ(session.model().now(), 0);
    EXPECT_EQ(session.output().wakeDelay, -1);
    session.model().advance(3000);
    EXPECT_TRUE(session.refresh().boxes.size() > 0);
    EXPECT_TRUE(session.playing());
    session.wake(900'000);
    EXPECT_EQ(session.model().now(), 3000);
}

bool same(const CueSound& a, const CueSound& b) {
    return a.sound == b.sound && a.group == b.group && a.silenceFirst == b.silenceFirst;
}

// The sounds are the picker's for every cue heard, in the cues' order; muted or without an
// output, the cues are still named but no sound is picked, and the candy blips alternate over
// what is heard.
TEST(GameSession, PicksASoundForEveryCueHeardAndNoneWhileMuted) {
    Live g;
    CueSoundPicker reference;
    long heard = 0, unheard = 0, candiesMuted = 0, candiesHeard = 0, pauses = 0;
    auto check = [&](const SessionOutput& out, bool expectHeard) {
        const std::vector<Cue>& cues = g.session.cues();
        if (!expectHeard) {
            EXPECT_TRUE(out.sounds.empty());
            unheard += static_cast<long>(cues.size());
            candiesMuted += std::count(cues.begin(), cues.end(), Cue::Candy);
            return;
        }
        ASSERT_EQ(out.sounds.size(), cues.size());
        for (std::size_t i = 0; i < cues.size(); ++i) {
            EXPECT_TRUE(same(out.sounds[i], reference.pick(cues[i]))) << cueName(cues[i]);
            if (cues[i] == Cue::Candy) ++candiesHeard;
            EXPECT_EQ(out.sounds[i].silenceFirst, cues[i] == Cue::Pause);
            if (cues[i] == Cue::Pause) ++pauses;
        }
        heard += static_cast<long>(cues.size());
    };
    // No output yet: the countdown is named but not heard.
    check(g.click(Command::Start), false);
    EXPECT_FALSE(g.session.cues().empty());
    g.session.setSoundOutput(true);
    // A player plays on; the sound goes off after the fifth candy heard and on again after the
    // first candy unheard, so that the blips heard after it show whether the unheard one moved
    // the alternation on.
    testkit::PlayerBot player(3, testkit::Temperament::skilled());
    bool heardNow = true;
    for (int i = 0; i < 3000; ++i) {
        if ((heardNow && candiesMuted == 0 && candiesHeard >= 5) ||
            (!heardNow && candiesMuted % 2 == 1)) {
            EXPECT_EQ(g.session.toggleMute(), heardNow);
            heardNow = !g.session.muted();
        }
        if (i % 200 == 100 && g.session.playing()) {
            check(g.key(key::f12), heardNow);  // pause, silent but for its click, and resume
            check(g.key(key::f12), heardNow);
        }
        const testkit::Action a = player.next(g.frm);
        using Kind = testkit::Action::Kind;
        switch (a.kind) {
            case Kind::Wait: {
                // Wake as the session asks until the wait is over.
                const std::int64_t until = g.real + a.value;
                while (g.session.output().wakeDelay >= 0 &&
                       g.real + g.session.output().wakeDelay <= until) {
                    ASSERT_TRUE(g.wakeWhenAsked());
                    check(g.session.output(), heardNow);
                }
                g.real = until;
                check(g.session.wake(g.real), heardNow);
                break;
            }
            case Kind::Key: check(g.key(a.value, 0), heardNow); break;
            case Kind::Start: check(g.click(Command::Start, 0), heardNow); break;
            case Kind::Quit: check(g.click(Command::Quit, 0), heardNow); break;
            case Kind::NewGame: check(g.click(Command::NewGame, 0), heardNow); break;
        }
    }
    EXPECT_TRUE(heardNow);
    EXPECT_GT(candiesHeard, 10);
    EXPECT_GT(candiesMuted, 0);
    EXPECT_GT(pauses, 0);
    EXPECT_GT(unheard, 0);
    EXPECT_EQ(g.session.cuesSoFar(), heard + unheard);
}

std::vector<std::pair<Command, bool>> changes(const SessionOutput& out) {
    std::vector<std::pair<Command, bool>> v;
    for (const ButtonChange& c : out.buttons) v.emplace_back(c.which, c.visible);
    return v;
}

TEST(GameSession, ButtonsAreShownBeforeOthersAreHidden) {
    using V = std::vector<std::pair<Command, bool>>;
    Live g;
    // The first answers hold every button, the shown one first, each with its caption.
    EXPECT_EQ(changes(g.session.output()),
              (V{{Command::Start, true}, {Command::Quit, false}, {Command::NewGame, false}}));
    for (const ButtonChange& c : g.session.output().buttons) EXPECT_TRUE(c.captionChanged);
    // Start hides and Quit shows: Quit comes first although it stands later.
    EXPECT_EQ(changes(g.click(Command::Start)),
              (V{{Command::Quit, true}, {Command::Start, false}}));
    // An event that changes no button changes none.
    g.wakeWhenAsked();
    EXPECT_TRUE(g.session.output().buttons.empty());
    // A hidden button is not clicked.
    EXPECT_TRUE(g.click(Command::NewGame).buttons.empty());
    EXPECT_EQ(changes(g.click(Command::Quit)),
              (V{{Command::NewGame, true}, {Command::Quit, false}}));
    for (const ButtonChange& c : g.session.output().buttons) EXPECT_FALSE(c.captionChanged);
    // A caption changed by the model is answered alone, on a button that stays shown.
    g.frm.Cmdnew.caption = "&Again";
    const SessionOutput& out = g.session.refresh(g.real);
    ASSERT_EQ(out.buttons.size(), 1u);
    EXPECT_EQ(out.buttons[0].which, Command::NewGame);
    EXPECT_TRUE(out.buttons[0].visible);
    EXPECT_TRUE(out.buttons[0].captionChanged);
    EXPECT_EQ(changes(g.click(Command::NewGame)),
              (V{{Command::Start, true}, {Command::NewGame, false}}));
}

// The moments of a game a player can press a key in, reached through the session in virtual time.
enum class Moment { Title, Countdown, Play, Paused, Dying, Respawned, Over };

const char* momentName(Moment m) {
    constexpr const char* names[] = {"title", "countdown", "play", "paused",
                                     "dying", "respawned", "over"};
    return names[static_cast<int>(m)];
}

// Half a second into the countdown, and the rest of each moment where a player meets it.
void reach(Live& g, Moment m) {
    if (m == Moment::Title) return;
    g.click(Command::Start);
    if (m == Moment::Countdown) {
        g.session.wake(g.real += 500);
        return;
    }
    g.wakeUntil([&] { return g.session.playing(); });
    switch (m) {
        case Moment::Paused: g.key(key::f12); break;
        case Moment::Dying:
        case Moment::Respawned:
            g.frm.pelaajakuolema();
            g.session.refresh(g.real);
            if (m == Moment::Respawned) g.wakeUntil([&] { return g.session.playing(); });
            break;
        case Moment::Over: g.click(Command::Quit); break;
        default: break;
    }
}

bool respawnPicture(const Frmhw& f) { return f.Imgplayer.picture == f.Imgpelaaja4.picture; }

// What each control and a few plain keys do at each moment, decided once for both front-ends.
TEST(GameSession, TheKeyPolicyActsOnEachKeyAtEachMoment) {
    using M = Moment;
    using P = Phase;
    constexpr int alt = key::altKey, ctrl = key::ctrlKey;
    struct Case {
        M moment;
        KeyPress press;
        P after;           // the phase after the key
        unsigned actions;  // what the front-end is asked to do
        bool platformToo;
        bool muteFlips = false;
    };
    const int S = key::letter('S'), Q = key::letter('Q'), N = key::letter('N'),
              Pk = key::letter('P'), Mk = key::letter('M'), A = key::letter('A');
    const Case cases[] = {
        // Pausing: F12, P and Pause, in play and while paused; a held pause key pauses once.
        {M::Play, {key::f12}, P::Paused, 0, false},
        {M::Play, {Pk}, P::Paused, 0, false},
        {M::Play, {Pk, key::shiftKey}, P::Paused, 0, false},
        {M::Play, {key::pause}, P::Paused, 0, false},
        {M::Paused, {Pk}, P::Play, 0, false},
        {M::Play, {key::f12, 0, true}, P::Play, 0, false},
        {M::Play, {Pk, 0, true}, P::Play, 0, false},
        {M::Play, {Pk, ctrl}, P::Play, 0, true},  // Ctrl+P is the platform's (print)
        {M::Countdown, {key::f12}, P::Countdown, 0, false},
        {M::Dying, {Pk}, P::Dying, 0, false},
        // The sound, full screen and help answer the front-end, at any moment, once per press.
        {M::Title, {Mk}, P::Title, kMuteChanged | kStopSounds, false, true},
        {M::Play, {Mk}, P::Play, kMuteChanged | kStopSounds, false, true},
        {M::Play, {Mk, 0, true}, P::Play, 0, false},
        {M::Play, {Mk, ctrl}, P::Play, 0, true},
        {M::Countdown, {key::f11}, P::Countdown, kToggleFullScreen, false},
        {M::Over, {key::f11, key::shiftKey}, P::Over, kToggleFullScreen, false},
        {M::Play, {key::f11, 0, true}, P::Play, 0, false},
        {M::Play, {key::f1}, P::Paused, kOpenHelp, false},
        {M::Title, {key::f1}, P::Title, kOpenHelp, false},
        {M::Play, {key::f11 - 1}, P::Play, 0, true},  // F10: the platform's too
        // The access keys click their buttons, where shown.
        {M::Title, {S, alt}, P::Countdown, 0, false},
        {M::Title, {S, alt | key::shiftKey}, P::Countdown, 0, false},
        {M::Title, {S, alt | ctrl}, P::Title, 0, true},
        {M::Title, {S}, P::Title, 0, true},
        {M::Play, {Q, alt}, P::Over, 0, false},
        {M::Countdown, {Q, alt}, P::Over, 0, false},
        {M::Over, {N, alt}, P::Title, 0, false},
        {M::Play, {N, alt}, P::Play, 0, false},
        {M::Over, {S, alt, true}, P::Over, 0, false},
        {M::Play, {A, alt}, P::Play, 0, true},  // no access key: the platform's too
        // The keys of the platform's buttons are the platform's only while no game runs.
        {M::Title, {key::space}, P::Title, 0, true},
        {M::Over, {key::enter}, P::Over, 0, true},
        {M::Title, {key::tab}, P::Title, 0, true},
        {M::Play, {key::space}, P::Play, 0, false},
        {M::Play, {key::enter}, P::Play, 0, false},
        {M::Countdown, {key::enter}, P::Countdown, 0, false},
        {M::Paused, {key::tab}, P::Paused, 0, false},
        {M::Play, {key::left, 0, true}, P::Play, 0, false},
        {M::Play, {A}, P::Play, 0, true},  // a key for the model and the platform
    };
    for (const Case& c : cases) {
        Live g;
        g.session.setHasHelp(true);
        reach(g, c.moment);
        const bool mutedBefore = g.session.muted();
        g.real += 10;
        const SessionOutput& out = g.session.key(c.press, g.real);
        SCOPED_TRACE(testing::Message()
                     << momentName(c.moment) << ", key " << c.press.code << " shift "
                     << c.press.shift << " repeat " << c.press.repeat);
        EXPECT_EQ(out.phase, c.after) << phaseName(out.phase);
        EXPECT_EQ(out.actions, c.actions);
        EXPECT_EQ(out.platformToo, c.platformToo);
        EXPECT_EQ(g.session.muted() != mutedBefore, c.muteFlips);
        EXPECT_EQ(out.gameHasFocus, g.frm.Cmdquit.visible);
    }
    // A front-end with no help of its own (the page) leaves F1 to its platform, and no pause.
    Live g;
    reach(g, Moment::Play);
    const SessionOutput& out = g.session.key({key::f1}, g.real += 10);
    EXPECT_EQ(out.actions, 0u);
    EXPECT_TRUE(out.platformToo);
    EXPECT_EQ(out.phase, Phase::Play);
}

// Every key reaches the model after its own action, so every key ends the respawn picture; the
// repeat of a control does nothing at all.
TEST(GameSession, EveryKeyEndsTheRespawnPicture) {
    const KeyPress keys[] = {
        {key::letter('M')}, {key::f11},   {key::f1},          {key::letter('S'), key::altKey},
        {key::tab},         {key::space}, {key::letter('A')}, {key::escape},
        {key::left}};
    for (const KeyPress& k : keys) {
        Live g;
        g.session.setHasHelp(true);
        reach(g, Moment::Respawned);
        ASSERT_TRUE(respawnPicture(g.frm));
        g.session.key({k.code, k.shift, true}, g.real += 10);
        const Control* control = controlFor(k.code, k.shift);
        if (control != nullptr && control->action != KeyAction::Steer) {
            EXPECT_TRUE(respawnPicture(g.frm)) << "the repeat of control " << k.code;
        }
        g.session.key(k, g.real += 10);
        EXPECT_FALSE(respawnPicture(g.frm)) << "key " << k.code;
    }
}

// Away at a moment with no pause to take: the pause waits for the first tick of play, and coming
// back first calls it off. `how` is the way the player looks away: the window or F1's help.
TEST(GameSession, APauseAskedForAtTheWrongMomentWaitsForTheGame) {
    for (bool viaHelp : {false, true}) {
        for (Moment m : {Moment::Countdown, Moment::Dying}) {
            SCOPED_TRACE(testing::Message() << momentName(m) << (viaHelp ? ", help" : ", window"));
            auto lookAway = [&](Live& g) {
                if (viaHelp) {
                    EXPECT_EQ(g.session.key({key::f1}, g.real += 10).actions, kOpenHelp);
                } else {
                    g.session.away(Away::Window, g.real += 10);
                }
            };
            auto comeBack = [&](Live& g) {
                if (viaHelp) {
                    EXPECT_EQ(g.session.key({key::f1}, g.real += 10).actions, kCloseHelp);
                } else {
                    g.session.back(Away::Window, g.real += 10);
                }
            };
            {
                // Left alone: paused at the very tick play becomes possible, and for good.
                Live g;
                g.session.setHasHelp(true);
                reach(g, m);
                lookAway(g);
                EXPECT_TRUE(g.session.pauseWaiting());
                EXPECT_EQ(g.session.phase(),
                          m == Moment::Countdown ? Phase::Countdown : Phase::Dying);
                g.wakeUntil([&] {
                    return g.session.phase() != Phase::Countdown &&
                           g.session.phase() != Phase::Dying;
                });
                EXPECT_EQ(g.session.phase(), Phase::Paused);
                EXPECT_FALSE(g.session.pauseWaiting());
                // Not a step of play was taken: the boy stands on his start spot.
                EXPECT_EQ(g.frm.Imgplayer.left, 6960);
                EXPECT_EQ(g.frm.Imgplayer.top, 7080);
                const int lives = g.frm.gs.lives;
                // Two minutes on, nothing has moved and no life was lost.
                for (int i = 0; i < 120; ++i) g.session.wake(g.real += 1000);
                EXPECT_EQ(g.session.phase(), Phase::Paused);
                EXPECT_EQ(g.frm.gs.lives, lives);
                // Back: still paused; F12 resumes.
                comeBack(g);
                EXPECT_EQ(g.session.phase(), Phase::Paused);
                EXPECT_EQ(g.key(key::f12).phase, Phase::Play);
            }
            {
                // Back before play could begin: no pause is taken.
                Live g;
                g.session.setHasHelp(true);
                reach(g, m);
                lookAway(g);
                comeBack(g);
                EXPECT_FALSE(g.session.pauseWaiting());
                g.wakeUntil([&] { return g.session.playing(); });
                for (int i = 0; i < 20; ++i) g.wakeWhenAsked();
                EXPECT_EQ(g.session.phase(), Phase::Play);
            }
        }
    }
}

TEST(GameSession, AwayPausesAGameInPlayAtOnceAndNothingElse) {
    Live g;
    g.session.away(Away::Window, g.real += 10);  // the title screen
    EXPECT_FALSE(g.session.pauseWaiting());
    g.click(Command::Start);
    EXPECT_EQ(g.session.phase(), Phase::Countdown);  // no pause waits for a game begun while away
    g.wakeUntil([&] { return g.session.playing(); });
    g.session.back(Away::Window, g.real += 10);
    const SessionOutput& out = g.session.away(Away::Window, g.real += 10);
    EXPECT_EQ(out.phase, Phase::Paused);
    EXPECT_TRUE(std::find(g.session.cues().begin(), g.session.cues().end(), Cue::Pause) !=
                g.session.cues().end());
    EXPECT_FALSE(out.boxes.empty());
    // Away again, or back: a paused game stays paused.
    g.session.away(Away::Help, g.real += 10);
    g.session.back(Away::Help, g.real += 10);
    g.session.back(Away::Window, g.real += 10);
    EXPECT_EQ(g.session.phase(), Phase::Paused);
    // A game that ends while a pause waits leaves nothing waiting for the next one.
    g.key(key::f12);
    g.frm.pelaajakuolema();
    g.frm.gs.lives = 0;
    g.session.away(Away::Window, g.real += 10);
    EXPECT_TRUE(g.session.pauseWaiting());
    g.click(Command::Quit);
    EXPECT_FALSE(g.session.pauseWaiting());
    g.click(Command::NewGame);
    g.click(Command::Start);
    g.wakeUntil([&] { return g.session.playing(); });
    EXPECT_EQ(g.session.phase(), Phase::Play);
}

// A pause asked for while away, with the model's clock moved by hand: taken at the next refresh.
TEST(GameSession, AManualClockTakesAWaitingPauseAtTheNextRefresh) {
    GameSession session(3, GameSession::Clock::Manual);
    session.click(Command::Start, 0);
    session.away(Away::Window, 0);
    session.model().advance(3000);
    EXPECT_EQ(session.refresh().phase, Phase::Paused);
}

// What a screen reader is told over one game: each moment once, when it happens, the score at a
// calm pace, and only the figures the board shows.
TEST(GameSession, AScreenReaderHearsEachMomentOnceAndTheScoreCalmly) {
    Live g;
    std::vector<std::string> said;
    auto listen = [&](const SessionOutput& out) {
        said.insert(said.end(), out.speech.announcements.begin(), out.speech.announcements.end());
    };
    using Figures = std::array<std::string, Speech::kFigures>;
    EXPECT_EQ(g.session.output().speech.figures, (Figures{"", "", ""}));  // the title shows none
    listen(g.click(Command::Start));
    while (g.session.phase() == Phase::Countdown) {
        ASSERT_TRUE(g.wakeWhenAsked());
        listen(g.session.output());
    }
    EXPECT_EQ(said, (std::vector<std::string>{"3", "2", "1", "Go!"}));
    EXPECT_EQ(g.session.output().speech.figures, (Figures{"Score: 0", "Lives: 3", ""}));
    said.clear();
    // Points come faster than the pace: the score is said once a pace at most, and not at all
    // while it stands still.
    g.frm.Tmr5.enabled = g.frm.Tmr7.enabled = false;  // no monster comes out to catch the boy
    const std::int64_t begun = g.frm.now();
    for (int i = 1; i <= 120; ++i) {
        if (i % 3 == 0) {
            g.frm.gs.score = static_cast<std::int16_t>(10 * i / 3);
            g.frm.Lblscore2.caption = " " + std::to_string(10 * i / 3);
        }
        listen(g.session.wake(g.real += 100));
    }
    const std::int64_t spent = g.frm.now() - begun;
    ASSERT_GT(spent, 2 * GameSession::kScorePace);
    EXPECT_LE(static_cast<std::int64_t>(said.size()), spent / GameSession::kScorePace + 1);
    EXPECT_GE(said.size(), 2u);
    for (const std::string& s : said) EXPECT_EQ(s.rfind("Score: ", 0), 0u) << s;
    // The last score is said once the pace allows, then nothing while nothing changes.
    const bool lastSaid = said.back() == "Score: 400";
    said.clear();
    for (int i = 0; i < 60; ++i) listen(g.session.wake(g.real += 100));
    EXPECT_EQ(said, lastSaid ? std::vector<std::string>{} : std::vector<std::string>{"Score: 400"});
    said.clear();
    for (int i = 0; i < 60; ++i) listen(g.session.wake(g.real += 100));
    EXPECT_TRUE(said.empty());
    // Pause and resume, a life lost, game over with a new hi-score.
    listen(g.key(key::f12));
    listen(g.key(key::f12));
    g.frm.pelaajakuolema();
    listen(g.session.refresh(g.real));
    listen(g.click(Command::Quit));
    EXPECT_EQ(said,
              (std::vector<std::string>{"Paused! Score: 400", "Resumed", "Life lost. Lives: 2",
                                        "Game over! Score: 400", "New hi-score: 400"}));
    EXPECT_EQ(g.session.output().speech.figures[Speech::kHiscore], "Hi-Score: 400");
    // Nothing more until something happens.
    said.clear();
    listen(g.session.wake(g.real += 1000));
    listen(g.click(Command::NewGame));
    EXPECT_TRUE(said.empty());
}

// The walk a repaint draws with: every shown changing object that touches a changed box, lines
// first, then sprites, then labels; nothing hidden and nothing elsewhere.
TEST(GameSession, TheWalkDrawsWhatTouchesTheChangedBoxesInDrawingOrder) {
    GameSession session(5, GameSession::Clock::Manual);
    Frmhw& frm = session.model();
    session.click(Command::Start, 0);
    frm.advance(3000);
    session.refresh();
    frm.Imgvih3.left += 30;  // a monster steps over candies
    frm.Lblscore2.caption = " 7";
    frm.Imgcandy[5].visible = false;
    const SessionOutput& out = session.refresh();
    ASSERT_FALSE(out.backChanged);
    std::vector<const void*> drawn;
    std::vector<int> kinds;  // 0 line, 1 sprite, 2 label
    forEachChangingObject(
        session.parts(), [&](const PixelBox& b) { return touchesAny(out.boxes, b); },
        [&](const auto& object) {
            using Object = std::remove_cvref_t<decltype(object)>;
            EXPECT_TRUE(object.visible);
            drawn.push_back(&object);
            kinds.push_back(std::is_same_v<Object, Line>     ? 0
                            : std::is_same_v<Object, Sprite> ? 1
                                                             : 2);
        });
    auto has = [&](const void* o) {
        return std::find(drawn.begin(), drawn.end(), o) != drawn.end();
    };
    EXPECT_TRUE(has(&frm.Imgvih3));
    EXPECT_TRUE(has(&frm.Lblscore2));
    EXPECT_FALSE(has(&frm.Imgcandy[5]));  // hidden: its box is only restored
    EXPECT_FALSE(has(&frm.Imgplayer));    // far from every box
    EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
    // Each candy the monster stands on is drawn under it.
    const PixelBox monster = spriteBox(frm.Imgvih3);
    for (const Sprite& candy : frm.Imgcandy) {
        if (candy.visible && spriteBox(candy).intersects(monster)) {
            EXPECT_TRUE(has(&candy));
            EXPECT_LT(std::find(drawn.begin(), drawn.end(), &candy),
                      std::find(drawn.begin(), drawn.end(), &frm.Imgvih3));
        }
    }
}

}  // namespace
}  // namespace spookwick
