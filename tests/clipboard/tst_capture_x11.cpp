// Copies made by real programs on a real X server, read the way the running program reads them:
// file managers' file lists, and owners that send without end.
#include "ClipboardCapture.h"
#include "ClipboardStore.h"
#include "Pasteboard.h"
#include "SkipUnless.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

// Each test starts a child process that takes the clipboard, reads it once with ingestPasteboard,
// and looks in the store for what was recorded. The pasteboard is one shared object, so a new
// owner is recognised by a risen change count.
class CaptureX11Test : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase leaves out the whole class, so the tests themselves need no check
        // for a server or xclip.
        SKIP_UNLESS_ON_X_SERVER();
        SKIP_UNLESS_INSTALLED(u"xclip"_s);
    }

    void init()
    {
        // Built in order of need: the store works in the home's history folder, and the capture
        // takes a reference to the store.
        m_home = std::make_unique<TemporaryHome>(TemporaryHome::SharedPreferences);
        m_store = std::make_unique<ClipboardStore>(m_home->historyFolder());
        m_store->load();
        m_capture = std::make_unique<ClipboardCapture>(*m_store);
    }

    void cleanup()
    {
        // The capture holds a reference to the store, so it goes first.
        m_capture.reset();
        m_store.reset();
        // An owner left running would still hold the clipboard when the next test starts. Qt also
        // runs cleanup after a failed test, so no owner outlives its test.
        for (QProcess *owner : std::as_const(m_owners)) {
            owner->kill();
            owner->waitForFinished();
            delete owner;
        }
        // The pointers now dangle; left in the list, they would be killed and deleted again by the
        // next cleanup.
        m_owners.clear();
    }

    void filesCopiedInFileManagersAreFileLists_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("kind");

        const QString copier = QString::fromUtf8(URL_COPIER);
        QTest::newRow("Qt program, setUrls") << copier << QStringList() << u"files"_s;
        QTest::newRow("Qt program, setUrls and the URIs as text")
            << copier << QStringList{u"--uris-as-text"_s} << u"files"_s;
        // The test body reads arguments 0 and 1 of an xclip row, so such a row must carry exactly
        // "-t" and a type.
        QTest::newRow("GNOME file manager")
            << u"xclip"_s << QStringList{u"-t"_s, QString::fromLatin1(Pasteboard::GnomeFilesType)}
            << u"files"_s;
        // The content is the bare path of a file that exists, yet the type offered is text, so the
        // entry must be text.
        QTest::newRow("a text that merely looks like a path")
            << u"xclip"_s << QStringList{u"-t"_s, u"UTF8_STRING"_s} << u"text"_s;
    }

    void filesCopiedInFileManagersAreFileLists()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, kind);

        QDir folder(m_home->path());
        QVERIFY(folder.mkpath(u"a folder"_s));
        // A space and accented letters must be percent-encoded in a URI ("a b.txt" becomes
        // "a%20b.txt"), so these names show whether decoding gives back the same paths.
        const QStringList paths = {folder.filePath(u"a folder/a b.txt"_s),
                                   folder.filePath(u"\u00e9t\u00e9.txt"_s)};
        for (const QString &path : paths) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        if (program == u"xclip") {
            QByteArray content;
            if (kind == u"files") {
                // The list is the word "copy" and then one encoded URI per line, with no line
                // break at the end.
                content = "copy";
                for (const QString &path : paths)
                    content += '\n' + QUrl::fromLocalFile(path).toEncoded();
            } else {
                content = paths.front().toUtf8();
            }
            const QString source = m_home->filePath(u"content"_s);
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
            file.close();
            // With -quiet xclip stays in the foreground, so the process started here is the owner
            // itself and cleanup can kill it.
            startOwner(u"xclip"_s, {u"-quiet"_s, u"-selection"_s, u"clipboard"_s, arguments.at(0),
                                    arguments.at(1), u"-i"_s, source});
        } else {
            startOwner(program, arguments + paths);
        }
        m_capture->ingestPasteboard(Pasteboard::general());

        QCOMPARE(m_store->items().size(), 1);
        const ClipItem &newest = m_store->items().front();
        if (kind == u"files") {
            QCOMPARE(newest.kind(), qint64(ClipItem::Files));
            // The lists are compared in order, and an entry without paths fails as an empty list
            // instead of dereferencing an empty optional.
            QCOMPARE(newest.filePaths().value_or(QStringList()), paths);
        } else {
            QCOMPARE(newest.kind(), qint64(ClipItem::Text));
            QCOMPARE(newest.text().value_or(QString()), paths.front());
        }
    }

    // However the owner sends, one copy takes at most the total deadline, and the program's timers
    // keep firing all the while.
    void anEndlessOwnerIsCutOffAtTheDeadline_data()
    {
        QTest::addColumn<QString>("mode");
        // A length of -1 means that no entry may be recorded.
        QTest::addColumn<qsizetype>("recordedLength");
        // Small pieces inside the idle limit never reach the byte cap: nothing is recorded.
        QTest::newRow("trickling") << u"trickle"_s << qsizetype(-1);
        // Fast pieces reach the cap: the text is kept up to the longest captured text.
        QTest::newRow("flooding") << u"flood"_s << ClipboardCapture::LongestText - 1;
    }

    void anEndlessOwnerIsCutOffAtTheDeadline()
    {
        QFETCH(QString, mode);
        QFETCH(qsizetype, recordedLength);

        startOwner(QString::fromUtf8(ENDLESS_OWNER), {mode});

        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(20);
        connect(&ticker, &QTimer::timeout, this, [&] {
            // restart returns the milliseconds since the previous tick, so longestGap ends up as
            // the longest pause between two ticks.
            longestGap = std::max(longestGap, sinceTick.restart());
            ++ticks;
        });
        ticker.start();
        sinceTick.start();
        QElapsedTimer clock;
        clock.start();
        // The call returns only when the read is over, so the ticks counted come from events
        // handled during the read.
        m_capture->ingestPasteboard(Pasteboard::general());
        const qint64 took = clock.elapsed();
        ticker.stop();

        QVERIFY2(took < Pasteboard::TotalReadDeadline.count() + 1000, qPrintable(u"took %1 ms"_s.arg(took)));
        // A 20 ms timer can fire took / 20 times, and a quarter of that is enough: a read of 4000
        // ms allows 200 ticks and needs more than 50.
        QVERIFY2(ticks > took / 20 / 4, qPrintable(u"%1 ticks in %2 ms"_s.arg(ticks).arg(took)));
        QVERIFY2(longestGap < 300, qPrintable(u"the timer stood still for %1 ms"_s.arg(longestGap)));
        if (recordedLength < 0) {
            QVERIFY(m_store->items().isEmpty());
        } else {
            QCOMPARE(m_store->items().size(), 1);
            QCOMPARE(m_store->items().front().text().value_or(QString()), QString(recordedLength, u'x'));
        }

        // The reader is ready for the next owner at once.
        const QString source = m_home->filePath(u"next"_s);
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("next copy") == 9);
        file.close();
        // The endless owner is not killed first; xclip takes the clipboard from it while its
        // process is still in m_owners.
        startOwner(u"xclip"_s, {u"-quiet"_s, u"-selection"_s, u"clipboard"_s, u"-t"_s, u"UTF8_STRING"_s,
                                u"-i"_s, source});
        clock.restart();
        m_capture->ingestPasteboard(Pasteboard::general());
        QVERIFY(clock.elapsed() < Pasteboard::ReadDeadline.count());
        QCOMPARE(m_store->items().front().text().value_or(QString()), u"next copy"_s);
    }

private:
    // Starts a program that takes the clipboard and waits until the pasteboard sees it offer content
    // (the end of the previous owner is a change of its own).
    void startOwner(const QString &program, const QStringList &arguments)
    {
        Pasteboard &pasteboard = Pasteboard::general();
        // Read before the process starts: a fast owner could otherwise raise the count first, and
        // the wait below would run out.
        const qint64 before = pasteboard.changeCount();
        auto *process = new QProcess;
        // Listed before the checks that can return early, so cleanup deals with a process that
        // failed to start too.
        m_owners.append(process);
        process->start(program, arguments);
        QVERIFY(process->waitForStarted(5000));
        // A higher count alone is not enough, because the old owner's end raises it too, with no
        // types on offer.
        QTRY_VERIFY_WITH_TIMEOUT(pasteboard.changeCount() > before && !pasteboard.types().isEmpty(), 5000);
    }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<ClipboardStore> m_store;
    std::unique_ptr<ClipboardCapture> m_capture;
    QList<QProcess *> m_owners;
};

QTEST_MAIN(CaptureX11Test)
#include "tst_capture_x11.moc"
