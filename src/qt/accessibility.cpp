#include "qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <cstdlib>

#include "qt/board_view.h"

namespace spookwick {

namespace {

// A static text whose text interface reads its value.
class SpokenTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit SpokenTextAccessible(SpokenText* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        return static_cast<const SpokenText*>(object())->notice() ? QAccessible::Notification
                                                                  : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return value();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleTextInterface: the value, read-only, without a caret or a selection.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        return value().mid(start, end < 0 ? -1 : end - start);
    }
    int characterCount() const override { return static_cast<int>(value().size()); }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QString value() const { return static_cast<const SpokenText*>(object())->value(); }
};

// A top-level plain widget, the game's window, is a window to the reader (a frame on AT-SPI),
// named by its title; Qt's own interface gives it the role of a client area ("filler").
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}
};

QAccessibleInterface* spokenTextFactory(const QString& className, QObject* object) {
    if (auto* w = dynamic_cast<SpokenText*>(object)) return new SpokenTextAccessible(w);
    if (className == QLatin1String("QWidget") && object->isWidgetType()) {
        auto* w = static_cast<QWidget*>(object);
        if (w->isWindow()) return new WindowAccessible(w);
    }
    return nullptr;
}

QString valueOf(const Label& label) { return QString::fromStdString(label.caption).trimmed(); }

int numberOf(const Label& label) { return std::atoi(label.caption.c_str()); }

}  // namespace

void installSpokenTextAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(spokenTextFactory);
        return true;
    }();
    (void)installed;
}

SpokenText::SpokenText(const QString& name, QWidget* parent, Kind kind)
    : QWidget(parent), notice_(kind == Notice) {
    installSpokenTextAccessibility();
    setAccessibleName(name);
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SpokenText::setValue(const QString& value) {
    if (value == value_) return;
    const QString old = value_;
    value_ = value;
    if (!QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent event(this, 0, old, value_);
    QAccessible::updateAccessibility(&event);
}

QString labelledValue(const QString& name, const Label& label) {
    return name + QStringLiteral(": ") + valueOf(label);
}

Announcer::Announcer(QWidget& window)
    : notice_(new SpokenText(QStringLiteral("Announcement"), &window, SpokenText::Notice)) {
    notice_->setGeometry(0, 0, 1, 1);
    notice_->lower();
    notice_->hide();
}

void Announcer::announce(const std::vector<std::string>& messages) {
    if (messages.empty() || !QAccessible::isActive()) return;
    QString words;
    for (const std::string& m : messages) {
        if (!words.isEmpty()) words += QLatin1Char(' ');
        words += QString::fromStdString(m);
    }
    // The reader speaks a notification as it comes into view, reading its name then.
    notice_->hide();
    notice_->setAccessibleName(words);
    notice_->setValue(words);
    notice_->show();
    ++spoken_;
}

BoardAccessibility::BoardAccessibility(QWidget& window, BoardView& board)
    : items_{{
          {new SpokenText(QStringLiteral("Score"), &window), &Frmhw::Lblscore2, true, true, {}},
          {new SpokenText(QStringLiteral("Lives"), &window), &Frmhw::Lbllives2, true, true, {}},
          {new SpokenText(QStringLiteral("Hi-score"), &window), &Frmhw::Lblhigh2, true, true, {}},
          {new SpokenText(QStringLiteral("Countdown"), &window),
           &Frmhw::Lblready,
           false,
           false,
           {}},
          {new SpokenText(QStringLiteral("Pause"), &window), &Frmhw::Lblpause2, false, false, {}},
          {new SpokenText(QStringLiteral("Game over"), &window),
           &Frmhw::Lblgameover,
           false,
           false,
           {}},
      }},
      announcer_(window) {
    for (const Item& item : items_) item.text->stackUnder(&board);
}

void BoardAccessibility::update(const Frmhw& frm) {
    for (Item& item : items_) {
        const Label& label = frm.*item.label;
        const bool shown = item.always || label.visible;
        if (label.caption != item.caption) {  // no text made after a frame where none changed
            item.caption = label.caption;
            item.text->setValue(item.named ? labelledValue(item.text->accessibleName(), label)
                                           : valueOf(label));
        }
        if (item.text->isHidden() == shown) item.text->setVisible(shown);
    }
    announcer_.announce(spokenChanges(frm));
}

std::vector<std::string> BoardAccessibility::spokenChanges(const Frmhw& frm) {
    Told now;
    now.known = true;
    now.countdown = frm.Lblready.visible;
    now.digit = frm.Lblready.caption;
    now.paused = frm.Lblpause2.visible;
    now.over = frm.Lblgameover.visible;
    now.lives = numberOf(frm.Lbllives2);
    now.score = numberOf(frm.Lblscore2);
    now.high = numberOf(frm.Lblhigh2);
    now.scoreAt = told_.scoreAt;
    const Told was = told_;
    std::vector<std::string> out;
    if (!was.known) {
        told_ = now;
        return out;
    }
    const bool running = frm.Cmdquit.visible;
    if (now.countdown && (!was.countdown || now.digit != was.digit)) out.push_back(now.digit);
    if (now.paused && !was.paused) out.emplace_back("Paused!");
    if (!now.paused && was.paused && running) out.emplace_back("Play goes on.");
    if (now.lives < was.lives && running) {
        out.push_back("A life lost: " +
                      (now.lives == 0   ? std::string("no lives")
                       : now.lives == 1 ? std::string("1 life")
                                        : std::to_string(now.lives) + " lives") +
                      " left.");
    }
    if (now.over && !was.over)
        out.push_back("Game over! Score: " + std::to_string(now.score) + ".");
    if (now.high != was.high && now.high > 0) {
        out.push_back("New hi-score: " + std::to_string(now.high) + "!");
    }
    const bool inPlay = running && !now.countdown && !now.paused && !now.over;
    if (inPlay && now.score != was.score && frm.now() - was.scoreAt >= kScorePace) {
        out.push_back("Score: " + std::to_string(now.score) + ".");
        now.scoreAt = frm.now();
    } else if (inPlay && now.score != was.score) {
        now.score = was.score;  // still to be spoken, once the pace allows
    }
    if (now.countdown && !was.countdown) now.scoreAt = frm.now();
    told_ = now;
    return out;
}

void BoardAccessibility::layOut(const Frmhw& frm, const BoardView& board) {
    for (const Item& item : items_) {
        const LabelStyle& s = (frm.*item.label).style;
        item.text->setGeometry(board.widgetRectFromTwips(s.left, s.top, s.width, s.height));
    }
}

}  // namespace spookwick
