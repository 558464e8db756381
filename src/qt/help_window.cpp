/*
 * Turns the game's own tables and labels into rich text and paints it as a fixed dialog. The
 * window's constructor joins the keys and the about text into a left column, the legend and the
 * closing line into a right one, and hands both to HelpPage. HelpPage lays the two documents out
 * once, takes its size from them, and afterwards just paints. Nothing keeps a reference to the
 * Frmhw, so an open window shows the labels as they stood when it was built.
 */
#include "qt/help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/effects.h"
#include "frontend/controls.h"
#include "qt/small_scale.h"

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

// The result goes into markup, so characters such as < and & must be escaped. The length is passed
// along because a string_view need not end in a null.
QString html(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

// QColor::name() gives the #rrggbb form, which fits straight into a style attribute.
QString colourName(Rgb c) { return QColor(c.r, c.g, c.b).name(); }

// The text is put in unescaped, so it must be valid markup in Latin-1.
QString heading(const char* text) {
    return QStringLiteral(
               "<p style=\"font-family: 'Arial Black'; font-weight: bold; color: %1;"
               " font-size: 13pt; margin-top: 6px\">%2</p>")
        .arg(QLatin1String(kOrange), QLatin1String(text));
}

// What an effect does to a monster, `who`.
QString effectWords(Effect effect, const QString& who) {
    // Without a default case, None and a number that matches no effect both leave the switch and
    // read as "does nothing".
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
    // The cast holds only as long as Effect numbers its values as the legend's digits do.
    return effectWords(static_cast<Effect>(digit), who);
}

// Row and column count from 0 over a flat array of four labels a row: row 2, column 3 is label 11.
// A caption that is not exactly one digit from 1 to 6 counts as 6, so "3" gives 3, but "12" or an
// empty caption gives 6.
int legendDigit(const Frmhw& frm, int row, int column) {
    const std::string& caption = frm.Lblnum1[static_cast<std::size_t>(4 * row + column)].caption;
    return caption.size() == 1 && caption[0] >= '1' && caption[0] <= '6' ? caption[0] - '0' : 6;
}

}  // namespace

// Works on a copy, so the font and colours follow Lblpause while the model stays unchanged.
// Visibility is set outright, or the copy would carry over whatever state Lblpause is in.
Label helpCaption(const Frmhw& frm) {
    Label caption = frm.Lblpause;
    caption.caption = "F1 = Help";
    caption.visible = true;
    caption.style.top = frm.Lblpause.style.top + 480;
    return caption;
}

QString programVersion() { return QStringLiteral(SPOOKWICK_VERSION); }

// The three values go into one arg() call, which fills the places in a single pass: a percent sign
// in a key's text is not taken for another place.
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

