/*
 * Exercises GVParseJSON through Qt Test: faulty texts must be refused with the right wording and
 * position, and good ones must build the expected tree. Apart from sizeLimitMessage(), checks come
 * as pairs of slots, where the _data slot fills a table and the plain slot runs once per row,
 * fetching the columns by name. Trees are compared as text through describe(), so a wrong kind
 * shows up as well as a wrong value. Messages follow the default QLocale, which the whole process
 * shares: some tests switch it to Chinese midway and rely on init() to restore English before the
 * next row.
 */
#include "GVJSONReader.h"

#include <QLocale>
#include <QTest>

#include <array>
#include <charconv>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

const QLocale englishLocale(QLocale::English, QLocale::UnitedStates);
const QLocale chineseLocale(QLocale::Chinese, QLocale::China);

// QString::number drops the sign of negative zero.
QString shortest(double value)
{
    // std::to_chars without a precision writes the shortest text that reads back as the same
    // double, at most about 24 characters, so 32 are enough. It picks fixed or scientific form by
    // length: 1e2 gives "100" rather than "1e+02". No terminating NUL is written, hence the length
    // taken from result.ptr.
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return QString::fromLatin1(text.data(), result.ptr - text.data());
}

// A one-line picture of a tree that keeps the kinds apart: i: integer, d: double, b: boolean.
QString describe(const GVJSONValue &value)
{
    switch (value.kind()) {
    case GVJSONKind::Null:
        return u"null"_s;
    case GVJSONKind::Boolean:
        return value.boolean() ? u"b:true"_s : u"b:false"_s;
    case GVJSONKind::Integer:
        return u"i:" + QString::number(value.integer());
    case GVJSONKind::Double:
        return u"d:" + shortest(value.number());
    case GVJSONKind::String:
        return u"s:" + value.string().toString();
    case GVJSONKind::Array: {
        QStringList parts;
        for (qsizetype i = 0; i < value.size(); ++i)
            parts.append(describe(value.element(i)));
        return u'[' + parts.join(u',') + u']';
    }
    // Members are listed in the order the tree holds them and are not sorted here, so the picture
    // also tests key order: the text {"b":1,"a":[]} has to come out as {a=[],b=i:1}.
    case GVJSONKind::Object: {
        QStringList parts;
        for (qsizetype i = 0; i < value.size(); ++i)
            parts.append(value.key(i).toString() + u'=' + describe(value.member(i)));
        return u'{' + parts.join(u',') + u'}';
    }
    }
    // Reached only when kind() matches no case. Leaving out a default label lets compilers warn
    // here once a new kind is added.
    return QString();
}

QString repeated(QStringView text, qsizetype count)
{
    return text.toString().repeated(count);
}

// An ASCII string literal whose whole JSON text takes exactly this many UTF-8 bytes.
QString stringOfBytes(qsizetype bytes)
{
    // The two quotes take two of the bytes and each 'a' takes one, so 5 gives "aaa" in quotes. The
    // argument must be at least 2.
    return u'"' + QString(bytes - 2, u'a') + u'"';
}

} // namespace

class TestJSONReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each row, not just once per slot, so a row that ended in Chinese,
    // or failed halfway, cannot change the wording the next one sees.
    void init() { QLocale::setDefault(englishLocale); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void faults_data();
    void faults();
    void sizeLimit_data();
    void sizeLimit();
    void sizeLimitMessage();
    void nesting_data();
    void nesting();
    void refusedByBuilder_data();
    void refusedByBuilder();
    void tree_data();
    void tree();
};

