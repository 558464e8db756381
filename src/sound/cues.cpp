/*
 * Finds the moments to be heard by comparing the model's state after one event with its state
 * after the next. The constructor notes the pictures and points that identify a moment, afterEvent
 * takes the snapshots and keeps the latest, and compare appends the cues through three helpers.
 * Cues come from changes between snapshots, so a state that merely lasts is not cued again.
 */
#include "sound/cues.h"

#include <algorithm>

#include "core/monsters.h"

namespace spookwick {

namespace {
// A stall can deliver several ticks in one event; a burst of candy blips would only buzz.
constexpr int kMostCandiesAtOnce = 3;

// Indexed by monster number, so the order must match that of kMonsters.
constexpr Cue kKills[4] = {Cue::KillBalloon, Cue::KillPumpkin, Cue::KillSkull, Cue::KillGhost};
}  // namespace

// The picture ids are copied once, so the model must already hold its death and return pictures
// when the watcher is made.
CueWatcher::CueWatcher(const Frmhw& frm) {
    for (int m = 0; m < 4; ++m) {
        dying_[m] = (frm.*kMonsters[m].dying1).picture.id();
        points_[m] = kMonsters[m].points;
    }
    caught_ = frm.Imgpelaaja2.picture.id();
    back_ = frm.Imgpelaaja4.picture.id();
}

CueSnapshot CueWatcher::snapshot(const Frmhw& frm) const {
    CueSnapshot s;
    s.score = frm.gs.score;
    s.best = frm.hiscoreWide;
    // Testing for an empty caption keeps caption[0] valid; a hidden or empty label leaves ready at
    // 0.
    if (frm.Lblready.visible && !frm.Lblready.caption.empty()) s.ready = frm.Lblready.caption[0];
    s.gameOver = frm.Lblgameover.visible;
    s.paused = frm.Lblpause2.visible;
    s.player = frm.Imgplayer.picture.id();
    s.playerVisible = frm.Imgplayer.visible;
    for (int m = 0; m < 4; ++m) {
        s.monster[m] = (frm.*kMonsters[m].sprite).picture.id();
        s.roaming[m] = frm.gs.entalive[m] == 1;
        s.weak[m] = frm.Line5[m].visible;
    }
    s.offer = frm.Imgesine.visible;
    s.itemactive = frm.gs.itemactive;
    s.itemno = frm.gs.itemno;
    // Object numbers start at 1 and the array at 0: object 9 reads itemtime[8]. Any other number
    // leaves secondsLeft at 0, which playCues does not tick.
    if (s.itemno >= 1 && s.itemno <= 9) s.secondsLeft = frm.gs.itemtime[s.itemno - 1];
    s.beams = frm.Line2[0].visible;
    return s;
}

// Here b is the snapshot before and a the one after; the order of the calls sets the order of cues
// in out.
void CueWatcher::compare(const CueSnapshot& b, const CueSnapshot& a, std::vector<Cue>& out) const {
    lifeCues(b, a, out);
    playCues(b, a, out);
    boyCues(b, a, out);
}

void CueWatcher::lifeCues(const CueSnapshot& b, const CueSnapshot& a, std::vector<Cue>& out) {
    if (!b.paused && a.paused) out.push_back(Cue::Pause);
    if (b.paused && !a.paused && !a.gameOver) out.push_back(Cue::Resume);

    if (a.ready != 0 && a.ready != b.ready) {
        if (a.ready == '3') out.push_back(Cue::Count3);
        if (a.ready == '2') out.push_back(Cue::Count2);
        if (a.ready == '1') out.push_back(Cue::Count1);
    }
    // Go needs '1' in the snapshot just before the label goes, so a countdown hidden at another
    // digit starts no play cue.
    if (b.ready == '1' && a.ready == 0 && !a.gameOver) out.push_back(Cue::Go);

    for (int m = 0; m < 4; ++m) {
        if (!b.roaming[m] && a.roaming[m]) out.push_back(Cue::MonsterOut);
    }
}

void CueWatcher::playCues(const CueSnapshot& b, const CueSnapshot& a, std::vector<Cue>& out) const {
    // The score grows by one a candy and by a monster's points for its kill.
    int killPoints = 0;
    // Kills are found before candies because their points must come off the score's rise first.
    std::array<bool, 4> killed{};
    for (int m = 0; m < 4; ++m) {
        killed[m] = a.monster[m] == dying_[m] && b.monster[m] != dying_[m];
        if (killed[m]) killPoints += points_[m];
    }
    // If a kill worth 200 and five candies raise the score by 205, 5 remain and the clamp leaves
    // 3. A score set back to 0 gives a negative difference, hence no candies.
    const int candies = std::clamp(a.score - b.score - killPoints, 0, kMostCandiesAtOnce);
    for (int i = 0; i < candies; ++i) out.push_back(Cue::Candy);

    if (!b.offer && a.offer && a.itemactive == 0) out.push_back(Cue::Offer);
    if (b.itemactive == 0 && a.itemactive != 0) {
        if (a.itemno == 9) out.push_back(Cue::TakeSpotlight);
        else if (a.itemno == 8) out.push_back(Cue::TakeEnergy);
        else if (a.itemno >= 1) out.push_back(Cue::TakeMover);
    }
    for (int m = 0; m < 4; ++m) {
        if (!b.weak[m] && a.weak[m]) out.push_back(Cue::MonsterWeak);
    }
    for (int m = 0; m < 4; ++m) {
        if (killed[m]) out.push_back(kKills[m]);
    }
    // The same object number is required, so a switch to another object's time is no tick. Going
    // from 4 to 3 ticks, from 1 to 0 does not, and a jump from 3 to 1 ticks once.
    if (a.itemactive != 0 && a.itemno == b.itemno && a.secondsLeft != b.secondsLeft &&
        a.secondsLeft >= 1 && a.secondsLeft <= 3)
        out.push_back(Cue::ObjectTick);
    // New game clears an object left in use by the game before; that end is not heard.
    if (b.itemactive != 0 && a.itemactive == 0 && !b.gameOver) out.push_back(Cue::ObjectEnd);
}

void CueWatcher::boyCues(const CueSnapshot& b, const CueSnapshot& a, std::vector<Cue>& out) const {
    if (a.player == caught_ && b.player != caught_) out.push_back(Cue::Caught);
    const bool backBefore = b.player == back_ && b.playerVisible;
    const bool backAfter = a.player == back_ && a.playerVisible;
    if (backAfter && !backBefore && !a.gameOver) out.push_back(Cue::Respawn);
    // HiScore needs the best score to rise in the same event that shows the game-over label; an
    // equalled best gives GameOver.
    if (!b.gameOver && a.gameOver) out.push_back(a.best > b.best ? Cue::HiScore : Cue::GameOver);
}

void CueWatcher::afterEvent(const Frmhw& frm, std::vector<Cue>& out) {
    const CueSnapshot now = snapshot(frm);
    if (haveLast_) compare(last_, now, out);
    last_ = now;
    haveLast_ = true;
}

const char* cueName(Cue cue) {
    const int i = static_cast<int>(cue);
    return i >= 0 && i < kCueCount ? kCueNames[static_cast<std::size_t>(i)] : "?";
}

}  // namespace spookwick
