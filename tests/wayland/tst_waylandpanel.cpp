// The clipboard panel and the settings window of the real program on sway: the panel floats over the
// tiled windows on the output that has the focus, placed there through sway's IPC socket, and a window
// already shown takes the focus again when asked for.
#include "AppProcess.h"
#include "WaylandPasteTarget.h"
#include "WaylandSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

std::optional<QByteArray> swaymsg(const QStringList &arguments)
{
    QProcess process;
    process.start(u"swaymsg"_s, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// Where sway shows a window of `pid` named `title`: its output, whether it floats and has the focus.
struct Placement
{
    QString output;
    bool floating = false;
    bool focused = false;
};

std::optional<Placement> find(const QJsonObject &node, qint64 pid, const QString &title,
                              const QString &output, bool floating)
{
    const QString here =
        node.value(u"type"_s).toString() == u"output"_s ? node.value(u"name"_s).toString() : output;
    if (node.value(u"pid"_s).toInteger() == pid && node.value(u"name"_s).toString() == title)
        return Placement{here, floating, node.value(u"focused"_s).toBool()};
    for (const auto &[key, floats] : {std::pair{u"nodes"_s, false}, std::pair{u"floating_nodes"_s, true}}) {
        for (const QJsonValue &child : node.value(key).toArray()) {
            if (auto found = find(child.toObject(), pid, title, here, floating || floats))
                return found;
        }
    }
    return std::nullopt;
}

std::optional<Placement> placementOf(qint64 pid, const QString &title)
{
    const auto tree = swaymsg({u"-t"_s, u"get_tree"_s});
    if (!tree)
        return std::nullopt;
    return find(QJsonDocument::fromJson(*tree).object(), pid, title, {}, false);
}

} // namespace

class WaylandPanelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        SKIP_UNLESS_ON_WAYLAND();
        if (waylandCompositor() != WaylandCompositor::Sway)
            QSKIP("KWin places the panel itself: no protocol lets a client choose where");
    }

    void thePanelFloatsOnTheFocusedOutput()
    {
        QVERIFY(swaymsg({u"create_output"_s}));
        QVERIFY(swaymsg({u"focus"_s, u"output"_s, u"HEADLESS-2"_s}));
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start();
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(gorvina)));
        app.start({u"--show"_s});
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"the clipboard panel has the keyboard focus"_s),
                 qPrintable(AppProcess::output(gorvina)));
        const auto placement = placementOf(gorvina->processId(), u"Gorvina Clipboard"_s);
        QVERIFY(placement);
        QCOMPARE(placement->output, u"HEADLESS-2"_s);
        QVERIFY(placement->floating);
    }

    // activateWindow() on a shown window is ignored on Wayland: the settings window, asked for again
    // while another window has the focus, is mapped anew and takes it.
    void theSettingsWindowTakesTheFocusAgainWhenAskedFor()
    {
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start();
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(gorvina)));
        const auto settingsFocused = [gorvina] {
            const auto placement = placementOf(gorvina->processId(), u"Gorvina Settings"_s);
            return placement && placement->focused;
        };
        app.start({u"--settings"_s});
        QTRY_VERIFY_WITH_TIMEOUT(settingsFocused(), 10000);

        WaylandPasteTarget other;
        QVERIFY(other.waitUntilActive());
        QVERIFY(!settingsFocused());
        app.start({u"--settings"_s});
        QTRY_VERIFY_WITH_TIMEOUT(settingsFocused(), 10000);
    }
};

QTEST_GUILESS_MAIN(WaylandPanelTest)
#include "tst_waylandpanel.moc"
