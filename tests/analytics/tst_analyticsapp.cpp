#include "Analytics.h"
#include "AppController.h"
#include "ClipboardStore.h"
#include "LoopbackHttpServer.h"
#include "NegativeCheck.h"
#include "QueuePanel.h"
#include "RumLibraryLoader.h"
#include "RumStandIn.h"
#include "SettingsPanel.h"
#include "TemporaryHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using namespace gorvina;

namespace {

QString feature(const QString &name)
{
    return u"custom_event_new feature_usage "_s + name;
}

} // namespace

// The application controller, the clipboard panel and the settings window report through the
// analytics to the reporting library's stand-in and to an event service on this machine.
class AnalyticsAppTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Skipping in initTestCase() skips the whole class; with the real library loaded,
        // RumStandIn would have no calls to compare.
        if (RumLibraryLoader::load())
            QSKIP("The reporting library is installed here, so its stand-in is not in use");
    }

    // The order matters. The server comes before keyedInfo(), which reads its address, and the old
    // calls are cleared before the launch, so that the recording starts with this launch's
    // options_new.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>(TemporaryHome::SharedPreferences);
        QLocale::setDefault(QLocale(u"en_US"_s));
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->isListening());
        m_now = QDateTime::currentDateTimeUtc();
        // The first clock reads m_now at each call, so a test moves time by changing that member.
        // The second stands still at 0.0.
        Analytics::setClocks([this] { return m_now; }, [] { return 0.0; });
        Analytics::setInfoDictionary(keyedInfo());
        Analytics::stopRUM();
        Analytics::forgetHistory();
        RumStandIn::clearCalls();
        m_controller = std::make_unique<AppController>(keyedInfo());
        QVERIFY(m_controller->applicationDidFinishLaunching({}));
    }

    void cleanup()
    {
        // Termination has to stop the library while the controller still exists; only then is the
        // controller destroyed.
        m_controller->applicationWillTerminate();
        QVERIFY(!Analytics::rumIsRunning());
        m_controller.reset();
    }

    void launchStartsTheLibraryAndSendsAppStartedOnce()
    {
        const QStringList calls = RumStandIn::calls();
        QVERIFY(Analytics::rumIsRunning());
        QCOMPARE(calls.first(), u"options_new"_s);
        // Takes what follows init, leaving the configuration calls out of the comparison. Were
        // init missing, indexOf would give -1 and mid(0) the whole list, which fails because it
        // starts with options_new.
        QCOMPARE(calls.mid(calls.indexOf(u"init"_s) + 1),
                 (QStringList{u"custom_event_new lifecycle app_started"_s, u"custom_event_report"_s}));
        QTRY_COMPARE(sentNames(), QStringList{u"app_started"_s});
    }

    void openingThePanelTwiceSendsOneQueueOpened()
    {
        RumStandIn::clearCalls();
        m_controller->showPanel();
        m_controller->panel()->hide();
        m_controller->showPanel();
        QTRY_COMPARE(sentNames(), (QStringList{u"app_started"_s, u"queue_opened"_s}));
        // Both openings reach the library, though the event service hears of one.
        QCOMPARE(RumStandIn::calls().count(feature(u"clipboard_panel_opened"_s)), 2);
        waitBeforeNegativeCheck(200ms);
        QCOMPARE(m_server->requests().size(), 2);
    }

    void panelReportsSectionsWhenTheUserSwitchesAndItsFeatures()
    {
        QueuePanel &panel = *m_controller->panel();
        m_controller->showPanel();
        RumStandIn::clearCalls();
        panel.selectSection(QueuePanel::Phrases);
        // With false the panel changes section silently; with true it reports the section now
        // selected. The loop starts with Phrases, which is already selected, and still expects a
        // report.
        panel.changeSection(false);
        QCOMPARE(RumStandIn::calls(), QStringList());
        for (int section : {QueuePanel::Phrases, QueuePanel::FileShelf, QueuePanel::History}) {
            panel.selectSection(section);
            panel.changeSection(true);
        }
        // Its other features reach the analytics through the controller.
        Q_EMIT panel.featureUsed(u"file_shelf_added"_s);
        // The filter drops the custom_event_report calls, leaving one line per event.
        QCOMPARE(RumStandIn::calls().filter(u"custom_event_new"_s),
                 (QStringList{feature(u"phrase_viewed"_s), feature(u"file_shelf_viewed"_s),
                              feature(u"clipboard_history_viewed"_s), feature(u"file_shelf_added"_s)}));
    }

    void deletingReportsOnlyWhatWasDeleted()
    {
        ClipboardStore &store = *m_controller->store();
        ClipItem entry = ClipboardStore::makeItemOfKind(ClipItem::Text, u"hash-1"_s);
        entry.setText(u"first"_s);
        QVERIFY(store.insertItemAtFront(entry));
        QVERIFY(store.savePhrase(std::nullopt, u"Greeting"_s, u"Hello"_s));
        // This is a copy, so it can still be passed in after the store has dropped the phrase, as
        // the third call below does.
        const ClipItem phrase = store.phrases().first();
        RumStandIn::clearCalls();
        m_controller->queuePanelDidDeleteItem(*m_controller->panel(), store.items().first());
        m_controller->queuePanelDidDeleteItem(*m_controller->panel(), phrase);
        // Gone already: nothing is deleted, nothing reported.
        m_controller->queuePanelDidDeleteItem(*m_controller->panel(), phrase);
        QCOMPARE(RumStandIn::calls().filter(u"custom_event_new"_s),
                 (QStringList{feature(u"clipboard_item_deleted"_s), feature(u"phrase_deleted"_s)}));
    }

    // A phrase keeps its own events whatever plainText says, as "phrase pasted" shows. For other
    // entries plainText changes the event only when pasting: "entry copied" has it set and still
    // expects clipboard_item_copied.
    void restoringReportsByKindAndRequest_data()
    {
        QTest::addColumn<bool>("phrase");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<bool>("plainText");
        QTest::addColumn<QString>("event");
        QTest::newRow("phrase copied") << true << false << false << u"phrase_copied"_s;
        QTest::newRow("phrase pasted") << true << true << true << u"phrase_paste_requested"_s;
        QTest::newRow("entry copied") << false << false << true << u"clipboard_item_copied"_s;
        QTest::newRow("entry pasted plain") << false << true << true << u"clipboard_plain_paste_requested"_s;
        QTest::newRow("entry pasted") << false << true << false << u"clipboard_paste_requested"_s;
    }

    // init() runs before each row, so every row starts with a new server and a cleared history,
    // and a paste in one row cannot hold back paste_requested in the next.
    void restoringReportsByKindAndRequest()
    {
        QFETCH(bool, phrase);
        QFETCH(bool, paste);
        QFETCH(bool, plainText);
        QFETCH(QString, event);
        ClipItem item = ClipboardStore::makeItemOfKind(ClipItem::Text, u"hash-2"_s);
        item.setText(u"restored"_s);
        // The phrase name is all that sets the two kinds of item apart here.
        if (phrase)
            item.setPhraseName(u"Name"_s);
        RumStandIn::clearCalls();
        m_controller->queuePanelDidChooseItem(*m_controller->panel(), item, paste, plainText);
        QCOMPARE(RumStandIn::calls().filter(u"custom_event_new"_s), QStringList{feature(event)});
        // Only a paste adds an event at the service; a copy is reported to the library alone.
        const QStringList expected =
            paste ? QStringList{u"app_started"_s, u"paste_requested"_s} : QStringList{u"app_started"_s};
        QTRY_COMPARE(sentNames(), expected);

        // A restore that fails reports nothing.
        RumStandIn::clearCalls();
        m_controller->queuePanelDidChooseItem(*m_controller->panel(),
                                              ClipboardStore::makeItemOfKind(ClipItem::Text, u"empty"_s),
                                              paste, plainText);
        QCOMPARE(RumStandIn::calls(), QStringList());
    }

    // Switches the statistics off and on again through the real checkbox, checking that each click
    // takes effect before it returns.
    void settingsSwitchStopsAndRestartsAtOnce()
    {
        m_controller->showSettings();
        // value(1) gives null when there is no such button, which the next line turns into a test
        // failure. The English label compared below depends on the locale set in init().
        QCheckBox *statistics = m_controller->settings()->controls().preferenceButtons.value(1);
        QVERIFY(statistics);
        QCOMPARE(statistics->text(), u"Send Usage Statistics and Crash Diagnostics"_s);
        QVERIFY(statistics->isChecked());
        // Waiting for app_started here means that the count of 1 further down cannot be upset by a
        // start-up request still under way.
        QTRY_COMPARE(sentNames(), QStringList{u"app_started"_s});

        RumStandIn::clearCalls();
        statistics->click();
        QVERIFY(!statistics->isChecked());
        QVERIFY(!Analytics::rumIsRunning());
        QCOMPARE(RumStandIn::calls(), (QStringList{u"close"_s, u"options_free"_s}));

        // Two hours later every limit has passed, yet nothing is sent or reported while switched off.
        RumStandIn::clearCalls();
        m_now = m_now.addSecs(7200);
        m_controller->showPanel();
        m_controller->panel()->hide();
        waitBeforeNegativeCheck(300ms);
        QCOMPARE(RumStandIn::calls(), QStringList());
        QCOMPARE(m_server->requests().size(), 1);

        statistics->click();
        QVERIFY(statistics->isChecked());
        QVERIFY(Analytics::rumIsRunning());
        // A restart ends with init: no second app_started is reported, unlike at launch. The
        // service's list below shows none either.
        QCOMPARE(RumStandIn::calls().last(), u"init"_s);
        m_controller->showPanel();
        QTRY_COMPARE(sentNames(), (QStringList{u"app_started"_s, u"queue_opened"_s}));
        QCOMPARE(RumStandIn::calls().last(), u"custom_event_report"_s);
        QVERIFY(RumStandIn::calls().contains(feature(u"clipboard_panel_opened"_s)));
    }

