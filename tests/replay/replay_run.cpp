/*
 * Records a seeded game played by a bot and plays such recordings back, naming the first game tick
 * that comes out differently. Both directions build the same SeededGame and move it with
 * advanceTo, whose callback numbers the game ticks from 1 and hashes the state at the same points,
 * so the two hash sequences can be compared by position. One hash per tick shows when a difference
 * starts; the per-field hashes of the sparser checkpoints show where it lies. Events go in at
 * their recorded millisecond, after the ticks due up to then.
 */
#include "replay/replay_run.h"

#include <algorithm>

#include "kit/player_bot.h"
#include "kit/state_hash.h"

namespace spookwick::replay {

// One pass over the timers keeps the earliest due time. With another timer due at 120 and both a
// third one and the game tick at 90, the result is {90, true}; with `until` = 80 it stays {-1,
// false}.
NextStop nextStop(const Frmhw& frm, std::int64_t until) {
    NextStop stop;
    for (int slot = 0; slot < Scheduler::kTimers; ++slot) {
        if (slot == Scheduler::kNoise) continue;
        const std::int64_t due = frm.nextTickOf(slot);
        if (due < 0 || due > until) continue;
        // A strictly earlier time also clears gameTick: a mark set for 90 says nothing about a
        // stop at 60.
        if (stop.at < 0 || due < stop.at) stop = {due, false};
        // Checked after the line above, not as its alternative, so the game tick is marked both
        // when it sets the earliest time itself and when it ties with one found before.
        if (due == stop.at && slot == kGameTickSlot) stop.gameTick = true;
    }
    return stop;
}

using ActionKind = testkit::Action::Kind;
// eventKind() and apply() convert between the two enums by plain casts, so the numbers must agree
// pair by pair. A kind added to both enums needs its own pair here.
static_assert(static_cast<int>(Event::Kind::End) == static_cast<int>(ActionKind::Wait) &&
              static_cast<int>(Event::Kind::Key) == static_cast<int>(ActionKind::Key) &&
              static_cast<int>(Event::Kind::ClickStart) == static_cast<int>(ActionKind::Start) &&
              static_cast<int>(Event::Kind::ClickQuit) == static_cast<int>(ActionKind::Quit) &&
              static_cast<int>(Event::Kind::ClickNew) == static_cast<int>(ActionKind::NewGame));

Event::Kind eventKind(ActionKind kind) { return static_cast<Event::Kind>(kind); }

void apply(Frmhw& frm, const Event& e) {
    testkit::deliver(frm, {static_cast<ActionKind>(e.kind), e.code});
}

std::vector<std::string> fieldNames(const Frmhw& frm) {
    std::vector<std::string> names;
    testkit::visitFields(frm,
                         [&](std::string_view name, std::uint64_t) { names.emplace_back(name); });
    return names;
}

// Walks the fields exactly as fieldNames() does, so hash i belongs to name i; checkpoints store
// the hashes alone and rely on that.
std::vector<std::uint64_t> fieldHashes(const Frmhw& frm) {
    std::vector<std::uint64_t> hashes;
    hashes.reserve(96);
    testkit::visitFields(frm, [&](std::string_view, std::uint64_t h) { hashes.push_back(h); });
    return hashes;
}

Recording record(std::uint64_t seed, int minutes, bool skilled) {
    SeededGame session(seed);
    Frmhw& frm = session.frm;
    // The player's seed is derived from the game's, so one number fixes the whole session, yet the
    // two sources never start from the same seed.
    testkit::PlayerBot player(seed ^ 0x6a09e667f3bcc908ULL, skilled
                                                                ? testkit::Temperament::skilled()
                                                                : testkit::Temperament::person());
    CoverageObserver observer;
    Recording out;
    ReplayFile& file = out.file;
    file.seed = seed;
    file.fieldNames = fieldNames(frm);
    file.comments.push_back("recorded by spookwick_record --seed " + std::to_string(seed) +
                            " --minutes " + std::to_string(minutes) +
                            (skilled ? " --skilled" : ""));
    auto onTick = [&] {
        file.tickHashes.push_back(testkit::stateHash(frm));
        // The size after the push is the 1-based number of this tick: the first hash makes it 1.
        const auto tick = static_cast<std::int64_t>(file.tickHashes.size());
        if (tick % kCheckpointEvery == 0) file.checkpoints.push_back({tick, fieldHashes(frm)});
        observer.look(frm);
    };
    const std::int64_t end = std::int64_t{minutes} * 60 * 1000;
    while (frm.now() < end) {
        const testkit::Action action = player.next(frm);
        if (action.kind == testkit::Action::Kind::Wait) {
            // A wait of zero or less still moves the clock by 1 ms, or the loop might never end.
            // The other bound keeps the session from running past its length: at 179990 of 180000
            // ms, a wait of 50 stops at 180000.
            advanceTo(frm, std::min(frm.now() + std::max(action.value, 1), end), onTick);
            continue;
        }
        const Event event{frm.now(), eventKind(action.kind), action.value};
        observer.before(frm, event);
        apply(frm, event);
        observer.look(frm);
        file.events.push_back(event);
    }
    // The End event carries the full length, so a replay also plays the ticks that follow the last
    // key or click.
    file.events.push_back({end, Event::Kind::End, 0});
    // Must be the last checkpoint pushed: replay() looks for kEnd only at the back of the list.
    file.checkpoints.push_back({Checkpoint::kEnd, fieldHashes(frm)});
    observer.look(frm);
    out.coverage = observer.coverage();
    return out;
}

namespace {

std::string checkpointName(std::int64_t tick) {
    return tick == Checkpoint::kEnd ? std::string("@end") : "@" + std::to_string(tick);
}

// Names the fields whose hashes differ from the checkpoint's.
std::vector<std::string> differing(const ReplayFile& file, const Checkpoint& c, const Frmhw& frm) {
    const std::vector<std::uint64_t> now = fieldHashes(frm);
    std::vector<std::string> out;
    // Indexing fieldNames is in range because replay() compares hashes only after finding the
    // file's names equal to the current ones.
    for (std::size_t i = 0; i < now.size() && i < c.fields.size(); ++i)
        if (now[i] != c.fields[i]) out.push_back(file.fieldNames[i]);
    return out;
}

// Tells the cases apart by where firstBadTick lies. With 100 ticks recorded, 101 means the replay
// had a tick too many; if the replay stopped after 98, replay() sets 99, which is beyond r.ticks;
// any other positive number is a tick both sides have.
std::string describeResult(const ReplayResult& r, std::int64_t recordedTicks) {
    std::string text;
    if (r.firstBadTick > recordedTicks) {
        text = "the replay goes on to a tick " + std::to_string(r.firstBadTick) +
               " at t = " + std::to_string(r.firstBadTime) + " ms; the recording ends after tick " +
               std::to_string(recordedTicks);
    } else if (r.firstBadTick > r.ticks) {
        text = "the replay ends after tick " + std::to_string(r.ticks) +
               "; the recording goes on to tick " + std::to_string(recordedTicks);
    } else if (r.firstBadTick > 0) {
        text = "first differing tick " + std::to_string(r.firstBadTick) +
               " at t = " + std::to_string(r.firstBadTime) + " ms";
    } else {
        text = "every tick matches, but not the state at the end";
    }
    if (r.checkpoint.empty()) return text + "; no checkpoint follows it";
    text += "; fields differing at checkpoint " + r.checkpoint + ": ";
    if (r.differingFields.empty())
        return text + "none (the difference did not last, or the recorded hash is damaged)";
    for (std::size_t i = 0; i < r.differingFields.size(); ++i)
        text += (i ? ", " : "") + r.differingFields[i];
    return text;
}

}  // namespace

ReplayResult replay(const ReplayFile& file, const ReplayOptions& options) {
    SeededGame session(file.seed);
    Frmhw& frm = session.frm;
    CoverageObserver observer;
    ReplayResult result;
    // Checkpoint hashes are matched by position, so other names or another order would make each
    // comparison meaningless. A run for coverage alone compares nothing and skips this.
    if (options.hashes && fieldNames(frm) != file.fieldNames) {
        result.matches = false;
        result.problem =
            "the recorded field names are not those of testkit::visitFields: the fingerprint "
            "changed, "
            "so the corpus must be recorded again (spookwick_record)";
        return result;
    }
    const auto recordedTicks = static_cast<std::int64_t>(file.tickHashes.size());
    std::size_t nextCheckpoint = 0;
    bool done = false;  // compared at a checkpoint after the first difference
    std::int64_t tick = 0;
    auto compareAt = [&](const Checkpoint& c) {
        result.checkpoint = checkpointName(c.tick);
        result.differingFields = differing(file, c, frm);
        done = true;
    };
    auto onTick = [&] {
        ++tick;
        if (options.afterTick) options.afterTick(frm, tick);
        observer.look(frm);
        // Once the fields have been compared, ticks are still counted until advanceTo reaches the
        // next event, so result.ticks can exceed the checkpoint's tick.
        if (!options.hashes || done) return;
        // Only the first difference is kept. The length test comes first because it guards the
        // index: tick 101 of a 100-tick recording has no hash to read.
        if (result.firstBadTick == 0 &&
            (tick > recordedTicks ||
             testkit::stateHash(frm) != file.tickHashes[static_cast<std::size_t>(tick - 1)])) {
            result.firstBadTick = tick;
            result.firstBadTime = frm.now();
        }
        // Runs on matching ticks too, so the index already stands at the first checkpoint not
        // before this tick when a difference appears. The kEnd entry is no tick number and is left
        // for the comparison after the loop.
        while (nextCheckpoint < file.checkpoints.size() &&
               file.checkpoints[nextCheckpoint].tick != Checkpoint::kEnd &&
               file.checkpoints[nextCheckpoint].tick < tick)
            ++nextCheckpoint;
        if (result.firstBadTick != 0 && nextCheckpoint < file.checkpoints.size() &&
            file.checkpoints[nextCheckpoint].tick == tick)
            compareAt(file.checkpoints[nextCheckpoint]);
    };
    for (const Event& event : file.events) {
        advanceTo(frm, event.at, onTick);
        // Leaves before the event is delivered, since after a comparison nothing later can change
        // the verdict.
        if (done || event.kind == Event::Kind::End) break;
        observer.before(frm, event);
        apply(frm, event);
        observer.look(frm);
    }
    result.ticks = tick;
    result.coverage = observer.coverage();
    if (!options.hashes) return result;
    if (!done) {
        // The replay ran out of ticks without a mismatch, so the first missing tick is the one
        // reported, with the time at which the replay stopped.
        if (result.firstBadTick == 0 && tick < recordedTicks) {
            result.firstBadTick = tick + 1;
            result.firstBadTime = frm.now();
        }
        if (!file.checkpoints.empty() && file.checkpoints.back().tick == Checkpoint::kEnd) {
            const std::vector<std::string> fields = differing(file, file.checkpoints.back(), frm);
            // With all ticks equal, the end is named only if a field differs there, for instance
            // through an event after the last tick. A non-empty checkpoint then marks the failure
            // although firstBadTick is 0.
            if (result.firstBadTick != 0 || !fields.empty()) {
                result.checkpoint = "@end";
                result.differingFields = fields;
            }
        }
    }
    result.matches = result.firstBadTick == 0 && result.checkpoint.empty();
    if (!result.matches) result.problem = describeResult(result, recordedTicks);
    return result;
}

}  // namespace spookwick::replay
