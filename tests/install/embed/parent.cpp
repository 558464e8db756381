// Plays the first seconds of a game through the library alone.
#include <cstdio>

#include "core/frmhw.h"
#include "vocab/random_source.h"

namespace {

class Fixed : public spookwick::RandomSource {
public:
    double next() override { return 0.5; }
};

}  // namespace

int main() {
    Fixed random;
    spookwick::Frmhw frm(random);
    frm.Cmdstart_Click();
    frm.advance(5000);
    std::printf("%d\n", frm.gs.lives);
    return frm.gs.lives == 3 ? 0 : 1;
}
