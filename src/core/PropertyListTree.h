#pragma once

// XML property lists in the form the standard plist writers produce (tab indents, the PLIST 1.0
// document type), so files stay readable by any plist reader. The reader and the writer share the
// value tree:
//
// array <-> QVariantList, dict <-> QVariantMap, string <-> QString, integer <-> qlonglong (qulonglong
// above the signed range), real <-> double, true/false <-> bool, data <-> QByteArray, date <->
// QDateTime in UTC. Nothing throws: failures give an invalid QVariant or false and a message.
namespace gorvina::PropertyList {

// Deepest nesting of arrays and dicts a document may have; deeper input is refused, not recursed.
inline constexpr int MaximumDepth = 512;

} // namespace gorvina::PropertyList
