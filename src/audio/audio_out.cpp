#include "audio/audio_out.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "sound/cue_sounds.h"
#include "sound/mixer.h"

namespace spookwick {

namespace {

using Clock = std::chrono::steady_clock;

// The stream's buffering, sized to a delay from cue to sink that no player notices (a game tick is
// 30 ms) and to few wake-ups of the sound server. Silence is never written: between sounds the
// stream runs dry and waits for the next one, so a sound that follows a quiet moment reaches the
// sink at its next pass, and only a sound cut into a playing one queues behind what is written.
// The server asks for more each kRequestMs; with the latency adjusted, the sink itself passes
// about every (kBufferMs - 2 kRequestMs) / 2.
constexpr int kBufferMs = 100;
constexpr int kRequestMs = 20;
// After this much silence the stream is closed, so that the sink no longer wakes for it (a corked
// stream still sets how often the sink passes); the next sound opens it again, in a round trip.
constexpr int kIdleMs = 300;
// A lost server is looked for again at most this often, and only when there is a sound to play.
constexpr auto kRetry = std::chrono::seconds(1);

constexpr std::uint32_t bytesOf(int ms) {
    return static_cast<std::uint32_t>(kSampleRate * ms / 1000 * sizeof(std::int16_t));
}

// A server that took longer than this for a round trip cannot keep the stream's buffer filled:
// sounds would come through in pieces.
constexpr auto kSlowRoundTrip = std::chrono::milliseconds(40);
// Between two requests for more of a sound that is playing, the server normally lets about
// kRequestMs pass; a gap this long means it stalled (frozen, or the link choked).
constexpr auto kStall = std::chrono::milliseconds(150);

// At most one line a process, however many windows and reconnections.
std::atomic<bool> toldNoSound{false};
std::atomic<bool> toldSlow{false};

Clock::time_point fromNanoseconds(std::int64_t ns) {
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns)));
}

}  // namespace

struct AudioOut::Engine {
    AudioOut& out;
    pa_mainloop* loop = nullptr;
    pa_mainloop_api* api = nullptr;
    pa_io_event* wakeEvent = nullptr;
    pa_defer_event* dropEvent = nullptr;  // lets go of a failed link outside libpulse's callbacks
    bool dead = false;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    bool contextReady = false;
    bool streamReady = false;
    bool everReady = false;
    pa_time_event* idleEvent = nullptr;  // closes the stream after kIdleMs of silence
    Clock::time_point lastAttempt{};
    bool attempted = false;
    SoundBank bank;
    Mixer mixer;
    // Sounds asked for and not yet started: they start when the server asks for more, if that is
    // still within the budget.
    struct Pending {
        int sound;
        int group;
        Clock::time_point cued;
    };
    std::vector<Pending> pending;
    Clock::time_point lastFill{};
    Clock::time_point timingAsked{};
    bool timingInFlight = false;
    Clock::duration roundTrip{};  // the server's last measured round trip
    Clock::time_point streamAsked{};

    explicit Engine(AudioOut& o) : out(o) {}

    void report() { out.connected_.store(contextReady, std::memory_order_relaxed); }

    void closeStream() {
        if (stream) {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_set_write_callback(stream, nullptr, nullptr);
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
            stream = nullptr;
        }
        streamReady = false;
        api->time_restart(idleEvent, nullptr);
        report();
    }

    void dropLink() {
        closeStream();
        contextReady = false;
        if (context) {
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
            context = nullptr;
        }
        mixer.clear();  // what was due now would only come late
        pending.clear();
        report();
    }

