/*
 * Declares the entry points that turn property-list XML, from memory or a file, into a value tree.
 */
#pragma once

#include "PropertyListTree.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace gorvina::PropertyList {

QVariant read(const QByteArray &xml, QString *errorMessage = nullptr);
QVariant readFile(const QString &path, QString *errorMessage = nullptr);

} // namespace gorvina::PropertyList
