/*
 * Builds the panel's widgets, positions them, takes dropped files and lets the background drag the
 * window. The constructor creates the widgets through buildViews and keeps them in m_views,
 * without positions. relayout then gathers their size hints and hidden flags, has
 * computePanelLayout work out the frames and applies them. In this code only a resize triggers it,
 * so showing or hiding a widget does not by itself move the others. Drags pass acceptsDrag on
 * entering, moving and dropping, and only then does m_fileDropHandler get the data.
 */
#include "PanelRootView.h"

#include "AccessibilityBanner.h"
#include "ClickTableView.h"
#include "GVSearchField.h"
#include "HistorySaveNotice.h"
#include "KeyTitle.h"
#include "Language.h"
#include "PanelFonts.h"
#include "PanelGeometry.h"
#include "PanelResources.h"
#include "SegmentedControl.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QFont &font,
                  Qt::Alignment alignment, bool secondary)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(alignment);
    // A palette role instead of a fixed colour, so secondary text follows the palette when it
    // changes.
    if (secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &title)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setFont(panelFont(11));
    // Clicking a button leaves the keyboard focus where it was, for instance in the search field.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPixmap brandPixmap()
{
    // Has to come before the path below is opened, as the bundled icon can't be found until its
    // resources are registered.
    ensurePanelResources();
    const QPixmap bundled = QIcon(u":/panel/AppIcon.svg"_s).pixmap(22, 22);
    // If the bundled icon can't be rendered the pixmap is null, and the application's window icon
    // stands in.
    return bundled.isNull() ? QApplication::windowIcon().pixmap(22, 22) : bundled;
}

} // namespace

PanelRootView::PanelRootView(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"root"_s);
    setAcceptDrops(true);
    buildViews();
}

