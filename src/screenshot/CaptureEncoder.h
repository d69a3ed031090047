#pragma once

#include "CaptureExport.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <optional>

namespace gorvina {

// Renders and encodes one capture result at a time on Qt's thread pool: drawing the marks at native
// pixels takes as long as encoding with many of them, so both run off the GUI thread, on copies of
// what they read. The PNG comes back on the GUI thread, and not at all once the encoder is gone, so
// a capture closed meanwhile drops its result.
class CaptureEncoder : public QObject
{
    Q_OBJECT
public:
    using Renderer = std::function<std::optional<RenderedSelection>()>;
    // Called with the PNG bytes, empty when nothing could be rendered or encoded.
    using Completion = std::function<void(const QByteArray &png)>;

    explicit CaptureEncoder(QObject *parent = nullptr);

    bool isEncoding() const { return m_encoding; }
    // Nothing starts while another result is being encoded.
    void encode(Renderer render, Completion completion);

private:
    bool m_encoding = false;
};

} // namespace gorvina
