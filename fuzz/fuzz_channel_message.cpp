#include "ChannelMessage.h"
#include "TerminalCommand.h"

#include <cstdint>
#include <cstdlib>

using namespace gorvina;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

// What a caller of this user sends the running copy: a payload that holds a command frames and
// reads back as the same command, and its arguments are either parsed or refused with a message.
// A reply is read the same way.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray payload(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<ChannelCommand> command = ChannelMessage::commandFrom(payload)) {
        const QByteArray framed = ChannelMessage::frame(*command);
        check(ChannelMessage::payloadLength(framed) == framed.size() - ChannelMessage::LengthBytes);
        check(ChannelMessage::commandFrom(framed.mid(ChannelMessage::LengthBytes)) == command);
        const auto parsed = TerminalCommand::parse(command->arguments);
        if (const auto *refused = std::get_if<QString>(&parsed))
            check(refused->endsWith(u'\n'));
    }
    if (const std::optional<ChannelReply> reply = ChannelMessage::replyFrom(payload)) {
        const QByteArray framed = ChannelMessage::frame(*reply);
        check(ChannelMessage::replyFrom(framed.mid(ChannelMessage::LengthBytes)) == reply);
    }
    return 0;
}
