#include "DataControlSource.h"

#include "DataControlFormats.h"
#include "DataControlPipeWriter.h"

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <utility>

namespace gorvina {

DataControlSource::DataControlSource(zwlr_data_control_manager_v1 *manager,
                                     std::unique_ptr<QMimeData> content, const QByteArray &marker,
                                     QObject *transfers, std::function<void()> cancelled)
    : m_source(zwlr_data_control_manager_v1_create_data_source(manager)), m_content(std::move(content)),
      m_transfers(transfers), m_cancelled(std::move(cancelled))
{
    static const zwlr_data_control_source_v1_listener listener{&send, &cancel};
    zwlr_data_control_source_v1_add_listener(m_source, &listener, this);
    for (const QByteArray &type : DataControlFormats::offeredTypes(*m_content))
        zwlr_data_control_source_v1_offer(m_source, type.constData());
    zwlr_data_control_source_v1_offer(m_source, marker.constData());
}

DataControlSource::~DataControlSource()
{
    zwlr_data_control_source_v1_destroy(m_source);
}

void DataControlSource::send(void *data, zwlr_data_control_source_v1 *, const char *mimeType, int fd)
{
    auto *self = static_cast<DataControlSource *>(data);
    // The writer deletes itself when done; `transfers` deletes the ones still running at the end.
    new DataControlPipeWriter(fd, DataControlFormats::bytesFor(*self->m_content, QByteArray(mimeType)),
                              DataControlPipeWriter::StallLimit, self->m_transfers);
}

void DataControlSource::cancel(void *data, zwlr_data_control_source_v1 *)
{
    auto *self = static_cast<DataControlSource *>(data);
    // The handler may destroy this source, and with it the handler itself: it runs from a copy.
    const std::function<void()> cancelled = self->m_cancelled;
    cancelled();
}

} // namespace gorvina
