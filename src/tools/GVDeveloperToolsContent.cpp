/*
 * Builds the widget tree of the tools window once, top to bottom, and returns raw pointers to the
 * parts that are driven later. The entry function creates the column first, because the header
 * helper parents its labels and buttons to it, and builds the menu last, because it hangs on the
 * More button made by the header. Small helpers make the header row, a titled pane and the
 * wrapping labels; each returns unplaced parts and the entry function puts them into layouts. Qt
 * parenting does the ownership, so the returned struct can be copied freely but is only valid
 * while the window lives.
 */
#include "GVDeveloperToolsContent.h"

#include "GVCodeTextView.h"
#include "GVRecessedButton.h"
#include "GVToolsModes.h"
#include "GVToolsPanel.h"
#include "GVToolsSearchBar.h"
#include "Language.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// Serves both the help text and the status line: with wrapping on, long text grows downwards
// instead of widening the window. The pixel size keeps it at 12 whatever the default font size is.
QLabel *wrappingLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

// The icon, the name, the mode segments, Search and More, in one row of fixed height.
QHBoxLayout *buildHeader(QWidget *window, GVDeveloperToolsContent &c)
{
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *icon = new QLabel(c.column);
    const QString iconPath = u":/icons/gorvina.svg"_s;
    // A missing resource falls back to the application's own icon.
    const QIcon appIcon = QFile::exists(iconPath) ? QIcon(iconPath) : QApplication::windowIcon();
    icon->setPixmap(appIcon.pixmap(24, 24));
    icon->setFixedSize(24, 24);
    header->addWidget(icon);
    auto *name = new QLabel(u"Gorvina"_s, c.column);
    name->setFixedWidth(GVToolsNameWidth);
    QFont nameFont = name->font();
    nameFont.setPixelSize(16);
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);
    header->addWidget(name);

    // A button group is no widget and sits in no layout, so the window is given as its parent to
    // own it. Groups are exclusive by default, which keeps one segment checked at a time.
    c.modeGroup = new QButtonGroup(window);
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    for (int mode = 0; mode < GVToolsModeCount; ++mode) {
        auto *segment = new QToolButton(c.column);
        segment->setText(GVToolsModeInfoFor(GVToolsModeFromIndex(mode)).segmentLabel);
        segment->setCheckable(true);
        segment->setFixedSize(GVToolsSegmentWidth, GVToolsHeaderHeight);
        // The explicit id is what ties a button to its mode; without it Qt would hand out negative
        // ids, and button(0) below would find nothing.
        c.modeGroup->addButton(segment, mode);
        segments->addWidget(segment);
    }
    c.modeGroup->button(0)->setChecked(true);
    header->addLayout(segments);
    header->addStretch(1);

    c.searchButton = GVMakeRecessedButton(localized(u"Search"_s, u"搜索"_s), c.column);
    c.searchButton->setFixedHeight(GVToolsHeaderHeight);
    header->addWidget(c.searchButton);
    c.moreButton = GVMakeRecessedButton(localized(u"More ▾"_s, u"更多 ▾"_s), c.column);
    c.moreButton->setToolTip(
        localized(u"Display options, folding, swapping, and clearing"_s, u"显示选项、折叠、交换和清空"_s));
    c.moreButton->setFixedHeight(GVToolsHeaderHeight);
    header->addWidget(c.moreButton);
    return header;
}

// The parts of one pane that the caller may need. `copyButton` stays null for a pane built without
// one.
struct Pane
{
    QWidget *widget = nullptr;
    QLabel *title = nullptr;
    QToolButton *copyButton = nullptr;
};

