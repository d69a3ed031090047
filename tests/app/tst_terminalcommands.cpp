// The history commands of the real program, with a copy running and without one.
#include "AppProcess.h"
#include "CommandRun.h"
#include "DesktopTools.h"
#include "NegativeCheck.h"
#include "SkipUnless.h"

#include <QBuffer>
#include <QCborArray>
#include <QCborMap>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QtTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString Binary = QString::fromUtf8(GORVINA_BINARY);

// Runs the program once as a separate process in the environment of app, so that it meets the same
// home, settings and history folder as a copy started from that app. The input becomes its
// standard input.
CommandRun gorvina(const AppProcess &app, const QStringList &arguments, const QByteArray &input = {})
{
    return CommandRun::of(Binary, arguments, app.environment(), input);
}

// Gives one element for each printed line, newest entry first. Splitting at the final newline
// leaves an empty piece, which is removed. The exit code is not looked at, so a test that cares
// about it calls gorvina() itself.
QList<QByteArray> listLines(const AppProcess &app, const QStringList &options = {})
{
    QList<QByteArray> lines = gorvina(app, QStringList{u"history"_s, u"list"_s} + options).output.split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

// Puts bytes on the clipboard under the given target type. xclip stays behind in the background to
// serve the selection, so the process waited for here ends while the content remains available.
bool copyWithXclip(const QString &type, const QByteArray &bytes)
{
    QProcess copy;
    copy.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-t"_s, type});
    copy.write(bytes);
    // xclip reads its input to the end, so without this it would keep waiting and the five seconds
    // would run out.
    copy.closeWriteChannel();
    return copy.waitForFinished(5000) && copy.exitCode() == 0;
}

QByteArray clipboardText()
{
    QProcess paste;
    paste.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s});
    paste.waitForFinished(5000);
    return paste.readAllStandardOutput();
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The buffer writes straight into bytes, which therefore has to be declared first and outlive it.
QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Red on the left, blue for x from 20 to 39, so that a left-right flip or a swap of red and blue
// would show. The size, 40 by 30, is what the listing is expected to print.
QImage twoColourPicture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

// Returns once the start message has appeared, since a command sent earlier could find no copy to
// answer it. A failed start aborts the whole run, because returning from a helper would not stop
// the test that called it.
QProcess *startRunningCopy(AppProcess &app)
{
    QProcess *process = app.start();
    if (!AppProcess::waitForOutput(process, u"Gorvina 已启动。"_s))
        qFatal("gorvina did not start: %s", qPrintable(AppProcess::output(process)));
    return process;
}

// Waits for the process to be gone, so that the caller can read the files or start another copy
// without two running at once. QVERIFY leaves only this helper on failure; the test is still
// marked as failed.
void quit(QProcess *process)
{
    process->terminate();
    QVERIFY(process->waitForFinished(10000));
}

// A copy of this user from before the commands: it takes request lines and never answers anything else.
class OlderCopy : public QObject
{
public:
    explicit OlderCopy(const QString &path)
    {
        // The option applies to the socket that listen() creates, so it has to be set first.
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        m_server.listen(path);
        // Connections and bytes arrive through the event loop of the test itself. This object
        // hears nothing while the test blocks in a call such as waitForFinished(); the QTRY macros
        // keep the loop turning.
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QLocalSocket::readyRead, this,
                        [this, socket] { m_heard += socket->readAll(); });
        });
    }
    QByteArray heard() const { return m_heard; }

private:
    QLocalServer m_server;
    // What all connections have sent, joined in order of arrival and never cleared, so later
    // checks have to include the earlier lines.
    QByteArray m_heard;
};

} // namespace

