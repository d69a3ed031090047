// The real program on a real X server: the switches that a desktop's launcher actions and its own
// shortcut settings run. A second launch hands its request to the running copy and exits 0; a first
// copy acts on its switch itself.
#include "AppProcess.h"
#include "DesktopEntry.h"
#include "DesktopTools.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kLaunchLine = u"Gorvina 已启动。"_s;
const QString kToolsTitle = u"JSON & Text Tools · Gorvina"_s;
const QString kSettingsTitle = u"Gorvina Settings"_s;

// What the running copy writes when it acts on a request.
QString actionLine(const QString &option)
{
    if (option == u"--show")
        return u"opening the clipboard panel"_s;
    if (option == u"--screenshot")
        return u"screenshot requested from the command line"_s;
    if (option == u"--tools")
        return u"tools window requested from the command line"_s;
    if (option == u"--settings")
        return u"settings window requested from the command line"_s;
    if (option == u"--toggle")
        return u"clipboard shortcut requested from the command line"_s;
    return {};
}

} // namespace

class LaunchRequestsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every action of the menu entry, run as the launcher runs it while Gorvina is already running.
    void desktopActionsHandOff_data()
    {
        QTest::addColumn<QStringList>("arguments");
        const QMap<QString, QString> actions =
            desktopActionCommands(readDesktopEntry(QString::fromUtf8(GORVINA_DESKTOP_ENTRY)));
        QVERIFY(!actions.isEmpty());
        for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
            QStringList command = it.value().split(u' ', Qt::SkipEmptyParts);
            QCOMPARE(command.value(0), u"gorvina"_s);
            QTest::newRow(it.key().toUtf8()) << command.mid(1);
        }
    }

    void desktopActionsHandOff()
    {
        QFETCH(QStringList, arguments);
        const QString expected = actionLine(arguments.value(0));
        QVERIFY2(!expected.isEmpty(), qPrintable(arguments.join(u' ')));

        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *first = app.start();
        QVERIFY2(AppProcess::waitForOutput(first, kLaunchLine), qPrintable(AppProcess::output(first)));

        QProcess *second = app.start(arguments);
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        // It handed off before starting anything of its own.
        QVERIFY2(!AppProcess::output(second).contains(kLaunchLine), qPrintable(AppProcess::output(second)));

        QVERIFY2(AppProcess::waitForOutput(first, expected), qPrintable(AppProcess::output(first)));
        QCOMPARE(first->state(), QProcess::Running);
    }

    // The tools request opens the window in front, as its hot key does, and leaves the clipboard panel alone.
    void toolsRequestOpensTheToolsWindow()
    {
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *first = app.start();
        QVERIFY2(AppProcess::waitForOutput(first, kLaunchLine), qPrintable(AppProcess::output(first)));
        QVERIFY(activeWindowName() != kToolsTitle);

        QProcess *second = app.start({u"--tools"_s});
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), kToolsTitle, 20000);
        QVERIFY2(!AppProcess::output(first).contains(actionLine(u"--show"_s)),
                 qPrintable(AppProcess::output(first)));
        QCOMPARE(first->state(), QProcess::Running);
    }

    // The switches a key bound in the desktop's own settings runs act as the shortcuts do: the first
    // press opens the window, the next closes it.
    void shortcutSwitchesToggle_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("title");
        QTest::newRow("clipboard") << u"--toggle"_s << u"Gorvina Clipboard"_s;
        QTest::newRow("tools") << u"--tools"_s << kToolsTitle;
    }

    void shortcutSwitchesToggle()
    {
        QFETCH(QString, option);
        QFETCH(QString, title);
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *first = app.start();
        QVERIFY2(AppProcess::waitForOutput(first, kLaunchLine), qPrintable(AppProcess::output(first)));

        QProcess *open = app.start({option});
        QVERIFY(open->waitForFinished(30000));
        QCOMPARE(open->exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), title, 20000);

        QProcess *close = app.start({option});
        QVERIFY(close->waitForFinished(30000));
        QCOMPARE(close->exitCode(), 0);
        // The window manager may keep naming a hidden window active: what counts is that it is gone.
        QTRY_VERIFY_WITH_TIMEOUT(
            runText(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, title}).isEmpty(), 20000);
        QCOMPARE(first->state(), QProcess::Running);
    }

    // A first copy started with a switch acts on it once it is up, and stays running.
    void firstCopyActsOnItsSwitch_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("screenshot") << u"--screenshot"_s;
        QTest::newRow("tools") << u"--tools"_s;
        QTest::newRow("settings") << u"--settings"_s;
    }

    void firstCopyActsOnItsSwitch()
    {
        QFETCH(QString, option);
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *process = app.start({option});
        QVERIFY2(AppProcess::waitForOutput(process, kLaunchLine), qPrintable(AppProcess::output(process)));
        QVERIFY2(AppProcess::waitForOutput(process, actionLine(option)),
                 qPrintable(AppProcess::output(process)));
        if (option == u"--tools")
            QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), kToolsTitle, 20000);
        if (option == u"--settings")
            QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), kSettingsTitle, 20000);
        QCOMPARE(process->state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(LaunchRequestsTest)
#include "tst_launchrequests.moc"
