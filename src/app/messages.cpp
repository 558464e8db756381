/*
 * Turns each incoming message into the lines to print now, possibly none. Messages are keyed by
 * their text with numbers collapsed; a known key only raises a counter, while an unknown one draws
 * on the period's quota. Counts are reported by later calls to take, so whatever is still pending
 * at the end comes out only through flush.
 */
#include "app/messages.h"

namespace spookwick {

std::string MessageLimiter::shapeOf(std::string_view text) {
    std::string shape;
    bool inNumber = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        // A hexadecimal address or serial counts as a number too.
        const bool hex = inNumber && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == 'x');
        // Letters join only after a digit: "0x7f3a" becomes "#", but "ff10" becomes "ff#".
        if (digit || hex) {
            if (!inNumber) shape += '#';
            inNumber = true;
            continue;
        }
        inNumber = false;
        shape += c;
    }
    return shape;
}

std::vector<std::string> MessageLimiter::take(std::string_view text, Clock::time_point now) {
    std::vector<std::string> lines;
    if (!started_ || now - periodStart_ >= kPeriod) {
        if (heldBack_ > 0) {
            lines.push_back("spookwick: " + std::to_string(heldBack_) +
                            " other messages were left out in the last minute");
        }
        periodStart_ = now;
        newInPeriod_ = 0;
        heldBack_ = 0;
        started_ = true;
    }
    const std::string shape = shapeOf(text);
    const auto found = seen_.find(shape);
    if (found != seen_.end()) {
        Seen& s = found->second;
        ++s.repeats;
        // Printed at 0 s and repeated at 10, 20 and 61 s, a message gives one more line, at 61 s,
        // saying 3 times.
        if (now - s.lastLine >= kPeriod) {
            lines.push_back(s.text + " (repeated " + std::to_string(s.repeats) + " times)");
            s.repeats = 0;
            s.lastLine = now;
        }
        return lines;
    }
    if (newInPeriod_ >= kNewPerPeriod) {
        ++heldBack_;
        return lines;
    }
    ++newInPeriod_;
    // Once the map is full, a new message is still printed but not remembered, so its repeats use
    // up the quota as new ones.
    if (seen_.size() < kKept) seen_.emplace(shape, Seen{std::string(text), 0, now});
    lines.emplace_back(text);
    return lines;
}

std::vector<std::string> MessageLimiter::flush() {
    std::vector<std::string> lines;
    for (auto& [shape, s] : seen_) {
        if (s.repeats == 0) continue;
        lines.push_back(s.text + " (repeated " + std::to_string(s.repeats) + " times)");
        s.repeats = 0;
    }
    if (heldBack_ > 0) {
        lines.push_back("spookwick: " + std::to_string(heldBack_) +
                        " other messages were left out in the last minute");
        heldBack_ = 0;
    }
    return lines;
}

}  // namespace spookwick
