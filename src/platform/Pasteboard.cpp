/*
 * Reads and writes the clipboard through a platform service, or through Qt's when the platform has
 * none. What is learned from another program's clipboard is kept in one Reading per change count:
 * the formats, the bytes already fetched, and whether the owner failed to answer. Content this
 * program put there is read directly and bypasses that. Waiting for an owner runs the event loop,
 * so calls can arrive in the middle of a read; m_waitingForOwner turns them away with an empty
 * answer.
 */
#include "Pasteboard.h"

#include "ClipboardService.h"
#include "Platform.h"
#include "PlatformLogging.h"
#include "QtClipboard.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QPointer>

#include <utility>

namespace gorvina {

namespace {

constexpr char kLegacyTextType[] = "text/plain";
// Far more paths than anyone copies at once, and still a bounded read.
constexpr qsizetype kLargestFileList = 16 * 1024 * 1024;

// The MIME type an X target stands for, or "" for targets that carry no content of their own
// (TARGETS, MULTIPLE, TIMESTAMP, SAVE_TARGETS, DELETE, ...) or whose encoding we do not read.
QString mimeTypeOfTarget(const QByteArray &target)
{
    // Both names lead to the same type, so callers ask for UTF-8 text without knowing which one
    // the owner offers.
    if (target == "UTF8_STRING" || target.compare(Pasteboard::PlainTextType, Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(Pasteboard::PlainTextType);
    // STRING shares its type with a plain "text/plain" target; string() looks up the original
    // target to choose the decoding.
    if (target == "STRING")
        return QString::fromLatin1(kLegacyTextType);
    if (target == Pasteboard::SecretHintType)
        return QString::fromLatin1(target);
    if (!target.contains('/'))
        return {};
    return QString::fromLatin1(target);
}

// Keeps the local files of a URI list, one per line; comments, blank lines and remote addresses
// are dropped. Trimming also removes the carriage return of CRLF line ends.
QList<QUrl> localFileUrls(const QByteArray &list, bool skipFirstLine)
{
    QList<QUrl> urls;
    bool first = true;
    for (QByteArray line : list.split('\n')) {
        line = line.trimmed();
        if (std::exchange(first, false) && skipFirstLine)
            continue;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(line);
        if (url.isLocalFile())
            urls.append(url);
    }
    return urls;
}

} // namespace

Pasteboard::Pasteboard(QObject *parent) : QObject(parent), m_clipboard(platform().createClipboard())
{
    if (!m_clipboard) {
        qCInfo(lcPasteboard, "the clipboard is served by Qt's QClipboard");
        m_clipboard = std::make_unique<QtClipboard>();
    }
    // A slow owner must not freeze the program: timers, painting, input and other programs'
    // requests for our own clipboard go on while a read waits. Input held back here would not
    // even come after the read: Qt keeps it queued until some later event wakes the loop.
    m_clipboard->setWhileWaiting([] { QCoreApplication::processEvents(); });
    m_clipboard->setChangeHandler([this] { noteChange(); });
}

Pasteboard::~Pasteboard() = default;

Pasteboard &Pasteboard::general()
{
    // The application object owns the instance, and the QPointer turns null when it is deleted, so
    // no dangling pointer is left behind.
    static QPointer<Pasteboard> instance;
    if (!instance)
        instance = new Pasteboard(QCoreApplication::instance());
    return *instance;
}

void Pasteboard::noteChange()
{
    // Counted before the signal, so a slot that reads at once gets a new Reading and not the
    // cached bytes of the previous content.
    ++m_changeCount;
    Q_EMIT changed();
}

Pasteboard::Reading &Pasteboard::reading()
{
    // Starts afresh on the first read after a change. The owner is remembered for isIntact(), and
    // the deadline is set once, so all requests of this reading share one time budget.
    if (m_reading.changeCount != m_changeCount) {
        m_reading = Reading();
        m_reading.changeCount = m_changeCount;
        m_reading.owner = m_clipboard->owner();
        m_reading.deadline = std::chrono::steady_clock::now() + TotalReadDeadline;
    }
    return m_reading;
}

void Pasteboard::listTargets(Reading &current)
{
    if (current.listed)
        return;
    // Set before asking, so an owner that fails to answer is not asked for its formats again until
    // the clipboard changes.
    current.listed = true;
    if (current.owner == 0)
        return;
    ClipboardService::Status status = ClipboardService::Status::Ok;
    // Event handlers run during the wait and may call types() or read(). The flag stops them
    // before reading(), which could otherwise replace the Reading that `current` refers to.
    m_waitingForOwner = true;
    const QList<QByteArray> targets =
        m_clipboard->formats({0, ReadDeadline, current.deadline, false}, &status);
    m_waitingForOwner = false;
    if (status == ClipboardService::Status::TimedOut || status == ClipboardService::Status::Unavailable) {
        qCInfo(lcPasteboard, "the clipboard owner did not list its formats in time");
        current.unreadable = true;
        return;
    }
    for (const QByteArray &target : targets) {
        const QString type = mimeTypeOfTarget(target);
        // The first target listed for a type wins. An owner listing STRING before "text/plain" is
        // therefore read through STRING.
        if (!type.isEmpty() && !current.targets.contains(type)) {
            current.targets.insert(type, target);
            current.types.append(type);
        }
    }
}

QStringList Pasteboard::types()
{
    if (const QMimeData *own = m_clipboard->ownContent())
        return own->formats();
    if (m_waitingForOwner)
        return {};
    Reading &current = reading();
    listTargets(current);
    return current.types;
}

std::optional<QByteArray> Pasteboard::data(const QString &type, qsizetype maxBytes)
{
    return read(type, maxBytes, false);
}

// Returns at most maxBytes bytes. Longer content is cut when keepPrefix is set and otherwise gives
// nothing, the same as a missing type.
std::optional<QByteArray> Pasteboard::read(const QString &type, qsizetype maxBytes, bool keepPrefix)
{
    if (const QMimeData *own = m_clipboard->ownContent()) {
        if (!own->hasFormat(type))
            return std::nullopt;
        QByteArray bytes = own->data(type);
        if (bytes.size() > maxBytes) {
            if (!keepPrefix)
                return std::nullopt;
            bytes.truncate(maxBytes);
        }
        return bytes;
    }
    if (m_waitingForOwner)
        return std::nullopt;
    Reading &current = reading();
    listTargets(current);
    if (current.unreadable)
        return std::nullopt;
    const auto cached = current.cache.constFind(type);
    if (cached != current.cache.cend()) {
        // The cache holds whole content, so the limit is applied anew for each caller. An empty
        // entry means the owner was found not to have the type.
        if (*cached && (*cached)->size() > maxBytes)
            return keepPrefix ? std::optional<QByteArray>((*cached)->left(maxBytes)) : std::nullopt;
        return *cached;
    }
    const QByteArray target = current.targets.value(type);
    if (target.isEmpty())
        return std::nullopt;
    m_waitingForOwner = true;
    const ClipboardService::Result result =
        m_clipboard->read(target, {maxBytes, ReadDeadline, current.deadline, keepPrefix});
    m_waitingForOwner = false;
    switch (result.status) {
    case ClipboardService::Status::Ok:
        // A cut result is not cached: after a read limited to 100 bytes, a later one allowing 1000
        // would take the prefix for the whole.
        if (!result.truncated)
            current.cache.insert(type, result.data);
        return result.data;
    case ClipboardService::Status::TimedOut:
    case ClipboardService::Status::Unavailable:
        qCInfo(lcPasteboard, "the clipboard owner did not answer in time");
        // One missed answer ends the whole reading, so further types do not each cost another
        // wait.
        current.unreadable = true;
        return std::nullopt;
    case ClipboardService::Status::Absent:
        current.cache.insert(type, std::nullopt);
        return std::nullopt;
    // Not cached, since a caller with a higher limit may still get the content.
    case ClipboardService::Status::TooLarge:
        return std::nullopt;
    }
    return std::nullopt;
}

QString Pasteboard::string(qsizetype maxBytes)
{
    // QMimeData::text() is not used for our own content: it makes text out of a URI list, which
    // no other program's copy would offer.
    if (const auto utf8 = read(QString::fromLatin1(PlainTextType), maxBytes, true))
        return QString::fromUtf8(*utf8);
    // Reached only when no UTF-8 text could be read. Both reads keep the prefix, so long text is
    // shortened, not lost.
    const auto legacy = read(QString::fromLatin1(kLegacyTextType), maxBytes, true);
    if (!legacy)
        return {};
    // Only the ICCCM STRING target is Latin-1; a "text/plain" target is UTF-8 by convention.
    const bool latin1 = !m_clipboard->ownContent() &&
                        m_reading.targets.value(QString::fromLatin1(kLegacyTextType)) == "STRING";
    return latin1 ? QString::fromLatin1(*legacy) : QString::fromUtf8(*legacy);
}

QList<QUrl> Pasteboard::fileURLs()
{
    if (const auto list = data(QString::fromLatin1(UriListType), kLargestFileList)) {
        const QList<QUrl> urls = localFileUrls(*list, false);
        // A list with only remote addresses falls through to the GNOME format.
        if (!urls.isEmpty())
            return urls;
    }
    // The first line of this format names the operation, not a file.
    if (const auto gnome = data(QString::fromLatin1(GnomeFilesType), kLargestFileList))
        return localFileUrls(*gnome, true);
    return {};
}

bool Pasteboard::isConcealed()
{
    const auto hint = data(QString::fromLatin1(SecretHintType), 64);
    // Trimmed, so a hint ending in a line break still counts.
    return hint && hint->trimmed() == "secret";
}

// Tells whether what was read under `count` still belongs to the current clipboard.
bool Pasteboard::isIntact(qint64 count)
{
    if (count != m_changeCount)
        return false;
    // Nothing was read from another owner under this count, so there is no owner to compare.
    if (m_reading.changeCount != count)
        return true;
    // The owner is asked again because it may have changed before noteChange() has run.
    return !m_reading.unreadable && m_clipboard->owner() == m_reading.owner;
}

bool Pasteboard::write(QMimeData *content)
{
    return m_clipboard->write(content);
}

bool Pasteboard::writeSelection(QMimeData *content)
{
    return m_clipboard->writeSelection(content);
}

} // namespace gorvina
