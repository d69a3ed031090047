/*
 * Checks how panelCommandForKey turns a key press and the state of the panel into a command. Small
 * helpers build the press, the panel state and the expected command. The data function lays them
 * out as named rows, and one short test body runs once per row. No panel, store or window takes
 * part, so a failing row points at the mapping itself. To cover a new binding, add a row; the test
 * body stays as it is.
 */
#include "PanelKeyMap.h"

#include <QtTest>

using namespace gorvina;
using namespace Qt::Literals::StringLiterals;
using Selection = PanelKeyContext::Selection;

// QTest keeps column values by their meta type, so addColumn and QFETCH need these three declared.
// The macro specialises a Qt template and has to stand at global scope, which is why the names are
// written out in full.
Q_DECLARE_METATYPE(gorvina::KeyInput)
Q_DECLARE_METATYPE(gorvina::PanelKeyContext)
Q_DECLARE_METATYPE(gorvina::PanelCommand)

namespace gorvina {
// QCOMPARE prints commands by name.
char *toString(const PanelCommand &command)
{
    // QCOMPARE finds this function by argument-dependent lookup, so it must live in the namespace
    // of PanelCommand. QTest::toString allocates the text, and QCOMPARE frees it with delete[]; a
    // pointer to a literal or to a local buffer would break that.
    return QTest::toString(command.toString());
}
} // namespace gorvina

namespace {

constexpr std::uint32_t none = 0;
constexpr std::uint32_t cmd = KeyInput::Command;
constexpr std::uint32_t shift = KeyInput::Shift;
constexpr std::uint32_t opt = KeyInput::Option;
constexpr std::uint32_t ctrl = KeyInput::Control;

// Digit and letter rows pass the characters as well as the code; the rest leave them empty, so the
// mapping also meets presses that carry no text.
KeyInput press(std::uint16_t code, std::uint32_t flags = none, const QString &characters = {})
{
    KeyInput key;
    key.keyCode = code;
    key.modifierFlags = flags;
    key.charactersIgnoringModifiers = characters;
    return key;
}

KeyInput composing(std::uint16_t code)
{
    KeyInput key = press(code);
    key.composing = true;
    return key;
}

// Three rows, the first (a text) selected, nothing typed: what most bindings are checked against.
PanelKeyContext panel(PanelSection section = PanelSection::History, Selection selection = Selection::Text,
                      bool searchTyped = false, qsizetype rows = 3)
{
    // Selection::None forces the row count to 0 whatever the rows argument says, so "without a
    // selection" in the rows below also means an empty list. pageRows keeps its default here and
    // is set by hand where paging matters.
    PanelKeyContext context;
    context.section = section;
    context.selection = selection;
    context.searchEmpty = !searchTyped;
    context.rowCount = selection == Selection::None ? 0 : rows;
    return context;
}

// The meaning of the argument depends on the kind: a section index for SwitchSection, a signed
// offset for MoveSelection, a row counted from 0 for PasteRow and SelectRow. The other kinds are
// expected with 0.
PanelCommand run(PanelCommand::Kind kind, int argument = 0)
{
    return {kind, argument};
}

} // namespace

