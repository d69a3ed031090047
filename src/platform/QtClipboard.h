#pragma once

#include "ClipboardService.h"

#include <QMetaObject>

#include <memory>

namespace gorvina {

// The clipboard through QClipboard alone, where the backend has no way of its own: other programs'
// content is read without deadlines (Qt waits for the owner itself), and on Wayland changes are
// seen only while one of our windows has the focus.
class QtClipboard final : public ClipboardService
{
public:
    QtClipboard();
    ~QtClipboard() override;
    QtClipboard(const QtClipboard &) = delete;
    QtClipboard &operator=(const QtClipboard &) = delete;

    void setChangeHandler(std::function<void()> handler) override;
    std::uint32_t owner() override;
    const QMimeData *ownContent() override;
    Result read(const QByteArray &format, const Limits &limits) override;
    QList<QByteArray> formats(const Limits &limits, Status *status) override;
    void setWhileWaiting(std::function<void()>) override {}
    bool write(QMimeData *content) override;
    bool writeSelection(QMimeData *content) override;

private:
    std::function<void()> m_changed;
    QMetaObject::Connection m_watch;
    // Stands for the owner: QClipboard does not say who holds the content, only that it changed.
    std::uint32_t m_generation = 1;
};

} // namespace gorvina
