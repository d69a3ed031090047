// The real program on a real X server: the tools hot key, pasting, formatting, copying, comparing,
// and a clipboard entry typed into the focused pane.
#include "AppProcess.h"
#include "DesktopTools.h"
#include "SkipUnless.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"JSON & Text Tools · Gorvina"_s;
// The window's fixed header: 20 pt inset, 28 pt high rows, then 12 pt to the panes.
constexpr int kInset = 20;
constexpr int kRow = 28;
constexpr int kSegmentLeft = kInset + 24 + 8 + 80 + 8;
constexpr int kSegmentWidth = 116;

QString mapState(const QString &window)
{
    for (const QString &line : runText(u"xwininfo"_s, {u"-id"_s, window}).split(u'\n')) {
        if (line.trimmed().startsWith(u"Map State:"))
            return line.section(u':', 1).trimmed();
    }
    return {};
}

bool click(const QPoint &at)
{
    return xdotool({u"mousemove"_s, QString::number(at.x()), QString::number(at.y())}) &&
           xdotool({u"click"_s, u"1"_s});
}

QString clipboardText()
{
    return QString::fromUtf8(runProgram(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s}));
}

// xclip serves the clipboard until another program copies; it ends with the test.
class Copier
{
public:
    explicit Copier(const QString &text)
    {
        m_process.start(u"xclip"_s, {u"-quiet"_s, u"-selection"_s, u"clipboard"_s});
        m_process.write(text.toUtf8());
        m_process.closeWriteChannel();
    }
    ~Copier()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

} // namespace

class ToolsWindowE2ETest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SKIP_UNLESS_INSTALLED(u"xclip"_s, u"xdotool"_s); }

    // With the left pane focused, an entry chosen in the clipboard panel is typed into the pane.
    void clipboardEntryGoesIntoTheFocusedPane()
    {
        // What is on the clipboard at launch becomes the first history entry.
        Copier entry(u"[42]"_s);
        QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), u"[42]"_s, 10000);
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start();
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(gorvina)));
        QTRY_VERIFY_WITH_TIMEOUT(QFile(app.historyFolder() + u"/history.json"_s).size() > 0, 20000);

        QVERIFY(xdotool({u"key"_s, u"super+ctrl+j"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), kTitle, 20000);
        // The opening run of the empty window has finished.
        QTRY_VERIFY_WITH_TIMEOUT(
            AppProcess::output(gorvina).count(u"status: Paste or type to process automatically."_s) >= 3,
            20000);
        // The clipboard panel's shortcut, ⌥⌘C: Alt+Ctrl+C.
        QVERIFY(xdotool({u"key"_s, u"alt+ctrl+c"_s}));
        QTRY_VERIFY2_WITH_TIMEOUT(activeWindowName() == u"Gorvina Clipboard"_s,
                                  qPrintable(AppProcess::output(gorvina)), 20000);
        QVERIFY(xdotool({u"key"_s, u"Return"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), kTitle, 20000);
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"usage event developer_tools_clipboard_pasted"_s, 20000),
                 qPrintable(AppProcess::output(gorvina)));
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"status: Formatting complete."_s, 20000),
                 qPrintable(AppProcess::output(gorvina)));
    }

    void formatCopyCompareAndClose()
    {
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start();
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(gorvina)));

        QVERIFY(xdotool({u"key"_s, u"super+ctrl+j"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), kTitle, 20000);
        const QString window = runText(u"xdotool"_s, {u"getactivewindow"_s});
        QVERIFY(!window.isEmpty());
        const QRect frame = windowGeometry(window);
        QVERIFY2(frame.width() >= 900 && frame.height() >= 520,
                 qPrintable(u"%1x%2"_s.arg(frame.width()).arg(frame.height())));

        // The left pane has the focus once the window opens.
        Copier json(u"{\"name\":\"Gorvina\",\"tags\":[\"a\",\"b\"],\"n\":1}"_s);
        QTRY_VERIFY_WITH_TIMEOUT(clipboardText().startsWith(u"{\"name\""_s), 10000);
        QVERIFY(xdotool({u"key"_s, u"--window"_s, window, u"ctrl+v"_s}));
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"status: Formatting complete."_s, 20000),
                 qPrintable(AppProcess::output(gorvina)));

        const QString formatted =
            u"{\n  \"n\" : 1,\n  \"name\" : \"Gorvina\",\n  \"tags\" : [\n    \"a\",\n    \"b\"\n  ]\n}"_s;
        const QPoint copyButton =
            frame.topLeft() + QPoint(frame.width() - kInset - 14, kInset + kRow + 12 + kRow / 2);
        QVERIFY(click(copyButton));
        QVERIFY2(
            AppProcess::waitForOutput(gorvina, u"status: All content on the right has been copied."_s, 10000),
            qPrintable(AppProcess::output(gorvina)));
        QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), formatted, 10000);

        // Compare Text: the right pane becomes editable; one changed line on each side.
        QVERIFY(click(frame.topLeft() +
                      QPoint(kSegmentLeft + 2 * kSegmentWidth + kSegmentWidth / 2, kInset + kRow / 2)));
        QVERIFY2(
            AppProcess::waitForOutput(gorvina, u"status: Paste or type to process automatically."_s, 10000),
            qPrintable(AppProcess::output(gorvina)));
        QVERIFY(xdotool({u"type"_s, u"--window"_s, window, u"same\nold"_s}));
        const QPoint rightPane = frame.topLeft() + QPoint(frame.width() * 3 / 4, frame.height() / 2);
        QVERIFY(click(rightPane));
        QVERIFY(xdotool({u"type"_s, u"--window"_s, window, u"same\nnew"_s}));
        QVERIFY2(
            AppProcess::waitForOutput(
                gorvina,
                u"status: Compared: 1 removed / changed lines on the left, 1 added / changed on the right."_s,
                20000),
            qPrintable(AppProcess::output(gorvina)));

        QVERIFY(xdotool({u"key"_s, u"Escape"_s}));
        // Closed: unmapped, or gone altogether.
        QTRY_VERIFY_WITH_TIMEOUT(mapState(window) != u"IsViewable"_s, 10000);
        QCOMPARE(gorvina->state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(ToolsWindowE2ETest)
#include "tst_toolswindow_e2e.moc"
