/*
 * Runs a window with two text panes whose contents are formatted or compared according to the
 * chosen mode. An edit passes through paneEdited and scheduleProcessing to a timer, from there
 * through process to the processor, and its finished signal brings the outcome to showResult. On
 * that path invalidate first removes the old output and highlights, so a pane does not keep
 * showing results for text that has changed. Search works on the displayed texts, so updateSearch
 * or findMatches has to follow whatever changes them. Loading a pane with setContent emits no
 * edited signal, so code that does so schedules processing itself.
 */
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
#include "Platform.h"
#include "Preferences.h"
#include "ToolsLogging.h"
#include "WindowPlacementService.h"

#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QTextBlock>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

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
    // Only the left and top edges of the back sheet are drawn; the front sheet has no fill, so a
    // full outline would show through it.
    painter.drawPolyline(QPolygonF({QPointF(6, 21), QPointF(6, 7), QPointF(9, 4), QPointF(19, 4)}));
    return QIcon(pixmap);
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
    // Needs the widgets from buildWindow. Passing false keeps this first setup from being reported
    // as a choice of the user.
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
    m_content = GVBuildDeveloperToolsContent(m_panel.get());
    m_panel->findAction = [this] { focusSearch(); };
    // Escape works in two steps: it closes a visible search bar first and the window only when
    // there is none.
    m_panel->escapeAction = [this] {
        if (m_content.searchBar->isVisible())
            closeSearch();
        else
            close();
    };
    connect(m_panel.get(), &GVToolsPanel::closed, this, &GVDeveloperTools::windowClosed);
    connect(&GVAppearanceNotifier::shared(), &GVAppearanceNotifier::appearanceChanged, this,
            &GVDeveloperTools::applyAppearance);
    connectContent();
    // Comes after the content is built, as it also draws the icon of the copy button.
    applyAppearance();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_panel->move(screen->availableGeometry().center() - m_panel->rect().center());
}

void GVDeveloperTools::connectContent()
{
    const GVDeveloperToolsContent &c = m_content;
    // idClicked follows clicks only, so the setChecked call in showMode does not lead to a second
    // changeMode.
    connect(c.modeGroup, &QButtonGroup::idClicked, this, [this](int mode) { changeMode(mode, true); });
    connect(c.searchButton, &QToolButton::clicked, this, &GVDeveloperTools::focusSearch);
    connect(c.moreButton, &QToolButton::clicked, this, &GVDeveloperTools::showMore);
    connect(c.split, &QSplitter::splitterMoved, this, [](int position) {
        Preferences::shared().setValue(QString::fromLatin1(SplitPreferenceKey), position);
    });
    connect(c.copyButton, &QToolButton::clicked, this, &GVDeveloperTools::copyResult);
    for (GVCodeTextView *pane : {c.left, c.right}) {
        connect(pane, &GVCodeTextView::edited, this, [this, pane] { paneEdited(pane); });
        pane->installEventFilter(this);
    }
    // Folding shifts the displayed offsets, so matches are searched anew. This goes to findMatches
    // and not updateSearch, which opens all folds while a query is present and would undo the
    // click that closed one.
    connect(c.right, &GVCodeTextView::foldToggled, this, &GVDeveloperTools::findMatches);

    const std::pair<QAction *, void (GVDeveloperTools::*)()> moreItems[] = {
        {c.more.compact, &GVDeveloperTools::toggleCompact},
        {c.more.numbers, &GVDeveloperTools::toggleNumbers},
        {c.more.guides, &GVDeveloperTools::toggleGuides},
        {c.more.collapse, &GVDeveloperTools::collapse},
        {c.more.expand, &GVDeveloperTools::expand},
        {c.more.swap, &GVDeveloperTools::swap},
        {c.more.clear, &GVDeveloperTools::clear},
        {c.more.help, &GVDeveloperTools::toggleHelp},
    };
    for (const auto &[item, action] : moreItems)
        connect(item, &QAction::triggered, this, action);

    connect(c.searchBar, &GVToolsSearchBar::queryEdited, this, [this](const QString &query) {
        if (!query.isEmpty())
            Analytics::reportFeature(u"developer_tools_search_used"_s);
        // Matches are brought up to date before the jump, which then lands on a match of the new
        // query.
        updateSearch();
        jumpMatch(+1);
    });
    connect(c.searchBar, &GVToolsSearchBar::nextRequested, this, &GVDeveloperTools::nextMatch);
    connect(c.searchBar, &GVToolsSearchBar::previousRequested, this, &GVDeveloperTools::previousMatch);
    connect(c.searchBar, &GVToolsSearchBar::hideRequested, this, &GVDeveloperTools::closeSearch);
}

