#include "ProcessStartTime.h"

#include <QByteArray>
#include <QFile>
#include <QList>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// Fields after the command name, which comes in parentheses and may itself hold spaces and
// parentheses: the state is field 3, so the start time (field 22) is the 20th of them.
constexpr qsizetype kStartTimeAfterName = 19;

} // namespace

quint64 processStartTime(qint64 processIdentifier)
{
    if (processIdentifier <= 0)
        return 0;
    QFile stat(u"/proc/%1/stat"_s.arg(processIdentifier));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readLine();
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
    if (fields.size() <= kStartTimeAfterName)
        return 0;
    bool ok = false;
    const quint64 ticks = fields.at(kStartTimeAfterName).toULongLong(&ok);
    return ok ? ticks : 0;
}

} // namespace gorvina
