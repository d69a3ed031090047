#include "ToolRecognition.h"

#include "Language.h"
#include "TextRecognizer.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gorvina {

using gorvina::localized;

namespace {

double tenths(qreal value)
{
    return std::round(value * 10) / 10;
}

QJsonArray boxJson(const QRectF &box)
{
    return {tenths(box.x()), tenths(box.y()), tenths(box.width()), tenths(box.height())};
}

// A helper that recognises one picture and exits spends a tenth of its run on first touches of fresh
// memory: transparent huge pages for its heap, and large blocks taken from that heap rather than from
// new mappings, save most of it (glibc 2.35 and later; older ones ignore the names). The capture's
// warm helper keeps the defaults, since it hands its memory back between requests.
TextRecognizer::Options oneShotOptions()
{
    TextRecognizer::Options options;
    const QString tunables = u"glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=33554432"_s;
    const QString inherited = qEnvironmentVariable("GLIBC_TUNABLES");
    options.environment.insert(u"GLIBC_TUNABLES"_s,
                               inherited.isEmpty() ? tunables : inherited + u':' + tunables);
    return options;
}

} // namespace

std::optional<CaptureTextLines> recognizeToolPicture(const QImage &picture, QString *error)
{
    TextRecognizer recognizer(oneShotOptions());
    QEventLoop loop;
    TextRecognition result;
    QObject::connect(&recognizer, &TextRecognizer::finished, &loop,
                     [&](quint64, const TextRecognition &recognition) {
                         result = recognition;
                         loop.quit();
                     });
    // The answer always comes through the event loop, and the recogniser's deadline ends every run.
    recognizer.recognize(picture);
    loop.exec();
    if (!result.succeeded) {
        *error = localized(u"Text recognition failed: %1"_s, u"文字识别失败：%1"_s).arg(result.error);
        return std::nullopt;
    }
    return captureTextLines(result.observations, QRectF(QPointF(0, 0), picture.size()));
}

QString recognizedText(const CaptureTextLines &lines)
{
    QString text;
    for (const CaptureTextLine &line : lines)
        text += line.text() + u'\n';
    return text;
}

QByteArray recognizedJsonLines(const CaptureTextLines &lines)
{
    QByteArray json;
    for (const CaptureTextLine &line : lines) {
        QJsonArray characters;
        for (qsizetype i = 0; i < line.characters.size(); ++i)
            characters.append(
                QJsonObject{{u"text"_s, line.characters[i]}, {u"box"_s, boxJson(line.boxes[i])}});
        const QJsonObject object{
            {u"text"_s, line.text()}, {u"box"_s, boxJson(line.bounds)}, {u"characters"_s, characters}};
        json += QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    }
    return json;
}

} // namespace gorvina
