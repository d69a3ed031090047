#pragma once

#include "LaunchChannel.h"

#include <QStringList>
#include <optional>

namespace gorvina {

// What a launch was started with: one of the switches a desktop's own shortcut settings or launcher
// actions run (--show, --screenshot, --tools, --settings). The first switch given counts; every other
// argument is ignored.
struct CommandLine
{
    // None when the program was started without a switch.
    std::optional<LaunchChannel::Request> request;

    static CommandLine parse(const QStringList &arguments);

    // What this launch asks of a copy already running: its switch, or to show the clipboard panel.
    LaunchChannel::Request handOffRequest() const { return request.value_or(LaunchChannel::Request::Show); }
};

} // namespace gorvina
