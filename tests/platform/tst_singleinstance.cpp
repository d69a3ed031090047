#include "NegativeCheck.h"
#include "PrivateFolder.h"
#include "SingleInstance.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <QtEndian>

#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using namespace gorvina;

using Request = SingleInstance::Request;
using Delivery = SingleInstance::Delivery;

namespace {

const QString kName = u"test.gorvina.show"_s;
// The user the other end runs as: the usual unprivileged "nobody", no account needed.
constexpr uid_t kOtherUser = 65534;

Request requestIn(const QList<QVariant> &emission)
{
    return emission.first().value<Request>();
}

// The lines the launch channel wrote to the log while a test ran.
QStringList &channelLog()
{
    static QStringList lines;
    return lines;
}

void collectChannelLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "gorvina.platform.instance")
        channelLog() << message;
    else if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

qsizetype logLinesContaining(const QString &text)
{
    return std::count_if(channelLog().cbegin(), channelLog().cend(),
                         [&text](const QString &line) { return line.contains(text); });
}

// Python run as another user, with `script` reading the socket path from sys.argv[1]. The system's
// own interpreter: one installed in the super-user's home is out of that user's reach.
bool startAsOtherUser(QProcess &process, const QString &script, const QString &path)
{
    const QString python = QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s, u"/bin"_s});
    if (python.isEmpty())
        return false;
    process.start(u"setpriv"_s, {u"--reuid=%1"_s.arg(kOtherUser), u"--regid=%1"_s.arg(kOtherUser),
                                 u"--clear-groups"_s, python, u"-c"_s, script, path});
    return process.waitForStarted(5000);
}

