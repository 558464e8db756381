/*
 * Builds the in-game help page and runs it as a window laid over its parent. The text comes from
 * the game's own labels, control table and effect table, goes into four rich-text documents, and
 * is flattened by the constructor into parallel lists of lines and boxes plus one plain string.
 * Layout is worked out afresh from the window's size when needed, while scroll_ and caret_ hold
 * the reader's place between calls. A focusable child takes the reading keys and hands other keys
 * up to the window, which paints the text itself. The accessibility classes read the same line
 * lists, so a character offset means the same place to the caret and to a screen reader.
 */
#include "qt/help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/effects.h"
#include "frontend/controls.h"
#include "qt/art_image.h"
#include "qt/qt_keys.h"
#include "qt/text_accessible.h"

#ifndef SPOOKWICK_VERSION
#error "the build passes the program's version as SPOOKWICK_VERSION"
#endif

namespace spookwick {

namespace {

// The board's colours.
constexpr const char* kOrange = "#ff8000";
constexpr const char* kGrey = "#c0c0c0";

// The monsters in the legend's column order.
constexpr const char* kMonsterNames[4] = {"the balloon", "the pumpkin lantern",
                                          "the skull and crossbones", "the ghost"};

// Takes UTF-8 and escapes it, because captions and key names are spliced into markup where a < or
// & would otherwise be read as HTML.
QString html(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

QString colourName(Rgb c) { return QColor(c.r, c.g, c.b).name(); }

// The text goes in unescaped and is read as Latin-1, so pass plain literals without markup
// characters.
QString heading(const char* text) {
    return QStringLiteral(
               "<p style=\"font-family: 'Arial Black'; font-weight: bold; color: %1;"
               " font-size: 17px; margin-top: 6px\">%2</p>")
        .arg(QLatin1String(kOrange), QLatin1String(text));
}

// The pictures the help shows, from the game's art, as the text's image resources.
constexpr Art kPictures[] = {Art::Pelaaja1, Art::Candy, Art::Pallo1, Art::Kurp1, Art::Piraatti1,
                             Art::Haamu1,   Art::Ase,   Art::Puuk,   Art::Kynt,  Art::Task,
                             Art::Tuul,     Art::Kark,  Art::Koir,   Art::Ener,  Art::Kytkin1};
// The objects' pictures in the legend's row order.
constexpr Art kObjectArt[8] = {Art::Ase,  Art::Puuk, Art::Kynt, Art::Task,
                               Art::Tuul, Art::Kark, Art::Koir, Art::Ener};

// The address under which a picture is both registered as a document resource and named in an img
// tag. The two must agree, so both are made here, and a picture used in the text must also be
// listed in kPictures or the document has no image for it.
QUrl pictureUrl(Art art) { return QUrl(QStringLiteral("art:%1").arg(static_cast<int>(art))); }

// The size is in layout pixels, so a picture grows and shrinks with the text when the page is
// painted.
QString picture(Art art) {
    return QStringLiteral(
               "<img src=\"%1\" width=\"25\" height=\"25\" "
               "style=\"vertical-align: middle\">")
        .arg(pictureUrl(art).toString());
}

// What an effect does to a monster, `who`.
QString effectWords(Effect effect, const QString& who) {
    // Leaving the switch, by None or by a value that has no case, leads to the closing "does
    // nothing" sentence.
    switch (effect) {
        case Effect::Kill: return QStringLiteral("kills %1").arg(who);
        case Effect::KillWhenWeak: return QStringLiteral("kills %1 if it is weak").arg(who);
        case Effect::Slow: return QStringLiteral("slows %1 down").arg(who);
        case Effect::Weaken: return QStringLiteral("makes %1 weak").arg(who);
        case Effect::Faster: return QStringLiteral("makes the boy faster, whoever %1 is").arg(who);
        case Effect::None: break;
    }
    return QStringLiteral("does nothing to %1").arg(who);
}

// What a legend digit says of a monster, `who`.
QString digitWords(int digit, const QString& who) {
    // The cast relies on the Effect enumerators having the same numbers as the legend's digits.
    // legendText compares the two as integers as well, so renumbering the enum would change what
    // the help says.
    return effectWords(static_cast<Effect>(digit), who);
}

// The digit labels lie row by row, four to a row: row 2, column 3 is label 4 * 2 + 3 = 11. A
// caption that is not a single character from 1 to 6 counts as 6. The index is not checked, so the
// row and column must exist.
int legendDigit(const Frmhw& frm, int row, int column) {
    const std::string& caption = frm.Lblnum1[static_cast<std::size_t>(4 * row + column)].caption;
    return caption.size() == 1 && caption[0] >= '1' && caption[0] <= '6' ? caption[0] - '0' : 6;
}

}  // namespace

// Starts from a copy of the pause label so that the hint shares its look, then replaces what
// differs. Visibility is set outright because the copied label may be hidden at the time.
Label helpCaption(const Frmhw& frm) {
    Label caption = frm.Lblpause;
    caption.caption = "F1 = Help";
    caption.visible = true;
    caption.style.top = frm.Lblpause.style.top + 480;
    return caption;
}

// The macro is pasted into a string literal, so the build has to define it with its quotes.
QString programVersion() { return QStringLiteral(SPOOKWICK_VERSION); }

// Object names are taken from the labels, but the candies, seconds, lives and points are written
// out in the sentences. A change to those rules in the game needs the same change here.
QString HelpWindow::howToPlayText(const Frmhw& frm) {
    const QString m[4] = {QLatin1String(kMonsterNames[0]), QLatin1String(kMonsterNames[1]),
                          QLatin1String(kMonsterNames[2]), QLatin1String(kMonsterNames[3])};
    QString objects, names;
    // Joins the eight names as a sentence would: nothing before the first, " or " before the last,
    // a comma before the others. The pictures gather in the same order, so the two lists match.
    for (int k = 0; k < 8; ++k) {
        objects += picture(kObjectArt[k]) + QLatin1Char(' ');
        names += (k == 0   ? QString()
                  : k == 7 ? QStringLiteral(" or ")
                           : QStringLiteral(", ")) +
                 html(frm.Lblots[static_cast<std::size_t>(k)].caption);
    }
    // Strings handed to one arg() call are put in together, so a caption that happened to contain
    // %1 would stay as it is. Splitting such a call into a chain would lose that.
    return heading("How to play") +
           QStringLiteral(
               "<p>%1 You are the boy. Steer him through the maze with the arrow keys and eat the "
               "%2 candies: each is worth 1 point.</p>")
               .arg(picture(Art::Pelaaja1), picture(Art::Candy)) +
           QStringLiteral(
               "<p>%1 %2 %3 %4 Four monsters, %5, %6, %7 and %8, leave the pen in the middle one "
               "by one and roam the maze, the faster the higher the score. A monster that "
               "touches the boy costs one of his three lives; the game ends with the last.</p>")
               .arg(picture(Art::Pallo1), picture(Art::Kurp1), picture(Art::Piraatti1),
                    picture(Art::Haamu1), m[0], m[1], m[2], m[3]) +
           QStringLiteral(
               "<p>The maze is never cleared: once only 100 candies are left, each one eaten comes "
               "back at once on an empty place. The goal is the highest score you can reach with "
               "your three lives; the hi-score keeps the best game until the program closes.</p>") +
           QStringLiteral(
               "<p>%1<br>Now and then an object is offered below the pen for 10 seconds: the "
               "%2. Walk onto it, and for 15 seconds it sends a mover after the monsters, which "
               "does to each one it touches what the legend says; the Energy Drink makes the boy "
               "faster instead. A monster killed scores 2, 3, 4 or 5 points: %3, %4, %5 or "
               "%6.</p>")
               .arg(objects.trimmed(), names, m[0], m[1], m[2], m[3]) +
           QStringLiteral(
               "<p>%1 The two switches in the maze light the Spot light, whose beams act on the "
               "monsters passing under them as its row in the legend says.</p>")
               .arg(picture(Art::Kytkin1));
}

// Makes one row for each entry of kControls, so a control added to that table appears in the help
// without a change here.
QString HelpWindow::keysText() {
    QString rows;
    for (const Control& c : kControls) {
        rows += QStringLiteral(
                    "<tr><td style=\"color: %1; padding-right: 12px\"><b>%2</b></td>"
                    "<td>%3</td></tr>")
                    .arg(QLatin1String(kOrange), html(c.keys), html(c.does));
    }
    return heading("Keys") + QStringLiteral("<table cellspacing=\"2\">") + rows +
           QStringLiteral("</table>");
}

// Works in three steps: what each digit means, the first row read out as an example, then a
// paragraph for each place where effectOf disagrees with the printed digit.
QString HelpWindow::legendText(const Frmhw& frm) {
    QString text = heading("The legend");
    text += QStringLiteral(
                "<p>The legend has a row for each object and a column for each monster: %1, %2, "
                "%3 and %4. The number where they meet says what the object's mover does to that "
                "monster when it touches it:</p>")
                .arg(QLatin1String(kMonsterNames[0]), QLatin1String(kMonsterNames[1]),
                     QLatin1String(kMonsterNames[2]), QLatin1String(kMonsterNames[3]));
    // Ordered by digit, so that digit d takes its colour from entry d - 1 and looks as it does in
    // the game's own key.
    const Label* keys[6] = {&frm.Lbltaul1, &frm.Lbltaul2, &frm.Lbltaul3,
                            &frm.Lbltaul4, &frm.Lbltaul5, &frm.Lbltaul6};
    text += QStringLiteral("<table cellspacing=\"2\">");
    // Digit 5 gets its own wording because it acts on the boy, while the other rows speak of the
    // monster as "it".
    for (int digit = 1; digit <= 6; ++digit) {
        text += QStringLiteral(
                    "<tr><td style=\"color: %1; padding-right: 12px\"><b>%2</b></td>"
                    "<td>%3</td></tr>")
                    .arg(colourName(keys[digit - 1]->style.fore))
                    .arg(digit)
                    .arg(digit == 5 ? QStringLiteral("makes the boy faster (the Energy Drink "
                                                     "sends no mover)")
                                    : digitWords(digit, QStringLiteral("it")));
    }
    text += QStringLiteral("</table>");
    // One row read out, as an example.
    QString digits, words;
    for (int c = 0; c < 4; ++c) {
        const int d = legendDigit(frm, 0, c);
        // Each digit brings its own leading space, which is why the sentence below has none after
        // the comma before %2.
        digits += QStringLiteral(" <b style=\"color: %1\">%2</b>")
                      .arg(colourName(frm.Lblnum1[static_cast<std::size_t>(c)].style.fore))
                      .arg(d);
        words += (c == 0   ? QString()
                  : c == 3 ? QStringLiteral(" and ")
                           : QStringLiteral(", ")) +
                 digitWords(d, QLatin1String(kMonsterNames[c]));
    }
    text += QStringLiteral("<p>So the %1 row,%2, reads: %3.</p>")
                .arg(html(frm.Lblots[0].caption), digits, words);
    // Where play does other than the legend's digit, the help says what happens.
    for (int object = 1; object <= kObjects; ++object) {
        for (int monster = 1; monster <= 4; ++monster) {
            // effectOf counts objects and monsters from 1, the labels from 0: object 1 with
            // monster 1 is row 0, column 0. The labels must therefore cover kObjects rows.
            const int d = legendDigit(frm, object - 1, monster - 1);
            const Effect actual = effectOf(object, monster);
            // Agreement adds nothing, so the text grows a paragraph for each differing pair, and
            // has none if the legend matches play throughout.
            if (static_cast<int>(actual) == d) continue;
            const QString who = QLatin1String(kMonsterNames[monster - 1]);
            text += QStringLiteral(
                        "<p>One number is not what happens: the %1's %2 %3, where its row says it "
                        "%4.</p>")
                        .arg(html(frm.Lblots[static_cast<std::size_t>(object - 1)].caption),
                             object <= kMoverObjects ? QStringLiteral("mover")
                                                     : QStringLiteral("light"),
                             effectWords(actual, who), digitWords(d, QStringLiteral("it")));
        }
    }
    return text;
}

// The font's version is part of the sentence, so it has to be changed by hand together with the
// font.
QString HelpWindow::aboutText() {
    return heading("About") +
           QStringLiteral(
               "<p><b style=\"color: %1\">Spookwick</b> version %2<br>"
               "Free software under the MIT licence, &copy; the Spookwick developers.<br>"
               "The labels' font, Liberation Sans 2.1.5, is under the SIL Open Font License 1.1 "
               "(the licence comes with the program's fonts).</p>")
               .arg(QLatin1String(kOrange), programVersion().toHtmlEscaped());
}

namespace {

// The page, in layout pixels: columns of text, the margins, the Close button.
constexpr double kColumn = 384, kMargin = 16, kGap = 20;
constexpr double kButtonWidth = 100, kButtonHeight = 28;

// The sections in each number of columns: how to play, keys, about, legend.
const std::vector<std::vector<int>>& columnsOf(int n) {
    // The numbers index sections_, whose order is set by the texts array in the constructor. Read
    // column by column, each arrangement gives 0, 1, 2, 3, the order of lines_, so the caret runs
    // down one column and on to the top of the next.
    static const std::vector<std::vector<int>> one{{0, 1, 2, 3}};
    static const std::vector<std::vector<int>> two{{0, 1}, {2, 3}};
    static const std::vector<std::vector<int>> three{{0}, {1, 2}, {3}};
    return n >= 3 ? three : n == 2 ? two : one;
}

// The text of a stretch of a block, the pictures left out (the words beside them name them).
QString blockText(const QTextBlock& block) {
    QString out;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.charFormat().isImageFormat()) continue;
        out += f.text();
    }
    // A <br> arrives as a line separator inside the block and becomes a space, so the words on
    // either side stay apart and the result stays one line. simplified() then closes the gaps that
    // left-out pictures leave behind.
    out.replace(QChar::LineSeparator, QLatin1Char(' '));
    return out.simplified();
}

QString cellText(const QTextTableCell& cell) {
    QString out;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock b = it.currentBlock();
        // The iterator can also stand on a nested frame, where the current block is not valid.
        // Several blocks in a cell are joined by a space.
        if (b.isValid()) out += (out.isEmpty() ? QString() : QStringLiteral(" ")) + blockText(b);
    }
    return out;
}

