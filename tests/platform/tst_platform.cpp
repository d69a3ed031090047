// The choice of the desktop backend, and the fallback's answers where no backend serves the session.
#include "ClipboardService.h"
#include "DisplayChoice.h"
#include "FrontWindow.h"
#include "FrontWindowService.h"
#include "HotKeyService.h"
#include "KeyPoster.h"
#include "KeyPosterService.h"
#include "Platform.h"
#include "SessionService.h"
#include "WindowEffectsService.h"

#include <QScopeGuard>
#include <QtTest>

#include <functional>

using namespace gorvina;
using namespace Qt::StringLiterals;

using Question = std::function<bool(Platform &)>;
// Lets a Question be stored in a test table, since addColumn() and QFETCH pass their values
// through Qt's meta-type system. The macro specialises a Qt template, so it has to stand outside
// every namespace.
Q_DECLARE_METATYPE(Question)

namespace {

// A backend that reports one window in front and a session that can post keys, to see the fronts
// ask whichever backend is installed.
class OneWindowPlatform final : public Platform, SessionService, FrontWindowService
{
public:
    // Must not be 0, because 0 from activeWindow() means that no window is active, as a row of the
    // fallback test spells out.
    static constexpr std::uint32_t kWindow = 42;

    QString name() const override { return u"one window"_s; }
    // The two service bases are inherited privately, so outside code gets at them only through
    // these getters. Both return this same object, so the references are good only while the
    // platform lives.
    SessionService &session() override { return *this; }
    FrontWindowService &frontWindow() override { return *this; }
    // What the test does not fake is passed on to a real fallback backend. The references belong
    // to m_fallback and die with it.
    KeyPosterService &keyPoster() override { return m_fallback->keyPoster(); }
    WindowEffectsService &windowEffects() override { return m_fallback->windowEffects(); }
    WindowPlacementService &windowPlacement() override { return m_fallback->windowPlacement(); }
    ScreenCaptureService &screenCapture() override { return m_fallback->screenCapture(); }
    std::unique_ptr<HotKeyService> createHotKeys() override { return m_fallback->createHotKeys(); }
    std::unique_ptr<ClipboardService> createClipboard() override { return nullptr; }
    DesktopAbilities abilities() override { return m_fallback->abilities(); }

    bool isActive() override { return true; }
    bool canPostKeys() override { return true; }
    bool primaryButtonHeld() override { return true; }

    std::uint32_t activeWindow() override { return kWindow; }
    // Gives back the id it was asked about, so the test can compare the window it ends up with
    // against kWindow.
    RunningWindow describe(std::uint32_t window) override
    {
        return {window, 7, 0, u"xterm"_s, u"XTerm"_s, {}};
    }
    bool isOwnWindow(std::uint32_t) override { return false; }
    bool isRunning(const RunningWindow &) override { return true; }
    bool isShown(const RunningWindow &) override { return true; }
    bool activate(const RunningWindow &) override { return true; }

private:
    // Created directly and not through setPlatform(), so holding it does not change which backend
    // is installed.
    std::unique_ptr<Platform> m_fallback = createPlatform(u"offscreen");
};

} // namespace

// Sets (or, for an empty value, unsets) a variable for one scope.
class EnvironmentScope
{
public:
    // The members are initialised before the body runs, so the old state is saved before it is
    // overwritten. The name is kept as a bare pointer and must outlive the scope, which the string
    // literals used here do.
    EnvironmentScope(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_before(qgetenv(name))
    {
        value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
    }
    // qgetenv() returns an empty array both for an unset variable and for one set to nothing.
    // m_wasSet tells them apart, so a variable that was set but empty comes back as set.
    ~EnvironmentScope() { m_wasSet ? qputenv(m_name, m_before) : qunsetenv(m_name); }
    // A copy would write the old value back a second time, possibly after a later scope had
    // changed the variable.
    EnvironmentScope(const EnvironmentScope &) = delete;
    EnvironmentScope &operator=(const EnvironmentScope &) = delete;

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_before;
};

// Qt Test runs each slot once per row of the table that the slot with the same name plus _data
// fills, or just once where there is no such slot.
class PlatformTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theBackendFollowsThePlatformName_data()
    {
        QTest::addColumn<QString>("platformName");
        QTest::addColumn<QString>("backend");
        QTest::newRow("X server") << u"xcb"_s << u"x11"_s;
        QTest::newRow("offscreen, whose X11 interface has no connection") << u"offscreen"_s << u"fallback"_s;
        QTest::newRow("minimal") << u"minimal"_s << u"fallback"_s;
        QTest::newRow("Wayland") << u"wayland"_s << u"wayland"_s;
        QTest::newRow("Wayland through EGL") << u"wayland-egl"_s << u"wayland"_s;
        QTest::newRow("no application yet") << QString() << u"fallback"_s;
    }

