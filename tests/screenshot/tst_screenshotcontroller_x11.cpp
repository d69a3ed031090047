// The capture's ways of going wrong on a real X server: the save dialog cancelled, a save that cannot
// be written, a screen that cannot be read, the keyboard on two monitors, and a monitor unplugged
// while the capture is shown. Run with and without a window manager.
#include "CapturePanel.h"
#include "CaptureView.h"
#include "ClipboardService.h"
#include "HotKeyService.h"
#include "NegativeCheck.h"
#include "Platform.h"
#include "ScreenCaptureService.h"
#include "ScreenshotController.h"
#include "TemporaryHome.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace gorvina;

namespace {

// The X11 backend, except that reading a screen fails when asked to.
class GrabFailingCapture : public ScreenCaptureService
{
public:
    // Keeps a reference and owns nothing, so the real service must outlive this wrapper.
    explicit GrabFailingCapture(ScreenCaptureService &real) : m_real(real) {}
    bool failing = false;

    bool permissionGranted() override { return m_real.permissionGranted(); }
    bool requestPermission() override { return m_real.requestPermission(); }
    // While `failing` is set the real backend is not asked at all: the caller gets a null image
    // and, if it passed a non-null `error`, a fixed text. unreadableScreenShowsTheCaptureAlert()
    // compares the alert with that text word for word, so the two must change together.
    QImage grabScreen(QScreen *screen, QString *error) override
    {
        if (!failing)
            return m_real.grabScreen(screen, error);
        if (error)
            *error = u"The X server refused to read the screen."_s;
        return {};
    }
    QList<OnScreenWindow> onScreenWindows() override { return m_real.onScreenWindows(); }
    void prepareCaptureWindow(QWindow *window) override { m_real.prepareCaptureWindow(window); }
    void focusCaptureWindow(QWindow *window) override { m_real.focusCaptureWindow(window); }
    void preparePinnedWindow(QWindow *window) override { m_real.preparePinnedWindow(window); }
    void setClickThrough(QWindow *window, bool clickThrough) override
    {
        m_real.setClickThrough(window, clickThrough);
    }

private:
    ScreenCaptureService &m_real;
};

class TestPlatform : public Platform
{
public:
    explicit TestPlatform(std::unique_ptr<Platform> real)
        : m_real(std::move(real)), m_capture(m_real->screenCapture())
    {
    }
    QString name() const override { return m_real->name(); }
    SessionService &session() override { return m_real->session(); }
    FrontWindowService &frontWindow() override { return m_real->frontWindow(); }
    KeyPosterService &keyPoster() override { return m_real->keyPoster(); }
    WindowEffectsService &windowEffects() override { return m_real->windowEffects(); }
    WindowPlacementService &windowPlacement() override { return m_real->windowPlacement(); }
    ScreenCaptureService &screenCapture() override { return m_capture; }
    std::unique_ptr<HotKeyService> createHotKeys() override { return m_real->createHotKeys(); }
    std::unique_ptr<ClipboardService> createClipboard() override { return m_real->createClipboard(); }
    DesktopAbilities abilities() override { return m_real->abilities(); }
    GrabFailingCapture &capture() { return m_capture; }

private:
    // Must stay declared before `m_capture`: members are initialised in declaration order, and
    // `m_capture` is built from `m_real->screenCapture()`. Destruction runs the other way, so the
    // wrapper goes before the service it refers to.
    std::unique_ptr<Platform> m_real;
    GrabFailingCapture m_capture;
};

// Runs `handle` on the next modal window that opens (the dialogs run their own event loop); the
// watch ends with `owner` if none opens.
void whenModalOpens(QObject *owner, std::function<void(QWidget *)> handle)
{
    // As a child of `owner` the timer dies with it. The tests pass the controller, so a watch that
    // found no window ends in cleanup() and cannot act on the next test's dialogs.
    auto *poll = new QTimer(owner);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, handle] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            poll->deleteLater();
            // Stopped before the handler runs, so one watch handles one window even if the handler
            // makes another open. Deletion is deferred because this lambda belongs to a connection
            // of the timer and is still running.
            poll->stop();
            handle(modal);
        }
    });
    poll->start();
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void xdotool(const QStringList &arguments)
{
    QCOMPARE(QProcess::execute(u"xdotool"_s, arguments), 0);
}

