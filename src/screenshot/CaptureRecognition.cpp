/*
 * Links one canvas's text state to a recogniser that works asynchronously. recognize() stores the
 * id of the run it starts, and recognizerFinished() offers each answer to the state under its id;
 * only an accepted one is reported through finished().
 */
#include "CaptureRecognition.h"

#include "Pasteboard.h"
#include "ScreenshotCoreLogging.h"
#include "ScreenshotUsage.h"
#include "TextRecognizer.h"

#include <QMimeData>

namespace gorvina {

CaptureRecognition::CaptureRecognition(QObject *parent) : QObject(parent) {}

CaptureRecognition::~CaptureRecognition()
{
    invalidate();
}

void CaptureRecognition::setRecognizer(TextRecognizer *recognizer)
{
    // Without this, answers from the previous recogniser would still arrive here.
    if (m_recognizer)
        disconnect(m_recognizer, nullptr, this, nullptr);
    m_recognizer = recognizer;
    if (recognizer)
        connect(recognizer, &TextRecognizer::finished, this, &CaptureRecognition::recognizerFinished);
}

void CaptureRecognition::recognize(const std::optional<RenderedSelection> &rendered)
{
    if (!rendered || rendered->image.width() < 2 || rendered->image.height() < 2) {
        m_text.renderingFailed();
        return;
    }
    if (!m_recognizer) {
        m_text.recognitionFailed();
        return;
    }
    // Kept until the answer comes, because the observations are placed on the canvas by this
    // rectangle.
    m_recognizedRect = rendered->rect;
    m_text.started(m_recognizer->recognize(rendered->image));
}

void CaptureRecognition::invalidate()
{
    // The id has to be read before the state is reset below.
    if (const std::optional<quint64> running = m_text.recognitionId(); running && m_recognizer)
        m_recognizer->cancel(*running);
    m_text.invalidate();
}

bool CaptureRecognition::copySelection()
{
    const QString text = m_text.selectedText();
    if (text.isEmpty())
        return false;
    auto *content = new QMimeData;
    content->setText(text);
    if (!Pasteboard::general().write(content))
        return false;
    ScreenshotUsage::send(ScreenshotUsage::OcrTextCopied);
    m_text.copied();
    return true;
}

void CaptureRecognition::recognizerFinished(quint64 id, const TextRecognition &result)
{
    std::optional<CaptureTextLines> lines;
    if (result.succeeded)
        lines = captureTextLines(result.observations, m_recognizedRect);
    else if (m_text.recognitionId() == id)
        qCWarning(lcCaptureRecognition, "text recognition failed: %s", qPrintable(result.error));
    // Lines of a stale answer may have been placed with a newer run's rectangle; they are dropped
    // here when the state turns the id down.
    if (!m_text.finished(id, lines))
        return;
    if (lines)
        ScreenshotUsage::send(ScreenshotUsage::OcrCompleted);
    Q_EMIT finished(lines.has_value());
}

} // namespace gorvina
