#pragma once

#include "ClipItem.h"
#include "ClipboardStore.h"

#include <QDateTime>

namespace paneltest {

inline gorvina::ClipItem textItem(const QString &text)
{
    gorvina::ClipItem item = gorvina::ClipboardStore::makeItemOfKind(gorvina::ClipItem::Text, gorvina::HashString(text));
    item.setText(text);
    item.setCreatedAt(QDateTime::currentDateTimeUtc());
    return item;
}

inline gorvina::ClipItem imageItem(qint64 width, qint64 height, const QString &file = u"a1b2c.png"_qs)
{
    gorvina::ClipItem item =
        gorvina::ClipboardStore::makeItemOfKind(gorvina::ClipItem::Image, gorvina::HashString(file));
    item.setImageFile(file);
    item.setPixelWidth(width);
    item.setPixelHeight(height);
    return item;
}

inline gorvina::ClipItem fileItem(const QStringList &paths)
{
    gorvina::ClipItem item =
        gorvina::ClipboardStore::makeItemOfKind(gorvina::ClipItem::Files, gorvina::HashString(paths.join(u'\n')));
    item.setFilePaths(paths);
    return item;
}

inline gorvina::ClipItem phraseItem(const QString &name, const QString &text)
{
    gorvina::ClipItem item = textItem(text);
    item.setPhraseName(name);
    return item;
}

} // namespace paneltest
