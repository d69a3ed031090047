#pragma once

#include "ChannelMessage.h"
#include "ClipItem.h"
#include "TerminalCommand.h"

#include <QObject>

#include <functional>

namespace gorvina {

class ClipboardController;
class ClipboardStore;

// The running copy's side of the terminal commands. Reading is the store's; every change goes the
// way the panel's own does: a copy or paste through the clipboard controller's choice of an entry,
// a new text as a capture the store records, deletions through the store.
class TerminalCommandService : public QObject
{
    Q_OBJECT
public:
    using ToolSwitch = std::function<bool(int action)>;

    TerminalCommandService(ClipboardStore &store, ClipboardController &clipboard, ToolSwitch toolIsEnabled,
                           QObject *parent = nullptr);

    // Serves one command; `answer` is called once, before this returns.
    void serve(const ChannelCommand &command, const std::function<void(const ChannelReply &)> &answer);

private:
    ChannelReply history(const HistoryCommand &command, const QByteArray &input);
    ChannelReply restore(const HistoryCommand &command, const QList<ClipItem> &entries);
    ChannelReply add(const HistoryCommand &command, const QByteArray &input);
    ChannelReply remove(const HistoryCommand &command, const QList<ClipItem> &entries);
    ChannelReply clear(const HistoryCommand &command);
    ChannelReply screenshot(const ScreenshotCommand &command);

    ClipboardStore &m_store;
    ClipboardController &m_clipboard;
    ToolSwitch m_toolIsEnabled;
};

} // namespace gorvina
