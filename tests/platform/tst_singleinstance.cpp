#include "NegativeCheck.h"
#include "SingleInstance.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

#include <array>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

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

    // Each request a second launch can carry reaches the owner as its own signal, and only that one.
    void requestsArriveAsTheirOwnSignal_data()
    {
        QTest::addColumn<SingleInstance::Request>("request");
        QTest::addColumn<int>("expected");
        QTest::newRow("show") << SingleInstance::Request::Show << 0;
        QTest::newRow("screenshot") << SingleInstance::Request::Screenshot << 1;
        QTest::newRow("tools") << SingleInstance::Request::Tools << 2;
        QTest::newRow("settings") << SingleInstance::Request::Settings << 3;
    }

    void requestsArriveAsTheirOwnSignal()
    {
        QFETCH(SingleInstance::Request, request);
        QFETCH(int, expected);
        SingleInstance owner(m_name);
        QCOMPARE(owner.claim(), SingleInstance::Role::Primary);
        QSignalSpy shows(&owner, &SingleInstance::showRequested);
        QSignalSpy screenshots(&owner, &SingleInstance::screenshotRequested);
        QSignalSpy tools(&owner, &SingleInstance::toolsRequested);
        QSignalSpy settings(&owner, &SingleInstance::settingsRequested);
        const std::array<QSignalSpy *, 4> spies{&shows, &screenshots, &tools, &settings};

        SingleInstance second(m_name);
        QCOMPARE(second.claim(request), SingleInstance::Role::HandedOff);
        QVERIFY(spies[static_cast<size_t>(expected)]->wait(2000));
        waitBeforeNegativeCheck(100ms);
        for (size_t i = 0; i < spies.size(); ++i)
            QCOMPARE(spies[i]->count(), i == static_cast<size_t>(expected) ? 1 : 0);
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
        waitBeforeNegativeCheck(200ms);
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
