/*
 * Holds one clipboard entry and derives the short texts that show it: a primary line, a secondary
 * line and a longer preview. Setters store a value and renew the entry's identity, and those for
 * the text and the file paths also drop the cached texts built from them. The getters work on
 * bounded prefixes, so an entry of megabytes costs little to show, and keep some results for the
 * next call. Searching, in contrast, goes through the full text and paths.
 */
#include "ClipItem.h"

#include "Language.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// Both limits count UTF-16 units, as QString sizes do, not visible characters. The smaller one
// bounds each name in a list of several files, so one long name cannot fill it.
constexpr qsizetype PreviewLimit = 1024;
constexpr qsizetype FileNameLimit = 256;

// White space in the sense of the platform's whitespace set: space separators and the tab, but
// no line breaks.
bool isBlank(QChar c)
{
    // The category also covers the no-break space, while U+2028 is a line separator and stays.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedBlanks(QStringView piece)
{
    qsizetype begin = 0;
    qsizetype end = piece.size();
    while (begin < end && isBlank(piece[begin]))
        ++begin;
    while (end > begin && isBlank(piece[end - 1]))
        --end;
    return piece.sliced(begin, end - begin).toString();
}

// Stops at one character so that the root survives: "a//" becomes "a", but "//" becomes "/".
QString withoutTrailingSlashes(const QString &path)
{
    qsizetype end = path.size();
    while (end > 1 && path.at(end - 1) == u'/')
        --end;
    return path.left(end);
}

QString lastPathComponent(const QString &path)
{
    const QString trimmed = withoutTrailingSlashes(path);
    if (trimmed == u"/")
        return trimmed;
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole name. "/home/a/" gives
    // "a".
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

// "/home/a/b/" gives "/home/a", "/a" gives "/", and a bare "a" has no folder and gives an empty
// string. The final trim handles doubled slashes: "a//b" gives "a", not "a/".
QString deletingLastPathComponent(const QString &path)
{
    const QString trimmed = withoutTrailingSlashes(path);
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    if (slash == 0)
        return u"/"_s;
    return withoutTrailingSlashes(trimmed.left(slash));
}

QString truncatedTextNotice()
{
    return localized(
        u"\n\n… Preview truncated. Right-click to view all. Copy and paste retain the full text."_s,
        u"\n\n… 预览已折叠，可右键查看全文；复制和粘贴保留全文。"_s);
}

QString truncatedFilesNotice()
{
    return localized(u"\n\n… Preview truncated. Right-click to view all. Copy and paste retain all files."_s,
                     u"\n\n… 预览已折叠，可右键查看全文；复制和粘贴保留全部文件。"_s);
}

QString blankText()
{
    return localized(u"Blank Text"_s, u"空白文本"_s);
}

} // namespace

QString PreviewPrefix(const QString &text, qsizetype limit)
{
    limit = qMax<qsizetype>(limit, 0);
    if (limit >= text.size())
        return text;
    // Only the text before the limit and the code point at it decide the boundary; the small
    // margin spares the finder from analysing a text of megabytes.
    const qsizetype window = qMin(text.size(), limit + 8);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(), window);
    finder.setPosition(limit);
    // Steps back to the previous boundary when the limit falls inside a grapheme. For "abe" plus a
    // combining accent and a limit of 3, position 3 would split the accented letter, so the cut is
    // at 2 and "ab" is returned. The result can thus be shorter than the limit; qMax turns the
    // finder's -1 for no boundary into 0.
    const qsizetype cut = finder.isAtBoundary() ? limit : qMax<qsizetype>(finder.toPreviousBoundary(), 0);
    return text.left(cut);
}

QStringList NonEmptyLines(const QString &text)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    // The pieces below are views into this copy, so it must live through the loop. "a\r\n \n b "
    // yields "a" and "b".
    QString unified = text;
    unified.replace(u"\r\n"_s, u"\n"_s);
    unified.replace(u'\r', u'\n');
    for (QStringView piece : QStringView(unified).tokenize(u'\n')) {
        QString line = trimmedBlanks(piece);
        if (!line.isEmpty())
            lines.append(std::move(line));
    }
    return lines;
}

ClipItem::ClipItem() = default;

// Each setter ends with this call and none compares old with new, so storing an equal value renews
// the identity too.
void ClipItem::renewIdentity()
{
    m_identity.renew();
}

void ClipItem::setItemID(const QString &itemID)
{
    m_itemID = itemID;
    renewIdentity();
}

void ClipItem::setCreatedAt(const QDateTime &createdAt)
{
    m_createdAt = createdAt;
    renewIdentity();
}

void ClipItem::setKind(qint64 kind)
{
    m_kind = kind;
    renewIdentity();
}

void ClipItem::setText(const std::optional<QString> &text)
{
    m_text = text;
    // The split lines feed both primaryText() and secondaryText(), so they must go together with
    // the two finished strings.
    m_previewLines.reset();
    m_cachedSecondary.reset();
    m_cachedPreview.reset();
    renewIdentity();
}

// The name is read only in the Text case of primaryText(), which works it out on each call, so no
// cached string depends on it.
void ClipItem::setPhraseName(const std::optional<QString> &phraseName)
{
    m_phraseName = phraseName;
    renewIdentity();
}

void ClipItem::setTextFormats(const std::optional<TextFormats> &textFormats)
{
    m_textFormats = textFormats;
    renewIdentity();
}

void ClipItem::setFilePaths(const std::optional<QStringList> &filePaths)
{
    m_filePaths = filePaths;
    m_cachedSecondary.reset();
    m_cachedPreview.reset();
    renewIdentity();
}

