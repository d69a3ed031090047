#pragma once

#include "ChannelMessage.h"

#include <QString>

namespace gorvina {

// The replies of a terminal command that did not work out, with the message in the user's language
// on standard error.
namespace CommandReply {

// The user's to mend (bad arguments, an entry or screen that is not there, a missing or refusing
// copy): exit code 2.
ChannelReply refusal(const QString &english, const QString &chinese);
// The machine's (a file that cannot be read, a copy that cannot be reached): exit code 1.
ChannelReply failure(const QString &english, const QString &chinese);

} // namespace CommandReply

} // namespace gorvina
