// The real program in a headless Wayland session: the screenshot started from the shortcut's routes
// (KDE's global shortcuts on KWin, a sway key binding to --screenshot), one overlay per output, a
// dragged selection copied as a PNG equal to what is on screen, Escape copying nothing.
#include "AppProcess.h"
#include "KdeScreenshotEntry.h"
#include "NegativeCheck.h"
#include "Platform.h"
#include "ScreenCaptureService.h"
#include "SkipUnless.h"
#include "WaylandClipboard.h"
#include "WaylandKeys.h"
#include "WaylandPointer.h"
#include "WaylandSession.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kLaunchLine = u"Gorvina 已启动。"_s;
const QString kClosedLine = u"capture closed"_s;

// A picture whose every pixel differs from its neighbours, so a copy taken a pixel off is not equal.
QImage pattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, ((x / 256) * 40 + (y / 256) * 90) % 256);
    }
    return image;
}

// Full screen on its output, showing the pattern: what the screenshot is taken of.
class PatternWindow : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, pattern(size())); }
};

QString capturedLine(int screens)
{
    return u"capture shown on %1 screens"_s.arg(screens);
}

QImage grimPicture(QRect area)
{
    QProcess grim;
    grim.start(u"grim"_s,
               {u"-g"_s, u"%1,%2 %3x%4"_s.arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()),
                u"-t"_s, u"ppm"_s, u"-"_s});
    if (!grim.waitForFinished(10000) || grim.exitCode() != 0)
        return {};
    return QImage::fromData(grim.readAllStandardOutput(), "PPM").convertToFormat(QImage::Format_RGB32);
}

QImage clipboardPicture()
{
    const std::optional<QByteArray> png = wlPaste(u"image/png"_s, 2000);
    return png ? QImage::fromData(*png, "PNG") : QImage();
}

QDBusMessage kglobalaccel(const QString &method)
{
    return QDBusMessage::createMethodCall(u"org.kde.kglobalaccel"_s, u"/kglobalaccel"_s,
                                          u"org.kde.KGlobalAccel"_s, method);
}

// The components and actions KDE's global shortcuts hold a Qt key code for.
QStringList holdersOf(int key)
{
    QDBusMessage call = kglobalaccel(u"getGlobalShortcutsByKey"_s);
    call << key;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    QStringList holders;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return holders;
    const QDBusArgument infos = reply.arguments().value(0).value<QDBusArgument>();
    infos.beginArray();
    while (!infos.atEnd()) {
        QString action, actionTitle, component, componentTitle, context, contextTitle;
        QList<int> keys, defaultKeys;
        infos.beginStructure();
        infos >> action >> actionTitle >> component >> componentTitle >> context >> contextTitle >> keys >>
            defaultKeys;
        infos.endStructure();
        holders << component + u'/' + action;
    }
    infos.endArray();
    return holders;
}

} // namespace

class WaylandShotsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        SKIP_UNLESS_ON_WAYLAND();
        SKIP_UNLESS_INSTALLED(u"wl-copy"_s, u"wl-paste"_s);
        if (waylandCompositor() == WaylandCompositor::Sway)
            SKIP_UNLESS_INSTALLED(u"grim"_s, u"swaymsg"_s, u"wtype"_s);
        else
            QVERIFY(installKdeScreenshotEntry(QString::fromUtf8(GORVINA_BINARY), u"gorvina-test-shots"_s) &&
                    installKdeScreenshotEntry(QCoreApplication::applicationFilePath(),
                                              u"gorvina-test-shots-reader"_s));
        m_platform = gorvina::createPlatform(QGuiApplication::platformName());
        m_keys = std::make_unique<WaylandKeys>();
        QVERIFY2(m_keys->error().isEmpty(), qPrintable(m_keys->error()));
        QSize layout;
        for (const QScreen *screen : QGuiApplication::screens())
            layout =
                layout.expandedTo(QSize(screen->geometry().right() + 1, screen->geometry().bottom() + 1));
        m_pointer = std::make_unique<WaylandPointer>(layout);
        QVERIFY2(m_pointer->error().isEmpty(), qPrintable(m_pointer->error()));
    }

    void screenshotRequestShowsOneOverlayPerOutput()
    {
        showPatternFullScreen();
        QVERIFY(wlCopy("before the capture", u"text/plain"_s));
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start();
        QVERIFY2(AppProcess::waitForOutput(gorvina, kLaunchLine), qPrintable(AppProcess::output(gorvina)));
        QProcess *request = app.start({u"--screenshot"_s});
        QVERIFY(request->waitForFinished(30000));
        const int screens = int(QGuiApplication::screens().size());
        QVERIFY2(AppProcess::waitForOutput(gorvina, capturedLine(screens)),
                 qPrintable(AppProcess::output(gorvina)));
        for (QScreen *screen : QGuiApplication::screens())
            QTRY_VERIFY_WITH_TIMEOUT(overlayCovers(screen), 10000);

        QVERIFY2(pressUntilClosed(u"Escape"_s, gorvina), qPrintable(AppProcess::output(gorvina)));
        QCOMPARE(wlPaste(u"text/plain"_s).value_or(QByteArray()), QByteArray("before the capture"));
    }

    void draggedSelectionIsCopiedAsShown()
    {
        showPatternFullScreen();
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start({u"--screenshot"_s});
        QVERIFY2(AppProcess::waitForOutput(gorvina, capturedLine(int(QGuiApplication::screens().size()))),
                 qPrintable(AppProcess::output(gorvina)));
        QTRY_VERIFY_WITH_TIMEOUT(overlayCovers(QGuiApplication::primaryScreen()), 10000);
        const QRect selection(100, 100, 400, 300);
        QVERIFY(m_pointer->drag(selection.topLeft(), selection.topLeft() + QPoint(400, 300)));
        QVERIFY2(pressUntilClosed(u"Return"_s, gorvina), qPrintable(AppProcess::output(gorvina)));

        QImage copied;
        QTRY_VERIFY_WITH_TIMEOUT(!(copied = clipboardPicture()).isNull(), 10000);
        QCOMPARE(copied.size(), selection.size());
        copied = copied.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(copied, pattern(QGuiApplication::primaryScreen()->size()).copy(selection));
        if (waylandCompositor() == WaylandCompositor::Sway) {
            // The same place once the overlay is gone and the pattern is full screen again.
            showPatternFullScreen();
            QCOMPARE(copied, grimPicture(selection));
        }
    }

    // sway: the line the settings window gives binds the key to --screenshot in sway's own config.
    void swayKeyBindingStartsTheScreenshot()
    {
        if (waylandCompositor() != WaylandCompositor::Sway)
            QSKIP("sway's key bindings");
        showPatternFullScreen();
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start();
        QVERIFY2(AppProcess::waitForOutput(gorvina, kLaunchLine), qPrintable(AppProcess::output(gorvina)));
        // The bound command runs in sway's environment: it must reach this program's home and bus.
        const QProcessEnvironment env = app.environment();
        QString exports;
        for (const QString &name :
             {u"HOME"_s, u"XDG_CONFIG_HOME"_s, u"XDG_DATA_HOME"_s, u"XDG_CACHE_HOME"_s, u"XDG_RUNTIME_DIR"_s,
              u"WAYLAND_DISPLAY"_s, u"DBUS_SESSION_BUS_ADDRESS"_s})
            exports += u"%1='%2' "_s.arg(name, env.value(name));
        QProcess bind;
        bind.start(u"swaymsg"_s, {u"bindsym Mod4+Ctrl+a exec env %1 %2 --screenshot"_s.arg(
                                     exports, QString::fromUtf8(GORVINA_BINARY))});
        QVERIFY(bind.waitForFinished(10000));
        QCOMPARE(bind.exitCode(), 0);

        QVERIFY(m_keys->press(u"super+ctrl+a"_s));
        QVERIFY2(AppProcess::waitForOutput(gorvina, capturedLine(int(QGuiApplication::screens().size()))),
                 qPrintable(AppProcess::output(gorvina)));
        QTRY_VERIFY_WITH_TIMEOUT(overlayCovers(QGuiApplication::primaryScreen()), 10000);
        QVERIFY2(pressUntilClosed(u"Escape"_s, gorvina), qPrintable(AppProcess::output(gorvina)));
    }

    // The keyboard follows the pointer to the other output's overlay: the capture goes on there.
    void focusMovingBetweenOverlaysKeepsTheCapture()
    {
        if (QGuiApplication::screens().size() < 2)
            QSKIP("needs two outputs (GORVINA_TEST_OUTPUTS=2)");
        if (waylandCompositor() != WaylandCompositor::Sway)
            QSKIP("sway's focus follows the pointer; KWin needs a click, which would start a selection");
        showPatternFullScreen();
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start({u"--screenshot"_s});
        QVERIFY2(AppProcess::waitForOutput(gorvina, capturedLine(int(QGuiApplication::screens().size()))),
                 qPrintable(AppProcess::output(gorvina)));
        for (QScreen *screen : QGuiApplication::screens())
            QTRY_VERIFY_WITH_TIMEOUT(overlayCovers(screen), 10000);
        for (QScreen *screen : QGuiApplication::screens())
            QVERIFY(m_pointer->moveTo(screen->geometry().center()));
        waitBeforeNegativeCheck(500ms);
        QVERIFY2(!AppProcess::output(gorvina).contains(kClosedLine), qPrintable(AppProcess::output(gorvina)));
        QVERIFY2(pressUntilClosed(u"Escape"_s, gorvina), qPrintable(AppProcess::output(gorvina)));
    }

    // KWin: the shortcuts are KDE's global shortcuts; a key pressed through the compositor acts, and a
    // key chosen in KDE's settings is the one kept.
    void kdeGlobalShortcutsAct()
    {
        if (waylandCompositor() != WaylandCompositor::KWin)
            QSKIP("KDE's global shortcuts");
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start();
        QVERIFY2(AppProcess::waitForOutput(gorvina, kLaunchLine), qPrintable(AppProcess::output(gorvina)));
        const int clipboardKey = (Qt::ControlModifier | Qt::AltModifier | Qt::Key_C).toCombined();
        QTRY_VERIFY_WITH_TIMEOUT(holdersOf(clipboardKey).contains(u"gorvina/shortcut-1"_s), 10000);

        QVERIFY(m_keys->press(u"ctrl+alt+c"_s));
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"opening the clipboard panel"_s),
                 qPrintable(AppProcess::output(gorvina)));

        // What KDE's shortcut settings do when the user picks Ctrl+Alt+K for the action.
        QDBusMessage choose = kglobalaccel(u"setForeignShortcut"_s);
        choose << QStringList{u"gorvina"_s, u"shortcut-1"_s, u"Gorvina"_s, u"Open Clipboard"_s}
               << QVariant::fromValue(
                      QList<int>{(Qt::ControlModifier | Qt::AltModifier | Qt::Key_K).toCombined()});
        QCOMPARE(QDBusConnection::sessionBus().call(choose).type(), QDBusMessage::ReplyMessage);
        const auto stored = [&app] {
            return QSettings(app.preferencesFile(), QSettings::IniFormat)
                .value(u"VozaVidudHotKeyCode"_s)
                .toInt();
        };
        QTRY_COMPARE_WITH_TIMEOUT(stored(), 40, 10000);
    }

    // An output added while the capture shows: its pictures no longer match the screens, so it closes.
    // Last, since the session keeps the new output.
    void screenChangeClosesTheCapture()
    {
        if (waylandCompositor() != WaylandCompositor::Sway)
            QSKIP("sway adds an output on request");
        showPatternFullScreen();
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start({u"--screenshot"_s});
        QVERIFY2(AppProcess::waitForOutput(gorvina, capturedLine(int(QGuiApplication::screens().size()))),
                 qPrintable(AppProcess::output(gorvina)));
        QTRY_VERIFY_WITH_TIMEOUT(overlayCovers(QGuiApplication::primaryScreen()), 10000);
        QProcess create;
        create.start(u"swaymsg"_s, {u"create_output"_s});
        QVERIFY(create.waitForFinished(10000));
        QCOMPARE(create.exitCode(), 0);
        QVERIFY2(AppProcess::waitForOutput(gorvina, kClosedLine), qPrintable(AppProcess::output(gorvina)));
    }

