// The launch without a display: the command line, the hand-off to a copy already running and the
// history folder's lock, with channels that meet in memory and a real lock in a temporary folder.
#include "CommandLine.h"
#include "HistoryFolderLock.h"
#include "InMemoryLaunchChannel.h"
#include "LaunchHandOff.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace Qt::StringLiterals;

using namespace gorvina;

using Request = LaunchChannel::Request;

namespace {

// Every copy's channel name begins so, whichever user and runtime folder it runs with.
const QString kPrefix = u"test.gorvina.show."_s;
const QString kOwnChannel = kPrefix + u"1000"_s;

Request requestIn(const QList<QVariant> &emission)
{
    return emission.first().value<Request>();
}

} // namespace

class LaunchHandOffTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(u"en_US"_s)); }

    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_folder = m_home->filePath(u"DidoZidad"_s);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<std::optional<Request>>("request");
        QTest::newRow("no switch") << QStringList{u"gorvina"_s} << std::optional<Request>();
        QTest::newRow("show") << QStringList{u"gorvina"_s, u"--show"_s} << std::optional(Request::Show);
        QTest::newRow("screenshot") << QStringList{u"gorvina"_s, u"--screenshot"_s}
                                    << std::optional(Request::Screenshot);
        QTest::newRow("tools") << QStringList{u"gorvina"_s, u"--tools"_s} << std::optional(Request::Tools);
        QTest::newRow("settings") << QStringList{u"gorvina"_s, u"--settings"_s}
                                  << std::optional(Request::Settings);
        QTest::newRow("the first switch counts")
            << QStringList{u"gorvina"_s, u"--tools"_s, u"--screenshot"_s} << std::optional(Request::Tools);
        QTest::newRow("other arguments are ignored")
            << QStringList{u"gorvina"_s, u"-platform"_s, u"xcb"_s, u"--settings"_s}
            << std::optional(Request::Settings);
        QTest::newRow("only whole switches count")
            << QStringList{u"gorvina"_s, u"--screenshots"_s, u"show"_s} << std::optional<Request>();
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(std::optional<Request>, request);
        QCOMPARE(CommandLine::parse(arguments).request, request);
    }

    // A copy already running on the channel takes the launch's request, and the launch ends with 0.
    void aRunningCopyTakesTheRequest_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Request>("request");
        QTest::newRow("no switch") << QStringList{u"gorvina"_s} << Request::Show;
        QTest::newRow("screenshot") << QStringList{u"gorvina"_s, u"--screenshot"_s} << Request::Screenshot;
        QTest::newRow("tools") << QStringList{u"gorvina"_s, u"--tools"_s} << Request::Tools;
        QTest::newRow("settings") << QStringList{u"gorvina"_s, u"--settings"_s} << Request::Settings;
    }

    void aRunningCopyTakesTheRequest()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Request, request);
        InMemoryLaunchChannel running(m_listeners, kOwnChannel);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &LaunchChannel::requestReceived);

        const LaunchOutcome outcome = launch(arguments)->claimChannel();
        QVERIFY(!outcome.proceeds);
        QCOMPARE(outcome.exitCode, 0);
        QVERIFY(outcome.notice.isEmpty());
        QVERIFY(received.wait(2000));
        QCOMPARE(received.count(), 1);
        QCOMPARE(requestIn(received.first()), request);
    }

    // The first copy listens, names its channel beside the lock and serves the launches after it.
    void theFirstCopyServesTheLaunchesAfterIt()
    {
        const std::unique_ptr<LaunchHandOff> first = launch({u"gorvina"_s});
        QVERIFY(first->claimChannel().proceeds);
        const LaunchOutcome outcome = first->claimHistoryFolder(m_folder);
        QVERIFY(outcome.proceeds);
        QVERIFY(outcome.notice.isEmpty());
        HistoryFolderLock other(m_folder);
        QCOMPARE(other.acquire(), HistoryFolderLock::State::HeldElsewhere);
        QCOMPARE(other.publishedChannel(), kOwnChannel);

        QSignalSpy requested(first.get(), &LaunchHandOff::requested);
        first->serveRequests();
        QVERIFY(!launch({u"gorvina"_s, u"--tools"_s})->claimChannel().proceeds);
        QVERIFY(requested.wait(2000));
        QCOMPARE(requestIn(requested.first()), Request::Tools);
    }

    // A first copy acts on its own switch too, shortly after it is up.
    void theFirstCopyActsOnItsOwnSwitch()
    {
        const std::unique_ptr<LaunchHandOff> first = launch({u"gorvina"_s, u"--settings"_s});
        QVERIFY(first->claimChannel().proceeds);
        QSignalSpy requested(first.get(), &LaunchHandOff::requested);
        first->serveRequests();
        QCOMPARE(requested.count(), 0);
        QVERIFY(requested.wait(2000));
        QCOMPARE(requestIn(requested.first()), Request::Settings);
    }

    // A copy the launch cannot meet on its own channel (another runtime folder) holds the folder: the
    // launch reaches it through the channel it named there, hands its request over and ends with 0.
    void theHolderIsReachedThroughTheChannelItNamed()
    {
        InMemoryLaunchChannel holderChannel(m_listeners, kPrefix + u"1000.elsewhere"_s);
        QVERIFY(holderChannel.listen());
        QSignalSpy received(&holderChannel, &LaunchChannel::requestReceived);
        HistoryFolderLock holder(m_folder);
        QCOMPARE(holder.acquire(), HistoryFolderLock::State::Held);
        QVERIFY(holder.publishChannel(holderChannel.socketName()));

        const std::unique_ptr<LaunchHandOff> later = launch({u"gorvina"_s, u"--screenshot"_s});
        QVERIFY(later->claimChannel().proceeds);
        const LaunchOutcome outcome = later->claimHistoryFolder(m_folder);
        QVERIFY(!outcome.proceeds);
        QCOMPARE(outcome.exitCode, 0);
        QVERIFY(received.wait(2000));
        QCOMPARE(requestIn(received.first()), Request::Screenshot);
    }

    // A holder that cannot be reached keeps the folder: once its patience is spent the launch ends
    // with an error naming the folder. Neither another program's channel nor its own is asked.
    void anUnreachableHolderKeepsTheFolder_data()
    {
        QTest::addColumn<QString>("published");
        QTest::newRow("no channel named") << QString();
        QTest::newRow("nobody listens on it") << kPrefix + u"1000.gone"_s;
        QTest::newRow("another program's channel") << u"other.program.show.1000"_s;
        QTest::newRow("the launch's own channel") << kOwnChannel;
    }

    void anUnreachableHolderKeepsTheFolder()
    {
        QFETCH(QString, published);
        InMemoryLaunchChannel otherProgram(m_listeners, u"other.program.show.1000"_s);
        QVERIFY(otherProgram.listen());
        HistoryFolderLock holder(m_folder);
        QCOMPARE(holder.acquire(), HistoryFolderLock::State::Held);
        if (!published.isEmpty())
            QVERIFY(holder.publishChannel(published));

        const std::unique_ptr<LaunchHandOff> later = launch({u"gorvina"_s});
        QVERIFY(later->claimChannel().proceeds);
        const LaunchOutcome outcome = later->claimHistoryFolder(m_folder, std::chrono::milliseconds(300));
        QVERIFY(!outcome.proceeds);
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.notice.startsWith(u"Gorvina is already running with the history folder "_s +
                                           m_folder + u' '),
                 qPrintable(outcome.notice));
    }

    // Nobody can write a folder that cannot be made, so there is no second writer to keep out.
    void aFolderThatCannotBeMadeGoesOnWithoutTheLock()
    {
        QFile file(m_home->filePath(u"a file"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString folder = file.fileName() + u"/DidoZidad"_s;

        const std::unique_ptr<LaunchHandOff> first = launch({u"gorvina"_s});
        QVERIFY(first->claimChannel().proceeds);
        const LaunchOutcome outcome = first->claimHistoryFolder(folder);
        QVERIFY(outcome.proceeds);
        QCOMPARE(
            outcome.notice,
            u"Gorvina: cannot create the history folder %1; running without the history folder's lock\n"_s
                .arg(folder));
    }

private:
    std::unique_ptr<LaunchHandOff> launch(const QStringList &arguments)
    {
        return std::make_unique<LaunchHandOff>(
            std::make_unique<InMemoryLaunchChannel>(m_listeners, kOwnChannel), CommandLine::parse(arguments),
            kPrefix);
    }

    InMemoryLaunchChannel::Listeners m_listeners;
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_folder;
};

QTEST_GUILESS_MAIN(LaunchHandOffTest)
#include "tst_launchhandoff.moc"
