#pragma once

#include "InfoDictionary.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>

namespace gorvina {

// Optional usage statistics: feature events for the crash and usage reporting library, three coarse
// events for the event service. Both stay off without their keys in the information dictionary and
// while the user has switched statistics off ("AnalyticsDisabled", read afresh by every operation).
// Everything runs on the GUI thread; the state lives for the whole process.
class Analytics
{
public:
    Analytics() = delete;

    static constexpr std::chrono::seconds FeatureThrottle{60};
    static constexpr std::chrono::seconds TrackInterval{3600};
    static constexpr std::chrono::seconds SessionTimeout{3600};
    static constexpr std::chrono::seconds RequestTimeout{15};

    // Starts the reporting library (at launch, and when statistics are switched on).
    static void startRUM();
    // Closes it (at the end, and when statistics are switched off).
    static void stopRUM();
    static bool rumIsRunning();
    // The lifecycle event of the launch.
    static void reportLaunchToRUM();
    // One feature event ("clipboard_panel_opened", ...) for the reporting library; unknown names are ignored.
    static void reportFeature(const QString &name);
    // One event-service event ("app_started", "queue_opened", "paste_requested"), at most once an hour each.
    static void track(const QString &name);

    // The cache folder the reporting library is given.
    static QString rumCacheDirectory();

    // The build's information dictionary unless replaced (tests use their own keys and hosts).
    static void setInfoDictionary(const InfoDictionary &info);
    // The wall clock of the hourly limits and sessions, and the system uptime in seconds of the
    // feature throttle; the system's own unless replaced.
    static void setClocks(std::function<QDateTime()> wallClock, std::function<double()> uptime);
    // Forgets the throttles and the session, as a new process would.
    static void forgetHistory();
};

} // namespace gorvina
