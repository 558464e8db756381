// Spookwick: a maze chase for one player.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QScreen>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/bus_probe.h"
#include "app/command_line.h"
#include "app/game_application.h"
#include "app/messages.h"
#include "audio/audio_out.h"
#include "qt/game_window.h"

namespace {

constexpr int kCannotStart = 1;

[[noreturn]] void cannotStart(const QString& why) {
    // The reason may quote a variable or an option as given: shown with its control characters
    // escaped.
    std::fprintf(stderr, "spookwick: %s\n",
                 spookwick::printable(why.toLocal8Bit().toStdString()).c_str());
    std::fflush(stderr);
    std::_Exit(kCannotStart);
}

// The platform names ("xcb", "wayland", "offscreen", ...) that the installed Qt platform plugins
// provide, read from the plugins' metadata without loading them, in the folders Qt looks in.
QSet<QString> installedPlatforms() {
    QStringList dirs;
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.isEmpty()) dirs << own;
    for (const QString& base :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        dirs << base + QStringLiteral("/platforms");
    }
    dirs << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    QSet<QString> names;
    for (const QString& path : dirs) {
        const QDir dir(path);
        for (const QString& file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
            const QJsonArray keys = meta.value(QStringLiteral("MetaData"))
                                        .toObject()
                                        .value(QStringLiteral("Keys"))
                                        .toArray();
            for (const auto& key : keys) names.insert(key.toString().toLower());
        }
    }
    return names;
}

// Whether a local socket at `path` (a leading '@' for Linux's abstract names) takes a connection.
bool socketAnswers(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path)) {
        return false;
    }
    std::copy(path.begin(), path.end(), address.sun_path);
    socklen_t length = sizeof(sa_family_t) + path.size();
    if (path.startsWith('@')) {
        address.sun_path[0] = '\0';
    } else {
        length += 1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return ok;
}

// Why the X display in DISPLAY cannot be reached, or an empty string when it can (or when it is a
// network display, which only Qt can try).
QString xDisplayProblem() {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) return QStringLiteral("DISPLAY is not set");
    QByteArray host = display.left(display.lastIndexOf(':'));
    if (!host.isEmpty() && host != "unix" && !host.startsWith('/')) return {};
    QByteArray number = display.mid(display.lastIndexOf(':') + 1);
    number = number.left(number.indexOf('.') < 0 ? number.size() : number.indexOf('.'));
    bool isNumber = false;
    number.toInt(&isNumber);
    if (!isNumber) return {};
    const QByteArray path =
        host.startsWith('/') ? display.left(display.lastIndexOf(':')) : "/tmp/.X11-unix/X" + number;
    if (socketAnswers(path) || socketAnswers('@' + path)) return {};
    return QStringLiteral("no X server answers on display %1").arg(QString::fromLocal8Bit(display));
}

// Why no Wayland compositor can be reached, or an empty string when one can.
QString waylandProblem() {
    if (!qgetenv("WAYLAND_SOCKET").isEmpty()) return {};
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty()) name = "wayland-0";
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) return QStringLiteral("XDG_RUNTIME_DIR is not set");
        path = runtime + '/' + name;
    }
    if (socketAnswers(path)) return {};
    return QStringLiteral("no Wayland compositor answers at %1").arg(QString::fromLocal8Bit(path));
}

QString missingPlugin(const QString& platform) {
    if (platform == QLatin1String("wayland")) {
        return QStringLiteral(
            "the Qt Wayland platform plugin is not installed (Debian package "
            "qt6-wayland)");
    }
    return QStringLiteral("no Qt platform plugin \"%1\" is installed").arg(platform);
}

