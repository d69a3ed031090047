// The platform layer against a real X server: reading other programs' clipboards, the front
// window and the checks around synthetic key presses.
#include "DesktopReport.h"
#include "FrontWindow.h"
#include "KeyPoster.h"
#include "Pasteboard.h"
#include "Platform.h"
#include "SkipUnless.h"
#include "WindowPlacementService.h"

#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

using namespace gorvina;

class PasteboardTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        SKIP_UNLESS_ON_X_SERVER();
        SKIP_UNLESS_INSTALLED(u"xclip"_s);
    }

    void cleanup()
    {
        // This also runs after a failed check, because QVERIFY merely returns from the test
        // function. Waiting after kill() lets the child end before its QProcess is deleted; the
        // destructor would otherwise warn that the process is still running.
        for (QProcess *owner : std::as_const(m_owners)) {
            owner->kill();
            owner->waitForFinished();
            delete owner;
        }
        m_owners.clear();
    }

    // The X text targets appear as MIME types; targets that carry no content are left out.
    void typesAreMimeTypesOnly()
    {
        Pasteboard &pasteboard = Pasteboard::general();
        ownBy({u"text/plain=plain"_s, u"text/html=<b>html</b>"_s});
        const QStringList types = pasteboard.types();
        QVERIFY2(types.contains(QString::fromLatin1(Pasteboard::PlainTextType)),
                 qPrintable(types.join(u' ')));
        QVERIFY(types.contains(u"text/html"_s));
        // The first four names belong to the selection and clipboard manager protocols. The last
        // three are X names for text in some encoding, which callers should meet as the plain text
        // type checked above.
        for (const QString &raw : {u"TARGETS"_s, u"MULTIPLE"_s, u"TIMESTAMP"_s, u"SAVE_TARGETS"_s,
                                   u"UTF8_STRING"_s, u"TEXT"_s, u"COMPOUND_TEXT"_s})
            QVERIFY2(!types.contains(raw), qPrintable(raw));
        QCOMPARE(pasteboard.string(), u"plain"_s);
        QCOMPARE(pasteboard.data(u"text/html"_s), QByteArray("<b>html</b>"));
        QVERIFY(pasteboard.isIntact(pasteboard.changeCount()));
    }

    // Large data comes in increments; data beyond the limit yields nothing and leaves the owner serving.
    void largeDataArrivesInIncrements()
    {
        // The buffer may start uninitialized because its size is a multiple of 4, so the 1572864
        // random words cover it to the last byte. The fixed seed gives the same bytes on each run.
        QByteArray bytes(6 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"blob"_s));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        xclip(u"application/x-blob"_s, file.fileName());

        Pasteboard &pasteboard = Pasteboard::general();
        // The limit here is 3 MiB, half of the blob, and the result must be empty rather than cut
        // off. The next read passes exactly the blob's size, so the limit is inclusive.
        QVERIFY(!pasteboard.data(u"application/x-blob"_s, bytes.size() / 2));
        // The owner still serves after a transfer that was too large.
        QCOMPARE(pasteboard.data(u"application/x-blob"_s, bytes.size()), bytes);
        QVERIFY(pasteboard.isIntact(pasteboard.changeCount()));
    }

    void filesCopiedByAGnomeFileManager()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(u"list"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first line names the operation and the last is no local file, so the result holds
        // neither. The %20 must come out as a space in the file name, and the final line break
        // must not add an empty URL.
        file.write("copy\nfile:///tmp/one.txt\nfile:///tmp/two%20words.txt\nhttps://example.invalid/x\n");
        file.close();
        xclip(QString::fromLatin1(Pasteboard::GnomeFilesType), file.fileName());
        QCOMPARE(Pasteboard::general().fileURLs(),
                 (QList<QUrl>{QUrl(u"file:///tmp/one.txt"_s), QUrl(u"file:///tmp/two words.txt"_s)}));
    }

    // Our own write counts as one change and is read back without asking X.
    void ownWritesCountOnceAndReadBack()
    {
        Pasteboard &pasteboard = Pasteboard::general();
        QSignalSpy changes(&pasteboard, &Pasteboard::changed);
        const qint64 before = pasteboard.changeCount();
        auto *content = new QMimeData;
        content->setData(u"text/rtf"_s, "{\\rtf1 own}");
        content->setText(u"own"_s);
        QVERIFY(pasteboard.write(content));
        // Nothing waits between write() and these checks, so the new count and the signal must be
        // there when it returns. Two formats written together still make one change.
        QCOMPARE(pasteboard.changeCount(), before + 1);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(pasteboard.string(), u"own"_s);
        QCOMPARE(pasteboard.data(u"text/rtf"_s), QByteArray("{\\rtf1 own}"));
    }

    void theFrontWindowIsDescribed()
    {
        auto *target = new QProcess;
        m_owners.append(target);
        target->start(QString::fromUtf8(PASTE_TARGET));
        QVERIFY(target->waitForReadyRead(5000));
        QTRY_VERIFY_WITH_TIMEOUT(FrontWindow::frontmost().has_value() &&
                                     FrontWindow::frontmost()->processIdentifier == target->processId(),
                                 5000);
        const RunningWindow front = *FrontWindow::frontmost();
        QCOMPARE(front.className, u"gorvina-test-paste-target"_s);
        QVERIFY(FrontWindow::isRunning(front));
        QVERIFY(!FrontWindow::belongsToThisProcess(front));
        QCOMPARE(int(KeyPoster::pasteKeystroke(front)), int(PasteKeystroke::ControlV));
        // Another process that took the same number after this one ended is another program.
        QVERIFY(front.processStartTime > 0);
        RunningWindow successor = front;
        ++successor.processStartTime;
        QVERIFY(!FrontWindow::isRunning(successor));

        QWidget own;
        own.show();
        own.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(FrontWindow::activeWindow() == own.winId(), 5000);
        // The window manager may focus the new window before Qt has read its map event, and Qt asks
        // for the activation only then: a request still to come would take the focus back from
        // the window activated below.
        QVERIFY(QTest::qWaitForWindowActive(&own));
        QVERIFY(FrontWindow::belongsToThisProcess(FrontWindow::describe(std::uint32_t(own.winId()))));

        QVERIFY(FrontWindow::activate(front));
        QTRY_VERIFY_WITH_TIMEOUT(FrontWindow::isFrontmost(front), 5000);

        target->kill();
        target->waitForFinished();
        QTRY_VERIFY_WITH_TIMEOUT(!FrontWindow::isRunning(front), 5000);
    }

    // Each terminal gets the keystroke it pastes the clipboard with; xterm and urxvt bind only
    // Shift+Insert, which pastes the PRIMARY selection.
    void terminalsGetTheirPasteKeystroke_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("keystroke");
        const int shiftInsert = int(PasteKeystroke::ShiftInsert);
        const int controlShiftV = int(PasteKeystroke::ControlShiftV);
        QTest::newRow("xterm") << u"xterm"_s << u"XTerm"_s << shiftInsert;
        QTest::newRow("xterm started with -name") << u"work"_s << u"XTerm"_s << shiftInsert;
        QTest::newRow("uxterm") << u"uxterm"_s << u"UXTerm"_s << shiftInsert;
        QTest::newRow("urxvt") << u"urxvt"_s << u"URxvt"_s << shiftInsert;
        QTest::newRow("gnome-terminal") << u"gnome-terminal-server"_s << u"Gnome-terminal"_s << controlShiftV;
        QTest::newRow("konsole") << u"konsole"_s << u"konsole"_s << controlShiftV;
        QTest::newRow("kitty") << u"kitty"_s << u"kitty"_s << controlShiftV;
        QTest::newRow("alacritty") << u"Alacritty"_s << u"Alacritty"_s << controlShiftV;
        QTest::newRow("wezterm") << u"org.wezfurlong.wezterm"_s << u"org.wezfurlong.wezterm"_s
                                 << controlShiftV;
        QTest::newRow("foot") << u"foot"_s << u"foot"_s << controlShiftV;
        QTest::newRow("editor") << u"gedit"_s << u"Gedit"_s << int(PasteKeystroke::ControlV);
    }

    void terminalsGetTheirPasteKeystroke()
    {
        QFETCH(QString, instance);
        QFETCH(QString, className);
        QFETCH(int, keystroke);
        QCOMPARE(int(KeyPoster::pasteKeystroke(RunningWindow{1, 0, 0, instance, className, {}})), keystroke);
    }

    // An X server with XTest and a window manager allows everything: the report has nothing to say.
    void anX11DesktopReportsNoGaps()
    {
        const DesktopAbilities abilities = platform().abilities();
        QCOMPARE(abilities.desktop, DesktopAbilities::Desktop::X11);
        QVERIFY(abilities.seesClipboardUnfocused && abilities.postsKeys && abilities.knowsFrontWindow);
        QVERIFY(abilities.placesPanel);
        QVERIFY(!platform().windowPlacement().focusNeedsNewMapping());
        QCOMPARE(DesktopReport::limitations(abilities), QStringList());
    }

    // On Wayland a window names its program by app id alone, often a reversed domain name.
    void terminalsAreKnownByTheirAppId_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<int>("keystroke");
        const int controlShiftV = int(PasteKeystroke::ControlShiftV);
        QTest::newRow("konsole") << u"org.kde.konsole"_s << controlShiftV;
        QTest::newRow("gnome-terminal") << u"org.gnome.Terminal"_s << controlShiftV;
        QTest::newRow("foot") << u"foot"_s << controlShiftV;
        QTest::newRow("alacritty") << u"Alacritty"_s << controlShiftV;
        QTest::newRow("editor") << u"org.kde.kate"_s << int(PasteKeystroke::ControlV);
    }

    void terminalsAreKnownByTheirAppId()
    {
        QFETCH(QString, appId);
        QFETCH(int, keystroke);
        RunningWindow window{1, 0, 0, {}, {}, appId};
        QCOMPARE(int(KeyPoster::pasteKeystroke(window)), keystroke);
    }

    // A keyboard grab held by another client (a password prompt) counts as secure input.
    void anotherClientsKeyboardGrabIsSecureInput()
    {
        QVERIFY(!KeyPoster::secureInputEnabled());
        // To the X server a second connection is another client, even from the same process, so
        // its grab stands in the way of the one KeyPoster works with.
        xcb_connection_t *other = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(other));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
        auto *grab = xcb_grab_keyboard_reply(
            other,
            xcb_grab_keyboard(other, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        // The reply is null if the request failed, and a grab can also be refused in its status.
        // The reply is allocated by xcb and freed by the caller.
        QVERIFY(grab && grab->status == XCB_GRAB_STATUS_SUCCESS);
        std::free(grab);
        QVERIFY(KeyPoster::secureInputEnabled());
        // Closing the connection releases the grab, but the server notices this in its own time,
        // so the last check is polled.
        xcb_disconnect(other);
        QTRY_VERIFY(!KeyPoster::secureInputEnabled());
    }

private:
    void xclip(const QString &type, const QString &path)
    {
        auto *process = new QProcess;
        m_owners.append(process);
        // With -quiet xclip stays in the foreground. Otherwise it would fork and serve the
        // selection from a background process that cleanup() could not kill through this QProcess.
        process->start(u"xclip"_s,
                       {u"-quiet"_s, u"-selection"_s, u"clipboard"_s, u"-t"_s, type, u"-i"_s, path});
        QTRY_VERIFY_WITH_TIMEOUT(Pasteboard::general().types().contains(type), 5000);
    }

    void ownBy(const QStringList &typesAndTexts)
    {
        QStringList arguments;
        for (const QString &entry : typesAndTexts) {
            const qsizetype equals = entry.indexOf(u'=');
            QFile file(m_files.filePath(QString::number(arguments.size())));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(entry.mid(equals + 1).toUtf8());
            arguments << entry.left(equals) + u'=' + file.fileName();
        }
        auto *process = new QProcess;
        m_owners.append(process);
        process->start(QString::fromUtf8(CLIPBOARD_OWNER), arguments);
        QVERIFY(process->waitForReadyRead(5000));
        QTRY_VERIFY_WITH_TIMEOUT(Pasteboard::general().types().contains(u"text/html"_s), 5000);
    }

    // A member rather than a local, so that the files outlive ownBy() and stay readable while the
    // owner process runs.
    QTemporaryDir m_files;
    QList<QProcess *> m_owners;
};

// The widget in theFrontWindowIsDescribed() needs a full QApplication, which this macro creates.
QTEST_MAIN(PasteboardTest)
#include "tst_pasteboard.moc"
