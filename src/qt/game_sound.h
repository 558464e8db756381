#pragma once
// The game's sound, as the window plays it: after every event it has the audio output play the
// sounds the game session picked; M mutes and unmutes, and the window's title says so. The output
// starts after the window's first frame, so that sound costs nothing before it.

#include <QObject>
#include <cstdio>
#include <memory>

#include "frontend/session.h"

class QWidget;

namespace spookwick {

class AudioOut;

class GameSound : public QObject {
public:
    // `withOutput` false: cues are named (and counted) but nothing is played; for tests that run
    // windows without the wall clock.
    GameSound(QWidget& window, GameSession& session, bool withOutput);
    ~GameSound() override;

    // Plays the sounds of the event just handled.
    void play(const SessionOutput& out);
    void toggleMute();
    bool muted() const { return session_.muted(); }
    // How many cues were named since the window opened, muted or not.
    long cuesSoFar() const { return session_.cuesSoFar(); }
    const AudioOut* output() const { return out_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTitle();

    QWidget& window_;
    GameSession& session_;
    std::unique_ptr<AudioOut> out_;
    // With SPOOKWICK_SOUND_TRACE naming a file, every cue sent to the output is written there
    // with the monotonic clock's time, for measuring the delay to the sound at the sink.
    std::FILE* trace_ = nullptr;
};

}  // namespace spookwick
