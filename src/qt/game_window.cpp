#include "qt/game_window.h"

#include <QAbstractButton>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "qt/art_image.h"
#include "qt/board_view.h"
#include "qt/key_codes.h"

namespace spookwick {

namespace {

QRect twipGeometry(int left, int top, int width, int height) {
    const PixelBox b = twipBox(left, top, width, height);
    return QRect(b.x, b.y, b.width, b.height);
}

// A raised face in the button's colour, sunken while pressed, with a dotted ring when focused.
QString faceStyle(Rgb face) {
    const QString rgb = QStringLiteral("rgb(%1, %2, %3)").arg(face.r).arg(face.g).arg(face.b);
    return QStringLiteral(
               "QPushButton { background-color: %1; color: black; padding: 0px;"
               " border-style: solid; border-width: 2px;"
               " border-color: white rgb(64, 64, 64) rgb(64, 64, 64) white; }"
               "QPushButton:pressed { border-color: rgb(64, 64, 64) white white rgb(64, 64, 64); }"
               "QPushButton:focus { outline: 1px dotted black; }")
        .arg(rgb);
}

QIcon windowIconFromArt() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(QPixmap::fromImage(iconImage(size)));
    }
    return icon;
}

bool isGameKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right ||
           key == Qt::Key_Down || key == Qt::Key_F12;
}

}  // namespace

GameWindow::GameWindow(Clock clock, std::uint64_t seed)
    : random_(seed), frm_(random_), clockMode_(clock) {
    setWindowTitle(QStringLiteral("Spookwick"));
    setWindowIcon(windowIconFromArt());
    setFixedSize(kClientWidth, kClientHeight);

    board_ = new BoardView(frm_, this);
    board_->move(0, 0);

    start_ = makeButton(frm_.Cmdstart, "Cmdstart", &Frmhw::Cmdstart_Click);
    quit_ = makeButton(frm_.Cmdquit, "Cmdquit", &Frmhw::Cmdquit_Click);
    newGame_ = makeButton(frm_.Cmdnew, "Cmdnew", &Frmhw::Cmdnew_Click);

    // Pic1: a borderless black square that can hold the focus and receives the keys.
    keyTarget_ = new QWidget(this);
    keyTarget_->setObjectName(QStringLiteral("Pic1"));
    keyTarget_->setGeometry(
        twipGeometry(frm_.Pic1.left, frm_.Pic1.top, frm_.Pic1.width, frm_.Pic1.height));
    keyTarget_->setFocusPolicy(Qt::StrongFocus);
    QPalette black = keyTarget_->palette();
    black.setColor(QPalette::Window, Qt::black);
    keyTarget_->setPalette(black);
    keyTarget_->setAutoFillBackground(true);

    setTabOrder(start_, quit_);
    setTabOrder(quit_, keyTarget_);
    setTabOrder(keyTarget_, newGame_);

    for (QObject* o : {static_cast<QObject*>(this), static_cast<QObject*>(board_),
                       static_cast<QObject*>(start_), static_cast<QObject*>(quit_),
                       static_cast<QObject*>(newGame_), static_cast<QObject*>(keyTarget_)}) {
        o->installEventFilter(this);
    }

    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }

    wake_.setObjectName(QStringLiteral("wake"));
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, [this] {
        catchUp();
        afterEvent(true);
    });
    wall_.start();
    afterEvent();
    if (frm_.Cmdstart.visible) start_->setFocus();
}

GameWindow::~GameWindow() {
    // The children read the model, which dies with this object; let them go first.
    wake_.stop();
    for (QWidget* w : {static_cast<QWidget*>(board_), static_cast<QWidget*>(start_),
                       static_cast<QWidget*>(quit_), static_cast<QWidget*>(newGame_), keyTarget_}) {
        delete w;
    }
}

QPushButton* GameWindow::makeButton(const Button& model, const char* name, void (Frmhw::*click)()) {
    auto* button = new QPushButton(QString::fromStdString(model.caption), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(twipGeometry(model.left, model.top, model.width, model.height));
    button->setStyleSheet(faceStyle(model.face));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    button->setFont(font);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(true);  // Return and Enter press the focused button
    button->setVisible(model.visible);
    connect(button, &QPushButton::clicked, this, [this, click] {
        catchUp();
        (frm_.*click)();
        afterEvent();
    });
    return button;
}

void GameWindow::syncButton(QPushButton* button, const Button& model) {
    const QString caption = QString::fromStdString(model.caption);
    if (button->text() != caption) button->setText(caption);
    if (button->isHidden() == model.visible) button->setVisible(model.visible);
}

QRegion GameWindow::sync(bool paintNow) {
    const QRegion changed =
        board_->refresh(paintNow ? BoardView::Paint::Now : BoardView::Paint::Later);
    // Show before hiding, so that a button that loses the focus by hiding hands it to one that
    // the same event has just shown.
    const std::pair<QPushButton*, const Button*> buttons[] = {
        {start_, &frm_.Cmdstart}, {quit_, &frm_.Cmdquit}, {newGame_, &frm_.Cmdnew}};
    for (const auto& [button, model] : buttons) {
        if (model->visible) syncButton(button, *model);
    }
    for (const auto& [button, model] : buttons) {
        if (!model->visible) syncButton(button, *model);
    }
    return changed;
}

void GameWindow::catchUp() {
    if (clockMode_ != Clock::Live) return;
    const std::int64_t step = clock_.catchUp(wall_.elapsed(), frm_.now(), frm_.nextVisibleTick());
    if (step > 0) frm_.advance(static_cast<int>(step));
}

void GameWindow::afterEvent(bool paintNow) {
    sound_.afterEvent(frm_);
    sync(paintNow);
    if (clockMode_ != Clock::Live) return;
    const std::int64_t delay = clock_.wakeDelay(wall_.elapsed(), frm_.nextVisibleTick());
    if (delay < 0) {
        wake_.stop();
    } else {
        wake_.start(static_cast<int>(std::min<std::int64_t>(delay, 1'000'000'000)));
    }
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    const int qtKey = key->key();
    // M mutes and unmutes the sound; the game never sees it.
    if (qtKey == Qt::Key_M && !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        sound_.toggleMute();
        return true;
    }
    if (!isGameKey(qtKey)) {
        // Leave to Qt what moves the focus, presses the focused button or is an access key.
        if (key->modifiers() & Qt::AltModifier) return false;
        if (qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab) return false;
        const bool pressesButton =
            qtKey == Qt::Key_Space || qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter;
        if (pressesButton && qobject_cast<QAbstractButton*>(focusWidget())) return false;
    }
    const Qt::KeyboardModifiers m = key->modifiers();
    catchUp();
    frm_.Pic1_KeyDown(
        gameKeyCode(qtKey),
        gameShiftState(m & Qt::ShiftModifier, m & Qt::ControlModifier, m & Qt::AltModifier));
    afterEvent();
    return true;
}

}  // namespace spookwick
