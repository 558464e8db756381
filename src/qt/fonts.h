#pragma once
// The labels' fonts. The game names "Arial" and "Arial Black". The program carries Liberation Sans,
// drawn to Arial's metrics, so that an Arial label's text keeps its width, and fits its box, on a
// system without Arial or the Liberation fonts. Arial Black has no free metric twin: the system's
// stand-in (fontconfig's default sans, DejaVu Sans Bold on Debian) is wider, and a caption that
// would overrun its box is drawn a pixel or two smaller instead of losing its last letters.

#include <QFont>

#include "vocab/display.h"

namespace spookwick {

// The font a label is drawn in: its family and weight, at its size in points turned into pixels at
// 96 dots per inch, so the layout is the same on every screen.
QFont labelFont(const LabelStyle& style);

// labelFont, made smaller a pixel at a time (down to three quarters of its size) until `caption`
// fits the label's width.
QFont fittedLabelFont(const LabelStyle& style, const QString& caption);

// Whether Liberation Sans is in Qt's font database, the system's or else the carried copy, added
// as the application object is made; false only where the program's own resources are damaged.
bool carriedFontsLoaded();

}  // namespace spookwick
