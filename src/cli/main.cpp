#include "ToolRunner.h"

#include <QStringList>

// No QCoreApplication: the tool needs neither an event loop nor plugins, and starts faster without.
int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return gorvina::runGorvinaTool(arguments);
}
