#include "AppProcess.h"

#include <QtTest>

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString activeWindowName()
{
    return run(u"xdotool"_qs, {u"getactivewindow"_qs, u"getwindowname"_qs});
}

QString windowInfo(const QString &id, const QString &field)
{
    const QStringList lines = run(u"xwininfo"_qs, {u"-id"_qs, id}).split(u'\n');
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(field))
            return trimmed.mid(field.size()).trimmed();
    }
    return {};
}

} // namespace

// The real program on a real X server: a second launch opens the first copy's panel.
class PanelX11Test : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondLaunchOpensThePanelAndEscapeHidesIt()
    {
        // On the 1600 x 1000 test screen the panel opens at x 550, y 500 - 260 - 30.
        QCOMPARE(QProcess::execute(u"xdotool"_qs, {u"mousemove"_qs, u"300"_qs, u"300"_qs}), 0);
        AppProcess app(QStringLiteral(GORVINA_BINARY));
        QProcess *first = app.start();
        QVERIFY2(AppProcess::waitForOutput(first, u"Gorvina 已启动。"_qs), qPrintable(AppProcess::output(first)));
        QVERIFY(activeWindowName() != u"Gorvina Clipboard"_qs);

        QProcess *second = app.start();
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), u"Gorvina Clipboard"_qs, 10000);

        const QString id = run(u"xdotool"_qs, {u"getactivewindow"_qs});
        QVERIFY(!id.isEmpty());
        QCOMPARE(windowInfo(id, u"Map State:"_qs), u"IsViewable"_qs);
        QCOMPARE(windowInfo(id, u"Absolute upper-left X:"_qs), u"550"_qs);
        QCOMPARE(windowInfo(id, u"Absolute upper-left Y:"_qs), u"210"_qs);
        QCOMPARE(windowInfo(id, u"Width:"_qs), u"500"_qs);
        // Stays on top and shows on every workspace.
        const QString state = run(u"xprop"_qs, {u"-id"_qs, id, u"_NET_WM_STATE"_qs, u"_NET_WM_DESKTOP"_qs});
        QVERIFY2(state.contains(u"_NET_WM_STATE_ABOVE"_qs), qPrintable(state));
        QVERIFY2(state.contains(u"4294967295"_qs), qPrintable(state));

        QCOMPARE(QProcess::execute(u"xdotool"_qs, {u"key"_qs, u"Escape"_qs}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(windowInfo(id, u"Map State:"_qs), u"IsUnMapped"_qs, 5000);
        QCOMPARE(first->state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(PanelX11Test)
#include "tst_panel_x11.moc"
