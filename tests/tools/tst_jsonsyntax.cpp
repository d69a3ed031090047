// The coloured runs of JSON text: keys, strings, numbers and literals.
#include "GVJSONSyntax.h"

#include <QRegularExpression>
#include <QtTest>

using namespace gorvina;
using namespace Qt::StringLiterals;

// Lets a test data column carry the list of spans through addColumn and QFETCH; the macro has to
// stand at global scope, outside the namespace of the span type.
Q_DECLARE_METATYPE(QList<gorvina::GVSyntaxSpan>)

namespace {

constexpr auto K = GVSyntaxKind::Key;
constexpr auto S = GVSyntaxKind::String;
constexpr auto V = GVSyntaxKind::Value;

} // namespace

namespace gorvina {
// QTest finds this overload by argument-dependent lookup, so it must stay in the namespace of the
// span type. The buffer comes from qstrdup because QTest releases it with delete[]. A span of
// start 1, length 6 and kind value 0 prints as 1+6:0 when a comparison fails.
char *toString(const GVSyntaxSpan &span)
{
    const QByteArray text = QByteArray::number(span.start) + '+' + QByteArray::number(span.length) + ':' +
                            QByteArray::number(int(span.kind));
    return qstrdup(text.constData());
}
} // namespace gorvina

class JSONSyntaxTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void spans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<GVSyntaxSpan>>("spans");
        QTest::newRow("string member: key blue, value green")
            << u"{\"name\" : \"Gorvina\"}"_s << QList<GVSyntaxSpan>{{1, 6, K}, {10, 9, S}};
        QTest::newRow("numbers and literals")
            << u"[12, -3.5e2, true, null]"_s
            << QList<GVSyntaxSpan>{{1, 2, V}, {5, 6, V}, {13, 4, V}, {19, 4, V}};
        // The string is a key because the next character after the white space is a colon, even on
        // another line. The span still ends at the closing quote: offsets 0 to 2, with the number
        // at 7.
        QTest::newRow("key before a line break and a colon")
            << u"\"k\"\n  :1"_s << QList<GVSyntaxSpan>{{0, 3, K}, {7, 1, V}};
        QTest::newRow("string at the very end") << u"\"end\""_s << QList<GVSyntaxSpan>{{0, 5, S}};
        QTest::newRow("escaped quote inside a string") << u"\"a\\\"b\" x"_s << QList<GVSyntaxSpan>{{0, 6, S}};
        QTest::newRow("literal inside a word is no literal") << u"untrue nullify"_s << QList<GVSyntaxSpan>{};
        QTest::newRow("digits inside a word still count") << u"abc123"_s << QList<GVSyntaxSpan>{{3, 3, V}};
        QTest::newRow("unterminated string: its numbers count")
            << u"\"abc 42"_s << QList<GVSyntaxSpan>{{5, 2, V}};
        // A backslash cannot escape a line feed, so the quote at 0 opens no string. The quote at 4
        // is never closed either, which leaves the 7 at offset 6 to count as a number.
        QTest::newRow("backslash before a line break ends the string")
            << u"\"a\\\n\" 7"_s << QList<GVSyntaxSpan>{{6, 1, V}};
        QTest::newRow("fraction and exponent need digits")
            << u"1. 2e"_s << QList<GVSyntaxSpan>{{0, 1, V}, {3, 1, V}};
        QTest::newRow("NUL and a lone surrogate")
            << QString(u"\"a\0b\"\xD800 1"_s) << QList<GVSyntaxSpan>{{0, 5, S}, {7, 1, V}};
    }

    void spans()
    {
        QFETCH(QString, text);
        QFETCH(QList<GVSyntaxSpan>, spans);
        QCOMPARE(GVJSONSyntaxSpans(text), spans);
    }

    // The scanner must find what the expression finds; checked against the ICU-style expression on
    // a mixed text (valid UTF-16, where the regular expression engine is defined).
    void agreesWithTheExpression()
    {
        const QString text = u"{\"a\" : [1, -2.5, 3e+4, true, false, null], \"b\\\"\" :\n\"x\", \"open 5 \\\n"
                             u"truer _null 7\"\"\" : \"\" 08.1.2 -x -1e}"_s;
        static const QRegularExpression expression(
            u"\"(?:\\\\.|[^\"\\\\])*\"|\\b(?:true|false|null)\\b|-?[0-9]+(?:\\.[0-9]+)?(?:[eE][+-]?[0-9]+)?"_s);
        // Start offsets are compared alone, since the expression does not tell a key from a
        // string.
        QList<qsizetype> starts;
        for (const QRegularExpressionMatch &match : expression.globalMatch(text))
            starts.append(match.capturedStart());
        QList<qsizetype> found;
        for (const GVSyntaxSpan &span : GVJSONSyntaxSpans(text))
            found.append(span.start);
        QCOMPARE(found, starts);
    }

    // Read from any of its quotes, this text never closes a string. Rescanning the rest from each
    // of the 200,001 quotes would take about 4 × 10^10 character steps.
    void manyEscapedQuotesStayLinear()
    {
        // A regular-expression engine retries the unterminated string at every escaped quote, which
        // would not finish within the test timeout.
        const QString text = u"\""_s + u"\\\""_s.repeated(200'000);
        QVERIFY(GVJSONSyntaxSpans(text).isEmpty());
    }
};

QTEST_GUILESS_MAIN(JSONSyntaxTest)
#include "tst_jsonsyntax.moc"