QAccessibleInterface* helpFactory(const QString&, QObject* object);

}  // namespace

// The help's text on the bus: a read-only multi-line text whose caret moves line by line.
class HelpTextAccessible : public TextAccessible {
public:
    explicit HelpTextAccessible(HelpText* w)
        : TextAccessible(w, QAccessible::EditableText, QStringLiteral("Spookwick help")) {}

    // The role given in the constructor is an editable text, so readOnly is what tells the reader
    // that nothing can be typed here.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    using TextAccessible::text;
    // Overriding one text() would hide the inherited overloads of that name, hence the using line
    // above.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QStringLiteral("Help text");
        return TextAccessible::text(t);
    }
    QString value() const override { return help().plain_; }
    // The caret knows lines, not characters, so the position reported is the start of its line.
    // Setting a position inside a line and reading it back gives that start.
    int cursorPosition() const override { return startOf(help().caret_); }
    void setCursorPosition(int position) override { help().moveCaret(lineAt(position)); }
    // Gives the box of the whole line for any character in it. The box is computed in device
    // pixels, so it is turned into logical ones before being mapped to the screen.
    QRect characterRect(int offset) const override {
        const HelpWindow& h = help();
        const auto l = h.layout();
        const QRect device = h.lineRect(l, lineAt(offset)).toAlignedRect();
        const QRect logical = l.fit.logical(device);
        return QRect(h.mapToGlobal(logical.topLeft()), logical.size());
    }
    int offsetAtPoint(const QPoint&) const override { return cursorPosition(); }
    // Bringing a line into view is done by moveCaret, so a reader's request to scroll moves the
    // caret too.
    void scrollToSubstring(int start, int) override { help().moveCaret(lineAt(start)); }
    // A line is one of the help's lines, with the newline after it.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        // Lines and paragraphs are the same thing here; characters, words and sentences are left
        // to Qt's own implementation.
        if (type != QAccessible::LineBoundary && type != QAccessible::ParagraphBoundary) {
            return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
        }
        return lineText(lineAt(offset), start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        if (type != QAccessible::LineBoundary && type != QAccessible::ParagraphBoundary) {
            return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
        }
        const int line = lineAt(offset);
        // Nothing comes before the first line, which is answered by an empty string with both
        // offsets at -1. textAfterOffset does the same for the last line.
        if (line == 0) {
            *start = *end = -1;
            return {};
        }
        return lineText(line - 1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        if (type != QAccessible::LineBoundary && type != QAccessible::ParagraphBoundary) {
            return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
        }
        const int line = lineAt(offset);
        if (line + 1 >= help().lines_.size()) {
            *start = *end = -1;
            return {};
        }
        return lineText(line + 1, start, end);
    }

private:
    // The cast is unchecked and holds because HelpText is constructed with a HelpWindow as its
    // parent; it must not be moved to another one.
    HelpWindow& help() const { return static_cast<HelpWindow&>(*widget()->parentWidget()); }
    int startOf(int line) const { return help().lineBoxes_[static_cast<std::size_t>(line)].start; }
    int lineAt(int offset) const {
        const auto& boxes = help().lineBoxes_;
        int line = 0;
        while (line + 1 < static_cast<int>(boxes.size()) &&
               boxes[static_cast<std::size_t>(line + 1)].start <= offset) {
            ++line;
        }
        return line;
    }
    QString lineText(int line, int* start, int* end) const {
        const HelpWindow& h = help();
        *start = startOf(line);
        *end = line + 1 < h.lines_.size() ? startOf(line + 1) : characterCount();
        return h.plain_.mid(*start, *end - *start);
    }
};

