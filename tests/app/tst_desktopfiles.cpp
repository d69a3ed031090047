// The files that make Gorvina a desktop program: the menu entry, the software-centre metadata, the
// icon theme's icons, the manual pages and shell completion. They are checked with the desktop's own
// validators, as installed by `cmake --install` into a private prefix.
#include "DesktopEntry.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// One identifier serves as file name, icon name and metadata id, and the tests below compare these
// with each other through it.
const QString kAppId = u"app.gorvina.Gorvina"_s;
// The path is compiled in, so the tests find the source tree whatever folder they are started
// from.
const QString kSourceDir = QString::fromUtf8(GORVINA_SOURCE_DIR);

// A file of the source tree's data folder, named after the application: ".desktop", ".metainfo.xml".
QString dataFile(const QString &suffix)
{
    return kSourceDir + u"/data/"_s + kAppId + suffix;
}

// The default exit code of -1 can't be mistaken for success, since the callers compare with 0.
struct Finished
{
    int exitCode = -1;
    QString output; // standard output and error together
};

// Runs a program to its end and collects what it printed. A program that can't be started, crashes
// or takes longer than 120 seconds gives exit code -1 with the reason in output, so callers need
// only check the code and show the text. An empty working directory leaves the program in the
// test's own.
Finished run(const QString &program, const QStringList &arguments, const QString &workingDirectory = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(workingDirectory);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides the other locale variables. The tests search the output for English words
    // and decode it as UTF-8, so neither may depend on the user's settings.
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // waitForFinished also returns false when the program never started, for example because it
    // isn't installed. The exit status catches a crash, for which exitCode would mean nothing.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, u"%1 did not finish: %2"_s.arg(program, process.errorString())};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// The manual page as a reader sees it, one paragraph per line so no word is broken.
QString renderedManual(const QString &page)
{
    // HY=0 turns hyphenation off and LL=1000n makes lines long enough to hold a paragraph. The -P
    // options tell the terminal driver to leave out colour escapes and the overstriking used for
    // bold and underline, which would otherwise split the words the callers search for. Only the
    // text is returned, so a failed run shows up as missing words.
    return run(u"groff"_s,
               {u"-k"_s, u"-t"_s, u"-man"_s, u"-Tutf8"_s, u"-rHY=0"_s, u"-rLL=1000n"_s, u"-P-cbou"_s, page})
        .output;
}

struct Metadata
{
    QString id;
    QString launchable;
    QString icon;
    QString newestRelease;
    QStringList screenshotFiles;
};

// Picks elements by name at whatever depth they occur. The first release element is taken as the
// newest, so the file has to list its releases newest first. Image addresses are cut down to their
// file name, to be looked up in the local screenshots folder. A file that can't be opened gives
// empty fields, which then fail the comparisons of the caller.
Metadata readMetadata(const QString &path)
{
    Metadata metadata;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return metadata;
    QXmlStreamReader xml(&file);
    // atEnd also turns true on a parse error, so malformed XML ends the loop with what was read so
    // far.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == u"id")
            metadata.id = xml.readElementText();
        else if (name == u"launchable")
            metadata.launchable = xml.readElementText();
        else if (name == u"icon")
            metadata.icon = xml.readElementText();
        else if (name == u"release" && metadata.newestRelease.isEmpty())
            metadata.newestRelease = xml.attributes().value(u"version"_s).toString();
        else if (name == u"image")
            metadata.screenshotFiles << QUrl(xml.readElementText()).fileName();
    }
    return metadata;
}

} // namespace

