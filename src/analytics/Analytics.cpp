/*
 * Gathers usage statistics and sends them along two separate paths: feature events go to the
 * reporting library through a table of entry points, and a few coarse events go to the event
 * service as HTTP posts. Both paths check a fixed list of names and the user's switch before
 * anything else, then apply a time limit where one is set. They share one process-wide state
 * without a lock. Feature events reach the library only between a successful startRUM() and
 * stopRUM(), while track() does not depend on either.
 */
#include "Analytics.h"

#include "AnalyticsEvent.h"
#include "AnalyticsLogging.h"
#include "AppPaths.h"
#include "EventPoster.h"
#include "Preferences.h"
#include "RumLibraryLoader.h"
#include "RumStandIn.h"
#include "ScreenshotUsageReport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <optional>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// The complete list of names reportFeature() lets through. A new feature event has to be added
// here, or it is dropped without a log line.
const QSet<QString> &featureEvents()
{
    static const QSet<QString> names{
        u"clipboard_panel_opened"_s,
        u"clipboard_item_copied"_s,
        u"clipboard_paste_requested"_s,
        u"clipboard_plain_paste_requested"_s,
        u"clipboard_item_deleted"_s,
        u"phrase_deleted"_s,
        u"phrase_copied"_s,
        u"phrase_paste_requested"_s,
        u"developer_tools_clipboard_pasted"_s,
        u"clipboard_history_viewed"_s,
        u"phrase_viewed"_s,
        u"file_shelf_viewed"_s,
        u"clipboard_text_cleaned"_s,
        u"phrase_created"_s,
        u"phrase_edited"_s,
        u"file_shelf_added"_s,
        u"file_shelf_removed"_s,
        u"file_shelf_exported"_s,
        u"screenshot_started"_s,
        u"screenshot_annotated"_s,
        u"screenshot_ocr_completed"_s,
        u"screenshot_ocr_text_copied"_s,
        u"screenshot_image_copied"_s,
        u"screenshot_saved"_s,
        u"screenshot_exported"_s,
        u"screenshot_pinned"_s,
        u"developer_tools_opened"_s,
        u"json_format_opened"_s,
        u"json_compare_opened"_s,
        u"text_compare_opened"_s,
        u"json_format_completed"_s,
        u"json_compare_completed"_s,
        u"text_compare_completed"_s,
        u"json_format_invalid"_s,
        u"json_compare_invalid"_s,
        u"json_result_copied"_s,
        u"developer_tools_search_used"_s,
        u"json_collapsed_all"_s,
        u"json_expanded_all"_s,
        u"json_fold_toggled"_s,
    };
    return names;
}

// Events that come in bursts while the user types.
const QSet<QString> &throttledFeatureEvents()
{
    // Each name here must also stand in featureEvents(), which is checked first; one listed only
    // here would never be reported.
    static const QSet<QString> names{
        u"json_format_completed"_s, u"json_compare_completed"_s, u"text_compare_completed"_s,
        u"json_format_invalid"_s,   u"json_compare_invalid"_s,   u"developer_tools_search_used"_s,
    };
    return names;
}

// A list of its own for track(): a feature name passed there is refused, and these names are
// refused by reportFeature().
const QSet<QString> &trackedEvents()
{
    static const QSet<QString> names{u"app_started"_s, u"queue_opened"_s, u"paste_requested"_s};
    return names;
}

double systemUptime()
{
    // steady_clock is CLOCK_MONOTONIC: seconds since boot, sleep left out.
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceBoot).count();
}

struct AnalyticsState
{
    // Empty until a replacement is set; info() then falls back to the compiled dictionary.
    std::optional<InfoDictionary> info;
    std::function<QDateTime()> wallClock = [] { return QDateTime::currentDateTimeUtc(); };
    std::function<double()> uptime = systemUptime;
    // Null until rumLibrary() first chooses a table. Either choice has static storage, so the
    // pointer stays valid once set.
    const RumEntryPoints *rum = nullptr;
    // Present exactly while the reporting library runs.
    void *rumOptions = nullptr;
    // Uptime in seconds of the last report let through, by event name; only throttled events are
    // entered.
    QHash<QString, double> lastFeatureReport;
    // Wall-clock time of the last send attempt, by event name.
    QHash<QString, QDateTime> lastTrackSend;
    QString sessionId;
    // Means something only while sessionId is not empty, which is why refreshSession() tests the
    // id first.
    QDateTime lastTrackedEvent;
};

AnalyticsState &state()
{
    static AnalyticsState s;
    return s;
}

const InfoDictionary &info()
{
    const std::optional<InfoDictionary> &replaced = state().info;
    return replaced ? *replaced : InfoDictionary::compiled();
}

