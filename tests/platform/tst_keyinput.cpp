/*
 * Checks how KeyInput::fromEvent translates a Qt key event into a key code, modifier flags and
 * characters, and how shortcutKeyCode derives from it a code for keys that have no ANSI one. Such
 * codes are an X keysym added to KeysymBase, which isKeysym recognises and keysymTitle turns into
 * a name for display. The last test follows input method events, whose composing state is asked
 * for by target object.
 */
#include "KeyInput.h"

#include <QKeyEvent>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

class KeyInputTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fromEvent_data()
    {
        // Keys and modifiers are stored as int, since QFETCH needs the same type as the column and
        // the rows mix single flags with combinations.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("characters");
        // Ctrl maps to Command. With Ctrl held the event's text is a control character, so the
        // expected c has to come from the key and not from the text.
        QTest::newRow("ctrl+c is command-c") << int(Qt::Key_C) << int(Qt::ControlModifier) << u"\x03"_s << 8
                                             << uint(KeyInput::Command) << u"c"_s;
        QTest::newRow("alt+ctrl+c") << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::AltModifier)
                                    << QString() << 8 << uint(KeyInput::Command | KeyInput::Option) << u"c"_s;
        // Super takes the place of Control, which leaves Ctrl free to act as Command.
        QTest::newRow("super+a is control-a")
            << int(Qt::Key_A) << int(Qt::MetaModifier) << u"a"_s << 0 << uint(KeyInput::Control) << u"a"_s;
        // Qt reports the shifted symbol as the key. The code still names the key that carries the
        // 1, while the characters keep the exclamation mark, so Shift is not undone there.
        QTest::newRow("shift+1 names the 1 key") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << u"!"_s
                                                 << 18 << uint(KeyInput::Shift) << u"!"_s;
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << u"\r"_s << 36 << 0u << QString();
        // Return and the keypad's Enter have different codes, 36 and 76, and neither passes its
        // carriage return on as characters.
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << u"\r"_s << 76
                                      << uint(KeyInput::NumericPad) << QString();
        QTest::newRow("down arrow") << int(Qt::Key_Down) << 0 << QString() << 125 << 0u << QString();
        QTest::newRow("backspace is delete")
            << int(Qt::Key_Backspace) << 0 << QString() << 51 << 0u << QString();
        // Key_8 alone does not say which 8 was pressed. The keypad modifier decides it, and it
        // also stays visible as a flag.
        QTest::newRow("ctrl+keypad 8 is the keypad key")
            << int(Qt::Key_8) << int(Qt::ControlModifier | Qt::KeypadModifier) << QString() << 91
            << uint(KeyInput::Command | KeyInput::NumericPad) << u"8"_s;
        QTest::newRow("keypad plus") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << u"+"_s << 69
                                     << uint(KeyInput::NumericPad) << u"+"_s;
        QTest::newRow("keypad arrow is the arrow key")
            << int(Qt::Key_Up) << int(Qt::KeypadModifier) << QString() << 126 << uint(KeyInput::NumericPad)
            << QString();
        QTest::newRow("F13") << int(Qt::Key_F13) << 0 << QString() << 105 << 0u << QString();
        QTest::newRow("F20") << int(Qt::Key_F20) << 0 << QString() << 90 << 0u << QString();
        QTest::newRow("insert is the help key")
            << int(Qt::Key_Insert) << 0 << QString() << 114 << 0u << QString();
        // 0xFFFF is the answer for a key without a code. As the next row shows, the typed
        // character is still delivered.
        QTest::newRow("no ansi code") << int(Qt::Key_VolumeUp) << 0 << QString() << 0xFFFF << 0u << QString();
        QTest::newRow("chinese character") << int(0x4E2D) << 0 << u"中"_s << 0xFFFF << 0u << u"中"_s;
    }
    void fromEvent()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(uint, flags);
        QFETCH(QString, characters);
        // Built without native codes, so these rows are decided by key, modifiers and text alone.
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        const KeyInput input = KeyInput::fromEvent(event);
        QCOMPARE(int(input.keyCode), code);
        QCOMPARE(input.modifierFlags, flags);
        QCOMPARE(input.charactersIgnoringModifiers, characters);
    }

    // Qt key, modifiers, the keysym the platform reports (0: none) → the shortcut key code and the
    // key's name in a title.
    void shortcutKeyCode_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<uint>("nativeKeysym");
        QTest::addColumn<uint>("code");
        // Compared only when the code is a keysym code, so it stays empty in the ANSI rows.
        QTest::addColumn<QString>("title");
        constexpr uint base = ShortcutKeyCode::KeysymBase;
        QTest::newRow("an ANSI key keeps its code") << int(Qt::Key_C) << 0 << 0x63u << 8u << QString();
        QTest::newRow("the keypad's 8")
            << int(Qt::Key_8) << int(Qt::KeypadModifier) << 0xffb8u << 91u << QString();
        QTest::newRow("ö of a German layout")
            << int(Qt::Key_Odiaeresis) << 0 << 0xf6u << base + 0xf6 << u"Ö"_s;
        // Shift makes the platform report the capital, 0xd6. It is folded to the small letter's
        // 0xf6, so a shortcut has the same code with and without Shift.
        QTest::newRow("shift+ö is the same key")
            << int(Qt::Key_Odiaeresis) << int(Qt::ShiftModifier) << 0xd6u << base + 0xf6 << u"Ö"_s;
        // With no keysym reported, the code is worked out from the Qt key: Key_Eacute is 0xc9, the
        // capital, and its small letter is 0xe9.
        QTest::newRow("é without a reported keysym")
            << int(Qt::Key_Eacute) << 0 << 0u << base + 0xe9 << u"É"_s;
        // Titles show capitals, but upper-casing ß gives the two letters SS, so it stays as it is.
        QTest::newRow("ß keeps one letter") << int(Qt::Key_ssharp) << 0 << 0xdfu << base + 0xdf << u"ß"_s;
        // Legacy keysyms are folded too, from 0x6f6 to 0x6d6, although they are not Unicode
        // values. The title is the capital's keysym name here, not the letter.
        QTest::newRow("Cyrillic zhe, legacy keysym")
            << 0x416 << int(Qt::ShiftModifier) << 0x6f6u << base + 0x6d6 << u"Cyrillic_ZHE"_s;
        // A Unicode keysym is 0x1000000 plus the code point. 0x39b is the capital and 0x3bb the
        // small letter, and the title goes back to the capital.
        QTest::newRow("Greek lambda, Unicode keysym")
            << 0x39b << 0 << 0x100039bu << base + 0x10003bb << u"Λ"_s;
        QTest::newRow("F21") << int(Qt::Key_F21) << 0 << 0u << base + 0xffd2 << u"F21"_s;
        QTest::newRow("print") << int(Qt::Key_Print) << 0 << 0xff61u << base + 0xff61 << u"Print"_s;
        QTest::newRow("a media key by its keysym")
            << int(Qt::Key_VolumeUp) << 0 << 0x1008ff13u << base + 0x1008ff13 << u"XF86AudioRaiseVolume"_s;
        QTest::newRow("a key without a symbol")
            << int(Qt::Key_unknown) << 0 << 0u << ShortcutKeyCode::NoShortcutKey << QString();
    }
    void shortcutKeyCode()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(uint, nativeKeysym);
        QFETCH(uint, code);
        QFETCH(QString, title);
        // The three numbers are the native scan code, virtual key and modifiers. The keysym goes
        // into the middle one, where Qt's xcb platform puts it.
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), 0, nativeKeysym, 0);
        const KeyInput input = KeyInput::fromEvent(event);
        QCOMPARE(input.shortcutKeyCode(), code);
        if (ShortcutKeyCode::isKeysym(code))
            QCOMPARE(keysymTitle(code - ShortcutKeyCode::KeysymBase), title);
    }

    void composingFollowsPreedit()
    {
        QObject target;
        QVERIFY(!isComposing(&target));
        QInputMethodEvent preedit(u"zhong"_s, {});
        noteInputMethodEvent(&target, preedit);
        QVERIFY(isComposing(&target));
        // A default event has an empty preedit string, and that ends the composing state; the
        // commit string carries the finished text.
        QInputMethodEvent commit;
        commit.setCommitString(u"中"_s);
        noteInputMethodEvent(&target, commit);
        QVERIFY(!isComposing(&target));
    }
};

QTEST_MAIN(KeyInputTest)
#include "tst_keyinput.moc"
