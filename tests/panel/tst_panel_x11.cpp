#include "AppProcess.h"
#include "DesktopTools.h"
#include "NegativeCheck.h"
#include "SkipUnless.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString windowInfo(const QString &id, const QString &field)
{
    const QStringList lines = runText(u"xwininfo"_s, {u"-id"_s, id}).split(u'\n');
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(field))
            return trimmed.mid(field.size()).trimmed();
    }
    return {};
}

QString windowNamed(const QString &name)
{
    return runText(u"xdotool"_s, {u"search"_s, u"--name"_s, u'^' + name + u'$'}).section(u'\n', 0, 0);
}

// Qt's hidden group leader window carries the program's name too.
QString visibleWindowNamed(const QString &name)
{
    return runText(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u'^' + name + u'$'})
        .section(u'\n', 0, 0);
}

QJsonArray history(const AppProcess &app)
{
    QFile file(app.historyFolder() + u"/history.json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

QString newestText(const AppProcess &app)
{
    return history(app).at(0).toObject().value(u"text"_s).toString();
}

QString clipboard(const QString &type)
{
    return runText(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-t"_s, type, u"-o"_s});
}

// The paste target writes its field's whole text after every change; the last line is current.
QString fieldText(QProcess *target)
{
    const QStringList lines = AppProcess::output(target).split(u'\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->startsWith(u"text:"))
            return line->mid(5);
    }
    return {};
}

// A helper program that ends with the test function, however the function returns.
class Helper
{
public:
    Helper(const QString &program, const QStringList &arguments) { m_process.start(program, arguments); }
    ~Helper()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    QProcess *operator->() { return &m_process; }
    QProcess *get() { return &m_process; }

private:
    QProcess m_process;
};

// Puts `text` on the clipboard from another program. xclip stays in the foreground, serving
// until another program copies, so it ends with the test rather than outliving it.
std::unique_ptr<Helper> copyText(const QString &text)
{
    auto xclip =
        std::make_unique<Helper>(u"xclip"_s, QStringList{u"-quiet"_s, u"-selection"_s, u"clipboard"_s});
    (*xclip)->write(text.toUtf8());
    (*xclip)->closeWriteChannel();
    return xclip;
}

// What must not happen would come from timers in the program: a paste after up to twenty
// front-window checks 40 ms apart and 120 ms more before the keystroke, a hide on focus loss once
// Qt's deferred focus-out arrives, a fraction of a second later. It is looked for well past both.
constexpr std::chrono::milliseconds kQuiet(3000);

} // namespace

// The real program on a real X server: a second launch opens the first copy's panel.
class PanelX11Test : public QObject
{
    Q_OBJECT
private:
    static void verifyFixedWindow(const QString &window)
    {
        QString actions;
        // The window manager sets the allowed actions once it manages the window.
        QTRY_VERIFY_WITH_TIMEOUT(
            (actions = runText(u"xprop"_s, {u"-id"_s, window, u"_NET_WM_ALLOWED_ACTIONS"_s}))
                .contains(u"_NET_WM_ACTION_CLOSE"_s),
            10000);
        for (const QString &action : {u"_NET_WM_ACTION_MAXIMIZE_HORZ"_s, u"_NET_WM_ACTION_MAXIMIZE_VERT"_s,
                                      u"_NET_WM_ACTION_RESIZE"_s})
            QVERIFY2(!actions.contains(action), qPrintable(actions));
        const QString hints = runText(u"xprop"_s, {u"-id"_s, window, u"_MOTIF_WM_HINTS"_s});
        const QStringList fields = hints.section(u" = "_s, 1).split(u", "_s);
        QVERIFY2(fields.size() >= 2, qPrintable(hints));
        bool ok = false;
        const uint flags = fields[0].toUInt(&ok, 16);
        const uint functions = fields[1].toUInt(&ok, 16);
        constexpr uint functionsGiven = 0x1, minimise = 0x8, maximise = 0x10;
        QVERIFY2((flags & functionsGiven) && !(functions & (minimise | maximise)), qPrintable(hints));
    }

private Q_SLOTS:
    void initTestCase() { SKIP_UNLESS_INSTALLED(u"xclip"_s, u"xdotool"_s); }

    void init()
    {
        // Away from where the panel opens, so no row sits under the pointer.
        QVERIFY(xdotool({u"mousemove"_s, u"300"_s, u"300"_s}));
    }

    void secondLaunchOpensThePanelAndEscapeHidesIt()
    {
        // On the 1600 x 1000 test screen the panel opens at x 550, y 500 - 260 - 30.
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *first = app.start();
        QVERIFY2(AppProcess::waitForOutput(first, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(first)));
        QVERIFY(activeWindowName() != u"Gorvina Clipboard"_s);

        QProcess *second = app.start();
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), u"Gorvina Clipboard"_s, 10000);

        const QString id = runText(u"xdotool"_s, {u"getactivewindow"_s});
        QVERIFY(!id.isEmpty());
        QCOMPARE(windowInfo(id, u"Map State:"_s), u"IsViewable"_s);
        QCOMPARE(windowInfo(id, u"Absolute upper-left X:"_s), u"550"_s);
        QCOMPARE(windowInfo(id, u"Absolute upper-left Y:"_s), u"210"_s);
        QCOMPARE(windowInfo(id, u"Width:"_s), u"500"_s);
        // Stays on top and shows on every workspace.
        const QString state = runText(u"xprop"_s, {u"-id"_s, id, u"_NET_WM_STATE"_s, u"_NET_WM_DESKTOP"_s});
        QVERIFY2(state.contains(u"_NET_WM_STATE_ABOVE"_s), qPrintable(state));
        QVERIFY2(state.contains(u"4294967295"_s), qPrintable(state));

        QVERIFY(xdotool({u"key"_s, u"Escape"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(windowInfo(id, u"Map State:"_s), u"IsUnMapped"_s, 5000);
        QCOMPARE(first->state(), QProcess::Running);
    }

    // The settings window and the phrase editor keep their size: the window manager offers neither
    // maximising nor resizing, and the program asks it not to offer minimising either (the Motif
    // hints without the minimise function, which openbox alone overrides).
    void fixedWindowsOfferNeitherMinimiseNorMaximise()
    {
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start({u"--settings"_s});
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(gorvina)));
        QString settings;
        QTRY_VERIFY_WITH_TIMEOUT(!(settings = visibleWindowNamed(u"Gorvina Settings"_s)).isEmpty(), 10000);
        verifyFixedWindow(settings);

        std::unique_ptr<Helper> copy = copyText(u"a phrase to be"_s);
        QTRY_COMPARE_WITH_TIMEOUT(newestText(app), u"a phrase to be"_s, 20000);
        QProcess *second = app.start();
        QVERIFY(second->waitForFinished(20000));
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), u"Gorvina Clipboard"_s, 20000);
        // Super+Return saves the selected entry as a phrase: the editor opens.
        QVERIFY(xdotool({u"key"_s, u"super+Return"_s}));
        QString editor;
        QTRY_VERIFY_WITH_TIMEOUT(!(editor = visibleWindowNamed(u"Gorvina"_s)).isEmpty(), 10000);
        verifyFixedWindow(editor);
    }

    void choosingTheSecondEntry_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("Return pastes") << u"Return"_s << u"second copied text"_s;
        QTest::newRow("Ctrl+Return copies only") << u"ctrl+Return"_s << QString();
        QTest::newRow("a click on the entry pastes") << u"click"_s << u"second copied text"_s;
    }

    // Down selects the entry below the newest, or a click chooses it. Return and the click paste it
    // into the program that was in front, Ctrl+Return only copies it; either way it becomes the
    // newest entry and the panel hides.
    void choosingTheSecondEntry()
    {
        QFETCH(QString, keys);
        QFETCH(QString, pasted);

        Helper target(QString::fromUtf8(PASTE_TARGET), {});
        QVERIFY2(AppProcess::waitForOutput(target.get(), u"ready"_s),
                 qPrintable(target->readAllStandardError()));
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start();
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(gorvina)));

        const QStringList texts{u"first copied text"_s, u"second copied text"_s, u"third copied text"_s};
        std::vector<std::unique_ptr<Helper>> copies;
        for (const QString &text : texts) {
            copies.push_back(copyText(text));
            QTRY_COMPARE_WITH_TIMEOUT(newestText(app), text, 20000);
        }
        QCOMPARE(history(app).size(), 3);

        // The field of the paste target has the keyboard focus once its window is active.
        QString targetWindow;
        QTRY_VERIFY_WITH_TIMEOUT(!(targetWindow = windowNamed(u"paste target"_s)).isEmpty(), 10000);
        QVERIFY(xdotool({u"windowactivate"_s, targetWindow}));
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), u"paste target"_s, 10000);

        QProcess *second = app.start();
        QVERIFY(second->waitForFinished(20000));
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), u"Gorvina Clipboard"_s, 20000);
        const QString panel = runText(u"xdotool"_s, {u"getactivewindow"_s});

        if (keys == u"click"_s) {
            // The second row: below the first, 48 + 5 high, which starts under the search field.
            const QPoint row = windowGeometry(panel).topLeft() + QPoint(250, 87 + 53 + 24);
            QVERIFY(xdotool({u"mousemove"_s, QString::number(row.x()), QString::number(row.y())}));
            QVERIFY(xdotool({u"click"_s, u"1"_s}));
        } else {
            QVERIFY(xdotool({u"key"_s, u"Down"_s, keys}));
        }
        QTRY_COMPARE_WITH_TIMEOUT(windowInfo(panel, u"Map State:"_s), u"IsUnMapped"_s, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(clipboard(u"UTF8_STRING"_s), texts[1], 10000);
        QTRY_COMPARE_WITH_TIMEOUT(newestText(app), texts[1], 10000);
        QCOMPARE(history(app).size(), 3);

        QTRY_COMPARE_WITH_TIMEOUT(fieldText(target.get()), pasted, 20000);
        // Neither a paste where none is wanted nor a second one.
        waitBeforeNegativeCheck(kQuiet);
        QCOMPARE(fieldText(target.get()), pasted);
        QCOMPARE(gorvina->state(), QProcess::Running);
    }

    void aFileDroppedFromAnotherProgramGoesOnTheFileShelf_data()
    {
        QTest::addColumn<bool>("openedDuringTheDrag");
        QTest::newRow("panel opened before the press") << false;
        QTest::newRow("panel opened during the drag") << true;
    }

    // A file dragged in from another program, the way a file manager drags one out, lands on the
    // File Shelf. The press that starts the drag activates the drag source; the panel, showing
    // History, must stay until the button is up so the drop can land.
    void aFileDroppedFromAnotherProgramGoesOnTheFileShelf()
    {
        QFETCH(bool, openedDuringTheDrag);
        QTemporaryDir files;
        const QString path = files.filePath(u"dropped file.txt"_s);
        const QByteArray contents("dropped contents");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
        file.close();

        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start();
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(gorvina)));
        // A text entry in History: copying from the wrong section would put text on the clipboard.
        const auto copy = copyText(u"text in history"_s);
        QTRY_COMPARE_WITH_TIMEOUT(newestText(app), u"text in history"_s, 20000);

        // The drag source sits left of where the panel opens.
        Helper source(QString::fromUtf8(DRAG_SOURCE), {path});
        QVERIFY2(AppProcess::waitForOutput(source.get(), u"ready"_s),
                 qPrintable(source->readAllStandardError()));
        QString sourceWindow;
        QTRY_VERIFY_WITH_TIMEOUT(!(sourceWindow = windowNamed(u"drag source"_s)).isEmpty(), 10000);
        QVERIFY(xdotool({u"windowmove"_s, sourceWindow, u"100"_s, u"300"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(sourceWindow).topLeft(), QPoint(100, 300), 10000);
        const QPoint press = windowGeometry(sourceWindow).center();

        const auto openPanel = [&app] {
            return app.start()->waitForFinished(20000) &&
                   QTest::qWaitFor([] { return activeWindowName() == u"Gorvina Clipboard"_s; }, 20000);
        };
        if (!openedDuringTheDrag)
            QVERIFY(openPanel());
        QVERIFY(movePointer(press));
        QVERIFY(xdotool({u"mousedown"_s, u"1"_s}));
        m_buttonDown = true;
        QVERIFY(movePointerInSteps(press, press + QPoint(40, 0), 4));
        QVERIFY2(AppProcess::waitForOutput(source.get(), u"dragging"_s, 20000), "the drag did not start");

        if (openedDuringTheDrag)
            QVERIFY(openPanel());
        const QString panel = windowNamed(u"Gorvina Clipboard"_s);
        QVERIFY(!panel.isEmpty());
        QCOMPARE(windowInfo(panel, u"Map State:"_s), u"IsViewable"_s);
        const QRect panelFrame = windowGeometry(panel);
        QVERIFY2(!panelFrame.intersects(windowGeometry(sourceWindow)), "the drag source covers the panel");

        // In a few steps, as a hand moves, into the middle of the panel.
        QVERIFY(movePointerInSteps(press + QPoint(40, 0), panelFrame.center(), 6));
        QVERIFY2(AppProcess::waitForOutput(source.get(), u"action:CopyAction"_s, 20000),
                 "the panel did not accept the file");
        QVERIFY(xdotool({u"mouseup"_s, u"1"_s}));
        m_buttonDown = false;
        QVERIFY2(AppProcess::waitForOutput(source.get(), u"dropped:CopyAction"_s, 20000),
                 qPrintable(AppProcess::output(source.get())));

        // Shown on the File Shelf, which stays open when another window takes the focus.
        QVERIFY(xdotool({u"windowactivate"_s, sourceWindow}));
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), u"drag source"_s, 20000);
        waitBeforeNegativeCheck(kQuiet);
        QCOMPARE(windowInfo(panel, u"Map State:"_s), u"IsViewable"_s);

        // Staged there: copying the selected entry gives the file back.
        QVERIFY(xdotool({u"windowactivate"_s, panel}));
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), u"Gorvina Clipboard"_s, 20000);
        QVERIFY(xdotool({u"key"_s, u"ctrl+Return"_s}));
        const QString url = QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
        QTRY_VERIFY2_WITH_TIMEOUT(clipboard(u"text/uri-list"_s).contains(url),
                                  qPrintable(clipboard(u"TARGETS"_s)), 20000);
        // A copying drop leaves the file where it was.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), contents);
        QCOMPARE(gorvina->state(), QProcess::Running);
    }

    // A file on the File Shelf is dragged out into another program, which receives its URL.
    void aShelfEntryIsDraggedOutAsAFile()
    {
        QTemporaryDir files;
        const QString path = files.filePath(u"shelved file.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("shelved") == 7);
        file.close();
        const QString url = QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());

        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start();
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(gorvina)));
        // Copied as a file manager copies a file: a URI list.
        Helper copy(u"xclip"_s, {u"-quiet"_s, u"-selection"_s, u"clipboard"_s, u"-t"_s, u"text/uri-list"_s});
        copy->write((url + u"\r\n"_s).toUtf8());
        copy->closeWriteChannel();
        QTRY_VERIFY_WITH_TIMEOUT(!history(app).isEmpty() &&
                                     history(app).first().toObject().value(u"filePaths"_s).toArray().size() ==
                                         1,
                                 20000);

        Helper target(QString::fromUtf8(DRAG_SOURCE), {path});
        QVERIFY2(AppProcess::waitForOutput(target.get(), u"ready"_s),
                 qPrintable(target->readAllStandardError()));
        QString targetWindow;
        QTRY_VERIFY_WITH_TIMEOUT(!(targetWindow = windowNamed(u"drag source"_s)).isEmpty(), 10000);
        QVERIFY(xdotool({u"windowmove"_s, targetWindow, u"100"_s, u"300"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(targetWindow).topLeft(), QPoint(100, 300), 10000);

        QVERIFY(app.start()->waitForFinished(20000));
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), u"Gorvina Clipboard"_s, 20000);
        const QString panel = runText(u"xdotool"_s, {u"getactivewindow"_s});
        // Super+Return stages the copied file and shows the File Shelf, with the file selected.
        QVERIFY(xdotool({u"key"_s, u"super+Return"_s}));
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"usage event file_shelf_added"_s, 20000),
                 qPrintable(AppProcess::output(gorvina)));

        // The first row, under the search field, dragged out onto the other window.
        const QPoint row = windowGeometry(panel).topLeft() + QPoint(250, 87 + 24);
        const QPoint drop = windowGeometry(targetWindow).center();
        QVERIFY(movePointer(row));
        QVERIFY(xdotool({u"mousedown"_s, u"1"_s}));
        m_buttonDown = true;
        QVERIFY(movePointerInSteps(row, drop, 8));
        // Released only once the other window has taken the drag, or the drop would be refused.
        QVERIFY2(AppProcess::waitForOutput(target.get(), u"entered"_s, 20000),
                 "the drag did not reach the window");
        QVERIFY(xdotool({u"mouseup"_s, u"1"_s}));
        m_buttonDown = false;
        QVERIFY2(AppProcess::waitForOutput(target.get(), u"received:"_s + url, 20000),
                 qPrintable(AppProcess::output(target.get())));
        // Copied, not moved; and the shelf keeps the panel open.
        QVERIFY(QFile::exists(path));
        QCOMPARE(windowInfo(panel, u"Map State:"_s), u"IsViewable"_s);
        QCOMPARE(gorvina->state(), QProcess::Running);
    }

    void cleanup()
    {
        // A failure in the middle of a drag would leave the button down for the next test.
        if (std::exchange(m_buttonDown, false))
            xdotool({u"mouseup"_s, u"1"_s});
    }

private:
    bool m_buttonDown = false;
};

QTEST_GUILESS_MAIN(PanelX11Test)
#include "tst_panel_x11.moc"
