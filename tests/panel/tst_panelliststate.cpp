/*
 * Checks how a PanelListState turns a section's entries and a query into rows and a selected row,
 * without any window. Each test fills a Sections object and gives the state a callback that reads
 * it, so a later set() changes what the state will find but not the rows it already has. Those
 * follow at the next reload(), which is why the tests set the entries, query or section first,
 * reload, and only then compare. Lists are compared by text, while Sections decides whether two
 * equal texts are the same entry.
 */
#include "PanelListState.h"

#include <QHash>
#include <QSignalSpy>
#include <QtTest>

using namespace gorvina;
using namespace Qt::Literals::StringLiterals;

namespace {

ClipItem textItem(const QString &text)
{
    ClipItem item;
    item.setText(text);
    return item;
}

// An item without text becomes an empty string, so the result keeps one string per item and its
// positions still match the rows.
QStringList texts(const QList<ClipItem> &items)
{
    QStringList result;
    for (const ClipItem &item : items)
        result << item.text().value_or(QString());
    return result;
}

// Sections whose entries are named by their texts. Naming a text again gives the same entry; a
// trailing "*" gives a new entry with that text, as copying it again would.
class Sections
{
public:
    // Replaces the section's whole list but keeps m_entries, so a name that stands in both the old
    // and the new list gives the same entry in both.
    void set(PanelSection section, const QStringList &names)
    {
        QList<ClipItem> items;
        for (const QString &name : names)
            items << entry(name);
        m_items[int(section)] = items;
    }
    // A section that was never set reads as an empty list; the FileShelf step of
    // sectionsListTheirOwnEntries relies on that.
    QList<ClipItem> items(PanelSection section) const { return m_items.value(int(section)); }

private:
    ClipItem entry(const QString &name)
    {
        // The new entry also takes the name's place in m_entries. After "c" and then "c*", a later
        // plain "c" gives the second entry, not the first.
        if (name.endsWith(u'*'))
            return m_entries[name.chopped(1)] = textItem(name.chopped(1));
        if (!m_entries.contains(name))
            m_entries.insert(name, textItem(name));
        return m_entries.value(name);
    }

    QHash<QString, ClipItem> m_entries;
    QHash<int, QList<ClipItem>> m_items;
};

} // namespace

