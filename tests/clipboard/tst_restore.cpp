// Putting entries back on the pasteboard: the types written for each kind, the change the store
// marks as its own, and moving the entry to the front.
#include "ClipboardRestore.h"
#include "ClipboardStore.h"
#include "Pasteboard.h"
#include "TemporaryHome.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

using Content = QMap<QString, QByteArray>;

// Draws a plain 8 by 4 image and encodes it in memory. The image row relies on repeated calls
// giving equal bytes: one call fills the file in the store, another the expected clipboard
// content.
QByteArray smallPng()
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Collects the bytes of each offered format, keyed by type. The map sorts its keys, so the order
// of the formats does not matter, while a missing or extra type makes a comparison fail. No
// clipboard data gives an empty map.
Content pasteboardContent()
{
    Content content;
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData()) {
        for (const QString &type : data->formats())
            content.insert(type, data->data(type));
    }
    return content;
}

} // namespace

class RestoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest runs this before each test and each data row, so no row sees the history of another.
    // The text "before" is a marker: a restore that fails must leave it on the clipboard.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>(TemporaryHome::SharedPreferences);
        m_store = std::make_unique<ClipboardStore>(m_home->historyFolder());
        m_store->load();
        QGuiApplication::clipboard()->setText(u"before"_s);
    }

    void eachKindIsWrittenInItsTypes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("plainText");
        QTest::addColumn<Content>("expected");

        const QByteArray rtf = "{\\rtf1 hi}";
        const QByteArray html = "<i>hi</i>";
        // The same text is expected under two type names, with and without the charset.
        const Content plain{{u"text/plain"_s, "hi"}, {u"text/plain;charset=utf-8"_s, "hi"}};
        Content rich = plain;
        rich.insert(u"text/rtf"_s, rtf);
        rich.insert(u"text/html"_s, html);
        QTest::newRow("text with its forms") << int(ClipItem::Text) << false << rich;
        // The item restored in this row carries RTF and HTML too; the plainText flag is what keeps
        // them off the clipboard.
        QTest::newRow("text as plain text") << int(ClipItem::Text) << true << plain;
        QTest::newRow("image as png")
            << int(ClipItem::Image) << false << Content{{u"image/png"_s, smallPng()}};
        // The space in "a b.txt" becomes %20 in both URI forms but stays as it is in the text. The
        // uri-list ends every line with CRLF, the last included. The GNOME form starts with the
        // word copy, separates with LF and has none at the end.
        QTest::newRow("files as uri lists, their paths as the text")
            << int(ClipItem::Files) << false
            << Content{{u"text/plain"_s, "/tmp/a b.txt\n/tmp/c.txt"},
                       {u"text/plain;charset=utf-8"_s, "/tmp/a b.txt\n/tmp/c.txt"},
                       {u"text/uri-list"_s, "file:///tmp/a%20b.txt\r\nfile:///tmp/c.txt\r\n"},
                       {u"x-special/gnome-copied-files"_s, "copy\nfile:///tmp/a%20b.txt\nfile:///tmp/c.txt"}};
    }

    void eachKindIsWrittenInItsTypes()
    {
        QFETCH(int, kind);
        QFETCH(bool, plainText);
        QFETCH(Content, expected);

        // One item gets text, formats, paths and an image whatever the row's kind, so the kind
        // alone must select what is written. In the files row, for instance, the text "hi" must
        // not appear.
        ClipItem item = ClipboardStore::makeItemOfKind(kind, u"hash"_s);
        item.setText(u"hi"_s);
        // The second argument of value is a fallback: rows that expect no RTF or HTML still put
        // both into the item.
        item.setTextFormats(TextFormats{{u"public.rtf"_s, expected.value(u"text/rtf"_s, "{\\rtf1 hi}")},
                                        {u"public.html"_s, expected.value(u"text/html"_s, "<i>hi</i>")}});
        item.setFilePaths(QStringList{u"/tmp/a b.txt"_s, u"/tmp/c.txt"_s});
        // The item stores only the file name; the picture itself has to lie in the store's images
        // directory. Closing the file flushes the bytes before the restore reads them.
        const QString imageFile = item.itemID() + u".png"_s;
        QFile file(m_store->imagesDirectory() + u'/' + imageFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(smallPng());
        file.close();
        item.setImageFile(imageFile);

        ClipboardRestore restore(*m_store, m_pasteboard);
        QVERIFY(restore.restoreItem(item, plainText));
        QCOMPARE(pasteboardContent(), expected);
        // The count is read after the write, so the change the restore claims must be the latest
        // one.
        QCOMPARE(restore.suppressedChangeCount(), m_pasteboard.changeCount());
    }

    void entriesWithNothingToWriteFail_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("imageFile");
        QTest::newRow("empty text") << int(ClipItem::Text) << QString() << QStringList() << QString();
        QTest::newRow("no paths") << int(ClipItem::Files) << QString() << QStringList() << QString();
        // The name has the usual form of an ID with .png, but no such file was put into the images
        // directory.
        QTest::newRow("missing image file") << int(ClipItem::Image) << QString() << QStringList()
                                            << u"6B1B36A4-0A5F-4B53-9C62-54B06C1F8E70.png"_s;
        QTest::newRow("no image file") << int(ClipItem::Image) << QString() << QStringList() << QString();
        // This row has text, so the unknown kind is the only reason left to fail.
        QTest::newRow("unknown kind") << 7 << u"text"_s << QStringList() << QString();
    }

    void entriesWithNothingToWriteFail()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, paths);
        QFETCH(QString, imageFile);
        ClipItem item = ClipboardStore::makeItemOfKind(kind, u"hash"_s);
        // A field is set only when the row has a value for it, so the others stay as
        // makeItemOfKind left them.
        if (!text.isEmpty())
            item.setText(text);
        if (!paths.isEmpty())
            item.setFilePaths(paths);
        if (!imageFile.isEmpty())
            item.setImageFile(imageFile);
        const qint64 change = m_pasteboard.changeCount();

        ClipboardRestore restore(*m_store, m_pasteboard);
        QVERIFY(!restore.restoreItem(item, false));
        // A refused restore must not touch the pasteboard even briefly; an unchanged count shows
        // that better than the text alone.
        QCOMPARE(m_pasteboard.changeCount(), change);
        QVERIFY2(restore.suppressedChangeCount() == std::numeric_limits<qint64>::max(),
                 "a restore that wrote nothing claims no change as its own");
        QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
        QVERIFY(!restore.copyPlainText(QString()));
    }

    // A picture outside the history folder is never read through a link in its file's place.
    void linkedImageIsNotRestored()
    {
        // The file behind the link is a valid PNG and the link has the name the item expects, so
        // nothing but the link can make the restore fail.
        const QString outside = m_home->filePath(u"outside.png"_s);
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(smallPng());
        file.close();
        ClipItem item = ClipboardStore::makeItemOfKind(ClipItem::Image, u"hash"_s);
        item.setImageFile(item.itemID() + u".png"_s);
        QVERIFY(QFile::link(outside, m_store->imagesDirectory() + u'/' + *item.imageFile()));

        ClipboardRestore restore(*m_store, m_pasteboard);
        QVERIFY(!restore.restoreItem(item, false));
        QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
    }

    void aRestoredEntryBecomesTheNewest()
    {
        ClipItem older = ClipboardStore::makeItemOfKind(ClipItem::Text, u"older"_s);
        older.setText(u"older"_s);
        ClipItem newer = ClipboardStore::makeItemOfKind(ClipItem::Text, u"newer"_s);
        newer.setText(u"newer"_s);
        // The list is stored newest first, so the older entry starts at the back.
        QVERIFY(m_store->persistItems({newer, older}));

        ClipboardRestore restore(*m_store, m_pasteboard);
        QVERIFY(restore.restoreItem(older, false));
        // Still two entries: the restored one was moved, not added a second time.
        QCOMPARE(m_store->items().size(), 2);
        QCOMPARE(m_store->items().front().itemID(), older.itemID());

        // A phrase is not in the history and moves nothing.
        ClipItem phrase = ClipboardStore::makeItemOfKind(ClipItem::Text, u"phrase"_s);
        phrase.setText(u"phrase"_s);
        phrase.setPhraseName(u"greeting"_s);
        QVERIFY(restore.restoreItem(phrase, false));
        QCOMPARE(QGuiApplication::clipboard()->text(), u"phrase"_s);
        QCOMPARE(m_store->items().front().itemID(), older.itemID());
        QCOMPARE(m_store->items().size(), 2);
    }

private:
    // Members are destroyed in reverse order, so at the end of the run the store goes before the
    // home whose history folder it was given.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<ClipboardStore> m_store;
    // Unlike the store and the home, it lives through all rows and its count carries on. Tests
    // therefore compare with a count they have just read, never with a fixed number.
    Pasteboard m_pasteboard;
};

// The clipboard belongs to QGuiApplication, so the guiless main used by other tests would not do
// here.
QTEST_MAIN(RestoreTest)
#include "tst_restore.moc"
