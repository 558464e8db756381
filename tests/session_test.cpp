// The game session both front-ends drive, in virtual time and with no window: the catch-up after a
// stall, the wake delays, the sounds picked for the cues and mute, the order of the button
// changes, pausing while the player is away, and the walk over what a repaint draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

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
        return session.key(code, 0, real);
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

TEST(GameSession, LookingAwayPausesOnlyAGameInPlay) {
    Live g;
    g.session.pauseWhileAway(g.real += 10);  // the title screen
    EXPECT_FALSE(g.frm.Lblpause2.visible);
    g.click(Command::Start);
    EXPECT_FALSE(g.session.playing());  // the countdown
    g.session.pauseWhileAway(g.real += 10);
    EXPECT_FALSE(g.frm.Lblpause2.visible);
    g.wakeUntil([&] { return g.session.playing(); });
    const SessionOutput& out = g.session.pauseWhileAway(g.real += 10);
    EXPECT_TRUE(g.frm.Lblpause2.visible);
    EXPECT_FALSE(g.session.playing());
    EXPECT_TRUE(std::find(g.session.cues().begin(), g.session.cues().end(), Cue::Pause) !=
                g.session.cues().end());
    EXPECT_FALSE(out.boxes.empty());
    // Away again, or back: a paused game stays paused.
    g.session.pauseWhileAway(g.real += 10);
    EXPECT_TRUE(g.frm.Lblpause2.visible);
    // While the boy dies the key target takes no keys: nothing to pause.
    g.key(key::f12);
    ASSERT_TRUE(g.session.playing());
    g.frm.Pic1.enabled = false;
    g.session.pauseWhileAway(g.real += 10);
    EXPECT_FALSE(g.frm.Lblpause2.visible);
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
