/*
 * Checks the update lookup from version comparison up to the status menu, with a loopback HTTP
 * server in place of the public service. A test puts the JSON answer into the server, builds an
 * InfoDictionary whose update host points at it, and starts a lookup through UpdateChecker or
 * AppController. Server and client share one thread, so requests are answered only while a test
 * runs the event loop in a wait. The recorded request lines then show whether a lookup was sent.
 */
#include "AppController.h"
#include "Preferences.h"
#include "StatusMenu.h"
#include "TemporaryHome.h"
#include "UpdateChecker.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// A loopback HTTP server that answers every request with one body and keeps the request lines.
class LookupServer : public QObject
{
public:
    LookupServer()
    {
        // No port is given, so the system picks a free one and host() reports it. Without a
        // listening server no lookup could be tested, hence the abort.
        if (!m_server.listen(QHostAddress::LocalHost))
            qFatal("cannot listen on the loopback interface");
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so the loop
            // takes them until none is left.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }

    QString host() const { return u"http://127.0.0.1:%1"_s.arg(m_server.serverPort()); }
    QStringList requests;
    QByteArray body;

private:
    // A request may arrive in pieces. What has come so far is kept in a property of its own
    // socket, so connections do not mix, and nothing is answered until the blank line that ends
    // the headers.
    void answer(QTcpSocket *socket)
    {
        QByteArray received = socket->property("received").toByteArray() + socket->readAll();
        socket->setProperty("received", received);
        if (!received.contains("\r\n\r\n"))
            return;
        requests.append(QString::fromLatin1(received.left(received.indexOf("\r\n"))));
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // The connection closes only after the buffered answer has been written.
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer m_server;
};

InfoDictionary infoFor(const LookupServer &server, const QString &runningVersion)
{
    InfoDictionary info;
    // A new identifier for each call keeps anything stored under it apart from other tests.
    info.identifier = u"test.gorvina."_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    info.name = u"Gorvina"_s;
    info.shortVersion = runningVersion;
    info.updateHost = server.host();
    info.storeIdentifier = u"123456"_s;
    return info;
}

// For "2.0" the body is {"resultCount":1,"results":[{"version":"2.0"}]}.
QByteArray answerWithVersion(const QString &version)
{
    return u"{\"resultCount\":1,\"results\":[{\"version\":\"%1\"}]}"_s.arg(version).toUtf8();
}

} // namespace

class UpdateCheckerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void versionsCompareByTheValueOfTheirNumbers_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("order");
        QTest::newRow("major step") << u"2.0"_s << u"1.9.3"_s << 1;
        QTest::newRow("equal") << u"1.9.3"_s << u"1.9.3"_s << 0;
        // As text "1.10" sorts before "1.9"; as numbers 10 is greater than 9.
        QTest::newRow("two-digit minor is newer") << u"1.10"_s << u"1.9"_s << 1;
        QTest::newRow("older than a two-digit minor") << u"1.9.3"_s << u"1.10"_s << -1;
        QTest::newRow("a longer version is newer") << u"1.9"_s << u"1.9.0"_s << -1;
        // 010 counts as ten, so this row is 10 against 9 again.
        QTest::newRow("leading zeros do not count") << u"1.010"_s << u"1.9"_s << 1;
        QTest::newRow("numbers inside words") << u"1.0b2"_s << u"1.0b10"_s << -1;
    }

    void versionsCompareByTheValueOfTheirNumbers()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, order);
        const int result = UpdateChecker::compareVersions(left, right);
        // Only the sign of the result is fixed, so it is reduced to -1, 0 or 1: a result of 5
        // gives 1 - 0 = 1.
        QCOMPARE((result > 0) - (result < 0), order);
        // Swapping the arguments must turn the order round; for equal versions both sides are
        // false.
        QCOMPARE(UpdateChecker::compareVersions(right, left) > 0, order < 0);
    }

    void theAnswerDecidesWhetherAnUpdateIsAvailable_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("running");
        // Counts updateAvailableChanged. A usable answer announces once even if the value stays
        // false, while an unusable one announces nothing.
        QTest::addColumn<int>("announcements");
        QTest::addColumn<bool>("available");
        QTest::newRow("store 2.0, running 1.9.3") << answerWithVersion(u"2.0"_s) << u"1.9.3"_s << 1 << true;
        QTest::newRow("store 1.9.3, running 1.9.3")
            << answerWithVersion(u"1.9.3"_s) << u"1.9.3"_s << 1 << false;
        QTest::newRow("store 1.9.3, running 1.10")
            << answerWithVersion(u"1.9.3"_s) << u"1.10"_s << 1 << false;
        QTest::newRow("empty results") << QByteArray("{\"results\":[]}") << u"1.0"_s << 0 << false;
        QTest::newRow("version not a string")
            << QByteArray("{\"results\":[{\"version\":2}]}") << u"1.0"_s << 0 << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << u"1.0"_s << 0 << false;
        // The request is still sent here, but with no running version to compare there is nothing
        // to announce.
        QTest::newRow("no running version") << answerWithVersion(u"2.0"_s) << QString() << 0 << false;
    }

    void theAnswerDecidesWhetherAnUpdateIsAvailable()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, running);
        QFETCH(int, announcements);
        QFETCH(bool, available);
        LookupServer server;
        server.body = body;
        UpdateChecker checker(infoFor(server, running));
        QSignalSpy finished(&checker, &UpdateChecker::lookupFinished);
        QSignalSpy changes(&checker, &UpdateChecker::updateAvailableChanged);
        checker.checkAvailableUpdate();
        // lookupFinished has to come for unusable answers too, since every row waits for it.
        QVERIFY(finished.wait(5000));
        QCOMPARE(server.requests, QStringList{u"GET /lookup?id=123456&entity=macSoftware HTTP/1.1"_s});
        QCOMPARE(changes.count(), announcements);
        QCOMPARE(checker.updateAvailable(), available);
    }

    void lookupsAreAtLeastSixHoursApart()
    {
        LookupServer server;
        server.body = answerWithVersion(u"2.0"_s);
        UpdateChecker checker(infoFor(server, u"1.0"_s));
        QDateTime now = QDateTime::currentDateTimeUtc();
        // The clock captures now by reference, so moving the local variable moves the checker's
        // time.
        checker.setClock([&now] { return now; });
        QSignalSpy finished(&checker, &UpdateChecker::lookupFinished);

        checker.checkAvailableUpdate();
        QVERIFY(finished.wait(5000));
        // With six hours, or 21600 seconds, the second call comes at 21599 and must send nothing.
        // One second later the third call is exactly on the limit and is let through.
        now = now.addSecs(UpdateChecker::MinimumInterval.count() - 1);
        checker.checkAvailableUpdate();
        now = now.addSecs(1);
        checker.checkAvailableUpdate();
        QVERIFY(finished.wait(5000));
        QCOMPARE(server.requests.size(), 2);
        QCOMPARE(finished.count(), 2);
    }

    void anUnpublishedBuildNeverAsks()
    {
        LookupServer server;
        InfoDictionary info = infoFor(server, u"1.0"_s);
        info.storeIdentifier = u"0"_s;
        UpdateChecker checker(info);
        QSignalSpy finished(&checker, &UpdateChecker::lookupFinished);
        checker.checkAvailableUpdate();
        // That nothing happens can only be shown for a limited time, here 300 milliseconds.
        QVERIFY(!finished.wait(300));
        QVERIFY(server.requests.isEmpty());
    }

    void theStatusMenuShowsTheUpdateItemWhenNewer()
    {
        // Declared first, so the temporary home exists before the controller is built and outlives
        // it.
        TemporaryHome home(TemporaryHome::SharedPreferences | TemporaryHome::Environment);
        QLocale::setDefault(QLocale(u"en_US"_s));
        LookupServer server;
        server.body = answerWithVersion(u"2.0"_s);
        AppController controller(infoFor(server, u"1.9.3"_s));
        QVERIFY(controller.applicationDidFinishLaunching({}));
        QAction *update = nullptr;
        for (QAction *action : controller.statusMenu()->actions()) {
            // The item is found by its tag, not by its text, which depends on the language.
            if (action->data().toInt() == StatusMenu::TagUpdateAvailable)
                update = action;
        }
        QVERIFY(update);
        QCOMPARE(update->text(), u"Update Available"_s);
        // The launch itself started the lookup, and the item shows once the answer has been
        // handled in the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(update->isVisible(), 5000);
        controller.menuWillOpen();
        QVERIFY(update->isVisible());
        // Opening the menu right after the launch lookup must not send a second request.
        QCOMPARE(server.requests.size(), 1);
    }
};

QTEST_MAIN(UpdateCheckerTest)
#include "tst_updatechecker.moc"
