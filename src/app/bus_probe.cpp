/*
 * Finds out whether the session bus, and the accessibility bus reached through it, still answer,
 * by speaking a small part of D-Bus over a unix socket with deadlines on the waits. probeBuses
 * opens a Link to a bus and asks on it about the next party: the launcher, the address it hands
 * out, the bus there, then its registry. A Link sends a Message, collects input until the matching
 * reply is whole, and gives a Step, which answer turns into the BusAnswer of the report. On a
 * Link, open must succeed before call, since a bus expects the login and Hello first.
 */
#include "app/bus_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace spookwick {
namespace {

using Clock = std::chrono::steady_clock;

// A unix socket address out of a D-Bus address list ("unix:path=/run/user/1000/bus;..."), the
// first one of a kind this look can follow.
struct SocketAddress {
    // Held with its escapes read and, for an abstract name, without the leading NUL, which open
    // puts in place.
    std::string path;
    bool abstract = false;
};

// Gives -1 for a character that is no hex digit, which unescape relies on to spot a malformed
// escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A value of an address with its %XX escapes read; a malformed escape is kept as written.
std::string unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // "a%2Fb" gives high 2 and low 15 at the percent sign, so 2 * 16 + 15 = 47, a slash, and
        // both digits are skipped. The size test keeps both digit reads inside the value.
        const int high = i + 2 < value.size() && value[i] == '%' ? hexDigit(value[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(value[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Entries of other transports, and unix entries with neither key, are passed over:
// "tcp:host=x;unix:abstract=/tmp/a,guid=1" gives the abstract name /tmp/a. Escapes are read after
// the splitting, so an escaped comma or semicolon stays part of its value.
std::optional<SocketAddress> unixAddress(std::string_view list) {
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        std::string_view entry = list.substr(0, end);
        // npos needs its own case: npos + 1 wraps to 0, which would hand back the whole list and
        // loop for ever.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (!entry.starts_with("unix:")) continue;
        entry.remove_prefix(5);
        while (!entry.empty()) {
            const std::size_t comma = entry.find(',');
            const std::string_view pair = entry.substr(0, comma);
            entry = comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
            for (const bool abstract : {false, true}) {
                const std::string_view key = abstract ? "abstract=" : "path=";
                if (pair.starts_with(key))
                    return SocketAddress{unescape(pair.substr(key.size())), abstract};
            }
        }
    }
    return std::nullopt;
}

// The wire form of a method call, little-endian, with at most one string argument.
class Message {
public:
    Message(std::uint32_t serial, std::string_view destination, std::string_view path,
            std::string_view interface, std::string_view member,
            std::optional<std::string_view> arg, bool noAutoStart) {
        // Built apart from the header because its size goes in first. Its alignment still holds,
        // since the body is appended at a multiple of 8.
        std::string body;
        if (arg) {
            putU32(body, static_cast<std::uint32_t>(arg->size()));
            body += *arg;
            body += '\0';
        }
        bytes_ += 'l';
        bytes_ += '\1';                       // a method call
        bytes_ += noAutoStart ? '\2' : '\0';  // flags
        bytes_ += '\1';                       // protocol version
        putU32(bytes_, static_cast<std::uint32_t>(body.size()));
        putU32(bytes_, serial);
        putU32(bytes_, 0);  // the header fields' length, set below
        field(1, 'o', path);
        field(2, 's', interface);
        field(3, 's', member);
        field(6, 's', destination);
        if (arg) field(8, 'g', "s");
        // Taken before the padding below, because the length on the wire leaves that padding out;
        // wholeMessage rounds up in the same way when reading.
        const auto length = static_cast<std::uint32_t>(bytes_.size() - 16);
        std::memcpy(bytes_.data() + 12, &length, 4);
        align(bytes_, 8);
        bytes_ += body;
    }
    const std::string& bytes() const { return bytes_; }

private:
    static void align(std::string& s, std::size_t n) {
        while (s.size() % n != 0) s += '\0';
    }
    // Aligns from the start of the string, so the string must itself begin at an 8-byte boundary
    // of the message.
    static void putU32(std::string& s, std::uint32_t v) {
        align(s, 4);
        s.append(reinterpret_cast<const char*>(&v), 4);  // little-endian machines only
    }
    // Each field starts at a multiple of 8. A 21-character path put at byte 16 takes 4 bytes of
    // code and type, 4 of length, 21 of text and a NUL, ending at 46, so the next field starts at
    // 48.
    void field(char code, char type, std::string_view value) {
        align(bytes_, 8);
        bytes_ += code;
        bytes_ += '\1';
        bytes_ += type;
        bytes_ += '\0';
        // A signature carries a one-byte length; the other types used here carry an aligned
        // four-byte one.
        if (type == 'g') {
            bytes_ += static_cast<char>(value.size());
        } else {
            putU32(bytes_, static_cast<std::uint32_t>(value.size()));
        }
        bytes_ += value;
        bytes_ += '\0';
    }
    std::string bytes_;
};

// The body is kept as raw bytes; whoever made the call has to know its layout.
struct Reply {
    bool error = false;
    std::string body;
};

// Gone means there is nobody to talk to: no usable address, a refused connection or login, or a
// closed stream. Silent means the deadline passed or a send failed.
enum class Step { Ok, Gone, Silent };

// One connection to a bus, every wait bounded by the deadline of the step in hand.
class Link {
public:
    explicit Link(std::chrono::milliseconds patience) : patience_(patience) {}
    ~Link() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Connects, authenticates and says Hello.
    Step open(std::string_view addressList) {
        const std::optional<SocketAddress> address = unixAddress(addressList);
        if (!address) return Step::Gone;
        // The zeroes matter: they supply the NUL that ends a path and the one that marks an
        // abstract name.
        sockaddr_un sa{};
        sa.sun_family = AF_UNIX;
        if (address->path.size() + 1 >= sizeof(sa.sun_path)) return Step::Gone;
        std::size_t offset = address->abstract ? 1 : 0;
        std::memcpy(sa.sun_path + offset, address->path.data(), address->path.size());
        // The length of an abstract name must be exact, as trailing zeroes would count as part of
        // it. A path counts its closing NUL instead.
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + address->path.size() +
                                   (address->abstract ? 0 : 1));
        // Non-blocking, so that poll in wait is the one place that sleeps and the deadline holds.
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd_ < 0) return Step::Gone;
        // Connecting and logging in share this deadline. Hello gets a fresh one in call, so open
        // may take up to about twice the patience.
        deadline_ = Clock::now() + patience_;
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&sa), length) != 0) {
            // A listener whose backlog is full (it stopped taking connections) does not answer.
            if (errno != EAGAIN && errno != EINPROGRESS) return Step::Gone;
            if (!wait(POLLOUT)) return Step::Silent;
            int error = 0;
            socklen_t size = sizeof error;
            ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
            if (error != 0) return Step::Gone;
        }
        const std::string uid = std::to_string(::getuid());
        std::string hex;
        // The login wants the user id as the hex of its decimal digits: 1000 is sent as 31303030.
        for (const char c : uid) {
            static constexpr char kHex[] = "0123456789abcdef";
            hex += kHex[(c >> 4) & 15];
            hex += kHex[c & 15];
        }
        // The single NUL byte must come before any text of the login.
        if (!send(std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n")) return Step::Silent;
        std::size_t end;
        while ((end = in_.find("\r\n")) == std::string::npos) {
            const Step got = receive();
            if (got != Step::Ok) return got;
        }
        if (!in_.starts_with("OK ")) return Step::Gone;
        // Drops just the login line. Whatever follows stays, because the message reader takes the
        // first byte of the input as the start of a message.
        in_.erase(0, end + 2);
        if (!send("BEGIN\r\n")) return Step::Silent;
        std::optional<Reply> hello;
        const Step said = call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "Hello", std::nullopt, false, hello);
        if (said == Step::Ok && hello->error) return Step::Gone;
        return said;
    }

