// gorvina screenshot from the terminal, on two screens side by side, compared with an independent
// grab of the X server's root window.
#include "AppProcess.h"
#include "CommandRun.h"
#include "DesktopTools.h"
#include "SkipUnless.h"
#include "XwdImage.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSettings>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString Binary = QString::fromUtf8(GORVINA_BINARY);

// Runs xwd and decodes the dump it writes to standard output. If xwd has not finished after 20
// seconds the image is null, and so is any copy() cut from it, so a caller should check for null
// before relying on the picture.
QImage rootWindow()
{
    QProcess xwd;
    xwd.start(u"xwd"_s, {u"-root"_s, u"-silent"_s});
    if (!xwd.waitForFinished(20000))
        return {};
    return imageFromXwd(xwd.readAllStandardOutput());
}

// QImage equality also compares the pixel format, so decoded PNGs are brought to RGB32 before they
// are compared. Bytes that are not a PNG give a null image, which differs from any real grab.
QImage pictureOf(const QByteArray &png)
{
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TerminalScreenshotTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        SKIP_UNLESS_INSTALLED(u"xwd"_s);
        SKIP_UNLESS_INSTALLED(u"xclip"_s);
        // A skip in initTestCase skips the whole test case, so the later slots may rely on a
        // screen with index 1.
        if (QGuiApplication::screens().size() < 2)
            QSKIP("needs two screens side by side (GORVINA_TEST_SCREENS=2)");
        m_app = std::make_unique<AppProcess>(Binary);
        m_running = m_app->start();
        // The commands below are meant to meet a running copy, so nothing goes on until it has
        // reported its start.
        QVERIFY2(AppProcess::waitForOutput(m_running, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(m_running)));
        // Something to see on both screens: a window across their border.
        m_window = std::make_unique<QProcess>();
        // With the channels merged, the helper's error text lands in the same stream as its
        // "painted" line and shows up in the failure message.
        m_window->setProcessChannelMode(QProcess::MergedChannels);
        m_window->start(QString::fromUtf8(TEXT_WINDOW),
                        {u"terminal screenshot"_s,
                         u"Across the border of two screens, and quite wide, to reach"_s,
                         u"the second one: 截图"_s});
        // The command and xwd read the screens at different moments. The window has to be fully
        // drawn before the first of them, or the two pictures could differ.
        QVERIFY2(AppProcess::waitForOutput(m_window.get(), u"painted"_s),
                 qPrintable(AppProcess::output(m_window.get())));
    }

    void cleanupTestCase()
    {
        // The pointer is still null when initTestCase skipped or failed before making the window.
        if (m_window) {
            m_window->kill();
            m_window->waitForFinished(5000);
        }
    }

    // Each line holds index, name and geometry, parted by tabs. A 1280x1024 screen to the right of
    // one 1920 pixels wide has index 1 and ends in 1280x1024+1920+0.
    void screensAreListedInOrder()
    {
        const CommandRun run =
            CommandRun::of(Binary, {u"screenshot"_s, u"--list-screens"_s}, m_app->environment());
        QCOMPARE(run.exitCode, 0);
        const QList<QScreen *> screens = QGuiApplication::screens();
        QList<QByteArray> lines = run.output.split('\n');
        // The newline after the last entry leaves an empty piece: "a\nb\n" splits into three parts
        // for two screens.
        lines.removeAll(QByteArray());
        QCOMPARE(lines.size(), screens.size());
        for (qsizetype i = 0; i < screens.size(); ++i) {
            const QRect place = screens[i]->geometry();
            QCOMPARE(lines[i], u"%1\t%2\t%3x%4+%5+%6"_s.arg(i)
                                   .arg(screens[i]->name())
                                   .arg(place.width())
                                   .arg(place.height())
                                   .arg(place.x())
                                   .arg(place.y())
                                   .toUtf8());
        }
    }

    // The whole desktop is every screen at its place, pixel for pixel what the X server holds.
    void theWholeDesktopEqualsAnIndependentGrab()
    {
        // With "-" as the output the PNG itself goes to standard output, so run.output is the
        // picture.
        const CommandRun run = CommandRun::of(Binary, {u"screenshot"_s, u"--full"_s, u"--output"_s, u"-"_s},
                                              m_app->environment());
        QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
        const QImage root = rootWindow();
        QVERIFY(!root.isNull());
        const QImage got = pictureOf(run.output);
        QCOMPARE(got, root);
    }

    void oneScreenToAFileAndToTheClipboard()
    {
        // The space in the name also checks that the path is taken as one argument.
        const QString path = m_app->home() + u"/second screen.png"_s;
        const CommandRun run = CommandRun::of(
            Binary, {u"screenshot"_s, u"--full"_s, u"--screen"_s, u"1"_s, u"--output"_s, path, u"--copy"_s},
            m_app->environment());
        QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
        QVERIFY(run.output.isEmpty());
        // Cuts screen 1 out of the root picture by its Qt geometry, which works as long as Qt's
        // coordinates are the X server's pixels.
        const QImage expected = rootWindow().copy(QGuiApplication::screens().at(1)->geometry());
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), expected);
        QProcess paste;
        paste.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-t"_s, u"image/png"_s, u"-o"_s});
        QVERIFY(paste.waitForFinished(10000));
        QCOMPARE(pictureOf(paste.readAllStandardOutput()), expected);
    }

    // Screens count from 0, so index 7 exists only with eight or more. The refusal gives exit code
    // 2 and a message, and leaves standard output empty so that nothing can be taken for a
    // picture.
    void aScreenThatIsNotThereIsRefused()
    {
        const CommandRun run = CommandRun::of(
            Binary, {u"screenshot"_s, u"--full"_s, u"--screen"_s, u"7"_s, u"--output"_s, u"-"_s},
            m_app->environment());
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.output.isEmpty());
        QVERIFY2(run.errorText().contains(u"there is no screen 7"_s), qPrintable(run.errorText()));
    }

    // Last, as it quits the copy: with none running, the command reads the screens itself, under the
    // same switch in the settings.
    void withNoCopyRunning()
    {
        m_running->terminate();
        // The old process must be gone before the next command starts, or that command could still
        // find a running copy.
        QVERIFY(m_running->waitForFinished(10000));
        const CommandRun run = CommandRun::of(Binary, {u"screenshot"_s, u"--full"_s, u"--output"_s, u"-"_s},
                                              m_app->environment());
        QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
        QCOMPARE(pictureOf(run.output), rootWindow());

        {
            // The inner scope matters: QSettings writes its changes to the file at the latest when
            // it is destroyed, and the next command has to read them from there.
            QSettings settings(m_app->home() + u"/config/Gorvina/Gorvina.conf"_s, QSettings::IniFormat);
            settings.setValue(u"ScreenshotDisabled"_s, true);
        }
        const CommandRun refused = CommandRun::of(
            Binary, {u"screenshot"_s, u"--full"_s, u"--output"_s, u"-"_s}, m_app->environment());
        QCOMPARE(refused.exitCode, 2);
        QVERIFY(refused.output.isEmpty());
        QVERIFY2(refused.errorText().contains(u"switched off"_s), qPrintable(refused.errorText()));
    }

private:
    // Set by m_app->start() and never deleted by this class.
    QProcess *m_running = nullptr;
    std::unique_ptr<AppProcess> m_app;
    std::unique_ptr<QProcess> m_window;
};

QTEST_MAIN(TerminalScreenshotTest)
#include "tst_terminalscreenshot.moc"
