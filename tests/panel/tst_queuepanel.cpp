/*
 * Drives a real QueuePanel on top of a real ClipboardStore in a temporary home, and looks at what
 * the user would see: geometry, texts, selection and focus. Each test gets its own home, store,
 * delegate and panel from init. Tests change the store or send input to the widgets, then read the
 * result through views() and the panel's getters. Choices and requests leave the panel through the
 * delegate, which only records them. The default locale and the reduced motion setting are shared
 * by the whole process, so tests that change them depend on their being set back. A few tests need
 * no panel and check the failure text or the banner alone.
 */
#include "AccessibilityBanner.h"
#include "ClickTableView.h"
#include "ClipboardStore.h"
#include "GVAccessibilityDisplay.h"
#include "GVSearchField.h"
#include "HistorySaveNotice.h"
#include "KeyablePanel.h"
#include "OverlayScroller.h"
#include "PanelTestSupport.h"
#include "PassiveTextView.h"
#include "PhraseSaveFailure.h"
#include "QueuePanel.h"
#include "QueuePanelDelegate.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;
using namespace paneltest;

namespace {

// One choice as the delegate heard it. Only the text of the item is kept, and an item without text
// is recorded as an empty string.
struct Choice
{
    QString text;
    bool paste = false;
    bool plainText = false;
};

// Stands in for the application behind the panel. It appends choices in call order and does
// nothing else, so whatever happens to the panel after a choice is the panel's own doing.
class RecordingDelegate : public QueuePanelDelegate
{
public:
    void queuePanelDidChooseItem(QueuePanel &, const ClipItem &item, bool paste, bool plainText) override
    {
        choices.append({item.text().value_or(QString()), paste, plainText});
    }
    // Deletions are not recorded; the tests in this class delete through the store and watch how
    // the panel follows.
    void queuePanelDidDeleteItem(QueuePanel &, const ClipItem &) override {}
    void queuePanelDidRequestAccessibility(QueuePanel &) override { ++accessibilityRequests; }
    QString queuePanelShortcutTitle(QueuePanel &) override { return shortcutTitle; }

    QList<Choice> choices;
    int accessibilityRequests = 0;
    QString shortcutTitle;
};

// An item without text becomes an empty string instead of being skipped, so positions in the
// result match row numbers.
QStringList texts(const QList<ClipItem> &items)
{
    QStringList result;
    for (const ClipItem &item : items)
        result << item.text().value_or(QString());
    return result;
}

} // namespace

