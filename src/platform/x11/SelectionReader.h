#pragma once

#include "ClipboardService.h"

#include <QHash>

#include <functional>

struct xcb_connection_t;

namespace gorvina {

// Reads the CLIPBOARD selection of other X clients over a private connection, so a slow or stopped
// owner can only hold up the caller until a deadline: Qt's own clipboard read waits up to 15 s on
// the GUI thread. Transfers by increments (INCR) are followed; the idle limit counts from the last
// sign of progress, so a large picture sent steadily is not cut off, and the caller's deadline
// ends even an owner that trickles without end.
class SelectionReader final
{
public:
    using Clock = ClipboardService::Clock;
    using Status = ClipboardService::Status;
    using Limits = ClipboardService::Limits;
    using Result = ClipboardService::Result;

    SelectionReader();
    ~SelectionReader();
    SelectionReader(const SelectionReader &) = delete;
    SelectionReader &operator=(const SelectionReader &) = delete;

    // False when no X server could be reached.
    bool isAvailable() const;
    // The window that owns the selection now, 0 when there is none.
    std::uint32_t owner();
    // The owner window carries the resource-id base of Qt's connection.
    bool ownerIsThisProgram();
    // The owner's data for the target (an atom name such as "UTF8_STRING" or "image/png").
    Result read(const QByteArray &target, const Limits &limits);
    // The names of the targets the owner offers.
    QList<QByteArray> formats(const Limits &limits, Status *status);
    void setWhileWaiting(std::function<void()> hook);

private:
    std::uint32_t atom(const QByteArray &name);
    QByteArray atomName(std::uint32_t atom);
    void createWindow();
    void abandonTransfer();
    void drainEvents();
    // Waits for the owner's answer to the conversion of m_pendingTarget; false at the deadline.
    bool waitForNotify(std::chrono::steady_clock::time_point deadline, std::uint32_t *property);
    // Waits for a new value of m_property (the next increment); false at the deadline.
    bool waitForNewValue(std::chrono::steady_clock::time_point deadline);
    Result readIncrementally(const Limits &limits);

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_window = 0;
    std::uint32_t m_selection = 0;
    std::uint32_t m_property = 0;
    std::uint32_t m_incr = 0;
    std::uint32_t m_pendingTarget = 0;
    QHash<QByteArray, std::uint32_t> m_atoms;
    QHash<std::uint32_t, QByteArray> m_names;
    std::function<void()> m_whileWaiting;
    std::chrono::steady_clock::time_point m_lastHook;
};

} // namespace gorvina