// Lets another user reach the socket at `path` and every folder above it.
void openToOthers(const QString &path)
{
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x7777)));
    for (QString folder = QFileInfo(path).path(); folder != u"/"_s; folder = QFileInfo(folder).path()) {
        const QFileDevice::Permissions permissions = QFile::permissions(folder);
        QVERIFY(QFile::setPermissions(folder, permissions | QFileDevice::ExeOther));
    }
}

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<Request>();
        qInstallMessageHandler(collectChannelLog);
        m_machineTemporary = QDir::tempPath();
    }

    void init()
    {
        m_runtime = std::make_unique<QTemporaryDir>(m_machineTemporary + u"/tst_singleinstance-XXXXXX"_s);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
        // A folder of our own is made in the temporary folder: this test's, not the machine's.
        QVERIFY(QDir().mkpath(m_runtime->filePath(u"tmp"_s)));
        qputenv("TMPDIR", QFile::encodeName(m_runtime->filePath(u"tmp"_s)));
        m_historyFolder = m_runtime->filePath(u"data/DidoZidad"_s);
        channelLog().clear();
    }

    // Each request a later launch can carry reaches the listener as itself, and only once.
    void requestsArriveAsThemselves_data()
    {
        QTest::addColumn<Request>("request");
        QTest::newRow("show") << Request::Show;
        QTest::newRow("screenshot") << Request::Screenshot;
        QTest::newRow("tools") << Request::Tools;
        QTest::newRow("settings") << Request::Settings;
    }

    void requestsArriveAsThemselves()
    {
        QFETCH(Request, request);
        SingleInstance owner(kName);
        QVERIFY2(owner.listen(m_historyFolder), qPrintable(owner.errorString()));
        QSignalSpy requests(&owner, &SingleInstance::requestReceived);

        SingleInstance later(kName);
        QCOMPARE(later.sendRequest(owner.address(), request), Delivery::Delivered);
        QVERIFY(requests.wait(2000));
        waitBeforeNegativeCheck(100ms);
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requestIn(requests.first()), request);
    }

    // The socket is a file in the private runtime folder, named for the history folder: the holders
    // of two history folders never meet.
    void theSocketIsAFileInThePrivateRuntimeFolder()
    {
        SingleInstance owner(kName);
        QVERIFY(owner.listen(m_historyFolder));
        const QFileInfo socket(owner.address());
        QCOMPARE(socket.path(), QFileInfo(m_runtime->path()).canonicalFilePath());
        QVERIFY2(socket.fileName().startsWith(kName + u'.'), qPrintable(socket.fileName()));
        QVERIFY(socket.exists());

        SingleInstance otherFolder(kName);
        QVERIFY(otherFolder.listen(m_runtime->filePath(u"elsewhere/DidoZidad"_s)));
        QVERIFY(otherFolder.address() != owner.address());
    }

    // A runtime folder another user could reach is not used: the socket goes to a private folder of
    // our own, and requests still arrive.
    void aRuntimeFolderOthersCouldReachIsNotUsed_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<int>("permissions");
        QTest::addColumn<uid_t>("owner");
        QTest::newRow("unset") << QString() << 0 << uid_t(0);
        QTest::newRow("open to others") << u"open"_s << 0755 << ::geteuid();
        QTest::newRow("another user's") << u"theirs"_s << 0700 << kOtherUser;
        QTest::newRow("too long a path for a socket") << QString(80, u'r') << 0700 << ::geteuid();
    }

    void aRuntimeFolderOthersCouldReachIsNotUsed()
    {
        QFETCH(QString, runtime);
        QFETCH(int, permissions);
        QFETCH(uid_t, owner);
        if (owner != ::geteuid() && ::geteuid() != 0)
            QSKIP("only the super-user can give a folder to another user");
        if (runtime.isEmpty()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            const QByteArray folder = QFile::encodeName(m_runtime->filePath(runtime));
            QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
            QCOMPARE(::chmod(folder.constData(), static_cast<mode_t>(permissions)), 0);
            QCOMPARE(::chown(folder.constData(), owner, owner), 0);
            qputenv("XDG_RUNTIME_DIR", folder);
        }

        SingleInstance listener(kName);
        QVERIFY2(listener.listen(m_historyFolder), qPrintable(listener.errorString()));
        const QString folder = QFileInfo(listener.address()).path();
        QVERIFY2(PrivateFolder::isPrivate(folder), qPrintable(folder));
        QVERIFY(folder != QFileInfo(m_runtime->filePath(runtime)).canonicalFilePath());
        QVERIFY(QFile::encodeName(listener.address()).size() <= PrivateFolder::LongestSocketPath);

        QSignalSpy requests(&listener, &SingleInstance::requestReceived);
        QCOMPARE(SingleInstance(kName).sendRequest(listener.address(), Request::Tools), Delivery::Delivered);
        QVERIFY(requests.wait(2000));
    }

    // Our folder's usual name in the shared temporary folder may have been taken by another user
    // first, or left broader by us: theirs is passed over, ours is narrowed.
    void theTemporaryFolderOfOurOwnIsPrivate_data()
    {
        QTest::addColumn<uid_t>("owner");
        QTest::addColumn<bool>("used");
        QTest::newRow("ours, left open") << ::geteuid() << true;
        QTest::newRow("taken by another user") << kOtherUser << false;
    }

    void theTemporaryFolderOfOurOwnIsPrivate()
    {
        QFETCH(uid_t, owner);
        QFETCH(bool, used);
        if (owner != ::geteuid() && ::geteuid() != 0)
            QSKIP("only the super-user can give a folder to another user");
        qunsetenv("XDG_RUNTIME_DIR");
        const QString usual = QDir::tempPath() + u"/gorvina-%1"_s.arg(::geteuid());
        const QByteArray usualPath = QFile::encodeName(usual);
        QVERIFY(QDir().mkpath(usual));
        QCOMPARE(::chmod(usualPath.constData(), 0777), 0);
        QCOMPARE(::chown(usualPath.constData(), owner, owner), 0);

        SingleInstance listener(kName);
        QVERIFY2(listener.listen(m_historyFolder), qPrintable(listener.errorString()));
        const QString folder = QFileInfo(listener.address()).path();
        QVERIFY2(PrivateFolder::isPrivate(folder), qPrintable(folder));
        QCOMPARE(folder == QFileInfo(usual).canonicalFilePath(), used);
        if (!used)
            QCOMPARE(QFileInfo(usual).permissions(), QFileDevice::Permissions(0x7777));
    }

    // What a crashed holder left at the socket's path is replaced, and the next holder listens.
    void whatAGoneHolderLeftIsReplaced()
    {
        QString address;
        {
            SingleInstance first(kName);
            QVERIFY(first.listen(m_historyFolder));
            address = first.address();
        }
        QFile left(address);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();

        SingleInstance next(kName);
        QVERIFY2(next.listen(m_historyFolder), qPrintable(next.errorString()));
        QCOMPARE(next.address(), address);
        QSignalSpy requests(&next, &SingleInstance::requestReceived);
        QCOMPARE(SingleInstance(kName).sendRequest(address, Request::Show), Delivery::Delivered);
        QVERIFY(requests.wait(2000));
    }

    void nobodyListening()
    {
        SingleInstance launch(kName);
        QCOMPARE(launch.sendRequest(m_runtime->filePath(u"test.gorvina.show.none"_s), Request::Show),
                 Delivery::NobodyListens);
    }

    // A listener of another user is found out before anything is sent: it reads nothing.
    void aListenerOfAnotherUserIsSentNothing()
    {
        if (::geteuid() != 0)
            QSKIP("only the super-user can run a listener as another user");
        QTemporaryDir theirs(m_machineTemporary + u"/tst_singleinstance-XXXXXX"_s);
        QCOMPARE(::chown(QFile::encodeName(theirs.path()).constData(), kOtherUser, kOtherUser), 0);
        const QString path = theirs.filePath(u"test.gorvina.show.theirs"_s);
        QProcess listener;
        listener.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString script = u"import socket, sys\n"
                               u"s = socket.socket(socket.AF_UNIX)\n"
                               u"s.bind(sys.argv[1]); s.listen(1); print('ready', flush=True)\n"
                               u"c, _ = s.accept(); c.settimeout(10)\n"
                               u"data = b''\n"
                               u"while True:\n"
                               u"    chunk = c.recv(4096)\n"
                               u"    if not chunk: break\n"
                               u"    data += chunk\n"
                               u"print('read', len(data), flush=True)\n"_s;
        if (!startAsOtherUser(listener, script, path))
            QSKIP("setpriv or the system's python3 is missing");
        QTRY_VERIFY_WITH_TIMEOUT(listener.canReadLine(), 10000);
        QCOMPARE(listener.readLine(), QByteArray("ready\n"));

        QCOMPARE(SingleInstance(kName).sendRequest(path, Request::Screenshot),
                 Delivery::ListenerOfAnotherUser);
        QVERIFY(listener.waitForFinished(10000));
        QCOMPARE(listener.readAll(), QByteArray("read 0\n"));
    }

    // Another user who can reach the socket is refused, however often it tries; the log gets one
    // line for all of it, and our own requests still arrive.
    void callersOfAnotherUserAreRefusedAndLoggedOnce()
    {
        if (::geteuid() != 0)
            QSKIP("only the super-user can run a caller as another user");
        SingleInstance owner(kName);
        QVERIFY(owner.listen(m_historyFolder));
        openToOthers(owner.address());
        QSignalSpy requests(&owner, &SingleInstance::requestReceived);

        QProcess caller;
        caller.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString script = u"import socket, sys\n"
                               u"for _ in range(50):\n"
                               u"    s = socket.socket(socket.AF_UNIX)\n"
                               u"    s.connect(sys.argv[1])\n"
                               u"    try:\n"
                               u"        s.sendall(b'show\\n'); s.recv(1)\n"
                               u"    except OSError:\n"
                               u"        pass\n"
                               u"    s.close()\n"
                               u"print('done', flush=True)\n"_s;
        if (!startAsOtherUser(caller, script, owner.address()))
            QSKIP("setpriv or the system's python3 is missing");
        QTRY_VERIFY_WITH_TIMEOUT(caller.state() == QProcess::NotRunning, 20000);
        QCOMPARE(caller.readAll(), QByteArray("done\n"));
        QCOMPARE(caller.exitCode(), 0);

        QCOMPARE(SingleInstance(kName).sendRequest(owner.address(), Request::Settings), Delivery::Delivered);
        QVERIFY(requests.wait(2000));
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requestIn(requests.first()), Request::Settings);
        QCOMPARE(logLinesContaining(u"refused a connection from another user"_s), 1);
    }

    // Only a whole request line counts; an unknown one is passed over, and logged once however
    // often it comes.
    void onlyWholeRequestLinesCount()
    {
        SingleInstance owner(kName);
        QVERIFY(owner.listen(m_historyFolder));
        QSignalSpy requests(&owner, &SingleInstance::requestReceived);

        for (int i = 0; i < 20; ++i) {
            QLocalSocket stray;
            stray.connectToServer(owner.address());
            QVERIFY(stray.waitForConnected(1000));
            stray.write("hello\n");
            QVERIFY(stray.waitForBytesWritten(1000));
            stray.disconnectFromServer();
        }
        QLocalSocket stray;
        stray.connectToServer(owner.address());
        QVERIFY(stray.waitForConnected(1000));
        stray.write("hello\nshow");
        QVERIFY(stray.waitForBytesWritten(1000));
        waitBeforeNegativeCheck(200ms);
        QCOMPARE(requests.count(), 0);
        stray.write("\n");
        QVERIFY(stray.waitForBytesWritten(1000));
        QVERIFY(requests.wait(2000));
        QCOMPARE(requestIn(requests.first()), Request::Show);
        QCOMPARE(logLinesContaining(u"ignored an unknown request line"_s), 1);
    }

    // One connection cannot hold the listener: one that sends without end, or nothing at all, is
    // cut off, and the requests after it arrive.
    void aConnectionIsBounded_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("endless bytes") << QByteArray(1 << 20, 'x');
        QTest::newRow("endless lines") << QByteArray("hello\n").repeated(1 << 16);
        QTest::newRow("endless requests") << QByteArray("show\n").repeated(1 << 16);
        QTest::newRow("nothing") << QByteArray();
    }

    void aConnectionIsBounded()
    {
        QFETCH(QByteArray, sent);
        SingleInstance owner(kName);
        QVERIFY(owner.listen(m_historyFolder));
        QSignalSpy requests(&owner, &SingleInstance::requestReceived);

        QLocalSocket flood;
        flood.connectToServer(owner.address());
        QVERIFY(flood.waitForConnected(1000));
        QSignalSpy cutOff(&flood, &QLocalSocket::disconnected);
        flood.write(sent);
        QTRY_VERIFY_WITH_TIMEOUT(cutOff.count() == 1, 10000);
        // Acting on every line would have let one connection make the work.
        if (const qsizetype lines = sent.count('\n'); lines > 0)
            QVERIFY(requests.count() < lines);

        requests.clear();
        QCOMPARE(SingleInstance(kName).sendRequest(owner.address(), Request::Tools), Delivery::Delivered);
        QTRY_VERIFY_WITH_TIMEOUT(!requests.isEmpty(), 2000);
        QCOMPARE(requestIn(requests.last()), Request::Tools);
    }

    // A terminal command and its reply cross whole, however large within the bound, and the reply
    // may come on a later turn of the listener's event loop.
    void commandsAreAnswered()
    {
        SingleInstance owner(kName);
        QVERIFY(owner.listen(m_historyFolder));
        owner.setCommandHandler([](const ChannelCommand &command,
                                   std::function<void(const ChannelReply &)> answer) {
            QTimer::singleShot(0, [command, answer] {
                answer({3, command.input + command.arguments.join(u' ').toUtf8(), QByteArrayLiteral("said")});
            });
        });
        const ChannelCommand command{{u"history"_s, u"add"_s, u"中文"_s}, QByteArray(5 << 20, 'x')};
        const QString address = owner.address();
        auto answer = std::async(std::launch::async, [&address, &command] {
            return SingleInstance(kName).sendCommand(address, command);
        });
        QTRY_VERIFY_WITH_TIMEOUT(answer.wait_for(0ms) == std::future_status::ready, 20000);
        const SingleInstance::CommandAnswer got = answer.get();
        QCOMPARE(got.outcome, SingleInstance::CommandAnswer::Outcome::Answered);
        QCOMPARE(got.reply, (ChannelReply{3, command.input + "history add 中文", "said"}));
    }

    // A frame longer than the bound ends the connection before the listener takes it in, and one
    // that holds no command ends it unserved; later requests still arrive.
    void aCommandIsBounded_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QByteArray tooLong(ChannelMessage::LengthBytes, '\0');
        qToBigEndian<quint64>(ChannelMessage::LargestPayload + 1, tooLong.data());
        QTest::newRow("longer than the bound") << tooLong + QByteArray(1 << 16, 'x');
        QTest::newRow("not a command") << QByteArray::fromHex("0000000000000004") + "abcd";
    }

    void aCommandIsBounded()
    {
        QFETCH(QByteArray, sent);
        SingleInstance owner(kName);
        QVERIFY(owner.listen(m_historyFolder));
        int served = 0;
        owner.setCommandHandler(
            [&served](const ChannelCommand &, std::function<void(const ChannelReply &)>) { ++served; });
        QLocalSocket caller;
        caller.connectToServer(owner.address());
        QVERIFY(caller.waitForConnected(1000));
        QSignalSpy cutOff(&caller, &QLocalSocket::disconnected);
        caller.write(ChannelMessage::CommandVersionLine);
        QTRY_VERIFY_WITH_TIMEOUT(caller.canReadLine(), 5000);
        QCOMPARE(caller.readLine(), QByteArray(ChannelMessage::ReplyVersionLine));
        caller.write(sent);
        QTRY_VERIFY_WITH_TIMEOUT(cutOff.count() == 1, 10000);
        QCOMPARE(served, 0);

        QSignalSpy requests(&owner, &SingleInstance::requestReceived);
        QCOMPARE(SingleInstance(kName).sendRequest(owner.address(), Request::Show), Delivery::Delivered);
        QVERIFY(requests.wait(2000));
    }

private:
    QString m_machineTemporary;
    std::unique_ptr<QTemporaryDir> m_runtime;
    QString m_historyFolder;
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
