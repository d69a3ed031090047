#include "CaptureView.h"

#include "CaptureDragFolders.h"
#include "CaptureGeometry.h"
#include "CaptureKeys.h"
#include "CaptureSegments.h"
#include "CaptureToolbar.h"
#include "DragButton.h"
#include "GVAccessibilityDisplay.h"
#include "GVAppearance.h"
#include "KeyInput.h"
#include "Language.h"
#include "Pasteboard.h"
#include "ScreenshotUsage.h"
#include "SystemBeep.h"

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLoggingCategory>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSaveFile>
#include <QThreadPool>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace gorvina {

Q_LOGGING_CATEGORY(lcCaptureView, "gorvina.capture.view", QtWarningMsg)

namespace {

const QColor kSystemBlue(0, 122, 255);

QPointF clampedTo(const QPointF &p, const QRectF &r)
{
    return {std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom())};
}

} // namespace

CaptureView::CaptureView(const QImage &screenshot, const QList<QRectF> &windowSuggestions, QWidget *parent)
    : QWidget(parent), m_screenshot(screenshot), m_windowSuggestions(windowSuggestions),
      m_annotationColor(CaptureToolbar::palette().constFirst())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);

    m_toolbar = new CaptureToolbar(this);
    m_toolbar->hide();
    m_toolbar->setCursor(Qt::ArrowCursor);
    connect(m_toolbar, &CaptureToolbar::toolChosen, this, &CaptureView::setTool);
    connect(m_toolbar, &CaptureToolbar::colorChosen, this, &CaptureView::chooseColor);
    connect(m_toolbar, &CaptureToolbar::sizeChosen, this, &CaptureView::chooseSize);
    connect(m_toolbar, &CaptureToolbar::lineStyleChosen, this, [this](int segment) {
        if (segment == 0 || segment == 1)
            m_lineStyle = static_cast<CaptureLineStyle>(segment);
    });
    connect(m_toolbar, &CaptureToolbar::arrowShapeChosen, this, [this](int segment) {
        if (segment == 0 || segment == 1)
            m_arrowShape = static_cast<CaptureArrowShape>(segment);
    });
    connect(m_toolbar, &CaptureToolbar::saveRequested, this, &CaptureView::save);
    connect(m_toolbar, &CaptureToolbar::pinRequested, this, &CaptureView::pinImage);
    connect(m_toolbar, &CaptureToolbar::dragRequested, this, &CaptureView::startDrag);
    connect(m_toolbar, &CaptureToolbar::copyRequested, this, &CaptureView::copyImage);
    connect(m_toolbar, &CaptureToolbar::cancelRequested, this, &CaptureView::cancelCapture);
    setTool(CaptureTool::select);
}

CaptureView::~CaptureView() = default;

bool CaptureView::isDark() const
{
    return GVEffectiveAppearance(this) == GVAppearance::Dark;
}

void CaptureView::setSelection(const QRectF &selection)
{
    m_gesture.setSelection(selection);
    m_suggestedWindow.reset();
    updateToolbar();
    update();
}

void CaptureView::setTool(CaptureTool tool)
{
    if (m_encodingPNG)
        return;
    if (tool != CaptureTool::select && (m_toolbar->isHidden() || m_gesture.inProgress()))
        return;
    m_tool = tool;
    m_toolbar->showTool(tool, false);
    refreshStyleControls();
    updateToolbar();
    update();
}

void CaptureView::refreshStyleControls()
{
    const bool textMode = m_tool == CaptureTool::text;
    m_toolbar->refreshStyleControls({m_tool, textMode,
                                     m_tool == CaptureTool::redact ? m_maskColor : m_annotationColor,
                                     textMode ? m_textWidth : m_annotationWidth, m_lineStyle, m_arrowShape});
}

void CaptureView::chooseColor(const QColor &color)
{
    if (m_tool == CaptureTool::redact)
        m_maskColor = color;
    else
        m_annotationColor = color;
    refreshStyleControls();
}

void CaptureView::chooseSize(int segment)
{
    const bool textMode = m_tool == CaptureTool::text;
    const QList<qreal> widths = CaptureToolbar::displayedWidths(textMode);
    if (segment < 0 || segment >= widths.size())
        return;
    (textMode ? m_textWidth : m_annotationWidth) = widths.at(segment);
}

void CaptureView::cancelCapture()
{
    if (onClose)
        onClose(true);
}

