#include "ToolRunner.h"

#include <QStringList>

// No QCoreApplication here: the JSON and text commands need neither an event loop nor plugins, and
// start faster without; ocr makes its own.
int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return gorvina::runGorvinaTool(arguments);
}
