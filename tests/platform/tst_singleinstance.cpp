#include "SingleInstance.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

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
        QSignalSpy shows(&first, &SingleInstance::showRequested);

        SingleInstance second(m_name);
        QCOMPARE(second.claim(), SingleInstance::Role::HandedOff);
        QVERIFY(shows.wait(2000));
        QCOMPARE(shows.count(), 1);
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
        QSignalSpy shows(&owner, &SingleInstance::showRequested);

        QLocalSocket stray;
        stray.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        stray.connectToServer(owner.socketName());
        QVERIFY(stray.waitForConnected(1000));
        stray.write("hello\nshow");
        QVERIFY(stray.waitForBytesWritten(1000));
        QTest::qWait(200);
        QCOMPARE(shows.count(), 0);
        stray.write("\n");
        QVERIFY(stray.waitForBytesWritten(1000));
        QVERIFY(shows.wait(2000));
    }

private:
    QString m_name;
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
