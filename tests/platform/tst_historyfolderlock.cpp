#include "HistoryFolderLock.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

const QString ChannelName = u"app.gorvina.Gorvina.show.0123456789ab"_s;
// The user a foreign folder belongs to: the usual unprivileged "nobody", no account needed.
constexpr uid_t OtherUser = 65534;
const QFileDevice::Permissions OthersAccess = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::WriteOther | QFileDevice::ExeOther;

// QVERIFY and QCOMPARE return only from this helper when they fail. The test is marked as failed,
// but its caller runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class HistoryFolderLockTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A channel the way a holder publishes one: a socket file in a private folder.
    void init()
    {
        m_sockets = std::make_unique<QTemporaryDir>();
        m_channel = m_sockets->filePath(ChannelName);
    }

    // The holder keeps every other claimant out until it is gone, and what it publishes is what the
    // others read; when it goes, its name goes with it.
    void holderKeepsOthersOutUntilReleased()
    {
        TemporaryHome home;
        const QString folder = home.historyFolder();
        auto holder = std::make_unique<HistoryFolderLock>(folder);
        QCOMPARE(holder->acquire(), HistoryFolderLock::State::Held);
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(holder->publishChannel(m_channel));
        QCOMPARE(QFile::permissions(holder->channelFilePath()) & OthersAccess, QFileDevice::Permissions());
        QCOMPARE(holder->acquire(), HistoryFolderLock::State::Held);

        HistoryFolderLock other(folder);
        QCOMPARE(other.acquire(), HistoryFolderLock::State::HeldElsewhere);
        QCOMPARE(other.publishedChannel(), m_channel);
        QVERIFY(!other.publishChannel(m_sockets->filePath(u"app.gorvina.Gorvina.show.intruder"_s)));
        QCOMPARE(other.publishedChannel(), m_channel);

        holder.reset();
        QVERIFY(!QFile::exists(other.channelFilePath()));
        QCOMPARE(other.acquire(), HistoryFolderLock::State::Held);
        QCOMPARE(other.publishedChannel(), QString());
    }

    // A holder that is killed cannot clean up: the kernel drops its lock, and the name it left is
    // not handed to the next launch.
    void killedHolderIsTakenOver()
    {
        QTemporaryDir home;
        const QString folder = home.path();
        HistoryFolderLock lock(folder);
        writeFile(lock.channelFilePath(), m_channel.toLatin1() + '\n');

        // The shell locks the file through flock(1) and then becomes the sleep, keeping the lock.
        QProcess holder;
        holder.start(u"sh"_s, {u"-c"_s, u"exec 9>\"$1\" && flock -n 9 && echo locked && exec sleep 60"_s,
                               u"sh"_s, lock.lockFilePath()});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAllStandardOutput(), QByteArray("locked\n"));
        QCOMPARE(lock.acquire(), HistoryFolderLock::State::HeldElsewhere);
        QCOMPARE(lock.publishedChannel(), m_channel);

        holder.kill();
        QVERIFY(holder.waitForFinished(5000));
        QCOMPARE(lock.acquire(), HistoryFolderLock::State::Held);
        QCOMPARE(lock.publishedChannel(), QString());
        QVERIFY(lock.publishChannel(m_channel));
        QCOMPARE(lock.publishedChannel(), m_channel);
    }

    void folderThatCannotHoldTheLock_data()
    {
        QTest::addColumn<QString>("folderName");
        // A file, or a folder when it ends in a slash.
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file where the folder should be")
            << u"file/DidoZidad"_s << u"file"_s << false << u"cannot create the history folder"_s;
        QTest::newRow("a folder where the lock file should be")
            << u"DidoZidad"_s << u"DidoZidad/instance.lock/"_s << false << u"Is a directory"_s;
        QTest::newRow("a read-only folder")
            << u"DidoZidad"_s << u"DidoZidad/"_s << true << u"Permission denied"_s;
    }
    void folderThatCannotHoldTheLock()
    {
        QFETCH(QString, folderName);
        QFETCH(QString, blocker);
        QFETCH(bool, readOnlyFolder);
        QFETCH(QString, reason);
        if (readOnlyFolder && ::geteuid() == 0)
            QSKIP("the super-user writes into read-only folders");
        QTemporaryDir home;
        const QString blockerPath = home.filePath(blocker);
        if (blocker.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(blockerPath));
            if (readOnlyFolder)
                QVERIFY(QFile::setPermissions(blockerPath, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            writeFile(blockerPath, "not a folder");
        }

        const QString folder = home.filePath(folderName);
        HistoryFolderLock lock(folder);
        QCOMPARE(lock.acquire(), HistoryFolderLock::State::Failed);
        QVERIFY2(lock.errorString().contains(reason), qPrintable(lock.errorString()));
        QVERIFY2(lock.errorString().contains(folder), qPrintable(lock.errorString()));
        QVERIFY(!lock.publishChannel(m_channel));
        QFile::setPermissions(home.filePath(u"DidoZidad"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The lock and the channel's name are the first things written into the history folder, so its
    // privacy starts here: a new folder is the user's alone, and a folder the user linked elsewhere
    // is used only when its target is theirs and unshared; otherwise nothing is written there.
    void folderIsPrivateBeforeAnythingIsWritten_data()
    {
        QTest::addColumn<QString>("target"); // what the history folder links to; empty: no link
        QTest::addColumn<bool>("othersMayWrite");
        QTest::addColumn<bool>("otherOwner");
        QTest::addColumn<bool>("held");
        QTest::newRow("a new folder") << QString() << false << false << true;
        QTest::newRow("a link to a folder of our own") << u"elsewhere"_s << false << false << true;
        QTest::newRow("a link to a folder others may write") << u"elsewhere"_s << true << false << false;
        QTest::newRow("a link to another user's folder") << u"elsewhere"_s << false << true << false;
    }
    void folderIsPrivateBeforeAnythingIsWritten()
    {
        QFETCH(QString, target);
        QFETCH(bool, othersMayWrite);
        QFETCH(bool, otherOwner);
        QFETCH(bool, held);
        if (otherOwner && ::geteuid() != 0)
            QSKIP("giving a folder to another user needs the super-user");
        QTemporaryDir home;
        const QString folder = home.filePath(u"DidoZidad"_s);
        const QString targetPath = home.filePath(target);
        if (!target.isEmpty()) {
            QVERIFY(QDir().mkpath(targetPath));
            QVERIFY(QFile::setPermissions(targetPath,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              (othersMayWrite ? OthersAccess : QFile::Permissions())));
            if (otherOwner)
                QCOMPARE(::chown(QFile::encodeName(targetPath).constData(), OtherUser, OtherUser), 0);
            QVERIFY(QFile::link(targetPath, folder));
        }

        HistoryFolderLock lock(folder);
        QCOMPARE(lock.acquire(), held ? HistoryFolderLock::State::Held : HistoryFolderLock::State::Failed);
        if (held) {
            QCOMPARE(QFile::permissions(folder) & OthersAccess, QFileDevice::Permissions());
            QVERIFY(lock.publishChannel(m_channel));
        } else {
            QVERIFY2(lock.errorString().contains(folder), qPrintable(lock.errorString()));
            QCOMPARE(QDir(targetPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList());
        }
    }

    // The name is used as a socket address, so a damaged or planted file gives no name at all: only a
    // socket directly in a folder of ours that nobody else can reach is connected to. In `content`,
    // %1 stands for such a folder.
    void publishedChannelIsReadOnlyWhenPlausible_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a socket in a private folder") << QByteArray("%1/app.show.1\n") << true;
        QTest::newRow("cut off before the line end") << QByteArray("%1/app.show.1") << false;
        QTest::newRow("empty line") << QByteArray("\n") << false;
        QTest::newRow("two lines") << QByteArray("%1/app.show.1\nmore\n") << false;
        QTest::newRow("space") << QByteArray("%1/app show\n") << false;
        QTest::newRow("NUL") << QByteArray("%1/app\0show\n", 12) << false;
        QTest::newRow("a relative path") << QByteArray("app.show.1\n") << false;
        QTest::newRow("a path out of the folder") << QByteArray("%1/../app.show.1\n") << false;
        QTest::newRow("the private folder itself") << QByteArray("%1/\n") << false;
        QTest::newRow("a folder others can enter") << QByteArray("%1/open/app.show.1\n") << false;
        QTest::newRow("another user's folder") << QByteArray("%1/theirs/app.show.1\n") << false;
        QTest::newRow("a link to a private folder") << QByteArray("%1/link/app.show.1\n") << false;
        QTest::newRow("the shared temporary folder") << QByteArray("/tmp/app.show.1\n") << false;
        QTest::newRow("longer than an address")
            << QByteArray("%1/") + QByteArray(107, 'a') + QByteArray("\n") << false;
    }
    void publishedChannelIsReadOnlyWhenPlausible()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, accepted);
        if (content.contains("theirs") && ::geteuid() != 0)
            QSKIP("only the super-user can give a folder to another user");
        QTemporaryDir home;
        const QByteArray folder = QFile::encodeName(m_sockets->path());
        QVERIFY(QDir().mkpath(m_sockets->filePath(u"open"_s)));
        QVERIFY(QFile::setPermissions(m_sockets->filePath(u"open"_s), QFileDevice::Permissions(0x7755)));
        QVERIFY(QDir().mkpath(m_sockets->filePath(u"theirs"_s)));
        QVERIFY(QFile::setPermissions(m_sockets->filePath(u"theirs"_s), QFileDevice::Permissions(0x7700)));
        if (::geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(m_sockets->filePath(u"theirs"_s)).constData(), OtherUser,
                             OtherUser),
                     0);
        QVERIFY(QFile::link(m_sockets->path(), m_sockets->filePath(u"link"_s)));

        HistoryFolderLock lock(home.path());
        const QByteArray line = QByteArray(content).replace("%1", folder);
        writeFile(lock.channelFilePath(), line);
        QCOMPARE(lock.publishedChannel(), accepted ? QFile::decodeName(line.chopped(1)) : QString());
    }

    // The holder publishes only what a later launch would accept.
    void onlyAPlausibleChannelIsPublished()
    {
        QTemporaryDir home;
        HistoryFolderLock lock(home.path());
        QCOMPARE(lock.acquire(), HistoryFolderLock::State::Held);
        QVERIFY(!lock.publishChannel(u"app.gorvina.Gorvina.show"_s));
        QVERIFY(!lock.publishChannel(u"/tmp/app.gorvina.Gorvina.show"_s));
        QVERIFY(!QFile::exists(lock.channelFilePath()));
        QVERIFY(lock.publishChannel(m_channel));
        QCOMPARE(lock.publishedChannel(), m_channel);
    }

private:
    std::unique_ptr<QTemporaryDir> m_sockets;
    QString m_channel;
};

QTEST_GUILESS_MAIN(HistoryFolderLockTest)
#include "tst_historyfolderlock.moc"
