#pragma once

#include <QString>

namespace gorvina {

class ClipItem;
class QueuePanel;

// How the clipboard panel hands chosen and deleted entries and its requests to the application.
class QueuePanelDelegate
{
public:
    virtual ~QueuePanelDelegate() = default;

    // Restore the item (its plain-text form when asked) and hide the panel; with `paste`, also paste
    // it into the previous window. When restoring fails: beep and leave the panel open.
    virtual void queuePanelDidChooseItem(QueuePanel &panel, const ClipItem &item, bool paste,
                                         bool plainText) = 0;
    virtual void queuePanelDidDeleteItem(QueuePanel &panel, const ClipItem &item) = 0;
    virtual void queuePanelDidRequestAccessibility(QueuePanel &panel) = 0;
    // The display title of the panel's global shortcut.
    virtual QString queuePanelShortcutTitle(QueuePanel &panel) = 0;
};

// Optional: a delegate that also opens the JSON and text tools implements this too.
class QueuePanelDeveloperToolsDelegate
{
public:
    virtual ~QueuePanelDeveloperToolsDelegate() = default;
    // Hide the panel and open the tools window.
    virtual void queuePanelDidRequestDeveloperTools(QueuePanel &panel) = 0;
};

} // namespace gorvina
