/*
 * Checks an undo/redo history of mark lists by running the same edits through it and through a
 * plain model, then comparing the returned lists and the step counts. Before an edit the caller
 * hands the history the list as it stands; undo and redo take the current list and return the one
 * to show next, or nothing. Table-driven and random scripts share one runner, while two further
 * tests call the history directly for the loss of redo steps and for a long run.
 */
#include "CaptureMarkHistory.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace gorvina;
using namespace Qt::StringLiterals;

namespace {

// The position carries the serial number, so marks made with different serials compare unequal and
// a mix-up of entries shows.
CaptureMark numbered(int n)
{
    CaptureMark mark;
    mark.tool = CaptureTool::rectangle;
    mark.start = QPointF(n, n);
    mark.end = QPointF(n + 10, n + 10);
    mark.color = Qt::red;
    return mark;
}

// The edits a user makes to a mark list, applied in the order of a script: "a" adds a mark, "m<i>"
// moves mark i, "d<i>" deletes it, "u" undoes, "r" redoes.
CaptureMarks edited(const CaptureMarks &marks, QChar kind, int index, int serial)
{
    CaptureMarks result = marks;
    if (kind == u'a') {
        result.append(numbered(serial));
    } else if (!result.isEmpty()) {
        // Wraps any script index into the list: "m7" on three marks moves mark 1. An edit on an
        // empty list never gets here and returns the list unchanged, yet the runner still records
        // it, so the history must count it as a step.
        index = index % result.size();
        if (kind == u'm') {
            result[index].start += QPointF(1, 2);
            result[index].end += QPointF(1, 2);
        } else {
            result.removeAt(index);
        }
    }
    return result;
}

// The history checked against the plainest model of it: stacks holding full copies.
void runAgainstFullCopies(const QStringList &script)
{
    CaptureMarkHistory history;
    QList<CaptureMarks> undoModel, redoModel;
    CaptureMarks current;
    int serial = 0;
    for (const QString &step : script) {
        const QChar kind = step.at(0);
        if (kind == u'u' || kind == u'r') {
            QList<CaptureMarks> &from = kind == u'u' ? undoModel : redoModel;
            QList<CaptureMarks> &to = kind == u'u' ? redoModel : undoModel;
            const std::optional<CaptureMarks> result =
                kind == u'u' ? history.undo(current) : history.redo(current);
            // Stops here if the history and the model disagree on whether a step exists, so
            // takeLast() below never runs on an empty stack.
            QCOMPARE(result.has_value(), !from.isEmpty());
            if (result) {
                to.append(current);
                current = from.takeLast();
                QCOMPARE(*result, current);
            }
        } else {
            // Recording comes before the edit: the history is given the state to return to, not
            // the new one.
            history.record(current);
            undoModel.append(current);
            redoModel.clear();
            // A step without a number, such as "a", gives index 0, which an add ignores.
            current = edited(current, kind, step.mid(1).toInt(), ++serial);
        }
        QCOMPARE(history.undoCount(), undoModel.size());
        QCOMPARE(history.redoCount(), redoModel.size());
    }
    // Walk all the way back and forward again: every stored list comes back whole.
    while (const auto previous = history.undo(current)) {
        redoModel.append(current);
        current = undoModel.takeLast();
        QCOMPARE(*previous, current);
    }
    while (const auto next = history.redo(current)) {
        undoModel.append(current);
        current = redoModel.takeLast();
        QCOMPARE(*next, current);
    }
}

} // namespace

// Qt Test runs the private slots as tests and calls the slot ending in _data first to fill the
// table for its namesake.
class TestCaptureMarkHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesFullCopies_data();
    void matchesFullCopies();
    void randomEditsMatchFullCopies();
    void newChangeEmptiesRedo();
    void tenThousandSteps();
};

