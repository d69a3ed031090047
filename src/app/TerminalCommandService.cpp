/*
 * Carries out a terminal command on the clipboard store, the clipboard controller or the
 * screenshot code, and turns the outcome into a reply. `serve` parses the arguments and hands them
 * to `history` or `screenshot`; `history` picks the entries or the phrases and passes them to the
 * helper for the action. Replies made here use exit code 2 for a command that is refused and 1 for
 * one that was accepted but failed. Copy, paste and add need the clipboard tool switched on, while
 * the other history actions are not checked for it here.
 */
#include "TerminalCommandService.h"

#include "AppLogging.h"
#include "CaptureExport.h"
#include "ClipboardCapture.h"
#include "ClipboardController.h"
#include "ClipboardStore.h"
#include "CommandReply.h"
#include "HistoryOutput.h"
#include "ScreenshotReply.h"
#include "ToolAction.h"

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

using Action = HistoryCommand::Action;

ChannelReply done()
{
    return {};
}

ChannelReply clipboardSwitchedOff()
{
    return CommandReply::refusal(
        u"the clipboard tool is switched off in the settings, so copy, paste and add are refused"_s,
        u"剪贴板工具已在设置中关闭，因此拒绝 copy、paste 和 add"_s);
}

// The store's own description of the problem goes into the message, so this is called right after
// the operation that failed.
ChannelReply notSaved(const ClipboardStore &store)
{
    return CommandReply::failure(u"the history cannot be saved: %1"_s.arg(store.historySaveProblem()),
                                 u"无法保存历史：%1"_s.arg(store.historySaveProblem()));
}

ChannelReply phrasesNotSaved()
{
    return CommandReply::failure(u"the phrases cannot be saved"_s, u"无法保存短语"_s);
}

} // namespace

TerminalCommandService::TerminalCommandService(ClipboardStore &store, ClipboardController &clipboard,
                                               ToolSwitch toolIsEnabled, QObject *parent)
    : QObject(parent), m_store(store), m_clipboard(clipboard), m_toolIsEnabled(std::move(toolIsEnabled))
{
}

void TerminalCommandService::serve(const ChannelCommand &command,
                                   const std::function<void(const ChannelReply &)> &answer)
{
    // The parser gives either a command or a message, and the message is sent back unchanged with
    // exit code 2.
    const std::variant<TerminalCommand, QString> parsed = TerminalCommand::parse(command.arguments);
    if (const auto *refused = std::get_if<QString>(&parsed))
        return answer({2, {}, refused->toUtf8()});
    const TerminalCommand &terminal = std::get<TerminalCommand>(parsed);
    // The command's name only: an added text is the user's.
    qCInfo(lcApp).noquote() << u"terminal command:"_s << command.arguments.mid(0, 2).join(u' ');
    if (const auto *history = std::get_if<HistoryCommand>(&terminal.what))
        return answer(this->history(*history, command.input));
    answer(screenshot(std::get<ScreenshotCommand>(terminal.what)));
}

ChannelReply TerminalCommandService::history(const HistoryCommand &command, const QByteArray &input)
{
    // Everything below works on the list picked here, so one set of actions serves both the
    // history and the phrases.
    const QList<ClipItem> &entries = command.phrases ? m_store.phrases() : m_store.items();
    switch (command.action) {
    case Action::List:
        return HistoryOutput::list(entries, command);
    case Action::Get:
        return HistoryOutput::get(entries, command, m_store.imagesDirectory());
    case Action::Copy:
    case Action::Paste:
        return restore(command, entries);
    case Action::Add:
        return add(command, input);
    case Action::Delete:
        return remove(command, entries);
    // Leaves the switch for the shared return below, which gives the function a result on every
    // path.
    case Action::Clear:
        break;
    }
    return clear(command);
}

ChannelReply TerminalCommandService::restore(const HistoryCommand &command, const QList<ClipItem> &entries)
{
    if (!m_toolIsEnabled(ClipboardTool))
        return clipboardSwitchedOff();
    const std::variant<qsizetype, ChannelReply> found = HistoryOutput::find(entries, command.entry);
    if (const auto *refused = std::get_if<ChannelReply>(&found))
        return *refused;
    // A copy, so the entry stays valid even if the list changes while the choice is carried out.
    const ClipItem chosen = entries[std::get<qsizetype>(found)];
    // Copy and paste differ only in the second argument, which is true for a paste.
    m_clipboard.choose(chosen, command.action == Action::Paste, false);
    return done();
}

