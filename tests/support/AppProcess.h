#pragma once

#include "TemporaryHome.h"

#include <QProcess>

#include <memory>
#include <vector>

// The real gorvina binary in a private home: its own XDG folders, preferences and history, on the
// display the test runs on. Output is collected so tests can wait for lines.
class AppProcess
{
public:
    explicit AppProcess(const QString &binary);
    ~AppProcess();

    // Starts a copy with the given arguments; several copies share one home.
    QProcess *start(const QStringList &arguments = {});
    // Waits until `process` has written a line containing `text` (standard output or error).
    static bool waitForOutput(QProcess *process, const QString &text, int timeoutMs = 30000);
    static QString output(QProcess *process);
    QString home() const { return m_home.path(); }
    QString historyFolder() const { return m_home.historyFolder(); }
    QString preferencesFile() const { return m_home.preferencesFile(); }
    QProcessEnvironment environment() const;

private:
    QString m_binary;
    TemporaryHome m_home;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
