/*
 * Checks the clean-up of white space and line breaks in plain text. Each row passes one input and
 * an integer mode to the transform and compares the result. Mode 2 puts everything on one line,
 * mode 1 tidies spaces but keeps the lines, and the other values tried rejoin wrapped lines into
 * paragraphs.
 */
#include "TextTransform.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

class TestTextTransform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modes_data();
    void modes();
};

void TestTextTransform::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");

    // Shared by several rows to show the modes side by side: the three CRLF breaks stay three line
    // feeds in mode 1 and shrink to one empty line in mode 0.
    const QString wrapped = u"a  \r\n\r\n\r\n  b\t\tc "_s;
    QTest::newRow("one line: words with single spaces") << 2 << u"  a\n\tb  c \n"_s << u"a b c"_s;
    QTest::newRow("one line: paragraph and Unicode separators")
        << 2 << u"a\n\nb\u2029c\u00a0\u3000d"_s << u"a b c d"_s;
    QTest::newRow("spaces: line structure kept") << 1 << wrapped << u"a\n\n\nb c"_s;
    // Seven different breaks each become one line feed; the CRLF pair counts once, not twice.
    QTest::newRow("spaces: every kind of line break")
        << 1 << u"a\rb\u000bc\u000cd\u0085e\u2028f\u2029g\r\nh"_s << u"a\nb\nc\nd\ne\nf\ng\nh"_s;
    QTest::newRow("spaces: no-break and ideographic spaces")
        << 1 << u" a\u00a0\u3000b\u2003 \n\u00a0c"_s << u"a b\nc"_s;
    QTest::newRow("spaces: leading and trailing empty lines") << 1 << u"\n\n  x\n\n"_s << u"x"_s;
    QTest::newRow("paragraphs: breaks reduced to one empty line") << 0 << wrapped << u"a\n\nb c"_s;
    QTest::newRow("paragraphs: wrapped lines joined with spaces")
        << 0 << u"The quick\nbrown fox\n\njumps  over\nthe dog"_s
        << u"The quick brown fox\n\njumps over the dog"_s;
    // The space is left out only when the characters on both sides of the break are CJK, so the
    // break before the Latin word still becomes a space.
    QTest::newRow("paragraphs: Chinese lines joined without space")
        << 0 << u"第一行\n第二行\nEnglish\nline"_s << u"第一行第二行 English line"_s;
    QTest::newRow("paragraphs: Chinese paragraph break kept")
        << 0 << u"第一段\n\n第二段"_s << u"第一段\n\n第二段"_s;
    QTest::newRow("paragraphs: CJK punctuation and full-width forms")
        << 0 << u"结束。\n下一句，\n你好！\n（注）"_s << u"结束。下一句，你好！（注）"_s;
    QTest::newRow("paragraphs: kana and hangul")
        << 0 << u"ひらがな\nカタカナ\n한국어\n문장"_s << u"ひらがなカタカナ한국어문장"_s;
    // U+30FC belongs to no script of its own, so a break after it is treated like one after Latin text.
    QTest::newRow("paragraphs: prolonged sound mark") << 0 << u"データー\nベース"_s << u"データー ベース"_s;
    QTest::newRow("paragraphs: CJK next to Latin") << 0 << u"中文\nEnglish\n中文"_s << u"中文 English 中文"_s;
    QTest::newRow("paragraphs: leading spaces and empty lines") << 0 << u"\n\n  a\n b"_s << u"a b"_s;
    QTest::newRow("unknown mode behaves as paragraphs") << 7 << wrapped << u"a\n\nb c"_s;
    QTest::newRow("negative mode behaves as paragraphs") << -1 << u"a\nb"_s << u"a b"_s;
    // Input without visible characters must give an empty string in each mode, with no leftover
    // space or line feed.
    for (int mode = 0; mode <= 2; ++mode) {
        QTest::addRow("mode %d: white space only", mode) << mode << u" \t\r\n\u3000\n "_s << QString();
        QTest::addRow("mode %d: empty", mode) << mode << QString() << QString();
    }
}

void TestTextTransform::modes()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QString, cleaned);

    QCOMPARE(GorvinaTransformText(text, mode), cleaned);
}

QTEST_GUILESS_MAIN(TestTextTransform)
#include "tst_texttransform.moc"
