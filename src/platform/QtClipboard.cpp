#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace gorvina {

namespace {

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

const QMimeData *content()
{
    QClipboard *board = clipboard();
    return board ? board->mimeData(QClipboard::Clipboard) : nullptr;
}

} // namespace

QtClipboard::QtClipboard()
{
    if (QClipboard *board = clipboard()) {
        m_watch = QObject::connect(board, &QClipboard::dataChanged, [this] {
            ++m_generation;
            if (m_changed)
                m_changed();
        });
    }
}

QtClipboard::~QtClipboard()
{
    QObject::disconnect(m_watch);
}

void QtClipboard::setChangeHandler(std::function<void()> handler)
{
    m_changed = std::move(handler);
}

std::uint32_t QtClipboard::owner()
{
    const QMimeData *current = content();
    return current && !current->formats().isEmpty() ? m_generation : 0;
}

const QMimeData *QtClipboard::ownContent()
{
    QClipboard *board = clipboard();
    return board && board->ownsClipboard() ? content() : nullptr;
}

ClipboardService::Result QtClipboard::read(const QByteArray &format, const Limits &limits)
{
    const QMimeData *current = content();
    const QString type = QString::fromLatin1(format);
    if (!current || !current->hasFormat(type))
        return {Status::Absent, {}, false};
    QByteArray bytes = current->data(type);
    if (bytes.size() <= limits.maxBytes)
        return {Status::Ok, bytes, false};
    if (!limits.keepPrefix)
        return {Status::TooLarge, {}, false};
    bytes.truncate(limits.maxBytes);
    return {Status::Ok, bytes, true};
}

QList<QByteArray> QtClipboard::formats(const Limits &, Status *status)
{
    QList<QByteArray> names;
    if (const QMimeData *current = content()) {
        for (const QString &type : current->formats())
            names.append(type.toLatin1());
    }
    if (status)
        *status = Status::Ok;
    return names;
}

bool QtClipboard::write(QMimeData *data)
{
    QClipboard *board = clipboard();
    if (!board) {
        delete data;
        return false;
    }
    board->setMimeData(data, QClipboard::Clipboard);
    return board->mimeData(QClipboard::Clipboard) == data;
}

bool QtClipboard::writeSelection(QMimeData *data)
{
    QClipboard *board = clipboard();
    if (!board || !board->supportsSelection()) {
        delete data;
        return false;
    }
    board->setMimeData(data, QClipboard::Selection);
    return board->mimeData(QClipboard::Selection) == data;
}

} // namespace gorvina
