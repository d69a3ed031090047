/*
 * Runs text recognition in a separate helper process, one request at a time. recognize() queues an
 * encoded picture, startNext() writes it to the helper's input, and readAnswers() matches the
 * answer line to the running request and emits finished(). m_current marks the request in flight.
 * Failure paths clear it through failCurrent(), which then starts the next request, so a helper
 * that must go has to be stopped before that call. One timer bounds a running request, the other
 * retires a helper left idle.
 */
#include "TextRecognizer.h"

#include "ocr/OcrLimits.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// The longest answer line read from the helper: the answer for the largest picture full of small text
// stays well below it, and a helper that streams bytes is stopped there.
constexpr qint64 LongestAnswer = 16 * 1024 * 1024;

bool isWithinHelperBounds(QSize size)
{
    // The product is taken in 64 bits because two int sides could overflow.
    return size.width() <= OcrLimits::LongestImageSide && size.height() <= OcrLimits::LongestImageSide &&
           qint64(size.width()) * size.height() <= OcrLimits::LargestImagePixels;
}

QRectF normalisedBox(const QJsonArray &box, QSize size)
{
    const qreal x = box.at(0).toDouble();
    const qreal y = box.at(1).toDouble();
    const qreal w = box.at(2).toDouble();
    const qreal h = box.at(3).toDouble();
    return {x / size.width(), 1 - (y + h) / size.height(), w / size.width(), h / size.height()};
}

// Grey pixels in the uncompressed PGM format: the helper reads grey anyway, and nothing has to be
// compressed on the GUI thread.
QByteArray encoded(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_Grayscale8).save(&buffer, "PGM");
    return bytes;
}

} // namespace

// Without a readable JSON object the result is empty and `id` keeps the caller's value. An answer
// with "error" is a readable one that did not succeed, while one without "lines" succeeds with no
// observations.
std::optional<TextRecognition> parseRecognitionAnswer(const QByteArray &line, quint64 &id, QSize imageSize)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject answer = document.object();
    id = quint64(answer.value("id"_L1).toInteger());
    TextRecognition result;
    if (answer.contains("error"_L1)) {
        result.error = answer.value("error"_L1).toString();
        return result;
    }
    result.succeeded = true;
    for (const QJsonValue &lineValue : answer.value("lines"_L1).toArray()) {
        const QJsonObject lineObject = lineValue.toObject();
        TextObservation observation;
        observation.box = normalisedBox(lineObject.value("box"_L1).toArray(), imageSize);
        for (const QJsonValue &symbolValue : lineObject.value("symbols"_L1).toArray()) {
            const QJsonObject symbol = symbolValue.toObject();
            const QString text = symbol.value("text"_L1).toString();
            // The piece starts where the text ends so far, so it must be recorded before the
            // symbol is appended. Symbols "ab", " " without a box and "c" give the text "ab c"
            // with pieces at 0 (length 2) and 3 (length 1).
            if (symbol.contains("box"_L1))
                observation.pieces.append({observation.text.size(), text.size(),
                                           normalisedBox(symbol.value("box"_L1).toArray(), imageSize)});
            observation.text += text;
        }
        if (!observation.text.isEmpty())
            result.observations.append(observation);
    }
    return result;
}

TextRecognizer::TextRecognizer(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    m_deadline.setSingleShot(true);
    m_idle.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &TextRecognizer::deadlinePassed);
    connect(&m_idle, &QTimer::timeout, this, &TextRecognizer::retireHelper);
}

TextRecognizer::~TextRecognizer()
{
    // This first makes a running helper a child of this object, so the loop below finds it too.
    stopHelper();
    // Killed helpers not reaped yet go with us; reaping a killed process takes no time.
    for (QProcess *helper : findChildren<QProcess *>()) {
        helper->disconnect();
        helper->waitForFinished(1000);
    }
}

QString textRecognitionHelperPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"gorvina-ocr"_s);
}

QString textRecognitionLanguages(const QLocale &locale)
{
    // The territory alone decides: a locale for Germany gets chi_sim+eng just as one for mainland
    // China does.
    switch (locale.territory()) {
    case QLocale::Taiwan:
    case QLocale::HongKong:
    case QLocale::Macao:
        return u"chi_tra+eng"_s;
    default:
        return u"chi_sim+eng"_s;
    }
}

quint64 TextRecognizer::recognize(const QImage &image)
{
    const quint64 id = ++m_nextId;
    // A null image has no width or height, so it is refused here as well.
    const bool tooSmall = image.width() < 2 || image.height() < 2;
    if (tooSmall || !isWithinHelperBounds(image.size())) {
        const QString error = tooSmall ? u"image too small"_s : u"image too large"_s;
        // Queued, so the caller holds the identifier before the failure arrives.
        QMetaObject::invokeMethod(
            this,
            [this, id, error] {
                Q_EMIT finished(id, {false, {}, error});
            },
            Qt::QueuedConnection);
        return id;
    }
    m_queue.append({id, image.size(), encoded(image)});
    // Started from the event loop, so a failure to start is reported after recognize() returns too.
    QMetaObject::invokeMethod(this, &TextRecognizer::startNext, Qt::QueuedConnection);
    return id;
}