void ClipItem::setImageFile(const std::optional<QString> &imageFile)
{
    m_imageFile = imageFile;
    renewIdentity();
}

void ClipItem::setPixelWidth(qint64 pixelWidth)
{
    m_pixelWidth = pixelWidth;
    renewIdentity();
}

void ClipItem::setPixelHeight(qint64 pixelHeight)
{
    m_pixelHeight = pixelHeight;
    renewIdentity();
}

void ClipItem::setContentHash(const QString &contentHash)
{
    m_contentHash = contentHash;
    renewIdentity();
}

QStringList ClipItem::textPreviewLines() const
{
    // Lines past the first 1024 units are not seen, and a text that starts with that many blanks
    // yields an empty list.
    if (!m_previewLines)
        m_previewLines = NonEmptyLines(PreviewPrefix(m_text.value_or(QString()), PreviewLimit));
    return *m_previewLines;
}

QString ClipItem::primaryText() const
{
    switch (m_kind) {
    case Files: {
        const QStringList paths = m_filePaths.value_or(QStringList());
        if (paths.size() == 1)
            return lastPathComponent(paths.front());
        return localized(u"%1 file(s)"_s, u"%1 个文件"_s).arg(paths.size());
    }
    case Image:
        if (m_pixelWidth > 0 && m_pixelHeight > 0)
            return localized(u"Image  %1×%2"_s, u"图片  %1×%2"_s).arg(m_pixelWidth).arg(m_pixelHeight);
        return localized(u"Image"_s, u"图片"_s);
    case Text: {
        // A phrase name takes precedence over the text itself; an empty one is treated as absent.
        if (m_phraseName && !m_phraseName->isEmpty())
            return *m_phraseName;
        const QStringList lines = textPreviewLines();
        if (!lines.isEmpty())
            return lines.front();
        // No line was found although there is text: it is all white space, or its first 1024 units
        // are. Three spaces get this label, an empty text the next one.
        if (m_text && !m_text->isEmpty())
            return localized(u"Text (leading whitespace)"_s, u"文本（开头为空白）"_s);
        return blankText();
    }
    default:
        return QString();
    }
}

QString ClipItem::secondaryText() const
{
    if (m_cachedSecondary)
        return *m_cachedSecondary;
    if (m_kind == Text) {
        const QStringList lines = textPreviewLines();
        // The first line is left out because primaryText() shows it when there is no phrase name:
        // "a", "b", "c" gives "b c". An empty result is cached as well, since the optional is then
        // set.
        m_cachedSecondary = lines.size() < 2 ? QString() : lines.mid(1).join(u' ');
        return *m_cachedSecondary;
    }
    if (m_kind != Files)
        return QString();
    const QStringList paths = m_filePaths.value_or(QStringList());
    if (paths.size() == 1) {
        m_cachedSecondary = deletingLastPathComponent(paths.front());
        return *m_cachedSecondary;
    }
    QString names;
    for (const QString &path : paths) {
        if (!names.isEmpty())
            names.append(u'、');
        names.append(PreviewPrefix(lastPathComponent(path), FileNameLimit));
        // Checked after each name, so the string can pass the limit by one separator and one name:
        // at most 1023 + 1 + 256 = 1280 units.
        if (names.size() > PreviewLimit - 1)
            break;
    }
    m_cachedSecondary = names;
    return names;
}

QString ClipItem::displayPreview() const
{
    if (m_cachedPreview)
        return *m_cachedPreview;
    QString preview;
    if (m_kind == Text) {
        const QString text = m_text.value_or(QString());
        const QString prefix = PreviewPrefix(text, PreviewLimit);
        // A shorter prefix means that something was cut. The blank label is for an empty text
        // only; white space is shown as it is.
        if (prefix.size() < text.size())
            preview = prefix + truncatedTextNotice();
        else
            preview = prefix.isEmpty() ? blankText() : prefix;
    } else if (m_kind == Files) {
        const QStringList paths = m_filePaths.value_or(QStringList());
        QString joined;
        bool truncated = false;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (i > 0)
                joined.append(u'\n');
            joined.append(PreviewPrefix(paths.at(i), PreviewLimit));
            // The path's own size is tested too, because a cut at a grapheme boundary may leave
            // 1023 units and miss the first test. Reaching the limit exactly is no truncation by
            // itself: a single path of 1024 units is shown whole, but with a second path after it
            // the notice appears.
            if (joined.size() >= PreviewLimit || paths.at(i).size() > PreviewLimit) {
                truncated =
                    joined.size() > PreviewLimit || paths.at(i).size() > PreviewLimit || i + 1 < paths.size();
                break;
            }
        }
        if (!paths.isEmpty())
            preview = PreviewPrefix(joined, PreviewLimit) + (truncated ? truncatedFilesNotice() : QString());
    } else {
        preview = primaryText();
    }
    m_cachedPreview = preview;
    return preview;
}

bool ClipItem::matchesQuery(const QString &query) const
{
    // QString::contains() finds an empty string in any text, so without this test an empty query
    // would match every entry.
    if (query.isEmpty())
        return false;
    if (m_text && m_text->contains(query, Qt::CaseInsensitive))
        return true;
    if (m_filePaths) {
        for (const QString &path : *m_filePaths) {
            if (path.contains(query, Qt::CaseInsensitive))
                return true;
        }
    }
    // Lets a query also find what is shown but not stored as text or path, such as a phrase name
    // or an image's size label, in the language of the interface.
    return primaryText().contains(query, Qt::CaseInsensitive);
}

} // namespace gorvina
