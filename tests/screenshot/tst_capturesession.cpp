/*
 * Checks two pieces of capture logic that run without any window: the CaptureSession state machine
 * and captureKeyCommand, which turns a key press into a command. The session tests feed it the
 * events of a capture in order (start, preparation ended, export, save, drag, close) and after
 * each step check the state and what the session then permits. The key tests go through a table of
 * presses. No test shares a session with another, so the order in which they run doesn't matter.
 */
#include "CaptureKeys.h"
#include "CaptureSession.h"

#include <QtTest>

// Lets Qt carry KeyInput in a QVariant, as the test table's input column does. The macro
// specialises a Qt template, so it stands at global scope with the qualified name.
Q_DECLARE_METATYPE(gorvina::KeyInput)

using namespace Qt::StringLiterals;
using namespace gorvina;

using State = CaptureSession::State;
using Start = CaptureSession::Start;

namespace {

// Gets to Showing through the real transitions, as preparationEnded(true) has to follow a granted
// requestStart(). Tests that start here depend on the path checked by oneCaptureAtATime(), so if
// that one fails too, look there first.
CaptureSession shown()
{
    CaptureSession session;
    session.requestStart();
    session.preparationEnded(true);
    return session;
}

// The default of 0 for flags means no modifier is held. Fields not set here keep KeyInput's own
// defaults.
KeyInput key(std::uint16_t code, const QString &characters, std::uint32_t flags = 0)
{
    KeyInput input;
    input.keyCode = code;
    input.charactersIgnoringModifiers = characters;
    input.modifierFlags = flags;
    return input;
}

} // namespace

