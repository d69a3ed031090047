// The tools window with inputs at the size people paste: a 500,000-character pretty JSON and two
// 20,000-line texts with 200 changed lines. Reported as the median (and worst) of repeated runs:
//   one typed character in the full pane, from the key event to the repainted view  (goal < 16 ms)
//   the same in a pane holding one 2 MiB line, and the idle CPU it then costs        (goal < 16 ms, < 1 %)
//   that line loaded or pasted into the window's input, painted                      (goal < 250 ms)
//   the pane holding it resized, painted                                               (goal < 16 ms)
//   the format result on screen after the debounce timer fires                       (goal < 250 ms)
//   compare-text highlights painted on both panes                                     (goal < 300 ms)
//   one page of scrolling painted                                                     (goal < 8 ms)
//   collapse all / expand all over 20,000 fold ranges, painted                       (goal < 200 ms)
//   resident memory added by the window with both panes full                         (goal < 150 MiB)
//   QT_QPA_PLATFORM=offscreen gorvina-bench-tools
#include "GVCodeTextView.h"
#include "GVDeveloperTools.h"
#include "GVJSONWriter.h"
#include "GVToolsJob.h"
#include "GVToolsPanel.h"
#include "Preferences.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace gorvina;
using namespace Qt::StringLiterals;