namespace {

// The help itself: a dialog to the reader, named for what it is.
class HelpPageAccessible : public QAccessibleWidget {
public:
    explicit HelpPageAccessible(HelpWindow* w)
        : QAccessibleWidget(w, QAccessible::Dialog, QStringLiteral("Spookwick help")) {}
};

// Told apart by the object's type, not by the class name passed in. Returning nullptr lets Qt go
// on to its other factories.
QAccessibleInterface* helpFactory(const QString&, QObject* object) {
    if (auto* t = dynamic_cast<HelpText*>(object)) return new HelpTextAccessible(t);
    if (auto* h = dynamic_cast<HelpWindow*>(object)) return new HelpPageAccessible(h);
    return nullptr;
}

void installHelpAccessibility() {
    // The static's initialiser runs once per process, so constructing another HelpWindow does not
    // install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(helpFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace

// The widget holds the focus and the reading keys, while HelpWindow paints the text beneath it.
// Being transparent to the mouse, it lets clicks and the wheel reach HelpWindow.
HelpText::HelpText(HelpWindow& help) : QWidget(&help), help_(help) {
    setObjectName(QStringLiteral("helpText"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HelpText::keyPressEvent(QKeyEvent* event) {
    // A page: the line a view's height after (or before) the caret's, in its column; at least
    // the next one.
    auto page = [&](int step) {
        const auto l = help_.layout();
        const QRectF from = help_.lineRect(l, help_.caret_);
        int to = help_.caret_ + step;
        const int last = static_cast<int>(help_.lines_.size()) - 1;
        while (to + step >= 0 && to + step <= last) {
            const QRectF here = help_.lineRect(l, to);
            if (std::abs(here.center().y() - from.center().y()) >= l.viewport.height()) break;
            if (help_.lineRect(l, to + step).left() != from.left()) break;
            to += step;
        }
        return to;
    };
    int to = help_.caret_;
    switch (event->key()) {
        case Qt::Key_Up: to -= 1; break;
        case Qt::Key_Down: to += 1; break;
        case Qt::Key_PageUp: to = page(-1); break;
        case Qt::Key_PageDown: to = page(1); break;
        case Qt::Key_Home: to = 0; break;
        case Qt::Key_End: to = static_cast<int>(help_.lines_.size()) - 1; break;
        default: QWidget::keyPressEvent(event); return;  // on to the help
    }
    help_.moveCaret(to);
}

// The caret's line is highlighted by HelpWindow::paintEvent while this widget has the focus, so
// gaining or losing it has to repaint the window, not just this widget.
void HelpText::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    help_.update();
}

void HelpText::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    help_.update();
}

// The labels are read here, once, so captions that change later do not reach the help. The parent
// must not be null: its size is used and its events are watched.
HelpWindow::HelpWindow(const Frmhw& frm, QWidget* parent) : QWidget(parent) {
    installHelpAccessibility();
    setObjectName(QStringLiteral("help"));
    setAccessibleName(QStringLiteral("Spookwick help"));
    hide();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kBodyText);
    const QString close = QStringLiteral(
                              "<p style=\"color: %1\">Esc, F1, Return or the Close button closes "
                              "the help; a game it paused stays paused until F12. Up and Down "
                              "read it line by line, Page Up and Page Down a page.</p>")
                              .arg(QLatin1String(kOrange));
    // The order fixes the section numbers that columnsOf uses, and there must be as many texts as
    // sections_ has documents.
    const QString texts[4] = {howToPlayText(frm), keysText(), aboutText() + close, legendText(frm)};
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        QTextDocument& doc = sections_[i];
        // The pictures are registered before setHtml so that the document has them when it meets
        // the img tags.
        for (Art art : kPictures) {
            doc.addResource(QTextDocument::ImageResource, pictureUrl(art), artImage(art));
        }
        doc.setDefaultFont(font);
        // Without a margin, block boxes count from the section's own corner, which is what
        // lineRect and the painting assume.
        doc.setDocumentMargin(0);
        doc.setHtml(texts[i]);
        // The text is wrapped once, at the layout width. Larger or smaller windows scale the
        // painting, so line breaks and the boxes recorded below stay valid at any size.
        doc.setTextWidth(kColumn);
    }
    // The lines, in reading order: paragraphs and headings, and a table's rows, each row its
    // cells joined.
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        QTextDocument& doc = sections_[static_cast<std::size_t>(s)];
        QAbstractTextDocumentLayout* layout = doc.documentLayout();
        // Appends to the three lists together, so one index serves both lines_ and lineBoxes_;
        // blank text is dropped from all of them. The start is taken before the text is added:
        // "How to play" is 11 characters and a newline, so the line after it starts 12 further on.
        auto add = [&](const QString& text, const QRectF& box) {
            if (text.isEmpty()) return;
            lineBoxes_.push_back({s, box, static_cast<int>(plain_.size())});
            lines_ << text;
            plain_ += text + QLatin1Char('\n');
        };
        QTextFrame* root = doc.rootFrame();
        for (auto it = root->begin(); !it.atEnd(); ++it) {
            if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
                for (int r = 0; r < table->rows(); ++r) {
                    QStringList cells;
                    QRectF box;
                    for (int c = 0; c < table->columns(); ++c) {
                        const QTextTableCell cell = table->cellAt(r, c);
                        cells << cellText(cell);
                        // The box starts out empty and grows to cover the first block of each cell
                        // in the row.
                        box |= layout->blockBoundingRect(cell.firstCursorPosition().block());
                    }
                    // A row of the legend's key reads, for example, "5: makes the boy faster (the
                    // Energy Drink sends no mover)".
                    add(cells.join(QStringLiteral(": ")), box);
                }
            } else if (it.currentBlock().isValid()) {
                add(blockText(it.currentBlock()), layout->blockBoundingRect(it.currentBlock()));
            }
        }
    }

    text_ = new HelpText(*this);
    close_.setText(QStringLiteral("&Close"));
    close_.setObjectName(QStringLiteral("helpClose"));
    close_.setFocusPolicy(Qt::StrongFocus);
    close_.setAutoDefault(true);
    connect(&close_, &QPushButton::clicked, this, [this] { closeHelp(); });
    smallScale_.watch({&close_});
    // Watching both widgets that can hold the focus lets eventFilter see a key's ShortcutOverride
    // whichever of them has it.
    for (QWidget* w : std::initializer_list<QWidget*>{text_, &close_}) w->installEventFilter(this);
    setFocusProxy(text_);
    // The help is not in a layout, so it follows the parent's size through the parent's Resize
    // events.
    parent->installEventFilter(this);
    setGeometry(parent->rect());
}

