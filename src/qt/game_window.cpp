#include "qt/game_window.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "frontend/controls.h"
#include "qt/art_image.h"
#include "qt/qt_keys.h"
#include "vocab/key_codes.h"

namespace spookwick {

namespace {

// Room left around the client area for the window's frame when the window has to shrink to fit.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 64;

// A raised face in the button's colour, sunken while pressed, with a dotted ring when focused.
// `border` is the bevel's width in pixels, 2 at 1x.
QString faceStyle(Rgb face, int border) {
    const QString rgb = QStringLiteral("rgb(%1, %2, %3)").arg(face.r).arg(face.g).arg(face.b);
    return QStringLiteral(
               "QPushButton { background-color: %1; color: black; padding: 0px;"
               " border-style: solid; border-width: %2px;"
               " border-color: white rgb(64, 64, 64) rgb(64, 64, 64) white; }"
               "QPushButton:pressed { border-color: rgb(64, 64, 64) white white rgb(64, 64, 64); }"
               "QPushButton:focus { outline: 1px dotted black; }")
        .arg(rgb)
        .arg(border);
}

QIcon windowIconFromArt() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(QPixmap::fromImage(iconImage(size)));
    }
    return icon;
}

}  // namespace

GameWindow::GameWindow(Clock clock, std::uint64_t seed) : session_(seed, clock) {
    session_.setHasHelp(true);
    setWindowTitle(QStringLiteral("Spookwick"));
    setWindowIcon(windowIconFromArt());
    setMinimumSize(kClientWidth / 4, kClientHeight / 4);
    resize(kClientWidth, kClientHeight);

    setUpButton(start_, Command::Start, "Cmdstart");
    setUpButton(quit_, Command::Quit, "Cmdquit");
    setUpButton(newGame_, Command::NewGame, "Cmdnew");

    // Pic1: a borderless black square that can hold the focus and receives the keys.
    keyTarget_.setObjectName(QStringLiteral("Pic1"));
    keyTarget_.setFocusPolicy(Qt::StrongFocus);
    QPalette black = keyTarget_.palette();
    black.setColor(QPalette::Window, Qt::black);
    keyTarget_.setPalette(black);
    keyTarget_.setAutoFillBackground(true);

    setTabOrder(&start_, &quit_);
    setTabOrder(&quit_, &keyTarget_);
    setTabOrder(&keyTarget_, &newGame_);

    for (QObject* o :
         std::initializer_list<QObject*>{this, &board_, &start_, &quit_, &newGame_, &keyTarget_}) {
        o->installEventFilter(this);
    }

    smallScale_.watch({&start_, &quit_, &newGame_, &keyTarget_});
    board_.addFixedLabel(helpCaption(frm_));
    placeOnScreen();
    layOut();

    wake_.setObjectName(QStringLiteral("wake"));
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this,
            [this] { carryOut(session_.wake(wall_.elapsed()), true); });
    wall_.start();
    carryOut(session_.output());
    if (frm_.Cmdstart.visible) start_.setFocus();
}

QSize GameWindow::startSize(const QRect& available) {
    const int roomW = available.width() - kFrameAllowanceWidth;
    const int roomH = available.height() - kFrameAllowanceHeight;
    if (roomW >= kClientWidth && roomH >= kClientHeight) return {kClientWidth, kClientHeight};
    const double s = std::max(0.25, std::min(static_cast<double>(roomW) / kClientWidth,
                                             static_cast<double>(roomH) / kClientHeight));
    return {static_cast<int>(std::floor(kClientWidth * s)),
            static_cast<int>(std::floor(kClientHeight * s))};
}

// Opens centred on the screen that holds the mouse pointer, else the primary screen, inside its
// available area (the screen less the desktop's panels).
void GameWindow::placeOnScreen() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    setScreen(screen);
    const QRect area = screen->availableGeometry();
    resize(startSize(area));
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void GameWindow::setUpButton(QPushButton& button, Command which, const char* name) {
    const Button& model = buttonOf(frm_, which);
    button.setText(QString::fromStdString(model.caption));
    button.setObjectName(QString::fromLatin1(name));
    button.setFocusPolicy(Qt::StrongFocus);
    button.setAutoDefault(true);  // Return and Enter press the focused button
    button.setVisible(model.visible);
    connect(&button, &QPushButton::clicked, this,
            [this, which] { carryOut(session_.click(which, wall_.elapsed())); });
}

QPushButton& GameWindow::buttonFor(Command which) {
    switch (which) {
        case Command::Quit: return quit_;
        case Command::NewGame: return newGame_;
        case Command::Start: break;
    }
    return start_;
}

void GameWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void GameWindow::layOut() {
    board_.setGeometry(rect());
    // The buttons' captions and bevels scale with the board: 11-pixel Arial and a 2-pixel bevel
    // at 1x.
    const BoardFit fit = board_.fit();
    const double scale = fit.scale() / fit.ratio();
    const std::pair<QPushButton*, const Button*> buttons[] = {
        {&start_, &frm_.Cmdstart}, {&quit_, &frm_.Cmdquit}, {&newGame_, &frm_.Cmdnew}};
    for (const auto& [button, model] : buttons) {
        button->setGeometry(
            board_.widgetRectFromTwips(model->left, model->top, model->width, model->height));
    }
    const KeyTarget& pic1 = frm_.Pic1;
    keyTarget_.setGeometry(
        board_.widgetRectFromTwips(pic1.left, pic1.top, pic1.width, pic1.height));
    access_.layOut(frm_, board_);
    if (scale == buttonScale_) return;
    buttonScale_ = scale;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(11 * scale))));
    const int border = std::max(1, static_cast<int>(std::lround(2 * scale)));
    for (const auto& [button, model] : buttons) {
        button->setStyleSheet(faceStyle(model->face, border));
        button->setFont(font);
    }
}

QRegion GameWindow::carryOut(const SessionOutput& out, bool paintNow) {
    if (out.actions & kToggleFullScreen) setWindowState(windowState() ^ Qt::WindowFullScreen);
    if (out.actions & kCloseHelp && help_ != nullptr) help_->close();
    sound_.play(out);
    const BoardView::Paint when = paintNow ? BoardView::Paint::Now : BoardView::Paint::Later;
    const QRegion changed = board_.refresh(out.boxes, out.backChanged, when);
    // The Quit button is shown exactly while a game runs (countdown, play, pause, the boy's
    // death). Then no button takes the keyboard focus, neither by Tab nor by a click or an access
    // key, so that Space and Return, pressed out of habit, press nothing; the key target keeps
    // the focus. On the title and game-over screens the buttons take it again, in their order.
    const bool running = out.gameHasFocus;
    const Qt::FocusPolicy policy = running ? Qt::NoFocus : Qt::StrongFocus;
    for (QPushButton* b : {&start_, &quit_, &newGame_}) {
        if (b->focusPolicy() != policy) b->setFocusPolicy(policy);
    }
    // In the session's order: a button that loses the focus by hiding hands it to one that the
    // same event has just shown.
    for (const ButtonChange& c : out.buttons) {
        QPushButton& button = buttonFor(c.which);
        if (c.captionChanged) {
            button.setText(QString::fromStdString(buttonOf(frm_, c.which).caption));
        }
        if (button.isHidden() == c.visible) button.setVisible(c.visible);
    }
    if (running && focusWidget() != &keyTarget_) keyTarget_.setFocus(Qt::OtherFocusReason);
    pointer_.update(gameOnScreen());
    access_.update(frm_);
    if (out.actions & kOpenHelp) openHelp();
    if (session_.clock() == Clock::Live) {
        // Counted from now, after the painting above.
        const std::int64_t delay = session_.wakeDelay(wall_.elapsed());
        if (delay < 0) {
            wake_.stop();
        } else {
            wake_.start(static_cast<int>(std::min<std::int64_t>(delay, 1'000'000'000)));
        }
    }
    return changed;
}

// A game runs and is not paused (the countdown and the boy's death count): the pointer may hide.
bool GameWindow::gameOnScreen() const { return frm_.Cmdquit.visible && !frm_.Lblpause2.visible; }

void GameWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Away: the window lost the focus it had, or was minimised; back: it has the focus again.
    // A window that never had the focus (shown without it) is not away.
    const QEvent::Type type = event->type();
    const bool minimised = windowState() & Qt::WindowMinimized;
    bool away = lookedAway_;
    if (type == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            away = minimised;
        } else if (hadFocus_) {
            away = true;
        }
        hadFocus_ = isActiveWindow();
    } else if (type == QEvent::WindowStateChange) {
        if (minimised) {
            away = true;
        } else if (isActiveWindow()) {
            away = false;
        }
    }
    if (away != lookedAway_) {
        lookedAway_ = away;
        carryOut(away ? session_.away(Away::Window, wall_.elapsed())
                      : session_.back(Away::Window, wall_.elapsed()));
    }
    if (type == QEvent::WindowStateChange) pointer_.update(gameOnScreen());
}

// F1, as the session answered it: the game waits, paused as soon as it can be, until the help is
// closed, however it is closed.
void GameWindow::openHelp() {
    if (help_ == nullptr) {
        help_ = new HelpWindow(frm_, this);
        connect(help_, &QDialog::finished, this, [this] {
            if (session_.helpOpen()) carryOut(session_.back(Away::Help, wall_.elapsed()));
        });
    }
    help_->open();
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride) {
        // The access keys are the session's: taken as keys, not as Qt's mnemonics, so that the
        // session clicks the button and the model sees the key, as it sees every other.
        const KeyPress press = keyPressOf(static_cast<const QKeyEvent&>(*event));
        if ((press.shift & key::altKey) && controlFor(press.code, press.shift) != nullptr) {
            event->accept();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (type != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const SessionOutput& out =
        session_.key(keyPressOf(static_cast<const QKeyEvent&>(*event)), wall_.elapsed());
    const bool platformToo = out.platformToo;
    carryOut(out);
    return !platformToo;
}

}  // namespace spookwick
