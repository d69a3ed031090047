/*
 * Builds error replies from the message in the chosen language, prefixed and ended with a newline:
 * exit code 2 for refusals, 1 for failures.
 */
#include "CommandReply.h"

#include "Language.h"

using namespace Qt::StringLiterals;

namespace gorvina::CommandReply {

ChannelReply refusal(const QString &english, const QString &chinese)
{
    return {2, {}, (u"gorvina: "_s + localized(english, chinese) + u'\n').toUtf8()};
}

ChannelReply failure(const QString &english, const QString &chinese)
{
    return {1, {}, (u"gorvina: "_s + localized(english, chinese) + u'\n').toUtf8()};
}

} // namespace gorvina::CommandReply
