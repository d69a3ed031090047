#include "GVAccessibilityDisplay.h"
#include "GVAppearance.h"
#include "NegativeCheck.h"
#include "SkipUnless.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using namespace gorvina;

namespace {

// Another X client standing in for a compositing manager: it owns _NET_WM_CM_S0 while it runs.
class StandInCompositor
{
public:
    StandInCompositor() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~StandInCompositor()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    bool start()
    {
        if (xcb_connection_has_error(m_connection))
            return false;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const char name[] = "_NET_WM_CM_S0";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof(name) - 1, name),
                                  nullptr),
            &std::free);
        if (!atom)
            return false;
        xcb_set_selection_owner(m_connection, m_window, atom->atom, XCB_CURRENT_TIME);
        return xcb_flush(m_connection) > 0;
    }
    // A compositor that quits properly gives the selection up with its window.
    void stop()
    {
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    // One that crashes just goes away.
    void crash()
    {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_window = 0;
};

} // namespace

// A compositing manager starting or stopping on a real X server changes the panels' look at once:
// translucent with one, opaque without.
class CompositorWatchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SKIP_UNLESS_ON_X_SERVER(); }

    void aCompositorStartingOrStoppingIsNoticedAtOnce_data()
    {
        QTest::addColumn<bool>("crashes");
        QTest::newRow("quits") << false;
        QTest::newRow("crashes") << true;
    }

    void aCompositorStartingOrStoppingIsNoticedAtOnce()
    {
        QFETCH(bool, crashes);
        GVAccessibilityDisplay &display = GVAccessibilityDisplay::shared();
        QSignalSpy options(&display, &GVAccessibilityDisplay::displayOptionsChanged);
        QSignalSpy surfaces(&GVAppearanceNotifier::shared(), &GVAppearanceNotifier::appearanceChanged);
        QVERIFY(display.reduceTransparency());

        StandInCompositor compositor;
        QVERIFY(compositor.start());
        QTRY_VERIFY(!options.isEmpty());
        QVERIFY(!display.reduceTransparency());
        QVERIFY(!surfaces.isEmpty());
        // A late duplicate would arrive after the next change and answer it with the old state.
        waitBeforeNegativeCheck(200ms);
        QCOMPARE(options.size(), 1);

        options.clear();
        surfaces.clear();
        if (crashes)
            compositor.crash();
        else
            compositor.stop();
        QTRY_VERIFY(!options.isEmpty());
        QVERIFY(display.reduceTransparency());
        QVERIFY(!surfaces.isEmpty());
        waitBeforeNegativeCheck(200ms);
        QCOMPARE(options.size(), 1);
    }
};

QTEST_MAIN(CompositorWatchTest)
#include "tst_compositorwatch.moc"
