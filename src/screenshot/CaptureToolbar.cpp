/*
 * Builds all of the capture toolbar's widgets once, then only changes their state when its owner
 * calls in. Clicks go the other way: they leave as signals, and a tool or swatch button first
 * takes back its own toggle, so which one is on follows from showTool() and
 * refreshStyleControls(). One table of titles fixes the order and tooltips of the tool buttons.
 * Methods that show, hide or relabel parts end with adjustSize(), while the position is set in
 * placeBeside() alone. Icon colours are fixed at construction, but the background looks up the
 * appearance at each paint.
 */
#include "CaptureToolbar.h"

#include "CaptureGeometry.h"
#include "CaptureIcons.h"
#include "CaptureMarkStyle.h"
#include "CaptureSegments.h"
#include "CaptureTextStatus.h"
#include "DragButton.h"
#include "GVAccessibilityDisplay.h"
#include "GVAppearance.h"
#include "GVTheme.h"
#include "KeyTitle.h"
#include "Language.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

struct ToolTitle
{
    CaptureTool tool;
    QString english;
    QString chinese;
};

// The single source for toolOrder() and the tool buttons: a new row adds a button, and moving a
// row moves it. The letters in brackets are only text here; this toolbar binds no keys to them.
const QList<ToolTitle> &toolTitles()
{
    static const QList<ToolTitle> titles{
        {CaptureTool::select, u"Adjust Selection (V)"_s, u"调整选区 (V)"_s},
        {CaptureTool::pointer, u"Select and Move Annotation (S)"_s, u"选择并移动标记 (S)"_s},
        {CaptureTool::rectangle, u"Rectangle (R)"_s, u"矩形 (R)"_s},
        {CaptureTool::ellipse, u"Ellipse (O)"_s, u"椭圆 (O)"_s},
        {CaptureTool::arrow, u"Arrow (A)"_s, u"箭头 (A)"_s},
        {CaptureTool::pen, u"Pen (P)"_s, u"画笔 (P)"_s},
        {CaptureTool::polyline, u"Polyline (L)"_s, u"逐点连线 (L)"_s},
        {CaptureTool::mosaic, u"Mosaic (M)"_s, u"马赛克 (M)"_s},
        {CaptureTool::redact, u"Redact (B)"_s, u"实心遮挡 (B)"_s},
        {CaptureTool::text, u"Add Text (T)"_s, u"添加文字 (T)"_s},
        {CaptureTool::ocr, u"Recognize and Select Text (X)"_s, u"识别并选取文字 (X)"_s},
    };
    return titles;
}

// Near-white or black at 217 of 255, about 85% opacity. The constructor reads it once and the
// icons are made with it.
QColor labelColor(const QWidget *view)
{
    return GVEffectiveAppearance(view) == GVAppearance::Dark ? QColor(255, 255, 255, 217)
                                                             : QColor(0, 0, 0, 217);
}

// The stretch comes first and takes up the spare width, so widgets added to the returned layout
// gather at the right end.
QHBoxLayout *trailingRow(QWidget *row, int spacing)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addStretch(1);
    return layout;
}

} // namespace

// Derived from the title table once, on first use, so the order cannot drift from the buttons.
const QList<CaptureTool> &CaptureToolbar::toolOrder()
{
    static const QList<CaptureTool> order = [] {
        QList<CaptureTool> tools;
        for (const ToolTitle &title : toolTitles())
            tools.append(title.tool);
        return tools;
    }();
    return order;
}

// The build steps create the rows before each is added to the column, and the palette is set
// before any child exists.
CaptureToolbar::CaptureToolbar(QWidget *parent) : QWidget(parent)
{
    // paintEvent() fills only a rounded rectangle, so the corners outside it have to stay
    // see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // The application palette stays light while the desktop alone is dark; the buttons and the
    // segments must match the toolbar they sit on.
    setPalette(GVTheme::paletteForAppearance(GVEffectiveAppearance(this)));
    const QColor label = labelColor(this);

    auto *content = new QVBoxLayout(this);
    content->setContentsMargins(8, 6, 8, 6);
    content->setSpacing(4);

    auto *toolRow = new QWidget(this);
    auto *tools = new QHBoxLayout(toolRow);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(4);
    buildToolRow(tools, label);
    // Right alignment keeps each row at its own width and lines up their right ends when a
    // narrower row shows below.
    content->addWidget(toolRow, 0, Qt::AlignRight);

    buildStyles(label);
    content->addWidget(m_styles, 0, Qt::AlignRight);
    buildOcrControls();
    content->addWidget(m_ocrControls, 0, Qt::AlignRight);

    m_lineHelp = new QLabel(localized(u"Click to Add Points · Double-Click or Return to Finish"_s,
                                      u"逐点单击 · 双击或回车完成"_s),
                            this);
    QFont small = m_lineHelp->font();
    small.setPixelSize(12);
    m_lineHelp->setFont(small);
    content->addWidget(m_lineHelp, 0, Qt::AlignRight);

    // Must stay last: it uses the tool buttons, the style row, the recognition row and the hint
    // label, which all have to exist by now.
    showTool(CaptureTool::select, false);
}