private:
    // Needs m_server to exist, since the event host is its address. Every call makes a new random
    // identifier, so the two calls in init() return different ones.
    InfoDictionary keyedInfo() const
    {
        InfoDictionary info;
        info.identifier = u"test.gorvina."_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
        info.name = u"Gorvina"_s;
        info.shortVersion = u"1.0"_s;
        info.build = u"7"_s;
        info.rumAppId = u"rum-app"_s;
        info.rumConfigAddress = u"https://rum.example/config"_s;
        info.analyticsAppKey = u"A-US-55"_s;
        info.analyticsHostUS = m_server->baseUrl().toString();
        return info;
    }

    // Lists one name per request in order of arrival; a body without the expected array and object
    // gives an empty string.
    QStringList sentNames() const
    {
        QStringList names;
        for (const auto &request : m_server->requests())
            names << QJsonDocument::fromJson(request.body)
                         .array()
                         .first()
                         .toObject()
                         .value(u"eventName"_s)
                         .toString();
        return names;
    }

    // Members are destroyed in reverse order, so a controller that is still there goes before the
    // server and the home.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<AppController> m_controller;
    // Set to the real time in init(), then moved only by a test.
    QDateTime m_now;
};

int main(int argc, char *argv[])
{
    // The store and the reporting library's cache find their folders through the XDG variables.
    TemporaryHome home(TemporaryHome::Environment);
    // Created after the temporary home, so the application starts with the changed environment and
    // is gone before the home is.
    QApplication app(argc, argv);
    AnalyticsAppTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_analyticsapp.moc"