// Checks, before Qt would abort on it, that a platform Qt is going to try can open a window, and
// leaves the process with a one-line reason when none can. Where the session is Wayland but the
// Wayland plugin is missing, the game goes through X11 (XWayland) and says so once.
void checkDisplay() {
    // Reading the plugins' metadata opens every platform plugin file; an X11 session that asks
    // for no platform never needs it, so it is read only on the paths that do.
    const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (asked.isEmpty()) {
        const bool waylandSession =
            !qgetenv("WAYLAND_DISPLAY").isEmpty() || qgetenv("XDG_SESSION_TYPE") == "wayland";
        const bool hasX = !qgetenv("DISPLAY").isEmpty();
        if (!waylandSession && !hasX) {
            cannotStart(
                QStringLiteral("no display to open a window on: neither WAYLAND_DISPLAY "
                               "nor DISPLAY is set"));
        }
        if (waylandSession && !installedPlatforms().contains(QStringLiteral("wayland"))) {
            if (!hasX) {
                cannotStart(missingPlugin(QStringLiteral("wayland")) +
                            QStringLiteral("; install it to play on this Wayland desktop"));
            }
            std::fprintf(stderr,
                         "spookwick: the Qt Wayland platform plugin is not installed "
                         "(qt6-wayland); running through X11\n");
            qputenv("QT_QPA_PLATFORM", "xcb");
        }
        if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("xcb") || !waylandSession) {
            const QString problem = xDisplayProblem();
            if (!problem.isEmpty()) cannotStart(problem);
        }
        return;
    }
    // QT_QPA_PLATFORM is a list tried in order, each entry a name with options after a colon.
    const QSet<QString> platforms = installedPlatforms();
    QString first;
    for (const QString& entry : asked.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
        QString problem;
        if (!platforms.contains(name)) {
            problem = missingPlugin(name);
            if (name == QLatin1String("wayland")) {
                problem += QStringLiteral("; install it, or unset QT_QPA_PLATFORM to use X11");
            }
        } else if (name == QLatin1String("xcb")) {
            problem = xDisplayProblem();
        } else if (name == QLatin1String("wayland") || name.startsWith(QLatin1String("wayland-"))) {
            problem = waylandProblem();
        }
        if (problem.isEmpty()) return;
        if (first.isEmpty()) first = problem;
    }
    cannotStart(first.isEmpty() ? QStringLiteral("QT_QPA_PLATFORM names no platform") : first);
}

// The scales the game draws well: below a quarter the text is unreadable, above four times even
// the smallest window the game opens at outgrows a screen (and its pictures take gigabytes).
constexpr double kLeastScale = 0.25;
constexpr double kMostScale = 4.0;

// A scale as Qt reads it (QByteArray::toDouble), brought within `least` to `most`: a number that
// is no scale at all (zero, negative, not finite) becomes 1, or the nearest bound. Empty when Qt
// would ignore the text.
std::optional<double> boundedScale(const QByteArray& text, double least, double most,
                                   bool* changed) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok) return std::nullopt;
    const double bounded = std::clamp(std::isfinite(value) && value > 0 ? value : 1.0, least, most);
    *changed = bounded != value;
    return bounded;
}

// QT_SCREEN_SCALE_FACTORS ("2", "1;1.5", "HDMI-1=2;DP-1=1") and QT_SCALE_FACTOR within bounds,
// each screen's and the two multiplied, with one line for each variable that had to change.
void boundScales() {
    double leastScreen = 1, mostScreen = 1;
    const QByteArray screens = qgetenv("QT_SCREEN_SCALE_FACTORS");
    if (!screens.isEmpty()) {
        QList<QByteArray> entries = screens.split(';');
        bool any = false;
        for (QByteArray& entry : entries) {
            const qsizetype equals = entry.lastIndexOf('=');
            const QByteArray name = equals > 0 ? entry.left(equals + 1) : QByteArray();
            bool one = false;
            const std::optional<double> scale =
                boundedScale(entry.mid(name.size()), kLeastScale, kMostScale, &one);
            if (!scale) continue;
            leastScreen = std::min(leastScreen, *scale);
            mostScreen = std::max(mostScreen, *scale);
            if (one) {
                entry = name + QByteArray::number(*scale);
                any = true;
            }
        }
        if (any) {
            const QByteArray now = entries.join(';');
            std::fprintf(stderr,
                         "spookwick: QT_SCREEN_SCALE_FACTORS '%s' holds a scale outside %g to %g; "
                         "using '%s'\n",
                         spookwick::printable(screens.toStdString()).c_str(), kLeastScale,
                         kMostScale, now.constData());
            qputenv("QT_SCREEN_SCALE_FACTORS", now);
        }
    }
    // Qt multiplies the two: together too they stay within the bounds.
    const double least = std::max(kLeastScale, kLeastScale / leastScreen);
    const double most = std::max(least, std::min(kMostScale, kMostScale / mostScreen));
    const QByteArray whole = qgetenv("QT_SCALE_FACTOR");
    bool changed = false;
    const std::optional<double> scale = boundedScale(whole, least, most, &changed);
    if (!scale || !changed) return;
    const QByteArray now = QByteArray::number(*scale);
    const bool narrowed = least != kLeastScale || most != kMostScale;
    std::fprintf(stderr,
                 "spookwick: QT_SCALE_FACTOR '%s' is not a scale from %g to %g%s; using %s\n",
                 spookwick::printable(whole.toStdString()).c_str(), least, most,
                 narrowed ? " (beside QT_SCREEN_SCALE_FACTORS)" : "", now.constData());
    qputenv("QT_SCALE_FACTOR", now);
}

