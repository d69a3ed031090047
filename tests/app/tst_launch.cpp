#include "AppProcess.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString windowTree()
{
    QProcess p;
    p.start(u"xwininfo"_s, {u"-root"_s, u"-tree"_s});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool dockedInTray()
{
    const QStringList lines = windowTree().split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(u"(\"panel\" \"trayer\")"_s))
            continue;
        // xwininfo indents each window's descendants further than the window itself.
        const auto indentation = [](const QString &line) {
            qsizetype n = 0;
            while (n < line.size() && line[n] == u' ')
                ++n;
            return n;
        };
        const qsizetype indent = indentation(lines[i]);
        for (qsizetype j = i + 1; j < lines.size() && indentation(lines[j]) > indent; ++j) {
            if (lines[j].contains(u"(\"gorvina\" \"Gorvina\")"_s))
                return true;
        }
    }
    return false;
}

bool panelIsVisible()
{
    QProcess p;
    p.start(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Gorvina Clipboard$"_s});
    p.waitForFinished();
    return !p.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

// The real program on a real X server: launch line, single instance, --show.
class LaunchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void launchLineAndSecondLaunch()
    {
        AppProcess app(QStringLiteral(GORVINA_BINARY));
        QProcess *first = app.start();
        QVERIFY2(AppProcess::waitForOutput(first, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(first)));
        const QString expected =
            u"Gorvina 已启动。快捷键 ⌥⌘C。自动粘贴: 可用。历史目录: "_s + app.home() + u"/data/DidoZidad\n"_s;
        QVERIFY2(AppProcess::output(first).contains(expected), qPrintable(AppProcess::output(first)));
        QVERIFY(QFileInfo(app.home() + u"/data/DidoZidad/images"_s).isDir());

        QProcess *second = app.start();
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY2(!AppProcess::output(second).contains(u"已启动"_s), qPrintable(AppProcess::output(second)));
        QVERIFY2(AppProcess::waitForOutput(first, u"opening the clipboard panel"_s),
                 qPrintable(AppProcess::output(first)));
        QCOMPARE(first->state(), QProcess::Running);

        // A logout's SIGTERM ends the program in order, like Quit.
        first->terminate();
        QVERIFY(first->waitForFinished(5000));
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);
    }

    void showArgument()
    {
        AppProcess app(QStringLiteral(GORVINA_BINARY));
        QProcess *process = app.start({u"--show"_s});
        QVERIFY(AppProcess::waitForOutput(process, u"opening the clipboard panel"_s));
    }

    // The icon docks in an XEmbed tray host, also one that appears after the program started (a
    // desktop panel restarting), and the clipboard shortcut reaches the program.
    void trayIconAndShortcut()
    {
        if (QStandardPaths::findExecutable(u"trayer"_s).isEmpty())
            QSKIP("trayer (an XEmbed tray host) is not installed");
        AppProcess app(QStringLiteral(GORVINA_BINARY));
        QProcess *process = app.start();
        QVERIFY2(AppProcess::waitForOutput(process, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(process)));

        QProcess tray;
        // trayer logs freely; an unread pipe would fill and stall it.
        tray.setStandardOutputFile(QProcess::nullDevice());
        tray.setStandardErrorFile(QProcess::nullDevice());
        tray.start(u"trayer"_s,
                   {u"--edge"_s, u"top"_s, u"--widthtype"_s, u"pixel"_s, u"--width"_s, u"120"_s});
        QVERIFY(tray.waitForStarted());
        // The docked icon is a descendant of the tray's panel window, with our window class.
        QTRY_VERIFY_WITH_TIMEOUT(dockedInTray(), 10000);

        // The clipboard shortcut opens the panel, and pressed again closes it.
        QCOMPARE(QProcess::execute(u"xdotool"_s, {u"key"_s, u"ctrl+alt+c"_s}), 0);
        QVERIFY2(AppProcess::waitForOutput(process, u"opening the clipboard panel"_s),
                 qPrintable(AppProcess::output(process)));
        QTRY_VERIFY_WITH_TIMEOUT(panelIsVisible(), 10000);
        QCOMPARE(QProcess::execute(u"xdotool"_s, {u"key"_s, u"ctrl+alt+c"_s}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!panelIsVisible(), 10000);
        tray.terminate();
        tray.waitForFinished();
    }

    // Many copies started at once: exactly one stays, every other one hands off and exits 0.
    void simultaneousLaunchesLeaveOneCopy()
    {
        AppProcess app(QStringLiteral(GORVINA_BINARY));
        QList<QProcess *> copies;
        for (int i = 0; i < 5; ++i)
            copies << app.start();
        int running = 0;
        for (QProcess *p : copies) {
            if (p->waitForFinished(20000))
                QCOMPARE(p->exitCode(), 0);
            else
                ++running;
        }
        QCOMPARE(running, 1);
    }
};

QTEST_GUILESS_MAIN(LaunchTest)
#include "tst_launch.moc"
