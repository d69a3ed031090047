#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>

namespace gorvina {

// The symbols of the three kinds of entry (text, image, files): the icon theme's
// "format-justify-left", "image-x-generic" and "text-x-generic", else the bundled drawings,
// tinted in one colour. Made once per kind, colour and size.
class KindIcons
{
public:
    QPixmap symbol(qint64 kind, const QColor &tint, int size, qreal devicePixelRatio);
    void clear() { m_cache.clear(); }

private:
    QHash<QString, QPixmap> m_cache;
};

} // namespace gorvina
