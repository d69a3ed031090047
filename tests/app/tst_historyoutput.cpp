/*
 * Checks what the history commands print, using entries built in memory, without a display or a
 * running program. Listing must yield one escaped, shortened line per entry, while getting must
 * yield the bytes of one type or a refusal with its exit code. Each data function fills the table
 * for the test of the same name.
 */
#include "ClipboardStore.h"
#include "HistoryOutput.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace gorvina;

namespace {

// The item is identified by the hash of its text, so equal texts give equal identities.
ClipItem textItem(const QString &text, const TextFormats &formats = {})
{
    ClipItem item = ClipboardStore::makeItemOfKind(ClipItem::Text, HashString(text));
    item.setText(text);
    if (!formats.isEmpty())
        item.setTextFormats(formats);
    return item;
}

// Index 0 is the single entry the test passes in; an empty type asks for the entry's own text.
HistoryCommand getting(const QString &type)
{
    HistoryCommand command;
    command.action = HistoryCommand::Action::Get;
    command.entry.index = 0;
    command.type = type;
    return command;
}

} // namespace

class HistoryOutputTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One line is one entry, and the escapes read back unambiguously.
    void aPreviewIsOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("line");
        // Index, kind and preview are separated by tabs, so a tab inside the text has to be
        // escaped as well.
        QTest::newRow("line ends") << u"a\r\nb\nc"_s << QByteArray("0\ttext\ta\\r\\nb\\nc\n");
        QTest::newRow("tab") << u"a\tb"_s << QByteArray("0\ttext\ta\\tb\n");
        // The typed backslash is doubled, which keeps this text apart from one with a real line
        // end.
        QTest::newRow("backslash before n") << u"a\\nb"_s << QByteArray("0\ttext\ta\\\\nb\n");
        // 300 characters are cut to 200, with no mark for the cut.
        QTest::newRow("long") << QString(300, u'x') << "0\ttext\t" + QByteArray(200, 'x') + '\n';
    }

    void aPreviewIsOneLine()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, line);
        QCOMPARE(HistoryOutput::list({textItem(text)}, HistoryCommand{}).output, line);
    }

    // A text gives its rich forms when asked; a type it lacks is refused with the ones it has.
    void getGivesTheTypeAskedFor_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("said");
        QTest::newRow("own text") << QString() << 0 << QByteArray("plain") << QString();
        QTest::newRow("plain text") << u"text/plain"_s << 0 << QByteArray("plain") << QString();
        QTest::newRow("html") << u"text/html"_s << 0 << QByteArray("<b>plain</b>") << QString();
        QTest::newRow("lacking") << u"image/png"_s << 2 << QByteArray()
                                 << u"entry 0 has no image/png (it has: text/plain, text/html)"_s;
    }

    void getGivesTheTypeAskedFor()
    {
        QFETCH(QString, type);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QString, said);
        // The form is stored under public.html but asked for as text/html, so get has to translate
        // between the two names.
        const ClipItem item = textItem(u"plain"_s, {{u"public.html"_s, QByteArray("<b>plain</b>")}});
        const ChannelReply reply = HistoryOutput::get({item}, getting(type), QString());
        QCOMPARE(reply.exitCode, exitCode);
        QCOMPARE(reply.output, output);
        QVERIFY2(QString::fromUtf8(reply.error).contains(said), reply.error.constData());
    }
};

QTEST_GUILESS_MAIN(HistoryOutputTest)
#include "tst_historyoutput.moc"
