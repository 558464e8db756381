#pragma once
// Every number the game keeps between two events, in the game's order and with the game's types.
// All fields are 0 when the program starts.

#include <array>
#include <cstdint>

namespace spookwick {

struct GameState {
    std::int32_t score = 0;
    std::int32_t lives = 0;
    std::int16_t hiscore = 0;
    std::int32_t itemroll = 0;
    std::int32_t candyroll = 0;
    std::int32_t cornerroll = 0;
    std::int16_t exitroll = 0;
    std::int16_t gamestarted = 0;
    std::int16_t candycount = 0;
    std::array<std::int16_t, 4> slowtick{};
    std::int16_t exitphase = 0;
    std::int16_t itemcopy = 0;
    std::int32_t roll15a = 0;
    std::int16_t roll15b = 0;
    std::int16_t itemactive = 0;
    std::int16_t itemno = 0;
    std::int16_t outcount = 0;
    std::int16_t exiting = 0;
    std::int16_t exitwho = 0;
    std::array<std::int16_t, 9> itemtime{};
    std::array<std::int16_t, 21> pausemask{};
    std::int32_t playerx = 0;
    std::int16_t playery = 0;
    std::int32_t pdir = 0;
    std::int32_t pwant = 0;
    std::array<std::int16_t, 11> entx{};
    std::array<std::int16_t, 11> enty{};
    std::array<std::int16_t, 12> entspeed{};
    std::array<std::int16_t, 11> entdir{};
    std::array<std::int16_t, 11> entalive{};
    std::int32_t canright = 0;
    std::int32_t candown = 0;
    std::int32_t canleft = 0;
    std::int16_t canup = 0;
    std::array<std::int16_t, 6> deathstep{};
};

}  // namespace spookwick
