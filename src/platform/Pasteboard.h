#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMimeData>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace gorvina {

class ClipboardService;

// The general pasteboard: the desktop's clipboard as the platform's ClipboardService serves it, with
// a change count that rises on every change, the program's own writes included (so a write can be
// recognised later).
//
// Content of another program is read through the service with deadlines: a
// stopped owner costs at most ReadDeadline once per change, an owner that sends without end at
// most TotalReadDeadline, and such a change counts as unreadable. While a read waits, timers,
// painting and input go on (the clipboard shortcut opens the panel at once); a read asked for
// meanwhile yields nothing.
// Content this program wrote is read from the service's copy of it. Where the platform has no
// service of its own, QClipboard serves (QtClipboard).
class Pasteboard : public QObject
{
    Q_OBJECT
public:
    // The longest an owner may stay silent before a read is given up.
    static constexpr std::chrono::milliseconds ReadDeadline{500};
    // The longest all reads of one change may take together, however steadily the owner sends.
    static constexpr std::chrono::milliseconds TotalReadDeadline{4000};

    static constexpr char PlainTextType[] = "text/plain;charset=utf-8";
    static constexpr char RtfType[] = "text/rtf";
    static constexpr char AlternateRtfType[] = "application/rtf";
    static constexpr char HtmlType[] = "text/html";
    static constexpr char PngType[] = "image/png";
    static constexpr char UriListType[] = "text/uri-list";
    static constexpr char GnomeFilesType[] = "x-special/gnome-copied-files";
    static constexpr char SecretHintType[] = "x-kde-passwordManagerHint";

    explicit Pasteboard(QObject *parent = nullptr);
    ~Pasteboard() override;

    // The program-wide general pasteboard, created on first use.
    static Pasteboard &general();

    qint64 changeCount() const { return m_changeCount; }

    // The MIME types on offer; raw X targets (TARGETS, MULTIPLE, TIMESTAMP, SAVE_TARGETS, ...) are
    // left out and the X text targets appear as text/plain forms.
    QStringList types();
    // The bytes of one type; none when it is not offered, larger than `maxBytes` or unreadable.
    std::optional<QByteArray> data(const QString &type,
                                   qsizetype maxBytes = std::numeric_limits<qsizetype>::max());
    // The plain text ("" when there is none), cut after `maxBytes` bytes of its encoding.
    QString string(qsizetype maxBytes = std::numeric_limits<qsizetype>::max());
    // File URLs from text/uri-list or, failing that, x-special/gnome-copied-files, in their order.
    QList<QUrl> fileURLs();
    // The owner marked the content as a secret (a password manager's hint).
    bool isConcealed();
    // True while the content of change `changeCount` is still there and every read of it was
    // answered; a change that timed out or was replaced while being read is not intact.
    bool isIntact(qint64 changeCount);

    // Replaces the content (the pasteboard takes `content`); true when the pasteboard now holds it.
    bool write(QMimeData *content);
    // Puts `content` on the PRIMARY selection (the pasteboard takes it), which some terminals paste
    // from instead; the change count does not move. False where there is no such selection.
    bool writeSelection(QMimeData *content);

Q_SIGNALS:
    // The content changed; changeCount() has already moved.
    void changed();

private:
    struct Reading
    {
        qint64 changeCount = -1;
        bool listed = false;
        bool unreadable = false;
        std::uint32_t owner = 0;
        QStringList types;
        // MIME type to the X target that serves it.
        QHash<QString, QByteArray> targets;
        QHash<QString, std::optional<QByteArray>> cache;
        std::chrono::steady_clock::time_point deadline;
    };

    void noteChange();
    Reading &reading();
    void listTargets(Reading &reading);
    std::optional<QByteArray> read(const QString &type, qsizetype maxBytes, bool keepPrefix);

    qint64 m_changeCount = 0;
    std::unique_ptr<ClipboardService> m_clipboard;
    Reading m_reading;
    bool m_waitingForOwner = false;
};

} // namespace gorvina
