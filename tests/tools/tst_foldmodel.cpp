// Which bracketed blocks fold and what a folded view shows.
#include "GVFoldModel.h"

#include <QtTest>

using namespace gorvina;
using namespace Qt::StringLiterals;

// The test table stores its cells by meta type, so this type has to be declared before it can be a
// column. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(gorvina::GVFoldRanges)

class FoldModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void foldRanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<GVFoldRanges>("ranges");
        // Each range maps the line of the opener to the line of its closer, both counted from 0.
        QTest::newRow("pretty object")
            << u"{\n  \"a\" : 1,\n  \"b\" : 2,\n  \"c\" : 3\n}"_s << GVFoldRanges{{0, 4}};
        QTest::newRow("empty object on one line") << u"{}"_s << GVFoldRanges{};
        // A fold needs at least one line between opener and closer, or collapsing would hide
        // nothing.
        QTest::newRow("opener and closer on consecutive lines") << u"{\n}"_s << GVFoldRanges{};
        QTest::newRow("brace inside a string") << u"[\n\"{\",\n1\n]"_s << GVFoldRanges{{0, 3}};
        // The escaped quote must not end the string, or the brace after it would count as an
        // opener.
        QTest::newRow("escaped quote keeps the string open")
            << u"[\n\"\\\"{\",\n1\n]"_s << GVFoldRanges{{0, 3}};
        QTest::newRow("nested blocks") << u"{\n\"a\" : [\n1,\n2\n]\n}"_s << GVFoldRanges{{0, 5}, {1, 4}};
        QTest::newRow("two openers on one line: the later closer wins")
            << u"[{\n1\n},\n2\n]"_s << GVFoldRanges{{0, 4}};
        // Any closer ends the innermost open block, whatever its bracket.
        QTest::newRow("kinds are not matched") << u"[\n1\n}"_s << GVFoldRanges{{0, 2}};
        QTest::newRow("stray closer is ignored") << u"]\n[\n1\n]"_s << GVFoldRanges{{1, 3}};
        QTest::newRow("CRLF line ends") << u"{\r\n1\r\n}"_s << GVFoldRanges{{0, 2}};
    }

    void foldRanges()
    {
        QFETCH(QString, text);
        QFETCH(GVFoldRanges, ranges);
        QCOMPARE(GVComputeFoldRanges(text), ranges);
    }

    void displayLines_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QList<qsizetype>>("collapsed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("displayed");
        QTest::addColumn<QList<qsizetype>>("numbers");
        QTest::addColumn<QList<qsizetype>>("offsets");

        const QString object = u"{\n  \"a\" : 1,\n  \"b\" : 2,\n  \"c\" : 3\n}"_s;
        QTest::newRow("nothing collapsed")
            << object << QList<qsizetype>{} << true << object << QList<qsizetype>{1, 2, 3, 4, 5}
            << QList<qsizetype>{0, 2, 13, 24, 34};
        // The numbers refer to the source and the offsets to the displayed text. The opener, two
        // spaces, the ellipsis and a line feed make five characters, so the closer's line starts
        // at 5.
        QTest::newRow("object collapsed") << object << QList<qsizetype>{0} << true << u"{  ⋯\n}"_s
                                          << QList<qsizetype>{1, 5} << QList<qsizetype>{0, 5};
        QTest::newRow("folding off ignores collapsed lines")
            << object << QList<qsizetype>{0} << false << object << QList<qsizetype>{1, 2, 3, 4, 5}
            << QList<qsizetype>{0, 2, 13, 24, 34};
        const QString nested = u"{\n\"a\" : [\n1,\n2\n],\n\"b\" : 3\n}"_s;
        QTest::newRow("inner block collapsed")
            << nested << QList<qsizetype>{1} << true << u"{\n\"a\" : [  ⋯\n],\n\"b\" : 3\n}"_s
            << QList<qsizetype>{1, 2, 5, 6, 7} << QList<qsizetype>{0, 2, 13, 16, 24};
        // The outer fold hides the inner opener as well, so the inner one adds no ellipsis of its
        // own.
        QTest::newRow("closed block inside a closed block")
            << nested << QList<qsizetype>{0, 1} << true << u"{  ⋯\n}"_s << QList<qsizetype>{1, 7}
            << QList<qsizetype>{0, 5};
        // The empty last line starts at offset 2, just past the end of the text, and still gets a
        // number.
        QTest::newRow("trailing line feed gives an empty last line")
            << u"a\n"_s << QList<qsizetype>{} << true << u"a\n"_s << QList<qsizetype>{1, 2}
            << QList<qsizetype>{0, 2};
    }

    void displayLines()
    {
        QFETCH(QString, source);
        QFETCH(QList<qsizetype>, collapsed);
        QFETCH(bool, enabled);
        QFETCH(QString, displayed);
        QFETCH(QList<qsizetype>, numbers);
        QFETCH(QList<qsizetype>, offsets);
        const GVFoldedText folded =
            GVRenderFolds(source, GVComputeFoldRanges(source),
                          QSet<qsizetype>(collapsed.cbegin(), collapsed.cend()), enabled);
        QCOMPARE(folded.displayed, displayed);
        QCOMPARE(folded.sourceLineNumbers, numbers);
        QCOMPARE(GVLineOffsets(folded.displayed), offsets);
    }
};

// Only plain text functions are tested, so no GUI application is needed.
QTEST_GUILESS_MAIN(FoldModelTest)
#include "tst_foldmodel.moc"
