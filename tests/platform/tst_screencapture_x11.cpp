/*
 * Checks screen capture on a live X11 display: the pixels of a grab, the list of windows on
 * screen, and a capture window that covers everything and takes the keyboard. The tests show
 * windows of their own, ask the capture service or the grabber about them, and compare the answers
 * with known colours or with what plain xcb requests read from the server. Server and window
 * manager work asynchronously, so results that take time are polled. Started with
 * --full-screen-client, the same executable plays another program.
 */
#include "NegativeCheck.h"
#include "Platform.h"
#include "ScreenCaptureService.h"
#include "x11/X11Connection.h"
#include "x11/X11ScreenGrabber.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QScreen>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using gorvina::OnScreenWindow;
using gorvina::X11ScreenGrabber;

// xcb hands out replies allocated with malloc, and the caller must free them. The deleter is a
// plain function pointer, so &std::free has to be passed each time one is built.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Shared with the code under test, so nothing here closes it. initTestCase() checks that it is not
// null, and when that fails Qt Test runs none of the test functions.
xcb_connection_t *connection()
{
    return gorvina::X11Connection::shared();
}

// A picture no two neighbouring pixels share, so a shifted, scaled or cursor-stained grab shows.
QImage pattern(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // One step right adds 1 to red and 7 to blue, one step down adds 1 to green and 13 to
        // blue. The values wrap at 256, so the picture repeats only after 256 pixels in either
        // direction, and any smaller shift shows.
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xff, y & 0xff, (x * 7 + y * 13) & 0xff));
    }
    return image;
}

// A window of our own that shows a known picture and records what reaches it.
class ProbeWindow : public QRasterWindow
{
public:
    explicit ProbeWindow(const QColor &colour = Qt::transparent) : m_colour(colour) {}

    QImage picture;
    // Holds every key press in order, so a test can compare the whole list and notice an extra or
    // repeated key.
    QList<int> keys;
    int clicks = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (!picture.isNull())
            painter.drawImage(0, 0, picture);
        else
            painter.fillRect(QRect(QPoint(), size()), m_colour);
    }
    void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
    void mousePressEvent(QMouseEvent *) override { ++clicks; }

private:
    QColor m_colour;
};

// The desktop the window manager shows, as it announces on the root window.
std::uint32_t currentDesktop()
{
    xcb_connection_t *c = connection();
    const std::uint32_t current = gorvina::X11Connection::atom(c, "_NET_CURRENT_DESKTOP");
    // The last argument of the request counts 32-bit units, so 1 asks for four bytes, while the
    // length checked below is in bytes.
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            c,
            xcb_get_property(c, 0, gorvina::X11Connection::rootWindow(c), current, XCB_ATOM_CARDINAL, 0, 1),
            nullptr),
        &std::free);
    // A missing property has length 0 and is answered like desktop 0, so only a wait for another
    // number proves that a switch took place.
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return 0;
    return *static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
}

// A window manager that follows the EWMH standard sets this property on the root window. The tests
// ask because frames, minimising and desktops exist only where one runs.
bool hasWindowManager()
{
    xcb_connection_t *c = connection();
    const std::uint32_t check = gorvina::X11Connection::atom(c, "_NET_SUPPORTING_WM_CHECK");
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, gorvina::X11Connection::rootWindow(c), check, XCB_ATOM_WINDOW, 0, 1),
            nullptr),
        &std::free);
    return reply && xcb_get_property_value_length(reply.get()) == 4;
}

// winId() creates the native window if there is none yet, so this works before show(). The
// property's type is a parameter because a window type is stored as an atom and not as a cardinal.
void setCardinalProperty(QWindow *window, const QByteArray &name, std::uint32_t type, std::uint32_t value)
{
    xcb_connection_t *c = connection();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        gorvina::X11Connection::atom(c, name), type, 32, 1, &value);
    // xcb queues requests on the client's side; without the flush the change might not reach the
    // server before the test goes on.
    xcb_flush(c);
}

// The property lists left, right, top and bottom; with one margin for all four their order does
// not matter.
void setShadowExtents(QWindow *window, int margin)
{
    xcb_connection_t *c = connection();
    const std::uint32_t values[4] = {std::uint32_t(margin), std::uint32_t(margin), std::uint32_t(margin),
                                     std::uint32_t(margin)};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        gorvina::X11Connection::atom(c, "_GTK_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4,
                        values);
    xcb_flush(c);
}

