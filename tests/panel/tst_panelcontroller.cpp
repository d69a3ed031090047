/*
 * Drives a real AppController through its queue panel, checking that visibility, labels and rows
 * follow the controller and its store. Before each test, init builds a fresh home and then a
 * launched controller, and cleanup destroys the controller, so tests share no controller state.
 */
#include "AppController.h"
#include "ClipboardStore.h"
#include "GVAccessibilityDisplay.h"
#include "PanelTestSupport.h"
#include "QueuePanel.h"
#include "TemporaryHome.h"
#include "ToolAction.h"

#include <QApplication>
#include <QLabel>
#include <QUuid>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;
using namespace paneltest;

// The application controller as the panel's owner and delegate.
class PanelControllerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The home must exist before the controller is built. Calling emplace also destroys the
        // home left by the previous test, whose controller cleanup has already released.
        m_home.emplace(TemporaryHome::SharedPreferences | TemporaryHome::Environment);
        GVAccessibilityDisplay::shared().setReduceMotion(true);
        InfoDictionary info;
        // A new UUID gives each test its own identifier.
        info.identifier = u"test.gorvina."_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
        info.name = u"Gorvina"_s;
        m_controller = std::make_unique<AppController>(info);
        QVERIFY(m_controller->applicationDidFinishLaunching({}));
        QVERIFY(m_controller->panel());
    }

    void cleanup() { m_controller.reset(); }

    void showToggleAndSwitchingTheToolOff()
    {
        QueuePanel *panel = m_controller->panel();
        // QCOMPARE needs matching types, and the cast also adjusts the pointer if the delegate
        // base sits at an offset.
        QCOMPARE(panel->delegate(), static_cast<QueuePanelDelegate *>(m_controller.get()));
        m_controller->showPanel();
        QVERIFY(panel->isVisible());
        m_controller->togglePanel();
        QVERIFY(!panel->isVisible());
        m_controller->togglePanel();
        QVERIFY(panel->isVisible());
        // The panel is open here, so this checks that disabling the tool hides it.
        m_controller->setToolEnabled(false, ClipboardTool);
        QVERIFY(!panel->isVisible());
        // A disabled tool does not open.
        m_controller->showPanel();
        QVERIFY(!panel->isVisible());
    }

    void delegateOperations()
    {
        QueuePanel *panel = m_controller->panel();
        QCOMPARE(m_controller->queuePanelShortcutTitle(*panel), m_controller->shortcutTitle());
        m_controller->showPanel();
        QCOMPARE(panel->views().shortcutLabel->text(), m_controller->shortcutTitle());

        ClipboardStore *store = m_controller->store();
        QVERIFY(store->insertItemAtFront(textItem(u"to delete"_s)));
        QCOMPARE(panel->rows().size(), store->items().size());
        // Calls the delegate method directly, as the panel's owner would receive it; store and
        // rows must both go from one entry to none.
        m_controller->queuePanelDidDeleteItem(*panel, store->items().first());
        QVERIFY(store->items().isEmpty());
        QVERIFY(panel->rows().isEmpty());
    }

private:
    // Declared before the controller so that it is destroyed after it.
    std::optional<TemporaryHome> m_home;
    std::unique_ptr<AppController> m_controller;
};

QTEST_MAIN(PanelControllerTest)
#include "tst_panelcontroller.moc"
