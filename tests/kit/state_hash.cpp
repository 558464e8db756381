/*
 * Reduces a game window to 64-bit fingerprints, one per named field or object. The registries of
 * state fields, display objects and timers drive the walks, and each value passes through an
 * overload for its type into a fresh hasher. One set of overloads takes the state that play
 * changes, while the other takes the full layout. The whole-game hash folds the names and field
 * hashes together in visiting order. The difference report skips hashing and compares the values
 * themselves.
 */
#include "kit/state_hash.h"

#include <array>
#include <cmath>
#include <string>
#include <type_traits>

#include "core/display_objects.h"
#include "core/state_fields.h"
#include "core/timer_table.h"

namespace spookwick::testkit {

namespace {

// 64-bit FNV-1a: xor in a byte, then multiply, with unsigned wraparound as part of the algorithm.
// The result depends on the order of the bytes, so callers must feed values in a fixed order.
class Fnv {
public:
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 0x100000001b3ULL;
    }
    template <typename T>
    void value(T v) {
        // Floating-point values are refused at compile time; a caller has to turn them into
        // integers first.
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
        // Fixed width and byte order, whatever the platform.
        const auto wide = static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
        // Low byte first: 300 goes in as 0x2c, 0x01 and six zero bytes. Signed values are
        // sign-extended, so -1 hashes the same from 16 or 32 bits.
        for (int i = 0; i < 8; ++i) {
            const unsigned char b = static_cast<unsigned char>(wide >> (8 * i));
            bytes(&b, 1);
        }
    }
    void text(const std::string& s) {
        // The length goes first so that "ab" then "c" differs from "a" then "bc".
        value(s.size());
        bytes(s.data(), s.size());
    }
    std::uint64_t done() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

void add(Fnv& f, std::int16_t v) { f.value(v); }
void add(Fnv& f, std::int32_t v) { f.value(v); }
template <std::size_t N>
void add(Fnv& f, const std::array<std::int16_t, N>& a) {
    for (std::int16_t v : a) f.value(v);
}
// Size and art are left out here; a change in them shows only through Look.
void add(Fnv& f, const Sprite& s) {
    f.value(s.left);
    f.value(s.top);
    f.value(s.visible ? 1 : 0);
    f.value(s.picture.id());
}
void add(Fnv& f, const Label& l) {
    f.text(l.caption);
    f.value(l.visible ? 1 : 0);
}
void add(Fnv& f, const Line& l) {
    f.value(l.x1);
    f.value(l.y1);
    f.value(l.x2);
    f.value(l.y2);
    f.value(l.visible ? 1 : 0);
}
void add(Fnv& f, const Button& b) {
    f.text(b.caption);
    f.value(b.visible ? 1 : 0);
}
void add(Fnv& f, const KeyTarget& k) { f.value(k.enabled ? 1 : 0); }
void add(Fnv& f, const Timer& t) {
    f.value(t.interval);
    f.value(t.enabled ? 1 : 0);
}
template <typename T, std::size_t N>
void add(Fnv& f, const std::array<T, N>& a) {
    for (const T& v : a) add(f, v);
}

// Everything an object holds, for the look of the window as laid out.
struct Look {
    // Held by reference, so one Look can feed several items into the same hash.
    Fnv& f;
    void rgb(Rgb c) {
        f.value(c.r);
        f.value(c.g);
        f.value(c.b);
    }
    void operator()(const Sprite& s) {
        for (int v : {s.left, s.top, s.width, s.height, s.visible ? 1 : 0}) f.value(v);
        f.value(s.picture.art());
        f.value(s.picture.id());
    }
    void operator()(const Label& l) {
        const LabelStyle& st = l.style;
        f.text(l.caption);
        for (int v : {l.visible ? 1 : 0, st.left, st.top, st.width, st.height}) f.value(v);
        rgb(st.fore);
        rgb(st.back);
        f.text(st.font);
        // The hasher takes only integers, so the size goes in as hundredths of a point: 8.25
        // becomes 825.
        f.value(static_cast<std::int64_t>(std::llround(st.points * 100)));
        f.value(st.bold ? 1 : 0);
        f.value(st.align);
    }
    void operator()(const Line& l) {
        for (int v : {l.x1, l.y1, l.x2, l.y2, l.visible ? 1 : 0, l.width}) f.value(v);
        rgb(l.colour);
    }
    void operator()(const Button& b) {
        f.text(b.caption);
        for (int v : {b.visible ? 1 : 0, b.left, b.top, b.width, b.height}) f.value(v);
        rgb(b.face);
    }
    void operator()(const KeyTarget& k) {
        for (int v : {k.enabled ? 1 : 0, k.left, k.top, k.width, k.height}) f.value(v);
    }
};

}  // namespace

void visitLooks(const Frmhw& frm,
                const std::function<void(std::string_view, std::uint64_t)>& object) {
    forEachDisplayEntry([&](const auto& entry) {
        Fnv f;
        Look look{f};
        forEachItem(frm.*entry.member, [&](const auto& item) { look(item); });
        object(entry.name, f.done());
    });
}

void visitFields(const Frmhw& frm,
                 const std::function<void(std::string_view, std::uint64_t)>& field) {
    auto put = [&](std::string_view name, const auto& v) {
        Fnv f;
        add(f, v);
        field(name, f.done());
    };
    // The record's fields, in the registry's order, each named as "g." and its name.
    static const std::array<std::string, kStateFieldCount> stateNames = [] {
        std::array<std::string, kStateFieldCount> names;
        std::size_t i = 0;
        forEachStateField([&](const auto& entry) { names[i++] = "g." + std::string(entry.name); });
        return names;
    }();
    // Indexes stateNames, so this walk must visit the fields in the same order as the one that
    // filled it. The names are static, built on the first call and reused on every later one.
    std::size_t i = 0;
    forEachStateField([&](const auto& entry) { put(stateNames[i++], frm.gs.*entry.member); });
    // The changing display objects, in the registry's order.
    forEachDisplayEntry([&](const auto& entry) {
        if (entry.change == Change::Changing) put(entry.name, frm.*entry.member);
    });
    // The timers in table order; the Tmre rows, which stand together, are one field.
    for (const TimerRow& row : kTimerTable) {
        // Rows without a timer pointer belong to the Tmre array. Only the one with index 0
        // reports, and it hashes the whole array, so the array is not repeated for each row.
        if (row.timer != nullptr) put(row.name, frm.*row.timer);
        else if (row.tmre == 0) put("Tmre", frm.Tmre);
    }
    put("hiscoreWide", frm.hiscoreWide);
    // The mask keeps the clock within a non-negative 32-bit value; times exactly 2^31 apart
    // therefore hash alike.
    put("now", static_cast<std::int32_t>(frm.now() & 0x7fffffff));
}

// Renaming, adding or reordering a field changes the result even for an identical game, so compare
// hashes only between builds with the same field list.
std::uint64_t stateHash(const Frmhw& frm) {
    Fnv all;
    visitFields(frm, [&](std::string_view name, std::uint64_t h) {
        all.bytes(name.data(), name.size());
        all.value(h);
    });
    return all.done();
}

namespace {

void noteDifference(std::string& out, std::string_view name, long long before, long long after) {
    if (before == after) return;
    if (!out.empty()) out += "; ";
    out += std::string(name) + " " + std::to_string(before) + " -> " + std::to_string(after);
}
template <typename T>
void compareField(std::string& out, std::string_view name, const T& before, const T& after) {
    noteDifference(out, name, before, after);
}
template <typename T, std::size_t N>
void compareField(std::string& out, std::string_view name, const std::array<T, N>& before,
                  const std::array<T, N>& after) {
    // Each differing element gets its own entry, with its index counted from 0.
    for (std::size_t i = 0; i < N; ++i)
        noteDifference(out, std::string(name) + "(" + std::to_string(i) + ")", before[i], after[i]);
}

}  // namespace

// Looks at the GameState record alone. Two games may give an empty string here and still differ in
// stateHash, through a display object, a timer or the clock.
std::string stateDifference(const GameState& before, const GameState& after) {
    std::string out;
    forEachStateField([&](const auto& entry) {
        compareField(out, entry.name, before.*entry.member, after.*entry.member);
    });
    return out;
}

}  // namespace spookwick::testkit
