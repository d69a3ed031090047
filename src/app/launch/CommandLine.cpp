/*
 * Sorts a launch's arguments into one outcome in a single pass: help returns at once, while the
 * version question, the first switch and the first unknown argument are noted and weighed
 * afterwards.
 */
#include "CommandLine.h"

namespace gorvina {

namespace {

std::optional<LaunchChannel::Request> requestOf(const QString &argument)
{
    using Request = LaunchChannel::Request;
    if (argument == u"--show")
        return Request::Show;
    if (argument == u"--screenshot")
        return Request::Screenshot;
    if (argument == u"--tools")
        return Request::Tools;
    if (argument == u"--toggle")
        return Request::Toggle;
    if (argument == u"--settings")
        return Request::Settings;
    return std::nullopt;
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine line;
    bool version = false;
    for (const QString &argument : arguments.mid(1)) {
        if (argument == u"--help" || argument == u"-h")
            return {Outcome::ShowUsage, std::nullopt, QString()};
        if (argument == u"--version") {
            version = true;
        } else if (const auto request = requestOf(argument)) {
            // A later switch is still recognised but dropped: "--tools --show" asks for Tools.
            if (!line.request)
                line.request = request;
        } else if (line.unknownArgument.isNull()) {
            line.unknownArgument = argument;
        }
    }
    // Decided after the loop so order does not matter: "--bogus --version" shows the version
    // instead of a refusal.
    if (version)
        line.outcome = Outcome::ShowVersion;
    else if (!line.unknownArgument.isNull())
        line.outcome = Outcome::Refuse;
    return line;
}

} // namespace gorvina
