/*
 * Drives a QueuePanel through key, mouse, drag and input method events and checks what comes out:
 * calls to its delegate, beeps, featureUsed signals, the selected row and section, the open sheet
 * and the contents of the store. init() builds a new home, store, delegate, panel and signal spy
 * for each test, and cleanup() takes the panel down before the store it reads. Most tests fill the
 * store, show the panel and wait until the search field has focus, choose a section and a row, and
 * only then send the event. Where a test has a data function, that function lists inputs next to
 * the expected result, and the test body runs once per row.
 */
#include "ClickTableView.h"
#include "ClipboardStore.h"
#include "FullContentViewer.h"
#include "GVAccessibilityDisplay.h"
#include "GVSearchField.h"
#include "KeyInput.h"
#include "KeyablePanel.h"
#include "NegativeCheck.h"
#include "PanelTestSupport.h"
#include "PassiveTextView.h"
#include "PhraseEditor.h"
#include "QueuePanel.h"
#include "QueuePanelDelegate.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolTip>
#include <QWindow>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using namespace gorvina;
using namespace paneltest;

namespace {

// What the panel handed to its delegate, as one readable line per call.
class RecordingDelegate : public QueuePanelDelegate
{
public:
    // Builds one line from the entry's label, the verb and an optional suffix, such as "alpha
    // copy" or "alpha paste plain". The suffix brings its own leading space, so a line without it
    // has no trailing blank.
    void queuePanelDidChooseItem(QueuePanel &, const ClipItem &item, bool paste, bool plainText) override
    {
        // The three values go into one arg() call, which fills the places in a single pass. A
        // label that itself contains "%2" is therefore left as it is.
        calls << u"%1 %2%3"_s.arg(label(item), paste ? u"paste"_s : u"copy"_s,
                                  plainText ? u" plain"_s : QString());
    }
    // Only notes the request. Nothing is removed from the store here, so after a delete the entry
    // and the selection are still where they were.
    void queuePanelDidDeleteItem(QueuePanel &, const ClipItem &item) override
    {
        calls << u"delete "_s + label(item);
    }
    // Leaves no line in calls, so a request for accessibility does not show up in the comparisons.
    void queuePanelDidRequestAccessibility(QueuePanel &) override {}
    QString queuePanelShortcutTitle(QueuePanel &) override { return {}; }

    // Names images and file lists by a fixed word, because their content differs from run to run
    // or has no text form; the expected lines in the data tables can then be plain literals.
    static QString label(const ClipItem &item)
    {
        switch (item.kind()) {
        case ClipItem::Image:
            return u"image"_s;
        case ClipItem::Files:
            return u"files"_s;
        // Texts and phrases are named by their content, not by a phrase's title: the phrase "Sig"
        // with the text "Best regards" is recorded as "Best regards copy". An entry without text
        // gives an empty label.
        default:
            return item.text().value_or(QString());
        }
    }

    // In call order. It starts empty in each test, since init() makes a new delegate, and the
    // tests compare the whole list, so an extra call fails them too.
    QStringList calls;
};

// Records the key presses that reach the search field, i.e. that the panel passed on. The
// presses of modifier keys alone are not counted.
class PassedKeys : public QObject
{
public:
    // Returns false in every case, so the field still gets the event and typing works as usual. Qt
    // runs the filter installed last on an object first, so the count means "passed on" only as
    // long as the panel takes its keys before the field's own filters run.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // QTest::keyClick sends separate presses for the modifiers it is given. Without this test,
        // a swallowed Ctrl+Return would still count one press, that of Ctrl.
        if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt && key != Qt::Key_Meta)
            ++count;
        return false;
    }
    int count = 0;
};

// Flattens a menu into strings that can be compared in one go: a separator becomes "-", and a
// submenu becomes its title, " > " and its own entries joined with commas, found by calling this
// function again.
QStringList menuTitles(const QMenu *menu)
{
    QStringList titles;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            titles << u"-"_s;
        else if (action->menu())
            titles << action->text() + u" > "_s + menuTitles(action->menu()).join(u", "_s);
        else
            titles << action->text();
    }
    return titles;
}

// Looks through all descendants of the menu, so an entry of a submenu such as "Join into One Line"
// is found by its title alone. The title must match exactly, the first match wins, and the result
// is null if there is none.
QAction *findAction(const QMenu *menu, const QString &title)
{
    const QList<QAction *> actions = menu->findChildren<QAction *>();
    for (QAction *action : actions) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

// The position is in the target's own coordinates and may lie outside it, since the event goes
// straight to the target without looking up what is under the pointer. The held buttons are those
// after the event: LeftButton for a press or a move, NoButton for a release.
void sendMouse(QWidget *target, QEvent::Type type, const QPointF &at, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = {})
{
    // Qt reports no button as the cause of a move; the one kept down appears only among the held
    // buttons.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(target, &event);
}

} // namespace

