#include "QueuePanel.h"

#include "AccessibilityBanner.h"
#include "ClickTableView.h"
#include "ClipListModel.h"
#include "ClipboardStore.h"
#include "FullContentViewer.h"
#include "GVAccessibilityDisplay.h"
#include "GVPanelSurfaceView.h"
#include "GVSearchField.h"
#include "GVTheme.h"
#include "KeyInput.h"
#include "KeyablePanel.h"
#include "Language.h"
#include "PanelGeometry.h"
#include "PassiveTextView.h"
#include "PhraseEditor.h"
#include "QueuePanelDelegate.h"
#include "SegmentedControl.h"
#include "SystemBeep.h"
#include "TextTransform.h"
#include "X11Session.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace gorvina {

namespace {

constexpr double kFadeStartOpacity = 0.78;
constexpr int kFadeMilliseconds = 140;
constexpr int kButtonPollMilliseconds = 50;
constexpr int kDropGraceMilliseconds = 250;

bool hasText(const ClipItem &item)
{
    return item.kind() == ClipItem::Text && item.text() && !item.text()->isEmpty();
}

bool hasFilePath(const ClipItem &item)
{
    return item.kind() == ClipItem::Files && item.filePaths() && !item.filePaths()->isEmpty();
}

} // namespace

QueuePanel::QueuePanel(ClipboardStore &store, GVPanelStyle *style, QObject *parent)
    : QObject(parent), m_store(store), m_style(style), m_pasteEventsTrusted(&X11Session::hasXTest),
      m_beep(&systemBeep), m_primaryButtonHeld(&X11Session::primaryButtonHeld)
{
    buildPanel();
    qApp->installEventFilter(this);
    connect(&m_store, &ClipboardStore::itemsDidChange, this, &QueuePanel::itemsChanged);
}

QueuePanel::~QueuePanel()
{
    qApp->removeEventFilter(this);
    delete m_panel;
}

QString QueuePanel::placeholderForSection(int section)
{
    switch (section) {
    case Phrases:
        return localized(u"Search Phrases"_qs, u"搜索常用语"_qs);
    case FileShelf:
        return localized(u"Search Staged Files"_qs, u"搜索暂存文件"_qs);
    default:
        return localized(u"Search Clipboard"_qs, u"搜索复制内容"_qs);
    }
}

QString QueuePanel::emptyTextForSection(int section)
{
    switch (section) {
    case Phrases:
        return localized(u"No phrases yet.\nClick New Phrase or save text from your history."_qs,
                         u"还没有常用语\n点「新建常用语」，或在历史里把文本存为常用语。"_qs);
    case FileShelf:
        return localized(u"No staged files yet.\nDrag files here or copy files and add them from History."_qs,
                         u"还没有暂存文件\n将文件拖到此处，或复制文件后在历史里点「加入暂存」。"_qs);
    default:
        return localized(u"No clipboard items yet.\nCopy text, images, or files to see them here."_qs,
                         u"还没有复制内容\n复制文本、图片或文件后，会出现在这里。"_qs);
    }
}

QString QueuePanel::footerHintForSection(int section)
{
    switch (section) {
    case Phrases:
        return localized(u"←→ Switch    ↑↓ Select    Esc Close"_qs, u"←→ 切换    ↑↓ 选择    Esc 关闭"_qs);
    case FileShelf:
        return localized(u"←→ Switch    ↑↓ Select    Drag Files In or Out    Esc Close"_qs,
                         u"←→ 切换    ↑↓ 选择    拖入或拖出文件    Esc 关闭"_qs);
    default:
        return localized(u"←→ Switch    ↑↓ Select    ⌘↩ Copy Only    Esc Close"_qs,
                         u"←→ 切换    ↑↓ 选择    ⌘↩ 仅复制    Esc 关闭"_qs);
    }
}

