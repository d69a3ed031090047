/*
 * Checks how a stored shortcut, a key code plus modifier bits, is turned into Qt's combined key
 * value and into sway's binding text, and how the Qt value is read back. A second group of tests
 * takes the help text shown to a user who has to bind keys by hand, once with sway lines ready to
 * paste and once with plain commands for other desktops. The table-driven tests get their rows
 * from the matching _data function, which Qt Test runs first. Expected command lines carry the
 * test's own path, because the help names the running program.
 */
#include "wayland/WaylandHotKeysCombination.h"
#include "wayland/WaylandManualHotKeys.h"

#include "KeyInput.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace gorvina;

namespace {

// Hot-key modifier bits of the stored form.
constexpr std::uint32_t kCtrl = 256, kShift = 512, kAlt = 2048, kSuper = 4096;

} // namespace

// Shortcuts on Wayland desktops: the stored combinations in the forms KDE's global shortcuts and
// sway's key bindings read, and what the settings window shows where the user binds keys by hand.
class WaylandHotKeysTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void combinationForms_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<uint>("modifiers");
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<QString>("sway");
        // The sway text is compared letter for letter, so the order of modifiers counts: Mod4
        // comes before Ctrl, and Ctrl before Mod1 or Shift.
        QTest::newRow("clipboard default")
            << 8u << (kCtrl | kAlt) << (Qt::CTRL | Qt::ALT | Qt::Key_C).toCombined() << u"Ctrl+Mod1+c"_s;
        // Code 0 is a real key here, the letter A, so zero in the stored form must not be taken
        // for "no key".
        QTest::newRow("screenshot default")
            << 0u << (kCtrl | kSuper) << (Qt::META | Qt::CTRL | Qt::Key_A).toCombined() << u"Mod4+Ctrl+a"_s;
        QTest::newRow("a digit with Shift")
            << 18u << (kShift | kCtrl) << (Qt::CTRL | Qt::SHIFT | Qt::Key_1).toCombined()
            << u"Ctrl+Shift+1"_s;
        QTest::newRow("a function key")
            << 96u << kSuper << (Qt::META | Qt::Key_F5).toCombined() << u"Mod4+F5"_s;
        QTest::newRow("a named key") << 36u << kCtrl << (Qt::CTRL | Qt::Key_Return).toCombined()
                                     << u"Ctrl+Return"_s;
        // Qt gives the keypad 8 and the 8 of the digit row the same key value. The keypad modifier
        // alone tells them apart, and without it the value could not read back as code 91.
        QTest::newRow("a keypad digit")
            << 91u << kCtrl << (Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_8).toCombined()
            << u"Ctrl+KP_8"_s;
        // Codes from KeysymBase upwards carry an X keysym as the offset: 0xe9 is the one sway
        // calls eacute.
        QTest::newRow("a key of another layout, by its keysym")
            << (ShortcutKeyCode::KeysymBase + 0xe9) << kCtrl << (Qt::CTRL | Qt::Key_Eacute).toCombined()
            << u"Ctrl+eacute"_s;
    }

    void combinationForms()
    {
        QFETCH(uint, code);
        QFETCH(uint, modifiers);
        QFETCH(int, qtKey);
        QFETCH(QString, sway);
        const HotKeyCombination combination{code, modifiers};
        QCOMPARE(combination.qtKeyCode(), qtKey);
        QCOMPARE(combination.swayBinding(), sway);
        // KDE hands back what it bound in its own form: it reads back as the same stored combination.
        const std::optional<HotKeyCombination> back = HotKeyCombination::fromQtKeyCode(qtKey);
        QVERIFY(back);
        QCOMPARE(back->virtualKeyCode, code);
        QCOMPARE(back->modifiers, modifiers);
    }

    void keysWithoutAFormAreRefused()
    {
        // Code 127 has no form on either side: the Qt value is 0, the sway text empty. The extra
        // parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE((HotKeyCombination{127, kCtrl}.qtKeyCode()), 0);
        QVERIFY((HotKeyCombination{127, kCtrl}.swayBinding().isEmpty()));
        QVERIFY(!HotKeyCombination::fromQtKeyCode((Qt::CTRL | Qt::Key_unknown).toCombined()));
        QVERIFY(!WaylandManualHotKeys(true).keyIsAvailable(127));
        QVERIFY(WaylandManualHotKeys(true).keyIsAvailable(8));
    }

    // The lines name this very program by its full path, since it is not what the search path finds.
    void swayLinesForTheRecordedKeys_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("intro");
        QTest::newRow("English") << u"en_US"_s << u"Sway lets no program take global shortcuts."_s;
        QTest::newRow("Chinese") << u"zh_CN"_s << u"Sway 不允许程序注册全局快捷键。"_s;
    }

    void swayLinesForTheRecordedKeys()
    {
        QFETCH(QString, locale);
        QFETCH(QString, intro);
        QLocale::setDefault(QLocale(locale));
        WaylandManualHotKeys hotKeys(true);
        // With true, the object stands for sway, where nothing can be registered, so install() has
        // to answer false and the help text takes over.
        QVERIFY(!hotKeys.install());
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
        const QStringList lines =
            hotKeys
                .manualBindingHelp(
                    {{u"Open Clipboard"_s, u"--toggle"_s, u"Ctrl+Alt+C"_s, 8, kCtrl | kAlt},
                     {u"Capture Screenshot"_s, u"--screenshot"_s, u"Super+Ctrl+A"_s, 0, kCtrl | kSuper}})
                .split(u'\n');
        // One introduction and one line for each of the two shortcuts; a trailing line break would
        // make a fourth, empty entry.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(0).startsWith(intro), qPrintable(lines.at(0)));
        QCOMPARE(lines.at(1), u"bindsym Ctrl+Mod1+c exec %1 --toggle"_s.arg(program));
        QCOMPARE(lines.at(2), u"bindsym Mod4+Ctrl+a exec %1 --screenshot"_s.arg(program));
        QLocale::setDefault(QLocale::c());
    }

    void otherDesktopsNameTheCommands()
    {
        QLocale::setDefault(QLocale(u"en_US"_s));
        const QString help = WaylandManualHotKeys(false).manualBindingHelp(
            {{u"Open Clipboard"_s, u"--toggle"_s, u"Ctrl+Alt+C"_s, 8, kCtrl | kAlt}});
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
        // Here the label the user knows, Ctrl+Alt+C, is shown as passed in, not rewritten as
        // Ctrl+Mod1+c. Comparing the end leaves the wording of the introduction free.
        QVERIFY2(help.endsWith(u"\nOpen Clipboard (Ctrl+Alt+C): %1 --toggle"_s.arg(program)),
                 qPrintable(help));
        QVERIFY(!help.contains(u"bindsym"_s));
        QLocale::setDefault(QLocale::c());
    }
};

// No display is needed: the tests handle text and key values, and a QCoreApplication is enough for
// the program path and the locale.
QTEST_GUILESS_MAIN(WaylandHotKeysTest)
#include "tst_waylandhotkeys.moc"