bool statisticsDisabled()
{
    // The default is registered on every call, so a preference never set reads as false and
    // statistics count as on.
    const QString key = QString::fromLatin1(PreferenceKey::AnalyticsDisabled);
    Preferences &preferences = Preferences::shared();
    preferences.registerDefault(key, false);
    return preferences.boolValue(key);
}

const RumEntryPoints &rumLibrary()
{
    AnalyticsState &s = state();
    if (!s.rum) {
        static const std::optional<RumEntryPoints> installed = RumLibraryLoader::load();
        s.rum = installed ? &*installed : &RumStandIn::entryPoints();
    }
    return *s.rum;
}

void reportCustomEvent(const char *type, const QString &name)
{
    // A null handle means the library made no event, and there is nothing to report.
    const RumEntryPoints &rum = rumLibrary();
    if (void *event = rum.customEventNew(type, name.toUtf8().constData()))
        rum.customEventReport(event);
}

bool isLoopbackHost(const QString &host)
{
    static const QRegularExpression loopbackV4(u"^127(\\.\\d{1,3}){3}$"_s);
    return host == u"localhost" || host == u"::1" || loopbackV4.match(host).hasMatch();
}

// The event service's endpoint for the region named in the key, or none. Plain HTTP is accepted
// only for a server on this machine, so the key never crosses a network in clear.
std::optional<QUrl> eventsEndpoint(const QString &region)
{
    // Stays empty for any region other than these two, and the check below then gives no endpoint.
    QString base;
    if (region == u"EU")
        base = info().analyticsHostEU;
    else if (region == u"US")
        base = info().analyticsHostUS;
    while (base.endsWith(u'/'))
        base.chop(1);
    QUrl url(base + u"/api/v0/events"_s, QUrl::StrictMode);
    // An empty base would still parse as a bare path, so validity alone does not prove there is a
    // server to send to.
    if (base.isEmpty() || !url.isValid() || url.host().isEmpty())
        return std::nullopt;
    if (url.scheme() == u"https")
        return url;
    if (url.scheme() == u"http" && isLoopbackHost(url.host()))
        return url;
    return std::nullopt;
}

void refreshSession(const QDateTime &now)
{
    AnalyticsState &s = state();
    // The gap is measured from the previous tracked event, not from the start of the session. A
    // gap of exactly 3600 seconds keeps the session and one millisecond more starts a new one. The
    // random part is 0 to 99,999,999, within the bound sessionIdentifier() asks for.
    if (s.sessionId.isEmpty() || s.lastTrackedEvent.msecsTo(now) > Analytics::SessionTimeout.count() * 1000)
        s.sessionId =
            AnalyticsEventFormat::sessionIdentifier(now, QRandomGenerator::global()->bounded(100'000'000U));
    s.lastTrackedEvent = now;
}

} // namespace

void Analytics::startRUM()
{
    AnalyticsState &s = state();
    // A second start while the library runs would replace the options that stopRUM() has to free.
    if (s.rumOptions || statisticsDisabled())
        return;
    const InfoDictionary &dictionary = info();
    if (dictionary.rumAppId.isEmpty() || dictionary.rumConfigAddress.isEmpty())
        return;
    const QString cache = rumCacheDirectory();
    // mkpath() also succeeds when the folder already exists, so only a real failure ends the start
    // here.
    if (cache.isEmpty() || !QDir().mkpath(cache)) {
        qCWarning(lcAnalytics, "Gorvina could not create the RUM cache directory");
        return;
    }
    const RumEntryPoints &rum = rumLibrary();
    void *options = rum.optionsNew();
    if (!options)
        return;
    rum.setAppId(options, dictionary.rumAppId.toUtf8().constData());
    rum.setConfigAddress(options, dictionary.rumConfigAddress.toUtf8().constData());
    rum.setAppName(options, "Gorvina");
    // Version 1.2 with build 34 is given as "1.2 (34)".
    rum.setAppVersion(options,
                      u"%1 (%2)"_s.arg(dictionary.shortVersion, dictionary.build).toUtf8().constData());
    rum.setCachePath(options, QFile::encodeName(cache).constData());
    rum.setEnv(options, dictionary.releaseBuild ? 1 : 5);
    rum.setAutoCrashTracking(options, 1);
    rum.setAutoCurlTracking(options, 0);
    rum.setAutoCefTracking(options, 0);
    // Zero is success. The options are then kept for stopRUM() to free; after a failed init they
    // are freed here and the state still says not running.
    if (rum.init(options) == 0) {
        s.rumOptions = options;
        return;
    }
    rum.optionsFree(options);
    qCWarning(lcAnalytics, "Gorvina could not initialize Alibaba Cloud RUM");
}

