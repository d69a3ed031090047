#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QObject;

namespace gorvina {

// Fetches one URL with HTTP GET: no retry and nothing kept on disk.
class HttpFetch
{
public:
    // The body of an answer without error, else nothing and the reason.
    using Completion = std::function<void(const std::optional<QByteArray> &body, const QString &error)>;

    HttpFetch() = delete;

    // `finished` runs on the calling thread, and not at all once `context` is gone.
    static void get(const QUrl &url, std::chrono::milliseconds timeout, const QObject *context,
                    Completion finished);
};

} // namespace gorvina
