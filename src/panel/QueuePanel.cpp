/*
 * Builds the clipboard panel's window, shows and hides it, and ties its controls to the list
 * state. User input changes m_state, whose signals then update the section control, the search
 * field, the rows and the selection. Switching sections takes two steps: selectSection() records
 * the choice, then changeSection() applies its controls, clears the search and reloads. Losing the
 * focus hides the panel after a deferred check that makes room for sheets, the File Shelf and
 * drags on their way in.
 */
#include "QueuePanel.h"

#include "AccessibilityBanner.h"
#include "Analytics.h"
#include "ClickTableView.h"
#include "ClipListModel.h"
#include "ClipboardStore.h"
#include "FullContentViewer.h"
#include "GVAccessibilityDisplay.h"
#include "GVPanelSurfaceView.h"
#include "GVSearchField.h"
#include "HistorySaveNotice.h"
#include "KeyTitle.h"
#include "KeyablePanel.h"
#include "Language.h"
#include "PanelGeometry.h"
#include "Platform.h"
#include "QueuePanelDelegate.h"
#include "SegmentedControl.h"
#include "SessionService.h"
#include "SystemBeep.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

constexpr double kFadeStartOpacity = 0.78;
constexpr int kFadeMilliseconds = 140;
// The first is the gap between two looks at a held mouse button, the second the time a drop gets
// to arrive after its release.
constexpr int kButtonPollMilliseconds = 50;
constexpr int kDropGraceMilliseconds = 250;

} // namespace

// The three callbacks start with the platform's own answers and can be replaced through their
// setters. The panel is built before the store's signals are connected, because their handlers use
// its views.
QueuePanel::QueuePanel(ClipboardStore &store, GVPanelStyle *style, QObject *parent)
    : QObject(parent), m_store(store), m_style(style),
      m_pasteEventsTrusted([] { return platform().session().canPostKeys(); }), m_beep(&systemBeep),
      m_primaryButtonHeld([] { return platform().session().primaryButtonHeld(); })
{
    buildPanel();
    qApp->installEventFilter(this);
    connect(&m_store, &ClipboardStore::itemsDidChange, this, &QueuePanel::itemsChanged);
    connect(&m_store, &ClipboardStore::historySaveProblemChanged, this, &QueuePanel::showHistorySaveProblem);
    // The signal reports later changes, so a problem that already exists is read once here.
    showHistorySaveProblem();
}

QueuePanel::~QueuePanel()
{
    // Removed first, so that events sent while the widgets are torn down no longer reach this
    // object.
    qApp->removeEventFilter(this);
    // The window has no parent and must be deleted here. It owns the surface, the root view, the
    // model and the cell delegate, which go with it.
    delete m_panel;
}