// Each private slot is one test, and keys() runs once per row of keys_data().
class CaptureSessionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Walks Idle, Preparing, Showing, Idle, then Preparing and straight back to Idle.
    // requestStart() both answers and moves the state, so the order of these calls is part of the
    // test.
    void oneCaptureAtATime()
    {
        CaptureSession session;
        QCOMPARE(session.state(), State::Idle);
        QVERIFY(!session.isActive());
        QCOMPARE(session.requestStart(), Start::Begin);
        QCOMPARE(session.state(), State::Preparing);
        QVERIFY(session.isActive());
        // A second hot key while the screens are read does nothing.
        QCOMPARE(session.requestStart(), Start::Ignore);
        // Losing focus must not end a capture that has no panels up yet; the same question is
        // answered with yes once the state is Showing.
        QVERIFY(!session.closesOnFocusLoss());
        session.preparationEnded(true);
        QCOMPARE(session.state(), State::Showing);
        // While shown it only brings the panels forward.
        QCOMPARE(session.requestStart(), Start::FocusShown);
        QVERIFY(session.closesOnFocusLoss());
        session.closed();
        QCOMPARE(session.state(), State::Idle);
        QVERIFY(!session.isActive());
        QCOMPARE(session.requestStart(), Start::Begin);
        // A capture dropped while preparing (a screen changed) leaves nothing active.
        session.preparationEnded(false);
        // A failed preparation returns to Idle by itself, with no call to closed().
        QCOMPARE(session.state(), State::Idle);
        QVERIFY(!session.isActive());
    }

    // The right to export belongs to one panel index at a time, and -1 stands for no holder.
    void oneExportAtATime()
    {
        CaptureSession session = shown();
        QVERIFY(session.beginExport(0));
        QVERIFY(!session.beginExport(1));
        // The holder is refused as well: asking twice is not a renewal, so one panel can't run two
        // exports at once.
        QVERIFY(!session.beginExport(0));
        // Only the holder releases the right.
        session.endExport(1);
        // Panel 0 still holds the right here, which shows that the endExport(1) above changed
        // nothing.
        QVERIFY(!session.beginExport(1));
        session.endExport(0);
        QVERIFY(session.beginExport(1));
        // Closing takes the right from panel 1 without an endExport(). The refusal that follows
        // comes from the session being Idle, since nobody holds the right any more.
        session.closed();
        QCOMPARE(session.exportingPanel(), -1);
        QVERIFY(!session.beginExport(0));
    }

    // Saving: the panels are away, so focus loss, starts, exports and pins are all refused, and a
    // cancelled dialog brings the capture back as it was.
    void savingHoldsTheCapture()
    {
        CaptureSession session = shown();
        QVERIFY(session.beginSave());
        QCOMPARE(session.state(), State::Saving);
        QVERIFY(session.isActive());
        QVERIFY(!session.beginSave());
        QCOMPARE(session.requestStart(), Start::Ignore);
        QVERIFY(!session.beginExport(0));
        QVERIFY(!session.mayPin());
        QVERIFY(!session.closesOnFocusLoss());
        session.endSave();
        QCOMPARE(session.state(), State::Showing);
        QVERIFY(session.mayPin());
        QVERIFY(session.beginSave());
        // The capture may close while the save dialog is still up. The endSave() that arrives
        // afterwards must leave the session Idle; going back to Showing would revive a capture
        // whose panels are gone.
        session.closed();
        session.endSave();
        QCOMPARE(session.state(), State::Idle);
    }

    // A drag refuses the same things as a save, but has its own state and is entered and left
    // through setDragVisible().
    void draggingHidesThePanels()
    {
        CaptureSession session = shown();
        session.setDragVisible(false);
        QCOMPARE(session.state(), State::Dragging);
        QCOMPARE(session.requestStart(), Start::Ignore);
        QVERIFY(!session.mayPin());
        QVERIFY(!session.beginExport(0));
        QVERIFY(!session.closesOnFocusLoss());
        // A cancelled drag brings the capture back.
        session.setDragVisible(true);
        QCOMPARE(session.state(), State::Showing);
        QVERIFY(session.closesOnFocusLoss());
        // A drop closes it.
        session.setDragVisible(false);
        // The close comes while the state is still Dragging, without a return to Showing first,
        // and the next start is granted as usual.
        session.closed();
        QCOMPARE(session.state(), State::Idle);
        QCOMPARE(session.requestStart(), Start::Begin);
    }

    // Kind and tool travel as int, so the two enums need no metatype. Every row states a tool
    // because keys() compares it each time; rows that choose none expect select.
    void keys_data()
    {
        QTest::addColumn<KeyInput>("input");
        QTest::addColumn<bool>("editingText");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("tool");
        const int none = CaptureKeyCommand::None;
        const int choose = CaptureKeyCommand::ChooseTool;
        const auto tool = [](CaptureTool t) { return static_cast<int>(t); };
        const int select = tool(CaptureTool::select);
        // Rows named Ctrl use the Command flag, Alt is Option and Super is Control.
        const std::uint32_t command = KeyInput::Command;
        const std::uint32_t shift = KeyInput::Shift;

        QTest::newRow("Return") << key(VirtualKey::Return, u"\r"_s) << false
                                << int(CaptureKeyCommand::Confirm) << select;
        // The keypad sets the NumericPad flag, which must not count as a modifier that blocks
        // Confirm.
        QTest::newRow("keypad Enter") << key(VirtualKey::KeypadEnter, u"\u0003"_s, KeyInput::NumericPad)
                                      << false << int(CaptureKeyCommand::Confirm) << select;
        QTest::newRow("Escape") << key(VirtualKey::Escape, u"\u001b"_s) << false
                                << int(CaptureKeyCommand::Cancel) << select;
        // This row expects the same tool as the rows without a command, so the kind alone tells
        // the two apart.
        QTest::newRow("V") << key(9, u"v"_s) << false << choose << select;
        QTest::newRow("S") << key(1, u"s"_s) << false << choose << tool(CaptureTool::pointer);
        QTest::newRow("R") << key(15, u"r"_s) << false << choose << tool(CaptureTool::rectangle);
        QTest::newRow("O") << key(31, u"o"_s) << false << choose << tool(CaptureTool::ellipse);
        QTest::newRow("A") << key(0, u"a"_s) << false << choose << tool(CaptureTool::arrow);
        QTest::newRow("P") << key(35, u"p"_s) << false << choose << tool(CaptureTool::pen);
        QTest::newRow("L") << key(37, u"l"_s) << false << choose << tool(CaptureTool::polyline);
        QTest::newRow("M") << key(46, u"m"_s) << false << choose << tool(CaptureTool::mosaic);
        QTest::newRow("B") << key(11, u"b"_s) << false << choose << tool(CaptureTool::redact);
        QTest::newRow("T") << key(17, u"t"_s) << false << choose << tool(CaptureTool::text);
        QTest::newRow("X") << key(7, u"x"_s) << false << choose << tool(CaptureTool::ocr);
        // Shift and Caps Lock deliver an upper-case R, so the letter has to match in either case.
        QTest::newRow("Shift+R still picks")
            << key(15, u"R"_s, shift) << false << choose << tool(CaptureTool::rectangle);
        QTest::newRow("Caps Lock R still picks")
            << key(15, u"R"_s, KeyInput::CapsLock) << false << choose << tool(CaptureTool::rectangle);
        QTest::newRow("Alt+R does not") << key(15, u"r"_s, KeyInput::Option) << false << none << select;
        QTest::newRow("Super+R does not") << key(15, u"r"_s, KeyInput::Control) << false << none << select;
        QTest::newRow("other letter") << key(40, u"k"_s) << false << none << select;
        QTest::newRow("Ctrl+C") << key(8, u"c"_s, command) << false << int(CaptureKeyCommand::Copy) << select;
        QTest::newRow("Ctrl+D") << key(2, u"d"_s, command) << false << int(CaptureKeyCommand::Pin) << select;
        QTest::newRow("Ctrl+Z") << key(6, u"z"_s, command) << false << int(CaptureKeyCommand::Undo) << select;
        // Shift alone separates Redo from Undo here, while for D below it turns the shortcut into
        // nothing.
        QTest::newRow("Ctrl+Shift+Z")
            << key(6, u"Z"_s, command | shift) << false << int(CaptureKeyCommand::Redo) << select;
        QTest::newRow("Ctrl+A") << key(0, u"a"_s, command) << false << int(CaptureKeyCommand::SelectAllText)
                                << select;
        QTest::newRow("Ctrl+Shift+D is no shortcut")
            << key(2, u"D"_s, command | shift) << false << none << select;
        QTest::newRow("Ctrl+Alt+C is no shortcut")
            << key(8, u"c"_s, command | KeyInput::Option) << false << none << select;
        // While a text is typed, every key belongs to the editor.
        QTest::newRow("Return while editing") << key(VirtualKey::Return, u"\r"_s) << true << none << select;
        // These inputs give a command in the rows above; with editingText set, the same presses
        // give None.
        QTest::newRow("R while editing") << key(15, u"r"_s) << true << none << select;
        QTest::newRow("Ctrl+Z while editing") << key(6, u"z"_s, command) << true << none << select;
    }

    void keys()
    {
        QFETCH(KeyInput, input);
        QFETCH(bool, editingText);
        QFETCH(int, kind);
        QFETCH(int, tool);
        const CaptureKeyCommand command = captureKeyCommand(input, editingText);
        QCOMPARE(int(command.kind), kind);
        QCOMPARE(int(command.tool), tool);
    }
};

// Starts a QCoreApplication without a GUI, which is enough as nothing here opens a window.
QTEST_GUILESS_MAIN(CaptureSessionTest)
#include "tst_capturesession.moc"
