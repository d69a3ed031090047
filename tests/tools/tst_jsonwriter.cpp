/*
 * Checks the JSON formatter by parsing a text and writing it back in pretty and compact form. Each
 * data row gives one input with both expected outputs, and the format test sends it through the
 * string function and through the UTF-8 writer, which must agree. The rows fix key order,
 * escaping, number notation and layout. A separate test covers input that does not parse, where
 * the formatter has to hand on the parser's error.
 */
#include "GVJSONReader.h"
#include "GVJSONWriter.h"

#include <QTest>

using namespace Qt::StringLiterals;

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

    QTest::newRow("top-level number") << u"42"_s << u"42"_s << u"42"_s;
    QTest::newRow("top-level string") << u" \"x\" "_s << u"\"x\""_s << u"\"x\""_s;
    QTest::newRow("keys b then a") << u"{\"b\":1,\"a\":2}"_s << u"{\n  \"a\" : 2,\n  \"b\" : 1\n}"_s
                                   << u"{\"a\":2,\"b\":1}"_s;
    QTest::newRow("slash escaped") << u"\"a/b\\/c\""_s << u"\"a\\/b\\/c\""_s << u"\"a\\/b\\/c\""_s;
    QTest::newRow("nesting and empty containers")
        << u"{\"list\":[1,{\"k\":null}],\"e\":{},\"f\":[]}"_s
        << u"{\n  \"e\" : {},\n  \"f\" : [],\n  \"list\" : [\n    1,\n    {\n      \"k\" : null\n    }\n  ]\n}"_s
        << u"{\"e\":{},\"f\":[],\"list\":[1,{\"k\":null}]}"_s;
    QTest::newRow("white space dropped")
        << u" [ true , false ]\n"_s << u"[\n  true,\n  false\n]"_s << u"[true,false]"_s;
    QTest::newRow("escapes") << u"\"\\u0001\\b\\f\\n\\r\\t\\\"\\\\\\u001F\\u007f\""_s
                             << u"\"\\u0001\\b\\f\\n\\r\\t\\\"\\\\\\u001f\u007f\""_s
                             << u"\"\\u0001\\b\\f\\n\\r\\t\\\"\\\\\\u001f\u007f\""_s;
    QTest::newRow("non-ASCII written as is")
        << u"\"\\u00e9\u4e2d\\ud83d\\ude00\\u2028\""_s << u"\"\u00e9\u4e2d\U0001F600\u2028\""_s
        << u"\"\u00e9\u4e2d\U0001F600\u2028\""_s;
    // The first number is 2^63 - 1, the largest signed 64-bit value, and must keep its last digit,
    // which a double would round away. Minus zero without a fraction comes out as plain 0.
    QTest::newRow("integers stay integers")
        << u"[9223372036854775807,-1,0,-0]"_s << u"[\n  9223372036854775807,\n  -1,\n  0,\n  0\n]"_s
        << u"[9223372036854775807,-1,0,0]"_s;
    QTest::newRow("doubles in shortest form")
        << u"[0.1,1.0,1E300,2.5e-7,-123456789.125,1e21]"_s
        << u"[\n  0.1,\n  1,\n  1e+300,\n  2.5e-07,\n  -123456789.125,\n  1e+21\n]"_s
        << u"[0.1,1,1e+300,2.5e-07,-123456789.125,1e+21]"_s;
    // 2^53 - 1 is the last value here written in plain digits. The final number lies one below the
    // signed 64-bit range, so it is expected in rounded double form.
    QTest::newRow("doubles from 2^53 on in exponent form")
        << u"[9007199254740991.0,9007199254740992.0,1234567890123456789.0,-9223372036854775809]"_s
        << u"[\n  9007199254740991,\n  9.007199254740992e+15,\n  1.2345678901234568e+18,\n  -9.223372036854776e+18\n]"_s
        << u"[9007199254740991,9.007199254740992e+15,1.2345678901234568e+18,-9.223372036854776e+18]"_s;
    // The UTF-8 writer works in slices of 8,192 code units; a pair must not be cut at the seam.
    const QString pairs = u"\"a"_s + QString(u"\U0001F600"_s).repeated(10000) + u'"';
    // Inside the quotes the single letter puts each pair at an odd offset, so one pair occupies
    // units 8,191 and 8,192 and a plain cut at 8,192 would split it.
    QTest::newRow("long string across output chunks") << pairs << pairs << pairs;
    QTest::newRow("keys escaped like strings")
        << u"{\"a/b\":\"\\n\"}"_s << u"{\n  \"a\\/b\" : \"\\n\"\n}"_s << u"{\"a\\/b\":\"\\n\"}"_s;
}

void TestJSONWriter::format()
{
    QFETCH(QString, text);
    QFETCH(QString, pretty);
    QFETCH(QString, compact);

    QCOMPARE(GVFormatJSON(text, false), pretty);
    for (const bool isCompact : {false, true}) {
        QByteArray bytes;
        // The chunks are joined before comparing, so the test fixes the bytes and leaves the
        // writer free to choose where it cuts them.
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

// The closing brace stands where the array needs another value. Comparing the two error objects
// avoids fixing the parser's wording or position here.
void TestJSONWriter::parseErrorPassedOn()
{
    GVToolError parseError;
    GVToolError formatError;
    const QString text = u"{\"a\":[1,}"_s;
    QVERIFY(!GVParseJSON(text, &parseError));
    QVERIFY(!GVFormatJSON(text, false, &formatError));
    QCOMPARE(formatError, parseError);
}

QTEST_GUILESS_MAIN(TestJSONWriter)
#include "tst_jsonwriter.moc"
