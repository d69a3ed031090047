// The screenshot's start measured from outside in a Wayland session, with the real program: the
// request until the frozen overlay is painted on every output, read back through the compositor's
// own screen grab (screencopy on sway, ScreenShot2 on KWin) until each output's middle pixel no
// longer shows the backdrop. The request is the compositor's key for the shortcut on KWin (KDE's
// global shortcuts), and the --screenshot hand-off on sway, where a key binding runs that command:
// there the time is counted from the handing-off copy's exit, once the running copy has the request,
// and also from its start. Run in a session of scripts/with-wayland, e.g.
//   scripts/with-wayland --compositor kwin build/bench/gorvina-bench-capture-latency-wayland --runs 10
// bench/capture-latency-sessions.sh runs it on both compositors beside the X11 figure.
#include "AppProcess.h"
#include "KdeScreenshotEntry.h"
#include "LatencyFigures.h"
#include "Platform.h"
#include "ScreenCaptureService.h"
#include "WaylandKeys.h"
#include "WaylandSession.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QScreen>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace gorvina;
using namespace gorvina::latency;

namespace {

constexpr QRgb backdrop = 0xFF8090A0;

class BackdropWindow : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(QRect(QPoint(), size()), QColor::fromRgb(backdrop));
    }
};

// Every output's middle pixel, read through the compositor.
class Outputs
{
public:
    Outputs() : m_platform(createPlatform(QGuiApplication::platformName()))
    {
        for (QScreen *screen : QGuiApplication::screens()) {
            auto window = std::make_unique<BackdropWindow>();
            window->setScreen(screen);
            window->setGeometry(screen->geometry());
            m_windows.push_back(std::move(window));
        }
    }

    // Full screen once; sway gives the state to the capture's overlay and leaves the backdrop tiled
    // after it, which still covers the middle of its output.
    bool showBackdrop()
    {
        for (const std::unique_ptr<BackdropWindow> &window : m_windows) {
            if (!window->isVisible())
                window->showFullScreen();
        }
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            if (changed() == 0)
                return true;
            wait(20);
        }
        return false;
    }

    // How many outputs no longer show the backdrop in their middle.
    int changed()
    {
        int count = 0;
        for (QScreen *screen : QGuiApplication::screens()) {
            const QImage shown = m_platform->screenCapture().grabScreen(screen, nullptr);
            count += shown.isNull() || shown.pixel(shown.rect().center()) != backdrop ? 1 : 0;
        }
        return count;
    }

    // Milliseconds from `timer`'s start until every output changed; -1 when not within 5 s.
    double untilEveryOutputChanged(const QElapsedTimer &timer)
    {
        const int outputs = int(QGuiApplication::screens().size());
        while (timer.elapsed() < 5000) {
            if (changed() == outputs)
                return timer.nsecsElapsed() / 1e6;
        }
        return -1;
    }

private:
    std::unique_ptr<Platform> m_platform;
    std::vector<std::unique_ptr<BackdropWindow>> m_windows;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOption({u"runs"_s, u"Captures."_s, u"n"_s, u"10"_s});
    parser.process(application);
    const int runs = parser.value(u"runs"_s).toInt();
    const WaylandCompositor compositor = waylandCompositor();
    if (compositor == WaylandCompositor::None) {
        std::fprintf(stderr, "%s\n", noWaylandReason().constData());
        return 2;
    }
    const bool kwin = compositor == WaylandCompositor::KWin;
    if (kwin &&
        !(installKdeScreenshotEntry(QString::fromUtf8(GORVINA_BINARY), u"gorvina-bench"_s) &&
          installKdeScreenshotEntry(QCoreApplication::applicationFilePath(), u"gorvina-bench-reader"_s))) {
        std::fprintf(stderr, "no desktop entries for KWin's screenshots\n");
        return 1;
    }
    QStringList sizes;
    for (const QScreen *screen : QGuiApplication::screens())
        sizes.append(u"%1×%2"_s.arg(screen->size().width()).arg(screen->size().height()));
    std::printf("%s, outputs: %s\n", kwin ? "KWin" : "sway", qPrintable(sizes.join(u", "_s)));

    WaylandKeys keys;
    if (!keys.error().isEmpty()) {
        std::fprintf(stderr, "no keys: %s\n", qPrintable(keys.error()));
        return 1;
    }
    Outputs outputs;
    AppProcess app(QString::fromUtf8(GORVINA_BINARY));
    if (kwin) {
        // KWin itself holds the default (Super+Ctrl+A): the screenshot gets Ctrl+Alt+Shift+S.
        QSettings preferences(app.preferencesFile(), QSettings::IniFormat);
        preferences.setValue(u"ScreenshotHotKeyCode"_s, 1);
        preferences.setValue(u"ScreenshotHotKeyModifiers"_s, 256 | 512 | 2048);
    }
    QProcess *gorvina = app.start();
    if (!AppProcess::waitForOutput(gorvina, u"Gorvina 已启动。"_s)) {
        std::fprintf(stderr, "gorvina did not start:\n%s\n", qPrintable(AppProcess::output(gorvina)));
        return 1;
    }
    wait(1500);

    QList<double> fromRequest;
    QList<double> fromLaunch;
    for (int run = 0; run < runs; ++run) {
        if (!outputs.showBackdrop()) {
            std::fprintf(stderr, "run %d: the backdrop does not show\n", run);
            continue;
        }
        QElapsedTimer launch;
        QElapsedTimer request;
        if (kwin) {
            request.start();
            keys.press(u"ctrl+alt+shift+s"_s);
        } else {
            launch.start();
            app.start({u"--screenshot"_s})->waitForFinished(10000);
            request.start();
        }
        const double ms = outputs.untilEveryOutputChanged(request);
        if (ms < 0) {
            std::fprintf(stderr, "run %d: the overlay did not appear\n%s\n", run,
                         qPrintable(AppProcess::output(gorvina)));
            continue;
        }
        fromRequest.append(ms);
        if (launch.isValid())
            fromLaunch.append(launch.nsecsElapsed() / 1e6);
        wait(300);
        keys.press(u"Escape"_s);
        AppProcess::waitForOutput(gorvina, u"capture closed"_s, 5000);
        wait(300);
    }
    std::printf("gorvina  %s → overlay on every output: %s\n", kwin ? "key" : "hand-off",
                qPrintable(figures(fromRequest)));
    if (!fromLaunch.isEmpty())
        std::printf("gorvina  gorvina --screenshot started → overlay on every output: %s\n",
                    qPrintable(figures(fromLaunch)));
    return fromRequest.isEmpty() ? 1 : 0;
}