QString HelpWindow::legendText(const Frmhw& frm) {
    QString text = heading("The legend");
    text += QStringLiteral(
                "<p>Now and then an object is offered below the pen. Walk onto it, and for 15 "
                "seconds it "
                "sends a mover after the monsters. The legend has a row for each object and a "
                "column for "
                "each monster: %1, %2, %3 and %4. The number where they meet says what the mover "
                "does to "
                "that monster when it touches it:</p>")
                .arg(QLatin1String(kMonsterNames[0]), QLatin1String(kMonsterNames[1]),
                     QLatin1String(kMonsterNames[2]), QLatin1String(kMonsterNames[3]));
    // The order matters: digit d takes its colour from keys[d - 1].
    const Label* keys[6] = {&frm.Lbltaul1, &frm.Lbltaul2, &frm.Lbltaul3,
                            &frm.Lbltaul4, &frm.Lbltaul5, &frm.Lbltaul6};
    text += QStringLiteral("<table cellspacing=\"2\">");
    for (int digit = 1; digit <= 6; ++digit) {
        // Digit 5 is worded apart, since effectWords would give "makes the boy faster, whoever it
        // is" when no monster is named.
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
    // Builds the digits and their reading side by side, joined as "a, b, c and d". Each digit
    // brings its own leading space, which is why the sentence below has none after "row,".
    // Indexing the colour by c alone works because this is row 0.
    for (int c = 0; c < 4; ++c) {
        const int d = legendDigit(frm, 0, c);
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
            // effectOf counts objects and monsters from 1, legendDigit from 0.
            const int d = legendDigit(frm, object - 1, monster - 1);
            const Effect actual = effectOf(object, monster);
            // Agreement adds no text; each mismatch gets a paragraph of its own, with the effect
            // in play first and the legend's claim after it.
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
    text += QStringLiteral(
        "<p>The two switches in the maze light the Spot light, whose beams act on the monsters "
        "passing under them as its row says.</p>");
    return text;
}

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

// The window's two columns of rich text, painted by hand rather than by labels so that the text
// is scaled at every pixel ratio, below 1 too (see small_scale.h).
class HelpPage : public QWidget {
public:
    // The page is 2 * 16 + 2 * 400 + 24 = 856 logical pixels wide.
    static constexpr int kMargin = 16, kColumn = 400, kGap = 24;

    HelpPage(const QString& left, const QString& right, const QFont& font, QWidget* parent)
        : QWidget(parent) {
        int height = 0;
        // The pairs hold pointers, so the loop fills the members themselves and not copies. The
        // text width must be set before the size is asked for, because the height depends on where
        // lines wrap. Rounding up keeps the last line whole, and the taller column sets the
        // height: 610.2 and 580 give 611, plus 32 of margins.
        for (auto [doc, html] : {std::pair{&left_, &left}, std::pair{&right_, &right}}) {
            doc->setDefaultFont(font);
            doc->setHtml(*html);
            doc->setTextWidth(kColumn);
            height = std::max(height, static_cast<int>(std::ceil(doc->size().height())));
        }
        setFixedSize(2 * kMargin + 2 * kColumn + kGap, height + 2 * kMargin);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Must come before any drawing. The translations below add to this transform, so the
        // columns are scaled along with the frame.
        p.setWorldTransform(smallScaleCorrection(*this, p));
        p.fillRect(rect(), Qt::black);
        p.setPen(QPen(QColor(QLatin1String(kOrange)), 2));
        // A pen 2 wide reaches 1 to each side of its line, so the inset of 1 keeps the whole frame
        // inside the widget.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        // The palette's text colour applies where the markup sets none; headings and coloured
        // digits keep their own.
        QAbstractTextDocumentLayout::PaintContext grey;
        grey.palette.setColor(QPalette::Text, QColor(QLatin1String(kGrey)));
        p.translate(kMargin, kMargin);
        left_.documentLayout()->draw(&p, grey);
        // Adds to the first shift, so the right column starts at 16 + 424 = 440.
        p.translate(kColumn + kGap, 0);
        right_.documentLayout()->draw(&p, grey);
    }

private:
    QTextDocument left_, right_;
};

}  // namespace

HelpWindow::HelpWindow(const Frmhw& frm, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QStringLiteral("Spookwick help"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    const QString close = QStringLiteral(
                              "<p style=\"color: %1\">Esc, F1 or Return closes this window; a game "
                              "it paused goes on with F12.</p>")
                              .arg(QLatin1String(kOrange));
    // The page is a child of the dialog, which deletes it.
    auto* page = new HelpPage(keysText() + aboutText(), legendText(frm) + close, font, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // Holds the dialog to the layout's size, which is the page's fixed size as the margins are 0,
    // so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// All four closing keys end in accept(), so the dialog's result is the same for each. Left to
// QDialog, Escape would reject instead.
void HelpWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_F1:
        case Qt::Key_Return:
        case Qt::Key_Enter: accept(); return;
        default: QDialog::keyPressEvent(event);
    }
}

}  // namespace spookwick
