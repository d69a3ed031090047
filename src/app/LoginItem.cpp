/*
 * Turns launch at login on and off by handing an identifier, a name and an executable path to the
 * platform's autostart service. The object holds no on/off state of its own: each query asks the
 * service again, so the toggle acts on the service's current answer.
 */
#include "LoginItem.h"

#include "AutostartService.h"
#include "InfoDictionary.h"
#include "Language.h"
#include "Platform.h"

#include <QCoreApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace gorvina {

LoginItem::LoginItem(const QString &identifier, const QString &name, const QString &executable)
    : m_identifier(identifier), m_name(name), m_executable(executable)
{
}

LoginItem LoginItem::forApplication(const InfoDictionary &info)
{
    return LoginItem(info.effectiveIdentifier(), info.name, QCoreApplication::applicationFilePath());
}

QString LoginItem::filePath() const
{
    return platform().autostart().entryPath(m_identifier);
}

bool LoginItem::isEnabled() const
{
    return platform().autostart().isEnabled(m_identifier);
}

bool LoginItem::setEnabled(bool enabled, QString *error) const
{
    return platform().autostart().setEnabled({m_identifier, m_name, m_executable}, enabled, error);
}

void toggleLaunchAtLogin(const LoginItem &item)
{
    QString error;
    // Success stays silent; on failure the text the service put in `error` becomes the alert's
    // detail.
    if (item.setEnabled(!item.isEnabled(), &error))
        return;
    QMessageBox alert(QMessageBox::Warning, QString(),
                      localized(u"Unable to change launch at login"_s, u"无法更改登录时启动"_s),
                      QMessageBox::Ok);
    alert.setInformativeText(error);
    alert.raise();
    alert.activateWindow();
    alert.exec();
}

} // namespace gorvina
