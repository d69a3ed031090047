/*
 * Runs a render and its PNG encoding on the global thread pool, then posts the bytes back through
 * the application object. The busy flag is changed in encode() and in the posted call, so it needs
 * no lock as long as encode() is called on the GUI thread.
 */
#include "CaptureEncoder.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace gorvina {

CaptureEncoder::CaptureEncoder(QObject *parent) : QObject(parent) {}

void CaptureEncoder::encode(Renderer render, Completion completion)
{
    // A request made while busy is dropped, not queued, and its completion is never called.
    if (m_encoding)
        return;
    m_encoding = true;
    QPointer<CaptureEncoder> encoder(this);
    QThreadPool::globalInstance()->start(
        [encoder, render = std::move(render), completion = std::move(completion)]() mutable {
            const std::optional<RenderedSelection> rendered = render();
            const QByteArray png = rendered ? encodePng(rendered->image) : QByteArray();
            // Checked on the GUI thread, where the encoder is deleted: a capture closed meanwhile drops
            // the result.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [encoder, completion = std::move(completion), png] {
                    if (!encoder)
                        return;
                    // Cleared first, so the completion may itself start the next encode.
                    encoder->m_encoding = false;
                    completion(png);
                },
                Qt::QueuedConnection);
        });
}

} // namespace gorvina
