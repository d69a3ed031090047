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

const QString Channel = u"app.gorvina.Gorvina.show.1000.0123456789ab"_s;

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
    // The holder keeps every other claimant out until it is gone, and what it publishes is what the
    // others read; when it goes, its name goes with it.
    void holderKeepsOthersOutUntilReleased()
    {
        TemporaryHome home;
        const QString folder = home.historyFolder();
        auto holder = std::make_unique<HistoryFolderLock>(folder);
        QCOMPARE(holder->acquire(), HistoryFolderLock::State::Held);
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(holder->publishChannel(Channel));
        QCOMPARE(holder->acquire(), HistoryFolderLock::State::Held);

        HistoryFolderLock other(folder);
        QCOMPARE(other.acquire(), HistoryFolderLock::State::HeldElsewhere);
        QCOMPARE(other.publishedChannel(), Channel);
        QVERIFY(!other.publishChannel(u"app.gorvina.Gorvina.show.1000.intruder"_s));
        QCOMPARE(other.publishedChannel(), Channel);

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
        writeFile(lock.channelFilePath(), Channel.toLatin1() + '\n');

        // The shell locks the file through flock(1) and then becomes the sleep, keeping the lock.
        QProcess holder;
        holder.start(u"sh"_s, {u"-c"_s, u"exec 9>\"$1\" && flock -n 9 && echo locked && exec sleep 60"_s,
                               u"sh"_s, lock.lockFilePath()});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAllStandardOutput(), QByteArray("locked\n"));
        QCOMPARE(lock.acquire(), HistoryFolderLock::State::HeldElsewhere);
        QCOMPARE(lock.publishedChannel(), Channel);

        holder.kill();
        QVERIFY(holder.waitForFinished(5000));
        QCOMPARE(lock.acquire(), HistoryFolderLock::State::Held);
        QCOMPARE(lock.publishedChannel(), QString());
        QVERIFY(lock.publishChannel(Channel));
        QCOMPARE(lock.publishedChannel(), Channel);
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
        QVERIFY(!lock.publishChannel(Channel));
        QFile::setPermissions(home.filePath(u"DidoZidad"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The name is used as a socket address, so a damaged or planted file gives no name at all.
    void publishedChannelIsReadOnlyWhenPlausible_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a name") << Channel.toLatin1() + '\n' << Channel;
        QTest::newRow("cut off before the line end") << Channel.toLatin1() << QString();
        QTest::newRow("empty line") << QByteArray("\n") << QString();
        QTest::newRow("two lines") << Channel.toLatin1() + "\nmore\n" << QString();
        QTest::newRow("space") << QByteArray("app gorvina\n") << QString();
        QTest::newRow("path") << QByteArray("../../tmp/socket\n") << QString();
        QTest::newRow("NUL") << QByteArray("app\0gorvina\n", 12) << QString();
        QTest::newRow("longest address") << QByteArray(107, 'a') + '\n' << QString(107, u'a');
        QTest::newRow("longer than an address") << QByteArray(108, 'a') + '\n' << QString();
    }
    void publishedChannelIsReadOnlyWhenPlausible()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir home;
        HistoryFolderLock lock(home.path());
        writeFile(lock.channelFilePath(), content);
        QCOMPARE(lock.publishedChannel(), expected);
    }
};

QTEST_GUILESS_MAIN(HistoryFolderLockTest)
#include "tst_historyfolderlock.moc"
