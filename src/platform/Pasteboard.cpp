#include "Pasteboard.h"

#include "ClipboardReader.h"
#include "Platform.h"
#include "PlatformLogging.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include <utility>

namespace gorvina {

namespace {

constexpr char kLegacyTextType[] = "text/plain";
// Far more paths than anyone copies at once, and still a bounded read.
constexpr qsizetype kLargestFileList = 16 * 1024 * 1024;

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

// The MIME type an X target stands for, or "" for targets that carry no content of their own
// (TARGETS, MULTIPLE, TIMESTAMP, SAVE_TARGETS, DELETE, ...) or whose encoding we do not read.
QString mimeTypeOfTarget(const QByteArray &target)
{
    if (target == "UTF8_STRING" || target.compare(Pasteboard::PlainTextType, Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(Pasteboard::PlainTextType);
    if (target == "STRING")
        return QString::fromLatin1(kLegacyTextType);
    if (target == Pasteboard::SecretHintType)
        return QString::fromLatin1(target);
    if (!target.contains('/'))
        return {};
    return QString::fromLatin1(target);
}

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

Pasteboard::Pasteboard(QObject *parent) : QObject(parent)
{
    m_reader = platform().createClipboardReader();
    if (m_reader) {
        // A slow owner must not freeze the program: timers, painting, input and other programs'
        // requests for our own clipboard go on while a read waits. Input held back here would not
        // even come after the read: Qt keeps it queued until some later event wakes the loop.
        m_reader->setWhileWaiting([] { QCoreApplication::processEvents(); });
    }
    if (QClipboard *board = clipboard()) {
        connect(board, &QClipboard::dataChanged, this, &Pasteboard::noteChange);
    }
}

Pasteboard::~Pasteboard() = default;

Pasteboard &Pasteboard::general()
{
    static QPointer<Pasteboard> instance;
    if (!instance)
        instance = new Pasteboard(QCoreApplication::instance());
    return *instance;
}

void Pasteboard::noteChange()
{
    // Qt also announces events that leave our own content in place, such as the previous owner
    // exiting after we took over; counting them would make a restore look like a new copy.
    if (!m_writing && m_ownContent && clipboard()->mimeData(QClipboard::Clipboard) == m_ownContent &&
        ownerIsThisProgram())
        return;
    ++m_changeCount;
    Q_EMIT changed();
}

bool Pasteboard::ownerIsThisProgram()
{
    if (!m_reader)
        return clipboard()->ownsClipboard();
    return m_reader->ownerIsThisProgram();
}

bool Pasteboard::readsOwnContent() const
{
    return !m_reader || (clipboard() && clipboard()->ownsClipboard());
}

Pasteboard::Reading &Pasteboard::reading()
{
    if (m_reading.changeCount != m_changeCount) {
        m_reading = Reading();
        m_reading.changeCount = m_changeCount;
        m_reading.owner = m_reader->owner();
        m_reading.deadline = std::chrono::steady_clock::now() + TotalReadDeadline;
    }
    return m_reading;
}

void Pasteboard::listTargets(Reading &current)
{
    if (current.listed)
        return;
    current.listed = true;
    if (current.owner == 0)
        return;
    ClipboardReader::Status status = ClipboardReader::Status::Ok;
    m_waitingForOwner = true;
    const QList<QByteArray> targets = m_reader->formats({0, ReadDeadline, current.deadline, false}, &status);
    m_waitingForOwner = false;
    if (status == ClipboardReader::Status::TimedOut || status == ClipboardReader::Status::Unavailable) {
        qCInfo(lcPasteboard, "the clipboard owner did not list its formats in time");
        current.unreadable = true;
        return;
    }
    for (const QByteArray &target : targets) {
        const QString type = mimeTypeOfTarget(target);
        if (!type.isEmpty() && !current.targets.contains(type)) {
            current.targets.insert(type, target);
            current.types.append(type);
        }
    }
}

QStringList Pasteboard::types()
{
    if (readsOwnContent()) {
        const QMimeData *content = clipboard() ? clipboard()->mimeData() : nullptr;
        return content ? content->formats() : QStringList();
    }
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

std::optional<QByteArray> Pasteboard::read(const QString &type, qsizetype maxBytes, bool keepPrefix)
{
    if (readsOwnContent()) {
        const QMimeData *content = clipboard() ? clipboard()->mimeData() : nullptr;
        if (!content || !content->hasFormat(type))
            return std::nullopt;
        QByteArray bytes = content->data(type);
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
        if (*cached && (*cached)->size() > maxBytes)
            return keepPrefix ? std::optional<QByteArray>((*cached)->left(maxBytes)) : std::nullopt;
        return *cached;
    }
    const QByteArray target = current.targets.value(type);
    if (target.isEmpty())
        return std::nullopt;
    m_waitingForOwner = true;
    const ClipboardReader::Result result =
        m_reader->read(target, {maxBytes, ReadDeadline, current.deadline, keepPrefix});
    m_waitingForOwner = false;
    switch (result.status) {
    case ClipboardReader::Status::Ok:
        if (!result.truncated)
            current.cache.insert(type, result.data);
        return result.data;
    case ClipboardReader::Status::TimedOut:
    case ClipboardReader::Status::Unavailable:
        qCInfo(lcPasteboard, "the clipboard owner did not answer in time");
        current.unreadable = true;
        return std::nullopt;
    case ClipboardReader::Status::Absent:
        current.cache.insert(type, std::nullopt);
        return std::nullopt;
    case ClipboardReader::Status::TooLarge:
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
    const auto legacy = read(QString::fromLatin1(kLegacyTextType), maxBytes, true);
    if (!legacy)
        return {};
    // Only the ICCCM STRING target is Latin-1; a "text/plain" target is UTF-8 by convention.
    const bool latin1 =
        !readsOwnContent() && m_reading.targets.value(QString::fromLatin1(kLegacyTextType)) == "STRING";
    return latin1 ? QString::fromLatin1(*legacy) : QString::fromUtf8(*legacy);
}

QList<QUrl> Pasteboard::fileURLs()
{
    if (const auto list = data(QString::fromLatin1(UriListType), kLargestFileList)) {
        const QList<QUrl> urls = localFileUrls(*list, false);
        if (!urls.isEmpty())
            return urls;
    }
    if (const auto gnome = data(QString::fromLatin1(GnomeFilesType), kLargestFileList))
        return localFileUrls(*gnome, true);
    return {};
}

bool Pasteboard::isConcealed()
{
    const auto hint = data(QString::fromLatin1(SecretHintType), 64);
    return hint && hint->trimmed() == "secret";
}

bool Pasteboard::isIntact(qint64 count)
{
    if (count != m_changeCount)
        return false;
    if (!m_reader || m_reading.changeCount != count)
        return true;
    return !m_reading.unreadable && m_reader->owner() == m_reading.owner;
}

bool Pasteboard::write(QMimeData *content)
{
    QClipboard *board = clipboard();
    if (!board) {
        delete content;
        return false;
    }
    m_writing = true;
    board->setMimeData(content, QClipboard::Clipboard);
    m_writing = false;
    const bool held = board->mimeData(QClipboard::Clipboard) == content;
    m_ownContent = held ? content : nullptr;
    return held;
}

bool Pasteboard::writeSelection(QMimeData *content)
{
    QClipboard *board = clipboard();
    if (!board || !board->supportsSelection()) {
        delete content;
        return false;
    }
    board->setMimeData(content, QClipboard::Selection);
    return board->mimeData(QClipboard::Selection) == content;
}

} // namespace gorvina
