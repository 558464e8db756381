#pragma once
// A fingerprint of a whole game: every GameState field and every display object and timer, each
// under its own name, so two runs can be compared tick by tick and a difference named; and the
// comparison of two game states field by field.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/frmhw.h"

namespace spookwick::testkit {

// Calls `field(name, hash)` once per field of the game, in a fixed order: every GameState field,
// then the sprites, labels, lines, buttons, the key target, the timers and the clock. Arrays are
// one field each (e.g. "gs.entx", "Imgcandy").
void visitFields(const Frmhw& frm,
                 const std::function<void(std::string_view, std::uint64_t)>& field);

// Calls `object(name, hash)` once per entry of the display-object registry, fixed and changing,
// in its order, hashing all the object holds: place, size, visibility, caption, style (colours,
// font, size, weight, alignment), picture (art and handle), line colour and width, button face.
// A fingerprint of the window as laid out, to keep against a reference.
void visitLooks(const Frmhw& frm,
                const std::function<void(std::string_view, std::uint64_t)>& object);

// The 64-bit hash of everything visitFields reports.
std::uint64_t stateHash(const Frmhw& frm);

// The fields in which two game states differ, by the registry's names (core/state_fields.h):
// "score 3 -> 4; entx(2) 360 -> 420". Empty when the states are the same.
std::string stateDifference(const GameState& before, const GameState& after);

}  // namespace spookwick::testkit
