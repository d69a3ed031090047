/*
 * Starts a GET on the shared network manager and hands the whole body, or the error text, to the
 * callback when the reply finishes.
 */
#include "HttpFetch.h"

#include "NetworkAccess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace gorvina {

void HttpFetch::get(const QUrl &url, std::chrono::milliseconds timeout, const QObject *context,
                    Completion finished)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    QNetworkReply *reply = sharedNetworkAccess().get(request);
    // Tied to the reply rather than to the context, so the reply is freed even when the context is
    // gone. deleteLater() waits for the event loop, so the handler connected next can still read
    // the body.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply] { reply->deleteLater(); });
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, finished = std::move(finished)] {
        if (reply->error() == QNetworkReply::NoError)
            finished(reply->readAll(), QString());
        else
            finished(std::nullopt, reply->errorString());
    });
}

} // namespace gorvina
