#include "WaylandClipboard.h"

#include "DataControlPipeReader.h"
#include "DataControlSource.h"
#include "WaylandConnection.h"
#include "WaylandLogging.h"

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QMimeData>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <utility>

namespace gorvina {

namespace {

// Version 2 adds the primary selection.
constexpr std::uint32_t kManagerVersion = 2;
constexpr std::uint32_t kPrimarySelectionVersion = 2;

QByteArray newMarker()
{
    std::array<quint32, 4> token;
    QRandomGenerator::system()->generate(token.begin(), token.end());
    return "application/x-gorvina-source;token=" +
           QByteArray(reinterpret_cast<const char *>(token.data()), sizeof token).toHex();
}

} // namespace

std::unique_ptr<WaylandClipboard> WaylandClipboard::create(WaylandConnection &connection)
{
    wl_seat *seat = connection.seat();
    if (!seat)
        return nullptr;
    auto *manager = connection.bind<zwlr_data_control_manager_v1>(zwlr_data_control_manager_v1_interface,
                                                                  kManagerVersion);
    if (!manager)
        return nullptr;
    zwlr_data_control_device_v1 *device = zwlr_data_control_manager_v1_get_data_device(manager, seat);
    std::unique_ptr<WaylandClipboard> clipboard(new WaylandClipboard(connection, manager, device));
    // The content already there when we start is known, not reported as a change.
    if (!connection.roundtrip())
        return nullptr;
    return clipboard;
}

WaylandClipboard::WaylandClipboard(WaylandConnection &connection, zwlr_data_control_manager_v1 *manager,
                                   zwlr_data_control_device_v1 *device)
    : m_connection(connection), m_manager(manager), m_device(device), m_marker(newMarker())
{
    static const zwlr_data_control_device_v1_listener listener{&dataOffer, &selection, &finished,
                                                               &primarySelection};
    zwlr_data_control_device_v1_add_listener(m_device, &listener, this);
}

WaylandClipboard::~WaylandClipboard()
{
    m_source.reset();
    m_primarySource.reset();
    for (auto offer = m_offers.cbegin(); offer != m_offers.cend(); ++offer)
        zwlr_data_control_offer_v1_destroy(offer.key());
    if (m_device)
        zwlr_data_control_device_v1_destroy(m_device);
    zwlr_data_control_manager_v1_destroy(m_manager);
    m_connection.flush();
}

bool WaylandClipboard::isUsable() const
{
    return m_device && !m_connection.isBroken();
}

void WaylandClipboard::setChangeHandler(std::function<void()> handler)
{
    m_changed = std::move(handler);
}

void WaylandClipboard::setWhileWaiting(std::function<void()> hook)
{
    m_whileWaiting = std::move(hook);
}

std::uint32_t WaylandClipboard::owner()
{
    return m_contentNumber;
}

const QMimeData *WaylandClipboard::ownContent()
{
    return m_selectionIsOurs && m_source ? m_source->content() : nullptr;
}

ClipboardService::Result WaylandClipboard::read(const QByteArray &format, const Limits &limits)
{
    if (!isUsable())
        return {Status::Unavailable, {}, false};
    if (!m_selection || !m_offers.value(m_selection).contains(format))
        return {Status::Absent, {}, false};
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return {Status::Unavailable, {}, false};
    // Only our end waits without blocking: the owner writes into its end as it would into any pipe.
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    // The request carries a duplicate of the descriptor, so ours can be closed at once: the pipe then
    // ends when the owner closes its copy.
    zwlr_data_control_offer_v1_receive(m_selection, format.constData(), ends[1]);
    ::close(ends[1]);
    m_connection.flush();
    Result result = readDataControlPipe(ends[0], limits, [this](int fd, Clock::time_point deadline) {
        return m_connection.waitUntilReadable(fd, deadline, m_whileWaiting);
    });
    ::close(ends[0]);
    if (result.status == Status::TimedOut && m_connection.isBroken())
        result.status = Status::Unavailable;
    return result;
}

QList<QByteArray> WaylandClipboard::formats(const Limits &, Status *status)
{
    // The types arrive with the offer, before the selection event names it: nothing to wait for.
    *status = isUsable() ? Status::Ok : Status::Unavailable;
    QList<QByteArray> types = m_selection ? m_offers.value(m_selection) : QList<QByteArray>();
    types.removeAll(m_marker);
    return types;
}

std::unique_ptr<DataControlSource> WaylandClipboard::makeSource(QMimeData *content, bool primary)
{
    return std::make_unique<DataControlSource>(m_manager, std::unique_ptr<QMimeData>(content), m_marker,
                                               &m_transfers, [this, primary] {
                                                   if (primary) {
                                                       m_primarySource.reset();
                                                       return;
                                                   }
                                                   m_selectionIsOurs = false;
                                                   m_source.reset();
                                               });
}

bool WaylandClipboard::write(QMimeData *content)
{
    if (!isUsable()) {
        delete content;
        return false;
    }
    // The previous source goes only after the new one is the selection: destroying it first would
    // empty the clipboard for a moment, which other clipboard managers would record.
    std::unique_ptr<DataControlSource> previous = std::exchange(m_source, makeSource(content, false));
    zwlr_data_control_device_v1_set_selection(m_device, m_source->handle());
    previous.reset();
    m_connection.flush();
    m_selectionIsOurs = true;
    m_contentNumber = ++m_lastNumber;
    // Reported now, as the write happens; the compositor's announcement of our offer is not.
    if (m_changed)
        m_changed();
    return !m_connection.isBroken();
}

bool WaylandClipboard::writeSelection(QMimeData *content)
{
    if (!isUsable() || zwlr_data_control_device_v1_get_version(m_device) < kPrimarySelectionVersion) {
        delete content;
        return false;
    }
    std::unique_ptr<DataControlSource> previous = std::exchange(m_primarySource, makeSource(content, true));
    m_primaryIsOurs = false;
    zwlr_data_control_device_v1_set_primary_selection(m_device, m_primarySource->handle());
    previous.reset();
    // Only the compositor announcing our offer back tells that it keeps a primary selection at all.
    return m_connection.roundtrip() && m_primaryIsOurs;
}

void WaylandClipboard::takeOffer(zwlr_data_control_offer_v1 *offer)
{
    static const zwlr_data_control_offer_v1_listener listener{&offerType};
    m_offers.insert(offer, {});
    zwlr_data_control_offer_v1_add_listener(offer, &listener, this);
}

void WaylandClipboard::forgetOffer(zwlr_data_control_offer_v1 *offer)
{
    if (offer && m_offers.remove(offer))
        zwlr_data_control_offer_v1_destroy(offer);
}

void WaylandClipboard::noteSelection(zwlr_data_control_offer_v1 *offer)
{
    // The same offer announced again leaves the same content in place.
    if (offer && offer == m_selection)
        return;
    forgetOffer(m_selection);
    m_selection = offer;
    if (offer && m_offers.value(offer).contains(m_marker)) {
        // Our own content, announced back to us: the write reported it already.
        m_selectionIsOurs = true;
        return;
    }
    m_selectionIsOurs = false;
    if (!offer && m_contentNumber == 0)
        return;
    m_contentNumber = offer ? ++m_lastNumber : 0;
    if (m_changed)
        m_changed();
}

void WaylandClipboard::noteDeviceFinished()
{
    qCWarning(lcWayland, "the compositor ended our clipboard device; the clipboard is no longer seen");
    forgetOffer(m_selection);
    m_selection = nullptr;
    m_selectionIsOurs = false;
    zwlr_data_control_device_v1_destroy(m_device);
    m_device = nullptr;
}

void WaylandClipboard::offerType(void *data, zwlr_data_control_offer_v1 *offer, const char *mimeType)
{
    auto *self = static_cast<WaylandClipboard *>(data);
    const auto types = self->m_offers.find(offer);
    if (types != self->m_offers.end() && !types->contains(mimeType))
        types->append(QByteArray(mimeType));
}

void WaylandClipboard::dataOffer(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
{
    static_cast<WaylandClipboard *>(data)->takeOffer(offer);
}

void WaylandClipboard::selection(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
{
    static_cast<WaylandClipboard *>(data)->noteSelection(offer);
}

void WaylandClipboard::finished(void *data, zwlr_data_control_device_v1 *)
{
    static_cast<WaylandClipboard *>(data)->noteDeviceFinished();
}

void WaylandClipboard::primarySelection(void *data, zwlr_data_control_device_v1 *,
                                        zwlr_data_control_offer_v1 *offer)
{
    // The primary selection is written, never read: its offers are kept only as long as it takes to
    // see whether they are ours.
    auto *self = static_cast<WaylandClipboard *>(data);
    self->m_primaryIsOurs = offer && self->m_offers.value(offer).contains(self->m_marker);
    self->forgetOffer(offer);
}

} // namespace gorvina
