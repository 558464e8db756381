#include "qt/fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdio>

#include "frontend/display_diff.h"

// The resource's registration lives in the generated qrc_fonts.cpp, which the linker keeps only
// because this calls it; Q_INIT_RESOURCE has to stand outside any namespace.
static void initFontResource() { Q_INIT_RESOURCE(fonts); }

namespace spookwick {

namespace {

bool loaded = false;

// Whether the system has Liberation Sans itself, in both weights (the Debian package depends on
// it): the carried copy is the same font, and adding it as well would only delay the first frame
// by the time fontconfig takes to read two fonts, more than a frame's worth.
bool systemHasLiberation() {
    const QStringList styles = QFontDatabase::styles(QStringLiteral("Liberation Sans"));
    return styles.contains(QStringLiteral("Regular")) && styles.contains(QStringLiteral("Bold"));
}

// Adds the carried fonts where the system lacks them, and maps "Arial" to them. A real Arial,
// where one is installed, still comes first: Qt turns to a family's substitutes only when the
// family itself is missing.
void addCarriedFonts() {
    if (systemHasLiberation()) {
        loaded = true;
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return;
    }
    initFontResource();
    int added = 0;
    for (const char* file : {":/spookwick/fonts/LiberationSans-Regular.ttf",
                             ":/spookwick/fonts/LiberationSans-Bold.ttf"}) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0) ++added;
    }
    loaded = added == 2;
    if (!loaded) {
        std::fprintf(stderr,
                     "spookwick: the program's own fonts could not be loaded; labels are "
                     "drawn in the system's sans-serif font\n");
        return;
    }
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

}  // namespace

// Runs as the application object is made, before any window asks for a font.
Q_COREAPP_STARTUP_FUNCTION(addCarriedFonts)

QFont labelFont(const LabelStyle& style) {
    QFont font(QString::fromLatin1(style.font));
    font.setPixelSize(static_cast<int>(std::lround(style.points * 96.0 / 72.0)));
    font.setBold(style.bold);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

QFont fittedLabelFont(const LabelStyle& style, const QString& caption) {
    QFont font = labelFont(style);
    const double width = double(style.width) / kTwipsPerPixel;
    const int smallest = font.pixelSize() * 3 / 4;
    while (font.pixelSize() > smallest && QFontMetricsF(font).horizontalAdvance(caption) > width) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

bool carriedFontsLoaded() { return loaded; }

}  // namespace spookwick