// Installs the built program once into a temporary tree, which the tests then inspect with outside
// tools. They share only that tree and can run singly or in another order: a test that needs an
// unpacked manual page unpacks it itself.
class DesktopFilesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before the other tests and skips them if it fails, so they may rely on an
    // installed tree.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        const Finished install =
            run(QString::fromUtf8(CMAKE_COMMAND_PATH),
                {u"--install"_s, QString::fromUtf8(GORVINA_BUILD_DIR), u"--prefix"_s, prefix()});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    }

    void desktopEntryIsValid()
    {
        for (const QString &entry : QStringList{
                 dataFile(u".desktop"_s), prefix() + u"/share/applications/"_s + kAppId + u".desktop"_s}) {
            const Finished validation = run(u"desktop-file-validate"_s, {entry});
            QVERIFY2(validation.exitCode == 0, qPrintable(validation.output));
            // Hints are advice for newer versions of the format; errors and warnings are faults.
            QVERIFY2(!validation.output.contains(u"error"_s) && !validation.output.contains(u"warning"_s),
                     qPrintable(validation.output));
        }
        const DesktopEntryGroups groups = readDesktopEntry(dataFile(u".desktop"_s));
        QCOMPARE(groups.value(u"Desktop Entry"_s).value(u"Icon"_s), kAppId);
        // The source entry names the bare command, to be found through PATH. The installed copy
        // must hold an absolute path instead, which the next test checks.
        QCOMPARE(groups.value(u"Desktop Entry"_s).value(u"Exec"_s), u"gorvina"_s);
    }

    // KWin grants its restricted interfaces to the program whose installed entry declares them and
    // names it by the absolute path it runs from.
    void installedEntryDeclaresTheKWinInterfaces()
    {
        const QString installed = prefix() + u"/share/applications/"_s + kAppId + u".desktop"_s;
        const DesktopEntryGroups groups = readDesktopEntry(installed);
        const QString program = QDir(prefix()).absoluteFilePath(u"bin/gorvina"_s);
        QCOMPARE(groups.value(u"Desktop Entry"_s).value(u"Exec"_s), program);
        // The lists are compared in order, so rearranging the interfaces in the entry fails as
        // well.
        QCOMPARE(groups.value(u"Desktop Entry"_s).value(u"X-KDE-Wayland-Interfaces"_s).split(u','),
                 (QStringList{u"org_kde_kwin_fake_input"_s, u"org_kde_plasma_window_management"_s,
                              u"org_kde_plasma_shell"_s}));
        QCOMPARE(groups.value(u"Desktop Entry"_s).value(u"X-KDE-DBUS-Restricted-Interfaces"_s),
                 u"org.kde.KWin.ScreenShot2"_s);
        // The actions must start the same absolute path as the main entry. The space after it
        // demands an argument and keeps a longer program name, such as gorvina-tool, from
        // matching.
        const QMap<QString, QString> actions = desktopActionCommands(groups);
        for (auto it = actions.cbegin(); it != actions.cend(); ++it)
            QVERIFY2(it.value().startsWith(program + u" "_s), qPrintable(it.value()));
    }

    // The metadata on its own, then the installed tree, which also finds the entry it launches.
    void metadataIsValid()
    {
        // With --no-net the result doesn't depend on remote pages being reachable; --strict makes
        // lesser findings fail the run too.
        const Finished file = run(u"appstreamcli"_s, {u"validate"_s, u"--no-net"_s, u"--strict"_s,
                                                      u"--explain"_s, dataFile(u".metainfo.xml"_s)});
        QVERIFY2(file.exitCode == 0, qPrintable(file.output));
        // The validator is given the root above usr, not the prefix, because it looks for
        // usr/share beneath the folder it gets.
        const Finished tree = run(u"appstreamcli"_s, {u"validate-tree"_s, u"--no-net"_s, u"--strict"_s,
                                                      u"--explain"_s, m_root.path()});
        QVERIFY2(tree.exitCode == 0, qPrintable(tree.output));
        // Naming the metadata file in the report proves that it was found; a good exit code alone
        // would not show this.
        QVERIFY2(tree.output.contains(kAppId + u".metainfo.xml"_s), qPrintable(tree.output));
    }

    // Drift between the metadata and the program it describes: the version being built must be the
    // newest release, and every screenshot offered is a picture of docs/screenshots.
    void metadataMatchesTheProgram()
    {
        const Metadata metadata = readMetadata(dataFile(u".metainfo.xml"_s));
        QCOMPARE(metadata.id, kAppId);
        QCOMPARE(metadata.launchable, kAppId + u".desktop"_s);
        QCOMPARE(metadata.icon, kAppId);
        QCOMPARE(metadata.newestRelease, QString::fromUtf8(GORVINA_VERSION));
        // An empty list would let the loop below pass without checking a picture.
        QVERIFY(!metadata.screenshotFiles.isEmpty());
        for (const QString &file : metadata.screenshotFiles)
            QVERIFY2(QFile::exists(kSourceDir + u"/docs/screenshots/"_s + file), qPrintable(file));
    }

    void iconThemeHoldsEveryIcon()
    {
        const QString theme = prefix() + u"/share/icons/hicolor/"_s;
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            // arg replaces both occurrences of %1, so 16 gives "16x16/apps/".
            const QString path = theme + u"%1x%1/apps/"_s.arg(size) + kAppId + u".png"_s;
            const QImage icon(path);
            QVERIFY2(!icon.isNull(), qPrintable(path));
            // The theme picks a file by its folder, so the picture must really have the size that
            // the folder promises.
            QCOMPARE(icon.size(), QSize(size, size));
            // A transparent corner and an opaque centre, (8, 8) for size 16, rule out both a blank
            // picture and one with a filled background.
            QVERIFY2(icon.hasAlphaChannel() && qAlpha(icon.pixel(0, 0)) == 0, qPrintable(path));
            QVERIFY2(qAlpha(icon.pixel(size / 2, size / 2)) == 255, qPrintable(path));
        }
        QVERIFY(QFile::exists(theme + u"scalable/apps/"_s + kAppId + u".svg"_s));

        // Desktops recolour a symbolic icon by setting the fill of every shape, so an outline drawn
        // as a stroke would turn into a solid blob: the artwork must be made of filled shapes only.
        QFile symbolic(theme + u"symbolic/apps/"_s + kAppId + u"-symbolic.svg"_s);
        QVERIFY(symbolic.open(QIODevice::ReadOnly));
        const QByteArray svg = symbolic.readAll();
        QVERIFY(svg.contains("<path") || svg.contains("<rect"));
        // The bare word is searched for, so even stroke="none" or a stroke-width left over in the
        // artwork fails. The check for a path or rect above keeps an empty drawing from passing.
        QVERIFY2(!svg.contains("stroke"), svg.constData());
    }

    void manualPagesRenderCleanly_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("sections");
        const QStringList common{u"NAME"_s, u"SYNOPSIS"_s, u"DESCRIPTION"_s, u"EXIT STATUS"_s, u"EXAMPLES"_s};
        QTest::newRow("gorvina") << u"gorvina.1.gz"_s << (common + QStringList{u"OPTIONS"_s, u"FILES"_s});
        QTest::newRow("gorvina-tool") << u"gorvina-tool.1.gz"_s << (common + QStringList{u"OPTIONS"_s});
    }

    void manualPagesRenderCleanly()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, sections);
        const QString installed = prefix() + u"/share/man/man1/"_s + page;
        // Dropping the three characters of ".gz" gives the name of the unpacked page: gorvina.1.gz
        // becomes gorvina.1. It is written beside the prefix, not into the installed tree.
        const QString plain = m_root.filePath(page.chopped(3));
        // The shell receives the two paths as $0 and $1 rather than inside the script text, so
        // special characters in them need no escaping.
        const Finished unpacked = run(u"sh"_s, {u"-c"_s, u"gzip -dc \"$0\" > \"$1\""_s, installed, plain});
        QVERIFY2(unpacked.exitCode == 0, qPrintable(unpacked.output));
        // -ww turns on all warnings and -z suppresses the formatted page, so whatever is printed
        // is a complaint. groff can warn and still exit with 0, which is why the output must be
        // empty as well.
        const Finished lint = run(u"groff"_s, {u"-k"_s, u"-t"_s, u"-man"_s, u"-ww"_s, u"-z"_s, plain});
        QVERIFY2(lint.exitCode == 0 && lint.output.isEmpty(), qPrintable(lint.output));
        const QString text = renderedManual(plain);
        // A heading stands alone and unindented on its line, so a mention of the word in running
        // text doesn't count.
        for (const QString &section : sections)
            QVERIFY2(text.contains(u'\n' + section + u'\n'),
                     qPrintable(section + u" missing in:\n"_s + text));
    }

    // The manual pages document what the programs really accept: every command and option of
    // gorvina-tool's own usage text, and every switch the menu entry's actions run.
    void manualPagesCoverTheCommandLine()
    {
        const Finished usage = run(QString::fromUtf8(GORVINA_TOOL_BINARY), {u"--help"_s});
        QCOMPARE(usage.exitCode, 0);
        QStringList words;
        // Captures the command and then, as little as possible, the text up to the three spaces
        // before the description. A line like "  gorvina-tool format --compact FILE   text" yields
        // "format" and " --compact FILE", from which the second pattern takes "--compact". Lines
        // of another shape are skipped.
        static const QRegularExpression usageLine(u"^  gorvina-tool (\\S+)(.*?)   "_s);
        static const QRegularExpression option(u"--[a-z-]+"_s);
        for (const QString &line : usage.output.split(u'\n')) {
            const QRegularExpressionMatch match = usageLine.match(line);
            if (!match.hasMatch())
                continue;
            words << match.captured(1);
            for (auto it = option.globalMatch(match.captured(2)); it.hasNext();)
                words << it.next().captured();
        }
        // If the layout of the usage text changes, the pattern may match nothing and the loop over
        // the words would pass unnoticed. This minimum turns that into a failure.
        QVERIFY2(words.size() >= 5, qPrintable(usage.output));

        const QString tool = m_root.filePath(u"gorvina-tool.1"_s);
        QVERIFY(run(u"sh"_s, {u"-c"_s, u"gzip -dc \"$0\" > \"$1\""_s,
                              prefix() + u"/share/man/man1/gorvina-tool.1.gz"_s, tool})
                    .exitCode == 0);
        const QString toolManual = renderedManual(tool);
        for (const QString &word : std::as_const(words)) {
            // A term of the COMMANDS or OPTIONS list, alone or among its other spellings.
            const QRegularExpression term(u"\n {7}(\\S+, )*"_s + QRegularExpression::escape(word) +
                                          u"[ ,\n]"_s);
            // The pattern wants the seven spaces man indents a term with, then any number of other
            // spellings, each ended by a comma. The character after the word must be a space, a
            // comma or a line end, so a longer option that merely begins with the word doesn't
            // satisfy it.
            QVERIFY2(toolManual.contains(term), qPrintable(word));
        }

        const QString app = m_root.filePath(u"gorvina.1"_s);
        const Finished appUsage = run(QString::fromUtf8(GORVINA_BINARY), {u"--help"_s});
        QCOMPARE(appUsage.exitCode, 0);
        QStringList appOptions;
        // Takes the whole list of spellings before the description. "  -h, --help   text" captures
        // "-h, --help", which is split into two words, and each must then be found in the manual.
        static const QRegularExpression optionLine(u"^  (-\\S+(, -\\S+)*)   "_s);
        for (const QString &line : appUsage.output.split(u'\n')) {
            if (const QRegularExpressionMatch match = optionLine.match(line); match.hasMatch())
                appOptions << match.captured(1).split(u", "_s);
        }
        QVERIFY2(appOptions.size() >= 7, qPrintable(appUsage.output));
        QVERIFY(run(u"sh"_s, {u"-c"_s, u"gzip -dc \"$0\" > \"$1\""_s,
                              prefix() + u"/share/man/man1/gorvina.1.gz"_s, app})
                    .exitCode == 0);
        const QString appManual = renderedManual(app);
        // These come from the source entry, whose commands begin with the bare program name, so
        // cutting at the first space leaves just the switch.
        const QMap<QString, QString> actions =
            desktopActionCommands(readDesktopEntry(dataFile(u".desktop"_s)));
        // The exact count guards the loop below against an empty map. Adding an action to the menu
        // entry means changing this number and documenting its switch.
        QCOMPARE(actions.size(), 4);
        for (const QString &word : std::as_const(appOptions)) {
            const QRegularExpression term(u"\n {7}(\\S+, )*"_s + QRegularExpression::escape(word) +
                                          u"[ ,\n]"_s);
            QVERIFY2(appManual.contains(term), qPrintable(word));
        }
        for (const QString &command : actions) {
            // Everything after the first space is kept: "gorvina --show" becomes "--show". The
            // manual must have it as a term alone on its line, without other spellings beside it.
            const QString option = command.section(u' ', 1);
            QVERIFY2(appManual.contains(u"\n       "_s + option + u'\n'), qPrintable(option));
        }
    }

    void shellCompletion_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");
        const QString tool = u"gorvina-tool"_s;
        const QStringList commands{u"clean"_s,  u"compare-json"_s, u"compare-text"_s,
                                   u"format"_s, u"help"_s,         u"ocr"_s};
        // Both shells get the same lines to complete, and except for the first row they must offer
        // the same words. A trailing space in a line means that the last word is finished and an
        // empty one is being completed.
        for (const QString &shell : {u"bash"_s, u"fish"_s}) {
            const QByteArray name = shell.toUtf8();
            // With nothing typed yet, bash offers --help beside the commands, while fish keeps
            // options back until a dash is typed.
            QTest::addRow("%s commands", name.constData())
                << shell << tool << u"gorvina-tool "_s
                << (shell == u"bash" ? commands + QStringList{u"--help"_s} : commands);
            QTest::addRow("%s prefix", name.constData()) << shell << tool << u"gorvina-tool compare-"_s
                                                         << QStringList{u"compare-json"_s, u"compare-text"_s};
            QTest::addRow("%s format option", name.constData())
                << shell << tool << u"gorvina-tool format --"_s << QStringList{u"--compact"_s};
            QTest::addRow("%s clean option", name.constData())
                << shell << tool << u"gorvina-tool clean --m"_s << QStringList{u"--mode"_s};
            QTest::addRow("%s modes", name.constData())
                << shell << tool << u"gorvina-tool clean --mode "_s << QStringList{u"0"_s, u"1"_s, u"2"_s};
            QTest::addRow("%s ocr option", name.constData())
                << shell << tool << u"gorvina-tool ocr --"_s << QStringList{u"--json"_s};
            // Inputs are files; "input.json" is the one file of the working folder.
            QTest::addRow("%s input file", name.constData())
                << shell << tool << u"gorvina-tool compare-json inp"_s << QStringList{u"input.json"_s};
            // A single dash must bring up the short option as well as the long ones.
            const QStringList switches{u"--help"_s,   u"--screenshot"_s, u"--settings"_s, u"--show"_s,
                                       u"--toggle"_s, u"--tools"_s,      u"--version"_s,  u"-h"_s};
            QTest::addRow("%s gorvina options", name.constData())
                << shell << u"gorvina"_s << u"gorvina -"_s << switches;
            QTest::addRow("%s gorvina prefix", name.constData())
                << shell << u"gorvina"_s << u"gorvina --s"_s
                << QStringList{u"--screenshot"_s, u"--settings"_s, u"--show"_s};
            // gorvina takes no file.
            QTest::addRow("%s gorvina no file", name.constData())
                << shell << u"gorvina"_s << u"gorvina inp"_s << QStringList{};
            QTest::addRow("%s gorvina commands", name.constData())
                << shell << u"gorvina"_s << u"gorvina h"_s << QStringList{u"history"_s};
            QTest::addRow("%s history commands", name.constData())
                << shell << u"gorvina"_s << u"gorvina history "_s
                << QStringList{u"add"_s, u"clear"_s, u"copy"_s, u"delete"_s, u"get"_s, u"list"_s, u"paste"_s};
            QTest::addRow("%s history list options", name.constData())
                << shell << u"gorvina"_s << u"gorvina history list --"_s
                << QStringList{u"--json"_s, u"--limit"_s, u"--phrases"_s};
            QTest::addRow("%s history types", name.constData())
                << shell << u"gorvina"_s << u"gorvina history get 0 --type image/"_s
                << QStringList{u"image/png"_s};
            QTest::addRow("%s screenshot options", name.constData())
                << shell << u"gorvina"_s << u"gorvina screenshot --"_s
                << QStringList{u"--copy"_s, u"--full"_s, u"--list-screens"_s, u"--output"_s, u"--screen"_s};
            // The screenshot's --output is a file.
            QTest::addRow("%s screenshot output file", name.constData())
                << shell << u"gorvina"_s << u"gorvina screenshot --full --output inp"_s
                << QStringList{u"input.json"_s};
        }
    }

    void shellCompletion()
    {
        QFETCH(QString, shell);
        QFETCH(QString, program);
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        // Both lists are sorted before they are compared, so the order of the offers is free, but
        // a missing, extra or repeated one fails.
        expected.sort();
        // A fresh folder per row becomes the shell's working directory. Its one file makes
        // file-name completion predictable, and only its name matters, so it stays empty.
        QTemporaryDir folder;
        QFile input(folder.filePath(u"input.json"_s));
        QVERIFY(input.open(QIODevice::WriteOnly));
        input.close();

        const QString completions = prefix() + u"/share"_s;
        Finished result;
        // Bash has no command that completes a given line, so the script fills in the variables
        // readline would set and calls the completion function itself. "gorvina-tool compare-"
        // gives two words and COMP_CWORD 1. For "gorvina-tool " read drops the trailing blank, so
        // an empty word is appended and the index is again 1.
        if (shell == u"bash") {
            // Readline's own file-name completion stands behind an empty answer (complete -o default);
            // compgen plays that part here.
            const QString script = uR"(source "$0"
read -ra COMP_WORDS <<<"$1"; [[ $1 == *' ' ]] && COMP_WORDS+=('')
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
"$2"
[[ $3 == -o\ default ]] && ! ((${#COMPREPLY[@]})) && COMPREPLY=($(compgen -f -- "${COMP_WORDS[COMP_CWORD]}"))
printf '%s\n' "${COMPREPLY[@]}")"_s;
            const QString file = completions + u"/bash-completion/completions/"_s + program;
            QFile source(file);
            QVERIFY(source.open(QIODevice::ReadOnly));
            // The file's own complete line says whether readline falls back to file names.
            const QString fallback =
                QString::fromUtf8(source.readAll()).contains(u"-o default"_s) ? u"-o default"_s : QString();
            // The completion file has to define its function under this name: for gorvina-tool it
            // is _gorvina_tool, with the dash replaced.
            QString function = u'_' + program;
            function.replace(u'-', u'_');
            // The arguments after the script become $0 to $3: the completion file, the line, the
            // function to call and the fallback, which is empty if the file doesn't ask for file
            // names.
            result = run(u"bash"_s, {u"-c"_s, script, file, line, function, fallback}, folder.path());
        } else {
            // fish can complete a line by itself with complete -C. --no-config keeps the user's
            // own configuration, and the completions it might define, out of the answer.
            result = run(u"fish"_s,
                         {u"--no-config"_s, u"-c"_s, u"source $argv[1]; complete -C $argv[2]"_s,
                          completions + u"/fish/vendor_completions.d/"_s + program + u".fish"_s, line},
                         folder.path());
        }
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        QStringList offered;
        // For an empty answer the bash script still prints one newline, which skipping empty parts
        // removes. fish puts a tab and a description after a candidate; the part before the tab is
        // kept, and a bash candidate without a tab passes whole.
        for (const QString &candidate : result.output.split(u'\n', Qt::SkipEmptyParts))
            offered << candidate.section(u'\t', 0, 0);
        offered.sort();
        QCOMPARE(offered, expected);
    }

    void zshCompletionLoads_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("gorvina-tool") << u"gorvina-tool"_s;
        QTest::newRow("gorvina") << u"gorvina"_s;
    }

    void zshCompletionLoads()
    {
        QFETCH(QString, program);
        const QString file = prefix() + u"/share/zsh/vendor-completions/_"_s + program;
        // With -n zsh only parses the file, so a syntax error is reported apart from a failure to
        // load.
        const Finished syntax = run(u"zsh"_s, {u"-n"_s, file});
        QVERIFY2(syntax.exitCode == 0, qPrintable(syntax.output));
        // Starts zsh without the user's startup files, puts the folder of the completion file
        // first in fpath and lets compinit scan it. -u accepts the folders without asking about
        // their ownership, and -D writes no dump file into the home folder. _comps then maps the
        // program to the function registered for it.
        const Finished loaded = run(u"zsh"_s, {u"-fc"_s,
                                               u"fpath=(${0:h} $fpath); autoload -Uz compinit; "
                                               u"compinit -u -D; print -r -- $_comps[$1]"_s,
                                               file, program});
        // The function is named after its file, so the dash stays: gorvina-tool must give
        // _gorvina-tool, unlike in bash. If nothing was registered the output is blank and the
        // comparison fails.
        QCOMPARE(loaded.output.trimmed(), u'_' + program);
    }

private:
    // The usr level is needed by the tree validation, which is pointed at the folder above it.
    QString prefix() const { return m_root.filePath(u"usr"_s); }

    // Removes itself with its contents when the test object is destroyed, so the installed tree
    // lasts for the whole run and no longer.
    QTemporaryDir m_root;
};

// No display is needed, as QImage can load pictures without a GUI application.
QTEST_GUILESS_MAIN(DesktopFilesTest)
#include "tst_desktopfiles.moc"
