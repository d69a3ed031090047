#pragma once

#include <QString>

namespace gorvina::PrivateFolder {

// The longest path a local socket address holds (sockaddr_un's field less its terminating NUL).
constexpr qsizetype LongestSocketPath = 107;

// Whether `path` is a folder only this user can reach: a real folder (not a link), owned by this
// user, with no access for group or others.
bool isPrivate(const QString &path);

// Where this user's sockets live: $XDG_RUNTIME_DIR when it is private and a socket named with
// `nameLength` characters fits in it, otherwise a private folder of our own in the temporary folder
// (made, or narrowed to 0700 when it is ours and broader). Returns the folder's canonical path; empty,
// with `error` set, when no such folder can be had.
QString forSockets(qsizetype nameLength, QString *error);

} // namespace gorvina::PrivateFolder