    // Sends one call and waits for its own reply, dropping signals and other messages that arrive
    // meanwhile. An error reply is Ok too, as the peer did answer; reply is set whenever Ok is
    // returned.
    Step call(std::string_view destination, std::string_view path, std::string_view interface,
              std::string_view member, std::optional<std::string_view> arg, bool noAutoStart,
              std::optional<Reply>& reply) {
        deadline_ = Clock::now() + patience_;
        // Counted up before use, so the first serial is 1; D-Bus does not allow 0.
        const std::uint32_t serial = ++serial_;
        if (!send(
                Message(serial, destination, path, interface, member, arg, noAutoStart).bytes())) {
            return Step::Silent;
        }
        for (;;) {
            while (const std::optional<std::size_t> size = wholeMessage()) {
                std::optional<Reply> r = replyTo(serial, *size);
                // Erased whether or not it matched, so the next message starts at index 0. replyTo
                // has already copied the body out.
                in_.erase(0, *size);
                if (r) {
                    reply = std::move(r);
                    return Step::Ok;
                }
            }
            const Step got = receive();
            if (got != Step::Ok) return got;
        }
    }

private:
    // The time left is worked out anew on each pass, so an interrupted poll does not extend the
    // deadline. Under a millisecond left counts as none.
    bool wait(short events) {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd_, events, 0};
            const int n = ::poll(&p, 1, static_cast<int>(left.count()));
            if (n > 0) return true;
            if (n < 0 && errno != EINTR) return false;
        }
    }

    // Carries on after a partial write. False stands for an expired deadline and for a socket
    // error alike.
    bool send(std::string_view data) {
        while (!data.empty()) {
            const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
            if (n > 0) {
                data.remove_prefix(static_cast<std::size_t>(n));
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return false;
            } else if (!wait(POLLOUT)) {
                return false;
            }
        }
        return true;
    }

    Step receive() {
        if (!wait(POLLIN)) return Step::Silent;
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n == 0) return Step::Gone;
        // Ok here may mean that no bytes came; the callers look at the input again and come back,
        // still under the same deadline.
        if (n < 0) return errno == EAGAIN || errno == EINTR ? Step::Ok : Step::Gone;
        in_.append(buffer, static_cast<std::size_t>(n));
        return Step::Ok;
    }

    std::uint32_t u32(std::size_t at) const {
        std::uint32_t v;
        std::memcpy(&v, in_.data() + at, 4);
        // The first byte of a message names its byte order, B for big-endian. The swap assumes a
        // little-endian host, as putU32 does.
        if (in_[0] == 'B') v = __builtin_bswap32(v);
        return v;
    }

    static std::size_t aligned(std::size_t at, std::size_t n) { return (at + n - 1) / n * n; }

    // The size of the first message in the input, once it is all there.
    std::optional<std::size_t> wholeMessage() const {
        if (in_.size() < 16) return std::nullopt;
        // With 61 bytes of fields and a 9-byte body, 16 + 61 = 77 rounds up to 80, and the message
        // is 89 bytes long.
        const std::size_t size = aligned(16 + u32(12), 8) + u32(4);
        if (in_.size() < size) return std::nullopt;
        return size;
    }

    // The first message as a reply to `serial`, when it is one.
    std::optional<Reply> replyTo(std::uint32_t serial, std::size_t size) const {
        const char type = in_[1];
        if (type != 2 && type != 3) return std::nullopt;  // a call or a signal
        const std::size_t fieldsEnd = 16 + u32(12);
        bool ours = false;
        // Walks the header fields for the one that names the serial being answered, code 5. The
        // others are stepped over by their type, and the padding before each is skipped first.
        for (std::size_t at = 16; at + 4 <= fieldsEnd;) {
            at = aligned(at, 8);
            if (at + 4 > fieldsEnd) break;
            const char code = in_[at];
            const std::size_t signatureLength = static_cast<unsigned char>(in_[at + 1]);
            const char kind = in_[at + 2];
            // Steps past the code, the signature's length, the signature and its NUL, to the
            // value.
            at += 2 + signatureLength + 1;
            if (kind == 'u' || kind == 's' || kind == 'o') {
                at = aligned(at, 4);
                if (at + 4 > fieldsEnd) break;
                if (code == 5 && kind == 'u') ours = u32(at) == serial;
                at += kind == 'u' ? 4 : 4 + u32(at) + 1;
            } else if (kind == 'g' && at < fieldsEnd) {
                at += 1 + static_cast<unsigned char>(in_[at]) + 1;
            } else {
                break;  // no field of ours comes in another type
            }
        }
        if (!ours) return std::nullopt;
        const std::size_t bodyAt = aligned(fieldsEnd, 8);
        return Reply{type == 3, in_.substr(bodyAt, size - bodyAt)};
    }

    std::chrono::milliseconds patience_;
    // Set by open and call, read by wait; it must be set before anything is sent or received.
    Clock::time_point deadline_{};
    int fd_ = -1;
    std::uint32_t serial_ = 0;
    std::string in_;
};

