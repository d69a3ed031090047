/*
 * Accepts connections on the loopback address, gathers a request from its socket, records it and
 * gives the configured answer. Each arrival of data runs serve again until the request is
 * complete. The answer is looked up at that moment, so answerWith also affects connections that
 * are already open.
 */
#include "LoopbackHttpServer.h"

#include <QTcpSocket>

using namespace Qt::StringLiterals;

LoopbackHttpServer::LoopbackHttpServer(quint16 port, QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++m_connections;
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
    m_server.listen(QHostAddress::LocalHost, port);
}

QUrl LoopbackHttpServer::baseUrl() const
{
    return QUrl(u"http://127.0.0.1:%1"_s.arg(m_server.serverPort()));
}

void LoopbackHttpServer::answerWith(Answer answer, int status)
{
    m_answer = answer;
    m_status = status;
}

void LoopbackHttpServer::serve(QTcpSocket *socket)
{
    // The whole request is gathered in the socket's buffer, then read at once.
    const QByteArray pending = socket->peek(socket->bytesAvailable());
    const qsizetype headerEnd = pending.indexOf("\r\n\r\n");
    // Nothing has been consumed yet, so the bytes stay in the buffer for the next readyRead.
    if (headerEnd < 0)
        return;
    Request request;
    const QList<QByteArray> lines = pending.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    // A missing length counts as 0. With the blank line found at byte 100 and a length of 20, the
    // request is complete at 124 bytes.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (pending.size() < headerEnd + 4 + length)
        return;
    request.body = pending.mid(headerEnd + 4, length);
    socket->read(headerEnd + 4 + length);
    m_requests.append(request);

    switch (m_answer) {
    case Answer::Status: {
        // A redirect gets a target, so a client that follows it shows up as a further request.
        const QByteArray location = m_status >= 300 && m_status < 400 ? "Location: /elsewhere\r\n" : "";
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " Answer\r\n" + location +
                      "Content-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        break;
    }
    case Answer::Close:
        socket->abort();
        break;
    case Answer::Silence:
        break;
    }
    // Emitted last, so a receiver already finds the request in the list.
    Q_EMIT requestReceived();
}
