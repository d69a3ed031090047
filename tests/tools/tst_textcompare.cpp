/*
 * Tests the line comparison as a chain: GVCompareText turns two texts into change records,
 * GVSummarizeTextComparison collects the changed line numbers from them, and
 * GVTextComparisonStatus words the result. Small inputs are checked record by record, against
 * written-out lists or against the plain algorithm in referenceComparison(). Large inputs, on both
 * sides of a budget of 4,000,000 table cells, are generated, and mostly their counts are checked.
 * Only the status text depends on the default QLocale, which status() sets for each row and init()
 * resets.
 */
#include "GVTextCompare.h"

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

const QLocale englishLocale(QLocale::English, QLocale::UnitedStates);
const QLocale chineseLocale(QLocale::Chinese, QLocale::China);

// The text of a record starts with its mark, so comparing these lists also compares the marks,
// though not the kind field; records() checks that separately through kindOf().
QStringList texts(const QList<GVChangeRecord> &records)
{
    QStringList lines;
    for (const GVChangeRecord &record : records)
        lines.append(record.text);
    return lines;
}

// The first character decides. Equal records start with two spaces, so a line whose own text
// begins with a plus is not mistaken for an added one. The removal mark is U+2212, the minus sign,
// not the ASCII hyphen.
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
        // The whole head goes in as a single list entry with line feeds inside it. The final join
        // makes separate lines of it.
        left.append(numberedLines(u"head "_s, commonLines));
        right.append(left.first());
    }
    left.append(u"old first"_s);
    right.append(u"new first"_s);
    for (qsizetype i = 1; i < std::max(leftSize, rightSize) - 1; ++i) {
        if (i < leftSize - 1)
            left.append(u"line "_s + QString::number(i));
        if (i < rightSize - 1)
            right.append(u"line "_s + QString::number(i));
    }
    left.append(u"old last"_s);
    right.append(u"new last"_s);
    if (commonLines > 0) {
        left.append(numberedLines(u"tail "_s, commonLines));
        right.append(left.last());
    }
    return MiddlePair{left.join(u'\n'), right.join(u'\n')};
}

// The comparison as first designed: a full table of counters filled from the end, then walked with
// removals first on ties. Any faster way of computing the table must give the same records.
QStringList referenceComparison(const QString &left, const QString &right)
{
    const QStringList L = left.split(u'\n');
    const QStringList R = right.split(u'\n');
    const qsizetype n = L.size();
    const qsizetype m = R.size();
    QStringList out;
    qsizetype p = 0;
    while (p < std::min(n, m) && L[p] == R[p])
        out.append(u"  " + L[p++]);
    qsizetype s = 0;
    // Subtracting p keeps the tail from using lines the head has already taken. For a, b, a
    // against a the head takes the only right line, leaving no tail and two removals.
    while (s < std::min(n, m) - p && L[n - 1 - s] == R[m - 1 - s])
        ++s;
    const qsizetype a = n - p - s;
    const qsizetype b = m - p - s;
    // Cell (i, j) will hold the greatest number of lines that can be matched in order between the
    // middle from i on the left and from j on the right. The extra row and column stay zero:
    // nothing matches once a side has run out.
    std::vector<quint32> T(static_cast<size_t>((a + 1) * (b + 1)), 0);
    auto at = [&T, b](qsizetype i, qsizetype j) -> quint32 & {
        return T[static_cast<size_t>(i * (b + 1) + j)];
    };
    // Both loops run backwards because a cell is computed from its neighbours at i + 1 and j + 1,
    // which must be filled already.
    for (qsizetype i = a - 1; i >= 0; --i) {
        for (qsizetype j = b - 1; j >= 0; --j)
            at(i, j) = L[p + i] == R[p + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    }
    qsizetype i = 0;
    qsizetype j = 0;
    // Take x, b, y against b, z. Cell (1, 0) is 1 and (0, 1) is 0, so x is removed; b matches; y
    // and z then tie at 0, so y is removed before z is added.
    while (i < a || j < b) {
        if (i < a && j < b && L[p + i] == R[p + j]) {
            out.append(u"  " + L[p + i]);
            ++i;
            ++j;
        } else if (i < a && (j == b || at(i + 1, j) >= at(i, j + 1))) {
            out.append(u"\u2212 " + L[p + i++]);
        } else {
            out.append(u"+ " + R[p + j++]);
        }
    }
    for (qsizetype k = n - s; k < n; ++k)
        out.append(u"  " + L[k]);
    return out;
}

// Lines drawn from a small alphabet, so matches and ties between removing and adding abound.
QString randomLines(quint32 &state, qsizetype count, quint32 alphabet)
{
    QStringList lines;
    for (qsizetype i = 0; i < count; ++i) {
        // The letter is drawn from the upper half of the state because the low bits of such a
        // generator repeat after very few steps.
        state = state * 1664525u + 1013904223u;
        lines.append(QString(QChar(u'a' + static_cast<char16_t>((state >> 16) % alphabet))));
    }
    return lines.join(u'\n');
}

} // namespace