// The outermost window the window manager put around ours (or ours, without one), border included:
// read from the server's window tree rather than from the hints the capture reads.
QRect outerFrame(QWindow *window)
{
    xcb_connection_t *c = connection();
    const xcb_window_t root = gorvina::X11Connection::rootWindow(c);
    xcb_window_t outer = xcb_window_t(window->winId());
    // Climbs until the parent is the root window. For a client inside one frame, the first query
    // names the frame and the second the root, so the frame is the result. Without a window
    // manager the first query already names the root and the window itself is kept.
    for (;;) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, outer), nullptr),
                                           &std::free);
        if (!tree || tree->parent == root)
            break;
        outer = tree->parent;
    }
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, outer), nullptr),
                                             &std::free);
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, outer, root, 0, 0), nullptr),
        &std::free);
    // X11 reports size and origin without the border. With a border of 2, an inner origin of (60,
    // 80) and a width of 320, the frame starts at (58, 78) and is 324 wide.
    const int border = geometry->border_width;
    return QRect(origin->dst_x - border, origin->dst_y - border, geometry->width + 2 * border,
                 geometry->height + 2 * border);
}

// X11 uses 0 for no focus and 1 for focus that follows the pointer, so only a value above 1 is a
// real window. A failed request also gives 0.
std::uint32_t focusedWindow()
{
    xcb_connection_t *c = connection();
    Reply<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr),
                                             &std::free);
    return reply ? reply->focus : 0;
}

// Blocks until the tool exits. A tool that cannot be started gives a negative code, so the
// caller's check fails when xdotool is not installed.
bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(u"xdotool"_s, arguments) == 0;
}

// The outer loop runs over the service's list, so the result keeps the service's stacking order,
// whatever the order of `windows`. Windows of other programs drop out, and one of ours listed
// twice would appear twice.
QList<OnScreenWindow> listedAmong(const QList<QWindow *> &windows)
{
    QList<OnScreenWindow> result;
    const QList<OnScreenWindow> all = gorvina::platform().screenCapture().onScreenWindows();
    for (const OnScreenWindow &entry : all) {
        for (const QWindow *window : windows) {
            if (entry.id == window->winId())
                result.append(entry);
        }
    }
    return result;
}

QList<std::uint32_t> idsOf(const QList<OnScreenWindow> &windows)
{
    QList<std::uint32_t> ids;
    for (const OnScreenWindow &window : windows)
        ids.append(window.id);
    return ids;
}

// Takes a new grab on each call, so it can be polled. The image starts at the screen's own corner:
// on a screen that begins at x 1920, the global x 1930 is column 10.
QRgb screenPixel(QScreen *screen, const QPoint &globalPoint)
{
    QString error;
    const QImage image = gorvina::platform().screenCapture().grabScreen(screen, &error);
    return image.pixel(globalPoint - screen->geometry().topLeft());
}

} // namespace

class ScreenCaptureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void grabShowsDrawnPixelsWithoutCursor_data();
    void grabShowsDrawnPixelsWithoutCursor();
    void grabOfScreenOutsideDisplayFails();
    void windowListIsFrontToBackWithOuterFrames();
    void windowListMarksLayersAndLeavesOutHiddenAndOwn();
    void captureWindowCoversFullScreenWindowAndTakesKeyboard();

private:
    // Owns the windows. They are deleted in cleanup(), which runs after each test even when a
    // failed check has left it early.
    QList<QWindow *> m_windows;
    QList<QProcess *> m_clients;

    // Returns the window still hidden, so the caller can set flags, properties or a picture before
    // the first show(). Extra arguments go to the window's constructor.
    template <typename W = ProbeWindow, typename... Args> W *makeWindow(const QRect &geometry, Args &&...args)
    {
        auto *window = new W(std::forward<Args>(args)...);
        window->setGeometry(geometry);
        m_windows.append(window);
        return window;
    }
};

void ScreenCaptureTest::initTestCase()
{
    QVERIFY2(connection(), "needs the xcb platform on a live display");
    QCOMPARE(gorvina::platform().name(), u"x11"_s);
}

