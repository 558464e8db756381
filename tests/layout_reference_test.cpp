// The window as laid out, held against a reference: one hash per display object of everything it
// holds (place, size, caption, colours, font, weight, picture, line width), kept in
// tests/reference/layout.txt. A change to the layout, the legend or the colours shows here by the
// names of the objects it touched. When the look is changed on purpose, re-make the file:
//
//   SPOOKWICK_REMAKE_REFERENCES=1 build/test/tests/spookwick_tests --gtest_filter='LayoutReference*'
//
// and commit it with the change (tests/reference/README.md).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "kit/state_hash.h"

namespace spookwick {
namespace {

const std::filesystem::path kReference =
    std::filesystem::path(__FILE__).parent_path() / "reference" / "layout.txt";

std::string hex(std::uint64_t h) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

TEST(LayoutReference, EveryDisplayObjectIsLaidOutAsTheReferenceHolds) {
    SeededRandom random{1};
    const Frmhw frm{random};
    std::string now;
    std::map<std::string, std::string> is;
    testkit::visitLooks(frm, [&](std::string_view name, std::uint64_t h) {
        now += std::string(name) + " " + hex(h) + "\n";
        is[std::string(name)] = hex(h);
    });

    const char* remake = std::getenv("SPOOKWICK_REMAKE_REFERENCES");
    if (remake != nullptr && *remake != '\0' && *remake != '0') {
        std::ofstream(kReference) << now;
        GTEST_SKIP() << "re-made " << kReference;
    }

    std::ifstream in(kReference);
    ASSERT_TRUE(in) << "no reference at " << kReference;
    std::map<std::string, std::string> was;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, h;
        if (words >> name >> h) was[name] = h;
    }
    for (const auto& [name, h] : is) {
        const auto found = was.find(name);
        if (found == was.end()) {
            ADD_FAILURE() << name << " is not in the reference";
        } else {
            EXPECT_EQ(h, found->second) << name << " is not laid out as the reference holds";
        }
    }
    for (const auto& [name, h] : was)
        EXPECT_TRUE(is.count(name)) << name << " is in the reference but not in the window";
}

// The reference is not a hash of nothing: it tells apart one twip, one colour step, one weight.
TEST(LayoutReference, TheLookHashSeesOneStepOfEachKind) {
    auto lookOf = [](const Frmhw& f, std::string_view which) {
        std::uint64_t found = 0;
        testkit::visitLooks(f, [&](std::string_view name, std::uint64_t h) {
            if (name == which) found = h;
        });
        return found;
    };
    SeededRandom random{1};
    Frmhw frm{random};
    struct Case {
        const char* object;
        void (*change)(Frmhw&);
    };
    const Case cases[] = {
        {"Lblscore1", [](Frmhw& f) { f.Lblscore1.style.height += 1; }},
        {"Lbllives1", [](Frmhw& f) { f.Lbllives1.style.bold = false; }},
        {"Lblnum1", [](Frmhw& f) { f.Lblnum1[0].style.fore.b = 1; }},
        {"Lblots", [](Frmhw& f) { f.Lblots[8].style.points += 0.25; }},
        {"Line3", [](Frmhw& f) { f.Line3[2].width -= 1; }},
        {"Imgase", [](Frmhw& f) { f.Imgase.picture = f.Imgpuuk.picture; }},
        {"Cmdstart", [](Frmhw& f) { f.Cmdstart.face = colour::yellow; }},
    };
    for (const Case& c : cases) {
        SeededRandom r{1};
        Frmhw changed{r};
        const std::uint64_t before = lookOf(changed, c.object);
        c.change(changed);
        EXPECT_NE(lookOf(changed, c.object), before) << c.object;
        EXPECT_EQ(lookOf(frm, c.object), before) << c.object;
    }
}

}  // namespace
}  // namespace spookwick
