// The Wayland clipboard service on a real compositor, beside the programs other users copy with:
// which events count as a change, what counts as our own content, reads of an owner that never
// answers, and the primary selection.
#include "NegativeCheck.h"
#include "Pasteboard.h"
#include "SkipUnless.h"
#include "WaylandClipboard.h"
#include "WaylandSession.h"
#include "wayland/WaylandClipboard.h"
#include "wayland/WaylandConnection.h"

#include <QMimeData>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace gorvina;

namespace {

// Builds content with no parent and leaves it to the clipboard service: the tests pass it to
// write() or writeSelection() and never delete it. After write(), ownContent() is expected to
// return this very pointer.
QMimeData *textContent(const QString &text)
{
    auto *content = new QMimeData;
    content->setText(text);
    // The same text goes in a second time as UTF-8 bytes under the program's own plain-text type
    // name, next to what setText() stores.
    content->setData(QString::fromLatin1(Pasteboard::PlainTextType), text.toUtf8());
    return content;
}

// wl-paste's answer, while this thread's events go on: our own content is served from them.
std::optional<QByteArray> pasteWhileServing(const QStringList &arguments)
{
    QProcess paste;
    paste.start(u"wl-paste"_s, QStringList{u"--no-newline"_s} + arguments);
    // qWaitFor() keeps the event loop turning. A blocking waitForFinished() here would stop this
    // thread from answering wl-paste, and each side would wait for the other until the time ran
    // out.
    if (!QTest::qWaitFor([&paste] { return paste.state() == QProcess::NotRunning; }, 5000)) {
        paste.kill();
        paste.waitForFinished();
        return std::nullopt;
    }
    if (paste.exitStatus() != QProcess::NormalExit || paste.exitCode() != 0)
        return std::nullopt;
    return paste.readAllStandardOutput();
}

// The deadline is fixed at four seconds from this call, so each read or format query builds its
// own limits; a stored value would run out over a longer test.
ClipboardService::Limits limits(qsizetype maxBytes, std::chrono::milliseconds idleLimit)
{
    return {maxBytes, idleLimit, ClipboardService::Clock::now() + std::chrono::seconds(4), false};
}

} // namespace

class WaylandClipboardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void eachNewContentIsOneChange();
    void aSilentOwnerIsGivenUpOnAtTheIdleLimit();
    void thePrimarySelectionIsWritten();

private:
    std::unique_ptr<WaylandConnection> m_connection;
    std::unique_ptr<WaylandClipboard> m_clipboard;
    int m_changes = 0;
};

void WaylandClipboardTest::initTestCase()
{
    SKIP_UNLESS_ON_WAYLAND();
    SKIP_UNLESS_INSTALLED(u"wl-copy"_s, u"wl-paste"_s);
}

void WaylandClipboardTest::init()
{
    // Emptying the selection before the service connects keeps content left by an earlier test
    // from being taken for this test's first change.
    QCOMPARE(QProcess::execute(u"wl-copy"_s, {u"--clear"_s}), 0);
    m_connection = WaylandConnection::open();
    QVERIFY(m_connection);
    m_clipboard = WaylandClipboard::create(*m_connection);
    QVERIFY(m_clipboard);
    m_changes = 0;
    m_clipboard->setChangeHandler([this] { ++m_changes; });
}

void WaylandClipboardTest::cleanup()
{
    // The clipboard was created from *m_connection, so it has to go before the connection does.
    m_clipboard.reset();
    m_connection.reset();
}

void WaylandClipboardTest::eachNewContentIsOneChange()
{
    QVERIFY(wlCopy("from another program", u"text/plain"_s));
    // Another program's copy is only noticed through events, hence the retrying comparison.
    QTRY_COMPARE(m_changes, 1);
    QCOMPARE(m_clipboard->ownContent(), nullptr);
    // Starts from a value the test does not expect, so the Ok below must have been stored by
    // formats().
    ClipboardService::Status status = ClipboardService::Status::Unavailable;
    QVERIFY(m_clipboard->formats(limits(0, std::chrono::milliseconds(500)), &status).contains("text/plain"));
    QCOMPARE(status, ClipboardService::Status::Ok);
    const auto read = m_clipboard->read("text/plain", limits(1024, std::chrono::milliseconds(500)));
    QCOMPARE(read.status, ClipboardService::Status::Ok);
    QCOMPARE(read.data, QByteArray("from another program"));

    // Our write is its change at once; the compositor announcing our offer back is none.
    QMimeData *ours = textContent(u"写回 written back"_s);
    QVERIFY(m_clipboard->write(ours));
    // Compared without retrying: write() itself must have called the handler, raising the count
    // from 1 to 2 before it returned.
    QCOMPARE(m_changes, 2);
    QCOMPARE(m_clipboard->ownContent(), ours);
    QCOMPARE(pasteWhileServing({u"--type"_s, u"text/plain;charset=utf-8"_s}),
             std::optional<QByteArray>(u"写回 written back"_s.toUtf8()));
    // Even with our own content on the clipboard, this type must stay out of the list that
    // formats() reports.
    QVERIFY(!m_clipboard->formats(limits(0, std::chrono::milliseconds(500)), &status)
                 .contains(QByteArray("application/x-gorvina-source")));
    // Gives a late announcement of our own offer time to arrive; without the wait, the count would
    // still be 2 simply because no event had been handled.
    waitBeforeNegativeCheck(std::chrono::milliseconds(300));
    QCOMPARE(m_changes, 2);
    QCOMPARE(m_clipboard->ownContent(), ours);

    // A foreign copy must count again and also end our ownership, so that ownContent() goes back
    // to null.
    QVERIFY(wlCopy("the next copy", u"text/plain"_s));
    QTRY_COMPARE(m_changes, 3);
    QCOMPARE(m_clipboard->ownContent(), nullptr);
}

void WaylandClipboardTest::aSilentOwnerIsGivenUpOnAtTheIdleLimit()
{
    SilentClipboardOwner owner;
    QVERIFY(owner.ownsSelection());
    QTRY_COMPARE(m_changes, 1);
    int hookCalls = 0;
    m_clipboard->setWhileWaiting([&hookCalls] { ++hookCalls; });
    // The idle limit of 200 ms runs out long before the four-second deadline, and the hook must
    // have run at least once in between.
    const auto read = m_clipboard->read("text/plain", limits(1024, std::chrono::milliseconds(200)));
    QCOMPARE(read.status, ClipboardService::Status::TimedOut);
    QVERIFY(hookCalls > 0);
    QCOMPARE(owner.askedTypes(), QStringList{u"text/plain"_s});
    // The owner does not offer image/png, so the result is Absent, kept apart from the TimedOut of
    // a type that is offered but never delivered.
    QCOMPARE(m_clipboard->read("image/png", limits(1024, std::chrono::milliseconds(200))).status,
             ClipboardService::Status::Absent);
}

// Both compositors keep a primary selection through data-control version 2 (KWin 5.27 as well).
void WaylandClipboardTest::thePrimarySelectionIsWritten()
{
    QVERIFY(m_clipboard->writeSelection(textContent(u"primary words"_s)));
    // Writing the primary selection must not call the change handler, unlike write() for the
    // clipboard.
    QCOMPARE(m_changes, 0);
    if (waylandCompositor() == WaylandCompositor::KWin)
        QSKIP("wl-paste 2.1 cannot read KWin's primary selection; KWin announced it back to us all the same");
    QCOMPARE(pasteWhileServing({u"--primary"_s}), std::optional<QByteArray>("primary words"));
}

QTEST_GUILESS_MAIN(WaylandClipboardTest)
#include "tst_waylandclipboard.moc"