// The panel's keys, clicks, action menus, phrase editor, File Shelf and full-content viewer,
// offscreen, driven by real key and mouse events.
class PanelActionsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all tests. The locale is fixed because the tests compare titles with
    // English literals, which must not depend on the machine's language.
    void initTestCase()
    {
        GVAccessibilityDisplay::shared().setReduceMotion(true);
        QLocale::setDefault(QLocale(u"en_US"_s));
    }

    // Builds things in the order they depend on each other: the store lives in the home, and the
    // panel is given the store and a bare pointer to the delegate, so both must exist first and
    // stay alive as long as the panel. If a check fails here, Qt Test skips the test function.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>(TemporaryHome::SharedPreferences);
        m_store = storeInHome(*m_home);
        m_delegate = std::make_unique<RecordingDelegate>();
        m_panel = panelFor(*m_store, m_delegate.get());
        // Beeps are counted instead of sounded, so a test can tell a refused action from one that
        // was silently ignored.
        m_panel->setBeep([this] { ++m_beeps; });
        m_features = std::make_unique<QSignalSpy>(m_panel.get(), &QueuePanel::featureUsed);
        // The test object lives through all tests, so the count of the previous one has to be
        // cleared by hand.
        m_beeps = 0;
        m_file = m_home->filePath(u"report.txt"_s);
        QFile file(m_file);
        // Opening for writing creates the file, empty, and it is closed at the end of the
        // function. It has to exist on disk, because the shelf refuses a list none of whose files
        // exist.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // Runs after each test, also after one that stopped at a failed check. The home and the
    // delegate are left for the next init() to replace, which happens when the panel and the store
    // that use them are already gone.
    void cleanup()
    {
        // A menu left open would otherwise be found by the next test, which asks for the active
        // popup to see whether its own menu opened.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // The spy goes before the panel it listens to, and the panel before the store it refers
        // to.
        m_features.reset();
        m_panel.reset();
        m_store.reset();
    }

    // Each row gives a section (0 History, 1 Phrases, 2 File Shelf), a row in it, a typed search,
    // a key with its modifiers, the whole visible effect as keyBindings() spells it, and whether
    // the key still reaches the search field. In History, row 0 is "alpha", row 1 the image and
    // row 2 the file.
    void keyBindings_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("effect");
        QTest::addColumn<bool>("passedOn");

        const Qt::KeyboardModifiers none;
        const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier); // ⌘
        const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
        const auto alt = Qt::KeyboardModifiers(Qt::AltModifier);    // ⌥
        const auto super = Qt::KeyboardModifiers(Qt::MetaModifier); // ⌃
        // Serves both as "no search typed" and as "no effect seen".
        const QString nothing;

        QTest::newRow("return pastes")
            << 0 << 0 << nothing << int(Qt::Key_Return) << none << u"alpha paste"_s << false;
        // The keypad's Enter has its own key code and comes with KeypadModifier set, so a test for
        // "no modifiers at all" would miss it.
        QTest::newRow("keypad enter pastes")
            << 0 << 0 << nothing << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
            << u"alpha paste"_s << false;
        QTest::newRow("return pastes an image")
            << 0 << 1 << nothing << int(Qt::Key_Return) << none << u"image paste"_s << false;
        QTest::newRow("⌘return copies only")
            << 0 << 0 << nothing << int(Qt::Key_Return) << ctrl << u"alpha copy"_s << false;
        QTest::newRow("⇧return pastes plain text")
            << 0 << 0 << nothing << int(Qt::Key_Return) << shift << u"alpha paste plain"_s << false;
        QTest::newRow("⇧⌘return copies plain text")
            << 0 << 0 << nothing << int(Qt::Key_Return) << (shift | ctrl) << u"alpha copy plain"_s << false;
        // An image has no plain text to give. The expected effect is the beep alone, with no call
        // to the delegate.
        QTest::newRow("⇧return on an image beeps")
            << 0 << 1 << nothing << int(Qt::Key_Return) << shift << u"beep"_s << false;
        QTest::newRow("⇧return on files beeps")
            << 0 << 2 << nothing << int(Qt::Key_Return) << shift << u"beep"_s << false;
        QTest::newRow("⌥return opens the action menu")
            << 0 << 0 << nothing << int(Qt::Key_Return) << alt << u"menu"_s << false;
        QTest::newRow("⌃return on a text opens the phrase editor")
            << 0 << 0 << nothing << int(Qt::Key_Return) << super << u"editor"_s << false;
        // keyBindings() has already staged the same file, so the visible effect is only the switch
        // to the shelf.
        QTest::newRow("⌃return on files stages them")
            << 0 << 2 << nothing << int(Qt::Key_Return) << super << u"shelf"_s << false;
        // Differs from the beep cases above: the key is swallowed without a sound and without a
        // call.
        QTest::newRow("⌃return on an image does nothing")
            << 0 << 1 << nothing << int(Qt::Key_Return) << super << nothing << false;
        QTest::newRow("⌃return on the shelf does nothing")
            << 2 << 0 << nothing << int(Qt::Key_Return) << super << nothing << false;
        // A pair of modifiers with no meaning for Return is not treated as one of the two; the key
        // goes on to the search field instead.
        QTest::newRow("⌥⇧return passes on")
            << 0 << 0 << nothing << int(Qt::Key_Return) << (alt | shift) << nothing << true;
        QTest::newRow("⌃⌘return passes on")
            << 0 << 0 << nothing << int(Qt::Key_Return) << (super | ctrl) << nothing << true;
        // The entry itself stays, because the panel leaves deleting to its delegate and the
        // recorder deletes nothing. That is why no change of row follows in the effect.
        QTest::newRow("backspace with an empty search deletes")
            << 0 << 0 << nothing << int(Qt::Key_Backspace) << none << u"delete alpha"_s << false;
        // The search must not occur in the file entry's path, whose temporary folder has a random
        // name: "al" matched it now and then.
        QTest::newRow("backspace with a search edits it")
            << 0 << 0 << u"alph"_s << int(Qt::Key_Backspace) << none << nothing << true;
        // With Ctrl, the key acts on the selected entry even though the search holds text it could
        // have edited.
        QTest::newRow("⌘backspace with a search deletes")
            << 0 << 0 << u"alph"_s << int(Qt::Key_Backspace) << ctrl << u"delete alpha"_s << false;
        QTest::newRow("delete key with an empty search deletes")
            << 0 << 1 << nothing << int(Qt::Key_Delete) << none << u"delete image"_s << false;
        // Starts on row 2 so that pasting "alpha" can only come from the digit. The selection must
        // stay on row 2 as well, or the effect would read "alpha paste; row 0".
        QTest::newRow("⌘1 pastes the first row")
            << 0 << 2 << nothing << int(Qt::Key_1) << ctrl << u"alpha paste"_s << false;
        QTest::newRow("⌘3 pastes the third row")
            << 0 << 0 << nothing << int(Qt::Key_3) << ctrl << u"files paste"_s << false;
        // The digit 9 means row 8, but there are only three rows. The key is still taken, so no
        // digit ends up in the search.
        QTest::newRow("⌘9 beyond the rows is swallowed")
            << 0 << 0 << nothing << int(Qt::Key_9) << ctrl << nothing << false;
        // The digits count rows from 1, so 0 names no row and is not the panel's key.
        QTest::newRow("⌘0 passes on") << 0 << 0 << nothing << int(Qt::Key_0) << ctrl << nothing << true;
        QTest::newRow("⌘ with a letter passes on")
            << 0 << 0 << nothing << int(Qt::Key_K) << ctrl << nothing << true;
        // With Shift held, the 1 key of a US keyboard arrives as an exclamation mark, so that is
        // the key code sent here.
        QTest::newRow("⇧⌘1 passes on")
            << 0 << 0 << nothing << int(Qt::Key_Exclam) << (shift | ctrl) << nothing << true;
        // History is the first section and the shelf the last. An arrow that points past either
        // end does not wrap round, and it does not reach the search field either.
        QTest::newRow("left in history is swallowed")
            << 0 << 0 << nothing << int(Qt::Key_Left) << none << nothing << false;
        QTest::newRow("right on the shelf is swallowed")
            << 2 << 0 << nothing << int(Qt::Key_Right) << none << nothing << false;
        QTest::newRow("right moves to phrases")
            << 0 << 0 << nothing << int(Qt::Key_Right) << none << u"section 1"_s << false;
        // Starts on the shelf, where a plain Left would have a section to move to, so it is the
        // Alt key that makes the difference.
        QTest::newRow("⌥left passes on") << 2 << 0 << nothing << int(Qt::Key_Left) << alt << nothing << true;
        QTest::newRow("⇧down still moves")
            << 0 << 0 << nothing << int(Qt::Key_Down) << shift << u"row 1"_s << false;
        QTest::newRow("⌘up still moves")
            << 0 << 2 << nothing << int(Qt::Key_Up) << ctrl << u"row 1"_s << false;
        // Plain Home belongs to the text cursor once something is typed. With Ctrl it goes to the
        // list, as the row for ⌘home shows.
        QTest::newRow("home with a search moves in it")
            << 0 << 0 << u"alph"_s << int(Qt::Key_Home) << none << nothing << true;
        QTest::newRow("end with an empty search goes to the last row")
            << 0 << 0 << nothing << int(Qt::Key_End) << none << u"row 2"_s << false;
        QTest::newRow("⌘home goes to the first row")
            << 0 << 2 << nothing << int(Qt::Key_Home) << ctrl << u"row 0"_s << false;
        // A page is longer than the three rows of this list, so the target is held at row 2, the
        // last one.
        QTest::newRow("page down stops at the last row")
            << 0 << 0 << nothing << int(Qt::Key_PageDown) << none << u"row 2"_s << false;
    }

    // A thousand entries: the page keys move by what the list shows, Home and End reach both ends,
    // and the selected row is always scrolled into view.
    void pageAndEndKeysWalkALongHistory()
    {
        // The limit is raised before the entries are written, since the test needs all 1000 of
        // them as rows.
        m_store->setHistoryLimit(1000);
        QList<ClipItem> items;
        for (int i = 0; i < 1000; ++i)
            items << textItem(u"entry %1"_s.arg(i));
        QVERIFY(m_store->persistItems(items));
        showPanel();
        QCOMPARE(m_panel->rows().size(), 1000);
        ClickTableView *table = m_panel->views().table;
        GVSearchField *field = m_panel->views().searchField;
        // True only if the row's whole rectangle lies inside the viewport; a row cut by an edge
        // does not count.
        const auto fullyShown = [table](int row) {
            return table->viewport()->rect().contains(table->visualRect(table->model()->index(row, 0)));
        };
        // Counts whole rows from the top and stops at the first one that is cut or hidden. If rows
        // 0 to 7 fit, the result is 8.
        int shownAtOnce = 0;
        while (fullyShown(shownAtOnce))
            ++shownAtOnce;
        // With only a few rows in view, a page step could hardly be told from a step by single
        // rows. The message prints the number found.
        QVERIFY2(shownAtOnce > 3, qPrintable(QString::number(shownAtOnce)));

        QTest::keyClick(field, Qt::Key_PageDown);
        const int firstPage = m_panel->selectedRow();
        // The step may differ by one from the count of whole rows, so with 8 rows in view landing
        // on row 7, 8 or 9 passes.
        QVERIFY2(firstPage >= shownAtOnce - 1 && firstPage <= shownAtOnce + 1,
                 qPrintable(QString::number(firstPage)));
        // The selection is checked at once, but the scrolling is given time: QTRY_VERIFY repeats
        // the check until it holds or runs out of time.
        QTRY_VERIFY(fullyShown(firstPage));
        QTest::keyClick(field, Qt::Key_PageDown);
        // The second step must be as long as the first, for instance 8 and then 16, and the way
        // back must end on the first page's row again.
        QCOMPARE(m_panel->selectedRow(), 2 * firstPage);
        QTRY_VERIFY(fullyShown(2 * firstPage));
        QTest::keyClick(field, Qt::Key_PageUp);
        QCOMPARE(m_panel->selectedRow(), firstPage);

        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(m_panel->selectedRow(), 999);
        QTRY_VERIFY(fullyShown(999));
        QTest::keyClick(field, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(m_panel->selectedRow(), 0);
        QTest::keyClick(field, Qt::Key_End);
        QCOMPARE(m_panel->selectedRow(), 999);
        QTest::keyClick(field, Qt::Key_Home);
        QCOMPARE(m_panel->selectedRow(), 0);
        QTRY_VERIFY(fullyShown(0));

        // With a search typed, Home and End belong to the search field.
        QTest::keyClicks(field, u"entry 99"_s);
        // Matches "entry 99" itself and "entry 990" to "entry 999", which makes 11 rows.
        QCOMPARE(m_panel->rows().size(), 11);
        QTest::keyClick(field, Qt::Key_Home);
        QCOMPARE(field->cursorPosition(), 0);
        QTest::keyClick(field, Qt::Key_End);
        // The cursor stands after all 8 characters of "entry 99", while the selection has stayed
        // on row 0: the field got both keys and the list neither.
        QCOMPARE(field->cursorPosition(), 8);
        QCOMPARE(m_panel->selectedRow(), 0);
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        // The last of the 11 rows found, not of the whole history.
        QCOMPARE(m_panel->selectedRow(), 10);
    }

    // Sets up the section, the search and the row, sends one key, and then writes down everything
    // that changed as one string. Comparing the whole string also catches side effects nobody
    // asked for, such as a beep after a correct paste.
    void keyBindings()
    {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, search);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, effect);
        QFETCH(bool, passedOn);

        fillHistory();
        showPanel();
        // Gives section 2 its row 0. It is done before the section is chosen, so that the row of
        // the data table decides which section is showing when the key arrives.
        QVERIFY(m_panel->stagePaths({m_file}));
        m_panel->selectSection(section);
        m_panel->changeSection(true);
        GVSearchField *field = m_panel->views().searchField;
        if (!search.isEmpty()) {
            QTest::keyClicks(field, search);
            // Only "alpha" matches "alph". A second match would make the row number of the test
            // case point at something else.
            QCOMPARE(m_panel->rows().size(), 1);
        }
        // Selected only after the search is typed, because filtering changes the rows.
        m_panel->views().table->selectOnlyRow(row);
        QCOMPARE(m_panel->selectedRow(), row);
        m_features->clear();

        PassedKeys passed;
        // Installed after the search has been typed, so its letters are not counted, and removed
        // again right after the key.
        field->installEventFilter(&passed);
        QTest::keyClick(field, Qt::Key(key), modifiers);
        field->removeEventFilter(&passed);
        QCOMPARE(passed.count > 0, passedOn);

        // The parts are added in a fixed order: delegate calls, beep, menu, editor, and last the
        // change of place. Joined with "; ", a single effect stands alone, such as "alpha paste".
        QStringList seen = m_delegate->calls;
        if (m_beeps)
            seen << u"beep"_s;
        if (qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            seen << u"menu"_s;
        if (qobject_cast<PhraseEditor *>(m_panel->sheet()))
            seen << u"editor"_s;
        // At most one of these is reported. After a change of section the row belongs to another
        // list, so comparing it with the starting row would say nothing.
        if (section != QueuePanel::FileShelf && m_panel->selectedSection() == QueuePanel::FileShelf)
            seen << u"shelf"_s;
        else if (m_panel->selectedSection() != section)
            seen << u"section %1"_s.arg(m_panel->selectedSection());
        else if (m_panel->selectedRow() != row)
            seen << u"row %1"_s.arg(m_panel->selectedRow());
        QCOMPARE(seen.join(u"; "_s), effect);
        // The panel stays open even after a paste, because here it only tells its delegate, and
        // the recorder does not hide it.
        QVERIFY(m_panel->isVisible());
        // A swallowed key must not leave a character in the search as well. Cases with a search
        // are left out, since their text is not empty to begin with.
        if (!passedOn && search.isEmpty())
            QCOMPARE(field->text(), QString());
    }

    // The store is empty, so there is no row to act on. Return must neither call the delegate nor
    // fall through to the search field.
    void returnWithoutASelectionIsSwallowed()
    {
        showPanel();
        PassedKeys passed;
        m_panel->views().searchField->installEventFilter(&passed);
        QTest::keyClick(m_panel->views().searchField, Qt::Key_Return);
        QCOMPARE(passed.count, 0);
        QVERIFY(m_delegate->calls.isEmpty());
    }

    // While text is being composed, keys such as arrows, Return and Backspace are the input
    // method's, to pick or correct a candidate. The panel must not act on them.
    void anInputMethodGetsEveryKeyWhileComposing()
    {
        fillHistory();
        showPanel();
        GVSearchField *field = m_panel->views().searchField;
        // The event carries a preedit string but commits nothing, so the composition is still open
        // when the keys follow.
        QInputMethodEvent preedit(u"ni"_s, {});
        QApplication::sendEvent(field, &preedit);
        noteInputMethodEvent(field, preedit);
        PassedKeys passed;
        field->installEventFilter(&passed);
        // Outside a composition these keys would move the selection, paste, delete and change the
        // section. All four must now reach the field, and the checks after the loop look for each
        // of those effects.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Right})
            QTest::keyClick(field, key);
        QCOMPARE(passed.count, 4);
        QVERIFY(m_delegate->calls.isEmpty());
        QCOMPARE(m_panel->selectedRow(), 0);
        QCOMPARE(m_panel->selectedSection(), int(QueuePanel::History));
        QVERIFY(m_panel->isVisible());
    }

    // The save button depends on the kind of entry: a text can become a phrase, a file list can go
    // on the shelf, and an image can do neither, so the button keeps its phrase title but is
    // disabled.
    void actionButtons_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("plainEnabled");
        QTest::addColumn<bool>("saveEnabled");
        QTest::addColumn<QString>("saveTitle");
        QTest::newRow("text") << 0 << true << true << u"Save Phrase"_s;
        QTest::newRow("image") << 1 << false << false << u"Save Phrase"_s;
        QTest::newRow("files") << 2 << false << true << u"Add to Shelf"_s;
    }

    void actionButtons()
    {
        QFETCH(int, row);
        QFETCH(bool, plainEnabled);
        QFETCH(bool, saveEnabled);
        QFETCH(QString, saveTitle);
        fillHistory();
        showPanel();
        // A reference into the panel, so the buttons read below are the live ones and show the
        // state after the selection has changed.
        const PanelViews &v = m_panel->views();
        v.table->selectOnlyRow(row);
        QVERIFY(v.pasteButton->isEnabled());
        QCOMPARE(v.plainPasteButton->isEnabled(), plainEnabled);
        QCOMPARE(v.saveButton->isEnabled(), saveEnabled);
        QCOMPARE(v.saveButton->text(), saveTitle);
        QVERIFY(v.secondaryButton->isEnabled());

        // In History the secondary button opens the menu under itself.
        QTest::mouseClick(v.secondaryButton, Qt::LeftButton);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // The menu's corner must meet the lower left corner of the button: the point (0, height)
        // of the button, turned into screen coordinates.
        QCOMPARE(menu->pos(), v.secondaryButton->mapToGlobal(QPoint(0, v.secondaryButton->height())));
        menu->close();
        QTest::mouseClick(v.pasteButton, Qt::LeftButton);
        QCOMPARE(m_delegate->calls.size(), 1);
        // Only the ending is compared, because the label in front differs with the row: "alpha",
        // "image" or "files".
        QVERIFY(m_delegate->calls.first().endsWith(u" paste"_s));
    }

    // In Phrases the same buttons have other jobs: the secondary button copies at once instead of
    // opening a menu, and the save button edits the selected phrase.
    void phraseButtons()
    {
        QVERIFY(m_store->savePhrase(std::nullopt, u"Sig"_s, u"Best regards"_s));
        showPanel();
        const PanelViews &v = m_panel->views();
        m_panel->selectSection(QueuePanel::Phrases);
        m_panel->changeSection(true);
        QCOMPARE(v.saveButton->text(), u"Edit Phrase"_s);
        QTest::mouseClick(v.secondaryButton, Qt::LeftButton);
        QCOMPARE(m_delegate->calls, QStringList{u"Best regards copy"_s});
        QTest::mouseClick(v.addPhraseButton, Qt::LeftButton);
        auto *editor = qobject_cast<PhraseEditor *>(m_panel->sheet());
        QVERIFY(editor);
        // Adding starts with an empty editor, although a phrase is selected whose title and text
        // could have been filled in.
        QCOMPARE(editor->title(), QString());
        QCOMPARE(editor->content(), QString());
    }

    void actionMenuEntries_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("section");
        QTest::addColumn<QStringList>("titles");
        // The submenu as menuTitles() writes it. It has three entries, not four: the first is
        // "Remove Line Wraps, Keep Paragraphs", with a comma of its own.
        const QString clean =
            u"Clean Text and Paste > Remove Line Wraps, Keep Paragraphs, Remove Extra Spaces, "
            u"Join into One Line"_s;
        QTest::newRow("text") << u"text"_s << 0
                              << QStringList{u"Paste"_s, u"Copy Only"_s,       u"Paste as Plain Text"_s,
                                             clean,      u"Save as Phrase…"_s, u"View Full Content…"_s,
                                             u"-"_s,     u"Delete"_s};
        QTest::newRow("phrase") << u"phrase"_s << 1
                                << QStringList{u"Paste"_s, u"Copy Only"_s,    u"Paste as Plain Text"_s,
                                               clean,      u"Edit Phrase…"_s, u"View Full Content…"_s,
                                               u"-"_s,     u"Delete"_s};
        // No plain text, cleaning or full content for an image, as all of these need text or paths
        // to show.
        QTest::newRow("image") << u"image"_s << 0
                               << QStringList{u"Paste"_s, u"Copy Only"_s, u"-"_s, u"Delete"_s};
        QTest::newRow("files in history")
            << u"files"_s << 0
            << QStringList{u"Paste"_s, u"Copy Only"_s, u"Add to File Shelf"_s, u"View Full Content…"_s,
                           u"-"_s,     u"Delete"_s};
        // The same kind of entry as in History, but already on the shelf, so the entry for adding
        // it is gone and the last one removes it from the shelf instead of deleting it.
        QTest::newRow("shelf entry") << u"files"_s << 2
                                     << QStringList{u"Paste"_s, u"Copy Only"_s, u"View Full Content…"_s,
                                                    u"-"_s, u"Remove from Shelf"_s};
    }

    // Opens the menu by a context menu event on one row and compares every title, including
    // separators and the cleaning submenu, in order.
    void actionMenuEntries()
    {
        QFETCH(QString, kind);
        QFETCH(int, section);
        QFETCH(QStringList, titles);
        fillHistory();
        QVERIFY(m_store->savePhrase(std::nullopt, u"Sig"_s, u"Best regards"_s));
        showPanel();
        QVERIFY(m_panel->stagePaths({m_file}));
        m_panel->selectSection(section);
        m_panel->changeSection(true);
        // The image is row 1 and the file row 2 of History. A phrase, a shelf entry and the text
        // are each row 0 of their own section.
        const int row = kind == u"image"_s ? 1 : kind == u"files"_s && section == 0 ? 2 : 0;
        m_panel->views().table->selectOnlyRow(row);

        // The context menu of a secondary click, for the row under the pointer.
        ClickTableView *table = m_panel->views().table;
        // The selection goes back to row 0 so that the later check proves the event itself moved
        // it to the row under the pointer. The row's position is measured only after this, because
        // the selected row is the expanded one.
        m_panel->views().table->selectOnlyRow(0);
        const QPoint at = table->visualRect(table->model()->index(row, 0)).center();
        // The position is relative to the viewport, which is also the widget that gets the event;
        // a table's own coordinates would include its frame.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, table->viewport()->mapToGlobal(at));
        QApplication::sendEvent(table->viewport(), &event);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(m_panel->selectedRow(), row);
        QCOMPARE(menuTitles(menu), titles);
        // Missing for images and file lists, which then skip this part. Their title lists already
        // prove that the submenu is not there.
        if (QMenu *cleanMenu = menu->findChild<QMenu *>(u"cleanMenu"_s)) {
            const QList<QAction *> modes = cleanMenu->actions();
            // Each cleaning entry carries its own position, 0, 1 or 2, as its data. An entry moved
            // or inserted in the submenu must keep that numbering in step.
            for (int mode = 0; mode < modes.size(); ++mode)
                QCOMPARE(modes[mode]->data().toInt(), mode);
        }
        // Has to be gone before the next event, or the check for "no menu" would find this one.
        menu->close();

        // No menu over empty space.
        const QPoint below(10, table->viewport()->height() - 3);
        QContextMenuEvent empty(QContextMenuEvent::Mouse, below, table->viewport()->mapToGlobal(below));
        QApplication::sendEvent(table->viewport(), &empty);
        QVERIFY(!QApplication::activePopupWidget());
    }

    // Checks the texts a user sees under a Chinese locale: the action menu, the phrase editor, its
    // alert and the title of the full-content viewer.
    void chineseTexts()
    {
        QLocale::setDefault(QLocale(u"zh_CN"_s));
        // The default locale is shared by the whole program. The guard puts English back even when
        // a failed check leaves the function early; otherwise the tests after this one would
        // compare against Chinese titles.
        auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(u"en_US"_s)); });
        QVERIFY(m_store->insertItemAtFront(textItem(u"你好"_s)));
        // A second panel on the same store, because the one from init() was built while the locale
        // was still English.
        const std::unique_ptr<QueuePanel> panel = panelFor(*m_store, m_delegate.get());
        panel->show();
        // The caller owns this menu. Being declared after the panel, it is destroyed before it.
        std::unique_ptr<QMenu> menu(panel->actionMenuForItem(m_store->items().first(), nullptr));
        QCOMPARE(menuTitles(menu.get()),
                 (QStringList{u"粘贴"_s, u"仅复制"_s, u"粘贴为纯文本"_s,
                              u"清理文本并粘贴 > 去掉折行，保留段落, 清理多余空格, 合并为一行"_s,
                              u"保存为常用语…"_s, u"查看全文…"_s, u"-"_s, u"删除"_s}));
        panel->newPhrase();
        auto *editor = qobject_cast<PhraseEditor *>(panel->sheet());
        QVERIFY(editor);
        QCOMPARE(editor->findChild<QLabel *>(u"message"_s)->text(), u"新建常用短语"_s);
        QCOMPARE(editor->titleField()->placeholderText(), u"标题（选填）"_s);
        QCOMPARE(editor->contentView()->accessibleName(), u"短语内容"_s);
        QCOMPARE(editor->saveButton()->text(), u"保存"_s);
        QCOMPARE(editor->cancelButton()->text(), u"取消"_s);
        // Nothing has been typed, so saving is refused and the alert appears.
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QMessageBox *alert = nullptr;
        // The alert takes the editor's place as the panel's sheet, though perhaps not at once.
        // Each try repeats the assignment, so the pointer is set when the check passes.
        QTRY_VERIFY((alert = qobject_cast<QMessageBox *>(panel->sheet())));
        QCOMPARE(alert->text(), u"无法保存短语"_s);
        QCOMPARE(alert->informativeText(), u"请输入内容，标题可留空。内容最多可包含 500,000 个字符。"_s);
        alert->accept();
        panel->inspect(m_store->items().first());
        QCOMPARE(panel->fullContentViewer()->windowTitle(), u"Gorvina · 完整内容"_s);
        panel->fullContentViewer()->close();
    }

    // Each row gives the stored text, the menu entry to trigger, the single line expected from the
    // recorder (or "beep") and the feature signals that must go with it. Only cleaning reports a
    // feature here.
    void menuActionsReachTheDelegate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("featuresUsed");
        QTest::newRow("paste") << u"a  b"_s << u"Paste"_s << u"a  b paste"_s << QStringList();
        QTest::newRow("copy only") << u"a  b"_s << u"Copy Only"_s << u"a  b copy"_s << QStringList();
        QTest::newRow("plain text") << u"a  b"_s << u"Paste as Plain Text"_s << u"a  b paste plain"_s
                                    << QStringList();
        // Runs of spaces, tabs and line breaks shrink to one space, and the blanks at both ends
        // go, which leaves "a b c". Cleaned text is handed over as plain text.
        QTest::newRow("join into one line")
            << u"  a\n\tb  c \n"_s << u"Join into One Line"_s << u"a b c paste plain"_s
            << QStringList{u"clipboard_text_cleaned"_s};
        // A line break between two Chinese characters disappears, as Chinese has no spaces between
        // words. The breaks before "English" and before "line" become spaces.
        QTest::newRow("keep paragraphs")
            << u"第一行\n第二行\nEnglish\nline"_s << u"Remove Line Wraps, Keep Paragraphs"_s
            << u"第一行第二行 English line paste plain"_s << QStringList{u"clipboard_text_cleaned"_s};
        // Cleaning leaves nothing to paste, so the panel beeps, and neither the delegate nor the
        // feature signal is used.
        QTest::newRow("only white space beeps")
            << u" \n\t "_s << u"Remove Extra Spaces"_s << u"beep"_s << QStringList();
        QTest::newRow("delete") << u"a  b"_s << u"Delete"_s << u"delete a  b"_s << QStringList();
    }

    // Opens the menu with Alt+Return and triggers the entry directly. The beep goes into the same
    // list as the calls, so exactly one of the two must have happened, exactly once.
    void menuActionsReachTheDelegate()
    {
        QFETCH(QString, text);
        QFETCH(QString, entry);
        QFETCH(QString, call);
        QFETCH(QStringList, featuresUsed);
        QVERIFY(m_store->insertItemAtFront(textItem(text)));
        showPanel();
        QTest::keyClick(m_panel->views().searchField, Qt::Key_Return, Qt::AltModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *action = findAction(menu, entry);
        QVERIFY(action);
        action->trigger();
        QStringList seen = m_delegate->calls;
        if (m_beeps)
            seen << u"beep"_s;
        QCOMPARE(seen, QStringList{call});
        QCOMPARE(features(), featuresUsed);
        // Cleaning never changes the stored entry.
        QCOMPARE(m_store->items().first().text(), text);
    }

    // Moves and release are offsets from the point of the press. The click counts as still as long
    // as the pointer never gets as far as 5 points away in a straight line.
    void clickToPaste_data()
    {
        QTest::addColumn<QList<QPointF>>("moves");
        QTest::addColumn<QPointF>("release");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("a still click pastes")
            << QList<QPointF>() << QPointF(0, 0) << Qt::KeyboardModifiers() << true;
        // The moves are about 2.8 and 3.6 points away and the release exactly 4, all below the
        // limit.
        QTest::newRow("released 4 points away pastes")
            << QList<QPointF>{{2, 2}, {3, 2}} << QPointF(4, 0) << Qt::KeyboardModifiers() << true;
        // The offset (3, 4.1) is about 5.1 points long, though neither part reaches 5 by itself,
        // so testing x and y separately would wrongly let it paste.
        QTest::newRow("released 5 points away only selects")
            << QList<QPointF>() << QPointF(3, 4.1) << Qt::KeyboardModifiers() << false;
        // Released exactly where it was pressed. What counts is the farthest point on the way, so
        // the moves have to be watched and not just the release.
        QTest::newRow("strayed 5 points and came back only selects")
            << QList<QPointF>{{5, 0}, {0, 0}} << QPointF(0, 0) << Qt::KeyboardModifiers() << false;
        QTest::newRow("a ⌃click only selects")
            << QList<QPointF>() << QPointF(0, 0) << Qt::KeyboardModifiers(Qt::MetaModifier) << false;
    }

    // Presses on row 1, the image, which is not the selected row at the start. The press alone
    // must select it; whether it is pasted is decided at the release.
    void clickToPaste()
    {
        QFETCH(QList<QPointF>, moves);
        QFETCH(QPointF, release);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, pasted);
        fillHistory();
        showPanel();
        ClickTableView *table = m_panel->views().table;
        QWidget *viewport = table->viewport();
        const QPointF press = table->visualRect(table->model()->index(1, 0)).center();
        sendMouse(viewport, QEvent::MouseButtonPress, press, Qt::LeftButton, modifiers);
        QCOMPARE(m_panel->selectedRow(), 1);
        for (const QPointF &offset : moves)
            sendMouse(viewport, QEvent::MouseMove, press + offset, Qt::LeftButton, modifiers);
        // Nothing is held any more once the button is up, hence NoButton.
        sendMouse(viewport, QEvent::MouseButtonRelease, press + release, Qt::NoButton, modifiers);
        QCOMPARE(m_delegate->calls, pasted ? QStringList{u"image paste"_s} : QStringList());
        QCOMPARE(m_panel->selectedRow(), 1);
    }

    // Shows that the distance is not the only rule: the release is just 3 points from the press,
    // close enough to paste, but it falls outside the list.
    void clickReleasedOutsideTheListOnlySelects()
    {
        // Twelve entries are more than the list can show, so rows reach down to its bottom edge.
        for (int i = 0; i < 12; ++i)
            QVERIFY(m_store->insertItemAtFront(textItem(u"entry %1"_s.arg(i))));
        showPanel();
        ClickTableView *table = m_panel->views().table;
        QWidget *viewport = table->viewport();
        // A row cut by the list's bottom edge: pressed just inside, released just below.
        const QPointF press(40, viewport->height() - 2);
        const int row = table->indexAt(press.toPoint()).row();
        // Row 0 is selected from the start; pressing any other row makes the final check of the
        // selection meaningful.
        QVERIFY(row > 0);
        sendMouse(viewport, QEvent::MouseButtonPress, press, Qt::LeftButton);
        // The press is 2 points above the bottom edge, so 3 points lower lies outside the
        // viewport. Sending the event straight to the viewport still delivers it there, as a held
        // button would.
        sendMouse(viewport, QEvent::MouseButtonRelease, press + QPointF(0, 3), Qt::NoButton);
        QVERIFY(m_delegate->calls.isEmpty());
        QCOMPARE(m_panel->selectedRow(), row);
    }

    // On the shelf a single click only selects and it takes a double click to paste, unlike in
    // History, where one still click is enough.
    void shelfClicksSelectAndDoubleClicksPaste()
    {
        showPanel();
        const QString second = m_home->filePath(u"second.txt"_s);
        // Creates the second file. The QFile is a temporary, so it closes the file again at the
        // end of the statement.
        QVERIFY(QFile(second).open(QIODevice::WriteOnly));
        QVERIFY(m_panel->stagePaths({m_file, second}));
        m_panel->selectSection(QueuePanel::FileShelf);
        m_panel->changeSection(true);
        ClickTableView *table = m_panel->views().table;
        const QPoint center = table->visualRect(table->model()->index(1, 0)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, center);
        QCOMPARE(m_panel->selectedRow(), 1);
        QVERIFY(m_delegate->calls.isEmpty());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, center);
        QCOMPARE(m_delegate->calls, QStringList{u"files paste"_s});
    }

    // Titles are cut after 40 UTF-16 units, but never inside a character as the reader sees it, so
    // a title can be a little longer than 40.
    void phraseTitleFromTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const QString forty(40, u'a');
        QTest::newRow("short") << u"hello"_s << u"hello"_s;
        QTest::newRow("cut at 40 units") << forty + u"bcd"_s << forty;
        // The emoji takes two units, the 40th and the 41st. It is kept whole, which makes a title
        // of 41 units; a plain cut would leave half a surrogate pair.
        QTest::newRow("an emoji across the cut stays whole")
            << QString(39, u'a') + u"😀x"_s << QString(39, u'a') + u"😀"_s;
        // A flag is two code points of two units each. After 38 letters it fills units 39 to 42,
        // so the title becomes 42 units long.
        QTest::newRow("a flag across the cut stays whole")
            << QString(38, u'a') + u"🇨🇳x"_s << QString(38, u'a') + u"🇨🇳"_s;
        // The letter is unit 40 and its accent unit 41. Cutting between them would change the
        // letter shown.
        QTest::newRow("a combining accent stays with its letter")
            << QString(39, u'a') + u"e\u0301x"_s << QString(39, u'a') + u"e\u0301"_s;
        QTest::newRow("first line only") << u"subject\nbody"_s << u"subject"_s;
    }

    void phraseTitleFromTheText()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QCOMPARE(PhraseEditor::initialTitle(textItem(text)), title);
        // A phrase that already has a name keeps it, whatever its text would suggest.
        QCOMPARE(PhraseEditor::initialTitle(phraseItem(u"Own name"_s, text)), u"Own name"_s);
    }

    // Follows a history text from Ctrl-free Meta+Return through the editor into the store. The
    // result is a new phrase in front of the old one, while the history entry stays.
    void savingAHistoryTextAddsAPhrase()
    {
        QVERIFY(m_store->savePhrase(std::nullopt, u"Old"_s, u"kept"_s));
        QVERIFY(m_store->insertItemAtFront(textItem(u"Dear team,\nthanks."_s)));
        showPanel();
        QTest::keyClick(m_panel->views().searchField, Qt::Key_Return, Qt::MetaModifier);
        auto *editor = qobject_cast<PhraseEditor *>(m_panel->sheet());
        QVERIFY(editor);
        QCOMPARE(editor->findChild<QLabel *>(u"message"_s)->text(), u"New Phrase"_s);
        QCOMPARE(editor->title(), u"Dear team,"_s);
        QCOMPARE(editor->content(), u"Dear team,\nthanks."_s);
        QCOMPARE(editor->titleField()->placeholderText(), u"Title (Optional)"_s);
        QTRY_VERIFY(editor->titleField()->hasFocus());

        // Return saves nothing: in the title it is ignored, in the content it types a line break.
        QTest::keyClick(editor->titleField(), Qt::Key_Return);
        QVERIFY(editor->isVisible());
        // The typed text has to follow "thanks.", so the cursor goes to the end first.
        editor->contentView()->moveCursor(QTextCursor::End);
        QTest::keyClick(editor->contentView(), Qt::Key_Return);
        QTest::keyClicks(editor->contentView(), u"Ann"_s);
        // Tab types a tab in the content; it does not move on to the buttons.
        editor->contentView()->setFocus();
        QTest::keyClick(editor->contentView(), Qt::Key_Tab);
        QTest::keyClicks(editor->contentView(), u"x"_s);
        QVERIFY(editor->contentView()->hasFocus());
        QVERIFY(editor->isVisible());
        editor->titleField()->setText(u"  Thanks  "_s);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);

        // The sheet may go away a moment after the click, so its end is waited for before the
        // results are read.
        QTRY_VERIFY(!m_panel->sheet());
        QCOMPARE(m_store->phrases().size(), 2);
        // The newest phrase comes first, and the blanks typed around its title have been trimmed.
        QCOMPARE(m_store->phrases().first().phraseName(), u"Thanks"_s);
        QCOMPARE(m_store->phrases().first().text(), u"Dear team,\nthanks.\nAnn\tx"_s);
        QCOMPARE(m_store->items().size(), 1);
        // Saving also leads the user to the new phrase: the panel has moved from History to
        // Phrases.
        QCOMPARE(m_panel->selectedSection(), int(QueuePanel::Phrases));
        QCOMPARE(m_panel->views().searchField->text(), QString());
        QCOMPARE(features(), QStringList{u"phrase_created"_s});
    }

    void editingAPhraseReplacesItInPlace()
    {
        // Contains a no-break space. QPlainTextEdit gives such a character back as an ordinary
        // space in its plain text, so the editor must take care not to lose it.
        const QString text = u"Best\u00a0regards"_s;
        QVERIFY(m_store->savePhrase(std::nullopt, u"Second"_s, u"two"_s));
        // Saved last and therefore listed first, which makes it the selected phrase when the
        // section opens.
        QVERIFY(m_store->savePhrase(std::nullopt, u"Sig"_s, text));
        showPanel();
        m_panel->selectSection(QueuePanel::Phrases);
        m_panel->changeSection(true);
        QTest::mouseClick(m_panel->views().saveButton, Qt::LeftButton);
        auto *editor = qobject_cast<PhraseEditor *>(m_panel->sheet());
        QVERIFY(editor);
        QCOMPARE(editor->findChild<QLabel *>(u"message"_s)->text(), u"Edit Phrase"_s);
        QCOMPARE(editor->title(), u"Sig"_s);
        editor->titleField()->setText(u"Signature"_s);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_panel->sheet());
        // Still two phrases: the edited one replaced the old version instead of being added next
        // to it.
        QCOMPARE(m_store->phrases().size(), 2);
        QCOMPARE(m_store->phrases().first().phraseName(), u"Signature"_s);
        // A no-break space survives the round trip through the editor.
        QCOMPARE(m_store->phrases().first().text(), text);
        QCOMPARE(m_store->phrases().last().phraseName(), u"Second"_s);
        QCOMPARE(features(), QStringList{u"phrase_edited"_s});
    }

    // A text document keeps lines as blocks and gives every line end back as "\n". A text the user
    // has not changed must be saved with its original line ends nonetheless, whether they are
    // CRLF, lone CR or Unicode separators.
    void unchangedContentKeepsItsLineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("phrase");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        const QString crlf = u"Dear team,\r\nthanks.\r\n"_s;
        QTest::newRow("a CRLF history text") << crlf << false << QString() << crlf;
        QTest::newRow("a CRLF phrase renamed") << crlf << true << QString() << crlf;
        QTest::newRow("lone carriage returns") << u"a\rb\r"_s << false << QString() << u"a\rb\r"_s;
        QTest::newRow("paragraph and line separators")
            << u"a\u2029b\u2028c"_s << true << QString() << u"a\u2029b\u2028c"_s;
        QTest::newRow("mixed line ends") << u"a\r\nb\nc\rd"_s << true << QString() << u"a\r\nb\nc\rd"_s;
        // "\b" is sent as Backspace, which takes the typed "x" away again. The content then equals
        // what was shown at first, so the original line ends must survive even though keys were
        // pressed.
        QTest::newRow("typed and taken back") << crlf << true << u"x\b"_s << crlf;
        // A real change gives up the original: both CRLF pairs become "\n", and "Ann" follows
        // after the last one.
        QTest::newRow("an edited text is saved as shown")
            << crlf << true << u"Ann"_s << u"Dear team,\nthanks.\nAnn"_s;
    }

    // Runs the same check for a history text, which becomes a new phrase, and for a stored phrase,
    // which is replaced. Either way exactly one phrase must be in the store at the end.
    void unchangedContentKeepsItsLineEnds()
    {
        QFETCH(QString, text);
        QFETCH(bool, phrase);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        if (phrase)
            QVERIFY(m_store->savePhrase(std::nullopt, u"Old"_s, text));
        else
            QVERIFY(m_store->insertItemAtFront(textItem(text)));
        showPanel();
        m_panel->editPhrase(phrase ? m_store->phrases().first() : m_store->items().first());
        auto *editor = qobject_cast<PhraseEditor *>(m_panel->sheet());
        QVERIFY(editor);
        // Gives the phrase a new name while its content stays as it is, so the save has something
        // to change.
        if (phrase)
            editor->titleField()->setText(u"Renamed"_s);
        editor->contentView()->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor->contentView(), typed);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_panel->sheet());
        QCOMPARE(m_store->phrases().size(), 1);
        QCOMPARE(m_store->phrases().first().text().value_or(QString()), saved);
    }

    // The limit is inclusive: 500,000 units are saved and 500,001 are refused. Content of nothing
    // but white space is refused as if it were empty.
    void phraseLengthLimit_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("saved");
        QTest::newRow("500,000 units") << QString(500000, u'x') << true;
        QTest::newRow("one unit more") << QString(500001, u'x') << false;
        QTest::newRow("only white space") << u" \n "_s << false;
    }

    void phraseLengthLimit()
    {
        QFETCH(QString, content);
        QFETCH(bool, saved);
        showPanel();
        m_panel->newPhrase();
        auto *editor = qobject_cast<PhraseEditor *>(m_panel->sheet());
        QVERIFY(editor);
        editor->contentView()->setPlainText(content);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        // Read straight after the click, without waiting: the phrase is stored, or refused, before
        // the click returns. Only the closing of the sheet may take longer.
        QCOMPARE(m_store->phrases().size(), saved ? 1 : 0);
        if (saved) {
            QTRY_VERIFY(!m_panel->sheet());
            return;
        }
        QMessageBox *alert = nullptr;
        // On a refusal the alert becomes the sheet. The panel stays open behind it, and no feature
        // is reported.
        QTRY_VERIFY((alert = qobject_cast<QMessageBox *>(m_panel->sheet())));
        QCOMPARE(alert->text(), u"Unable to Save Phrase"_s);
        QCOMPARE(alert->informativeText(),
                 u"Enter phrase content (up to 500,000 characters). The title is optional."_s);
        QCOMPARE(alert->buttons().size(), 1);
        QVERIFY(m_panel->isVisible());
        QVERIFY(features().isEmpty());
    }

    // A second request while the editor is open is ignored and must not replace the sheet, or text
    // already typed would be lost.
    void theEditorOpensOnlyOnceAndCancelChangesNothing()
    {
        QVERIFY(m_store->insertItemAtFront(textItem(u"alpha"_s)));
        showPanel();
        m_panel->newPhrase();
        // Turns null by itself when the editor is deleted, which is how the end of the test
        // notices that Cancel has really disposed of it.
        QPointer<QWidget> first = m_panel->sheet();
        QVERIFY(first);
        m_panel->editPhrase(m_store->items().first());
        QCOMPARE(m_panel->sheet(), first.data());
        QTest::mouseClick(static_cast<PhraseEditor *>(first.data())->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!first);
        QVERIFY(m_store->phrases().isEmpty());
        QCOMPARE(m_panel->selectedSection(), int(QueuePanel::History));
    }

    // A panel hidden with an open editor reports no sheet, yet keeps the editor alive. Showing the
    // panel again brings back the same object with the typed text still in it.
    void hidingThePanelKeepsTheSheetForItsReturn()
    {
        showPanel();
        m_panel->newPhrase();
        QPointer<QWidget> editor = m_panel->sheet();
        QVERIFY(editor);
        auto *phraseEditor = static_cast<PhraseEditor *>(editor.data());
        phraseEditor->contentView()->setPlainText(u"typed before the shortcut closed the panel"_s);
        m_panel->hide();
        QVERIFY(!editor->isVisible());
        QVERIFY(!m_panel->sheet());
        // Lets work queued by the hiding run before the pointer is looked at, so that a deletion
        // merely postponed has a chance to show.
        QCoreApplication::processEvents();
        QVERIFY(editor);
        m_panel->show();
        QVERIFY(m_panel->isVisible());
        QCOMPARE(m_panel->sheet(), editor.data());
        QCOMPARE(phraseEditor->content(), u"typed before the shortcut closed the panel"_s);
        QVERIFY(m_store->phrases().isEmpty());
        // The editor must still work after its return, not just look the same.
        QTest::mouseClick(phraseEditor->saveButton(), Qt::LeftButton);
        QCOMPARE(m_store->phrases().size(), 1);
    }

    // Follows one file from History to the shelf and off it again, including a repeated entry and
    // a missing file.
    void stagingAFileListSwitchesToTheShelf()
    {
        fillHistory();
        showPanel();
        m_panel->views().table->selectOnlyRow(2);
        QTest::mouseClick(m_panel->views().saveButton, Qt::LeftButton);
        QCOMPARE(m_panel->selectedSection(), int(QueuePanel::FileShelf));
        QCOMPARE(m_panel->shelfItems().size(), 1);
        QCOMPARE(m_panel->shelfItems().first().filePaths(), QStringList{m_file});
        // The shelf holds an entry of its own with a new ID, so the two are never taken for the
        // same item although they list the same path.
        QVERIFY(m_panel->shelfItems().first().itemID() != m_store->items().at(2).itemID());

        // Staging the same file again keeps one entry but still switches to the shelf.
        m_panel->selectSection(QueuePanel::History);
        m_panel->changeSection(true);
        m_panel->stageItem(m_store->items().at(2));
        QCOMPARE(m_panel->selectedSection(), int(QueuePanel::FileShelf));
        QCOMPARE(m_panel->shelfItems().size(), 1);
        // The repeated staging reports nothing: one signal for one entry really added. It is no
        // mistake either, hence no beep.
        QCOMPARE(features(), QStringList{u"file_shelf_added"_s});
        QCOMPARE(m_beeps, 0);

        // A file list none of whose files exist beeps and stays where it is.
        m_panel->selectSection(QueuePanel::History);
        m_panel->changeSection(true);
        m_panel->stageItem(fileItem({m_home->filePath(u"gone.txt"_s)}));
        QCOMPARE(m_beeps, 1);
        QCOMPARE(m_panel->selectedSection(), int(QueuePanel::History));

        // Removing an entry leaves the history alone.
        m_panel->selectSection(QueuePanel::FileShelf);
        m_panel->changeSection(true);
        // With the search empty, Backspace removes the shelf entry. The panel does this by itself,
        // so, unlike in History, the delegate hears nothing.
        QTest::keyClick(m_panel->views().searchField, Qt::Key_Backspace);
        QVERIFY(m_panel->shelfItems().isEmpty());
        QVERIFY(m_delegate->calls.isEmpty());
        QCOMPARE(m_store->items().size(), 3);
        QCOMPARE(features().last(), u"file_shelf_removed"_s);
    }

    // "offered" is the answer while files hover over the panel and "accepted" the result of
    // letting go. Data functions run before init() has made the file, so "%FILE%" marks where
    // fileDrops() puts its path.
    void fileDrops_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<Qt::DropActions>("actions");
        QTest::addColumn<bool>("fromThePanel");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("accepted");
        const QUrl file = QUrl::fromLocalFile(u"%FILE%"_s);
        const QUrl gone = QUrl::fromLocalFile(u"/nonexistent/gorvina/drop.txt"_s);
        const QUrl web(u"https://example.org/a.txt"_s);
        QTest::newRow("a file from another program")
            << QList<QUrl>{file} << Qt::DropActions(Qt::CopyAction) << false << true << true;
        // The shelf only takes copies. A source that allows nothing but a move is turned down
        // before the drop.
        QTest::newRow("a file that may only be moved")
            << QList<QUrl>{file} << Qt::DropActions(Qt::MoveAction) << false << false << false;
        QTest::newRow("a web address")
            << QList<QUrl>{web} << Qt::DropActions(Qt::CopyAction) << false << false << false;
        // Whether the file exists is looked at only when it is dropped, so the drag is still
        // offered and the drop then adds nothing.
        QTest::newRow("a missing file")
            << QList<QUrl>{gone} << Qt::DropActions(Qt::CopyAction) << false << true << false;
        // The drag's source is the panel's own table. Taking it would put an entry on the shelf
        // that came from there.
        QTest::newRow("a row dragged out of the panel itself")
            << QList<QUrl>{file} << Qt::DropActions(Qt::CopyAction) << true << false << false;
    }

    void fileDrops()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(Qt::DropActions, actions);
        QFETCH(bool, fromThePanel);
        QFETCH(bool, offered);
        QFETCH(bool, accepted);
        for (QUrl &url : urls) {
            if (url.toLocalFile() == u"%FILE%"_s)
                url = QUrl::fromLocalFile(m_file);
        }
        showPanel();
        QMimeData data;
        data.setUrls(urls);
        PanelRootView *root = m_panel->window()->findChild<PanelRootView *>();
        QVERIFY(root);
        // A null source is what Qt reports for a drag that began in another program.
        QObject *source = fromThePanel ? static_cast<QObject *>(m_panel->views().table) : nullptr;
        QCOMPARE(root->acceptsDrag(&data, actions, source), offered);
        // A drop over the search field lands on the panel, not in the search text.
        GVSearchField *field = m_panel->views().searchField;
        // Thanks to the short circuit, a drag that was not offered is never dropped, just as on a
        // desktop.
        QCOMPARE(offered && m_panel->acceptFileDrop(data), accepted);
        QCOMPARE(m_panel->shelfItems().size(), accepted ? 1 : 0);
        QCOMPARE(m_panel->selectedSection(),
                 accepted ? int(QueuePanel::FileShelf) : int(QueuePanel::History));
        // Were the field to accept drops itself, it would take the files as text before the panel
        // saw them.
        QVERIFY(!field->acceptDrops());
    }

    void filesDroppedAnywhereOnThePanelGoOnTheShelf_data()
    {
        QTest::addColumn<QString>("over");
        QTest::newRow("the search field") << u"search"_s;
        QTest::newRow("a collapsed row") << u"row"_s;
        QTest::newRow("the selected row's text") << u"text"_s;
    }

    // A drop reaches the panel through the window, the way the desktop delivers it, whichever
    // control is under the pointer.
    void filesDroppedAnywhereOnThePanelGoOnTheShelf()
    {
        QFETCH(QString, over);
        // The entry inserted last is row 0 and selected, so its text is shown expanded. This one
        // becomes row 1 and stays collapsed.
        QVERIFY(m_store->insertItemAtFront(textItem(u"second"_s)));
        QVERIFY(m_store->insertItemAtFront(textItem(u"first"_s)));
        showPanel();
        const PanelViews &v = m_panel->views();
        QWidget *target = v.searchField;
        QPoint local = v.searchField->rect().center();
        if (over == u"row"_s) {
            target = v.table->viewport();
            local = v.table->visualRect(v.table->model()->index(1, 0)).center();
        } else if (over == u"text"_s) {
            QVERIFY(m_panel->textPreview() && m_panel->textPreview()->isVisible());
            target = m_panel->textPreview()->viewport();
            local = target->rect().center();
        }
        QWidget *window = m_panel->window();
        // Makes sure the chosen point really hits the intended control. Otherwise a case could
        // pass because some other widget took the drop.
        QVERIFY2(window->childAt(target->mapTo(window, local)) == target, "another control covers the point");
        const QPoint at = target->mapTo(window, local);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(m_file)});
        // The events go to the window's native handle, and Qt then finds the widget under the
        // point, as it does for a drag from the desktop.
        QWindow *handle = window->windowHandle();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(handle, &enter);
        QVERIFY(enter.isAccepted());
        // The source offers copy and move, and the panel must answer copy: after a move, a file
        // manager would be entitled to remove its original.
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(handle, &move);
        QVERIFY(move.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(handle, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QCOMPARE(m_panel->shelfItems().size(), 1);
        QCOMPARE(m_panel->selectedSection(), int(QueuePanel::FileShelf));
        // No path may have been typed into the search, not even when the files were dropped right
        // on it.
        QCOMPARE(v.searchField->text(), QString());
    }

    void aShelfRowShowsItsPathOverItsTextToo_data()
    {
        QTest::addColumn<bool>("overText");
        QTest::newRow("over the icon") << false;
        QTest::newRow("over the expanded text") << true;
    }

    void aShelfRowShowsItsPathOverItsTextToo()
    {
        QFETCH(bool, overText);
        // A tip left over from an earlier test could satisfy the check below, so it has to be gone
        // first.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        QVERIFY(m_panel->stagePaths({m_file}));
        showPanel();
        m_panel->selectSection(QueuePanel::FileShelf);
        m_panel->changeSection(true);
        QCOMPARE(m_panel->selectedRow(), 0);
        ClickTableView *table = m_panel->views().table;
        QWidget *target = table->viewport();
        // Measured from the top left corner of the cell the delegate draws, not from the row's
        // rectangle, which need not be the same.
        QPoint at =
            ClipCellDelegate::cellRect(table->visualRect(table->model()->index(0, 0))).topLeft().toPoint() +
            QPoint(44, 24);
        // The selected row's text is a widget of its own lying over the table, so it gets the tip
        // event in place of the table's viewport.
        if (overText) {
            QVERIFY(m_panel->textPreview() && m_panel->textPreview()->isVisible());
            target = m_panel->textPreview()->viewport();
            at = target->rect().center();
        }
        QHelpEvent help(QEvent::ToolTip, at, target->mapToGlobal(at));
        QCoreApplication::sendEvent(target, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), m_file);
        QToolTip::hideText();
    }

    void aDragFromAnotherWindowKeepsThePanelUntilTheButtonIsUp_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("files dropped on History") << true;
        QTest::newRow("a click elsewhere") << false;
    }

    // Activating another window normally hides the panel. While the mouse button is down this may
    // be the start of a drag towards it, so hiding has to wait for the release, and a drop in
    // between cancels it.
    void aDragFromAnotherWindowKeepsThePanelUntilTheButtonIsUp()
    {
        QFETCH(bool, dropped);
        bool held = true;
        // The panel asks this function instead of the real mouse, so the test decides when the
        // button goes up by changing the flag.
        m_panel->setPrimaryButtonHeld([&held] { return held; });
        showPanel();
        QWidget fileManager;
        fileManager.show();
        fileManager.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fileManager));
        // The panel checks the button every 50 ms while it is down; a wrong hide comes within a few.
        waitBeforeNegativeCheck(300ms);
        QVERIFY(m_panel->isVisible());
        if (dropped) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(m_file)});
            QVERIFY(m_panel->acceptFileDrop(data));
        }
        held = false;
        if (dropped) {
            // Well past the 250 ms a drop is given after the release.
            waitBeforeNegativeCheck(600ms);
            QVERIFY(m_panel->isVisible());
            QCOMPARE(m_panel->selectedSection(), int(QueuePanel::FileShelf));
        } else {
            // Nothing was dropped, so the postponed hiding takes place once the button is up.
            QTRY_VERIFY(!m_panel->isVisible());
        }
    }

    // Only shelf entries can be dragged out, and only while their file exists. A null result means
    // there is nothing to drag.
    void draggingShelfEntriesOut()
    {
        showPanel();
        QVERIFY(m_store->insertItemAtFront(fileItem({m_file})));
        QVERIFY(!m_panel->pasteboardWriterForRow(0)); // never from History
        QVERIFY(m_panel->stagePaths({m_file}));
        m_panel->selectSection(QueuePanel::FileShelf);
        m_panel->changeSection(true);
        // The caller owns the data it is given, so it is held in a unique_ptr.
        std::unique_ptr<QMimeData> data(m_panel->pasteboardWriterForRow(0));
        QVERIFY(data);
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(m_file)});
        // A drag that ended without a taker is not reported. Of the two calls only the copy
        // counts, which leaves one export signal after the one for adding.
        m_panel->draggingSessionEnded(Qt::IgnoreAction);
        m_panel->draggingSessionEnded(Qt::CopyAction);
        QCOMPARE(features(), (QStringList{u"file_shelf_added"_s, u"file_shelf_exported"_s}));

        // The entry stays listed after its file is gone, but cannot be dragged.
        QVERIFY(QFile::remove(m_file));
        QVERIFY(!m_panel->pasteboardWriterForRow(0));
        QCOMPARE(m_panel->shelfItems().size(), 1);
    }

    void fullContentViewer_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << 0 << u"alpha"_s;
        QTest::newRow("files") << 2 << u"%FILE%"_s;
    }

    // The viewer is a window separate from the panel: opening it hides the panel, and it shows a
    // text as it is and a file list by its path.
    void fullContentViewer()
    {
        QFETCH(int, row);
        QFETCH(QString, shown);
        fillHistory();
        showPanel();
        m_panel->views().table->selectOnlyRow(row);
        QTest::keyClick(m_panel->views().searchField, Qt::Key_Return, Qt::AltModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        findAction(menu, u"View Full Content…"_s)->trigger();
        QVERIFY(!m_panel->isVisible());
        FullContentViewer *viewer = m_panel->fullContentViewer();
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->windowTitle(), u"Gorvina · Full Content"_s);
        // The data table could not know the path, because the file is made only in init(), so it
        // is filled in here.
        QCOMPARE(viewer->textView()->toPlainText(), shown == u"%FILE%"_s ? m_file : shown);
        QVERIFY(viewer->textView()->isReadOnly());
        QVERIFY(viewer->textView()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));

        // Reused at the next opening with fresh content; images have nothing to show.
        showPanel();
        m_panel->inspect(textItem(u"second"_s));
        // The same window is used again, which means a pointer to it stays good while its text is
        // replaced.
        QCOMPARE(m_panel->fullContentViewer(), viewer);
        QCOMPARE(viewer->textView()->toPlainText(), u"second"_s);
        viewer->close();
        showPanel();
        // Row 1 is the image. The request is ignored, so the panel stays and the viewer closed
        // above does not reappear.
        m_panel->inspect(m_store->items().at(1));
        QVERIFY(m_panel->isVisible());
        QVERIFY(!viewer->isVisible());
    }

