#pragma once
// What the model's two registries (core/state_fields.h, core/display_objects.h) share: the walk
// over a registry's entries, and the compile-time check that no entry stands in it twice.

#include <cstddef>
#include <tuple>
#include <type_traits>

namespace spookwick {

// Calls f(entry) for every entry of `registry` (a tuple of entries), in its order.
template <typename Registry, typename F>
constexpr void forEachEntry(const Registry& registry, F&& f) {
    std::apply([&](const auto&... entry) { (f(entry), ...); }, registry);
}

// No two entries of `registry` under one name or for one member (entries with `name` and
// `member`).
template <typename Registry>
constexpr bool eachEntryOnce(const Registry& registry) {
    bool once = true;
    std::size_t i = 0;
    forEachEntry(registry, [&](const auto& a) {
        std::size_t j = 0;
        forEachEntry(registry, [&](const auto& b) {
            if (j++ <= i) return;
            if (a.name == b.name) once = false;
            if constexpr (std::is_same_v<decltype(a.member), decltype(b.member)>) {
                if (a.member == b.member) once = false;
            }
        });
        ++i;
    });
    return once;
}

}  // namespace spookwick