void TestJSONReader::faults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<qsizetype>("offset");
    QTest::addColumn<qsizetype>("line");
    QTest::addColumn<qsizetype>("column");

    const QString incomplete = u"Incomplete input: expected a JSON value"_s;
    const QString incompleteZh = u"内容不完整，需要 JSON 值"_s;
    const QString expected = u"Expected a JSON value"_s;
    const QString expectedZh = u"此处需要 JSON 值"_s;
    const QString literal = u"Invalid JSON literal"_s;
    const QString literalZh = u"无效的 JSON 常量"_s;
    const QString trailing = u"Unexpected content after JSON value"_s;
    const QString trailingZh = u"JSON 值后存在多余内容"_s;
    const QString control = u"Unescaped line breaks or control characters are not allowed in strings"_s;
    const QString controlZh = u"字符串中不能出现未转义的换行或控制字符"_s;
    const QString quote = u"Missing closing quote"_s;
    const QString quoteZh = u"字符串缺少结束引号"_s;
    const QString hex = u"Unicode escapes require four hexadecimal digits"_s;
    const QString hexZh = u"Unicode 转义需要四位十六进制数字"_s;
    const QString key = u"Object keys must be enclosed in double quotes"_s;
    const QString keyZh = u"对象键需要双引号"_s;
    const QString brace = u"Expected a comma or closing brace"_s;
    const QString braceZh = u"需要逗号或右花括号"_s;
    const QString bracket = u"Expected a comma or closing bracket"_s;
    const QString bracketZh = u"需要逗号或右方括号"_s;
    const QString number = u"Invalid number"_s;
    const QString numberZh = u"无效的数字"_s;

    // The typed parameters turn plain literals such as 0 into qsizetype. Streaming an int straight
    // into a qsizetype column would trip Qt Test's check of the column type.
    auto row = [](const char *name, const QString &text, const QString &en, const QString &zh,
                  qsizetype offset, qsizetype line,
                  qsizetype column) { QTest::newRow(name) << text << en << zh << offset << line << column; };
    row("empty text", u""_s, incomplete, incompleteZh, 0, 1, 1);
    row("white space only", u"  \n "_s, incomplete, incompleteZh, 4, 2, 2);
    // A NUL inside the text gets the same message as running out of input, although a closing
    // bracket follows it.
    row("NUL where a value belongs", u"["_s + QChar(0) + u"]", incomplete, incompleteZh, 1, 1, 2);
    row("trailing comma in array", u"[1,2,]"_s, expected, expectedZh, 5, 1, 6);
    row("plus sign", u"+1"_s, expected, expectedZh, 0, 1, 1);
    row("point first", u".5"_s, expected, expectedZh, 0, 1, 1);
    // The fault sits at the first code unit that fails to match: the end of the text for "tru",
    // but offset 1, the capital U, for "nUll".
    row("unfinished literal", u"tru"_s, literal, literalZh, 3, 1, 4);
    row("misspelt literal", u"nUll"_s, literal, literalZh, 1, 1, 2);
    row("literal with a letter after it", u"truex"_s, trailing, trailingZh, 4, 1, 5);
    row("leading zero", u"01"_s, trailing, trailingZh, 1, 1, 2);
    row("second value", u"1 2"_s, trailing, trailingZh, 2, 1, 3);
    row("lone minus", u"-"_s, number, numberZh, 1, 1, 2);
    row("minus before a letter", u"-x"_s, number, numberZh, 1, 1, 2);
    row("point without digits", u"1."_s, u"Missing digits after decimal point"_s, u"小数点后缺少数字"_s, 2, 1,
        3);
    row("exponent without digits", u"1e+"_s, u"Missing exponent digits"_s, u"指数部分缺少数字"_s, 3, 1, 4);
    // Character 1 is not JSON white space, so here the position stays on the offending character
    // itself, unlike the tab and line feed below.
    row("control character in string", u"\"a"_s + QChar(1) + u"\"", control, controlZh, 2, 1, 3);
    // White space is skipped after a fault too, so a raw tab or line feed is reported just past itself.
    row("raw tab in string", u"\"a\tb\""_s, control, controlZh, 3, 1, 4);
    row("raw line feed in string", u"\"a\nb\""_s, control, controlZh, 3, 2, 1);
    row("literal broken by a space", u"tru e"_s, literal, literalZh, 4, 1, 5);
    // The quote, backslash, u, 1 and 2 fill offsets 0 to 4, so the G at offset 5 is blamed, not
    // the start of the escape. The cut-off escape in the next row ends at that same offset.
    row("unicode escape with G", u"\"\\u12G4\""_s, hex, hexZh, 5, 1, 6);
    row("unicode escape cut short", u"\"\\u12"_s, hex, hexZh, 5, 1, 6);
    row("invalid escape", u"\"\\x\""_s, u"Invalid escape character"_s, u"无效的转义字符"_s, 2, 1, 3);
    row("escape at end", u"\"\\"_s, u"Incomplete escape sequence"_s, u"转义序列不完整"_s, 2, 1, 3);
    row("lone quote", u"\""_s, quote, quoteZh, 1, 1, 2);
    row("unterminated string", u"[\"abc"_s, quote, quoteZh, 5, 1, 6);
    row("unterminated after escape", u"\"\\n"_s, quote, quoteZh, 3, 1, 4);
    row("trailing comma in object", u"{\"a\":1,}"_s, key, keyZh, 7, 1, 8);
    row("unquoted key", u"{a:1}"_s, key, keyZh, 1, 1, 2);
    // After an opening brace the end of the text counts as a missing key and is not reported as
    // incomplete input. An unclosed array likewise asks for a comma or bracket.
    row("unclosed object", u"{"_s, key, keyZh, 1, 1, 2);
    // Only the line feed starts a new line. The carriage return takes up offset 1, the line feed
    // offset 2, and x at offset 5 is column 3 of a line that starts at offset 3.
    row("carriage return counts as a column", u"{\r\n  x"_s, key, keyZh, 5, 2, 3);
    row("missing colon", u"{\"a\" 1}"_s, u"Missing colon after key"_s, u"键后缺少冒号"_s, 5, 1, 6);
    row("missing comma in object", u"{\"a\":1 \"b\":2}"_s, brace, braceZh, 7, 1, 8);
    row("missing comma in array", u"[1 2]"_s, bracket, bracketZh, 3, 1, 4);
    row("unclosed array", u"[1"_s, bracket, bracketZh, 2, 1, 3);
    row("fault on a later line", u"[\n  1,\n  x\n]"_s, expected, expectedZh, 9, 3, 3);
    // The emoji is a surrogate pair and takes offsets 2 and 3, which puts x at offset 7. Counting
    // code points would give 6.
    row("offsets count UTF-16 code units", u"[\"\U0001F600\", x]"_s, expected, expectedZh, 7, 1, 8);
}

