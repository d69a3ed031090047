#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The history file as "[" record "," record … "]", handled from the records' own encodings so a
// history of thousands of entries is never joined into one buffer of its own size.
namespace gorvina::HistoryFileBytes {

// Whether `bytes` is exactly that file for `records`.
bool equal(const QByteArray &bytes, const QList<QByteArray> &records);

// Writes that file atomically as a private file, in pieces of about 1 MiB: the file device's own
// 16 KiB buffer would cost a system call per 16 KiB. On failure `error` says why.
bool writeAtomically(const QString &path, const QList<QByteArray> &records, QString *error);

} // namespace gorvina::HistoryFileBytes
