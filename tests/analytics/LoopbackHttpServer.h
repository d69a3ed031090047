#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>

// A small HTTP/1.1 server on 127.0.0.1 that records every request it receives and answers each
// the same way: with a status, by closing the connection, or not at all.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    enum class Answer { Status, Close, Silence };

    struct Request
    {
        QByteArray method;
        QByteArray path;
        // Header names in lower case.
        QHash<QByteArray, QByteArray> headers;
        QByteArray body;
    };

    // Listens on `port`, or on a free one when it is 0.
    explicit LoopbackHttpServer(quint16 port = 0, QObject *parent = nullptr);

    bool isListening() const { return m_server.isListening(); }
    QUrl baseUrl() const;
    void answerWith(Answer answer, int status = 200);

    const QList<Request> &requests() const { return m_requests; }
    // Connections opened, including those that never completed a request.
    int connections() const { return m_connections; }

Q_SIGNALS:
    void requestReceived();

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QList<Request> m_requests;
    Answer m_answer = Answer::Status;
    int m_status = 200;
    int m_connections = 0;
};
