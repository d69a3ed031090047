/*
 * Turns the argument list of gorvina-tool into a ToolCommand or a message about the mistake. The
 * first argument selects the command, takeOptions then moves that command's options into fields,
 * and checkInputs tests what remains. This order is needed: an option is accepted only for the
 * kind already set, and inputs can be counted only once the options are gone. No input is opened
 * here.
 */
#include "ToolCommand.h"

#include "Language.h"

using namespace Qt::StringLiterals;

namespace gorvina {

using gorvina::localized;

namespace {

const QString standardInput = u"-"_s;

std::optional<ToolCommand::Kind> commandKind(const QString &name)
{
    if (name == u"format")
        return ToolCommand::Kind::Format;
    if (name == u"compare-json")
        return ToolCommand::Kind::CompareJSON;
    if (name == u"compare-text")
        return ToolCommand::Kind::CompareText;
    if (name == u"clean")
        return ToolCommand::Kind::Clean;
    if (name == u"ocr")
        return ToolCommand::Kind::Ocr;
    if (name == u"help" || name == u"--help" || name == u"-h")
        return ToolCommand::Kind::Help;
    return std::nullopt;
}

// A lone "-" is an input, not an option. There is no "--" separator, so a file whose name starts
// with a dash has to be given as "./-name".
bool isOption(const QString &argument)
{
    return argument.startsWith(u'-') && argument != standardInput;
}

// The number after an option given as "--name N" or "--name=N"; none, with the mistake told, when
// it is missing or not a number (or, for a count, negative).
std::optional<int> optionNumber(const QStringList &arguments, qsizetype &i, QStringView name, bool count,
                                QString *error)
{
    const QString &argument = arguments[i];
    const bool separate = argument == name;
    if (separate && i + 1 == arguments.size()) {
        *error = localized(u"%1 needs a number."_s, u"%1 需要一个数字。"_s).arg(name);
        return std::nullopt;
    }
    // Stepping i past the number keeps the caller's loop from taking it for an input. In
    // "--context=5" the name has 9 characters, so slicing at 10 leaves "5".
    const QString value = separate ? arguments[++i] : argument.sliced(name.size() + 1);
    bool ok = false;
    const int number = value.toInt(&ok);
    // An empty value, as in "--mode=", and one too large for int fail the conversion as well. A
    // leading dash is no obstacle to being read as the value: "--mode -1" gives -1, while
    // "--context -1" is refused as a count.
    if (!ok || (count && number < 0)) {
        *error = localized(u"%1 needs a number, not \"%2\"."_s, u"%1 需要一个数字，而不是“%2”。"_s)
                     .arg(name, value);
        return std::nullopt;
    }
    return number;
}

// The "=" has to follow the name directly, so "--model" does not pass for "--mode". optionNumber
// relies on this when it slices the value off.
bool isOptionWithValue(const QString &argument, QStringView name)
{
    return argument == name || (argument.startsWith(name) && argument.sliced(name.size()).startsWith(u'='));
}

// Takes the options a command knows out of the argument list; what remains are its inputs.
bool takeOptions(ToolCommand &command, QStringList &arguments, QString *error)
{
    // Collected in a list of its own because the loop still reads from arguments, which the parser
    // passes as command.inputs itself. On failure that list is left unfiltered.
    QStringList inputs;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Each option is tested together with its command, so one that belongs to another command,
        // as in "format --json", ends up as unknown. When an option is repeated with a number, the
        // last one counts.
        if (argument == u"--compact" && command.kind == ToolCommand::Kind::Format) {
            command.compact = true;
        } else if (isOptionWithValue(argument, u"--mode") && command.kind == ToolCommand::Kind::Clean) {
            const std::optional<int> mode = optionNumber(arguments, i, u"--mode", false, error);
            if (!mode)
                return false;
            command.mode = *mode;
        } else if (argument == u"--all" && command.kind == ToolCommand::Kind::CompareText) {
            command.all = true;
        } else if (isOptionWithValue(argument, u"--context") &&
                   command.kind == ToolCommand::Kind::CompareText) {
            const std::optional<int> context = optionNumber(arguments, i, u"--context", true, error);
            if (!context)
                return false;
            command.context = *context;
        } else if (argument == u"--json" && command.kind == ToolCommand::Kind::Ocr) {
            command.json = true;
        } else if (isOption(argument)) {
            *error = localized(u"Unknown option \"%1\"."_s, u"未知选项“%1”。"_s).arg(argument);
            return false;
        } else {
            inputs.append(argument);
        }
    }
    arguments = inputs;
    return true;
}

bool checkInputs(ToolCommand &command, QString *error)
{
    const bool pair =
        command.kind == ToolCommand::Kind::CompareJSON || command.kind == ToolCommand::Kind::CompareText;
    if (pair) {
        if (command.inputs.size() != 2) {
            *error = localized(u"Two inputs are needed: LEFT and RIGHT."_s, u"需要两个输入：左侧和右侧。"_s);
            return false;
        }
        // Standard input is a single stream, so it cannot supply two separate texts.
        if (command.inputs[0] == standardInput && command.inputs[1] == standardInput) {
            *error = localized(u"Only one side can be read from standard input."_s,
                               u"只有一侧可以从标准输入读取。"_s);
            return false;
        }
        return true;
    }
    if (command.inputs.size() > 1) {
        *error = localized(u"Only one input is accepted."_s, u"只接受一个输入。"_s);
        return false;
    }
    // Without an input the command reads standard input, which lets it stand in a pipeline.
    if (command.inputs.isEmpty())
        command.inputs.append(standardInput);
    return true;
}

} // namespace

std::optional<ToolCommand> parseToolCommand(const QStringList &arguments, QString *error)
{
    ToolCommand command;
    // A help flag anywhere wins over every mistake in the other arguments, even an unknown
    // command. The untouched command already has the kind Help.
    if (arguments.isEmpty() || arguments.contains(u"--help"_s) || arguments.contains(u"-h"_s))
        return command;
    const std::optional<ToolCommand::Kind> kind = commandKind(arguments.first());
    if (!kind) {
        *error = localized(u"Unknown command \"%1\"."_s, u"未知命令“%1”。"_s).arg(arguments.first());
        return std::nullopt;
    }
    command.kind = *kind;
    // Whatever follows "help" is ignored rather than checked.
    if (command.kind == ToolCommand::Kind::Help)
        return command;
    command.inputs = arguments.sliced(1);
    if (!takeOptions(command, command.inputs, error) || !checkInputs(command, error))
        return std::nullopt;
    return command;
}

} // namespace gorvina
