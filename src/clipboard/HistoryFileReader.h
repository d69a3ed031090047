#pragma once

#include "ClipItem.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace gorvina {

// One record of the history file: its item and, where the file holds exactly the bytes the item
// encodes to, those bytes (null otherwise), so loading and the first save encode nothing again.
struct HistoryFileRecord
{
    ClipItem item;
    QByteArray encoding;
};

// The records of "history.json" that give an item (see itemFromJSON), in file order; none when the
// file is not a JSON array. A file in the writer's own form is read straight into items; any other
// form is read as a JSON document.
std::optional<QList<HistoryFileRecord>> readHistoryFile(const QByteArray &bytes);

} // namespace gorvina
