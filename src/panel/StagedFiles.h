#pragma once

#include "ClipItem.h"

#include <QList>
#include <QStringList>

namespace gorvina {

// The File Shelf's entries: files the user set aside to drag out again later. Only references to
// paths, kept in memory in staging order; nothing is copied, moved or written to disk.
class StagedFiles
{
public:
    struct StageResult
    {
        // At least one path was absolute and existed, also when it was on the shelf already.
        bool accepted = false;
        bool grew = false;
    };

    const QList<ClipItem> &items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }

    // Adds an entry per existing absolute path (after expanding "~" and removing "." and ".."
    // components) that is not on the shelf yet.
    StageResult stage(const QStringList &paths);
    // Removes the entry that is this very item; false when it is not on the shelf.
    bool remove(const ClipItem &item);

    static QString standardizedPath(const QString &path);

private:
    bool contains(const QString &path) const;

    QList<ClipItem> m_items;
};

} // namespace gorvina
