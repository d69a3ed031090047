#pragma once

#include "ClipItem.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <optional>

// The record of one history entry or phrase, the same in "history.json" and "phrases.plist".
namespace gorvina {

// A bare file name (no folder in it) of at least 5 characters ending in ".png" (case-sensitive).
bool IsImageFilename(const QString &name);

// The record of an item. An item without an ID or a time gets a fresh UUID or the current time.
QJsonObject jsonFromItem(const ClipItem &item);
// The item of a record; none unless it is an object whose "id" and "contentHash" are strings.
// Fields of the wrong type, rich forms that are not Base64 or are too large, and image names with
// a folder in them are left out one by one; a missing or unreadable "createdAt" is now.
std::optional<ClipItem> itemFromJSON(const QJsonValue &record);

// The compact JSON text of jsonFromItem, written directly as UTF-8. The history file holds
// thousands of records and is rewritten after every copy, so this skips building a JSON object tree.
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
