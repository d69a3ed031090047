#pragma once

#include "ClipItem.h"
#include "ClipboardLimits.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <QUrl>

#include <optional>

namespace gorvina {

class ClipboardStore;
class Pasteboard;

// Turns one pasteboard change into at most one history entry: a text with its rich forms, a file
// list, or an image normalised to PNG on a serial image worker. A copy of HTML alone (no text, no
// picture, no files) is a text with its HTML form, the text being the HTML's. The store records it as one
// CapturedItem; equal content moves the existing entry to the front instead of adding another.
class ClipboardCapture : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype LongestText = 500000;
    // The most bytes of plain text read: a UTF-16 unit takes at most three bytes of UTF-8, so this
    // still holds more than LongestText units and a longer text is cut as usual.
    static constexpr qsizetype LargestTextData = 3 * (LongestText + 2);
    static constexpr qsizetype LargestRichForm = ClipboardLimits::LargestRichFormBytes;
    static constexpr qsizetype LargestImageData = 40000000;
    static constexpr qsizetype LargestPassedThroughPng = 5999999;
    static constexpr int LargestSide = 2400;
    // A picture whose header claims more pixels than this is refused before it is decoded: at
    // four bytes a pixel it is Qt's own allocation limit of 256 MiB.
    static constexpr qint64 LargestPixelCount = 64 * 1024 * 1024;

    struct NormalizedImage
    {
        QByteArray png;
        qint64 width = 0;
        qint64 height = 0;
    };

    explicit ClipboardCapture(ClipboardStore &store, QObject *parent = nullptr);
    ~ClipboardCapture() override;

    // Reads the pasteboard's current content and records it (see the class comment). Content
    // marked secret, content that changed or went unanswered while being read, and blank text
    // without files or a picture record nothing.
    void ingestPasteboard(Pasteboard &pasteboard);

    // The file URLs on the pasteboard, in pasteboard order.
    static QList<QUrl> fileURLsFromPasteboard(Pasteboard &pasteboard);
    // True when the text holds nothing but the names or paths of the copied files.
    static bool textIsFileList(const QString &text, const QList<QUrl> &urls);
    // PNG bytes for image data, passed through when it is a small enough PNG already; none for
    // data that is not a complete picture or claims too many pixels.
    static std::optional<NormalizedImage> normalizedPNG(const QByteArray &data, bool originalPNG);

    // A read of the pasteboard is under way; reading waits for the owner with timers running, and
    // a change announced meanwhile is read by a later poll.
    bool isIngesting() const { return m_ingesting; }

    // Captures handed to the image worker and not yet settled.
    quint64 pendingCaptures() const { return m_pendingCaptures; }

Q_SIGNALS:
    // A capture left the image worker and was handled (stored, merged or dropped).
    void captureSettled();

private:
    void ingestContent(Pasteboard &pasteboard);

    ClipboardStore &m_store;
    QThreadPool m_imageQueue;
    quint64 m_pendingCaptures = 0;
    bool m_ingesting = false;
    // Advanced when the store clears the history; a capture that started before is dropped.
    quint64 m_generation = 0;
};

} // namespace gorvina
