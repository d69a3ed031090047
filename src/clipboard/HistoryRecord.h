#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace gorvina {

class ClipItem;

// The compact JSON record of a history item, written directly as UTF-8. The history file holds
// thousands of these and is rewritten after every copy, so this skips building a JSON object tree;
// it carries the same fields as ClipboardStore::jsonFromItem.
QByteArray encodeHistoryRecord(const ClipItem &item);

// Appends `text` as a JSON string. Lone surrogates are written as \u escapes so a text that has no
// UTF-8 form still comes back unchanged.
void appendJsonString(QByteArray &out, QStringView text);

// The internet date-time form in UTC without fractional seconds: 2024-05-01T08:30:00Z.
QString internetDateString(const QDateTime &when);
void appendInternetDate(QByteArray &out, const QDateTime &when);
// Reads that form, also with a ±hh:mm offset; an invalid QDateTime when it does not parse.
QDateTime parseInternetDate(QStringView text);

} // namespace gorvina
