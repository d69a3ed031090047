/*
 * Runs one terminal command from its arguments to its exit code. The arguments are parsed,
 * standard input is read if the command wants it, and then the history folder's lock decides who
 * does the work: if the lock can be taken, no copy is running and the command is done here from
 * the files; otherwise it is sent to the channel the holder has published. Either way the answer
 * is a reply with output, error text and exit code, and a screenshot's picture is moved to its
 * file before the rest is printed.
 */
#include "TerminalClient.h"

#include "CommandReply.h"
#include "HistoryFolderLock.h"
#include "HistoryOutput.h"
#include "LaunchHandOff.h"
#include "ScreenshotReply.h"
#include "SingleInstance.h"
#include "StoredHistory.h"
#include "TerminalCommand.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QThread>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// The pause between two tries at the lock and the holder's channel, in milliseconds.
constexpr unsigned long kHolderRetryMs = 100;
// What a command may read from standard input: the rest of a payload is the command's own.
constexpr qint64 kLongestInput = ChannelMessage::LargestPayload - 1024 * 1024;

// Writes by length and not as a C string, since a PNG contains zero bytes.
void write(std::FILE *stream, const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// Everything on standard input, or nothing when it is longer than the limit. Input that cannot be
// opened counts as empty.
std::optional<QByteArray> standardInput()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return QByteArray();
    // A pipe hands its bytes over in pieces; only the end of the input ends the reading.
    QByteArray bytes;
    for (;;) {
        // One byte more than the limit may be read. That extra byte tells input of exactly the
        // limit, which is accepted, from longer input, and it keeps the buffer bounded however
        // much a pipe delivers. The size asked for is at least 1, so an empty piece does not come
        // from asking for nothing.
        const QByteArray piece = in.read(kLongestInput + 1 - bytes.size());
        if (piece.isEmpty())
            return bytes;
        bytes += piece;
        if (bytes.size() > kLongestInput)
            return std::nullopt;
    }
}

ChannelReply notRunning()
{
    return CommandReply::refusal(
        u"Gorvina is not running; this command needs the running copy, which owns the clipboard. Start "
        u"it with \"gorvina\" first."_s,
        u"Gorvina 没有运行；这个命令需要正在运行的 Gorvina（剪贴板归它所有）。请先用“gorvina”启动它。"_s);
}

// Turns what happened on the channel into a reply to print. The running copy's own reply passes
// through unchanged, with its exit code.
ChannelReply answerOf(const LaunchChannel::CommandAnswer &answer, const QString &address)
{
    using Outcome = LaunchChannel::CommandAnswer::Outcome;
    switch (answer.outcome) {
    case Outcome::Answered:
        return answer.reply;
    case Outcome::OlderCopy:
        return CommandReply::refusal(
            u"the running Gorvina did not take the command within 2 seconds: it is an older version that "
            u"takes no commands (quit it and start this one), or it is still starting (try again)"_s,
            u"正在运行的 Gorvina 在 2 秒内没有接受命令：它是不接受命令的旧版本（请退出它并启动这个版本），"
            u"或者仍在启动中（请重试）"_s);
    case Outcome::ListenerOfAnotherUser:
        return CommandReply::failure(
            u"the program listening at %1 runs as another user, so nothing was sent to it"_s.arg(address),
            u"在 %1 监听的程序属于另一个用户，因此没有向它发送任何内容"_s.arg(address));
    case Outcome::Interrupted:
    // exchange() tries again on this outcome and does not pass it on; it is named here so that the
    // switch covers it.
    case Outcome::NobodyListens:
        break;
    }
    return CommandReply::failure(u"the running Gorvina broke the exchange off"_s,
                                 u"正在运行的 Gorvina 中断了这次交换"_s);
}

// The screenshot's picture goes where --output says; the reply carries it.
ChannelReply delivered(const TerminalCommand &command, ChannelReply reply)
{
    const auto *screenshot = std::get_if<ScreenshotCommand>(&command.what);
    // With "-" the picture stays in the reply, and run() prints it to standard output.
    if (!screenshot || screenshot->listScreens || reply.exitCode != 0 || screenshot->output == u"-")
        return reply;
    // Taken out of the reply before anything else, so the picture does not also reach the terminal
    // when it goes to a file or, with no output given, to the clipboard alone.
    const QByteArray png = std::exchange(reply.output, {});
    if (screenshot->output.isEmpty())
        return reply;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an existing file as it was. The file is opened in this process, so a relative path
    // starts from the terminal's directory even when the running copy took the picture.
    QSaveFile file(screenshot->output);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
        return CommandReply::failure(u"cannot write %1: %2"_s.arg(screenshot->output, file.errorString()),
                                     u"无法写入 %1：%2"_s.arg(screenshot->output, file.errorString()));
    return reply;
}

} // namespace

TerminalClient::TerminalClient(const QString &historyFolder, const QString &channelPrefix,
                               std::function<bool()> screenshotToolEnabled)
    : m_historyFolder(historyFolder), m_channelPrefix(channelPrefix),
      m_screenshotToolEnabled(std::move(screenshotToolEnabled))
{
}

