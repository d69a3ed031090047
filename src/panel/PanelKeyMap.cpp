#include "PanelKeyMap.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace gorvina {

namespace {

using Selection = PanelKeyContext::Selection;

PanelCommand command(PanelCommand::Kind kind, int argument = 0)
{
    return {kind, argument};
}

// Commands on the selected item are used up even without a selection, so Return and Delete never
// reach the search field.
PanelCommand onSelection(const PanelKeyContext &context, PanelCommand::Kind kind)
{
    return command(context.selection == Selection::None ? PanelCommand::Swallow : kind);
}

PanelCommand returnCommand(std::uint32_t modifiers, const PanelKeyContext &context)
{
    if (modifiers == KeyInput::Option)
        return onSelection(context, PanelCommand::ShowActions);
    if (modifiers == KeyInput::Control) {
        if (context.section == PanelSection::FileShelf)
            return command(PanelCommand::Swallow);
        return onSelection(context, PanelCommand::Save);
    }
    // Any other mix with ⌃ or ⌥ is someone else's shortcut.
    if (modifiers & (KeyInput::Control | KeyInput::Option))
        return command(PanelCommand::PassOn);
    const bool copyOnly = modifiers & KeyInput::Command;
    if (modifiers & KeyInput::Shift) {
        // Only a text has a plain form; refusing the others is audible.
        switch (context.selection) {
        case Selection::None:
            return command(PanelCommand::Swallow);
        case Selection::Text:
            return command(copyOnly ? PanelCommand::PlainCopy : PanelCommand::PlainPaste);
        default:
            return command(PanelCommand::Beep);
        }
    }
    return onSelection(context, copyOnly ? PanelCommand::Copy : PanelCommand::Paste);
}

// ⌘1…⌘9 paste by position; any other ⌘ shortcut belongs to the application.
PanelCommand positionCommand(const KeyInput &key, const PanelKeyContext &context)
{
    bool isNumber = false;
    const int position = key.charactersIgnoringModifiers.toInt(&isNumber);
    if (!isNumber || position < 1 || position > 9)
        return command(PanelCommand::PassOn);
    if (position > context.rowCount)
        return command(PanelCommand::Swallow);
    return command(PanelCommand::PasteRow, position - 1);
}

// Home and End go to the first and last row with Ctrl, and alone while nothing is typed; with a
// search typed they move the cursor in it.
PanelCommand endCommand(const KeyInput &key, std::uint32_t modifiers, const PanelKeyContext &context)
{
    if (modifiers != KeyInput::Command && !(modifiers == 0 && context.searchEmpty))
        return command(PanelCommand::PassOn);
    if (context.rowCount == 0)
        return command(PanelCommand::Swallow);
    return command(PanelCommand::SelectRow, key.keyCode == VirtualKey::Home ? 0 : int(context.rowCount - 1));
}

} // namespace

PanelCommand panelCommandForKey(const KeyInput &key, const PanelKeyContext &context)
{
    // While an input method composes, every key is part of the text being composed.
    if (key.composing)
        return command(PanelCommand::PassOn);

    using namespace VirtualKey;
    // Caps Lock and the keypad flag (which X11 sets on arrow keys) never change a binding.
    const std::uint32_t modifiers = key.deviceIndependentFlags();
    switch (key.keyCode) {
    case Return:
    case KeypadEnter:
        return returnCommand(modifiers, context);
    case Delete:
    case ForwardDelete:
        // With a search typed, Delete edits it; ⌘ always deletes the entry.
        if ((modifiers & KeyInput::Command) || context.searchEmpty)
            return onSelection(context, PanelCommand::Delete);
        return command(PanelCommand::PassOn);
    case Escape:
        return command(PanelCommand::Hide);
    case Left:
    case Right: {
        // ⌥← and friends move the cursor in the search text.
        if (modifiers)
            return command(PanelCommand::PassOn);
        const int section = int(context.section) + (key.keyCode == Left ? -1 : 1);
        if (section < 0 || section >= PanelSectionCount)
            return command(PanelCommand::Swallow);
        return command(PanelCommand::SwitchSection, section);
    }
    case Down:
    case Up:
        if (context.rowCount == 0)
            return command(PanelCommand::Swallow);
        return command(PanelCommand::MoveSelection, key.keyCode == Down ? 1 : -1);
    case PageDown:
    case PageUp: {
        if (context.rowCount == 0)
            return command(PanelCommand::Swallow);
        const int page = std::max(context.pageRows, 1);
        return command(PanelCommand::MoveSelection, key.keyCode == PageDown ? page : -page);
    }
    case Home:
    case End:
        return endCommand(key, modifiers, context);
    default:
        break;
    }
    if (modifiers != KeyInput::Command)
        return command(PanelCommand::PassOn);
    return positionCommand(key, context);
}

QString PanelCommand::toString() const
{
    switch (kind) {
    case PassOn:
        return u"passOn"_s;
    case Swallow:
        return u"swallow"_s;
    case Paste:
        return u"paste"_s;
    case Copy:
        return u"copy"_s;
    case PlainPaste:
        return u"plainPaste"_s;
    case PlainCopy:
        return u"plainCopy"_s;
    case Save:
        return u"save"_s;
    case ShowActions:
        return u"showActions"_s;
    case Delete:
        return u"delete"_s;
    case Hide:
        return u"hide"_s;
    case Beep:
        return u"beep"_s;
    case MoveSelection:
        return u"moveSelection(%1)"_s.arg(argument);
    case SwitchSection:
        return u"switchSection(%1)"_s.arg(argument);
    case PasteRow:
        return u"pasteRow(%1)"_s.arg(argument);
    case SelectRow:
        return u"selectRow(%1)"_s.arg(argument);
    }
    return u"unknown"_s;
}

} // namespace gorvina
