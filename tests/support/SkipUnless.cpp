/*
 * Turns an unmet requirement into a reason text; an empty array means the test can run.
 */
#include "SkipUnless.h"

#include <QGuiApplication>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QByteArray missingProgramReason(const QStringList &programs)
{
    for (const QString &program : programs) {
        // Stops at the first missing program, leaving later ones unreported.
        if (QStandardPaths::findExecutable(program).isEmpty())
            return program.toUtf8() + " is not installed";
    }
    return {};
}

QByteArray noXServerReason()
{
    return QGuiApplication::platformName() == u"xcb"_s ? QByteArray() : QByteArray("needs an X server");
}