void ScreenCaptureTest::cleanup()
{
    qDeleteAll(m_windows);
    m_windows.clear();
    for (QProcess *client : std::as_const(m_clients)) {
        // Waits for the process to end before deleting its object, so its full-screen window
        // cannot linger into the next test.
        client->kill();
        client->waitForFinished();
        delete client;
    }
    m_clients.clear();
}

void ScreenCaptureTest::grabShowsDrawnPixelsWithoutCursor_data()
{
    QTest::addColumn<bool>("sharedMemory");
    QTest::newRow("shared memory") << true;
    QTest::newRow("plain GetImage") << false;
}

void ScreenCaptureTest::grabShowsDrawnPixelsWithoutCursor()
{
    QFETCH(bool, sharedMemory);
    // One probe per screen, so a second monitor is read at its own place and size.
    QList<ProbeWindow *> probes;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        auto *probe = makeWindow(QRect(screen->geometry().topLeft() + QPoint(120, 140), QSize(300, 200)));
        // Without a frame the picture sits exactly at the requested geometry, which is where the
        // grab is cut out below.
        probe->setFlag(Qt::FramelessWindowHint);
        // Set before show() so that the first paint already draws it; assigning the member does
        // not ask for a repaint.
        probe->picture = pattern(probe->size());
        probe->show();
        probes.append(probe);
    }
    for (ProbeWindow *probe : std::as_const(probes))
        QVERIFY(QTest::qWaitForWindowExposed(probe));
    // The pointer sits on the first probe; a grab that included it would differ there.
    QCursor::setPos(probes.first()->geometry().center());

    X11ScreenGrabber grabber(connection());
    grabber.setMethod(sharedMemory ? X11ScreenGrabber::Method::Automatic
                                   : X11ScreenGrabber::Method::PlainGetImage);
    for (int i = 0; i < screens.size(); ++i) {
        QScreen *screen = screens.at(i);
        // Qt scales a screen's size but leaves its origin in native pixels, so only the size is
        // multiplied: 1280x720 at a ratio of 1.5 gives 1920x1080.
        const QRect native(screen->geometry().topLeft(), screen->size() * screen->devicePixelRatio());
        const QRect inScreen = probes.at(i)->geometry().translated(-screen->geometry().topLeft());
        QImage grabbed;
        // An exposed window may not have its pixels on the screen yet. Each poll therefore grabs
        // afresh and then compares, and `grabbed` ends up holding the picture that matched, which
        // the checks below go on to use.
        QTRY_VERIFY2_WITH_TIMEOUT(
            (grabbed = grabber.grab(native, nullptr), grabbed.copy(inScreen) == probes.at(i)->picture),
            qPrintable(u"screen %1"_s.arg(screen->name())), 10000);
        // The row's flag is also the expected answer, so the automatic method must really have
        // used shared memory and not fallen back unnoticed.
        QCOMPARE(grabber.usedSharedMemory(), sharedMemory);
        QCOMPARE(grabbed.size(), native.size());

        // The service's own grab is the same picture at the screen's native size.
        QString error;
        // Needs no polling, because the grabber above has already seen the probe on the screen.
        const QImage serviceGrab = gorvina::platform().screenCapture().grabScreen(screen, &error);
        QVERIFY2(!serviceGrab.isNull(), qPrintable(error));
        QCOMPARE(serviceGrab.size(), native.size());
        QCOMPARE(serviceGrab.copy(inScreen), probes.at(i)->picture);
    }
}

void ScreenCaptureTest::grabOfScreenOutsideDisplayFails()
{
    X11ScreenGrabber grabber(connection());
    QString error;
    QVERIFY(grabber.grab(QRect(100000, 100000, 10, 10), &error).isNull());
    QVERIFY(!error.isEmpty());

    // Cleared so that the second failure has to supply its own text and cannot pass on the first
    // one's.
    error.clear();
    QVERIFY(gorvina::platform().screenCapture().grabScreen(nullptr, &error).isNull());
    QVERIFY(!error.isEmpty());
}

