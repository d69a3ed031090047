// The real program on GNOME's compositor (headless mutter with its Xwayland): it records what Wayland
// programs copy while none of its windows has the focus, gives entries back to them, and pastes into
// X windows.
#include "AppProcess.h"
#include "CommandRun.h"
#include "DesktopTools.h"
#include "NegativeCheck.h"
#include "SkipUnless.h"
#include "WaylandClipboard.h"
#include "WaylandPasteTarget.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The tests start the program, wait for its launch line and drive it from outside. Entries come
// from wl-copy, and further runs of the same binary list, copy or paste them. The outcome is read
// back through wl-paste, the output of an X window or gsettings. A copy is awaited in the history
// before the next one is made, because the tests address entries by position, with 0 the newest.
const QString Binary = QString::fromUtf8(GORVINA_BINARY);

// The command gets the running program's environment, so both work on the same history instead of
// that of whoever runs the test.
CommandRun gorvina(const AppProcess &app, const QStringList &arguments)
{
    return CommandRun::of(Binary, arguments, app.environment());
}

// An entry prints as position, kind and text separated by tabs; trimming drops the line end.
// Callers poll this, so output that does not match yet simply leads to another try.
QByteArray newestEntry(const AppProcess &app)
{
    return gorvina(app, {u"history"_s, u"list"_s, u"--limit"_s, u"1"_s}).output.trimmed();
}

// Run in the program's environment as well, since the keybindings are stored in its own home and
// not in the user's settings.
QByteArray gsettingsOf(const AppProcess &app, const QStringList &arguments)
{
    return CommandRun::of(u"gsettings"_s, arguments, app.environment()).output.trimmed();
}

// The settings' writer has taken its name on the session bus, so writes reach it.
bool settingsWriterListens(const AppProcess &app)
{
    // The bus answers whether the name has an owner. If the call itself fails, the expected text
    // is missing and the result is false, so the caller keeps polling.
    return CommandRun::of(u"dbus-send"_s,
                          {u"--session"_s, u"--print-reply"_s, u"--dest=org.freedesktop.DBus"_s, u"/"_s,
                           u"org.freedesktop.DBus.NameHasOwner"_s, u"string:ca.desrt.dconf"_s},
                          app.environment())
        .output.contains("boolean true");
}

// An X window under Xwayland that prints what is typed into it; true once it is in front.
bool startXPasteTarget(QProcess &target)
{
    // The variable is set for the child alone; in a Wayland session Qt might otherwise open a
    // Wayland window.
    QProcessEnvironment onX = QProcessEnvironment::systemEnvironment();
    onX.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    target.setProcessEnvironment(onX);
    target.start(QString::fromUtf8(PASTE_TARGET));
    // The first output shows that the target is running. It is not read here, so it stays buffered
    // for the caller.
    if (!target.waitForReadyRead(10000))
        return false;
    // Being started is not yet being in front: the active window's process id is polled until it
    // is the target's own.
    return QTest::qWaitFor(
        [&target] {
            return runText(u"xdotool"_s, {u"getactivewindow"_s, u"getwindowpid"_s}) ==
                   QString::number(target.processId());
        },
        10000);
}

} // namespace

class GnomeSessionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The variable can hold a list such as ubuntu:GNOME, so its parts are compared one by one.
        // An empty DISPLAY means there is no Xwayland to paste into.
        if (!qgetenv("XDG_CURRENT_DESKTOP").split(':').contains("GNOME") ||
            qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs a GNOME Wayland session with Xwayland (scripts/with-wayland --compositor mutter)");
        SKIP_UNLESS_INSTALLED(u"wl-copy"_s);
        SKIP_UNLESS_INSTALLED(u"xdotool"_s);
        // The program makes its own choice of display, as it does when started from GNOME's menus.
        qunsetenv("QT_QPA_PLATFORM");
    }

    void waylandCopiesAreRecordedAndGivenBack()
    {
        AppProcess app(Binary);
        QProcess *running = app.start();
        QVERIFY2(AppProcess::waitForOutput(running, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(running)));

        QVERIFY(wlCopy("first, copied on Wayland"));
        QTRY_COMPARE_WITH_TIMEOUT(newestEntry(app), QByteArray("0\ttext\tfirst, copied on Wayland"), 5000);
        QVERIFY(wlCopy("second, copied on Wayland"));
        QTRY_COMPARE_WITH_TIMEOUT(newestEntry(app), QByteArray("0\ttext\tsecond, copied on Wayland"), 5000);

        // Position 1 is the first copy, now below the second. Copying it puts it back on the
        // clipboard and moves it to position 0, as the last check confirms.
        QCOMPARE(gorvina(app, {u"history"_s, u"copy"_s, u"1"_s}).exitCode, 0);
        // A paste that yields nothing counts as empty bytes, so the comparison goes on polling.
        QTRY_COMPARE_WITH_TIMEOUT(wlPaste().value_or(QByteArray()), QByteArray("first, copied on Wayland"),
                                  5000);
        QCOMPARE(newestEntry(app), QByteArray("0\ttext\tfirst, copied on Wayland"));
    }

    void anEntryIsPastedIntoAnXWindow()
    {
        AppProcess app(Binary);
        QProcess *running = app.start();
        QVERIFY2(AppProcess::waitForOutput(running, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(running)));
        QVERIFY(wlCopy("pasted through Xwayland"));
        QTRY_COMPARE_WITH_TIMEOUT(newestEntry(app), QByteArray("0\ttext\tpasted through Xwayland"), 5000);
        // A second copy replaces the first on the clipboard, so the paste below has to fetch the
        // older entry from the history.
        QVERIFY(wlCopy("something else"));
        QTRY_COMPARE_WITH_TIMEOUT(newestEntry(app), QByteArray("0\ttext\tsomething else"), 5000);

        QProcess target;
        QVERIFY(startXPasteTarget(target));
        QCOMPARE(gorvina(app, {u"history"_s, u"paste"_s, u"1"_s}).exitCode, 0);
        // Output can arrive in pieces, so it is collected across polls and the search covers all
        // that has come so far.
        QByteArray typed;
        QTRY_VERIFY_WITH_TIMEOUT(
            (typed += target.readAllStandardOutput()).contains("text:pasted through Xwayland\n"), 10000);
        target.kill();
        target.waitForFinished(5000);
    }

    // The X window that had the focus before is no target once a Wayland window has it: the entry is
    // only copied.
    void aPasteWithAWaylandWindowInFrontOnlyCopies()
    {
        AppProcess app(Binary);
        QProcess *running = app.start();
        QVERIFY2(AppProcess::waitForOutput(running, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(running)));
        QVERIFY(wlCopy("first for the X window"));
        QTRY_COMPARE_WITH_TIMEOUT(newestEntry(app), QByteArray("0\ttext\tfirst for the X window"), 5000);
        QVERIFY(wlCopy("then for the Wayland window"));
        QTRY_COMPARE_WITH_TIMEOUT(newestEntry(app), QByteArray("0\ttext\tthen for the Wayland window"), 5000);

        // A first paste into the X window proves that it can be reached, which gives its later
        // silence a meaning.
        QProcess xTarget;
        QVERIFY(startXPasteTarget(xTarget));
        QCOMPARE(gorvina(app, {u"history"_s, u"paste"_s, u"1"_s}).exitCode, 0);
        QByteArray typed;
        QTRY_VERIFY_WITH_TIMEOUT(
            (typed += xTarget.readAllStandardOutput()).contains("text:first for the X window\n"), 10000);

        // The variable is set just while the Wayland target is created, then removed again so that
        // it does not steer what is started later.
        qputenv("QT_QPA_PLATFORM", "wayland");
        WaylandPasteTarget waylandTarget;
        qunsetenv("QT_QPA_PLATFORM");
        QVERIFY(waylandTarget.waitUntilActive());
        // Position 1 is now the other entry: the previous paste moved "first for the X window" to
        // 0 and pushed "then for the Wayland window" down.
        QCOMPARE(gorvina(app, {u"history"_s, u"paste"_s, u"1"_s}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(wlPaste().value_or(QByteArray()), QByteArray("then for the Wayland window"),
                                  5000);
        // The clipboard already holds the entry, so the command has taken effect. Absence cannot
        // be polled for; a stray paste gets this long to show up.
        waitBeforeNegativeCheck(std::chrono::milliseconds(1500));
        QVERIFY(!(typed += xTarget.readAllStandardOutput()).contains("then for the Wayland window"));
        xTarget.kill();
        xTarget.waitForFinished(5000);
    }

    void theShortcutsBecomeGnomeKeybindings()
    {
        SKIP_UNLESS_INSTALLED(u"gsettings"_s);
        AppProcess app(Binary);
        // The session bus activates nothing, so the settings' writer is started here, in the
        // program's home.
        QProcess dconf;
        // The writer shares the program's environment, so the program, the writer and the
        // gsettings calls below use the same settings store.
        dconf.setProcessEnvironment(app.environment());
        dconf.start(u"/usr/libexec/dconf-service"_s, {});
        QVERIFY(dconf.waitForStarted(5000));
        // This must come before the program starts, because shortcuts written while the name has
        // no owner would be lost.
        QTRY_VERIFY_WITH_TIMEOUT(settingsWriterListens(app), 10000);
        QProcess *running = app.start();
        QVERIFY2(AppProcess::waitForOutput(running, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(running)));

        const QString mediaKeys = u"org.gnome.settings-daemon.plugins.media-keys"_s;
        const QString base = u"/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/gorvina-"_s;
        // The expected list is in gsettings' own notation, with the entries for ids 1 to 3 in
        // ascending order.
        QTRY_COMPARE_WITH_TIMEOUT(
            gsettingsOf(app, {u"get"_s, mediaKeys, u"custom-keybindings"_s}),
            QString(u"['"_s + base + u"1/', '"_s + base + u"2/', '"_s + base + u"3/']"_s).toUtf8(), 10000);
        // The order matters: id 1 belongs to the switch at index 0, id 3 to the one at index 2.
        const QStringList switches{u"--toggle"_s, u"--screenshot"_s, u"--tools"_s};
        for (int id = 1; id <= 3; ++id) {
            const QString schema = mediaKeys + u".custom-keybinding:"_s + base + QString::number(id) + u'/';
            // The stored command has single quotes around the binary's path, so gsettings prints
            // the whole value in double quotes. The binding below contains none and is printed in
            // single quotes.
            QCOMPARE(gsettingsOf(app, {u"get"_s, schema, u"command"_s}),
                     (u"\"'"_s + Binary + u"' "_s + switches.at(id - 1) + u'"').toUtf8());
        }
        QCOMPARE(
            gsettingsOf(app, {u"get"_s, mediaKeys + u".custom-keybinding:"_s + base + u"1/"_s, u"binding"_s}),
            QByteArray("'<Primary><Alt>c'"));
        dconf.kill();
        dconf.waitForFinished(5000);
    }
};

// The test process has no GUI application object of its own; the windows belong to the programs it
// starts.
QTEST_GUILESS_MAIN(GnomeSessionTest)
#include "tst_gnomesession.moc"
