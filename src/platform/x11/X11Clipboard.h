#pragma once

#include "ClipboardService.h"
#include "SelectionReader.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>

namespace gorvina {

// The CLIPBOARD selection on X11: changes and writes through Qt's own connection (Qt answers other
// programs' requests for our content), other programs' content read over the private connection of
// a SelectionReader, with its deadlines.
class X11Clipboard final : public ClipboardService
{
public:
    explicit X11Clipboard(std::unique_ptr<SelectionReader> reader);
    ~X11Clipboard() override;
    X11Clipboard(const X11Clipboard &) = delete;
    X11Clipboard &operator=(const X11Clipboard &) = delete;

    void setChangeHandler(std::function<void()> handler) override;
    std::uint32_t owner() override;
    const QMimeData *ownContent() override;
    Result read(const QByteArray &format, const Limits &limits) override;
    QList<QByteArray> formats(const Limits &limits, Status *status) override;
    void setWhileWaiting(std::function<void()> hook) override;
    bool write(QMimeData *content) override;
    bool writeSelection(QMimeData *content) override;

private:
    void noteChange();

    std::unique_ptr<SelectionReader> m_reader;
    std::function<void()> m_changed;
    QMetaObject::Connection m_watch;
    bool m_writing = false;
    // What the last write put on the clipboard, while the clipboard keeps it.
    QPointer<QMimeData> m_written;
};

} // namespace gorvina