void QueuePanel::buildPanel()
{
    m_panel = new KeyablePanel;
    auto *windowLayout = new QVBoxLayout(m_panel);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    m_surface = new GVPanelSurfaceView(m_style, m_panel);
    windowLayout->addWidget(m_surface);
    auto *surfaceLayout = new QVBoxLayout(m_surface);
    surfaceLayout->setContentsMargins(0, 0, 0, 0);
    m_root = new PanelRootView(m_surface);
    surfaceLayout->addWidget(m_root);

    const PanelViews &v = m_root->views();
    m_model = new ClipListModel(m_panel);
    m_cellDelegate = new ClipCellDelegate(*this, *m_model, m_store, m_panel);
    v.table->setModel(m_model);
    v.table->setCellDelegate(m_cellDelegate);
    // Connected after setModel(), which gives the table a new selection model; a connection made
    // earlier would stay with the old one.
    connect(v.table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QueuePanel::tableSelectionChanged);
    connect(v.table, &ClickTableView::rowGeometryChanged, this, &QueuePanel::placeTextPreview);

    connect(v.sections, &SegmentedControl::segmentActivated, this, [this](int segment) {
        selectSection(segment);
        changeSection(true);
    });
    // textEdited is emitted for the user's edits but not for setText(), so showQuery() can write
    // to the field without starting another reload.
    connect(v.searchField, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state.setQuery(text);
        reloadKeepingSelection(false);
    });
    connect(v.toolsButton, &QPushButton::clicked, this, &QueuePanel::openDeveloperTools);
    connect(v.banner, &AccessibilityBanner::openSettingsRequested, this, &QueuePanel::openAccessibility);
    connect(v.addPhraseButton, &QPushButton::clicked, this, &QueuePanel::newPhrase);
    connect(v.actionsButton, &QPushButton::clicked, this, &QueuePanel::showActions);
    connect(v.closeShelfButton, &QPushButton::clicked, this, &QueuePanel::closeShelf);
    connect(v.pasteButton, &QPushButton::clicked, this, &QueuePanel::pasteSelection);
    connect(v.plainPasteButton, &QPushButton::clicked, this, &QueuePanel::pastePlainSelection);
    connect(v.saveButton, &QPushButton::clicked, this, &QueuePanel::saveSelection);
    // This button changes its role with the section; changeSection() sets the label that matches
    // each branch.
    connect(v.secondaryButton, &QPushButton::clicked, this, [this] {
        if (selectedSection() == Phrases)
            copySelection();
        else
            showActions();
    });
    v.table->setOwner(this);
    m_root->setFileDropHandler([this](const QMimeData &data) { return acceptFileDrop(data); });
    connect(m_panel, &KeyablePanel::didResignKey, this, &QueuePanel::windowDidResignKey);

    // The control follows the state, so a section chosen in code moves the segment just as a click
    // does.
    connect(&m_state, &PanelListState::sectionChanged, this,
            [this](PanelSection section) { m_root->views().sections->setSelectedSegment(int(section)); });
    connect(&m_state, &PanelListState::queryChanged, this, &QueuePanel::showQuery);
    connect(&m_state, &PanelListState::rowsReset, this, &QueuePanel::showRows);
    connect(&m_state, &PanelListState::selectionChanged, this, &QueuePanel::showSelection);

    m_fade = new QPropertyAnimation(m_panel, "windowOpacity", this);
    m_fade->setDuration(kFadeMilliseconds);
    m_fade->setStartValue(kFadeStartOpacity);
    m_fade->setEndValue(1.0);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);

    // The native window, the styles and the fonts are made now, at launch, rather than on the
    // first press of the shortcut, so the first opening is as quick as the later ones. Drawing the
    // panel once into an image does the same for the glyphs, the shaped row texts and the icons,
    // about a fifth of the first opening otherwise.
    m_panel->ensurePolished();
    m_panel->winId();
    // Fills in the section's controls and rows before the drawing below; false keeps this out of
    // the usage statistics.
    changeSection(false);
    const qreal scale = m_panel->devicePixelRatioF();
    // The image has the screen's real pixels: a 400 by 300 panel at a ratio of 2 needs 800 by 600.
    // Setting the same ratio on the image lets the panel draw in its usual coordinates, at the
    // glyph size the screen will use.
    QImage scratch(m_panel->size() * scale, QImage::Format_ARGB32_Premultiplied);
    scratch.setDevicePixelRatio(scale);
    m_panel->render(&scratch);
}

bool QueuePanel::isVisible() const
{
    return m_panel->isVisible();
}

int QueuePanel::selectedSection() const
{
    return int(m_state.section());
}

void QueuePanel::selectSection(int section)
{
    // A number outside 0 to 2 is ignored and the current section stays. Call changeSection()
    // afterwards, since the buttons and the footer are set there.
    if (section >= 0 && section < PanelSectionCount)
        m_state.setSection(PanelSection(section));
}

bool QueuePanel::showingShelf() const
{
    return selectedSection() == FileShelf;
}

// The list state fetches its entries through this function, which is handed to it where m_state is
// declared.
QList<ClipItem> QueuePanel::itemsOfSection(PanelSection section) const
{
    switch (section) {
    case PanelSection::Phrases:
        return m_store.phrases();
    case PanelSection::FileShelf:
        return m_shelf.items();
    default:
        return m_store.items();
    }
}

QList<ClipItem> QueuePanel::sectionItems() const
{
    return m_state.sectionItems();
}

QList<ClipItem> QueuePanel::filteredItems() const
{
    return m_state.filteredItems();
}

const QList<ClipItem> &QueuePanel::rows() const
{
    return m_state.rows();
}

