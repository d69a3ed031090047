// Annotation marks at screen sizes: the repaint of the changed area while a mark is drawn or moved
// among 500 others, and the full render of a copied selection with 200 marks of every kind (mosaic
// included), with and without its PNG encoding.
#include "CaptureAnnotator.h"
#include "CaptureBenchScenes.h"
#include "CaptureMarkGeometry.h"
#include "CaptureMarkRenderer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

using namespace gorvina;
using namespace Qt::StringLiterals;

namespace {

// Marks of every kind, spread over the view, 20 to 220 points across.
CaptureMarks scatteredMarks(int count, QSizeF view, quint32 seed)
{
    // A fixed seed gives the same marks on every run, so timings can be compared.
    QRandomGenerator random(seed);
    // Arrow fills two of the nine slots, so 900 marks hold 200 arrows and 100 of each other kind.
    const QList<CaptureTool> kinds{CaptureTool::arrow,  CaptureTool::rectangle, CaptureTool::ellipse,
                                   CaptureTool::pen,    CaptureTool::polyline,  CaptureTool::mosaic,
                                   CaptureTool::redact, CaptureTool::text,      CaptureTool::arrow};
    CaptureMarks marks;
    for (int i = 0; i < count; ++i) {
        CaptureMark mark;
        mark.tool = kinds.at(i % kinds.size());
        // The 240-point margin keeps two-point marks inside the view. At a width of 1920 a start
        // lies below 1690, and the end, at most 219 further, below 1909. A view must be more than
        // 240 points each way.
        mark.start =
            QPointF(random.bounded(view.width() - 240) + 10, random.bounded(view.height() - 240) + 10);
        mark.end = mark.start + QPointF(20 + random.bounded(200), 20 + random.bounded(200));
        mark.color = capturePalette().at(i % 6);
        mark.width = captureSizeSteps().at(i % 3);
        mark.lineStyle = CaptureLineStyle(i % 2);
        // Changes every second mark while the line style changes every mark, so four marks in a
        // row cover all four pairs of the two.
        mark.arrowShape = CaptureArrowShape((i / 2) % 2);
        if (mark.tool == CaptureTool::pen) {
            mark.points = penStroke(mark.start, 60, random);
            // The stroke's last point becomes the end, which leaves 59 points between start and
            // end. addMarks replays these as a press, 59 drags and a release.
            mark.end = mark.points.takeLast();
        }
        if (mark.tool == CaptureTool::polyline) {
            for (int c = 0; c < 5; ++c)
                mark.points.append(mark.start + QPointF(random.bounded(200), random.bounded(200)));
        }
        if (mark.tool == CaptureTool::text) {
            mark.end = mark.start;
            mark.text = u"Note %1: check this value"_s.arg(i);
            mark.textWidth = 180;
        }
        marks.append(mark);
    }
    return marks;
}

// What the canvas does for one partial repaint: the screenshot and the marks inside the area.
void repaint(QImage &backingStore, const QImage &screenshot, const CaptureMarks &marks, CaptureMosaic &mosaic,
             const QRectF &area)
{
    // The benchmarks pass an empty rectangle when a drag reports no changed area; that iteration
    // then paints nothing.
    if (area.isEmpty())
        return;
    QPainter painter(&backingStore);
    painter.setClipRect(area);
    // Source and target are the same rectangle, so the screenshot must have one pixel per view
    // point. It covers the old pixels in the area before the marks go on top.
    painter.drawImage(area, screenshot, area);
    drawMarks(painter, marks, mosaic);
}

// The state one repaint benchmark works on. Members are initialised in the order they are
// declared, and mosaic and annotator are built from view and screenshot, so those two must stay
// above them.
struct Canvas
{
    explicit Canvas(QSize size)
        : view(QPointF(0, 0), QSizeF(size)), screenshot(benchDesktop(size)),
          backingStore(size, QImage::Format_RGB32), mosaic(screenshot, view.size()), annotator(view)
    {
        backingStore.fill(Qt::black);
        // Asked for once here, so that whatever the first call costs falls outside the timed
        // loops.
        mosaic.image();
    }

