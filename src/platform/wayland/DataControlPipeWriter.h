#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>

namespace gorvina {

// Hands our clipboard content to another program through the pipe it sent us, without holding the
// GUI thread: the pipe is written as far as it takes bytes, and again whenever it has room. The pipe
// is closed (and the writer deletes itself) when everything is written, when the reader went away,
// or when the reader has taken nothing for `stallLimit`, so a reader that never reads holds neither
// us nor a descriptor.
class DataControlPipeWriter final : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds StallLimit{5000};

    // Takes `fd`.
    DataControlPipeWriter(int fd, QByteArray bytes, std::chrono::milliseconds stallLimit, QObject *parent);
    ~DataControlPipeWriter() override;
    DataControlPipeWriter(const DataControlPipeWriter &) = delete;
    DataControlPipeWriter &operator=(const DataControlPipeWriter &) = delete;

private:
    void writeSome();
    void finish();

    int m_fd;
    QByteArray m_bytes;
    qsizetype m_written = 0;
    QSocketNotifier m_room;
    QTimer m_stall;
};

} // namespace gorvina
