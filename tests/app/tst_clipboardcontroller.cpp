// The clipboard history against the real X clipboard: copies made by other programs (xclip and a
// small Qt owner), restoring entries that other programs read back, and pasting into another
// program's text field with real XTest key events.
#include "ClipboardController.h"
#include "ClipboardStore.h"
#include "FrontWindow.h"
#include "Pasteboard.h"
#include "SkipUnless.h"
#include "TemporaryHome.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// The tests compare hashes of these exact bytes, so a row encodes its picture once and uses the
// result for both the copy and the expected hash.
QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture that does not compress to nothing: a gradient with noise in every `noiseEvery`-th row.
QImage patterned(int width, int height, int noiseEvery)
{
    // This format has 32 bits per pixel, which is what allows a scan line to be written as an
    // array of QRgb.
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed gives the same picture on every run.
    QRandomGenerator random(7);
    // Rows whose number is a multiple of noiseEvery are noise, the others a gradient. With
    // 3000x2000 and noiseEvery 50 that makes 40 noisy rows of 2000. A smaller value makes the
    // encoded file larger; it must not be 0, as it is a divisor.
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = y % noiseEvery == 0 ? random.generate() | 0xFF000000u : qRgb(x % 256, y % 256, 128);
    }
    return image;
}

// One form of a clipboard content: the X target name or MIME type it is offered under, and its
// bytes. A list of several is one copy offered in several forms.
struct Copy
{
    QString type;
    QByteArray bytes;
};

} // namespace