QString QueuePanel::noMatchText()
{
    return localized(u"No Matching Items"_qs, u"没有匹配的内容"_qs);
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
    connect(v.table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &QueuePanel::updateSelectedRows);
    connect(v.table, &ClickTableView::rowGeometryChanged, this, &QueuePanel::placeTextPreview);

    connect(v.sections, &SegmentedControl::segmentActivated, this, [this] { changeSection(true); });
    connect(v.searchField, &QLineEdit::textEdited, this, [this] { reloadKeepingSelection(false); });
    connect(v.toolsButton, &QPushButton::clicked, this, &QueuePanel::openDeveloperTools);
    connect(v.banner, &AccessibilityBanner::openSettingsRequested, this, &QueuePanel::openAccessibility);
    connect(v.addPhraseButton, &QPushButton::clicked, this, &QueuePanel::newPhrase);
    connect(v.actionsButton, &QPushButton::clicked, this, &QueuePanel::showActions);
    connect(v.closeShelfButton, &QPushButton::clicked, this, &QueuePanel::closeShelf);
    connect(v.pasteButton, &QPushButton::clicked, this, &QueuePanel::pasteSelection);
    connect(v.plainPasteButton, &QPushButton::clicked, this, &QueuePanel::pastePlainSelection);
    connect(v.saveButton, &QPushButton::clicked, this, &QueuePanel::saveSelection);
    connect(v.secondaryButton, &QPushButton::clicked, this, [this] {
        if (selectedSection() == Phrases)
            copySelection();
        else
            showActions();
    });
    v.table->setOwner(this);
    m_root->setFileDropHandler([this](const QMimeData &data) { return acceptFileDrop(data); });
    connect(m_panel, &KeyablePanel::didResignKey, this, &QueuePanel::windowDidResignKey);

    m_fade = new QPropertyAnimation(m_panel, "windowOpacity", this);
    m_fade->setDuration(kFadeMilliseconds);
    m_fade->setStartValue(kFadeStartOpacity);
    m_fade->setEndValue(1.0);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);

    // The native window, the styles and the fonts are made now, at launch, rather than on the
    // first press of the shortcut, so the first opening is as quick as the later ones.
    m_panel->ensurePolished();
    m_panel->winId();
}

bool QueuePanel::isVisible() const
{
    return m_panel->isVisible();
}

int QueuePanel::selectedSection() const
{
    return m_root->views().sections->selectedSegment();
}

void QueuePanel::selectSection(int section)
{
    m_root->views().sections->setSelectedSegment(section);
}

bool QueuePanel::showingShelf() const
{
    return selectedSection() == FileShelf;
}

QList<ClipItem> QueuePanel::sectionItems() const
{
    switch (selectedSection()) {
    case Phrases:
        return m_store.phrases();
    case FileShelf:
        return m_shelf.items();
    default:
        return m_store.items();
    }
}

QList<ClipItem> QueuePanel::filteredItems() const
{
    const QString query = m_root->views().searchField->text().trimmed();
    QList<ClipItem> items = sectionItems();
    if (query.isEmpty())
        return items;
    items.removeIf([&query](const ClipItem &item) { return !item.matchesQuery(query); });
    return items;
}

const QList<ClipItem> &QueuePanel::rows() const
{
    return m_model->rows();
}

const ClipItem *QueuePanel::itemForRow(qint64 row) const
{
    return row >= 0 && row <= std::numeric_limits<int>::max() ? m_model->itemAt(int(row)) : nullptr;
}

int QueuePanel::selectedRow() const
{
    return m_root->views().table->selectedRow();
}

bool QueuePanel::isSelectedRow(int row) const
{
    const QItemSelectionModel *selection = m_root->views().table->selectionModel();
    return selection && selection->isRowSelected(row, QModelIndex());
}

QString QueuePanel::expandedTextForItem(const ClipItem &item) const
{
    if (showingShelf() && item.kind() == ClipItem::Files)
        return item.primaryText();
    return item.displayPreview();
}

double QueuePanel::rowHeight(int row)
{
    const ClipItem *item = itemForRow(row);
    if (!item)
        return ClipRowHeights::CollapsedHeight;
    const double width = m_root->views().table->viewport()->width();
    return m_heights.heightOfRow(*item, isSelectedRow(row), width, [this, item] { return expandedTextForItem(*item); });
}

