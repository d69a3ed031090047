/*
 * Lists the MIME types to announce for a QMimeData and produces the bytes for whichever one is
 * requested. offeredTypes() adds text aliases and a PNG that the content itself may lack;
 * bytesFor() makes those on demand, so a picture is encoded only when PNG is asked for. Both
 * decide through hasText() and holdsOnlyAnImage(), so a change to either test shifts the offer and
 * the answer together.
 */
#include "DataControlFormats.h"

#include "Pasteboard.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>

namespace gorvina::DataControlFormats {

namespace {

constexpr char kLegacyTextType[] = "text/plain";
// Qt's in-process name for a picture held as a QImage: no other program reads it.
constexpr char kQtImageType[] = "application/x-qt-image";

const QList<QByteArray> &textTypes()
{
    static const QList<QByteArray> types{Pasteboard::PlainTextType, kLegacyTextType, "UTF8_STRING", "STRING",
                                         "TEXT"};
    return types;
}

bool hasText(const QMimeData &content)
{
    return content.hasFormat(QString::fromLatin1(Pasteboard::PlainTextType)) ||
           content.hasFormat(QString::fromLatin1(kLegacyTextType));
}

// Our own UTF-8 form first: QMimeData makes "text/plain" out of URLs as well.
QByteArray utf8Text(const QMimeData &content)
{
    const QString utf8Type = QString::fromLatin1(Pasteboard::PlainTextType);
    if (content.hasFormat(utf8Type))
        return content.data(utf8Type);
    return content.data(QString::fromLatin1(kLegacyTextType));
}

bool holdsOnlyAnImage(const QMimeData &content)
{
    return content.hasImage() && !content.hasFormat(QString::fromLatin1(Pasteboard::PngType));
}

QByteArray encodedPng(const QMimeData &content)
{
    const QImage image = qvariant_cast<QImage>(content.imageData());
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    // A null image or a failed encode gives an empty array, not an error.
    if (image.isNull() || !image.save(&png, "PNG"))
        return {};
    return png.data();
}

} // namespace

QList<QByteArray> offeredTypes(const QMimeData &content)
{
    QList<QByteArray> types;
    for (const QString &format : content.formats()) {
        const QByteArray type = format.toLatin1();
        if (type != kQtImageType && !types.contains(type))
            types.append(type);
    }
    if (hasText(content)) {
        // Content with just "text/plain" keeps that entry first and gains the other four names
        // after it.
        for (const QByteArray &type : textTypes()) {
            if (!types.contains(type))
                types.append(type);
        }
    }
    // Needs no duplicate check, since the condition already rules out an existing PNG.
    if (holdsOnlyAnImage(content))
        types.append(Pasteboard::PngType);
    return types;
}

QByteArray bytesFor(const QMimeData &content, const QByteArray &mimeType)
{
    // Aliases are answered before the plain lookup at the end because the content may not hold
    // them under that name. For STRING, "é" shrinks from the bytes C3 A9 to E9.
    if (textTypes().contains(mimeType) && hasText(content)) {
        const QByteArray utf8 = utf8Text(content);
        // Only the X11 STRING target is Latin-1.
        return mimeType == "STRING" ? QString::fromUtf8(utf8).toLatin1() : utf8;
    }
    if (mimeType == Pasteboard::PngType && holdsOnlyAnImage(content))
        return encodedPng(content);
    if (mimeType == kQtImageType)
        return {};
    return content.data(QString::fromLatin1(mimeType));
}

} // namespace gorvina::DataControlFormats
