#include "GVDeveloperTools.h"

#include "Analytics.h"
#include "GVAppearance.h"
#include "GVCodeColors.h"
#include "GVCodeTextView.h"
#include "GVSearchField.h"
#include "GVTheme.h"
#include "GVToolsPanel.h"
#include "GVToolsProcessor.h"
#include "GVToolsSearchBar.h"
#include "Language.h"
#include "Preferences.h"
#include "ToolsLogging.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

constexpr int kMinimumPaneWidth = 200;

QToolButton *recessedButton(const QString &title, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(title);
    button->setAutoRaise(true);
    return button;
}

// Two overlapping sheets, drawn here because icon themes are not installed everywhere.
QIcon copyIcon(const QColor &color)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(11, 10, 15, 18), 3, 3);
    painter.drawPolyline(QPolygonF({QPointF(6, 21), QPointF(6, 7), QPointF(9, 4), QPointF(19, 4)}));
    return QIcon(pixmap);
}

QLabel *wrappingLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

} // namespace

GVDeveloperTools::GVDeveloperTools(QObject *parent) : QObject(parent)
{
    m_processor = new GVToolsProcessor(this);
    connect(m_processor, &GVToolsProcessor::finished, this, &GVDeveloperTools::showResult);
    m_timer.setSingleShot(true);
    m_timer.setInterval(ProcessingDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &GVDeveloperTools::process);
    buildWindow();
    changeMode(0, false);
}

GVDeveloperTools::~GVDeveloperTools()
{
    m_timer.stop();
    m_processor->invalidate();
}

void GVDeveloperTools::buildWindow()
{
    m_panel = std::make_unique<GVToolsPanel>();
    m_panel->setWindowTitle(GVToolsWindowTitle());
    m_panel->resize(1120, 760);
    m_panel->setMinimumSize(900, 520);
    m_panel->setAutoFillBackground(true);
    m_panel->findAction = [this] { focusSearch(); };
    m_panel->escapeAction = [this] {
        if (m_searchBar->isVisible())
            closeSearch();
        else
            close();
    };
    connect(m_panel.get(), &GVToolsPanel::closed, this, &GVDeveloperTools::windowClosed);
    connect(m_panel.get(), &GVToolsPanel::resized, this, &GVDeveloperTools::placeSearchBar);
    connect(&GVAppearanceNotifier::shared(), &GVAppearanceNotifier::appearanceChanged, this,
            &GVDeveloperTools::applyAppearance);

    auto *outer = new QVBoxLayout(m_panel.get());
    outer->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget(m_panel.get());
    outer->addWidget(m_column);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *icon = new QLabel(m_column);
    const QString iconPath = u":/icons/gorvina.svg"_s;
    const QIcon appIcon = QFile::exists(iconPath) ? QIcon(iconPath) : QApplication::windowIcon();
    icon->setPixmap(appIcon.pixmap(24, 24));
    icon->setFixedSize(24, 24);
    header->addWidget(icon);
    auto *name = new QLabel(u"Gorvina"_s, m_column);
    name->setFixedWidth(NameWidth);
    QFont nameFont = name->font();
    nameFont.setPixelSize(16);
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);
    header->addWidget(name);
    m_modeGroup = new QButtonGroup(this);
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    for (int mode = 0; mode < GVToolsModeCount; ++mode) {
        auto *segment = new QToolButton(m_column);
        segment->setText(GVToolsModeInfoFor(GVToolsModeFromIndex(mode)).segmentLabel);
        segment->setCheckable(true);
        segment->setFixedSize(SegmentWidth, HeaderHeight);
        m_modeGroup->addButton(segment, mode);
        segments->addWidget(segment);
    }
    m_modeGroup->button(0)->setChecked(true);
    connect(m_modeGroup, &QButtonGroup::idClicked, this, [this](int mode) { changeMode(mode, true); });
    header->addLayout(segments);
    header->addStretch(1);
    auto *searchButton = recessedButton(localized(u"Search"_s, u"搜索"_s), m_column);
    connect(searchButton, &QToolButton::clicked, this, &GVDeveloperTools::focusSearch);
    searchButton->setFixedHeight(HeaderHeight);
    header->addWidget(searchButton);
    m_moreButton = recessedButton(localized(u"More ▾"_s, u"更多 ▾"_s), m_column);
    m_moreButton->setToolTip(
        localized(u"Display options, folding, swapping, and clearing"_s, u"显示选项、折叠、交换和清空"_s));
    m_moreButton->setFixedHeight(HeaderHeight);
    connect(m_moreButton, &QToolButton::clicked, this, &GVDeveloperTools::showMore);
    header->addWidget(m_moreButton);
    column->addLayout(header);

    m_hint = wrappingLabel(m_column);
    m_hint->setForegroundRole(QPalette::PlaceholderText);
    m_hint->hide();
    column->addWidget(m_hint);

    m_left = new GVCodeTextView;
    m_right = new GVCodeTextView;
    m_split = new QSplitter(Qt::Horizontal, m_column);
    m_split->setChildrenCollapsible(false);
    m_split->setHandleWidth(9);
    m_split->setMinimumHeight(300);
    QLabel *leftTitle = nullptr;
    m_split->addWidget(buildPane(GVToolsLeftTitle(), m_left, &leftTitle, false));
    m_split->addWidget(buildPane(QString(), m_right, &m_rightTitle, true));
    connect(m_split, &QSplitter::splitterMoved, this, [](int position) {
        Preferences::shared().setValue(QString::fromLatin1(SplitPreferenceKey), position);
    });
    column->addWidget(m_split, 1);

    m_status = wrappingLabel(m_column);
    m_status->setText(GVToolsStatus::idle());
    column->addWidget(m_status);

    for (GVCodeTextView *pane : {m_left, m_right}) {
        connect(pane, &GVCodeTextView::edited, this, [this, pane] { paneEdited(pane); });
        pane->installEventFilter(this);
    }

    buildMoreMenu(m_moreButton);

    m_searchBar = new GVToolsSearchBar(m_panel.get());
    m_searchBar->hide();
    connect(m_searchBar, &GVToolsSearchBar::queryEdited, this, [this](const QString &query) {
        if (!query.isEmpty())
            Analytics::reportFeature(u"developer_tools_search_used"_s);
        updateSearch();
        jumpMatch(+1);
    });
    connect(m_searchBar, &GVToolsSearchBar::nextRequested, this, &GVDeveloperTools::nextMatch);
    connect(m_searchBar, &GVToolsSearchBar::previousRequested, this, &GVDeveloperTools::previousMatch);
    connect(m_searchBar, &GVToolsSearchBar::hideRequested, this, &GVDeveloperTools::closeSearch);

    applyAppearance();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_panel->move(screen->availableGeometry().center() - m_panel->rect().center());
}

