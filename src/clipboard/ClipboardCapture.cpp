#include "ClipboardCapture.h"

#include "BandedPngWriter.h"
#include "ClipboardLogging.h"

#include "ClipboardStore.h"
#include "InfoDictionary.h"
#include "Pasteboard.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QStringDecoder>
#include <QTextDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// Image types read when no PNG is offered, in order of preference; all are decoded by QImageReader.
const QStringList &otherImageTypes()
{
    static const QStringList types = {u"image/tiff"_s, u"image/jpeg"_s, u"image/bmp"_s, u"image/webp"_s,
                                      u"image/gif"_s};
    return types;
}

// Pairs the name a rich form is saved under with the pasteboard types that can carry it; the first
// type on offer is the one read.
struct RichForm
{
    QString storedName;
    QStringList pasteboardTypes;
};

const QList<RichForm> &richForms()
{
    static const QList<RichForm> forms = {
        {u"public.rtf"_s,
         {QString::fromLatin1(Pasteboard::RtfType), QString::fromLatin1(Pasteboard::AlternateRtfType)}},
        {u"public.html"_s, {QString::fromLatin1(Pasteboard::HtmlType)}},
    };
    return forms;
}

// `png` records that the bytes were offered as PNG, which lets normalizedPNG keep them unchanged.
struct ImageData
{
    QByteArray bytes;
    bool png = false;
};

// PNG is requested without looking at the offered types first. The other types are requested only
// when offered, and one whose read fails gives way to the next in the list.
std::optional<ImageData> readImageData(Pasteboard &pasteboard)
{
    if (auto png =
            pasteboard.data(QString::fromLatin1(Pasteboard::PngType), ClipboardCapture::LargestImageData))
        return ImageData{*png, true};
    const QStringList offered = pasteboard.types();
    for (const QString &type : otherImageTypes()) {
        if (!offered.contains(type))
            continue;
        if (auto bytes = pasteboard.data(type, ClipboardCapture::LargestImageData))
            return ImageData{*bytes, false};
    }
    return std::nullopt;
}

// Whether a JPEG stream goes on past its first scan header to its end-of-image marker. Qt's decoder
// fills a picture whose data ends early with grey and reports no error, so a cut-off copy or one of
// headers alone would be recorded as a picture. Marker segments before the scan are stepped over by
// their lengths (a thumbnail inside one has an end marker of its own); inside the scan data a 0xFF
// byte is always followed by 0x00 or a restart marker, so the first end marker there is the real one.
bool jpegReachesItsEnd(const QByteArray &data)
{
    constexpr uchar marker = 0xFF;
    constexpr uchar startOfScan = 0xDA;
    qsizetype at = 2;
    while (at + 4 <= data.size()) {
        if (uchar(data[at]) != marker)
            return false;
        const uchar kind = uchar(data[at + 1]);
        if (kind == marker) {
            ++at;
            continue;
        }
        const qsizetype length = qsizetype(uchar(data[at + 2])) << 8 | uchar(data[at + 3]);
        if (kind == startOfScan)
            return data.indexOf("\xff\xd9", at + 2 + length) >= 0;
        at += 2 + length;
    }
    return false;
}

bool isPictureType(const QString &type)
{
    return type == QString::fromLatin1(Pasteboard::PngType) || otherImageTypes().contains(type);
}

// Some web and mail programs copy a selection as HTML alone. Its text is the one a document makes
// of it; the characters standing in for pictures are not text.
QString textOfHtmlOnlyCopy(Pasteboard &pasteboard)
{
    const QString htmlType = QString::fromLatin1(Pasteboard::HtmlType);
    const QStringList offered = pasteboard.types();
    if (!offered.contains(htmlType) || std::any_of(offered.cbegin(), offered.cend(), isPictureType))
        return {};
    const auto html = pasteboard.data(htmlType, ClipboardCapture::LargestRichForm);
    if (!html)
        return {};
    QStringDecoder decoder = QStringDecoder::decoderForHtml(*html);
    QTextDocument document;
    document.setHtml(decoder.isValid() ? QString(decoder.decode(*html)) : QString::fromUtf8(*html));
    return document.toPlainText().remove(QChar::ObjectReplacementCharacter);
}