void TestJSONReader::faults()
{
    QFETCH(QString, text);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    QFETCH(qsizetype, offset);
    QFETCH(qsizetype, line);
    QFETCH(qsizetype, column);

    GVToolError error;
    QVERIFY(!GVParseJSON(text, &error));
    QCOMPARE(error.domain, u"Gorvina"_s);
    QCOMPARE(error.code, GVToolErrorCode::Syntax);
    QCOMPARE(error.offset, offset);
    QCOMPARE(error.line, line);
    QVERIFY(!error.side);
    QCOMPARE(error.description,
             u"Invalid JSON at line %1, column %2: %3"_s.arg(line).arg(column).arg(english));

    // The message is put together under the locale in force during the call, so the same text is
    // parsed again after the switch. The error object is reused, and its description must be
    // replaced.
    QLocale::setDefault(chineseLocale);
    QVERIFY(!GVParseJSON(text, &error));
    QCOMPARE(error.description,
             u"JSON 格式异常：第 %1 行，第 %2 列：%3"_s.arg(line).arg(column).arg(chinese));
}

void TestJSONReader::sizeLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    const QString limit = stringOfBytes(GVJSONSizeLimit);
    QTest::newRow("exactly 2 MiB") << limit << true;
    QTest::newRow("one byte more") << stringOfBytes(GVJSONSizeLimit + 1) << false;
    // Two-byte characters: the code-unit count alone would pass this text.
    QTest::newRow("one two-byte character more") << QString(limit).replace(1, 1, u"\u00e9"_s) << false;
    // Each character takes three UTF-8 bytes. With 2 MiB as 2,097,152 bytes, 2,097,150 / 3 gives
    // 699,050 characters with no remainder, so with the quotes the text meets the limit exactly.
    QTest::newRow("three-byte characters up to the limit")
        << u'"' + repeated(u"\u4e2d", (GVJSONSizeLimit - 2) / 3) + u'"' << true;
    // A surrogate pair is two code units but four UTF-8 bytes; counting each half as three bytes
    // would refuse this text. 524,287 pairs take 2,097,148 bytes, and two letters and two quotes
    // fill the last four.
    const QString pairs = u'"' + repeated(u"\U0001F600", (GVJSONSizeLimit - 4) / 4) + u"aa\"";
    QTest::newRow("surrogate pairs up to the limit") << pairs << true;
    QTest::newRow("surrogate pairs one byte over") << QString(pairs).insert(1, u'a') << false;
    // This text is not JSON either, so the SizeLimit code expected by sizeLimit() shows that the
    // length is tested before any parsing.
    QTest::newRow("limit checked before syntax") << QString(GVJSONSizeLimit + 1, u'x') << false;
}

