#pragma once

#include "KeyInput.h"
#include "PanelSection.h"

#include <QString>
#include <QtGlobal>

namespace gorvina {

// What the panel does with a key press. The key map only decides; the panel carries it out, so
// every binding can be checked without a window.
struct PanelCommand
{
    enum Kind {
        PassOn,  // the key goes on to the search field and the rest of the application
        Swallow, // used up without any effect
        Paste,   // the selected item, chosen to be pasted
        Copy,    // the selected item, chosen without pasting
        PlainPaste,
        PlainCopy,
        Save, // the selected item: files to the shelf, a text to the phrase editor
        ShowActions,
        Delete, // the selected item
        Hide,
        Beep,
        MoveSelection, // by `argument` rows
        SwitchSection, // to the section numbered `argument`
        PasteRow,      // the row numbered `argument`
        SelectRow,     // the row numbered `argument`
    };

    Kind kind = PassOn;
    int argument = 0;

    bool operator==(const PanelCommand &) const = default;
    // A readable form for test failures and logs ("moveSelection(-1)").
    QString toString() const;
};

// What the key map needs to know about the panel at the moment of the press.
struct PanelKeyContext
{
    // The selected item's kind; it decides whether Shift-Return can paste plain text.
    enum class Selection { None, Text, Image, Files };

    PanelSection section = PanelSection::History;
    // The search text as typed (untrimmed) is empty: Backspace then deletes instead of editing.
    bool searchEmpty = true;
    Selection selection = Selection::None;
    qsizetype rowCount = 0;
    // How many rows Page Up and Page Down move by: as many as the list shows at once.
    int pageRows = 1;
};

PanelCommand panelCommandForKey(const KeyInput &key, const PanelKeyContext &context);

} // namespace gorvina
