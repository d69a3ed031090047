/*
 * Stages paths on a StagedFiles shelf and checks the entries that result, then removes one of
 * them. The files are real ones, made in a temporary folder and in the home folder, because stage
 * skips paths that do not exist. StageResult carries two answers: accepted says that usable paths
 * were given, grew that new entries were added. They agree on an empty shelf and part when the
 * same paths are staged again.
 */
#include "StagedFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

// What staging accepts: existing absolute paths, standardised, each once.
class StagedFilesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void staging_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("entries");
        // %D is a temporary folder holding the file a.txt and the folder sub; ~ is the test's home.
        QTest::newRow("a file") << QStringList{u"%D/a.txt"_s} << true << QStringList{u"%D/a.txt"_s};
        QTest::newRow("a folder") << QStringList{u"%D/sub"_s} << true << QStringList{u"%D/sub"_s};
        // Resolved step by step: into sub, back out, into sub, stay, back out, which leaves a.txt
        // in the temporary folder.
        QTest::newRow("dot and dot-dot removed")
            << QStringList{u"%D/sub/../sub/./../a.txt"_s} << true << QStringList{u"%D/a.txt"_s};
        QTest::newRow("the same file twice gives one entry")
            << QStringList{u"%D/a.txt"_s, u"%D/./a.txt"_s} << true << QStringList{u"%D/a.txt"_s};
        QTest::newRow("a relative path is skipped") << QStringList{u"a.txt"_s} << false << QStringList();
        // One bad path does not spoil the call: the usable one is staged and the result still
        // counts as accepted.
        QTest::newRow("a missing file is skipped")
            << QStringList{u"%D/missing.txt"_s, u"%D/a.txt"_s} << true << QStringList{u"%D/a.txt"_s};
        QTest::newRow("nothing usable")
            << QStringList{u"%D/missing.txt"_s, QString()} << false << QStringList();
        QTest::newRow("the home folder's tilde")
            << QStringList{u"~/a.txt"_s} << true << QStringList{u"~/a.txt"_s};
    }

    void staging()
    {
        QFETCH(QStringList, paths);
        QFETCH(bool, accepted);
        QFETCH(QStringList, entries);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"sub"_s));
        QVERIFY(QDir().mkpath(QDir::homePath()));
        for (const QString &folder : {dir.path(), QDir::homePath()}) {
            QFile file(folder + u"/a.txt"_s);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The table is written before the temporary folder exists, so its rows carry %D and the
        // real path is filled in here. The list is taken by value, which leaves the fetched row
        // untouched for the second staging.
        const auto resolve = [&dir](QStringList list) {
            for (QString &path : list)
                path.replace(u"%D"_s, dir.path());
            return list;
        };
        StagedFiles shelf;
        const StagedFiles::StageResult result = shelf.stage(resolve(paths));
        QCOMPARE(result.accepted, accepted);
        QCOMPARE(result.grew, !entries.isEmpty());
        QStringList staged;
        for (const ClipItem &entry : shelf.items()) {
            // A shelf entry is an ordinary ClipItem of kind Files with exactly one path, even when
            // several paths were staged in one call.
            QCOMPARE(entry.kind(), ClipItem::Files);
            QCOMPARE(entry.filePaths()->size(), 1);
            QVERIFY(!entry.itemID().isEmpty());
            staged << entry.filePaths()->front();
        }
        QStringList expected = resolve(entries);
        // Only the expected paths get the tilde replaced. The input keeps it, so the comparison
        // holds only if stage itself expands it to the home folder.
        for (QString &path : expected)
            path.replace(QRegularExpression(u"^~"_s), QDir::homePath());
        QCOMPARE(staged, expected);

        // Staging again adds nothing but still counts as accepted.
        const StagedFiles::StageResult again = shelf.stage(resolve(paths));
        QCOMPARE(again.accepted, accepted);
        QVERIFY(!again.grew);
        QCOMPARE(shelf.items().size(), expected.size());
    }

    void removingTakesOnlyThatEntry()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(u"a"_s), b = dir.filePath(u"b"_s);
        // Opening for writing creates the files, and the temporary QFile objects close them again
        // at the end of the statement.
        QVERIFY(QFile(a).open(QIODevice::WriteOnly) && QFile(b).open(QIODevice::WriteOnly));
        StagedFiles shelf;
        QVERIFY(shelf.stage({a, b}).grew);
        // A copy, so the item is still at hand after its entry has left the shelf. The second
        // remove finds nothing to match and returns false.
        const ClipItem first = shelf.items().first();
        QVERIFY(shelf.remove(first));
        QVERIFY(!shelf.remove(first));
        QCOMPARE(shelf.items().size(), 1);
        QCOMPARE(shelf.items().first().filePaths(), QStringList{b});
    }
};

// No window or font is involved, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(StagedFilesTest)
#include "tst_stagedfiles.moc"
