#pragma once
// One QApplication for the whole test program, on Qt's offscreen platform unless the caller chose
// another.

#include <QApplication>

namespace spookwick::testing {

inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "spookwick_view_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);  // lives until the process ends
    return *app;
}

}  // namespace spookwick::testing
