#pragma once

#include <QLocale>
#include <QString>

namespace gorvina {

// The one language rule: Chinese when the locale's region is mainland China, Hong Kong, Macao or
// Taiwan. Asked each time a text is built, so a changed default locale takes effect at once.
bool usesChinese(const QLocale &locale = QLocale());

// Picks the English or Chinese form of a text by the language rule.
inline QString localized(const QString &english, const QString &chinese)
{
    return usesChinese() ? chinese : english;
}

} // namespace gorvina
