// The real program on a real X server: the screenshot hot key, selecting by dragging and by
// clicking a window, copying, cancelling, dragging the result out, pinning it, annotating it and
// recognising its text.
#include "AppProcess.h"
#include "DesktopTools.h"
#include "NegativeCheck.h"
#include "Platform.h"
#include "ScreenCaptureService.h"
#include "SkipUnless.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Serves both as an anchored search pattern and as the exact name of the active window, so it must
// match the program's title letter for letter.
const QString kCaptureTitle = u"Gorvina Capture"_s;

// The outer frame the window manager draws around a window, decorations included.
QRect frameGeometry(const QString &window)
{
    // The property lists left, right, top, bottom, while adjusted() wants left, top, right,
    // bottom, hence the order 0, 2, 1, 3. With "2, 2, 20, 2", a client at (300, 200) of 400 × 300
    // gives a frame at (298, 180) of 404 × 322.
    const QString extents = runText(u"xprop"_s, {u"-id"_s, window, u"_NET_FRAME_EXTENTS"_s}).section(u'=', 1);
    const QStringList parts = extents.split(u',');
    const QRect client = windowGeometry(window);
    // A window without the property has no frame to add, so its client area stands for the whole.
    if (parts.size() != 4)
        return client;
    return client.adjusted(-parts[0].trimmed().toInt(), -parts[2].trimmed().toInt(),
                           parts[1].trimmed().toInt(), parts[3].trimmed().toInt());
}

QStringList captureWindows()
{
    const QString found =
        runText(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u'^' + kCaptureTitle + u'$'});
    // Splitting an empty text would give a list with one empty entry, and the tests that wait for
    // no capture window would never see an empty list.
    return found.isEmpty() ? QStringList() : found.split(u'\n');
}

// A line such as "1920/508x1080/285+1920+0" holds width and height, each followed by millimetres,
// then the position. The captures are therefore reordered into QRect(1920, 0, 1920, 1080). The
// heading line does not match and is passed over.
QList<QRect> monitors()
{
    QList<QRect> rects;
    static const QRegularExpression geometry(u"(\\d+)/\\d+x(\\d+)/\\d+\\+(\\d+)\\+(\\d+)"_s);
    for (const QString &line : runText(u"xrandr"_s, {u"--listmonitors"_s}).split(u'\n')) {
        const QRegularExpressionMatch m = geometry.match(line);
        if (m.hasMatch())
            rects.append(QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(),
                               m.captured(2).toInt()));
    }
    return rects;
}

