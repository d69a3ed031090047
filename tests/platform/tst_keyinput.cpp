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
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("characters");
        QTest::newRow("ctrl+c is command-c") << int(Qt::Key_C) << int(Qt::ControlModifier) << u"\x03"_s << 8
                                             << uint(KeyInput::Command) << u"c"_s;
        QTest::newRow("alt+ctrl+c") << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::AltModifier)
                                    << QString() << 8 << uint(KeyInput::Command | KeyInput::Option) << u"c"_s;
        QTest::newRow("super+a is control-a")
            << int(Qt::Key_A) << int(Qt::MetaModifier) << u"a"_s << 0 << uint(KeyInput::Control) << u"a"_s;
        QTest::newRow("shift+1 names the 1 key") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << u"!"_s
                                                 << 18 << uint(KeyInput::Shift) << u"!"_s;
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << u"\r"_s << 36 << 0u << QString();
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << u"\r"_s << 76
                                      << uint(KeyInput::NumericPad) << QString();
        QTest::newRow("down arrow") << int(Qt::Key_Down) << 0 << QString() << 125 << 0u << QString();
        QTest::newRow("backspace is delete")
            << int(Qt::Key_Backspace) << 0 << QString() << 51 << 0u << QString();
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
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        const KeyInput input = KeyInput::fromEvent(event);
        QCOMPARE(int(input.keyCode), code);
        QCOMPARE(input.modifierFlags, flags);
        QCOMPARE(input.charactersIgnoringModifiers, characters);
    }

    void composingFollowsPreedit()
    {
        QObject target;
        QVERIFY(!isComposing(&target));
        QInputMethodEvent preedit(u"zhong"_s, {});
        noteInputMethodEvent(&target, preedit);
        QVERIFY(isComposing(&target));
        QInputMethodEvent commit;
        commit.setCommitString(u"中"_s);
        noteInputMethodEvent(&target, commit);
        QVERIFY(!isComposing(&target));
    }
};

QTEST_MAIN(KeyInputTest)
#include "tst_keyinput.moc"
