#pragma once

#include "ChannelMessage.h"
#include "ClipItem.h"

#include <QList>
#include <QString>

#include <variant>

namespace gorvina {

// The history or the phrases as the files in the history folder hold them, for reading with no copy
// running. Only reads: what cannot be understood is reported, never repaired or kept aside (that is
// the running copy's work), and no link is followed where one of the files belongs.
namespace StoredHistory {

// The entries, newest first, or the failure to print.
std::variant<QList<ClipItem>, ChannelReply> read(const QString &historyFolder, bool phrases);

// Where the pictures are; empty when that folder is a link, whose pictures are then not read.
QString imagesFolder(const QString &historyFolder);

} // namespace StoredHistory

} // namespace gorvina
