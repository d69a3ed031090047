#include "Analytics.h"
#include "AnalyticsEvent.h"
#include "LoopbackHttpServer.h"
#include "NegativeCheck.h"
#include "Preferences.h"
#include "RumLibraryLoader.h"
#include "RumStandIn.h"
#include "ScreenshotUsageReport.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSysInfo>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using namespace gorvina;

namespace {

// The list is a local static, so it exists from the first call on, whenever the handler happens to
// run first.
QStringList &capturedWarnings()
{
    static QStringList lines;
    return lines;
}

// Lines are only stored here and not passed on to the handler that was installed before, so they
// do not show up in the test output.
void captureWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type >= QtWarningMsg)
        capturedWarnings().append(message);
}

// The time is in UTC, which keeps the expected timestamp independent of the machine's time zone,
// and its 123 ms show that milliseconds survive into the request.
const QDateTime Start = QDateTime::fromString(u"2024-05-01T08:30:00.123Z"_s, Qt::ISODateWithMs);

// Gives an empty object unless the body is a JSON array with exactly one element. A batch of two
// events or an unreadable body therefore fails the field checks that follow instead of passing on
// its first entry.
QJsonObject onlyEvent(const LoopbackHttpServer::Request &request)
{
    const QJsonArray events = QJsonDocument::fromJson(request.body).array();
    return events.size() == 1 ? events.first().toObject() : QJsonObject();
}

} // namespace