void QueuePanel::placeOnMouseScreen()
{
    QList<ScreenFrames> frames;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        frames.append({screen->geometry(), screen->availableGeometry()});
    const qsizetype main = screens.indexOf(QGuiApplication::primaryScreen());
    m_panel->move(panelOriginOnPointerScreen(QCursor::pos(), frames, std::max<qsizetype>(main, 0), m_panel->size()));
}

void QueuePanel::setShortcutTitle(const QString &title)
{
    m_root->views().shortcutLabel->setText(title.isEmpty() ? u"⌥⌘C"_qs : title);
    m_root->relayout();
}

void QueuePanel::refreshShortcutTitle()
{
    if (m_delegate)
        setShortcutTitle(m_delegate->queuePanelShortcutTitle(*this));
}

void QueuePanel::refreshBanner()
{
    m_root->views().banner->setVisible(!m_pasteEventsTrusted());
    m_root->relayout();
}

void QueuePanel::changeSection(bool byUser)
{
    Q_UNUSED(byUser);
    const int section = selectedSection();
    const PanelViews &v = m_root->views();
    v.addPhraseButton->setVisible(section == Phrases);
    v.itemActions->setVisible(section != FileShelf);
    v.actionsButton->setVisible(section == FileShelf);
    v.closeShelfButton->setVisible(section == FileShelf);
    if (section == Phrases) {
        v.secondaryButton->setText(localized(u"Copy Only ⌘↩"_qs, u"仅复制 ⌘↩"_qs));
        v.secondaryButton->setToolTip(localized(u"⌘↩ Copy Only"_qs, u"⌘↩ 仅复制"_qs));
    } else {
        v.secondaryButton->setText(localized(u"More ▾"_qs, u"更多 ▾"_qs));
        v.secondaryButton->setToolTip(localized(u"⌥↩ More Actions"_qs, u"⌥↩ 打开更多操作"_qs));
    }
    v.searchField->setPlaceholderText(placeholderForSection(section));
    v.footer->setText(footerHintForSection(section));
    v.searchField->clear();
    reloadKeepingSelection(false);
    v.searchField->setFocus();
}

void QueuePanel::reloadKeepingSelection(bool keep)
{
    const PanelViews &v = m_root->views();
    const int r0 = keep ? selectedRow() : 0;
    std::optional<ClipItem> remembered;
    if (const ClipItem *item = keep ? itemForRow(r0) : nullptr)
        remembered = *item;

    m_updatingSelection = true;
    m_root->relayout();
    m_model->setRows(filteredItems());
    v.countLabel->setText(QString::number(sectionItems().size()));

    const auto &rows = m_model->rows();
    if (!rows.isEmpty()) {
        v.emptyLabel->hide();
        qsizetype target = r0;
        if (remembered) {
            const auto found = std::find_if(rows.cbegin(), rows.cend(),
                                            [&](const ClipItem &item) { return item.isSameRecord(*remembered); });
            if (found != rows.cend())
                target = found - rows.cbegin();
        }
        target = std::max<qsizetype>(target, 0);
        if (target >= rows.size())
            target = rows.size() - 1;
        v.table->selectOnlyRow(int(target));
    } else {
        v.emptyLabel->setText(v.searchField->text().trimmed().isEmpty() ? emptyTextForSection(selectedSection())
                                                                         : noMatchText());
        v.emptyLabel->show();
    }
    // A reset model forgets its selection, so every row is measured afresh: nothing is left over
    // from the previous selected row.
    m_lastSelectedRow = NoRow;
    m_updatingSelection = false;
    updateSelectedRows();
    m_root->relayout();
}

void QueuePanel::itemsChanged()
{
    if (isVisible())
        reloadKeepingSelection(true);
}

