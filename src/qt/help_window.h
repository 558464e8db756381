#pragma once
// The help F1 opens: how to play, the player's keys, what the legend's numbers mean, and about
// the program (version, licence, the fonts' licence). Black, orange and grey, as the board is.
//
// It is part of the game's window, drawn over the board in the board's own place and scale, so
// it cannot fall behind the game, it opens in the same place every time, and no key is lost to
// a window that comes or goes. It grows and shrinks with the board, but its text is never drawn
// smaller than kSmallestText device pixels: where the board is too small for the whole help at
// that size, the help takes fewer columns and scrolls (Up, Down, Page Up, Page Down, the wheel).
// Esc, F1, Return, Enter and its Close button close it; other keys stay with it while it is open,
// but F11, which the window takes for full screen.
//
// A screen reader reads its text as text, line by line: the help's text is one read-only
// multi-line text with a caret, which Up and Down move a line at a time (a line is a paragraph,
// a heading or a row of a table), the line under the caret marked on the screen.
//
// The text is built from what the game already holds: the keys from kControls, the legend's
// objects, digits and colours from the model's labels, what a digit means from the table of
// effects (core/effects.h), which numbers its effects as the legend does, and the pictures from
// the game's own art. Where the legend shows other than the table, the help says what happens.

#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "core/frmhw.h"
#include "qt/board_fit.h"
#include "qt/small_scale.h"

class QKeyEvent;

namespace spookwick {

// The caption "F1 = Help", in the style of "PAUSE = F12" and on the line below it, where nothing
// else of the board ever stands. The view paints it with the board's fixed parts; it is no
// display object of the game.
Label helpCaption(const Frmhw& frm);

// The program's version, "1.01".
QString programVersion();

class HelpText;

class HelpWindow : public QWidget {
public:
    // The body text's size in board pixels, and the least it is drawn at in device pixels.
    static constexpr int kBodyText = 13;
    static constexpr int kSmallestText = 11;

    // A child of the game's window `parent`, hidden until open().
    HelpWindow(const Frmhw& frm, QWidget* parent);
    ~HelpWindow() override;

    // Shows the help over the board with the keyboard focus on its text, at its first line.
    void open();
    // Hides it, gives the keyboard focus back to the widget that had it and tells the owner
    // (setOnClosed). QWidget::close() does the same.
    void closeHelp();
    void setOnClosed(std::function<void()> closed) { onClosed_ = std::move(closed); }

    // The window's text as rich text, in its four parts; for the window and its tests.
    static QString howToPlayText(const Frmhw& frm);
    static QString keysText();
    static QString legendText(const Frmhw& frm);
    static QString aboutText();

    // The lines a screen reader reads, in order.
    const QStringList& lines() const { return lines_; }
    // Where it stands at the present size, in device pixels: the page (the board's place), the
    // body text's height, the number of columns, whether it scrolls.
    QRect pageRect() const;
    double textPixels() const;
    int columns() const;
    bool scrolls() const;
    QPushButton& closeButton() { return close_; }
    HelpText& text() { return *text_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class HelpText;
    friend class HelpTextAccessible;

    // Where everything stands at the present size, in device pixels.
    struct Layout {
        BoardFit fit;
        QRect page;        // the board's place
        QRect viewport;    // where the text is seen
        double scale = 1;  // device pixels per layout pixel of the text
        int columns = 3;
        std::vector<QPointF> sections;  // each section's top-left, unscrolled
        double height = 0;              // of the tallest column, device pixels
        QRect button;
    };
    Layout layout() const;
    void place();  // the Close button at the present size
    // Moves the caret to `line` and scrolls it into view.
    void moveCaret(int line);
    void scrollBy(double pixels);
    double maxScroll(const Layout& l) const;
    // A line's box in device pixels at the present scroll.
    QRectF lineRect(const Layout& l, int line) const;
    // Whether a key closes the help, or is taken by it (all but F11).
    bool closingKey(const QKeyEvent& key) const;

    struct Line {
        int section;
        QRectF box;  // in the section's layout pixels
        int start;   // its first character in the whole text
    };

    std::array<QTextDocument, 4> sections_;
    QStringList lines_;
    std::vector<Line> lineBoxes_;
    QString plain_;  // the lines joined by newlines
    int caret_ = 0;
    double scroll_ = 0;  // device pixels
    HelpText* text_;
    QPushButton close_{this};
    SmallScalePainting smallScale_{this};
    QPointer<QWidget> before_;  // the widget that had the focus before open()
    std::function<void()> onClosed_;
    double buttonScale_ = 0;
};

// The help's text as the keyboard and a screen reader meet it: it holds the focus, paints nothing
// (the help paints the page) and moves the caret line by line.
class HelpText : public QWidget {
public:
    explicit HelpText(HelpWindow& help);
    int caretLine() const { return help_.caret_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    HelpWindow& help_;
};

}  // namespace spookwick