const ClipItem *QueuePanel::itemForRow(qint64 row) const
{
    return m_state.itemForRow(row);
}

int QueuePanel::selectedRow() const
{
    return m_state.selectedRow();
}

void QueuePanel::placeOnMouseScreen()
{
    QList<ScreenFrames> frames;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        frames.append({screen->geometry(), screen->availableGeometry()});
    // The index refers to the same order as the frames. indexOf() gives -1 when the primary screen
    // is not in the list, which the max below turns into 0.
    const qsizetype main = screens.indexOf(QGuiApplication::primaryScreen());
    m_panel->move(
        panelOriginOnPointerScreen(QCursor::pos(), frames, std::max<qsizetype>(main, 0), m_panel->size()));
}

void QueuePanel::setShortcutTitle(const QString &title)
{
    // An empty title falls back to Ctrl+Alt+C. The new text may need a different width, hence the
    // relayout.
    m_root->views().shortcutLabel->setText(
        title.isEmpty() ? keyTitle(KeyTitleModifier::Ctrl | KeyTitleModifier::Alt, u"C"_s) : title);
    m_root->relayout();
}

void QueuePanel::refreshShortcutTitle()
{
    if (m_delegate)
        setShortcutTitle(m_delegate->queuePanelShortcutTitle(*this));
}

void QueuePanel::showHistorySaveProblem()
{
    m_root->views().saveNotice->showProblem(m_store.historySaveProblem());
    m_root->relayout();
}

void QueuePanel::refreshBanner()
{
    // Trust is asked for again at each call, so a permission granted in the meantime removes the
    // banner the next time the panel opens.
    m_root->views().banner->setVisible(!m_pasteEventsTrusted());
    m_root->relayout();
}

// Reads the section from m_state, so selectSection() has to come first. It also runs when the
// section stays the same, as after saving a phrase, to reset the search and the list.
void QueuePanel::changeSection(bool byUser)
{
    const int section = selectedSection();
    if (byUser)
        Analytics::reportFeature(section == Phrases     ? u"phrase_viewed"_s
                                 : section == FileShelf ? u"file_shelf_viewed"_s
                                                        : u"clipboard_history_viewed"_s);
    const PanelViews &v = m_root->views();
    v.addPhraseButton->setVisible(section == Phrases);
    // The shelf swaps the row of item actions for its own Actions and close buttons, so the two
    // sets are not shown together.
    v.itemActions->setVisible(section != FileShelf);
    v.actionsButton->setVisible(section == FileShelf);
    v.closeShelfButton->setVisible(section == FileShelf);
    if (section == Phrases) {
        showKeyedAction(v.secondaryButton, localized(u"Copy Only"_s, u"仅复制"_s),
                        keyTitle(KeyTitleModifier::Ctrl, NamedKey::Return));
    } else {
        v.secondaryButton->setText(localized(u"More ▾"_s, u"更多 ▾"_s));
        v.secondaryButton->setToolTip(localized(u"%1 More Actions"_s, u"%1 打开更多操作"_s)
                                          .arg(keyTitle(KeyTitleModifier::Alt, NamedKey::Return)));
    }
    v.searchField->setPlaceholderText(placeholderForSection(section));
    v.footer->setText(footerHintForSection(section));
    // Cleared before the reload, so the new section is not filtered by the search typed in the
    // previous one.
    clearSearch();
    reloadKeepingSelection(false);
    v.searchField->setFocus();
}

void QueuePanel::clearSearch()
{
    // The field is cleared even when it looks empty: that also ends an input method's composition.
    m_root->views().searchField->clear();
    // Clearing the field in code emits no textEdited, so the state's search has to be emptied
    // separately.
    m_state.setQuery(QString());
}

void QueuePanel::showQuery(const QString &query)
{
    GVSearchField *field = m_root->views().searchField;
    // While the user types, the field already holds the query. Setting it again would move the
    // cursor to the end in the middle of an edit.
    if (field->text() == query)
        return;
    if (query.isEmpty())
        field->clear();
    else
        field->setText(query);
}

void QueuePanel::reloadKeepingSelection(bool keep)
{
    m_state.reload(keep);
}

void QueuePanel::itemsChanged()
{
    // Changes are skipped while the panel is hidden, because show() reloads the list through
    // changeSection().
    if (isVisible())
        reloadKeepingSelection(true);
}