// The formats the clipboard's owner offers. The tests use them to tell a copied picture from
// copied text without fetching either.
QStringList clipboardTargets()
{
    return runText(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-t"_s, u"TARGETS"_s, u"-o"_s})
        .split(u'\n');
}

QImage clipboardImage()
{
    QImage image;
    // Data that is missing or not a PNG leaves the image null, which the size checks in the tests
    // then report.
    image.loadFromData(
        runProgram(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-t"_s, u"image/png"_s, u"-o"_s}), "PNG");
    return image;
}

// The whole desktop as the X server has it, read by Qt on its own connection.
QImage screenPixels(QRect area)
{
    // The area's centre picks the screen, so the area should lie on a single one. grabWindow
    // counts from that screen's corner, hence the shift; the fixed format lets images be compared
    // with ==.
    QScreen *screen = QGuiApplication::screenAt(area.center());
    const QRect local = area.translated(-screen->geometry().topLeft());
    return screen->grabWindow(0, local.x(), local.y(), local.width(), local.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The pixels once nothing redraws them any more: a window manager under load may still be painting
// a frame it just moved when the reference is taken.
QImage settledPixels(QRect area)
{
    // Takes pictures until two in a row are equal, and after 5 seconds gives the latest one. A
    // reference caught halfway through a repaint would differ from the copy for no fault of the
    // capture.
    QImage last = screenPixels(area);
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        // Settled: no redraw within this time.
        waitBeforeNegativeCheck(150ms);
        QImage now = screenPixels(area);
        if (now == last)
            return now;
        last = std::move(now);
    }
    return last;
}

QString clipboardText()
{
    return runText(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s});
}

// A range rather than one colour, so that smoothed edges still count: (220, 60, 50) is red, (220,
// 120, 50) is not, as its green reaches 110.
bool isAnnotationRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

// bottom() and right() name the last row and column inside a QRect, so both loops include them.
int redPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += isAnnotationRed(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// A single entry in the result means the area is one flat colour, which is how the redaction is
// proved.
QSet<QRgb> colorsIn(const QImage &image, const QRect &area)
{
    QSet<QRgb> colors;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colors.insert(image.pixel(x, y));
    return colors;
}

// Edits needed to turn one text into the other, for recognised text that may be off by a letter.
int editDistance(const QString &a, const QString &b)
{
    // Keeps one row of the edit table: before step i, row[j] is the distance from the first i - 1
    // letters of a to the first j of b. For "ab" and "ac" the row goes from 0 1 2 to 1 0 1 to 2 1
    // 1, and the answer is its last entry, 1.
    QList<int> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            // The old value is needed as the diagonal of the next column and is about to be
            // overwritten.
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Line breaks become single spaces too, so recognised lines can be compared with the expected ones
// joined by a space.
QString collapsedSpaces(const QString &text)
{
    return text.simplified();
}

// A helper program that ends with the test function, however the function returns.
class Helper
{
public:
    // start() does not wait for the program to be up; tests that depend on it wait for its output
    // or its effect.
    Helper(const QString &program, const QStringList &arguments) { m_process.start(program, arguments); }
    ~Helper()
    {
        // Waiting after the kill makes sure the program's window or clipboard ownership is gone
        // before the next step, and that QProcess is not destroyed with its process running.
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    QProcess *get() { return &m_process; }

private:
    QProcess m_process;
};

} // namespace

// Drives the program from outside, as a user would, through xdotool, and judges it by its windows,
// its output and the clipboard. init() starts a new process for each test function and cleanup()
// ends it, so no capture carries over. A typical test takes reference pixels first, then calls
// startCapture() and dragSelection(), presses keys, and compares the clipboard with the reference;
// taking the reference later would put the capture's own window into it.
class CaptureE2ETest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SKIP_UNLESS_INSTALLED(u"xclip"_s, u"xdotool"_s); }

    void init()
    {
        m_app = std::make_unique<AppProcess>(QString::fromUtf8(GORVINA_BINARY));
        m_gorvina = m_app->start();
        // The hot key can be expected to work once the program has reported its start; a key sent
        // earlier would be lost.
        QVERIFY2(AppProcess::waitForOutput(m_gorvina, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(m_gorvina)));
        // Gives the tests one common starting point, so the pointer does not rest where the last
        // test left it.
        QVERIFY(movePointer({20, 20}));
    }

    void cleanup()
    {
        // A check that fails between press and release leaves the function with the button held
        // down on the X server, which would turn the next test's moves into drags. exchange()
        // reads the flag and clears it in one step.
        if (std::exchange(m_buttonDown, false))
            xdotool({u"mouseup"_s, u"1"_s});
        // Closes a capture that a failed test left open, while the program is still there to
        // handle the key.
        xdotool({u"key"_s, u"Escape"_s});
        m_app.reset();
        m_textWindow.reset();
        QTRY_VERIFY_WITH_TIMEOUT(captureWindows().isEmpty(), 10000);
    }

    // One capture window covers each monitor exactly; Escape closes them and copies nothing.
    void hotKeyShowsACaptureWindowPerScreenAndEscapeCopiesNothing()
    {
        // With -quiet, xclip stays in the foreground, so the process held here is the clipboard's
        // owner until the function ends. If the capture took the clipboard over, the last
        // comparison would fail.
        Helper text(u"xclip"_s, {u"-quiet"_s, u"-selection"_s, u"clipboard"_s});
        text.get()->write("before the capture");
        text.get()->closeWriteChannel();
        QTRY_COMPARE_WITH_TIMEOUT(runText(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s}),
                                  u"before the capture"_s, 10000);

        startCapture();
        QList<QRect> covered;
        for (const QString &window : captureWindows())
            covered.append(windowGeometry(window));
        QList<QRect> expected = monitors();
        // Windows and monitors are listed in unrelated orders, so both lists are put in order of
        // their left edge before they are compared.
        const auto byPosition = [](const QRect &a, const QRect &b) { return a.x() < b.x(); };
        std::sort(covered.begin(), covered.end(), byPosition);
        std::sort(expected.begin(), expected.end(), byPosition);
        QCOMPARE(covered, expected);
        if (expected.size() < 2)
            qWarning("this X server shows one monitor; the capture was checked on one screen only");

        QVERIFY(xdotool({u"key"_s, u"Escape"_s}));
        QTRY_VERIFY_WITH_TIMEOUT(captureWindows().isEmpty(), 10000);
        QVERIFY(!clipboardTargets().contains(u"image/png"_s));
        QCOMPARE(runText(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s}), u"before the capture"_s);
    }

    // Dragging 400 × 300 and pressing Return puts exactly those screen pixels on the clipboard.
    void dragAndReturnCopiesTheSelectedPixels()
    {
        Helper window(QString::fromUtf8(PASTE_TARGET), {});
        QVERIFY(AppProcess::waitForOutput(window.get(), u"ready"_s));
        // "ready" does not yet mean drawn; the reference has to wait for "painted" as well.
        QVERIFY(AppProcess::waitForOutput(window.get(), u"painted"_s));
        const QRect area(150, 120, 400, 300);
        // Taken before the capture opens, so it holds the bare screen and nothing of the canvas or
        // toolbar.
        const QImage expected = settledPixels(area);

        startCapture();
        dragSelection(area);
        QVERIFY(xdotool({u"key"_s, u"Return"_s}));
        QTRY_VERIFY_WITH_TIMEOUT(captureWindows().isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(clipboardTargets().contains(u"image/png"_s), 10000);
        // The PNG may load in another pixel format, and the reference is RGB32; converting makes
        // == compare the colours.
        const QImage copied = clipboardImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(copied.size(), QSize(400, 300));
        QCOMPARE(copied, expected);
    }

    // A click on another program's window, without dragging, selects exactly its outer frame.
    void clickOnAWindowSelectsItsFrame()
    {
        Helper window(QString::fromUtf8(PASTE_TARGET), {});
        QVERIFY(AppProcess::waitForOutput(window.get(), u"ready"_s));
        QString id;
        // The search is run again at each try, because the window appears some time after the
        // helper starts. The assignment keeps the id of the try that succeeded.
        QTRY_VERIFY_WITH_TIMEOUT(
            !(id =
                  runText(u"xdotool"_s, {u"search"_s, u"--name"_s, u"^paste target$"_s}).section(u'\n', 0, 0))
                 .isEmpty(),
            10000);
        QVERIFY(xdotool({u"windowmove"_s, id, u"300"_s, u"200"_s}));
        // The window manager carries out the move in its own time. The test is for at least 300,
        // since a frame can push the client area further right than asked.
        QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(id).topLeft().x() >= 300, true, 10000);
        // The frame the window manager puts around the moved window is listed once it is in place.
        QRect frame;
        // The frame is read anew on each try, so when the wait succeeds, frame holds the very
        // rectangle the capture service listed and not an earlier one.
        const auto listed = [&frame, &id] {
            frame = frameGeometry(id);
            const QList<gorvina::OnScreenWindow> windows =
                gorvina::platform().screenCapture().onScreenWindows();
            return std::any_of(windows.cbegin(), windows.cend(),
                               [&frame](const gorvina::OnScreenWindow &w) { return w.frame == frame; });
        };
        // Picking a window by a click rests on that list, so without it there is nothing to check
        // here.
        if (!QTest::qWaitFor(listed, 10000))
            QSKIP("this platform backend does not list the windows on screen");
        const QImage expected = settledPixels(frame);

        startCapture();
        // The click follows with no movement between press and release, which is what sets picking
        // a window apart from dragging an area.
        QVERIFY(movePointer(frame.center()));
        QVERIFY(xdotool({u"click"_s, u"1"_s}));
        QVERIFY(xdotool({u"key"_s, u"Return"_s}));
        QTRY_VERIFY_WITH_TIMEOUT(clipboardTargets().contains(u"image/png"_s), 10000);
        const QImage copied = clipboardImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(copied.size(), frame.size());
        QCOMPARE(copied, expected);
    }

    // The drag button hands a PNG file to another program by a real drag and drop.
    void dragButtonDropsAPngFile()
    {
        // This helper is the receiving side here: it reports "entered" and "received:" for what is
        // dropped on its window.
        Helper target(QString::fromUtf8(DRAG_SOURCE), {QCoreApplication::applicationFilePath()});
        QVERIFY(AppProcess::waitForOutput(target.get(), u"ready"_s));
        QString id;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(id = runText(u"xdotool"_s, {u"search"_s, u"--name"_s, u"^drag source$"_s}).section(u'\n', 0, 0))
                 .isEmpty(),
            10000);
        // Places the window to the right of and below the selection, which ends at x = 500 and y =
        // 400, so the drop lands outside the selected area.
        QVERIFY(xdotool({u"windowmove"_s, id, u"900"_s, u"500"_s}));
        QTRY_VERIFY_WITH_TIMEOUT(windowGeometry(id).x() >= 900, 10000);

        startCapture();
        dragSelection({100, 100, 400, 300});
        // The toolbar's place depends on the program's layout, so the button's position is read
        // from its output instead of being assumed.
        QVERIFY(AppProcess::waitForOutput(m_gorvina, u"drag button at"_s, 10000));
        static const QRegularExpression at(u"drag button at (\\d+),(\\d+)"_s);
        const QRegularExpressionMatch m = at.match(AppProcess::output(m_gorvina));
        QVERIFY(m.hasMatch());
        const QPoint button(m.captured(1).toInt(), m.captured(2).toInt());
        const QPoint drop = windowGeometry(id).center();

        QVERIFY(movePointer(button));
        QVERIFY(xdotool({u"mousedown"_s, u"1"_s}));
        m_buttonDown = true;
        // The drag needs pointer motion on the way to start and to be followed across windows, so
        // the pointer travels in steps rather than in one jump.
        QVERIFY(movePointerInSteps(button, drop, 10));
        // The button is released after the target has seen the drag; a release before that would
        // drop nothing on it.
        QVERIFY2(AppProcess::waitForOutput(target.get(), u"entered"_s, 20000),
                 "the drag did not reach the window");
        QVERIFY(xdotool({u"mouseup"_s, u"1"_s}));
        m_buttonDown = false;
        QVERIFY(AppProcess::waitForOutput(target.get(), u"received:"_s, 20000));
        // The result is left unchecked: this gives the source up to 5 seconds to finish, and the
        // checks below decide the test.
        AppProcess::waitForOutput(m_gorvina, u"drag out ended"_s, 5000);
        static const QRegularExpression received(u"received:(\\S+)"_s);
        // The address is percent-encoded, so the space in the file name does not cut the \S+ match
        // short; toLocalFile() turns it back into a path.
        const QUrl url =
            QUrl::fromEncoded(received.match(AppProcess::output(target.get())).captured(1).toUtf8());
        const QFileInfo file(url.toLocalFile());
        QVERIFY2(file.exists(),
                 qPrintable(AppProcess::output(target.get()) + u" "_s + AppProcess::output(m_gorvina)));
        QVERIFY(file.fileName().startsWith(u"Screenshot "_s) && file.fileName().endsWith(u".png"_s));
        QVERIFY(file.absolutePath().section(u'/', -1).startsWith(u"Capvella-"_s));
        // The result must be empty: the folder may not be readable by its group, nor readable or
        // enterable by others, as it holds a picture of the user's screen.
        QCOMPARE(QFile::permissions(file.absolutePath()) &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());
        QImage image;
        QVERIFY(image.load(file.absoluteFilePath(), "PNG"));
        QCOMPARE(image.size(), QSize(400, 300));
        // A drop ends the capture.
        QTRY_VERIFY_WITH_TIMEOUT(captureWindows().isEmpty(), 10000);
    }

    // Ctrl+D pins the selection in a window of its size at its place.
    void ctrlDPinsTheSelection()
    {
        startCapture();
        const QRect area(200, 150, 400, 300);
        // The selection must be taken before the key is sent, which dragSelection() ensures by
        // waiting for the toolbar.
        dragSelection(area);
        QVERIFY(xdotool({u"key"_s, u"ctrl+d"_s}));
        QTRY_VERIFY_WITH_TIMEOUT(captureWindows().isEmpty(), 10000);
        // The picture covers the selection exactly; the window adds its thin frame around it.
        const QRect framed = area.adjusted(-5, -5, 5, 5);
        QString pinned;
        // The window is found by its geometry alone: the area at (200, 150) of 400 × 300 grows by
        // 5 on each side to (195, 145) of 410 × 310.
        QTRY_VERIFY_WITH_TIMEOUT(!(pinned = pinnedWindowAt(framed)).isEmpty(), 10000);
    }

    // Marks drawn with the rectangle, text and redaction tools are in the copied picture, at the
    // pixels where they were drawn.
    void marksAreInTheCopiedImage()
    {
        const QRect window = showTextWindow({u"Annotate these words"_s, u"and hide some of them"_s});
        QVERIFY(!window.isEmpty());
        const QImage screen = screenPixels(window);
        // Starts at the middle of the window, 80 wide, and leaves 12 pixels free above and below.
        const QRect redaction(window.width() / 2, 12, 80, window.height() - 24);
        // On an area of one colour, the flat result checked at the end would prove nothing.
        QVERIFY2(colorsIn(screen, redaction).size() > 1, "the redacted area must show text to hide");

        startCapture();
        dragSelection(window);
        QVERIFY(xdotool({u"key"_s, u"r"_s}));
        dragFrom(window.topLeft() + QPoint(10, 10), window.topLeft() + QPoint(150, 60));
        QVERIFY(xdotool({u"key"_s, u"t"_s}));
        // To the right of the rectangle, which ends at x = 150, so red found here comes from the
        // text.
        const QPoint textAt = window.topLeft() + QPoint(175, 12);
        QVERIFY(movePointer(textAt));
        QVERIFY(xdotool({u"click"_s, u"1"_s}));
        QVERIFY(xdotool({u"type"_s, u"--delay"_s, u"40"_s, u"Hi"_s}));
        // Ends the text entry first; otherwise the "b" that follows would be typed into the mark
        // instead of choosing the redaction tool.
        QVERIFY(xdotool({u"key"_s, u"ctrl+Return"_s}));
        QVERIFY(xdotool({u"key"_s, u"b"_s}));
        // bottomRight() is the last pixel inside, so one more is added to make the drag span the
        // full area: with a left edge of 200 and a width of 80 it runs from 200 to 280, not 279.
        dragFrom(window.topLeft() + redaction.topLeft(),
                 window.topLeft() + redaction.bottomRight() + QPoint(1, 1));
        QVERIFY(xdotool({u"key"_s, u"Return"_s}));

        const QImage copied = copiedImage();
        QCOMPARE(copied.size(), window.size());
        // The rectangle's 3-point outline runs along x = 10 from y = 10 to 60.
        for (int y : {20, 35, 50})
            QVERIFY2(isAnnotationRed(copied.pixel(10, y)),
                     qPrintable(QString::number(copied.pixel(10, y), 16)));
        // A point inside the rectangle: the outline must leave what it surrounds untouched.
        QCOMPARE(copied.pixel(80, 35), screen.pixel(80, 35));
        QVERIFY(redPixels(copied, QRect(175, 12, 60, 30)) > 20);
        // The same area has no red before the capture, so the red counted in the copy is the typed
        // text.
        QCOMPARE(redPixels(screen, QRect(175, 12, 60, 30)), 0);
        const QSet<QRgb> hidden = colorsIn(copied, redaction);
        QCOMPARE(hidden.size(), 1);
        // The fill must also be opaque, or the words could still be recovered from the picture.
        QCOMPARE(qAlpha(*hidden.begin()), 255);
    }

    // On a screen scaled by two the frozen picture holds twice the points; an annotated copy is still
    // the screen's own pixels, one for one, with the mark over them.
    void annotatedCopyOnAScaledScreenKeepsEveryPixel()
    {
        // Replaces the process that init() started, since the scale factor is read at start-up and
        // cannot be given to a running program.
        m_app = std::make_unique<AppProcess>(QString::fromUtf8(GORVINA_BINARY));
        qputenv("QT_SCALE_FACTOR", "2");
        m_gorvina = m_app->start();
        // The variable is set just around the start, so the child inherits it and later processes
        // do not.
        qunsetenv("QT_SCALE_FACTOR");
        QVERIFY2(AppProcess::waitForOutput(m_gorvina, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(m_gorvina)));
        const QRect window = showTextWindow({u"Scaled screens keep"_s, u"every pixel of the copy"_s});
        QVERIFY(!window.isEmpty());
        // Even pixels are whole points, so the selection covers exactly this area.
        const QRect area(QPoint((window.left() + 1) & ~1, (window.top() + 1) & ~1), QSize(300, 120));
        const QImage screen = screenPixels(area);

        startCapture();
        dragSelection(area);
        QVERIFY(xdotool({u"key"_s, u"r"_s}));
        // In screen pixels, from the area's corner. At this scale the pointer covers two pixels
        // for each point of the canvas.
        const QRect mark(40, 30, 120, 60);
        dragFrom(area.topLeft() + mark.topLeft(), area.topLeft() + mark.bottomRight() + QPoint(1, 1));
        QVERIFY(xdotool({u"key"_s, u"Return"_s}));

        const QImage copied = copiedImage();
        QCOMPARE(copied.size(), area.size());
        QVERIFY(redPixels(copied, mark.adjusted(-6, -6, 6, 6)) > 100);
        // The 3-point outline is 6 pixels wide here, so a margin of 8 clears it wherever it lies
        // around the edge. Pixels in (32, 22) of 136 × 76 are left out, and the others must equal
        // the screen exactly.
        const QRect marked = mark.adjusted(-8, -8, 8, 8);
        for (int y = 0; y < copied.height(); ++y) {
            for (int x = 0; x < copied.width(); ++x) {
                if (!marked.contains(x, y) && copied.pixel(x, y) != screen.pixel(x, y))
                    QFAIL(qPrintable(u"pixel %1,%2 is not the screen's"_s.arg(x).arg(y)));
            }
        }
    }

    // Ctrl+Z takes the last mark back and Ctrl+Shift+Z brings it again.
    void undoAndRedoAMark_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("marked");
        QTest::newRow("undo") << QStringList{u"ctrl+z"_s} << false;
        // Redo is tested after an undo in the same capture, as it needs something taken back.
        QTest::newRow("undo, redo") << QStringList{u"ctrl+z"_s, u"ctrl+shift+z"_s} << true;
    }

    void undoAndRedoAMark()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, marked);
        const QRect window = showTextWindow({u"Undo and redo"_s});
        QVERIFY(!window.isEmpty());
        const QImage screen = screenPixels(window);

        startCapture();
        dragSelection(window);
        QVERIFY(xdotool({u"key"_s, u"r"_s}));
        dragFrom(window.topLeft() + QPoint(10, 10), window.topLeft() + QPoint(150, 60));
        for (const QString &key : keys)
            QVERIFY(xdotool({u"key"_s, key}));
        QVERIFY(xdotool({u"key"_s, u"Return"_s}));

        const QImage copied = copiedImage();
        // x = 10 is the rectangle's left edge and y = 35 lies halfway down it, so this one pixel
        // shows whether the mark is there.
        QCOMPARE(isAnnotationRed(copied.pixel(10, 35)), marked);
        // After an undo the whole picture must match, not just the probed pixel.
        if (!marked)
            QCOMPARE(copied, screen);
    }

    // With the text tool the recognised text is selected with Ctrl+A and copied with Ctrl+C, and
    // Return copies the text rather than the picture.
    void recognisedTextIsCopied()
    {
        const QStringList lines{u"Gorvina reads this line"_s, u"Copy the words 2026"_s};
        const QRect window = showTextWindow(lines);
        QVERIFY(!window.isEmpty());
        const QString expected = lines.join(u' ');

        startCapture();
        dragSelection(window);
        // Switches to the text tool, which starts the recognition.
        QVERIFY(xdotool({u"key"_s, u"x"_s}));
        // Recognition runs in the background; until it is done Ctrl+C has nothing to copy.
        QTRY_VERIFY_WITH_TIMEOUT(xdotool({u"key"_s, u"ctrl+a"_s}) && xdotool({u"key"_s, u"ctrl+c"_s}) &&
                                     !collapsedSpaces(clipboardText()).isEmpty() &&
                                     collapsedSpaces(clipboardText()) != u"before"_s,
                                 30000);
        const QString copied = collapsedSpaces(clipboardText());
        // One edit is allowed, and one more for every full 50 letters. The expected text has 43,
        // and 43 / 50 + 1 gives 1.
        QVERIFY2(editDistance(copied, expected) <= expected.size() / 50 + 1, qPrintable(copied));
        // Copying with Ctrl+C must leave the capture open, with a window on each monitor, since
        // Return is still to be tried.
        QCOMPARE(captureWindows().size(), qMax<qsizetype>(1, monitors().size()));

        // Puts other text in place of the recognised words, so finding them again proves that
        // Return copied them.
        setClipboardText(u"before"_s);
        QVERIFY(xdotool({u"key"_s, u"Return"_s}));
        QTRY_VERIFY_WITH_TIMEOUT(collapsedSpaces(clipboardText()) == copied, 10000);
        QVERIFY(!clipboardTargets().contains(u"image/png"_s));
    }

    // Ctrl+W, the main menu's Close, ends the whole capture as Escape does: every screen's window
    // goes, the window in front before comes back, and the next capture starts.
    void closeShortcutEndsTheWholeCapture()
    {
        // showTextWindow() raises the counter before it builds the title, hence the 1 added here
        // to know the name in advance.
        const QString title = u"capture text %1"_s.arg(m_textWindows + 1);
        QVERIFY(!showTextWindow({u"In front before the capture"_s}).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), title, 10000);

        startCapture();
        QVERIFY(xdotool({u"key"_s, u"ctrl+w"_s}));
        QTRY_VERIFY_WITH_TIMEOUT(captureWindows().isEmpty(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), title, 10000);
        QVERIFY(!clipboardTargets().contains(u"image/png"_s));
        // Proves that the hot key still works after a close; cleanup() ends this second capture.
        startCapture();
    }