class TestTextCompare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every row, so the Chinese rows of status() leave nothing behind for later ones.
    void init() { QLocale::setDefault(englishLocale); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void records_data();
    void records();
    void sameAsCounterTable_data();
    void sameAsCounterTable();
    void lopsidedTable();
    void cellBudget_data();
    void cellBudget();
    void overBudget_data();
    void overBudget();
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
    QTest::newRow("identical") << u"a\nb"_s << u"a\nb"_s << QStringList{u"  a"_s, u"  b"_s} << Lines()
                               << Lines();
    // An empty text is one empty line, not zero lines, hence a single equal record that holds
    // nothing but its mark.
    QTest::newRow("both empty") << QString() << QString() << QStringList{u"  "_s} << Lines() << Lines();
    QTest::newRow("one changed line")
        << u"x\ny\nz"_s << u"x\nY\nz"_s << QStringList{u"  x"_s, u"\u2212 y"_s, u"+ Y"_s, u"  z"_s}
        << Lines{1} << Lines{1};
    QTest::newRow("final line feed on the left only")
        << u"a\n"_s << u"a"_s << QStringList{u"  a"_s, u"\u2212 "_s} << Lines{1} << Lines();
    // Lines are split at the line feed alone, so the carriage return remains part of the line and
    // makes it differ. Neighbouring changes list all removals before the additions.
    QTest::newRow("CRLF against LF") << u"a\r\nb\r\nc"_s << u"a\nb\nc"_s
                                     << QStringList{u"\u2212 a\r"_s, u"\u2212 b\r"_s, u"+ a"_s, u"+ b"_s,
                                                    u"  c"_s}
                                     << Lines{0, 1} << Lines{0, 1};
    QTest::newRow("inserted line") << u"a\nc"_s << u"a\nb\nc"_s << QStringList{u"  a"_s, u"+ b"_s, u"  c"_s}
                                   << Lines() << Lines{1};
    QTest::newRow("aligned middle") << u"a\nx\nb\ny\nc"_s << u"a\nb\nz\nc"_s
                                    << QStringList{u"  a"_s,      u"\u2212 x"_s, u"  b"_s,
                                                   u"\u2212 y"_s, u"+ z"_s,      u"  c"_s}
                                    << Lines{1, 3} << Lines{2};
    QTest::newRow("tail never overlaps the head")
        << u"a\nb\na"_s << u"a"_s << QStringList{u"  a"_s, u"\u2212 b"_s, u"\u2212 a"_s} << Lines{1, 2}
        << Lines();
    QTest::newRow("tail taken off before the table")
        << u"p\nq\nz"_s << u"q\nz"_s << QStringList{u"\u2212 p"_s, u"  q"_s, u"  z"_s} << Lines{0} << Lines();
    QTest::newRow("no folding of case or spaces")
        << u"a \nB"_s << u"a\nb"_s << QStringList{u"\u2212 a "_s, u"\u2212 B"_s, u"+ a"_s, u"+ b"_s}
        << Lines{0, 1} << Lines{0, 1};
    QTest::newRow("equal records carry the left text")
        << u"s\nt"_s << u"s\nu\nt"_s << QStringList{u"  s"_s, u"+ u"_s, u"  t"_s} << Lines() << Lines{1};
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

void TestTextCompare::sameAsCounterTable_data()
{
    QTest::addColumn<qsizetype>("leftSize");
    QTest::addColumn<qsizetype>("rightSize");
    QTest::addColumn<quint32>("alphabet");

    // Sizes around the 64-line words the table is packed in.
    const QList<qsizetype> sizes{0, 1, 2, 63, 64, 65, 128, 129, 300};
    for (const qsizetype leftSize : sizes) {
        for (const qsizetype rightSize : sizes) {
            for (const quint32 alphabet : {2u, 5u}) {
                QTest::addRow("%lld by %lld lines of %u kinds", static_cast<long long>(leftSize),
                              static_cast<long long>(rightSize), alphabet)
                    << leftSize << rightSize << alphabet;
            }
        }
    }
}

void TestTextCompare::sameAsCounterTable()
{
    QFETCH(qsizetype, leftSize);
    QFETCH(qsizetype, rightSize);
    QFETCH(quint32, alphabet);

    // The seed is built from the row's own values, so a failing row can be run again by itself
    // with the same texts: 63 by 64 lines of 2 kinds starts from 63,066. Both sides draw from one
    // sequence and therefore differ.
    quint32 state = static_cast<quint32>(leftSize * 1000 + rightSize) + alphabet;
    const QString left = randomLines(state, leftSize, alphabet);
    const QString right = randomLines(state, rightSize, alphabet);
    QCOMPARE(texts(GVCompareText(left, right)), referenceComparison(left, right));
}

// Two left lines against a million right ones still fit the budget; looking up the table must not
// cost a scan of its million-cell rows at every step of the walk.
void TestTextCompare::lopsidedTable()
{
    QStringList right = numberedLines(u"line "_s, 999'999).split(u'\n');
    // Both left lines occur on the right, in the same order and far apart. None is removed, and
    // 999,999 - 2 right lines are added. With 500,000 additions before it, the matched a is record
    // 500,000.
    right[500'000] = u"a"_s;
    right[700'000] = u"b"_s;
    const QList<GVChangeRecord> records = GVCompareText(u"a\nb"_s, right.join(u'\n'));
    const GVTextChangeSummary summary = GVSummarizeTextComparison(records);
    QVERIFY(summary.leftLines.isEmpty());
    QCOMPARE(summary.rightLines.size(), 999'997);
    QCOMPARE(records[500'000].text, u"  a"_s);
}

void TestTextCompare::cellBudget_data()
{
    QTest::addColumn<qsizetype>("leftSize");
    QTest::addColumn<qsizetype>("rightSize");
    QTest::addColumn<qsizetype>("commonLines");

    // Above the budget the middle is cut at its matching lines and comes out aligned all the same.
    QTest::newRow("1,999 lines a side: 4,000,000 cells")
        << qsizetype(1999) << qsizetype(1999) << qsizetype(0);
    QTest::newRow("2,000 lines a side: above the budget")
        << qsizetype(2000) << qsizetype(2000) << qsizetype(0);
    // Each whole text has 11,999 lines, far too many for one table. The case fits only because the
    // common head and tail are left out of the count.
    QTest::newRow("1,999 lines inside 5,000 common lines")
        << qsizetype(1999) << qsizetype(1999) << qsizetype(5000);
    // 4,000 by 1,000 cells. The two rows after it add one line to the longer side, once on the
    // left and once on the right, and reach 4,001,000.
    QTest::newRow("3,999 by 999 lines: 4,000,000 cells") << qsizetype(3999) << qsizetype(999) << qsizetype(0);
    QTest::newRow("4,000 by 999 lines: above the budget")
        << qsizetype(4000) << qsizetype(999) << qsizetype(0);
    QTest::newRow("999 by 4,000 lines: above the budget")
        << qsizetype(999) << qsizetype(4000) << qsizetype(0);
}

void TestTextCompare::cellBudget()
{
    QFETCH(qsizetype, leftSize);
    QFETCH(qsizetype, rightSize);
    QFETCH(qsizetype, commonLines);

    const MiddlePair pair = middleOf(leftSize, rightSize, commonLines);
    const QList<GVChangeRecord> records = GVCompareText(pair.left, pair.right);
    const GVTextChangeSummary summary = GVSummarizeTextComparison(records);
    const qsizetype shorter = std::min(leftSize, rightSize);
    // The first and last lines always change, and the longer side also has lines without a
    // partner: 3,999 against 999 gives 3,002 on the left and 2 on the right.
    QCOMPARE(summary.leftLines.size(), leftSize - shorter + 2);
    QCOMPARE(summary.rightLines.size(), rightSize - shorter + 2);
    QCOMPARE(records[commonLines].text, u"\u2212 old first"_s);
    QCOMPARE(records[commonLines + 1].text, u"+ new first"_s);
    QCOMPARE(summary.leftLines.first(), commonLines);
    // What remains are the equal records: the head, the tail and the matching middle lines, 997 of
    // them for 3,999 by 999.
    QCOMPARE(records.size() - summary.leftLines.size() - summary.rightLines.size(),
             2 * commonLines + shorter - 2);
}

void TestTextCompare::overBudget_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<qsizetype>("removed");
    QTest::addColumn<qsizetype>("added");

    QStringList lines = numberedLines(u"line "_s, 20'000).split(u'\n');
    const QString original = lines.join(u'\n');
    for (qsizetype i = 50; i < lines.size(); i += 100)
        lines[i] += u" (edited)";
    QTest::newRow("20,000 lines with 200 scattered edits")
        << original << lines.join(u'\n') << qsizetype(200) << qsizetype(200);
    // No line is found once on each side: the rarest one found on both cuts the middle instead.
    const QString pairs = u"p\nq\n"_s.repeated(1000);
    // Each side has 2,003 lines, or 4,016,016 cells. The x occurs twice per side, p and q 1,000
    // times each. The extra line at opposite ends leaves no common head or tail, yet only left and
    // right may be reported as changed.
    QTest::newRow("no line once on each side")
        << u"x\n"_s + pairs + u"x\nleft"_s << u"right\nx\n"_s + pairs + u"x"_s << qsizetype(1)
        << qsizetype(1);
    QTest::newRow("no line in common") << numberedLines(u"left "_s, 2000) << numberedLines(u"right "_s, 2000)
                                       << qsizetype(2000) << qsizetype(2000);
}

void TestTextCompare::overBudget()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(qsizetype, removed);
    QFETCH(qsizetype, added);

    const QList<GVChangeRecord> records = GVCompareText(left, right);
    const GVTextChangeSummary summary = GVSummarizeTextComparison(records);
    QCOMPARE(summary.leftLines.size(), removed);
    QCOMPARE(summary.rightLines.size(), added);
    // Each left line appears in exactly one record, equal or removed, and only added lines come on
    // top. This catches lost or doubled lines even where the two counts above are right.
    QCOMPARE(records.size(), left.count(u'\n') + 1 + added);
}

void TestTextCompare::status_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("status");

    QTest::newRow("identical") << englishLocale << u"a"_s << u"a"_s << u"Both sides are identical."_s;
    QTest::newRow("identical, Chinese") << chineseLocale << u"a"_s << u"a"_s << u"两侧内容相同。"_s;
    // Here a gives way to x, b stays and c goes, which makes two changes on the left and one on
    // the right.
    QTest::newRow("changes")
        << englishLocale << u"a\nb\nc"_s << u"x\nb"_s
        << u"Compared: 2 removed / changed lines on the left, 1 added / changed on the right."_s;
    QTest::newRow("changes, Chinese") << chineseLocale << u"a\nb\nc"_s << u"x\nb"_s
                                      << u"对比完成：左侧 2 行删除 / 修改，右侧 1 行新增 / 修改。"_s;
    QTest::newRow("additions only")
        << englishLocale << u"a"_s << u"a\nb"_s
        << u"Compared: 0 removed / changed lines on the left, 1 added / changed on the right."_s;
}

void TestTextCompare::status()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, status);

    // The locale has to be set before the call, since the status is worded in whatever language is
    // the default at that moment.
    QLocale::setDefault(locale);
    QCOMPARE(GVTextComparisonStatus(GVSummarizeTextComparison(GVCompareText(left, right))), status);
}

QTEST_GUILESS_MAIN(TestTextCompare)
#include "tst_textcompare.moc"
