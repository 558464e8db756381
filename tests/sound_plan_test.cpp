// The page's sound plan and the desktop's mixer follow one set of mixing rules: fed the same
// sounds at the same moments, they have the same sounds playing at every millisecond, and the
// plan's orders say exactly which voice starts and which fades.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frontend/sound_plan.h"
#include "sound/mixer.h"

namespace spookwick {
namespace {

constexpr int kRate = 48'000;  // 48 samples a millisecond: every length below ends on a millisecond
constexpr int kPerMs = kRate / 1000;

struct Event {
    int at;  // ms
    int sound;
    int group = 0;
    bool silenceFirst = false;
    bool stopAll = false;  // the sound switched off instead of a sound
};

// The sounds' lengths: 10, 20, 40 and 80 ms.
const std::vector<std::int32_t> kLengths{10 * kPerMs, 20 * kPerMs, 40 * kPerMs, 80 * kPerMs};

TEST(SoundPlan, PlansWhatTheMixerPlaysAtEveryMillisecond) {
    struct Case {
        const char* what;
        std::vector<Event> events;
    };
    std::vector<Event> flood;
    for (int i = 0; i < 12; ++i) flood.push_back({i / 4, 3 - i % 4});
    const Case cases[] = {
        {"a group's sound cuts the last of its group and no other",
         {{0, 3, 1}, {2, 3, 2}, {5, 2, 1}, {6, 0, 0}, {9, 1, 1}}},
        {"a flood takes at most every voice, fading the oldest", flood},
        {"a pause fades everything but its own click",
         {{0, 3}, {1, 3, 2}, {2, 2, 1}, {4, 0, 0, true}, {5, 1}}},
        {"switching the sound off fades everything", {{0, 3}, {1, 2, 1}, {3, 0, 0, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<std::int16_t>> bank;
        for (std::int32_t n : kLengths) bank.emplace_back(static_cast<std::size_t>(n), 1000);
        Mixer mixer;
        SoundPlan plan;
        plan.setSounds(kLengths, kRate);
        std::vector<std::int16_t> buffer(kPerMs);
        std::size_t next = 0;
        int starts = 0, fadesNamed = 0;
        for (int ms = 0; ms <= 120; ++ms) {
            for (; next < c.events.size() && c.events[next].at == ms; ++next) {
                const Event& e = c.events[next];
                std::vector<SoundOrder> orders;
                if (e.stopAll) {
                    mixer.stopAll();
                    plan.stopAll(ms, orders);
                } else {
                    if (e.silenceFirst) mixer.stopAll();
                    mixer.start(bank[e.sound], e.group);
                    plan.play({{e.sound, e.group, e.silenceFirst}}, ms, orders);
                }
                for (const SoundOrder& o : orders) {
                    if (o.kind == SoundOrder::Kind::Start) {
                        ++starts;
                        EXPECT_EQ(o.sound, e.sound);
                    } else {
                        ++fadesNamed;
                        EXPECT_TRUE(o.frames == Mixer::kFadeFrames ||
                                    o.frames == VoiceRules::kMakeRoomFrames);
                    }
                }
            }
            ASSERT_EQ(plan.playing(ms), mixer.playing()) << "at " << ms << " ms";
            mixer.mix(buffer.data(), kPerMs);
        }
        EXPECT_GT(starts, 0);
        if (c.events.size() > 3) {
            EXPECT_GT(fadesNamed, 0);
        }
    }
}

// The voice that gives way in a flood is the first started, wherever it sits among the voices.
TEST(SoundPlan, AFloodFadesTheFirstStartedSound) {
    SoundPlan plan;
    plan.setSounds(kLengths, kRate);
    std::vector<SoundOrder> orders;
    // A short sound ends and frees the first slot, so the oldest left is no longer in slot 0.
    plan.play({{0, 0, false}}, 0, orders);
    for (int i = 0; i < VoiceRules::kVoices; ++i) plan.play({{3, 0, false}}, 11 + i, orders);
    ASSERT_EQ(plan.playing(30), VoiceRules::kVoices);
    const std::int32_t firstLong = orders[1].voice;
    orders.clear();
    plan.play({{2, 0, false}}, 30, orders);
    ASSERT_EQ(orders.size(), 1u);  // no start: the newcomer is dropped
    EXPECT_EQ(orders[0].kind, SoundOrder::Kind::Fade);
    EXPECT_EQ(orders[0].voice, firstLong);
    EXPECT_EQ(orders[0].frames, VoiceRules::kMakeRoomFrames);
}

}  // namespace
}  // namespace spookwick
