#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// Reads and writes XML property lists in the form the standard plist writers produce (tab indents,
// the PLIST 1.0 document type), so files stay readable by any plist reader.
//
// Value tree: array <-> QVariantList, dict <-> QVariantMap, string <-> QString, integer <-> qlonglong
// (qulonglong above the signed range), real <-> double, true/false <-> bool, data <-> QByteArray,
// date <-> QDateTime in UTC. Nothing throws: failures give an invalid QVariant or false and a message.
namespace gorvina::PropertyList {

// Deepest nesting of arrays and dicts a document may have; deeper input is refused, not recursed.
inline constexpr int MaximumDepth = 512;

QVariant read(const QByteArray &xml, QString *errorMessage = nullptr);
QVariant readFile(const QString &path, QString *errorMessage = nullptr);

// The first character of `text` that XML 1.0 cannot carry (most C0 controls, U+FFFE, U+FFFF, a
// lone surrogate), as its code point; none when every character can be written.
std::optional<char32_t> firstUnsupportedCharacter(const QString &text);

// Returns an empty array when the tree holds a value with no property-list form or a string with
// characters XML 1.0 cannot carry.
QByteArray write(const QVariant &root, QString *errorMessage = nullptr);
// Writes atomically: the old file stays in place unless the new one is complete.
bool writeFile(const QString &path, const QVariant &root, QString *errorMessage = nullptr);

} // namespace gorvina::PropertyList
