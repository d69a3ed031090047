#include "ClipboardStore.h"
#include "HistoryRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace gorvina;

class HistoryRecordTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The fast writer must say exactly what the record mapping says, for any text.
    void encodingMatchesTheRecordMapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << u"hello"_qs;
        QTest::newRow("empty") << QString();
        QTest::newRow("quotes and backslashes") << u"say \"hi\" C:\\path\\"_qs;
        QTest::newRow("line breaks and tabs") << u"a\r\nb\tc\n"_qs;
        QTest::newRow("other controls") << QString::fromUtf16(u"\x01\x1f\b\f\x7f");
        QTest::newRow("slash") << u"</script>"_qs;
        QTest::newRow("chinese") << u"剪贴板历史"_qs;
        QTest::newRow("two-byte") << u"café ÿ"_qs;
        QTest::newRow("emoji") << u"👍🏽 ok"_qs;
        QTest::newRow("line separator") << QString::fromUtf16(u"a\u2028b");
    }
    void encodingMatchesTheRecordMapping()
    {
        QFETCH(QString, text);
        ClipItem item = ClipboardStore::makeItemOfKind(2, HashString(text));
        item.setText(text);
        item.setPhraseName(u"名字 \"x\""_qs);
        item.setFilePaths(QStringList{u"/tmp/a b/\"c\".txt"_qs, u"/home/文件"_qs});
        item.setTextFormats(TextFormats{{u"public.html"_qs, QByteArray("<b>x</b>")}});
        item.setImageFile(item.itemID() + u".png"_qs);
        item.setPixelWidth(1920);
        item.setPixelHeight(1080);

        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(encodeHistoryRecord(item), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(parsed.object(), ClipboardStore::jsonFromItem(item));
    }

    // A string with no UTF-8 form (a lone surrogate) is escaped, so it survives a save and a load.
    void loneSurrogatesSurvive()
    {
        const QString text = u"a"_qs + QChar(0xD800) + u"b"_qs + QChar(0xDC00);
        ClipItem item;
        item.setText(text);
        const QByteArray json = encodeHistoryRecord(item);
        QVERIFY(json.contains("\\ud800"));
        QVERIFY(json.contains("\\udc00"));
        const QJsonValue record = QJsonDocument::fromJson("[" + json + "]").array().at(0);
        QCOMPARE(ClipboardStore::itemFromJSON(record)->text(), std::optional<QString>(text));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc");
        QTest::newRow("utc") << u"2024-05-01T08:30:00Z"_qs << u"2024-05-01T08:30:00Z"_qs;
        QTest::newRow("positive offset") << u"2024-05-01T08:30:00+08:00"_qs << u"2024-05-01T00:30:00Z"_qs;
        QTest::newRow("negative offset without colon") << u"2024-05-01T20:30:00-0530"_qs
                                                       << u"2024-05-02T02:00:00Z"_qs;
        QTest::newRow("leap day") << u"2024-02-29T23:59:59Z"_qs << u"2024-02-29T23:59:59Z"_qs;
        QTest::newRow("not a leap year") << u"2023-02-29T00:00:00Z"_qs << QString();
        QTest::newRow("fractional seconds") << u"2024-05-01T08:30:00.5Z"_qs << QString();
        QTest::newRow("no zone") << u"2024-05-01T08:30:00"_qs << QString();
        QTest::newRow("hour 24") << u"2024-05-01T24:00:00Z"_qs << QString();
        QTest::newRow("letters") << u"2024-0a-01T08:30:00Z"_qs << QString();
        QTest::newRow("offset hour 24") << u"2024-05-01T08:30:00+24:00"_qs << QString();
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
            QCOMPARE(internetDateString(parsed), parsed.toUTC().toString(Qt::ISODate));
        }
    }
};

QTEST_GUILESS_MAIN(HistoryRecordTest)
#include "tst_historyrecord.moc"