void CaptureView::updateWindowSuggestion(const QPointF &point)
{
    const std::optional<QRectF> suggestion = m_gesture.selection().isEmpty() && !m_gesture.inProgress()
                                                 ? windowSuggestionAt(m_windowSuggestions, point)
                                                 : std::nullopt;
    if (suggestion == m_suggestedWindow)
        return;
    m_suggestedWindow = suggestion;
    update();
}

void CaptureView::updateToolbar()
{
    const QRectF s = m_gesture.selection();
    if (s.width() < 2 || s.height() < 2 || m_gesture.inProgress()) {
        m_toolbar->hide();
        return;
    }
    m_toolbar->adjustSize();
    const QSize size = m_toolbar->sizeHint();
    const QPointF origin = toolbarOrigin(s, size, this->size());
    const QRect frame(origin.toPoint(), size);
    if (m_toolbar->geometry() != frame)
        m_toolbar->setGeometry(frame);
    if (!m_toolbar->isHidden())
        return;
    m_toolbar->show();
    m_toolbar->raise();
    const QPoint drag = m_toolbar->dragButton()->mapToGlobal(m_toolbar->dragButton()->rect().center());
    qCInfo(lcCaptureView, "toolbar shown, drag button at %d,%d", drag.x(), drag.y());
    if (GVAccessibilityDisplay::shared().reduceMotion())
        return;
    // The fade is drawn through an effect only while it runs; afterwards the toolbar paints directly.
    auto *fade = new QGraphicsOpacityEffect(m_toolbar);
    fade->setOpacity(0.76);
    m_toolbar->setGraphicsEffect(fade);
    auto *animation = new QPropertyAnimation(fade, "opacity", fade);
    animation->setDuration(130);
    animation->setStartValue(0.76);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QPropertyAnimation::finished, m_toolbar, [toolbar = m_toolbar, fade] {
        if (toolbar->graphicsEffect() == fade)
            toolbar->setGraphicsEffect(nullptr);
    });
    animation->start();
}

const QImage &CaptureView::dimmedScreenshot() const
{
    const bool dark = isDark();
    if (m_dimmed.isNull() || m_dimmedDark != dark) {
        // Darkened once per appearance, so a redraw only copies pixels instead of blending them.
        m_dimmed = m_screenshot.convertToFormat(QImage::Format_RGB32);
        QPainter painter(&m_dimmed);
        painter.fillRect(m_dimmed.rect(), QColor::fromRgbF(0, 0, 0, dark ? 0.52f : 0.36f));
        m_dimmedDark = dark;
    }
    return m_dimmed;
}

void CaptureView::drawMarkLayer(QPainter &painter) const
{
    if (markDrawer && !m_marks.isEmpty())
        markDrawer(painter, m_marks);
}

void CaptureView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    const QRectF s = m_gesture.selection();
    const std::optional<QRectF> hole = !s.isEmpty() ? std::optional(s) : m_suggestedWindow;
    const QRect dirty = event->rect();
    painter.drawImage(bounds, dimmedScreenshot());
    if (hole && hole->intersects(dirty)) {
        const qreal sx = m_screenshot.width() / bounds.width();
        const qreal sy = m_screenshot.height() / bounds.height();
        const QRectF source(hole->x() * sx, hole->y() * sy, hole->width() * sx, hole->height() * sy);
        painter.drawImage(*hole, m_screenshot, source);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (!s.isEmpty()) {
        painter.save();
        painter.setClipRect(s);
        drawMarkLayer(painter);
        painter.restore();
        drawSelection(painter);
        return;
    }
    if (m_gesture.inProgress())
        return;
    if (!m_suggestedWindow) {
        drawBadge(painter,
                  localized(u"Drag to Select an Area · Esc to Cancel"_s, u"拖动框选截图区域  ·  Esc 取消"_s),
                  {bounds.center().x(), bounds.height() * 0.24});
        return;
    }
    const QRectF window = *m_suggestedWindow;
    painter.setPen(QPen(kSystemBlue, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(window.adjusted(1, 1, -1, -1));
    drawBadge(painter,
              localized(u"Click to Capture Window · Drag to Select an Area"_s,
                        u"点击截取此窗口 · 拖动可手动框选"_s),
              {window.center().x(), std::max(window.top() + 19, 16.0)});
}

void CaptureView::drawSelection(QPainter &painter) const
{
    const QRectF s = m_gesture.selection();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.42f), 3));
    painter.drawRect(s);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.95f), 1));
    painter.drawRect(s);
    if (!m_gesture.inProgress()) {
        if (m_tool != CaptureTool::select || std::min(s.width(), s.height()) < 14)
            return;
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.95f), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        constexpr qreal leg = 9;
        for (const QPointF corner : {s.bottomRight(), s.topRight(), s.bottomLeft(), s.topLeft()}) {
            const qreal dx = corner.x() == s.left() ? leg : -leg;
            const qreal dy = corner.y() == s.top() ? leg : -leg;
            painter.drawPolyline(QPolygonF{corner + QPointF(dx, 0), corner, corner + QPointF(0, dy)});
        }
        return;
    }
    drawBadge(painter, selectionSizeText(s, m_screenshot.size(), size()), sizeBadgeCentre(s, height()));
}

