#include "EventPoster.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace gorvina {

namespace {

// One manager for the whole process, owned by the application object so it goes away before Qt does.
QNetworkAccessManager &network()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

} // namespace

void EventPoster::post(const QUrl &url, const Headers &headers, const QByteArray &body,
                       std::chrono::milliseconds timeout, Completion finished)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply *reply = network().post(request, body);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, finished = std::move(finished)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool delivered = reply->error() == QNetworkReply::NoError && status > 0 && status < 300;
        if (finished)
            finished(delivered);
    });
}

} // namespace gorvina
