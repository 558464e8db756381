#pragma once
// One QApplication for the whole test program, on Qt's offscreen platform with the test screens
// of offscreen_screens.json unless the caller chose another.

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace spookwick::testing {

inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "spookwick_view_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
#ifdef SPOOKWICK_OFFSCREEN_SCREENS
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SPOOKWICK_OFFSCREEN_SCREENS);
#else
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    }
    static QApplication* app = new QApplication(argc, argv);  // lives until the process ends
    return *app;
}

// The screen of that name (one of offscreen_screens.json's), or null where there is none.
inline QScreen* screenNamed(const char* name) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name)) return s;
    return nullptr;
}

}  // namespace spookwick::testing
