// The panel's keys: the key map decides, the panel carries the command out.
#include "QueuePanel.h"

#include "ClickTableView.h"
#include "KeyInput.h"
#include "KeyablePanel.h"
#include "PanelKeyMap.h"

#include <QApplication>
#include <QKeyEvent>

namespace gorvina {

namespace {

// A missing item becomes None, so the key map works on plain values and never sees a pointer.
// Kinds other than Text and Image all count as Files.
PanelKeyContext::Selection selectionOf(const ClipItem *item)
{
    using Selection = PanelKeyContext::Selection;
    if (!item)
        return Selection::None;
    switch (item->kind()) {
    case ClipItem::Text:
        return Selection::Text;
    case ClipItem::Image:
        return Selection::Image;
    default:
        return Selection::Files;
    }
}

} // namespace

PanelKeyContext QueuePanel::keyContext() const
{
    PanelKeyContext context;
    context.section = m_state.section();
    context.searchEmpty = m_state.query().isEmpty();
    context.selection = selectionOf(m_state.selectedItem());
    context.rowCount = m_state.rows().size();
    context.pageRows = rowsPerPage();
    return context;
}

int QueuePanel::rowsPerPage() const
{
    // Collapsed rows, which all but the selected one are.
    const double rowPitch = ClipRowHeights::CollapsedHeight + ClipCellDelegate::RowSpacing;
    return std::max(1, int(m_root->views().table->viewport()->height() / rowPitch));
}

bool QueuePanel::handleKey(const KeyInput &key)
{
    // The command is carried out before the answer is given. PassOn alone returns false and lets
    // the key travel on; Swallow does nothing either, but returns true and so ends the key here.
    const PanelCommand command = panelCommandForKey(key, keyContext());
    runCommand(command);
    return command.kind != PanelCommand::PassOn;
}

void QueuePanel::runCommand(const PanelCommand &command)
{
    const ClipItem *selected = m_state.selectedItem();
    switch (command.kind) {
    case PanelCommand::PassOn:
    case PanelCommand::Swallow:
        break;
    case PanelCommand::Paste:
        choose(selected, true, false);
        break;
    case PanelCommand::Copy:
        choose(selected, false, false);
        break;
    // Unlike the Plain Text button, the keys also take a text entry that is empty.
    case PanelCommand::PlainPaste:
        choose(selected, true, true);
        break;
    case PanelCommand::PlainCopy:
        choose(selected, false, true);
        break;
    case PanelCommand::Save:
        saveSelection();
        break;
    case PanelCommand::ShowActions:
        showActions();
        break;
    case PanelCommand::Delete:
        deleteItem(selected);
        break;
    case PanelCommand::Hide:
        hide();
        break;
    case PanelCommand::Beep:
        m_beep();
        break;
    case PanelCommand::MoveSelection:
        moveSelection(command.argument);
        break;
    case PanelCommand::SwitchSection:
        selectSection(command.argument);
        // As if the user had picked the segment.
        changeSection(true);
        break;
    case PanelCommand::PasteRow:
        pasteRow(command.argument);
        break;
    case PanelCommand::SelectRow:
        m_state.selectRow(command.argument);
        break;
    }
}

bool QueuePanel::eventFilter(QObject *watched, QEvent *event)
{
    // The type test must come before the cast below, since a filter may also be handed objects
    // that are not widgets.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // Keys pass untouched when they are meant for another window, when the panel is hidden or
    // inactive, and while a sheet is open, so that the sheet gets its own typing.
    if (widget->window() != m_panel || !m_panel->isVisible() || !m_panel->isActiveWindow() || sheet())
        return false;
    // Keys belong to an input method while it composes; the key map lets them pass.
    QWidget *focus = QApplication::focusWidget();
    return handleKey(KeyInput::fromEvent(*static_cast<QKeyEvent *>(event), focus && isComposing(focus)));
}

} // namespace gorvina
