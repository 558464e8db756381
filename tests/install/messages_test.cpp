// Qt's messages held to a pace: a message once, its repeats counted with one line a minute at
// most, and new messages beyond a few a minute counted the same way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/messages.h"

namespace spookwick {
namespace {

using Clock = MessageLimiter::Clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// A flood as Qt's accessibility bridge printed it: a line for every key, 40 a second.
TEST(MessageLimiter, PrintsARepeatedMessageOnceThenACountAMinute) {
    MessageLimiter limiter;
    const Clock::time_point t0{};
    std::vector<std::string> printed;
    for (int i = 0; i < 40 * 150; ++i) {  // two and a half minutes
        for (const std::string& line :
             limiter.take("QSpiApplication::keyEventError NoReply serial " + std::to_string(i),
                          t0 + milliseconds(25 * i))) {
            printed.push_back(line);
        }
    }
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[0], "QSpiApplication::keyEventError NoReply serial 0");
    // The first repeat a minute or more after the line before it says how many came since.
    EXPECT_EQ(printed[1], "QSpiApplication::keyEventError NoReply serial 0 (repeated 2400 times)");
    EXPECT_EQ(printed[2], "QSpiApplication::keyEventError NoReply serial 0 (repeated 2400 times)");
    const std::vector<std::string> last = limiter.flush();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0], "QSpiApplication::keyEventError NoReply serial 0 (repeated 1199 times)");
    EXPECT_TRUE(limiter.flush().empty());
}

TEST(MessageLimiter, TellsMessagesApartByMoreThanTheirNumbers) {
    const std::vector<std::pair<std::string, std::string>> same = {
        {"QPainter::begin: Paint device returned engine == 0, type: 1",
         "QPainter::begin: Paint device returned engine == 0, type: 3"},
        {"object 0x55d1c0a8 at 12", "object 0x7f00 at 9"},
    };
    for (const auto& [a, b] : same) {
        EXPECT_EQ(MessageLimiter::shapeOf(a), MessageLimiter::shapeOf(b)) << a;
    }
    EXPECT_NE(MessageLimiter::shapeOf("Not connected to D-Bus server"),
              MessageLimiter::shapeOf("Not connected to X server"));

    MessageLimiter limiter;
    const Clock::time_point t0{};
    EXPECT_EQ(limiter.take("first", t0).size(), 1u);
    EXPECT_EQ(limiter.take("second", t0).size(), 1u);
    EXPECT_TRUE(limiter.take("first", t0 + seconds(1)).empty());
}

// Messages that differ in words, not numbers: a few a minute, the rest counted.
TEST(MessageLimiter, HoldsBackNewMessagesBeyondAFewAMinute) {
    MessageLimiter limiter;
    const Clock::time_point t0{};
    int printed = 0;
    const int sent = MessageLimiter::kNewPerPeriod + 30;
    for (int i = 0; i < sent; ++i) {
        std::string text = "message ";
        for (int k = i; k >= 0; k /= 26) {
            text += static_cast<char>('a' + k % 26);
            if (k < 26) break;
        }
        printed += static_cast<int>(limiter.take(text, t0 + seconds(i)).size());
    }
    EXPECT_EQ(printed, MessageLimiter::kNewPerPeriod);
    // All fell within one minute; the next minute opens with the count of those left out.
    const std::vector<std::string> next = limiter.take("later", t0 + seconds(200));
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0], "spookwick: 30 other messages were left out in the last minute");
    EXPECT_EQ(next[1], "later");
}

}  // namespace
}  // namespace spookwick