HelpWindow::~HelpWindow() {
    if (parentWidget() != nullptr) parentWidget()->removeEventFilter(this);
}

void HelpWindow::open() {
    QWidget* focus = parentWidget()->focusWidget();
    // The help's own widgets are passed over, so opening it again while it is open does not lose
    // the widget to return to.
    if (focus != nullptr && focus != text_ && focus != &close_) before_ = focus;
    setGeometry(parentWidget()->rect());
    place();
    raise();
    show();
    scroll_ = 0;
    caret_ = 0;
    // Focus comes after show() and the caret's move last, so that a screen reader hears of the
    // position once the text has the focus.
    text_->setFocus(Qt::OtherFocusReason);
    moveCaret(0);
}

void HelpWindow::closeHelp() {
    // A second call does nothing, so onClosed_ runs once for each opening.
    if (isHidden()) return;
    hide();
    // Done after hide(), because Qt moves the focus on its own when the widget holding it is
    // hidden. The remembered widget may have been hidden meanwhile, and then the parent takes the
    // focus.
    if (before_ && before_->isVisible() && before_->focusPolicy() != Qt::NoFocus) {
        before_->setFocus(Qt::OtherFocusReason);
    } else {
        parentWidget()->setFocus(Qt::OtherFocusReason);
    }
    if (onClosed_) onClosed_();
}

