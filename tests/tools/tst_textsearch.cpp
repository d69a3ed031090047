// One query over both panes: matches, count texts and stepping with wrap-around.
#include "GVTextSearch.h"

#include <QtTest>

using namespace gorvina;
using namespace Qt::StringLiterals;

// A table of texts and queries exercises GVFindAll, then GVSearchMatches is driven through update,
// jump and previous, with a new object in each test. update takes the query, the left text and the
// right text, in that order; matches are numbered through the left pane first and then the right.
// Stepping moves a current match that countText turns into a position and a side.
Q_DECLARE_METATYPE(QList<gorvina::GVTextRange>)

class TextSearchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and data row. The default locale is process-wide, so the Chinese one
    // set below would otherwise leak into the English texts.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void findAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<GVTextRange>>("ranges");
        QTest::newRow("case-insensitive")
            << u"Key key KEY"_s << u"key"_s << QList<GVTextRange>{{0, 3}, {4, 3}, {8, 3}};
        // The search resumes at offset 2 after the first hit, so the overlapping range {1, 2} is
        // not reported.
        QTest::newRow("non-overlapping") << u"aaaa"_s << u"aa"_s << QList<GVTextRange>{{0, 2}, {2, 2}};
        QTest::newRow("empty query finds nothing") << u"abc"_s << QString() << QList<GVTextRange>{};
        QTest::newRow("across a line feed") << u"a\nb"_s << u"a\nb"_s << QList<GVTextRange>{{0, 3}};
    }

    void findAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(QList<GVTextRange>, ranges);
        QCOMPARE(GVFindAll(text, query), ranges);
    }

    void stepsWrapAroundAcrossBothPanes()
    {
        GVSearchMatches search;
        search.update(u"id"_s, u"id id"_s, u"{\"id\": 1}"_s);
        QCOMPARE(search.countText(), u"3 match(es)"_s);
        // Offsets count from the pane's own start: the brace is 0, the quote 1, so id begins at 2.
        QCOMPARE(search.rangesInPane(1), (QList<GVTextRange>{{2, 2}}));

        QCOMPARE(search.jump(+1)->range, (GVTextRange{0, 2}));
        QCOMPARE(search.countText(), u"1 / 3 · Left"_s);
        search.jump(+1);
        const auto *third = search.jump(+1);
        QCOMPARE(third->pane, 1);
        QCOMPARE(search.countText(), u"3 / 3 · Right"_s);
        QCOMPARE(search.jump(+1)->range, (GVTextRange{0, 2}));
        QCOMPARE(search.currentIndex(), 0);
    }

    void previousFirstGoesToTheLastMatch()
    {
        GVSearchMatches search;
        search.update(u"x"_s, u"x"_s, u"x x"_s);
        QCOMPARE(search.previous()->range, (GVTextRange{2, 1}));
        QCOMPARE(search.countText(), u"3 / 3 · Right"_s);
    }

    void nothingFound()
    {
        GVSearchMatches search;
        search.update(u"zzz"_s, u"abc"_s, u"def"_s);
        QCOMPARE(search.countText(), u"0 match(es)"_s);
        // With no matches both steps return null, which callers must check before reading a range.
        QVERIFY(!search.jump(+1));
        QVERIFY(!search.previous());
        search.update(QString(), u"abc"_s, u"def"_s);
        QCOMPARE(search.countText(), u"Ctrl+F Search · Return to Navigate"_s);
    }

    void chineseTexts()
    {
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        GVSearchMatches search;
        search.update(u"a"_s, u"a"_s, u"a"_s);
        QCOMPARE(search.countText(), u"2 处匹配"_s);
        search.previous();
        QCOMPARE(search.countText(), u"2 / 2 · 右侧"_s);
    }
};

QTEST_GUILESS_MAIN(TextSearchTest)
#include "tst_textsearch.moc"
