#include "qt/game_sound.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "sound/cue_sounds.h"

namespace spookwick {

GameSound::GameSound(QWidget& window, const Frmhw& frm, bool withOutput)
    : window_(window), watcher_(frm), withOutput_(withOutput) {
    cues_.reserve(16);
    if (withOutput) {
        window_.installEventFilter(this);
        const QByteArray trace = qgetenv("SPOOKWICK_SOUND_TRACE");
        if (!trace.isEmpty()) trace_ = std::fopen(trace.constData(), "w");
    }
}

void GameSound::setOutput(std::unique_ptr<SoundOutput> out) {
    if (withOutput_) out_ = std::move(out);
}

GameSound::~GameSound() {
    if (trace_) std::fclose(trace_);
}

bool GameSound::eventFilter(QObject* watched, QEvent* event) {
    // The window's first update request paints and shows the first frame; the sound starts in
    // the next turn of the event loop, after the frame is on the screen.
    if (watched == &window_ && event->type() == QEvent::UpdateRequest) {
        window_.removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            if (out_) out_->start();
        });
    }
    return false;
}

void GameSound::afterEvent(const Frmhw& frm) {
    watcher_.afterEvent(frm, cues_);
    cuesSoFar_ += static_cast<long>(cues_.size());
    if (out_ && !muted_) {
        for (Cue cue : cues_) {
            const CueSound s = picker_.pick(cue);
            if (s.silenceFirst) out_->stopAll();
            out_->play(s.sound, s.group);
            if (trace_) {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::fprintf(trace_, "%.3f %s\n",
                             std::chrono::duration<double, std::milli>(now).count(), cueName(cue));
                std::fflush(trace_);
            }
        }
    }
    cues_.clear();
}

void GameSound::toggleMute() {
    muted_ = !muted_;
    if (muted_ && out_) out_->stopAll();
    showTitle();
}

void GameSound::showTitle() {
    window_.setWindowTitle(muted_ ? QStringLiteral("Spookwick (muted)")
                                  : QStringLiteral("Spookwick"));
}

}  // namespace spookwick
