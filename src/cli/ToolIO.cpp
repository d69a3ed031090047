/*
 * Reads the tool's inputs within a size bound and writes its results and messages. Both read
 * functions go through openInput, which leaves a view of either a mapped file or a copied buffer;
 * one copies the bytes out and the other decodes them, so their results outlive the InputBytes.
 * ToolLineWriter collects encoded lines and passes them to standard output when its buffer runs
 * full or it is destroyed.
 */
#include "ToolIO.h"

#include "GVLargeBuffer.h"
#include "Language.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace gorvina {

using gorvina::localized;

namespace {

// Regular files are mapped rather than copied: the kernel then brings in several cached pages per
// fault instead of one, which matters for megabyte inputs.
class InputBytes
{
public:
    enum class Outcome { Read, Unreadable, TooLarge };
    Outcome open(const QString &path, qsizetype bound);
    // Meaningful only after open has returned Read, and valid only as long as this object: the
    // mapping ends with m_file and the copy with m_copy.
    QByteArrayView bytes() const
    {
        return m_mapped ? QByteArrayView(m_mapped, m_size) : QByteArrayView(m_copy);
    }

private:
    Outcome readUpTo(qsizetype bound);

    QFile m_file;
    QByteArray m_copy;
    const char *m_mapped = nullptr;
    qsizetype m_size = 0;
};

InputBytes::Outcome InputBytes::open(const QString &path, qsizetype bound)
{
    if (path == u"-") {
        if (!m_file.open(stdin, QIODevice::ReadOnly))
            return Outcome::Unreadable;
        return readUpTo(bound);
    }
    m_file.setFileName(path);
    if (QFileInfo(path).isDir() || !m_file.open(QIODevice::ReadOnly))
        return Outcome::Unreadable;
    m_size = m_file.size();
    // An input of exactly the bound is still accepted, here and in readUpTo.
    if (m_size > bound)
        return Outcome::TooLarge;
    // A null result from map is no failure: such a file is read in pieces below, like one without
    // a size.
    if (m_size > 0 && (m_mapped = reinterpret_cast<const char *>(m_file.map(0, m_size))))
        return Outcome::Read;
    // Devices and pipes report no size: read them in pieces, never past the bound.
    m_size = 0;
    return readUpTo(bound);
}

// Asks for one byte more than the bound to tell a full input from one that is too large. With a
// bound of 10 the first read asks for 11 bytes; if 10 arrive, the next asks for 1 and finds the
// end, giving Read, while an 11th byte ends the loop with TooLarge.
InputBytes::Outcome InputBytes::readUpTo(qsizetype bound)
{
    constexpr qsizetype Piece = 1024 * 1024;
    while (m_copy.size() <= bound) {
        const QByteArray piece = m_file.read(std::min(Piece, bound + 1 - m_copy.size()));
        // An empty piece means either the end or a failed read; only the file's error state tells
        // them apart.
        if (piece.isEmpty())
            return m_file.error() == QFileDevice::NoError ? Outcome::Read : Outcome::Unreadable;
        m_copy.append(piece);
    }
    return Outcome::TooLarge;
}

void writeBytes(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

// Opens the input within its bound, or tells why it could not be read.
bool openInput(InputBytes &input, const QString &path, const ToolInputBound &bound, QString *error)
{
    // Checked first so that a missing file gets a clearer message than one that cannot be read.
    if (path != u"-" && !QFileInfo::exists(path)) {
        *error = localized(u"File not found: %1"_s, u"找不到文件：%1"_s).arg(path);
        return false;
    }
    switch (input.open(path, bound.bytes)) {
    case InputBytes::Outcome::Read:
        return true;
    case InputBytes::Outcome::Unreadable:
        *error = localized(u"Cannot read %1"_s, u"无法读取%1"_s).arg(toolInputName(path));
        return false;
    case InputBytes::Outcome::TooLarge:
        *error = bound.tooLarge;
        return false;
    }
    return false;
}

} // namespace

QString toolInputName(const QString &path)
{
    return path == u"-" ? localized(u"standard input"_s, u"标准输入"_s) : path;
}

QString toolTextTooLargeText(const QString &path)
{
    return localized(u"%1 is larger than 64 MiB, the most gorvina-tool reads of one input."_s,
                     u"%1 超过 64 MiB，gorvina-tool 每个输入最多读取这么多。"_s)
        .arg(toolInputName(path));
}

std::optional<QByteArray> readToolBytes(const QString &path, const ToolInputBound &bound, QString *error)
{
    InputBytes input;
    if (!openInput(input, path, bound, error))
        return std::nullopt;
    // A deep copy, because the view dies with input when this function returns.
    return input.bytes().toByteArray();
}

std::optional<ToolText> readToolInput(const QString &path, const ToolInputBound &bound, QString *error)
{
    InputBytes input;
    if (!openInput(input, path, bound, error))
        return std::nullopt;
    const QByteArrayView bytes = input.bytes();
    // Stateless, so a sequence cut off at the end of the input counts as an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // UTF-8 never takes fewer bytes than UTF-16 code units.
    ToolText decoded;
    // One code unit per input byte is the worst case, reached by ASCII: 5 letters need 10 bytes of
    // storage, while a three-byte character fills only one unit. The deleter has to be std::free
    // to match allocateLargeBuffer.
    decoded.storage.reset(
        static_cast<char16_t *>(allocateLargeBuffer(static_cast<size_t>(bytes.size()) * sizeof(char16_t))),
        std::free);
    auto *begin = reinterpret_cast<QChar *>(decoded.storage.get());
    // The string only points into storage, and so do plain copies of it, so storage has to be kept
    // for as long as any of them is used. appendToBuffer returns the end of what it wrote, which
    // gives the length.
    decoded.text = QString::fromRawData(begin, decoder.appendToBuffer(begin, bytes) - begin);
    if (decoder.hasError()) {
        *error = localized(u"%1 is not valid UTF-8 text."_s, u"%1 不是有效的 UTF-8 文本。"_s)
                     .arg(toolInputName(path));
        return std::nullopt;
    }
    return decoded;
}

void writeToolOutput(const QString &text)
{
    writeBytes(stdout, text);
}

void writeToolError(const QString &text)
{
    writeBytes(stderr, text);
}

void writeToolBytes(std::string_view bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

// The buffer can stay uninitialised because only its first m_used bytes are ever written out.
ToolLineWriter::ToolLineWriter() : m_encoder(QStringEncoder::Utf8), m_buffer(64 * 1024, Qt::Uninitialized) {}

// The last lines may go out only here, so the writer has to be destroyed before anything that
// should follow them is written to standard output.
ToolLineWriter::~ToolLineWriter()
{
    flush();
}

void ToolLineWriter::writeLine(QStringView line, QStringView prefix)
{
    // Three bytes per code unit is the most UTF-8 can take, plus the line feed.
    const qsizetype needed = 3 * (prefix.size() + line.size()) + 1;
    // Flushing first frees the whole buffer, so it grows only for a line that would not fit even
    // when empty. 21845 code units need 65536 bytes and just fit; one more makes it grow, and it
    // keeps the new size.
    if (m_buffer.size() - m_used < needed) {
        flush();
        if (m_buffer.size() < needed)
            m_buffer.resize(needed);
    }
    char *out = m_encoder.appendToBuffer(m_buffer.data() + m_used, prefix);
    out = m_encoder.appendToBuffer(out, line);
    *out++ = '\n';
    m_used = out - m_buffer.constData();
}

void ToolLineWriter::flush()
{
    writeToolBytes(std::string_view(m_buffer.constData(), static_cast<size_t>(m_used)));
    m_used = 0;
}

} // namespace gorvina
