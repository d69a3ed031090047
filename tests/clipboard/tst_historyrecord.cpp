/*
 * Checks how clipboard items turn into JSON records and back. The output of encodeHistoryRecord is
 * held against jsonFromItem, raw records go through itemFromJSON and are written out again for
 * comparison, and the date functions are tried on their own. A function ending in _data fills the
 * table that its namesake reads with QFETCH, one run per row. Comparisons are made on parsed
 * objects where possible, so key order and the choice of escapes do not matter.
 */
#include "ClipboardStore.h"
#include "HistoryRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// The same instant as the createdAt inside the base record of recordDecoding_data, so rows that
// name no date of their own expect it back unchanged.
const QString FixedDate = u"2024-05-01T08:30:00Z"_s;

// JSON written with single quotes, which keeps the tables readable.
QByteArray q(const char *json)
{
    // This replaces every single quote, so a value passed through here cannot contain an
    // apostrophe of its own.
    return QByteArray(json).replace('\'', '"');
}

} // namespace

class HistoryRecordTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The fast writer must say exactly what the record mapping says, for any text.
    void encodingMatchesTheRecordMapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << u"hello"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("quotes and backslashes") << u"say \"hi\" C:\\path\\"_s;
        QTest::newRow("line breaks and tabs") << u"a\r\nb\tc\n"_s;
        // fromUtf16 gets no length and reads up to the terminating zero, so U+0000 cannot be part
        // of this row. U+007F is included although JSON does not require it to be escaped.
        QTest::newRow("other controls") << QString::fromUtf16(u"\x01\x1f\b\f\x7f");
        QTest::newRow("slash") << u"</script>"_s;
        QTest::newRow("chinese") << u"剪贴板历史"_s;
        QTest::newRow("two-byte") << u"café ÿ"_s;
        QTest::newRow("emoji") << u"👍🏽 ok"_s;
        QTest::newRow("line separator") << QString::fromUtf16(u"a\u2028b");
    }
    void encodingMatchesTheRecordMapping()
    {
        QFETCH(QString, text);
        // The optional fields are filled in whatever the kind is, so a single item takes the
        // writer through text, phrase, paths, formats and image data. Quotes, spaces and Chinese
        // characters appear in the phrase and the paths too, because those strings need the same
        // escaping as the text.
        ClipItem item = ClipboardStore::makeItemOfKind(2, HashString(text));
        item.setText(text);
        item.setPhraseName(u"名字 \"x\""_s);
        item.setFilePaths(QStringList{u"/tmp/a b/\"c\".txt"_s, u"/home/文件"_s});
        item.setTextFormats(TextFormats{{u"public.html"_s, QByteArray("<b>x</b>")}});
        item.setImageFile(item.itemID() + u".png"_s);
        item.setPixelWidth(1920);
        item.setPixelHeight(1080);

        QJsonParseError error;
        // The fast writer's bytes are parsed before comparing. The parse error is checked first,
        // since a failed parse yields an empty document and the comparison after it would not show
        // the cause.
        const QJsonDocument parsed = QJsonDocument::fromJson(encodeHistoryRecord(item), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(parsed.object(), jsonFromItem(item));
    }

    void recordDecoding_data()
    {
        QTest::addColumn<QByteArray>("record");
        // The record as it is encoded again after decoding, without "createdAt"; null when dropped.
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("createdAt");

        // Neither fragment has its outer braces. The extra part of a row therefore starts with a
        // comma, while baseOut already ends with one and must be followed by another member.
        const QByteArray base = q("'id':'X','contentHash':'h','createdAt':'2024-05-01T08:30:00Z'");
        const QByteArray baseOut = q("'id':'X','contentHash':'h',");
        const auto row = [&](const char *name, const QByteArray &extra, const QByteArray &expected,
                             const QString &createdAt = FixedDate) {
            // With the extra part ,'kind':1 the record becomes
            // {"id":"X","contentHash":"h","createdAt":"2024-05-01T08:30:00Z","kind":1}.
            QTest::newRow(name) << "{" + base + extra + "}" << expected << createdAt;
        };
        row("complete text", q(",'kind':'text','text':'t','textFormats':{'public.rtf':'cnRm'}"),
            "{" + baseOut + q("'kind':'text','text':'t','textFormats':{'public.rtf':'cnRm'}}"));
        row("complete image", q(",'kind':'image','imageFile':'a.png','pixelWidth':3,'pixelHeight':2"),
            "{" + baseOut + q("'kind':'image','imageFile':'a.png','pixelWidth':3,'pixelHeight':2}"));
        // Entries that are not strings are skipped one by one, and the remaining paths keep their
        // order.
        row("files", q(",'kind':'files','filePaths':['/a',3,null,'/b']"),
            "{" + baseOut + q("'kind':'files','filePaths':['/a','/b']}"));
        row("unknown kinds are text", q(",'kind':'video'"), "{" + baseOut + q("'kind':'text'}"));
        row("numeric kind is text", q(",'kind':1"), "{" + baseOut + q("'kind':'text'}"));
        // The value under public.text is well-formed Base64, yet it is missing from the result: a
        // format also has to have an accepted name.
        row("bad Base64 ignored, other format kept",
            q(",'textFormats':{'public.rtf':'no base64!','public.html':'aHRtbA==','public.text':'YQ=='}"),
            "{" + baseOut + q("'kind':'text','textFormats':{'public.html':'aHRtbA=='}}"));
        // Decoding is strict about padding, and when no format is left the whole textFormats
        // member is absent instead of being an empty object.
        row("formats that decode to nothing or lack padding ignored",
            q(",'textFormats':{'public.rtf':'','public.html':'YQ'}"), "{" + baseOut + q("'kind':'text'}"));
        // Both sizes encode to 699,052 characters, because 524,288 bytes round up to the same
        // 174,763 groups of three that 524,289 bytes fill exactly. The limit can therefore only be
        // told from the decoded size, not from the length of the Base64 string.
        const QByteArray largest = QByteArray(524288, 'r').toBase64();
        const QByteArray tooLarge = QByteArray(524289, 'h').toBase64();
        row("format of 524,288 bytes kept, one more ignored",
            q(",'textFormats':{'public.rtf':'") + largest + q("','public.html':'") + tooLarge + "\"}",
            "{" + baseOut + q("'kind':'text','textFormats':{'public.rtf':'") + largest + "\"}}");
        // A refused file name costs the record only that field; the entry itself survives and
        // stays an image.
        row("image name with a folder ignored", q(",'kind':'image','imageFile':'../a.png'"),
            "{" + baseOut + q("'kind':'image'}"));
        row("upper-case extension ignored", q(",'kind':'image','imageFile':'a.PNG'"),
            "{" + baseOut + q("'kind':'image'}"));
        // A number in a string is not converted, so pixelWidth disappears, while the fraction of a
        // real number is cut off: 12.9 becomes 12.
        row("fields of the wrong type ignored one by one",
            q(",'text':5,'phraseName':true,'filePaths':'/a','pixelWidth':'12','pixelHeight':12.9"),
            "{" + baseOut + q("'kind':'text','pixelHeight':12}"));
        // An empty phrase name is kept, so it differs from a missing one.
        row("phrase", q(",'text':'body','phraseName':''"),
            "{" + baseOut + q("'kind':'text','text':'body','phraseName':''}"));

        // The dropped records are written out whole, since row() would give them a valid id and
        // hash. The null QByteArray is the mark for "dropped" that recordDecoding looks for.
        QTest::newRow("numeric id dropped")
            << QByteArray(q("{'id':5,'contentHash':'h','kind':'text','text':'t'}")) << QByteArray()
            << QString();
        QTest::newRow("numeric id of an image dropped")
            << QByteArray(q("{'id':5,'contentHash':'h','kind':'image','imageFile':'a.png'}")) << QByteArray()
            << QString();
        QTest::newRow("missing hash dropped")
            << QByteArray(q("{'id':'X','kind':'text'}")) << QByteArray() << QString();
        QTest::newRow("not an object dropped") << QByteArray(q("'X'")) << QByteArray() << QString();

        // Ends right after the colon, so the rows below supply both the date value and the closing
        // brace.
        const QByteArray dateless = q("{'id':'X','contentHash':'h','createdAt':");
        // 10:30 at two hours ahead of UTC is 08:30 UTC, which is FixedDate.
        QTest::newRow("date with an offset") << dateless + q("'2024-05-01T10:30:00+02:00'}")
                                             << "{" + baseOut + q("'kind':'text'}") << FixedDate;
        // An empty createdAt column tells recordDecoding to expect the current time instead of a
        // fixed one.
        QTest::newRow("bad date is now")
            << dateless + q("'yesterday'}") << "{" + baseOut + q("'kind':'text'}") << QString();
        QTest::newRow("fractional seconds are not the internet form")
            << dateless + q("'2024-05-01T08:30:00.5Z'}") << "{" + baseOut + q("'kind':'text'}") << QString();
        QTest::newRow("numeric date is now")
            << dateless + q("5}") << "{" + baseOut + q("'kind':'text'}") << QString();
    }

    void recordDecoding()
    {
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, expected);
        QFETCH(QString, createdAt);
        // The second of slack lets a creation time cut to whole seconds pass: one made at
        // 08:30:00.9 and stored as 08:30:00 is still later than 08:29:59.9.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        // The array brackets let a record that is a bare string, as in the "not an object" row, be
        // parsed and handed over as a value.
        const auto item = itemFromJSON(QJsonDocument::fromJson("[" + record + "]").array().at(0));
        QCOMPARE(item.has_value(), !expected.isNull());
        if (!item)
            return;
        QJsonObject encodedAgain = jsonFromItem(*item);
        // take() also removes the date from the object, which is why the expected column can leave
        // it out and the final comparison still covers all other members.
        const QString savedDate = encodedAgain.take(u"createdAt"_s).toString();
        if (createdAt.isEmpty())
            QVERIFY(item->createdAt() >= before && item->createdAt() <= QDateTime::currentDateTimeUtc());
        else
            QCOMPARE(savedDate, createdAt);
        QCOMPARE(encodedAgain, QJsonDocument::fromJson(expected).object());
    }

    // What an item lacks is filled in, and only the fields it has are written.
    void recordOfABareItem()
    {
        static const QRegularExpression upperUuid(
            u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s);
        ClipItem bare;
        bare.setKind(9);
        // A hundred bytes become 136 Base64 characters, long enough for an encoder that wraps at
        // 76 characters to put in a line break.
        bare.setTextFormats(TextFormats{{u"public.rtf"_s, QByteArray(100, '\x01')}});
        const QJsonObject record = jsonFromItem(bare);
        QVERIFY(upperUuid.match(record[u"id"_s].toString()).hasMatch());
        QVERIFY(record[u"createdAt"_s].toString().endsWith(u'Z'));
        QCOMPARE(record[u"kind"_s].toString(), u"text"_s);
        QCOMPARE(record[u"contentHash"_s].toString(), QString());
        QVERIFY2(!record[u"textFormats"_s][u"public.rtf"_s].toString().contains(u'\n'), "Base64 in one line");
        for (const char *absent :
             {"text", "phraseName", "filePaths", "imageFile", "pixelWidth", "pixelHeight"})
            QVERIFY2(!record.contains(QLatin1String(absent)), absent);
    }

    // A string with no UTF-8 form (a lone surrogate) is escaped, so it survives a save and a load.
    void loneSurrogatesSurvive()
    {
        // The high surrogate is followed by "b" and the low one ends the string, so they do not
        // combine into one character.
        const QString text = u"a"_s + QChar(0xD800) + u"b"_s + QChar(0xDC00);
        ClipItem item;
        item.setText(text);
        const QByteArray json = encodeHistoryRecord(item);
        QVERIFY(json.contains("\\ud800"));
        QVERIFY(json.contains("\\udc00"));
        const QJsonValue record = QJsonDocument::fromJson("[" + json + "]").array().at(0);
        QCOMPARE(itemFromJSON(record)->text(), std::optional<QString>(text));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc");
        QTest::newRow("utc") << u"2024-05-01T08:30:00Z"_s << u"2024-05-01T08:30:00Z"_s;
        QTest::newRow("positive offset") << u"2024-05-01T08:30:00+08:00"_s << u"2024-05-01T00:30:00Z"_s;
        // 20:30 at five and a half hours behind UTC is 26:00, that is 02:00 on the next day.
        QTest::newRow("negative offset without colon")
            << u"2024-05-01T20:30:00-0530"_s << u"2024-05-02T02:00:00Z"_s;
        QTest::newRow("leap day") << u"2024-02-29T23:59:59Z"_s << u"2024-02-29T23:59:59Z"_s;
        // The rows from here on leave the expected value empty, which dates() reads as "must be
        // rejected".
        QTest::newRow("not a leap year") << u"2023-02-29T00:00:00Z"_s << QString();
        QTest::newRow("fractional seconds") << u"2024-05-01T08:30:00.5Z"_s << QString();
        QTest::newRow("no zone") << u"2024-05-01T08:30:00"_s << QString();
        QTest::newRow("hour 24") << u"2024-05-01T24:00:00Z"_s << QString();
        QTest::newRow("letters") << u"2024-0a-01T08:30:00Z"_s << QString();
        QTest::newRow("offset hour 24") << u"2024-05-01T08:30:00+24:00"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QString, utc);
        const QDateTime parsed = parseInternetDate(text);
        QCOMPARE(parsed.isValid(), !utc.isEmpty());
        if (parsed.isValid()) {
            QCOMPARE(internetDateString(parsed), utc);
            // Qt's own ISO format serves as a second opinion on the writer, independent of the
            // strings in the table.
            QCOMPARE(internetDateString(parsed), parsed.toUTC().toString(Qt::ISODate));
        }
    }
};

QTEST_GUILESS_MAIN(HistoryRecordTest)
#include "tst_historyrecord.moc"