// Each widget gets this view or itemActions as its parent, so Qt deletes them and the pointers in
// m_views own nothing.
void PanelRootView::buildViews()
{
    PanelViews &v = m_views;
    v.brandIcon = new QLabel(this);
    v.brandIcon->setObjectName(u"brandIcon"_s);
    v.brandIcon->setPixmap(brandPixmap());
    v.brandIcon->setScaledContents(true);

    v.titleLabel =
        makeLabel(this, u"title"_s, u"Gorvina"_s, panelFont(18, QFont::DemiBold), Qt::AlignLeft, false);
    v.countLabel = makeLabel(this, u"count"_s, u"0"_s, panelFont(12, QFont::Medium), Qt::AlignCenter, true);

    v.sections =
        new SegmentedControl({localized(u"History"_s, u"历史"_s), localized(u"Phrases"_s, u"常用语"_s),
                              localized(u"File Shelf"_s, u"文件暂存"_s)},
                             this);
    v.sections->setObjectName(u"sections"_s);
    v.sections->setToolTip(localized(u"← → Switch Sections"_s, u"← → 切换分区"_s));
    v.sections->setAccessibleName(localized(u"Clipboard Sections"_s, u"剪贴板分区"_s));

    // Set up by hand because its font is larger and bolder than makeButton's; the focus policy has
    // to be repeated for that reason.
    v.toolsButton = new QPushButton(localized(u"JSON / Text"_s, u"JSON / 文本"_s), this);
    v.toolsButton->setObjectName(u"toolsButton"_s);
    v.toolsButton->setFont(panelFont(12, QFont::DemiBold));
    v.toolsButton->setFocusPolicy(Qt::NoFocus);
    v.toolsButton->setToolTip(localized(u"Open JSON & Text Tools"_s, u"打开 JSON 与文本工具"_s));

    v.shortcutLabel =
        makeLabel(this, u"shortcut"_s, keyTitle(KeyTitleModifier::Ctrl | KeyTitleModifier::Alt, u"C"_s),
                  panelFont(11, QFont::Medium), Qt::AlignRight | Qt::AlignVCenter, true);
    // Hidden from the start, yet relayout still measures and places it.
    v.shortcutLabel->hide();

    v.addPhraseButton = makeButton(this, u"addPhraseButton"_s, localized(u"New Phrase"_s, u"新建常用语"_s));
    v.actionsButton = makeButton(this, u"actionsButton"_s, localized(u"Actions ▾"_s, u"操作 ▾"_s));
    // Shared by the tooltips of the Actions and More buttons, since the same menu opens from
    // whichever of them is in use.
    const QString actionsKey = keyTitle(KeyTitleModifier::Alt, NamedKey::Return);
    v.actionsButton->setToolTip(
        localized(u"%1 Actions for Selected Item"_s, u"%1 打开选中条目的操作"_s).arg(actionsKey));
    v.actionsButton->setAccessibleName(localized(u"Selected Item Actions"_s, u"选中条目的操作"_s));
    v.closeShelfButton = makeButton(this, u"closeShelfButton"_s, localized(u"Close"_s, u"关闭"_s));
    v.closeShelfButton->setAccessibleName(localized(u"Close File Shelf"_s, u"关闭文件暂存"_s));
    v.closeShelfButton->hide();

    // One container for the four buttons, so hiding it hides them together, and actionMenuAnchor
    // reads that flag. Its own frame comes from relayout, while the inner layout divides the space
    // among the buttons.
    v.itemActions = new QWidget(this);
    v.itemActions->setObjectName(u"itemActions"_s);
    auto *stack = new QHBoxLayout(v.itemActions);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    // Created without a title because showKeyedAction sets both the text and the tooltip.
    v.pasteButton = makeButton(v.itemActions, u"pasteButton"_s, QString());
    showKeyedAction(v.pasteButton, localized(u"Paste"_s, u"粘贴"_s), keyTitle(NamedKey::Return));
    v.plainPasteButton = makeButton(v.itemActions, u"plainPasteButton"_s, QString());
    showKeyedAction(v.plainPasteButton, localized(u"Plain Text"_s, u"去格式粘贴"_s),
                    keyTitle(KeyTitleModifier::Shift, NamedKey::Return));
    // Only a starting title; updateActionButtons replaces it to suit the selected item.
    v.saveButton = makeButton(v.itemActions, u"saveButton"_s, QString());
    showKeyedAction(v.saveButton, localized(u"Save Phrase"_s, u"存为常用语"_s),
                    keyTitle(KeyTitleModifier::Super, NamedKey::Return));
    v.secondaryButton = makeButton(v.itemActions, u"secondaryButton"_s, localized(u"More ▾"_s, u"更多 ▾"_s));
    v.secondaryButton->setToolTip(localized(u"%1 More Actions"_s, u"%1 打开更多操作"_s).arg(actionsKey));
    for (QPushButton *button : {v.pasteButton, v.plainPasteButton, v.saveButton, v.secondaryButton}) {
        // Equal widths whatever the titles.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // With size hints ignored and equal stretch, the width left after the gaps is split
        // evenly: 344 pixels less three gaps of 8 leaves 80 for each button.
        stack->addWidget(button, 1);
    }

    v.searchField = new GVSearchField(this);
    v.searchField->setObjectName(u"searchField"_s);
    v.searchField->setFont(panelFont(13));
    // Dropped files go to the shelf, not into the search text.
    v.searchField->setAcceptDrops(false);

    v.banner = new AccessibilityBanner(this);
    v.saveNotice = new HistorySaveNotice(this);

    v.table = new ClickTableView(this);
    // With drops refused here, a drag over the list is offered to this view instead, which has
    // accepted drops since the constructor.
    v.table->setAcceptDrops(false);

    // Created after the table, so it is stacked above it wherever their frames overlap.
    v.emptyLabel =
        makeLabel(this, u"emptyLabel"_s, localized(u"No Clipboard Items Yet"_s, u"还没有复制内容"_s),
                  panelFont(13), Qt::AlignCenter, true);
    v.emptyLabel->setWordWrap(true);
    v.emptyLabel->hide();

    // The section's key hints, set with the section.
    v.footer = makeLabel(this, u"footer"_s, QString(), panelFont(11), Qt::AlignCenter, true);
}

