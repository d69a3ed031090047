#include "GVJSONCompare.h"
#include "GVJSONReader.h"

#include <QLocale>
#include <QTest>

using namespace gorvina;

namespace {

const QLocale englishLocale(QLocale::English, QLocale::UnitedStates);
const QLocale chineseLocale(QLocale::Chinese, QLocale::China);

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
        << u"{\"a\":1,\"b\":[1,2]}"_qs << u"{ \"b\" : [1, 2],\n \"a\" : 1 }"_qs << QStringList();
    QTest::newRow("1 equals 1.0") << u"[1,-0,100]"_qs << u"[1.0,0.0,1e2]"_qs << QStringList();
    QTest::newRow("empty containers equal") << u"[[],{}]"_qs << u"[[],{}]"_qs << QStringList();
    QTest::newRow("true against 1 at the root")
        << u"true"_qs << u"1"_qs << QStringList{u"\u2212 (root) = true"_qs, u"+ (root) = 1"_qs};
    QTest::newRow("string against number") << u"{\"n\":\"1\"}"_qs << u"{\"n\":1}"_qs
                                           << QStringList{u"\u2212 /n = \"1\""_qs, u"+ /n = 1"_qs};
    QTest::newRow("null against false") << u"[null]"_qs << u"[false]"_qs
                                        << QStringList{u"\u2212 /0 = null"_qs, u"+ /0 = false"_qs};
    QTest::newRow("large integer against nearby double")
        << u"[9007199254740993]"_qs << u"[9007199254740992.0]"_qs
        << QStringList{u"\u2212 /0 = 9007199254740993"_qs, u"+ /0 = 9.007199254740992e+15"_qs};
    QTest::newRow("elements paired by position")
        << u"[1,2]"_qs << u"[2]"_qs << QStringList{u"\u2212 /0 = 1"_qs, u"+ /0 = 2"_qs, u"\u2212 /1 = 2"_qs};
    QTest::newRow("element added") << u"[]"_qs << u"[[]]"_qs << QStringList{u"+ /0 = []"_qs};
    QTest::newRow("slash in key") << u"{\"a/b\":1}"_qs << u"{}"_qs << QStringList{u"\u2212 /a~1b = 1"_qs};
    QTest::newRow("tilde in key") << u"{\"m~n\":1}"_qs << u"{\"m~n\":2}"_qs
                                  << QStringList{u"\u2212 /m~0n = 1"_qs, u"+ /m~0n = 2"_qs};
    QTest::newRow("tilde before one") << u"{\"~1\":0}"_qs << u"{}"_qs << QStringList{u"\u2212 /~01 = 0"_qs};
    QTest::newRow("empty key") << u"{\"\":0}"_qs << u"{\"\":1}"_qs << QStringList{u"\u2212 / = 0"_qs, u"+ / = 1"_qs};
    QTest::newRow("array replaced by string")
        << u"{\"k\":[1,\"/\",{\"b\":1,\"a\":2}]}"_qs << u"{\"k\":\"s\"}"_qs
        << QStringList{u"\u2212 /k = [1,\"\\/\",{\"a\":2,\"b\":1}]"_qs, u"+ /k = \"s\""_qs};
    QTest::newRow("object against array at the root")
        << u"{}"_qs << u"[]"_qs << QStringList{u"\u2212 (root) = {}"_qs, u"+ (root) = []"_qs};
    QTest::newRow("keys merged in sorted order")
        << u"{\"c\":1,\"b\":1}"_qs << u"{\"c\":2,\"a\":1,\"B\":0}"_qs
        << QStringList{u"+ /B = 0"_qs, u"+ /a = 1"_qs, u"\u2212 /b = 1"_qs, u"\u2212 /c = 1"_qs, u"+ /c = 2"_qs};
    QTest::newRow("each subtree finished before the next")
        << u"{\"a\":{\"x\":[1]},\"b\":2}"_qs << u"{\"a\":{\"x\":[3],\"y\":0},\"b\":3}"_qs
        << QStringList{u"\u2212 /a/x/0 = 1"_qs, u"+ /a/x/0 = 3"_qs, u"+ /a/y = 0"_qs, u"\u2212 /b = 2"_qs,
                       u"+ /b = 3"_qs};
    QTest::newRow("duplicate keys compared by their last value")
        << u"{\"a\":1,\"a\":2}"_qs << u"{\"a\":2}"_qs << QStringList();
}

