#include "SingleInstance.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// The request a requestReceived() emission carried.
SingleInstance::Request requestIn(const QList<QVariant> &emission)
{
    return emission.first().value<SingleInstance::Request>();
}

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_name = u"test.gorvina."_s + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".show"_s;
    }

    void secondClaimHandsOffAndFirstShows()
    {
        SingleInstance first(m_name);
        QCOMPARE(first.claim(), SingleInstance::Role::Primary);
        QSignalSpy requests(&first, &SingleInstance::requestReceived);

        SingleInstance second(m_name);
        QCOMPARE(second.claim(), SingleInstance::Role::HandedOff);
        QVERIFY(requests.wait(2000));
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requestIn(requests.first()), SingleInstance::Request::Show);
    }

    // Each request a second launch can carry reaches the owner as itself, and only once.
    void requestsArriveAsThemselves_data()
    {
        QTest::addColumn<SingleInstance::Request>("request");
        QTest::newRow("show") << SingleInstance::Request::Show;
        QTest::newRow("screenshot") << SingleInstance::Request::Screenshot;
        QTest::newRow("tools") << SingleInstance::Request::Tools;
        QTest::newRow("settings") << SingleInstance::Request::Settings;
    }

    void requestsArriveAsThemselves()
    {
        QFETCH(SingleInstance::Request, request);
        SingleInstance owner(m_name);
        QCOMPARE(owner.claim(), SingleInstance::Role::Primary);
        QSignalSpy requests(&owner, &SingleInstance::requestReceived);

        SingleInstance second(m_name);
        QCOMPARE(second.claim(request), SingleInstance::Role::HandedOff);
        QVERIFY(requests.wait(2000));
        QTest::qWait(100);
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requestIn(requests.first()), request);
    }

    // The abstract namespace leaves nothing behind: once the owner is gone the next claim wins.
    void channelIsFreedWhenOwnerGoes()
    {
        {
            SingleInstance first(m_name);
            QCOMPARE(first.claim(), SingleInstance::Role::Primary);
        }
        SingleInstance next(m_name);
        QCOMPARE(next.claim(), SingleInstance::Role::Primary);
    }

    void onlyAWholeShowLineCounts()
    {
        SingleInstance owner(m_name);
        QCOMPARE(owner.claim(), SingleInstance::Role::Primary);
        QSignalSpy requests(&owner, &SingleInstance::requestReceived);

        QLocalSocket stray;
        stray.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        stray.connectToServer(owner.socketName());
        QVERIFY(stray.waitForConnected(1000));
        stray.write("hello\nshow");
        QVERIFY(stray.waitForBytesWritten(1000));
        QTest::qWait(200);
        QCOMPARE(requests.count(), 0);
        stray.write("\n");
        QVERIFY(stray.waitForBytesWritten(1000));
        QVERIFY(requests.wait(2000));
        QCOMPARE(requestIn(requests.first()), SingleInstance::Request::Show);
    }

private:
    QString m_name;
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