void ScreenCaptureTest::windowListIsFrontToBackWithOuterFrames()
{
    auto *back = makeWindow(QRect(60, 80, 320, 240), Qt::red);
    auto *middle = makeWindow(QRect(200, 160, 300, 220), Qt::green);
    auto *front = makeWindow(QRect(340, 240, 280, 200), Qt::blue);
    // Client-side decorations: the drawn shadow lies inside the window and is not part of the frame.
    auto *shadowed = makeWindow(QRect(700, 100, 260, 180), Qt::gray);
    shadowed->setFlag(Qt::FramelessWindowHint);
    setShadowExtents(shadowed, 12);
    // Without a window manager mapping does not raise a window; raising each makes the order the
    // same with and without one.
    for (QWindow *window : {back, middle, front, shadowed}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->raise();
    }
    // Raising the back window puts it in front of the others.
    back->raise();
    // After the loop the order from the front is shadowed, front, middle, back, as each raise put
    // its window on top. The last raise moves `back` from the end to the start.
    const QList<QWindow *> ordered = {back, shadowed, front, middle};
    QList<std::uint32_t> expectedOrder;
    for (const QWindow *window : ordered)
        expectedOrder.append(std::uint32_t(window->winId()));
    QTRY_COMPARE_WITH_TIMEOUT(idsOf(listedAmong(ordered)), expectedOrder, 10000);

    const QList<OnScreenWindow> listed = listedAmong(ordered);
    for (int i = 0; i < ordered.size(); ++i) {
        // The 260x180 window with a shadow of 12 on each side should be listed as 236x156. The
        // others have no shadow and must match their outer frame exactly.
        const int shadow = ordered.at(i) == shadowed ? 12 : 0;
        QCOMPARE(listed.at(i).frame,
                 outerFrame(ordered.at(i)).marginsRemoved(QMargins(shadow, shadow, shadow, shadow)));
        QVERIFY(listed.at(i).normalLayer);
        // An opacity that was never set is reported as no value, not as 1.0.
        QVERIFY(!listed.at(i).opacity.has_value());
    }
    if (hasWindowManager()) {
        // Decorations make the frame larger than the window itself.
        QVERIFY(listed.first().frame.contains(back->geometry()));
        // contains() also holds for two equal rectangles, so this check is what proves that the
        // frame is larger.
        QVERIFY(listed.first().frame != back->geometry());
    }
}

