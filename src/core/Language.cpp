#include "Language.h"

namespace gorvina {

bool usesChinese(const QLocale &locale)
{
    // AnyTerritory is what QLocale reports for a locale named without a region ("zh", "C").
    switch (locale.territory()) {
    case QLocale::China:
    case QLocale::HongKong:
    case QLocale::Macao:
    case QLocale::Taiwan:
        return true;
    default:
        return false;
    }
}

} // namespace gorvina