namespace {

// Feeds large generated texts to a bare code view and then to the whole tools window, and times
// each step up to a forced, synchronous paint. The parts run one after the other in their own
// scopes, so the views of one are destroyed before the next begins and before the memory baseline
// is read. Steps on a bare view finish within the call; the tools window delivers its result later
// through a signal, which has to be waited for before painting. Goals are only printed beside the
// figures: missing one does not change the exit status, but a window that is never exposed ends
// the program with 1.
constexpr int kRuns = 30;

struct Figure
{
    double median;
    double worst;
};

// The whole of step() is timed, so any preparation inside it counts. runs must be at least 1,
// because the median and the worst are read from the sorted list. With 30 runs the median is
// element 15, the upper of the two middle values; with one run both figures are the same.
template <typename Step> Figure measure(int runs, Step step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step(i);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

void report(const char *name, Figure figure, double goal)
{
    std::printf("%-48s median %8.2f ms  worst %8.2f ms  (goal < %.0f ms)\n", name, figure.median,
                figure.worst, goal);
    // Flushed so that finished figures are visible at once, even when the output goes to a pipe.
    std::fflush(stdout);
}

// Indentation makes the text grow, so the compact form is built to only 60 % of the target,
// 300,000 characters for 500,000, and then formatted. If the formatter returns nothing, the result
// is an empty string.
QString prettyJSON(qsizetype size)
{
    QString compact = u"["_s;
    for (int i = 0; compact.size() < size * 6 / 10; ++i) {
        // arg() replaces each %1 in the text, so i = 7 gives the id 7, the name "item 7" and the
        // score 7.5.
        compact +=
            u"{\"id\":%1,\"name\":\"item %1\",\"tags\":[\"alpha\",\"beta\"],\"active\":true,\"score\":%1.5},"_s
                .arg(i);
    }
    // Removes the comma after the last object, which JSON does not allow before the closing
    // bracket.
    compact.chop(1);
    compact += u"]"_s;
    QString pretty = GVFormatJSON(compact, false).value_or(QString());
    // Trim whole objects until it fits the size asked for.
    while (pretty.size() > size) {
        // The last "}," at this indentation ends the last object but one. Cutting there drops the
        // final object, and closing the array again keeps the text valid JSON for the next pass.
        const qsizetype cut = pretty.lastIndexOf(u"\n  },"_s);
        pretty = pretty.left(cut) + u"\n  }\n]"_s;
    }
    return pretty;
}

// Each element is an object of its own, so the formatted array has count objects to fold. count
// must be at least 1, because chop() expects a trailing comma.
QString manyFolds(int count)
{
    QString compact = u"["_s;
    for (int i = 0; i < count; ++i)
        compact += u"{\"i\":%1},"_s.arg(i);
    compact.chop(1);
    compact += u"]"_s;
    return GVFormatJSON(compact, false).value_or(QString());
}

QString textLines(int lines, bool changed)
{
    QString text;
    for (int i = 0; i < lines; ++i) {
        text += u"log line %1: ok"_s.arg(i);
        if (changed && i % 100 == 50)
            text += u" (changed)"_s;
        text += u'\n';
    }
    return text;
}

// Linux only. The label's six characters are cut off, then the padding, and the first field is the
// number in KiB. It returns 0 if the file or the line is not there.
qint64 residentKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// The share of one core the process used while its event loop ran for `milliseconds`.
double cpuShareWhileIdle(int milliseconds)
{
    const std::clock_t start = std::clock();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(milliseconds);
    const double used = double(std::clock() - start) / CLOCKS_PER_SEC * 1000;
    return 100 * used / double(wall.elapsed());
}

// repaint() draws before it returns, whereas update() would only queue a paint that the timer
// would miss.
void paint(GVCodeTextView *view)
{
    view->viewport()->repaint();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    Preferences::setShared(std::make_unique<Preferences>(home.filePath(u"bench.conf"_s)));

    const QString json = prettyJSON(500'000);
    std::printf("pretty JSON: %lld characters\n", static_cast<long long>(json.size()));

    {
        GVCodeTextView view;
        view.resize(560, 700);
        view.setJsonSyntax(true);
        view.setShowsGuides(true);
        view.setContent(json);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return 1;
        QTextCursor cursor(view.document());
        cursor.setPosition(int(json.size() / 2));
        view.setTextCursor(cursor);
        view.ensureCursorVisible();
        paint(&view);
        report("type one character in a 500,000-character pane",
               measure(kRuns,
                       [&](int) {
                           QTest::keyClick(&view, Qt::Key_X);
                           paint(&view);
                       }),
               16);

        view.verticalScrollBar()->setValue(0);
        paint(&view);
        report("scroll one page",
               measure(kRuns,
                       [&](int) {
                           view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() +
                                                              view.verticalScrollBar()->pageStep());
                           paint(&view);
                       }),
               8);
    }

    {
        const QString folds = manyFolds(20'000);
        GVCodeTextView view;
        view.resize(560, 700);
        view.setJsonSyntax(true);
        view.setFoldingEnabled(true);
        view.setReadOnly(true);
        view.setContent(folds);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return 1;
        std::printf("fold ranges: %lld\n", static_cast<long long>(view.foldRanges().size()));
        // Each run starts from the other state, which is set up outside the timing.
        const auto timed = [&](auto prepare, auto step) {
            std::vector<double> times;
            for (int i = 0; i < 5; ++i) {
                prepare();
                QElapsedTimer timer;
                timer.start();
                step();
                paint(&view);
                times.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
            std::sort(times.begin(), times.end());
            return Figure{times[times.size() / 2], times.back()};
        };
        report("collapse all (20,000 fold ranges)",
               timed([&] { view.expandAll(); }, [&] { view.collapseAll(); }), 200);
        report("expand all (20,000 fold ranges)",
               timed([&] { view.collapseAll(); }, [&] { view.expandAll(); }), 200);
    }

    {
        // Hostile input: one 2 MiB line, loaded and painted (the window refuses to process it).
        GVCodeTextView view;
        view.resize(560, 700);
        view.setJsonSyntax(true);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return 1;
        const QString line = u"[\""_s + QString(2 * 1024 * 1024, u'x') + u"\"]"_s;
        report("load and paint a 2 MiB single line",
               measure(1,
                       [&](int) {
                           view.setContent(line);
                           paint(&view);
                       }),
               250);
        // Until edited, the pieces are cut again for every width.
        report("resize a pane holding a 2 MiB single line",
               measure(10,
                       [&](int run) {
                           view.resize(run % 2 ? 560 : 620, 700);
                           paint(&view);
                       }),
               16);

        view.activateWindow();
        view.setFocus();
        if (!QTest::qWaitForWindowActive(&view))
            return 1;
        QTextCursor cursor(view.document());
        cursor.setPosition(int(line.size() / 2));
        view.setTextCursor(cursor);
        paint(&view);
        report("type one character in a 2 MiB single line",
               measure(10,
                       [&](int) {
                           QTest::keyClick(&view, Qt::Key_X);
                           paint(&view);
                       }),
               16);
        // What the typing left queued settles first; then only the cursor blinks.
        QTest::qWait(1000);
        const double cpu = cpuShareWhileIdle(5000);
        std::printf("%-48s %8.1f %%     (goal < 1 %%)\n", "idle CPU with a 2 MiB single line focused", cpu);
    }

    const qint64 before = residentKiB();
    {
        GVDeveloperTools tools;
        tools.showMode(0);
        if (!QTest::qWaitForWindowExposed(tools.window()))
            return 1;
        QSignalSpy shown(&tools, &GVDeveloperTools::resultShown);
        tools.content().left->setContent(json);
        report("format result on screen after the timer",
               measure(5,
                       [&](int) {
                           tools.process();
                           shown.wait(10000);
                           paint(tools.content().right);
                       }),
               250);

        QString oneLine = json;
        oneLine.replace(u'\n', u' ');
        tools.content().left->setContent(oneLine);
        report("format a 500,000-character single line, shown",
               measure(5,
                       [&](int) {
                           tools.process();
                           shown.wait(10000);
                           paint(tools.content().right);
                       }),
               250);

        tools.showMode(2);
        const QString left = textLines(20'000, false);
        const QString right = textLines(20'000, true);
        {
            QElapsedTimer engine;
            engine.start();
            const GVToolsResult result = GVRunToolsJob({GVToolsMode::CompareText, left, right, false});
            std::printf("compare engine alone: %.1f ms, %lld / %lld lines marked\n",
                        double(engine.nsecsElapsed()) / 1e6, static_cast<long long>(result.leftLines.size()),
                        static_cast<long long>(result.rightLines.size()));
        }
        tools.content().left->setContent(left);
        tools.content().right->setContent(right);
        report("compare text highlights on both panes",
               measure(5,
                       [&](int) {
                           tools.process();
                           shown.wait(10000);
                           paint(tools.content().left);
                           paint(tools.content().right);
                       }),
               300);
        tools.showMode(0);
        tools.content().left->setContent(json);
        tools.process();
        shown.wait(10000);
        paint(tools.content().right);
        const qint64 after = residentKiB();
        std::printf("%-48s %8.1f MiB  (goal < 150 MiB)\n", "resident memory added by the full window",
                    double(after - before) / 1024);
    }

    {
        // The same line the way a user brings it: pasted into the window's input, then typed in.
        GVDeveloperTools tools;
        tools.showMode(0);
        if (!QTest::qWaitForWindowExposed(tools.window()))
            return 1;
        GVCodeTextView *input = tools.content().left;
        input->activateWindow();
        input->setFocus();
        const QString line = u"[\""_s + QString(2 * 1024 * 1024, u'x') + u"\"]"_s;
        QGuiApplication::clipboard()->setText(line);
        report("paste a 2 MiB single line in the window",
               measure(1,
                       [&](int) {
                           QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
                           paint(input);
                       }),
               250);
        QTextCursor cursor(input->document());
        cursor.setPosition(input->documentPosition(line.size() / 2));
        input->setTextCursor(cursor);
        paint(input);
        report("type one character in the window's 2 MiB line",
               measure(10,
                       [&](int) {
                           QTest::keyClick(input, Qt::Key_X);
                           paint(input);
                       }),
               16);
    }
    return 0;
}
