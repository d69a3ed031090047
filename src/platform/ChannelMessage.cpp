/*
 * Turns commands and replies into length-prefixed CBOR frames and back. Both frame overloads build
 * a map and share one framing helper; on the receiving side payloadLength reads the prefix first,
 * and the payload after it goes to commandFrom or replyFrom, which check each field's type before
 * using it. No state is kept between calls.
 */
#include "ChannelMessage.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace gorvina::ChannelMessage {

namespace {

QByteArray framed(const QCborMap &map)
{
    // The payload is encoded first because the header needs its size: 300 bytes of CBOR give the
    // prefix 00 00 00 00 00 00 01 2C.
    const QByteArray payload = map.toCborValue().toCbor();
    QByteArray out(LengthBytes, '\0');
    qToBigEndian<quint64>(static_cast<quint64>(payload.size()), out.data());
    return out + payload;
}

std::optional<QCborMap> mapFrom(const QByteArray &payload)
{
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(payload, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        return std::nullopt;
    return value.toMap();
}

} // namespace

QByteArray frame(const ChannelCommand &command)
{
    return framed(QCborMap{{u"arguments"_s, QCborArray::fromStringList(command.arguments)},
                           {u"input"_s, command.input}});
}

QByteArray frame(const ChannelReply &reply)
{
    return framed(
        QCborMap{{u"exit"_s, reply.exitCode}, {u"output"_s, reply.output}, {u"error"_s, reply.error}});
}

std::optional<qint64> payloadLength(const QByteArray &bytes)
{
    if (bytes.size() < LengthBytes)
        return std::nullopt;
    // Compared while still unsigned, so a prefix with its top bit set is refused as too large
    // instead of turning negative in the cast to qint64.
    const auto length = qFromBigEndian<quint64>(bytes.constData());
    if (length > static_cast<quint64>(LargestPayload))
        return std::nullopt;
    return static_cast<qint64>(length);
}

std::optional<ChannelCommand> commandFrom(const QByteArray &payload)
{
    const std::optional<QCborMap> map = mapFrom(payload);
    // A missing key yields an undefined value, which fails the type test just as a value of the
    // wrong type does.
    if (!map || !map->value(u"arguments"_s).isArray() || !map->value(u"input"_s).isByteArray())
        return std::nullopt;
    ChannelCommand command;
    for (const QCborValue &argument : map->value(u"arguments"_s).toArray()) {
        // One argument that is not a string rejects the whole command, so no shortened argument
        // list is handed on.
        if (!argument.isString())
            return std::nullopt;
        command.arguments << argument.toString();
    }
    command.input = map->value(u"input"_s).toByteArray();
    return command;
}

std::optional<ChannelReply> replyFrom(const QByteArray &payload)
{
    const std::optional<QCborMap> map = mapFrom(payload);
    if (!map || !map->value(u"exit"_s).isInteger() || !map->value(u"output"_s).isByteArray() ||
        !map->value(u"error"_s).isByteArray())
        return std::nullopt;
    return ChannelReply{static_cast<int>(map->value(u"exit"_s).toInteger()),
                        map->value(u"output"_s).toByteArray(), map->value(u"error"_s).toByteArray()};
}

} // namespace gorvina::ChannelMessage