// Tests isHidden rather than isVisible: children of a window not yet shown are invisible but not
// hidden, so the layout also comes out right before the panel first appears.
void PanelRootView::relayout()
{
    const PanelViews &v = m_views;
    PanelLayoutInput in;
    in.bounds = size();
    in.titleSize = v.titleLabel->sizeHint();
    in.sectionsSize = v.sections->sizeHint();
    in.shortcutSize = v.shortcutLabel->sizeHint();
    // The position in this array links each button to its entry in the layout's input and result,
    // so the order has to agree with what computePanelLayout expects.
    const std::array<QPushButton *, 3> secondRow = {v.closeShelfButton, v.addPhraseButton, v.actionsButton};
    for (size_t i = 0; i < secondRow.size(); ++i)
        in.secondRow[i] = {!secondRow[i]->isHidden(), double(secondRow[i]->sizeHint().width())};
    in.bannerShown = !v.banner->isHidden();
    in.saveNoticeShown = !v.saveNotice->isHidden();
    in.itemActionsShown = !v.itemActions->isHidden();

    const PanelLayoutFrames f = computePanelLayout(in);
    // Rounds outwards to whole pixels so nothing is cut off: a frame from 10.4 to 30.6 becomes one
    // from 10 to 31, 21 pixels wide.
    const auto place = [](QWidget *w, const QRectF &frame) { w->setGeometry(frame.toAlignedRect()); };
    place(v.brandIcon, f.brandIcon);
    place(v.titleLabel, f.title);
    place(v.countLabel, f.count);
    place(v.sections, f.sections);
    place(v.shortcutLabel, f.shortcut);
    place(v.toolsButton, f.tools);
    for (size_t i = 0; i < secondRow.size(); ++i) {
        // A hidden button keeps its old geometry, so it needs another relayout once it is shown.
        if (!secondRow[i]->isHidden())
            place(secondRow[i], f.secondRow[i]);
    }
    place(v.searchField, f.searchField);
    if (!v.banner->isHidden())
        place(v.banner, f.banner);
    if (!v.saveNotice->isHidden())
        place(v.saveNotice, f.saveNotice);
    place(v.footer, f.footer);
    if (!v.itemActions->isHidden())
        place(v.itemActions, f.itemActions);
    place(v.table, f.scroll);
    place(v.emptyLabel, f.emptyLabel);
    v.emptyLabel->setMaximumWidth(int(f.emptyLabelMaximumWidth));
}

void PanelRootView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Decides for all three drag events: the drag must come from outside this window, allow copying
// and carry at least one local file.
bool PanelRootView::acceptsDrag(const QMimeData *data, Qt::DropActions possible, const QObject *source) const
{
    // Rows dragged out of the shelf must not land on it again.
    const auto *sourceWidget = qobject_cast<const QWidget *>(source);
    // The source is null when the drag comes from another application, and the test is then
    // skipped. It covers everything dragged from this window, not just shelf rows.
    if (sourceWidget && sourceWidget->window() == window())
        return false;
    if (!possible.testFlag(Qt::CopyAction) || !data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    // One local file is enough. A mix of web links and files passes, and the handler receives the
    // whole data, links included.
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl &url) { return url.isLocalFile(); });
}

void PanelRootView::dragEnterEvent(QDragEnterEvent *event)
{
    // Entering must be accepted for Qt to go on sending moves and the drop here, so it runs the
    // same test as a move.
    dragMoveEvent(event);
}

void PanelRootView::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrag(event->mimeData(), event->possibleActions(), event->source())) {
        // Forces a copy even if the source proposes a move, so the source has no cause to remove
        // its files.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PanelRootView::dropEvent(QDropEvent *event)
{
    // The handler runs last, once the drag has passed the test again, and its result decides
    // whether the drop is accepted. With no handler set, every drop is refused.
    if (m_fileDropHandler && acceptsDrag(event->mimeData(), event->possibleActions(), event->source()) &&
        m_fileDropHandler(*event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PanelRootView::mousePressEvent(QMouseEvent *event)
{
    // A press on the background (no control took it) drags the window.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

// The button shows the action alone and the key appears only in the tooltip, in front of the
// action. Calling it again replaces both, which is how the save button changes its title.
void showKeyedAction(QPushButton *button, const QString &action, const QString &key)
{
    button->setText(action);
    button->setToolTip(key + u' ' + action);
}

} // namespace gorvina
