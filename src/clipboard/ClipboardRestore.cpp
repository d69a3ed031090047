#include "ClipboardRestore.h"

#include "ClipboardStore.h"
#include "Pasteboard.h"
#include "PrivateFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace gorvina {

namespace {

// The pasteboard type a stored rich form goes back under.
QString pasteboardTypeOfForm(const QString &storedName)
{
    if (storedName == u"public.rtf")
        return QString::fromLatin1(Pasteboard::RtfType);
    if (storedName == u"public.html")
        return QString::fromLatin1(Pasteboard::HtmlType);
    // An unknown name gives an empty type, which restoreItem skips, so the plain text and the
    // other forms are still written.
    return {};
}

// Qt offers "text/plain" as UTF8_STRING, STRING, TEXT and text/plain; programs that ask for the
// explicit UTF-8 MIME type get it too.
QMimeData *plainTextContent(const QString &text)
{
    auto *content = new QMimeData;
    content->setText(text);
    content->setData(QString::fromLatin1(Pasteboard::PlainTextType), text.toUtf8());
    return content;
}

// Programs reading text get the paths, one per line: the readable form Qt would make of the URLs
// keeps their "file://" and leaves spaces raw, which is neither a path nor a URI.
QMimeData *fileListContent(const QStringList &paths)
{
    QByteArray uriList;
    QByteArray gnome("copy");
    for (const QString &path : paths) {
        const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
        uriList += uri + "\r\n";
        gnome += '\n' + uri;
    }
    QMimeData *content = plainTextContent(paths.join(u'\n'));
    content->setData(QString::fromLatin1(Pasteboard::UriListType), uriList);
    // File managers of GNOME lineage paste files only from their own list type.
    content->setData(QString::fromLatin1(Pasteboard::GnomeFilesType), gnome);
    return content;
}

// Nothing is read through a link in the picture's place.
QMimeData *imageContent(const QString &path)
{
    QFile file;
    if (!PrivateFiles::openForReading(file, path))
        return nullptr;
    const QByteArray png = file.readAll();
    QBuffer bytes;
    bytes.setData(png);
    QImageReader check(&bytes);
    if (png.isEmpty() || !check.canRead() || check.size().isEmpty())
        return nullptr;
    auto *content = new QMimeData;
    content->setData(QString::fromLatin1(Pasteboard::PngType), png);
    return content;
}

} // namespace

ClipboardRestore::ClipboardRestore(ClipboardStore &store, Pasteboard &pasteboard)
    : m_store(store), m_pasteboard(pasteboard)
{
}

QMimeData *ClipboardRestore::contentOf(const ClipItem &item, bool plainText) const
{
    switch (item.kind()) {
    case ClipItem::Files: {
        const QStringList paths = item.filePaths().value_or(QStringList());
        return paths.isEmpty() ? nullptr : fileListContent(paths);
    }
    case ClipItem::Image:
        if (!item.imageFile() || item.imageFile()->isEmpty())
            return nullptr;
        return imageContent(m_store.imagesDirectory() + u'/' + *item.imageFile());
    case ClipItem::Text: {
        const QString text = item.text().value_or(QString());
        if (text.isEmpty())
            return nullptr;
        QMimeData *content = plainTextContent(text);
        if (plainText)
            return content;
        const TextFormats forms = item.textFormats().value_or(TextFormats());
        for (auto form = forms.cbegin(); form != forms.cend(); ++form) {
            const QString type = pasteboardTypeOfForm(form.key());
            if (!type.isEmpty())
                content->setData(type, form.value());
        }
        return content;
    }
    default:
        return nullptr;
    }
}

bool ClipboardRestore::restoreItem(const ClipItem &item, bool plainText)
{
    QMimeData *content = contentOf(item, plainText);
    if (!content || !finishWrite(m_pasteboard.write(content)))
        return false;
    const QList<ClipItem> &items = m_store.items();
    const auto entry = std::find_if(items.cbegin(), items.cend(),
                                    [&item](const ClipItem &e) { return e.itemID() == item.itemID(); });
    if (entry != items.cend())
        m_store.moveItemToFrontAtIndex(std::distance(items.cbegin(), entry));
    return true;
}

bool ClipboardRestore::restoreSelection(const ClipItem &item, bool plainText)
{
    QMimeData *content = contentOf(item, plainText);
    return content && m_pasteboard.writeSelection(content);
}

bool ClipboardRestore::copyPlainText(const QString &text)
{
    if (text.isEmpty())
        return false;
    return finishWrite(m_pasteboard.write(plainTextContent(text)));
}

// The count is read after the write, so it is the one that write produced. A refused write keeps
// the previously noted count.
bool ClipboardRestore::finishWrite(bool written)
{
    if (written)
        m_suppressedChangeCount = m_pasteboard.changeCount();
    return written;
}

} // namespace gorvina