// The button shows no text, so the tip doubles as its accessible name. Without a focus policy, a
// click leaves the keyboard focus where it was.
QToolButton *CaptureToolbar::iconButton(const QIcon &icon, const QString &tip)
{
    auto *button = new QToolButton(this);
    button->setIcon(icon);
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Fills the top row from left to right: the tools in table order, then the action buttons. Tools
// only report a choice; the actions forward their clicks straight to the toolbar's signals.
void CaptureToolbar::buildToolRow(QHBoxLayout *row, const QColor &label)
{
    for (const ToolTitle &title : toolTitles()) {
        QToolButton *button =
            iconButton(captureToolIcon(title.tool, label), localized(title.english, title.chinese));
        button->setCheckable(true);
        button->setProperty("tag", static_cast<int>(title.tool));
        // A checkable button has already toggled when clicked() arrives. Picking an inactive tool
        // turns it on, the handler turns it off again, and showTool() turns it on once the choice
        // is accepted. setChecked() does not emit clicked(), so the handler cannot call itself.
        connect(button, &QToolButton::clicked, this, [this, tool = title.tool] {
            // A click on the active tool must not switch it off; the canvas decides the state.
            toolButton(tool)->setChecked(!toolButton(tool)->isChecked());
            Q_EMIT toolChosen(tool);
        });
        m_toolButtons.insert(title.tool, button);
        row->addWidget(button);
    }
    // Undo, redo and cancel are kept in no member, because nothing here changes them after they
    // are built.
    QToolButton *undo =
        iconButton(captureIcon(CaptureIcon::Undo, label),
                   localized(u"Undo (%1)"_s, u"撤销 (%1)"_s).arg(keyTitle(KeyTitleModifier::Ctrl, u"Z"_s)));
    connect(undo, &QToolButton::clicked, this, &CaptureToolbar::undoRequested);
    QToolButton *redo =
        iconButton(captureIcon(CaptureIcon::Redo, label),
                   localized(u"Redo (%1)"_s, u"重做 (%1)"_s)
                       .arg(keyTitle(KeyTitleModifier::Ctrl | KeyTitleModifier::Shift, u"Z"_s)));
    connect(redo, &QToolButton::clicked, this, &CaptureToolbar::redoRequested);
    m_saveButton = iconButton(captureIcon(CaptureIcon::Save, label), localized(u"Save PNG"_s, u"保存 PNG"_s));
    connect(m_saveButton, &QToolButton::clicked, this, &CaptureToolbar::saveRequested);
    m_pinButton = iconButton(
        captureIcon(CaptureIcon::Pin, label),
        localized(u"Pin to Screen (%1)"_s, u"贴到屏幕 (%1)"_s).arg(keyTitle(KeyTitleModifier::Ctrl, u"D"_s)));
    connect(m_pinButton, &QToolButton::clicked, this, &CaptureToolbar::pinRequested);

    // This button reports the start of a drag rather than a click. It is not made by iconButton(),
    // so icon size, flat look and names are set here, with a tip that explains the gesture and a
    // shorter accessible name.
    m_dragButton = new DragButton(this);
    m_dragButton->setIcon(captureIcon(CaptureIcon::Drag, label));
    m_dragButton->setIconSize(QSize(18, 18));
    m_dragButton->setAutoRaise(true);
    m_dragButton->setToolTip(
        localized(u"Drag to a chat window or the desktop"_s, u"按住拖到聊天窗口或桌面"_s));
    m_dragButton->setAccessibleName(localized(u"Drag PNG Out"_s, u"拖出 PNG"_s));
    connect(m_dragButton, &DragButton::dragStarted, this, &CaptureToolbar::dragRequested);

    m_copyButton = new QPushButton(localized(u"Copy Image"_s, u"复制图片"_s), this);
    m_copyButton->setFocusPolicy(Qt::NoFocus);
    connect(m_copyButton, &QPushButton::clicked, this, &CaptureToolbar::copyRequested);
    QToolButton *cancel =
        iconButton(captureIcon(CaptureIcon::Cancel, label), localized(u"Cancel (Esc)"_s, u"取消 (Esc)"_s));
    connect(cancel, &QToolButton::clicked, this, &CaptureToolbar::cancelRequested);

    // The list sets the order on screen. The casts give all entries one type, which the braced
    // list needs to be looped over.
    for (QWidget *button :
         {static_cast<QWidget *>(undo), static_cast<QWidget *>(redo), static_cast<QWidget *>(m_saveButton),
          static_cast<QWidget *>(m_pinButton), static_cast<QWidget *>(m_dragButton),
          static_cast<QWidget *>(m_copyButton), static_cast<QWidget *>(cancel)})
        row->addWidget(button);
}

// The row holds the swatches followed by three segment pickers. Which pickers show depends on the
// tool and is decided in refreshStyleControls(), while showTool() shows or hides the row as a
// whole.
void CaptureToolbar::buildStyles(const QColor &label)
{
    m_styles = new QWidget(this);
    QHBoxLayout *row = trailingRow(m_styles, 5);
    const QList<QColor> colors = capturePalette();
    const QStringList names = capturePaletteNames();
    // The index ties colour, name, button and colorChosen() together, so the name list needs at
    // least as many entries as the palette.
    for (int i = 0; i < colors.size(); ++i) {
        QToolButton *button = iconButton(captureSwatchIcon(colors.at(i), label), names.at(i));
        button->setIconSize(QSize(26, 17));
        button->setCheckable(true);
        button->setChecked(i == 0);
        button->setProperty("tag", i);
        // As with the tools, the click's own toggle is reversed, so clicking the active swatch
        // leaves it on and a new one lights up only through refreshStyleControls().
        connect(button, &QToolButton::clicked, this, [this, button, i] {
            // The canvas decides which swatch is on.
            button->setChecked(!button->isChecked());
            Q_EMIT colorChosen(i);
        });
        m_colorButtons.append(button);
        row->addWidget(button);
    }
    // The size labels depend on text mode, so they are left out here and set by
    // refreshStyleControls(). The middle segment is the starting choice.
    m_sizePicker = new CaptureSegments(3, m_styles);
    m_sizePicker->setSelectedSegment(1);
    connect(m_sizePicker, &CaptureSegments::chosen, this, &CaptureToolbar::sizeChosen);
    m_linePicker = new CaptureSegments(2, m_styles);
    // The labels must follow the enum's numeric order, because refreshStyleControls() casts the
    // line style straight to a segment index. The arrow shapes below rely on the same rule.
    m_linePicker->setLabels(
        {lineStyleLabel(CaptureLineStyle::solid), lineStyleLabel(CaptureLineStyle::dashed)});
    m_linePicker->setToolTip(localized(u"Line Style"_s, u"线段样式"_s));
    m_linePicker->setAccessibleName(m_linePicker->toolTip());
    m_linePicker->setSelectedSegment(0);
    connect(m_linePicker, &CaptureSegments::chosen, this, &CaptureToolbar::lineStyleChosen);
    m_arrowPicker = new CaptureSegments(2, m_styles);
    m_arrowPicker->setLabels(
        {arrowShapeLabel(CaptureArrowShape::uniform), arrowShapeLabel(CaptureArrowShape::tapered)});
    m_arrowPicker->setToolTip(localized(u"Arrow Style"_s, u"箭头样式"_s));
    m_arrowPicker->setAccessibleName(m_arrowPicker->toolTip());
    m_arrowPicker->setSelectedSegment(1);
    connect(m_arrowPicker, &CaptureSegments::chosen, this, &CaptureToolbar::arrowShapeChosen);
    row->addWidget(m_sizePicker);
    row->addWidget(m_linePicker);
    row->addWidget(m_arrowPicker);
}

void CaptureToolbar::buildOcrControls()
{
    m_ocrControls = new QWidget(this);
    QHBoxLayout *row = trailingRow(m_ocrControls, 8);
    m_ocrStatus = new QLabel(m_ocrControls);
    QFont small = m_ocrStatus->font();
    small.setPixelSize(12);
    m_ocrStatus->setFont(small);
    m_copyTextButton = new QPushButton(copyTextTitle(), m_ocrControls);
    m_copyTextButton->setFocusPolicy(Qt::NoFocus);
    // Stays off until showTextStatus() says there is text to copy.
    m_copyTextButton->setEnabled(false);
    connect(m_copyTextButton, &QPushButton::clicked, this, &CaptureToolbar::copyTextRequested);
    row->addWidget(m_ocrStatus);
    row->addWidget(m_copyTextButton);
}

// Visibility is settled before adjustSize(), since hidden rows take no space in the layout and the
// toolbar shrinks or grows to fit the rest.
void CaptureToolbar::showTool(CaptureTool tool, bool editorOpen)
{
    // Visits every button, so the previous tool goes off as the new one goes on. Checking from
    // code emits no clicked(), so no toolChosen() goes back to the owner.
    for (auto it = m_toolButtons.cbegin(); it != m_toolButtons.cend(); ++it)
        it.value()->setChecked(it.key() == tool);
    m_styles->setVisible(showsStyleRow(tool, editorOpen));
    m_ocrControls->setVisible(tool == CaptureTool::ocr);
    m_lineHelp->setVisible(tool == CaptureTool::polyline);
    adjustSize();
}

// Brings the whole style row in line with `style`. Nothing is remembered from the last call, so
// the caller passes a complete set of values each time.
void CaptureToolbar::refreshStyleControls(const Style &style)
{
    // The buttons were built from this same palette, so the indices match. A colour outside the
    // palette leaves every swatch off.
    const QList<QColor> colors = capturePalette();
    for (int i = 0; i < m_colorButtons.size(); ++i)
        m_colorButtons.at(i)->setChecked(colors.at(i) == style.color);
    m_sizePicker->setLabels(sizeLabels(style.textMode));
    // Looks for an exact match and falls back to the middle segment. If the widths were 2, 4 and
    // 8, a size of 8 would give segment 2, while 5 is not found (-1) and gives 1.
    const qsizetype segment = displayedWidths(style.textMode).indexOf(style.size);
    m_sizePicker->setSelectedSegment(segment < 0 ? 1 : static_cast<int>(segment));
    m_sizePicker->setVisible(showsSizePicker(style.tool));
    m_linePicker->setVisible(showsLinePicker(style.tool));
    m_linePicker->setSelectedSegment(static_cast<int>(style.lineStyle));
    m_arrowPicker->setVisible(showsArrowPicker(style.tool));
    m_arrowPicker->setSelectedSegment(static_cast<int>(style.arrowShape));
    adjustSize();
}

// A new status text changes the row's width, hence the resize. The top left corner stays where it
// is until the next placeBeside().
void CaptureToolbar::showTextStatus(const QString &status, bool canCopy)
{
    m_ocrStatus->setText(status);
    m_copyTextButton->setEnabled(canCopy);
    adjustSize();
}

// Tools, undo, redo, drag and cancel are not touched, so cancelling stays possible in the
// meantime.
void CaptureToolbar::setExportEnabled(bool enabled)
{
    m_copyButton->setEnabled(enabled);
    m_saveButton->setEnabled(enabled);
    m_pinButton->setEnabled(enabled);
}

bool CaptureToolbar::placeBeside(const QRectF &selection, const QSize &canvasSize)
{
    // The size has to be current before toolbarOrigin() uses it, because visible rows and labels
    // may have changed since the last placement.
    adjustSize();
    const QSize size = sizeHint();
    const QRect frame(toolbarOrigin(selection, size, canvasSize).toPoint(), size);
    // Skips the move when nothing changed, which spares needless layout and repaint work on
    // repeated calls.
    if (geometry() != frame)
        setGeometry(frame);
    // Tests the toolbar's own hidden state, not whether its parent is on screen. An already shown
    // toolbar is only moved, so the fade does not restart while the selection changes.
    if (!isHidden())
        return false;
    show();
    // Puts the toolbar above its sibling widgets, which could otherwise cover it.
    raise();
    if (!GVAccessibilityDisplay::shared().reduceMotion())
        fadeIn();
    return true;
}

void CaptureToolbar::fadeIn()
{
    // The fade is drawn through an effect only while it runs; afterwards the toolbar paints directly.
    auto *fade = new QGraphicsOpacityEffect(this);
    // Set before the animation starts, so the first paint is already at 0.76 and does not flash at
    // full strength.
    fade->setOpacity(0.76);
    // The widget takes ownership of the effect and deletes the one it replaces. The animation is a
    // child of the effect, so both go together.
    setGraphicsEffect(fade);
    auto *animation = new QPropertyAnimation(fade, "opacity", fade);
    animation->setDuration(130);
    animation->setStartValue(0.76);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // Removes the effect only if it is still the current one, so a finished fade cannot take away
    // one installed later.
    connect(animation, &QPropertyAnimation::finished, this, [this, fade] {
        if (graphicsEffect() == fade)
            setGraphicsEffect(nullptr);
    });
    animation->start();
}

void CaptureToolbar::paintEvent(QPaintEvent *)
{
    const bool dark = GVEffectiveAppearance(this) == GVAppearance::Dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(dark ? QColor(255, 255, 255, 38) : QColor(0, 0, 0, 30), 1));
    painter.setBrush(dark ? QColor(44, 44, 46, 245) : QColor(246, 246, 246, 245));
    // A 1 wide pen is centred on its path, so the half pixel inset puts it on whole pixels: at 100
    // wide the path runs from 0.5 to 99.5 and the stroke fills exactly the first and last pixel
    // columns.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

} // namespace gorvina
