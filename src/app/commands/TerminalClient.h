#pragma once

#include "ChannelMessage.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace gorvina {

struct ScreenshotCommand;
struct TerminalCommand;

// The terminal's side of a command: refuses bad arguments, hands the command to the running copy
// through the launch channel, or with no copy running reads the history files under the history
// folder's lock; prints the answer and returns the exit code. Needs no display and no application
// object, so a command costs little more than the exchange itself.
class TerminalClient
{
public:
    // `channelPrefix` begins the file name of every copy's channel, as for the launch's hand-off;
    // `screenshotToolEnabled` reads the settings' switch, for a screenshot taken with no copy running.
    TerminalClient(const QString &historyFolder, const QString &channelPrefix,
                   std::function<bool()> screenshotToolEnabled);

    // `arguments` are what follows the program's name.
    int run(const QStringList &arguments);

private:
    // The reply of the running copy, or of the files when none runs.
    ChannelReply exchange(const TerminalCommand &command, const ChannelCommand &request) const;
    // With no copy running: list and get from the files, a screenshot taken here, a refusal for the
    // rest.
    ChannelReply withoutCopy(const TerminalCommand &command) const;
    ChannelReply screenshotHere(const ScreenshotCommand &command) const;

    QString m_historyFolder;
    QString m_channelPrefix;
    std::function<bool()> m_screenshotToolEnabled;
};

} // namespace gorvina
