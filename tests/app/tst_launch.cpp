/*
 * Runs the built program as separate processes and judges it from outside: by its output, exit
 * codes, windows and the files it leaves. AppProcess supplies the environment and folders, and
 * tests that need a different environment copy that one and start a QProcess of their own. Most
 * multi-process tests follow one pattern: wait for the start line of the first copy, launch
 * another, then look in the first copy's output for the request it was handed. That order matters,
 * because a launch before the start line would race for the history folder.
 */
#include "AppProcess.h"
#include "SkipUnless.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// If xwininfo cannot run the result is empty, which dockedInTray reads as not docked.
QString windowTree()
{
    QProcess p;
    p.start(u"xwininfo"_s, {u"-root"_s, u"-tree"_s});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Looks for our window below the tray's panel in the indented listing. With the panel at 5 spaces,
// a line at 8 belongs to it, and the next line at 5 or fewer ends the search in that panel.
bool dockedInTray()
{
    const QStringList lines = windowTree().split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(u"(\"panel\" \"trayer\")"_s))
            continue;
        // xwininfo indents each window's descendants further than the window itself.
        const auto indentation = [](const QString &line) {
            qsizetype n = 0;
            while (n < line.size() && line[n] == u' ')
                ++n;
            return n;
        };
        const qsizetype indent = indentation(lines[i]);
        for (qsizetype j = i + 1; j < lines.size() && indentation(lines[j]) > indent; ++j) {
            if (lines[j].contains(u"(\"gorvina\" \"Gorvina\")"_s))
                return true;
        }
    }
    return false;
}

// A file that cannot be opened gives the same empty result as an empty one, so callers test for
// content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A missing file, or one whose JSON does not parse, yields an empty list rather than a failure, so
// the function can be polled while the program is writing.
QStringList historyTexts(const AppProcess &app)
{
    QFile file(app.historyFolder() + u"/history.json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    for (const QJsonValue &record : QJsonDocument::fromJson(file.readAll()).array())
        texts << record[u"text"_s].toString();
    return texts;
}

// Python run as another user (the usual unprivileged "nobody", no account needed). The system's own
// interpreter: one installed in the super-user's home is out of that user's reach.
bool startAsOtherUser(QProcess &process, const QString &script, const QStringList &arguments)
{
    const QString python = QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s, u"/bin"_s});
    if (python.isEmpty() || QStandardPaths::findExecutable(u"setpriv"_s).isEmpty())
        return false;
    // Complaints from setpriv or Python land in the same stream as the script's output, so they
    // show up where the test reads.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The groups are cleared as well, otherwise the process would keep the super-user's
    // supplementary ones. Passing the script with -c avoids a file the other user would have to be
    // able to read. setpriv replaces itself with Python, so killing this process ends the script.
    process.start(u"setpriv"_s, QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s,
                                            python, u"-c"_s, script} +
                                    arguments);
    return process.waitForStarted(5000);
}