void QueuePanel::updateSelectedRows()
{
    if (m_updatingSelection)
        return;
    const int selected = selectedRow();
    updateActionButtons();
    if (selected == m_lastSelectedRow)
        return;
    m_updatingSelection = true;
    QList<int> changed;
    const qsizetype count = m_model->rows().size();
    if (m_lastSelectedRow >= 0 && m_lastSelectedRow < count)
        changed.append(int(m_lastSelectedRow));
    if (selected >= 0 && selected < count)
        changed.append(selected);
    m_lastSelectedRow = selected;
    ClickTableView *table = m_root->views().table;
    if (!changed.isEmpty()) {
        m_model->heightsChanged(changed);
        table->relayoutRows();
    }
    if (selected >= 0)
        table->scrollTo(m_model->index(selected));
    m_updatingSelection = false;
    placeTextPreview();
}

void QueuePanel::placeTextPreview()
{
    ClickTableView *table = m_root->views().table;
    const int row = selectedRow();
    const ClipItem *item = itemForRow(row);
    if (!item || item->kind() == ClipItem::Image) {
        if (m_textPreview)
            m_textPreview->hide();
        return;
    }
    if (!m_textPreview)
        m_textPreview = new PassiveTextView(table->viewport());
    const QRectF cell = ClipCellDelegate::cellRect(table->visualRect(m_model->index(row)));
    m_textPreview->setGeometry(ClipCellDelegate::textPreviewFrame(*item, cell).toAlignedRect());
    QPalette colors = m_textPreview->palette();
    colors.setColor(QPalette::Text, GVTheme::label().resolved(table));
    m_textPreview->setPalette(colors);
    m_textPreview->showText(expandedTextForItem(*item));
    m_textPreview->show();
}

void QueuePanel::updateActionButtons()
{
    const PanelViews &v = m_root->views();
    const ClipItem *item = itemForRow(selectedRow());
    v.pasteButton->setEnabled(item);
    v.plainPasteButton->setEnabled(item && hasText(*item));
    v.saveButton->setEnabled(item && (hasFilePath(*item) || hasText(*item)));
    if (item && item->isPhrase())
        v.saveButton->setText(localized(u"Edit Phrase ⌃↩"_qs, u"编辑常用语 ⌃↩"_qs));
    else if (item && hasFilePath(*item))
        v.saveButton->setText(localized(u"Add to Shelf ⌃↩"_qs, u"加入暂存 ⌃↩"_qs));
    else
        v.saveButton->setText(localized(u"Save Phrase ⌃↩"_qs, u"存为常用语 ⌃↩"_qs));
    v.actionsButton->setEnabled(item);
    v.secondaryButton->setEnabled(item);
}

void QueuePanel::moveSelection(int delta)
{
    const qsizetype count = m_model->rows().size();
    if (count == 0)
        return;
    const int current = selectedRow();
    const qsizetype target = std::clamp<qsizetype>(std::max(current, 0) + delta, 0, count - 1);
    if (target != current)
        m_root->views().table->selectOnlyRow(int(target));
}

void QueuePanel::choose(const ClipItem *item, bool paste, bool plainText)
{
    if (item && m_delegate) {
        // The delegate may reload the list, which replaces the row the pointer refers to.
        const ClipItem chosen = *item;
        m_delegate->queuePanelDidChooseItem(*this, chosen, paste, plainText);
    }
}

