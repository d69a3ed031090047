#pragma once

#include <QByteArray>
#include <QMimeData>

#include <functional>
#include <memory>

class QObject;
struct zwlr_data_control_manager_v1;
struct zwlr_data_control_source_v1;

namespace gorvina {

// One content of ours on offer to other programs through data-control: its types (and `marker`, by
// which our own offers are told from others'), each request answered by a DataControlPipeWriter
// under `transfers`, which outlives the source so a transfer under way finishes after a newer
// content replaced this one. `cancelled` runs once the compositor drops the source (another content
// took its place); the source may be destroyed from it.
class DataControlSource final
{
public:
    DataControlSource(zwlr_data_control_manager_v1 *manager, std::unique_ptr<QMimeData> content,
                      const QByteArray &marker, QObject *transfers, std::function<void()> cancelled);
    ~DataControlSource();
    DataControlSource(const DataControlSource &) = delete;
    DataControlSource &operator=(const DataControlSource &) = delete;

    zwlr_data_control_source_v1 *handle() const { return m_source; }
    const QMimeData *content() const { return m_content.get(); }

private:
    static void send(void *data, zwlr_data_control_source_v1 *source, const char *mimeType, int fd);
    static void cancel(void *data, zwlr_data_control_source_v1 *source);

    zwlr_data_control_source_v1 *m_source = nullptr;
    std::unique_ptr<QMimeData> m_content;
    QObject *m_transfers;
    std::function<void()> m_cancelled;
};

} // namespace gorvina
