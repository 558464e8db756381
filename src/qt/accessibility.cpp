/*
 * Mirrors six labels of the game into invisible child widgets that a screen reader can walk.
 * BoardAccessibility copies captions and visibility into the SpokenText widgets on update() and
 * places them on layOut(), which has to follow a change of the board's size. SpokenText keeps the
 * value and raises the change event, while an adapter made by the installed factory answers Qt's
 * queries straight from that value, so no second copy can go stale.
 */
#include "qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "qt/board_view.h"

namespace spookwick {

namespace {

// A static text whose text interface reads its value.
class SpokenTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit SpokenTextAccessible(SpokenText* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

    // Only the Value role is answered here; the name set by setAccessibleName comes from the base
    // class.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return value();
        return QAccessibleWidget::text(t);
    }
    // Qt finds the text interface through this call and not through a C++ cast; without it the
    // methods below would not be reached.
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
    // The end is exclusive and a negative one means to the end of the value: for "120", (1, 3)
    // gives "20" and (0, -1) gives all of it.
    QString text(int start, int end) const override {
        return value().mid(start, end < 0 ? -1 : end - start);
    }
    int characterCount() const override { return static_cast<int>(value().size()); }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    // Reports the whole value as a single run without formatting.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    // The cast holds because the factory makes this adapter for SpokenText objects only.
    QString value() const { return static_cast<const SpokenText*>(object())->value(); }
};

// SpokenText declares no Q_OBJECT, so the class name Qt passes cannot tell it from a plain widget;
// the dynamic_cast decides. Null leaves the object to Qt's other factories.
QAccessibleInterface* spokenTextFactory(const QString&, QObject* object) {
    if (auto* w = dynamic_cast<SpokenText*>(object)) return new SpokenTextAccessible(w);
    return nullptr;
}

QString valueOf(const Label& label) { return QString::fromStdString(label.caption).trimmed(); }

}  // namespace

void installSpokenTextAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(spokenTextFactory);
        return true;
    }();
    (void)installed;
}

SpokenText::SpokenText(const QString& name, QWidget* parent) : QWidget(parent) {
    installSpokenTextAccessibility();
    setAccessibleName(name);
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The value is stored before the event goes out, so a reader that asks back on hearing it gets the
// new text. Without an active reader it is stored silently.
void SpokenText::setValue(const QString& value) {
    if (value == value_) return;
    const QString old = value_;
    value_ = value;
    if (!QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent event(this, 0, old, value_);
    QAccessible::updateAccessibility(&event);
}

BoardAccessibility::BoardAccessibility(QWidget& window, BoardView& board)
    : items_{{
          {new SpokenText(QStringLiteral("Score"), &window), &Frmhw::Lblscore2, true, {}},
          {new SpokenText(QStringLiteral("Lives"), &window), &Frmhw::Lbllives2, true, {}},
          {new SpokenText(QStringLiteral("Hi-score"), &window), &Frmhw::Lblhigh2, true, {}},
          {new SpokenText(QStringLiteral("Countdown"), &window), &Frmhw::Lblready, false, {}},
          {new SpokenText(QStringLiteral("Pause"), &window), &Frmhw::Lblpause2, false, {}},
          {new SpokenText(QStringLiteral("Game over"), &window), &Frmhw::Lblgameover, false, {}},
      }} {
    // stackUnder works between siblings, so the board must be a child of the same window.
    for (const Item& item : items_) item.text->stackUnder(&board);
}

void BoardAccessibility::update(const Frmhw& frm) {
    for (Item& item : items_) {
        const Label& label = frm.*item.label;
        const bool shown = item.always || label.visible;
        if (label.caption != item.caption) {  // no text made after a frame where none changed
            item.caption = label.caption;
            item.text->setValue(valueOf(label));
        }
        // isHidden() tells the widget's own state even while the window is not on screen, where
        // isVisible() would be false for all of them. Equal values mean the two disagree: hidden
        // but due to be shown, or the reverse.
        if (item.text->isHidden() == shown) item.text->setVisible(shown);
    }
}

void BoardAccessibility::layOut(const Frmhw& frm, const BoardView& board) {
    for (const Item& item : items_) {
        const LabelStyle& s = (frm.*item.label).style;
        item.text->setGeometry(board.widgetRectFromTwips(s.left, s.top, s.width, s.height));
    }
}

}  // namespace spookwick