QWidget *GVDeveloperTools::buildPane(const QString &title, GVCodeTextView *view, QLabel **titleLabel,
                                     bool withCopyButton)
{
    auto *pane = new QWidget;
    pane->setMinimumWidth(kMinimumPaneWidth);
    auto *stack = new QVBoxLayout(pane);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    auto *header = new QHBoxLayout;
    *titleLabel = new QLabel(title, pane);
    QFont titleFont = (*titleLabel)->font();
    titleFont.setWeight(QFont::DemiBold);
    (*titleLabel)->setFont(titleFont);
    header->addWidget(*titleLabel);
    header->addStretch(1);
    if (withCopyButton) {
        m_copyButton = new QToolButton(pane);
        m_copyButton->setAutoRaise(true);
        m_copyButton->setFixedSize(CopyButtonSize);
        m_copyButton->setIcon(copyIcon(GVTheme::secondaryLabel().resolved(GVAppearance::Light)));
        m_copyButton->setAccessibleName(localized(u"Copy Full Result"_s, u"复制完整结果"_s));
        m_copyButton->setToolTip(localized(u"Copy all content on the right"_s, u"复制右侧完整内容"_s));
        connect(m_copyButton, &QToolButton::clicked, this, &GVDeveloperTools::copyResult);
        header->addWidget(m_copyButton);
    }
    auto *headerRow = new QWidget(pane);
    headerRow->setFixedHeight(28);
    headerRow->setLayout(header);
    header->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(headerRow);
    view->setParent(pane);
    view->setAccessibleName(title);
    stack->addWidget(view, 1);
    return pane;
}

QAction *GVDeveloperTools::addMoreItem(const QString &title, void (GVDeveloperTools::*action)())
{
    QAction *item = m_moreMenu->addAction(title);
    connect(item, &QAction::triggered, this, action);
    return item;
}