// Each test works with an empty store in its own temporary home and with a controller that is
// already monitoring the clipboard. The clipboard is shared by all programs on the X server, so
// the tests wait with a time limit for an effect instead of expecting it right after a call.
class ClipboardControllerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Checked once for the whole run, since no test here works without an X server and xclip.
    void initTestCase()
    {
        SKIP_UNLESS_ON_X_SERVER();
        SKIP_UNLESS_INSTALLED(u"xclip"_s);
    }

    void init()
    {
        m_home = std::make_unique<TemporaryHome>(TemporaryHome::SharedPreferences);
        m_store = std::make_unique<ClipboardStore>(m_home->historyFolder());
        m_store->load();
        m_controller = std::make_unique<ClipboardController>(*m_store, m_generation, Pasteboard::general());
        // The clipboard may still hold what an earlier test or another program left there. Noting
        // the present change count before monitoring starts keeps that from becoming the first
        // entry.
        m_controller->noteCurrentChangeCount();
        m_controller->startMonitoring();
    }

    void cleanup()
    {
        // The controller was made with a reference to the store, so it has to go first.
        m_controller.reset();
        m_store.reset();
        // aStoppedOwnerDoesNotFreezeTheProgram() leaves its owner stopped, so each helper is told
        // to continue before it is killed. Waiting for the end keeps a QProcess from being deleted
        // while its program still runs, and frees the clipboard before the next test.
        for (QProcess *owner : std::as_const(m_owners)) {
            ::kill(static_cast<pid_t>(owner->processId()), SIGCONT);
            owner->kill();
            owner->waitForFinished();
            delete owner;
        }
        m_owners.clear();
    }

    // An empty hash means that the row cannot know it beforehand, because the program encodes the
    // picture itself. The forms are the keys expected under textFormats, so they are empty for
    // plain text, images and files.
    void copiesOfOtherProgramsAreRecorded_data()
    {
        QTest::addColumn<QList<Copy>>("copies");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QStringList>("forms");

        const QByteArray rtf = "{\\rtf1 plain {\\b bold}}";
        const QByteArray html = "<p>plain <b>bold</b></p>";
        // The hash of plain text covers "text:" and the text alone.
        QTest::newRow("text") << QList<Copy>{{u"UTF8_STRING"_s, "plain bold"}} << u"text"_s
                              << HashString(u"text:plain bold"_s) << QSize() << QStringList();
        // A rich form adds its name and the hash of its bytes to the hashed string, so the same
        // words with other markup give another entry.
        QTest::newRow("text with html")
            << QList<Copy>{{u"text/plain"_s, "plain bold"}, {u"text/html"_s, html}} << u"text"_s
            << HashString(u"text:plain bold:public.html:"_s + HashData(html)) << QSize()
            << QStringList{u"public.html"_s};
        // No plain text is offered here, so it has to be derived from the markup. The result
        // "plain bold" gives the same hash as the row above.
        QTest::newRow("html alone") << QList<Copy>{{u"text/html"_s, html}} << u"text"_s
                                    << HashString(u"text:plain bold:public.html:"_s + HashData(html))
                                    << QSize() << QStringList{u"public.html"_s};
        QTest::newRow("text with rtf")
            << QList<Copy>{{u"text/plain"_s, "plain bold"}, {u"text/rtf"_s, rtf}} << u"text"_s
            << HashString(u"text:plain bold:public.rtf:"_s + HashData(rtf)) << QSize()
            << QStringList{u"public.rtf"_s};

        // The expected hash is that of the copied bytes, which holds only if a picture of this
        // size is stored without being encoded again.
        const QByteArray small = pngOf(patterned(1200, 800, 3));
        QTest::newRow("png of 1200x800 kept byte for byte")
            << QList<Copy>{{u"image/png"_s, small}} << u"image"_s << u"image:"_s + HashData(small)
            << QSize(1200, 800) << QStringList();
        // Both sides shrink by the same factor of 0.8: 3000 becomes 2400 and 2000 becomes 1600.
        QTest::newRow("png of 3000x2000 scaled to 2400x1600")
            << QList<Copy>{{u"image/png"_s, pngOf(patterned(3000, 2000, 50))}} << u"image"_s << QString()
            << QSize(2400, 1600) << QStringList();
        // The copy is a TIFF, but the stored file has to be a PNG, which the test checks by
        // decoding it as one.
        QByteArray tiff;
        QBuffer tiffBuffer(&tiff);
        tiffBuffer.open(QIODevice::WriteOnly);
        QVERIFY(patterned(300, 200, 10).save(&tiffBuffer, "TIFF"));
        QTest::newRow("tiff re-encoded") << QList<Copy>{{u"image/tiff"_s, tiff}} << u"image"_s << QString()
                                         << QSize(300, 200) << QStringList();

        // The list names b before a, while the expected hash has the paths sorted, decoded (%20
        // becomes a space) and joined by line feeds. The order in which files were selected
        // therefore does not matter.
        const QByteArray files = "file:///tmp/b%20b.txt\r\nfile:///tmp/a.txt\r\n";
        QTest::newRow("file list") << QList<Copy>{{u"text/uri-list"_s, files}} << u"files"_s
                                   << HashString(u"files:/tmp/a.txt\n/tmp/b b.txt"_s) << QSize()
                                   << QStringList();
    }

    void copiesOfOtherProgramsAreRecorded()
    {
        QFETCH(QList<Copy>, copies);
        QFETCH(QString, kind);
        QFETCH(QString, hash);
        QFETCH(QSize, pixels);
        QFETCH(QStringList, forms);

        // The copy is made by another process, so the entry can only appear through the
        // controller's monitoring.
        copy(copies);
        QTRY_COMPARE_WITH_TIMEOUT(m_store->items().size(), 1, 10000);

        // Reads the file on disk instead of the store's memory, so the check also covers saving:
        // the entry must be in the file as soon as it is in the list.
        QFile file(m_store->supportDirectoryPath() + u"/history.json"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject record = QJsonDocument::fromJson(file.readAll()).array().at(0).toObject();
        QCOMPARE(record.value(u"kind"_s).toString(), kind);
        // Rows without a known hash skip this comparison; for pictures the hash is checked below
        // against the stored file.
        if (!hash.isEmpty())
            QCOMPARE(record.value(u"contentHash"_s).toString(), hash);
        // A record without textFormats gives an empty object and so an empty list of keys.
        QCOMPARE(record.value(u"textFormats"_s).toObject().keys(), forms);
        if (kind == u"image") {
            QCOMPARE(QSize(record.value(u"pixelWidth"_s).toInt(), record.value(u"pixelHeight"_s).toInt()),
                     pixels);
            // The record holds only a file name; the picture itself lies in the images folder.
            QFile png(m_store->imagesDirectory() + u'/' + record.value(u"imageFile"_s).toString());
            QVERIFY(png.open(QIODevice::ReadOnly));
            const QByteArray stored = png.readAll();
            // The hash always belongs to the bytes that were stored, not to those that were
            // copied, so it holds for scaled and re-encoded pictures too.
            QCOMPARE(record.value(u"contentHash"_s).toString(), u"image:"_s + HashData(stored));
            QCOMPARE(QImage::fromData(stored, "PNG").size(), pixels);
        }
    }

    void theSameTextTwiceIsOneEntry()
    {
        copy({{u"UTF8_STRING"_s, "again"}});
        QTRY_COMPARE_WITH_TIMEOUT(m_store->items().size(), 1, 5000);
        copy({{u"UTF8_STRING"_s, "between"}});
        QTRY_COMPARE_WITH_TIMEOUT(m_store->items().size(), 2, 5000);
        copy({{u"UTF8_STRING"_s, "again"}});
        // The size is already 2 at this point, so waiting for it would prove nothing. The text at
        // the front shows that the third copy was handled, and only then does the size show that
        // no entry was added.
        QTRY_COMPARE_WITH_TIMEOUT(m_store->items().front().text().value_or(QString()), u"again"_s, 5000);
        QCOMPARE(m_store->items().size(), 2);
    }

    // The panel and the terminal commands hand in the store's own entry, which the restore moves.
    void choosingAnEntryOfTheStoreItselfRestoresIt()
    {
        copy({{u"UTF8_STRING"_s, "older"}});
        QTRY_COMPARE_WITH_TIMEOUT(m_store->items().size(), 1, 5000);
        copy({{u"UTF8_STRING"_s, "newer"}});
        QTRY_COMPARE_WITH_TIMEOUT(m_store->items().size(), 2, 5000);
        // The second argument asks for a paste and the third for plain text only; with both false
        // the entry is just put back on the clipboard. The argument is a reference into the list
        // that the call reorders, so choose() must not rely on it after the move.
        m_controller->choose(m_store->items().at(1), false, false);
        QCOMPARE(m_store->items().front().text().value_or(QString()), u"older"_s);
        // Another program reads the clipboard here, which shows that the content was really
        // offered and not just moved up in the list.
        QCOMPARE(readClipboard(u"UTF8_STRING"_s), QByteArray("older"));
    }

    // X11 announces every change, so copies closer together than the polling interval all count.
    void twoCopiesATenthOfASecondApartAreBothRecorded()
    {
        copy({{u"UTF8_STRING"_s, "first"}});
        QElapsedTimer clock;
        clock.start();
        QTRY_COMPARE_WITH_TIMEOUT(m_store->items().size(), 1, 5000);
        // The next line subtracts the elapsed time from 100, so this check also keeps the timer's
        // interval from being negative.
        QVERIFY2(clock.elapsed() < 100, "the copy is recorded well within the polling interval");
        // If recording took 30 ms, the timer runs for the other 70, so the second copy starts
        // about 100 ms after the clock did.
        QTimer::singleShot(100 - clock.elapsed(), this, [this] { copy({{u"UTF8_STRING"_s, "second"}}); });
        QTRY_COMPARE_WITH_TIMEOUT(m_store->items().size(), 2, 5000);
        // The newest entry comes first.
        QCOMPARE(m_store->items().at(0).text().value_or(QString()), u"second"_s);
        QCOMPARE(m_store->items().at(1).text().value_or(QString()), u"first"_s);
    }

    void aSecretIsNeverRecorded()
    {
        // Two types are offered, so the Qt owner makes this copy: the text itself and the hint
        // that marks it as a secret.
        copy({{u"text/plain"_s, "hunter2"}, {QString::fromLatin1(Pasteboard::SecretHintType), "secret"}});
        // An entry that is missing cannot be waited for. The later copy serves as a marker: once
        // it is recorded as the only entry, the secret was left out.
        copy({{u"UTF8_STRING"_s, "after"}});
        QTRY_COMPARE_WITH_TIMEOUT(m_store->items().size(), 1, 5000);
        QCOMPARE(m_store->items().front().text().value_or(QString()), u"after"_s);
        // The file is searched as well, since the text must not reach the disk in any field.
        QFile file(m_store->supportDirectoryPath() + u"/history.json"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("hunter2"));
    }

    // A clipboard owner that stops answering holds the GUI thread only up to the read deadline;
    // the next copy is recorded at once.
    void aStoppedOwnerDoesNotFreezeTheProgram()
    {
        // Monitoring is off so that the copy is not read while its owner still answers. The test
        // reads it by hand once the owner is stopped.
        m_controller->stopMonitoring();
        QSignalSpy changes(&Pasteboard::general(), &Pasteboard::changed);
        QProcess *owner = copy({{u"text/plain"_s, "stopped"}});
        // The change must have been announced before the owner is stopped, or the poll below would
        // find nothing new to read.
        QTRY_VERIFY(changes.count() > 0);
        QCOMPARE(::kill(static_cast<pid_t>(owner->processId()), SIGSTOP), 0);

        QElapsedTimer clock;
        clock.start();
        // This call blocks while it waits for the stopped owner, so the time it takes is the time
        // the GUI thread is held.
        m_controller->pollPasteboard();
        const qint64 held = clock.elapsed();
        // The margin of 250 ms allows for the work around the read itself.
        QVERIFY2(held < Pasteboard::ReadDeadline.count() + 250, qPrintable(u"held for %1 ms"_s.arg(held)));
        // A read that ran out of time must not leave an empty or partial entry.
        QVERIFY(m_store->items().isEmpty());

        // The first owner is still stopped when the next copy is made, so its failed read must not
        // hold up the new one.
        m_controller->startMonitoring();
        clock.restart();
        copy({{u"UTF8_STRING"_s, "next"}});
        QTRY_COMPARE_WITH_TIMEOUT(m_store->items().size(), 1, 1000);
        QCOMPARE(m_store->items().front().text().value_or(QString()), u"next"_s);
        QVERIFY(clock.elapsed() < 1000);
    }

    // The types in "offered" must all be listed by the clipboard and those in "absent" must not
    // be. "readType" is the one whose content is read back and compared.
    void aRestoreOffersTheEntrysTypes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("plainText");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("readType");

        QTest::newRow("text with rtf")
            << int(ClipItem::Text) << false
            << QStringList{u"UTF8_STRING"_s, u"text/plain;charset=utf-8"_s, u"text/rtf"_s} << QStringList()
            << u"text/rtf"_s;
        QTest::newRow("text with rtf as plain text")
            << int(ClipItem::Text) << true << QStringList{u"UTF8_STRING"_s, u"text/plain;charset=utf-8"_s}
            << QStringList{u"text/rtf"_s} << u"UTF8_STRING"_s;
        QTest::newRow("image") << int(ClipItem::Image) << false << QStringList{u"image/png"_s}
                               << QStringList() << u"image/png"_s;
        QTest::newRow("files") << int(ClipItem::Files) << false
                               << QStringList{u"text/uri-list"_s, u"x-special/gnome-copied-files"_s}
                               << QStringList() << u"text/uri-list"_s;
    }

    void aRestoreOffersTheEntrysTypes()
    {
        QFETCH(int, kind);
        QFETCH(bool, plainText);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, absent);
        QFETCH(QString, readType);

        const QByteArray rtf = "{\\rtf1 restored}";
        const QByteArray png = pngOf(patterned(64, 32, 4));
        // The entry is built by hand and never added to the store, which is why the list can be
        // expected to stay empty at the end.
        ClipItem item = ClipboardStore::makeItemOfKind(kind, u"hash"_s);
        QByteArray expected;
        if (kind == ClipItem::Text) {
            item.setText(u"restored"_s);
            item.setTextFormats(TextFormats{{u"public.rtf"_s, rtf}});
            // The rich form is kept in the entry even when plain text is asked for; only what is
            // offered changes.
            expected = plainText ? QByteArray("restored") : rtf;
        } else if (kind == ClipItem::Image) {
            // An image entry names a file in the images folder, so the file has to exist, complete
            // and closed, before the entry is chosen.
            QFile file(m_store->imagesDirectory() + u"/picture.png"_s);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
            file.close();
            item.setImageFile(u"picture.png"_s);
            expected = png;
        } else {
            item.setFilePaths(QStringList{u"/tmp/one file.txt"_s});
            // The expected URI has no line ending, because the bytes read back are trimmed before
            // they are compared.
            expected = "file:///tmp/one%20file.txt";
        }
        m_controller->choose(item, false, plainText);

        // TARGETS is the X11 request for the list of types that the owner offers; xclip prints one
        // per line.
        const QStringList targets =
            QString::fromUtf8(readClipboard(u"TARGETS"_s)).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &type : std::as_const(offered))
            QVERIFY2(targets.contains(type), qPrintable(targets.join(u' ')));
        for (const QString &type : std::as_const(absent))
            QVERIFY2(!targets.contains(type), qPrintable(targets.join(u' ')));
        QCOMPARE(readClipboard(readType).trimmed(), expected);

        // The restore is the store's own change: polling does not record it.
        m_controller->pollPasteboard();
        QVERIFY(m_store->items().isEmpty());
    }

    void choosingWithPastePastesIntoTheProgramInFront()
    {
        // This also makes the started program the controller's remembered target.
        QProcess *target = startPasteTarget();
        ClipItem first = ClipboardStore::makeItemOfKind(ClipItem::Text, u"1"_s);
        first.setText(u"first choice"_s);
        ClipItem second = ClipboardStore::makeItemOfKind(ClipItem::Text, u"2"_s);
        second.setText(u"second choice"_s);

        // Counts the pastes that were really sent, so an abandoned one shows as a missing signal.
        QSignalSpy pastes(m_controller.get(), &ClipboardController::pastePosted);
        m_controller->choose(first, true, false);
        // A second choice before the keystroke abandons the first paste.
        m_controller->choose(second, true, false);
        // The paste target prints what its text field holds, so this proves that the keystroke
        // arrived and that the field read the right content.
        QVERIFY(waitForOutput(target, "text:second choice\n"));
        QCOMPARE(pastes.count(), 1);
        QVERIFY(!target->property("output").toByteArray().contains("first choice"));
    }

    // The paste only sends a keystroke, and the program in front then reads whatever the clipboard
    // holds. If the clipboard has changed since the choice, the keystroke would paste the wrong
    // content.
    void aCopyDuringTheWaitCancelsThePaste()
    {
        QProcess *target = startPasteTarget();
        ClipItem item = ClipboardStore::makeItemOfKind(ClipItem::Text, u"1"_s);
        item.setText(u"never pasted"_s);
        QSignalSpy pastes(m_controller.get(), &ClipboardController::pastePosted);
        m_controller->choose(item, true, false);
        // choose() has only scheduled the keystroke by now, so this change falls within the wait.
        QGuiApplication::clipboard()->setText(u"copied meanwhile"_s);
        // Four times the delay is long enough for a paste that was not cancelled to show itself.
        QVERIFY(!pastes.wait(int(ClipboardController::KeystrokeDelay.count()) * 4));
        QVERIFY(!target->property("output").toByteArray().contains("text:"));
    }

    // The remembered target outlives "no active window"; a paste must not bring back or follow a
    // window the user put away.
    void aTargetThatCannotTakeThePasteIsDropped_data()
    {
        // Each row is a different way for the remembered window to stop being usable; the strings
        // are compared in the test below.
        QTest::addColumn<QString>("change");
        QTest::newRow("minimised") << u"minimise"_s;
        QTest::newRow("on another desktop") << u"move to desktop 2"_s;
        QTest::newRow("gone") << u"close"_s;
    }

    void aTargetThatCannotTakeThePasteIsDropped()
    {
        QFETCH(QString, change);
        SKIP_UNLESS_INSTALLED(u"xdotool"_s);
        QProcess *target = startPasteTarget();
        // The window is noted and described while it is still in front, because after the change
        // there may be nothing left to ask.
        const std::uint32_t window = FrontWindow::activeWindow();
        const RunningWindow remembered = FrontWindow::describe(window);
        const QString id = QString::number(window);
        // Desktops are counted from 0, so the argument 1 is the second one.
        if (change == u"minimise")
            QCOMPARE(QProcess::execute(u"xdotool"_s, {u"windowminimize"_s, u"--sync"_s, id}), 0);
        else if (change == u"move to desktop 2")
            QCOMPARE(QProcess::execute(u"xdotool"_s, {u"set_desktop_for_window"_s, id, u"1"_s}), 0);
        else
            target->kill();
        // A minimised or moved window stops being the active one, while a killed program may leave
        // its number active for a moment. Either sign shows that the change has taken effect.
        QTRY_VERIFY_WITH_TIMEOUT(FrontWindow::activeWindow() != window || !FrontWindow::isRunning(remembered),
                                 5000);

        ClipItem item = ClipboardStore::makeItemOfKind(ClipItem::Text, u"1"_s);
        item.setText(u"put away"_s);
        QSignalSpy pastes(m_controller.get(), &ClipboardController::pastePosted);
        m_controller->choose(item, true, false);
        // The wait covers the delay before the keystroke and all checks for the front window up to
        // the last attempt, with three more check intervals to spare. A shorter wait could end
        // before a late paste was sent.
        QVERIFY(!pastes.wait(int(ClipboardController::KeystrokeDelay.count() +
                                 ClipboardController::FrontCheckDelay.count() *
                                     (ClipboardController::LastReschedulingAttempt + 3))));
        // Output may sit in the property that waitForOutput() fills or still be unread in the
        // process, so both are searched.
        QVERIFY(!target->property("output").toByteArray().contains("put away") &&
                !target->readAllStandardOutput().contains("put away"));
        // Only the paste is dropped; the entry stays on the clipboard, so the user can still paste
        // it by hand.
        QCOMPARE(readClipboard(u"UTF8_STRING"_s), QByteArray("put away"));
    }

    // A program that quit and started again may get the same window number back; the paste goes
    // to the new process instead of being dropped with the old one.
    void aRestartedTargetUnderTheSameWindowGetsThePaste()
    {
        QProcess *first = startPasteTarget();
        // startPasteTarget() has made the controller remember its window. A missing value becomes
        // an empty RunningWindow, which the next check catches by its process number.
        const RunningWindow before = m_controller->previousApp().value_or(RunningWindow());
        QCOMPARE(before.processIdentifier, first->processId());
        first->kill();
        first->waitForFinished();
        // The old window must be gone before the second program starts, or its number could not be
        // given out again.
        QTRY_VERIFY_WITH_TIMEOUT(!FrontWindow::isRunning(before), 5000);
        QProcess *second = startPasteTarget();
        // Confirms the premise of the test: the second program really has the old window's number.
        QCOMPARE(FrontWindow::activeWindow(), before.window);

        ClipItem item = ClipboardStore::makeItemOfKind(ClipItem::Text, u"1"_s);
        item.setText(u"after the restart"_s);
        m_controller->choose(item, true, false);
        // Output of the second process counts here; the first one has already ended.
        QVERIFY(waitForOutput(second, "text:after the restart\n"));
    }

    // Real terminals without VTE: xterm and rxvt-unicode bind only Shift+Insert, which pastes the
    // PRIMARY selection.
    void aTerminalGetsThePasteItBinds_data()
    {
        // The value is both the program to start and the name looked for in the search path.
        QTest::addColumn<QString>("program");
        QTest::newRow("xterm") << u"xterm"_s;
        QTest::newRow("rxvt-unicode") << u"urxvt"_s;
    }

    void aTerminalGetsThePasteItBinds()
    {
        QFETCH(QString, program);
        // Only this row is skipped, so the other terminal is still tested.
        if (QStandardPaths::findExecutable(program).isEmpty())
            QSKIP("the terminal is not installed");
        // The terminal's shell writes every key it reads into a file, unechoed and unbuffered.
        const QString typed = m_home->filePath(u"typed"_s);
        // Added to the list before it starts, so that cleanup() ends it even if a check below
        // fails.
        auto *terminal = new QProcess;
        m_owners.append(terminal);
        // After "sh -c script" the next argument becomes $0, so the path reaches the script
        // without being quoted into it. The redirection creates the file only after stty has
        // succeeded, so its existence shows that the terminal is ready for input.
        terminal->start(program,
                        {u"-e"_s, u"sh"_s, u"-c"_s, u"stty -icanon -echo && exec cat > \"$0\""_s, typed});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(typed), 10000);
        // The file can exist before the window is active, and rememberFrontApp() takes whatever is
        // in front at that moment.
        QTRY_VERIFY_WITH_TIMEOUT(isShownInFront(terminal->processId()), 5000);
        m_controller->rememberFrontApp();

        ClipItem item = ClipboardStore::makeItemOfKind(ClipItem::Text, u"1"_s);
        // The text has no line feed, which a shell would run as a command, and has characters
        // beyond ASCII to check the encoding.
        item.setText(u"echo pasted \u4f60\u597d"_s);
        QSignalSpy pastes(m_controller.get(), &ClipboardController::pastePosted);
        m_controller->choose(item, true, false);
        QVERIFY(pastes.wait(5000));
        // The whole file is compared, so a stray key, a second paste or a wrong encoding would
        // fail as well.
        QTRY_COMPARE_WITH_TIMEOUT(contentOf(typed), u"echo pasted \u4f60\u597d"_s.toUtf8(), 5000);
        // The paste goes through the PRIMARY selection here, but the clipboard must hold the entry
        // too.
        QCOMPARE(readClipboard(u"UTF8_STRING"_s), u"echo pasted \u4f60\u597d"_s.toUtf8());
    }

    // A file list is text as its paths, one per line; its URI lists are percent-encoded.
    void aFileListIsTextAsItsPaths()
    {
        // One path has spaces and the other has characters beyond ASCII, so the plain and the
        // encoded forms differ for both.
        ClipItem item = ClipboardStore::makeItemOfKind(ClipItem::Files, u"files"_s);
        item.setFilePaths(QStringList{u"/home/user/report 2024.txt"_s, u"/tmp/\u62a5\u544a.txt"_s});
        m_controller->choose(item, false, false);
        QCOMPARE(readClipboard(u"UTF8_STRING"_s),
                 u"/home/user/report 2024.txt\n/tmp/\u62a5\u544a.txt"_s.toUtf8());
        // Every URI ends with CR LF, the last one included. The encoding works on the UTF-8 bytes,
        // so each of the two Chinese characters becomes three escapes.
        QCOMPARE(readClipboard(u"text/uri-list"_s),
                 QByteArray("file:///home/user/report%202024.txt\r\nfile:///tmp/%E6%8A%A5%E5%91%8A.txt\r\n"));
        // This form starts with the operation, "copy", separates its lines with a plain line feed
        // and has none at the end.
        QCOMPARE(readClipboard(QString::fromLatin1(Pasteboard::GnomeFilesType)),
                 QByteArray("copy\nfile:///home/user/report%202024.txt\nfile:///tmp/%E6%8A%A5%E5%91%8A.txt"));
    }

    void aFileIsPastedIntoATextFieldAsItsPath()
    {
        QProcess *target = startPasteTarget();
        ClipItem item = ClipboardStore::makeItemOfKind(ClipItem::Files, u"files"_s);
        item.setFilePaths(QStringList{u"/home/user/report 2024.txt"_s});
        m_controller->choose(item, true, false);
        // The field takes the text form, so the space arrives as a space and not as %20.
        QVERIFY(waitForOutput(target, "text:/home/user/report 2024.txt\n"));
    }

