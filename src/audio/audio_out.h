#pragma once
// The sound output: a thread of its own that makes the sound bank, talks to the PulseAudio server
// (or PipeWire's PulseAudio service) through libpulse's asynchronous API and mixes the sounds it
// is asked to play. The game's thread only drops a request in a queue and nudges the thread with
// an eventfd: it never waits for the audio thread, the server or a lock.
//
// Between sounds nothing is written and the stream runs dry; after a moment of silence it is
// closed, and the thread sleeps in poll with no timer, so the process and the sound server sleep.
// A server that goes away is noticed through its socket; the next request after a second or more
// connects again. With no server the game plays silently, and says so once.
//
// A sound is heard on time or not at all: one that cannot reach the server within kBudget of its
// cue (the server frozen, the stream still opening, the server too slow to answer) is left out,
// and what was playing when the server stalled is dropped rather than heard late. A server too
// slow for the sound to come through whole is said once.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "sound/sound_output.h"

namespace spookwick {

class AudioOut : public SoundOutput {
public:
    AudioOut();
    ~AudioOut() override;  // stops the thread and lets go of the server
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // How late after its cue a sound may still start.
    static constexpr std::chrono::milliseconds kBudget{100};

    // Starts the thread: it synthesises the sounds and connects. Later calls do nothing.
    void start() override;
    // Requests for the audio thread; they never block. Before start() they are dropped.
    void play(int sound, int group) override;
    void stopAll() override;

    // What the thread last reported, for tests.
    bool connected() const override { return connected_.load(std::memory_order_relaxed); }

    struct Engine;  // the audio thread's own state (audio_out.cpp)

private:
    // A request from the game's thread to the audio thread.
    struct Request {
        enum class Kind : std::uint8_t { Play, StopAll } kind = Kind::Play;
        std::int16_t sound = 0;
        std::int16_t group = 0;
        std::int64_t cuedAt = 0;  // steady clock, nanoseconds: a sound is due then
    };
    static constexpr std::uint32_t kQueue = 256;  // a power of two

    void push(Request c);
    void nudge();          // wakes the audio thread
    bool pop(Request& c);  // the audio thread's side
    void run();

    int wake_ = -1;  // eventfd
    std::thread thread_;
    Request queue_[kQueue];
    std::atomic<std::uint32_t> head_{0};  // written by the game's thread
    std::atomic<std::uint32_t> tail_{0};  // written by the audio thread
    std::atomic<bool> quit_{false};       // a flag, not a request: a full queue cannot lose it
    std::atomic<bool> connected_{false};
};

}  // namespace spookwick