void QueuePanel::show()
{
    const PanelViews &v = m_root->views();
    v.searchField->clear();
    selectSection(History);
    refreshShortcutTitle();
    refreshBanner();
    placeOnMouseScreen();
    changeSection(false);

    const bool animate = !GVAccessibilityDisplay::shared().reduceMotion();
    m_fade->stop();
    m_panel->setWindowOpacity(animate ? kFadeStartOpacity : 1.0);
    m_panel->orderFrontAndMakeKey();
    if (animate)
        m_fade->start();
    v.searchField->setFocus();
    // A sheet hidden with the panel comes back with it, where it sat on the panel, text and all.
    if (m_sheet && !m_sheet->isVisible()) {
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

void QueuePanel::hideAfterLosingFocus()
{
    if (!m_panel->isVisible() || m_panel->isActiveWindow() || showingShelf())
        return;
    const QList<QWidget *> children = m_panel->findChildren<QWidget *>();
    const bool sheetOpen =
        std::any_of(children.cbegin(), children.cend(), [](QWidget *w) { return w->isWindow() && w->isVisible(); });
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
    if (std::exchange(m_waitedForButtonRelease, false)) {
        QTimer::singleShot(kDropGraceMilliseconds, this, &QueuePanel::hideAfterLosingFocus);
        return;
    }
    hide();
}

void QueuePanel::openDeveloperTools()
{
    if (auto *tools = dynamic_cast<QueuePanelDeveloperToolsDelegate *>(m_delegate))
        tools->queuePanelDidRequestDeveloperTools(*this);
}

void QueuePanel::openAccessibility()
{
    if (m_delegate)
        m_delegate->queuePanelDidRequestAccessibility(*this);
}

bool QueuePanel::handleKey(const KeyInput &key)
{
    using namespace VirtualKey;
    const std::uint32_t modifiers = key.deviceIndependentFlags();
    const bool command = modifiers & KeyInput::Command;
    const ClipItem *selected = itemForRow(selectedRow());
    switch (key.keyCode) {
    case Return:
    case KeypadEnter:
        if (modifiers == KeyInput::Option) {
            showActions();
            return true;
        }
        if (modifiers == KeyInput::Control) {
            if (!showingShelf())
                saveSelection();
            return true;
        }
        if (modifiers & (KeyInput::Control | KeyInput::Option))
            return false;
        if (modifiers & KeyInput::Shift) {
            if (selected && selected->kind() == ClipItem::Text)
                choose(selected, !command, true);
            else if (selected)
                m_beep();
            return true;
        }
        choose(selected, !command, false);
        return true;
    case Delete:
    case ForwardDelete:
        // With a search typed, Delete edits it; ⌘ always deletes the entry.
        if (command || m_root->views().searchField->text().isEmpty()) {
            deleteItem(selected);
            return true;
        }
        return false;
    case Escape:
        hide();
        return true;
    case Left:
    case Right: {
        if (modifiers)
            return false;
        const int section = selectedSection() + (key.keyCode == Left ? -1 : 1);
        if (section >= History && section <= FileShelf) {
            selectSection(section);
            changeSection(true);
        }
        return true;
    }
    case Down:
        moveSelection(1);
        return true;
    case Up:
        moveSelection(-1);
        return true;
    default:
        break;
    }
    if (modifiers != KeyInput::Command)
        return false;
    bool isNumber = false;
    const int position = key.charactersIgnoringModifiers.toInt(&isNumber);
    if (!isNumber || position < 1 || position > 9)
        return false;
    pasteRow(position - 1);
    return true;
}

bool QueuePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != m_panel || !m_panel->isVisible() || !m_panel->isActiveWindow() || sheet())
        return false;
    // Keys belong to an input method while it composes.
    QWidget *focus = QApplication::focusWidget();
    const KeyInput key = KeyInput::fromEvent(*static_cast<QKeyEvent *>(event), focus && isComposing(focus));
    if (key.composing)
        return false;
    return handleKey(key);
}

void QueuePanel::pasteRow(qint64 row)
{
    pasteItem(itemForRow(row));
}

void QueuePanel::pasteItem(const ClipItem *item)
{
    choose(item, true, false);
}

void QueuePanel::pasteSelection()
{
    pasteRow(selectedRow());
}

void QueuePanel::copySelection()
{
    choose(itemForRow(selectedRow()), false, false);
}

void QueuePanel::pastePlainSelection()
{
    const ClipItem *item = itemForRow(selectedRow());
    if (item && hasText(*item))
        choose(item, true, true);
}

void QueuePanel::saveSelection()
{
    const ClipItem *item = itemForRow(selectedRow());
    if (!item)
        return;
    if (hasFilePath(*item))
        stageItem(*item);
    else if (hasText(*item))
        editPhrase(*item);
}

void QueuePanel::pasteClickedRow(int row)
{
    if (showingShelf())
        pasteRow(row);
}

void QueuePanel::closeShelf()
{
    hide();
}

