/*
 * Compares pairs of JSON texts and checks the resulting change records: their wording, order,
 * paths and kind. One group of tests goes through GVCompareJSON with two texts, another calls
 * GVJSONDiff on parts of a parsed tree, and a third feeds input that cannot be compared and
 * examines the error. Messages and the root label follow the default QLocale, a process-wide
 * setting, so tests that switch it rely on init() to set it back.
 */
#include "GVJSONCompare.h"
#include "GVJSONReader.h"

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

const QLocale englishLocale(QLocale::English, QLocale::UnitedStates);
const QLocale chineseLocale(QLocale::Chinese, QLocale::China);

// Keeps the order of the records, so a comparison with the expected list also checks the order in
// which changes are reported.
QStringList texts(const QList<GVChangeRecord> &records)
{
    QStringList lines;
    for (const GVChangeRecord &record : records)
        lines.append(record.text);
    return lines;
}

} // namespace

class TestJSONCompare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so a row that ends with the
    // Chinese default does not affect the next one.
    void init() { QLocale::setDefault(englishLocale); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void differences_data();
    void differences();
    void rootLabelInChinese();
    void diffBelowAPath();
    void errors_data();
    void errors();
};

void TestJSONCompare::differences_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("key order and layout ignored")
        << u"{\"a\":1,\"b\":[1,2]}"_s << u"{ \"b\" : [1, 2],\n \"a\" : 1 }"_s << QStringList();
    // Numbers are compared by value, not by spelling or kind: -0 matches 0.0 and 100 matches 1e2.
    QTest::newRow("1 equals 1.0") << u"[1,-0,100]"_s << u"[1.0,0.0,1e2]"_s << QStringList();
    QTest::newRow("empty containers equal") << u"[[],{}]"_s << u"[[],{}]"_s << QStringList();
    QTest::newRow("true against 1 at the root")
        << u"true"_s << u"1"_s << QStringList{u"\u2212 (root) = true"_s, u"+ (root) = 1"_s};
    QTest::newRow("string against number")
        << u"{\"n\":\"1\"}"_s << u"{\"n\":1}"_s << QStringList{u"\u2212 /n = \"1\""_s, u"+ /n = 1"_s};
    QTest::newRow("null against false")
        << u"[null]"_s << u"[false]"_s << QStringList{u"\u2212 /0 = null"_s, u"+ /0 = false"_s};
    // The left number is 2^53 + 1, which no double can hold. Converting it to double would round
    // it to 9007199254740992 and hide the difference, so the comparison has to be exact.
    QTest::newRow("large integer against nearby double")
        << u"[9007199254740993]"_s << u"[9007199254740992.0]"_s
        << QStringList{u"\u2212 /0 = 9007199254740993"_s, u"+ /0 = 9.007199254740992e+15"_s};
    // Index 0 pairs 1 with 2 and index 1 has no partner. The shared value 2 is not matched across
    // positions.
    QTest::newRow("elements paired by position")
        << u"[1,2]"_s << u"[2]"_s << QStringList{u"\u2212 /0 = 1"_s, u"+ /0 = 2"_s, u"\u2212 /1 = 2"_s};
    QTest::newRow("element added") << u"[]"_s << u"[[]]"_s << QStringList{u"+ /0 = []"_s};
    // Paths are written as JSON Pointers: a slash inside a key becomes ~1, so it cannot be taken
    // for a separator.
    QTest::newRow("slash in key") << u"{\"a/b\":1}"_s << u"{}"_s << QStringList{u"\u2212 /a~1b = 1"_s};
    QTest::newRow("tilde in key") << u"{\"m~n\":1}"_s << u"{\"m~n\":2}"_s
                                  << QStringList{u"\u2212 /m~0n = 1"_s, u"+ /m~0n = 2"_s};
    // The tilde itself becomes ~0. Written unescaped, this key would read as the path of a key
    // named "/".
    QTest::newRow("tilde before one") << u"{\"~1\":0}"_s << u"{}"_s << QStringList{u"\u2212 /~01 = 0"_s};
    // An empty key leaves a bare slash, which stays distinct from the label used for the root.
    QTest::newRow("empty key") << u"{\"\":0}"_s << u"{\"\":1}"_s
                               << QStringList{u"\u2212 / = 0"_s, u"+ / = 1"_s};
    // When the kinds differ, the whole old value is reported in one record, compact and with
    // sorted keys, instead of one record per element.
    QTest::newRow("array replaced by string")
        << u"{\"k\":[1,\"/\",{\"b\":1,\"a\":2}]}"_s << u"{\"k\":\"s\"}"_s
        << QStringList{u"\u2212 /k = [1,\"\\/\",{\"a\":2,\"b\":1}]"_s, u"+ /k = \"s\""_s};
    QTest::newRow("object against array at the root")
        << u"{}"_s << u"[]"_s << QStringList{u"\u2212 (root) = {}"_s, u"+ (root) = []"_s};
    // Sorting goes by code unit, so B (0x42) comes before a (0x61). For a changed key such as c
    // the removal comes before the addition.
    QTest::newRow("keys merged in sorted order")
        << u"{\"c\":1,\"b\":1}"_s << u"{\"c\":2,\"a\":1,\"B\":0}"_s
        << QStringList{u"+ /B = 0"_s, u"+ /a = 1"_s, u"\u2212 /b = 1"_s, u"\u2212 /c = 1"_s, u"+ /c = 2"_s};
    QTest::newRow("each subtree finished before the next")
        << u"{\"a\":{\"x\":[1]},\"b\":2}"_s << u"{\"a\":{\"x\":[3],\"y\":0},\"b\":3}"_s
        << QStringList{u"\u2212 /a/x/0 = 1"_s, u"+ /a/x/0 = 3"_s, u"+ /a/y = 0"_s, u"\u2212 /b = 2"_s,
                       u"+ /b = 3"_s};
    QTest::newRow("duplicate keys compared by their last value")
        << u"{\"a\":1,\"a\":2}"_s << u"{\"a\":2}"_s << QStringList();
}