GVToolsMode GVDeveloperTools::mode() const
{
    // checkedId is -1 while no button is checked, which is read as index 0.
    return GVToolsModeFromIndex(qMax(0, m_content.modeGroup->checkedId()));
}

// Setting the palette on the panel passes it on to its child widgets, and the panes pick new text
// colours in their changeEvent. The copy icon is a painted pixmap with a fixed colour, so it is
// drawn again here.
void GVDeveloperTools::applyAppearance()
{
    const GVAppearance appearance = GVEffectiveAppearance(m_panel.get());
    QPalette palette = GVTheme::paletteForAppearance(appearance);
    palette.setColor(QPalette::Window, GVTheme::canvas().resolved(appearance));
    palette.setColor(QPalette::Base, GVTheme::surface().resolved(appearance));
    m_panel->setPalette(palette);
    m_content.copyButton->setIcon(copyIcon(GVTheme::secondaryLabel().resolved(appearance)));
}

// Reports the opening itself and therefore calls changeMode with false, which would otherwise
// count the mode twice.
void GVDeveloperTools::showMode(int mode)
{
    Analytics::reportFeature(u"developer_tools_opened"_s);
    Analytics::reportFeature(GVToolsModeInfoFor(GVToolsModeFromIndex(mode)).openedEvent);
    m_content.modeGroup->button(static_cast<int>(GVToolsModeFromIndex(mode)))->setChecked(true);
    changeMode(mode, false);
    // A shown window is not handed the focus again there: mapped anew, it takes it.
    if (platform().windowPlacement().focusNeedsNewMapping() && m_panel->isVisible() &&
        !m_panel->isActiveWindow())
        m_panel->hide();
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    // Follows show(), because the splitter has its real width only once the window is laid out.
    placeDivider();
    m_content.left->setFocus();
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

// Connected to the panel's closed signal, so work also stops when the window is closed by other
// means than close().
void GVDeveloperTools::windowClosed()
{
    m_timer.stop();
    m_processor->invalidate();
}

// Returns the pane that would take typed text: null while the window is inactive, when focus is
// elsewhere, or when the right pane is read-only.
GVCodeTextView *GVDeveloperTools::focusedInput() const
{
    if (!m_panel->isActiveWindow())
        return nullptr;
    const QWidget *focus = m_panel->focusWidget();
    if (focus == m_content.left)
        return m_content.left;
    if (focus == m_content.right && !m_content.right->isReadOnly())
        return m_content.right;
    return nullptr;
}

void GVDeveloperTools::placeDivider()
{
    // Without a width yet, the flag stays unset and the next opening tries again. Once placed, the
    // divider is left where the user puts it.
    if (m_dividerPlaced || m_content.split->width() <= 0)
        return;
    m_dividerPlaced = true;
    const int total = m_content.split->width() - m_content.split->handleWidth();
    const QString key = QString::fromLatin1(SplitPreferenceKey);
    int position = total / 2;
    // The remembered position wins over the default half, as long as both sides keep their minimum.
    if (Preferences::shared().contains(key))
        position = int(Preferences::shared().integerValue(key));
    // With a total of 1000 and a minimum of 300, a remembered 900 becomes 700. The qMax keeps the
    // upper bound from dropping below the lower one in a narrow window, which std::clamp does not
    // allow.
    position = std::clamp(position, GVToolsMinimumPaneWidth,
                          qMax(GVToolsMinimumPaneWidth, total - GVToolsMinimumPaneWidth));
    m_content.split->setSizes({position, total - position});
}

// Switches both panes to a mode. The steps depend on their order: store the old texts, stop
// running work, set folding, load the new texts, and only then move m_previousMode on. Choosing
// the current mode again keeps the texts and goes through the rest.
void GVDeveloperTools::changeMode(int index, bool byUser)
{
    const GVToolsMode newMode = GVToolsModeFromIndex(index);
    const GVToolsModeInfo info = GVToolsModeInfoFor(newMode);
    if (byUser)
        Analytics::reportFeature(info.openedEvent);
    // By now the button group already reports the new mode, so the texts are filed under
    // m_previousMode. Source text is stored, so closed folds lose nothing.
    if (m_previousMode >= 0)
        m_modeContents.store(GVToolsModeFromIndex(m_previousMode), m_content.left->sourceText(),
                             m_content.right->sourceText());
    m_timer.stop();
    m_processor->invalidate();

    // Set before the content is loaded below, so the new text is rendered with the right folding
    // from the start.
    m_content.right->setFoldingEnabled(info.rightFolds);
    m_content.right->setReadOnly(!info.rightEditable);
    // setReadOnly sets the interaction flags itself, so selecting by keyboard is added after it;
    // in the other order it would be lost.
    if (!info.rightEditable)
        m_content.right->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (static_cast<int>(newMode) != m_previousMode) {
        const auto [left, right] = m_modeContents.contents(newMode);
        m_content.left->setContent(left);
        m_content.right->setContent(right);
        m_lastInput = m_content.left;
        m_content.left->setFocus();
    }

    m_content.rightTitle->setText(info.rightTitle);
    m_content.rightTitle->setToolTip(info.rightTitleToolTip);
    m_content.right->setAccessibleName(info.rightTitle);
    m_content.hint->setText(info.hint);
    if (newMode == GVToolsMode::FormatJSON)
        m_formattedOutput = m_content.right->sourceText();

    m_content.more.compact->setVisible(info.showsCompact);
    m_content.more.collapse->setVisible(info.showsCompact);
    m_content.more.expand->setVisible(info.showsCompact);
    m_content.more.swap->setVisible(info.showsSwap);
    m_content.more.guides->setVisible(info.showsGuidesItem);

    m_content.left->setJsonSyntax(info.jsonColors);
    m_content.right->setJsonSyntax(info.jsonColors);
    for (GVCodeTextView *pane : {m_content.left, m_content.right}) {
        pane->highlightLines({}, pane->changeColor());
        pane->setUnderline(std::nullopt);
    }

    m_previousMode = static_cast<int>(newMode);
    setStatus(GVToolsStatus::idle());
    m_content.copyButton->setEnabled(!m_content.right->sourceText().isEmpty());
    displayOptions();
    updateSearch();
    scheduleProcessing();
}

void GVDeveloperTools::displayOptions()
{
    const bool numbers = m_content.more.numbers->isChecked();
    // Comparing text never shows guides, yet the menu item keeps its tick, so they return with the
    // next mode that has them.
    const bool guides = m_content.more.guides->isChecked() && mode() != GVToolsMode::CompareText;
    for (GVCodeTextView *pane : {m_content.left, m_content.right}) {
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

// The new state is not passed along: process reads the menu item when the timer fires.
void GVDeveloperTools::toggleCompact()
{
    scheduleProcessing();
}

void GVDeveloperTools::toggleHelp()
{
    m_content.hint->setVisible(m_content.more.help->isChecked());
}

// During input method composition the text is unfinished, so old results are dropped but no run is
// scheduled; the edit that commits the text schedules it.
void GVDeveloperTools::paneEdited(GVCodeTextView *pane)
{
    m_lastInput = pane;
    if (pane->isComposing())
        invalidate();
    else
        scheduleProcessing();
}

// Remembers the pane that last had focus, so closing the search can return there. The event is
// passed on and not consumed.
bool GVDeveloperTools::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_content.left || watched == m_content.right))
        m_lastInput = static_cast<GVCodeTextView *>(watched);
    return QObject::eventFilter(watched, event);
}

