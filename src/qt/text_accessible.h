#pragma once
// A widget a screen reader reads as text: the accessible interface with the text interface whose
// text is the widget's value, read-only, with no selection. The game's spoken texts
// (qt/accessibility.h) and the help's text (qt/help_window.h) are two; each gives its value and,
// where it has one, its caret and the places of its characters.

#include <QAccessibleWidget>
#include <QString>

namespace spookwick {

class TextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    using QAccessibleWidget::QAccessibleWidget;

    // The text read.
    virtual QString value() const = 0;

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return value();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QString text(int start, int end) const override {
        return value().mid(start, end < 0 ? -1 : end - start);
    }
    int characterCount() const override { return static_cast<int>(value().size()); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
};

}  // namespace spookwick