void TestJSONCompare::differences()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QStringList, lines);

    const std::optional<QList<GVChangeRecord>> records = GVCompareJSON(left, right);
    QVERIFY(records);
    QCOMPARE(texts(*records), lines);
    for (const GVChangeRecord &record : *records)
        QCOMPARE(record.kind, record.text.startsWith(u'+') ? GVChangeKind::Add : GVChangeKind::Remove);
}

void TestJSONCompare::rootLabelInChinese()
{
    QLocale::setDefault(chineseLocale);
    const std::optional<QList<GVChangeRecord>> records = GVCompareJSON(u"true"_qs, u"1"_qs);
    QVERIFY(records);
    QCOMPARE(texts(*records), (QStringList{u"\u2212 (根) = true"_qs, u"+ (根) = 1"_qs}));
}

// Below a given path, a missing side is reported at that path and the root label is not used.
void TestJSONCompare::diffBelowAPath()
{
    const std::optional<GVJSONTree> tree = GVParseJSON(u"{\"x\":1}"_qs);
    QVERIFY(tree);
    QList<GVChangeRecord> out;
    GVJSONDiff(tree->root(), std::nullopt, QString(), out);
    GVJSONDiff(std::nullopt, tree->root(), u"/p"_qs, out);
    GVJSONDiff(tree->root().member(0), tree->root(), u"/q"_qs, out);
    QCOMPARE(texts(out), (QStringList{u"\u2212  = {\"x\":1}"_qs, u"+ /p = {\"x\":1}"_qs, u"\u2212 /q = 1"_qs,
                                      u"+ /q = {\"x\":1}"_qs}));
}

void TestJSONCompare::errors_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<qsizetype>("line"); // 0: none

    const QString tooLarge = u'"' + QString(GVJSONSizeLimit, u'a') + u'"';
    QTest::newRow("left not JSON") << u"[1,"_qs << u"[]"_qs << 0
                                   << u"Left: Invalid JSON at line 1, column 4: Incomplete input: expected a JSON value"_qs
                                   << u"左侧：JSON 格式异常：第 1 行，第 4 列：内容不完整，需要 JSON 值"_qs << qsizetype(1);
    QTest::newRow("both not JSON: the left is reported")
        << u"\n\nx"_qs << u"y"_qs << 0 << u"Left: Invalid JSON at line 3, column 1: Expected a JSON value"_qs
        << u"左侧：JSON 格式异常：第 3 行，第 1 列：此处需要 JSON 值"_qs << qsizetype(3);
    QTest::newRow("right over the limit") << u"[]"_qs << tooLarge << 1
                                          << u"Right: JSON input must not exceed 2 MiB."_qs
                                          << u"右侧：JSON 输入不能超过 2 MiB。"_qs << qsizetype(0);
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
    GVParseJSON(side == 0 ? left : right, &parseError);
    GVToolError error;
    QVERIFY(!GVCompareJSON(left, right, &error));
    QCOMPARE(error.domain, u"Gorvina"_qs);
    QCOMPARE(error.code, GVToolErrorCode::Comparison);
    QCOMPARE(error.side, side);
    QCOMPARE(error.description, english);
    QCOMPARE(error.line.value_or(0), line);
    QCOMPARE(error.offset, parseError.offset);

    QLocale::setDefault(chineseLocale);
    QVERIFY(!GVCompareJSON(left, right, &error));
    QCOMPARE(error.description, chinese);
}

QTEST_GUILESS_MAIN(TestJSONCompare)
#include "tst_jsoncompare.moc"
