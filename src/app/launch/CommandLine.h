#pragma once

#include "LaunchChannel.h"

#include <QStringList>
#include <optional>

namespace gorvina {

// What a launch was started with: one of the switches a desktop's own shortcut settings or launcher
// actions run (--show, --screenshot, --tools, --settings), a question (--help, -h, --version), or
// an argument the program does not know. The first switch given counts. Qt's own options must be
// taken out before (QApplication does so), since only Qt knows them.
struct CommandLine
{
    enum class Outcome {
        Launch,      // start, or hand the request to the copy already running
        ShowUsage,   // --help or -h anywhere
        ShowVersion, // --version anywhere, without --help
        Refuse,      // an argument that is none of the above
    };

    Outcome outcome = Outcome::Launch;
    // None when the program was started without a switch.
    std::optional<LaunchChannel::Request> request;
    // The first argument not understood, named in the refusal.
    QString unknownArgument;

    // `arguments` begins with the program's name, as QCoreApplication::arguments() does.
    static CommandLine parse(const QStringList &arguments);

    // What this launch asks of a copy already running: its switch, or to show the clipboard panel.
    LaunchChannel::Request handOffRequest() const { return request.value_or(LaunchChannel::Request::Show); }
};

} // namespace gorvina
