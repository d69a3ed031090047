/*
 * Tests the clipboard store against real files. A test seeds history, phrases or pictures in a
 * Sandbox, opens a store on that folder, acts on it, and compares the store's lists with what is
 * on disk. Opening a second store on the same folder plays the part of a restart. Signal spies
 * count the notifications, and StderrCapture catches what is reported. The order matters: limits,
 * files, links and modes that a load should see have to be in place before open. Some tests change
 * owners or run a command as another user, which takes root.
 */
#include "ClipboardStore.h"
#include "Preferences.h"
#include "PropertyList.h"
#include "TemporaryHome.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// For n from 0 to 9 the first group has eight digits, so uuid(3) is
// "00000003-AAAA-4BBB-8CCC-DDDDDDDDDDDD", a well-formed upper-case UUID. The picture tests depend
// on that form, and larger numbers merely give distinct ids.
QString uuid(int n)
{
    return u"0000000%1-AAAA-4BBB-8CCC-DDDDDDDDDDDD"_s.arg(n);
}

// A UUID with ".png" is the name form under which the store treats a picture as its own, and so
// may delete it.
QString pngName(int n)
{
    return uuid(n) + u".png"_s;
}

// Lies in the past, so an entry that was given a new time can be told from one left alone.
const QString FixedDate = u"2024-05-01T08:30:00Z"_s;

// The hash is computed from the text, so two records with the same text carry equal hashes
// whatever their ids are.
QJsonObject textRecord(const QString &id, const QString &text)
{
    return QJsonObject{{u"id"_s, id},
                       {u"createdAt"_s, FixedDate},
                       {u"kind"_s, u"text"_s},
                       {u"contentHash"_s, HashString(text)},
                       {u"text"_s, text}};
}

// The hash comes from the id, not from a picture, so records with different numbers differ in
// content even though makeImage paints the same colour for each. The record alone creates no
// picture file.
QJsonObject imageRecord(int n)
{
    return QJsonObject{
        {u"id"_s, uuid(n)},           {u"createdAt"_s, FixedDate},
        {u"kind"_s, u"image"_s},      {u"contentHash"_s, QString(u"image:"_s + HashString(uuid(n)))},
        {u"imageFile"_s, pngName(n)}, {u"pixelWidth"_s, 4},
        {u"pixelHeight"_s, 4}};
}

// JSON written with single quotes, which keeps the tables readable.
QByteArray q(const char *json)
{
    // Replaces each single quote, so a value written this way cannot contain an apostrophe.
    return QByteArray(json).replace('\'', '"');
}

// The budget tests use the length of this compact form to work out how large a picture file must
// be.
QByteArray encoded(const ClipItem &item)
{
    return QJsonDocument(jsonFromItem(item)).toJson(QJsonDocument::Compact);
}

