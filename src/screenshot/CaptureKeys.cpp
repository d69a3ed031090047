/*
 * Translates one key press, plus whether text is being edited, into a command for the canvas.
 * Presses without Control, Option or Command are matched by key code and then by letter; the
 * others must match a shortcut's modifiers exactly. It keeps no state, and a press that matches
 * nothing yields the default None command.
 */
#include "CaptureKeys.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

const QHash<QChar, CaptureTool> &toolLetters()
{
    // Built once, on the first call. Keys must be lower case, because the lookup lowers the typed
    // letter first.
    static const QHash<QChar, CaptureTool> letters{
        {u'v', CaptureTool::select},   {u's', CaptureTool::pointer}, {u'r', CaptureTool::rectangle},
        {u'o', CaptureTool::ellipse},  {u'a', CaptureTool::arrow},   {u'p', CaptureTool::pen},
        {u'l', CaptureTool::polyline}, {u'm', CaptureTool::mosaic},  {u'b', CaptureTool::redact},
        {u't', CaptureTool::text},     {u'x', CaptureTool::ocr},
    };
    return letters;
}

} // namespace

CaptureKeyCommand captureKeyCommand(const KeyInput &key, bool editingText)
{
    const std::uint32_t flags = key.deviceIndependentFlags();
    constexpr std::uint32_t held = KeyInput::Control | KeyInput::Option | KeyInput::Command;
    // Shift is not in the mask, so Shift+R still picks the rectangle tool.
    if (!(flags & held)) {
        if (editingText)
            return {};
        if (key.keyCode == VirtualKey::Return || key.keyCode == VirtualKey::KeypadEnter)
            return {CaptureKeyCommand::Confirm};
        if (key.keyCode == VirtualKey::Escape)
            return {CaptureKeyCommand::Cancel};
        const QString letter = key.charactersIgnoringModifiers.toLower();
        // The size check also protects front(), which must not be called on an empty string.
        if (letter.size() == 1) {
            if (const auto tool = toolLetters().constFind(letter.front()); tool != toolLetters().cend())
                return {CaptureKeyCommand::ChooseTool, *tool};
        }
        return {};
    }
    if (editingText)
        return {};
    const QString letter = key.charactersIgnoringModifiers.toLower();
    // Equality rejects extra modifiers: Command+Option+C is not Copy.
    if (flags == KeyInput::Command) {
        if (letter == u"z"_s)
            return {CaptureKeyCommand::Undo};
        if (letter == u"c"_s)
            return {CaptureKeyCommand::Copy};
        if (letter == u"d"_s)
            return {CaptureKeyCommand::Pin};
        if (letter == u"a"_s)
            return {CaptureKeyCommand::SelectAllText};
    }
    if (flags == (KeyInput::Command | KeyInput::Shift) && letter == u"z"_s)
        return {CaptureKeyCommand::Redo};
    return {};
}

} // namespace gorvina