void CaptureView::drawBadge(QPainter &painter, const QString &text, const QPointF &centre) const
{
    const bool dark = isDark();
    QFont font = this->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    font.setStyleHint(QFont::SansSerif);
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    const QRectF badge = badgeRect(textSize.width(), centre, width());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgbF(dark ? 1 : 0, dark ? 1 : 0, dark ? 1 : 0, 0.15f), 1));
    const float fill = dark ? 0.12f : 1.0f;
    painter.setBrush(QColor::fromRgbF(fill, fill, fill, 0.94f));
    painter.drawRoundedRect(badge, 13, 13);
    painter.setFont(font);
    painter.setPen(dark ? Qt::white : Qt::black);
    painter.drawText(QRectF(badge.center() - QPointF(textSize.width() / 2, textSize.height() / 2), textSize),
                     Qt::AlignCenter, text);
    painter.restore();
}

void CaptureView::mousePressEvent(QMouseEvent *event)
{
    if (m_encodingPNG || event->button() != Qt::LeftButton)
        return;
    const QPointF p = clampedTo(event->position(), rect());
    if (m_tool != CaptureTool::select)
        return;
    if (m_gesture.press(p, m_windowSuggestions) == SelectionGesture::Press::NewSelection)
        m_marks.clear();
    m_suggestedWindow.reset();
    updateToolbar();
    update();
}

void CaptureView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        updateWindowSuggestion(event->position());
        return;
    }
    if (m_gesture.drag(event->position(), size()))
        update();
}

void CaptureView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_gesture.inProgress())
        return;
    m_gesture.release();
    updateToolbar();
    update();
}

void CaptureView::leaveEvent(QEvent *)
{
    if (m_suggestedWindow) {
        m_suggestedWindow.reset();
        update();
    }
}

void CaptureView::resizeEvent(QResizeEvent *)
{
    updateToolbar();
}

bool CaptureView::event(QEvent *event)
{
    // Tab and Backtab would otherwise move the focus into the toolbar instead of reaching the canvas.
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QWidget::event(event);
}

void CaptureView::keyPressEvent(QKeyEvent *event)
{
    const CaptureKeyCommand command = captureKeyCommand(KeyInput::fromEvent(*event), false);
    switch (command.kind) {
    case CaptureKeyCommand::Confirm:
    case CaptureKeyCommand::Copy:
        copyImage();
        break;
    case CaptureKeyCommand::Cancel:
        cancelCapture();
        break;
    case CaptureKeyCommand::ChooseTool:
        setTool(command.tool);
        break;
    case CaptureKeyCommand::Pin:
        pinImage();
        break;
    case CaptureKeyCommand::Undo:
    case CaptureKeyCommand::Redo:
    case CaptureKeyCommand::SelectAllText:
    case CaptureKeyCommand::None:
        event->ignore();
        return;
    }
    event->accept();
}

std::optional<RenderedSelection> CaptureView::renderedSelection() const
{
    if (m_gesture.inProgress())
        return std::nullopt;
    std::function<void(QPainter &)> marks;
    if (markDrawer && !m_marks.isEmpty())
        marks = [this](QPainter &painter) { drawMarkLayer(painter); };
    return renderSelection(m_screenshot, m_gesture.selection(), size(), marks);
}

bool CaptureView::prepareExport()
{
    return !beginExport || beginExport();
}

