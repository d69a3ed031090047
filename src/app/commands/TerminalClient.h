#pragma once

#include "ChannelMessage.h"

#include <QString>
#include <QStringList>

namespace gorvina {

struct TerminalCommand;

// The terminal's side of a command: refuses bad arguments, hands the command to the running copy
// through the launch channel, or with no copy running reads the history files under the history
// folder's lock; prints the answer and returns the exit code. Needs no display and no application
// object, so a command costs little more than the exchange itself.
class TerminalClient
{
public:
    // `channelPrefix` begins the file name of every copy's channel, as for the launch's hand-off.
    TerminalClient(const QString &historyFolder, const QString &channelPrefix);

    // `arguments` are what follows the program's name.
    int run(const QStringList &arguments);

private:
    // The reply of the running copy, or of the files when none runs.
    ChannelReply exchange(const TerminalCommand &command, const ChannelCommand &request) const;
    // With no copy running: list and get from the files, a refusal for the rest.
    ChannelReply fromFiles(const TerminalCommand &command) const;

    QString m_historyFolder;
    QString m_channelPrefix;
};

} // namespace gorvina
