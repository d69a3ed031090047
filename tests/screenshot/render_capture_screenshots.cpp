// Renders the capture canvas offscreen for the README, in light and dark:
//   QT_QPA_PLATFORM=offscreen capture-screenshots <output folder>
// capture-*.png: a frozen desktop with a selection and its toolbar; capture-annotated-*.png: one mark
// of every tool drawn through the mouse as a user would; capture-text-*.png: recognised text with
// part of it selected (needs the recognition helper next to this program's build).
#include "CaptureTextEditor.h"
#include "CaptureTextState.h"
#include "CaptureToolbar.h"
#include "CaptureView.h"
#include "GVAppearance.h"
#include "GVControlStyle.h"
#include "TextRecognizer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace gorvina;

namespace {

// The picture and the view share this size, so positions in the drags below can be read off the
// drawn desktop.
constexpr QSize desktopSize(1440, 900);

// A wallpaper with the tools window on it: real text and real widgets to select and annotate.
QImage desktop(bool dark)
{
    QImage image(desktopSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, desktopSize.width(), desktopSize.height());
    sky.setColorAt(0, dark ? QColor(0x1B2735) : QColor(0x8EC5FC));
    sky.setColorAt(1, dark ? QColor(0x3A2D4F) : QColor(0xE0C3FC));
    painter.fillRect(image.rect(), sky);
    const QImage window(QString::fromUtf8(SCREENSHOTS_DIR) +
                        (dark ? u"/tools-format-dark.png"_s : u"/tools-format-light.png"_s));
    painter.drawImage(QPoint(160, 70), window);
    return image;
}

// Runs the event loop for at least the given time. No exec() runs in this program, so paints,
// timers and animations advance while this or the wait in recognize() turns the loop.
void settle(int milliseconds = 200)
{
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A move with the button held has NoButton as its cause and LeftButton in its state; the view can
// tell a drag from hovering by the latter. sendEvent delivers it before returning, so the points
// arrive in order.
void move(QWidget *view, QPointF to)
{
    QMouseEvent event(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// Presses at the first point, moves through the others and releases at the last, so the path must
// not be empty. Press and release are rounded to whole points, while the moves keep their
// fractions.
void drag(QWidget *view, const QList<QPointF> &path)
{
    QTest::mousePress(view, Qt::LeftButton, {}, path.front().toPoint());
    for (const QPointF &point : path.mid(1))
        move(view, point);
    QTest::mouseRelease(view, Qt::LeftButton, {}, path.back().toPoint());
}

// Shows the view before the selection is set and then lets it settle, so callers get a canvas that
// is laid out and ready for mouse input. The caller owns the view, and destroying it closes the
// window.
std::unique_ptr<CaptureView> openCapture(bool dark, const QRectF &selection)
{
    auto view = std::make_unique<CaptureView>(desktop(dark), QList<QRectF>{});
    view->resize(desktopSize);
    view->show();
    view->setSelection(selection);
    settle();
    return view;
}

// The positions are view points and fit the selection main() opens first, x 400 to 1120 and y 220
// to 600. A different selection or wallpaper needs new positions here.
void annotate(CaptureView &view)
{
    view.setTool(CaptureTool::rectangle);
    drag(&view, {{412, 226}, {560, 240}, {690, 258}});
    view.setTool(CaptureTool::arrow);
    drag(&view, {{600, 380}, {580, 320}, {560, 266}});
    view.setTool(CaptureTool::ellipse);
    drag(&view, {{850, 236}, {950, 280}, {1050, 322}});
    view.setTool(CaptureTool::pen);
    // 41 points, 6 apart, from x = 440 to 680, swinging 14 points above and below y = 440.
    QList<QPointF> wave;
    for (int i = 0; i <= 40; ++i)
        wave.append(QPointF(440 + i * 6, 440 + 14 * std::sin(i * 0.45)));
    drag(&view, wave);
    // Single clicks set the corners, and the double click at the fourth point ends the line;
    // without it the next tool would be chosen with the line still open.
    view.setTool(CaptureTool::polyline);
    for (const QPointF &corner : {QPointF(900, 480), QPointF(960, 530), QPointF(1040, 490)})
        QTest::mouseClick(&view, Qt::LeftButton, {}, corner.toPoint());
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(1080, 550));
    view.setTool(CaptureTool::mosaic);
    drag(&view, {{800, 345}, {880, 370}, {965, 400}});
    view.setTool(CaptureTool::redact);
    drag(&view, {{790, 410}, {880, 420}, {960, 434}});
    view.setTool(CaptureTool::text);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(450, 500));
    settle();
    // The editor exists once the click has been handled, hence the settle() before it. Ctrl+Return
    // finishes the text, as a plain Return belongs to the typing.
    if (CaptureTextEditor *editor = view.textEditor()) {
        QTest::keyClicks(editor, u"Ship it!"_s);
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    }
    view.setTool(CaptureTool::arrow);
    settle();
}

// Choosing the tool starts recognition in the background, so the loop turns events until lines
// arrive or 30 seconds pass. A timeout answers false and leaves no text selected.
bool recognize(CaptureView &view)
{
    view.setTool(CaptureTool::ocr);
    QElapsedTimer wait;
    wait.start();
    while (!view.recognizedText().lines() && wait.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!view.recognizedText().lines())
        return false;
    const QRectF selection = view.selection();
    // The drag goes from one place in the text to another; measured from the selection's corner,
    // it runs from (820, 235) to (870, 330) for the selection main() uses.
    drag(&view, {selection.topLeft() + QPointF(70, 75), selection.topLeft() + QPointF(120, 170)});
    settle();
    return true;
}

bool save(QWidget &view, const QString &path)
{
    settle();
    const bool saved = view.grab().save(path);
    if (!saved)
        qWarning("could not write %s", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    GVInstallControlStyle();
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QLocale::setDefault(QLocale(u"en_US"_s));
    TextRecognizer::Options options;
    options.helperPath = QString::fromUtf8(OCR_HELPER);
    // Declared outside the loop so that it outlives the views, which are handed a plain pointer to
    // it.
    TextRecognizer recognizer(options);
    bool ok = true;
    for (const bool dark : {false, true}) {
        // Set before the view is built, so the canvas and its toolbar are created in the right
        // colours.
        GVSetApplicationAppearance(dark ? GVAppearance::Dark : GVAppearance::Light);
        const QString suffix = dark ? u"-dark.png"_s : u"-light.png"_s;
        {
            // The inner block destroys this view before the next one opens, so two captures are
            // never on screen together.
            auto view = openCapture(dark, {400, 220, 720, 380});
            ok &= save(*view, output + u"/capture"_s + suffix);
            annotate(*view);
            ok &= save(*view, output + u"/capture-annotated"_s + suffix);
        }
        auto view = openCapture(dark, {750, 160, 300, 250});
        view->setTextRecognizer(&recognizer);
        // A failure is remembered in ok and the loop goes on: the remaining pictures are still
        // written, and the exit code reports the problem at the end.
        if (!recognize(*view)) {
            qWarning("recognition did not finish");
            ok = false;
        }
        ok &= save(*view, output + u"/capture-text"_s + suffix);
    }
    return ok ? 0 : 1;
}