void ScreenCaptureTest::windowListMarksLayersAndLeavesOutHiddenAndOwn()
{
    auto *normal = makeWindow(QRect(40, 40, 300, 200), Qt::red);
    auto *dock = makeWindow(QRect(0, 900, 800, 40), Qt::darkGray);
    dock->setFlag(Qt::FramelessWindowHint);
    auto *utility = makeWindow(QRect(400, 40, 200, 150), Qt::yellow);
    utility->setFlag(Qt::Tool);
    auto *invisible = makeWindow(QRect(650, 40, 200, 150), Qt::cyan);
    invisible->setOpacity(0.0);
    auto *minimised = makeWindow(QRect(40, 400, 300, 200), Qt::magenta);
    auto *capture = makeWindow(QRect(400, 400, 300, 200), Qt::black);
    gorvina::platform().screenCapture().prepareCaptureWindow(capture);
    // Creates the native window while it is still hidden, so the type is in place when the window
    // is mapped, which is when a window manager reads it.
    dock->create();
    setCardinalProperty(dock, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM,
                        gorvina::X11Connection::atom(connection(), "_NET_WM_WINDOW_TYPE_DOCK"));
    for (QWindow *window : {normal, dock, utility, invisible, minimised, capture}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    const QList<QWindow *> all = {normal, dock, utility, invisible, minimised, capture};
    // Six windows are shown and five should be listed, as the capture window is left out.
    // Minimising one then brings the count to four.
    QTRY_COMPARE_WITH_TIMEOUT(listedAmong(all).size(), 5, 10000);

    if (hasWindowManager()) {
        minimised->showMinimized();
        QTRY_COMPARE_WITH_TIMEOUT(listedAmong(all).size(), 4, 10000);
    }
    const QList<OnScreenWindow> listed = listedAmong(all);
    // The counts alone do not tell which window is absent, so the capture window is checked by its
    // id.
    QVERIFY(!idsOf(listed).contains(std::uint32_t(capture->winId())));
    for (const OnScreenWindow &entry : listed) {
        if (entry.id == normal->winId()) {
            QVERIFY(entry.normalLayer);
        } else if (entry.id == dock->winId() || entry.id == utility->winId()) {
            QVERIFY(!entry.normalLayer);
        } else if (entry.id == invisible->winId()) {
            // Being fully transparent does not take a window off the list. It is reported as an
            // ordinary one whose opacity is present and 0.0.
            QVERIFY(entry.normalLayer);
            QCOMPARE(entry.opacity, std::optional<qreal>(0.0));
        }
    }
}

void ScreenCaptureTest::captureWindowCoversFullScreenWindowAndTakesKeyboard()
{
    // Another program's full-screen window has the focus when the capture starts.
    auto *client = new QProcess;
    // Registered before it starts, so cleanup() ends the process even if one of the next checks
    // fails.
    m_clients.append(client);
    client->start(QCoreApplication::applicationFilePath(), {u"--full-screen-client"_s});
    QVERIFY(client->waitForStarted());
    QScreen *screen = QGuiApplication::primaryScreen();
    const QPoint centre = screen->geometry().center();
    // Has to match the colour runFullScreenClient() paints, as it is the sign that the client's
    // window has reached the screen.
    const QRgb clientColour = qRgb(0x20, 0x40, 0x80);
    QTRY_COMPARE_WITH_TIMEOUT(screenPixel(screen, centre), clientColour, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(focusedWindow() > 1, 10000);
    const std::uint32_t clientFocus = focusedWindow();

    auto *capture = makeWindow(screen->geometry(), QColor(0xf0, 0x80, 0x10));
    gorvina::platform().screenCapture().prepareCaptureWindow(capture);
    capture->show();
    // Asked for after show(), while the preparation comes before it. The polls that follow wait
    // for both the picture and the focus to arrive.
    gorvina::platform().screenCapture().focusCaptureWindow(capture);
    QTRY_COMPARE_WITH_TIMEOUT(screenPixel(screen, centre), qRgb(0xf0, 0x80, 0x10), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), std::uint32_t(capture->winId()), 10000);
    QVERIFY(focusedWindow() != clientFocus);
    // It covers the whole screen, corners included.
    QCOMPARE(screenPixel(screen, screen->geometry().topLeft()), qRgb(0xf0, 0x80, 0x10));
    // QRect::bottomRight() is the last pixel inside the rectangle, (1919, 1079) for a 1920x1080
    // screen at the origin, so it still lies within the image.
    QCOMPARE(screenPixel(screen, screen->geometry().bottomRight()), qRgb(0xf0, 0x80, 0x10));

    QVERIFY(xdotool({u"key"_s, u"Escape"_s}));
    // The key goes through the X server to whichever window has the focus, so this proves real
    // delivery. Comparing the whole list demands exactly one Escape.
    QTRY_COMPARE(capture->keys, QList<int>{Qt::Key_Escape});

    if (hasWindowManager()) {
        // On every desktop: switching desktops leaves it in place and still taking keys.
        QVERIFY(xdotool({u"set_desktop"_s, u"1"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(currentDesktop(), 1u, 10000);
        // A window that does not follow to the new desktop is unmapped as the switch completes.
        waitBeforeNegativeCheck(200ms);
        // Away from the centre, where the window manager names the new desktop for a moment.
        QCOMPARE(screenPixel(screen, screen->geometry().topLeft() + QPoint(20, 20)), qRgb(0xf0, 0x80, 0x10));
        QVERIFY(xdotool({u"set_desktop"_s, u"0"_s}));
    }
}

// The full-screen window of "another program" in the capture test.
static int runFullScreenClient(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ProbeWindow window(QColor(0x20, 0x40, 0x80));
    // Without a window manager nobody but the program itself makes the window cover the screen.
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.showFullScreen();
    window.requestActivate();
    // Keeps the window up until the cleanup() of the test that started this process kills it.
    return app.exec();
}

// Written out instead of using a Qt Test macro, because the option must be looked at before an
// application object exists: a process may have only one, and the client makes its own.
int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--full-screen-client") == 0)
        return runFullScreenClient(argc, argv);
    QGuiApplication app(argc, argv);
    ScreenCaptureTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screencapture_x11.moc"
