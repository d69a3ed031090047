#include "GVJSONReader.h"
#include "GVJSONWriter.h"

#include <QTest>

using namespace gorvina;

class TestJSONWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void format_data();
    void format();
    void parseErrorPassedOn();
};

void TestJSONWriter::format_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pretty");
    QTest::addColumn<QString>("compact");

    QTest::newRow("top-level number") << u"42"_qs << u"42"_qs << u"42"_qs;
    QTest::newRow("top-level string") << u" \"x\" "_qs << u"\"x\""_qs << u"\"x\""_qs;
    QTest::newRow("keys b then a") << u"{\"b\":1,\"a\":2}"_qs << u"{\n  \"a\" : 2,\n  \"b\" : 1\n}"_qs
                                   << u"{\"a\":2,\"b\":1}"_qs;
    QTest::newRow("slash escaped") << u"\"a/b\\/c\""_qs << u"\"a\\/b\\/c\""_qs << u"\"a\\/b\\/c\""_qs;
    QTest::newRow("nesting and empty containers")
        << u"{\"list\":[1,{\"k\":null}],\"e\":{},\"f\":[]}"_qs
        << u"{\n  \"e\" : {},\n  \"f\" : [],\n  \"list\" : [\n    1,\n    {\n      \"k\" : null\n    }\n  ]\n}"_qs
        << u"{\"e\":{},\"f\":[],\"list\":[1,{\"k\":null}]}"_qs;
    QTest::newRow("white space dropped") << u" [ true , false ]\n"_qs << u"[\n  true,\n  false\n]"_qs
                                         << u"[true,false]"_qs;
    QTest::newRow("escapes") << u"\"\\u0001\\b\\f\\n\\r\\t\\\"\\\\\\u001F\\u007f\""_qs
                             << u"\"\\u0001\\b\\f\\n\\r\\t\\\"\\\\\\u001f\u007f\""_qs
                             << u"\"\\u0001\\b\\f\\n\\r\\t\\\"\\\\\\u001f\u007f\""_qs;
    QTest::newRow("non-ASCII written as is") << u"\"\\u00e9\u4e2d\\ud83d\\ude00\\u2028\""_qs
                                             << u"\"\u00e9\u4e2d\U0001F600\u2028\""_qs
                                             << u"\"\u00e9\u4e2d\U0001F600\u2028\""_qs;
    QTest::newRow("integers stay integers") << u"[9223372036854775807,-1,0,-0]"_qs
                                            << u"[\n  9223372036854775807,\n  -1,\n  0,\n  0\n]"_qs
                                            << u"[9223372036854775807,-1,0,0]"_qs;
    QTest::newRow("doubles in shortest form") << u"[0.1,1.0,1E300,2.5e-7,-123456789.125,1e21]"_qs
                                              << u"[\n  0.1,\n  1,\n  1e+300,\n  2.5e-07,\n  -123456789.125,\n  1e+21\n]"_qs
                                              << u"[0.1,1,1e+300,2.5e-07,-123456789.125,1e+21]"_qs;
    QTest::newRow("doubles from 2^53 on in exponent form")
        << u"[9007199254740991.0,9007199254740992.0,1234567890123456789.0,-9223372036854775809]"_qs
        << u"[\n  9007199254740991,\n  9.007199254740992e+15,\n  1.2345678901234568e+18,\n  -9.223372036854776e+18\n]"_qs
        << u"[9007199254740991,9.007199254740992e+15,1.2345678901234568e+18,-9.223372036854776e+18]"_qs;
    // The UTF-8 writer works in slices of 8,192 code units; a pair must not be cut at the seam.
    const QString pairs = u"\"a"_qs + QString(u"\U0001F600"_qs).repeated(10000) + u'"';
    QTest::newRow("long string across output chunks") << pairs << pairs << pairs;
    QTest::newRow("keys escaped like strings") << u"{\"a/b\":\"\\n\"}"_qs << u"{\n  \"a\\/b\" : \"\\n\"\n}"_qs
                                               << u"{\"a\\/b\":\"\\n\"}"_qs;
}

void TestJSONWriter::format()
{
    QFETCH(QString, text);
    QFETCH(QString, pretty);
    QFETCH(QString, compact);

    QCOMPARE(GVFormatJSON(text, false), pretty);
    for (const bool isCompact : {false, true}) {
        QByteArray bytes;
        GVWriteJSONUTF8(GVParseJSON(text)->root(), isCompact, [&bytes](std::string_view chunk) {
            bytes.append(chunk.data(), static_cast<qsizetype>(chunk.size()));
        });
        QCOMPARE(bytes, (isCompact ? compact : pretty).toUtf8());
    }
    QCOMPARE(GVFormatJSON(text, true), compact);
    // Formatting is a fixed point: the output formats to itself in either form.
    QCOMPARE(GVFormatJSON(pretty, false), pretty);
    QCOMPARE(GVFormatJSON(pretty, true), compact);
}

void TestJSONWriter::parseErrorPassedOn()
{
    GVToolError parseError;
    GVToolError formatError;
    const QString text = u"{\"a\":[1,}"_qs;
    QVERIFY(!GVParseJSON(text, &parseError));
    QVERIFY(!GVFormatJSON(text, false, &formatError));
    QCOMPARE(formatError, parseError);
}

QTEST_GUILESS_MAIN(TestJSONWriter)
#include "tst_jsonwriter.moc"
