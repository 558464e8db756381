#include "qt/game_sound.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>

namespace spookwick {

GameSound::GameSound(QWidget& window, GameSession& session, bool withOutput)
    : window_(window), session_(session), withOutput_(withOutput) {
    if (withOutput) {
        session_.setSoundOutput(true);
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

void GameSound::play(const SessionOutput& out) {
    if (out.actions & kMuteChanged) showTitle();
    if (!out_) return;
    if (out.actions & kStopSounds) out_->stopAll();
    // The session picks one sound for each cue of the event, in the cues' order.
    const std::vector<Cue>& cues = session_.cues();
    for (std::size_t i = 0; i < out.sounds.size(); ++i) {
        const CueSound& s = out.sounds[i];
        if (s.silenceFirst) out_->stopAll();
        out_->play(s.sound, s.group);
        if (trace_ && i < cues.size()) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::fprintf(trace_, "%.3f %s\n",
                         std::chrono::duration<double, std::milli>(now).count(), cueName(cues[i]));
            std::fflush(trace_);
        }
    }
}

void GameSound::toggleMute() {
    if (session_.toggleMute() && out_) out_->stopAll();
    showTitle();
}

void GameSound::showTitle() {
    window_.setWindowTitle(session_.muted() ? QStringLiteral("Spookwick (muted)")
                                            : QStringLiteral("Spookwick"));
}

}  // namespace spookwick
