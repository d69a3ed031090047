/*
 * Parses the words after the program's name into a history or screenshot command, or into a
 * ready-to-print message saying what is wrong with them. Both parsers first split the words into
 * options and positional arguments, then check each option against the command, and last check the
 * rules that involve several of them. Nothing here touches the clipboard, the screens or the
 * history, so whether an entry or screen exists is left to those who run the command. The finished
 * command then tells its caller whether it needs the running copy and whether it reads standard
 * input.
 */
#include "TerminalCommand.h"

#include "Language.h"

#include <QUuid>

#include <array>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

using Action = HistoryCommand::Action;

// Ties the word typed on the command line to its action; the comparison is exact, so "List" is not
// known.
struct ActionName
{
    QStringView name;
    Action action;
};

constexpr std::array<ActionName, 7> kActions{{{u"list", Action::List},
                                              {u"get", Action::Get},
                                              {u"copy", Action::Copy},
                                              {u"paste", Action::Paste},
                                              {u"add", Action::Add},
                                              {u"delete", Action::Delete},
                                              {u"clear", Action::Clear}}};

// The complete message for standard error, with the program's name in front and a pointer to the
// help behind. It is text alone: the exit code is added by whoever prints it.
QString refusal(const QString &english, const QString &chinese)
{
    return localized(u"gorvina: "_s + english + u"\nSee \"gorvina --help\".\n"_s,
                     u"gorvina："_s + chinese + u"\n请查看“gorvina --help”。\n"_s);
}

QString unknownOption(const QString &option)
{
    return refusal(u"unknown option \"%1\""_s.arg(option), u"无法识别的选项“%1”"_s.arg(option));
}

QString optionNotHere(const QString &option, const QString &command)
{
    return refusal(u"\"%1\" does not go with \"%2\""_s.arg(option, command),
                   u"“%1”不能与“%2”一起使用"_s.arg(option, command));
}

QString missingValue(const QString &option)
{
    return refusal(u"\"%1\" needs a value"_s.arg(option), u"“%1”需要一个值"_s.arg(option));
}

// A whole number written in digits alone, or nothing. Signs and spaces are refused, so the result
// is not negative; "007" gives 7.
std::optional<qsizetype> count(const QString &text)
{
    // The largest number of 18 digits is 999999999999999999, which fits in 64 bits, so the
    // conversion below cannot overflow. Some 19-digit numbers would not fit, and all are refused.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return text.toLongLong();
}

// An option with its value, written "--name value" or "--name=value".
struct Option
{
    QString name;
    // Unset when no value was given, which differs from the empty value of "--type=".
    std::optional<QString> value;
};

// Splits the arguments into options and the rest; "--" ends the options, and "-" is not one.
struct SplitArguments
{
    QList<Option> options;
    QStringList positional;
    // When this is not empty the splitting stopped early, and the other two lists are incomplete.
    QString error;
};

// `valued` names the options that take a value. On success such an option has one and the others
// have none, so the parsers can dereference it without asking.
SplitArguments split(const QStringList &arguments, const QStringList &valued)
{
    SplitArguments out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // What follows is taken as it stands, so "history add -- -x" adds the text "-x".
        if (argument == u"--") {
            out.positional += arguments.mid(i + 1);
            break;
        }
        if (!argument.startsWith(u'-') || argument == u"-") {
            out.positional << argument;
            continue;
        }
        // Only the first equals sign divides, so "--output=a=b.png" gives the name "--output" and
        // the value "a=b.png".
        const qsizetype equals = argument.indexOf(u'=');
        Option option{equals < 0 ? argument : argument.left(equals), std::nullopt};
        if (equals >= 0)
            option.value = argument.mid(equals + 1);
        if (valued.contains(option.name) && !option.value) {
            if (i + 1 >= arguments.size()) {
                out.error = missingValue(option.name);
                return out;
            }
            // The next argument is the value whatever it looks like, which lets "--output -" work.
            // Advancing the index keeps it from being read again as an argument of its own.
            option.value = arguments[++i];
        }
        // An option that takes no value is refused when given one, as in "--json=1". An unknown
        // option without a value passes here, and the parsers turn it down.
        if (!valued.contains(option.name) && option.value) {
            out.error = unknownOption(argument);
            return out;
        }
        out.options << option;
    }
    return out;
}

