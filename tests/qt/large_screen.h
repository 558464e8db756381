#pragma once
// Qt's offscreen platform with one screen larger than the window at any pixel ratio the tests use
// (the default screen, 800 x 600, is smaller than the window and the platform cuts what it holds
// to it), set up before the QApplication is made.

#include <QByteArray>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace spookwick::testing {

// Qt scales the window by `ratio` (QT_SCALE_FACTOR; Qt 6.4's offscreen backing store ignores the
// screen's own ratio setting and stays in logical pixels). The configuration file lives as long
// as the process.
inline void useLargeOffscreenScreen(double ratio = 1.0) {
    static const std::filesystem::path config =
        std::filesystem::temp_directory_path() /
        ("spookwick-screen-" + std::to_string(static_cast<long>(::getpid())) + ".json");
    std::ofstream(config) << "{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, "
                             "\"width\": 4000, \"height\": 3000, \"logicalDpi\": 96, "
                             "\"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
    std::atexit([] { std::filesystem::remove(config); });
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str());
    qputenv("QT_SCALE_FACTOR", QByteArray::number(ratio));
}

}  // namespace spookwick::testing