private:
    // A window of known text on white; answers its client area on the screen.
    QRect showTextWindow(const QStringList &lines)
    {
        // The counter runs on through all test functions, so a search by title cannot pick up a
        // window from an earlier one.
        const QString title = u"capture text %1"_s.arg(++m_textWindows);
        // Assigning a new helper ends the one before it, so one text window is open at a time.
        m_textWindow = std::make_unique<Helper>(QString::fromUtf8(TEXT_WINDOW), QStringList{title} + lines);
        // Failures answer an empty rectangle, which the callers check before they use it.
        if (!AppProcess::waitForOutput(m_textWindow->get(), u"ready"_s))
            return {};
        QString id;
        const auto found = [&id, &title] {
            id = runText(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u'^' + title + u'$'})
                     .section(u'\n', 0, 0);
            return !id.isEmpty();
        };
        if (!QTest::qWaitFor(found, 10000) || !AppProcess::waitForOutput(m_textWindow->get(), u"painted"_s))
            return {};
        // Replaces whatever an earlier test copied, so a picture found on the clipboard afterwards
        // comes from this capture.
        setClipboardText(u"before"_s);
        return windowGeometry(id);
    }

    void setClipboardText(const QString &text)
    {
        // Waits until the text can be read back, then ends the owner on return. A later read may
        // therefore find "before" or nothing at all, and recognisedTextIsCopied() rules out both.
        Helper owner(u"xclip"_s, {u"-quiet"_s, u"-selection"_s, u"clipboard"_s});
        owner.get()->write(text.toUtf8());
        owner.get()->closeWriteChannel();
        QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), text, 10000);
    }

    QImage copiedImage()
    {
        // Waits for the capture to close and then for the picture to be offered. A timeout gives a
        // null image, which fails the caller's size check.
        if (!QTest::qWaitFor([] { return captureWindows().isEmpty(); }, 10000) ||
            !QTest::qWaitFor([] { return clipboardTargets().contains(u"image/png"_s); }, 10000))
            return {};
        return clipboardImage().convertToFormat(QImage::Format_RGB32);
    }

    void dragFrom(QPoint from, QPoint to)
    {
        QVERIFY(movePointer(from));
        QVERIFY(xdotool({u"mousedown"_s, u"1"_s}));
        // Set right after the press and cleared right after the release, so cleanup() knows
        // whether the button is still down.
        m_buttonDown = true;
        // A stop halfway gives the canvas a real movement to follow before the end point.
        QVERIFY(movePointer((from + to) / 2));
        QVERIFY(movePointer(to));
        QVERIFY(xdotool({u"mouseup"_s, u"1"_s}));
        m_buttonDown = false;
    }

    void startCapture()
    {
        QVERIFY(xdotool({u"key"_s, u"super+ctrl+a"_s}));
        // At least one window is expected even if no monitor could be read from xrandr; without
        // that, zero windows would pass as a finished start.
        QTRY_COMPARE_WITH_TIMEOUT(captureWindows().size(), qMax<qsizetype>(1, monitors().size()), 10000);
        QVERIFY(AppProcess::waitForOutput(m_gorvina, u"capture shown"_s, 10000));
        // The keyboard must reach the canvas, not only the picture the screen.
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), kCaptureTitle, 10000);
    }

    void dragSelection(const QRect &area)
    {
        // The output keeps growing, so an earlier "toolbar shown" would satisfy a plain search.
        // Counting before the drag makes the wait below ask for a new one.
        const qsizetype toolbars = AppProcess::output(m_gorvina).count(u"toolbar shown"_s);
        QVERIFY(movePointer(area.topLeft()));
        QVERIFY(xdotool({u"mousedown"_s, u"1"_s}));
        m_buttonDown = true;
        QVERIFY(movePointer(area.center()));
        // The end point is one past the last pixel: for x = 150 and a width of 400 the pointer
        // goes to 550, while bottomRight() would stop at 549 and select 399.
        QVERIFY(movePointer(area.topLeft() + QPoint(area.width(), area.height())));
        QVERIFY(xdotool({u"mouseup"_s, u"1"_s}));
        m_buttonDown = false;
        // The toolbar shows once the canvas has taken the selection.
        QTRY_VERIFY_WITH_TIMEOUT(AppProcess::output(m_gorvina).count(u"toolbar shown"_s) > toolbars, 10000);
    }

    static QString pinnedWindowAt(const QRect &area)
    {
        const QString all = runText(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u""_s});
        for (const QString &window : all.split(u'\n', Qt::SkipEmptyParts)) {
            // Position and size must both match exactly; an empty answer makes the caller's wait
            // try again.
            if (windowGeometry(window) == area)
                return window;
        }
        return {};
    }

    std::unique_ptr<AppProcess> m_app;
    std::unique_ptr<Helper> m_textWindow;
    int m_textWindows = 0;
    // The process that m_app started; it is set again whenever m_app is replaced, so the helpers
    // read the output of the current one.
    QProcess *m_gorvina = nullptr;
    bool m_buttonDown = false;
};

// Needs a full GUI application, because screenPixels() reads the display through QScreen.
QTEST_MAIN(CaptureE2ETest)
#include "tst_capture_e2e.moc"
