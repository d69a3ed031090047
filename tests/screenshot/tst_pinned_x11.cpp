/*
 * These tests pin pictures on a real X11 desktop and check the windows' place, size, pixels, input
 * and texts. Each test gets its own controller, which creates the panels; pin() shows a picture,
 * waits until the window is exposed and hands back the newest panel. Mouse and keyboard input goes
 * through the X server, so it reaches whatever window is really under the pointer or active.
 * Because server and window manager answer late, results are mostly polled with a timeout.
 * Expected numbers build on a frame of 5 pixels on each side of the picture.
 */
#include "DesktopTools.h"
#include "NegativeCheck.h"
#include "PinnedScreenshotContentView.h"
#include "PinnedScreenshotController.h"
#include "PinnedScreenshotImageView.h"
#include "PinnedScreenshotPanel.h"
#include "Platform.h"
#include "ScreenCaptureService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QScreen>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace gorvina;

namespace {

// Each channel changes at its own rate and wraps at 256, so a shifted or scaled picture does not
// match. Pixel (10, 20), for example, is (30, 100, 30).
QImage pattern(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 3) & 0xff, (y * 5) & 0xff, (x + y) & 0xff));
    }
    return image;
}

// A press, a drag in steps (as a hand moves) and a release, all through the X server.
bool drag(const QPoint &from, const QPoint &to)
{
    // Stops at the first step that fails and returns false, so callers have to wrap it in QVERIFY.
    return movePointer(from) && xdotool({u"mousedown"_s, u"1"_s}) && movePointerInSteps(from, to, 5) &&
           xdotool({u"mouseup"_s, u"1"_s});
}

bool click(const QPoint &at)
{
    return movePointer(at) && xdotool({u"click"_s, u"1"_s});
}

// Another window below the pinned one, counting the clicks that reach it.
class ClickCounter : public QRasterWindow
{
public:
    int clicks = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkGreen);
    }
    // Counts presses, not complete clicks, so a drag that reaches this window adds one.
    void mousePressEvent(QMouseEvent *) override { ++clicks; }
};

} // namespace

class PinnedTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void picturePinnedExactlyOverSelection();
    void smallSelectionGrowsRightAndDown();
    void largerThanScreenShrinksInside();
    void dragOnPictureMovesWindow();
    void edgeDragResizesKeepingAspect_data();
    void edgeDragResizesKeepingAspect();
    void keysAndCloseButtonClose_data();
    void keysAndCloseButtonClose();
    void clicksPassThroughWhileCaptureShown();
    void offeredToCaptureAsWindow();
    void textsFollowLanguage_data();
    void textsFollowLanguage();
    // Switches a monitor off and does not switch it on again. Test functions run in the order
    // declared here, so one added below would have a screen less.
    void movesOntoRemainingScreenWhenItsScreenGoes();

private:
    PinnedScreenshotPanel *pin(const QRect &selection, const QImage &image = {});

    // The panels are reached through this controller, so pointers returned by pin() must not be
    // used once it is reset.
    std::unique_ptr<PinnedScreenshotController> m_controller;
};

void PinnedTest::init()
{
    m_controller = std::make_unique<PinnedScreenshotController>();
}

void PinnedTest::cleanup()
{
    m_controller.reset();
    // Done here rather than in the language test because cleanup() runs even when a test has
    // failed midway.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// A null image is replaced by the test pattern in the selection's size. Returns null if the window
// is not exposed in time, so callers check the pointer before using it. Taking the last panel
// relies on show() appending the new one.
PinnedScreenshotPanel *PinnedTest::pin(const QRect &selection, const QImage &image)
{
    m_controller->show(image.isNull() ? pattern(selection.size()) : image, selection);
    auto *panel = m_controller->panels().last();
    if (!QTest::qWaitForWindowExposed(panel))
        return nullptr;
    return panel;
}

void PinnedTest::picturePinnedExactlyOverSelection()
{
    const QRect selection(300, 200, 400, 300);
    const QImage image = pattern(selection.size());
    auto *panel = pin(selection, image);
    QVERIFY(panel);
    // The window manager may report the final place a moment after the window is exposed.
    QTRY_COMPARE_WITH_TIMEOUT(panel->geometry(), QRect(295, 195, 410, 310), 5000);
    // Equal rectangles mean that the window manager adds no title bar or border, which would shift
    // the picture off the selection.
    QCOMPARE(panel->frameGeometry(), panel->geometry());

    // The screen shows the very pixels of the selection at their old place.
    QScreen *screen = QGuiApplication::primaryScreen();
    QImage onScreen;
    // The comma expression takes a new screenshot on every attempt and then compares it, so the
    // check keeps polling until the window is really painted. The outer parentheses keep the comma
    // from splitting the macro's arguments.
    QTRY_VERIFY_WITH_TIMEOUT((onScreen = platform().screenCapture().grabScreen(screen, nullptr),
                              onScreen.copy(selection) == image),
                             10000);
    // The frame around it is in the border colour at the edge.
    QCOMPARE(QColor(onScreen.pixel(selection.center().x(), selection.top() - 4)).name(),
             panel->contentView()->borderColour().name());
}

void PinnedTest::smallSelectionGrowsRightAndDown()
{
    auto *panel = pin(QRect(50, 60, 30, 10));
    QVERIFY(panel);
    // With its frame the picture would need 40 x 20, below the smallest window of 120 x 40. The
    // top-left corner stays at (45, 55), 5 pixels outside the selection.
    QCOMPARE(panel->geometry(), QRect(45, 55, 120, 40));
}

void PinnedTest::largerThanScreenShrinksInside()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const QRect selection(available.left() + 100, available.top() + 50, available.width() * 2,
                          available.height());
    // The image is much smaller than the selection on purpose: the window's size has to follow the
    // selection.
    auto *panel = pin(selection, pattern(QSize(400, 200)));
    QVERIFY(panel);
    QTRY_VERIFY(available.contains(panel->geometry()));
    QCOMPARE(panel->width(), available.width());
    // The framed window would be twice the available width plus 10, and its height shrinks by the
    // same ratio in integer division. With 1920 x 1080 available: 1090 * 1920 / 3850 = 543.
    QCOMPARE(panel->height(), (available.height() + 10) * available.width() / (selection.width() + 10));
}

