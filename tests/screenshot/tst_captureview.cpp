/*
 * These tests drive one CaptureView with synthetic mouse, key and hover events and check what it
 * reports back: selection, tool, marks, cursor, clipboard and callbacks. A fresh view is made
 * before each test row and destroyed after it, and its close callback appends to a shared list
 * that the tests read. Most tests first drag out a selection, since tools, toolbar and exports
 * depend on one, and then act on the view or its toolbar. Results that arrive through the event
 * loop, such as encoded images and repaints, are awaited with retrying checks, while the rest is
 * compared straight after the event.
 */
#include "CaptureGeometry.h"
#include "CaptureSegments.h"
#include "CaptureTextEditor.h"
#include "CaptureToolbar.h"
#include "CaptureView.h"
#include "GVAppearance.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QThreadPool>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace gorvina;

namespace {

// The colour depends on the position, so a crop taken at the wrong offset fails an image
// comparison: pixel (100, 50) is (100, 50, 128), its right neighbour (101, 50, 128). Both
// gradients repeat every 256 pixels, so an offset of exactly 256 would go unnoticed.
QImage screen(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    }
    return image;
}

// A press, a single jump and a release, with no points in between. The move is built by hand so
// that it reports the left button as held, and sendEvent delivers it before returning, so callers
// can check the result at once.
void drag(QWidget *view, QPoint from, QPoint to)
{
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
}

// The regions a widget was asked to paint.
class PaintRecorder : public QObject
{
public:
    // The widget becomes the parent and deletes the recorder, so callers create it with new and
    // never free it.
    explicit PaintRecorder(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }
    // Grows with every paint event, in the widget's own coordinates. Assign an empty region to
    // start a new measurement.
    QRegion painted;
    // True once no pixel of the rectangle is left unpainted, even if several separate paint events
    // were needed to fill it.
    bool covers(const QRect &rect) const { return (QRegion(rect) - painted).isEmpty(); }

protected:
    // Returning false lets the event go on to the widget, which therefore still paints as usual
    // while it is being recorded.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

} // namespace

class CaptureViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function and every data row. The view has the size of the screenshot,
    // 800 x 600, so a widget position is also a pixel position in the image. The one known window
    // covers x 100 to 400 and y 100 to 300, which is why tests that want a free selection start
    // outside it.
    void init()
    {
        m_view = std::make_unique<CaptureView>(screen({800, 600}), QList<QRectF>{{100, 100, 300, 200}});
        m_view->resize(800, 600);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->onClose = [this](bool restore) { m_closed.append(restore); };
    }

    void cleanup()
    {
        // The view goes first because its close callback writes to m_closed; clearing afterwards
        // also removes anything reported during destruction.
        m_view.reset();
        m_closed.clear();
    }

    // Before anything is selected only the selection tool exists; once the toolbar is up, letters
    // and buttons switch tools and show the rows that belong to them.
    void toolsNeedASelection_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<CaptureTool>("tool");
        QTest::addColumn<bool>("styles");
        // The last column tells whether the style row shows for that tool. Mosaic and OCR have
        // none, and Alt+R must not count as R, so its row expects the selection tool to stay.
        QTest::newRow("R") << int(Qt::Key_R) << Qt::KeyboardModifiers() << CaptureTool::rectangle << true;
        QTest::newRow("Shift+A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << CaptureTool::arrow << true;
        QTest::newRow("M") << int(Qt::Key_M) << Qt::KeyboardModifiers() << CaptureTool::mosaic << false;
        QTest::newRow("X") << int(Qt::Key_X) << Qt::KeyboardModifiers() << CaptureTool::ocr << false;
        QTest::newRow("Alt+R") << int(Qt::Key_R) << Qt::KeyboardModifiers(Qt::AltModifier)
                               << CaptureTool::select << false;
    }

    void toolsNeedASelection()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(CaptureTool, tool);
        QFETCH(bool, styles);
        // The same key is sent twice, here without a selection, where it must have no effect, and
        // again after the drag.
        QTest::keyClick(m_view.get(), Qt::Key(key), modifiers);
        QCOMPARE(m_view->tool(), CaptureTool::select);
        QVERIFY(m_view->toolbar()->isHidden());

        drag(m_view.get(), {450, 50}, {650, 250});
        QCOMPARE(m_view->selection(), QRectF(450, 50, 200, 200));
        QVERIFY(m_view->toolbar()->isVisible());
        QTest::keyClick(m_view.get(), Qt::Key(key), modifiers);
        QCOMPARE(m_view->tool(), tool);
        // For the Alt+R row this checks that the selection tool's own button is still the checked
        // one.
        QCOMPARE(m_view->toolbar()->toolButton(tool)->isChecked(), true);
        QCOMPARE(m_view->toolbar()->styles()->isVisible(), styles);
        QCOMPARE(m_view->toolbar()->ocrControls()->isVisible(), tool == CaptureTool::ocr);
        // A new drag hides the toolbar; tools other than select wait for the release.
        QTest::keyClick(m_view.get(), Qt::Key_V);
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, {10, 10});
        QVERIFY(m_view->toolbar()->isHidden());
        QTest::keyClick(m_view.get(), Qt::Key_R);
        QCOMPARE(m_view->tool(), CaptureTool::select);
        // Ends the press begun above at the same point, so the view is not left in the middle of a
        // drag.
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, {10, 10});
    }

    void toolbarSitsNextToTheSelection()
    {
        drag(m_view.get(), {450, 50}, {650, 250});
        const QRect frame = m_view->toolbar()->geometry();
        QCOMPARE(QPointF(frame.topLeft()), toolbarOrigin(m_view->selection(), frame.size(), m_view->size()));
        // QRect::right() is the last column inside the rectangle, so one is added to get the outer
        // edge. The selection runs from 450 to 650, and the toolbar must end at 650 too.
        QCOMPARE(frame.right() + 1, 650);
        // A one-point selection keeps it hidden.
        m_view->setSelection({10, 10, 1, 100});
        QVERIFY(m_view->toolbar()->isHidden());
    }

    void pointerOverAWindowSuggestsIt()
    {
        // (150, 150) lies inside the window given in init(), (500, 500) outside it.
        QTest::mouseMove(m_view.get(), {150, 150});
        QCOMPARE(m_view->suggestedWindow(), std::optional<QRectF>(QRectF(100, 100, 300, 200)));
        QTest::mouseMove(m_view.get(), {500, 500});
        QVERIFY(!m_view->suggestedWindow());
        // A click selects the window itself.
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, {150, 150});
        // A press and release on one point has no extent, so the selection is taken from the
        // window under it instead.
        QCOMPARE(m_view->selection(), QRectF(100, 100, 300, 200));
        // With a selection nothing is suggested any more.
        QTest::mouseMove(m_view.get(), {120, 120});
        QVERIFY(!m_view->suggestedWindow());
    }

    // Locale → the tooltips of the buttons that have a key.
    void toolbarTooltipsNameLinuxKeys_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("tooltips");
        QTest::newRow("English") << u"en_US"_s
                                 << QStringList{u"Undo (Ctrl+Z)"_s, u"Redo (Ctrl+Shift+Z)"_s,
                                                u"Pin to Screen (Ctrl+D)"_s};
        QTest::newRow("Chinese") << u"zh_CN"_s
                                 << QStringList{u"撤销 (Ctrl+Z)"_s, u"重做 (Ctrl+Shift+Z)"_s,
                                                u"贴到屏幕 (Ctrl+D)"_s};
    }
    void toolbarTooltipsNameLinuxKeys()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, tooltips);
        // The locale must be in place while the toolbar is constructed. It is put back right
        // after, before any check can return early, so a failing row cannot pass its language on
        // to later tests. The check below therefore also relies on the tooltips being settled at
        // construction.
        QLocale::setDefault(QLocale(locale));
        const CaptureToolbar toolbar;
        QLocale::setDefault(QLocale(u"en_US"_s));
        QStringList shown;
        for (const QToolButton *button : toolbar.findChildren<QToolButton *>())
            shown << button->toolTip();
        // Only the listed tooltips must be present; buttons with other tooltips do not matter, nor
        // does the order.
        for (const QString &tooltip : tooltips)
            QVERIFY2(shown.contains(tooltip), qPrintable(tooltip + u" not in "_s + shown.join(u" | "_s)));
    }

    void styleControlsFollowTheTool()
    {
        drag(m_view.get(), {100, 100}, {500, 400});
        CaptureToolbar *toolbar = m_view->toolbar();
        // One size picker serves several tools and is relabelled on a switch: its first segment
        // reads Large for T and Thin for R.
        QTest::keyClick(m_view.get(), Qt::Key_T);
        QCOMPARE(toolbar->sizePicker()->label(0), u"Large"_s);
        QCOMPARE(toolbar->sizePicker()->selectedSegment(), 1);
        QTest::keyClick(m_view.get(), Qt::Key_R);
        QCOMPARE(toolbar->sizePicker()->label(0), u"Thin"_s);
        QVERIFY(toolbar->linePicker()->isVisible());
        QVERIFY(!toolbar->arrowPicker()->isVisible());
        QVERIFY(toolbar->colorButtons().at(0)->isChecked());
        // Redaction has its own colour, black at first, and no size.
        QTest::keyClick(m_view.get(), Qt::Key_B);
        QVERIFY(toolbar->colorButtons().at(5)->isChecked());
        QVERIFY(!toolbar->sizePicker()->isVisible());
        // Picking colour 3 while redaction is active must change redaction only. The arrow tool
        // selected next still shows colour 0, which proves that the two colours are stored apart.
        toolbar->colorButtons().at(3)->click();
        QVERIFY(toolbar->colorButtons().at(3)->isChecked());
        QTest::keyClick(m_view.get(), Qt::Key_A);
        QVERIFY(toolbar->colorButtons().at(0)->isChecked());
        QVERIFY(toolbar->arrowPicker()->isVisible());
        QCOMPARE(toolbar->arrowPicker()->selectedSegment(), 1);
    }

    // The application palette is the light default when only the desktop is dark; the toolbar's
    // buttons must still read as part of its dark surface.
    void toolbarControlsFollowItsAppearance_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void toolbarControlsFollowItsAppearance()
    {
        QFETCH(bool, dark);
        // The override must be set before the view is built, and it is removed right after so that
        // it cannot reach other tests. Resetting the application palette in between means the
        // controls cannot get the expected colours from there.
        GVSetApplicationAppearance(dark ? GVAppearance::Dark : GVAppearance::Light);
        QApplication::setPalette(QPalette());
        CaptureView view(screen({400, 300}), {});
        GVSetApplicationAppearance(std::nullopt);
        auto *segment = view.toolbar()->sizePicker()->findChild<QToolButton *>();
        QVERIFY(segment);
        // A picker segment and a plain toolbar button are checked, as two different kinds of
        // control.
        for (const QWidget *control : {static_cast<const QWidget *>(segment),
                                       static_cast<const QWidget *>(view.toolbar()->copyButton())}) {
            const QPalette &colors = control->palette();
            // Lightness runs from 0 to 255 and is split at 128. Comparing with the flag tests both
            // directions: dark needs a dark button with light text, light needs the reverse.
            QCOMPARE(colors.color(QPalette::Button).lightness() < 128, dark);
            QCOMPARE(colors.color(QPalette::ButtonText).lightness() > 128, dark);
        }
    }

    // Return copies the selected pixels as PNG and closes the capture; a second Return while the
    // first is encoding changes nothing.
    void returnCopiesThePixels()
    {
        int exports = 0;
        // Accepts the first export only and counts every request.
        m_view->beginExport = [&exports] { return ++exports == 1; };
        m_view->endExport = [] {};
        drag(m_view.get(), {100, 50}, {500, 350});
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        // Checked without returning to the event loop, so the encoding is still marked as running
        // when the second Return is sent.
        QVERIFY(m_view->isEncodingPNG());
        QVERIFY(!m_view->toolbar()->copyButton()->isEnabled());
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        // The second Return does not even ask for permission: the count would be 2 if it had
        // called beginExport.
        QCOMPARE(exports, 1);
        // Comparing the whole list checks that the capture closed exactly once, with true.
        QTRY_COMPARE(m_closed, QList<bool>{true});
        QVERIFY(!m_view->isEncodingPNG());
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied && copied->hasFormat(u"image/png"_s));
        QImage image;
        QVERIFY(image.loadFromData(copied->data(u"image/png"_s), "PNG"));
        // Dragging from (100, 50) to (500, 350) selects 400 x 300 pixels. QImage equality needs
        // comparable formats, hence the conversion of the decoded PNG to the format of the
        // screenshot.
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32), m_view->screenshot().copy(100, 50, 400, 300));
    }

    // The first frame dims while drawing; later frames copy a dimmed picture made in the background.
    // Both must show the same pixels, around a selection with fractional edges too.
    void dimmedCopyShowsTheSamePixels_data()
    {
        QTest::addColumn<QRectF>("selection");
        // An empty rectangle stands for no selection, so the whole picture is dimmed.
        QTest::newRow("nothing selected") << QRectF();
        QTest::newRow("whole points") << QRectF(100, 80, 300, 200);
        QTest::newRow("fractional edges") << QRectF(100.5, 80.25, 300.5, 200.75);
    }

    void dimmedCopyShowsTheSamePixels()
    {
        QFETCH(QRectF, selection);
        CaptureView view(screen({400, 300}), {});
        view.resize(400, 300);
        view.setSelection(selection);
        // The toolbar fades in meanwhile; only the canvas around it is compared.
        const auto canvas = [&view] {
            // Each call renders the view anew. The toolbar's area is then painted over in one flat
            // colour, so a different stage of its fade cannot make the two pictures differ.
            QImage image = view.grab().toImage();
            QPainter(&image).fillRect(view.toolbar()->geometry(), Qt::magenta);
            return image;
        };
        // The spy has to exist before the first grab, because that first frame starts the
        // background work and its signal could otherwise be missed.
        QSignalSpy dimmedCopyReady(&view.scenePainter(), &CaptureScenePainter::dimmedCopyReady);
        const QImage drawnDimmed = canvas();
        // Only after this signal can the second grab use the prepared copy; grabbing earlier could
        // compare the direct drawing with itself.
        QVERIFY(dimmedCopyReady.wait(5000));
        QCOMPARE(canvas(), drawnDimmed);
    }

    void escapeCancels()
    {
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        // The callback gets true here as well, the same value as after a finished copy.
        QCOMPARE(m_closed, QList<bool>{true});
    }

    // Pinning hands over the snapped selection in global coordinates.
    void pinHandsOverTheSnappedSelection()
    {
        QRectF pinnedAt;
        m_view->onPin = [&pinnedAt](const QImage &, const QRectF &rect) { pinnedAt = rect; };
        // Set directly, because drag() takes whole points only. Snapping goes outwards: x from
        // 10.5 to 110.5 becomes 10 to 111, so the width grows from 100 to 101, while y from 20 to
        // 70 is already whole.
        m_view->setSelection({10.5, 20, 100, 50});
        QTest::keyClick(m_view.get(), Qt::Key_D, Qt::ControlModifier);
        // Compared right after the key, so the pin callback has to run while the key is being
        // handled.
        QCOMPARE(pinnedAt, QRectF(10, 20, 101, 50).translated(m_view->mapToGlobal(QPointF(0, 0))));
    }

    // Whatever is still being drawn is part of what the user sees: every way out takes the half-built
    // polyline and the open text edit along, once the export is accepted.
    void exportsTakeWhatIsStillOpen_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<CaptureTool>("open");
        // Eight rows in all: the polyline goes through three buttons and two shortcuts, the open
        // text through the three buttons only.
        for (const QString &action :
             {u"copy button"_s, u"Ctrl+C"_s, u"Ctrl+D"_s, u"pin button"_s, u"save button"_s})
            QTest::addRow("polyline, %s", qPrintable(action)) << action << CaptureTool::polyline;
        for (const QString &action : {u"copy button"_s, u"pin button"_s, u"save button"_s})
            QTest::addRow("text, %s", qPrintable(action)) << action << CaptureTool::text;
    }

    void exportsTakeWhatIsStillOpen()
    {
        QFETCH(QString, action);
        QFETCH(CaptureTool, open);
        QImage exported;
        // Pin and save deliver the image through these callbacks. Copy uses neither, so its result
        // is read from the clipboard further down.
        m_view->onPin = [&exported](const QImage &image, const QRectF &) { exported = image; };
        m_view->onSave = [&exported](const QByteArray &png) { exported.loadFromData(png, "PNG"); };
        drag(m_view.get(), {100, 50}, {500, 350});
        openUnfinishedMark(open);
        exportWith(action);
        // Finishing the open mark happens during the export call itself: it has become the one
        // entry in the list before the image is ready.
        QVERIFY(!m_view->annotator().buildingPolyline());
        QVERIFY(!m_view->textEditor());
        QCOMPARE(m_view->marks().size(), 1);
        QCOMPARE(m_view->marks().first().tool, open);
        // The clipboard is read only after the capture has closed, since until then the encoding
        // may still be running.
        if (action == u"copy button"_s || action == u"Ctrl+C"_s) {
            QTRY_COMPARE(m_closed, QList<bool>{true});
            exported.loadFromData(QGuiApplication::clipboard()->mimeData()->data(u"image/png"_s), "PNG");
        }
        QTRY_VERIFY(!exported.isNull());
        // The export must differ from the bare screenshot of the same area, which shows that the
        // mark was drawn into it.
        QVERIFY(exported.convertToFormat(QImage::Format_RGB32) !=
                m_view->screenshot().copy(100, 50, 400, 300));
    }

    // An export another screen's canvas holds refuses this one and leaves what is open as it is.
    void refusedExportLeavesWhatIsOpen_data()
    {
        QTest::addColumn<CaptureTool>("open");
        QTest::newRow("polyline") << CaptureTool::polyline;
        QTest::newRow("text") << CaptureTool::text;
    }

    void refusedExportLeavesWhatIsOpen()
    {
        QFETCH(CaptureTool, open);
        // Refuses every export, as happens while another canvas holds one.
        m_view->beginExport = [] { return false; };
        // QFAIL returns from the lambda only, but the test is marked as failed all the same.
        m_view->onPin = [](const QImage &, const QRectF &) { QFAIL("pinned"); };
        drag(m_view.get(), {100, 50}, {500, 350});
        openUnfinishedMark(open);
        exportWith(u"pin button"_s);
        exportWith(u"copy button"_s);
        // Each row expects its own kind of open mark to be still there and the other kind to be
        // absent, with nothing moved into the finished marks.
        QCOMPARE(m_view->annotator().buildingPolyline(), open == CaptureTool::polyline);
        QCOMPARE(m_view->textEditor() != nullptr, open == CaptureTool::text);
        QVERIFY(m_view->marks().isEmpty());
        QVERIFY(m_closed.isEmpty());
    }

    // The rubber band follows the pointer inside the canvas only, and a style chosen while the line
    // is built shows on it at once.
    void rubberBandFollowsThePointerAndTheStyle_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("colour") << u"colour"_s;
        QTest::newRow("size") << u"size"_s;
        QTest::newRow("line style") << u"line style"_s;
    }

    void rubberBandFollowsThePointerAndTheStyle()
    {
        QFETCH(QString, change);
        drag(m_view.get(), {100, 50}, {500, 350});
        openUnfinishedMark(CaptureTool::polyline);
        // No button is held, unlike in drag(): the rubber band follows plain hovering between
        // clicks.
        QMouseEvent move(QEvent::MouseMove, QPointF(450, 300), m_view->mapToGlobal(QPointF(450, 300)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &move);
        QCOMPARE(m_view->annotator().lineHover(), std::optional(QPointF(450, 300)));

        // Whatever was asked to paint before is painted now, so only the change's own repaint counts.
        m_view->repaint();
        QCoreApplication::processEvents();
        // Installed after the pending paints are done, so its region starts empty. The view owns
        // it and deletes it in cleanup().
        auto *recorder = new PaintRecorder(m_view.get());
        CaptureToolbar *toolbar = m_view->toolbar();
        if (change == u"colour"_s)
            toolbar->colorButtons().at(3)->click();
        else if (change == u"size"_s)
            toolbar->sizePicker()->findChildren<QToolButton *>().at(2)->click();
        else
            toolbar->linePicker()->findChildren<QToolButton *>().at(1)->click();
        // Spans the clicked points (150, 100) and (350, 200) and the pointer at (450, 300),
        // because a style change affects the fixed part of the line as well as the rubber band.
        const QRect line = QRect(QPoint(150, 100), QPoint(450, 300));
        QTRY_VERIFY(recorder->covers(line));

        recorder->painted = QRegion();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(m_view.get(), &leave);
        QVERIFY(!m_view->annotator().lineHover());
        // With the pointer gone only the last stretch, from (350, 200) to (450, 300), has to be
        // repainted to erase the rubber band.
        QTRY_VERIFY(recorder->covers(QRect(QPoint(350, 200), QPoint(450, 300))));
    }

    // Over the selection's edges and corners the pointer shows which way a drag resizes it; with the
    // pointer tool, a mark under it shows that it can be moved.
    void cursorShowsWhatADragDoes_data()
    {
        QTest::addColumn<CaptureTool>("tool");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<Qt::CursorShape>("shape");
        const CaptureTool select = CaptureTool::select;
        // The selection drawn by the test spans x 100 to 500 and y 50 to 350. The points lie a few
        // pixels off its edges, on either side: 103 is 3 inside the left edge, 46 is 4 above the
        // top.
        QTest::newRow("left edge") << select << QPoint(103, 200) << Qt::SizeHorCursor;
        QTest::newRow("right edge") << select << QPoint(497, 200) << Qt::SizeHorCursor;
        QTest::newRow("top edge") << select << QPoint(300, 46) << Qt::SizeVerCursor;
        QTest::newRow("bottom edge") << select << QPoint(300, 352) << Qt::SizeVerCursor;
        QTest::newRow("top-left corner") << select << QPoint(101, 51) << Qt::SizeFDiagCursor;
        QTest::newRow("bottom-right corner") << select << QPoint(499, 349) << Qt::SizeFDiagCursor;
        QTest::newRow("top-right corner") << select << QPoint(499, 51) << Qt::SizeBDiagCursor;
        QTest::newRow("bottom-left corner") << select << QPoint(101, 349) << Qt::SizeBDiagCursor;
        QTest::newRow("inside") << select << QPoint(300, 200) << Qt::CrossCursor;
        QTest::newRow("outside") << select << QPoint(700, 500) << Qt::CrossCursor;
        // The mark spans (150, 120) to (250, 180), so (150, 150) is on its left side, and (300,
        // 250) is clear of it but still inside the selection.
        QTest::newRow("on a mark") << CaptureTool::pointer << QPoint(150, 150) << Qt::SizeAllCursor;
        QTest::newRow("beside a mark") << CaptureTool::pointer << QPoint(300, 250) << Qt::CrossCursor;
        QTest::newRow("edge with another tool")
            << CaptureTool::rectangle << QPoint(103, 200) << Qt::CrossCursor;
    }

    void cursorShowsWhatADragDoes()
    {
        QFETCH(CaptureTool, tool);
        QFETCH(QPoint, at);
        QFETCH(Qt::CursorShape, shape);
        drag(m_view.get(), {100, 50}, {500, 350});
        // The mark is drawn for every row, so all rows look at the same scene and differ only in
        // tool and position. It must be drawn before the row's tool is set.
        m_view->setTool(CaptureTool::rectangle);
        drag(m_view.get(), {150, 120}, {250, 180});
        QCOMPARE(m_view->marks().size(), 1);
        m_view->setTool(tool);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), m_view->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &move);
        QCOMPARE(m_view->cursor().shape(), shape);
    }

    // While an edge is dragged its cursor stays, wherever the pointer goes.
    void resizeKeepsItsCursor()
    {
        drag(m_view.get(), {100, 50}, {500, 350});
        // Grips the right edge 3 pixels inside it, within reach of the resize cursor.
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, {497, 200});
        QMouseEvent move(QEvent::MouseMove, QPointF(600, 300), m_view->mapToGlobal(QPointF(600, 300)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &move);
        QCOMPARE(m_view->cursor().shape(), Qt::SizeHorCursor);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, {600, 300});
        // The edge goes to the pointer's x rather than moving by the distance dragged: 600 gives a
        // width of 500, whereas adding the 103 pixels moved would give 503. The vertical movement
        // is ignored.
        QCOMPARE(m_view->selection(), QRectF(100, 50, 500, 300));
        QCOMPARE(m_view->cursor().shape(), Qt::SizeHorCursor);
    }