BusAnswer answer(Step s) {
    switch (s) {
        case Step::Ok: return BusAnswer::Answers;
        case Step::Gone: return BusAnswer::Gone;
        case Step::Silent: break;
    }
    return BusAnswer::Silent;
}

// Whether `name` has an owner on the bus of `link`: Answers, Gone (none), Silent.
BusAnswer nameOwned(Link& link, std::string_view name) {
    std::optional<Reply> reply;
    const Step s = link.call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "NameHasOwner", name, false, reply);
    if (s != Step::Ok) return answer(s);
    // A boolean takes four bytes on the wire. An error reply or a shorter body counts as no owner.
    const bool owned = !reply->error && reply->body.size() >= 4 && reply->body[0] != 0;
    return owned ? BusAnswer::Answers : BusAnswer::Gone;
}

}  // namespace

// Names the first silent party in the order they are reached, since silence there keeps the later
// ones from being asked. Empty when none is silent.
std::string BusReport::silentPart() const {
    if (session == BusAnswer::Silent) return "the session bus";
    if (launcher == BusAnswer::Silent) return "the accessibility bus launcher";
    if (a11yBus == BusAnswer::Silent) return "the accessibility bus";
    if (registry == BusAnswer::Silent) return "the accessibility registry";
    return {};
}

