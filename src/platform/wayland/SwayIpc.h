#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace gorvina {

// sway's IPC socket ($SWAYSOCK), trusted only when it is a socket (not a link) of our own uid and
// the process listening on it runs as our uid too: commands sent there act on our session alone.
class SwayIpc
{
public:
    // The socket sway named for this session; none when it is missing or not ours.
    static std::optional<SwayIpc> fromEnvironment();

    // Runs the commands (one RUN_COMMAND message) and returns sway's JSON answer; none when sway did
    // not answer within the deadline.
    std::optional<QByteArray> runCommand(const QString &command,
                                         std::chrono::milliseconds deadline = std::chrono::milliseconds{
                                             500}) const;

    const QString &path() const { return m_path; }

private:
    explicit SwayIpc(QString path) : m_path(std::move(path)) {}

    QString m_path;
};

} // namespace gorvina
