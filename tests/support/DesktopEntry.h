#pragma once

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

// The groups of a desktop entry file, each a map of key to raw value, enough for tests to read what
// a launcher reads.
using DesktopEntryGroups = QMap<QString, QMap<QString, QString>>;

inline DesktopEntryGroups readDesktopEntry(const QString &path)
{
    DesktopEntryGroups groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return groups;
    QString group;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
        } else if (!line.startsWith(u'#') && line.contains(u'=')) {
            const qsizetype equals = line.indexOf(u'=');
            groups[group][line.left(equals).trimmed()] = line.mid(equals + 1).trimmed();
        }
    }
    return groups;
}

// The actions a launcher offers beside the program itself: their group names and Exec lines.
inline QMap<QString, QString> desktopActionCommands(const DesktopEntryGroups &groups)
{
    using namespace Qt::StringLiterals;
    QMap<QString, QString> commands;
    const QStringList actions =
        groups.value(u"Desktop Entry"_s).value(u"Actions"_s).split(u';', Qt::SkipEmptyParts);
    for (const QString &action : actions)
        commands[action] = groups.value(u"Desktop Action "_s + action).value(u"Exec"_s);
    return commands;
}
