#pragma once
// The registry of GameState's fields: every field once, with its name and its member, in the
// record's order. The state hash, the invariant checker and the odd-input tests walk it, so a field
// added to the record is hashed, range-checked and watched without a second list to forget; the
// build stops until the new field is entered here.
//
// The order is a contract: recorded replays hold hashes taken over the fields in this order.

#include <cstddef>
#include <string_view>
#include <tuple>

#include "core/game_state.h"
#include "core/registry.h"

namespace spookwick {

template <typename Member>
struct StateField {
    std::string_view name;
    Member GameState::*member;
};
template <typename Member>
StateField(std::string_view, Member GameState::*) -> StateField<Member>;

#define SPOOKWICK_STATE(m) \
    StateField { #m, &GameState::m }
inline constexpr std::tuple kStateFields{
    SPOOKWICK_STATE(score),    SPOOKWICK_STATE(lives),       SPOOKWICK_STATE(hiscore),
    SPOOKWICK_STATE(itemroll), SPOOKWICK_STATE(candyroll),   SPOOKWICK_STATE(cornerroll),
    SPOOKWICK_STATE(exitroll), SPOOKWICK_STATE(gamestarted), SPOOKWICK_STATE(candycount),
    SPOOKWICK_STATE(slowtick), SPOOKWICK_STATE(exitphase),   SPOOKWICK_STATE(itemcopy),
    SPOOKWICK_STATE(roll15a),  SPOOKWICK_STATE(roll15b),     SPOOKWICK_STATE(itemactive),
    SPOOKWICK_STATE(itemno),   SPOOKWICK_STATE(outcount),    SPOOKWICK_STATE(exiting),
    SPOOKWICK_STATE(exitwho),  SPOOKWICK_STATE(itemtime),    SPOOKWICK_STATE(pausemask),
    SPOOKWICK_STATE(playerx),  SPOOKWICK_STATE(playery),     SPOOKWICK_STATE(pdir),
    SPOOKWICK_STATE(pwant),    SPOOKWICK_STATE(entx),        SPOOKWICK_STATE(enty),
    SPOOKWICK_STATE(entspeed), SPOOKWICK_STATE(entdir),      SPOOKWICK_STATE(entalive),
    SPOOKWICK_STATE(canright), SPOOKWICK_STATE(candown),     SPOOKWICK_STATE(canleft),
    SPOOKWICK_STATE(canup),    SPOOKWICK_STATE(deathstep),
};
#undef SPOOKWICK_STATE

inline constexpr std::size_t kStateFieldCount = std::tuple_size_v<decltype(kStateFields)>;

// Calls f(field) for every field, in registry order.
template <typename F>
constexpr void forEachStateField(F&& f) {
    forEachEntry(kStateFields, f);
}

namespace state_fields_detail {

// Converts to any field's type; only ever named in unevaluated checks.
struct AnyField {
    template <typename T>
    constexpr operator T() const noexcept;
};

// How many fields the aggregate T has: the most initialisers T{...} accepts. An AnyField converts
// to an array field as a whole, so an array counts once.
template <typename T, typename... Given>
constexpr std::size_t fieldCount() {
    if constexpr (requires { T{Given{}..., AnyField{}}; }) {
        return fieldCount<T, Given..., AnyField>();
    } else {
        return sizeof...(Given);
    }
}

}  // namespace state_fields_detail

static_assert(state_fields_detail::fieldCount<GameState>() == kStateFieldCount,
              "every field of GameState is entered in kStateFields (core/state_fields.h)");
static_assert(eachEntryOnce(kStateFields), "every field entered once");

}  // namespace spookwick
