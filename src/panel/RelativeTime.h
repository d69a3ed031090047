#pragma once

#include <QDateTime>
#include <QString>

namespace gorvina {

// "Just now", "5 sec ago" … "3 day(s) ago", then the month and day, in the current language.
QString relativeTimeText(const QDateTime &createdAt, const QDateTime &now);

} // namespace gorvina