    QRectF view;
    QImage screenshot;
    QImage backingStore;
    CaptureMosaic mosaic;
    CaptureAnnotator annotator;
};

void addMarks(CaptureAnnotator &annotator, const CaptureMarks &marks, const QRectF &view)
{
    // Drawn as the user would, through the same gestures, so history and state are real.
    for (const CaptureMark &mark : marks) {
        // The gesture calls carry no style, so it has to be set before each mark is started.
        annotator.style().annotationColor = mark.color;
        annotator.style().annotationWidth = mark.width;
        annotator.style().lineStyle = mark.lineStyle;
        annotator.style().arrowShape = mark.arrowShape;
        if (mark.tool == CaptureTool::text) {
            annotator.startText(mark.start, std::nullopt, view);
            annotator.finishText(true, mark.text);
            continue;
        }
        if (mark.tool == CaptureTool::polyline) {
            // A polyline is replayed with presses alone: the start, five corners, then the end
            // with 2 instead of 1 as the third argument.
            annotator.press(CaptureTool::polyline, mark.start, 1, view);
            for (const QPointF &point : mark.points)
                annotator.press(CaptureTool::polyline, point, 1, view);
            annotator.press(CaptureTool::polyline, mark.end, 2, view);
            continue;
        }
        // Only pen marks still have points here; the other kinds go straight from press to
        // release.
        annotator.press(mark.tool, mark.start, 1, view);
        for (const QPointF &point : mark.points)
            annotator.drag(point, view);
        annotator.release(mark.end, view);
    }
}

void BM_RepaintWhileDrawing(benchmark::State &state)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    Canvas canvas(size);
    addMarks(canvas.annotator, scatteredMarks(500, canvas.view.size(), 1), canvas.view);
    const QPointF centre = canvas.view.center();
    // Pressed once and never released, so each timed drag changes the same open draft.
    canvas.annotator.press(CaptureTool::rectangle, centre, 1, canvas.view);
    int step = 0;
    for (auto _ : state) {
        // The pointer circles around, so the draft keeps changing size over a busy area.
        ++step;
        // The end stays 50 to 250 points right of the centre and 40 to 200 below it, so the
        // rectangle never collapses. A lap takes about 126 steps.
        const QPointF end =
            centre + QPointF(150 + 100 * std::cos(step * 0.05), 120 + 80 * std::sin(step * 0.05));
        const QRectF area = canvas.annotator.drag(end, canvas.view).value_or(QRectF());
        repaint(canvas.backingStore, canvas.screenshot, canvas.annotator.marksToDraw(), canvas.mosaic, area);
        benchmark::DoNotOptimize(canvas.backingStore.constBits());
    }
}
// The added statistic gives the slowest of the five repetitions, which the mean would hide.
BENCHMARK(BM_RepaintWhileDrawing)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("max",
                        [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

void BM_RepaintWhilePenDrawing(benchmark::State &state)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    Canvas canvas(size);
    addMarks(canvas.annotator, scatteredMarks(500, canvas.view.size(), 1), canvas.view);
    const QPointF centre = canvas.view.center();
    canvas.annotator.press(CaptureTool::pen, centre, 1, canvas.view);
    int step = 0;
    for (auto _ : state) {
        ++step;
        // The first step jumps 300 points from the centre; later ones are under 4 points long,
        // about the step of penStroke. The stroke is never released, so all drags belong to one
        // stroke. The two rates differ, so the path is no plain ellipse.
        const QPointF end = centre + QPointF(300 * std::cos(step * 0.01), 200 * std::sin(step * 0.013));
        const QRectF area = canvas.annotator.drag(end, canvas.view).value_or(QRectF());
        repaint(canvas.backingStore, canvas.screenshot, canvas.annotator.marksToDraw(), canvas.mosaic, area);
        benchmark::DoNotOptimize(canvas.backingStore.constBits());
    }
}
BENCHMARK(BM_RepaintWhilePenDrawing)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RepaintWhileMoving(benchmark::State &state)
{
    const QSize size(1920, 1080);
    Canvas canvas(size);
    addMarks(canvas.annotator, scatteredMarks(500, canvas.view.size(), 1), canvas.view);
    // Pick the rectangle nearest the middle by its edge.
    CaptureMark target;
    target.tool = CaptureTool::rectangle;
    target.start = QPointF(900, 500);
    target.end = QPointF(1060, 620);
    target.color = Qt::red;
    canvas.annotator.press(CaptureTool::rectangle, target.start, 1, canvas.view);
    canvas.annotator.release(target.end, canvas.view);
    // Halfway down the left edge, which runs from (900, 500) to (900, 620).
    const QPointF grab(900, 560);
    canvas.annotator.press(CaptureTool::pointer, grab, 1, canvas.view);
    int step = 0;
    for (auto _ : state) {
        ++step;
        // Offsets are taken from the grab point rather than the previous position, so they do not
        // add up. The rectangle stays between 700 and 1260 across and 350 and 770 down, well
        // inside the view.
        const QPointF to = grab + QPointF(200 * std::cos(step * 0.03), 150 * std::sin(step * 0.03));
        const QRectF area = canvas.annotator.drag(to, canvas.view).value_or(QRectF());
        repaint(canvas.backingStore, canvas.screenshot, canvas.annotator.marksToDraw(), canvas.mosaic, area);
        benchmark::DoNotOptimize(canvas.backingStore.constBits());
    }
}
BENCHMARK(BM_RepaintWhileMoving)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// 100 marks of one kind rendered whole: which kinds make a repaint expensive.
void BM_RenderOneKind(benchmark::State &state)
{
    const QSize size(1920, 1080);
    const CaptureTool kind = CaptureTool(state.range(0));
    CaptureMarks marks;
    for (const CaptureMark &mark : scatteredMarks(900, QSizeF(size), 3)) {
        if (mark.tool == kind)
            marks.append(mark);
    }
    const QImage screenshot = benchDesktop(size);
    CaptureMosaic mosaic(screenshot, QSizeF(size));
    mosaic.image();
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    // The canvas is not cleared between iterations, so the time covers the marks and the painter's
    // setup alone.
    for (auto _ : state) {
        QPainter painter(&canvas);
        drawMarks(painter, marks, mosaic);
    }
    // The label shows how many marks were drawn, as the kinds do not all have the same number.
    state.SetLabel(std::to_string(marks.size()) + " marks");
}
// DenseRange includes both ends, so each enum value from arrow to text gets a run. Polyline is
// asked for by itself.
BENCHMARK(BM_RenderOneKind)
    ->DenseRange(int(CaptureTool::arrow), int(CaptureTool::text))
    ->Arg(int(CaptureTool::polyline))
    ->Unit(benchmark::kMillisecond);

// A full-screen selection copied at native pixels: the crop, a fresh mosaic, the 200 marks, and
// (with encoding) the PNG the clipboard receives.
void BM_CopyFullScreen(benchmark::State &state)
{
    // The runs with 0 and 1 differ only in the encoding, so their difference is the cost of the
    // PNG.
    const bool encode = state.range(0) != 0;
    const QSize size(1920, 1080);
    const QImage screenshot = benchDesktop(size);
    const CaptureMarks marks = scatteredMarks(200, QSizeF(size), 2);
    for (auto _ : state) {
        QImage image = screenshot.copy().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Built inside the loop, unlike in the repaint benchmarks, so each copy pays for its own
        // mosaic.
        CaptureMosaic mosaic(screenshot, QSizeF(size));
        QPainter painter(&image);
        drawMarks(painter, marks, mosaic);
        // Painting must be finished before the writer reads the image.
        painter.end();
        if (encode) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "png");
            writer.write(image);
            benchmark::DoNotOptimize(png.size());
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_CopyFullScreen)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when the application object is built, so the variable has to be
    // set before that. A value set by the user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
