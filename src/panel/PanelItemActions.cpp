// What the panel does with an entry: choosing it for the delegate, the item-action buttons, the
// action menu, clean-up, the full-content viewer and deleting.
#include "QueuePanel.h"

#include "ClipboardStore.h"
#include "FullContentViewer.h"
#include "KeyTitle.h"
#include "KeyablePanel.h"
#include "Language.h"
#include "QueuePanelDelegate.h"
#include "TextTransform.h"

#include <QMenu>
#include <QPushButton>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

namespace gorvina {

namespace {

// The kind is tested first and then the optional text, so a text entry with missing or empty text
// counts as having none. The buttons, saveSelection and the action menu all rely on this test.
bool hasText(const ClipItem &item)
{
    return item.kind() == ClipItem::Text && item.text() && !item.text()->isEmpty();
}

bool hasFilePath(const ClipItem &item)
{
    return item.kind() == ClipItem::Files && item.filePaths() && !item.filePaths()->isEmpty();
}

} // namespace

// Derives every button's state afresh from the selected item. The pointer itself serves as the
// condition, so with no selection all five buttons are disabled and the save button falls back to
// its phrase title.
void QueuePanel::updateActionButtons()
{
    const PanelViews &v = m_root->views();
    const ClipItem *item = m_state.selectedItem();
    v.pasteButton->setEnabled(item);
    v.plainPasteButton->setEnabled(item && hasText(*item));
    // Enabled in just the cases saveSelection acts on; an image or an empty text leaves it
    // disabled.
    v.saveButton->setEnabled(item && (hasFilePath(*item) || hasText(*item)));
    const QString saveKey = keyTitle(KeyTitleModifier::Super, NamedKey::Return);
    // This picks the title only. What a press does is decided separately in saveSelection, so a
    // new case has to be added in both.
    if (item && item->isPhrase())
        showKeyedAction(v.saveButton, localized(u"Edit Phrase"_s, u"编辑常用语"_s), saveKey);
    else if (item && hasFilePath(*item))
        showKeyedAction(v.saveButton, localized(u"Add to Shelf"_s, u"加入暂存"_s), saveKey);
    else
        showKeyedAction(v.saveButton, localized(u"Save Phrase"_s, u"存为常用语"_s), saveKey);
    v.actionsButton->setEnabled(item);
    v.secondaryButton->setEnabled(item);
}

// The common way out for paste, copy, plain and cleaned text. A null item or an unset delegate
// makes it do nothing, which lets callers pass a lookup result on unchecked.
void QueuePanel::choose(const ClipItem *item, bool paste, bool plainText)
{
    if (item && m_delegate) {
        // The delegate may reload the list, which replaces the row the pointer refers to.
        const ClipItem chosen = *item;
        m_delegate->queuePanelDidChooseItem(*this, chosen, paste, plainText);
    }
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
    choose(m_state.selectedItem(), false, false);
}

// Checks for text itself, so a selected image, file entry or empty text is ignored without a beep.
void QueuePanel::pastePlainSelection()
{
    const ClipItem *item = m_state.selectedItem();
    if (item && hasText(*item))
        choose(item, true, true);
}

// Files go to the shelf and text, phrase or not, to the phrase editor. An image matches neither
// branch and nothing happens.
void QueuePanel::saveSelection()
{
    const ClipItem *item = m_state.selectedItem();
    if (!item)
        return;
    if (hasFilePath(*item))
        stageItem(*item);
    else if (hasText(*item))
        editPhrase(*item);
}

// A click pastes only while the shelf is showing; in the other sections this does nothing.
void QueuePanel::pasteClickedRow(int row)
{
    if (showingShelf())
        pasteRow(row);
}

void QueuePanel::closeShelf()
{
    hide();
}

// Reads the hidden flag of the button row, which is set explicitly, rather than its visibility on
// screen. While the row is hidden its More button can't serve as an anchor, so the Actions button
// does.
QWidget *QueuePanel::actionMenuAnchor() const
{
    const PanelViews &v = m_root->views();
    return v.itemActions->isHidden() ? static_cast<QWidget *>(v.actionsButton) : v.secondaryButton;
}

void QueuePanel::showActions()
{
    const ClipItem *item = m_state.selectedItem();
    if (!item)
        return;
    const QWidget *anchor = actionMenuAnchor();
    // The point is in the button's own coordinates: a button 24 pixels high gives (0, 24), its
    // lower left corner, so the menu opens directly below it.
    popUpActionMenu(*item, anchor->mapToGlobal(QPoint(0, anchor->height())));
}

// popup() returns at once, so the menu has to live on the heap and outlast this call. The item
// reference need not, because each menu entry keeps its own copy.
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
    // The shelf is tried first, whatever section is showing. If it held the item, the deletion
    // ends here and the delegate is not told.
    if (m_shelf.remove(*item)) {
        Q_EMIT featureUsed(u"file_shelf_removed"_s);
        reloadKeepingSelection(true);
        return;
    }
    if (m_delegate) {
        // Copied for the same reason as in choose: the pointer may refer to a list row that the
        // delegate's work replaces.
        const ClipItem deleted = *item;
        m_delegate->queuePanelDidDeleteItem(*this, deleted);
    }
}