// xdotool prints one window id per match, so empty output means no visible window bears exactly
// this title. A hidden panel does not count.
bool panelIsVisible()
{
    QProcess p;
    p.start(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Gorvina Clipboard$"_s});
    p.waitForFinished();
    return !p.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

// The real program on a real X server: launch line, single instance, --show.
class LaunchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void launchLineAndSecondLaunch()
    {
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *first = app.start();
        QVERIFY2(AppProcess::waitForOutput(first, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(first)));
        // The whole line is compared, which pins the default shortcut, the availability of
        // automatic pasting and the history folder actually in use.
        const QString expected = u"Gorvina 已启动。快捷键 Ctrl+Alt+C。自动粘贴: 可用。历史目录: "_s +
                                 app.historyFolder() + u"\n"_s;
        QVERIFY2(AppProcess::output(first).contains(expected), qPrintable(AppProcess::output(first)));
        QVERIFY(QFileInfo(app.historyFolder() + u"/images"_s).isDir());

        // The second copy has to leave with success and without a start line; that its request
        // arrived can be seen only in the first copy's output.
        QProcess *second = app.start();
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY2(!AppProcess::output(second).contains(u"已启动"_s), qPrintable(AppProcess::output(second)));
        QVERIFY2(AppProcess::waitForOutput(first, u"opening the clipboard panel"_s),
                 qPrintable(AppProcess::output(first)));
        QCOMPARE(first->state(), QProcess::Running);

        // A logout's SIGTERM ends the program in order, like Quit.
        first->terminate();
        QVERIFY(first->waitForFinished(5000));
        // A process killed by the signal itself would report CrashExit, so a normal exit shows
        // that SIGTERM was handled.
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);
    }

    // With no other copy running, the program has to open the panel itself instead of handing the
    // request on.
    void showArgument()
    {
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *process = app.start({u"--show"_s});
        QVERIFY(AppProcess::waitForOutput(process, u"opening the clipboard panel"_s));
    }

    // Questions are answered on the terminal and an argument the program does not know is refused
    // with the usage; neither starts the program, and the questions need no display.
    void questionsAndUnknownArguments_data()
    {
        // An empty expected stream means that stream must stay empty. Otherwise standard output
        // has to contain the text, and standard error has to begin with it.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("display");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("standardOutput");
        QTest::addColumn<QString>("standardError");
        const QString english = u"en_US.UTF-8"_s;
        QTest::newRow("--help")
            << QStringList{u"--help"_s} << english << true << 0
            << u"Usage: gorvina [--show | --toggle | --screenshot | --tools | --settings]\n"_s << QString();
        QTest::newRow("-h in Chinese")
            << QStringList{u"-h"_s} << u"zh_CN.UTF-8"_s << true << 0 << u"用法：gorvina"_s << QString();
        QTest::newRow("--help without a display") << QStringList{u"--help"_s} << english << false << 0
                                                  << u"  --screenshot   start a screenshot\n"_s << QString();
        QTest::newRow("--version") << QStringList{u"--version"_s} << english << false << 0 << u"Gorvina "_s
                                   << QString();
        QTest::newRow("an unknown option") << QStringList{u"--bogus"_s} << english << true << 2 << QString()
                                           << u"gorvina: unknown argument \"--bogus\"\nUsage: gorvina"_s;
        // Qt takes -style and its value out, and --show is known, so the first argument left to
        // refuse is --screenshots. It is one letter longer than a real option, so a mere prefix
        // match would not pass.
        QTest::newRow("Qt's own options are no unknown arguments")
            << QStringList{u"-style"_s, u"Fusion"_s, u"--show"_s, u"--screenshots"_s} << english << true << 2
            << QString() << u"gorvina: unknown argument \"--screenshots\"\n"_s;
        QTest::newRow("an unknown option in Chinese")
            << QStringList{u"stray"_s} << u"zh_CN.UTF-8"_s << true << 2 << QString()
            << u"gorvina：无法识别的参数“stray”\n用法："_s;
    }

    void questionsAndUnknownArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, locale);
        QFETCH(bool, display);
        QFETCH(int, exitCode);
        QFETCH(QString, standardOutput);
        QFETCH(QString, standardError);
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcessEnvironment environment = app.environment();
        environment.insert(u"LANG"_s, locale);
        // LC_ALL overrides the other locale variables, so a value inherited from the machine
        // cannot change the language of the answer.
        environment.insert(u"LC_ALL"_s, locale);
        if (!display)
            environment.remove(u"DISPLAY"_s);
        // Started directly so that the locale and display can be changed and the two output
        // streams read apart.
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QString::fromUtf8(GORVINA_BINARY), arguments);
        QVERIFY(process.waitForFinished(30000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == exitCode, qPrintable(out + err));
        if (standardOutput.isEmpty())
            QVERIFY2(out.isEmpty(), qPrintable(out));
        else
            QVERIFY2(out.contains(standardOutput), qPrintable(out + err));
        if (standardError.isEmpty())
            QVERIFY2(err.isEmpty(), qPrintable(err));
        else
            QVERIFY2(err.startsWith(standardError), qPrintable(err));
        // The data folder must not exist afterwards: answering or refusing has to happen before
        // anything is created on disk.
        QVERIFY(!QFileInfo::exists(app.home() + u"/data/DidoZidad"_s));
    }

    // The icon docks in an XEmbed tray host, also one that appears after the program started (a
    // desktop panel restarting), and the clipboard shortcut reaches the program.
    void trayIconAndShortcut()
    {
        // trayer is an XEmbed tray host.
        SKIP_UNLESS_INSTALLED(u"trayer"_s);
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *process = app.start();
        QVERIFY2(AppProcess::waitForOutput(process, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(process)));

        // Started only after the program is up, so the icon has to notice a tray host that arrives
        // late.
        QProcess tray;
        // trayer logs freely; an unread pipe would fill and stall it.
        tray.setStandardOutputFile(QProcess::nullDevice());
        tray.setStandardErrorFile(QProcess::nullDevice());
        tray.start(u"trayer"_s,
                   {u"--edge"_s, u"top"_s, u"--widthtype"_s, u"pixel"_s, u"--width"_s, u"120"_s});
        QVERIFY(tray.waitForStarted());
        // The docked icon is a descendant of the tray's panel window, with our window class.
        QTRY_VERIFY_WITH_TIMEOUT(dockedInTray(), 10000);

        // The clipboard shortcut opens the panel, and pressed again closes it.
        QCOMPARE(QProcess::execute(u"xdotool"_s, {u"key"_s, u"ctrl+alt+c"_s}), 0);
        QVERIFY2(AppProcess::waitForOutput(process, u"opening the clipboard panel"_s),
                 qPrintable(AppProcess::output(process)));
        QTRY_VERIFY_WITH_TIMEOUT(panelIsVisible(), 10000);
        // The panel must be seen open before this press; sent too early, it could not be told from
        // the first one.
        QCOMPARE(QProcess::execute(u"xdotool"_s, {u"key"_s, u"ctrl+alt+c"_s}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!panelIsVisible(), 10000);
        tray.terminate();
        tray.waitForFinished();
    }

    // Many copies started at once: exactly one stays, every other one hands off and exits 0.
    void simultaneousLaunchesLeaveOneCopy()
    {
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QList<QProcess *> copies;
        // None of the starts is waited for, so the five launches overlap and compete for the same
        // folder.
        for (int i = 0; i < 5; ++i)
            copies << app.start();
        int running = 0;
        for (QProcess *p : copies) {
            // Copies that handed off end within the wait. The one that stays uses up its full 20
            // seconds and is counted as running, so the test takes at least that long.
            if (p->waitForFinished(20000))
                QCOMPARE(p->exitCode(), 0);
            else
                ++running;
        }
        QCOMPARE(running, 1);
    }

    // Copies of one history folder meet there whatever their runtime folder (another one, or none at
    // all): the later one hands off to the holder through the channel the holder named there, and
    // only the holder writes the history.
    void oneCopyPerHistoryFolder_data()
    {
        QTest::addColumn<bool>("ownRuntimeFolder");
        QTest::newRow("another runtime folder") << true;
        QTest::newRow("no runtime folder") << false;
    }
    void oneCopyPerHistoryFolder()
    {
        QFETCH(bool, ownRuntimeFolder);
        SKIP_UNLESS_INSTALLED(u"xclip"_s);
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *holder = app.start();
        QVERIFY2(AppProcess::waitForOutput(holder, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(holder)));

        QProcessEnvironment environment = app.environment();
        // Either way the second copy cannot find the first through a shared runtime folder; the
        // history folder is all they have in common.
        if (ownRuntimeFolder) {
            const QString runtime = app.home() + u"/other-runtime"_s;
            QVERIFY(QDir().mkpath(runtime));
            // Owner-only access is what the XDG specification demands of a runtime folder.
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        } else {
            environment.remove(u"XDG_RUNTIME_DIR"_s);
        }
        QProcess second;
        second.setProcessEnvironment(environment);
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QString::fromUtf8(GORVINA_BINARY));
        QVERIFY(second.waitForFinished(30000));
        const QString secondOutput = QString::fromUtf8(second.readAll());
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == 0, qPrintable(secondOutput));
        QVERIFY2(!secondOutput.contains(u"已启动"_s), qPrintable(secondOutput));
        QVERIFY2(AppProcess::waitForOutput(holder, u"opening the clipboard panel"_s),
                 qPrintable(AppProcess::output(holder)));
        QCOMPARE(holder->state(), QProcess::Running);

        QProcess copy;
        // xclip reads until its input closes, then leaves a background process behind to serve the
        // selection. The process started here therefore ends although the copied text stays
        // available.
        copy.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s});
        copy.write("copied after the second launch");
        copy.closeWriteChannel();
        QVERIFY(copy.waitForFinished(5000));
        // The file is written some time after the copy, so it is polled. The text appearing shows
        // that the first copy still records after the second launch.
        QTRY_VERIFY_WITH_TIMEOUT(historyTexts(app).contains(u"copied after the second launch"_s), 10000);
        QVERIFY2(AppProcess::output(holder).contains(u"history holds"_s),
                 qPrintable(AppProcess::output(holder)));
    }

    // Another local user who listens first on the name a predictable channel would have (an abstract
    // socket named for the user and the runtime folder) neither keeps Gorvina from starting nor hears
    // a later launch's request; nor does owning the runtime folder let that user in.
    void anotherUserCannotTakeTheLaunch_data()
    {
        QTest::addColumn<bool>("runtimeOfAnotherUser");
        QTest::newRow("our runtime folder") << false;
        QTest::newRow("a runtime folder of another user") << true;
    }
    void anotherUserCannotTakeTheLaunch()
    {
        QFETCH(bool, runtimeOfAnotherUser);
        // Both changing the owner of a folder and switching to another user id need super-user
        // rights.
        if (::geteuid() != 0)
            QSKIP("only the super-user can run a listener as another user");
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcessEnvironment environment = app.environment();
        if (runtimeOfAnotherUser) {
            const QString runtime = app.home() + u"/their-runtime"_s;
            QVERIFY(QDir().mkpath(runtime));
            // 65534 is the same id the listener runs under, so the runtime folder really belongs
            // to that user.
            QCOMPARE(::chown(QFile::encodeName(runtime).constData(), 65534, 65534), 0);
            environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        }
        // Read back from the final environment, because the name below depends on the path the
        // program will see.
        const QByteArray runtime = environment.value(u"XDG_RUNTIME_DIR"_s).toUtf8();
        // The user id is followed by the first 12 hex digits of the SHA-256 of the runtime path,
        // so each user and folder gives a different name.
        const QString predictableName =
            u"app.gorvina.Gorvina.show.%1.%2"_s.arg(::getuid())
                .arg(QString::fromLatin1(
                    QCryptographicHash::hash(runtime, QCryptographicHash::Sha256).toHex().left(12)));
        QProcess squatter;
        // The leading NUL puts the socket in Linux's abstract namespace, where no file permissions
        // apply. Output is flushed at once, since Python buffers it when writing to a pipe. A
        // connection that closes without sending still prints "heard", with empty bytes; one that
        // stays silent is dropped after two seconds so that the next can be accepted.
        const QString script = u"import socket, sys\n"
                               u"s = socket.socket(socket.AF_UNIX)\n"
                               u"s.bind('\\0' + sys.argv[1]); s.listen(16); print('ready', flush=True)\n"
                               u"while True:\n"
                               u"    c, _ = s.accept(); c.settimeout(2)\n"
                               u"    try:\n"
                               u"        print('heard', c.recv(4096), flush=True)\n"
                               u"    except OSError:\n"
                               u"        pass\n"
                               u"    c.close()\n"_s;
        if (!startAsOtherUser(squatter, script, {predictableName}))
            QSKIP("setpriv or the system's python3 is missing");
        // "ready" is printed after listen, so from here on the name is taken before Gorvina
        // starts.
        QTRY_VERIFY_WITH_TIMEOUT(squatter.canReadLine(), 10000);
        QCOMPARE(squatter.readLine(), QByteArray("ready\n"));

        QProcess first;
        first.setProcessEnvironment(environment);
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(QString::fromUtf8(GORVINA_BINARY));
        QVERIFY2(AppProcess::waitForOutput(&first, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(&first)));

        QProcess second;
        second.setProcessEnvironment(environment);
        second.setProcessChannelMode(QProcess::MergedChannels);
        // The tools request leaves its own line in the first copy's output, so it cannot be
        // mistaken for a plain launch opening the panel.
        second.start(QString::fromUtf8(GORVINA_BINARY), {u"--tools"_s});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(AppProcess::waitForOutput(&first, u"tools window requested from the command line"_s),
                 qPrintable(AppProcess::output(&first)));
        // The running copy names its channel in this file in the history's data folder. It must be
        // filled in, and must not point into the folder the other user owns.
        const QString published =
            QString::fromUtf8(readFile(app.home() + u"/data/DidoZidad/instance.channel"_s)).trimmed();
        QVERIFY2(!published.isEmpty() && !published.startsWith(app.home() + u"/their-runtime"_s),
                 qPrintable(published));

        first.terminate();
        QVERIFY(first.waitForFinished(5000));
        squatter.kill();
        squatter.waitForFinished(5000);
        // The ready line was consumed above, so this holds just what the listener printed during
        // both launches.
        const QByteArray heard = squatter.readAll();
        QVERIFY2(!heard.contains("heard"), heard.constData());
    }

    // A holder that cannot be reached (flock(1) here, which names no channel) is reported and the
    // folder is left alone; once the holder is gone, the next launch takes the folder over.
    void unreachableHolderIsReported()
    {
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        const QString folder = app.historyFolder();
        QVERIFY(QDir().mkpath(folder));
        QProcess holder;
        // The shell opens the lock file as descriptor 9 and locks it, then turns into sleep
        // through exec. The lock thus lives exactly as long as this one process; a child sleep
        // would keep it after the shell was killed. The second "sh" fills $0, which makes the path
        // $1.
        holder.start(u"sh"_s, {u"-c"_s, u"exec 9>\"$1\" && flock -n 9 && echo locked && exec sleep 60"_s,
                               u"sh"_s, folder + u"/instance.lock"_s});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAllStandardOutput(), QByteArray("locked\n"));

        QProcess *refused = app.start();
        // The 30 seconds allowed here stay below the holder's 60, so the lock is still held while
        // the launch decides.
        QVERIFY(refused->waitForFinished(30000));
        const QString output = AppProcess::output(refused);
        QCOMPARE(refused->exitStatus(), QProcess::NormalExit);
        QVERIFY2(refused->exitCode() != 0, qPrintable(output));
        QVERIFY2(output.contains(u"Gorvina is already running with the history folder "_s + folder),
                 qPrintable(output));
        QVERIFY(!output.contains(u"已启动"_s));
        // Neither the history nor the images folder may appear, which shows that the refused copy
        // stopped before touching the data.
        QVERIFY(!QFileInfo::exists(folder + u"/history.json"_s));
        QVERIFY(!QFileInfo::exists(folder + u"/images"_s));

        // The kernel drops the lock when the process ends. The lock file itself stays behind, so
        // the next launch must go by the lock and not by the file's existence.
        holder.kill();
        QVERIFY(holder.waitForFinished(5000));
        QProcess *next = app.start();
        QVERIFY2(AppProcess::waitForOutput(next, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(next)));
        QVERIFY(QFileInfo(folder + u"/images"_s).isDir());
    }
};

// The test process opens no display connection of its own; only the programs it starts do.
QTEST_GUILESS_MAIN(LaunchTest)
#include "tst_launch.moc"
