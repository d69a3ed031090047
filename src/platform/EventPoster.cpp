/*
 * Posts a body through the shared network manager and reduces the reply to one delivered flag for
 * the optional callback.
 */
#include "EventPoster.h"

#include "NetworkAccess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace gorvina {

void EventPoster::post(const QUrl &url, const Headers &headers, const QByteArray &body,
                       std::chrono::milliseconds timeout, Completion finished)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    // Under the manual policy a 302 arrives as a finished reply, so the status check in the
    // handler is what turns it into a failure.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply *reply = sharedNetworkAccess().post(request, body);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, finished = std::move(finished)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A reply without an HTTP status converts to 0, which the lower bound counts as
        // undelivered.
        const bool delivered = reply->error() == QNetworkReply::NoError && status > 0 && status < 300;
        if (finished)
            finished(delivered);
    });
}

} // namespace gorvina
