/*
 * Checks the ground that tests on a real compositor stand on: the Qt platform, the layout of the
 * outputs, and the helpers that start programs, send keys, copy, paste and install desktop
 * entries. One key sender is made before the first test and shared by those that type, while each
 * test opens the windows and selection owners it needs. Most checks act through one helper and
 * look at the result through another, such as keys sent by WaylandKeys and read back from a
 * WaylandPasteTarget. Clipboard content outlives a test, so each clipboard test sets its own
 * selection first.
 */
#include "AppProcess.h"
#include "DesktopEntry.h"
#include "SkipUnless.h"
#include "WaylandClipboard.h"
#include "WaylandKeys.h"
#include "WaylandPasteTarget.h"
#include "WaylandSession.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

class WaylandSessionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void qtRunsOnTheWaylandPlatform();
    void outputsLieSideBySide();
    void aProgramInAPrivateHomeReachesTheCompositor();
    void keysArriveInTheFocusedWindow_data();
    void keysArriveInTheFocusedWindow();
    void copiedDataPastesBack_data();
    void copiedDataPastesBack();
    void ctrlVPastesTheSelectionIntoTheWindow();
    void silentOwnerHoldsTheSelectionWithoutAnswering();
    void desktopEntryDeclaresKWinInterfaces();
    void kwinRefusesFakeInputWithoutADesktopEntry();

private:
    // Made once in initTestCase() and kept through all the tests, so the keyboard is there before
    // any target window opens.
    std::unique_ptr<WaylandKeys> m_keys;
};

void WaylandSessionTest::initTestCase()
{
    // A skip in initTestCase() skips every test of the class, so none of them checks for the tools
    // again.
    SKIP_UNLESS_ON_WAYLAND();
    SKIP_UNLESS_INSTALLED(u"wl-copy"_s, u"wl-paste"_s, u"wtype"_s);
    m_keys = std::make_unique<WaylandKeys>();
    QVERIFY2(m_keys->error().isEmpty(), qPrintable(m_keys->error()));
}

void WaylandSessionTest::qtRunsOnTheWaylandPlatform()
{
    // Checked before the window is shown, since a window would also be exposed if Qt had picked
    // another platform plugin.
    QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

void WaylandSessionTest::outputsLieSideBySide()
{
    // The number of outputs comes from the environment, with one as the default when the variable
    // is not set.
    const int asked = qEnvironmentVariableIsSet("GORVINA_TEST_OUTPUTS")
                          ? qEnvironmentVariableIntValue("GORVINA_TEST_OUTPUTS")
                          : 1;
    QTRY_COMPARE(QGuiApplication::screens().size(), asked);
    QList<QRect> outputs;
    for (const QScreen *screen : QGuiApplication::screens())
        outputs << screen->geometry();
    // Qt does not list screens from left to right, so they are sorted by x before each is compared
    // with its expected place.
    std::sort(outputs.begin(), outputs.end(), [](QRect a, QRect b) { return a.x() < b.x(); });
    // Each output is 1920 by 1080 and starts where the one before it ends: index 0 at x = 0, index
    // 1 at x = 1920, with no gap or overlap.
    for (qsizetype i = 0; i < outputs.size(); ++i)
        QCOMPARE(outputs[i], QRect(int(i) * 1920, 0, 1920, 1080));
}

void WaylandSessionTest::aProgramInAPrivateHomeReachesTheCompositor()
{
    // The window runs as a separate process under AppProcess, and the "active" it prints shows
    // that it found the compositor from there.
    AppProcess app(QString::fromUtf8(TEXT_WINDOW));
    QProcess *window = app.start();
    QVERIFY2(AppProcess::waitForOutput(window, u"active"_s), qPrintable(AppProcess::output(window)));
}

void WaylandSessionTest::keysArriveInTheFocusedWindow_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    // Each step is "type:TEXT" or "press:CHORD".
    QTest::newRow("letters, digits and spaces")
        << QStringList{u"type:gorvina 2 Wayland"_s} << u"gorvina 2 Wayland"_s;
    // "abc" is typed, Ctrl+A selects it, "z" replaces the selection, and Shift+Q adds a capital:
    // "zQ". A lost modifier would leave other text.
    QTest::newRow("a chord with modifiers held")
        << QStringList{u"type:abc"_s, u"press:ctrl+a"_s, u"type:z"_s, u"press:shift+q"_s} << u"zQ"_s;
    // "ab" loses its last letter to BackSpace, Left moves the cursor before "a", and "c" lands
    // there: "ca".
    QTest::newRow("editing keys") << QStringList{u"type:ab"_s, u"press:BackSpace"_s, u"press:Left"_s,
                                                 u"type:c"_s}
                                  << u"ca"_s;
}

void WaylandSessionTest::keysArriveInTheFocusedWindow()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    WaylandPasteTarget target;
    QVERIFY(target.waitUntilActive());
    for (const QString &step : std::as_const(steps)) {
        // Takes everything after the first colon, so "press:ctrl+a" gives "ctrl+a" and a text to
        // type may hold colons itself.
        const QString argument = step.section(u':', 1);
        QVERIFY(step.startsWith(u"type:"_s) ? m_keys->type(argument) : m_keys->press(argument));
    }
    QVERIFY2(target.waitForText(text), qPrintable(target.text()));
}

