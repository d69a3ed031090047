// The screenshot tool measured from outside, as the user sees it, with the real program on the display
// this runs on:
//   - hot key → a frozen overlay painted on every screen: the keys are pressed and the middle pixel of
//     every screen is read until all of them changed;
//   - Return on a full-screen selection → the clipboard changes owner (the PNG is offered);
//   - the program's resident memory before, while and after a capture is shown.
// With --anchor the same latency is measured for another screenshot program started by a command
// (its daemon already running), so both are compared on the same display in the same run:
//   GORVINA_TEST_SCREENS=2560x1440,2560x1440 scripts/with-xserver dbus-run-session --
//       gorvina-bench-capture-latency --runs 10 --anchor "flameshot gui" --anchor-daemon flameshot
// (one command line). --gorvina PATH measures another build of the program, to compare two builds
// beside the same anchor.
#include "AppProcess.h"
#include "LatencyFigures.h"
#include "x11/X11Connection.h"
#include "x11/X11ScreenGrabber.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace gorvina;
using namespace gorvina::latency;

namespace {

// Sends keys and mouse moves through xdotool and judges the effect from outside, by polling one
// pixel per screen, the clipboard's change signal and the resident size in /proc. A Screens object
// has to exist first, because it paints the desktop in the known colour that later readings are
// compared with. Both programs are then measured against that object, and between captures the
// code waits for the plain colour to return, since a leftover overlay would count as an instant
// response. Failed captures add no sample, so the lists may be shorter than the number of runs.
constexpr QRgb backdrop = 0xFF8090A0;

// Blocks until xdotool has exited, so its start and run time are part of each latency whose
// trigger is a key press.
void xdotool(const QStringList &arguments)
{
    QProcess::execute(u"xdotool"_s, arguments);
}

// The kernel gives the value in kB, here divided down to MiB. A process that has already ended
// gives 0.
double residentMiB(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// Holds the middle point of each screen in native pixels and reads only those points, which keeps
// a poll short. The screens are listed once, in the constructor, so the set must not change during
// a run.
class Screens
{
public:
    Screens() : m_grabber(X11Connection::shared())
    {
        // Single pixels are read, so a shared memory segment would bring nothing.
        m_grabber.setMethod(X11ScreenGrabber::Method::PlainGetImage);
        for (QScreen *screen : QGuiApplication::screens()) {
            // Only the size is scaled; the origin is used as Qt reports it. A 1280 × 720 screen at
            // (0, 0) with ratio 1.5 becomes 1920 × 1080, with its middle at (959, 539).
            const QRect native(screen->geometry().topLeft(), screen->size() * screen->devicePixelRatio());
            m_middles.append(native.center());
        }
        // A plain desktop, so the middle pixel is known and any dimming shows.
        QProcess::execute(u"xsetroot"_s, {u"-solid"_s, QColor::fromRgb(backdrop).name()});
        // Gives the server time to show the new background before the first pixel is read.
        wait(500);
    }

    // How many screens no longer show the plain desktop in their middle.
    int changedScreens()
    {
        int changed = 0;
        for (const QPoint &middle : std::as_const(m_middles)) {
            const QImage pixel = m_grabber.grab(QRect(middle, QSize(1, 1)), nullptr);
            // A failed read counts as unchanged, so it can delay a latency but never produce one.
            changed += !pixel.isNull() && pixel.pixel(0, 0) != backdrop ? 1 : 0;
        }
        return changed;
    }

    // Not the exact opposite of changedScreens() == 0: here a failed read means "not plain", so
    // the next run does not start on an unknown screen.
    bool allPlain()
    {
        for (const QPoint &middle : std::as_const(m_middles)) {
            const QImage pixel = m_grabber.grab(QRect(middle, QSize(1, 1)), nullptr);
            if (pixel.isNull() || pixel.pixel(0, 0) != backdrop)
                return false;
        }
        return true;
    }

    // The two are set separately: if only some screens change in time, firstScreen has a value
    // while everyScreen stays -1.
    struct Latency
    {
        double firstScreen = -1;
        double everyScreen = -1;
    };

    // Milliseconds from `trigger` until the first and until every screen's middle changed (-1: not
    // within `limitMs`).
    template <typename Trigger> Latency timeUntilChanged(Trigger trigger, int limitMs = 5000)
    {
        Latency latency;
        QElapsedTimer timer;
        timer.start();
        // Runs inside the timing. A trigger that blocks also delays the first poll until it
        // returns.
        trigger();
        while (timer.elapsed() < limitMs) {
            // One poll reads the screens in turn, so a figure is only as fine as one round of
            // reads plus the half-millisecond sleep.
            const int changed = changedScreens();
            // Stamped once, by the first poll that sees a change. With a single screen both values
            // come from the same poll.
            if (changed > 0 && latency.firstScreen < 0)
                latency.firstScreen = timer.nsecsElapsed() / 1e6;
            if (changed == m_middles.size()) {
                latency.everyScreen = timer.nsecsElapsed() / 1e6;
                break;
            }
            QThread::usleep(500);
        }
        return latency;
    }

    // Returns false when the limit passes, which after a copy tells the caller that the overlay is
    // still open.
    bool waitUntilPlain(int limitMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < limitMs) {
            if (allPlain())
                return true;
            wait(10);
        }
        return false;
    }

private:
    X11ScreenGrabber m_grabber;
    QList<QPoint> m_middles;
};

// Lengths can differ, because a run may reach the first screen but not all of them.
struct AnchorFigures
{
    QList<double> firstScreen;
    QList<double> everyScreen;
};

// The hot key lists gain one value each per successful capture in both halves, copy only in the
// second half. Memory figures that were not reached stay 0.
struct GorvinaFigures
{
    QList<double> hotKey;
    QList<double> hotKeyFirstScreen;
    QList<double> copy;
    double idleMiB = 0;
    double shownMiB = 0;
    double shownAfterCopiesMiB = 0;
    double settledAfterCopiesMiB = 0;
    double closedMiB = 0;
    double settledMiB = 0;
};

GorvinaFigures measureGorvina(Screens &screens, int runs, const QString &binary)
{
    GorvinaFigures result;
    AppProcess app(binary);
    QProcess *gorvina = app.start();
    if (!AppProcess::waitForOutput(gorvina, u"Gorvina 已启动。"_s)) {
        std::fprintf(stderr, "gorvina did not start:\n%s\n", qPrintable(AppProcess::output(gorvina)));
        return result;
    }
    wait(1500);
    result.idleMiB = residentMiB(gorvina->processId());
    const QRect first = QGuiApplication::primaryScreen()->geometry();
    // The first half closes with Escape, so memory is read before any copy lands in the history; the
    // second half copies the first screen with Return.
    for (int run = 0; run < 2 * runs; ++run) {
        const bool copying = run >= runs;
        if (run == runs) {
            wait(1000);
            result.closedMiB = residentMiB(gorvina->processId());
            // The shared grab segment is kept for a while so repeated captures skip allocating it.
            wait(32000);
            result.settledMiB = residentMiB(gorvina->processId());
        }
        xdotool({u"mousemove"_s, u"5"_s, u"5"_s});
        // Started, not waited for, as the anchor's command is: xdotool runs for about 40 ms (its
        // start and the pause after the keys), and the overlay is up long before it ends.
        QProcess keys;
        const Screens::Latency latency = screens.timeUntilChanged([&keys] {
            keys.start(u"xdotool"_s, {u"key"_s, u"super+ctrl+a"_s});
        });
        keys.waitForFinished(3000);
        const double ms = latency.everyScreen;
        if (ms < 0) {
            std::fprintf(stderr, "run %d: the overlay did not appear\n%s\n", run,
                         qPrintable(AppProcess::output(gorvina)));
            continue;
        }
        result.hotKey.append(ms);
        result.hotKeyFirstScreen.append(latency.firstScreen);
        wait(300);
        // Copies also record each PNG in the history, so their peak is reported on its own.
        double &peak = copying ? result.shownAfterCopiesMiB : result.shownMiB;
        peak = std::max(peak, residentMiB(gorvina->processId()));
        if (!copying) {
            xdotool({u"key"_s, u"Escape"_s});
            screens.waitUntilPlain();
            wait(500);
            continue;
        }

        xdotool({u"mousemove"_s, QString::number(first.left() + 1), QString::number(first.top() + 1),
                 u"mousedown"_s, u"1"_s, u"mousemove"_s, QString::number(first.right() - 1),
                 QString::number(first.bottom() - 1), u"mouseup"_s, u"1"_s});
        wait(300);
        bool copied = false;
        const QMetaObject::Connection connection = QObject::connect(
            QGuiApplication::clipboard(), &QClipboard::dataChanged, [&copied] { copied = true; });
        QElapsedTimer timer;
        timer.start();
        xdotool({u"key"_s, u"Return"_s});
        while (!copied && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QObject::disconnect(connection);
        if (copied)
            result.copy.append(timer.nsecsElapsed() / 1e6);
        if (!screens.waitUntilPlain()) {
            xdotool({u"key"_s, u"Escape"_s});
            screens.waitUntilPlain();
        }
        wait(500);
    }
    wait(32000);
    result.settledAfterCopiesMiB = residentMiB(gorvina->processId());
    return result;
}

// An empty daemon string means that nothing is started beforehand. Otherwise the daemon runs
// through all the captures and is stopped at the end.
AnchorFigures measureAnchor(Screens &screens, int runs, const QString &command, const QString &daemon)
{
    AnchorFigures result;
    QProcess daemonProcess;
    if (!daemon.isEmpty()) {
        daemonProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemonProcess.startCommand(daemon);
        daemonProcess.waitForStarted();
        // Start-up of the daemon is left out of the first capture's latency.
        wait(3000);
    }
    for (int run = 0; run < runs; ++run) {
        xdotool({u"mousemove"_s, u"5"_s, u"5"_s});
        QProcess client;
        // startCommand() does not wait for the program to finish, so polling begins while the
        // client is still starting, and its start-up counts. The limit is 15 s here instead of the
        // default 5 s.
        const Screens::Latency latency =
            screens.timeUntilChanged([&] { client.startCommand(command); }, 15000);
        if (latency.everyScreen >= 0)
            result.everyScreen.append(latency.everyScreen);
        if (latency.firstScreen >= 0)
            result.firstScreen.append(latency.firstScreen);
        else
            std::fprintf(stderr, "anchor run %d: no overlay\n", run);
        wait(300);
        // Sent even when no overlay was seen, in case one appears after the limit.
        xdotool({u"key"_s, u"Escape"_s});
        screens.waitUntilPlain();
        // The client is destroyed at the end of each run, and QProcess kills a process that is
        // still running then, so it first gets 3 s to exit.
        client.waitForFinished(3000);
        wait(500);
    }
    // Asks the daemon to quit and kills it only if it is still there after 3 s. Without a daemon
    // the state is NotRunning and this is skipped.
    if (daemonProcess.state() != QProcess::NotRunning) {
        daemonProcess.terminate();
        if (!daemonProcess.waitForFinished(3000))
            daemonProcess.kill();
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOption({u"runs"_s, u"Captures per program."_s, u"n"_s, u"10"_s});
    parser.addOption({u"anchor"_s, u"Command that starts another program's capture."_s, u"command"_s});
    parser.addOption({u"anchor-daemon"_s, u"Command that runs the other program's daemon."_s, u"command"_s});
    parser.addOption({u"gorvina"_s, u"The program to measure (another build of it, to compare)."_s, u"path"_s,
                      QString::fromUtf8(GORVINA_BINARY)});
    parser.process(application);
    const int runs = parser.value(u"runs"_s).toInt();

    QStringList sizes;
    for (const QScreen *screen : QGuiApplication::screens())
        sizes.append(u"%1×%2"_s.arg(screen->size().width()).arg(screen->size().height()));
    std::printf("screens: %s\n", qPrintable(sizes.join(u", "_s)));

    Screens screens;
    const GorvinaFigures gorvina = measureGorvina(screens, runs, parser.value(u"gorvina"_s));
    std::printf("gorvina  hot key → overlay on every screen: %s\n", qPrintable(figures(gorvina.hotKey)));
    std::printf("gorvina  hot key → overlay on the first:    %s\n",
                qPrintable(figures(gorvina.hotKeyFirstScreen)));
    std::printf("gorvina  Return → PNG on the clipboard:      %s\n", qPrintable(figures(gorvina.copy)));
    std::printf("gorvina  RSS: idle %.1f MiB, capture shown %.1f MiB (+%.1f), closed %.1f MiB, 32 s later "
                "%.1f MiB; shown while copying %.1f MiB (+%.1f), 32 s after the copies %.1f MiB\n",
                gorvina.idleMiB, gorvina.shownMiB, gorvina.shownMiB - gorvina.idleMiB, gorvina.closedMiB,
                gorvina.settledMiB, gorvina.shownAfterCopiesMiB,
                gorvina.shownAfterCopiesMiB - gorvina.idleMiB, gorvina.settledAfterCopiesMiB);
    if (parser.isSet(u"anchor"_s)) {
        const QString command = parser.value(u"anchor"_s);
        const AnchorFigures anchor = measureAnchor(screens, runs, command, parser.value(u"anchor-daemon"_s));
        std::printf("anchor   %s → overlay on every screen: %s\n", qPrintable(command),
                    qPrintable(figures(anchor.everyScreen)));
        std::printf("anchor   %s → overlay on the first:    %s\n", qPrintable(command),
                    qPrintable(figures(anchor.firstScreen)));
        if (!anchor.everyScreen.isEmpty() && !gorvina.hotKey.isEmpty())
            std::printf("ratio    anchor / gorvina, every screen (medians): %.1f×\n",
                        median(anchor.everyScreen) / median(gorvina.hotKey));
        if (!anchor.firstScreen.isEmpty() && !gorvina.hotKeyFirstScreen.isEmpty())
            std::printf("ratio    anchor / gorvina, first screen (medians): %.1f×\n",
                        median(anchor.firstScreen) / median(gorvina.hotKeyFirstScreen));
    }
    return gorvina.hotKey.isEmpty() ? 1 : 0;
}
