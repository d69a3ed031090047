#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace gorvina {

// Which entry a history command means: its index (0 is the newest) or its ID.
struct EntryReference
{
    std::optional<qsizetype> index;
    QString id;

    // "3" or the ID, as the user wrote it.
    QString written() const { return index ? QString::number(*index) : id; }
};

// gorvina history list|get|copy|paste|add|delete|clear, with its options.
struct HistoryCommand
{
    enum class Action { List, Get, Copy, Paste, Add, Delete, Clear };

    Action action = Action::List;
    // The phrases instead of the history.
    bool phrases = false;
    bool json = false;
    std::optional<qsizetype> limit;
    // get: the type of content asked for; empty for the entry's own.
    QString type;
    // clear: the user confirmed.
    bool yes = false;
    EntryReference entry;
    // add: the text given as an argument; none to read standard input.
    std::optional<QString> text;
};

// gorvina screenshot --full [--screen N] [--output FILE | -] [--copy], or --list-screens.
struct ScreenshotCommand
{
    bool listScreens = false;
    std::optional<int> screen;
    // A path, "-" for standard output, or empty for none.
    QString output;
    bool copy = false;
};

// A command of the terminal: what follows the program's name when that is "history" or
// "screenshot". Parsing refuses what it does not understand, with a message for standard error.
struct TerminalCommand
{
    std::variant<HistoryCommand, ScreenshotCommand> what;

    // Whether `arguments` (after the program's name) name a terminal command rather than a launch.
    static bool isNamedBy(const QStringList &arguments);
    // The command, or the refusal to print (ending in a line feed).
    static std::variant<TerminalCommand, QString> parse(const QStringList &arguments);

    // Everything but reading the history (list, get) and a screenshot to a file or standard output
    // needs the copy that owns the clipboard.
    bool needsRunningCopy() const;
    bool readsStandardInput() const;
};

} // namespace gorvina
