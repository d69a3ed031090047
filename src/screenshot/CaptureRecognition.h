#pragma once

#include "CaptureExport.h"
#include "CaptureTextState.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <optional>

namespace gorvina {

class TextRecognizer;
struct TextRecognition;

// The text recognition of one canvas: hands the rendered selection to the recogniser every canvas
// shares, keeps the answer in canvas coordinates with the user's selection of it and its status
// (CaptureTextState), cancels a run the canvas no longer needs and drops the result of a stale one.
class CaptureRecognition : public QObject
{
    Q_OBJECT
public:
    explicit CaptureRecognition(QObject *parent = nullptr);
    ~CaptureRecognition() override;

    // Without a recogniser every run fails.
    void setRecognizer(TextRecognizer *recognizer);

    const CaptureTextState &text() const { return m_text; }
    CaptureTextState &text() { return m_text; }

    // Starts a run on the rendered selection; with nothing rendered, or too little to read, the text
    // is unable to be recognised.
    void recognize(const std::optional<RenderedSelection> &rendered);
    // Forgets the text and cancels the run in flight.
    void invalidate();
    // Puts the selected text on the clipboard; false when nothing is selected or the clipboard
    // refused it.
    bool copySelection();

Q_SIGNALS:
    // The current run ended, with the text's lines or without them when it failed.
    void finished(bool recognized);

private:
    void recognizerFinished(quint64 id, const TextRecognition &result);

    QPointer<TextRecognizer> m_recognizer;
    CaptureTextState m_text;
    // Where the recognised picture lies on the canvas: the answer's boxes are placed by it.
    QRectF m_recognizedRect;
};

} // namespace gorvina
