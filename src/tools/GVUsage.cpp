/*
 * Logs usage events at info level, below the category's default warning threshold.
 */
#include "GVUsage.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUsage, "gorvina.usage", QtWarningMsg)

namespace gorvina {

void GVReportUsage(const QString &event)
{
    qCInfo(lcUsage, "usage event %s", qPrintable(event));
}

} // namespace gorvina
