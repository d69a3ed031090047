#include "AppProcess.h"

#include <QtTest>

// The real program on a real X server: launch line, single instance, --show.
class LaunchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void launchLineAndSecondLaunch()
    {
        AppProcess app(QStringLiteral(GORVINA_BINARY));
        QProcess *first = app.start();
        QVERIFY2(AppProcess::waitForOutput(first, u"Gorvina 已启动。"_qs), qPrintable(AppProcess::output(first)));
        const QString expected = u"Gorvina 已启动。快捷键 ⌥⌘C。自动粘贴: 可用。历史目录: "_qs + app.home() +
                                 u"/data/DidoZidad\n"_qs;
        QVERIFY2(AppProcess::output(first).contains(expected), qPrintable(AppProcess::output(first)));
        QVERIFY(QFileInfo(app.home() + u"/data/DidoZidad/images"_qs).isDir());

        QProcess *second = app.start();
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY2(!AppProcess::output(second).contains(u"已启动"_qs), qPrintable(AppProcess::output(second)));
        QVERIFY2(AppProcess::waitForOutput(first, u"opening the clipboard panel"_qs),
                 qPrintable(AppProcess::output(first)));
        QCOMPARE(first->state(), QProcess::Running);
    }

    void showArgument()
    {
        AppProcess app(QStringLiteral(GORVINA_BINARY));
        QProcess *process = app.start({u"--show"_qs});
        QVERIFY(AppProcess::waitForOutput(process, u"opening the clipboard panel"_qs));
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
            if (p->waitForFinished(8000))
                QCOMPARE(p->exitCode(), 0);
            else
                ++running;
        }
        QCOMPARE(running, 1);
    }
};

QTEST_GUILESS_MAIN(LaunchTest)
#include "tst_launch.moc"
