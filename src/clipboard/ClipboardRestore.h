#pragma once

#include "ClipItem.h"

#include <limits>

class QMimeData;

namespace gorvina {

class ClipboardStore;
class Pasteboard;

// Puts entries back on the general pasteboard and remembers that change as its own, so the
// next poll does not record it again.
class ClipboardRestore
{
public:
    ClipboardRestore(ClipboardStore &store, Pasteboard &pasteboard);

    // Writes the entry: a text with its rich forms as one item (only the plain text when
    // `plainText`), an image as PNG, a file list as URI lists with its paths as the text. A
    // history entry becomes the newest.
    // False when the entry has nothing to write or the pasteboard refused it.
    bool restoreItem(const ClipItem &item, bool plainText);
    // Puts the entry on the PRIMARY selection as well, for the terminals that paste from there; the
    // history does not change. False as restoreItem, or where there is no such selection.
    bool restoreSelection(const ClipItem &item, bool plainText);
    // Writes the string as plain text; false for an empty string or a refused write.
    bool copyPlainText(const QString &text);
    Pasteboard &restorePasteboard() const { return m_pasteboard; }
    // The pasteboard change count of the last write made here (none yet: the largest count, which
    // the pasteboard never reaches), so polling can tell that change from the user's copies.
    qint64 suppressedChangeCount() const { return m_suppressedChangeCount; }

private:
    // What the pasteboard gets for the entry (the caller takes it); none when it has nothing to write.
    QMimeData *contentOf(const ClipItem &item, bool plainText) const;
    bool finishWrite(bool written);

    ClipboardStore &m_store;
    Pasteboard &m_pasteboard;
    qint64 m_suppressedChangeCount = std::numeric_limits<qint64>::max();
};

} // namespace gorvina