// Drives the program as a terminal user would and judges it by exit code, output and files. Each
// test has an AppProcess of its own and so starts without a history, but the clipboard belongs to
// the display and is shared, which is why init() empties it before each test.
class TerminalCommandsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // init() already needs xclip, so the check comes once, before any test: a skip in
    // initTestCase() leaves out all of them.
    void initTestCase() { SKIP_UNLESS_INSTALLED(u"xclip"_s); }

    // What an earlier test left on the clipboard would be recorded when the next copy starts.
    void init() { QVERIFY(copyWithXclip(u"UTF8_STRING"_s, QByteArray())); }

    // A text, a picture and a list of files copied elsewhere, listed both ways and read back.
    void listAndGetEachKind()
    {
        AppProcess app(Binary);
        startRunningCopy(app);
        const QByteArray text = "a text\twith a tab\nand a second line, 中文";
        QVERIFY(copyWithXclip(u"UTF8_STRING"_s, text));
        // The running copy notices the clipboard in its own time, so the list is polled. Each
        // entry has to be recorded before the next copy replaces the clipboard, or it could be
        // missed.
        QTRY_COMPARE_WITH_TIMEOUT(listLines(app).size(), 1, 10000);
        const QImage picture = twoColourPicture();
        QVERIFY(copyWithXclip(u"image/png"_s, pngOf(picture)));
        QTRY_COMPARE_WITH_TIMEOUT(listLines(app).size(), 2, 10000);
        const QStringList paths{app.home() + u"/one file.txt"_s, app.home() + u"/two.txt"_s};
        // A URI list ends its lines with CR LF and holds encoded addresses: the space in the first
        // name travels as %20 and must come back as a space.
        QVERIFY(copyWithXclip(u"text/uri-list"_s, QUrl::fromLocalFile(paths[0]).toEncoded() + "\r\n" +
                                                      QUrl::fromLocalFile(paths[1]).toEncoded() + "\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(listLines(app).size(), 3, 10000);

        const QList<QByteArray> lines = listLines(app);
        // Real tabs separate index, kind and content. A tab or line break inside the content is
        // printed as a backslash and a letter, so an entry stays on one line; the same mark stands
        // between two paths.
        QCOMPARE(lines[0], (u"0\tfiles\t"_s + paths[0] + u"\\t"_s + paths[1]).toUtf8());
        QCOMPARE(lines[1], QByteArray("1\timage\t40x30 PNG"));
        QCOMPARE(lines[2], QByteArray("2\ttext\ta text\\twith a tab\\nand a second line, 中文"));
        QCOMPARE(listLines(app, {u"--limit"_s, u"1"_s}), lines.mid(0, 1));

        // With --json each line is a complete object, so the lines are parsed one by one and not
        // as an array.
        const QList<QByteArray> json = listLines(app, {u"--json"_s});
        QCOMPARE(json.size(), 3);
        QList<QJsonObject> records;
        for (const QByteArray &line : json) {
            QJsonParseError error;
            records << QJsonDocument::fromJson(line, &error).object();
            QCOMPARE(error.error, QJsonParseError::NoError);
        }
        QCOMPARE(records[0].value(u"kind"_s).toString(), u"files"_s);
        QCOMPARE(records[0].value(u"paths"_s).toVariant().toStringList(), paths);
        QCOMPARE(records[1].value(u"kind"_s).toString(), u"image"_s);
        QCOMPARE(records[1].value(u"width"_s).toInt(), 40);
        QCOMPARE(records[1].value(u"height"_s).toInt(), 30);
        QCOMPARE(records[2].value(u"text"_s).toString().toUtf8(), text);
        for (const QJsonObject &record : records) {
            QVERIFY(!record.value(u"id"_s).toString().isEmpty());
            QVERIFY(QDateTime::fromString(record.value(u"time"_s).toString(), Qt::ISODate).isValid());
        }

        // An index and an ID name the same entry, and get prints the exact text: no escaping, no
        // line break added at the end.
        QCOMPARE(gorvina(app, {u"history"_s, u"get"_s, u"2"_s}).output, text);
        const QString textId = records[2].value(u"id"_s).toString();
        QCOMPARE(gorvina(app, {u"history"_s, u"get"_s, textId}).output, text);
        QCOMPARE(gorvina(app, {u"history"_s, u"get"_s, u"0"_s}).output,
                 (paths[0] + u'\n' + paths[1] + u'\n').toUtf8());

        // A picture has no plain text to print, so get without --type is refused. The message
        // names the type to ask for, and nothing reaches the output.
        const CommandRun bare = gorvina(app, {u"history"_s, u"get"_s, u"1"_s});
        QCOMPARE(bare.exitCode, 2);
        QVERIFY2(bare.errorText().contains(u"image/png"_s), qPrintable(bare.errorText()));
        QVERIFY(bare.output.isEmpty());
        const CommandRun png = gorvina(app, {u"history"_s, u"get"_s, u"1"_s, u"--type"_s, u"image/png"_s});
        QCOMPARE(png.exitCode, 0);
        const QString id = records[1].value(u"id"_s).toString();
        // The output is the stored file byte for byte, found by the ID of the entry.
        QCOMPARE(png.output, readFile(app.historyFolder() + u"/images/"_s + id + u".png"_s));
        // QImage compares the format as well as the pixels, so the decoded picture is first
        // brought to the format of the original.
        QCOMPARE(QImage::fromData(png.output).convertToFormat(QImage::Format_RGB32), picture);

        // Three entries have the indexes 0 to 2, so 3 is the first one out of range.
        const CommandRun beyond = gorvina(app, {u"history"_s, u"get"_s, u"3"_s});
        QCOMPARE(beyond.exitCode, 2);
        QVERIFY2(beyond.errorText().contains(u"there is no entry 3"_s), qPrintable(beyond.errorText()));
    }

    // add takes standard input; copy puts an entry back on the clipboard and paste types it into the
    // window in front, as choosing it in the panel does.
    void addCopyAndPaste()
    {
        SKIP_UNLESS_INSTALLED(u"xdotool"_s);
        AppProcess app(Binary);
        startRunningCopy(app);
        QCOMPARE(gorvina(app, {u"history"_s, u"add"_s, u"-"_s}, "from standard input, 中文").exitCode, 0);
        QCOMPARE(gorvina(app, {u"history"_s, u"add"_s, u"an argument"_s}).exitCode, 0);
        QCOMPARE(listLines(app),
                 (QList<QByteArray>{"0\ttext\tan argument", "1\ttext\tfrom standard input, 中文"}));
        // Adding puts the text on the clipboard too, and this is already so when the command
        // returns: nothing is polled here.
        QCOMPARE(clipboardText(), QByteArray("an argument"));

        QCOMPARE(gorvina(app, {u"history"_s, u"copy"_s, u"1"_s}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), QByteArray("from standard input, 中文"), 5000);
        // Copying entry 1 moved it to the front, which pushes "an argument" from index 0 to 1, the
        // index pasted below.
        QCOMPARE(listLines(app).first(), QByteArray("0\ttext\tfrom standard input, 中文"));

        QProcess target;
        target.start(QString::fromUtf8(PASTE_TARGET));
        // The first output of the target shows that it is up. Its window must then also be the
        // active one, since paste goes to whichever window is in front.
        QVERIFY(target.waitForReadyRead(10000));
        QTRY_VERIFY_WITH_TIMEOUT(runText(u"xdotool"_s, {u"getactivewindow"_s, u"getwindowpid"_s}) ==
                                     QString::number(target.processId()),
                                 10000);
        QCOMPARE(gorvina(app, {u"history"_s, u"paste"_s, u"1"_s}).exitCode, 0);
        QByteArray typed;
        // The output can arrive in pieces, so each try adds to what was read before. Keeping it
        // also lets the check hold when the macro evaluates it again.
        QTRY_VERIFY_WITH_TIMEOUT((typed += target.readAllStandardOutput()).contains("text:an argument\n"),
                                 10000);
        target.kill();
        target.waitForFinished(5000);
    }

    void deleteAndClear()
    {
        AppProcess app(Binary);
        startRunningCopy(app);
        for (const QString &text : {u"first"_s, u"second"_s, u"third"_s})
            QCOMPARE(gorvina(app, {u"history"_s, u"add"_s, text}).exitCode, 0);
        // The newest entry is index 0, so after three adds index 1 is "second".
        QCOMPARE(gorvina(app, {u"history"_s, u"delete"_s, u"1"_s}).exitCode, 0);
        QCOMPARE(listLines(app), (QList<QByteArray>{"0\ttext\tthird", "1\ttext\tfirst"}));
        // Takes the ID of "first", now the second line, to delete it by ID where the step before
        // used an index.
        const QString id =
            QJsonDocument::fromJson(listLines(app, {u"--json"_s}).at(1)).object().value(u"id"_s).toString();
        QCOMPARE(gorvina(app, {u"history"_s, u"delete"_s, id}).exitCode, 0);
        QCOMPARE(listLines(app), QList<QByteArray>{"0\ttext\tthird"});

        // Without --yes nothing is deleted: the command is refused, names the missing option, and
        // the one entry is still listed.
        const CommandRun unconfirmed = gorvina(app, {u"history"_s, u"clear"_s});
        QCOMPARE(unconfirmed.exitCode, 2);
        QVERIFY2(unconfirmed.errorText().contains(u"--yes"_s), qPrintable(unconfirmed.errorText()));
        QCOMPARE(listLines(app).size(), 1);
        QCOMPARE(gorvina(app, {u"history"_s, u"clear"_s, u"--yes"_s}).exitCode, 0);
        QVERIFY(listLines(app).isEmpty());
        // Clearing leaves a history file holding an empty array, already written when the command
        // returns.
        QCOMPARE(readFile(app.historyFolder() + u"/history.json"_s).trimmed(), QByteArray("[]"));
    }

    // An added text is kept as a copy of it would be: the same text moves to the front, the history
    // keeps to its limit, a text beyond the longest kept is cut.
    void addFollowsTheRulesOfACopy()
    {
        AppProcess app(Binary);
        {
            // The inner block ends the QSettings object, which writes the file, before the copy
            // starts and reads it.
            QSettings settings(app.home() + u"/config/Gorvina/Gorvina.conf"_s, QSettings::IniFormat);
            settings.setValue(u"ClipboardHistoryLimit"_s, 2);
        }
        startRunningCopy(app);
        // With a limit of 2 the list goes one; two, one; one, two; three, one. Had the repeated
        // "one" not moved to the front, "two" would be left in its place.
        for (const QString &text : {u"one"_s, u"two"_s, u"one"_s, u"three"_s})
            QCOMPARE(gorvina(app, {u"history"_s, u"add"_s, text}).exitCode, 0);
        QCOMPARE(listLines(app), (QList<QByteArray>{"0\ttext\tthree", "1\ttext\tone"}));

        // With no text argument the text comes from standard input. Of 600000 characters 499999
        // are kept, and the command still succeeds.
        QCOMPARE(gorvina(app, {u"history"_s, u"add"_s}, QByteArray(600000, 'x')).exitCode, 0);
        QCOMPARE(gorvina(app, {u"history"_s, u"get"_s, u"0"_s}).output, QByteArray(499999, 'x'));
        // A text of nothing but white space is refused and not stored as an entry.
        const CommandRun blank = gorvina(app, {u"history"_s, u"add"_s, u" \n"_s});
        QCOMPARE(blank.exitCode, 2);
        QVERIFY2(blank.errorText().contains(u"no text to add"_s), qPrintable(blank.errorText()));
    }

    // The phrases answer the same commands.
    void phrases()
    {
        AppProcess app(Binary);
        startRunningCopy(app);
        QCOMPARE(gorvina(app, {u"history"_s, u"add"_s, u"--phrases"_s, u"a phrase"_s}).exitCode, 0);
        QCOMPARE(listLines(app, {u"--phrases"_s}), QList<QByteArray>{"0\ttext\ta phrase"});
        // Phrases are a list of their own: the added phrase does not show in the history, and both
        // lists count from 0.
        QVERIFY(listLines(app).isEmpty());
        QCOMPARE(gorvina(app, {u"history"_s, u"get"_s, u"--phrases"_s, u"0"_s}).output,
                 QByteArray("a phrase"));
        QCOMPARE(gorvina(app, {u"history"_s, u"delete"_s, u"--phrases"_s, u"0"_s}).exitCode, 0);
        QVERIFY(listLines(app, {u"--phrases"_s}).isEmpty());
    }

    // With no copy running, list and get read the files and change nothing; the commands that need
    // the clipboard say so.
    void withNoCopyRunning()
    {
        AppProcess app(Binary);
        QProcess *running = startRunningCopy(app);
        QCOMPARE(gorvina(app, {u"history"_s, u"add"_s, u"kept on disk"_s}).exitCode, 0);
        QCOMPARE(gorvina(app, {u"history"_s, u"add"_s, u"--phrases"_s, u"a phrase on disk"_s}).exitCode, 0);
        // From here on no copy is running, so what the commands print has to come from the files
        // it left.
        quit(running);
        // Compared again after the refused commands, to show that none of them wrote to the
        // history.
        const QByteArray before = readFile(app.historyFolder() + u"/history.json"_s);

        QCOMPARE(listLines(app), QList<QByteArray>{"0\ttext\tkept on disk"});
        QCOMPARE(listLines(app, {u"--phrases"_s}), QList<QByteArray>{"0\ttext\ta phrase on disk"});
        QCOMPARE(gorvina(app, {u"history"_s, u"get"_s, u"0"_s}).output, QByteArray("kept on disk"));
        // The range is checked without a copy as well: the history holds one entry, so 5 is
        // refused.
        QCOMPARE(gorvina(app, {u"history"_s, u"get"_s, u"5"_s}).exitCode, 2);
        const QList<QStringList> refused{{u"copy"_s, u"0"_s},
                                         {u"paste"_s, u"0"_s},
                                         {u"add"_s, u"new"_s},
                                         {u"delete"_s, u"0"_s},
                                         {u"clear"_s, u"--yes"_s}};
        for (const QStringList &command : refused) {
            const CommandRun run = gorvina(app, QStringList{u"history"_s} + command);
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.errorText().contains(u"Gorvina is not running"_s), qPrintable(run.errorText()));
        }
        // A screenshot to the clipboard would last no longer than this command.
        const CommandRun screenshot = gorvina(app, {u"screenshot"_s, u"--full"_s, u"--copy"_s});
        QCOMPARE(screenshot.exitCode, 2);
        QVERIFY(screenshot.output.isEmpty());
        QVERIFY2(screenshot.errorText().contains(u"Gorvina is not running"_s),
                 qPrintable(screenshot.errorText()));
        QCOMPARE(readFile(app.historyFolder() + u"/history.json"_s), before);

        // A history file that cannot be read is reported, and left as it is.
        QFile damaged(app.historyFolder() + u"/history.json"_s);
        // No copy is running that could write the file again, so the broken text stays until the
        // command reads it.
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("[{\"id\": ");
        damaged.close();
        const CommandRun unreadable = gorvina(app, {u"history"_s, u"list"_s});
        // A file that fails to read gives 1, unlike the 2 of a request that is refused.
        QCOMPARE(unreadable.exitCode, 1);
        QVERIFY2(unreadable.errorText().contains(u"cannot be read"_s), qPrintable(unreadable.errorText()));
        QCOMPARE(readFile(app.historyFolder() + u"/history.json"_s), QByteArray("[{\"id\": "));
        // The reading command must not set the damaged file aside under another name either.
        QCOMPARE(QDir(app.historyFolder()).entryList({u"*.corrupt-*"_s}, QDir::Files), QStringList());
    }

    // Before any copy has run there is no history to read, and asking makes no folder.
    void beforeAnyCopyRan()
    {
        AppProcess app(Binary);
        const CommandRun list = gorvina(app, {u"history"_s, u"list"_s});
        // A missing history counts as an empty one for list. For get, entry 0 does not exist, and
        // add needs a running copy, so both exit with 2.
        QCOMPARE(list.exitCode, 0);
        QVERIFY(list.output.isEmpty());
        QCOMPARE(gorvina(app, {u"history"_s, u"get"_s, u"0"_s}).exitCode, 2);
        QCOMPARE(gorvina(app, {u"history"_s, u"add"_s, u"text"_s}).exitCode, 2);
        QVERIFY(!QFileInfo::exists(app.historyFolder()));
    }

    // With the clipboard tool switched off, nothing reaches the clipboard or the history; reading does.
    void clipboardToolSwitchedOff()
    {
        AppProcess app(Binary);
        QProcess *running = startRunningCopy(app);
        // The entry is made while the tool is still on, so that there is something to read after
        // it is switched off.
        QCOMPARE(gorvina(app, {u"history"_s, u"add"_s, u"before"_s}).exitCode, 0);
        quit(running);
        {
            QSettings settings(app.home() + u"/config/Gorvina/Gorvina.conf"_s, QSettings::IniFormat);
            // Set between the two runs, so that the second copy starts with the tool off.
            settings.setValue(u"VozaVidudDisabled"_s, true);
        }
        startRunningCopy(app);
        for (const QStringList &command :
             QList<QStringList>{{u"copy"_s, u"0"_s}, {u"paste"_s, u"0"_s}, {u"add"_s, u"refused"_s}}) {
            const CommandRun run = gorvina(app, QStringList{u"history"_s} + command);
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.errorText().contains(u"clipboard tool is switched off"_s),
                     qPrintable(run.errorText()));
        }
        // The refused text was not recorded, and the earlier entry is still listed and read.
        QCOMPARE(listLines(app), QList<QByteArray>{"0\ttext\tbefore"});
        QCOMPARE(gorvina(app, {u"history"_s, u"get"_s, u"0"_s}).output, QByteArray("before"));
    }

    // Each row pairs arguments with a fragment the message must contain: the offending word in
    // quotes, or what is missing.
    void badArgumentsExitWithTwo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        QTest::newRow("no history command") << QStringList{u"history"_s} << u"needs a command"_s;
        QTest::newRow("unknown history command") << QStringList{u"history"_s, u"show"_s} << u"\"show\""_s;
        QTest::newRow("no entry") << QStringList{u"history"_s, u"get"_s} << u"needs an entry"_s;
        QTest::newRow("not an entry") << QStringList{u"history"_s, u"get"_s, u"last"_s} << u"\"last\""_s;
        // One entry is accepted, so the complaint is about the second, "2".
        QTest::newRow("two entries") << QStringList{u"history"_s, u"get"_s, u"1"_s, u"2"_s} << u"\"2\""_s;
        QTest::newRow("limit not a number")
            << QStringList{u"history"_s, u"list"_s, u"--limit"_s, u"ten"_s} << u"\"ten\""_s;
        // --json belongs to list; known options are still refused with a command that does not
        // take them.
        QTest::newRow("option of another command")
            << QStringList{u"history"_s, u"get"_s, u"0"_s, u"--json"_s} << u"\"--json\""_s;
        QTest::newRow("unknown option") << QStringList{u"history"_s, u"list"_s, u"--all"_s} << u"\"--all\""_s;
        QTest::newRow("screenshot of nothing") << QStringList{u"screenshot"_s} << u"--full"_s;
        QTest::newRow("screenshot to nowhere") << QStringList{u"screenshot"_s, u"--full"_s} << u"--output"_s;
    }

    // Refused before anything is asked of a copy or the files.
    void badArgumentsExitWithTwo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        AppProcess app(Binary);
        const CommandRun run = gorvina(app, arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.output.isEmpty());
        QVERIFY2(run.errorText().startsWith(u"gorvina: "_s) && run.errorText().contains(said),
                 qPrintable(run.errorText()));
        // The missing folder shows that a refused command leaves no trace on disk.
        QVERIFY(!QFileInfo::exists(app.historyFolder()));
    }

    // A copy from before the commands hears the version line, never answers, and the command says
    // so within the caller's patience; the launch's hand-off still reaches it.
    void anOlderCopyIsNamed()
    {
        AppProcess app(Binary);
        const QString folder = app.historyFolder();
        QVERIFY(QDir().mkpath(folder));
        QProcess holder;
        // The shell opens the lock file as descriptor 9, locks it and says so. The last exec turns
        // the shell itself into sleep, so the process that QProcess kills is the one holding the
        // lock. The second "sh" fills $0, which makes the path $1.
        holder.start(u"sh"_s, {u"-c"_s, u"exec 9>\"$1\" && flock -n 9 && echo locked && exec sleep 60"_s,
                               u"sh"_s, folder + u"/instance.lock"_s});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAllStandardOutput(), QByteArray("locked\n"));
        const QString socket = app.home() + u"/runtime/app.gorvina.Gorvina.show.older"_s;
        // Has to be listening before the channel file points a command to it.
        OlderCopy older(socket);
        QFile channel(folder + u"/instance.channel"_s);
        QVERIFY(channel.open(QIODevice::WriteOnly));
        // The channel file holds one line, the path of the socket on which the copy listens.
        channel.write(socket.toUtf8() + '\n');
        channel.close();

        // Run by hand and awaited with QTRY, because OlderCopy lives in this process and needs its
        // event loop to hear the command.
        QProcess command;
        command.setProcessEnvironment(app.environment());
        command.start(Binary, {u"history"_s, u"list"_s});
        QTRY_VERIFY_WITH_TIMEOUT(command.state() == QProcess::NotRunning, 20000);
        QCOMPARE(command.exitCode(), 2);
        const QString error = QString::fromUtf8(command.readAllStandardError());
        QVERIFY2(error.contains(u"older version"_s), qPrintable(error));
        // Only the version line was sent: the request itself is held back until the other side
        // answers.
        QCOMPARE(older.heard(), QByteArray("gorvina-command 1\n"));

        QProcess *launch = app.start({u"--settings"_s});
        QTRY_VERIFY_WITH_TIMEOUT(launch->state() == QProcess::NotRunning, 20000);
        QCOMPARE(launch->exitCode(), 0);
        // The launch adds its plain "settings" line to what was heard before, and has already
        // exited with 0 without waiting for an answer.
        QTRY_COMPARE(older.heard(), QByteArray("gorvina-command 1\nsettings\n"));
        holder.kill();
        holder.waitForFinished(5000);
    }

    // Another user who reaches the socket is cut off before a byte is read from it or written to it.
    void anotherUserCannotUseTheChannel()
    {
        if (::geteuid() != 0)
            QSKIP("only the super-user can run a caller as another user");
        // The caller runs as another user, so python3 is looked for only in system folders and not
        // along a PATH that user may be unable to enter.
        const QString python = QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s, u"/bin"_s});
        if (python.isEmpty())
            QSKIP("the system's python3 is missing");
        AppProcess app(Binary);
        startRunningCopy(app);
        QCOMPARE(gorvina(app, {u"history"_s, u"add"_s, u"private"_s}).exitCode, 0);
        const QString socket =
            QString::fromUtf8(readFile(app.historyFolder() + u"/instance.channel"_s)).trimmed();
        // The socket and the folders above it are opened up so that file permissions do not stop
        // the caller. What is left to turn it away is the running copy itself.
        QVERIFY(QFile::setPermissions(socket, QFileDevice::Permissions(0x7777)));
        QList<std::pair<QString, QFileDevice::Permissions>> opened;
        // Walks up from the folder of the socket to the root, keeping the permissions of each
        // folder before it adds the right to pass through. The path has to be absolute for the
        // loop to end.
        for (QString folder = QFileInfo(socket).path(); folder != u"/"_s; folder = QFileInfo(folder).path()) {
            opened.append({folder, QFile::permissions(folder)});
            QVERIFY(QFile::setPermissions(folder, opened.last().second | QFileDevice::ExeOther));
        }

        // A complete and valid request to clear the history, so that the entry would be gone at
        // the end if it were carried out.
        QCborMap request{{u"arguments"_s, QCborArray{u"history"_s, u"clear"_s, u"--yes"_s}},
                         {u"input"_s, QByteArray()}};
        const QByteArray payload = request.toCborValue().toCbor();
        // The request is preceded by its length as eight big-endian bytes: a payload of 40 bytes
        // begins with seven zero bytes and 0x28.
        QByteArray frame(8, '\0');
        qToBigEndian<quint64>(payload.size(), frame.data());
        // Connecting stands outside the try, so a caller that never reaches the socket prints no
        // count and the test fails. Once connected, a reset or a timeout ends in the except branch
        // and the count is still printed.
        const QString script = u"import socket, sys\n"
                               u"s = socket.socket(socket.AF_UNIX)\n"
                               u"s.connect(sys.argv[1]); s.settimeout(10)\n"
                               u"heard = b''\n"
                               u"try:\n"
                               u"    s.sendall(b'gorvina-command 1\\n' + bytes.fromhex(sys.argv[2]))\n"
                               u"    while True:\n"
                               u"        chunk = s.recv(4096)\n"
                               u"        if not chunk: break\n"
                               u"        heard += chunk\n"
                               u"except OSError:\n"
                               u"    pass\n"
                               u"print('heard', len(heard), flush=True)\n"_s;
        QProcess caller;
        // Drops the user, the group and the extra groups, so nothing of the super-user's is left
        // to the caller. The frame is passed as hex because an argument cannot hold its zero
        // bytes.
        caller.start(u"setpriv"_s,
                     {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, python, u"-c"_s, script,
                      socket, QString::fromLatin1(QByteArray(frame + payload).toHex())});
        QVERIFY(caller.waitForFinished(20000));
        QCOMPARE(caller.readAllStandardOutput(), QByteArray("heard 0\n"));
        // Our own commands accept the channel only in a folder that is ours alone again.
        for (const auto &[folder, permissions] : opened)
            QVERIFY(QFile::setPermissions(folder, permissions));
        // The entry is still there, so the request to clear was not carried out.
        QCOMPARE(listLines(app), QList<QByteArray>{"0\ttext\tprivate"});
    }
};

// A QCoreApplication has no clipboard of its own, which is why the tests reach it through xclip;
// QImage works without a window system.
QTEST_GUILESS_MAIN(TerminalCommandsTest)
#include "tst_terminalcommands.moc"
