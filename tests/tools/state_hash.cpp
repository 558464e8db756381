/*
 * Reduces the game's state to 64-bit fingerprints, so that two runs can be compared without
 * storing the state itself. A private hasher takes in bytes, integers and text; one set of
 * overloads feeds it what can change in play, and a visitor feeds it the full layout and style of
 * display objects. visitFields and visitLooks give each entry a fresh hasher and report its name
 * with its hash, so a difference can be traced to one entry. stateHash folds the names and hashes
 * from visitFields, in the order they arrive, into a single number.
 */
#include "tools/state_hash.h"

#include <array>
#include <cmath>
#include <string>
#include <type_traits>

#include "core/display_objects.h"

namespace spookwick::testkit {

namespace {

// The FNV-1a hash, 64 bits wide. Each step depends on the result so far, so the same bytes in
// another order give another hash.
class Fnv {
public:
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 0x100000001b3ULL;
    }
    template <typename T>
    void value(T v) {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
        // Fixed width and byte order, whatever the platform.
        const auto wide = static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
        // Lowest byte first: 258 feeds 2, 1 and then six zeros. Sign extension makes -1 eight
        // bytes of 0xFF, whether it came from 16 or 32 bits.
        for (int i = 0; i < 8; ++i) {
            const unsigned char b = static_cast<unsigned char>(wide >> (8 * i));
            bytes(&b, 1);
        }
    }
    void text(const std::string& s) {
        // The length goes in first, so that "ab" followed by "c" differs from "a" followed by
        // "bc".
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
// Width and height stay out of this hash; only Look takes them in.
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
// How far the timer has got towards its next tick is not part of the hash.
void add(Fnv& f, const Timer& t) {
    f.value(t.interval);
    f.value(t.enabled ? 1 : 0);
}
// No element count is hashed, as N is fixed by the type. For 16-bit arrays the overload above
// wins, being more specialised.
template <typename T, std::size_t N>
void add(Fnv& f, const std::array<T, N>& a) {
    for (const T& v : a) add(f, v);
}

// Everything an object holds, for the look of the window as laid out.
struct Look {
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
        // The hasher accepts only integers and enums, so the size goes in as hundredths of a
        // point: 8.25 becomes 825.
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

void visitLooks(const Frmhw& frm, const std::function<void(std::string_view, std::uint64_t)>& object) {
    forEachDisplayEntry([&](const auto& entry) {
        Fnv f;
        // One Look serves all items of the entry, so an array of objects yields a single hash that
        // depends on their order.
        Look look{f};
        forEachItem(frm.*entry.member, [&](const auto& item) { look(item); });
        object(entry.name, f.done());
    });
}

void visitFields(const Frmhw& frm, const std::function<void(std::string_view, std::uint64_t)>& field) {
    auto put = [&](std::string_view name, const auto& v) {
        Fnv f;
        add(f, v);
        field(name, f.done());
    };
    const GameState& g = frm.gs;
// Name and value come from the same text: here "g.score", in the timer list below "Tmr1". The
// lists are written by hand, so a new field is hashed only once it is added here.
#define SPOOKWICK_FIELD(x) put(#x, x)
    SPOOKWICK_FIELD(g.score);
    SPOOKWICK_FIELD(g.lives);
    SPOOKWICK_FIELD(g.hiscore);
    SPOOKWICK_FIELD(g.itemroll);
    SPOOKWICK_FIELD(g.candyroll);
    SPOOKWICK_FIELD(g.cornerroll);
    SPOOKWICK_FIELD(g.exitroll);
    SPOOKWICK_FIELD(g.gamestarted);
    SPOOKWICK_FIELD(g.candycount);
    SPOOKWICK_FIELD(g.slowtick);
    SPOOKWICK_FIELD(g.exitphase);
    SPOOKWICK_FIELD(g.itemcopy);
    SPOOKWICK_FIELD(g.roll15a);
    SPOOKWICK_FIELD(g.roll15b);
    SPOOKWICK_FIELD(g.itemactive);
    SPOOKWICK_FIELD(g.itemno);
    SPOOKWICK_FIELD(g.outcount);
    SPOOKWICK_FIELD(g.exiting);
    SPOOKWICK_FIELD(g.exitwho);
    SPOOKWICK_FIELD(g.itemtime);
    SPOOKWICK_FIELD(g.pausemask);
    SPOOKWICK_FIELD(g.playerx);
    SPOOKWICK_FIELD(g.playery);
    SPOOKWICK_FIELD(g.pdir);
    SPOOKWICK_FIELD(g.pwant);
    SPOOKWICK_FIELD(g.entx);
    SPOOKWICK_FIELD(g.enty);
    SPOOKWICK_FIELD(g.entspeed);
    SPOOKWICK_FIELD(g.entdir);
    SPOOKWICK_FIELD(g.entalive);
    SPOOKWICK_FIELD(g.canright);
    SPOOKWICK_FIELD(g.candown);
    SPOOKWICK_FIELD(g.canleft);
    SPOOKWICK_FIELD(g.canup);
    SPOOKWICK_FIELD(g.deathstep);
#undef SPOOKWICK_FIELD
    // The changing display objects, in the registry's order.
    forEachDisplayEntry([&](const auto& entry) {
        // Entries that are not marked Changing are skipped, so stateHash does not notice them;
        // visitLooks covers every entry.
        if (entry.change == Change::Changing) put(entry.name, frm.*entry.member);
    });
#define SPOOKWICK_FIELD(x) put(#x, frm.x)
    SPOOKWICK_FIELD(Tmr1);
    SPOOKWICK_FIELD(Tmr2);
    SPOOKWICK_FIELD(Tmr3);
    SPOOKWICK_FIELD(Tmr4);
    SPOOKWICK_FIELD(Tmr5);
    SPOOKWICK_FIELD(Tmr6);
    SPOOKWICK_FIELD(Tmr7);
    SPOOKWICK_FIELD(Tmr8);
    SPOOKWICK_FIELD(Tmre);
    SPOOKWICK_FIELD(Tmrkuolo1);
    SPOOKWICK_FIELD(Tmrkuolo2);
    SPOOKWICK_FIELD(Tmrkuolo3);
    SPOOKWICK_FIELD(Tmrkuolo4);
    SPOOKWICK_FIELD(Tmrkuolo5);
#undef SPOOKWICK_FIELD
    put("hiscoreWide", frm.hiscoreWide);
    // Keeps the low 31 bits, so the value fits a non-negative 32-bit integer; at 2147483648 ms it
    // starts again from 0.
    put("now", static_cast<std::int32_t>(frm.now() & 0x7fffffff));
}

std::uint64_t stateHash(const Frmhw& frm) {
    Fnv all;
    visitFields(frm, [&](std::string_view name, std::uint64_t h) {
        // Names count too: renaming or reordering a field changes the result even when the game's
        // state is the same.
        all.bytes(name.data(), name.size());
        all.value(h);
    });
    return all.done();
}

}  // namespace spookwick::testkit