void TestCaptureMarkHistory::matchesFullCopies_data()
{
    QTest::addColumn<QStringList>("script");

    // One undo more than there are adds, so the last one must return nothing.
    QTest::newRow("adds then undo all")
        << QStringList{u"a"_s, u"a"_s, u"a"_s, u"u"_s, u"u"_s, u"u"_s, u"u"_s};
    QTest::newRow("undo then redo") << QStringList{u"a"_s, u"a"_s, u"u"_s, u"r"_s, u"r"_s};
    QTest::newRow("moves in the middle")
        << QStringList{u"a"_s, u"a"_s, u"a"_s, u"m1"_s, u"m1"_s, u"m0"_s, u"u"_s, u"u"_s, u"r"_s};
    QTest::newRow("deletes first and last")
        << QStringList{u"a"_s, u"a"_s, u"a"_s, u"d0"_s, u"d1"_s, u"u"_s, u"u"_s, u"r"_s};
    QTest::newRow("equal neighbours")
        << QStringList{u"a"_s, u"a"_s, u"m0"_s, u"m1"_s, u"d0"_s, u"a"_s, u"u"_s, u"u"_s, u"u"_s};
    // After the second undo-side step the stacks hold 1 undo and 1 redo; the new add makes that 2
    // and 0, so the "r" finds nothing.
    QTest::newRow("new edit after undo")
        << QStringList{u"a"_s, u"a"_s, u"u"_s, u"a"_s, u"r"_s, u"u"_s, u"u"_s};
    QTest::newRow("nothing to undo or redo") << QStringList{u"u"_s, u"r"_s, u"a"_s, u"r"_s};
}

void TestCaptureMarkHistory::matchesFullCopies()
{
    QFETCH(QStringList, script);
    runAgainstFullCopies(script);
}

void TestCaptureMarkHistory::randomEditsMatchFullCopies()
{
    // The fixed seed keeps a failure repeatable. Repeated letters weight the choice: adds and
    // undos are each twice as likely as a move, a delete or a redo.
    QRandomGenerator random(16);
    const QStringList kinds{u"a"_s, u"a"_s, u"m"_s, u"d"_s, u"u"_s, u"u"_s, u"r"_s};
    QStringList script;
    for (int i = 0; i < 600; ++i)
        script.append(kinds.at(random.bounded(kinds.size())) + QString::number(random.bounded(20)));
    runAgainstFullCopies(script);
}

void TestCaptureMarkHistory::newChangeEmptiesRedo()
{
    CaptureMarkHistory history;
    history.record({});
    const CaptureMarks one{numbered(1)};
    QCOMPARE(history.undo(one), CaptureMarks());
    QCOMPARE(history.redoCount(), 1);
    history.record({});
    QCOMPARE(history.redoCount(), 0);
    QVERIFY(!history.redo({numbered(2)}));
    history.clear();
    QCOMPARE(history.undoCount(), 0);
    QVERIFY(!history.undo({}));
}

void TestCaptureMarkHistory::tenThousandSteps()
{
    // Ten thousand steps, every fiftieth adding a mark and the others moving one: the history holds
    // what changed in each step, and walks back and forth through all of them.
    CaptureMarkHistory history;
    CaptureMarks marks{numbered(0)};
    QList<CaptureMarks> checkpoints;
    for (int i = 1; i <= 10000; ++i) {
        history.record(marks);
        if (i % 50 == 0) {
            marks.append(numbered(i));
        } else {
            CaptureMark &moved = marks[i % marks.size()];
            // Start and end shift together, so the mark keeps its size.
            moved.start += QPointF(1, 0);
            moved.end += QPointF(1, 0);
        }
        if (i % 2500 == 0)
            checkpoints.append(marks);
    }
    QCOMPARE(history.undoCount(), 10000);
    for (int i = 10000; i > 0; --i) {
        // At the top of the pass the list is the state after i edits, so i = 5000 matches
        // checkpoint 1, the second one stored.
        if (i % 2500 == 0)
            QCOMPARE(marks, checkpoints.at(i / 2500 - 1));
        marks = *history.undo(marks);
    }
    QCOMPARE(marks, CaptureMarks{numbered(0)});
    QVERIFY(!history.undo(marks));
    for (int i = 1; i <= 10000; ++i)
        marks = *history.redo(marks);
    QCOMPARE(marks, checkpoints.last());
    // The first mark plus 10000 / 50 = 200 added ones.
    QCOMPARE(marks.size(), 201);
}

QTEST_GUILESS_MAIN(TestCaptureMarkHistory)
#include "tst_capturemarkhistory.moc"
