#pragma once
// A quick look at the D-Bus buses that Qt's accessibility bridge talks to, made before Qt starts:
// Qt waits up to 25 s for each answer of a bus, its accessibility bus launcher or the registry,
// and does so before the window takes its first key. The look waits a fraction of a second.

#include <chrono>
#include <string>
#include <string_view>

namespace spookwick {

enum class BusAnswer {
    Answers,  // the bus (or the name asked for) answered in time
    Gone,     // nothing listens at the address, or the name has no owner: Qt finds that at once
    Silent,   // something listens but does not answer in time: Qt would wait for it
    Unknown,  // an address this look cannot follow (tcp, autolaunch, ...): left to Qt
};

struct BusReport {
    BusAnswer session = BusAnswer::Unknown;   // the session bus
    BusAnswer launcher = BusAnswer::Unknown;  // org.a11y.Bus on it, which gives the address
    BusAnswer a11yBus = BusAnswer::Unknown;   // the accessibility bus
    BusAnswer registry = BusAnswer::Unknown;  // org.a11y.atspi.Registry on that bus
    std::string a11yAddress;
    // The first part that does not answer, for the one line said about it ("the session bus").
    std::string silentPart() const;
};

// Looks at the session bus in `sessionAddress` (DBUS_SESSION_BUS_ADDRESS) and, through it, at the
// accessibility bus; `a11yAddress` (AT_SPI_BUS_ADDRESS), when set, names that bus directly. Each
// bus gets `patience` for each of its answers.
BusReport probeBuses(std::string_view sessionAddress, std::string_view a11yAddress,
                     std::chrono::milliseconds patience);

}  // namespace spookwick