// A titled pane around `view`; the copy button, when asked for, ends the title row.
Pane buildPane(const QString &title, GVCodeTextView *view, bool withCopyButton)
{
    Pane pane;
    // Has no parent yet: the splitter takes ownership when the pane is added to it.
    pane.widget = new QWidget;
    pane.widget->setMinimumWidth(GVToolsMinimumPaneWidth);
    auto *stack = new QVBoxLayout(pane.widget);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    auto *header = new QHBoxLayout;
    pane.title = new QLabel(title, pane.widget);
    QFont titleFont = pane.title->font();
    titleFont.setWeight(QFont::DemiBold);
    pane.title->setFont(titleFont);
    header->addWidget(pane.title);
    header->addStretch(1);
    if (withCopyButton) {
        pane.copyButton = new QToolButton(pane.widget);
        pane.copyButton->setAutoRaise(true);
        pane.copyButton->setFixedSize(GVToolsCopyButtonSize);
        pane.copyButton->setAccessibleName(localized(u"Copy Full Result"_s, u"复制完整结果"_s));
        pane.copyButton->setToolTip(localized(u"Copy all content on the right"_s, u"复制右侧完整内容"_s));
        header->addWidget(pane.copyButton);
    }
    // A layout cannot have a fixed height, so a widget wraps it. Both panes get the same title row
    // height, with or without a button, and their texts start level.
    auto *headerRow = new QWidget(pane.widget);
    headerRow->setFixedHeight(GVToolsHeaderHeight);
    headerRow->setLayout(header);
    // Installed on a widget, the layout would otherwise use the style's default margins and
    // squeeze the 24-pixel button in the 28-pixel row.
    header->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(headerRow);
    view->setParent(pane.widget);
    view->setAccessibleName(title);
    stack->addWidget(view, 1);
    return pane;
}

GVToolsMoreMenu buildMoreMenu(QToolButton *moreButton)
{
    GVToolsMoreMenu more;
    more.menu = new QMenu(moreButton);
    more.compact = more.menu->addAction(localized(u"Compact to One Line"_s, u"压缩为单行"_s));
    more.numbers = more.menu->addAction(localized(u"Show Line Numbers"_s, u"显示行号"_s));
    more.guides = more.menu->addAction(localized(u"Show Indent Guides"_s, u"显示层级线"_s));
    more.menu->addSeparator();
    more.collapse = more.menu->addAction(localized(u"Collapse All"_s, u"全部折叠"_s));
    more.expand = more.menu->addAction(localized(u"Expand All"_s, u"全部展开"_s));
    more.swap = more.menu->addAction(localized(u"Swap Sides"_s, u"交换左右"_s));
    more.clear = more.menu->addAction(localized(u"Clear Content"_s, u"清空内容"_s));
    more.menu->addSeparator();
    more.help = more.menu->addAction(localized(u"Help"_s, u"使用说明"_s));
    for (QAction *checkable : {more.compact, more.numbers, more.guides, more.help})
        checkable->setCheckable(true);
    // Sets only the starting ticks; no view is told here.
    more.numbers->setChecked(true);
    more.guides->setChecked(true);
    return more;
}

} // namespace

// Call once per window: a widget that already has a layout does not accept a second one.
GVDeveloperToolsContent GVBuildDeveloperToolsContent(GVToolsPanel *window)
{
    GVDeveloperToolsContent c;
    window->setWindowTitle(GVToolsWindowTitle());
    window->resize(1120, 760);
    window->setMinimumSize(900, 520);
    window->setAutoFillBackground(true);

    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    c.column = new QWidget(window);
    outer->addWidget(c.column);
    auto *column = new QVBoxLayout(c.column);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addLayout(buildHeader(window, c));

    // A row of its own at the right above the panes, so while shown it covers neither a pane's
    // header nor its text; hidden, it takes no room.
    c.searchBar = new GVToolsSearchBar(c.column);
    c.searchBar->hide();
    auto *searchRow = new QHBoxLayout;
    searchRow->addStretch(1);
    searchRow->addWidget(c.searchBar);
    column->addLayout(searchRow);

    c.hint = wrappingLabel(c.column);
    c.hint->setForegroundRole(QPalette::PlaceholderText);
    c.hint->hide();
    column->addWidget(c.hint);

    c.left = new GVCodeTextView;
    c.right = new GVCodeTextView;
    c.split = new QSplitter(Qt::Horizontal, c.column);
    // Without this, dragging past a pane's minimum width would snap it to zero. At the smallest
    // window, 900 less 40 of margins and the 9-pixel handle leaves 851, so one pane can take at
    // most 651.
    c.split->setChildrenCollapsible(false);
    c.split->setHandleWidth(9);
    c.split->setMinimumHeight(300);
    c.split->addWidget(buildPane(GVToolsLeftTitle(), c.left, false).widget);
    // The title starts empty; its label is handed out so that the text can be set later.
    const Pane right = buildPane(QString(), c.right, true);
    c.rightTitle = right.title;
    c.copyButton = right.copyButton;
    c.split->addWidget(right.widget);
    column->addWidget(c.split, 1);

    c.status = wrappingLabel(c.column);
    c.status->setText(GVToolsStatus::idle());
    column->addWidget(c.status);

    c.more = buildMoreMenu(c.moreButton);
    return c;
}

} // namespace gorvina