// Collects what the process writes to standard error while it lives.
class StderrCapture
{
public:
    StderrCapture()
    {
        // QTemporaryFile has no descriptor to redirect to until it is open.
        m_file.open();
        // Text buffered before the capture has to leave through the old descriptor, or it would
        // end up in the file.
        std::fflush(stderr);
        // A duplicate of the real standard error is kept, because dup2 closes what the descriptor
        // pointed to.
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    // Puts standard error back even when a failed check leaves the test before text is called.
    ~StderrCapture() { restore(); }
    // Ends the capture before reading, so later output goes to the real standard error. A second
    // call finds nothing to restore, rewinds and returns the same bytes.
    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        // A negative value means already restored. Without this check the destructor would, after
        // text, restore from and close a descriptor that is no longer its own.
        if (m_saved < 0)
            return;
        // Flushed while the descriptor still points to the file, so buffered output is captured
        // and not sent to the real standard error.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// A private support folder and preferences file for one test.
struct Sandbox
{
    TemporaryHome home;

    // Tests that hand the store its folder need just the preferences redirected; other uses are
    // passed in by the test.
    explicit Sandbox(TemporaryHome::Uses uses = TemporaryHome::SharedPreferences) : home(uses) {}

    // The folder is not made here: the writing helpers create it, a load creates it, and
    // linkedSupportFolder puts a link in its place.
    QString support() const { return home.historyFolder(); }
    QString images() const { return support() + u"/images"_s; }
    QString history() const { return support() + u"/history.json"_s; }
    QString phrases() const { return support() + u"/phrases.plist"_s; }

    // Goes into the shared preferences. For a limit to count during the load, it has to be set
    // before open.
    void setLimit(const QVariant &limit)
    {
        Preferences::shared().setValue(QString::fromLatin1(PreferenceKey::HistoryLimit), limit);
    }

    // Takes raw bytes so that a test can also write broken JSON. The file is replaced completely,
    // and the folder is made first if needed.
    void writeHistory(const QByteArray &bytes) const
    {
        QDir().mkpath(support());
        QFile file(history());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    void writeRecords(const QJsonArray &records) const { writeHistory(QJsonDocument(records).toJson()); }

    // A file that is missing and one that is empty both give an empty result, so tests that must
    // tell them apart check for existence.
    QByteArray historyBytes() const
    {
        QFile file(history());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Reads the ids from the file, not from a store, to show what was really saved. Content that
    // is not a JSON array gives an empty list.
    QStringList savedIDs() const
    {
        QStringList ids;
        for (const QJsonValue &record : QJsonDocument::fromJson(historyBytes()).array())
            ids.append(record[u"id"_s].toString());
        return ids;
    }

    // The name is used as given, so the same helper also makes pictures whose names are not the
    // store's own. Returns the path for tests that go on to change the mode or decode the file.
    QString makeImage(const QString &name, QSize size = QSize(4, 4)) const
    {
        QDir().mkpath(images());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = images() + u'/' + name;
        image.save(path, "PNG");
        return path;
    }
    // A file of the given length that takes no disk space.
    void makeSparseImage(const QString &name, qint64 size) const
    {
        // The content reads as zero bytes and is no picture, so such a file serves only for
        // counting sizes.
        QDir().mkpath(images());
        QFile file(images() + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }
    QStringList imageFiles() const
    {
        // QDir::System also lists links whose target is gone, and AllEntries includes folders. A
        // leftover of either kind therefore shows up in the comparison.
        QStringList names = QDir(images()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

    // Gives a new store that has loaded from disk, so each call acts as a fresh start of the
    // program. Earlier stores on the folder keep their own lists in memory.
    std::unique_ptr<ClipboardStore> open() const
    {
        auto store = std::make_unique<ClipboardStore>(support());
        store->load();
        return store;
    }
};

// Keeps the order, so one comparison checks both which entries are there and that they stand
// newest first.
QStringList idsOf(const QList<ClipItem> &items)
{
    QStringList ids;
    for (const ClipItem &item : items)
        ids.append(item.itemID());
    return ids;
}

// Dereferences the result unchecked, which relies on textRecord building a record that
// itemFromJSON accepts. The entry has a known id, date and hash, unlike one from makeItemOfKind.
ClipItem fixedTextItem(const QString &id, const QString &text)
{
    ClipItem item = *itemFromJSON(textRecord(id, text));
    return item;
}

QByteArray encodedPicture()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    // The buffer writes straight into bytes, so the PNG is complete there once save returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture as a clipboard reader hands it over: a new entry and its PNG bytes.
CapturedItem capturedPicture(const QString &id, const QByteArray &png)
{
    // No image file is set: recordCapture has to name the file, and its test expects the id with
    // ".png".
    ClipItem item;
    item.setItemID(id);
    item.setKind(ClipItem::Image);
    item.setContentHash(u"image:"_s + HashData(png));
    return {item, png};
}

// Names a picture file and nothing more, which is enough to ask for a thumbnail; the entry is not
// in any history.
ClipItem imageItem(const QString &name)
{
    ClipItem item;
    item.setKind(ClipItem::Image);
    item.setImageFile(name);
    return item;
}

// The permission bits of a file or folder, links not followed.
int modeOf(const QString &path)
{
    struct stat info;
    // Gives -1 for a path that does not exist, a value no real mode can equal. The mask strips the
    // file type and keeps the set-id and sticky bits, so an unexpected one fails the comparison
    // too.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

void writeBytes(const QString &path, const QByteArray &bytes, int mode)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    // Set explicitly because the mode a new file gets depends on the umask, and O_TRUNC leaves an
    // existing file's mode as it was.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

// Follows links, and returns nothing when the file cannot be opened.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the unprivileged "nobody" user can read the file (the tests run as root, which may
// act as any user).
bool nobodyCanRead(const QString &path)
{
    QProcess reader;
    // Drops the user, the group and the supplementary groups, since any of them kept from root
    // could still grant access. The folders above the file must let this user through as well.
    reader.start(u"setpriv"_s, {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, u"cat"_s, path});
    // The result is also false when setpriv cannot start or times out, so a false means something
    // only after the same check has once come out true, as in storeIsPrivate.
    return reader.waitForFinished(10000) && reader.exitStatus() == QProcess::NormalExit &&
           reader.exitCode() == 0;
}

// The entries of `folder` named "<name>.corrupt-<date>".
QStringList movedAside(const QString &folder, const QString &name)
{
    // Includes folders and links with a missing target, because what was moved aside may be
    // either.
    return QDir(folder).entryList({name + u".corrupt-*"_s}, QDir::AllEntries | QDir::System | QDir::Hidden);
}

} // namespace

// There is no init or cleanup: a test that touches files makes its own Sandbox, which goes away
// with it.
class ClipboardStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sharedFunctions()
    {
        // The expected values here and below are the well-known SHA-256 digests of "abc" and of
        // empty input, in lower-case hex.
        QCOMPARE(HashData("abc"), u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s);
        QCOMPARE(HashString(QString()),
                 u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_s);
        // Text is hashed as its UTF-8 bytes, which for this character are E4 B8 AD.
        QCOMPARE(HashString(u"中"_s), HashData(QByteArray("\xe4\xb8\xad")));
        // A lone surrogate has no UTF-8 form. The whole text then hashes like an empty one,
        // including the "a" that could have been encoded.
        QCOMPARE(HashString(QString(QChar(0xD800)) + u'a'), HashString(QString()));

        // An accepted name need not be a UUID. Being accepted here does not make a file the
        // store's to delete: imageFileDeletion expects notes.png to survive.
        for (const QString &name : {u"a.png"_s, pngName(1), u"notes.png"_s})
            QVERIFY2(IsImageFilename(name), qPrintable(name));
        // Refused are a bare extension, another case, a path with a folder, a further extension,
        // and a name without the dot.
        for (const QString &name : {u".png"_s, u"a.PNG"_s, u"images/a.png"_s, u"a.png.txt"_s, u"apng"_s})
            QVERIFY2(!IsImageFilename(name), qPrintable(name));
    }

    void freshInstallCreatesFolders()
    {
        Sandbox sandbox;
        const auto store = sandbox.open();
        QCOMPARE(store->supportDirectoryPath(), sandbox.support());
        // The load makes the pictures folder at once, before there is any picture to put in it.
        QVERIFY(QFileInfo(sandbox.images()).isDir());
        QVERIFY(store->items().isEmpty());
        QVERIFY(store->phrases().isEmpty());
    }

    void oldFolderIsMovedOnce()
    {
        // The store below is built without a path and has to find its folder by itself, so the
        // environment is redirected as well as the preferences.
        Sandbox sandbox(TemporaryHome::SharedPreferences | TemporaryHome::Environment);
        const QString old = sandbox.home.dataFolder() + u"/VozaVidud"_s;
        QDir().mkpath(old);
        QFile file(old + u"/history.json"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonArray{textRecord(uuid(1), u"kept"_s)}).toJson());
        file.close();
        {
            // Moving the folder is part of this construction and load: the store reports the new
            // path and already holds the record from the old one.
            ClipboardStore store;
            store.load();
            QCOMPARE(store.supportDirectoryPath(), sandbox.support());
            QCOMPARE(idsOf(store.items()), QStringList{uuid(1)});
        }
        QVERIFY(!QFileInfo::exists(old));
        // Both folders now exist. The new one must be returned and the old one left where it is,
        // or the history in the new one could be lost.
        QDir().mkpath(old);
        QCOMPARE(ClipboardStore::supportDirectoryIn(sandbox.home.dataFolder()), sandbox.support());
        QVERIFY2(QFileInfo::exists(old), "an existing new folder is never replaced");
    }

    void limitTrimsOnLoad()
    {
        Sandbox sandbox;
        // With a limit of 3 and five records, the first three stay, because the file is ordered
        // newest first.
        sandbox.setLimit(3);
        QJsonArray records;
        for (int n = 1; n <= 5; ++n) {
            records.append(imageRecord(n));
            sandbox.makeImage(pngName(n));
        }
        sandbox.writeRecords(records);
        const auto store = sandbox.open();
        const QStringList newest{uuid(1), uuid(2), uuid(3)};
        QCOMPARE(idsOf(store->items()), newest);
        QCOMPARE(sandbox.savedIDs(), newest);
        // Trimming deletes the files of the dropped records too, so pictures 4 and 5 are gone
        // after the load.
        QCOMPARE(sandbox.imageFiles(), (QStringList{pngName(1), pngName(2), pngName(3)}));
    }

    void historyLimitReadsPreferences_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("limit");
        // Zero, negative and non-numeric values count as unset and give the default of 50, while a
        // value above the maximum is lowered to 10000. Zero behaves differently in
        // setHistoryLimit, which stores 1.
        QTest::newRow("unset") << QVariant() << qint64(50);
        QTest::newRow("zero") << QVariant(0) << qint64(50);
        QTest::newRow("negative") << QVariant(-4) << qint64(50);
        QTest::newRow("one") << QVariant(1) << qint64(1);
        QTest::newRow("maximum") << QVariant(10000) << qint64(10000);
        QTest::newRow("above maximum") << QVariant(20000) << qint64(10000);
        QTest::newRow("not a number") << QVariant(u"many"_s) << qint64(50);
    }

    void historyLimitReadsPreferences()
    {
        QFETCH(QVariant, stored);
        QFETCH(qint64, limit);
        Sandbox sandbox;
        // The row without a value must leave the preference unset; storing an invalid variant
        // would test something else.
        if (stored.isValid())
            sandbox.setLimit(stored);
        // The limit is read from the preferences, so a store that has loaded nothing can already
        // answer.
        QCOMPARE(ClipboardStore(sandbox.support()).historyLimit(), limit);
    }

    void setHistoryLimitClampsAndTrims_data()
    {
        QTest::addColumn<qint64>("requested");
        QTest::addColumn<qint64>("stored");
        // The setter clamps into 1 to 10000 before storing. Zero therefore becomes 1 and does not
        // turn into the default that reading a stored zero gives.
        QTest::newRow("zero stores one") << qint64(0) << qint64(1);
        QTest::newRow("negative stores one") << qint64(-9) << qint64(1);
        QTest::newRow("two") << qint64(2) << qint64(2);
        QTest::newRow("20000 stores 10000") << qint64(20000) << qint64(10000);
    }

    void setHistoryLimitClampsAndTrims()
    {
        QFETCH(qint64, requested);
        QFETCH(qint64, stored);
        Sandbox sandbox;
        sandbox.writeRecords(
            {textRecord(uuid(1), u"a"_s), textRecord(uuid(2), u"b"_s), textRecord(uuid(3), u"c"_s)});
        const auto store = sandbox.open();
        // Attached after the load, so it counts only what setHistoryLimit announces.
        QSignalSpy changes(store.get(), &ClipboardStore::itemsDidChange);
        store->setHistoryLimit(requested);
        QCOMPARE(Preferences::shared().integerValue(QString::fromLatin1(PreferenceKey::HistoryLimit)),
                 stored);
        QCOMPARE(store->historyLimit(), stored);
        // Three entries are there at first: a stored limit of 1 leaves one, 2 leaves two, and
        // 10000 leaves all three.
        QCOMPARE(store->items().size(), qMin<qsizetype>(3, stored));
        QCOMPARE(sandbox.savedIDs().size(), qMin<qsizetype>(3, stored));
        // One signal is expected even in the 20000 row, where the limit changes but no entry is
        // dropped.
        QCOMPARE(changes.size(), 1);
    }

    // Newest first: A fits, B can never fit and is skipped, C fits, D does not fit the rest of the
    // budget, so D and everything older is dropped.
    void budgetSkipsAndStops()
    {
        Sandbox sandbox;
        QJsonArray records{textRecord(uuid(1), u"A"_s), imageRecord(2), textRecord(uuid(3), u"C"_s),
                           imageRecord(4), textRecord(uuid(5), u"E"_s)};
        // The picture alone has the size of the budget, so with its record this entry can never
        // fit, however little else is kept.
        sandbox.makeSparseImage(pngName(2), ClipboardStore::SizeBudget);
        // D alone fills the whole budget exactly.
        sandbox.makeSparseImage(pngName(4),
                                ClipboardStore::SizeBudget - encoded(*itemFromJSON(imageRecord(4))).size());
        sandbox.writeRecords(records);
        const auto store = sandbox.open();
        // E is tiny and would still fit by itself. That it is gone shows that the walk ends at D,
        // whereas B was merely passed over.
        QCOMPARE(idsOf(store->items()), (QStringList{uuid(1), uuid(3)}));
        QCOMPARE(sandbox.savedIDs(), (QStringList{uuid(1), uuid(3)}));
        // The pictures of both the skipped and the dropped entry are deleted, since no saved
        // record names them any more.
        QCOMPARE(sandbox.imageFiles(), QStringList());
    }

    void budgetBoundary_data()
    {
        QTest::addColumn<qint64>("extraBytes");
        QTest::addColumn<QStringList>("kept");
        // Even the exact fit drops the third entry, because the first two leave no byte for it.
        QTest::newRow("fills the budget exactly") << qint64(0) << QStringList{uuid(1), uuid(2)};
        QTest::newRow("one byte over the rest") << qint64(1) << QStringList{uuid(1)};
    }

    void budgetBoundary()
    {
        QFETCH(qint64, extraBytes);
        QFETCH(QStringList, kept);
        Sandbox sandbox;
        const auto store = sandbox.open();
        const ClipItem first = fixedTextItem(uuid(1), u"first"_s);
        const ClipItem second = *itemFromJSON(imageRecord(2));
        const ClipItem third = fixedTextItem(uuid(3), u"third"_s);
        // Record, comma, record and image file add up to the budget (plus the extra bytes).
        const qint64 imageSize =
            ClipboardStore::SizeBudget - encoded(first).size() - 1 - encoded(second).size() + extraBytes;
        // The comma between the two records counts as one byte, the brackets around the list do
        // not. With records of 200 and 300 bytes, the picture would be the budget less 501.
        sandbox.makeSparseImage(pngName(2), imageSize);
        // The picture file must already exist here, since its length is part of what the entry
        // costs.
        QVERIFY(store->persistItems({first, second, third}));
        QCOMPARE(idsOf(store->items()), kept);
        QCOMPARE(sandbox.savedIDs(), kept);
    }

    void entryLargerThanTheBudgetIsSkipped()
    {
        Sandbox sandbox;
        const auto store = sandbox.open();
        ClipItem huge = ClipboardStore::makeItemOfKind(ClipItem::Text, u"h"_s);
        // With the record around it, a text of budget size is larger than the budget.
        huge.setText(QString(ClipboardStore::SizeBudget, u'x'));
        // The oversized text stands in the middle, so the last entry shows that it was skipped and
        // did not end the list.
        QVERIFY(store->persistItems({fixedTextItem(uuid(1), u"a"_s), huge, fixedTextItem(uuid(3), u"c"_s)}));
        QCOMPARE(idsOf(store->items()), (QStringList{uuid(1), uuid(3)}));
    }

    void newItems()
    {
        const ClipItem made = ClipboardStore::makeItemOfKind(ClipItem::Files, u"hash"_s);
        // The form is 8-4-4-4-12 hex digits in upper case. A captured picture's file is named
        // after the id, so the id has to be a UUID for the store to know the file as its own
        // later.
        static const QRegularExpression upperUuid(
            u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s);
        QVERIFY2(upperUuid.match(made.itemID()).hasMatch(), qPrintable(made.itemID()));
        // The kind and the hash are the same in both calls, so the id must not be derived from
        // them.
        QVERIFY(made.itemID() != ClipboardStore::makeItemOfKind(ClipItem::Files, u"hash"_s).itemID());
        // Five seconds leave room for a slow run and for a time without fractions, but a local
        // time taken for UTC would be noticed wherever the two differ.
        QVERIFY(qAbs(made.createdAt().secsTo(QDateTime::currentDateTimeUtc())) < 5);
    }

    void loadDropsBadRecordsAndRewrites()
    {
        Sandbox sandbox;
        // The second record has a number as its id and the third element is no object, so both are
        // dropped. The outer two have no kind and no date and are still kept.
        sandbox.writeHistory(
            q("[{'id':'A','contentHash':'h'},{'id':7,'contentHash':'h'},'x',{'id':'B','contentHash':'h'}]"));
        const auto store = sandbox.open();
        QCOMPARE(idsOf(store->items()), (QStringList{u"A"_s, u"B"_s}));
        QCOMPARE(sandbox.savedIDs(), (QStringList{u"A"_s, u"B"_s}));
        // No id or hash here contains a space, so a space could come only from an indented form.
        QVERIFY2(!sandbox.historyBytes().contains(' '), "written compactly");
    }

    // A history larger than any write buffer, changed in each way a user changes it: the file is
    // exactly the records freshly encoded, newest first, after every change.
    void saveAfterAChangeWritesAFreshEncoding()
    {
        Sandbox sandbox;
        // Equal to the number of entries, so nothing is trimmed at first, and the insertion below
        // has to push out the oldest.
        sandbox.setLimit(3000);
        QList<ClipItem> history;
        // The text is repeated one to nine times (i = 10 gives two), so record lengths vary.
        // Quotes and Chinese characters bring in escapes and multi-byte sequences, where a wrongly
        // placed cut would show.
        for (int i = 0; i < 3000; ++i)
            history.append(
                fixedTextItem(uuid(i), QString(u"entry %1 \"quoted\" 中文 "_s.arg(i)).repeated(1 + i % 9)));
        const auto store = sandbox.open();
        QVERIFY(store->persistItems(history));
        // Reads the store's entries anew on each call, so the expected bytes follow each change
        // made below.
        const auto freshEncoding = [&store] {
            QByteArray bytes = "[";
            for (const ClipItem &item : store->items()) {
                // More than one byte means that a record already follows the bracket, so a comma
                // is due.
                if (bytes.size() > 1)
                    bytes += ',';
                bytes += encodeHistoryRecord(item);
            }
            bytes += ']';
            return bytes;
        };
        QCOMPARE(sandbox.historyBytes(), freshEncoding());
        // The list is at its limit of 3000, so this adds one entry at the front and drops one at
        // the end.
        QVERIFY(store->insertItemAtFront(fixedTextItem(uuid(5000), u"new copy"_s)));
        QCOMPARE(sandbox.historyBytes(), freshEncoding());
        QVERIFY(store->moveItemToFrontAtIndex(1500));
        QCOMPARE(sandbox.historyBytes(), freshEncoding());
        QCOMPARE(store->deleteItem(store->items().at(700)), ClipboardStore::DeleteResult::Deleted);
        QCOMPARE(sandbox.historyBytes(), freshEncoding());
        // The deletion left 2999. A second store reads them all, and the next line checks that its
        // load did not alter the file.
        QCOMPARE(sandbox.open()->items().size(), 2999);
        QCOMPARE(sandbox.historyBytes(), freshEncoding());
    }

    // A file in another form (indented, keys sorted, a rich form, a record in the writer's form
    // among them) is rewritten by the load as the fresh encoding of what it loaded; loaded again,
    // it stays byte for byte, and the first change after the load writes a fresh encoding again.
    void loadedThenSavedIsAFreshEncoding()
    {
        Sandbox sandbox;
        sandbox.setLimit(100);
        QJsonArray records;
        for (int i = 0; i < 40; ++i)
            records.append(textRecord(uuid(i), u"entry %1 \"quoted\" 中文 \t"_s.arg(i)));
        QJsonObject rich = textRecord(uuid(50), u"rich"_s);
        // This record holds a rich form as base64. Its decoded bytes, "<b>x</b>", are checked
        // after two loads, further down.
        rich.insert(u"textFormats"_s, QJsonObject{{u"public.html"_s, u"PGI+eDwvYj4="_s}});
        records.append(rich);
        QByteArray file = QJsonDocument(records).toJson();
        // Goes in before the closing bracket, with its own comma. The file then mixes 41 indented
        // records with one that is already in the writer's compact form.
        file.insert(file.lastIndexOf(']'), "," + encodeHistoryRecord(fixedTextItem(uuid(60), u"written"_s)));
        sandbox.writeHistory(file);
        // Takes a list and not a store, because the entries of two stores are compared with the
        // same bytes.
        const auto freshEncoding = [](const QList<ClipItem> &items) -> QByteArray {
            QList<QByteArray> encodings;
            for (const ClipItem &item : items)
                encodings.append(encodeHistoryRecord(item));
            return "[" + encodings.join(',') + "]";
        };
        const auto store = sandbox.open();
        // 40 plain records, the rich one and the compact one; none is lost to the mixed layout.
        QCOMPARE(store->items().size(), 42);
        QCOMPARE(sandbox.historyBytes(), freshEncoding(store->items()));
        const QByteArray loadedOnce = sandbox.historyBytes();
        // The second store starts from the file the first one rewrote. With nothing left to
        // normalise, the bytes have to stay the same.
        const auto again = sandbox.open();
        QCOMPARE(sandbox.historyBytes(), loadedOnce);
        QCOMPARE(freshEncoding(again->items()), loadedOnce);
        // The rich record was added after the 40 plain ones, hence index 40.
        QCOMPARE(again->items().at(40).textFormats()->value(u"public.html"_s), QByteArray("<b>x</b>"));
        QVERIFY(again->insertItemAtFront(fixedTextItem(uuid(70), u"new copy"_s)));
        QCOMPARE(sandbox.historyBytes(), freshEncoding(again->items()));
    }

    void imageFileDeletion_data()
    {
        QTest::addColumn<QByteArray>("history");
        QTest::addColumn<QStringList>("survivors");
        // These survive in each row: names that are no plain UUID, an upper-case extension, a UUID
        // in braces, a folder with a picture's name, and the link that was moved aside, shown with
        // its time stamp cut off.
        const QStringList foreign{u"A1B2.png"_s,       u"notes.png"_s,
                                  uuid(3) + u".PNG"_s, u"{"_s + uuid(4) + u"}.png"_s,
                                  pngName(5),          pngName(6) + u".corrupt"_s};
        // Picture 1 is named by the record and stays. Picture 2 and the lower-case picture 7 are
        // named by none and go, so a UUID in either case counts as the store's own.
        QTest::newRow("history references one") << QJsonDocument(QJsonArray{imageRecord(1)}).toJson()
                                                << QStringList(foreign + QStringList{pngName(1)});
        // Null bytes mean that no file is written. An absent history refers to nothing, so all
        // three UUID pictures are deleted.
        QTest::newRow("no history file") << QByteArray() << foreign;
        // When the history cannot be read, nobody knows which pictures it refers to, so none may
        // be deleted.
        QTest::newRow("unreadable history keeps everything")
            << QByteArray("[{")
            << QStringList(foreign + QStringList{pngName(1), pngName(2), pngName(7).toLower()});
    }

    // Only regular files named by a UUID are the store's to delete; a link in the place of one is
    // moved aside, not followed.
    void imageFileDeletion()
    {
        QFETCH(QByteArray, history);
        QFETCH(QStringList, survivors);
        Sandbox sandbox;
        const QStringList names{
            u"A1B2.png"_s, u"notes.png"_s, uuid(3) + u".PNG"_s, u"{"_s + uuid(4) + u"}.png"_s,
            pngName(1),    pngName(2),     pngName(7).toLower()};
        for (const QString &name : names)
            sandbox.makeImage(name);
        // A folder carries the name of a picture here; it is no regular file and has to stay.
        QDir().mkpath(sandbox.images() + u'/' + pngName(5));
        const QString target = sandbox.home.filePath(u"target.png"_s);
        QFile::copy(sandbox.images() + u"/notes.png"_s, target);
        QVERIFY(QFile::link(target, sandbox.images() + u'/' + pngName(6)));
        // A null value leaves the file out, which is a different case from an empty file.
        if (!history.isNull())
            sandbox.writeHistory(history);

        // The load does all the work, so the store can be dropped at once.
        sandbox.open();
        survivors.sort();
        QStringList files = sandbox.imageFiles();
        // The date and time in the name are not known beforehand, so they are cut off before
        // comparing.
        files.replaceInStrings(QRegularExpression(u"\\.corrupt-\\d{8}-\\d{6}$"_s), u".corrupt"_s);
        QCOMPARE(files, survivors);
        QVERIFY(QFile::exists(target));
        const QStringList aside = movedAside(sandbox.images(), pngName(6));
        QCOMPARE(aside.size(), 1);
        // The link itself was renamed and still leads to the same target; its target was neither
        // moved nor copied.
        QCOMPARE(QFileInfo(sandbox.images() + u'/' + aside.front()).symLinkTarget(), target);
    }

    void corruptHistoryIsKeptBeforeReplace_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("copied");
        QTest::newRow("not JSON") << QByteArray("[{\"id\": \"A\", ") << true;
        QTest::newRow("not an array") << q("{'id':'A','contentHash':'h'}") << true;
        // An empty file holds nothing worth keeping, so no copy is expected.
        QTest::newRow("empty file") << QByteArray("") << false;
    }

    void corruptHistoryIsKeptBeforeReplace()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, copied);
        Sandbox sandbox;
        sandbox.writeHistory(content);
        const auto store = sandbox.open();
        QVERIFY(store->items().isEmpty());
        // The load leaves an unreadable file as it is, byte for byte. It is replaced only by the
        // first save, and by then the copy must exist.
        QCOMPARE(sandbox.historyBytes(), content);

        StderrCapture stderrText;
        QVERIFY(store->insertItemAtFront(ClipboardStore::makeItemOfKind(ClipItem::Text, u"h"_s)));
        // The second save replaces a file the store wrote itself, so it must not make another
        // copy.
        QVERIFY(store->insertItemAtFront(ClipboardStore::makeItemOfKind(ClipItem::Text, u"h2"_s)));
        const QByteArray said = stderrText.text();

        const QStringList copies =
            QDir(sandbox.support()).entryList({u"history.json.corrupt-*"_s}, QDir::Files);
        // Exactly one copy after two saves, or none for the empty file.
        QCOMPARE(copies.size(), copied ? 1 : 0);
        QCOMPARE(sandbox.savedIDs().size(), 2);
        if (!copied)
            return;
        static const QRegularExpression stamp(u"^history\\.json\\.corrupt-\\d{8}-\\d{6}$"_s);
        QVERIFY2(stamp.match(copies.front()).hasMatch(), qPrintable(copies.front()));
        QFile copy(sandbox.support() + u'/' + copies.front());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), content);
        // One line break in the captured output means one report, although two saves took place.
        QCOMPARE(said.count('\n'), 1);
        QVERIFY2(said.contains(copies.front().toUtf8()), said.constData());
    }

    void failedSaveChangesNothing()
    {
        Sandbox sandbox;
        sandbox.writeRecords({textRecord(uuid(1), u"a"_s), textRecord(uuid(2), u"b"_s)});
        const auto store = sandbox.open();
        const QList<ClipItem> before = store->items();
        QVERIFY(QFile::remove(sandbox.history()));
        // A folder in the place of the file makes the final rename fail. That works for root as
        // well, whom missing write permission would not stop.
        QVERIFY(QDir().mkdir(sandbox.history()));
        QSignalSpy changes(store.get(), &ClipboardStore::itemsDidChange);
        QSignalSpy cleared(store.get(), &ClipboardStore::cleared);

        StderrCapture stderrText;
        // Deleting, moving and clearing each try to save and fail, which accounts for the three
        // messages expected below.
        QCOMPARE(store->deleteItem(before.at(0)), ClipboardStore::DeleteResult::HistoryNotSaved);
        store->moveItemToFrontAtIndex(1);
        store->clear();
        QCOMPARE(stderrText.text(), QByteArray("Gorvina 无法保存历史\n").repeated(3));
        QCOMPARE(idsOf(store->items()), idsOf(before));
        // A move gives the entry a new time, so a failed save has to put back the old time as well
        // as the old order.
        QCOMPARE(store->items().at(1).createdAt(), before.at(1).createdAt());
        QVERIFY(cleared.isEmpty());
        QCOMPARE(changes.size(), 0);
    }

    void deleteAndMoveToFront()
    {
        Sandbox sandbox;
        sandbox.makeImage(pngName(2));
        // The first and the last record share an id on purpose.
        sandbox.writeRecords({textRecord(uuid(1), u"a"_s), imageRecord(2), textRecord(uuid(3), u"c"_s),
                              textRecord(uuid(1), u"same id"_s)});
        const auto store = sandbox.open();
        QSignalSpy changes(store.get(), &ClipboardStore::itemsDidChange);

        // Deletion goes by id, so both entries with the first id disappear: 1, 2, 3, 1 becomes 2,
        // 3.
        QCOMPARE(store->deleteItem(store->items().at(0)), ClipboardStore::DeleteResult::Deleted);
        QCOMPARE(idsOf(store->items()), (QStringList{uuid(2), uuid(3)}));
        store->deleteItem(store->items().at(0));
        QCOMPARE(idsOf(store->items()), QStringList{uuid(3)});
        QVERIFY2(!QFile::exists(sandbox.images() + u'/' + pngName(2)), "an unreferenced image is deleted");
        QCOMPARE(changes.size(), 2);

        QVERIFY(store->insertItemAtFront(fixedTextItem(uuid(4), u"d"_s)));
        // One second earlier, so that a creation time without fractions still counts as later.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        // The list is 4, 3 at this point, and index 1 is the entry with the fixed date.
        store->moveItemToFrontAtIndex(1);
        QCOMPARE(idsOf(store->items()), (QStringList{uuid(3), uuid(4)}));
        QVERIFY(store->items().at(0).createdAt() >= before);
        const auto saved = QJsonDocument::fromJson(sandbox.historyBytes()).array();
        QVERIFY2(saved.at(0)[u"createdAt"_s].toString() != FixedDate, "the saved record has the new time");
        // With two entries, 2 is just past the end and -1 before the start. Both calls must do
        // nothing and announce nothing.
        store->moveItemToFrontAtIndex(2);
        store->moveItemToFrontAtIndex(-1);
        // Two deletions, one insertion and one valid move make four.
        QCOMPARE(changes.size(), 4);

        // An edited copy of a saved entry is saved with what it holds now.
        ClipItem edited = store->items().at(0);
        edited.setText(u"edited"_s);
        // The list passed in replaces the whole history, and the record has to be encoded from the
        // edited entry, not taken from what was saved earlier under the same id.
        QVERIFY(store->persistItems({edited}));
        QCOMPARE(QJsonDocument::fromJson(sandbox.historyBytes()).array().at(0)[u"text"_s].toString(),
                 u"edited"_s);
    }

    void recordCapture_data()
    {
        using Result = ClipboardStore::CaptureResult;
        // The captured text; a row without one captures a picture.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("imagesFolderBlocked");
        QTest::addColumn<Result>("result");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("changes");
        QTest::newRow("new text") << u"c"_s << false << Result::Added
                                  << QStringList{uuid(3), uuid(1), uuid(2)} << 1;
        // The captured entry has id 3, but the existing entry 2 with the same text is the one that
        // moves up; the captured one is thrown away.
        QTest::newRow("equal content moves to the top")
            << u"b"_s << false << Result::MovedToFront << QStringList{uuid(2), uuid(1)} << 1;
        QTest::newRow("picture written with its PNG")
            << QString() << false << Result::Added << QStringList{uuid(3), uuid(1), uuid(2)} << 1;
        // Without its picture file an entry would be useless, so nothing is added, saved or
        // announced.
        QTest::newRow("picture that cannot be written")
            << QString() << true << Result::PictureNotWritten << QStringList{uuid(1), uuid(2)} << 0;
    }

    void recordCapture()
    {
        QFETCH(QString, text);
        QFETCH(bool, imagesFolderBlocked);
        QFETCH(ClipboardStore::CaptureResult, result);
        QFETCH(QStringList, ids);
        QFETCH(int, changes);
        Sandbox sandbox;
        sandbox.writeRecords({textRecord(uuid(1), u"a"_s), textRecord(uuid(2), u"b"_s)});
        const auto store = sandbox.open();
        const QByteArray before = sandbox.historyBytes();
        if (imagesFolderBlocked) {
            // The load has made this folder. A plain file in its place keeps any picture from
            // being written below that path, for root too.
            QVERIFY(QDir().rmdir(sandbox.images()));
            QFile blocker(sandbox.images());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        // An empty text marks a picture row, so no text row may use an empty text.
        const bool picture = text.isEmpty();
        const QByteArray png = encodedPicture();
        const CapturedItem captured = picture ? capturedPicture(uuid(3), png)
                                              : CapturedItem{fixedTextItem(uuid(3), text), std::nullopt};
        QSignalSpy changed(store.get(), &ClipboardStore::itemsDidChange);

        QCOMPARE(store->recordCapture(captured), result);
        QCOMPARE(idsOf(store->items()), ids);
        QCOMPARE(sandbox.savedIDs(), ids);
        QCOMPARE(changed.size(), changes);
        // With no change to announce, the file must be the same byte for byte, not merely hold the
        // same ids.
        if (changes == 0)
            QCOMPARE(sandbox.historyBytes(), before);
        const bool pictureKept = picture && result == ClipboardStore::CaptureResult::Added;
        // Picture rows that fail must leave nothing behind, and text rows must not produce a file
        // at all.
        QCOMPARE(sandbox.imageFiles(), pictureKept ? QStringList{pngName(3)} : QStringList());
        if (!pictureKept)
            return;
        QCOMPARE(store->items().front().imageFile(), std::optional<QString>(pngName(3)));
        QFile file(sandbox.images() + u'/' + pngName(3));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The PNG bytes go to disk as they were captured, without being decoded and encoded again.
        QCOMPARE(file.readAll(), png);
    }

    void clearKeepsPhrases()
    {
        Sandbox sandbox;
        sandbox.makeImage(pngName(1));
        sandbox.writeRecords({imageRecord(1), textRecord(uuid(2), u"b"_s)});
        const auto store = sandbox.open();
        // Saved before the spies are attached, so its own signal is not counted below.
        QVERIFY(store->savePhrase(std::nullopt, u"t"_s, u"kept"_s));
        QSignalSpy changes(store.get(), &ClipboardStore::itemsDidChange);
        QSignalSpy cleared(store.get(), &ClipboardStore::cleared);
        store->clear();
        QVERIFY(store->items().isEmpty());
        // Clearing writes an empty list and does not remove the file.
        QCOMPARE(sandbox.historyBytes(), QByteArray("[]"));
        QCOMPARE(sandbox.imageFiles(), QStringList());
        QCOMPARE(store->phrases().size(), 1);
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(changes.size(), 1);
    }

    void corruptPhrasesAreKeptBeforeReplace_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<int>("kept");
        // A well-formed opening, so the rows built on it fail because of what they contain and not
        // because of their syntax.
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
        QTest::newRow("not a property list") << QByteArray("<plist><array><dict><key>te") << true << 0;
        QTest::newRow("not a list") << head + "<dict><key>a</key><string>b</string></dict></plist>\n"
                                    << true << 0;
        // The first record has nothing but an id and is dropped, while the second is loaded. The
        // file is copied even so, because saving the one good record would lose the other.
        QTest::newRow("one unusable record among good ones")
            << head + "<array><dict><key>id</key><string>x</string></dict>"
                      "<dict><key>id</key><string>8E9A2F4C-1B3D-4E5F-A6B7-C8D9E0F1A2B3</string>"
                      "<key>kind</key><string>text</string><key>contentHash</key><string>h</string>"
                      "<key>createdAt</key><string>2024-01-02T03:04:05Z</string>"
                      "<key>phraseName</key><string>kept</string><key>text</key><string>kept text</string>"
                      "</dict></array></plist>\n"
            << true << 1;
        QTest::newRow("empty file") << QByteArray("") << false << 0;
        // Read as UTF-7, "+2D0-" is a lone surrogate that no save could write back.
        QTest::newRow("another encoding")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<plist version=\"1.0\">\n"
                          "<array><dict><key>id</key><string>8E9A2F4C-1B3D-4E5F-A6B7-C8D9E0F1A2B3</string>"
                          "<key>kind</key><string>text</string><key>contentHash</key><string>h</string>"
                          "<key>createdAt</key><string>2024-01-02T03:04:05Z</string>"
                          "<key>phraseName</key><string>odd</string><key>text</key><string>a+2D0-b</string>"
                          "</dict></array></plist>\n")
            << true << 0;
    }

    // Nothing the user wrote is lost to a file the program could not understand.
    void corruptPhrasesAreKeptBeforeReplace()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, copied);
        QFETCH(int, kept);
        Sandbox sandbox;
        QDir().mkpath(sandbox.support());
        {
            QFile file(sandbox.phrases());
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        }
        const auto store = sandbox.open();
        QCOMPARE(store->phrases().size(), kept);

        StderrCapture stderrText;
        // Two saves again, to show that the copy is made once and that the phrases already loaded
        // are kept.
        QVERIFY(store->savePhrase(std::nullopt, u"new"_s, u"new text"_s));
        QVERIFY(store->savePhrase(std::nullopt, u"newer"_s, u"newer text"_s));
        const QStringList copies =
            QDir(sandbox.support()).entryList({u"phrases.plist.corrupt-*"_s}, QDir::Files);
        QCOMPARE(copies.size(), copied ? 1 : 0);
        // Read back by a new store: the phrases that were usable plus the two new ones.
        QCOMPARE(sandbox.open()->phrases().size(), kept + 2);
        if (!copied)
            return;
        static const QRegularExpression stamp(u"^phrases\\.plist\\.corrupt-\\d{8}-\\d{6}$"_s);
        QVERIFY2(stamp.match(copies.front()).hasMatch(), qPrintable(copies.front()));
        QFile copy(sandbox.support() + u'/' + copies.front());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), content);
        QVERIFY2(stderrText.text().contains(copies.front().toUtf8()), stderrText.text().constData());
    }

    void savePhrase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("storedName");
        // Zero means that no character was to blame, which also holds for blank and for overlong
        // text.
        QTest::addColumn<uint>("refusedCharacter");
        // The line separator U+2028 counts as white space, so the text is blank although it is not
        // all ASCII spaces.
        QTest::newRow("blank text refused") << u"t"_s << u"  \n\t \r\n\u2028"_s << false << QString() << 0u;
        QTest::newRow("title of spaces is empty") << u"   "_s << u"x"_s << true << QString() << 0u;
        // Only the title is trimmed. Spaces and line breaks around the text may be intended and
        // are kept.
        QTest::newRow("title trimmed, text kept") << u" Hi\n"_s << u"  body \n"_s << true << u"Hi"_s << 0u;
        // The limit counts UTF-16 units of the text; exactly 500,000 is allowed and one more is
        // not.
        QTest::newRow("500,000 units") << u"long"_s << QString(500000, u'x') << true << u"long"_s << 0u;
        QTest::newRow("500,001 units refused")
            << u"long"_s << QString(500001, u'x') << false << QString() << 0u;
        // These look risky but are legal in XML 1.0: DEL and the C1 control U+0085, the
        // separators, a noncharacter other than U+FFFE and U+FFFF, and a code point made of two
        // surrogates. The line break has to come back as CR LF, which an XML parser would
        // otherwise turn into LF.
        QTest::newRow("what XML carries is kept")
            << u"t"_s << u"a\u007F\u0085\u00A0\u2028\u2029\uFDD0\uFFFD\U0010FFFF\r\n\tz"_s << true << u"t"_s
            << 0u;
        // XML 1.0 cannot carry this control character, not even as a character reference. The
        // phrase is refused and the character reported, so the text is never changed silently.
        QTest::newRow("form feed") << u"t"_s << u"page\fbreak"_s << false << QString() << 0x0Cu;
        QTest::newRow("vertical tab") << u"t"_s << u"a\vb"_s << false << QString() << 0x0Bu;
        QTest::newRow("escape") << u"t"_s << u"\u001B[1mbold"_s << false << QString() << 0x1Bu;
        QTest::newRow("U+FFFE") << u"t"_s << u"a\uFFFEb"_s << false << QString() << 0xFFFEu;
        QTest::newRow("U+FFFF") << u"t"_s << u"a\uFFFF"_s << false << QString() << 0xFFFFu;
        // A surrogate cannot be written as an escape in a string literal, so it is put in as a
        // QChar. It is followed by a letter and therefore has no partner.
        QTest::newRow("lone high surrogate")
            << u"t"_s << u"a"_s + QChar(0xD83D) + u"b"_s << false << QString() << 0xD83Du;
        QTest::newRow("lone low surrogate")
            << u"t"_s << QChar(0xDE00) + u"b"_s << false << QString() << 0xDE00u;
        // The title goes into the same file, so it is checked in the same way as the text.
        QTest::newRow("escape in the title") << u"\u001Bt"_s << u"fine"_s << false << QString() << 0x1Bu;
    }

    void savePhrase()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, saved);
        QFETCH(QString, storedName);
        QFETCH(uint, refusedCharacter);
        Sandbox sandbox;
        const auto store = sandbox.open();
        QSignalSpy changes(store.get(), &ClipboardStore::itemsDidChange);
        const ClipboardStore::PhraseSaveResult result = store->savePhrase(std::nullopt, name, text);
        QCOMPARE(bool(result), saved);
        QCOMPARE(result.outcome == ClipboardStore::PhraseSaveResult::Outcome::UnsupportedCharacter,
                 refusedCharacter != 0);
        QCOMPARE(uint(result.character), refusedCharacter);
        QCOMPARE(changes.size(), saved ? 1 : 0);
        // A refused phrase must not even create the file, since this store has never saved one.
        QCOMPARE(QFile::exists(sandbox.phrases()), saved);
        if (!saved)
            return;
        // A new store is used so that the values compared have gone through the file and back.
        const auto reopened = sandbox.open();
        QCOMPARE(reopened->phrases().size(), 1);
        const ClipItem phrase = reopened->phrases().front();
        QCOMPARE(phrase.phraseName(), std::optional<QString>(storedName));
        QCOMPARE(phrase.text(), std::optional<QString>(text));
        // The hash covers the text as it was stored, with its outer spaces, and leaves out the
        // title.
        QCOMPARE(phrase.contentHash(), HashString(text));
    }

    // Phrases are matched as records, not by content.
    void phrasesAreReplacedAndDeletedAsRecords()
    {
        Sandbox sandbox;
        const auto store = sandbox.open();
        QVERIFY(store->savePhrase(std::nullopt, u"a"_s, u"one"_s));
        QVERIFY(store->savePhrase(std::nullopt, u"b"_s, u"two"_s));
        // New phrases go to the front, so after saving a and b the list is b, a.
        const ClipItem a = store->phrases().at(1);
        // The replacement keeps its place at index 1 and does not move to the front.
        QVERIFY(store->savePhrase(a, u"a2"_s, u"one\r\nmore"_s));
        QCOMPARE(store->phrases().at(1).phraseName(), std::optional<QString>(u"a2"_s));
        // The variable still holds the phrase as it was before the replacement. It matches no
        // listed record now, so it is added at the front, giving a3, b, a2.
        QVERIFY2(store->savePhrase(a, u"a3"_s, u"three"_s), "a phrase no longer listed is added again");
        QCOMPARE(store->phrases().size(), 3);
        QCOMPARE(store->phrases().at(0).phraseName(), std::optional<QString>(u"a3"_s));

        // Two phrases with the same title and text, so nothing but the identity of the record
        // tells them apart.
        QVERIFY(store->savePhrase(std::nullopt, u"twin"_s, u"same"_s));
        QVERIFY(store->savePhrase(std::nullopt, u"twin"_s, u"same"_s));
        const ClipItem second = store->phrases().at(1);
        // Five phrases become four: the twin at index 1 goes and the one at index 0 stays. A match
        // by content could have removed the wrong one or both.
        QCOMPARE(store->deleteItem(second), ClipboardStore::DeleteResult::Deleted);
        QCOMPARE(store->phrases().size(), 4);
        QVERIFY(!store->phrases().at(1).isSameRecord(second));
        QCOMPARE(store->phrases().at(0).phraseName(), std::optional<QString>(u"twin"_s));

        const auto reopened = sandbox.open();
        QStringList names, texts;
        for (const ClipItem &phrase : reopened->phrases()) {
            names.append(*phrase.phraseName());
            texts.append(*phrase.text());
        }
        // The order is saved too: the remaining twin, then a3, b and a2.
        QCOMPARE(names, (QStringList{u"twin"_s, u"a3"_s, u"b"_s, u"a2"_s}));
        QCOMPARE(texts, (QStringList{u"same"_s, u"three"_s, u"two"_s, u"one\r\nmore"_s}));
    }

    void loadKeepsOnlyPhrases()
    {
        Sandbox sandbox;
        QDir().mkpath(sandbox.support());
        // Builds a usable phrase and then spoils it in the way the argument names; an empty
        // argument leaves it intact.
        const auto record = [](const QString &extra) {
            QVariantMap map{{u"id"_s, u"P"_s},
                            {u"contentHash"_s, u"h"_s},
                            {u"kind"_s, u"text"_s},
                            {u"text"_s, u"body"_s},
                            {u"phraseName"_s, u"title"_s}};
            if (extra == u"no name")
                map.remove(u"phraseName"_s);
            if (extra == u"empty text")
                map.insert(u"text"_s, QString());
            if (extra == u"image")
                map.insert(u"kind"_s, u"image"_s);
            return map;
        };
        // Of the five elements only the second is a usable phrase. The others lack a title, have
        // an empty text, are of the wrong kind, or are no dictionary at all.
        QVERIFY(PropertyList::writeFile(
            sandbox.phrases(), QVariantList{record(u"no name"_s), record(QString()), record(u"empty text"_s),
                                            record(u"image"_s), u"stray"_s}));
        const auto store = sandbox.open();
        QCOMPARE(store->phrases().size(), 1);
        QCOMPARE(store->phrases().front().text(), std::optional<QString>(u"body"_s));
    }

    void failedPhraseWriteChangesNothing()
    {
        Sandbox sandbox;
        const auto store = sandbox.open();
        QVERIFY(store->savePhrase(std::nullopt, u"t"_s, u"kept"_s));
        QVERIFY(QFile::remove(sandbox.phrases()));
        // As with the history, a folder in the file's place makes the write fail even for root.
        QVERIFY(QDir().mkdir(sandbox.phrases()));
        QSignalSpy changes(store.get(), &ClipboardStore::itemsDidChange);
        QVERIFY(!store->savePhrase(std::nullopt, u"new"_s, u"text"_s));
        // The phrase is still listed after the failed deletion, so the list in memory and the last
        // saved state agree.
        QCOMPARE(store->deleteItem(store->phrases().front()), ClipboardStore::DeleteResult::PhrasesNotSaved);
        QCOMPARE(store->phrases().size(), 1);
        QCOMPARE(changes.size(), 0);
    }

    void phrasesFileIsAStandardPlist()
    {
        // A separate plist reader is used, because a mistake shared by the program's own writer
        // and reader would cancel itself out.
        const QString python = QStandardPaths::findExecutable(u"python3"_s);
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        Sandbox sandbox;
        const auto store = sandbox.open();
        QVERIFY(store->savePhrase(std::nullopt, u"Title"_s, u"a\r\nb <&> \"q\""_s));
        QProcess process;
        // The script gets the file's path as its first argument. A failed assertion makes Python
        // exit with an error and print the record, which the check below passes on. The hash must
        // have 64 digits and the date is expected as text ending in Z.
        process.start(python, {u"-c"_s,
                               u"import plistlib, sys\n"
                               "with open(sys.argv[1], 'rb') as f: tree = plistlib.load(f)\n"
                               "p = tree[0]\n"
                               "assert p['text'] == 'a\\r\\nb <&> \"q\"', p\n"
                               "assert p['phraseName'] == 'Title' and p['kind'] == 'text', p\n"
                               "assert len(p['contentHash']) == 64 and p['createdAt'].endswith('Z'), p\n"_s,
                               sandbox.phrases()});
        QVERIFY(process.waitForFinished(30000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    }

    // Another local user must not read the history: folders 0700, files 0600, broader ones narrowed.
    void storeIsPrivate()
    {
        Sandbox sandbox;
        // The other user must be able to enter the home. Otherwise no file in it could be read,
        // and the checks would pass whatever the store does.
        QCOMPARE(::chmod(QFile::encodeName(sandbox.home.path()).constData(), 0755), 0);
        QVERIFY(QDir().mkpath(sandbox.images()));
        for (const QString &folder : {sandbox.support(), sandbox.images()})
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        // The files exist beforehand with modes that let others read them, so the store has to
        // narrow them and not just create its own privately.
        writeBytes(sandbox.history(), QJsonDocument(QJsonArray{imageRecord(1)}).toJson(), 0644);
        writeBytes(sandbox.phrases(), QByteArray(), 0644);
        QCOMPARE(::chmod(QFile::encodeName(sandbox.makeImage(pngName(1))).constData(), 0644), 0);
        // Shows that the other user can read the file now, so the opposite result at the end is
        // due to the store.
        QVERIFY(nobodyCanRead(sandbox.history()));

        const auto store = sandbox.open();
        QCOMPARE(store->items().size(), 1);
        // Adds a picture that the store writes itself, next to picture 1, which the test made.
        QVERIFY(store->recordCapture(capturedPicture(uuid(2), encodedPicture())) ==
                ClipboardStore::CaptureResult::Added);
        QVERIFY(store->savePhrase(std::nullopt, u"name"_s, u"text"_s));

        for (const QString &folder : {sandbox.support(), sandbox.images()})
            QCOMPARE(modeOf(folder), 0700);
        const QStringList files{sandbox.history(), sandbox.phrases(), sandbox.images() + u'/' + pngName(1),
                                sandbox.images() + u'/' + pngName(2)};
        for (const QString &file : files)
            QCOMPARE(modeOf(file), 0600);
        QVERIFY(!nobodyCanRead(sandbox.history()));
    }

    // Complements storeIsPrivate: nothing exists beforehand, so the modes are those the store
    // gives when it creates folders and files.
    void freshStoreIsPrivate()
    {
        Sandbox sandbox;
        const auto store = sandbox.open();
        QVERIFY(store->insertItemAtFront(fixedTextItem(uuid(1), u"secret"_s)));
        QVERIFY(store->savePhrase(std::nullopt, u"name"_s, u"text"_s));
        QCOMPARE(modeOf(sandbox.support()), 0700);
        QCOMPARE(modeOf(sandbox.images()), 0700);
        QCOMPARE(modeOf(sandbox.history()), 0600);
        QCOMPARE(modeOf(sandbox.phrases()), 0600);
    }

    // A link in place of one of the store's files or folders is moved aside, never read, written
    // or emptied through, and a regular one of the store's own is made in its place.
    void linkInPlaceOfStoreEntryIsMovedAside_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("history") << u"history.json"_s;
        QTest::newRow("phrases") << u"phrases.plist"_s;
        QTest::newRow("images") << u"images"_s;
    }
    void linkInPlaceOfStoreEntryIsMovedAside()
    {
        QFETCH(QString, name);
        Sandbox sandbox;
        QVERIFY(QDir().mkpath(sandbox.support()));
        const QString outside = sandbox.home.filePath(u"outside"_s);
        QByteArray outsideBytes;
        if (name == u"images") {
            QVERIFY(QDir().mkpath(outside));
            // The name has the store's own form and no record refers to it, so a cleanup that went
            // through the link would delete this picture.
            writeBytes(outside + u'/' + pngName(9), encodedPicture(), 0644);
        } else {
            // The content outside is valid, so if the link were followed the entry would turn up
            // in the store. An empty list then means that it was not read, rather than that it
            // could not be parsed.
            outsideBytes = name == u"history.json"
                               ? QJsonDocument(QJsonArray{textRecord(uuid(1), u"outside"_s)}).toJson()
                               : PropertyList::write(
                                     QVariantList{QVariantMap{{u"id"_s, uuid(1)},
                                                              {u"createdAt"_s, FixedDate},
                                                              {u"kind"_s, u"text"_s},
                                                              {u"contentHash"_s, HashString(u"outside"_s)},
                                                              {u"text"_s, u"outside"_s},
                                                              {u"phraseName"_s, u"outside"_s}}});
            writeBytes(outside, outsideBytes, 0644);
        }
        const QString place = sandbox.support() + u'/' + name;
        QVERIFY(QFile::link(outside, place));

        const auto store = sandbox.open();
        QVERIFY(store->items().isEmpty());
        QVERIFY(store->phrases().isEmpty());
        // An entry, a phrase and a picture are written in each row, so whichever of the three
        // places held the link is written to afterwards.
        QVERIFY(store->insertItemAtFront(fixedTextItem(uuid(2), u"mine"_s)));
        QVERIFY(store->savePhrase(std::nullopt, u"name"_s, u"text"_s));
        QCOMPARE(store->recordCapture(capturedPicture(uuid(3), encodedPicture())),
                 ClipboardStore::CaptureResult::Added);

        const QStringList aside = movedAside(sandbox.support(), name);
        QCOMPARE(aside.size(), 1);
        // The link was renamed as it stood and still leads outside.
        QCOMPARE(QFileInfo(sandbox.support() + u'/' + aside.front()).symLinkTarget(), outside);
        QVERIFY(!QFileInfo(place).isSymLink());
        QVERIFY(QFileInfo(place).exists());
        if (name == u"images") {
            QCOMPARE(QDir(outside).entryList(QDir::Files), QStringList{pngName(9)});
            QCOMPARE(sandbox.imageFiles(), QStringList{pngName(3)});
        } else {
            QCOMPARE(bytesOf(outside), outsideBytes);
            // Narrowing the mode through the link would have turned 0644 into 0600.
            QCOMPARE(modeOf(outside), 0644);
        }
    }

    // Neither the thumbnail nor the picture shown is read through a link in an image file's place.
    void linkedImageIsNotDecoded()
    {
        Sandbox sandbox;
        const QString outside = sandbox.makeImage(u"outside.png"_s);
        // The same picture decodes under its own name, so the null result below must come from the
        // link.
        QVERIFY(!ThumbnailCache::decode(outside).isNull());
        QVERIFY(QFile::link(outside, sandbox.images() + u'/' + pngName(1)));
        QVERIFY(ThumbnailCache::decode(sandbox.images() + u'/' + pngName(1)).isNull());
    }

    // The support folder may be a link the user made (data on another disk): it is used when the
    // folder it leads to is the user's and nobody else may write it, refused otherwise.
    void linkedSupportFolder_data()
    {
        QTest::addColumn<uint>("owner");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("used");
        // Others may read this folder but not write to it, so it is accepted and then narrowed to
        // 0700.
        QTest::newRow("own folder") << uint(::geteuid()) << 0755 << true;
        QTest::newRow("another user's folder") << 65534u << 0700 << false;
        // Anyone who can write to the folder could replace its files, so a mode of 0777 is refused
        // even though the owner is right; the next row shows the same for the group.
        QTest::newRow("folder others may write") << uint(::geteuid()) << 0777 << false;
        QTest::newRow("folder the group may write") << uint(::geteuid()) << 0770 << false;
    }
    void linkedSupportFolder()
    {
        QFETCH(uint, owner);
        QFETCH(int, mode);
        QFETCH(bool, used);
        Sandbox sandbox;
        const QString target = sandbox.home.filePath(u"elsewhere"_s);
        QVERIFY(QDir().mkpath(target));
        const QByteArray history = QJsonDocument(QJsonArray{textRecord(uuid(1), u"kept"_s)}).toJson();
        writeBytes(target + u"/history.json"_s, history, 0600);
        // Giving a folder to another user takes root. The history was written before this step,
        // while the folder still belonged to the user running the test.
        QCOMPARE(::chown(QFile::encodeName(target).constData(), owner, owner), 0);
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(mode)), 0);
        // The support folder does not exist yet, so the link can take its name.
        QVERIFY(QFile::link(target, sandbox.support()));

        StderrCapture stderrText;
        const auto store = sandbox.open();
        // In the refused rows this save must fail, because there is no accepted folder to write
        // to.
        const bool saved = store->insertItemAtFront(fixedTextItem(uuid(2), u"new"_s));
        const QByteArray said = stderrText.text();

        QCOMPARE(saved, used);
        // Unlike a link in the place of a file, this one stays where it is whether or not it is
        // used.
        QVERIFY(QFileInfo(sandbox.support()).isSymLink());
        if (used) {
            QCOMPARE(idsOf(store->items()), (QStringList{uuid(2), uuid(1)}));
            QCOMPARE(modeOf(target), 0700);
            QVERIFY(store->historySaveProblem().isEmpty());
            return;
        }
        QVERIFY(store->items().isEmpty());
        // Refusing means touching nothing behind the link: the same history, the same mode and no
        // pictures folder made there.
        QCOMPARE(bytesOf(target + u"/history.json"_s), history);
        QCOMPARE(modeOf(target), mode);
        QVERIFY(!QFileInfo::exists(target + u"/images"_s));
        QVERIFY2(store->historySaveProblem().contains(sandbox.support()),
                 qPrintable(store->historySaveProblem()));
        QVERIFY2(said.contains(QByteArray(QFile::encodeName(sandbox.support()) + " is a link")),
                 said.constData());
    }

    // A save stopped between writing and renaming leaves a temporary file; the next start removes
    // the store's own ones and nothing else.
    void staleTemporariesAreRemoved()
    {
        Sandbox sandbox;
        QVERIFY(QDir().mkpath(sandbox.images()));
        // A temporary file has the name of a store file followed by a dot and six letters or
        // digits.
        const QStringList stale{u"history.json.Ab12Cd"_s, u"phrases.plist.x1Y2z3"_s,
                                u"images/"_s + pngName(1) + u".QwErTy"_s};
        // Each of these misses one condition: a copy that was kept, a suffix of three characters,
        // a file that is not the store's, and a picture whose name is no UUID.
        const QStringList others{u"history.json.corrupt-20240501-083000"_s, u"history.json.abc"_s,
                                 u"notes.txt.Ab12Cd"_s, u"images/notes.png.QwErTy"_s};
        for (const QString &name : stale + others)
            writeBytes(sandbox.support() + u'/' + name, "partial", 0600);
        const QString outside = sandbox.home.filePath(u"outside"_s);
        writeBytes(outside, "outside", 0600);
        // The name fits the pattern, but it is a link and not a regular file, so it stays as well.
        QVERIFY(QFile::link(outside, sandbox.support() + u"/history.json.Zz9Zz9"_s));

        sandbox.open();
        for (const QString &name : stale)
            QVERIFY2(!QFileInfo::exists(sandbox.support() + u'/' + name), qPrintable(name));
        // isFile follows links, so for the last name it also shows that the target is still there.
        for (const QString &name : others + QStringList{u"history.json.Zz9Zz9"_s})
            QVERIFY2(QFileInfo(sandbox.support() + u'/' + name).isFile(), qPrintable(name));
        QCOMPARE(bytesOf(outside), QByteArray("outside"));
    }

    // Why the history could not be saved stays known until a save succeeds.
    void saveProblemLastsUntilASaveSucceeds()
    {
        Sandbox sandbox;
        const auto store = sandbox.open();
        QVERIFY(store->historySaveProblem().isEmpty());
        QSignalSpy problems(store.get(), &ClipboardStore::historySaveProblemChanged);
        // A fresh store has not written a history yet, so the name is free for a folder that
        // blocks the save.
        QVERIFY(QDir().mkdir(sandbox.history()));

        StderrCapture stderrText;
        QVERIFY(!store->insertItemAtFront(fixedTextItem(uuid(1), u"a"_s)));
        QVERIFY(!store->insertItemAtFront(fixedTextItem(uuid(2), u"b"_s)));
        QCOMPARE(stderrText.text(), QByteArray("Gorvina 无法保存历史\n").repeated(2));
        QVERIFY(!store->historySaveProblem().isEmpty());
        // Two failed saves give two messages but one signal, because the second leaves the problem
        // as it was.
        QCOMPARE(problems.size(), 1);

        QVERIFY(QDir().rmdir(sandbox.history()));
        QVERIFY(store->insertItemAtFront(fixedTextItem(uuid(3), u"c"_s)));
        QVERIFY(store->historySaveProblem().isEmpty());
        // The second signal tells that the problem is gone.
        QCOMPARE(problems.size(), 2);
    }

    void clearDuringDecodeDeliversNull()
    {
        Sandbox sandbox;
        const auto store = sandbox.open();
        // Made after the load, which would have deleted a picture that no record names. At 700
        // pixels it is larger than a thumbnail, so scaling is part of the check.
        sandbox.makeImage(pngName(1), QSize(700, 700));
        const ClipItem item = imageItem(pngName(1));
        int calls = 0;
        // Starts as a real image, so a null one later can only have come from the completion.
        QImage last(1, 1, QImage::Format_RGB32);
        // Holds references to the two local variables, so the test must not end before the calls
        // it asked for have arrived.
        const auto completion = [&](const QImage &image) {
            ++calls;
            last = image;
        };
        store->requestThumbnailForItem(item, completion);
        // Follows the request directly, without returning to the event loop in between.
        store->clear();
        // The caller still gets an answer, but an empty one: a result that predates the clearing
        // must not bring a removed picture back.
        QTRY_COMPARE(calls, 1);
        QVERIFY(last.isNull());
        QVERIFY(store->thumbnailForItem(item).isNull());
        // The stale result was neither cached nor taken for a missing image.
        store->requestThumbnailForItem(item, completion);
        // A second request has to decode afresh. Had the first result been noted as a missing
        // picture, this one would be null too.
        QTRY_COMPARE(calls, 2);
        // 700 by 700 is scaled down to 640 by 640.
        QCOMPARE(last.size(), QSize(640, 640));
    }
};

QTEST_MAIN(ClipboardStoreTest)
#include "tst_clipboardstore.moc"
