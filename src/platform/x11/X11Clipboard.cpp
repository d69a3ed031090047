/*
 * Writes to the clipboard through Qt and hands reads, format lists and owner queries to the
 * SelectionReader it owns. Qt's dataChanged signal arrives in noteChange, which calls the handler
 * unless the clipboard still holds what write last placed there. The two methods share m_writing
 * and m_written for that decision.
 */
#include "X11Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace gorvina {

X11Clipboard::X11Clipboard(std::unique_ptr<SelectionReader> reader) : m_reader(std::move(reader))
{
    if (QClipboard *board = QGuiApplication::clipboard())
        m_watch = QObject::connect(board, &QClipboard::dataChanged, [this] { noteChange(); });
}

X11Clipboard::~X11Clipboard()
{
    // The connected lambda has no receiver object, so Qt would keep calling it with a dangling
    // pointer after destruction.
    QObject::disconnect(m_watch);
}

void X11Clipboard::setChangeHandler(std::function<void()> handler)
{
    m_changed = std::move(handler);
}

void X11Clipboard::noteChange()
{
    // Qt also announces events that leave our own content in place, such as the previous owner
    // exiting after we took over; reporting them would make a restore look like a new copy.
    if (!m_writing && m_written &&
        QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard) == m_written &&
        m_reader->ownerIsThisProgram())
        return;
    if (m_changed)
        m_changed();
}

std::uint32_t X11Clipboard::owner()
{
    return m_reader->owner();
}

const QMimeData *X11Clipboard::ownContent()
{
    QClipboard *board = QGuiApplication::clipboard();
    return board->ownsClipboard() ? board->mimeData(QClipboard::Clipboard) : nullptr;
}

ClipboardService::Result X11Clipboard::read(const QByteArray &format, const Limits &limits)
{
    return m_reader->read(format, limits);
}

QList<QByteArray> X11Clipboard::formats(const Limits &limits, Status *status)
{
    return m_reader->formats(limits, status);
}

void X11Clipboard::setWhileWaiting(std::function<void()> hook)
{
    m_reader->setWhileWaiting(std::move(hook));
}

bool X11Clipboard::write(QMimeData *content)
{
    QClipboard *board = QGuiApplication::clipboard();
    // Qt can emit dataChanged inside setMimeData, while m_written still names the earlier content;
    // the flag makes noteChange report that signal without consulting it.
    m_writing = true;
    board->setMimeData(content, QClipboard::Clipboard);
    m_writing = false;
    // Reading back shows whether Qt took the content; otherwise m_written is cleared.
    const bool held = board->mimeData(QClipboard::Clipboard) == content;
    m_written = held ? content : nullptr;
    return held;
}

bool X11Clipboard::writeSelection(QMimeData *content)
{
    QClipboard *board = QGuiApplication::clipboard();
    board->setMimeData(content, QClipboard::Selection);
    return board->mimeData(QClipboard::Selection) == content;
}

} // namespace gorvina
