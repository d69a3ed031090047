// The capture canvas as the user drives it, through its mouse events and its own paint path:
//   - a selection drag, which repaints the whole canvas on every move;
//   - a mark drawn or moved among 500 others, which repaints only the changed area;
//   - Return on a full-screen selection with 200 marks, until the PNG is on the clipboard, with the
//     longest pause of a 4 ms timer on the GUI thread meanwhile (the "gui_stall_ms" counter).
// Offscreen (the raster paint without the X server's copy):
//   QT_QPA_PLATFORM=offscreen gorvina-bench-capture
#include "CaptureBenchScenes.h"
#include "CaptureTextEditor.h"
#include "CaptureView.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace gorvina;
using namespace Qt::StringLiterals;

namespace {

void send(QWidget *view, QEvent::Type type, QPointF point, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, view->mapToGlobal(point), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

void dragMouse(QWidget *view, const QList<QPointF> &path)
{
    send(view, QEvent::MouseButtonPress, path.front(), Qt::LeftButton);
    for (const QPointF &point : path.mid(1))
        send(view, QEvent::MouseMove, point, Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, path.back(), Qt::NoButton);
}

// Paints what is pending right away, as the next frame would.
void paintNow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

std::unique_ptr<CaptureView> openCanvas(QSize size)
{
    auto view = std::make_unique<CaptureView>(benchDesktop(size), QList<QRectF>{});
    view->resize(size);
    view->show();
    QCoreApplication::processEvents();
    view->repaint();
    // The canvas makes its dimmed copy in the background after the first frame; nobody starts a
    // drag sooner than this after the overlay appears.
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return view;
}

// Marks of every kind drawn with the mouse, 20 to 220 points across, inside the selection.
void drawMarks(CaptureView &view, int count, const QRectF &area, quint32 seed)
{
    QRandomGenerator random(seed);
    const QList<CaptureTool> kinds{CaptureTool::arrow,  CaptureTool::rectangle, CaptureTool::ellipse,
                                   CaptureTool::pen,    CaptureTool::polyline,  CaptureTool::mosaic,
                                   CaptureTool::redact, CaptureTool::text};
    for (int i = 0; i < count; ++i) {
        const CaptureTool tool = kinds.at(i % kinds.size());
        const QPointF start(area.left() + 10 + random.bounded(int(area.width()) - 240),
                            area.top() + 10 + random.bounded(int(area.height()) - 240));
        const QPointF end = start + QPointF(20 + random.bounded(200), 20 + random.bounded(200));
        view.setTool(tool);
        switch (tool) {
        case CaptureTool::pen: {
            dragMouse(&view, QList<QPointF>{start} + penStroke(start, 60, random));
            break;
        }
        case CaptureTool::polyline:
            for (int p = 0; p < 4; ++p) {
                const QPointF corner = start + QPointF(random.bounded(200), random.bounded(200));
                send(&view, QEvent::MouseButtonPress, corner, Qt::LeftButton);
                send(&view, QEvent::MouseButtonRelease, corner, Qt::NoButton);
            }
            send(&view, QEvent::MouseButtonPress, end, Qt::LeftButton);
            send(&view, QEvent::MouseButtonRelease, end, Qt::NoButton);
            send(&view, QEvent::MouseButtonDblClick, end, Qt::LeftButton);
            send(&view, QEvent::MouseButtonRelease, end, Qt::NoButton);
            break;
        case CaptureTool::text: {
            send(&view, QEvent::MouseButtonPress, start, Qt::LeftButton);
            send(&view, QEvent::MouseButtonRelease, start, Qt::NoButton);
            if (CaptureTextEditor *editor = view.textEditor()) {
                QKeyEvent type(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier,
                               u"Note %1: check this value"_s.arg(i));
                QApplication::sendEvent(editor, &type);
                QKeyEvent commit(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
                QApplication::sendEvent(editor, &commit);
            }
            break;
        }
        default:
            dragMouse(&view, {start, (start + end) / 2, end});
        }
    }
    paintNow();
}

void BM_SelectionDrag(benchmark::State &state)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    auto view = openCanvas(size);
    const QPointF anchor(size.width() * 0.2, size.height() * 0.2);
    send(view.get(), QEvent::MouseButtonPress, anchor, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        ++step;
        const QPointF to = anchor + QPointF(size.width() * (0.4 + 0.2 * std::cos(step * 0.05)),
                                            size.height() * (0.4 + 0.2 * std::sin(step * 0.05)));
        send(view.get(), QEvent::MouseMove, to, Qt::LeftButton);
        paintNow();
    }
    send(view.get(), QEvent::MouseButtonRelease, anchor, Qt::NoButton);
}
BENCHMARK(BM_SelectionDrag)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

std::unique_ptr<CaptureView> canvasWithMarks(QSize size, int marks)
{
    auto view = openCanvas(size);
    const QRectF selection(QPointF(0, 0), QSizeF(size));
    view->setSelection(selection);
    drawMarks(*view, marks, selection, 1);
    return view;
}

// A rectangle drawn over the middle while 500 marks lie around it.
void BM_DrawMarkAmong500(benchmark::State &state)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    auto view = canvasWithMarks(size, 500);
    view->setTool(CaptureTool::rectangle);
    const QPointF centre = QRectF(QPointF(0, 0), QSizeF(size)).center();
    send(view.get(), QEvent::MouseButtonPress, centre, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        ++step;
        const QPointF end =
            centre + QPointF(150 + 100 * std::cos(step * 0.05), 120 + 80 * std::sin(step * 0.05));
        send(view.get(), QEvent::MouseMove, end, Qt::LeftButton);
        paintNow();
    }
    send(view.get(), QEvent::MouseButtonRelease, centre, Qt::NoButton);
}
BENCHMARK(BM_DrawMarkAmong500)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A rectangle picked by its edge with the pointer tool and carried around among 500 marks.
void BM_MoveMarkAmong500(benchmark::State &state)
{
    const QSize size(1920, 1080);
    auto view = canvasWithMarks(size, 500);
    view->setTool(CaptureTool::rectangle);
    dragMouse(view.get(), {{900, 500}, {1000, 560}, {1060, 620}});
    view->setTool(CaptureTool::pointer);
    const QPointF grab(1060, 560);
    send(view.get(), QEvent::MouseButtonPress, grab, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        ++step;
        const QPointF to = grab + QPointF(200 * std::cos(step * 0.03), 150 * std::sin(step * 0.03));
        send(view.get(), QEvent::MouseMove, to, Qt::LeftButton);
        paintNow();
    }
    send(view.get(), QEvent::MouseButtonRelease, grab, Qt::NoButton);
}
BENCHMARK(BM_MoveMarkAmong500)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Return on a full-screen selection until the clipboard holds the PNG, the GUI thread's timer running.
void BM_CopyFullScreen(benchmark::State &state)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    const int marks = int(state.range(2));
    auto view = canvasWithMarks(size, marks);
    view->setTool(CaptureTool::select);
    double worstStall = 0;
    for (auto _ : state) {
        bool copied = false;
        const QMetaObject::Connection done = QObject::connect(
            QGuiApplication::clipboard(), &QClipboard::dataChanged, [&copied] { copied = true; });
        QElapsedTimer sinceTick;
        double stall = 0;
        QTimer ticker;
        ticker.setInterval(4);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            stall = std::max(stall, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        ticker.start();
        sinceTick.start();
        view->copyImage();
        while (!copied)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        stall = std::max(stall, sinceTick.nsecsElapsed() / 1e6);
        QObject::disconnect(done);
        worstStall = std::max(worstStall, stall);
        benchmark::DoNotOptimize(QGuiApplication::clipboard()->mimeData()->data(u"image/png"_s).size());
    }
    state.counters["gui_stall_ms"] = worstStall;
}
BENCHMARK(BM_CopyFullScreen)
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 200})
    ->Args({3840, 2160, 200})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