// Encoding is the largest part of an image capture; the banded writer spreads it over the cores.
std::optional<QByteArray> encodePNG(const QImage &image)
{
    return BandedPngWriter::write(image);
}

} // namespace

ClipboardCapture::ClipboardCapture(ClipboardStore &store, QObject *parent) : QObject(parent), m_store(store)
{
    m_imageQueue.setObjectName(InfoDictionary::compiled().effectiveIdentifier() + u".clipboard-images"_s);
    // One thread makes the pool a serial queue: captures run, and post their results, in the order
    // they were started.
    m_imageQueue.setMaxThreadCount(1);
    connect(&m_store, &ClipboardStore::cleared, this, [this] { ++m_generation; });
}

ClipboardCapture::~ClipboardCapture()
{
    // Captures on the worker post their results to this object.
    m_imageQueue.waitForDone();
}

QList<QUrl> ClipboardCapture::fileURLsFromPasteboard(Pasteboard &pasteboard)
{
    return pasteboard.fileURLs();
}

bool ClipboardCapture::textIsFileList(const QString &text, const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return false;
    QSet<QString> names;
    QSet<QString> paths;
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        paths.insert(path);
        names.insert(path);
        names.insert(QFileInfo(path).fileName());
    }
    // Qt and KDE file managers offer the URIs themselves as the text, percent-encoded or in Qt's
    // readable form ("file:///home/a b.txt").
    const auto isCopiedFile = [&names, &paths](const QString &line) {
        if (names.contains(line))
            return true;
        if (!line.startsWith(u"file:"_s, Qt::CaseInsensitive))
            return false;
        const QUrl url(line, QUrl::TolerantMode);
        return url.isValid() && url.isLocalFile() && paths.contains(url.toLocalFile());
    };
    const QStringList lines = NonEmptyLines(text);
    // A single line that is not one of the copied files makes the whole text count as real text.
    return std::all_of(lines.cbegin(), lines.cend(), isCopiedFile);
}

std::optional<ClipboardCapture::NormalizedImage> ClipboardCapture::normalizedPNG(const QByteArray &data,
                                                                                 bool originalPNG)
{
    QByteArray source = data;
    QBuffer buffer(&source);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    if (qint64(size.width()) * size.height() > LargestPixelCount) {
        qCInfo(lcClipboardCapture, "refused a picture of %dx%d pixels", size.width(), size.height());
        return std::nullopt;
    }
    if (reader.format() == "jpeg" && !jpegReachesItsEnd(data)) {
        qCInfo(lcClipboardCapture, "refused a JPEG picture that ends before its picture data does");
        return std::nullopt;
    }
    const int largest = std::max(size.width(), size.height());
    if (originalPNG && data.size() <= LargestPassedThroughPng && largest <= LargestSide) {
        // The header alone does not prove the picture complete; a cut-off PNG fails to decode.
        if (reader.read().isNull())
            return std::nullopt;
        return NormalizedImage{data, size.width(), size.height()};
    }
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Scaled after decoding rather than by the reader: the PNG reader's own scaled read takes
    // nearly twice as long for the same smooth result.
    if (largest > LargestSide)
        image =
            image.scaled(size.scaled(LargestSide, LargestSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)),
                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto png = encodePNG(image);
    if (!png)
        return std::nullopt;
    return NormalizedImage{*png, image.width(), image.height()};
}

void ClipboardCapture::ingestPasteboard(Pasteboard &pasteboard)
{
    // Timers can run while a read waits for the pasteboard's owner, so a poll may call in again;
    // the nested call leaves without reading.
    if (m_ingesting)
        return;
    m_ingesting = true;
    ingestContent(pasteboard);
    m_ingesting = false;
}

