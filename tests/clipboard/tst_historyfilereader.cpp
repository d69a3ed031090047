/*
 * Checks readHistoryFile from three sides: files in the writer's own form, files in other valid
 * forms, and files it must refuse. Items come from ClipboardStore, are turned into bytes by
 * encodeHistoryRecord and joined into a JSON array, which the reader takes apart again. The first
 * test measures the result against the written bytes, the second against a plain QJsonDocument
 * parse of the same file. A record that comes back pairs an item with its encoding, and a null
 * encoding means the source bytes were not kept.
 */
#include "ClipboardStore.h"
#include "HistoryFileReader.h"
#include "HistoryRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

// QTest holds data cells as meta type values, which is how addColumn and QFETCH carry a ClipItem.
// The macro must stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(ClipItem)

namespace {

// The same moment as the 2024-05-01T08:30:00Z in the hand-written records below, so createdAt does
// not depend on when the test runs.
const QDateTime FixedDate = QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::UTC);

// JSON written with single quotes, which keeps the tables readable.
QByteArray q(const char *json)
{
    // Each single quote is replaced, so a value in the tables cannot hold an apostrophe.
    return QByteArray(json).replace('\'', '"');
}

ClipItem textItem(const QString &text)
{
    ClipItem item = ClipboardStore::makeItemOfKind(ClipItem::Text, HashString(text));
    item.setCreatedAt(FixedDate);
    item.setText(text);
    return item;
}

QByteArray fileOf(const QList<QByteArray> &records)
{
    // No white space is added: two records give [a,b], and an empty list gives [].
    return "[" + records.join(',') + "]";
}

// What the file holds, read as a whole JSON document: the reader must come to the same items.
QList<ClipItem> itemsOfTheWholeDocument(const QByteArray &file)
{
    // A record that itemFromJSON refuses is skipped, so the list can be shorter than the array in
    // the file. Text that does not parse gives a null document and so an empty list.
    QList<ClipItem> items;
    for (const QJsonValue &record : QJsonDocument::fromJson(file).array()) {
        if (auto item = itemFromJSON(record))
            items.append(*item);
    }
    return items;
}

// The record as the writer writes it, with "createdAt" taken out (a record without a date gets the
// time of its reading) and an empty ID kept empty (the writer makes up a new one each time).
QByteArray comparable(ClipItem item)
{
    // The item is passed by value, so the temporary ID set here does not reach the caller's item.
    const bool withoutID = item.itemID().isEmpty();
    if (withoutID)
        item.setItemID(u"-"_s);
    QByteArray encoding = encodeHistoryRecord(item);
    // The key with its comma and colon takes 13 bytes and a quoted date such as
    // "2024-05-01T08:30:00Z" takes 22, which makes 35. A date written at another length would
    // leave bytes behind or cut into the next field.
    encoding.remove(encoding.indexOf(",\"createdAt\":"), 35);
    return withoutID ? encoding.replace("\"id\":\"-\"", "\"id\":\"\"") : encoding;
}

} // namespace

class HistoryFileReaderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A file the writer wrote comes back as the same items, each with the very bytes it encodes to,
    // so a load writes nothing and encodes nothing again.
    void writtenRecordsComeBackWithTheirBytes_data()
    {
        QTest::addColumn<ClipItem>("item");
        const auto text = [](const char *name, const QString &value) {
            QTest::newRow(name) << textItem(value);
        };
        text("plain", u"hello"_s);
        text("empty", QString());
        text("quotes and backslashes", u"say \"hi\" C:\\path\\"_s);
        text("line breaks and tabs", u"a\r\nb\tc\n"_s);
        // QString::fromUtf16 without a size stops at the first zero, so U+0000 has to be appended
        // on its own.
        text("other controls", QString::fromUtf16(u"\x01\x1f\b\f\x7f") + QChar(0));
        text("slash", u"</script>"_s);
        text("chinese", u"剪贴板历史"_s);
        text("two-byte", u"café ÿ"_s);
        text("emoji", u"👍🏽 ok"_s);
        // QString::fromUtf8 drops a byte order mark at the start of its input. A reader that
        // decodes a string piece by piece could lose one here, or after the escape in the next
        // row.
        text("byte order mark first", QString(QChar(0xFEFF)) + u"x"_s);
        text("byte order marks after an escape and inside",
             u"\n"_s + QChar(0xFEFF) + QChar(0xFEFF) + u"a"_s + QChar(0xFEFF) + u"b"_s);
        text("noncharacters", QString::fromUtf16(u"\uFFFE\uFFFF") + QString::fromUcs4(U"\U0010FFFF"));
        text("lone surrogates", u"a"_s + QChar(0xD800) + u"b"_s + QChar(0xDC00) + QChar(0xDBFF));
        text("low before high surrogate", QString(QChar(0xDC00)) + QChar(0xD800));
        text("long", u"Entry 7: the quick brown fox jumps over the lazy dog; "_s.repeated(40));

        ClipItem phrase = textItem(u"body"_s);
        phrase.setPhraseName(u"名字 \"x\""_s);
        QTest::newRow("phrase") << phrase;
        ClipItem rich = textItem(u"rich"_s);
        rich.setTextFormats(TextFormats{{u"public.html"_s, QByteArray("<b>x</b>")},
                                        {u"public.rtf"_s, QByteArray("{\\rtf1 y}")}});
        QTest::newRow("rich text") << rich;
        ClipItem html = textItem(u"html"_s);
        // The item has text as well; html is merely its single format. In Base64 the 70000 bytes
        // grow to 93336 characters, a far longer string than in the other rows.
        html.setTextFormats(TextFormats{{u"public.html"_s, QByteArray(70000, 'h')}});
        QTest::newRow("html only") << html;
        ClipItem files = ClipboardStore::makeItemOfKind(ClipItem::Files, u"files"_s);
        files.setCreatedAt(FixedDate);
        files.setFilePaths(QStringList{u"/tmp/a b/\"c\".txt"_s, u"/home/文件"_s});
        QTest::newRow("files") << files;
        ClipItem noFiles = ClipboardStore::makeItemOfKind(ClipItem::Files, u"none"_s);
        noFiles.setCreatedAt(FixedDate);
        // The list is set although it is empty, so the row covers a list that is present with no
        // paths in it.
        noFiles.setFilePaths(QStringList{});
        QTest::newRow("empty file list") << noFiles;
        ClipItem image = ClipboardStore::makeItemOfKind(ClipItem::Image, u"image"_s);
        image.setCreatedAt(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC));
        image.setImageFile(image.itemID() + u".png"_s);
        image.setPixelWidth(1920);
        // Too large for 32 bits but below 2^53, so a double still holds it exactly.
        image.setPixelHeight(123456789012345);
        QTest::newRow("image") << image;
    }
    void writtenRecordsComeBackWithTheirBytes()
    {
        QFETCH(ClipItem, item);
        // The second record shows that the reader finds the exact end of the first one, whatever
        // the first contains.
        const QList<QByteArray> written{encodeHistoryRecord(item), encodeHistoryRecord(textItem(u"next"_s))};
        const auto records = readHistoryFile(fileOf(written));
        QVERIFY(records);
        QCOMPARE(records->size(), 2);
        for (qsizetype i = 0; i < 2; ++i) {
            // The first check compares the bytes the reader kept, the second encodes the item it
            // built. Both are needed, as right bytes could sit beside a wrong item.
            QCOMPARE(records->at(i).encoding, written.at(i));
            QCOMPARE(encodeHistoryRecord(records->at(i).item), written.at(i));
        }
        // A loss made by the encoder itself would pass the byte checks, so these fields are
        // compared with the source item.
        QCOMPARE(records->at(0).item.text(), item.text());
        QCOMPARE(records->at(0).item.filePaths(), item.filePaths());
        QCOMPARE(records->at(0).item.textFormats(), item.textFormats());
    }

    // Any other form is read exactly as a JSON document of the same text, and a record's bytes are
    // kept only where they are what its item encodes to.
    void otherFormsReadAsTheDocument_data()
    {
        QTest::addColumn<QByteArray>("record");
        // The object is left open here; each row adds further fields and the closing brace.
        const QByteArray head =
            q("{'id':'A','createdAt':'2024-05-01T08:30:00Z','kind':'text','contentHash':'h'");
        const auto row = [&](const char *name, const char *rest) { QTest::newRow(name) << head + q(rest); };
        row("white space between fields", ", 'text':'t'}");
        // A single backslash is resolved by C++, so a real tab byte lands inside the JSON string.
        // The doubled backslashes in the next rows reach the JSON as escapes.
        row("raw control character", ",'text':'a\tb'}");
        row("escaped slash", ",'text':'a\\/b'}");
        row("letter written as an escape", ",'text':'\\u0041'}");
        row("upper-case escape", ",'text':'\\u001F'}");
        row("surrogate pair as escapes", ",'text':'\\ud83d\\ude00'}");
        row("unknown field", ",'colour':'red'}");
        row("repeated field", ",'text':'a','text':'b'}");
        row("text of the wrong type", ",'text':5}");
        row("file list with a number", ",'filePaths':['/a',3]}");
        row("formats without a form", ",'textFormats':{}}");
        row("unused form", ",'textFormats':{'public.text':'YQ=='}}");
        row("forms out of order", ",'textFormats':{'public.rtf':'YQ==','public.html':'YQ=='}}");
        // YR== and YQ== both carry the byte 0x61, but the four bits left over are 0001 in the
        // first and 0000 in the second. Encoding the decoded byte again gives YQ==, not the text
        // in the file.
        row("Base64 with stray bits", ",'textFormats':{'public.html':'YR=='}}");
        row("Base64 that is not", ",'textFormats':{'public.html':'no base64!'}}");
        row("image name with a folder", ",'imageFile':'../a.png'}");
        row("width zero", ",'pixelWidth':0}");
        row("width as an exponent", ",'pixelWidth':1e2}");
        row("width with a fraction", ",'pixelWidth':12.9}");
        // 24 digits, while the largest signed 64-bit value has 19.
        row("height beyond 64 bits", ",'pixelHeight':123456789012345678901234}");
        QTest::newRow("keys in another order")
            << q("{'contentHash':'h','createdAt':'2024-05-01T08:30:00Z','id':'A','kind':'text','text':'t'}");
        // 10:30 at +02:00 is 08:30 UTC. As comparable leaves the date out, only the check on the
        // kept bytes looks at it.
        QTest::newRow("date with an offset")
            << q("{'id':'A','createdAt':'2024-05-01T10:30:00+02:00','kind':'text','contentHash':'h'}");
        QTest::newRow("unknown kind")
            << q("{'id':'A','createdAt':'2024-05-01T08:30:00Z','kind':'video','contentHash':'h'}");
        QTest::newRow("empty id") << q(
            "{'id':'','createdAt':'2024-05-01T08:30:00Z','kind':'text','contentHash':'h'}");
        QTest::newRow("numeric id") << q("{'id':5,'contentHash':'h'}");
        QTest::newRow("not an object") << q("'x'");
        QTest::newRow("null") << q("null");
        QTest::newRow("nested array") << q("[[{'id':'A','contentHash':'h'}]]");
    }
    void otherFormsReadAsTheDocument()
    {
        QFETCH(QByteArray, record);
        const QByteArray written = encodeHistoryRecord(textItem(u"written"_s));
        // The record stands last, then first, then last again with white space around both, so an
        // odd record must not disturb its written neighbour in either place.
        for (const QByteArray &file : {fileOf({written, record}), fileOf({record, written}),
                                       QByteArray("[ " + written + " , " + record + " ]\n")}) {
            const auto records = readHistoryFile(file);
            QVERIFY(records);
            const QList<ClipItem> expected = itemsOfTheWholeDocument(file);
            QCOMPARE(records->size(), expected.size());
            for (qsizetype i = 0; i < expected.size(); ++i) {
                const HistoryFileRecord &read = records->at(i);
                QCOMPARE(comparable(read.item), comparable(expected[i]));
                // Bytes may be dropped, but kept bytes that differ from the item's own encoding
                // are an error.
                QVERIFY(read.encoding.isNull() || read.encoding == encodeHistoryRecord(read.item));
            }
        }
    }

    void filesThatAreNoHistory_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray written = encodeHistoryRecord(textItem(u"t"_s));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("an object") << written;
        // Three bytes fewer also removes the record's closing brace.
        QTest::newRow("cut inside a record") << "[" + written.chopped(3);
        QTest::newRow("cut after a record") << "[" + written;
        QTest::newRow("cut after a comma") << "[" + written + ",";
        QTest::newRow("trailing comma") << "[" + written + ",]";
        QTest::newRow("text after the array") << "[" + written + "]x";
        // 0xC3 opens a two-byte UTF-8 sequence, and the quote after it cannot continue one. The
        // pattern includes both quotes, so it matches the value "t" and not the t in a key.
        QTest::newRow("broken UTF-8") << "[" + QByteArray(written).replace("\"t\"", "\"\xC3\"") + "]";
    }
    void filesThatAreNoHistory()
    {
        QFETCH(QByteArray, file);
        // Guards the table itself: a row belongs here only if Qt also finds no array in it. The
        // object row is valid JSON and passes by the second half.
        QVERIFY(QJsonDocument::fromJson(file).isNull() || !QJsonDocument::fromJson(file).isArray());
        QVERIFY(!readHistoryFile(file));
    }
};

QTEST_GUILESS_MAIN(HistoryFileReaderTest)
#include "tst_historyfilereader.moc"