// Expects the words after "history". The action is settled first, because it decides which options
// and how many arguments are allowed.
std::variant<TerminalCommand, QString> parseHistory(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return refusal(u"\"history\" needs a command: list, get, copy, paste, add, delete or clear"_s,
                       u"“history”后面需要一个命令：list、get、copy、paste、add、delete 或 clear"_s);
    const QString &name = arguments.first();
    const auto known = std::find_if(kActions.cbegin(), kActions.cend(),
                                    [&name](const ActionName &action) { return action.name == name; });
    if (known == kActions.cend())
        return refusal(u"unknown history command \"%1\""_s.arg(name), u"无法识别的历史命令“%1”"_s.arg(name));
    HistoryCommand command;
    command.action = known->action;
    const SplitArguments parts = split(arguments.mid(1), {u"--limit"_s, u"--type"_s});
    if (!parts.error.isEmpty())
        return parts.error;
    const QString where = u"history "_s + name;
    for (const Option &option : parts.options) {
        // Accepted with every action, unlike the options below. A repeated option is no error; for
        // those with a value the last one counts.
        if (option.name == u"--phrases") {
            command.phrases = true;
        } else if (option.name == u"--json" || option.name == u"--limit") {
            if (command.action != Action::List)
                return optionNotHere(option.name, where);
            if (option.name == u"--json") {
                command.json = true;
                continue;
            }
            command.limit = count(*option.value);
            // Tests whether there is a number, not whether it is zero, so "--limit 0" is accepted.
            if (!command.limit)
                return refusal(u"\"--limit\" needs a whole number, not \"%1\""_s.arg(*option.value),
                               u"“--limit”需要一个整数，而不是“%1”"_s.arg(*option.value));
        } else if (option.name == u"--type") {
            if (command.action != Action::Get)
                return optionNotHere(option.name, where);
            command.type = *option.value;
        } else if (option.name == u"--yes") {
            if (command.action != Action::Clear)
                return optionNotHere(option.name, where);
            command.yes = true;
        } else {
            return unknownOption(option.name);
        }
    }
    const bool takesEntry = command.action == Action::Get || command.action == Action::Copy ||
                            command.action == Action::Paste || command.action == Action::Delete;
    // This also serves as the position of the first argument too many: "history get 3 4" allows 1
    // and names "4", while "history list x" allows 0 and names "x".
    const qsizetype most = takesEntry || command.action == Action::Add ? 1 : 0;
    if (parts.positional.size() > most)
        return refusal(u"\"%1\" takes no further argument \"%2\""_s.arg(where, parts.positional.at(most)),
                       u"“%1”不接受多余的参数“%2”"_s.arg(where, parts.positional.at(most)));
    if (takesEntry) {
        if (parts.positional.isEmpty())
            return refusal(u"\"%1\" needs an entry: its index (0 is the newest) or its ID"_s.arg(where),
                           u"“%1”需要一个条目：它的序号（0 为最新）或它的 ID"_s.arg(where));
        const QString &entry = parts.positional.first();
        // Digits are tried as an index first. Anything else must read as a UUID, and so a run of
        // more than 18 digits is refused as neither.
        command.entry.index = count(entry);
        if (!command.entry.index) {
            if (QUuid::fromString(entry).isNull())
                return refusal(u"\"%1\" is neither an index nor an entry's ID"_s.arg(entry),
                               u"“%1”既不是序号也不是条目的 ID"_s.arg(entry));
            // Kept as typed; the search compares it with the entries' IDs without regard to case.
            command.entry.id = entry;
        }
    }
    // With no argument or "-" the text stays unset, and that is what makes readsStandardInput()
    // say yes. An empty argument sets an empty text and reads nothing.
    if (command.action == Action::Add && !parts.positional.isEmpty() && parts.positional.first() != u"-")
        command.text = parts.positional.first();
    // Comes last, so mistakes in the other words are reported before a confirmation is asked for.
    if (command.action == Action::Clear && !command.yes)
        return refusal(u"\"history clear\" deletes every entry; confirm it with --yes"_s,
                       u"“history clear”会删除所有条目；请加上 --yes 确认"_s);
    return TerminalCommand{command};
}