// The exit code is 2 for arguments that do not parse or input that is too long, and otherwise the
// reply's own.
int TerminalClient::run(const QStringList &arguments)
{
    const std::variant<TerminalCommand, QString> parsed = TerminalCommand::parse(arguments);
    if (const auto *refused = std::get_if<QString>(&parsed)) {
        write(stderr, refused->toUtf8());
        return 2;
    }
    const TerminalCommand &command = std::get<TerminalCommand>(parsed);
    ChannelCommand request{arguments, {}};
    // Read before the lock is tried, so waiting for someone to type or for a slow pipe does not
    // hold the history folder. Other commands leave standard input alone and cannot hang on it.
    if (command.readsStandardInput()) {
        const std::optional<QByteArray> input = standardInput();
        if (!input) {
            const ChannelReply refused =
                CommandReply::refusal(u"standard input holds more than %1 bytes"_s.arg(kLongestInput),
                                      u"标准输入超过 %1 字节"_s.arg(kLongestInput));
            write(stderr, refused.error);
            return refused.exitCode;
        }
        request.input = *input;
    }
    const ChannelReply reply = delivered(command, exchange(command, request));
    write(stdout, reply.output);
    write(stderr, reply.error);
    return reply.exitCode;
}

// exchange() calls this while it holds the folder's lock, or when the folder does not exist, in
// which case list prints nothing.
ChannelReply TerminalClient::withoutCopy(const TerminalCommand &command) const
{
    // Screenshots come before the general check so that one with --copy gets its own message,
    // which suggests --output.
    if (const auto *screenshot = std::get_if<ScreenshotCommand>(&command.what))
        return screenshotHere(*screenshot);
    if (command.needsRunningCopy())
        return notRunning();
    // Past the two checks above, what remains is a list or a get.
    const HistoryCommand &history = std::get<HistoryCommand>(command.what);
    const std::variant<QList<ClipItem>, ChannelReply> entries =
        StoredHistory::read(m_historyFolder, history.phrases);
    if (const auto *failed = std::get_if<ChannelReply>(&entries))
        return *failed;
    const auto &list = std::get<QList<ClipItem>>(entries);
    return history.action == HistoryCommand::Action::List
               ? HistoryOutput::list(list, history)
               : HistoryOutput::get(list, history, StoredHistory::imagesFolder(m_historyFolder));
}

// The screens are read over a display connection of this process's own, opened only now.
ChannelReply TerminalClient::screenshotHere(const ScreenshotCommand &command) const
{
    if (command.copy)
        return CommandReply::refusal(
            u"Gorvina is not running; a screenshot stays on the clipboard only while the running copy keeps "
            u"it there. Start it with \"gorvina\" first, or use --output."_s,
            u"Gorvina 没有运行；截图只有在正在运行的 Gorvina 保存时才会留在剪贴板上。请先用“gorvina”启动它，"
            u"或改用 --output。"_s);
    // Asked before the application object is made, so a switched-off tool gives its refusal even
    // where no display can be opened. It covers --list-screens as well.
    if (!m_screenshotToolEnabled())
        return screenshotSwitchedOff();
    // Qt keeps referring to argc and argv for as long as the application lives, so they are
    // declared before it and destroyed after it.
    int argc = 1;
    char program[] = "gorvina";
    char *argv[] = {program, nullptr};
    const QGuiApplication application(argc, argv);
    return screenshotReply(command);
}

// Finds out who answers. Each round tries the lock first and the holder's channel second, so a
// copy that quits while this waits is noticed in the next round, and the files are read instead.
ChannelReply TerminalClient::exchange(const TerminalCommand &command, const ChannelCommand &request) const
{
    // No folder, no copy and no history: nothing is made for the question.
    if (!QFileInfo::exists(m_historyFolder))
        return withoutCopy(command);
    HistoryFolderLock lock(m_historyFolder);
    SingleInstance channel(m_channelPrefix);
    const QDeadlineTimer deadline(LaunchHandOff::HolderPatience);
    for (;;) {
        switch (lock.acquire()) {
        case HistoryFolderLock::State::Held:
            // Holding the lock keeps a copy from starting to write while the files are read.
            return withoutCopy(command);
        case HistoryFolderLock::State::Failed:
            return CommandReply::failure(lock.errorString(), lock.errorString());
        case HistoryFolderLock::State::Unclaimed:
        case HistoryFolderLock::State::HeldElsewhere:
            break;
        }
        const QString holder = lock.publishedChannel();
        // Nothing is sent unless the file name, without its directories, begins with the expected
        // prefix. An empty or foreign name counts as no channel yet and is tried again.
        if (QFileInfo(holder).fileName().startsWith(m_channelPrefix)) {
            const LaunchChannel::CommandAnswer answer = channel.sendCommand(holder, request);
            // Trying again is limited to the case where nobody listened. After any other outcome
            // the command may have arrived, and sending a delete or paste twice could carry it out
            // twice.
            if (answer.outcome != LaunchChannel::CommandAnswer::Outcome::NobodyListens)
                return answerOf(answer, holder);
        }
        // Tested after the try, so the holder is asked at least once however short the patience
        // is.
        if (deadline.hasExpired())
            break;
        QThread::msleep(kHolderRetryMs);
    }
    return CommandReply::failure(
        u"Gorvina is running with the history folder %1 and cannot be reached"_s.arg(m_historyFolder),
        u"Gorvina 正在使用历史目录 %1 运行，且无法联系到它"_s.arg(m_historyFolder));
}

} // namespace gorvina