// A text recorded as a copy of it would be: cut to the longest text kept, its hash, its place at
// the front; then on the clipboard as if chosen in the panel.
ChannelReply TerminalCommandService::add(const HistoryCommand &command, const QByteArray &input)
{
    if (!m_toolIsEnabled(ClipboardTool))
        return clipboardSwitchedOff();
    // A text given in the command wins over the input, even when it is empty; the input counts
    // only when the command has none.
    QString text = command.text.value_or(QString::fromUtf8(input));
    // Trimming is only for this test. A text that passes is stored with its surrounding
    // whitespace.
    if (text.trimmed().isEmpty())
        return CommandReply::refusal(u"there is no text to add"_s, u"没有可添加的文本"_s);
    // Cut before the hash is taken below, so that the hash belongs to the text actually stored. A
    // text of exactly `LongestText` characters is left whole.
    if (text.size() > ClipboardCapture::LongestText)
        text = PreviewPrefix(text, ClipboardCapture::LongestText - 1);
    if (command.phrases) {
        const ClipboardStore::PhraseSaveResult saved = m_store.savePhrase(std::nullopt, QString(), text);
        // Only a failed write is a failure with exit code 1. Any other unsuccessful outcome is a
        // refusal with exit code 2.
        if (!saved)
            return saved.outcome == ClipboardStore::PhraseSaveResult::Outcome::NotWritten
                       ? phrasesNotSaved()
                       : CommandReply::refusal(u"the phrases cannot hold this text"_s,
                                               u"短语无法保存这段文本"_s);
        // Relies on the store putting the saved phrase at the front of the list.
        const ClipItem phrase = m_store.phrases().first();
        m_clipboard.choose(phrase, false, false);
        return done();
    }
    ClipItem item = ClipboardStore::makeItemOfKind(ClipItem::Text, HashString(u"text:"_s + text));
    item.setText(text);
    switch (m_store.recordCapture({item, std::nullopt})) {
    case ClipboardStore::CaptureResult::Added:
    // A text already in the history is moved instead of added. Either way the entry is now the
    // first one, so both cases share the steps below.
    case ClipboardStore::CaptureResult::MovedToFront: {
        // Read back from the store, so that the entry chosen is the one the history holds and not
        // the `item` built above.
        const ClipItem added = m_store.items().first();
        m_clipboard.choose(added, false, false);
        return done();
    }
    case ClipboardStore::CaptureResult::NotKept:
    case ClipboardStore::CaptureResult::PictureNotWritten:
        return CommandReply::refusal(u"the text does not fit the history's size budget"_s,
                                     u"这段文本超出了历史的容量上限"_s);
    // Ends in the failure after the switch. The text is not chosen then, so this path does not put
    // it on the clipboard.
    case ClipboardStore::CaptureResult::HistoryNotSaved:
        break;
    }
    return notSaved(m_store);
}

ChannelReply TerminalCommandService::remove(const HistoryCommand &command, const QList<ClipItem> &entries)
{
    const std::variant<qsizetype, ChannelReply> found = HistoryOutput::find(entries, command.entry);
    if (const auto *refused = std::get_if<ChannelReply>(&found))
        return *refused;
    // A copy, because deleting changes the list that `entries` may refer to.
    const ClipItem doomed = entries[std::get<qsizetype>(found)];
    switch (m_store.deleteItem(doomed)) {
    case ClipboardStore::DeleteResult::Deleted:
        return done();
    case ClipboardStore::DeleteResult::PhrasesNotSaved:
        return phrasesNotSaved();
    case ClipboardStore::DeleteResult::HistoryNotSaved:
        break;
    }
    return notSaved(m_store);
}

ChannelReply TerminalCommandService::clear(const HistoryCommand &command)
{
    // Phrases have no clearing call of their own here: saving an empty list replaces them all.
    if (command.phrases)
        return m_store.persistPhrases({}) ? done() : phrasesNotSaved();
    m_store.clear();
    // The result of clearing is read from the store's save problem, where an empty text means that
    // the history was saved.
    return m_store.historySaveProblem().isEmpty() ? done() : notSaved(m_store);
}

ChannelReply TerminalCommandService::screenshot(const ScreenshotCommand &command)
{
    if (!m_toolIsEnabled(ScreenshotTool))
        return screenshotSwitchedOff();
    const ChannelReply reply = screenshotReply(command);
    // The conditions run in order, so the clipboard is touched only after a successful screenshot
    // and only when a copy was asked for. If the clipboard refuses, the failure replaces the whole
    // reply and the picture is not returned.
    if (reply.exitCode == 0 && command.copy && !copyPngToClipboard(reply.output))
        return CommandReply::failure(u"the clipboard refused the screenshot"_s, u"剪贴板拒绝了截图"_s);
    return reply;
}

} // namespace gorvina
