#include "LoginItem.h"

#include "AppPaths.h"
#include "InfoDictionary.h"
#include "Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSaveFile>

namespace gorvina {

namespace {

// One argument of an Exec line: quoted when it holds a reserved character, with the quoting
// escapes first and the string-value escape of backslashes on top, as desktop entries require.
QString execArgument(const QString &argument)
{
    static const QString reserved = u" \t\n\"'\\><~|&;$*?#()`"_qs;
    QString escaped = argument;
    escaped.replace(u'%', u"%%"_qs);
    const bool quote = std::any_of(escaped.cbegin(), escaped.cend(), [](QChar c) { return reserved.contains(c); });
    if (!quote)
        return escaped;
    QString quoted;
    for (const QChar c : escaped) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'\\', u"\\\\"_qs);
    return u'"' + quoted + u'"';
}

bool saysHidden(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inMainGroup && equals > 0 && line.left(equals).trimmed() == u"Hidden")
            return line.mid(equals + 1).trimmed() == u"true";
    }
    return false;
}

} // namespace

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
    return AppPaths::autostartDirectory() + u'/' + m_identifier + u".desktop"_qs;
}

bool LoginItem::isEnabled() const
{
    return QFile::exists(filePath()) && !saysHidden(filePath());
}

QString LoginItem::desktopEntry() const
{
    return u"[Desktop Entry]\nType=Application\nName="_qs + m_name + u"\nExec="_qs + execArgument(m_executable)
           + u"\nTerminal=false\nX-GNOME-Autostart-enabled=true\n"_qs;
}

bool LoginItem::setEnabled(bool enabled, QString *error) const
{
    const QString path = filePath();
    if (!enabled) {
        QFile file(path);
        if (!file.exists() || file.remove())
            return true;
        *error = file.errorString();
        return false;
    }
    if (!QDir().mkpath(AppPaths::autostartDirectory())) {
        *error = localized(u"The folder %1 cannot be created."_qs, u"无法创建文件夹 %1。"_qs)
                     .arg(AppPaths::autostartDirectory());
        return false;
    }
    QSaveFile file(path);
    const QByteArray bytes = desktopEntry().toUtf8();
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

void toggleLaunchAtLogin(const LoginItem &item)
{
    QString error;
    if (item.setEnabled(!item.isEnabled(), &error))
        return;
    QMessageBox alert(QMessageBox::Warning, QString(),
                      localized(u"Unable to change launch at login"_qs, u"无法更改登录时启动"_qs), QMessageBox::Ok);
    alert.setInformativeText(error);
    alert.raise();
    alert.activateWindow();
    alert.exec();
}

} // namespace gorvina
