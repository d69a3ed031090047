/*
 * Checks the editing shortcuts from two sides and then the menu bar that carries them. The table
 * test hands made-up KeyInput values and a widget straight to the handler, while a later test
 * sends key events to a shown window and relies on the menu installation done once at the start.
 * Both go through the application clipboard, which the table test refills for each row. The last
 * test installs the menu again under different default locales and reads its titles and entries
 * back.
 */
#include "MainMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

using gorvina::KeyInput;

class EditingShortcutTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { GorvinaInstallMainMenu(); }

    // view: line, text, plain, button; expected: handled, and the text afterwards.
    void handling_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<bool>("composing");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<QString>("clipboardAfter");
        const uint cmd = KeyInput::Command;
        QTest::newRow("copy in a field")
            << u"line"_s << false << cmd << u"c"_s << false << true << u"hello"_s << u"hello"_s;
        // A cut empties the field and moves its text to the clipboard, so both columns change.
        // QString() compares equal to an empty string.
        QTest::newRow("cut in a field")
            << u"line"_s << false << cmd << u"x"_s << false << true << QString() << u"hello"_s;
        // The whole text is selected before the call, so the paste replaces "hello" instead of
        // adding to it.
        QTest::newRow("paste in a field")
            << u"line"_s << false << cmd << u"v"_s << false << true << u"pasted"_s << u"pasted"_s;
        QTest::newRow("upper-case letter")
            << u"line"_s << false << cmd << u"C"_s << false << true << u"hello"_s << u"hello"_s;
        // The clipboard must still hold the seeded "pasted": a refused cut may not fall back to
        // copying.
        QTest::newRow("cut in a read-only view")
            << u"text"_s << true << cmd << u"x"_s << false << false << u"hello"_s << u"pasted"_s;
        QTest::newRow("paste in a read-only view")
            << u"plain"_s << true << cmd << u"v"_s << false << false << u"hello"_s << u"pasted"_s;
        QTest::newRow("copy in a read-only view")
            << u"plain"_s << true << cmd << u"c"_s << false << true << u"hello"_s << u"hello"_s;
        QTest::newRow("shift makes it another shortcut")
            << u"line"_s << false << uint(cmd | KeyInput::Shift) << u"v"_s << false << false << u"hello"_s
            << u"pasted"_s;
        QTest::newRow("alt with ctrl") << u"line"_s << false << uint(cmd | KeyInput::Option) << u"c"_s
                                       << false << false << u"hello"_s << u"pasted"_s;
        QTest::newRow("caps lock does not matter") << u"line"_s << false << uint(cmd | KeyInput::CapsLock)
                                                   << u"c"_s << false << true << u"hello"_s << u"hello"_s;
        QTest::newRow("composing passes through")
            << u"line"_s << false << cmd << u"v"_s << true << false << u"hello"_s << u"pasted"_s;
        // The button's text reader returns an empty string, so only the return value and the
        // untouched clipboard carry the result in this row.
        QTest::newRow("not a text view")
            << u"button"_s << false << cmd << u"c"_s << false << false << QString() << u"pasted"_s;
        QTest::newRow("other letter")
            << u"line"_s << false << cmd << u"z"_s << false << false << u"hello"_s << u"pasted"_s;
    }
    void handling()
    {
        QFETCH(QString, view);
        QFETCH(bool, readOnly);
        QFETCH(uint, flags);
        QFETCH(QString, characters);
        QFETCH(bool, composing);
        QFETCH(bool, handled);
        QFETCH(QString, textAfter);
        QFETCH(QString, clipboardAfter);

        // The seed differs from the widget's "hello". Afterwards "hello" can only come from a copy
        // or cut, and "pasted" shows that nothing was written.
        QApplication::clipboard()->setText(u"pasted"_s);
        std::unique_ptr<QWidget> widget;
        // Hides the different text getters of the widget classes. The lambdas hold a plain pointer
        // to the widget that the unique_ptr owns, so they are valid only while it lives.
        std::function<QString()> text;
        if (view == u"line") {
            auto *w = new QLineEdit(u"hello"_s);
            w->setReadOnly(readOnly);
            w->selectAll();
            text = [w] { return w->text(); };
            widget.reset(w);
        } else if (view == u"text") {
            auto *w = new QTextEdit;
            w->setPlainText(u"hello"_s);
            w->setReadOnly(readOnly);
            w->selectAll();
            text = [w] { return w->toPlainText(); };
            widget.reset(w);
        } else if (view == u"plain") {
            auto *w = new QPlainTextEdit(u"hello"_s);
            w->setReadOnly(readOnly);
            w->selectAll();
            text = [w] { return w->toPlainText(); };
            widget.reset(w);
        } else {
            widget = std::make_unique<QPushButton>(u"button"_s);
            text = [] { return QString(); };
        }

        KeyInput key;
        // The key code is 0 in each row, so the letter can only be told from the characters.
        key.keyCode = 0;
        key.modifierFlags = flags;
        key.charactersIgnoringModifiers = characters;
        key.composing = composing;
        QCOMPARE(GorvinaHandleEditingShortcut(key, widget.get()), handled);
        QCOMPARE(text(), textAfter);
        QCOMPARE(QApplication::clipboard()->text(), clipboardAfter);
    }

    // The installed monitor serves real key presses, and leaves keys it does not own to the widget.
    void monitorServesRealKeys()
    {
        QWidget window;
        auto *field = new QLineEdit(u"abc"_s, &window);
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        // The keys are sent only once the window is active, since focus takes effect in an active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(field->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), u"abc"_s);
        // The cut left the field empty and "abc" on the clipboard, so two pastes give exactly
        // "abcabc". A press served by both the monitor and the field would paste twice and break
        // the count.
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), u"abcabc"_s);
        QTest::keyClick(field, Qt::Key_Q);
        QCOMPARE(field->text(), u"abcabcq"_s);
    }

    void mainMenuTitles_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("english") << u"en_US"_s << QStringList{u"Gorvina"_s, u"Edit"_s, u"Window"_s};
        QTest::newRow("chinese") << u"zh_TW"_s << QStringList{u"Gorvina"_s, u"编辑"_s, u"窗口"_s};
    }
    void mainMenuTitles()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, titles);
        // The locale must be set before the installation, which picks the titles. It is put back
        // before the first comparison, because a failing QCOMPARE returns at once and would leave
        // it changed for later rows.
        QLocale::setDefault(QLocale(locale));
        GorvinaInstallMainMenu();
        QLocale::setDefault(QLocale::c());
        QStringList actual;
        for (QAction *a : GorvinaMainMenu()->actions())
            actual << a->text();
        QCOMPARE(actual, titles);
        // Index 1 is the Edit menu, which the title comparison above has just confirmed.
        const auto editItems = GorvinaMainMenu()->actions().at(1)->menu()->actions();
        QCOMPARE(editItems.size(), 5);
        QCOMPARE(editItems.at(2)->shortcut(), QKeySequence(u"Ctrl+C"_s));
    }
};

QTEST_MAIN(EditingShortcutTest)
#include "tst_editingshortcut.moc"