    void theBackendFollowsThePlatformName()
    {
        QFETCH(QString, platformName);
        QFETCH(QString, backend);
        QCOMPARE(createPlatform(platformName)->name(), backend);
    }

    void aWaylandSessionStartsQtOnWayland_data()
    {
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QByteArray>("xDisplay");
        QTest::addColumn<QByteArray>("qtPlatform");
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<QByteArrayList>("startedWith");
        const QByteArrayList plain{"gorvina", "--show"};
        // The added pair goes straight after the program name, ahead of the launch's own options.
        // Qt tries the platforms in a semicolon list from left to right, so here xcb is used only
        // if wayland cannot start.
        const QByteArrayList onWayland{"gorvina", "-platform", "wayland;xcb", "--show"};
        QTest::newRow("Wayland session") << QByteArray("wayland-1") << QByteArray("sway") << QByteArray(":1")
                                         << QByteArray() << plain << onWayland;
        QTest::newRow("X session") << QByteArray() << QByteArray("GNOME") << QByteArray(":1") << QByteArray()
                                   << plain << plain;
        // XDG_CURRENT_DESKTOP is a colon-separated list, so GNOME has to be found as one entry of
        // "ubuntu:GNOME". With DISPLAY set as well, xcb comes first; the next row drops DISPLAY
        // and expects wayland first again.
        QTest::newRow("GNOME with Xwayland")
            << QByteArray("wayland-0") << QByteArray("ubuntu:GNOME") << QByteArray(":1") << QByteArray()
            << plain << QByteArrayList{"gorvina", "-platform", "xcb;wayland", "--show"};
        QTest::newRow("GNOME without Xwayland") << QByteArray("wayland-0") << QByteArray("GNOME")
                                                << QByteArray() << QByteArray() << plain << onWayland;
        QTest::newRow("the user's variable wins")
            << QByteArray("wayland-1") << QByteArray("GNOME") << QByteArray(":1") << QByteArray("wayland")
            << plain << plain;
        const QByteArrayList chosen{"gorvina", "-platform", "xcb"};
        // WAYLAND_DISPLAY alone would call for an added pair, so the -platform already among the
        // arguments is what has to keep them as they are.
        QTest::newRow("the user's option wins")
            << QByteArray("wayland-1") << QByteArray() << QByteArray() << QByteArray() << chosen << chosen;
    }

