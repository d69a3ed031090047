#include "ToolPicture.h"

#include "Language.h"
#include "ToolIO.h"
#include "ocr/OcrLimits.h"

#include <QBuffer>
#include <QImageReader>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace gorvina {

using gorvina::localized;

namespace {

QString tooLargeText(const QString &path)
{
    return localized(
               u"%1 is too large: gorvina-tool reads pictures of up to 256 MiB, 16384 pixels a side "
               u"and 50 million pixels."_s,
               u"%1 太大：gorvina-tool 读取的图片最多 256 MiB，每边最多 16384 像素，总共最多 5000 万像素。"_s)
        .arg(toolInputName(path));
}

// The decoders write what they stumble on to standard error themselves (libpng its errors, Qt's JPEG
// reader its warnings); while a picture is read that goes nowhere, since the tool says itself, in the
// user's language, what went wrong.
class SilencedStandardError
{
public:
    SilencedStandardError() : m_saved(::dup(STDERR_FILENO))
    {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~SilencedStandardError()
    {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    SilencedStandardError(const SilencedStandardError &) = delete;
    SilencedStandardError &operator=(const SilencedStandardError &) = delete;

private:
    int m_saved;
};

bool isWithinBounds(QSize size)
{
    return size.width() <= OcrLimits::LongestImageSide && size.height() <= OcrLimits::LongestImageSide &&
           qint64(size.width()) * size.height() <= OcrLimits::LargestImagePixels;
}

} // namespace

std::optional<QImage> readToolPicture(const QString &path, QString *error)
{
    const std::optional<QByteArray> bytes =
        readToolBytes(path, {OcrLimits::LargestImageBytes, tooLargeText(path)}, error);
    if (!bytes)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    const SilencedStandardError silenced;
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg") {
        *error = localized(u"%1 is not a PNG or JPEG picture."_s, u"%1 不是 PNG 或 JPEG 图片。"_s)
                     .arg(toolInputName(path));
        return std::nullopt;
    }
    // The header's size, so a picture the helper would refuse costs no decoding.
    if (!isWithinBounds(reader.size())) {
        *error = tooLargeText(path);
        return std::nullopt;
    }
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        *error = localized(u"%1 cannot be decoded: %2"_s, u"%1 无法解码：%2"_s)
                     .arg(toolInputName(path), reader.errorString());
        return std::nullopt;
    }
    if (image.width() < 2 || image.height() < 2) {
        *error = localized(u"%1 is too small to hold text."_s, u"%1 太小，容不下文字。"_s)
                     .arg(toolInputName(path));
        return std::nullopt;
    }
    return image;
}

} // namespace gorvina
