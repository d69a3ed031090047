/*
 * Checks on the real file system that CaptureDragFolders puts each dragged file into its own
 * folder, removes one folder after a delay and the others on destruction, and leaves nothing
 * behind when its base path cannot hold folders.
 */
#include "CaptureDragFolders.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace gorvina;

class DragFoldersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each drag gets its own private folder; a dropped one goes after the delay, the rest at quit.
    void foldersArePrivateAndGoAway()
    {
        QTemporaryDir temporary;
        // Held by pointer so that the test can destroy it midway, which stands for quitting.
        auto folders = std::make_unique<CaptureDragFolders>(temporary.path());
        const std::optional<QString> first =
            folders->write(u"Screenshot 2024-05-01 14.03.09.png"_s, "png bytes");
        // The same file name again must not collide, since only the folder tells the two apart.
        const std::optional<QString> second = folders->write(u"Screenshot 2024-05-01 14.03.09.png"_s, "more");
        QVERIFY(first && second);
        const QFileInfo file(*first);
        QCOMPARE(file.fileName(), u"Screenshot 2024-05-01 14.03.09.png"_s);
        QVERIFY(file.absolutePath() != QFileInfo(*second).absolutePath());
        QVERIFY(
            QRegularExpression(u"^Capvella-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s)
                .match(QFileInfo(file.absolutePath()).fileName())
                .hasMatch());
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // The mask takes in all nine bits, so this demands full access for the owner and none for
        // group or others, mode 0700.
        QCOMPARE(QFile::permissions(file.absolutePath()) & (owner | others), owner);
        QFile read(*first);
        QVERIFY(read.open(QIODevice::ReadOnly));
        QCOMPARE(read.readAll(), QByteArray("png bytes"));

        folders->removeLater(file.absolutePath(), std::chrono::milliseconds(50));
        // Removal waits for the event loop, so the file must still be there right after the call.
        QVERIFY(QFileInfo::exists(*first));
        QTRY_VERIFY(!QFileInfo::exists(file.absolutePath()));
        QVERIFY(QFileInfo::exists(*second));
        folders.reset();
        QVERIFY(!QFileInfo::exists(QFileInfo(*second).absolutePath()));
    }

    // A temporary location that cannot hold folders (here a plain file, which stops even root).
    void unusableTemporaryFolderLeavesNothing()
    {
        QTemporaryDir temporary;
        const QString blocked = temporary.filePath(u"not a folder"_s);
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        CaptureDragFolders folders(blocked);
        QVERIFY(!folders.write(u"a.png"_s, "x"));
        QVERIFY(folders.folders().isEmpty());
        QCOMPARE(QDir(temporary.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{u"not a folder"_s});
    }
};

// No GUI is needed, but the delayed removal needs an application object with an event loop.
QTEST_GUILESS_MAIN(DragFoldersTest)
#include "tst_dragfolders.moc"