void GVDeveloperTools::buildMoreMenu(QToolButton *moreButton)
{
    m_moreMenu = new QMenu(moreButton);
    QAction *compact =
        addMoreItem(localized(u"Compact to One Line"_s, u"压缩为单行"_s), &GVDeveloperTools::toggleCompact);
    QAction *numbers =
        addMoreItem(localized(u"Show Line Numbers"_s, u"显示行号"_s), &GVDeveloperTools::toggleNumbers);
    QAction *guides =
        addMoreItem(localized(u"Show Indent Guides"_s, u"显示层级线"_s), &GVDeveloperTools::toggleGuides);
    m_moreMenu->addSeparator();
    QAction *fold = addMoreItem(localized(u"Collapse All"_s, u"全部折叠"_s), &GVDeveloperTools::collapse);
    QAction *expandItem = addMoreItem(localized(u"Expand All"_s, u"全部展开"_s), &GVDeveloperTools::expand);
    QAction *swapItem = addMoreItem(localized(u"Swap Sides"_s, u"交换左右"_s), &GVDeveloperTools::swap);
    QAction *clearItem = addMoreItem(localized(u"Clear Content"_s, u"清空内容"_s), &GVDeveloperTools::clear);
    m_moreMenu->addSeparator();
    QAction *help = addMoreItem(localized(u"Help"_s, u"使用说明"_s), &GVDeveloperTools::toggleHelp);
    for (QAction *checkable : {compact, numbers, guides, help})
        checkable->setCheckable(true);
    numbers->setChecked(true);
    guides->setChecked(true);
    m_moreItems = {compact, numbers, guides, fold, expandItem, swapItem, clearItem, help};
}

QAction *GVDeveloperTools::moreItem(MoreItem item) const
{
    return m_moreItems.value(static_cast<int>(item));
}

QAbstractButton *GVDeveloperTools::modeButton(int mode) const
{
    return m_modeGroup->button(mode);
}

GVToolsMode GVDeveloperTools::mode() const
{
    return GVToolsModeFromIndex(qMax(0, m_modeGroup->checkedId()));
}

void GVDeveloperTools::applyAppearance()
{
    const GVAppearance appearance = GVEffectiveAppearance(m_panel.get());
    QPalette palette = GVTheme::paletteForAppearance(appearance);
    palette.setColor(QPalette::Window, GVTheme::canvas().resolved(appearance));
    palette.setColor(QPalette::Base, GVTheme::surface().resolved(appearance));
    m_panel->setPalette(palette);
    if (m_copyButton)
        m_copyButton->setIcon(copyIcon(GVTheme::secondaryLabel().resolved(appearance)));
}

void GVDeveloperTools::showMode(int mode)
{
    Analytics::reportFeature(u"developer_tools_opened"_s);
    Analytics::reportFeature(GVToolsModeInfoFor(GVToolsModeFromIndex(mode)).openedEvent);
    m_modeGroup->button(static_cast<int>(GVToolsModeFromIndex(mode)))->setChecked(true);
    changeMode(mode, false);
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    placeDivider();
    placeSearchBar();
    m_left->setFocus();
}

void GVDeveloperTools::showCurrentMode()
{
    showMode(static_cast<int>(mode()));
}

void GVDeveloperTools::close()
{
    m_timer.stop();
    m_processor->invalidate();
    m_panel->close();
}

void GVDeveloperTools::windowClosed()
{
    m_timer.stop();
    m_processor->invalidate();
}

GVCodeTextView *GVDeveloperTools::focusedInput() const
{
    if (!m_panel->isActiveWindow())
        return nullptr;
    const QWidget *focus = m_panel->focusWidget();
    if (focus == m_left)
        return m_left;
    if (focus == m_right && !m_right->isReadOnly())
        return m_right;
    return nullptr;
}

void GVDeveloperTools::placeDivider()
{
    if (m_dividerPlaced || m_split->width() <= 0)
        return;
    m_dividerPlaced = true;
    const int total = m_split->width() - m_split->handleWidth();
    const QString key = QString::fromLatin1(SplitPreferenceKey);
    int position = total / 2;
    // The remembered position wins over the default half, as long as both sides keep their minimum.
    if (Preferences::shared().contains(key))
        position = int(Preferences::shared().integerValue(key));
    position = std::clamp(position, kMinimumPaneWidth, qMax(kMinimumPaneWidth, total - kMinimumPaneWidth));
    m_split->setSizes({position, total - position});
}

void GVDeveloperTools::placeSearchBar()
{
    m_searchBar->adjustSize();
    const QRect column = m_column->geometry().marginsRemoved(m_column->layout()->contentsMargins());
    m_searchBar->move(column.right() + 1 - m_searchBar->width(), column.top() + 40);
    m_searchBar->raise();
}