// Every key binding of the panel, as the command it turns into, for the panel's state at the press.
class PanelKeyMapTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandForKey_data()
    {
        QTest::addColumn<KeyInput>("key");
        QTest::addColumn<PanelKeyContext>("context");
        QTest::addColumn<PanelCommand>("expected");

        using namespace VirtualKey;
        using C = PanelCommand;
        const auto history = PanelSection::History;
        const auto phrases = PanelSection::Phrases;
        const auto shelf = PanelSection::FileShelf;
        // Streams the values in the order of the columns above. QTest checks the type of each
        // value against its column, so the parameter types have to stay in step with addColumn and
        // with the QFETCH lines.
        const auto row = [](const char *name, const KeyInput &key, const PanelKeyContext &context,
                            const PanelCommand &expected) {
            QTest::newRow(name) << key << context << expected;
        };

        row("↩ pastes", press(Return), panel(), run(C::Paste));
        // NumericPad and CapsLock say where a key sits or what is locked, not what is asked for,
        // so neither may turn a plain Return into an unbound combination.
        row("keypad enter pastes", press(KeypadEnter, KeyInput::NumericPad), panel(), run(C::Paste));
        row("↩ pastes an image", press(Return), panel(history, Selection::Image), run(C::Paste));
        row("caps lock does not change ↩", press(Return, KeyInput::CapsLock), panel(), run(C::Paste));
        // Swallow marks a binding that exists but has nothing to act on. PassOn is for
        // combinations without a binding, such as ⌃⌘↩ further down. The two must not be mixed up
        // when a case is added.
        row("↩ without a selection is swallowed", press(Return), panel(history, Selection::None),
            run(C::Swallow));
        row("⌘↩ copies only", press(Return, cmd), panel(), run(C::Copy));
        row("⌘↩ without a selection is swallowed", press(Return, cmd), panel(history, Selection::None),
            run(C::Swallow));
        row("⇧↩ pastes plain text", press(Return, shift), panel(), run(C::PlainPaste));
        row("⇧⌘↩ copies plain text", press(Return, shift | cmd), panel(), run(C::PlainCopy));
        // Plain text needs a text entry, so images and files give Beep. With no selection the
        // answer is Swallow instead, so the check for an empty selection has to win over the check
        // of its kind.
        row("⇧↩ on an image beeps", press(Return, shift), panel(history, Selection::Image), run(C::Beep));
        row("⇧↩ on files beeps", press(Return, shift), panel(history, Selection::Files), run(C::Beep));
        row("⇧⌘↩ on files beeps", press(Return, shift | cmd), panel(history, Selection::Files), run(C::Beep));
        row("⇧↩ without a selection is swallowed", press(Return, shift), panel(history, Selection::None),
            run(C::Swallow));
        row("⌥↩ shows the actions", press(Return, opt), panel(), run(C::ShowActions));
        row("⌥↩ shows the actions on the shelf", press(Return, opt), panel(shelf, Selection::Files),
            run(C::ShowActions));
        row("⌥↩ without a selection is swallowed", press(Return, opt), panel(history, Selection::None),
            run(C::Swallow));
        // Saving depends on the section as well: a selection of files is accepted in history but
        // swallowed on the shelf.
        row("⌃↩ saves in history", press(Return, ctrl), panel(history, Selection::Files), run(C::Save));
        row("⌃↩ saves in phrases", press(Return, ctrl), panel(phrases), run(C::Save));
        row("⌃↩ on the shelf is swallowed", press(Return, ctrl), panel(shelf, Selection::Files),
            run(C::Swallow));
        row("⌃↩ without a selection is swallowed", press(Return, ctrl), panel(history, Selection::None),
            run(C::Swallow));
        // Of the Return combinations with two modifiers tested here, only ⇧⌘ has a meaning. The
        // others must not fall back to the action of one of their modifiers.
        row("⌥⇧↩ passes on", press(Return, opt | shift), panel(), run(C::PassOn));
        row("⌃⌘↩ passes on", press(Return, ctrl | cmd), panel(), run(C::PassOn));
        row("⌃⌥↩ passes on", press(Return, ctrl | opt), panel(), run(C::PassOn));

        // A bare or shifted ⌫ belongs to the search text as long as there is some, and reaches the
        // list only when the search is empty. ⌘⌫ skips that test, so an entry can be deleted in
        // the middle of a search.
        row("⌫ with an empty search deletes", press(Delete), panel(), run(C::Delete));
        row("⌫ with a search edits it", press(Delete), panel(history, Selection::Text, true), run(C::PassOn));
        row("⇧⌫ with a search edits it", press(Delete, shift), panel(history, Selection::Text, true),
            run(C::PassOn));
        row("⌘⌫ with a search deletes", press(Delete, cmd), panel(history, Selection::Text, true),
            run(C::Delete));
        row("⌫ without a selection is swallowed", press(Delete), panel(history, Selection::None),
            run(C::Swallow));
        row("⌦ with an empty search deletes", press(ForwardDelete), panel(phrases), run(C::Delete));
        row("⌦ with a search edits it", press(ForwardDelete), panel(history, Selection::Text, true),
            run(C::PassOn));

        row("esc hides", press(Escape), panel(), run(C::Hide));
        // Escape has to work with a modifier held and with nothing selected.
        row("⌘esc hides", press(Escape, cmd), panel(shelf, Selection::None), run(C::Hide));

        // The argument is the target section, not a direction: 0 is history, 1 phrases, 2 the
        // shelf. From phrases, → gives 2 and ← gives 0. The ends do not wrap around; there the key
        // is swallowed.
        row("→ in history goes to phrases", press(Right), panel(history), run(C::SwitchSection, 1));
        row("→ in phrases goes to the shelf", press(Right), panel(phrases), run(C::SwitchSection, 2));
        row("← in phrases goes to history", press(Left), panel(phrases), run(C::SwitchSection, 0));
        row("← on the shelf goes to phrases", press(Left), panel(shelf, Selection::None),
            run(C::SwitchSection, 1));
        row("← in history is swallowed", press(Left), panel(history), run(C::Swallow));
        row("→ on the shelf is swallowed", press(Right), panel(shelf, Selection::None), run(C::Swallow));
        // Some platforms flag arrow keys as keypad keys, so this flag must not count as a
        // modifier. The real modifiers in the next rows do count and leave the arrow to the search
        // field.
        row("→ with the keypad flag still switches", press(Right, KeyInput::NumericPad), panel(),
            run(C::SwitchSection, 1));
        row("⌥← passes on", press(Left, opt), panel(shelf), run(C::PassOn));
        row("⇧→ passes on", press(Right, shift), panel(), run(C::PassOn));
        row("⌘→ passes on", press(Right, cmd), panel(), run(C::PassOn));

        // The offset is positive downwards. ↑ gives -1 even though the first row is selected, so
        // stopping at the ends of the list is not the job of this mapping. Unlike ← and →, the
        // vertical arrows tolerate Shift and Command.
        row("↓ moves down", press(Down), panel(), run(C::MoveSelection, 1));
        row("↑ moves up", press(Up), panel(), run(C::MoveSelection, -1));
        row("⇧↓ still moves", press(Down, shift), panel(), run(C::MoveSelection, 1));
        row("⌘↑ still moves", press(Up, cmd), panel(), run(C::MoveSelection, -1));
        row("↓ without rows is swallowed", press(Down), panel(history, Selection::None), run(C::Swallow));

        // Digit n gives row n - 1, so 3 becomes argument 2. The row must exist: 9 gives 8 when
        // there are nine rows, and Swallow when there are three.
        row("⌘1 pastes the first row", press(18, cmd, u"1"_s), panel(), run(C::PasteRow, 0));
        row("⌘3 pastes the third row", press(20, cmd, u"3"_s), panel(), run(C::PasteRow, 2));
        row("⌘ keypad 2 pastes the second row", press(19, cmd | KeyInput::NumericPad, u"2"_s), panel(),
            run(C::PasteRow, 1));
        row("⌘9 with nine rows pastes the ninth", press(25, cmd, u"9"_s),
            panel(history, Selection::Text, false, 9), run(C::PasteRow, 8));
        row("⌘9 beyond the rows is swallowed", press(25, cmd, u"9"_s), panel(), run(C::Swallow));
        row("⌘1 without rows is swallowed", press(18, cmd, u"1"_s), panel(shelf, Selection::None),
            run(C::Swallow));
        // 0 names no row, so it is not a binding at all and passes on, whereas a 9 beyond the end
        // is a binding without a target and is swallowed.
        row("⌘0 passes on", press(29, cmd, u"0"_s), panel(), run(C::PassOn));
        row("⌘ with a letter passes on", press(40, cmd, u"k"_s), panel(), run(C::PassOn));
        row("⇧⌘1 passes on", press(18, shift | cmd, u"!"_s), panel(), run(C::PassOn));
        row("⌥1 passes on", press(18, opt, u"1"_s), panel(), run(C::PassOn));
        row("a digit alone passes on", press(18, none, u"1"_s), panel(), run(C::PassOn));
        row("a letter passes on", press(12, none, u"q"_s), panel(), run(C::PassOn));
        // The characters are empty here, so the mapping must not read a first character without
        // checking that there is one.
        row("a key without a code passes on", press(0xFFFF, cmd), panel(), run(C::PassOn));

        // A long history: 1,000 rows, 12 of them shown at once.
        PanelKeyContext thousand = panel(history, Selection::Text, false, 1000);
        // The page size is what the next rows turn into an offset: 12 shown rows give 12 for page
        // down and -12 for page up.
        thousand.pageRows = 12;
        PanelKeyContext thousandSearched = panel(history, Selection::Text, true, 1000);
        thousandSearched.pageRows = 12;
        row("page down moves by a page", press(PageDown), thousand, run(C::MoveSelection, 12));
        row("page up moves by a page", press(PageUp), thousand, run(C::MoveSelection, -12));
        row("page down with a search typed still moves", press(PageDown), thousandSearched,
            run(C::MoveSelection, 12));
        // pageRows is untouched in this context, and the move must still be one row; an offset of
        // 0 would make the key seem dead.
        row("page down moves at least one row", press(PageDown), panel(), run(C::MoveSelection, 1));
        row("page up without rows is swallowed", press(PageUp), panel(history, Selection::None),
            run(C::Swallow));
        // What these names call ctrl is the Command flag in the press. With it the key goes to the
        // list even during a search, and the last of 1,000 rows is index 999.
        row("ctrl+home goes to the first row", press(Home, cmd), thousandSearched, run(C::SelectRow, 0));
        row("ctrl+end goes to the last row", press(End, cmd), thousandSearched, run(C::SelectRow, 999));
        row("home with an empty search goes to the first row", press(Home), thousand, run(C::SelectRow, 0));
        row("end with an empty search goes to the last row", press(End), thousand, run(C::SelectRow, 999));
        row("end on the shelf goes to its last row", press(End), panel(shelf, Selection::Files),
            run(C::SelectRow, 2));
        // Without a modifier the typed search decides, as it does for ⌫: with text in the field,
        // Home moves the cursor there, and only an empty search gives the key to the list.
        row("home with a search typed moves in the search", press(Home), thousandSearched, run(C::PassOn));
        row("shift+end passes on", press(End, shift), thousand, run(C::PassOn));
        row("alt+home passes on", press(Home, opt), thousand, run(C::PassOn));
        row("ctrl+end without rows is swallowed", press(End, cmd), panel(history, Selection::None),
            run(C::Swallow));

        // An input method that composes owns every key, even those the panel would use.
        row("composing: ↩ passes on", composing(Return), panel(), run(C::PassOn));
        // The same presses without the composing flag give other commands in the rows above, so
        // the flag has to be checked before any binding.
        row("composing: ↓ passes on", composing(Down), panel(), run(C::PassOn));
        row("composing: → passes on", composing(Right), panel(), run(C::PassOn));
        row("composing: ⌫ passes on", composing(Delete), panel(), run(C::PassOn));
        row("composing: esc passes on", composing(Escape), panel(), run(C::PassOn));
    }

    void commandForKey()
    {
        QFETCH(KeyInput, key);
        QFETCH(PanelKeyContext, context);
        QFETCH(PanelCommand, expected);
        // Compares kind and argument together through the equality of PanelCommand, and prints
        // both sides with the toString above on failure.
        QCOMPARE(panelCommandForKey(key, context), expected);
    }
};

// The mapping works on plain values, so a core application without a display is enough. The moc
// include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(PanelKeyMapTest)
#include "tst_panelkeymap.moc"