void HelpWindow::closeEvent(QCloseEvent* event) {
    closeHelp();
    event->accept();
}

// All rectangles and positions in the result are in device pixels, and the section positions leave
// scroll_ out: lineRect and paintEvent subtract it.
HelpWindow::Layout HelpWindow::layout() const {
    Layout l;
    l.fit = BoardFit(size(), devicePixelRatioF());
    l.page = l.fit.board();
    const double board = l.fit.scale();
    // The text follows the board's scale but stops shrinking at kSmallestText. Below that the page
    // holds less text and scrolls instead.
    l.scale = std::max(board, static_cast<double>(kSmallestText) / kBodyText);
    const double m = kMargin * l.scale, g = kGap * l.scale;
    const double bw = kButtonWidth * l.scale, bh = kButtonHeight * l.scale;
    // QRect's right() and bottom() name the last pixel inside, hence the + 1 to reach the edge. At
    // scale 1 the button covers 36 to 8 pixels above the page's bottom and the text ends 44 above
    // it, 8 clear of the button.
    l.button = QRectF(l.page.right() + 1 - m - bw, l.page.bottom() + 1 - m / 2 - bh, bw, bh)
                   .toAlignedRect();
    const QRectF inner = QRectF(l.page).adjusted(m, m, -m, -m - bh);
    l.viewport = inner.toAlignedRect();
    // A gap is added to the width because n columns have n - 1 gaps. At scale 1 a width of 1000
    // gives 1020 / 404, so 2 columns, and three need 1192. A page too narrow for one column still
    // gets one.
    l.columns = std::clamp(static_cast<int>((inner.width() + g) / (kColumn * l.scale + g)), 1, 3);
    const auto& columns = columnsOf(l.columns);
    const double width = l.columns * kColumn * l.scale + (l.columns - 1) * g;
    const double left = inner.left() + (inner.width() - width) / 2;
    l.sections.assign(sections_.size(), QPointF());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        double y = 0;
        for (int s : columns[c]) {
            l.sections[static_cast<std::size_t>(s)] =
                QPointF(left + static_cast<double>(c) * (kColumn * l.scale + g), inner.top() + y);
            y += sections_[static_cast<std::size_t>(s)].size().height() * l.scale;
        }
        // The tallest column sets how far the page scrolls, as all columns scroll together.
        l.height = std::max(l.height, y);
    }
    return l;
}

