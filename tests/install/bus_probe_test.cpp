// The look at the D-Bus buses made before Qt starts, against stand-ins: nobody at the address,
// a listener that never answers, an address of a kind the look does not follow.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/bus_probe.h"

namespace spookwick {
namespace {

using std::chrono::milliseconds;

// A unix socket that is listened on and never read: a frozen bus, as the kernel shows it.
class SilentListener {
public:
    SilentListener() {
        char folder[] = "/tmp/spookwick-probe-XXXXXX";
        folder_ = ::mkdtemp(folder);
        path_ = folder_ + "/bus";
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        path_.copy(a.sun_path, sizeof a.sun_path - 1);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
    }
    ~SilentListener() {
        ::close(fd_);
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    std::string address() const { return "unix:path=" + path_; }

private:
    std::string folder_, path_;
    int fd_ = -1;
};

TEST(BusProbe, TellsSilentFromGoneAndLeavesOtherAddressesToQt) {
    SilentListener frozen;
    const auto begun = std::chrono::steady_clock::now();
    const BusReport silent = probeBuses(frozen.address() + ",guid=0123", "", milliseconds(100));
    const auto took = std::chrono::steady_clock::now() - begun;
    EXPECT_EQ(silent.session, BusAnswer::Silent);
    EXPECT_EQ(silent.silentPart(), "the session bus");
    EXPECT_LT(took, milliseconds(2000));  // bounded by the patience, not by a bus's 25 s

    const BusReport gone = probeBuses("unix:path=/nonexistent/bus", "", milliseconds(100));
    EXPECT_EQ(gone.session, BusAnswer::Gone);
    EXPECT_EQ(gone.silentPart(), "");

    const BusReport other = probeBuses("tcp:host=localhost,port=1", "", milliseconds(100));
    EXPECT_EQ(other.session, BusAnswer::Unknown);

    // A malformed escape is taken as written (and that path has nothing listening).
    EXPECT_EQ(probeBuses("unix:path=/nonexistent/%zz%4", "", milliseconds(100)).session,
              BusAnswer::Gone);

    // AT_SPI_BUS_ADDRESS names the accessibility bus itself; an escaped path is read as one.
    std::string escaped = frozen.address();
    escaped.replace(escaped.find("spookwick-"), 10, "spookwick%2d");
    const BusReport a11y = probeBuses("", escaped, milliseconds(100));
    EXPECT_EQ(a11y.session, BusAnswer::Unknown);
    EXPECT_EQ(a11y.a11yBus, BusAnswer::Silent);
    EXPECT_EQ(a11y.silentPart(), "the accessibility bus");
}

}  // namespace
}  // namespace spookwick
