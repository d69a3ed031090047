#include "ToolIO.h"

#include "Language.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>

using gorvina::localized;

namespace {

QString inputName(const QString &path)
{
    return path == u"-" ? localized(QStringLiteral("standard input"), QStringLiteral("标准输入")) : path;
}

std::optional<QByteArray> readBytes(const QString &path, QString *error)
{
    QFile file;
    bool opened = false;
    if (path == u"-") {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(path);
        if (!QFileInfo::exists(path)) {
            *error = localized(QStringLiteral("File not found: %1"), QStringLiteral("找不到文件：%1")).arg(path);
            return std::nullopt;
        }
        opened = !QFileInfo(path).isDir() && file.open(QIODevice::ReadOnly);
    }
    QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError) {
        *error = localized(QStringLiteral("Cannot read %1"), QStringLiteral("无法读取%1")).arg(inputName(path));
        return std::nullopt;
    }
    return bytes;
}

void writeBytes(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

} // namespace

std::optional<QString> readToolInput(const QString &path, QString *error)
{
    const std::optional<QByteArray> bytes = readBytes(path, error);
    if (!bytes)
        return std::nullopt;
    // Stateless, so a sequence cut off at the end of the input counts as an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError()) {
        *error = localized(QStringLiteral("%1 is not valid UTF-8 text."), QStringLiteral("%1 不是有效的 UTF-8 文本。"))
                     .arg(inputName(path));
        return std::nullopt;
    }
    return text;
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
