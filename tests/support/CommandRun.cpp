/*
 * Runs a program to its end; exitCode stays -1 when it fails to start, times out or crashes.
 */
#include "CommandRun.h"

#include <QProcess>

CommandRun CommandRun::of(const QString &program, const QStringList &arguments,
                          const QProcessEnvironment &environment, const QByteArray &input)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    CommandRun run;
    if (!process.waitForStarted(10000))
        return run;
    process.write(input);
    // Signals end of input; a program reading its input to the end would otherwise wait until the
    // timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.error = process.readAllStandardError();
    return run;
}
