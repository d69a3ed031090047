#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace gorvina {

// One invocation of gorvina-tool, as read from its arguments.
struct ToolCommand
{
    enum class Kind { Help, Format, CompareJSON, CompareText, Clean };

    Kind kind = Kind::Help;
    bool compact = false;
    int mode = 0;
    QStringList inputs; // file paths; "-" is standard input
};

// None with a description of the mistake when the arguments make no command.
std::optional<ToolCommand> parseToolCommand(const QStringList &arguments, QString *error);

} // namespace gorvina