BusReport probeBuses(std::string_view sessionAddress, std::string_view a11yAddress,
                     std::chrono::milliseconds patience) {
    BusReport r;
    std::string address(a11yAddress);
    // An accessibility address passed in does not skip this check of the session bus; it just
    // makes asking the launcher needless.
    if (!sessionAddress.empty() && unixAddress(sessionAddress)) {
        Link session(patience);
        r.session = answer(session.open(sessionAddress));
        if (r.session == BusAnswer::Answers && address.empty()) {
            r.launcher = nameOwned(session, "org.a11y.Bus");
            // The bus itself answers this question, not the launcher, so silence here is put down
            // to the bus, and silentPart names it first.
            if (r.launcher == BusAnswer::Silent) r.session = BusAnswer::Silent;
            if (r.launcher == BusAnswer::Answers) {
                std::optional<Reply> reply;
                // Asked without auto-start, so the probe does not launch the service should its
                // owner have left since the check above.
                r.launcher = answer(session.call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                                 "GetAddress", std::nullopt, true, reply));
                if (r.launcher == BusAnswer::Answers && !reply->error && reply->body.size() > 4) {
                    std::uint32_t length;
                    std::memcpy(&length, reply->body.data(), 4);
                    // The body is a four-byte length, the text and a NUL: a 30-character address
                    // makes 35 bytes, and 30 is within the 31 after the length. A longer claim is
                    // ignored and no address is taken.
                    if (length <= reply->body.size() - 4) {
                        address = r.a11yAddress = reply->body.substr(4, length);
                    }
                }
            }
        }
    }
    if (address.empty() || !unixAddress(address)) return r;
    Link bus(patience);
    r.a11yBus = answer(bus.open(address));
    if (r.a11yBus != BusAnswer::Answers) return r;
    r.registry = nameOwned(bus, "org.a11y.atspi.Registry");
    // As with the launcher, the ownership question is for the bus, so its silence is the bus's.
    // Silence of the registry alone shows in the Ping below.
    if (r.registry == BusAnswer::Silent) r.a11yBus = BusAnswer::Silent;
    if (r.registry != BusAnswer::Answers) return r;
    std::optional<Reply> pong;
    // Any reply to the Ping, even an error, shows that the registry is handling messages, so its
    // content is not looked at.
    r.registry = answer(bus.call("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                 "org.freedesktop.DBus.Peer", "Ping", std::nullopt, true, pong));
    return r;
}

}  // namespace spookwick
