// The toolkit's floor for the play benchmarks: the least a Qt 6 Widgets program of the game's
// shape does. A black 1224 x 632 window, centred on the screen, with one styled push button where
// the game's Start button stands, and six 25 x 25 boxes that move 4 pixels every 30 ms (the
// game's 33 Hz), each move repainting the box's old and new place only. F11 switches to full
// screen and back; the picture scales with the window as the game's board does.
//
// It is what the game's view costs measured against: bench/qt/light.py runs both side by side.

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>

namespace {

constexpr int kWidth = 1224;
constexpr int kHeight = 632;
constexpr int kBox = 25;

class Floor : public QWidget {
public:
    Floor() {
        setWindowTitle(QStringLiteral("Spookwick floor"));
        setAutoFillBackground(false);
        setAttribute(Qt::WA_OpaquePaintEvent);
        button_.setText(QStringLiteral("&Start"));
        button_.setFocusPolicy(Qt::NoFocus);
        button_.setStyleSheet(QStringLiteral(
            "QPushButton { background-color: #00ff00; color: black; border: 1px solid gray; }"));
        for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
            boxes_[i] = QPoint(40 + 150 * i, 100 + 60 * i);
        }
        tick_.setTimerType(Qt::PreciseTimer);
        tick_.setInterval(30);
        connect(&tick_, &QTimer::timeout, this, [this] { step(); });
        tick_.start();
        resize(kWidth, kHeight);
        if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.fillRect(event->rect(), Qt::black);
        p.setTransform(board());
        for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
            p.fillRect(QRect(boxes_[i], QSize(kBox, kBox)), QColor::fromHsv(60 * i, 255, 255));
        }
    }

    void resizeEvent(QResizeEvent*) override {
        const QTransform t = board();
        button_.setGeometry(t.mapRect(QRect(384, 312, 185, 33)));
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F11) {
            setWindowState(windowState() ^ Qt::WindowFullScreen);
        } else {
            QWidget::keyPressEvent(event);
        }
    }

private:
    QTransform board() const {
        const double s = std::min(width() / double(kWidth), height() / double(kHeight));
        QTransform t;
        t.translate((width() - kWidth * s) / 2, (height() - kHeight * s) / 2);
        t.scale(s, s);
        return t;
    }

    void step() {
        const QTransform t = board();
        for (QPoint& b : boxes_) {
            const QRect before(b, QSize(kBox, kBox));
            b.rx() += 4;
            if (b.x() > kWidth - kBox) b.setX(0);
            update(t.mapRect(before.united(QRect(b, QSize(kBox, kBox)))).adjusted(-1, -1, 1, 1));
        }
    }

    QPushButton button_{this};
    std::array<QPoint, 6> boxes_;
    QTimer tick_{this};
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    Floor floor;
    floor.show();
    return app.exec();
}