    void connect() {
        dropLink();
        attempted = true;
        lastAttempt = Clock::now();
        context = pa_context_new(api, "Spookwick");
        if (!context) return;
        pa_context_set_state_callback(context, &Engine::onContextState, this);
        // No autospawn: a game must not start a sound server behind the player's back.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            failed();
            // Not inside a callback of this context: let go of it at once.
            api->defer_enable(dropEvent, 0);
            dropLink();
            dead = false;
        }
    }

    // The link failed, inside one of libpulse's callbacks: stop using it now, free it once the
    // callback has returned.
    void failed() {
        if (!everReady && !toldNoSound.exchange(true)) {
            const int err = context ? pa_context_errno(context) : PA_ERR_UNKNOWN;
            std::fprintf(stderr, "spookwick: no sound (%s)\n", pa_strerror(err));
        }
        dead = true;
        contextReady = false;
        streamReady = false;
        mixer.clear();
        pending.clear();
        report();
        api->defer_enable(dropEvent, 1);
    }

    static void onDrop(pa_mainloop_api* api, pa_defer_event* event, void* self) {
        auto* e = static_cast<Engine*>(self);
        api->defer_enable(event, 0);
        e->dropLink();
        e->dead = false;
    }

    static void onContextState(pa_context* c, void* self) {
        auto* e = static_cast<Engine*>(self);
        switch (pa_context_get_state(c)) {
            case PA_CONTEXT_READY:
                e->contextReady = true;
                e->report();
                if (!e->pending.empty()) e->openStream();  // sounds asked for while connecting
                break;
            case PA_CONTEXT_FAILED:
            case PA_CONTEXT_TERMINATED: e->failed(); break;
            default: break;
        }
    }

    void openStream() {
        const pa_sample_spec format{PA_SAMPLE_S16LE, kSampleRate, 1};
        stream = pa_stream_new(context, "Spookwick", &format, nullptr);
        if (!stream) return failed();
        pa_stream_set_state_callback(stream, &Engine::onStreamState, this);
        pa_stream_set_write_callback(stream, &Engine::onWrite, this);
        pa_stream_set_underflow_callback(stream, &Engine::onUnderflow, this);
        streamAsked = Clock::now();
        pa_buffer_attr attr;
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = bytesOf(kBufferMs);
        // Playback starts (again, after running dry) as soon as a sound's first request is in.
        attr.prebuf = bytesOf(kRequestMs);
        attr.minreq = bytesOf(kRequestMs);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY);
        if (pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) < 0)
            failed();
    }

    static void onStreamState(pa_stream* s, void* self) {
        auto* e = static_cast<Engine*>(self);
        switch (pa_stream_get_state(s)) {
            case PA_STREAM_READY:
                e->streamReady = true;
                e->everReady = true;
                e->report();
                // Opening took a round trip or more: a server that slow is said once.
                e->measured(Clock::now() - e->streamAsked);
                e->wakeUp();  // the sound that opened the stream
                break;
            case PA_STREAM_FAILED:
            case PA_STREAM_TERMINATED: e->failed(); break;
            default: break;
        }
    }

    static void onWrite(pa_stream*, std::size_t bytes, void* self) {
        auto* e = static_cast<Engine*>(self);
        if (e->streamReady) e->fill(bytes);
    }

    // The stream ran dry while a sound still had samples to give: the server did not get them
    // in time, and part of the sound was lost.
    static void onUnderflow(pa_stream*, void* self) {
        auto* e = static_cast<Engine*>(self);
        if (!e->mixer.idle()) e->sayUnreliable();
    }

    void sayUnreliable() {
        if (toldSlow.exchange(true)) return;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(roundTrip).count();
        std::fprintf(stderr,
                     "spookwick: the sound server is too slow to answer (%lld ms a round trip); "
                     "sound is unreliable: sounds that cannot start on time are left out\n",
                     static_cast<long long>(ms));
    }

    void measured(Clock::duration trip) {
        roundTrip = trip;
        if (trip > kSlowRoundTrip) sayUnreliable();
    }

    static void onTiming(pa_stream*, int, void* self) {
        auto* e = static_cast<Engine*>(self);
        e->timingInFlight = false;
        e->measured(Clock::now() - e->timingAsked);
    }

    // Starts the sounds asked for that can still start within the budget; the others are left
    // out. What the server takes now reaches the sink about half a round trip later.
    void startDue(Clock::time_point now) {
        for (const Pending& p : pending) {
            if (now - p.cued + roundTrip / 2 > AudioOut::kBudget) continue;
            mixer.start(bank.sounds[static_cast<std::size_t>(p.sound)], p.group);
        }
        pending.clear();
    }

    void fill(std::size_t bytes) {
        const Clock::time_point now = Clock::now();
        // A sound that was playing while the server stalled would go on late: dropped, and what
        // the server still holds of it with it.
        if (!mixer.idle() && now - lastFill > kStall) {
            mixer.clear();
            pa_operation* flushed = pa_stream_flush(stream, nullptr, nullptr);
            if (flushed) pa_operation_unref(flushed);
        }
        lastFill = now;
        startDue(now);
        if (!mixer.idle() && !timingInFlight &&
            now - timingAsked > std::chrono::milliseconds(500)) {
            // The round trip is measured again while sound plays, for the budget and the line.
            timingAsked = now;
            pa_operation* asked = pa_stream_update_timing_info(stream, &Engine::onTiming, this);
            if (asked) {
                timingInFlight = true;
                pa_operation_unref(asked);
            }
        }
        const std::size_t frames = bytes / sizeof(std::int16_t);
        // Silence is not written: the stream runs dry, and the sound server sleeps until the
        // next sound instead of taking zeros every few milliseconds.
        if (frames == 0 || mixer.idle()) return;
        // What is queued beyond the sink's next pass delays a sound cut into a playing one: keep
        // it to one request, however much room the server offers.
        const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream);
        const std::size_t queued = attr && attr->tlength > bytes ? attr->tlength - bytes : 0;
        const std::size_t most = bytesOf(kBufferMs / 2);
        const std::size_t room = most > queued ? most - queued : 0;
        const std::size_t wanted = std::min(frames, room / sizeof(std::int16_t));
        if (wanted == 0) return;
        void* data = nullptr;
        std::size_t got = wanted * sizeof(std::int16_t);
        if (pa_stream_begin_write(stream, &data, &got) < 0 || !data) return;
        const int n = static_cast<int>(got / sizeof(std::int16_t));
        mixer.mix(static_cast<std::int16_t*>(data), n);
        pa_stream_write(stream, data, static_cast<std::size_t>(n) * sizeof(std::int16_t), nullptr,
                        0, PA_SEEK_RELATIVE);
        if (mixer.idle()) {
            timeval when;
            pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(kIdleMs) * 1000);
            api->time_restart(idleEvent, &when);
        }
    }

    static void onIdle(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* self) {
        auto* e = static_cast<Engine*>(self);
        api->time_restart(event, nullptr);
        if (e->mixer.idle() && e->pending.empty()) e->closeStream();
    }

    void wakeUp() {
        if (!contextReady) return;
        if (!stream) return openStream();  // it writes once it is ready
        if (!streamReady) return;
        const std::size_t writable = pa_stream_writable_size(stream);
        if (writable != static_cast<std::size_t>(-1)) fill(writable);
    }

    void stopAll() {
        pending.clear();
        mixer.stopAll();
    }

    void play(int sound, int group, Clock::time_point cued) {
        if (sound < 0 || sound >= kSoundCount) return;
        if (dead) return;
        if (!context && (!attempted || Clock::now() - lastAttempt >= kRetry)) connect();
        if (!context || dead) return;  // no server; try again later
        if (pending.size() >= static_cast<std::size_t>(Mixer::kVoices))
            pending.erase(pending.begin());
        pending.push_back({sound, group, cued});
        // Starting from silence, the sound waits for no request: the stream is filled now.
        if (mixer.idle()) lastFill = Clock::now();
        wakeUp();
    }

    static void onWake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
        auto* e = static_cast<Engine*>(self);
        std::uint64_t n;
        if (::read(fd, &n, sizeof n) < 0) { /* nothing pending: a spurious wake */
        }
        if (e->out.quit_.load(std::memory_order_acquire)) {
            pa_mainloop_quit(e->loop, 0);
            return;
        }
        Request c;
        while (e->out.pop(c)) {
            switch (c.kind) {
                case Request::Kind::Play:
                    e->play(c.sound, c.group, fromNanoseconds(c.cuedAt));
                    break;
                case Request::Kind::StopAll: e->stopAll(); break;
            }
        }
    }
};

