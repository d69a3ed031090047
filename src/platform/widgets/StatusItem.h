#pragma once

#include <QIcon>
#include <QObject>

class QMenu;
class QSystemTrayIcon;

namespace gorvina {

// The tray icon. Works with any StatusNotifierItem or XEmbed tray host; without a host the program
// keeps running (shortcuts, second launch) and says so once on the log.
class StatusItem : public QObject
{
    Q_OBJECT
public:
    explicit StatusItem(QObject *parent = nullptr);
    ~StatusItem() override;

    void install(const QIcon &icon, const QString &toolTip, QMenu *menu);
    void setIcon(const QIcon &icon);
    QIcon icon() const;
    bool hostAvailable() const;
    QMenu *menu() const;

Q_SIGNALS:
    // Emitted right before the menu is shown, whichever way the host opens it.
    void menuAboutToShow();

private:
    QSystemTrayIcon *m_tray = nullptr;
};

} // namespace gorvina