// A cancelled request gets no finished() signal from here. Stopping the helper costs the next
// request a fresh start.
void TextRecognizer::cancel(quint64 id)
{
    m_queue.removeIf([id](const Request &request) { return request.id == id; });
    if (m_current && m_current->id == id) {
        m_current.reset();
        m_deadline.stop();
        stopHelper();
        startNext();
    }
}

bool TextRecognizer::isHelperRunning() const
{
    return m_helper && m_helper->state() != QProcess::NotRunning;
}

qint64 TextRecognizer::helperProcessId() const
{
    return m_helper ? m_helper->processId() : 0;
}

void TextRecognizer::startNext()
{
    if (m_current || m_queue.isEmpty())
        return;
    m_current = m_queue.takeFirst();
    if (!ensureHelper()) {
        failCurrent(u"cannot start %1"_s.arg(m_options.helperPath));
        return;
    }
    // The helper is in use again, so the idle countdown from the previous answer must not end it.
    m_idle.stop();
    // Each request is a text line with the identifier and the byte count, then exactly that many
    // picture bytes. The count has to be read before the picture is cleared below.
    m_helper->write(QByteArray::number(m_current->id) + ' ' + QByteArray::number(m_current->image.size()) +
                    '\n');
    m_helper->write(m_current->image);
    // QProcess holds the bytes now; only the size is still needed, to normalise the boxes in the
    // answer.
    m_current->image.clear();
    m_deadline.start(m_options.deadline);
}

bool TextRecognizer::ensureHelper()
{
    if (isHelperRunning())
        return true;
    stopHelper();
    m_helper = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Tesseract's OpenMP threads would fight over the cores, and it refuses a locale with other numbers.
    environment.insert(u"OMP_THREAD_LIMIT"_s, u"1"_s);
    environment.insert(u"LC_ALL"_s, u"C"_s);
    // Inserted last, so the options win over both values set above.
    environment.insert(m_options.environment);
    m_helper->setProcessEnvironment(environment);
    m_helper->setProcessChannelMode(QProcess::SeparateChannels);
    m_helper->setStandardErrorFile(QProcess::nullDevice());
    connect(m_helper.get(), &QProcess::readyReadStandardOutput, this, &TextRecognizer::readAnswers);
    connect(m_helper.get(), &QProcess::finished, this, &TextRecognizer::helperStopped);
    // The helper's own deadline comes first, so a slow page ends with an answer rather than a kill.
    const auto helperDeadline = m_options.deadline * 4 / 5;
    m_helper->start(m_options.helperPath, {u"--languages="_s + m_options.languages,
                                           u"--deadline-ms="_s + QString::number(helperDeadline.count())});
    if (!m_helper->waitForStarted(5000)) {
        stopHelper();
        return false;
    }
    return true;
}

void TextRecognizer::readAnswers()
{
    while (m_helper && m_helper->canReadLine()) {
        // Reading one byte past the limit tells an overlong line from one that just fits.
        const QByteArray line = m_helper->readLine(LongestAnswer + 1);
        if (line.size() > LongestAnswer) {
            stopHelper();
            failCurrent(u"the recognition helper's answer is too long"_s);
            return;
        }
        if (!m_current)
            continue;
        quint64 id = 0;
        std::optional<TextRecognition> result = parseRecognitionAnswer(line, id, m_current->size);
        // An answer for another identifier is skipped and leaves the deadline running.
        if (id != m_current->id)
            continue;
        m_deadline.stop();
        // Cleared before the signal, so a slot that calls back into this object finds no request
        // running.
        m_current.reset();
        m_idle.start(m_options.idleTimeout);
        Q_EMIT finished(id, result ? *result : TextRecognition{false, {}, u"unreadable answer"_s});
        startNext();
    }
    // Everything the helper writes is buffered until a line ends.
    if (m_helper && m_helper->bytesAvailable() > LongestAnswer) {
        stopHelper();
        failCurrent(u"the recognition helper's answer is too long"_s);
    }
}

void TextRecognizer::helperStopped()
{
    // Called by the helper's own signal: let it go once the signal has returned.
    QProcess *helper = m_helper.release();
    if (helper) {
        helper->disconnect(this);
        helper->deleteLater();
    }
    if (m_current)
        failCurrent(u"the recognition helper stopped"_s);
}

void TextRecognizer::deadlinePassed()
{
    // Stopped first, because failCurrent() starts the next request, which needs a new helper.
    stopHelper();
    failCurrent(u"recognition took too long"_s);
}

void TextRecognizer::failCurrent(const QString &error)
{
    if (!m_current)
        return;
    const quint64 id = m_current->id;
    m_current.reset();
    m_deadline.stop();
    Q_EMIT finished(id, {false, {}, error});
    startNext();
}

void TextRecognizer::retireHelper()
{
    if (!m_current)
        stopHelper();
}

void TextRecognizer::stopHelper()
{
    if (!m_helper)
        return;
    // A deliberate stop must not reach helperStopped(), which would release whichever helper is
    // current by then.
    m_helper->disconnect(this);
    if (m_helper->state() == QProcess::NotRunning) {
        m_helper.reset();
        return;
    }
    // Reaped once it has gone, without waiting on this thread; owned by us until then.
    QProcess *helper = m_helper.release();
    // The parent keeps the released process owned, and lets the destructor find it if it has not
    // ended yet.
    helper->setParent(this);
    connect(helper, &QProcess::finished, helper, &QObject::deleteLater);
    helper->kill();
}

} // namespace gorvina