QWidget *QueuePanel::actionMenuAnchor() const
{
    const PanelViews &v = m_root->views();
    return v.itemActions->isHidden() ? static_cast<QWidget *>(v.actionsButton) : v.secondaryButton;
}

void QueuePanel::showActions()
{
    const ClipItem *item = itemForRow(selectedRow());
    if (!item)
        return;
    const QWidget *anchor = actionMenuAnchor();
    popUpActionMenu(*item, anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void QueuePanel::popUpActionMenu(const ClipItem &item, const QPoint &globalPosition)
{
    QMenu *menu = actionMenuForItem(item, m_panel);
    // Deleted once it closes; a chosen entry's action has run by then.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(globalPosition);
}

void QueuePanel::deleteItem(const ClipItem *item)
{
    if (!item)
        return;
    if (m_shelf.remove(*item)) {
        Q_EMIT featureUsed(u"file_shelf_removed"_qs);
        reloadKeepingSelection(true);
        return;
    }
    if (m_delegate) {
        const ClipItem deleted = *item;
        m_delegate->queuePanelDidDeleteItem(*this, deleted);
    }
}

QMenu *QueuePanel::actionMenuForItem(const ClipItem &item, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(u"actionMenu"_qs);
    const auto add = [this, &item](QMenu *target, const QString &title, auto action) {
        QAction *entry = target->addAction(title);
        connect(entry, &QAction::triggered, this, [this, item, action] { action(item); });
        return entry;
    };
    add(menu, localized(u"Paste"_qs, u"粘贴"_qs), [this](const ClipItem &i) { choose(&i, true, false); });
    add(menu, localized(u"Copy Only"_qs, u"仅复制"_qs), [this](const ClipItem &i) { choose(&i, false, false); });
    if (hasText(item)) {
        add(menu, localized(u"Paste as Plain Text"_qs, u"粘贴为纯文本"_qs),
            [this](const ClipItem &i) { choose(&i, true, true); });
        QMenu *clean = menu->addMenu(localized(u"Clean Text and Paste"_qs, u"清理文本并粘贴"_qs));
        clean->setObjectName(u"cleanMenu"_qs);
        const std::array<QString, 3> modes = {
            localized(u"Remove Line Wraps, Keep Paragraphs"_qs, u"去掉折行，保留段落"_qs),
            localized(u"Remove Extra Spaces"_qs, u"清理多余空格"_qs),
            localized(u"Join into One Line"_qs, u"合并为一行"_qs),
        };
        for (int mode = 0; mode < int(modes.size()); ++mode)
            add(clean, modes[size_t(mode)], [this, mode](const ClipItem &i) { cleanAndPaste(i, mode); })
                ->setData(mode);
        add(menu,
            item.isPhrase() ? localized(u"Edit Phrase…"_qs, u"编辑常用语…"_qs)
                            : localized(u"Save as Phrase…"_qs, u"保存为常用语…"_qs),
            [this](const ClipItem &i) { editPhrase(i); });
    } else if (item.kind() == ClipItem::Files && !showingShelf()) {
        add(menu, localized(u"Add to File Shelf"_qs, u"加入文件暂存"_qs), [this](const ClipItem &i) { stageItem(i); });
    }
    if (item.kind() != ClipItem::Image)
        add(menu, localized(u"View Full Content…"_qs, u"查看全文…"_qs), [this](const ClipItem &i) { inspect(i); });
    menu->addSeparator();
    add(menu,
        showingShelf() ? localized(u"Remove from Shelf"_qs, u"移出暂存"_qs) : localized(u"Delete"_qs, u"删除"_qs),
        [this](const ClipItem &i) { deleteItem(&i); });
    return menu;
}

void QueuePanel::cleanAndPaste(const ClipItem &item, int mode)
{
    const QString cleaned = GorvinaTransformText(item.text().value_or(QString()), mode);
    if (cleaned.isEmpty()) {
        m_beep();
        return;
    }
    // Pasted once and never stored in place of the entry.
    ClipItem transient = ClipboardStore::makeItemOfKind(ClipItem::Text, HashString(cleaned));
    transient.setText(cleaned);
    Q_EMIT featureUsed(u"clipboard_text_cleaned"_qs);
    choose(&transient, true, true);
}

void QueuePanel::inspect(const ClipItem &item)
{
    if (item.kind() == ClipItem::Image)
        return;
    QScreen *screen = m_panel->screen();
    hide();
    if (!m_viewer)
        m_viewer = std::make_unique<FullContentViewer>();
    const QString text = item.kind() == ClipItem::Text ? item.text().value_or(QString())
                                                       : item.filePaths().value_or(QStringList()).join(u'\n');
    m_viewer->showText(text, screen);
}

QWidget *QueuePanel::sheet() const
{
    return m_sheet && m_sheet->isVisible() ? m_sheet.data() : nullptr;
}

void QueuePanel::showSheet(QDialog *sheet)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    connect(sheet, &QDialog::finished, this, [this] {
        // The panel had given the focus to its sheet; take it back.
        if (m_panel->isVisible())
            m_panel->activateWindow();
    });
    sheet->open();
}

void QueuePanel::newPhrase()
{
    editPhrase(std::nullopt);
}

void QueuePanel::editPhrase(const std::optional<ClipItem> &item)
{
    if (sheet())
        return;
    auto *editor = new PhraseEditor(item, m_panel);
    connect(editor, &QDialog::accepted, this, [this, editor, item] {
        savePhrase(item, editor->title(), editor->content());
    });
    showSheet(editor);
}

void QueuePanel::savePhrase(const std::optional<ClipItem> &item, const QString &title, const QString &text)
{
    const bool editing = item && item->isPhrase();
    if (!m_store.savePhrase(editing ? item : std::nullopt, title, text)) {
        // After the editor has gone, so the alert becomes the sheet.
        QTimer::singleShot(0, this, &QueuePanel::showSaveFailure);
        return;
    }
    Q_EMIT featureUsed(editing ? u"phrase_edited"_qs : u"phrase_created"_qs);
    selectSection(Phrases);
    m_root->views().searchField->clear();
    changeSection(false);
}

void QueuePanel::showSaveFailure()
{
    if (sheet())
        return;
    auto *alert = new QMessageBox(QMessageBox::Warning, u"Gorvina"_qs,
                                  localized(u"Unable to Save Phrase"_qs, u"无法保存短语"_qs), QMessageBox::Ok, m_panel);
    alert->setObjectName(u"phraseSaveFailure"_qs);
    alert->setInformativeText(localized(u"Enter phrase content (up to 500,000 characters). The title is optional."_qs,
                                        u"请输入内容，标题可留空。内容最多可包含 500,000 个字符。"_qs));
    alert->setWindowModality(Qt::WindowModal);
    showSheet(alert);
}

void QueuePanel::stageItem(const ClipItem &item)
{
    if (!stagePaths(item.filePaths().value_or(QStringList()))) {
        m_beep();
        return;
    }
    selectSection(FileShelf);
    changeSection(false);
}

bool QueuePanel::stagePaths(const QStringList &paths)
{
    const StagedFiles::StageResult result = m_shelf.stage(paths);
    if (result.grew)
        Q_EMIT featureUsed(u"file_shelf_added"_qs);
    return result.accepted;
}

bool QueuePanel::acceptFileDrop(const QMimeData &data)
{
    QStringList paths;
    const QList<QUrl> urls = data.urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (!stagePaths(paths))
        return false;
    selectSection(FileShelf);
    changeSection(false);
    return true;
}

QMimeData *QueuePanel::pasteboardWriterForRow(int row) const
{
    const ClipItem *item = showingShelf() ? itemForRow(row) : nullptr;
    const QStringList paths = item ? item->filePaths().value_or(QStringList()) : QStringList();
    if (paths.isEmpty() || !QFileInfo::exists(paths.front()))
        return nullptr;
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(paths.front())});
    return data;
}

void QueuePanel::draggingSessionEnded(Qt::DropAction action)
{
    if (action != Qt::IgnoreAction)
        Q_EMIT featureUsed(u"file_shelf_exported"_qs);
}

} // namespace gorvina