QRect HelpWindow::pageRect() const { return layout().page; }
double HelpWindow::textPixels() const { return kBodyText * layout().scale; }
int HelpWindow::columns() const { return layout().columns; }
bool HelpWindow::scrolls() const { return maxScroll(layout()) > 0; }

double HelpWindow::maxScroll(const Layout& l) const {
    return std::max(0.0, l.height - l.viewport.height());
}

// Turns a line's box from its document's units into device pixels at the current scroll, so the
// result may lie outside the view. An index out of range is clamped, which needs at least one line
// to exist.
QRectF HelpWindow::lineRect(const Layout& l, int line) const {
    const Line& b = lineBoxes_[static_cast<std::size_t>(
        std::clamp(line, 0, static_cast<int>(lineBoxes_.size()) - 1))];
    const QPointF at = l.sections[static_cast<std::size_t>(b.section)];
    return QRectF(at.x() + b.box.x() * l.scale, at.y() - scroll_ + b.box.y() * l.scale,
                  b.box.width() * l.scale, b.box.height() * l.scale);
}

void HelpWindow::moveCaret(int line) {
    caret_ = std::clamp(line, 0, static_cast<int>(lines_.size()) - 1);
    const Layout l = layout();
    const QRectF r = lineRect(l, caret_);
    // Scrolls by just enough to show the line: a top 20 pixels above the view moves the text by
    // 20. A line already in view leaves scroll_ alone.
    if (r.top() < l.viewport.top()) scroll_ -= l.viewport.top() - r.top();
    if (r.bottom() > l.viewport.bottom()) scroll_ += r.bottom() - l.viewport.bottom();
    scroll_ = std::clamp(scroll_, 0.0, maxScroll(l));
    update();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(text_, lineBoxes_[static_cast<std::size_t>(caret_)].start);
        QAccessible::updateAccessibility(&moved);
    }
}

