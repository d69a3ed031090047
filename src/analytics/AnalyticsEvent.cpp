/*
 * Turns an app key, a time and facts about the machine into the texts an event-service request is
 * made of. No results are kept between calls; currentSystemProperties fills the structure that
 * requestBody later writes out as "systemProps".
 */
#include "AnalyticsEvent.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>

using namespace Qt::StringLiterals;

namespace gorvina::AnalyticsEventFormat {

std::optional<QString> regionOfAppKey(const QString &appKey)
{
    const QStringList parts = appKey.split(u'-');
    // "A-EU-12" yields "EU", while "A-EU" and "A-EU-1-2" are refused. "A--12" yields an empty
    // region, which the caller has to handle.
    if (parts.size() != 3)
        return std::nullopt;
    return parts.at(1);
}

QString sessionIdentifier(const QDateTime &now, quint32 random)
{
    const double seconds = static_cast<double>(now.toMSecsSinceEpoch()) / 1000.0;
    // At 1,700,000,000.5 s the base is 170000000050000000, and a `random` of 7 makes the text
    // "170000000050000007".
    const auto base = static_cast<quint64>(seconds * 100'000'000.0);
    return QString::number(base + random);
}

QString osVersionFromKernelRelease(const QString &release)
{
    static const QRegularExpression leadingNumbers(u"^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"_s);
    const QRegularExpressionMatch match = leadingNumbers.match(release);
    auto part = [&match](int index) {
        const QString digits = match.captured(index);
        // A group that took no part in the match is captured as empty. Going through a number
        // drops leading zeros, so "5.04-rc" becomes "5.4.0"; a release without leading digits
        // becomes "0.0.0".
        return digits.isEmpty() ? u"0"_s : QString::number(digits.toLongLong());
    };
    return u"%1.%2.%3"_s.arg(part(1), part(2), part(3));
}

AnalyticsSystemProperties currentSystemProperties(bool releaseBuild, const QString &appVersion,
                                                  const QString &appBuildNumber)
{
    AnalyticsSystemProperties p;
    p.releaseBuild = releaseBuild;
    p.osName = u"Linux"_s;
    p.osVersion = osVersionFromKernelRelease(QSysInfo::kernelVersion());
    p.deviceModel = u"PC"_s;
    p.locale = QLocale().name();
    p.appVersion = appVersion;
    p.appBuildNumber = appBuildNumber;
    return p;
}

QByteArray requestBody(const AnalyticsEvent &event)
{
    const AnalyticsSystemProperties &s = event.system;
    const QJsonObject systemProps{
        {u"isDebug"_s, s.releaseBuild ? 0 : 1},
        {u"osName"_s, s.osName},
        {u"osVersion"_s, s.osVersion},
        {u"deviceModel"_s, s.deviceModel},
        {u"locale"_s, s.locale},
        {u"appVersion"_s, s.appVersion},
        {u"appBuildNumber"_s, s.appBuildNumber},
        {u"sdkVersion"_s, QString::fromLatin1(SdkVersion)},
    };
    const QJsonObject object{
        {u"timestamp"_s, event.timestamp.toUTC().toString(Qt::ISODateWithMs)},
        {u"sessionId"_s, event.sessionId},
        {u"eventName"_s, event.eventName},
        {u"props"_s, QJsonObject()},
        {u"systemProps"_s, systemProps},
    };
    return QJsonDocument(QJsonArray{object}).toJson(QJsonDocument::Compact);
}

} // namespace gorvina::AnalyticsEventFormat