// Qt's accessibility bridge asks the session bus, the accessibility bus launcher, the
// accessibility bus and its registry, and waits for each answer for as long as 25 s, before the
// window takes a key. Where one of them does not answer within a moment, the bridge is pointed at
// an address that fails at once, and the game plays on without it.
constexpr auto kBusPatience = std::chrono::milliseconds(300);
constexpr const char* kNoBus = "disabled:";

// Returns the accessibility bus's address when it and its registry answered, for the key guard.
QString checkBuses() {
    QByteArray session = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (session.isEmpty() && !runtime.isEmpty() && QFileInfo::exists(runtime + "/bus")) {
        session = "unix:path=" + runtime + "/bus";  // where libdbus looks when it is not set
    }
    const spookwick::BusReport report = spookwick::probeBuses(
        session.toStdString(), qgetenv("AT_SPI_BUS_ADDRESS").toStdString(), kBusPatience);
    const std::string silent = report.silentPart();
    if (silent.empty()) {
        if (report.registry != spookwick::BusAnswer::Answers) return {};
        const QByteArray given = qgetenv("AT_SPI_BUS_ADDRESS");
        return given.isEmpty() ? QString::fromStdString(report.a11yAddress)
                               : QString::fromLocal8Bit(given);
    }
    if (report.session == spookwick::BusAnswer::Silent) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBus);
    } else {
        qputenv("AT_SPI_BUS_ADDRESS", kNoBus);
    }
    std::fprintf(stderr,
                 "spookwick: %s does not answer; playing on without the screen reader's "
                 "bridge\n",
                 silent.c_str());
    return {};
}

// Once the application runs, every message of Qt and the libraries under it passes the limiter.
// Messages come from any thread (Qt's D-Bus thread among them).
std::mutex limiterLock;
spookwick::MessageLimiter limiter;
spookwick::GameApplication* application = nullptr;

QString formatMessage(const QMessageLogContext& context, const QString& text) {
    const QString category = context.category && qstrcmp(context.category, "default") != 0
                                 ? QString::fromLatin1(context.category) + QStringLiteral(": ")
                                 : QString();
    return category + text;
}

void printLimited(const QString& line) {
    std::vector<std::string> lines;
    {
        const std::lock_guard<std::mutex> hold(limiterLock);
        lines =
            limiter.take(line.toLocal8Bit().toStdString(), spookwick::MessageLimiter::Clock::now());
    }
    for (const std::string& l : lines) std::fprintf(stderr, "%s\n", l.c_str());
}

void limitedMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const QString line = formatMessage(context, text);
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        return;  // Qt aborts
    }
    // The accessibility bridge's lost or silent bus: keys stop waiting for it.
    if (application && (text.contains(QLatin1String("Not connected to D-Bus server")) ||
                        text.contains(QLatin1String("keyEventError")) ||
                        text.contains(QLatin1String("Accessibility encountered a DBus error")))) {
        application->bridgeInTrouble();
    }
    printLimited(line);
}