AudioOut::AudioOut() = default;

AudioOut::~AudioOut() {
    if (thread_.joinable()) {
        quit_.store(true, std::memory_order_release);
        nudge();
        thread_.join();
    }
    if (wake_ >= 0) ::close(wake_);
}

void AudioOut::start() {
    if (thread_.joinable() || wake_ >= 0) return;
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ < 0) return;
    thread_ = std::thread([this] { run(); });
}

void AudioOut::push(Request c) {
    if (wake_ < 0) return;
    const std::uint32_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) >= kQueue) return;  // full: drop
    queue_[head % kQueue] = c;
    head_.store(head + 1, std::memory_order_release);
    nudge();
}

void AudioOut::nudge() {
    const std::uint64_t one = 1;
    if (::write(wake_, &one, sizeof one) < 0) { /* the counter is already set: it wakes anyway */
    }
}

bool AudioOut::pop(Request& c) {
    const std::uint32_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    c = queue_[tail % kQueue];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

void AudioOut::play(int sound, int group) {
    const auto now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch());
    push(Request{Request::Kind::Play, static_cast<std::int16_t>(sound),
                 static_cast<std::int16_t>(group), static_cast<std::int64_t>(now.count())});
}

void AudioOut::stopAll() { push(Request{Request::Kind::StopAll, 0, 0}); }

void AudioOut::run() {
    Engine e(*this);
    e.bank = buildSoundBank();
    e.loop = pa_mainloop_new();
    if (!e.loop) return;
    e.api = pa_mainloop_get_api(e.loop);
    e.wakeEvent = e.api->io_new(e.api, wake_, PA_IO_EVENT_INPUT, &Engine::onWake, &e);
    e.dropEvent = e.api->defer_new(e.api, &Engine::onDrop, &e);
    e.api->defer_enable(e.dropEvent, 0);
    e.idleEvent = e.api->time_new(e.api, nullptr, &Engine::onIdle, &e);
    e.connect();
    int result = 0;
    pa_mainloop_run(e.loop, &result);
    e.dropLink();
    e.api->time_free(e.idleEvent);
    e.api->defer_free(e.dropEvent);
    e.api->io_free(e.wakeEvent);
    pa_mainloop_free(e.loop);
}

}  // namespace spookwick
