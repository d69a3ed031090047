#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace gorvina {

// What a terminal command hands the running copy: its arguments after the program's name and what
// it read from standard input (empty unless the command reads it).
struct ChannelCommand
{
    QStringList arguments;
    QByteArray input;

    friend bool operator==(const ChannelCommand &, const ChannelCommand &) = default;
};

// The running copy's answer: the exit code and what the command prints on standard output and on
// standard error.
struct ChannelReply
{
    int exitCode = 0;
    QByteArray output;
    QByteArray error;

    friend bool operator==(const ChannelReply &, const ChannelReply &) = default;
};

// The framing of a command exchange on the launch channel. The caller writes CommandVersionLine,
// the listener answers ReplyVersionLine at once; then one framed request and one framed reply
// follow, and the connection ends. A frame is its payload's length as 8 bytes, big-endian, then
// the payload in CBOR. A copy that predates commands reads the version line as an unknown request
// line and never answers it.
namespace ChannelMessage {

inline constexpr char CommandVersionLine[] = "gorvina-command 1\n";
inline constexpr char ReplyVersionLine[] = "gorvina-reply 1\n";
// The largest payload either side accepts: a stored picture (below 64 MiB) with room for its
// framing.
inline constexpr qint64 LargestPayload = 65 * 1024 * 1024;
inline constexpr qint64 LengthBytes = 8;

QByteArray frame(const ChannelCommand &command);
QByteArray frame(const ChannelReply &reply);

// The payload's length from the first LengthBytes of `bytes`; none when it exceeds LargestPayload.
std::optional<qint64> payloadLength(const QByteArray &bytes);

// The value of a payload; none when it is not one.
std::optional<ChannelCommand> commandFrom(const QByteArray &payload);
std::optional<ChannelReply> replyFrom(const QByteArray &payload);

} // namespace ChannelMessage

} // namespace gorvina