// The geometry of -geometry or -qwindowgeometry, kept within the screen's available area: a size
// no larger than the area and no smaller than the window's least, a place that shows all of it.
void applyGeometry(QWidget& window, const spookwick::CommandLine& line) {
    if (!line.geometry) return;
    const spookwick::WindowGeometry& g = *line.geometry;
    QScreen* screen = window.screen();
    if (screen == nullptr) return;
    const QRect whole = screen->geometry();
    const QRect area = screen->availableGeometry();
    const QSize asked = g.width ? QSize(*g.width, *g.height) : window.size();
    const QSize size = asked.boundedTo(area.size()).expandedTo(window.minimumSize());
    QPoint at(area.x() + (area.width() - size.width()) / 2,
              area.y() + (area.height() - size.height()) / 2);
    QPoint askedAt = at;
    if (g.x) {
        askedAt = {g.xFromRight ? whole.right() + 1 - size.width() - *g.x : whole.x() + *g.x,
                   g.yFromBottom ? whole.bottom() + 1 - size.height() - *g.y : whole.y() + *g.y};
        at = {
            std::clamp(askedAt.x(), area.x(), std::max(area.x(), area.right() + 1 - size.width())),
            std::clamp(askedAt.y(), area.y(),
                       std::max(area.y(), area.bottom() + 1 - size.height()))};
    }
    if (size != asked || at != askedAt) {
        std::fprintf(stderr,
                     "spookwick: the geometry '%s' does not fit the screen (%dx%d); using "
                     "%dx%d+%d+%d\n",
                     spookwick::printable(line.geometryText).c_str(), area.width(), area.height(),
                     size.width(), size.height(), at.x() - whole.x(), at.y() - whole.y());
    }
    window.resize(size);
    window.move(at);
}

// While the application object is made, Qt's messages are held back: if the platform still fails
// to start, Qt would print several lines and abort; the player gets one line and a plain exit.
QStringList heldMessages;

void holdStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        QString why = QStringLiteral("cannot open a window");
        for (const QString& held : heldMessages) {
            if (!held.isEmpty()) {
                why += QStringLiteral(": ") + held.section(QLatin1Char('\n'), 0, 0);
                break;
            }
        }
        cannotStart(why);
    }
    const QString category = context.category && qstrcmp(context.category, "default") != 0
                                 ? QString::fromLatin1(context.category) + QStringLiteral(": ")
                                 : QString();
    heldMessages << category + text;
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version answer, and a wrong option is refused, before any display is touched.
    spookwick::CommandLine line = spookwick::readCommandLine(argc, argv);
    if (line.action != spookwick::CommandLine::Action::Play) {
        return spookwick::answerCommandLine(line);
    }
    spookwick::exportDisplayOptions(line);

    // On X11 a frame repaints a few small boxes 33 times a second. Through shared memory, Qt has
    // to wait for the X server before it paints over the boxes of the frame before, a round trip
    // per frame that costs more than sending the few kilobytes of pixels along with the request.
    // A player who sets the variable keeps their own choice.
    if (qgetenv("QT_XCB_NO_MITSHM").isNull()) qputenv("QT_XCB_NO_MITSHM", "1");

    boundScales();
    checkDisplay();
    const QString a11yBus = checkBuses();

    // The desktop entry's name is the Wayland app id, by which the desktop finds the game's icon
    // and menu entry; on X11 the window class "spookwick" matches the entry's StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.spookwick.Spookwick"));
    QCoreApplication::setApplicationName(QStringLiteral("spookwick"));

    // Qt sees the program's name and its own options; it keeps both for as long as it runs.
    qInstallMessageHandler(holdStartupMessage);
    spookwick::GameApplication app(line.qtArgc, line.qtArgv.data());
    application = &app;
    if (!a11yBus.isEmpty()) app.watchRegistry(a11yBus);
    qInstallMessageHandler(limitedMessage);
    for (const QString& held : heldMessages) printLimited(held);
    heldMessages.clear();

    if (!line.styleGiven) QApplication::setStyle(QStringLiteral("Fusion"));
    spookwick::GameWindow window;
    applyGeometry(window, line);
    window.sound().setOutput(std::make_unique<spookwick::AudioOut>());
    window.show();
    const int status = app.exec();
    application = nullptr;  // what Qt says while it shuts down only passes the limiter
    {
        const std::lock_guard<std::mutex> hold(limiterLock);
        for (const std::string& l : limiter.flush()) std::fprintf(stderr, "%s\n", l.c_str());
    }
    return status;
}