void QueuePanel::moveSelection(int delta)
{
    m_state.moveSelection(delta);
}

// Each opening starts in History with an empty search. The texts, the banner, the position and the
// rows are settled before the window comes to the front, so the previous state does not flash up.
void QueuePanel::show()
{
    const PanelViews &v = m_root->views();
    clearSearch();
    selectSection(History);
    refreshShortcutTitle();
    refreshBanner();
    placeOnMouseScreen();
    changeSection(false);

    const bool animate = !GVAccessibilityDisplay::shared().reduceMotion();
    m_fade->stop();
    // Set before the window appears, or its first frame would show at full opacity before the fade
    // begins. With reduced motion it goes straight to 1, which also undoes a fade that was cut
    // short.
    m_panel->setWindowOpacity(animate ? kFadeStartOpacity : 1.0);
    m_panel->orderFrontAndMakeKey();
    if (animate)
        m_fade->start();
    v.searchField->setFocus();
    // A sheet hidden with the panel comes back with it, where it sat on the panel, text and all.
    if (m_sheet && !m_sheet->isVisible()) {
        // The panel may open on another screen: an offset of (40, 60) and a panel now at (1000,
        // 200) put the sheet at (1040, 260).
        m_sheet->move(m_panel->pos() + m_sheetOffset);
        m_sheet->show();
        m_sheet->raise();
        m_sheet->activateWindow();
    }
}

void QueuePanel::hide()
{
    m_fade->stop();
    if (QWidget *open = sheet()) {
        // Taken while both windows are still in place, for show() to use. The sheet is hidden
        // rather than closed, since closing would delete it along with the text typed in it.
        m_sheetOffset = open->pos() - m_panel->pos();
        open->hide();
    }
    m_panel->hide();
}

void QueuePanel::windowDidResignKey()
{
    // Decided on the next turn of the event loop, once a sheet or a new active window has settled.
    m_waitedForButtonRelease = false;
    QTimer::singleShot(0, this, &QueuePanel::hideAfterLosingFocus);
}

// Runs again from its own timers until it hides the panel or finds a reason to leave it open. The
// tests at the top are repeated on each run, so a panel that has regained the focus during the
// wait stays.
void QueuePanel::hideAfterLosingFocus()
{
    if (!m_panel->isVisible() || m_panel->isActiveWindow() || showingShelf())
        return;
    const QList<QWidget *> children = m_panel->findChildren<QWidget *>();
    // Any visible window below the panel in the object tree counts, which covers the phrase editor
    // and its alert.
    const bool sheetOpen = std::any_of(children.cbegin(), children.cend(),
                                       [](QWidget *w) { return w->isWindow() && w->isVisible(); });
    if (sheetOpen)
        return;
    // File managers take the focus with the press that starts dragging files out of them, so a
    // drag towards the panel begins with the panel losing the focus. It stays while the button is
    // down, and a moment after, until a drop has had the time to land.
    if (m_primaryButtonHeld()) {
        m_waitedForButtonRelease = true;
        QTimer::singleShot(kButtonPollMilliseconds, this, &QueuePanel::hideAfterLosingFocus);
        return;
    }
    // Reads and clears the flag in one step, so the grace period is given once per release. With a
    // button let go 120 ms after the first check, the looks at 0, 50 and 100 ms see it held, the
    // one at 150 ms starts the grace period, and the panel hides at about 400 ms.
    if (std::exchange(m_waitedForButtonRelease, false)) {
        QTimer::singleShot(kDropGraceMilliseconds, this, &QueuePanel::hideAfterLosingFocus);
        return;
    }
    hide();
}

void QueuePanel::openDeveloperTools()
{
    // The developer tools are an optional interface of the delegate. The cast gives null for a
    // delegate without it, or when none is set, and the click then does nothing.
    if (auto *tools = dynamic_cast<QueuePanelDeveloperToolsDelegate *>(m_delegate))
        tools->queuePanelDidRequestDeveloperTools(*this);
}

void QueuePanel::openAccessibility()
{
    if (m_delegate)
        m_delegate->queuePanelDidRequestAccessibility(*this);
}

} // namespace gorvina