std::variant<TerminalCommand, QString> parseScreenshot(const QStringList &arguments)
{
    const SplitArguments parts = split(arguments, {u"--screen"_s, u"--output"_s});
    if (!parts.error.isEmpty())
        return parts.error;
    if (!parts.positional.isEmpty())
        return refusal(u"\"screenshot\" takes no argument \"%1\""_s.arg(parts.positional.first()),
                       u"“screenshot”不接受参数“%1”"_s.arg(parts.positional.first()));
    ScreenshotCommand command;
    // Not part of the finished command, since a command that does not list screens is a full one
    // once the checks below have passed.
    bool full = false;
    for (const Option &option : parts.options) {
        if (option.name == u"--list-screens") {
            command.listScreens = true;
        } else if (option.name == u"--full") {
            full = true;
        } else if (option.name == u"--copy") {
            command.copy = true;
        } else if (option.name == u"--output") {
            // An empty output stands for "not given" in the checks below and when the picture is
            // delivered, so it cannot be allowed as a value.
            if (option.value->isEmpty())
                return missingValue(option.name);
            command.output = *option.value;
        } else if (option.name == u"--screen") {
            const std::optional<qsizetype> screen = count(*option.value);
            // The bound makes the narrowing to int below lossless. Whether such a screen exists is
            // found out when the command runs.
            if (!screen || *screen > 1000)
                return refusal(u"\"--screen\" needs a screen's number, not \"%1\""_s.arg(*option.value),
                               u"“--screen”需要一个屏幕编号，而不是“%1”"_s.arg(*option.value));
            command.screen = static_cast<int>(*screen);
        } else {
            return unknownOption(option.name);
        }
    }
    if (command.listScreens) {
        // The output can be tested by being empty because an empty value was refused above.
        if (full || command.copy || command.screen || !command.output.isEmpty())
            return refusal(u"\"--list-screens\" goes alone"_s, u"“--list-screens”只能单独使用"_s);
        return TerminalCommand{command};
    }
    if (!full)
        return refusal(u"\"screenshot\" needs --full or --list-screens"_s,
                       u"“screenshot”需要 --full 或 --list-screens"_s);
    // The picture must have somewhere to go. Output and copy may be given together.
    if (command.output.isEmpty() && !command.copy)
        return refusal(u"\"screenshot --full\" needs --output FILE, --output - or --copy"_s,
                       u"“screenshot --full”需要 --output 文件、--output - 或 --copy"_s);
    return TerminalCommand{command};
}

} // namespace

// To be asked before parse(), which takes any first word other than "history" for a screenshot.
bool TerminalCommand::isNamedBy(const QStringList &arguments)
{
    return !arguments.isEmpty() && (arguments.first() == u"history" || arguments.first() == u"screenshot");
}

std::variant<TerminalCommand, QString> TerminalCommand::parse(const QStringList &arguments)
{
    // value() gives an empty string for an empty list where first() would not be allowed.
    if (arguments.value(0) == u"history")
        return parseHistory(arguments.mid(1));
    return parseScreenshot(arguments.mid(1));
}

// True for whatever changes the history or the clipboard. List, get and a screenshot without
// --copy can be done from the files or the screens by the terminal's own process.
bool TerminalCommand::needsRunningCopy() const
{
    if (const auto *screenshot = std::get_if<ScreenshotCommand>(&what))
        return screenshot->copy;
    const auto &history = std::get<HistoryCommand>(what);
    return history.action != HistoryCommand::Action::List && history.action != HistoryCommand::Action::Get;
}

bool TerminalCommand::readsStandardInput() const
{
    const auto *history = std::get_if<HistoryCommand>(&what);
    // The text is unset both when the argument is missing and when it is "-".
    return history && history->action == HistoryCommand::Action::Add && !history->text;
}

} // namespace gorvina
