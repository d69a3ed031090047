#pragma once

#include <QByteArray>
#include <QList>

class QMimeData;

// What a data source of ours offers other programs for a content, and the bytes of each type.
namespace gorvina::DataControlFormats {

// The content's own types, image/png for a picture Qt holds only as an image, and for text every
// name other programs ask text by (X11 programs under Xwayland ask for UTF8_STRING, STRING or TEXT).
QList<QByteArray> offeredTypes(const QMimeData &content);
// The bytes that answer a request for `mimeType`; empty when the content has none in that type.
QByteArray bytesFor(const QMimeData &content, const QByteArray &mimeType);

} // namespace gorvina::DataControlFormats
