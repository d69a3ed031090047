/*
 * Words the age of an entry, from coarse steps for the first week to a plain date after that, in
 * the panel's language.
 */
#include "RelativeTime.h"

#include "Language.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gorvina {

QString relativeTimeText(const QDateTime &createdAt, const QDateTime &now)
{
    const double elapsed = double(createdAt.msecsTo(now)) / 1000.0;
    // Also catches a negative age, when `createdAt` lies after `now`.
    if (elapsed < 10)
        return localized(u"Just now"_s, u"刚刚"_s);
    const auto seconds = static_cast<qint64>(std::trunc(elapsed));
    if (elapsed < 60)
        return localized(u"%1 sec ago"_s, u"%1 秒前"_s).arg(seconds);
    // Whole units are rounded down: 119.9 seconds become 119, then 1 minute.
    const qint64 minutes = seconds / 60;
    if (minutes <= 59)
        return localized(u"%1 min ago"_s, u"%1 分钟前"_s).arg(minutes);
    if (minutes <= 1439)
        return localized(u"%1 hr ago"_s, u"%1 小时前"_s).arg(minutes / 60);
    // 10079 minutes is one short of seven days and gives 6; from 10080 on, the date is shown.
    if (minutes <= 10079)
        return localized(u"%1 day(s) ago"_s, u"%1 天前"_s).arg(minutes / 1440);
    const bool chinese = usesChinese();
    const QLocale locale(chinese ? u"zh_CN"_s : u"en_US"_s);
    return locale.toString(createdAt.toLocalTime().date(), chinese ? u"M月d日"_s : u"MMM d"_s);
}

} // namespace gorvina