QMenu *QueuePanel::actionMenuForItem(const ClipItem &item, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(u"actionMenu"_s);
    // The reference to the item is used only while the menu is being built. The inner lambda
    // captures the item by value, so a later reload can't change what an entry acts on. The action
    // is returned so that a caller can attach data to it.
    const auto add = [this, &item](QMenu *target, const QString &title, auto action) {
        QAction *entry = target->addAction(title);
        connect(entry, &QAction::triggered, this, [this, item, action] { action(item); });
        return entry;
    };
    add(menu, localized(u"Paste"_s, u"粘贴"_s), [this](const ClipItem &i) { choose(&i, true, false); });
    add(menu, localized(u"Copy Only"_s, u"仅复制"_s),
        [this](const ClipItem &i) { choose(&i, false, false); });
    if (hasText(item)) {
        add(menu, localized(u"Paste as Plain Text"_s, u"粘贴为纯文本"_s),
            [this](const ClipItem &i) { choose(&i, true, true); });
        QMenu *clean = menu->addMenu(localized(u"Clean Text and Paste"_s, u"清理文本并粘贴"_s));
        clean->setObjectName(u"cleanMenu"_s);
        const std::array<QString, 3> modes = {
            localized(u"Remove Line Wraps, Keep Paragraphs"_s, u"去掉折行，保留段落"_s),
            localized(u"Remove Extra Spaces"_s, u"清理多余空格"_s),
            localized(u"Join into One Line"_s, u"合并为一行"_s),
        };
        // The index is also the mode number handed to GorvinaTransformText, so the order of the
        // titles matters: the second one, about extra spaces, runs mode 1. Reordering them would
        // run the wrong clean-up.
        for (int mode = 0; mode < int(modes.size()); ++mode)
            add(clean, modes[size_t(mode)], [this, mode](const ClipItem &i) {
                cleanAndPaste(i, mode);
            })->setData(mode);
        add(menu,
            item.isPhrase() ? localized(u"Edit Phrase…"_s, u"编辑常用语…"_s)
                            : localized(u"Save as Phrase…"_s, u"保存为常用语…"_s),
            [this](const ClipItem &i) { editPhrase(i); });
    } else if (item.kind() == ClipItem::Files && !showingShelf()) {
        add(menu, localized(u"Add to File Shelf"_s, u"加入文件暂存"_s),
            [this](const ClipItem &i) { stageItem(i); });
    }
    // Matches the check in inspect, which returns without effect for an image.
    if (item.kind() != ClipItem::Image)
        add(menu, localized(u"View Full Content…"_s, u"查看全文…"_s),
            [this](const ClipItem &i) { inspect(i); });
    menu->addSeparator();
    // Only the title depends on the section. Both forms call deleteItem, which finds out by itself
    // whether the shelf holds the item.
    add(menu,
        showingShelf() ? localized(u"Remove from Shelf"_s, u"移出暂存"_s) : localized(u"Delete"_s, u"删除"_s),
        [this](const ClipItem &i) { deleteItem(&i); });
    return menu;
}

void QueuePanel::cleanAndPaste(const ClipItem &item, int mode)
{
    const QString cleaned = GorvinaTransformText(item.text().value_or(QString()), mode);
    // Cleaning may leave nothing, and missing text is read as empty. Either way it beeps instead
    // of pasting an empty string, and no use of the feature is reported.
    if (cleaned.isEmpty()) {
        m_beep();
        return;
    }
    // Pasted once and never stored in place of the entry.
    ClipItem transient = ClipboardStore::makeItemOfKind(ClipItem::Text, HashString(cleaned));
    transient.setText(cleaned);
    Q_EMIT featureUsed(u"clipboard_text_cleaned"_s);
    // Passing the address of a local is fine here, since choose copies the item before calling the
    // delegate.
    choose(&transient, true, true);
}

void QueuePanel::inspect(const ClipItem &item)
{
    if (item.kind() == ClipItem::Image)
        return;
    // Read before hiding, so that the viewer is given the screen the panel was showing on.
    QScreen *screen = m_panel->screen();
    hide();
    if (!m_viewer)
        m_viewer = std::make_unique<FullContentViewer>();
    // A file entry is shown as its paths, one to a line: /a and /b become two lines. Missing text
    // or paths give an empty view.
    const QString text = item.kind() == ClipItem::Text ? item.text().value_or(QString())
                                                       : item.filePaths().value_or(QStringList()).join(u'\n');
    m_viewer->showText(text, screen);
}

} // namespace gorvina