// QtTest runs each private slot as a test, once per row when a slot of the same name ending in
// _data supplies rows. init() runs before every row, so rows do not depend on each other.
class AnalyticsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (RumLibraryLoader::load())
            QSKIP("The reporting library is installed here, so its stand-in is not in use");
        qInstallMessageHandler(captureWarnings);
    }

    void init()
    {
        m_home.emplace(TemporaryHome::SharedPreferences | TemporaryHome::Environment);
        QLocale::setDefault(QLocale(u"en_US"_s));
        // The new server is created while the old one still listens, so it gets another port and a
        // late request from the previous row cannot end up in its list.
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->isListening());
        m_now = Start;
        m_uptime = 1000.0;
        // The lambdas read the members at each call, so a test moves time simply by assigning to
        // m_now or m_uptime.
        Analytics::setClocks([this] { return m_now; }, [this] { return m_uptime; });
        Analytics::setInfoDictionary(keyedInfo());
        RumStandIn::setResults(0, 0);
        Analytics::stopRUM();
        Analytics::forgetHistory();
        RumStandIn::clearCalls();
        capturedWarnings().clear();
    }

    // The second row changes the build type, the key's region and the locale together. Both
    // regions lead to the same server, so the rows show that each region has a host but not which
    // of the two was chosen.
    void requestCarriesTheEventFieldByField_data()
    {
        QTest::addColumn<bool>("releaseBuild");
        QTest::addColumn<QString>("appKey");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("isDebug");
        QTest::newRow("debug build, EU key") << false << u"A-EU-1234567890"_s << u"zh_CN"_s << 1;
        QTest::newRow("release build, US key") << true << u"A-US-0987654321"_s << u"en_GB"_s << 0;
    }

    void requestCarriesTheEventFieldByField()
    {
        QFETCH(bool, releaseBuild);
        QFETCH(QString, appKey);
        QFETCH(QString, locale);
        QFETCH(int, isDebug);
        InfoDictionary info = keyedInfo();
        info.releaseBuild = releaseBuild;
        info.analyticsAppKey = appKey;
        Analytics::setInfoDictionary(info);
        QLocale::setDefault(QLocale(locale));

        Analytics::track(u"queue_opened"_s);
        // The server lives in this thread, so the request can only arrive while the event loop
        // runs; the QTRY macros run it until the condition holds or time is up.
        QTRY_COMPARE(m_server->requests().size(), 1);
        const LoopbackHttpServer::Request &request = m_server->requests().first();
        QCOMPARE(request.method, "POST");
        QCOMPARE(request.path, "/api/v0/events");
        QCOMPARE(request.headers.value("app-key"), appKey.toUtf8());
        QCOMPARE(request.headers.value("content-type"), "application/json");
        // Compact encoding: no line breaks, no spaces after separators.
        QVERIFY(!request.body.contains('\n'));
        QVERIFY(!request.body.contains(": "));

        const QJsonObject event = onlyEvent(request);
        // QJsonObject returns its keys sorted, so this checks which fields exist and not their
        // order in the body.
        QCOMPARE(event.keys(),
                 (QStringList{u"eventName"_s, u"props"_s, u"sessionId"_s, u"systemProps"_s, u"timestamp"_s}));
        QCOMPARE(event.value(u"timestamp"_s).toString(), u"2024-05-01T08:30:00.123Z"_s);
        QCOMPARE(event.value(u"eventName"_s).toString(), u"queue_opened"_s);
        // Checked separately because toObject() on a missing value also gives an empty object,
        // which would satisfy the next line.
        QVERIFY(event.value(u"props"_s).isObject());
        QVERIFY(event.value(u"props"_s).toObject().isEmpty());
        const QString session = event.value(u"sessionId"_s).toString();
        QVERIFY2(QRegularExpression(u"^\\d+$"_s).match(session).hasMatch(), qPrintable(session));
        // The session id starts from the milliseconds since 1970 times 100,000, here 1714552200123
        // * 100,000. The allowed span of 100,000,000 above that corresponds to one second. The
        // cast keeps the product in 64 bits.
        const quint64 base = quint64(Start.toMSecsSinceEpoch()) * 100'000;
        QVERIFY(session.toULongLong() >= base && session.toULongLong() < base + 100'000'000);

        const QJsonObject system = event.value(u"systemProps"_s).toObject();
        // With the eight fields checked by name below, the count shows that no other system
        // property is sent.
        QCOMPARE(system.keys().size(), 8);
        QCOMPARE(system.value(u"isDebug"_s).toVariant(), QVariant(qlonglong(isDebug)));
        QCOMPARE(system.value(u"osName"_s).toString(), u"Linux"_s);
        QCOMPARE(system.value(u"osVersion"_s).toString(),
                 AnalyticsEventFormat::osVersionFromKernelRelease(QSysInfo::kernelVersion()));
        // The comparison above uses the program's own conversion on both sides; this pattern
        // checks the three-number shape independently of it.
        QVERIFY(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+$"_s)
                    .match(system.value(u"osVersion"_s).toString())
                    .hasMatch());
        QCOMPARE(system.value(u"deviceModel"_s).toString(), u"PC"_s);
        QCOMPARE(system.value(u"locale"_s).toString(), locale);
        QCOMPARE(system.value(u"appVersion"_s).toString(), u"2.3.1"_s);
        QCOMPARE(system.value(u"appBuildNumber"_s).toString(), u"417"_s);
        QCOMPARE(system.value(u"sdkVersion"_s).toString(), u"gorvina-qt@1"_s);
    }

    // The limit is kept per name. At 0 s the second queue_opened is dropped while app_started
    // passes; at 3599 s queue_opened is still refused, and at exactly 3600 s it is sent again.
    // With paste_requested that makes four requests.
    void eachNameIsSentOncePerHour()
    {
        Analytics::track(u"queue_opened"_s);
        Analytics::track(u"queue_opened"_s);
        Analytics::track(u"app_started"_s);
        m_now = Start.addSecs(3599);
        Analytics::track(u"queue_opened"_s);
        m_now = Start.addSecs(3600);
        Analytics::track(u"queue_opened"_s);
        Analytics::track(u"paste_requested"_s);
        QTRY_COMPARE(m_server->requests().size(), 4);
        // Four requests have arrived by now; the wait gives a wrongly sent fifth one time to show
        // up.
        waitBeforeNegativeCheck(200ms);
        QCOMPARE(sentNames(),
                 (QStringList{u"queue_opened"_s, u"app_started"_s, u"queue_opened"_s, u"paste_requested"_s}));
    }

    // Events go out at minutes 0, 59, 120 and 121. The gaps are 59, 61 and 1 minutes, so the first
    // two share a session, the third opens a new one and the fourth joins it. Names are reused
    // only after their own hour has passed, otherwise the hourly limit would swallow an event.
    void sessionIsSharedWithinAnHourOfTheLastEvent()
    {
        Analytics::track(u"app_started"_s);
        m_now = Start.addSecs(59 * 60);
        Analytics::track(u"queue_opened"_s);
        // 61 minutes after the last sent event, although only 2 after the hourly limit freed the name.
        m_now = Start.addSecs(120 * 60);
        Analytics::track(u"paste_requested"_s);
        m_now = Start.addSecs(121 * 60);
        Analytics::track(u"app_started"_s);
        QTRY_COMPARE(m_server->requests().size(), 4);
        QStringList sessions;
        for (const auto &request : m_server->requests())
            sessions << onlyEvent(request).value(u"sessionId"_s).toString();
        QCOMPARE(sessions[0], sessions[1]);
        QVERIFY(sessions[2] != sessions[1]);
        QCOMPARE(sessions[3], sessions[2]);
        // A renewed id is built from the time of the event that opened the session, so its range
        // starts at minute 120 and not at Start.
        const quint64 renewedBase = quint64(Start.addSecs(120 * 60).toMSecsSinceEpoch()) * 100'000;
        QVERIFY(sessions[2].toULongLong() >= renewedBase &&
                sessions[2].toULongLong() < renewedBase + 100'000'000);
    }

    // A null hostEU keeps the working server address from keyedInfo(); any other value, even an
    // empty one, replaces it. The key rows thus fail because of the key alone, and the host rows
    // because of the host alone.
    void keysAndHostsThatSendNothing_data()
    {
        QTest::addColumn<QString>("appKey");
        QTest::addColumn<QString>("hostEU");
        QTest::newRow("no hyphens") << u"AEU1234567890"_s << QString();
        QTest::newRow("two parts") << u"A-EU"_s << QString();
        QTest::newRow("four parts") << u"A-EU-12-34"_s << QString();
        QTest::newRow("region outside the table") << u"A-DE-1234567890"_s << QString();
        QTest::newRow("region in lower case") << u"A-eu-1234567890"_s << QString();
        QTest::newRow("empty key") << QString() << QString();
        QTest::newRow("no host for the region") << u"A-EU-1234567890"_s << u""_s;
        QTest::newRow("not a web address") << u"A-EU-1234567890"_s << u"ftp://127.0.0.1:1"_s;
    }

    void keysAndHostsThatSendNothing()
    {
        QFETCH(QString, appKey);
        QFETCH(QString, hostEU);
        InfoDictionary info = keyedInfo();
        info.analyticsAppKey = appKey;
        if (!hostEU.isNull())
            info.analyticsHostEU = hostEU;
        Analytics::setInfoDictionary(info);
        Analytics::track(u"app_started"_s);

        // A correct key afterwards shows that the first call posted nothing and used up nothing.
        Analytics::setInfoDictionary(keyedInfo());
        // The same name is used on purpose: had the refused call started the hour for app_started,
        // this one would be dropped and no request would arrive.
        Analytics::track(u"app_started"_s);
        QTRY_COMPARE(m_server->requests().size(), 1);
        waitBeforeNegativeCheck(200ms);
        // The connection count includes connections that never completed a request, so it is
        // stricter than counting requests.
        QCOMPARE(m_server->connections(), 1);
    }

    // A slash at the end of the configured host must not turn into a doubled slash in the request
    // path.
    void trailingSlashOfTheHostIsIgnored()
    {
        InfoDictionary info = keyedInfo();
        info.analyticsHostEU = m_server->baseUrl().toString() + u"/"_s;
        Analytics::setInfoDictionary(info);
        Analytics::track(u"app_started"_s);
        QTRY_COMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().path, "/api/v0/events");
    }

    // The two operations accept different names: queue_opened can be tracked but not reported as a
    // feature, and clipboard_panel_opened is refused by track(). The variants in other letter case
    // show that matching is case sensitive.
    void unknownNamesAreIgnoredByBothOperations()
    {
        // The library has to be running, or the reports would be refused for that reason and the
        // check of the names would prove nothing.
        startRUM();
        for (const QString &name : {u"queue_open"_s, u"clipboard_panel_opened"_s, u"App_Started"_s, u""_s})
            Analytics::track(name);
        for (const QString &name :
             {u"clipboard_panel_open"_s, u"queue_opened"_s, u"JSON_FOLD_TOGGLED"_s, u""_s})
            Analytics::reportFeature(name);
        GorvinaReportScreenshotUsage("screenshot_taken");
        GorvinaReportScreenshotUsage(nullptr);
        QCOMPARE(RumStandIn::calls(), QStringList());
        // One valid event at the end shows that sending works, so the missing requests are due to
        // the names.
        Analytics::track(u"paste_requested"_s);
        QTRY_COMPARE(m_server->requests().size(), 1);
        waitBeforeNegativeCheck(200ms);
        QCOMPARE(sentNames(), QStringList{u"paste_requested"_s});
    }

    void switchedOffSendsReportsAndCreatesNothing()
    {
        Preferences::shared().setValue(QString::fromLatin1(PreferenceKey::AnalyticsDisabled), true);
        Analytics::startRUM();
        Analytics::reportLaunchToRUM();
        Analytics::reportFeature(u"clipboard_panel_opened"_s);
        GorvinaReportScreenshotUsage("screenshot_started");
        Analytics::track(u"app_started"_s);
        QVERIFY(!Analytics::rumIsRunning());
        QCOMPARE(RumStandIn::calls(), QStringList());
        // The cache folder is made when reporting starts, so its absence shows that the start was
        // refused before it touched the disk.
        QVERIFY(!QDir(m_home->filePath(u"cache/Gorvina"_s)).exists());

        // Read afresh: switching back on needs no restart, and the refused event did not use up its hour.
        Preferences::shared().setValue(QString::fromLatin1(PreferenceKey::AnalyticsDisabled), false);
        Analytics::track(u"app_started"_s);
        QTRY_COMPARE(m_server->requests().size(), 1);
        waitBeforeNegativeCheck(200ms);
        QCOMPARE(m_server->connections(), 1);
    }

    // The setting is changed after a successful start and must take effect at the next call,
    // without a restart or a stop.
    void switchingOffWhileRunningSilencesAtOnce()
    {
        startRUM();
        Preferences::shared().setValue(QString::fromLatin1(PreferenceKey::AnalyticsDisabled), true);
        Analytics::reportFeature(u"clipboard_panel_opened"_s);
        Analytics::reportLaunchToRUM();
        Analytics::track(u"queue_opened"_s);
        QCOMPARE(RumStandIn::calls(), QStringList());
        // Stopping has to work even while reporting is switched off, otherwise the library would
        // stay open and its options would not be freed.
        Analytics::stopRUM();
        QCOMPARE(RumStandIn::calls(), (QStringList{u"close"_s, u"options_free"_s}));
        waitBeforeNegativeCheck(200ms);
        QCOMPARE(m_server->connections(), 0);
    }

    // The build type changes only the environment call; the rest of the expected sequence is the
    // same for both rows.
    void startingCallsTheLibraryInOrder_data()
    {
        QTest::addColumn<bool>("releaseBuild");
        QTest::addColumn<QString>("environment");
        QTest::newRow("debug build") << false << u"set_env 5"_s;
        QTest::newRow("release build") << true << u"set_env 1"_s;
    }

    void startingCallsTheLibraryInOrder()
    {
        QFETCH(bool, releaseBuild);
        QFETCH(QString, environment);
        InfoDictionary info = keyedInfo();
        info.releaseBuild = releaseBuild;
        Analytics::setInfoDictionary(info);
        Analytics::startRUM();
        QVERIFY(Analytics::rumIsRunning());
        const QString cache = m_home->filePath(u"cache/Gorvina/AlibabaCloudRUM"_s);
        QCOMPARE(Analytics::rumCacheDirectory(), cache);
        QVERIFY(QDir(cache).exists());
        // The whole list is compared, so a missing, extra or reordered call fails. The options are
        // created and filled before init, and the version text joins version and build: 2.3.1 and
        // 417 become "2.3.1 (417)".
        QCOMPARE(RumStandIn::calls(),
                 (QStringList{u"options_new"_s, u"set_app_id rum-app-7"_s,
                              u"set_config_address https://rum.example/config"_s, u"set_app_name Gorvina"_s,
                              u"set_app_version 2.3.1 (417)"_s, u"set_cache_path "_s + cache, environment,
                              u"set_auto_crash_tracking 1"_s, u"set_auto_curl_tracking 0"_s,
                              u"set_auto_cef_tracking 0"_s, u"init"_s}));

        // Starting a running library and stopping a stopped one must add no calls, and the report
        // after the stop is dropped. What remains is two calls for each of the two events, then
        // close and options_free.
        RumStandIn::clearCalls();
        Analytics::startRUM();
        Analytics::reportLaunchToRUM();
        GorvinaReportScreenshotUsage("screenshot_saved");
        Analytics::stopRUM();
        Analytics::stopRUM();
        Analytics::reportFeature(u"phrase_copied"_s);
        QCOMPARE(RumStandIn::calls(),
                 (QStringList{u"custom_event_new lifecycle app_started"_s, u"custom_event_report"_s,
                              u"custom_event_new feature_usage screenshot_saved"_s, u"custom_event_report"_s,
                              u"close"_s, u"options_free"_s}));
        QVERIFY(!Analytics::rumIsRunning());
    }

    // With both values empty the version text is " ()". The other space in the expected string
    // separates the recorded call name from its argument.
    void missingVersionAndBuildLeaveEmptyParts()
    {
        InfoDictionary info = keyedInfo();
        info.shortVersion.clear();
        info.build.clear();
        Analytics::setInfoDictionary(info);
        Analytics::startRUM();
        QVERIFY(RumStandIn::calls().contains(u"set_app_version  ()"_s));
    }

    void libraryFailures()
    {
        // The first number is the result of init and the second that of close; 0 means success. A
        // failed init must free the options but must not call close, as the last two recorded
        // calls show.
        RumStandIn::setResults(3, 0);
        Analytics::startRUM();
        QVERIFY(!Analytics::rumIsRunning());
        QCOMPARE(RumStandIn::calls().mid(RumStandIn::calls().size() - 2),
                 (QStringList{u"init"_s, u"options_free"_s}));
        QCOMPARE(capturedWarnings(), QStringList{u"Gorvina could not initialize Alibaba Cloud RUM"_s});
        RumStandIn::clearCalls();
        Analytics::reportFeature(u"clipboard_panel_opened"_s);
        QCOMPARE(RumStandIn::calls(), QStringList());

        // A library that will not close keeps running and keeps its options.
        RumStandIn::setResults(0, 4);
        // This start succeeds after the failed one above, so a failure does not block later
        // attempts.
        Analytics::startRUM();
        RumStandIn::clearCalls();
        Analytics::stopRUM();
        QCOMPARE(RumStandIn::calls(), QStringList{u"close"_s});
        QVERIFY(Analytics::rumIsRunning());
        Analytics::reportFeature(u"clipboard_panel_opened"_s);
        // The three calls are the close that failed and the two calls of a report that still goes
        // through.
        QCOMPARE(RumStandIn::calls().size(), 3);
    }

    // Missing settings are passed over without a log line, while a cache folder that cannot be
    // made is reported.
    void missingConfigurationOrCacheFolderStartsNothing_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("configAddress");
        QTest::addColumn<bool>("cacheBlocked");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("no app id") << QString() << u"https://rum.example/config"_s << false << QStringList();
        QTest::newRow("no config address") << u"rum-app-7"_s << QString() << false << QStringList();
        QTest::newRow("cache folder cannot be made")
            << u"rum-app-7"_s << u"https://rum.example/config"_s << true
            << QStringList{u"Gorvina could not create the RUM cache directory"_s};
    }

    void missingConfigurationOrCacheFolderStartsNothing()
    {
        QFETCH(QString, appId);
        QFETCH(QString, configAddress);
        QFETCH(bool, cacheBlocked);
        QFETCH(QStringList, warnings);
        InfoDictionary info = keyedInfo();
        info.rumAppId = appId;
        info.rumConfigAddress = configAddress;
        Analytics::setInfoDictionary(info);
        if (cacheBlocked) {
            QVERIFY(QDir().mkpath(m_home->filePath(u"cache"_s)));
            // An ordinary file takes the place of the folder, so creating anything below it fails.
            // Unlike removed write permission, this also works when the tests run as root.
            QFile blocker(m_home->filePath(u"cache/Gorvina"_s));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        Analytics::startRUM();
        QVERIFY(!Analytics::rumIsRunning());
        QCOMPARE(RumStandIn::calls(), QStringList());
        QCOMPARE(capturedWarnings(), warnings);
        // With a setting missing, the start must give up before it creates the folder.
        if (!cacheBlocked)
            QVERIFY(!QDir(m_home->filePath(u"cache/Gorvina"_s)).exists());
    }

    // The uptimes are seconds after the start of the test, and the last column is how many of the
    // calls must reach the library.
    void featureThrottle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<double>>("uptimes");
        QTest::addColumn<int>("reported");
        const QList<double> withinAMinute{0.0, 30.0, 59.9};
        for (const QString &name :
             {u"json_format_completed"_s, u"json_compare_completed"_s, u"text_compare_completed"_s,
              u"json_format_invalid"_s, u"json_compare_invalid"_s, u"developer_tools_search_used"_s})
            QTest::addRow("%s three times in a minute", qPrintable(name)) << name << withinAMinute << 1;
        // The reports at 0, 60 and 120 go through. The one at 59 is too early, and the one at 61
        // comes only a second after the last accepted report.
        QTest::newRow("again after a minute")
            << u"json_format_completed"_s << QList<double>{0.0, 59.0, 60.0, 61.0, 120.0} << 3;
        QTest::newRow("panel opened every time") << u"clipboard_panel_opened"_s << withinAMinute << 3;
        // Two calls at the same instant both count, so this name has no time limit at all.
        QTest::newRow("fold toggled every time") << u"json_fold_toggled"_s << QList<double>{0.0, 0.0} << 2;
    }

    void featureThrottle()
    {
        QFETCH(QString, name);
        QFETCH(QList<double>, uptimes);
        QFETCH(int, reported);
        startRUM();
        // The offsets are added to the uptime set by init(), so 59.9 becomes 1059.9. Only the
        // uptime moves while m_now stands still, which shows that the minute is measured on the
        // uptime clock.
        const double boot = m_uptime;
        for (double t : uptimes) {
            m_uptime = boot + t;
            Analytics::reportFeature(name);
        }
        QCOMPARE(RumStandIn::calls().count(u"custom_event_new feature_usage "_s + name), reported);
        // Counting the report calls as well shows that each created event was handed over and that
        // no event of another name slipped in.
        QCOMPARE(RumStandIn::calls().count(u"custom_event_report"_s), reported);
    }

    void throttleIgnoresReportsWhileStopped()
    {
        // A report refused because the library is stopped does not start the minute.
        Analytics::reportFeature(u"json_format_completed"_s);
        // The helper also clears the recorded calls, and the uptime has not moved since the
        // refused report. If that report had started the minute, the next one would be dropped.
        startRUM();
        Analytics::reportFeature(u"json_format_completed"_s);
        QCOMPARE(RumStandIn::calls(), QStringList{u"custom_event_new feature_usage json_format_completed"_s} +
                                          QStringList{u"custom_event_report"_s});
    }

    // The rows place 200 and 299 among the successes. A redirect counts as a failed delivery
    // because it is not followed.
    void failedDeliveryLogsOneLineAndIsNotRetried_data()
    {
        QTest::addColumn<LoopbackHttpServer::Answer>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failed");
        QTest::newRow("200") << LoopbackHttpServer::Answer::Status << 200 << false;
        QTest::newRow("299") << LoopbackHttpServer::Answer::Status << 299 << false;
        QTest::newRow("302 is not followed") << LoopbackHttpServer::Answer::Status << 302 << true;
        QTest::newRow("400") << LoopbackHttpServer::Answer::Status << 400 << true;
        QTest::newRow("500") << LoopbackHttpServer::Answer::Status << 500 << true;
        QTest::newRow("connection closed") << LoopbackHttpServer::Answer::Close << 0 << true;
    }

    void failedDeliveryLogsOneLineAndIsNotRetried()
    {
        QFETCH(LoopbackHttpServer::Answer, answer);
        QFETCH(int, status);
        QFETCH(bool, failed);
        m_server->answerWith(answer, status);
        Analytics::track(u"app_started"_s);
        QTRY_VERIFY(!m_server->requests().isEmpty());
        const QStringList expected =
            failed ? QStringList{u"Gorvina analytics delivery failed"_s} : QStringList();
        // In the rows that succeed, the expected list is empty and this passes at once; the same
        // comparison after the wait is what catches a late line.
        QTRY_COMPARE(capturedWarnings(), expected);
        // The number is taken here rather than fixed at 1, because a dropped connection can make
        // Qt send the request twice. What must not happen is a further request after the failure
        // was logged.
        const qsizetype arrived = m_server->requests().size();
        waitBeforeNegativeCheck(500ms);
        QCOMPARE(capturedWarnings(), expected);
        QCOMPARE(m_server->requests().size(), arrived);
        // Qt's HTTP layer sends a request once more when the connection drops before any answer
        // (its recovery from a stale kept-alive connection); an answered request is never sent again.
        if (answer == LoopbackHttpServer::Answer::Status)
            QCOMPARE(m_server->connections(), 1);
    }

    void unansweredRequestTimesOutAfterFifteenSeconds()
    {
        m_server->answerWith(LoopbackHttpServer::Answer::Silence);
        QElapsedTimer elapsed;
        elapsed.start();
        Analytics::track(u"app_started"_s);
        // The limit of 25 s leaves room for the 15 s timeout; the default of the QTRY macros, 5 s,
        // would give up too soon.
        QTRY_COMPARE_WITH_TIMEOUT(capturedWarnings().size(), 1, 25000);
        // Qt runs the transfer timeout on a coarse timer, which may fire up to 5 % early.
        QVERIFY2(elapsed.elapsed() >= 14000, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(capturedWarnings().first(), u"Gorvina analytics delivery failed"_s);
        waitBeforeNegativeCheck(500ms);
        // The server keeps the request although it never answers it, so a count of one shows that
        // the timeout led to no second attempt.
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->connections(), 1);
    }

    // Only the leading numbers count: a fourth part is dropped, a missing patch becomes 0 as in
    // 6.8-rc3 to 6.8.0, where the 3 of the suffix is not picked up, and text without a leading
    // number gives 0.0.0.
    void osVersionFromKernelRelease_data()
    {
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("version");
        QTest::newRow("Debian") << u"6.1.0-18-amd64"_s << u"6.1.0"_s;
        QTest::newRow("two digit parts") << u"6.10.14-arch1-1"_s << u"6.10.14"_s;
        QTest::newRow("WSL") << u"5.15.153.1-microsoft-standard-WSL2"_s << u"5.15.153"_s;
        QTest::newRow("no patch") << u"6.8-rc3"_s << u"6.8.0"_s;
        QTest::newRow("unreadable") << u"unknown"_s << u"0.0.0"_s;
        QTest::newRow("empty") << QString() << u"0.0.0"_s;
    }

    void osVersionFromKernelRelease()
    {
        QFETCH(QString, release);
        QFETCH(QString, version);
        QCOMPARE(AnalyticsEventFormat::osVersionFromKernelRelease(release), version);
    }