void TestJSONCompare::differences()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QStringList, lines);

    // An empty optional means that a side could not be read; equal inputs give an empty list
    // instead.
    const std::optional<QList<GVChangeRecord>> records = GVCompareJSON(left, right);
    QVERIFY(records);
    QCOMPARE(texts(*records), lines);
    for (const GVChangeRecord &record : *records)
        QCOMPARE(record.kind, record.text.startsWith(u'+') ? GVChangeKind::Add : GVChangeKind::Remove);
}

void TestJSONCompare::rootLabelInChinese()
{
    QLocale::setDefault(chineseLocale);
    const std::optional<QList<GVChangeRecord>> records = GVCompareJSON(u"true"_s, u"1"_s);
    QVERIFY(records);
    // The inner parentheses keep the commas of the braced list from being split into separate
    // macro arguments.
    QCOMPARE(texts(*records), (QStringList{u"\u2212 (根) = true"_s, u"+ (根) = 1"_s}));
}

// Below a given path, a missing side is reported at that path and the root label is not used.
void TestJSONCompare::diffBelowAPath()
{
    const std::optional<GVJSONTree> tree = GVParseJSON(u"{\"x\":1}"_s);
    QVERIFY(tree);
    // The three calls append to the same list, so the expected texts below are their results in
    // call order.
    QList<GVChangeRecord> out;
    // With an empty path nothing stands between the sign and the equals sign, hence the two spaces
    // in the first expected text.
    GVJSONDiff(tree->root(), std::nullopt, QString(), out);
    GVJSONDiff(std::nullopt, tree->root(), u"/p"_s, out);
    // member(0) is the number 1 stored under x; set against the whole object it gives a removal
    // and an addition.
    GVJSONDiff(tree->root().member(0), tree->root(), u"/q"_s, out);
    QCOMPARE(texts(out), (QStringList{u"\u2212  = {\"x\":1}"_s, u"+ /p = {\"x\":1}"_s, u"\u2212 /q = 1"_s,
                                      u"+ /q = {\"x\":1}"_s}));
}

void TestJSONCompare::errors_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<qsizetype>("line"); // 0: none

    // The two quotes come on top of the limit, so the text is two bytes too long.
    const QString tooLarge = u'"' + QString(GVJSONSizeLimit, u'a') + u'"';
    QTest::newRow("left not JSON")
        << u"[1,"_s << u"[]"_s << 0
        << u"Left: Invalid JSON at line 1, column 4: Incomplete input: expected a JSON value"_s
        << u"左侧：JSON 格式异常：第 1 行，第 4 列：内容不完整，需要 JSON 值"_s << qsizetype(1);
    QTest::newRow("both not JSON: the left is reported")
        << u"\n\nx"_s << u"y"_s << 0 << u"Left: Invalid JSON at line 3, column 1: Expected a JSON value"_s
        << u"左侧：JSON 格式异常：第 3 行，第 1 列：此处需要 JSON 值"_s << qsizetype(3);
    QTest::newRow("right over the limit")
        << u"[]"_s << tooLarge << 1 << u"Right: JSON input must not exceed 2 MiB."_s
        << u"右侧：JSON 输入不能超过 2 MiB。"_s << qsizetype(0);
}

void TestJSONCompare::errors()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, side);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    QFETCH(qsizetype, line);

    GVToolError parseError;
    // Parses the failing side alone to learn its offset, which the comparison's error must carry
    // unchanged. For the oversized text neither error has one.
    GVParseJSON(side == 0 ? left : right, &parseError);
    GVToolError error;
    QVERIFY(!GVCompareJSON(left, right, &error));
    QCOMPARE(error.domain, u"Gorvina"_s);
    // The code is Comparison whether the reader itself fails on syntax or on size.
    QCOMPARE(error.code, GVToolErrorCode::Comparison);
    QCOMPARE(error.side, side);
    QCOMPARE(error.description, english);
    // A row with 0 expects no line at all; real lines start at 1.
    QCOMPARE(error.line.value_or(0), line);
    QCOMPARE(error.offset, parseError.offset);

    QLocale::setDefault(chineseLocale);
    // The error object from the first call is used again, so the call must overwrite the English
    // description.
    QVERIFY(!GVCompareJSON(left, right, &error));
    QCOMPARE(error.description, chinese);
}

QTEST_GUILESS_MAIN(TestJSONCompare)
#include "tst_jsoncompare.moc"
