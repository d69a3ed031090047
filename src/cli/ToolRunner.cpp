/*
 * Runs one gorvina-tool command and turns its outcome into the process exit status. The arguments
 * are parsed into a ToolCommand, whose kind picks a handler; the handler reads its inputs, passes
 * them to the JSON, text or picture functions and writes the result. A step that can fail returns
 * an empty optional and leaves its message in an error variable, which the handler hands to
 * fail(). Inputs, errors and summaries are locals of the handler, so nothing is carried from one
 * command to another.
 */
#include "ToolRunner.h"

#include "GVJSONCompare.h"
#include "GVJSONReader.h"
#include "GVJSONWriter.h"
#include "GVTextCompare.h"
#include "GVToolMessages.h"
#include "Language.h"
#include "TextTransform.h"
#include "ToolCommand.h"
#include "ToolIO.h"
#include "ToolPicture.h"
#include "ToolRecognition.h"
#include "UnifiedDiff.h"

#include <QCoreApplication>

#include <array>

namespace gorvina {

using gorvina::localized;

namespace {

// main() returns these numbers as they are, and usage() promises them to scripts, so the values
// and both language versions of the help must stay in step.
enum ExitStatus { Success = 0, Differences = 1, Failure = 2 };

QString usage()
{
    return localized(
        u"Usage:\n"
        "  gorvina-tool format [--compact] [FILE|-]   format JSON with sorted keys\n"
        "  gorvina-tool compare-json LEFT RIGHT      list the differences of two JSON documents\n"
        "  gorvina-tool compare-text [--context N] [--all] LEFT RIGHT\n"
        "                                            compare two texts line by line: a unified diff\n"
        "                                            with N lines of context (3), or every line\n"
        "  gorvina-tool clean --mode N [FILE|-]      clean up text (0 paragraphs, 1 spaces, 2 one line)\n"
        "  gorvina-tool ocr [--json] [FILE|-]        print the text recognised in a PNG or JPEG picture,\n"
        "                                            with --json each line with its boxes\n"
        "  gorvina-tool --help                       show this help\n"
        "Texts are UTF-8; \"-\" or no FILE reads standard input.\n"
        "Exit status: 0 success or identical, 1 differences found, 2 error.\n"_s,
        u"用法：\n"
        "  gorvina-tool format [--compact] [文件|-]   格式化 JSON，键按顺序排列\n"
        "  gorvina-tool compare-json 左侧 右侧        列出两个 JSON 文档的差异\n"
        "  gorvina-tool compare-text [--context N] [--all] 左侧 右侧\n"
        "                                             逐行对比两段文本：统一差异格式，带 N 行上下文\n"
        "                                             （默认 3），或列出每一行\n"
        "  gorvina-tool clean --mode N [文件|-]       清理文本（0 段落，1 空格，2 合并为一行）\n"
        "  gorvina-tool ocr [--json] [文件|-]         输出 PNG 或 JPEG 图片中识别出的文字，\n"
        "                                             加 --json 时输出每行文字及其位置框\n"
        "  gorvina-tool --help                        显示本帮助\n"
        "文本为 UTF-8；“-”或省略文件时读取标准输入。\n"
        "退出状态：0 成功或相同，1 存在差异，2 出错。\n"_s);
}

// Returns the status as well as writing the message, so a handler can leave with a single "return
// fail(...)".
int fail(const QString &description)
{
    writeToolError(description + u'\n');
    return Failure;
}

// Selects the size limit and the wording of its refusal; the bytes are not parsed on this account.
enum class InputKind { JSON, Text };

// JSON inputs are bounded by what the reader takes, so a larger one is refused with the reader's own
// words before it is read in full.
ToolInputBound inputBound(InputKind kind, const QString &path, size_t side, size_t sides)
{
    if (kind == InputKind::Text)
        return {ToolTextInputLimit, toolTextTooLargeText(path)};
    const QString tooLarge = GVJSONSizeLimitText();
    // A lone input needs no side in its message. With two, the index names it: the second file of
    // compare-json arrives as side 1 of 2.
    return {GVJSONSizeLimit, sides == 1 ? tooLarge : GVComparisonSideText(int(side), tooLarge)};
}

// Reads every input of the command, or tells why one could not be read.
template <size_t N>
std::optional<std::array<ToolText, N>> readInputs(const ToolCommand &command, InputKind kind, QString *error)
{
    // N must not exceed the number of inputs the parsed command holds, because they are indexed
    // without a check here. Reading stops at the first failure, so the error describes the
    // earliest input that could not be read.
    std::array<ToolText, N> texts;
    for (size_t i = 0; i < N; ++i) {
        const QString &path = command.inputs[static_cast<qsizetype>(i)];
        std::optional<ToolText> text = readToolInput(path, inputBound(kind, path, i, N), error);
        if (!text)
            return std::nullopt;
        texts[i] = std::move(*text);
    }
    return texts;
}

int format(const ToolCommand &command)
{
    QString error;
    const auto input = readInputs<1>(command, InputKind::JSON, &error);
    if (!input)
        return fail(error);
    GVToolError parseError;
    const std::optional<GVJSONTree> tree = GVParseJSON((*input)[0].text, &parseError);
    if (!tree)
        return fail(parseError.description);
    // Streamed: the pretty form of a deeply nested document can be a hundred times its input.
    GVWriteJSONUTF8(tree->root(), command.compact, writeToolBytes);
    // Ends the output with a line feed, which is written separately because the document itself
    // has already been streamed out.
    writeToolBytes("\n");
    return Success;
}

void writeLines(const QList<GVChangeRecord> &records)
{
    ToolLineWriter writer;
    for (const GVChangeRecord &record : records)
        writer.writeLine(record.text);
}

int compareJSON(const ToolCommand &command)
{
    QString error;
    const auto inputs = readInputs<2>(command, InputKind::JSON, &error);
    if (!inputs)
        return fail(error);
    GVToolError compareError;
    const std::optional<QList<GVChangeRecord>> differences =
        GVCompareJSON((*inputs)[0].text, (*inputs)[1].text, &compareError);
    if (!differences)
        return fail(compareError.description);
    writeLines(*differences);
    // An empty list of records is what counts as identical, so the status comes from the
    // comparison and not from the bytes of the files.
    return differences->isEmpty() ? Success : Differences;
}

// Every line with its prefix, then the status line; the comparison is visited rather than collected,
// so long texts go out line by line.
GVTextChangeSummary writeFullListing(const QString &left, const QString &right)
{
    GVTextSummaryBuilder summary;
    {
        // The inner scope destroys the writer before the status line goes out by another function,
        // so that line cannot overtake any the writer might still hold.
        ToolLineWriter writer;
        GVVisitTextComparison(left, right, [&](GVChangeKind kind, QStringView line) {
            writer.writeLine(line, GVChangeLinePrefix(kind));
            summary.add(kind);
        });
    }
    writeToolOutput(GVTextComparisonStatus(summary.summary()) + u'\n');
    return summary.summary();
}

GVTextChangeSummary writeUnifiedDiff(const ToolCommand &command, const QString &left, const QString &right)
{
    GVTextSummaryBuilder summary;
    // The inputs as given on the command line become the names in the diff's header.
    UnifiedDiff diff(command.inputs[0], command.inputs[1], left, right, command.context);
    GVVisitTextComparison(left, right, [&](GVChangeKind kind, QStringView line) {
        diff.add(kind, line);
        summary.add(kind);
    });
    // Within add(), a hunk closes only after more than twice the context in unchanged lines. With
    // a context of 3 that is the seventh, so a change followed by six or fewer would never be
    // printed without this call.
    diff.finish();
    return summary.summary();
}

int compareText(const ToolCommand &command)
{
    QString error;
    const auto inputs = readInputs<2>(command, InputKind::Text, &error);
    if (!inputs)
        return fail(error);
    // References into the array of inputs, which lives until the function returns; the diff keeps
    // views of these texts while it runs.
    const QString &left = (*inputs)[0].text;
    const QString &right = (*inputs)[1].text;
    const GVTextChangeSummary summary =
        command.all ? writeFullListing(left, right) : writeUnifiedDiff(command, left, right);
    // Both listings feed every visited line to a summary builder, so --all changes what is printed
    // but not the exit status.
    return summary.leftLines.isEmpty() && summary.rightLines.isEmpty() ? Success : Differences;
}

int clean(const ToolCommand &command)
{
    QString error;
    const auto input = readInputs<1>(command, InputKind::Text, &error);
    if (!input)
        return fail(error);
    // The line feed is added whatever the transformation returns, so an empty result still prints
    // one empty line.
    writeToolOutput(GorvinaTransformText((*input)[0].text, command.mode) + u'\n');
    return Success;
}

int ocr(const ToolCommand &command)
{
    // Recognition waits for its helper in an event loop, and JPEG pictures are read by a plugin.
    int argc = 1;
    // QCoreApplication keeps a reference to argc and uses argv for as long as it exists, so these
    // locals are declared before it and outlive it. The name is a writable array because argv
    // holds non-const pointers.
    char name[] = "gorvina-tool";
    char *argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    QString error;
    const std::optional<QImage> picture = readToolPicture(command.inputs[0], &error);
    if (!picture)
        return fail(error);
    const std::optional<CaptureTextLines> lines = recognizeToolPicture(*picture, &error);
    if (!lines)
        return fail(error);
    if (command.json) {
        const QByteArray json = recognizedJsonLines(*lines);
        // The view borrows the bytes of json, which therefore stays a named local until the write
        // is done. Unlike clean(), neither branch adds a line feed of its own.
        writeToolBytes(std::string_view(json.constData(), size_t(json.size())));
    } else {
        writeToolOutput(recognizedText(*lines));
    }
    return Success;
}

} // namespace

int runGorvinaTool(const QStringList &arguments)
{
    QString error;
    const std::optional<ToolCommand> command = parseToolCommand(arguments, &error);
    // A command that does not parse gets the reason followed by the help text and exits with 2,
    // whereas an explicit request for help is a success and exits with 0.
    if (!command)
        return fail(error + u'\n' + usage());
    switch (command->kind) {
    case ToolCommand::Kind::Help:
        writeToolOutput(usage());
        return Success;
    case ToolCommand::Kind::Format:
        return format(*command);
    case ToolCommand::Kind::CompareJSON:
        return compareJSON(*command);
    case ToolCommand::Kind::CompareText:
        return compareText(*command);
    case ToolCommand::Kind::Clean:
        return clean(*command);
    case ToolCommand::Kind::Ocr:
        return ocr(*command);
    }
    // Reached only if kind holds a value without a case above; a new kind needs its own case or it
    // ends here with status 2.
    return Failure;
}

} // namespace gorvina
