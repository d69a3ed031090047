#include "GVTextCompare.h"

#include <QLocale>
#include <QTest>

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

GVChangeKind kindOf(const QString &text)
{
    if (text.startsWith(u'+'))
        return GVChangeKind::Add;
    return text.startsWith(u'\u2212') ? GVChangeKind::Remove : GVChangeKind::Equal;
}

QString numberedLines(const QString &prefix, qsizetype count)
{
    QStringList lines;
    for (qsizetype i = 0; i < count; ++i)
        lines.append(prefix + QString::number(i));
    return lines.join(u'\n');
}

// A middle section of `size` lines per side whose first and last lines differ and whose other lines
// match: aligned, only those two lines change; listed without alignment, every middle line does.
struct MiddlePair
{
    QString left;
    QString right;
};

MiddlePair middleOf(qsizetype leftSize, qsizetype rightSize, qsizetype commonLines)
{
    QStringList left;
    QStringList right;
    if (commonLines > 0) {
        left.append(numberedLines(u"head "_qs, commonLines));
        right.append(left.first());
    }
    left.append(u"old first"_qs);
    right.append(u"new first"_qs);
    for (qsizetype i = 1; i < std::max(leftSize, rightSize) - 1; ++i) {
        if (i < leftSize - 1)
            left.append(u"line "_qs + QString::number(i));
        if (i < rightSize - 1)
            right.append(u"line "_qs + QString::number(i));
    }
    left.append(u"old last"_qs);
    right.append(u"new last"_qs);
    if (commonLines > 0) {
        left.append(numberedLines(u"tail "_qs, commonLines));
        right.append(left.last());
    }
    return MiddlePair{left.join(u'\n'), right.join(u'\n')};
}

} // namespace

class TestTextCompare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(englishLocale); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void records_data();
    void records();
    void cellBudget_data();
    void cellBudget();
    void status_data();
    void status();
};

void TestTextCompare::records_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<qsizetype>>("leftLines");
    QTest::addColumn<QList<qsizetype>>("rightLines");

    using Lines = QList<qsizetype>;
    QTest::newRow("identical") << u"a\nb"_qs << u"a\nb"_qs << QStringList{u"  a"_qs, u"  b"_qs} << Lines() << Lines();
    QTest::newRow("both empty") << QString() << QString() << QStringList{u"  "_qs} << Lines() << Lines();
    QTest::newRow("one changed line") << u"x\ny\nz"_qs << u"x\nY\nz"_qs
                                      << QStringList{u"  x"_qs, u"\u2212 y"_qs, u"+ Y"_qs, u"  z"_qs} << Lines{1}
                                      << Lines{1};
    QTest::newRow("final line feed on the left only")
        << u"a\n"_qs << u"a"_qs << QStringList{u"  a"_qs, u"\u2212 "_qs} << Lines{1} << Lines();
    QTest::newRow("CRLF against LF")
        << u"a\r\nb\r\nc"_qs << u"a\nb\nc"_qs
        << QStringList{u"\u2212 a\r"_qs, u"\u2212 b\r"_qs, u"+ a"_qs, u"+ b"_qs, u"  c"_qs} << Lines{0, 1}
        << Lines{0, 1};
    QTest::newRow("inserted line") << u"a\nc"_qs << u"a\nb\nc"_qs << QStringList{u"  a"_qs, u"+ b"_qs, u"  c"_qs}
                                   << Lines() << Lines{1};
    QTest::newRow("aligned middle") << u"a\nx\nb\ny\nc"_qs << u"a\nb\nz\nc"_qs
                                    << QStringList{u"  a"_qs, u"\u2212 x"_qs, u"  b"_qs, u"\u2212 y"_qs, u"+ z"_qs,
                                                   u"  c"_qs}
                                    << Lines{1, 3} << Lines{2};
    QTest::newRow("tail never overlaps the head")
        << u"a\nb\na"_qs << u"a"_qs << QStringList{u"  a"_qs, u"\u2212 b"_qs, u"\u2212 a"_qs} << Lines{1, 2}
        << Lines();
    QTest::newRow("tail taken off before the table")
        << u"p\nq\nz"_qs << u"q\nz"_qs << QStringList{u"\u2212 p"_qs, u"  q"_qs, u"  z"_qs} << Lines{0} << Lines();
    QTest::newRow("no folding of case or spaces")
        << u"a \nB"_qs << u"a\nb"_qs << QStringList{u"\u2212 a "_qs, u"\u2212 B"_qs, u"+ a"_qs, u"+ b"_qs}
        << Lines{0, 1} << Lines{0, 1};
    QTest::newRow("equal records carry the left text")
        << u"s\nt"_qs << u"s\nu\nt"_qs << QStringList{u"  s"_qs, u"+ u"_qs, u"  t"_qs} << Lines() << Lines{1};
}

