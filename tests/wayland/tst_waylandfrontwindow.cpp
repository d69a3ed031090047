// The Wayland backend's front window and paste keys against the real compositor: the window in front
// is known by its app id, brought back when asked, gone once closed, and the paste keystroke lands in
// it. KWin shows its window list and fake input only to a program its desktop entry declares, so on
// KWin this test declares itself before the backend connects.
#include "FrontWindowService.h"
#include "KeyPosterService.h"
#include "Platform.h"
#include "SessionService.h"
#include "WaylandClipboard.h"
#include "WaylandKeys.h"
#include "WaylandPasteTarget.h"
#include "WaylandSession.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gorvina;

namespace {

const QString kTextWindow = u"gorvina-test-text-window"_s;

} // namespace

class WaylandFrontWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        SKIP_UNLESS_ON_WAYLAND();
        if (waylandCompositor() == WaylandCompositor::KWin)
            QVERIFY(!installKdeDesktopEntry(QCoreApplication::applicationFilePath(),
                                            u"gorvina-test-front-window"_s)
                         .isEmpty());
        m_platform = createPlatform(QGuiApplication::platformName());
        QCOMPARE(m_platform->name(), u"wayland"_s);
    }

    void theSessionOffersWhatAPasteNeeds()
    {
        QVERIFY(m_platform->session().canPostKeys());
        const DesktopAbilities abilities = m_platform->abilities();
        QVERIFY(abilities.postsKeys);
        QVERIFY(abilities.knowsFrontWindow);
        QCOMPARE(abilities.desktop, waylandCompositor() == WaylandCompositor::KWin
                                        ? DesktopAbilities::Desktop::Kwin
                                        : DesktopAbilities::Desktop::Wlroots);
    }

    void theActiveWindowIsKnownAndBroughtBack()
    {
        FrontWindowService &front = m_platform->frontWindow();
        WaylandPasteTarget first;
        QVERIFY(first.waitUntilActive());
        QTRY_VERIFY(front.activeWindow() != 0);
        const RunningWindow firstWindow = front.describe(front.activeWindow());
        QCOMPARE(firstWindow.appId, kTextWindow);
        QVERIFY(!front.isOwnWindow(firstWindow.window));
        QVERIFY(front.isRunning(firstWindow));
        QVERIFY(front.isShown(firstWindow));

        WaylandPasteTarget second;
        QVERIFY(second.waitUntilActive());
        QTRY_VERIFY(front.activeWindow() != 0 && front.activeWindow() != firstWindow.window);
        QVERIFY(front.activate(firstWindow));
        QTRY_COMPARE(front.activeWindow(), firstWindow.window);
        QVERIFY(first.waitUntilActive());

        first.close();
        QTRY_VERIFY(!front.isRunning(firstWindow));
        // Its process may be known gone before the compositor unlists the window.
        QTRY_VERIFY(!front.isShown(firstWindow));
    }

    void thePasteKeystrokeLandsInTheFocusedWindow()
    {
        // On sway a seat without any keyboard loses the first keys of the first one that comes.
        WaylandKeys keys;
        QVERIFY2(keys.error().isEmpty(), qPrintable(keys.error()));
        WaylandPasteTarget target;
        QVERIFY(target.waitUntilActive());
        QVERIFY(wlCopy(u"posted by the backend"_s.toUtf8(), u"text/plain;charset=utf-8"_s));
        QVERIFY(m_platform->keyPoster().postPaste(PasteKeystroke::ControlV));
        QVERIFY2(target.waitForText(u"posted by the backend"_s), qPrintable(target.text()));
    }

    void cleanupTestCase() { m_platform.reset(); }

private:
    std::unique_ptr<Platform> m_platform;
};

QTEST_MAIN(WaylandFrontWindowTest)
#include "tst_waylandfrontwindow.moc"