void ClipboardCapture::ingestContent(Pasteboard &pasteboard)
{
    const qint64 change = pasteboard.changeCount();
    // A password manager's secret never reaches the history file.
    if (pasteboard.isConcealed())
        return;

    const QList<QUrl> urls = fileURLsFromPasteboard(pasteboard);
    QString text = pasteboard.string(LargestTextData);
    if (text.trimmed().isEmpty() && urls.isEmpty())
        text = textOfHtmlOnlyCopy(pasteboard);
    const qsizetype length = text.size();
    if (length > LongestText)
        text = PreviewPrefix(text, LongestText - 1);
    const bool isText = !text.trimmed().isEmpty() && !textIsFileList(text, urls);

    std::optional<ClipItem> item;
    std::optional<ImageData> image;
    if (!isText) {
        if (urls.size() <= 1)
            image = readImageData(pasteboard);
        if (!urls.isEmpty()) {
            QStringList paths;
            for (const QUrl &url : urls)
                paths.append(url.toLocalFile());
            QStringList sorted = paths;
            std::sort(sorted.begin(), sorted.end());
            item =
                ClipboardStore::makeItemOfKind(ClipItem::Files, HashString(u"files:"_s + sorted.join(u'\n')));
            item->setFilePaths(paths);
        }
    } else {
        QString hashInput = u"text:"_s + text;
        TextFormats kept;
        if (length <= LongestText) {
            const QStringList offered = pasteboard.types();
            for (const RichForm &form : richForms()) {
                const auto type = std::find_if(form.pasteboardTypes.cbegin(), form.pasteboardTypes.cend(),
                                               [&offered](const QString &t) { return offered.contains(t); });
                if (type == form.pasteboardTypes.cend())
                    continue;
                const auto bytes = pasteboard.data(*type, LargestRichForm);
                if (!bytes || bytes->isEmpty())
                    continue;
                kept.insert(form.storedName, *bytes);
                hashInput += u':' + form.storedName + u':' + HashData(*bytes);
            }
        }
        item = ClipboardStore::makeItemOfKind(ClipItem::Text, HashString(hashInput));
        item->setText(text);
        if (!kept.isEmpty())
            item->setTextFormats(kept);
    }

    if (!pasteboard.isIntact(change)) {
        qCInfo(lcClipboardCapture,
               "the clipboard changed or did not answer while it was read; nothing recorded");
        return;
    }
    if (!item && !image)
        return;

    if (!image && m_pendingCaptures == 0) {
        m_store.recordCapture({*item, std::nullopt});
        return;
    }

    // Earlier pictures may still be on the worker; going through the same serial queue keeps the
    // entries in copy order.
    ++m_pendingCaptures;
    const QDateTime noted = QDateTime::currentDateTimeUtc();
    const quint64 generation = m_generation;
    m_imageQueue.start([this, item, image, noted, generation] {
        std::optional<CapturedItem> captured;
        if (item)
            captured = CapturedItem{*item, std::nullopt};
        if (image) {
            if (auto normalized = normalizedPNG(image->bytes, image->png)) {
                ClipItem picture =
                    ClipboardStore::makeItemOfKind(ClipItem::Image, u"image:"_s + HashData(normalized->png));
                picture.setCreatedAt(noted);
                picture.setPixelWidth(normalized->width);
                picture.setPixelHeight(normalized->height);
                captured = CapturedItem{std::move(picture), std::move(normalized->png)};
            }
        }
        QMetaObject::invokeMethod(
            this,
            [this, captured = std::move(captured), generation] {
                --m_pendingCaptures;
                if (captured && generation == m_generation)
                    m_store.recordCapture(*captured);
                Q_EMIT captureSettled();
            },
            Qt::QueuedConnection);
    });
}

} // namespace gorvina
