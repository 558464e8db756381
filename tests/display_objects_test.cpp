// The registry of display objects names every display member of Frmhw: the members it lists fill
// the model's display block from its first byte to its last, with nothing unlisted between them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/display_objects.h"

namespace spookwick {
namespace {

struct Span {
    std::uintptr_t begin, end;
    std::size_t align;
    std::string name;
};

TEST(DisplayRegistry, CoversEveryDisplayMemberOfTheModel) {
    SeededRandom random{1};
    Frmhw frm{random};
    std::vector<Span> spans;
    forEachDisplayEntry([&](const auto& entry) {
        const auto& member = frm.*entry.member;
        using Item = DisplayItem<std::remove_cvref_t<decltype(member)>>;
        const auto at = reinterpret_cast<std::uintptr_t>(&member);
        spans.push_back({at, at + sizeof(member), alignof(Item), std::string(entry.name)});
    });
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.begin < b.begin; });

    // The display objects are declared between the back colour and the first timer.
    const auto blockBegin =
        reinterpret_cast<std::uintptr_t>(&frm.BackColor) + sizeof(frm.BackColor);
    const auto blockEnd = reinterpret_cast<std::uintptr_t>(&frm.Tmr1);
    auto aligned = [](std::uintptr_t at, std::size_t align) {
        return (at + align - 1) / align * align;
    };
    std::uintptr_t at = blockBegin;
    std::string before = "BackColor";
    for (const Span& s : spans) {
        EXPECT_EQ(s.begin, aligned(at, s.align))
            << (s.begin < at ? "overlaps " : "an unlisted member between ") << before << " and "
            << s.name;
        at = s.end;
        before = s.name;
    }
    EXPECT_LE(blockEnd - at, alignof(Timer) - 1) << "an unlisted member after " << before;
}

}  // namespace
}  // namespace spookwick
