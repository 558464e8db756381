#pragma once
// What Qt and the libraries under it print, held to a pace a terminal can take: a message is
// printed the first time, and its repeats are only counted, with one "repeated N times" line a
// minute at most; new messages beyond a few a minute are counted the same way. Plain C++, so its
// tests need no Qt; main installs it as Qt's message handler.

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace spookwick {

class MessageLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kPeriod{60};
    static constexpr int kNewPerPeriod = 20;   // distinct messages printed in one period
    static constexpr std::size_t kKept = 256;  // distinct messages whose repeats are counted

    // The lines to print for `text`, arriving at `now`: the text itself the first time, then a
    // count of its repeats at most once a period, or nothing.
    std::vector<std::string> take(std::string_view text, Clock::time_point now);
    // At exit: the counts not yet printed.
    std::vector<std::string> flush();

    // Two messages that differ only in their numbers (a serial, an address, a size) are one
    // message repeated.
    static std::string shapeOf(std::string_view text);

private:
    struct Seen {
        std::string text;  // as first printed
        long repeats = 0;  // since the last line about it
        Clock::time_point lastLine;
    };
    std::map<std::string, Seen> seen_;
    Clock::time_point periodStart_{};
    int newInPeriod_ = 0;
    long heldBack_ = 0;  // distinct messages not printed in this period
    bool started_ = false;
};

}  // namespace spookwick
