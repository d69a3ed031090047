#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <chrono>
#include <functional>

namespace gorvina {

// Sends one HTTP POST and forgets it: no retry, no queue, nothing kept on disk. The answer only
// decides what `finished` is told.
class EventPoster
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    // Called on the thread that posted: true when the server took the request with a status below 300.
    using Completion = std::function<void(bool delivered)>;

    EventPoster() = delete;

    // A redirect counts as a failure rather than being followed: following it would send the body
    // to a host nobody configured.
    static void post(const QUrl &url, const Headers &headers, const QByteArray &body,
                     std::chrono::milliseconds timeout, Completion finished);
};

} // namespace gorvina