// Each call restarts the single-shot timer, so a burst of edits leads to one run,
// ProcessingDelayMs after the last of them. The waiting status is set after invalidate, which
// writes a status of its own.
void GVDeveloperTools::scheduleProcessing()
{
    invalidate();
    setStatus(GVToolsStatus::waiting());
    m_timer.start();
}

// Drops everything that describes an earlier state of the texts: pending and running work,
// highlights, underlines and the permission to copy. Callers set their own status afterwards.
void GVDeveloperTools::invalidate()
{
    m_timer.stop();
    m_processor->invalidate();
    m_content.copyButton->setEnabled(false);
    for (GVCodeTextView *pane : {m_content.left, m_content.right}) {
        pane->highlightLines({}, pane->changeColor());
        pane->setUnderline(std::nullopt);
    }
    // When formatting, the right pane is output and is emptied; in other modes it holds the user's
    // text and stays. An empty pane is not loaded again, which matters as this runs on each edit.
    if (mode() == GVToolsMode::FormatJSON) {
        m_formattedOutput.clear();
        if (!m_content.right->sourceText().isEmpty())
            m_content.right->setContent(QString());
    }
    setStatus(GVToolsStatus::notProcessed());
    // The right pane may just have lost its text, so matches in it have to go too.
    updateSearch();
}

