// The game's fingerprint (tests/kit/state_hash) takes every field of the record and every timer
// under its own name, from the registries, so that no change of either can slip past a replay.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/state_fields.h"
#include "core/timer_table.h"
#include "kit/state_hash.h"

namespace spookwick {
namespace {

using Fields = std::vector<std::pair<std::string, std::uint64_t>>;

Fields fields(const Frmhw& f) {
    Fields out;
    testkit::visitFields(
        f, [&](std::string_view name, std::uint64_t h) { out.emplace_back(name, h); });
    return out;
}

std::vector<std::string> changed(const Fields& a, const Fields& b) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i].first != b[i].first || a[i].second != b[i].second) names.push_back(a[i].first);
    if (a.size() != b.size()) names.push_back("the number of fields");
    return names;
}

// One more in the field, in the last entry of an array (a walk that stops one short misses it).
template <typename T>
void bump(T& field) {
    if constexpr (std::is_integral_v<T>) {
        ++field;
    } else {
        ++field.back();
    }
}

TEST(StateFingerprint, EveryFieldOfTheRecordCountsUnderItsOwnName) {
    SeededRandom random(3);
    const Frmhw base(random);
    const Fields before = fields(base);
    int walked = 0;
    forEachStateField([&](const auto& field) {
        SCOPED_TRACE(std::string(field.name));
        Frmhw f = base;
        bump(f.gs.*field.member);
        EXPECT_EQ(changed(before, fields(f)),
                  std::vector<std::string>{"g." + std::string(field.name)});
        ++walked;
    });
    EXPECT_EQ(walked, static_cast<int>(kStateFieldCount));
}

TEST(StateFingerprint, EveryTimerCountsUnderItsOwnName) {
    SeededRandom random(3);
    const Frmhw base(random);
    const Fields before = fields(base);
    for (int slot = 0; slot < Scheduler::kTimers; ++slot) {
        const TimerRow& row = kTimerTable[static_cast<std::size_t>(slot)];
        SCOPED_TRACE(row.name);
        for (bool interval : {false, true}) {
            Frmhw f = base;
            Timer& t = f.timerAt(slot);
            if (interval) t.interval += 1;
            else t.enabled = !t.enabled;
            EXPECT_EQ(changed(before, fields(f)),
                      std::vector<std::string>{row.timer != nullptr ? row.name : "Tmre"});
        }
    }
}

}  // namespace
}  // namespace spookwick
