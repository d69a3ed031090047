#pragma once

#include "ChannelMessage.h"
#include "ClipItem.h"
#include "TerminalCommand.h"

#include <QList>

#include <variant>

namespace gorvina {

// What the history commands print, the same whether the running copy answers or the files are read
// with no copy running. Every text is UTF-8.
namespace HistoryOutput {

// The entry `reference` names in `entries`, or the refusal (exit code 2) when there is none.
std::variant<qsizetype, ChannelReply> find(const QList<ClipItem> &entries, const EntryReference &reference);

// list: newest first, one line each, as tab-separated index, kind and a one-line preview, or with
// `json` one JSON object per line.
ChannelReply list(const QList<ClipItem> &entries, const HistoryCommand &command);

// get: the entry's text, its PNG read from `imagesFolder`, or its file paths one per line; a picture
// without --type, or a type the entry lacks, is refused naming the types it has.
ChannelReply get(const QList<ClipItem> &entries, const HistoryCommand &command, const QString &imagesFolder);

} // namespace HistoryOutput

} // namespace gorvina
