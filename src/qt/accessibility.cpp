/*
 * Mirrors the game's labels and figures into unpainted widgets that a screen reader can query, and
 * speaks messages through one more such widget. A factory registered with Qt supplies the
 * interfaces, which read their role and value from the widget at each query. On each update the
 * texts take their new values and visibility first, then the announcements go out; placing the
 * texts is a separate call.
 */
#include "qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "qt/board_view.h"
#include "qt/text_accessible.h"

namespace spookwick {

namespace {

// A static text whose text interface reads its value.
class SpokenTextAccessible : public TextAccessible {
public:
    explicit SpokenTextAccessible(SpokenText* w) : TextAccessible(w, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        return static_cast<const SpokenText*>(object())->notice() ? QAccessible::Notification
                                                                  : QAccessible::StaticText;
    }
    QString value() const override { return static_cast<const SpokenText*>(object())->value(); }
    // There is no caret and no layout of single characters: positions are always 0, and any
    // character's rectangle is that of the whole widget.
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
};

// A top-level plain widget, the game's window, is a window to the reader (a frame on AT-SPI),
// named by its title; Qt's own interface gives it the role of a client area ("filler").
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}
};

QAccessibleInterface* spokenTextFactory(const QString& className, QObject* object) {
    // Tested by cast, since SpokenText declares no Q_OBJECT and so reports the class name QWidget,
    // just as the plain window below does.
    if (auto* w = dynamic_cast<SpokenText*>(object)) return new SpokenTextAccessible(w);
    if (className == QLatin1String("QWidget") && object->isWidgetType()) {
        auto* w = static_cast<QWidget*>(object);
        if (w->isWindow()) return new WindowAccessible(w);
    }
    // Null leaves the object to Qt's other factories and its built-in interfaces.
    return nullptr;
}

}  // namespace

void installSpokenTextAccessibility() {
    // A local static is initialised once, so the factory is registered by the first call and later
    // calls change nothing.
    static const bool installed = [] {
        QAccessible::installFactory(spokenTextFactory);
        return true;
    }();
    (void)installed;
}

SpokenText::SpokenText(const QString& name, QWidget* parent, Kind kind)
    : QWidget(parent), notice_(kind == Notice) {
    // Comes before the name is set, so that a query for this widget's interface already finds the
    // factory.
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
    // The value is stored even with the bridge off, so a reader started later still finds the
    // current one.
    if (!QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent event(this, 0, old, value_);
    QAccessible::updateAccessibility(&event);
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
        if (!words.isEmpty()) {  // one utterance, each message a sentence of it
            // "Score 10" and "Lives 3" become "Score 10. Lives 3", while "Paused!" already ends in
            // punctuation and gets only the space.
            if (words.back().isLetterOrNumber()) words += QLatin1Char('.');
            words += QLatin1Char(' ');
        }
        words += QString::fromStdString(m);
    }
    // The reader speaks a notification as it comes into view, reading its name then.
    notice_->hide();
    // Name and value change while the widget is hidden, so the words are in place when it comes
    // into view, even if they repeat the last ones.
    notice_->setAccessibleName(words);
    notice_->setValue(words);
    notice_->show();
    ++spoken_;
}

BoardAccessibility::BoardAccessibility(QWidget& window, BoardView& board)
    : items_{{
          {new SpokenText(QStringLiteral("Score"), &window), &Frmhw::Lblscore2, Speech::kScore, {}},
          {new SpokenText(QStringLiteral("Lives"), &window), &Frmhw::Lbllives2, Speech::kLives, {}},
          {new SpokenText(QStringLiteral("Hi-score"), &window),
           &Frmhw::Lblhigh2,
           Speech::kHiscore,
           {}},
          {new SpokenText(QStringLiteral("Countdown"), &window), &Frmhw::Lblready, -1, {}},
          {new SpokenText(QStringLiteral("Pause"), &window), &Frmhw::Lblpause2, -1, {}},
          {new SpokenText(QStringLiteral("Game over"), &window), &Frmhw::Lblgameover, -1, {}},
      }},
      announcer_(window) {
    for (const Item& item : items_) {
        // Qt restacks siblings only, so the board must be a child of the same window. The window,
        // as parent, owns the texts; the items just point to them.
        item.text->stackUnder(&board);
        item.text->hide();
    }
}

void BoardAccessibility::update(const Frmhw& frm, const Speech& speech) {
    for (Item& item : items_) {
        const Label& label = frm.*item.label;
        const std::string& now = item.figure >= 0
                                     ? speech.figures[static_cast<std::size_t>(item.figure)]
                                     : label.caption;
        const bool shown = item.figure >= 0 ? !now.empty() : label.visible;
        // No text made after a frame where none changed; a figure the board does not show keeps
        // the value it last had.
        if (now != item.caption && (shown || item.figure < 0)) {
            // The caption is kept untrimmed for the comparison above, while the reader gets " 3"
            // as "3".
            item.caption = now;
            item.text->setValue(QString::fromStdString(now).trimmed());
        }
        // isHidden reads the widget's own flag, so this also works while the window itself is not
        // shown. The value was set above, so a text never appears with a stale one.
        if (item.text->isHidden() == shown) item.text->setVisible(shown);
    }
    announcer_.announce(speech.announcements);
}

void BoardAccessibility::layOut(const Frmhw& frm, const BoardView& board) {
    for (const Item& item : items_) {
        // Figures too take their place from the label's style, though their words come from the
        // session. Updates never move a text, so a change in the board's geometry needs this call
        // again.
        const LabelStyle& s = (frm.*item.label).style;
        item.text->setGeometry(board.widgetRectFromTwips(s.left, s.top, s.width, s.height));
    }
}

}  // namespace spookwick
