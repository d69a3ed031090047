#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <memory>
#include <optional>
#include <string_view>

namespace gorvina {

// The decoded text of one input. It lives in memory of its own, allocated so the kernel can back it
// with huge pages; `text` refers to that memory without owning it.
struct ToolText
{
    std::shared_ptr<char16_t> storage;
    QString text;
};

// The most one input may hold, and what to say when it holds more. Nothing beyond one byte past the
// bound is read, so a device without an end or a huge file costs no more memory than the bound.
struct ToolInputBound
{
    qsizetype bytes;
    QString tooLarge;
};

// What compare-text and clean read of one input: room for texts of hundreds of thousands of lines.
inline constexpr qsizetype ToolTextInputLimit = 64 * 1024 * 1024;
QString toolTextTooLargeText(const QString &path);

// Reads a file, or standard input for "-", as UTF-8. None with a description when the input is
// missing, unreadable, larger than its bound or not UTF-8.
std::optional<ToolText> readToolInput(const QString &path, const ToolInputBound &bound, QString *error);

// Reads a file, or standard input for "-", as bytes. None with a description when the input is
// missing, unreadable or larger than its bound.
std::optional<QByteArray> readToolBytes(const QString &path, const ToolInputBound &bound, QString *error);

// How messages name an input: its path, or "standard input" for "-".
QString toolInputName(const QString &path);

// UTF-8 to standard output / standard error, as one write each.
void writeToolOutput(const QString &text);
void writeToolError(const QString &text);
void writeToolBytes(std::string_view bytes);

// Writes texts as lines of UTF-8 through a buffer of its own, so a comparison of long texts goes
// out without being joined into one string first.
class ToolLineWriter
{
public:
    ToolLineWriter();
    ~ToolLineWriter();
    ToolLineWriter(const ToolLineWriter &) = delete;
    ToolLineWriter &operator=(const ToolLineWriter &) = delete;

    void writeLine(QStringView line, QStringView prefix = {});

private:
    void flush();

    QStringEncoder m_encoder;
    QByteArray m_buffer;
    qsizetype m_used = 0;
};

} // namespace gorvina
