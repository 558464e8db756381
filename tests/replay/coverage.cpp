/*
 * Turns successive looks at a running game into counts of what a session went through. look()
 * compares the game with the state kept from the look before and counts the differences, while
 * before() first takes such a look and then counts what the coming event is about to hit. The
 * counts of several sessions can be added with merge(), and missing() and table() walk one shared
 * list of named counts, so both report the same items under the same names.
 */
#include "replay/coverage.h"
#include "vocab/key_codes.h"

#include <algorithm>
#include <cstdio>

namespace spookwick::replay {

namespace {

// Indexed by object number minus one, so object 9 finds its name at index 8.
constexpr std::array<const char*, 9> kObjectNames{"Gun",         "Knife",        "Candle",
                                                  "Flash light", "Fan",          "Candy Bowl",
                                                  "Dog",         "Energy Drink", "Spot light"};
constexpr std::array<const char*, 4> kMonsterNames{"balloon", "pumpkin", "skull", "ghost"};

bool anyOn(const std::array<Timer, 9>& timers) {
    return std::any_of(timers.begin(), timers.end(), [](const Timer& t) { return t.enabled; });
}

// Every count with its name, in the order of the table.
template <typename F>
void forEachItem(const Coverage& c, F&& item) {
    for (int s = 0; s < kLifeStates; ++s)
        item(std::string("state: ") + lifeStateName(static_cast<LifeState>(s)),
             c.seen[static_cast<std::size_t>(s)]);
    item("state: new game", c.newGames);
    for (std::size_t k = 0; k < 9; ++k)
        item("object " + std::to_string(k + 1) + " in use (" + kObjectNames[k] + ")",
             c.objectsTaken[k]);
    for (std::size_t m = 0; m < 4; ++m)
        item("monster " + std::to_string(m + 1) + " killed (" + kMonsterNames[m] + ")",
             c.monsterDeaths[m]);
    item("boy caught", c.boyCaught);
    item("game lost with the last life", c.gamesLost);
    item("game quit", c.gamesQuit);
    item("quit in the countdown", c.quitsInCountdown);
    item("quit while paused", c.quitsWhilePaused);
    item("offer withdrawn untaken", c.offersWithdrawn);
    item("candy came back (100 left)", c.candyRefills);
    item("pause over an object's count", c.pausesOverObject);
    item("pause over a monster's death", c.pausesOverMonsterDeath);
    item("pause over a walk out of the pen", c.pausesOverPenWalk);
    item("pause over a waiting offer", c.pausesOverOffer);
    // The names come from the ladder itself, for example "skull steps 120 above 200 points".
    for (std::size_t i = 0; i < kLadderRungs.size(); ++i) {
        const LadderRung& rung = kLadderRungs[i];
        item(std::string(rung.name) + " steps " + std::to_string(rung.step) + " above " +
                 std::to_string(rung.points) + " points",
             c.speedUps[i]);
    }
}

}  // namespace

// Counts add up, but the best score takes the maximum and the first speed-up scores the minimum.
void Coverage::merge(const Coverage& o) {
    for (std::size_t i = 0; i < seen.size(); ++i) seen[i] += o.seen[i];
    for (std::size_t i = 0; i < objectsTaken.size(); ++i) objectsTaken[i] += o.objectsTaken[i];
    for (std::size_t i = 0; i < monsterDeaths.size(); ++i) monsterDeaths[i] += o.monsterDeaths[i];
    // A new single count has to be entered here as well as in forEachItem, or merging drops it
    // without an error.
    static constexpr std::array kCounts{
        &Coverage::newGames,          &Coverage::boyCaught,
        &Coverage::gamesLost,         &Coverage::gamesQuit,
        &Coverage::quitsInCountdown,  &Coverage::quitsWhilePaused,
        &Coverage::offersWithdrawn,   &Coverage::candyRefills,
        &Coverage::pausesOverObject,  &Coverage::pausesOverMonsterDeath,
        &Coverage::pausesOverPenWalk, &Coverage::pausesOverOffer};
    for (std::int64_t Coverage::*count : kCounts) this->*count += o.*count;
    bestScore = std::max(bestScore, o.bestScore);
    for (std::size_t i = 0; i < kLadderRungs.size(); ++i) {
        speedUps[i] += o.speedUps[i];
        // Zero means never reached, so it must not win the minimum: 0 merged with 450 gives 450,
        // and 450 merged with 0 stays 450.
        if (o.firstSpeedUpScore[i] != 0 &&
            (firstSpeedUpScore[i] == 0 || o.firstSpeedUpScore[i] < firstSpeedUpScore[i]))
            firstSpeedUpScore[i] = o.firstSpeedUpScore[i];
    }
}

std::vector<std::string> Coverage::missing() const {
    std::vector<std::string> out;
    forEachItem(*this, [&](const std::string& name, std::int64_t n) {
        if (n == 0) out.push_back(name);
    });
    return out;
}

std::string Coverage::table() const {
    std::string out;
    forEachItem(*this, [&](const std::string& name, std::int64_t n) {
        // snprintf cuts a longer row to 95 characters, which would also lose its newline.
        char line[96];
        std::snprintf(line, sizeof line, "  %-40s %9lld%s\n", name.c_str(),
                      static_cast<long long>(n), n == 0 ? "   <-- never" : "");
        out += line;
    });
    out += "  best score " + std::to_string(bestScore) + "\n";
    for (std::size_t i = 0; i < kLadderRungs.size(); ++i)
        if (firstSpeedUpScore[i] != 0)
            out += "  " + std::string(kLadderRungs[i].name) + "'s first step " +
                   std::to_string(kLadderRungs[i].step) + " above " +
                   std::to_string(kLadderRungs[i].points) + " points at score " +
                   std::to_string(firstSpeedUpScore[i]) + "\n";
    return out;
}

void CoverageObserver::look(const Frmhw& f) {
    const GameState& s = f.gs;
    const LifeState state = lifeState(f);
    ++c_.seen[static_cast<std::size_t>(state)];
    // The first look has nothing to compare with, so it only adds to the state counts and the best
    // score.
    if (!first_) {
        // Only a drop counts, by its size: 3 to 2 adds one, while a rise adds nothing.
        if (s.lives < last_.lives) c_.boyCaught += last_.lives - s.lives;
        for (std::size_t m = 0; m < 4; ++m)
            if (s.deathstep[m] == 1 && last_.deathstep[m] != 1) ++c_.monsterDeaths[m];
        // Counts the moment an object becomes active, or a change of number while one is active.
        // The range check keeps the index below within 0..8.
        if (s.itemactive == 1 && (last_.itemactive == 0 || s.itemno != last_.itemno) &&
            s.itemno >= 1 && s.itemno <= 9)
            ++c_.objectsTaken[static_cast<std::size_t>(s.itemno - 1)];
        const bool inGame = state == LifeState::Playing || state == LifeState::Dying;
        // The offer has gone with no object active and the game still on, so it wasn't taken.
        // Without the state test, an offer that vanished outside play would count too.
        if (offerShown_ && !f.Imgesine.visible && s.itemactive == 0 && inGame) ++c_.offersWithdrawn;
        if (s.candyroll != last_.candyroll) ++c_.candyRefills;
        // Counts once, when the label appears; a game that ends with lives left is not a loss.
        if (f.Lblgameover.visible && !gameOver_ && s.lives == 0) ++c_.gamesLost;
        for (std::size_t i = 0; i < kLadderRungs.size(); ++i) {
            const LadderRung& rung = kLadderRungs[i];
            const auto m = static_cast<std::size_t>(rung.monster);
            // Only the change to the rung's step counts, and only above its points: the skull
            // going to 120 at score 210 counts once, at exactly 200 not at all.
            if (s.entspeed[m] != rung.step || last_.entspeed[m] == rung.step ||
                s.score <= rung.points)
                continue;
            ++c_.speedUps[i];
            if (c_.firstSpeedUpScore[i] == 0 || s.score < c_.firstSpeedUpScore[i])
                c_.firstSpeedUpScore[i] = s.score;
        }
    }
    if (state == LifeState::Playing || state == LifeState::Dying)
        c_.bestScore = std::max(c_.bestScore, s.score);
    // Must come after all the comparisons above, which need the previous look's values.
    first_ = false;
    last_ = s;
    offerShown_ = f.Imgesine.visible;
    gameOver_ = f.Lblgameover.visible;
}

void CoverageObserver::before(const Frmhw& f, const Event& e) {
    // Changes since the last look are counted before the event can alter the game, and the tests
    // below read the state the event will meet. This look adds to the state counts as well.
    look(f);
    const LifeState state = lifeState(f);
    switch (e.kind) {
        case Event::Kind::ClickQuit:
            if (!f.Cmdquit.visible) break;
            // The total includes the quits counted separately below.
            ++c_.gamesQuit;
            if (state == LifeState::Countdown) ++c_.quitsInCountdown;
            if (state == LifeState::Paused) ++c_.quitsWhilePaused;
            break;
        case Event::Kind::ClickNew:
            if (f.Cmdnew.visible) ++c_.newGames;
            break;
        case Event::Kind::Key:
            // Only an F12 that finds the keys on and the game running counts; one that resumes
            // finds gamestarted at 0 and is passed over.
            if (e.code != key::f12 || !f.Pic1.enabled || f.gs.gamestarted != 1) break;
            // These tests are independent, so one pause can add to several counts.
            if (anyOn(f.Tmre)) ++c_.pausesOverObject;
            if (f.Tmrkuolo1.enabled || f.Tmrkuolo2.enabled || f.Tmrkuolo3.enabled ||
                f.Tmrkuolo4.enabled)
                ++c_.pausesOverMonsterDeath;
            if (f.gs.exiting == 1 && f.Tmr8.enabled) ++c_.pausesOverPenWalk;
            if (f.Imgesine.visible && f.Tmr6.enabled) ++c_.pausesOverOffer;
            break;
        default: break;
    }
}

}  // namespace spookwick::replay
