// The launch without a display: the command line, the hand-off to a copy already running and the
// history folder's lock, with channels that meet in memory and a real lock in a temporary folder.
#include "CommandLine.h"
#include "HistoryFolderLock.h"
#include "InMemoryLaunchChannel.h"
#include "LaunchHandOff.h"
#include "NegativeCheck.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using namespace gorvina;

using Request = LaunchChannel::Request;

namespace {

// Every copy's channel file name begins so, whichever history folder it holds.
const QString kPrefix = u"test.gorvina.show."_s;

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

    // The first copy takes the folder's lock, listens, and names its channel beside the lock.
    void theFirstCopyHoldsTheFolderAndNamesItsChannel()
    {
        const std::unique_ptr<LaunchHandOff> first = launch({u"gorvina"_s}, u"first"_s);
        const LaunchOutcome outcome = first->claimHistoryFolder(m_folder);
        QVERIFY(outcome.proceeds);
        QVERIFY(outcome.notice.isEmpty());
        HistoryFolderLock other(m_folder);
        QCOMPARE(other.acquire(), HistoryFolderLock::State::HeldElsewhere);
        QCOMPARE(other.publishedChannel(), address(u"first"_s));
    }

    // A later launch reaches the holder through the channel it named, hands its request over and
    // ends with 0; the holder serves it.
    void theHolderTakesALaterLaunchsRequest_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Request>("request");
        QTest::newRow("no switch") << QStringList{u"gorvina"_s} << Request::Show;
        QTest::newRow("screenshot") << QStringList{u"gorvina"_s, u"--screenshot"_s} << Request::Screenshot;
        QTest::newRow("tools") << QStringList{u"gorvina"_s, u"--tools"_s} << Request::Tools;
        QTest::newRow("settings") << QStringList{u"gorvina"_s, u"--settings"_s} << Request::Settings;
    }

    void theHolderTakesALaterLaunchsRequest()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Request, request);
        const std::unique_ptr<LaunchHandOff> first = launch({u"gorvina"_s}, u"first"_s);
        QVERIFY(first->claimHistoryFolder(m_folder).proceeds);
        QSignalSpy requested(first.get(), &LaunchHandOff::requested);
        first->serveRequests();

        const LaunchOutcome outcome = launch(arguments, u"later"_s)->claimHistoryFolder(m_folder);
        QVERIFY(!outcome.proceeds);
        QCOMPARE(outcome.exitCode, 0);
        QVERIFY(outcome.notice.isEmpty());
        QVERIFY(requested.wait(2000));
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requestIn(requested.first()), request);
    }

    // A first copy acts on its own switch too, shortly after it is up.
    void theFirstCopyActsOnItsOwnSwitch()
    {
        const std::unique_ptr<LaunchHandOff> first = launch({u"gorvina"_s, u"--settings"_s}, u"first"_s);
        QVERIFY(first->claimHistoryFolder(m_folder).proceeds);
        QSignalSpy requested(first.get(), &LaunchHandOff::requested);
        first->serveRequests();
        QCOMPARE(requested.count(), 0);
        QVERIFY(requested.wait(2000));
        QCOMPARE(requestIn(requested.first()), Request::Settings);
    }

    // A holder that cannot be reached keeps the folder: once its patience is spent the launch ends
    // with an error naming the folder. Another program's channel is not asked.
    void anUnreachableHolderKeepsTheFolder_data()
    {
        QTest::addColumn<QString>("published");
        QTest::newRow("no channel named") << QString();
        QTest::newRow("nobody listens on it") << kPrefix + u"gone"_s;
        QTest::newRow("another program's channel") << u"other.program.show"_s;
    }

    void anUnreachableHolderKeepsTheFolder()
    {
        QFETCH(QString, published);
        InMemoryLaunchChannel otherProgram(m_listeners, address(u"other.program.show"_s));
        QVERIFY(otherProgram.listen(m_folder));
        QSignalSpy otherProgramAsked(&otherProgram, &LaunchChannel::requestReceived);
        HistoryFolderLock holder(m_folder);
        QCOMPARE(holder.acquire(), HistoryFolderLock::State::Held);
        if (!published.isEmpty())
            QVERIFY(holder.publishChannel(m_home->filePath(published)));

        const LaunchOutcome outcome =
            launch({u"gorvina"_s}, u"later"_s)->claimHistoryFolder(m_folder, std::chrono::milliseconds(300));
        QVERIFY(!outcome.proceeds);
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.notice.startsWith(u"Gorvina is already running with the history folder "_s +
                                           m_folder + u' '),
                 qPrintable(outcome.notice));
        waitBeforeNegativeCheck(50ms);
        QCOMPARE(otherProgramAsked.count(), 0);
    }

    // A listener of another user at the holder's channel is sent nothing; the launch says so and
    // what to do, and ends without waiting, as for a holder it cannot reach.
    void aListenerOfAnotherUserIsReported()
    {
        InMemoryLaunchChannel theirs(m_listeners, address(u"theirs"_s), true);
        QVERIFY(theirs.listen(m_folder));
        QSignalSpy theyHeard(&theirs, &LaunchChannel::requestReceived);
        HistoryFolderLock holder(m_folder);
        QCOMPARE(holder.acquire(), HistoryFolderLock::State::Held);
        QVERIFY(holder.publishChannel(address(u"theirs"_s)));

        const LaunchOutcome outcome = launch({u"gorvina"_s}, u"later"_s)->claimHistoryFolder(m_folder);
        QVERIFY(!outcome.proceeds);
        QCOMPARE(outcome.exitCode, 1);
        QCOMPARE(
            outcome.notice,
            u"Gorvina: the program listening at %1 runs as another user, so nothing was sent to it. Find it "
            u"with \"ss -xlp src %1\" and end it.\nGorvina is already running with the history folder %2 "
            u"and cannot be reached. Quit that copy first.\n"_s.arg(address(u"theirs"_s), m_folder));
        waitBeforeNegativeCheck(50ms);
        QCOMPARE(theyHeard.count(), 0);
    }

    // A holder whose channel cannot open still runs, naming no channel.
    void aHolderWithoutAChannelStillRuns()
    {
        InMemoryLaunchChannel squatter(m_listeners, address(u"first"_s));
        QVERIFY(squatter.listen(m_folder));
        const std::unique_ptr<LaunchHandOff> first = launch({u"gorvina"_s}, u"first"_s);
        QVERIFY(first->claimHistoryFolder(m_folder).proceeds);
        QCOMPARE(HistoryFolderLock(m_folder).publishedChannel(), QString());
    }

    // Nobody can write a folder that cannot be made, so there is no second writer to keep out.
    void aFolderThatCannotBeMadeGoesOnWithoutTheLock()
    {
        QFile file(m_home->filePath(u"a file"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString folder = file.fileName() + u"/DidoZidad"_s;

        const LaunchOutcome outcome = launch({u"gorvina"_s}, u"first"_s)->claimHistoryFolder(folder);
        QVERIFY(outcome.proceeds);
        // The reason between the two is the system's own words.
        QVERIFY2(outcome.notice.startsWith(u"Gorvina: cannot create the history folder %1: "_s.arg(folder)),
                 qPrintable(outcome.notice));
        QVERIFY2(outcome.notice.endsWith(u"; running without the history folder's lock\n"_s),
                 qPrintable(outcome.notice));
    }

private:
    // A channel's address: a socket file in the private temporary folder, named like every copy's.
    QString address(const QString &name) const
    {
        return m_home->filePath(name.startsWith(u"other.") ? name : kPrefix + name);
    }

    std::unique_ptr<LaunchHandOff> launch(const QStringList &arguments, const QString &channel)
    {
        return std::make_unique<LaunchHandOff>(
            std::make_unique<InMemoryLaunchChannel>(m_listeners, address(channel)),
            CommandLine::parse(arguments), kPrefix);
    }

    InMemoryLaunchChannel::Listeners m_listeners;
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_folder;
};

QTEST_GUILESS_MAIN(LaunchHandOffTest)
#include "tst_launchhandoff.moc"