// The clipboard panel offscreen: layout per section, search, reloading, keys and the banner.
class QueuePanelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With reduced motion the opening animation does not run and show() ends at full opacity at
    // once. The setting sits in a shared object, so one call serves all tests, and a test that
    // turns it off has to turn it on again.
    void initTestCase() { GVAccessibilityDisplay::shared().setReduceMotion(true); }

    void init()
    {
        // Runs before every test and data row. Several tests change the default locale, and the
        // expected English texts rely on this reset. The order of the steps matters: the store is
        // opened in the home, and the panel is built from the store and the delegate.
        QLocale::setDefault(QLocale(u"en_US"_s));
        m_home = std::make_unique<TemporaryHome>(TemporaryHome::SharedPreferences);
        m_store = storeInHome(*m_home);
        m_delegate = std::make_unique<RecordingDelegate>();
        m_panel = panelFor(*m_store, m_delegate.get());
    }

    void cleanup()
    {
        // The panel goes first because it was built on the store. Home and delegate stay until the
        // next init replaces them, when nothing uses them any more.
        m_panel.reset();
        m_store.reset();
    }

    // The alert says why a phrase was refused; a character the file cannot hold is named.
    void phraseSaveFailureNamesTheReason_data()
    {
        using Outcome = ClipboardStore::PhraseSaveResult::Outcome;
        // The enum travels as an int, so that it needs no meta type declaration, and is cast back
        // in the test body.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<uint>("character");
        QTest::addColumn<QString>("expected");
        QTest::newRow("form feed")
            << int(Outcome::UnsupportedCharacter) << 0x0Cu
            << u"The phrase contains the character U+000C (form feed), which cannot be "
               "saved. Remove it and try again."_s;
        QTest::newRow("U+FFFF")
            << int(Outcome::UnsupportedCharacter) << 0xFFFFu
            << u"The phrase contains the character U+FFFF (a non-character), which cannot "
               "be saved. Remove it and try again."_s;
        QTest::newRow("another control")
            << int(Outcome::UnsupportedCharacter) << 0x01u
            << u"The phrase contains the character U+0001, which cannot be saved. "
               "Remove it and try again."_s;
        // These outcomes name no character, so the 0 is only a filler for the column.
        QTest::newRow("blank or too long")
            << int(Outcome::BlankOrTooLong) << 0u
            << u"Enter phrase content (up to 500,000 characters). The title is optional."_s;
        QTest::newRow("disk") << int(Outcome::NotWritten) << 0u
                              << u"The phrases file could not be written."_s;
    }

    void phraseSaveFailureNamesTheReason()
    {
        QFETCH(int, outcome);
        QFETCH(uint, character);
        QFETCH(QString, expected);
        // The result is put together by hand, so refusals such as a failed write can be checked
        // without provoking them in a store.
        const ClipboardStore::PhraseSaveResult result{ClipboardStore::PhraseSaveResult::Outcome(outcome),
                                                      char32_t(character)};
        QCOMPARE(phraseSaveFailureText(result), expected);
    }

    void layoutPerSection_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<bool>("trusted");
        // The banner pushes the list down by its height of 58 and a gap of 8: 87 + 66 = 153, and
        // the list loses the same 66 in height, 357 to 291. The lower edge depends on the section:
        // 87 + 357 = 444 where the item actions are shown, 87 + 393 = 480 on the shelf, which has
        // none.
        QTest::addColumn<QRect>("list");
        QTest::addColumn<QStringList>("secondRow");
        QTest::newRow("history with banner") << 0 << false << QRect(18, 153, 464, 291) << QStringList();
        QTest::newRow("history without banner") << 0 << true << QRect(18, 87, 464, 357) << QStringList();
        QTest::newRow("phrases") << 1 << true << QRect(18, 87, 464, 357) << QStringList{u"addPhraseButton"_s};
        QTest::newRow("file shelf") << 2 << true << QRect(18, 87, 464, 393)
                                    << QStringList{u"closeShelfButton"_s, u"actionsButton"_s};
        QTest::newRow("file shelf with banner") << 2 << false << QRect(18, 153, 464, 327)
                                                << QStringList{u"closeShelfButton"_s, u"actionsButton"_s};
    }

    void layoutPerSection()
    {
        QFETCH(int, section);
        QFETCH(bool, trusted);
        QFETCH(QRect, list);
        QFETCH(QStringList, secondRow);
        // The panel asks a callable instead of the system. It is set before show(), so the banner
        // is already decided in the first layout.
        m_panel->setPasteEventsTrusted([trusted] { return trusted; });
        m_panel->show();
        // The two calls belong together and in this order: selectSection picks the section, and
        // changeSection then brings the panel over to it. The other tests that switch sections by
        // code do the same.
        m_panel->selectSection(section);
        m_panel->changeSection(true);
        const PanelViews &v = m_panel->views();
        QCOMPARE(v.banner->isVisible(), !trusted);
        if (!trusted)
            QCOMPARE(v.banner->geometry(), QRect(18, 87, 464, 58));
        QCOMPARE(v.table->geometry(), list);
        QCOMPARE(v.itemActions->isVisible(), section != QueuePanel::FileShelf);

        // Right to left from the content's right edge, 8 apart; the search ends 8 before the last.
        int right = 482;
        for (const QString &name : secondRow) {
            auto *button = v.table->window()->findChild<QPushButton *>(name);
            QVERIFY2(button && button->isVisible(), qPrintable(name));
            // QRect::right() is left + width - 1, hence the + 1. If the first button is 64 wide,
            // it starts at 418, and the next one has to end at 410.
            QCOMPARE(button->geometry().right() + 1, right);
            QCOMPARE(button->geometry().top(), 52);
            QVERIFY(button->width() >= 64);
            right = button->geometry().left() - 8;
        }
        // Covers the other direction as well: a button that the data row does not name must be
        // hidden, not merely moved elsewhere.
        for (QPushButton *button : {v.addPhraseButton, v.actionsButton, v.closeShelfButton})
            QCOMPARE(button->isVisible(), secondRow.contains(button->objectName()));
        // Without buttons the right edge stays 482 and the field is 464 wide; with one button of
        // 64 it would be 410 - 18 = 392.
        QCOMPARE(v.searchField->geometry(), QRect(18, 49, right - 18, 30));
        QCOMPARE(v.searchField->placeholderText(), QueuePanel::placeholderForSection(section));
        QCOMPARE(v.footer->text(), QueuePanel::footerHintForSection(section));
    }

    void searchIsTrimmed_data()
    {
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("emptyText");
        const QStringList history = {u"alpha"_s, u"beta"_s, u"alphabet"_s};
        // The newest entry comes first, so the expected rows run against the order of insertion.
        QTest::newRow("only spaces shows everything")
            << history << u"   "_s << QStringList{u"alphabet"_s, u"beta"_s, u"alpha"_s} << QString();
        QTest::newRow("spaces around a word")
            << history << u"  bet "_s << QStringList{u"alphabet"_s, u"beta"_s} << QString();
        QTest::newRow("no match") << history << u"zeta"_s << QStringList() << u"No Matching Items"_s;
        // A search of spaces counts as no search, so an empty history shows the text of its
        // section and not the one for a search without matches.
        QTest::newRow("only spaces, nothing stored: the section's text")
            << QStringList() << u"  "_s << QStringList()
            << QueuePanel::emptyTextForSection(QueuePanel::History);
    }

    void searchIsTrimmed()
    {
        QFETCH(QStringList, history);
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        QFETCH(QString, emptyText);
        for (const QString &text : history)
            QVERIFY(m_store->insertItemAtFront(textItem(text)));
        m_panel->show();
        // The keys go straight to the field, so no active window is needed. The rows are read
        // right afterwards without waiting, so the filter has to work while the key is being
        // handled.
        QTest::keyClicks(m_panel->views().searchField, typed);
        QCOMPARE(texts(m_panel->rows()), rows);
        QCOMPARE(m_panel->views().emptyLabel->isVisible(), rows.isEmpty());
        if (rows.isEmpty())
            QCOMPARE(m_panel->views().emptyLabel->text(), emptyText);
        else
            QCOMPARE(m_panel->selectedRow(), 0);
        // The count is of the whole section, not of what the search left.
        QCOMPARE(m_panel->views().countLabel->text(), QString::number(history.size()));
    }

    void selectionAfterAChange_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("expectedRow");
        QTest::addColumn<QString>("expectedText");
        // History is newest first: e d c b a.
        QTest::newRow("deleting the selected row keeps the index") << 2 << u"delete"_s << 2 << u"b"_s;
        // Row 4 is "a". Without it the list is e d c b, index 4 no longer exists, and the
        // selection falls back to the new last row, 3, which is "b". When row 2 goes instead, the
        // list is e d b a and index 2 stays valid.
        QTest::newRow("deleting the last row moves up") << 4 << u"delete"_s << 3 << u"b"_s;
        // The new entry pushes "c" from row 2 to row 3, and the selection must go with it. In the
        // next case the removal of "e" pulls "b" from row 3 up to row 2.
        QTest::newRow("a new entry: the selection follows its item") << 2 << u"insert"_s << 3 << u"c"_s;
        QTest::newRow("deleting another row keeps the item") << 3 << u"delete first"_s << 2 << u"b"_s;
    }

    void selectionAfterAChange()
    {
        QFETCH(int, selected);
        QFETCH(QString, change);
        QFETCH(int, expectedRow);
        QFETCH(QString, expectedText);
        for (const QString &text : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s})
            QVERIFY(m_store->insertItemAtFront(textItem(text)));
        m_panel->show();
        m_panel->views().table->selectOnlyRow(selected);
        // The change goes through the store while the panel is visible, with no reload by hand, so
        // the panel has to notice it by itself. "delete" removes the selected row, and "delete
        // first" removes row 0 while another row is selected.
        if (change == u"insert")
            QVERIFY(m_store->insertItemAtFront(textItem(u"new"_s)));
        else
            m_store->deleteItem(m_store->items().at(change == u"delete" ? selected : 0));
        // Both checks are needed: a right index over stale rows or a right item at a wrong index
        // would each pass one of them.
        QCOMPARE(m_panel->selectedRow(), expectedRow);
        QCOMPARE(m_panel->itemForRow(expectedRow)->text().value_or(QString()), expectedText);
    }

    void deletingTheOnlyEntryShowsTheEmptyText()
    {
        QVERIFY(m_store->insertItemAtFront(textItem(u"only"_s)));
        m_panel->show();
        m_store->deleteItem(m_store->items().first());
        QVERIFY(m_panel->rows().isEmpty());
        // The last entry disappears while the panel is open, so the empty label has to come up
        // without a new show().
        QVERIFY(m_panel->views().emptyLabel->isVisible());
        QCOMPARE(m_panel->views().emptyLabel->text(), QueuePanel::emptyTextForSection(QueuePanel::History));
        QCOMPARE(m_panel->views().countLabel->text(), u"0"_s);
    }

    void hiddenPanelReloadsAtTheNextShow()
    {
        QVERIFY(m_store->insertItemAtFront(textItem(u"first"_s)));
        m_panel->show();
        m_panel->hide();
        QVERIFY(m_store->insertItemAtFront(textItem(u"second"_s)));
        // A hidden panel still holds the rows of its last showing, although the store already has
        // the second entry. Code that reads rows() while the panel is hidden sees that older
        // state.
        QCOMPARE(texts(m_panel->rows()), QStringList{u"first"_s});
        m_panel->show();
        QCOMPARE(texts(m_panel->rows()), (QStringList{u"second"_s, u"first"_s}));
    }

    void showStartsInHistoryWithAnEmptySearch()
    {
        QVERIFY(m_store->insertItemAtFront(textItem(u"kept"_s)));
        m_panel->show();
        m_panel->selectSection(QueuePanel::FileShelf);
        m_panel->changeSection(true);
        // Leaves three things behind at once: another section, a typed search and a button that
        // belongs to the shelf. The next show() has to undo them all.
        QTest::keyClicks(m_panel->views().searchField, u"query"_s);
        m_panel->hide();
        m_panel->show();
        QCOMPARE(m_panel->selectedSection(), int(QueuePanel::History));
        QVERIFY(m_panel->views().searchField->text().isEmpty());
        // "kept" does not match "query", so its presence shows that the filter is gone too, and
        // not just the text in the field.
        QCOMPARE(texts(m_panel->rows()), QStringList{u"kept"_s});
        QVERIFY(m_panel->views().closeShelfButton->isHidden());
    }

    void phrasesSectionListsThePhrases()
    {
        QVERIFY(m_store->insertItemAtFront(textItem(u"history entry"_s)));
        // The title and the content differ on purpose: the row is expected to carry the content,
        // "Best regards", as its text.
        QVERIFY(m_store->savePhrase(std::nullopt, u"Sign-off"_s, u"Best regards"_s));
        m_panel->show();
        m_panel->selectSection(QueuePanel::Phrases);
        m_panel->changeSection(true);
        QCOMPARE(texts(m_panel->rows()), QStringList{u"Best regards"_s});
        QCOMPARE(m_panel->views().secondaryButton->text(), u"Copy Only"_s);
        // Nothing was selected by hand, so the click also relies on the first phrase being
        // selected after the switch. In this section the secondary button copies, which the
        // delegate sees as a choice with paste false.
        m_panel->views().secondaryButton->click();
        QCOMPARE(m_delegate->choices.size(), 1);
        QCOMPARE(m_delegate->choices.first().paste, false);
    }

    // Section, locale → the buttons' titles, their tooltips (which name the keys) and the footer.
    void keyTitlesNameLinuxKeys_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("locale");
        // These texts are looked up in a pool, so their order is free and a list may leave out
        // what it does not care about.
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("history") << 0 << u"en_US"_s
                                 << QStringList{
                                        u"Paste"_s,
                                        u"Return Paste"_s,
                                        u"Plain Text"_s,
                                        u"Shift+Return Plain Text"_s,
                                        u"Save Phrase"_s,
                                        u"Super+Return Save Phrase"_s,
                                        u"Alt+Return More Actions"_s,
                                        u"Alt+Return Actions for Selected Item"_s,
                                        u"←→ Switch    ↑↓ Select    Ctrl+Return Copy Only    Esc Close"_s};
        QTest::newRow("history in Chinese")
            << 0 << u"zh_CN"_s
            << QStringList{u"粘贴"_s,
                           u"Return 粘贴"_s,
                           u"去格式粘贴"_s,
                           u"Shift+Return 去格式粘贴"_s,
                           u"存为常用语"_s,
                           u"Super+Return 存为常用语"_s,
                           u"Alt+Return 打开更多操作"_s,
                           u"Alt+Return 打开选中条目的操作"_s,
                           u"←→ 切换    ↑↓ 选择    Ctrl+Return 仅复制    Esc 关闭"_s};
        QTest::newRow("phrases") << 1 << u"en_US"_s
                                 << QStringList{
                                        u"Copy Only"_s, u"Ctrl+Return Copy Only"_s,
                                        u"Super+Return Edit Phrase"_s,
                                        u"←→ Switch    ↑↓ Select    Ctrl+Return Copy Only    Esc Close"_s};
        QTest::newRow("phrases in Chinese")
            << 1 << u"zh_CN"_s
            << QStringList{u"仅复制"_s, u"Ctrl+Return 仅复制"_s, u"Super+Return 编辑常用语"_s,
                           u"←→ 切换    ↑↓ 选择    Ctrl+Return 仅复制    Esc 关闭"_s};
    }
    void keyTitlesNameLinuxKeys()
    {
        QFETCH(int, section);
        QFETCH(QString, locale);
        QFETCH(QStringList, texts);
        // Has to come before the panel is built; the one from init already carries English titles.
        QLocale::setDefault(QLocale(locale));
        // Built in the locale, as the panel is at start.
        const auto panel = panelFor(*m_store, m_delegate.get());
        // One entry for each of the two sections tested, so that either has a row for its buttons
        // to act on.
        QVERIFY(m_store->insertItemAtFront(textItem(u"entry"_s)));
        QVERIFY(m_store->savePhrase(std::nullopt, u"Sign-off"_s, u"Best regards"_s));
        panel->show();
        panel->selectSection(section);
        panel->changeSection(true);
        const PanelViews &v = panel->views();
        // Collects titles and tooltips from hidden buttons as well, since both can be read without
        // the button being shown. The test is about wording; which buttons are visible is checked
        // by the layout test.
        QStringList shown;
        for (const QPushButton *button : {v.pasteButton, v.plainPasteButton, v.saveButton, v.secondaryButton})
            shown << button->text() << button->toolTip();
        shown << v.actionsButton->toolTip() << v.footer->text();
        // Set back before the checks, because a failing QVERIFY2 leaves the function at once.
        QLocale::setDefault(QLocale(u"en_US"_s));
        for (const QString &text : texts)
            QVERIFY2(shown.contains(text), qPrintable(text + u" not in "_s + shown.join(u" | "_s)));
    }

    void keys_data()
    {
        QTest::addColumn<QList<int>>("keys");
        // The modifiers are held for each key of the list, so one row cannot mix plain and
        // modified presses.
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("selectedRow");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("choice");
        const QList<int> none;
        QTest::newRow("escape hides")
            << QList<int>{Qt::Key_Escape} << Qt::KeyboardModifiers() << false << 0 << 0 << QString();
        QTest::newRow("down twice") << QList<int>{Qt::Key_Down, Qt::Key_Down} << Qt::KeyboardModifiers()
                                    << true << 2 << 0 << QString();
        // There are three rows, c b a, so four presses would lead to index 4 without a stop at 2.
        QTest::newRow("down stops at the last row")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << Qt::KeyboardModifiers()
            << true << 2 << 0 << QString();
        QTest::newRow("up stops at the first row")
            << QList<int>{Qt::Key_Up} << Qt::KeyboardModifiers() << true << 0 << 0 << QString();
        // Down moves from "c" to "b", which is then chosen. The panel is expected to stay visible,
        // as it does not close itself after a choice.
        QTest::newRow("return pastes") << QList<int>{Qt::Key_Down, Qt::Key_Return} << Qt::KeyboardModifiers()
                                       << true << 1 << 0 << u"b paste"_s;
        QTest::newRow("ctrl+return copies only")
            << QList<int>{Qt::Key_Return} << Qt::KeyboardModifiers(Qt::ControlModifier) << true << 0 << 0
            << u"c copy"_s;
        QTest::newRow("left in history changes nothing")
            << QList<int>{Qt::Key_Left} << Qt::KeyboardModifiers() << true << 0 << 0 << QString();
        // The sections run 0, 1, 2, and the third press finds no further one, so the panel stays
        // on 2. Nothing was put on the shelf, so no row is selected and the index is -1.
        QTest::newRow("right twice: file shelf") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
                                                 << Qt::KeyboardModifiers() << true << -1 << 2 << QString();
    }

    void keys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, visible);
        QFETCH(int, selectedRow);
        QFETCH(int, section);
        QFETCH(QString, choice);
        for (const QString &text : {u"a"_s, u"b"_s, u"c"_s})
            QVERIFY(m_store->insertItemAtFront(textItem(text)));
        m_panel->show();
        // The field can only take the focus in an active window, and both happen through the event
        // loop, so the test waits for one after the other before it types.
        QVERIFY(QTest::qWaitForWindowActive(m_panel->window()));
        QTRY_VERIFY(m_panel->views().searchField->hasFocus());
        // The presses go to the search field, where a user's would land, so the panel has to catch
        // its own keys there before the field uses them.
        for (int key : keys)
            QTest::keyClick(m_panel->views().searchField, Qt::Key(key), modifiers);
        QCOMPARE(m_panel->isVisible(), visible);
        QCOMPARE(m_panel->selectedRow(), selectedRow);
        QCOMPARE(m_panel->selectedSection(), section);
        QStringList made;
        for (const Choice &c : m_delegate->choices)
            made << c.text + (c.paste ? u" paste"_s : u" copy"_s);
        // Compares the whole list, so a second choice or an unexpected one fails too. An empty
        // column means that the delegate must not have been called.
        QCOMPARE(made, choice.isEmpty() ? QStringList() : QStringList{choice});
        // Keys the panel does not use reach the search field.
        if (visible) {
            // The field must hold exactly "q", which also proves that none of the keys before it
            // left anything in the search.
            QTest::keyClick(m_panel->views().searchField, Qt::Key_Q);
            QCOMPARE(m_panel->views().searchField->text(), u"q"_s);
        }
    }

    void selectedRowExpandsAndCollapses()
    {
        QVERIFY(m_store->insertItemAtFront(textItem(u"short"_s)));
        QString tall;
        // Forty lines are far more than an expanded row may show, so the row reaches its greatest
        // height and the preview has to scroll.
        for (int i = 0; i < 40; ++i)
            tall += u"line %1\n"_s.arg(i);
        QVERIFY(m_store->insertItemAtFront(textItem(tall)));
        m_panel->show();
        ClickTableView *table = m_panel->views().table;
        // Asks the view each time, since the height of a row changes with the selection.
        const auto rowHeight = [table](int row) {
            return table->visualRect(table->model()->index(row, 0)).height();
        };
        // Both kinds of row carry 5 on top of their own height, so an expanded one may reach 220 +
        // 5 = 225 and a collapsed one measures 48 + 5 = 53.
        QVERIFY2(rowHeight(0) > 200 && rowHeight(0) <= 220 + 5, qPrintable(QString::number(rowHeight(0))));
        QCOMPARE(rowHeight(1), 48 + 5);
        // The expanded text scrolls inside its row, beside the icon.
        PassiveTextView *preview = m_panel->textPreview();
        QVERIFY(preview && preview->isVisible());
        QCOMPARE(preview->toPlainText(), m_panel->expandedTextForItem(*m_panel->itemForRow(0)));
        QCOMPARE(preview->geometry().left(), 68);
        // visualRect() is given in the coordinates of the viewport, so the preview has to be
        // placed in the same coordinates for this to hold.
        QVERIFY(table->visualRect(table->model()->index(0, 0)).contains(preview->geometry()));
        QVERIFY(preview->verticalScrollBar()->maximum() > 0);
        QVERIFY(!preview->hasFocus());

        // The selection moves to a short text: the tall row falls back to 53, the short one needs
        // no more than that, and so row 1 starts at 53. One preview serves all rows and has moved
        // along with new text.
        table->selectOnlyRow(1);
        QCOMPARE(rowHeight(0), 48 + 5);
        QCOMPARE(rowHeight(1), 48 + 5);
        QCOMPARE(table->visualRect(table->model()->index(1, 0)).top(), 48 + 5);
        QCOMPARE(preview->toPlainText(), u"short"_s);
        QVERIFY(table->visualRect(table->model()->index(1, 0)).contains(preview->geometry()));

        // A press on the text is a press on its row.
        table->selectOnlyRow(0);
        // Row 0 is already selected, so the click must neither clear the selection nor end in the
        // preview without reaching the list.
        QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_panel->selectedRow(), 0);

        // The image goes in at the front and the selection follows the tall text to row 1. Row 0
        // is then the image, which has no text to expand, so the preview has to hide.
        QVERIFY(m_store->insertItemAtFront(imageItem(0, 0)));
        QCOMPARE(m_panel->selectedRow(), 1);
        table->selectOnlyRow(0);
        QVERIFY(preview->isHidden());
    }

    void theExpandedTextKeepsItsScrollPlace_data()
    {
        // toPlainText() in Qt gives back no-break spaces as plain spaces and both separators as
        // line feeds. What is read from the preview can therefore differ from the text of the
        // item, and such a difference must not count as new content that resets the scrolling.
        QTest::addColumn<QString>("lineBreak");
        QTest::addColumn<QString>("space");
        QTest::newRow("line feed") << u"\n"_s << u" "_s;
        QTest::newRow("carriage return") << u"\r"_s << u" "_s;
        QTest::newRow("CR LF") << u"\r\n"_s << u" "_s;
        QTest::newRow("no-break space") << u"\n"_s << u"\u00a0"_s;
        QTest::newRow("line separator") << u"\u2028"_s << u" "_s;
        QTest::newRow("paragraph separator") << u"\u2029"_s << u" "_s;
    }

    // Reloading or resizing lays the expanded row out again; the text stays where it was scrolled.
    void theExpandedTextKeepsItsScrollPlace()
    {
        QFETCH(QString, lineBreak);
        QFETCH(QString, space);
        QStringList lines;
        for (int i = 0; i < 40; ++i)
            lines << u"line"_s + space + QString::number(i);
        QVERIFY(m_store->insertItemAtFront(textItem(lines.join(lineBreak))));
        m_panel->show();
        PassiveTextView *preview = m_panel->textPreview();
        QVERIFY(preview && preview->isVisible());
        QScrollBar *scroll = preview->verticalScrollBar();
        // Half of the range has to lie strictly between its ends: a maximum of 3 gives place 1,
        // while a maximum of 1 would give 0, where a lost position could not be told from a kept
        // one.
        QVERIFY(scroll->maximum() > 2);
        const int place = scroll->maximum() / 2;
        scroll->setValue(place);
        m_panel->reloadKeepingSelection(true);
        QCOMPARE(scroll->value(), place);
        // Only the height changes, so the lines wrap as before and the same scroll value still
        // means the same place. The events are processed first so that any layout put off by the
        // resize is done before the value is read.
        m_panel->window()->resize(m_panel->window()->width(), m_panel->window()->height() + 20);
        QCoreApplication::processEvents();
        QCOMPARE(scroll->value(), place);
    }

    // A kind symbol fills its square beside the text, as a thumbnail does.
    void kindSymbolsFillTheirSquare()
    {
        // Inserted first, so it ends up in row 1 below the selected entry; the symbol is measured
        // in a collapsed row.
        QVERIFY(m_store->insertItemAtFront(textItem(u"collapsed"_s)));
        QVERIFY(m_store->insertItemAtFront(textItem(u"selected"_s)));
        m_panel->show();
        ClickTableView *table = m_panel->views().table;
        const QImage shot = table->viewport()->grab().toImage();
        const QRectF cell = ClipCellDelegate::cellRect(table->visualRect(table->model()->index(1, 0)));
        // The square starts 28 from the left edge of the cell and is centred in its height: for a
        // cell 48 high, (48 - 32) / 2 = 8 from the top.
        const QRect square(int(cell.left()) + 28, int(cell.top() + (cell.height() - 32) / 2), 32, 32);
        // Takes the background colour from a spot 2 pixels inside the left edge at half height,
        // which the symbol is assumed to leave free.
        const QColor field = shot.pixelColor(square.left() + 2, square.center().y());
        // Grows to the smallest rectangle around the pixels that stand out. Uniting an empty QRect
        // with another gives the other, so the first hit needs no special case: hits at (10, 20)
        // and (12, 25) give a box of 3 × 6.
        QRect ink;
        for (int y = square.top(); y <= square.bottom(); ++y) {
            for (int x = square.left(); x <= square.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // The differences of the three channels are added up, and only a sum above 90
                // counts, so faint smoothing at the edges does not widen the box.
                if (std::abs(c.red() - field.red()) + std::abs(c.green() - field.green()) +
                        std::abs(c.blue() - field.blue()) >
                    90)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        // The symbol need not be square, so the height has a lower limit than the width; one drawn
        // at a small icon size fails both.
        QVERIFY2(ink.width() >= 20 && ink.height() >= 16,
                 qPrintable(u"symbol drawn %1 × %2 in a square of 32"_s.arg(ink.width()).arg(ink.height())));
    }

    void clicksSelectButNeverClearTheSelection()
    {
        for (const QString &text : {u"a"_s, u"b"_s})
            QVERIFY(m_store->insertItemAtFront(textItem(text)));
        m_panel->show();
        ClickTableView *table = m_panel->views().table;
        // Row 1 holds "a", the older entry. The first click has to move the selection there from
        // row 0.
        const QRect second = table->visualRect(table->model()->index(1, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(m_panel->selectedRow(), 1);
        // In Qt's item views a Ctrl click can toggle the clicked row off; here the selection has
        // to stay.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
        QCOMPARE(m_panel->selectedRow(), 1);
        // Two short rows leave the lower part of the list empty, and a press there would normally
        // clear the selection.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(10, table->viewport()->height() - 5));
        QCOMPARE(m_panel->selectedRow(), 1);
    }

    // A copy the history cannot keep is said in the panel, in the user's language, until a save
    // succeeds again.
    void historySaveProblemLine_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("english") << u"en_US"_s << u"History could not be saved: "_s;
        QTest::newRow("chinese") << u"zh_CN"_s << u"无法保存历史："_s;
    }
    void historySaveProblemLine()
    {
        QFETCH(QString, locale);
        QFETCH(QString, prefix);
        // The panel was built in init under en_US, so the notice cannot take its language at
        // construction; it has to follow the locale in force later.
        QLocale::setDefault(QLocale(locale));
        m_panel->show();
        const PanelViews &v = m_panel->views();
        QVERIFY(v.saveNotice->isHidden());
        const QRect listBefore = v.table->geometry();

        const QString history = m_home->historyFolder() + u"/history.json"_s;
        // A folder in the place of the history file makes the write fail whatever rights the test
        // runs with, which taking away permissions would not do for root.
        QVERIFY(QDir().mkdir(history));
        QVERIFY(!m_store->insertItemAtFront(textItem(u"lost"_s)));
        QVERIFY(v.saveNotice->isVisible());
        QVERIFY2(v.saveNotice->text().startsWith(prefix), qPrintable(v.saveNotice->text()));
        // Something has to follow the prefix, so that the user also learns the reason.
        QVERIFY(v.saveNotice->text().size() > prefix.size());
        // The notice gets a place of its own above the list, and the list moves down for it
        // instead of being covered.
        QVERIFY(v.saveNotice->geometry().bottom() < v.table->geometry().top());
        QVERIFY(v.table->geometry().top() > listBefore.top());

        // rmdir only removes an empty folder, so this also checks that the failed save left
        // nothing inside. With the path free again the next insert succeeds and has to take the
        // notice away.
        QVERIFY(QDir().rmdir(history));
        QVERIFY(m_store->insertItemAtFront(textItem(u"kept"_s)));
        QVERIFY(v.saveNotice->isHidden());
        // The exact earlier geometry is required, so the space of the notice must be given back in
        // full.
        QCOMPARE(v.table->geometry(), listBefore);
    }

    void bannerAndShortcutTitle()
    {
        bool trusted = false;
        // Captured by reference, so a later change of the variable changes the answer without
        // setting the callable again.
        m_panel->setPasteEventsTrusted([&trusted] { return trusted; });
        m_delegate->shortcutTitle = QString();
        m_panel->show();
        QVERIFY(m_panel->views().banner->isVisible());
        // The label falls back to this shortcut when the delegate has no title to give.
        QCOMPARE(m_panel->views().shortcutLabel->text(), u"Ctrl+Alt+C"_s);
        m_panel->views().banner->button()->click();
        QCOMPARE(m_delegate->accessibilityRequests, 1);

        // Both answers change while the panel is open, and the checks come after a hide and a
        // show, because opening is when the panel is expected to ask again.
        trusted = true;
        m_delegate->shortcutTitle = u"Super+Shift+V"_s;
        m_panel->hide();
        m_panel->show();
        QVERIFY(m_panel->views().banner->isHidden());
        QCOMPARE(m_panel->views().shortcutLabel->text(), u"Super+Shift+V"_s);
        // The label is hidden here, yet its text must be up to date.
        QVERIFY(m_panel->views().shortcutLabel->isHidden());
    }

    // Without a way to send keys the banner says what this desktop lacks and what still works, and
    // neither its text nor its button is cut off at the panel's width.
    void bannerSaysWhatIsMissingAndWhatStillWorks_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("words");
        // A word that must not appear: the banner should not send the user to a system setting.
        QTest::addColumn<QString>("settingsWord");
        QTest::newRow("English") << u"en_US"_s << QStringList{u"XTest"_s, u"copied"_s, u"Ctrl+V"_s}
                                 << u"Accessibility"_s;
        QTest::newRow("Chinese") << u"zh_CN"_s << QStringList{u"XTest"_s, u"复制"_s, u"Ctrl+V"_s}
                                 << u"辅助功能"_s;
    }

    void bannerSaysWhatIsMissingAndWhatStillWorks()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, words);
        QFETCH(QString, settingsWord);
        QLocale::setDefault(QLocale(locale));
        // The banner takes its texts while it is being built, so the locale is needed for this one
        // line only and is set back right after it.
        AccessibilityBanner banner;
        QLocale::setDefault(QLocale(u"en_US"_s));
        // The size that the layout test expects for the banner inside the panel; whether a text is
        // cut off depends on it.
        banner.resize(464, 58);
        banner.show();
        // The geometry below is only meaningful once the window has been shown and its layout has
        // run.
        QVERIFY(QTest::qWaitForWindowExposed(&banner));
        const QString text = banner.label()->text();
        for (const QString &word : std::as_const(words))
            QVERIFY2(text.contains(word), qPrintable(text));
        QVERIFY2(!text.contains(settingsWord), qPrintable(text));
        QVERIFY2(!banner.button()->text().contains(u"Setting"_s) &&
                     !banner.button()->text().contains(u"设置"_s),
                 qPrintable(banner.button()->text()));
        // A button narrower than its size hint would cut off its title.
        QVERIFY2(
            banner.button()->width() >= banner.button()->sizeHint().width(),
            qPrintable(u"%1 < %2"_s.arg(banner.button()->width()).arg(banner.button()->sizeHint().width())));
        // heightForWidth() tells how high the wrapped text is at the width the label really got;
        // if that exceeds the height of the label, the last line is lost.
        QVERIFY2(banner.label()->heightForWidth(banner.label()->width()) <= banner.label()->height(),
                 qPrintable(u"%1 > %2"_s.arg(banner.label()->heightForWidth(banner.label()->width()))
                                .arg(banner.label()->height())));
        QVERIFY(banner.label()->geometry().right() < banner.button()->geometry().left());
    }

    // The selected row is as high as its wrapped text: however the first line wraps, and whether
    // or not its growth makes the list scroll, the second line shows and the preview has nothing
    // left to scroll. The texts grow by a character, so every wrapping point of the row is met.
    void expandedRowFitsItsWrappedPreview_data()
    {
        QTest::addColumn<QString>("family");
        // Fonts without a leading of their own and fonts with one (C059).
        for (const char *family : {"DejaVu Sans", "Nimbus Sans", "Noto Sans CJK SC", "C059"})
            QTest::newRow(family) << QString::fromLatin1(family);
    }

    void expandedRowFitsItsWrappedPreview()
    {
        QFETCH(QString, family);
        // scripts/deps installs them (fonts-urw-base35, fonts-noto-cjk).
        QVERIFY2(QFontInfo(QFont(family)).family().startsWith(family),
                 qPrintable(QFontInfo(QFont(family)).family()));
        // The font applies to the whole process, and the guard gives it back on every way out,
        // including a failing check in the middle of the loops.
        const QFont applicationFont = QApplication::font();
        QApplication::setFont(QFont(family));
        const auto restoreFont = qScopeGuard([&applicationFont] { QApplication::setFont(applicationFont); });
        // The panel from init was built with the old font, so a new one takes its place after the
        // change.
        m_panel = panelFor(*m_store, m_delegate.get());
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel->window()));
        const QString sentence =
            u"Alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi"_s;
        // The number of other entries decides whether the list overflows once the first row grows,
        // and so whether the row is laid out in a list that scrolls. With 9 counts and 49 lengths,
        // from 24 to 72 characters, each font goes through 441 layouts.
        for (int others = 0; others <= 8; ++others) {
            for (qsizetype length = 24; length <= sentence.size(); ++length) {
                const QString text = sentence.left(length) + u"\nsecond"_s;
                QList<ClipItem> items{textItem(text)};
                for (int i = 0; i < others; ++i)
                    items << textItem(u"other %1"_s.arg(i));
                // The list is saved in the given order, with the long text in front. The reload
                // without keeping the selection then has to put it on row 0; otherwise another row
                // would expand and the test would measure the wrong one.
                QVERIFY(m_store->persistItems(items));
                m_panel->reloadKeepingSelection(false);
                QVERIFY(m_panel->selectedRow() == 0 && m_panel->rows().first().text() == text);
                // Looked up again in every round, so the check does not rest on a widget from
                // before the reload.
                auto *preview = m_panel->views().table->findChild<PassiveTextView *>(u"textPreview"_s);
                // Waits until the preview carries the text of this round; the scroll range of the
                // previous text would prove nothing.
                QTRY_VERIFY(preview && preview->isVisible() && preview->toPlainText() == text);
                QCoreApplication::processEvents();
                // A maximum of 0 means that the whole text fits. The message gives the text, the
                // count and the size, so that a single failing layout can be repeated.
                QVERIFY2(preview->verticalScrollBar()->maximum() == 0,
                         qPrintable(u"%1 with %2 others: scrolls by %3 in %4 x %5"_s.arg(text)
                                        .arg(others)
                                        .arg(preview->verticalScrollBar()->maximum())
                                        .arg(preview->width())
                                        .arg(preview->height())));
            }
        }
    }

    // A long list scrolls under a thin scroller laid over its rows, which hides when idle: the rows
    // keep the list's whole width.
    void theListScrollsUnderAnOverlayScroller()
    {
        QList<ClipItem> items;
        for (int i = 0; i < 40; ++i)
            items << textItem(u"entry %1"_s.arg(i));
        QVERIFY(m_store->persistItems(items));
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel->window()));
        ClickTableView *table = m_panel->views().table;
        QVERIFY(table->verticalScrollBar()->maximum() > 0);
        // A scroll bar with a place of its own would make the viewport narrower than the table.
        // The check comes again at the end, after the scroller has appeared and gone.
        QCOMPARE(table->viewport()->width(), table->width());
        auto *scroller = table->findChild<OverlayScroller *>();
        QVERIFY(scroller);
        // Opening may show the scroller for a moment, so the test first waits for it to go; only
        // then does its later appearance prove that scrolling brings it back.
        QTRY_VERIFY_WITH_TIMEOUT(scroller->isHidden(), 3000);
        // The search is empty, so End pressed in the field belongs to the list and selects the
        // last of the 40 rows, index 39.
        QTest::keyClick(m_panel->views().searchField, Qt::Key_End);
        QCOMPARE(m_panel->selectedRow(), 39);
        QVERIFY(scroller->isVisible());
        // The scroller has no position of its own: it must show the value of the table's scroll
        // bar, which is at its end here.
        QCOMPARE(scroller->value(), table->verticalScrollBar()->maximum());
        QTRY_VERIFY_WITH_TIMEOUT(scroller->isHidden(), 3000);
        QCOMPARE(table->viewport()->width(), table->width());
    }

    void losingFocusHidesExceptOnTheShelf_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("history") << 0 << false;
        QTest::newRow("file shelf") << 2 << true;
    }

    void losingFocusHidesExceptOnTheShelf()
    {
        QFETCH(int, section);
        QFETCH(bool, staysOpen);
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowActive(m_panel->window()));
        m_panel->selectSection(section);
        m_panel->changeSection(true);
        // A second top-level window takes the activation away, as a click into another program
        // would.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Hiding may come a little later, so it is waited for. Staying open cannot be waited for,
        // so pending events are processed first, to give a wrong hide the chance to happen.
        if (staysOpen) {
            QCoreApplication::processEvents();
            QVERIFY(m_panel->isVisible());
        } else {
            QTRY_VERIFY(!m_panel->isVisible());
        }
    }

    void openingFadesUnlessMotionIsReduced()
    {
        GVAccessibilityDisplay::shared().setReduceMotion(false);
        m_panel->show();
        // Read directly after show(), before the event loop can advance the animation, so it must
        // already have been started there.
        QCOMPARE(m_panel->openingAnimation()->state(), QAbstractAnimation::Running);
        QCOMPARE(m_panel->openingAnimation()->easingCurve().type(), QEasingCurve::OutCubic);
        QCOMPARE(m_panel->openingAnimation()->duration(), 140);
        // The animation needs the event loop, which this waiting check keeps running until the
        // window is fully opaque.
        QTRY_COMPARE(m_panel->window()->windowOpacity(), 1.0);
        m_panel->hide();
        // Turns the setting back to what initTestCase chose, which the tests after this one count
        // on, and at the same time sets up the second half. The panel was hidden first because the
        // setting matters when it opens.
        GVAccessibilityDisplay::shared().setReduceMotion(true);
        m_panel->show();
        QCOMPARE(m_panel->openingAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(m_panel->window()->windowOpacity(), 1.0);
    }

    void windowIsFramelessOnTopAndNamed()
    {
        KeyablePanel *window = m_panel->window();
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
        // The window type is a field of several bits, and Qt::Tool shares bits with other types,
        // so a plain & as used for the two hints above could also match a dialog or a popup.
        QCOMPARE(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QCOMPARE(window->windowTitle(), u"Gorvina Clipboard"_s);
        QCOMPARE(window->size(), QSize(500, 520));
        QLocale::setDefault(QLocale(u"zh_CN"_s));
        // The title is chosen when the window is built, so a new one is made under the Chinese
        // locale instead of asking the existing one.
        QCOMPARE(KeyablePanel().windowTitle(), u"Gorvina 剪贴板"_s);
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<ClipboardStore> m_store;
    std::unique_ptr<QueuePanel> m_panel;
    std::unique_ptr<RecordingDelegate> m_delegate;
};

// Widgets, fonts and window activation need a full QApplication, unlike a test of plain values.
QTEST_MAIN(QueuePanelTest)
#include "tst_queuepanel.moc"
