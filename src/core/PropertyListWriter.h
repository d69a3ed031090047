#pragma once

#include "PropertyListTree.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace gorvina::PropertyList {

// The first character of `text` that XML 1.0 cannot carry (most C0 controls, U+FFFE, U+FFFF, a
// lone surrogate), as its code point; none when every character can be written.
std::optional<char32_t> firstUnsupportedCharacter(const QString &text);

// Returns an empty array when the tree holds a value with no property-list form or a string with
// characters XML 1.0 cannot carry.
QByteArray write(const QVariant &root, QString *errorMessage = nullptr);
// Writes atomically: the old file stays in place unless the new one is complete.
bool writeFile(const QString &path, const QVariant &root, QString *errorMessage = nullptr);

} // namespace gorvina::PropertyList