private:
    // History, newest first: "alpha", an image, a copied file.
    void fillHistory()
    {
        // Each entry goes in at the front, so they are inserted in reverse: the file first ends up
        // as row 2, and "alpha" last as row 0.
        QVERIFY(m_store->insertItemAtFront(fileItem({m_file})));
        QVERIFY(m_store->insertItemAtFront(imageItem(4, 3)));
        QVERIFY(m_store->insertItemAtFront(textItem(u"alpha"_s)));
    }

    // Returns only when the window is active and the search field has focus, since the tests send
    // their keys to that field. A failed check in a helper marks the test as failed but returns
    // only from the helper.
    void showPanel()
    {
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowActive(m_panel->window()));
        QTRY_VERIFY(m_panel->views().searchField->hasFocus());
    }

    // Reads the first argument of each recorded signal, which is the feature's name, in the order
    // they were sent.
    QStringList features() const
    {
        QStringList names;
        for (const QList<QVariant> &signal : *m_features)
            names << signal.first().toString();
        return names;
    }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<ClipboardStore> m_store;
    std::unique_ptr<QueuePanel> m_panel;
    std::unique_ptr<RecordingDelegate> m_delegate;
    std::unique_ptr<QSignalSpy> m_features;
    QString m_file;
    // Raised by the function init() hands to the panel as its beep.
    int m_beeps = 0;
};

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PanelActionsTest)
#include "tst_panelactions.moc"
