#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace gorvina {

// Facts of the running program that travel with every event-service event.
struct AnalyticsSystemProperties
{
    bool releaseBuild = false;
    QString osName;
    QString osVersion;
    QString deviceModel;
    QString locale;
    QString appVersion;
    QString appBuildNumber;
};

// One event of the event service.
struct AnalyticsEvent
{
    QDateTime timestamp;
    QString sessionId;
    QString eventName;
    AnalyticsSystemProperties system;
};

namespace AnalyticsEventFormat {

// Identifies this client to the event service.
inline constexpr auto SdkVersion = "gorvina-qt@1";

// The region named by an app key "A-<region>-<id>": exactly three parts around two hyphens.
std::optional<QString> regionOfAppKey(const QString &appKey);

// The decimal text of (seconds since 1970 × 10^8, truncated) + `random`, `random` below 10^8.
QString sessionIdentifier(const QDateTime &now, quint32 random);

// "major.minor.patch" from a kernel release such as "6.1.0-18-amd64"; missing parts are 0.
QString osVersionFromKernelRelease(const QString &release);

// The system properties of this process on Linux.
AnalyticsSystemProperties currentSystemProperties(bool releaseBuild, const QString &appVersion,
                                                  const QString &appBuildNumber);

// The request body: a compact JSON array holding the one event.
QByteArray requestBody(const AnalyticsEvent &event);

} // namespace AnalyticsEventFormat

} // namespace gorvina