// The window is Qt's active window and holds the X server's keyboard focus.
bool takesKeyboard(QWidget *window)
{
    return window && QApplication::activeWindow() == window &&
           run(u"xdotool"_s, {u"getwindowfocus"_s}) == QString::number(window->winId());
}

QString windowStates(QWidget *window)
{
    return run(u"xprop"_s,
               {u"-id"_s, QString::number(window->winId()), u"_NET_WM_STATE"_s, u"_NET_WM_DESKTOP"_s});
}

// Full screen, above the rest and on every desktop (window managers show the last as a desktop
// number rather than as the sticky state).
bool hasCaptureStates(QWidget *window)
{
    const QString states = windowStates(window);
    return states.contains(u"_NET_WM_STATE_FULLSCREEN"_s) && states.contains(u"_NET_WM_STATE_ABOVE"_s) &&
           states.contains(u"_NET_WM_DESKTOP(CARDINAL) = 4294967295"_s);
}

// An empty list counts as not shown, so waiting on this also waits for the panels to be created.
// The negation is weak: `!shown` already holds when a single panel is hidden.
bool shown(const QList<CapturePanel *> &panels)
{
    if (panels.isEmpty())
        return false;
    for (CapturePanel *panel : panels) {
        if (!panel->isVisible())
            return false;
    }
    return true;
}

} // namespace

class ScreenshotControllerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        auto platform = std::make_unique<TestPlatform>(createPlatform(QGuiApplication::platformName()));
        m_platform = platform.get();
        setPlatform(std::move(platform));
    }

    void init()
    {
        // A test that stops at a failed check may leave the flag set, so each test starts by
        // clearing it.
        m_platform->capture().failing = false;
        m_controller = std::make_unique<ScreenshotController>();
    }

    void cleanup() { m_controller.reset(); }

    // The dialog hides the capture; cancelling it brings the same capture back, selection and all.
    void cancelledSaveBringsTheCaptureBack()
    {
        CaptureView *view = showCaptureWithSelection();
        QVERIFY(view);
        bool sawDialog = false;
        // Installed before save(): if that call runs the dialog's own event loop, a watch set up
        // after it would start too late.
        whenModalOpens(m_controller.get(), [&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            sawDialog = dialog != nullptr;
            QVERIFY(!shown(m_controller->panels()));
            modal->close();
        });
        view->save();
        QTRY_VERIFY_WITH_TIMEOUT(sawDialog, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(shown(m_controller->panels()), 10000);
        // The rectangle that showCaptureWithSelection() set, so a capture started afresh without
        // it would not pass.
        QCOMPARE(m_controller->panels().constFirst()->editor()->selection(), QRectF(100, 80, 240, 160));
        QVERIFY(m_controller->isActive());
    }

    // Hidden for the save dialog or a drag, the capture comes back full screen, above everything and
    // on every desktop, as it was first shown (a window manager forgets these when a window hides).
    void captureComesBackWithItsWindowStates_data()
    {
        QTest::addColumn<bool>("viaDrag");
        QTest::newRow("cancelled save") << false;
        QTest::newRow("drag") << true;
    }

    void captureComesBackWithItsWindowStates()
    {
        QFETCH(bool, viaDrag);
        CaptureView *view = showCaptureWithSelection();
        QVERIFY(view);
        CapturePanel *panel = m_controller->panels().constFirst();
        QTRY_VERIFY2_WITH_TIMEOUT(hasCaptureStates(panel), qPrintable(windowStates(panel)), 10000);
        // Until the window manager has let go of the hidden panel; without one nothing changes.
        const auto withdrawn = [&] { return !windowStates(panel).contains(u"FULLSCREEN"_s); };
        if (viaDrag) {
            view->onDragVisibility(false);
            QTRY_VERIFY_WITH_TIMEOUT(!shown(m_controller->panels()), 10000);
            static_cast<void>(QTest::qWaitFor(withdrawn, 2000));
            view->onDragVisibility(true);
        } else {
            whenModalOpens(m_controller.get(), [&](QWidget *modal) {
                static_cast<void>(QTest::qWaitFor(withdrawn, 2000));
                modal->close();
            });
            view->save();
        }
        QTRY_VERIFY_WITH_TIMEOUT(shown(m_controller->panels()), 10000);
        for (CapturePanel *each : m_controller->panels())
            QTRY_VERIFY2_WITH_TIMEOUT(hasCaptureStates(each), qPrintable(windowStates(each)), 10000);
    }

    // A name that cannot be written (inside a plain file, so even root is refused): the save alert
    // says so and the capture comes back to be saved elsewhere or copied.
    void unwritableSaveShowsTheAlertAndKeepsTheCapture()
    {
        QFile blocker(m_home.filePath(u"not-a-folder"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString target = blocker.fileName() + u"/Screenshot.png"_s;

        CaptureView *view = showCaptureWithSelection();
        QVERIFY(view);
        QString alertTitle;
        bool alertTookKeyboard = false;
        whenModalOpens(m_controller.get(), [&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            whenModalOpens(m_controller.get(), [&](QWidget *alert) {
                alertTookKeyboard = QTest::qWaitFor([alert] { return takesKeyboard(alert); }, 5000);
                alertTitle = alert->windowTitle();
                if (auto *box = qobject_cast<QMessageBox *>(alert))
                    alertTitle += u" | "_s + box->text();
                alert->close();
            });
            dialog->selectFile(target);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        view->save();
        QTRY_VERIFY_WITH_TIMEOUT(!alertTitle.isEmpty(), 10000);
        QVERIFY2(alertTitle.startsWith(u"Unable to Save Screenshot | "_s), qPrintable(alertTitle));
        // The body names the file and why it could not be written.
        QVERIFY2(alertTitle.contains(u"“"_s + blocker.fileName() + u'/') &&
                     alertTitle.endsWith(u": Not a directory"_s),
                 qPrintable(alertTitle));
        QVERIFY(alertTookKeyboard);
        QTRY_VERIFY_WITH_TIMEOUT(shown(m_controller->panels()), 10000);
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(m_controller->panels().constFirst()->editor()->selection(), QRectF(100, 80, 240, 160));
    }

    // A screen that cannot be read: the capture alert, over the window the user was in and holding the
    // keyboard, no capture, and the next capture works.
    void unreadableScreenShowsTheCaptureAlert()
    {
        QProcess other;
        other.start(QString::fromUtf8(TEXT_WINDOW), {u"another application"_s, u"busy"_s});
        QVERIFY(other.waitForReadyRead(10000));
        const QString otherId = run(u"xdotool"_s, {u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s,
                                                   u"^another application$"_s});
        // The user was typing there just before the capture was asked for.
        xdotool({u"windowfocus"_s, u"--sync"_s, otherId});
        xdotool({u"mousemove"_s, u"--sync"_s, u"--window"_s, otherId, u"20"_s, u"20"_s});
        xdotool({u"click"_s, u"1"_s});
        xdotool({u"key"_s, u"--window"_s, otherId, u"a"_s});

        m_platform->capture().failing = true;
        QString alertText;
        bool alertTookKeyboard = false;
        whenModalOpens(m_controller.get(), [&](QWidget *alert) {
            alertTookKeyboard = QTest::qWaitFor([alert] { return takesKeyboard(alert); }, 5000);
            auto *box = qobject_cast<QMessageBox *>(alert);
            alertText = alert->windowTitle() + u" | "_s + (box ? box->text() : QString());
            alert->close();
        });
        m_controller->startCapture();
        QTRY_VERIFY_WITH_TIMEOUT(!alertText.isEmpty(), 10000);
        QCOMPARE(alertText, u"Unable to Capture Screen | The X server refused to read the screen."_s);
        QVERIFY(alertTookKeyboard);
        other.kill();
        other.waitForFinished();
        QVERIFY(m_controller->panels().isEmpty());
        QVERIFY(!m_controller->isActive());

        m_platform->capture().failing = false;
        m_controller->startCapture();
        QTRY_VERIFY_WITH_TIMEOUT(shown(m_controller->panels()), 10000);
    }

    // Without a window manager nothing moves the keyboard between the monitors' panels: the one under
    // the pointer takes it until a selection is made, then the one holding the selection keeps it.
    void keysGoToThePanelHoldingTheSelection()
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        if (screens.size() < 2)
            QSKIP("needs a second monitor (GORVINA_TEST_SCREENS)");
        const QRect first = screens.at(0)->geometry(), second = screens.at(1)->geometry();
        xdotool({u"mousemove"_s, u"--sync"_s, QString::number(first.x() + 200), u"200"_s});
        m_controller->startCapture();
        QTRY_VERIFY_WITH_TIMEOUT(shown(m_controller->panels()), 10000);
        CapturePanel *left = nullptr, *right = nullptr;
        for (CapturePanel *panel : m_controller->panels())
            (panel->captureScreen() == screens.at(0) ? left : right) = panel;
        QVERIFY(left && right);
        QTRY_VERIFY_WITH_TIMEOUT(takesKeyboard(left), 10000);

        xdotool({u"mousemove"_s, u"--sync"_s, QString::number(second.x() + 300), u"300"_s});
        QTRY_VERIFY_WITH_TIMEOUT(takesKeyboard(right), 10000);
        xdotool({u"mousedown"_s, u"1"_s});
        xdotool({u"mousemove"_s, u"--sync"_s, QString::number(second.x() + 600), u"500"_s});
        xdotool({u"mouseup"_s, u"1"_s});
        QTRY_COMPARE_WITH_TIMEOUT(right->editor()->selection(), QRectF(300, 300, 300, 200), 10000);

        // Back over the first monitor, the keys still go to the selection.
        xdotool({u"mousemove"_s, u"--sync"_s, QString::number(first.x() + 200), u"200"_s});
        xdotool({u"key"_s, u"r"_s});
        QTRY_COMPARE_WITH_TIMEOUT(right->editor()->tool(), CaptureTool::rectangle, 10000);
        QVERIFY(takesKeyboard(right));
        xdotool({u"key"_s, u"Escape"_s});
        QTRY_VERIFY_WITH_TIMEOUT(!m_controller->isActive(), 10000);
    }

    // Last: it changes the test server's monitors. An unplugged monitor closes the capture silently.
    void unpluggedScreenClosesTheCapture()
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        if (screens.size() < 2)
            QSKIP("needs a second monitor (GORVINA_TEST_SCREENS)");
        QVERIFY(showCaptureWithSelection());
        QCOMPARE(m_controller->panels().size(), screens.size());
        bool alerted = false;
        whenModalOpens(m_controller.get(), [&](QWidget *alert) {
            alerted = true;
            alert->close();
        });
        QVERIFY(QProcess::execute(u"xrandr"_s, {u"--output"_s, screens.at(1)->name(), u"--off"_s}) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_controller->isActive(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_controller->panels().isEmpty(), 10000);
        waitBeforeNegativeCheck(500ms);
        QVERIFY(!alerted);
    }

private:
    // Starts a capture, waits up to 10 seconds until every panel is visible and selects x 100 to
    // 340, y 80 to 240 in the first panel. Returns null on timeout, because QVERIFY cannot be used
    // in a function that returns a value; callers check the result.
    CaptureView *showCaptureWithSelection()
    {
        m_controller->startCapture();
        if (!QTest::qWaitFor([this] { return shown(m_controller->panels()); }, 10000))
            return nullptr;
        CaptureView *view = m_controller->panels().constFirst()->editor();
        view->setSelection({100, 80, 240, 160});
        return view;
    }

    TemporaryHome m_home{TemporaryHome::Environment};
    TestPlatform *m_platform = nullptr;
    std::unique_ptr<ScreenshotController> m_controller;
};

QTEST_MAIN(ScreenshotControllerTest)
#include "tst_screenshotcontroller_x11.moc"