private:
    // An overlay may be painted before it has the keyboard focus, which no client can see: a key
    // sent before then is lost, so it is sent again until the capture closes. A key that arrives
    // after the capture closed goes to the pattern window, which ignores it.
    bool pressUntilClosed(const QString &key, QProcess *gorvina)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (!m_keys->press(key))
                return false;
            if (AppProcess::waitForOutput(gorvina, kClosedLine, 500))
                return true;
        }
        return false;
    }

    // sway keeps one full-screen window per workspace: a capture takes the state from the pattern,
    // which must have it back before the next capture.
    void showPatternFullScreen()
    {
        // New windows: one that asks for full screen before it first shows gets it, while sway may
        // leave a window that asks again later tiled.
        m_windows.clear();
        for (QScreen *screen : QGuiApplication::screens()) {
            auto window = std::make_unique<PatternWindow>();
            window->setScreen(screen);
            window->setGeometry(screen->geometry());
            window->showFullScreen();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            m_windows.push_back(std::move(window));
        }
        // A compositor without a hardware cursor (headless wlroots) draws the pointer into the frames
        // it hands out: it waits in a corner outside every selection.
        const QRect last = QGuiApplication::screens().constLast()->geometry();
        QVERIFY(m_pointer->moveTo(last.bottomRight() - QPoint(2, 2)));
        for (QScreen *screen : QGuiApplication::screens())
            QTRY_VERIFY_WITH_TIMEOUT(patternCovers(screen), 10000);
    }

    // Whether `screen` shows the pattern as painted at a few places.
    bool patternShownAt(QScreen *screen, bool *grabbed)
    {
        QString error;
        const QImage shown = m_platform->screenCapture().grabScreen(screen, &error);
        *grabbed = !shown.isNull();
        if (shown.isNull())
            return false;
        const QImage expected = pattern(shown.size());
        for (const QPoint probe : {QPoint(60, 60), QPoint(shown.width() / 2, shown.height() / 2),
                                   QPoint(shown.width() - 60, shown.height() - 60)}) {
            if (shown.pixel(probe) != expected.pixel(probe))
                return false;
        }
        return true;
    }
    bool patternCovers(QScreen *screen)
    {
        bool grabbed = false;
        return patternShownAt(screen, &grabbed);
    }
    // The capture's overlay is up on `screen`: the screen no longer shows the pattern as painted.
    bool overlayCovers(QScreen *screen)
    {
        bool grabbed = false;
        return !patternShownAt(screen, &grabbed) && grabbed;
    }

    std::unique_ptr<gorvina::Platform> m_platform;
    std::vector<std::unique_ptr<PatternWindow>> m_windows;
    std::unique_ptr<WaylandKeys> m_keys;
    std::unique_ptr<WaylandPointer> m_pointer;
};

QTEST_MAIN(WaylandShotsTest)
#include "tst_waylandshots_e2e.moc"
