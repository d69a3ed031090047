#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of a program to its end, with what it printed kept apart: for commands whose standard
// output is their result (gorvina history get, gorvina screenshot --output -).
struct CommandRun
{
    int exitCode = -1;
    QByteArray output;
    QByteArray error;

    // Runs `program` with `arguments` in `environment`, `input` on its standard input; a run that
    // does not end within 30 s is killed and has exit code -1.
    static CommandRun of(const QString &program, const QStringList &arguments,
                         const QProcessEnvironment &environment, const QByteArray &input = {});
    // Standard error as text, for failure messages.
    QString errorText() const { return QString::fromUtf8(error); }
};
