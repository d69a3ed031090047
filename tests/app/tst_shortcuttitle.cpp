/*
 * Checks shortcutTitle(), which turns a stored key code and modifier bits into the text shown for
 * a shortcut. linuxNames_data() builds a table of locale, code, modifiers and expected title, and
 * QtTest runs linuxNames() once for each row. The default QLocale is shared by the rows:
 * linuxNames() sets it and cleanup() puts en_US back.
 */
#include "KeyInput.h"
#include "ShortcutTitle.h"
#include "ToolAction.h"

#include <QLocale>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {
// QtTest wants the exact column type, so these are plain unsigned numbers whose OR fits the uint
// column.
constexpr std::uint32_t kCommand = HotKeyModifier::Command;
constexpr std::uint32_t kShift = HotKeyModifier::Shift;
constexpr std::uint32_t kOption = HotKeyModifier::Option;
constexpr std::uint32_t kControl = HotKeyModifier::Control;
} // namespace

// A stored shortcut (key code, modifier bits) is shown with the Linux names of its keys.
class ShortcutTitleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale(u"en_US"_s)); }

    void linuxNames_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<uint>("code");
        QTest::addColumn<uint>("modifiers");
        QTest::addColumn<QString>("title");
        const QString en = u"en_US"_s;
        // The Command bit is named Ctrl and Option is named Alt, so code 8 with both gives
        // Ctrl+Alt+C.
        QTest::newRow("clipboard default") << en << 8u << (kCommand | kOption) << u"Ctrl+Alt+C"_s;
        // Control becomes Super, and code 0 is a real key, A, so a zero code does not mean an
        // empty shortcut.
        QTest::newRow("screenshot default") << en << 0u << (kCommand | kControl) << u"Super+Ctrl+A"_s;
        QTest::newRow("every modifier in the desktop's order")
            << en << 38u << (kShift | kOption | kCommand | kControl) << u"Super+Ctrl+Alt+Shift+J"_s;
        QTest::newRow("return") << en << 36u << kCommand << u"Ctrl+Return"_s;
        QTest::newRow("tab") << en << 48u << kControl << u"Super+Tab"_s;
        QTest::newRow("backspace") << en << 51u << kCommand << u"Ctrl+Backspace"_s;
        QTest::newRow("escape") << en << 53u << kCommand << u"Ctrl+Esc"_s;
        QTest::newRow("left") << en << 123u << kControl << u"Super+Left"_s;
        QTest::newRow("right") << en << 124u << kControl << u"Super+Right"_s;
        QTest::newRow("up") << en << 126u << kCommand << u"Ctrl+Up"_s;
        QTest::newRow("down") << en << 125u << kCommand << u"Ctrl+Down"_s;
        QTest::newRow("space") << en << 49u << (kControl | kOption) << u"Super+Alt+Space"_s;
        // Only the key name follows the locale; the modifier names stay as they are.
        QTest::newRow("space in Chinese") << u"zh_CN"_s << 49u << (kControl | kOption) << u"Super+Alt+空格"_s;
        QTest::newRow("F1") << en << 122u << kCommand << u"Ctrl+F1"_s;
        QTest::newRow("F12") << en << 111u << kCommand << u"Ctrl+F12"_s;
        QTest::newRow("digit") << en << 29u << kCommand << u"Ctrl+0"_s;
        QTest::newRow("symbol key by its character") << en << 24u << kCommand << u"Ctrl+="_s;
        QTest::newRow("keypad key by its keysym") << en << 91u << kCommand << u"Ctrl+KP_8"_s;
        QTest::newRow("insert by its keysym") << en << 114u << kCommand << u"Ctrl+Insert"_s;
        QTest::newRow("F13 by its keysym") << en << 105u << kCommand << u"Ctrl+F13"_s;
        QTest::newRow("delete by its keysym") << en << 117u << kControl << u"Super+Delete"_s;
        // A code above KeysymBase carries the keysym itself: 0xe9 is the Latin-1 é, shown in upper
        // case.
        QTest::newRow("recorded keysym")
            << en << uint(ShortcutKeyCode::KeysymBase + 0xe9) << kCommand << u"Ctrl+É"_s;
        QTest::newRow("code without a Linux key") << en << 10u << kCommand << u"Ctrl+Key 10"_s;
        QTest::newRow("code without a Linux key in Chinese")
            << u"zh_CN"_s << 10u << kCommand << u"Ctrl+键10"_s;
        // Code 8 is C in the first row, so the missing modifiers alone make this Not Set.
        QTest::newRow("no modifiers") << en << 8u << 0u << u"Not Set"_s;
    }
    void linuxNames()
    {
        QFETCH(QString, locale);
        QFETCH(uint, code);
        QFETCH(uint, modifiers);
        QFETCH(QString, title);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(shortcutTitle(code, modifiers), title);
    }
};

QTEST_GUILESS_MAIN(ShortcutTitleTest)
#include "tst_shortcuttitle.moc"