    void aWaylandSessionStartsQtOnWayland()
    {
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, desktop);
        QFETCH(QByteArray, xDisplay);
        QFETCH(QByteArray, qtPlatform);
        QFETCH(QByteArrayList, arguments);
        QFETCH(QByteArrayList, startedWith);
        const EnvironmentScope display("WAYLAND_DISPLAY", waylandDisplay);
        // Cleared in every row, so the kind of session the tests themselves run in cannot sway the
        // result.
        const EnvironmentScope session("XDG_SESSION_TYPE", {});
        const EnvironmentScope desktops("XDG_CURRENT_DESKTOP", desktop);
        const EnvironmentScope x("DISPLAY", xDisplay);
        const EnvironmentScope platform("QT_QPA_PLATFORM", qtPlatform);
        std::vector<char *> argv;
        // The pointers lead into the byte arrays of `arguments`, which must therefore stay alive
        // and unchanged as long as `choice` is used. The loop takes references because pointers
        // into copies would dangle.
        for (QByteArray &argument : arguments)
            argv.push_back(argument.data());
        DisplayChoice choice(static_cast<int>(argv.size()), argv.data());
        QByteArrayList given;
        for (int i = 0; i < choice.argc(); ++i)
            given.append(QByteArray(choice.argv()[i]));
        QCOMPARE(given, startedWith);
        // The argument vector a C++ main() receives ends in a null pointer, and the replacement
        // has to keep that promise.
        QCOMPARE(choice.argv()[choice.argc()], nullptr);
    }

    // Each question is worded so that true would be a claim to some ability or knowledge. The test
    // then needs only one check for all rows: the answer is false.
    void theFallbackClaimsNothing_data()
    {
        QTest::addColumn<Question>("question");
        // The lambdas below capture this by value, because they are called after this function has
        // returned.
        const RunningWindow someWindow{42, 7, 0, u"xterm"_s, u"XTerm"_s, {}};
        QTest::newRow("session active") << Question([](Platform &p) { return p.session().isActive(); });
        QTest::newRow("keys can be posted")
            << Question([](Platform &p) { return p.session().canPostKeys(); });
        QTest::newRow("button held") << Question([](Platform &p) { return p.session().primaryButtonHeld(); });
        QTest::newRow("a window is active")
            << Question([](Platform &p) { return p.frontWindow().activeWindow() != 0; });
        // The fallback may echo the id but must leave the rest blank. The comparison is !=, so a
        // bare description answers false like the other rows.
        QTest::newRow("a window is described") << Question(
            [](Platform &p) { return p.frontWindow().describe(42) != RunningWindow{42, 0, 0, {}, {}, {}}; });
        QTest::newRow("a window is ours")
            << Question([](Platform &p) { return p.frontWindow().isOwnWindow(42); });
        QTest::newRow("a window runs")
            << Question([someWindow](Platform &p) { return p.frontWindow().isRunning(someWindow); });
        QTest::newRow("a window is activated")
            << Question([someWindow](Platform &p) { return p.frontWindow().activate(someWindow); });
        QTest::newRow("secure input")
            << Question([](Platform &p) { return p.keyPoster().secureInputEnabled(); });
        QTest::newRow("a paste is posted")
            << Question([](Platform &p) { return p.keyPoster().postPaste(PasteKeystroke::ControlV); });
        QTest::newRow("a compositor runs")
            << Question([](Platform &p) { return p.windowEffects().compositorActive(); });
        QTest::newRow("hot keys install")
            << Question([](Platform &p) { return p.createHotKeys()->install(); });
        // Installs before registering, so a refusal is not just down to a missing install(). The
        // result of install() has its own row above; here a return of 0 counts as no registration.
        QTest::newRow("a hot key registers") << Question([](Platform &p) {
            const auto hotKeys = p.createHotKeys();
            hotKeys->install();
            return hotKeys->registerHotKey(1, 8, 256) != 0;
        });
        QTest::newRow("a clipboard service exists")
            << Question([](Platform &p) { return p.createClipboard() != nullptr; });
    }

    void theFallbackClaimsNothing()
    {
        QFETCH(Question, question);
        const auto fallback = createPlatform(u"offscreen");
        QVERIFY(!question(*fallback));
    }

    void theFrontsAskTheInstalledBackend()
    {
        // The capture is evaluated at once, so the fake is installed on this line and the guard
        // holds the backend it replaced. That one goes back even when a failed check returns
        // early; the lambda is mutable so that it can move the pointer out.
        const auto restore =
            qScopeGuard([previous = setPlatform(std::make_unique<OneWindowPlatform>())]() mutable {
                setPlatform(std::move(previous));
            });
        const auto front = FrontWindow::frontmost();
        QVERIFY(front.has_value());
        QCOMPARE(front->window, OneWindowPlatform::kWindow);
        QVERIFY(FrontWindow::isFrontmost(*front));
        QVERIFY(!FrontWindow::belongsToThisProcess(*front));
        QCOMPARE(int(KeyPoster::pasteKeystroke(*front)), int(PasteKeystroke::ShiftInsert));
    }
};

// Starts a QCoreApplication only, so no Qt platform plugin is loaded and the backends are chosen
// purely from the names the tests pass in.
QTEST_GUILESS_MAIN(PlatformTest)
#include "tst_platform.moc"
