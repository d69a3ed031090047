#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace gorvina {

// Rich forms of a text entry, keyed by pasteboard type name ("public.rtf", "public.html").
using TextFormats = QMap<QString, QByteArray>;

// The one record of the clipboard: a history entry, a phrase (a text item with a phrase name) or a
// staged file entry. A plain value: copies are independent. Derived texts are computed on first use
// and kept in the value, in the language of that first use.
//
// The identity token of a record. It is made on first use (a copy or a question), so building a
// record field by field costs no allocation per field.
class RecordIdentity
{
public:
    RecordIdentity() = default;
    RecordIdentity(const RecordIdentity &other) : m_token(other.token()) {}
    RecordIdentity &operator=(const RecordIdentity &other)
    {
        m_token = other.token();
        return *this;
    }
    RecordIdentity(RecordIdentity &&) noexcept = default;
    RecordIdentity &operator=(RecordIdentity &&) noexcept = default;
    ~RecordIdentity() = default;

    const std::shared_ptr<const void> &token() const
    {
        if (!m_token)
            m_token = std::make_shared<const char>('\0');
        return m_token;
    }
    void renew() { m_token.reset(); }

private:
    mutable std::shared_ptr<const void> m_token;
};

// Identity: copies of an unchanged record share one identity; changing any stored field gives the
// value a new one. Phrases are matched by identity, and the store's cache of encoded records is
// keyed by it, so an edited copy can never be saved with a stale encoding.
class ClipItem
{
public:
    enum Kind : qint64 { Text = 0, Image = 1, Files = 2 };

    ClipItem();

    const QString &itemID() const { return m_itemID; }
    void setItemID(const QString &itemID);
    const QDateTime &createdAt() const { return m_createdAt; }
    void setCreatedAt(const QDateTime &createdAt);
    qint64 kind() const { return m_kind; }
    void setKind(qint64 kind);
    const std::optional<QString> &text() const { return m_text; }
    void setText(const std::optional<QString> &text);
    // Set, possibly empty, exactly for phrases.
    const std::optional<QString> &phraseName() const { return m_phraseName; }
    void setPhraseName(const std::optional<QString> &phraseName);
    const std::optional<TextFormats> &textFormats() const { return m_textFormats; }
    void setTextFormats(const std::optional<TextFormats> &textFormats);
    const std::optional<QStringList> &filePaths() const { return m_filePaths; }
    void setFilePaths(const std::optional<QStringList> &filePaths);
    const std::optional<QString> &imageFile() const { return m_imageFile; }
    void setImageFile(const std::optional<QString> &imageFile);
    qint64 pixelWidth() const { return m_pixelWidth; }
    void setPixelWidth(qint64 pixelWidth);
    qint64 pixelHeight() const { return m_pixelHeight; }
    void setPixelHeight(qint64 pixelHeight);
    const QString &contentHash() const { return m_contentHash; }
    void setContentHash(const QString &contentHash);

    // The derived-text caches as they stand (unset until first computed).
    const std::optional<QStringList> &previewLines() const { return m_previewLines; }
    const std::optional<QString> &cachedSecondary() const { return m_cachedSecondary; }
    const std::optional<QString> &cachedPreview() const { return m_cachedPreview; }

    bool isPhrase() const { return m_kind == Text && m_phraseName.has_value(); }

    // The non-empty lines of the first 1024 characters of the text.
    QStringList textPreviewLines() const;
    // The title line the panel shows.
    QString primaryText() const;
    // The second line the panel shows ("" when there is none).
    QString secondaryText() const;
    // The longer preview for the tooltip and the expanded row.
    QString displayPreview() const;
    // Case-insensitive substring search in the text, the paths, then the title; "" matches nothing.
    bool matchesQuery(const QString &query) const;

    bool isSameRecord(const ClipItem &other) const { return m_identity.token() == other.m_identity.token(); }
    // The identity token; it lives as long as some copy of the unchanged record does.
    const std::shared_ptr<const void> &identity() const { return m_identity.token(); }

private:
    void renewIdentity();

    RecordIdentity m_identity;
    QString m_itemID;
    QDateTime m_createdAt;
    qint64 m_kind = Text;
    std::optional<QString> m_text;
    std::optional<QString> m_phraseName;
    std::optional<TextFormats> m_textFormats;
    std::optional<QStringList> m_filePaths;
    std::optional<QString> m_imageFile;
    qint64 m_pixelWidth = 0;
    qint64 m_pixelHeight = 0;
    QString m_contentHash;
    mutable std::optional<QStringList> m_previewLines;
    mutable std::optional<QString> m_cachedSecondary;
    mutable std::optional<QString> m_cachedPreview;
};

// `text` up to `limit` UTF-16 code units, cut at the start of the composed character sequence
// (grapheme cluster) that holds index `limit`, so no surrogate pair or combining sequence is split.
QString PreviewPrefix(const QString &text, qsizetype limit);

// The lines of `text` (split at CR LF, CR or LF), each trimmed of spaces and tabs, empty ones left out.
QStringList NonEmptyLines(const QString &text);

} // namespace gorvina