void CaptureView::exportPNG(const std::function<void(const QByteArray &)> &completion)
{
    if (m_encodingPNG || !prepareExport())
        return;
    const std::optional<RenderedSelection> rendered = renderedSelection();
    if (!rendered) {
        if (endExport)
            endExport();
        systemBeep();
        return;
    }
    m_encodingPNG = true;
    m_toolbar->setExportEnabled(false);
    QPointer<CaptureView> view(this);
    QThreadPool::globalInstance()->start([view, completion, image = rendered->image] {
        const QByteArray png = encodePng(image);
        // Checked on the GUI thread: a capture closed meanwhile drops the result.
        QMetaObject::invokeMethod(
            qApp,
            [view, completion, png] {
                if (view)
                    view->encodingFinished(png, completion);
            },
            Qt::QueuedConnection);
    });
}

void CaptureView::encodingFinished(const QByteArray &png,
                                   const std::function<void(const QByteArray &)> &completion)
{
    m_encodingPNG = false;
    m_toolbar->setExportEnabled(true);
    if (endExport)
        endExport();
    if (!window()->isVisible())
        return;
    if (png.isEmpty())
        systemBeep();
    else
        completion(png);
}

void CaptureView::copyImage()
{
    exportPNG([this](const QByteArray &png) { writeToPasteboard(png); });
}

void CaptureView::writeToPasteboard(const QByteArray &png)
{
    auto *content = new QMimeData;
    content->setData(QString::fromLatin1(Pasteboard::PngType), png);
    if (!Pasteboard::general().write(content)) {
        systemBeep();
        return;
    }
    ScreenshotUsage::send(ScreenshotUsage::ImageCopied);
    if (onClose)
        onClose(true);
}

void CaptureView::save()
{
    exportPNG([this](const QByteArray &png) {
        if (onSave)
            onSave(png);
    });
}

void CaptureView::pinImage()
{
    if (m_encodingPNG || !window() || !onPin || !prepareExport())
        return;
    if (const std::optional<RenderedSelection> rendered = renderedSelection()) {
        const QRectF global = rendered->rect.translated(mapToGlobal(QPointF(0, 0)));
        onPin(rendered->image, global);
    } else {
        systemBeep();
    }
    if (endExport)
        endExport();
}

void CaptureView::startDrag()
{
    if (!prepareExport())
        return;
    const auto finish = [this] {
        if (endExport)
            endExport();
    };
    if (m_encodingPNG) {
        systemBeep();
        finish();
        return;
    }
    const std::optional<RenderedSelection> rendered = renderedSelection();
    const QByteArray png = rendered ? encodePng(rendered->image) : QByteArray();
    const std::optional<QString> file =
        png.isEmpty() ? std::nullopt : CaptureDragFolders::shared().write(screenshotName(), png);
    if (!file) {
        systemBeep();
        finish();
        return;
    }
    const QString folder = QFileInfo(*file).absolutePath();
    auto *content = new QMimeData;
    content->setUrls({QUrl::fromLocalFile(*file)});
    QPointer<CaptureView> view(this);
    // Not owned by the canvas: the drop closes the capture at once, but on X11 the receiver asks
    // for the data after the drop, and Qt deletes the drag once that exchange is over.
    auto *drag = new QDrag(&CaptureDragFolders::shared());
    drag->setMimeData(content);
    const QSizeF selectionSize = rendered->rect.size();
    const qreal scale = std::min(1.0, 150 / std::max(selectionSize.width(), selectionSize.height()));
    QPixmap picture =
        QPixmap::fromImage(rendered->image.scaled((selectionSize * scale * devicePixelRatioF()).toSize(),
                                                  Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture.setDevicePixelRatio(devicePixelRatioF());
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(int(selectionSize.width() * scale / 2), int(selectionSize.height() * scale / 2)));
    // The export right is held only until the drag is under way.
    finish();
    if (onDragVisibility)
        onDragVisibility(false);
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    qCInfo(lcCaptureView, "drag out ended with action %d", static_cast<int>(action));
    if (action != Qt::IgnoreAction) {
        ScreenshotUsage::send(ScreenshotUsage::Exported);
        CaptureDragFolders::shared().removeLater(folder);
        if (view && view->onClose)
            view->onClose(false);
        return;
    }
    CaptureDragFolders::shared().remove(folder);
    if (view && view->onDragVisibility)
        view->onDragVisibility(true);
}

} // namespace gorvina
