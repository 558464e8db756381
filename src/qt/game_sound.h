#pragma once
// The game's sound, as the window plays it: after every event it has the sound output play the
// sounds the game session picked; M mutes and unmutes, and the window's title says so. The output
// is the program's to give (main gives the PulseAudio one); it starts after the window's first
// frame, so that sound costs nothing before it.

#include <QObject>
#include <cstdio>
#include <memory>

#include "frontend/session.h"
#include "sound/sound_output.h"

class QWidget;

namespace spookwick {

class GameSound : public QObject {
public:
    // `withOutput` false: cues are named (and counted) but nothing is played, whatever output is
    // given; for tests that run windows without the wall clock.
    GameSound(QWidget& window, GameSession& session, bool withOutput);
    // Where the sounds go; before the first frame. Without one the game is silent.
    void setOutput(std::unique_ptr<SoundOutput> out);
    ~GameSound() override;

    // Plays the sounds of the event just handled; stops what plays when the session switched the
    // sound off, and puts the switch in the window's title.
    void play(const SessionOutput& out);
    void toggleMute();
    bool muted() const { return session_.muted(); }
    // How many cues were named since the window opened, muted or not.
    long cuesSoFar() const { return session_.cuesSoFar(); }
    const SoundOutput* output() const { return out_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTitle();

    QWidget& window_;
    GameSession& session_;
    std::unique_ptr<SoundOutput> out_;
    bool withOutput_;
    // With SPOOKWICK_SOUND_TRACE naming a file, every cue sent to the output is written there
    // with the monotonic clock's time, for measuring the delay to the sound at the sink.
    std::FILE* trace_ = nullptr;
};

}  // namespace spookwick
