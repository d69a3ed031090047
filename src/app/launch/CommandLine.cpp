#include "CommandLine.h"

namespace gorvina {

CommandLine CommandLine::parse(const QStringList &arguments)
{
    using Request = LaunchChannel::Request;
    for (const QString &argument : arguments) {
        if (argument == u"--show")
            return {Request::Show};
        if (argument == u"--screenshot")
            return {Request::Screenshot};
        if (argument == u"--tools")
            return {Request::Tools};
        if (argument == u"--settings")
            return {Request::Settings};
    }
    return {};
}

} // namespace gorvina