void TestJSONReader::sizeLimit()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);

    GVToolError error;
    const std::optional<GVJSONTree> tree = GVParseJSON(text, &error);
    QCOMPARE(tree.has_value(), accepted);
    if (!accepted) {
        QCOMPARE(error.code, GVToolErrorCode::SizeLimit);
        // A refusal for size concerns the whole input and therefore carries no position.
        QVERIFY(!error.offset);
        QVERIFY(!error.line);
    }
}

void TestJSONReader::sizeLimitMessage()
{
    const QString text = stringOfBytes(GVJSONSizeLimit + 1);
    GVToolError error;
    GVParseJSON(text, &error);
    QCOMPARE(error.description, u"JSON input must not exceed 2 MiB."_s);
    QLocale::setDefault(chineseLocale);
    GVParseJSON(text, &error);
    QCOMPARE(error.description, u"JSON 输入不能超过 2 MiB。"_s);
}

void TestJSONReader::nesting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("faultOffset"); // -1: accepted

    // The text has no separators, so the opening bracket number k stands at offset k - 1 and the
    // inner text begins at offset depth.
    auto arrays = [](int depth, QStringView inner) -> QString {
        return repeated(u"[", depth) + inner + repeated(u"]", depth);
    };
    QTest::newRow("512 arrays around a value") << arrays(512, u"1") << qsizetype(-1);
    QTest::newRow("513 empty arrays") << arrays(513, u"") << qsizetype(-1);
    // What counts is the number of containers around a value: 512 are allowed, 513 are not. An
    // empty array holds no value, so 513 empty ones pass while a 1 inside them is refused at
    // offset 513.
    QTest::newRow("513 arrays around a value") << arrays(513, u"1") << qsizetype(513);
    // The innermost array is itself a value inside 513 others, so its opening bracket, at offset
    // 513, is the fault.
    QTest::newRow("514 empty arrays") << arrays(514, u"") << qsizetype(513);
    QTest::newRow("white space before the value too deep") << arrays(513, u" \"s\"") << qsizetype(514);
    // Each opening {"a": takes five code units, which puts the null at offset 2,565.
    QTest::newRow("513 objects around a value")
        << repeated(u"{\"a\":", 513) + u"null" + repeated(u"}", 513) << qsizetype(513 * 5);
    // The innermost {} is a value inside 512 objects, the deepest place where one is allowed, and
    // has no member that would go deeper.
    QTest::newRow("513 objects, innermost empty")
        << repeated(u"{\"a\":", 512) + u"{}" + repeated(u"}", 512) << qsizetype(-1);
}

void TestJSONReader::nesting()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, faultOffset);

    GVToolError error;
    const std::optional<GVJSONTree> tree = GVParseJSON(text, &error);
    QCOMPARE(tree.has_value(), faultOffset < 0);
    if (faultOffset >= 0) {
        QCOMPARE(error.offset, faultOffset);
        QVERIFY2(error.description.endsWith(u": Nesting is too deep"), qPrintable(error.description));
        QLocale::setDefault(chineseLocale);
        GVParseJSON(text, &error);
        QVERIFY(error.description.endsWith(u"：嵌套层级过深"));
    }
}

void TestJSONReader::refusedByBuilder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: accepted

    const QString surrogate = u"A string holds an unpaired UTF-16 surrogate"_s;
    QTest::newRow("lone high surrogate escape") << u"\"\\ud800\""_s << surrogate;
    QTest::newRow("lone low surrogate escape") << u"[\"\\udc00x\"]"_s << surrogate;
    QTest::newRow("surrogate escapes in the wrong order") << u"\"\\udc00\\ud800\""_s << surrogate;
    QTest::newRow("raw unpaired surrogate") << QString(u"{\"k\":\"a" + QChar(0xD800) + u"b\"}") << surrogate;
    // The closing quote directly after the high surrogate means that a check for its partner has
    // to look at where the key ends, too.
    QTest::newRow("raw surrogate as the last code unit of a key")
        << QString(u"{\"k" + QChar(0xD83D) + u"\":1}") << surrogate;
    // The largest finite double is about 1.8e308. A number too small is no fault: tree_data()
    // expects 1e-400 to become 0.
    QTest::newRow("number beyond double") << u"[1e400]"_s << u"A number is too large to represent"_s;
    QTest::newRow("escaped surrogate pair") << u"\"\\ud83d\\ude00\""_s << QString();
    QTest::newRow("raw surrogate pair") << u"\"\U0001F600\""_s << QString();
}