void GVDeveloperTools::process()
{
    GVToolsJob job;
    job.mode = mode();
    // The texts are copied before invalidate, which can empty the right pane. The job owns its
    // copies, so later edits do not alter it.
    job.left = m_content.left->sourceText();
    job.right = m_content.right->sourceText();
    job.compact = m_content.more.compact->isChecked();
    invalidate();
    // Both early returns leave the copy button disabled, as invalidate has left it.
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
    // Taken from the result's own mode and not from the buttons, so events and display match the
    // job that was run.
    const GVToolsModeInfo info = GVToolsModeInfoFor(result.mode);
    if (result.error) {
        const GVToolError &error = *result.error;
        if (!info.invalidEvent.isEmpty())
            Analytics::reportFeature(info.invalidEvent);
        setStatus(error.description);
        // Side 1 is the right pane; 0 or no side at all means the left.
        GVCodeTextView *pane = error.side.value_or(0) == 1 ? m_content.right : m_content.left;
        if (error.line) {
            pane->highlightLines({*error.line - 1}, GVCodeColors::red().resolved(pane));
            const qsizetype length = pane->displayedText().size();
            // A missing offset counts as the end of the text, where there is no character to
            // underline. In a text of 10 characters, offset 4 is underlined, while 10 or none is
            // not.
            const qsizetype offset = qMin(error.offset.value_or(length), length);
            if (offset < length)
                pane->setUnderline(offset);
        }
        // Also emitted for errors, so a listener learns of either outcome.
        Q_EMIT resultShown();
        return;
    }
    if (result.mode == GVToolsMode::FormatJSON) {
        m_formattedOutput = result.formatted;
        m_content.right->setContent(result.formatted);
    } else {
        m_content.left->highlightLines(result.leftLines, GVCodeColors::red().resolved(m_content.left));
        m_content.right->highlightLines(result.rightLines, GVCodeColors::green().resolved(m_content.right));
    }
    m_content.copyButton->setEnabled(true);
    Analytics::reportFeature(info.completedEvent);
    setStatus(result.status);
    // setContent has cleared the right pane's marks and changed its text, so matches are found
    // again.
    updateSearch();
    Q_EMIT resultShown();
}

void GVDeveloperTools::setStatus(const QString &text)
{
    m_content.status->setText(text);
    qCInfo(lcTools, "status: %s", qPrintable(text));
}

void GVDeveloperTools::collapse()
{
    // The query is cleared before folding, because updateSearch opens all folds as long as there
    // is one. It also leaves no marks behind whose offsets the folding would shift.
    m_content.searchBar->field()->clear();
    updateSearch();
    m_content.right->collapseAll();
    Analytics::reportFeature(u"json_collapsed_all"_s);
}

void GVDeveloperTools::expand()
{
    m_content.right->expandAll();
    // expandAll sends no signal, so the matches for the longer text are requested here.
    updateSearch();
    Analytics::reportFeature(u"json_expanded_all"_s);
}

