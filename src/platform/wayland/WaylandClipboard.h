#pragma once

#include "ClipboardService.h"

#include <QByteArray>
#include <QHash>
#include <QObject>

#include <memory>

struct zwlr_data_control_device_v1;
struct zwlr_data_control_manager_v1;
struct zwlr_data_control_offer_v1;

namespace gorvina {

class DataControlSource;
class WaylandConnection;

// The clipboard on Wayland through wlroots' data-control protocol (sway and other wlroots
// compositors, KWin), which sees every copy and sets the selection without a focused window, unlike
// Qt's own clipboard there. Other programs' content is read through a pipe with the deadlines of a
// clipboard read while the private connection is dispatched; our own content is offered by a
// DataControlSource whose private marker type tells our offers from everyone else's.
class WaylandClipboard final : public ClipboardService
{
public:
    // Null when the compositor offers no data-control manager or no seat.
    static std::unique_ptr<WaylandClipboard> create(WaylandConnection &connection);
    ~WaylandClipboard() override;
    WaylandClipboard(const WaylandClipboard &) = delete;
    WaylandClipboard &operator=(const WaylandClipboard &) = delete;

    void setChangeHandler(std::function<void()> handler) override;
    std::uint32_t owner() override;
    const QMimeData *ownContent() override;
    Result read(const QByteArray &format, const Limits &limits) override;
    QList<QByteArray> formats(const Limits &limits, Status *status) override;
    void setWhileWaiting(std::function<void()> hook) override;
    bool write(QMimeData *content) override;
    // Only data-control version 2 has the primary selection; true once the compositor announced our
    // content back as the primary selection (sway and KWin 5.27 both do).
    bool writeSelection(QMimeData *content) override;

private:
    WaylandClipboard(WaylandConnection &connection, zwlr_data_control_manager_v1 *manager,
                     zwlr_data_control_device_v1 *device);
    bool isUsable() const;
    // A source for `content`; when the compositor drops it, the clipboard's or the primary
    // selection's source is let go.
    std::unique_ptr<DataControlSource> makeSource(QMimeData *content, bool primary);
    void takeOffer(zwlr_data_control_offer_v1 *offer);
    void noteSelection(zwlr_data_control_offer_v1 *offer);
    void forgetOffer(zwlr_data_control_offer_v1 *offer);
    void noteDeviceFinished();

    static void offerType(void *data, zwlr_data_control_offer_v1 *offer, const char *mimeType);
    static void dataOffer(void *data, zwlr_data_control_device_v1 *device, zwlr_data_control_offer_v1 *offer);
    static void selection(void *data, zwlr_data_control_device_v1 *device, zwlr_data_control_offer_v1 *offer);
    static void finished(void *data, zwlr_data_control_device_v1 *device);
    static void primarySelection(void *data, zwlr_data_control_device_v1 *device,
                                 zwlr_data_control_offer_v1 *offer);

    WaylandConnection &m_connection;
    zwlr_data_control_manager_v1 *m_manager;
    zwlr_data_control_device_v1 *m_device;
    // Every offer the compositor announced and we still hold, with the types it lists.
    QHash<zwlr_data_control_offer_v1 *, QList<QByteArray>> m_offers;
    zwlr_data_control_offer_v1 *m_selection = nullptr;
    // Names the current content for owner(): a new number per new content, 0 while there is none.
    std::uint32_t m_contentNumber = 0;
    std::uint32_t m_lastNumber = 0;
    bool m_selectionIsOurs = false;
    bool m_primaryIsOurs = false;
    // A private type with a random token of this process, offered in every source of ours.
    QByteArray m_marker;
    std::unique_ptr<DataControlSource> m_source;
    std::unique_ptr<DataControlSource> m_primarySource;
    // The parent of every transfer to another program still under way.
    QObject m_transfers;
    std::function<void()> m_changed;
    std::function<void()> m_whileWaiting;
};

} // namespace gorvina