private:
    // Puts the copies on the clipboard from another program: xclip for one type, a Qt owner for
    // several. Returns the program that owns the clipboard now.
    QProcess *copy(const QList<Copy> &copies)
    {
        auto *process = new QProcess;
        // Adding the process first makes the list's size a new number for each copy. The second
        // copy of a test with two types uses copy-2-0 and copy-2-1, so files of earlier owners are
        // not overwritten.
        m_owners.append(process);
        QStringList arguments;
        for (qsizetype i = 0; i < copies.size(); ++i) {
            const QString path = m_home->filePath(u"copy-%1-%2"_s.arg(m_owners.size()).arg(i));
            QFile file(path);
            // QVERIFY only returns from a void function, so a helper with a return value stops the
            // run with qFatal instead.
            if (!file.open(QIODevice::WriteOnly) || file.write(copies[i].bytes) != copies[i].bytes.size())
                qFatal("cannot write %s", qPrintable(path));
            // The Qt owner takes each form as one argument, "type=path".
            arguments << copies[i].type + u'=' + path;
        }
        if (copies.size() == 1) {
            // xclip wants the type and the path separately, so the path is cut out again. For
            // "image/png=/x" the sign is at 9 and the path starts at 10.
            const qsizetype equals = arguments.front().indexOf(u'=');
            // xclip -quiet stays in the foreground, serving until another program copies.
            process->start(u"xclip"_s, {u"-quiet"_s, u"-selection"_s, u"clipboard"_s, u"-t"_s,
                                        copies.front().type, u"-i"_s, arguments.front().mid(equals + 1)});
        } else {
            process->start(QString::fromUtf8(CLIPBOARD_OWNER), arguments);
            // The first output of the owner is taken as the sign that it is serving the clipboard.
            process->waitForReadyRead(5000);
        }
        // For xclip this waits only until the process runs, not until it owns the clipboard, so
        // callers still have to wait for the change.
        process->waitForStarted(5000);
        return process;
    }

    // What another program reads from the clipboard for `type`; the event loop keeps running so
    // this process can answer.
    QByteArray readClipboard(const QString &type)
    {
        QProcess reader;
        reader.start(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s, u"-t"_s, type});
        // The macro returns without a value when it fails, which a function returning QByteArray
        // does not allow, so it sits in a lambda of its own. After a timeout the failure is
        // recorded and the function still returns what was read so far.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(reader.state() == QProcess::NotRunning, 5000); }();
        return reader.readAllStandardOutput();
    }

    // Starts a program with a text field, waits until its window is in front and makes the
    // controller remember it. cleanup() ends the program.
    QProcess *startPasteTarget()
    {
        auto *process = new QProcess;
        m_owners.append(process);
        process->start(QString::fromUtf8(PASTE_TARGET));
        // This is the program's own word that it is ready; whether its window is active is checked
        // separately below.
        if (!waitForOutput(process, "ready\n"))
            qFatal("the paste target did not start");
        // The window manager makes the new window active; it becomes the paste target.
        const bool inFront =
            QTest::qWaitFor([process] { return isShownInFront(process->processId()); }, 5000);
        if (!inFront)
            qFatal("the paste target did not come to the front");
        // Must come after the wait, since it remembers the window that is in front at the time of
        // the call.
        m_controller->rememberFrontApp();
        return process;
    }

    // The active window is a shown window of the process. Until the window manager has moved on,
    // the active window may still be the number of a window that has gone, which a program started
    // since can have reused for a window of its own that is never shown.
    static bool isShownInFront(qint64 processIdentifier)
    {
        // There may be no active window at all, so the result is tested before it is used.
        const std::optional<RunningWindow> front = FrontWindow::frontmost();
        return front && front->processIdentifier == processIdentifier && FrontWindow::isShown(*front);
    }

    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so a caller that polls just tries again.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Collects the program's output (kept in its "output" property) until it holds `text`.
    static bool waitForOutput(QProcess *process, const QByteArray &text)
    {
        return QTest::qWaitFor(
            [process, &text] {
                // Reading empties the process's buffer, so the new bytes are added to what was
                // kept. The search covers all of it, which also finds a text that arrived in two
                // pieces.
                const QByteArray output =
                    process->property("output").toByteArray() + process->readAllStandardOutput();
                // Stored on the process itself, so that later calls and checks see the output from
                // the start.
                process->setProperty("output", output);
                return output.contains(text);
            },
            5000);
    }

    std::unique_ptr<TemporaryHome> m_home;
    // Declared before the controller, so that it also outlives it if cleanup() has not run.
    std::unique_ptr<ClipboardStore> m_store;
    // Handed to each new controller and not reset between tests.
    quint64 m_generation = 0;
    std::unique_ptr<ClipboardController> m_controller;
    // Every program a test has started, be it a clipboard owner, a paste target or a terminal. The
    // pointers are owned here and deleted in cleanup().
    QList<QProcess *> m_owners;
};

QTEST_MAIN(ClipboardControllerTest)
#include "tst_clipboardcontroller.moc"
