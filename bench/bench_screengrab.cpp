// Freezing the screens as a capture does: every screen of the display read once, through shared
// memory and through a plain GetImage, plus the window list the capture reads next. Run it on the
// display sizes that matter, e.g.
//   GORVINA_TEST_SCREENS=1920x1080 scripts/with-xserver gorvina-bench-screengrab
//   GORVINA_TEST_SCREENS=2560x1440,2560x1440 scripts/with-xserver gorvina-bench-screengrab
#include "Platform.h"
#include "ScreenCaptureService.h"
#include "x11/X11Connection.h"
#include "x11/X11ScreenGrabber.h"

#include <QGuiApplication>
#include <QScreen>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// `fresh`: a new shared segment for every capture, as after the service gave the last one back.
void grabEveryScreen(benchmark::State &state, X11ScreenGrabber::Method method, bool fresh = false)
{
    X11ScreenGrabber grabber(X11Connection::shared());
    grabber.setMethod(method);
    const QList<QScreen *> screens = QGuiApplication::screens();
    qint64 pixels = 0;
    for (auto _ : state) {
        if (fresh)
            grabber.releaseSegment();
        for (const QScreen *screen : screens) {
            const QImage image = grabber.grab(
                QRect(screen->geometry().topLeft(), screen->size() * screen->devicePixelRatio()), nullptr);
            if (image.isNull()) {
                state.SkipWithError("the screen could not be read");
                return;
            }
            benchmark::DoNotOptimize(image.constBits());
            pixels += qint64(image.width()) * image.height();
        }
    }
    state.SetBytesProcessed(pixels * 4);
    state.SetLabel(u"%1 screen(s), %2"_s.arg(screens.size())
                       .arg(grabber.usedSharedMemory() ? u"MIT-SHM"_s : u"GetImage"_s)
                       .toStdString());
}

void BM_GrabSharedMemory(benchmark::State &state)
{
    grabEveryScreen(state, X11ScreenGrabber::Method::Automatic);
}
BENCHMARK(BM_GrabSharedMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GrabSharedMemoryFreshSegment(benchmark::State &state)
{
    grabEveryScreen(state, X11ScreenGrabber::Method::Automatic, true);
}
BENCHMARK(BM_GrabSharedMemoryFreshSegment)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GrabPlainGetImage(benchmark::State &state)
{
    grabEveryScreen(state, X11ScreenGrabber::Method::PlainGetImage);
}
BENCHMARK(BM_GrabPlainGetImage)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the service hands the capture: the grab through the platform, one screen after the other.
void BM_ServiceGrabScreens(benchmark::State &state)
{
    ScreenCaptureService &capture = platform().screenCapture();
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (auto _ : state) {
        for (QScreen *screen : screens)
            benchmark::DoNotOptimize(capture.grabScreen(screen, nullptr).constBits());
    }
}
BENCHMARK(BM_ServiceGrabScreens)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OnScreenWindows(benchmark::State &state)
{
    ScreenCaptureService &capture = platform().screenCapture();
    for (auto _ : state)
        benchmark::DoNotOptimize(capture.onScreenWindows());
}
BENCHMARK(BM_OnScreenWindows)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (!X11Connection::shared()) {
        fprintf(stderr, "needs an X display (run under scripts/with-xserver)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