private:
    // A complete configuration with which events and reporting both work. Tests change a field or
    // two in their copy and pass it on, so a refusal can be traced to that change. It needs
    // m_server to be set.
    InfoDictionary keyedInfo() const
    {
        InfoDictionary info;
        info.name = u"Gorvina"_s;
        info.shortVersion = u"2.3.1"_s;
        info.build = u"417"_s;
        info.rumAppId = u"rum-app-7"_s;
        info.rumConfigAddress = u"https://rum.example/config"_s;
        info.analyticsAppKey = u"A-EU-1234567890"_s;
        info.analyticsHostEU = m_server->baseUrl().toString();
        info.analyticsHostUS = m_server->baseUrl().toString();
        return info;
    }

    // Starts the library and forgets the calls this took, so a test sees only those it causes
    // itself. A failed check in here leaves this helper but not the test that called it, although
    // the failure is recorded.
    void startRUM()
    {
        Analytics::startRUM();
        QVERIFY(Analytics::rumIsRunning());
        RumStandIn::clearCalls();
    }

    // The names are in order of arrival at the server. A body that does not hold exactly one event
    // adds an empty name, which makes the comparison fail.
    QStringList sentNames() const
    {
        QStringList names;
        for (const auto &request : m_server->requests())
            names << onlyEvent(request).value(u"eventName"_s).toString();
        return names;
    }

    // Held in an optional so that init() can replace it; emplace() destroys the previous home
    // before it builds the next.
    std::optional<TemporaryHome> m_home;
    std::unique_ptr<LoopbackHttpServer> m_server;
    QDateTime m_now;
    double m_uptime = 0;
};

// Runs without a GUI application object, so no display is needed, but still with the event loop
// that the network code depends on.
QTEST_GUILESS_MAIN(AnalyticsTest)
#include "tst_analytics.moc"