void Analytics::stopRUM()
{
    AnalyticsState &s = state();
    if (!s.rumOptions)
        return;
    const RumEntryPoints &rum = rumLibrary();
    // A library that refuses to close still runs, and keeps its options.
    if (rum.close() != 0)
        return;
    rum.optionsFree(s.rumOptions);
    s.rumOptions = nullptr;
}

bool Analytics::rumIsRunning()
{
    return state().rumOptions != nullptr;
}

void Analytics::reportLaunchToRUM()
{
    if (rumIsRunning() && !statisticsDisabled())
        reportCustomEvent("lifecycle", u"app_started"_s);
}

void Analytics::reportFeature(const QString &name)
{
    if (!featureEvents().contains(name) || statisticsDisabled())
        return;
    // Logged before the running check and the throttle, so the log shows accepted events that the
    // library never receives.
    qCInfo(lcUsage, "usage event %s", qPrintable(name));
    if (!rumIsRunning())
        return;
    AnalyticsState &s = state();
    if (throttledFeatureEvents().contains(name)) {
        // With a last report at 100 seconds, an event at 159 is dropped and one at 160 goes out. A
        // dropped event leaves the mark alone, so a steady stream still yields a report about once
        // a minute.
        const double now = s.uptime();
        const auto last = s.lastFeatureReport.constFind(name);
        if (last != s.lastFeatureReport.cend() && now - *last < static_cast<double>(FeatureThrottle.count()))
            return;
        s.lastFeatureReport.insert(name, now);
    }
    if (rumIsRunning() && !statisticsDisabled())
        reportCustomEvent("feature_usage", name);
}

void Analytics::track(const QString &name)
{
    if (!trackedEvents().contains(name) || statisticsDisabled())
        return;
    const InfoDictionary &dictionary = info();
    const std::optional<QString> region = AnalyticsEventFormat::regionOfAppKey(dictionary.analyticsAppKey);
    if (!region)
        return;
    const std::optional<QUrl> endpoint = eventsEndpoint(*region);
    if (!endpoint)
        return;
    AnalyticsState &s = state();
    const QDateTime now = s.wallClock();
    const auto last = s.lastTrackSend.constFind(name);
    if (last != s.lastTrackSend.cend() && last->msecsTo(now) < TrackInterval.count() * 1000)
        return;
    // Noted before the outcome is known: a failed delivery is not repeated, and the name still
    // waits out its hour.
    s.lastTrackSend.insert(name, now);
    // Comes after the hourly limit, so an event held back by it neither opens nor prolongs a
    // session.
    refreshSession(now);

    AnalyticsEvent event;
    event.timestamp = now;
    event.sessionId = s.sessionId;
    event.eventName = name;
    event.system = AnalyticsEventFormat::currentSystemProperties(dictionary.releaseBuild,
                                                                 dictionary.shortVersion, dictionary.build);
    const EventPoster::Headers headers{{"App-Key", dictionary.analyticsAppKey.toUtf8()},
                                       {"Content-Type", "application/json"}};
    // The callback captures nothing, so it depends on no object still being alive when the answer
    // comes.
    EventPoster::post(*endpoint, headers, AnalyticsEventFormat::requestBody(event), RequestTimeout,
                      [](bool delivered) {
                          if (!delivered)
                              qCWarning(lcAnalytics, "Gorvina analytics delivery failed");
                      });
}

QString Analytics::rumCacheDirectory()
{
    // An empty result means there is no cache location; startRUM() then gives up.
    const QString caches = AppPaths::cachesDirectory();
    return caches.isEmpty() ? caches : caches + u"/AlibabaCloudRUM"_s;
}

void Analytics::setInfoDictionary(const InfoDictionary &info)
{
    // Affects later calls only; a library already running keeps the values it was started with.
    state().info = info;
}

void Analytics::setClocks(std::function<QDateTime()> wallClock, std::function<double()> uptime)
{
    state().wallClock = std::move(wallClock);
    state().uptime = std::move(uptime);
}

void Analytics::forgetHistory()
{
    // The chosen library, its running options, the dictionary and the clocks are left as they are.
    AnalyticsState &s = state();
    s.lastFeatureReport.clear();
    s.lastTrackSend.clear();
    s.sessionId.clear();
    s.lastTrackedEvent = {};
}

void GorvinaReportScreenshotUsage(const char *eventName)
{
    if (eventName)
        Analytics::reportFeature(QString::fromUtf8(eventName));
}

} // namespace gorvina