void GVDeveloperTools::changeMode(int index, bool byUser)
{
    const GVToolsMode newMode = GVToolsModeFromIndex(index);
    const GVToolsModeInfo info = GVToolsModeInfoFor(newMode);
    if (byUser)
        Analytics::reportFeature(info.openedEvent);
    if (m_previousMode >= 0)
        m_modeContents.store(GVToolsModeFromIndex(m_previousMode), m_left->sourceText(),
                             m_right->sourceText());
    m_timer.stop();
    m_processor->invalidate();

    m_right->setFoldingEnabled(info.rightFolds);
    m_right->setReadOnly(!info.rightEditable);
    if (!info.rightEditable)
        m_right->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (static_cast<int>(newMode) != m_previousMode) {
        const auto [left, right] = m_modeContents.contents(newMode);
        m_left->setContent(left);
        m_right->setContent(right);
        m_lastInput = m_left;
        m_left->setFocus();
    }

    m_rightTitle->setText(info.rightTitle);
    m_rightTitle->setToolTip(info.rightTitleToolTip);
    m_right->setAccessibleName(info.rightTitle);
    m_hint->setText(info.hint);
    if (newMode == GVToolsMode::FormatJSON)
        m_formattedOutput = m_right->sourceText();

    moreItem(MoreItem::Compact)->setVisible(info.showsCompact);
    moreItem(MoreItem::Collapse)->setVisible(info.showsCompact);
    moreItem(MoreItem::Expand)->setVisible(info.showsCompact);
    moreItem(MoreItem::Swap)->setVisible(info.showsSwap);
    moreItem(MoreItem::Guides)->setVisible(info.showsGuidesItem);

    m_left->setJsonSyntax(info.jsonColors);
    m_right->setJsonSyntax(info.jsonColors);
    for (GVCodeTextView *pane : {m_left, m_right}) {
        pane->highlightLines({}, pane->changeColor());
        pane->setUnderline(std::nullopt);
    }

    m_previousMode = static_cast<int>(newMode);
    setStatus(GVToolsStatus::idle());
    m_copyButton->setEnabled(!m_right->sourceText().isEmpty());
    displayOptions();
    updateSearch();
    scheduleProcessing();
}

void GVDeveloperTools::displayOptions()
{
    const bool numbers = moreItem(MoreItem::Numbers)->isChecked();
    const bool guides = moreItem(MoreItem::Guides)->isChecked() && mode() != GVToolsMode::CompareText;
    for (GVCodeTextView *pane : {m_left, m_right}) {
        pane->setShowsLineNumbers(numbers);
        pane->setShowsGuides(guides);
    }
}

void GVDeveloperTools::toggleNumbers()
{
    displayOptions();
}

void GVDeveloperTools::toggleGuides()
{
    displayOptions();
}

void GVDeveloperTools::toggleCompact()
{
    scheduleProcessing();
}

void GVDeveloperTools::toggleHelp()
{
    m_hint->setVisible(moreItem(MoreItem::Help)->isChecked());
}

void GVDeveloperTools::paneEdited(GVCodeTextView *pane)
{
    m_lastInput = pane;
    if (pane->isComposing())
        invalidate();
    else
        scheduleProcessing();
}

bool GVDeveloperTools::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_left || watched == m_right))
        m_lastInput = static_cast<GVCodeTextView *>(watched);
    return QObject::eventFilter(watched, event);
}

void GVDeveloperTools::scheduleProcessing()
{
    invalidate();
    setStatus(GVToolsStatus::waiting());
    m_timer.start();
}

void GVDeveloperTools::invalidate()
{
    m_timer.stop();
    m_processor->invalidate();
    m_copyButton->setEnabled(false);
    for (GVCodeTextView *pane : {m_left, m_right}) {
        pane->highlightLines({}, pane->changeColor());
        pane->setUnderline(std::nullopt);
    }
    if (mode() == GVToolsMode::FormatJSON) {
        m_formattedOutput.clear();
        if (!m_right->sourceText().isEmpty())
            m_right->setContent(QString());
    }
    setStatus(GVToolsStatus::notProcessed());
    updateSearch();
}

void GVDeveloperTools::process()
{
    GVToolsJob job;
    job.mode = mode();
    job.left = m_left->sourceText();
    job.right = m_right->sourceText();
    job.compact = moreItem(MoreItem::Compact)->isChecked();
    invalidate();
    switch (GVCheckToolsInput(job.mode, job.left, job.right)) {
    case GVToolsInputCheck::NothingToDo:
        setStatus(GVToolsStatus::idle());
        return;
    case GVToolsInputCheck::TooLong:
        setStatus(GVToolsStatus::tooLong());
        return;
    case GVToolsInputCheck::Ready:
        break;
    }
    setStatus(GVToolsStatus::processing());
    m_processor->submit(std::move(job));
}