void TestJSONReader::refusedByBuilder()
{
    QFETCH(QString, text);
    QFETCH(QString, message);

    GVToolError error;
    const std::optional<GVJSONTree> tree = GVParseJSON(text, &error);
    QCOMPARE(!tree, !message.isEmpty());
    if (!tree) {
        // The checker accepted the whole text, so the fault sits at its end.
        QCOMPARE(error.code, GVToolErrorCode::Syntax);
        QCOMPARE(error.offset, text.size());
        QVERIFY2(error.description.endsWith(u": " + message), qPrintable(error.description));
    }
}

void TestJSONReader::tree_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tree");

    QTest::newRow("top-level integer") << u"42"_s << u"i:42"_s;
    QTest::newRow("top-level string") << u" \"x\" "_s << u"s:x"_s;
    QTest::newRow("booleans are not numbers")
        << u"[true,false,null,1,0]"_s << u"[b:true,b:false,null,i:1,i:0]"_s;
    // The kind follows the spelling, not the value: a point or an exponent makes 1.0 and 1e2
    // doubles. Negative zero keeps its sign only as a double, since an integer has none, so -0
    // becomes i:0.
    QTest::newRow("a fraction makes a double") << u"[1.0,1e2,-0.0,-0]"_s << u"[d:1,d:100,d:-0,i:0]"_s;
    QTest::newRow("64-bit integer range") << u"[9223372036854775807,-9223372036854775808]"_s
                                          << u"[i:9223372036854775807,i:-9223372036854775808]"_s;
    // One step past either end of the range. Doubles near 2^63 lie 1,024 or more apart, so
    // -9223372036854775809 rounds to -9223372036854775808 and only the d: tells it from the
    // integer.
    QTest::newRow("integers beyond 64 bits become doubles")
        << u"[9223372036854775808,-9223372036854775809]"_s
        << u"[d:9223372036854775808,d:-9223372036854775808]"_s;
    QTest::newRow("correct rounding of long and small numbers")
        << u"[0.1000000000000000055511151231257827,2.2250738585072011e-308,1e-400,123456789012345678e-5]"_s
        << u"[d:0.1,d:2.225073858507201e-308,d:0,d:1234567890123.4568]"_s;
    QTest::newRow("escapes decoded") << u"\"a\\n\\u00e9\\/\\\"\\\\\\t\""_s << u"s:a\n\u00e9/\"\\\t"_s;
    QTest::newRow("keys sorted") << u"{\"b\":1,\"a\":{\"d\":[],\"c\":{}}}"_s << u"{a={c={},d=[]},b=i:1}"_s;
    // The emoji begins with code unit 0xD83D and so sorts before 0xFFFF, although its code point,
    // 0x1F600, is the larger. Sorting by code point would swap the last two keys.
    QTest::newRow("keys sorted by code unit")
        << u"{\"\\uffff\":1,\"\U0001F600\":2,\"z\":3,\"Z\":4,\"\u00e9\":5}"_s
        << u"{Z=i:4,z=i:3,\u00e9=i:5,\U0001F600=i:2,\uffff=i:1}"_s;
    QTest::newRow("duplicate key: the last one wins") << u"{\"a\":1,\"b\":2,\"a\":3}"_s << u"{a=i:3,b=i:2}"_s;
    QTest::newRow("escaped and raw keys sort together") << u"{\"\\u0062\":1,\"a\":2}"_s << u"{a=i:2,b=i:1}"_s;
}

void TestJSONReader::tree()
{
    QFETCH(QString, text);
    QFETCH(QString, tree);

    const std::optional<GVJSONTree> parsed = GVParseJSON(text);
    QVERIFY(parsed);
    QCOMPARE(describe(parsed->root()), tree);
}

// The guiless main sets up a QCoreApplication, so no display is needed. The moc file is included
// below because a Q_OBJECT class declared in a .cpp file needs its generated code in the same
// translation unit.
QTEST_GUILESS_MAIN(TestJSONReader)
#include "tst_jsonreader.moc"
