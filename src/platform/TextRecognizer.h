#pragma once

#include "TextObservation.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class QProcess;

namespace gorvina {

// The outcome of one recognition: the recognised lines, or a failure with a reason for the log.
struct TextRecognition
{
    bool succeeded = false;
    QList<TextObservation> observations;
    QString error;
};

// gorvina-ocr next to the running executable.
QString textRecognitionHelperPath();

// Traditional Chinese for the regions that write it, simplified Chinese otherwise, then English.
// Tesseract lets every listed language compete for every word, and a traditional model listed beside
// the simplified one wins words of simplified text, so only the reader's script is listed.
QString textRecognitionLanguages(const QLocale &locale);

struct TextRecognizerOptions
{
    QString helperPath = textRecognitionHelperPath();
    // Tesseract languages in order of preference; missing ones are left out by the helper.
    QString languages = textRecognitionLanguages(QLocale());
    std::chrono::milliseconds deadline{15000};
    std::chrono::milliseconds idleTimeout{180000};
    // Added to the helper's environment (TESSDATA_PREFIX, for one).
    QProcessEnvironment environment;
};

// Text recognition in the gorvina-ocr helper process. The helper starts on first use, stays warm for a
// while after the last request and then exits; a crash, a hang past the deadline or a missing helper
// becomes a failed result, never a problem of the application. Results arrive on the owner's thread
// through finished(), always after recognize() has returned.
class TextRecognizer : public QObject
{
    Q_OBJECT

public:
    using Options = TextRecognizerOptions;

    explicit TextRecognizer(Options options = {}, QObject *parent = nullptr);
    ~TextRecognizer() override;

    // Queues the image and returns the identifier its result will carry.
    quint64 recognize(const QImage &image);
    // Drops a queued request, or kills the helper when the request is running: a stale run really stops.
    void cancel(quint64 id);

    bool isHelperRunning() const;
    qint64 helperProcessId() const;

Q_SIGNALS:
    void finished(quint64 id, const gorvina::TextRecognition &result);

private:
    struct Request
    {
        quint64 id = 0;
        QSize size;
        QByteArray image;
    };

    void startNext();
    bool ensureHelper();
    void readAnswers();
    void helperStopped();
    void deadlinePassed();
    void retireHelper();
    void failCurrent(const QString &error);
    void stopHelper();

    Options m_options;
    quint64 m_nextId = 0;
    QList<Request> m_queue;
    std::optional<Request> m_current;
    std::unique_ptr<QProcess> m_helper;
    QTimer m_deadline;
    QTimer m_idle;
};

// The helper's JSON answer as observations normalised to an image of the given size.
std::optional<TextRecognition> parseRecognitionAnswer(const QByteArray &line, quint64 &id, QSize imageSize);

} // namespace gorvina
