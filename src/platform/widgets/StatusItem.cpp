/*
 * Wraps Qt's tray icon, which is created by the first install() and reused by later ones. Until
 * then the setters do nothing and the getters return an empty icon or a null menu.
 */
#include "StatusItem.h"

#include "PlatformWidgetsLogging.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

namespace gorvina {

StatusItem::StatusItem(QObject *parent) : QObject(parent) {}

StatusItem::~StatusItem() = default;

void StatusItem::install(const QIcon &icon, const QString &toolTip, QMenu *menu)
{
    if (!m_tray) {
        // Created only once, so a repeated install() neither adds a second icon nor connects the
        // click handler again.
        m_tray = new QSystemTrayIcon(this);
        // A left click on XEmbed hosts only reports activation; open the same menu there too, as the
        // status menu is the only thing the icon offers.
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // Trigger is a plain click. The menu opens at the icon's lower left corner, or at the
            // pointer when the host does not tell where the icon is.
            if (reason == QSystemTrayIcon::Trigger && m_tray->contextMenu())
                m_tray->contextMenu()->popup(m_tray->geometry().isValid() ? m_tray->geometry().bottomLeft()
                                                                          : QCursor::pos());
        });
    }
    m_tray->setIcon(icon);
    m_tray->setToolTip(toolTip);
    // The tray icon does not take ownership of the menu, so the caller has to keep it alive.
    m_tray->setContextMenu(menu);
    // Without UniqueConnection, a second install() with the same menu would make menuAboutToShow
    // fire twice per opening.
    connect(menu, &QMenu::aboutToShow, this, &StatusItem::menuAboutToShow, Qt::UniqueConnection);
    m_tray->show();
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        qCInfo(lcStatusItem, "no system tray host: running without a tray icon (use the shortcut, launch "
                             "again, or --settings for the settings)");
}

void StatusItem::setIcon(const QIcon &icon)
{
    if (m_tray)
        m_tray->setIcon(icon);
}

QIcon StatusItem::icon() const
{
    return m_tray ? m_tray->icon() : QIcon();
}

bool StatusItem::hostAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QMenu *StatusItem::menu() const
{
    return m_tray ? m_tray->contextMenu() : nullptr;
}

} // namespace gorvina