void GVDeveloperTools::showResult(const GVToolsResult &result)
{
    const GVToolsModeInfo info = GVToolsModeInfoFor(result.mode);
    if (result.error) {
        const GVToolError &error = *result.error;
        if (!info.invalidEvent.isEmpty())
            Analytics::reportFeature(info.invalidEvent);
        setStatus(error.description);
        GVCodeTextView *pane = error.side.value_or(0) == 1 ? m_right : m_left;
        if (error.line) {
            pane->highlightLines({*error.line - 1}, GVCodeColors::red().resolved(pane));
            const qsizetype length = pane->displayedText().size();
            const qsizetype offset = qMin(error.offset.value_or(length), length);
            if (offset < length)
                pane->setUnderline(offset);
        }
        Q_EMIT resultShown();
        return;
    }
    if (result.mode == GVToolsMode::FormatJSON) {
        m_formattedOutput = result.formatted;
        m_right->setContent(result.formatted);
    } else {
        m_left->highlightLines(result.leftLines, GVCodeColors::red().resolved(m_left));
        m_right->highlightLines(result.rightLines, GVCodeColors::green().resolved(m_right));
    }
    m_copyButton->setEnabled(true);
    Analytics::reportFeature(info.completedEvent);
    setStatus(result.status);
    updateSearch();
    Q_EMIT resultShown();
}

void GVDeveloperTools::setStatus(const QString &text)
{
    m_status->setText(text);
    qCInfo(lcTools, "status: %s", qPrintable(text));
}

void GVDeveloperTools::collapse()
{
    m_searchBar->field()->clear();
    updateSearch();
    m_right->collapseAll();
    Analytics::reportFeature(u"json_collapsed_all"_s);
}

void GVDeveloperTools::expand()
{
    m_right->expandAll();
    updateSearch();
    Analytics::reportFeature(u"json_expanded_all"_s);
}

void GVDeveloperTools::swap()
{
    const QString left = m_left->sourceText();
    const QString right = m_right->sourceText();
    m_left->setContent(right);
    m_right->setContent(left);
    scheduleProcessing();
}

void GVDeveloperTools::clear()
{
    m_left->setContent(QString());
    m_right->setContent(QString());
    scheduleProcessing();
}

void GVDeveloperTools::copyResult()
{
    QGuiApplication::clipboard()->setText(m_right->sourceText());
    setStatus(GVToolsStatus::copied());
    Analytics::reportFeature(u"json_result_copied"_s);
}

void GVDeveloperTools::showMore()
{
    const bool folds = !m_right->foldRanges().isEmpty();
    moreItem(MoreItem::Collapse)->setEnabled(folds);
    moreItem(MoreItem::Expand)->setEnabled(folds);
    m_moreMenu->popup(m_moreButton->mapToGlobal(m_moreButton->rect().bottomLeft() + QPoint(0, 4)));
}

void GVDeveloperTools::focusSearch()
{
    placeSearchBar();
    m_searchBar->show();
    m_searchBar->raise();
    m_searchBar->field()->setFocus();
    m_searchBar->field()->selectAll();
}

void GVDeveloperTools::closeSearch()
{
    m_searchBar->field()->clear();
    updateSearch();
    m_searchBar->hide();
    (m_lastInput ? m_lastInput.data() : m_left)->setFocus();
}

void GVDeveloperTools::updateSearch()
{
    const QString query = m_searchBar->field()->text();
    if (!query.isEmpty() && m_right->foldingEnabled() && !m_right->collapsedLines().isEmpty())
        m_right->expandAll();
    // Without a query there is nothing to find; skipping the texts keeps every keystroke cheap.
    if (query.isEmpty())
        m_matches.clear();
    else
        m_matches.update(query, m_left->displayedText(), m_right->displayedText());
    m_left->setMarks(m_matches.rangesInPane(0));
    m_right->setMarks(m_matches.rangesInPane(1));
    m_searchBar->countLabel()->setText(m_matches.countText());
}

void GVDeveloperTools::jumpMatch(int step)
{
    const GVSearchMatches::Match *match = m_matches.jump(step);
    if (!match)
        return;
    GVCodeTextView *pane = match->pane == 0 ? m_left : m_right;
    QTextCursor cursor(pane->document());
    cursor.setPosition(int(match->range.start));
    cursor.setPosition(int(match->range.start + match->range.length), QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
    pane->ensureCursorVisible();
    m_searchBar->countLabel()->setText(m_matches.countText());
}

void GVDeveloperTools::nextMatch()
{
    jumpMatch(+1);
}

void GVDeveloperTools::previousMatch()
{
    if (m_matches.previous())
        jumpMatch(0);
}

} // namespace gorvina