void TestTextCompare::records()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QStringList, lines);
    QFETCH(QList<qsizetype>, leftLines);
    QFETCH(QList<qsizetype>, rightLines);

    const QList<GVChangeRecord> records = GVCompareText(left, right);
    QCOMPARE(texts(records), lines);
    for (const GVChangeRecord &record : records)
        QCOMPARE(record.kind, kindOf(record.text));
    const GVTextChangeSummary summary = GVSummarizeTextComparison(records);
    QCOMPARE(summary.leftLines, leftLines);
    QCOMPARE(summary.rightLines, rightLines);
}

void TestTextCompare::cellBudget_data()
{
    QTest::addColumn<qsizetype>("leftSize");
    QTest::addColumn<qsizetype>("rightSize");
    QTest::addColumn<qsizetype>("commonLines");
    QTest::addColumn<bool>("aligned");

    QTest::newRow("1,999 lines a side: 4,000,000 cells") << qsizetype(1999) << qsizetype(1999) << qsizetype(0) << true;
    QTest::newRow("2,000 lines a side: above the budget") << qsizetype(2000) << qsizetype(2000) << qsizetype(0) << false;
    QTest::newRow("1,999 lines inside 5,000 common lines")
        << qsizetype(1999) << qsizetype(1999) << qsizetype(5000) << true;
    QTest::newRow("3,999 by 999 lines: 4,000,000 cells") << qsizetype(3999) << qsizetype(999) << qsizetype(0) << true;
    QTest::newRow("4,000 by 999 lines: above the budget") << qsizetype(4000) << qsizetype(999) << qsizetype(0) << false;
    QTest::newRow("999 by 4,000 lines: above the budget") << qsizetype(999) << qsizetype(4000) << qsizetype(0) << false;
}

void TestTextCompare::cellBudget()
{
    QFETCH(qsizetype, leftSize);
    QFETCH(qsizetype, rightSize);
    QFETCH(qsizetype, commonLines);
    QFETCH(bool, aligned);

    const MiddlePair pair = middleOf(leftSize, rightSize, commonLines);
    const QList<GVChangeRecord> records = GVCompareText(pair.left, pair.right);
    const GVTextChangeSummary summary = GVSummarizeTextComparison(records);
    if (aligned) {
        const qsizetype shorter = std::min(leftSize, rightSize);
        QCOMPARE(summary.leftLines.size(), leftSize - shorter + 2);
        QCOMPARE(summary.rightLines.size(), rightSize - shorter + 2);
        QCOMPARE(records[commonLines].text, u"\u2212 old first"_qs);
        QCOMPARE(records[commonLines + 1].text, u"+ new first"_qs);
    } else {
        QCOMPARE(summary.leftLines.size(), leftSize);
        QCOMPARE(summary.rightLines.size(), rightSize);
        // Without the table every removed middle line comes before every added one.
        QCOMPARE(records[commonLines + leftSize - 1].text, u"\u2212 old last"_qs);
        QCOMPARE(records[commonLines + leftSize].text, u"+ new first"_qs);
    }
    QCOMPARE(summary.leftLines.first(), commonLines);
    QCOMPARE(records.size() - summary.leftLines.size() - summary.rightLines.size(),
             2 * commonLines + std::min(leftSize, rightSize) - (aligned ? 2 : std::min(leftSize, rightSize)));
}

void TestTextCompare::status_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("status");

    QTest::newRow("identical") << englishLocale << u"a"_qs << u"a"_qs << u"Both sides are identical."_qs;
    QTest::newRow("identical, Chinese") << chineseLocale << u"a"_qs << u"a"_qs << u"两侧内容相同。"_qs;
    QTest::newRow("changes") << englishLocale << u"a\nb\nc"_qs << u"x\nb"_qs
                             << u"Compared: 2 removed / changed lines on the left, 1 added / changed on the right."_qs;
    QTest::newRow("changes, Chinese") << chineseLocale << u"a\nb\nc"_qs << u"x\nb"_qs
                                      << u"对比完成：左侧 2 行删除 / 修改，右侧 1 行新增 / 修改。"_qs;
    QTest::newRow("additions only") << englishLocale << u"a"_qs << u"a\nb"_qs
                                    << u"Compared: 0 removed / changed lines on the left, 1 added / changed on the right."_qs;
}

void TestTextCompare::status()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, status);

    QLocale::setDefault(locale);
    QCOMPARE(GVTextComparisonStatus(GVSummarizeTextComparison(GVCompareText(left, right))), status);
}

QTEST_GUILESS_MAIN(TestTextCompare)
#include "tst_textcompare.moc"