// Leaves the caret where it is, even if its line goes out of view; the next moveCaret brings it
// back.
void HelpWindow::scrollBy(double pixels) {
    const Layout l = layout();
    scroll_ = std::clamp(scroll_ + pixels, 0.0, maxScroll(l));
    update();
}

void HelpWindow::place() {
    const Layout l = layout();
    // Child widgets are placed in logical pixels, while the layout is in device pixels.
    text_->setGeometry(l.fit.logical(l.viewport));
    close_.setGeometry(l.fit.logical(l.button));
    if (l.scale == buttonScale_) return;
    // Recorded before the font and style sheet change, so if those lead to another place() through
    // a LayoutRequest, it returns above.
    buttonScale_ = l.scale;
    // At a text scale of 3 and a pixel ratio of 2 this is 1.5, giving a border of 3 logical
    // pixels. Both sizes are kept at 1 or more, as a font's pixel size must be positive.
    const double logical = l.scale / l.fit.ratio();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(kBodyText * logical))));
    font.setBold(true);
    close_.setFont(font);
    const int border = std::max(1, static_cast<int>(std::lround(2 * logical)));
    close_.setStyleSheet(QStringLiteral("QPushButton { background-color: black; color: %1;"
                                        " border: %2px solid %1; padding: 0px; }"
                                        "QPushButton:pressed { background-color: #402000; }"
                                        "QPushButton:focus { border-color: white; }")
                             .arg(QLatin1String(kOrange))
                             .arg(border));
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            place();
            // Moves nothing by itself, but clamps scroll_ to the new layout, which may be shorter
            // than the old one. It has to follow setGeometry, since layout() reads the window's
            // size.
            scrollBy(0);
        }
        return false;
    }
    // While the help is open the game's access keys (Alt+S, Alt+Q, Alt+N) are not the player's:
    // the help takes every key as a key, its own Alt+C too (closingKey).
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press instead of
        // firing a shortcut. F11 is let through so that a shortcut bound to it still works.
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_F11) {
            event->accept();
            return true;
        }
    }
    return false;
}