void WaylandSessionTest::copiedDataPastesBack_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QByteArray>("data");
    // A tiny real PNG gives binary data, so a helper that treated the bytes as text would be
    // caught by the exact comparison.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    QTest::newRow("text") << u"text/plain;charset=utf-8"_s << u"剪贴板 clipboard"_s.toUtf8();
    QTest::newRow("html") << u"text/html"_s << QByteArray("<b>bold</b> words");
    QTest::newRow("png") << u"image/png"_s << png.data();
}

void WaylandSessionTest::copiedDataPastesBack()
{
    QFETCH(QString, mimeType);
    QFETCH(QByteArray, data);
    QVERIFY(wlCopy(data, mimeType));
    // The type must be offered under exactly this name, charset parameter included; on failure the
    // message lists what was offered instead.
    QVERIFY2(wlPasteTypes().contains(mimeType), qPrintable(wlPasteTypes().join(u", "_s)));
    QCOMPARE(wlPaste(mimeType), std::optional<QByteArray>(data));
}

void WaylandSessionTest::ctrlVPastesTheSelectionIntoTheWindow()
{
    WaylandPasteTarget target;
    QVERIFY(target.waitUntilActive());
    QVERIFY(wlCopy(u"pasted words"_s.toUtf8(), u"text/plain;charset=utf-8"_s));
    QVERIFY(m_keys->press(u"ctrl+v"_s));
    QVERIFY2(target.waitForText(u"pasted words"_s), qPrintable(target.text()));
}

void WaylandSessionTest::silentOwnerHoldsTheSelectionWithoutAnswering()
{
    SilentClipboardOwner owner;
    QVERIFY(owner.ownsSelection());
    QVERIFY(wlPasteTypes().contains(u"text/plain"_s));
    // No answer within the limit gives nullopt, which is distinct from an owner that answers with
    // empty data.
    QCOMPARE(wlPaste(u"text/plain"_s, 1000), std::nullopt);
    // Shows that the request did reach the owner, and that listing the types before it asked for
    // no data.
    QTRY_COMPARE(owner.askedTypes(), QStringList{u"text/plain"_s});
    QVERIFY(wlCopy("next owner", u"text/plain"_s));
    // The owner learns of its loss through an event, so this retries; the paste after it proves
    // that a silent owner does not block the next one.
    QTRY_VERIFY(!owner.ownsSelection());
    QCOMPARE(wlPaste(u"text/plain"_s), std::optional<QByteArray>("next owner"));
}

void WaylandSessionTest::desktopEntryDeclaresKWinInterfaces()
{
    const QString path = installKdeDesktopEntry(QString::fromUtf8(TEXT_WINDOW), u"gorvina-test-entry"_s);
    QVERIFY(!path.isEmpty());
    // The entry must not be readable by the group, nor readable or writable by others.
    QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
    const auto entry = readDesktopEntry(path).value(u"Desktop Entry"_s);
    // Exec holds the canonical path in quotes, with symbolic links resolved.
    QCOMPARE(entry.value(u"Exec"_s),
             u"\"%1\""_s.arg(QFileInfo(QString::fromUtf8(TEXT_WINDOW)).canonicalFilePath()));
    // Compared as a list, so the order of the interfaces counts as well as their names.
    QCOMPARE(entry.value(u"X-KDE-Wayland-Interfaces"_s).split(u','),
             (QStringList{u"org_kde_kwin_fake_input"_s, u"org_kde_plasma_window_management"_s,
                          u"org_kde_plasma_shell"_s}));
}

void WaylandSessionTest::kwinRefusesFakeInputWithoutADesktopEntry()
{
    if (waylandCompositor() != WaylandCompositor::KWin)
        QSKIP("only KWin restricts interfaces to declared programs");
    // A copy at a path no desktop entry names: what WaylandKeys's entry grants, this one lacks.
    QTemporaryDir folder;
    const QString undeclared = folder.filePath(u"undeclared-keys"_s);
    // QFile::copy() carries the permissions over, so the copy can be run.
    QVERIFY(QFile::copy(QString::fromUtf8(FAKE_INPUT_KEYS), undeclared));
    QProcess keys;
    // With the null device as input, the helper reads end of file at once and cannot sit waiting
    // for keys until the timeout.
    keys.setStandardInputFile(QProcess::nullDevice());
    keys.start(undeclared, {});
    QVERIFY(keys.waitForFinished(10000));
    QCOMPARE(keys.exitCode(), 1);
    QVERIFY2(keys.readAllStandardError().contains("does not grant org_kde_kwin_fake_input"),
             "the helper must fail for the missing interface, not for another reason");
}

// QTEST_MAIN creates a full application object, which the QWidget and QScreen calls above need;
// the guiless variant would not do.
QTEST_MAIN(WaylandSessionTest)
#include "tst_waylandsession.moc"
