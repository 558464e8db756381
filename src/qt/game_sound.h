#pragma once
// The game's sound, as the window hears it: after every event it asks the cue watcher what
// happened and has the audio output play it; M mutes and unmutes, and the window's title says so.
// The output starts after the window's first frame, so that sound costs nothing before it.

#include <QObject>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/frmhw.h"
#include "sound/cue_sounds.h"
#include "sound/cues.h"

class QWidget;

namespace spookwick {

class AudioOut;

class GameSound : public QObject {
public:
    // `withOutput` false: cues are named (and counted) but nothing is played; for tests that run
    // windows without the wall clock.
    GameSound(QWidget& window, const Frmhw& frm, bool withOutput);
    ~GameSound() override;

    void afterEvent(const Frmhw& frm);
    void toggleMute();
    bool muted() const { return muted_; }
    // How many cues were named since the window opened, muted or not.
    long cuesSoFar() const { return cuesSoFar_; }
    const AudioOut* output() const { return out_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTitle();

    QWidget& window_;
    CueWatcher watcher_;
    std::vector<Cue> cues_;
    std::unique_ptr<AudioOut> out_;
    bool muted_ = false;
    CueSoundPicker picker_;
    long cuesSoFar_ = 0;
    // With SPOOKWICK_SOUND_TRACE naming a file, every cue sent to the output is written there
    // with the monotonic clock's time, for measuring the delay to the sound at the sink.
    std::FILE* trace_ = nullptr;
};

}  // namespace spookwick
