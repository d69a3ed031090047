#pragma once

#include "AboutBox.h"
#include "InfoDictionary.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QAction;
class QIcon;
class QMenu;

namespace gorvina {

class StatusItem;

// What the status menu shows as it opens.
struct StatusMenuState
{
    bool clipboardEnabled = false;
    bool screenshotEnabled = false;
    bool developerToolsEnabled = false;
    // The titles of the registered hot keys; empty where a tool has none.
    QString clipboardShortcut;
    QString screenshotShortcut;
    bool updateAvailable = false;
    // Auto-paste works, so the accessibility item stays hidden.
    bool pasteEventsTrusted = false;
};

// The tray icon and the menu it opens. The menu says which item was chosen and the controller acts
// on it; only About and Quit are served here.
class StatusMenu : public QObject
{
    Q_OBJECT
public:
    // The items' tags, kept in their data.
    enum Tag {
        TagAccessibility = 4,
        TagOpenClipboard = 10,
        TagCaptureScreenshot = 11,
        TagUpdateAvailable = 12,
        TagFormatJSON = 100,
        TagCompareJSON = 101,
        TagCompareText = 102
    };

    // Builds the menu and puts the icon in the tray.
    explicit StatusMenu(const InfoDictionary &info, QObject *parent = nullptr);
    ~StatusMenu() override;

    QMenu *menu() const { return m_menu.get(); }
    void refresh(const StatusMenuState &state);
    void setUpdateAvailable(bool available);

Q_SIGNALS:
    // Right before the menu shows, whichever way the tray host opens it.
    void aboutToOpen();
    void openClipboardChosen();
    void captureScreenshotChosen();
    // `mode` is the tools window's mode: format JSON, compare JSON, compare text.
    void developerToolChosen(int mode);
    void settingsChosen();
    void updateChosen();
    void accessibilityChosen();

private:
    // The icon in the variant that stands out on the desktop's panel.
    QIcon icon() const;
    void refreshIcon();

    QString m_identifier;
    AboutBox m_about;
    std::unique_ptr<QMenu> m_menu;
    QAction *m_openClipboard = nullptr;
    QAction *m_captureScreenshot = nullptr;
    QList<QAction *> m_developerTools;
    QAction *m_update = nullptr;
    QAction *m_accessibility = nullptr;
    StatusItem *m_statusItem = nullptr;
};

} // namespace gorvina