void PinnedTest::dragOnPictureMovesWindow()
{
    auto *panel = pin(QRect(200, 200, 300, 200));
    QVERIFY(panel);
    const QRect before = panel->geometry();
    QVERIFY(drag(before.center(), before.center() + QPoint(150, 80)));
    // The window moves by the full distance of the drag, with nothing lost to a start threshold.
    QTRY_COMPARE(panel->geometry(), before.translated(150, 80));
}

void PinnedTest::edgeDragResizesKeepingAspect_data()
{
    QTest::addColumn<QPoint>("grip");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");
    // A 400 x 200 window at (195, 195): half as high as wide.
    QTest::newRow("right edge") << QPoint(593, 300) << QPoint(100, 0) << QRect(195, 195, 500, 250);
    // The height falls from 200 to 150, and the width follows to twice that, 300.
    QTest::newRow("bottom edge") << QPoint(400, 393) << QPoint(0, -50) << QRect(195, 195, 300, 150);
    // The width grows by 60 to 460 and the height to 230, while the right edge stays at 595. The
    // 30 pixels of vertical movement have no effect on a side edge.
    QTest::newRow("left edge") << QPoint(196, 300) << QPoint(-60, 30) << QRect(135, 195, 460, 230);
    // The axis with the larger relative change decides: 100 on a height of 200 gives 300 and so a
    // width of 600, whereas 40 on the width would give only 440.
    QTest::newRow("bottom-right corner") << QPoint(593, 393) << QPoint(40, 100) << QRect(195, 195, 600, 300);
}

void PinnedTest::edgeDragResizesKeepingAspect()
{
    QFETCH(QPoint, grip);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    // The frame adds 10 each way, which makes the 400 x 200 window that the rows are written for.
    auto *panel = pin(QRect(200, 200, 390, 190));
    QVERIFY(panel);
    QCOMPARE(panel->geometry(), QRect(195, 195, 400, 200));
    QVERIFY(drag(grip, grip + delta));
    QTRY_COMPARE(panel->geometry(), expected);
    // The picture follows the window, proportions kept.
    QCOMPARE(panel->contentView()->imageView()->geometry(),
             QRect(QPoint(), expected.size()).adjusted(5, 5, -5, -5));
}

void PinnedTest::keysAndCloseButtonClose_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Ctrl+W") << u"ctrl+w"_s << true;
    // The modifiers have to match exactly: an extra Shift, or Alt in place of Ctrl, must leave the
    // window open.
    QTest::newRow("Ctrl+Shift+W") << u"ctrl+shift+w"_s << false;
    QTest::newRow("Alt+W") << u"alt+w"_s << false;
    // An empty key string selects the mouse path in the test.
    QTest::newRow("close button") << QString() << true;
}

void PinnedTest::keysAndCloseButtonClose()
{
    QFETCH(QString, keys);
    QFETCH(bool, closes);
    auto *panel = pin(QRect(300, 300, 300, 200));
    QVERIFY(panel);
    // Becomes null when the panel is destroyed, so closing can be observed without touching a
    // deleted object.
    const QPointer<PinnedScreenshotPanel> watched(panel);
    if (keys.isEmpty()) {
        // The button shows once the pointer is over the window.
        QVERIFY(movePointer(panel->geometry().center()));
        QTRY_VERIFY(panel->closeButton()->isVisible());
        QVERIFY(click(panel->closeButton()->mapToGlobal(panel->closeButton()->rect().center())));
    } else {
        // A click on the picture gives the window the keyboard.
        QVERIFY(click(panel->geometry().center()));
        // The X server sends keys to the active window, so the key has to wait until the click has
        // taken effect.
        QTRY_VERIFY(panel->isActiveWindow());
        QVERIFY(xdotool({u"key"_s, keys}));
    }
    if (closes) {
        QTRY_VERIFY(watched.isNull());
        QVERIFY(m_controller->panels().isEmpty());
    } else {
        // Staying open gives no event to wait for, so a wrong close gets 300 ms to show up before
        // the check.
        waitBeforeNegativeCheck(300ms);
        QVERIFY(!watched.isNull());
        QCOMPARE(m_controller->panels().size(), 1);
    }
}