// The list's rows and selection: which entries a search leaves and which row stays selected
// when the entries or the search change.
class PanelListStateTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("selectedRow");
        // History: alphabet beta alpha.
        QTest::newRow("nothing typed: every entry in order")
            << QString() << QStringList{u"alphabet"_s, u"beta"_s, u"alpha"_s} << 0;
        QTest::newRow("only spaces: every entry")
            << u"   "_s << QStringList{u"alphabet"_s, u"beta"_s, u"alpha"_s} << 0;
        QTest::newRow("a word keeps the order") << u"alph"_s << QStringList{u"alphabet"_s, u"alpha"_s} << 0;
        // A match may start inside a word: "bet" finds "alphabet" as well as "beta" once the
        // spaces are cut off.
        QTest::newRow("spaces around a word") << u"  bet "_s << QStringList{u"alphabet"_s, u"beta"_s} << 0;
        QTest::newRow("case does not matter") << u"BETA"_s << QStringList{u"beta"_s} << 0;
        QTest::newRow("no match selects nothing") << u"zeta"_s << QStringList() << -1;
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        QFETCH(int, selectedRow);
        Sections sections;
        sections.set(PanelSection::History, {u"alphabet"_s, u"beta"_s, u"alpha"_s});
        // The callback holds a reference, so sections has to be declared before the state and
        // outlive it.
        PanelListState state([&](PanelSection s) { return sections.items(s); });
        state.setQuery(query);
        state.reload(false);
        QCOMPARE(texts(state.rows()), rows);
        QCOMPARE(texts(state.filteredItems()), rows);
        QCOMPARE(state.selectedRow(), selectedRow);
        // The count of the section, not of what the search left.
        QCOMPARE(state.sectionItemCount(), 3);
    }

    void sectionsListTheirOwnEntries()
    {
        Sections sections;
        sections.set(PanelSection::History, {u"copied"_s});
        sections.set(PanelSection::Phrases, {u"Best regards"_s, u"Thanks"_s});
        PanelListState state([&](PanelSection s) { return sections.items(s); });
        QSignalSpy announced(&state, &PanelListState::sectionChanged);
        state.setSection(PanelSection::Phrases);
        QCOMPARE(announced.takeFirst().at(0).value<PanelSection>(), PanelSection::Phrases);
        // Rows follow the section only once reloaded.
        QVERIFY(state.rows().isEmpty());
        state.reload(false);
        QCOMPARE(texts(state.rows()), (QStringList{u"Best regards"_s, u"Thanks"_s}));
        state.setSection(PanelSection::FileShelf);
        state.reload(false);
        QVERIFY(state.rows().isEmpty());
        QCOMPARE(state.selectedRow(), int(PanelListState::NoRow));
    }

    // The rows before are e d c b a with indexes 0 to 4. Keeping the selection means following the
    // entry itself if it is still listed, and otherwise staying at the same index, limited to the
    // last row.
    void selectionAfterAReload_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<int>("expectedRow");
        const QStringList edcba{u"e"_s, u"d"_s, u"c"_s, u"b"_s, u"a"_s};
        QTest::newRow("the selected entry deleted: the same index")
            << edcba << 2 << QStringList{u"e"_s, u"d"_s, u"b"_s, u"a"_s} << true << 2;
        // Index 4 lies past the end of the four rows that remain, so the selection falls back to
        // 3.
        QTest::newRow("the last entry deleted while selected: the new last row")
            << edcba << 4 << QStringList{u"e"_s, u"d"_s, u"c"_s, u"b"_s} << true << 3;
        QTest::newRow("a new entry in front: the selection follows its entry")
            << edcba << 2 << QStringList{u"new"_s, u"e"_s, u"d"_s, u"c"_s, u"b"_s, u"a"_s} << true << 3;
        QTest::newRow("another entry deleted: the selection follows its entry")
            << edcba << 3 << QStringList{u"d"_s, u"c"_s, u"b"_s, u"a"_s} << true << 2;
        // The new "c" is at row 0 and the selected one is gone, so index 2 stays and now holds
        // "d". Matching by text instead of by entry would give row 0.
        QTest::newRow("the selected text copied again is another entry: the same index")
            << edcba << 2 << QStringList{u"c*"_s, u"e"_s, u"d"_s, u"b"_s, u"a"_s} << true << 2;
        QTest::newRow("without keeping: the first row") << edcba << 3 << edcba << false << 0;
        QTest::newRow("everything deleted: no selection") << edcba << 1 << QStringList() << true << -1;
    }

    void selectionAfterAReload()
    {
        QFETCH(QStringList, before);
        QFETCH(int, selected);
        QFETCH(QStringList, after);
        QFETCH(bool, keep);
        QFETCH(int, expectedRow);
        Sections sections;
        sections.set(PanelSection::History, before);
        PanelListState state([&](PanelSection s) { return sections.items(s); });
        state.reload(false);
        state.selectRow(selected);
        sections.set(PanelSection::History, after);
        // Created after the first reload, so that it records only what the reload under test
        // announces.
        QSignalSpy reset(&state, &PanelListState::rowsReset);
        state.reload(keep);
        QVERIFY(!reset.isEmpty());
        QCOMPARE(state.selectedRow(), expectedRow);
    }

    void selectionAfterANewSearch()
    {
        Sections sections;
        sections.set(PanelSection::History, {u"alpha"_s, u"beta"_s, u"alphabet"_s});
        PanelListState state([&](PanelSection s) { return sections.items(s); });
        state.reload(false);
        // Row 2 is "alphabet", which the search below leaves at row 1. Following the entry would
        // therefore give 1, and the expected 0 tells the two behaviours apart.
        state.selectRow(2);
        // Typing starts again at the first match, even when the selected entry still matches.
        state.setQuery(u"alpha"_s);
        state.reload(false);
        QCOMPARE(texts(state.rows()), (QStringList{u"alpha"_s, u"alphabet"_s}));
        QCOMPARE(state.selectedRow(), 0);
    }

    void moveSelection_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<int>("expectedRow");
        QTest::newRow("down twice") << 3 << 0 << QList<int>{1, 1} << 2;
        // From row 1 the three moves give 2, 2 and 2: a move past the end is dropped, not wrapped
        // round to the first row.
        QTest::newRow("down stops at the last row") << 3 << 1 << QList<int>{1, 1, 1} << 2;
        QTest::newRow("up stops at the first row") << 3 << 1 << QList<int>{-1, -1} << 0;
        // With nothing selected, a move counts from row 0: down gives 0 + 1 = 1, and up gives -1,
        // which is limited to 0.
        QTest::newRow("from no selection down: the second row") << 3 << -1 << QList<int>{1} << 1;
        QTest::newRow("from no selection up: the first row") << 3 << -1 << QList<int>{-1} << 0;
        QTest::newRow("no rows: nothing") << 0 << -1 << QList<int>{1, -1} << -1;
    }

    void moveSelection()
    {
        QFETCH(int, rows);
        QFETCH(int, selected);
        QFETCH(QList<int>, moves);
        QFETCH(int, expectedRow);
        Sections sections;
        QStringList names;
        // Each entry is named after its own index, so the text of the selected item can be checked
        // against the row number.
        for (int i = 0; i < rows; ++i)
            names << QString::number(i);
        sections.set(PanelSection::History, names);
        PanelListState state([&](PanelSection s) { return sections.items(s); });
        state.reload(false);
        state.selectRow(selected);
        for (int delta : moves)
            state.moveSelection(delta);
        QCOMPARE(state.selectedRow(), expectedRow);
        // Without a selected row there is no item to read, so the text is compared only when a row
        // is expected.
        if (expectedRow >= 0)
            QCOMPARE(state.selectedItem()->text(), std::optional<QString>(QString::number(expectedRow)));
    }

    void theViewsHearWhatChanged()
    {
        Sections sections;
        sections.set(PanelSection::History, {u"a"_s, u"b"_s});
        PanelListState state([&](PanelSection s) { return sections.items(s); });
        state.reload(false);
        // Both spies start after the reload, so its own signals are not counted. takeFirst() below
        // empties them again, which lets the last two checks mean that nothing more was sent.
        QSignalSpy query(&state, &PanelListState::queryChanged);
        QSignalSpy selection(&state, &PanelListState::selectionChanged);
        state.setQuery(u"b"_s);
        QCOMPARE(query.takeFirst().at(0).toString(), u"b"_s);
        state.moveSelection(1);
        QCOMPARE(selection.takeFirst().at(0).toInt(), 1);
        // Nothing to tell when nothing changed.
        state.setQuery(u"b"_s);
        // Row 1 is the last row already, so this move is stopped there and must stay silent. The
        // rows are still "a" and "b", as the query was set without a reload.
        state.moveSelection(1);
        QVERIFY(query.isEmpty());
        QVERIFY(selection.isEmpty());
    }
};

// Runs with a QCoreApplication only, so nothing used in these tests may create a widget.
QTEST_GUILESS_MAIN(PanelListStateTest)
#include "tst_panelliststate.moc"