private:
    // Two clicked points of a polyline, or a text box with a word typed, neither finished.
    void openUnfinishedMark(CaptureTool tool)
    {
        // The caller must have made a selection already. A failing check in here returns from this
        // helper only; the calling test goes on, though it is marked as failed.
        m_view->setTool(tool);
        if (tool == CaptureTool::polyline) {
            QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, {150, 100});
            QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, {350, 200});
            QVERIFY(m_view->annotator().buildingPolyline());
            return;
        }
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, {150, 100});
        QVERIFY(m_view->textEditor());
        // The keys go straight to the editor, so they are typed as text and do not reach the view
        // as tool shortcuts.
        QTest::keyClicks(m_view->textEditor(), u"Hello"_s);
    }

    void exportWith(const QString &action)
    {
        // Any name not listed falls through to Ctrl+C, so a misspelt action would silently test
        // copying.
        CaptureToolbar *toolbar = m_view->toolbar();
        if (action == u"copy button"_s)
            toolbar->copyButton()->click();
        else if (action == u"pin button"_s)
            toolbar->pinButton()->click();
        else if (action == u"save button"_s)
            toolbar->saveButton()->click();
        else if (action == u"Ctrl+D"_s)
            QTest::keyClick(m_view.get(), Qt::Key_D, Qt::ControlModifier);
        else
            QTest::keyClick(m_view.get(), Qt::Key_C, Qt::ControlModifier);
    }

    std::unique_ptr<CaptureView> m_view;
    // One entry for each call of the close callback, holding its argument, so a comparison checks
    // both how often and with what value it was called.
    QList<bool> m_closed;
};

QTEST_MAIN(CaptureViewTest)
#include "tst_captureview.moc"
