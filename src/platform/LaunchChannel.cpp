/*
 * Settles whether a launch hands its request to a running listener or becomes the listener itself.
 */
#include "LaunchChannel.h"

namespace gorvina {

LaunchChannel::Role LaunchChannel::claim(Request request)
{
    if (sendRequest(socketName(), request))
        return Role::HandedOff;
    if (listen())
        return Role::Primary;
    // Another launch may have begun listening since the first attempt.
    if (sendRequest(socketName(), request))
        return Role::HandedOff;
    return Role::Unavailable;
}

} // namespace gorvina