void GVDeveloperTools::swap()
{
    // Both texts are read before either pane is loaded, since the first setContent overwrites one
    // of them.
    const QString left = m_content.left->sourceText();
    const QString right = m_content.right->sourceText();
    m_content.left->setContent(right);
    m_content.right->setContent(left);
    scheduleProcessing();
}

void GVDeveloperTools::clear()
{
    m_content.left->setContent(QString());
    m_content.right->setContent(QString());
    scheduleProcessing();
}

void GVDeveloperTools::copyResult()
{
    // Source text is copied, so blocks closed in the pane are included.
    QGuiApplication::clipboard()->setText(m_content.right->sourceText());
    setStatus(GVToolsStatus::copied());
    Analytics::reportFeature(u"json_result_copied"_s);
}

void GVDeveloperTools::showMore()
{
    // Collapse and expand are offered only when the right pane has something to fold, checked each
    // time the menu opens because its text changes between openings.
    const bool folds = !m_content.right->foldRanges().isEmpty();
    m_content.more.collapse->setEnabled(folds);
    m_content.more.expand->setEnabled(folds);
    m_content.more.menu->popup(
        m_content.moreButton->mapToGlobal(m_content.moreButton->rect().bottomLeft() + QPoint(0, 4)));
}

void GVDeveloperTools::focusSearch()
{
    m_content.searchBar->show();
    m_content.searchBar->field()->setFocus();
    m_content.searchBar->field()->selectAll();
}

void GVDeveloperTools::closeSearch()
{
    m_content.searchBar->field()->clear();
    // Removes the marks from both panes while the bar goes away; focus then returns to the pane
    // used last, or to the left one.
    updateSearch();
    m_content.searchBar->hide();
    (m_lastInput ? m_lastInput.data() : m_content.left)->setFocus();
}

void GVDeveloperTools::updateSearch()
{
    const QString query = m_content.searchBar->field()->text();
    // Text in closed blocks is not part of the displayed text and could not be found, so a query
    // opens them first. With nothing closed the reload is skipped.
    if (!query.isEmpty() && m_content.right->foldingEnabled() && !m_content.right->collapsedLines().isEmpty())
        m_content.right->expandAll();
    findMatches();
}

void GVDeveloperTools::findMatches()
{
    const QString query = m_content.searchBar->field()->text();
    // Without a query there is nothing to find; skipping the texts keeps every keystroke cheap.
    if (query.isEmpty())
        m_matches.clear();
    else
        m_matches.update(query, m_content.left->displayedText(), m_content.right->displayedText());
    // Pane 0 is the left and pane 1 the right, the numbering jumpMatch relies on as well.
    m_content.left->setMarks(m_matches.rangesInPane(0));
    m_content.right->setMarks(m_matches.rangesInPane(1));
    m_content.searchBar->countLabel()->setText(m_matches.countText());
}

// Selects the match reached by the given step, where 0 shows the current one. Nothing happens when
// there is none.
void GVDeveloperTools::jumpMatch(int step)
{
    const GVSearchMatches::Match *match = m_matches.jump(step);
    if (!match)
        return;
    GVCodeTextView *pane = match->pane == 0 ? m_content.left : m_content.right;
    QTextCursor cursor(pane->document());
    // Match ranges are offsets in the displayed text, so both ends are converted on their own: a
    // range starting at 10 with length 3 selects offsets 10 to 13, even if a piece border lies
    // between them.
    cursor.setPosition(pane->documentPosition(match->range.start));
    cursor.setPosition(pane->documentPosition(match->range.start + match->range.length),
                       QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
    // In the middle, so the lines around the match are in sight on both sides.
    pane->centerCursor();
    m_content.searchBar->countLabel()->setText(m_matches.countText());
}

void GVDeveloperTools::nextMatch()
{
    jumpMatch(+1);
}

void GVDeveloperTools::previousMatch()
{
    // previous() has already done the stepping when it succeeds, so the jump adds none.
    if (m_matches.previous())
        jumpMatch(0);
}

} // namespace gorvina
