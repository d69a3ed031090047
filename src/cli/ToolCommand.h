#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace gorvina {

// One invocation of gorvina-tool, as read from its arguments.
struct ToolCommand
{
    enum class Kind { Help, Format, CompareJSON, CompareText, Clean, Ocr };

    Kind kind = Kind::Help;
    bool compact = false;
    int mode = 0;
    bool all = false;   // compare-text: every line with the status line, instead of a unified diff
    int context = 3;    // compare-text: unchanged lines around each change
    bool json = false;  // ocr: every line as a JSON object with its boxes, instead of its text
    QStringList inputs; // file paths; "-" is standard input
};

// None with a description of the mistake when the arguments make no command.
std::optional<ToolCommand> parseToolCommand(const QStringList &arguments, QString *error);

} // namespace gorvina
