#include "RelativeTime.h"

#include "Language.h"

#include <QLocale>

#include <cmath>

namespace gorvina {

QString relativeTimeText(const QDateTime &createdAt, const QDateTime &now)
{
    const double elapsed = double(createdAt.msecsTo(now)) / 1000.0;
    if (elapsed < 10)
        return localized(u"Just now"_qs, u"刚刚"_qs);
    const auto seconds = static_cast<qint64>(std::trunc(elapsed));
    if (elapsed < 60)
        return localized(u"%1 sec ago"_qs, u"%1 秒前"_qs).arg(seconds);
    const qint64 minutes = seconds / 60;
    if (minutes <= 59)
        return localized(u"%1 min ago"_qs, u"%1 分钟前"_qs).arg(minutes);
    if (minutes <= 1439)
        return localized(u"%1 hr ago"_qs, u"%1 小时前"_qs).arg(minutes / 60);
    if (minutes <= 10079)
        return localized(u"%1 day(s) ago"_qs, u"%1 天前"_qs).arg(minutes / 1440);
    const bool chinese = usesChinese();
    const QLocale locale(chinese ? u"zh_CN"_qs : u"en_US"_qs);
    return locale.toString(createdAt.toLocalTime().date(), chinese ? u"M月d日"_qs : u"MMM d"_qs);
}

} // namespace gorvina