void PinnedTest::clicksPassThroughWhileCaptureShown()
{
    // Covers (100, 100) to (700, 500), so the pinned window and both ends of the drags lie above
    // it. It is shown before the panel is pinned, which puts the panel on top.
    ClickCounter below;
    below.setGeometry(100, 100, 600, 400);
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    auto *panel = pin(QRect(200, 200, 300, 200));
    QVERIFY(panel);
    const QRect pinned = panel->geometry();

    m_controller->setCaptureShown(true);
    QVERIFY(drag(pinned.center(), pinned.center() + QPoint(60, 40)));
    // The press goes through to the window below, and the panel neither moves nor hides.
    QTRY_COMPARE(below.clicks, 1);
    QCOMPARE(panel->geometry(), pinned);
    QVERIFY(panel->isVisible());

    m_controller->setCaptureShown(false);
    QVERIFY(drag(pinned.center(), pinned.center() + QPoint(60, 40)));
    QTRY_COMPARE(panel->geometry(), pinned.translated(60, 40));
    // Still 1: the second drag moved the panel, so its press did not reach the window below.
    QCOMPARE(below.clicks, 1);
}

void PinnedTest::offeredToCaptureAsWindow()
{
    auto *first = pin(QRect(100, 100, 200, 150));
    auto *second = pin(QRect(400, 100, 200, 150));
    QVERIFY(first && second);
    const QList<std::uint32_t> ids = m_controller->windowIds();
    QCOMPARE(ids, (QList<std::uint32_t>{std::uint32_t(first->winId()), std::uint32_t(second->winId())}));
    // The capture finds them among the windows on screen, at their frames.
    QList<OnScreenWindow> found;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // The list is emptied and filled again on every attempt, since the server's window
            // list may lag behind and old matches would otherwise pile up.
            found.clear();
            for (const OnScreenWindow &window : platform().screenCapture().onScreenWindows()) {
                if (ids.contains(window.id))
                    found.append(window);
            }
            return found.size() == 2;
        }(),
        10000);
    for (const OnScreenWindow &window : std::as_const(found))
        QCOMPARE(window.frame, window.id == first->winId() ? first->geometry() : second->geometry());

    first->close();
    // The id leaves the list some time after close(), hence the retry; the other window's id must
    // stay.
    QTRY_COMPARE(m_controller->windowIds(), QList<std::uint32_t>{std::uint32_t(second->winId())});
}

void PinnedTest::textsFollowLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("pictureName");
    QTest::addColumn<QString>("tip");
    // British English and Taiwanese Chinese are used to show that the language alone picks the
    // text, whatever the region.
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                             << u"Screenshot · Reference"_s << u"Pinned Screenshot"_s
                             << u"Pinned Screenshot · Drag to move, drag edges to resize, click the top-left "
                                u"corner to close"_s;
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::Taiwan) << u"截图 · 参考图"_s
                             << u"截图参考图"_s
                             << u"截图参考图 · 拖动图片可移动，拖动边缘可缩放，点击左上角关闭"_s;
}

void PinnedTest::textsFollowLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, title);
    QFETCH(QString, pictureName);
    QFETCH(QString, tip);
    // Set before pinning, so the panel is created under this locale.
    QLocale::setDefault(locale);
    auto *panel = pin(QRect(100, 100, 200, 100));
    QVERIFY(panel);
    QCOMPARE(panel->windowTitle(), title);
    QCOMPARE(panel->contentView()->imageView()->accessibleName(), pictureName);
    QCOMPARE(panel->contentView()->toolTip(), tip);
}

void PinnedTest::movesOntoRemainingScreenWhenItsScreenGoes()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        QSKIP("needs a second monitor (GORVINA_TEST_SCREENS)");
    // This screen goes away when its output is switched off, so the pointer is not used after the
    // xrandr call. The list of screens is a copy from before, and its size still gives the old
    // count.
    QScreen *second = screens.at(1);
    const QRect selection(second->geometry().topLeft() + QPoint(200, 150), QSize(300, 200));
    auto *panel = pin(selection);
    QVERIFY(panel);
    QCOMPARE(panel->geometry().topLeft(), selection.topLeft() - QPoint(5, 5));

    QVERIFY(QProcess::execute(u"xrandr"_s, {u"--output"_s, second->name(), u"--off"_s}) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::screens().size(), screens.size() - 1, 10000);
    const QRect remaining = QGuiApplication::primaryScreen()->availableGeometry();
    QTRY_VERIFY_WITH_TIMEOUT(remaining.contains(panel->geometry()), 10000);
    // The window only moves: 300 x 200 plus the frame is still 310 x 210.
    QCOMPARE(panel->size(), QSize(310, 210));
}

QTEST_MAIN(PinnedTest)

#include "tst_pinned_x11.moc"