bool HelpWindow::event(QEvent* event) {
    // The font metrics, style or screen may have changed, and with the screen the pixel ratio, so
    // the children are placed anew.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ScreenChangeInternal) {
        place();
    }
    return QWidget::event(event);
}

bool HelpWindow::closingKey(const QKeyEvent& key) const {
    switch (key.key()) {
        case Qt::Key_Escape:
        case Qt::Key_F1:
        case Qt::Key_Return:
        case Qt::Key_Enter: return true;
        // The button's mnemonic does not fire, because eventFilter claims the key first, so Alt+C
        // is recognised here. C alone does not close the help.
        case Qt::Key_C: return (key.modifiers() & Qt::AltModifier) != 0;  // the Close button's
        default: return false;
    }
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (closingKey(*event)) {
        closeHelp();
        return;
    }
    // The sound and full screen stay the player's while the help is open: the window's game
    // session takes those keys as at any other moment.
    const KeyPress press = keyPressOf(*event);
    const Control* control = controlFor(press.code, press.shift);
    if (control != nullptr &&
        (control->action == KeyAction::Mute || control->action == KeyAction::FullScreen)) {
        // An ignored key press goes on to the parent widget, which is how it leaves the help.
        event->ignore();
        return;
    }
    event->accept();  // every other key stays with the help
}

void HelpWindow::mousePressEvent(QMouseEvent* event) {
    // A click anywhere on the page brings the focus back to the text, as the text widget itself
    // gets no mouse events.
    text_->setFocus(Qt::MouseFocusReason);
    event->accept();
}

void HelpWindow::wheelEvent(QWheelEvent* event) {
    // A wheel notch is 120 units and moves the text by 3 * 18 = 54 layout pixels. One notch
    // towards the user gives -120, so at scale 2 the text scrolls down by 108 device pixels.
    scrollBy(-event->angleDelta().y() / 120.0 * 3 * 18 * layout().scale);
    event->accept();
}

// With two stops, Tab and Shift+Tab make the same move, so the direction is not read.
bool HelpWindow::focusNextPrevChild(bool) {
    // Tab goes between the text and the Close button, never out of the help.
    if (text_->hasFocus()) {
        close_.setFocus(Qt::TabFocusReason);
    } else {
        text_->setFocus(Qt::TabFocusReason);
    }
    return true;
}

void HelpWindow::paintEvent(QPaintEvent*) {
    const Layout l = layout();
    // Catches a change of size or pixel ratio that reached the painting before place() ran.
    if (close_.geometry() != l.fit.logical(l.button)) place();
    QPainter p(this);
    p.setWorldTransform(BoardFit::deviceSpace(p));
    p.fillRect(QRect(QPoint(0, 0), l.fit.deviceSize()), Qt::black);
    // The frame follows the board's scale, not the text's, which has a lower limit. The pen is
    // centred on its line, so the rectangle is drawn in by half the width to keep the whole stroke
    // on the page.
    const double frame = std::max(1.0, 2 * l.fit.scale());
    p.setPen(QPen(QColor(QLatin1String(kOrange)), frame));
    p.drawRect(QRectF(l.page).adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2));
    // Keeps scrolled text off the frame and the Close button.
    p.setClipRect(l.viewport);
    if (text_->hasFocus()) {  // the line under the caret
        p.fillRect(lineRect(l, caret_).adjusted(-3 * l.scale, 0, 3 * l.scale, 0),
                   QColor(0x40, 0x20, 0x00));
    }
    QAbstractTextDocumentLayout::PaintContext grey;
    // Applies to text that has no colour of its own; headings and coloured digits keep theirs.
    grey.palette.setColor(QPalette::Text, QColor(QLatin1String(kGrey)));
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        p.save();
        // Translating before scaling matters: the position is already in device pixels, and only
        // the document's own units need the scale.
        p.translate(l.sections[s] - QPointF(0, scroll_));
        p.scale(l.scale, l.scale);
        sections_[s].documentLayout()->draw(&p, grey);
        p.restore();
    }
    // The position bar stands in the right margin, outside the clipped view.
    p.setClipping(false);
    if (const double most = maxScroll(l); most > 0) {  // where the view stands in the text
        const QRectF v(l.viewport);
        // The bar is as long as the share of the text in view. With a view of 400 and a text of
        // 1000 it is 160 long, and at the furthest scroll of 600 it starts at 240 and ends exactly
        // at 400.
        const double shown = v.height() / l.height;
        const double w = std::max(2.0, 3 * l.scale);
        p.fillRect(QRectF(v.right() + (kMargin * l.scale - w) / 2,
                          v.top() + v.height() * (scroll_ / l.height), w, v.height() * shown),
                   QColor(QLatin1String(kOrange)));
    }
}

}  // namespace spookwick
