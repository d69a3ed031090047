/*
 * Words the answers to a command line that starts nothing, and prints them. answerOnTerminal()
 * picks the text by the parsed outcome, which also settles the stream and the exit code. The other
 * functions just build strings; the version line has no words to translate, so it does without
 * localized().
 */
#include "CommandLineUsage.h"

#include "CommandLine.h"
#include "InfoDictionary.h"
#include "Language.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace gorvina {

QString commandLineUsage()
{
    // Both texts are written out by hand, not derived from the parsers, so a switch added to
    // CommandLine or TerminalCommand needs its line in each of them. The option spellings are the
    // same in both; the descriptions differ.
    return localized(u"Usage: gorvina [--show | --toggle | --screenshot | --tools | --settings]\n"
                     "Clipboard history, JSON and text tools and screenshots from the system tray.\n"
                     "While Gorvina runs, a launch hands its request to the running copy.\n"
                     "\n"
                     "  --show         open the clipboard panel (the default)\n"
                     "  --toggle       open the clipboard panel, or close it when open\n"
                     "  --screenshot   start a screenshot\n"
                     "  --tools        open or close the JSON and text tools window\n"
                     "  --settings     open the settings window\n"
                     "  -h, --help     show this text\n"
                     "  --version      show the version\n"
                     "\n"
                     "Commands for scripts (index 0 is the newest entry; see \"man gorvina\"):\n"
                     "  gorvina history list [--json] [--limit N] [--phrases]\n"
                     "  gorvina history get N|ID [--type MIME] [--phrases]\n"
                     "  gorvina history copy N|ID | paste N|ID [--phrases]\n"
                     "  gorvina history add [TEXT | -] [--phrases]\n"
                     "  gorvina history delete N|ID | clear --yes [--phrases]\n"
                     "  gorvina screenshot --full [--screen N] [--output FILE | -] [--copy]\n"
                     "  gorvina screenshot --list-screens\n"_s,
                     u"用法：gorvina [--show | --toggle | --screenshot | --tools | --settings]\n"
                     "在系统托盘里提供剪贴板历史、JSON 与文本工具和截图。\n"
                     "Gorvina 已在运行时，再次启动会把请求交给正在运行的那一个。\n"
                     "\n"
                     "  --show         打开剪贴板面板（默认）\n"
                     "  --toggle       打开剪贴板面板，已打开时关闭它\n"
                     "  --screenshot   开始截图\n"
                     "  --tools        打开或关闭 JSON 与文本工具窗口\n"
                     "  --settings     打开设置窗口\n"
                     "  -h, --help     显示这段说明\n"
                     "  --version      显示版本\n"
                     "\n"
                     "供脚本使用的命令（序号 0 为最新条目；详见“man gorvina”）：\n"
                     "  gorvina history list [--json] [--limit N] [--phrases]\n"
                     "  gorvina history get N|ID [--type MIME] [--phrases]\n"
                     "  gorvina history copy N|ID | paste N|ID [--phrases]\n"
                     "  gorvina history add [TEXT | -] [--phrases]\n"
                     "  gorvina history delete N|ID | clear --yes [--phrases]\n"
                     "  gorvina screenshot --full [--screen N] [--output FILE | -] [--copy]\n"
                     "  gorvina screenshot --list-screens\n"_s);
}

QString unknownArgumentMessage(const QString &argument)
{
    // arg() fills in the refusal alone, before the usage is appended, so a percent sign in the
    // usage could not be taken for a placeholder.
    return localized(u"gorvina: unknown argument \"%1\"\n"_s, u"gorvina：无法识别的参数“%1”\n"_s)
               .arg(argument) +
           commandLineUsage();
}

QString versionText(const InfoDictionary &info)
{
    // The three values go in with one arg() call: in a chain of calls, a "%2" inside the name
    // would be replaced by the version.
    return u"%1 %2 (%3)\n"_s.arg(info.name, info.shortVersion, info.build);
}

// Needs no application object: main() calls it for help and version before creating one, and for a
// refusal after.
int answerOnTerminal(const CommandLine &line, const InfoDictionary &info)
{
    const bool refused = line.outcome == CommandLine::Outcome::Refuse;
    const QString text = refused ? unknownArgumentMessage(line.unknownArgument)
                         : line.outcome == CommandLine::Outcome::ShowVersion ? versionText(info)
                                                                             : commandLineUsage();
    std::FILE *stream = refused ? stderr : stdout;
    // The converted bytes are a temporary that lives until this statement ends, so the pointer
    // must not be kept. fputs() adds no line feed; the texts bring their own.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return refused ? 2 : 0;
}

} // namespace gorvina
