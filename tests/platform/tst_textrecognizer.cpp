/*
 * Runs TextRecognizer against the real helper program and checks the text, the line layout, the
 * helper's life cycle and the failure paths. A request goes in through recognize, which returns an
 * id at once; the outcome arrives later as a finished signal carrying that id and a
 * TextRecognition. A QSignalSpy stores those signals while the event loop runs, and waitForResult
 * picks out the one for a given id. Large noise images keep the helper at work long enough to be
 * timed out, cancelled or crashed. Two tests bypass the class: one starts the helper directly, the
 * other checks the choice of languages.
 */
#include "ForgedPng.h"
#include "OcrSamples.h"
#include "TextRecognizer.h"
#include "ocr/OcrLimits.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace gorvina {

namespace {

// Everything but the helper path keeps its default; tests change the returned copy where they need
// other languages, a shorter timeout or another program.
TextRecognizer::Options helperOptions()
{
    TextRecognizer::Options options;
    options.helperPath = QString::fromUtf8(GORVINA_OCR_HELPER);
    return options;
}

QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on each run, so a failure can be repeated.
    QRandomGenerator random(42);
    for (int y = 0; y < image.height(); ++y) {
        // generate() fills all 32 bits, while Format_RGB32 expects 0xff in the top byte, so that
        // byte is forced.
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000;
    }
    return image;
}

// Looks through the stored signals first, since the answer may have arrived while another id was
// awaited. The wait ends on any finished signal, whichever id it carries, so the search then
// starts over. The 60 seconds apply to each wait, and running out of them yields a failed result
// with the error "no answer".
TextRecognition waitForResult(QSignalSpy &spy, quint64 id)
{
    for (int i = 0; i < spy.size(); ++i) {
        if (spy.at(i).at(0).value<quint64>() == id)
            return spy.at(i).at(1).value<TextRecognition>();
    }
    if (!spy.wait(60000))
        return {false, {}, u"no answer"_s};
    return waitForResult(spy, id);
}

QStringList texts(const TextRecognition &result)
{
    QStringList lines;
    for (const TextObservation &observation : result.observations)
        lines << observation.text;
    return lines;
}

// Signal 0 delivers nothing and just tests whether the process exists. Zero and negative pids must
// not reach kill, which would take them as process groups. An exited child keeps its pid until its
// parent reaps it, so callers poll this instead of asking once.
bool helperGone(qint64 pid)
{
    return pid <= 0 || ::kill(pid_t(pid), 0) != 0;
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which runs once per row.
// Tests that use a recognizer build their own and attach the spy before the first request, so no
// signal is missed.
class TestTextRecognizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recognisesRenderedText_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("languages");
        QTest::addColumn<double>("maxErrorRate");
        QTest::newRow("English interface text") << u"english-ui"_s << u"chi_sim+eng"_s << 0.03;
        QTest::newRow("source code") << u"code"_s << u"chi_sim+eng"_s << 0.05;
        QTest::newRow("Chinese interface text") << u"chinese-ui"_s << u"chi_sim+eng"_s << 0.12;
        QTest::newRow("mixed lines") << u"mixed"_s << u"chi_sim+eng"_s << 0.12;
        // Same sample and same limit as the first row: changing the Chinese model must not cost
        // accuracy on English.
        QTest::newRow("English with the traditional model") << u"english-ui"_s << u"chi_tra+eng"_s << 0.03;
    }
    void recognisesRenderedText()
    {
        QFETCH(QString, category);
        QFETCH(QString, languages);
        QFETCH(double, maxErrorRate);
        const OcrSample sample = ocrSample(category, u"1x"_s);
        TextRecognizer::Options options = helperOptions();
        options.languages = languages;
        TextRecognizer recognizer(options);
        QSignalSpy spy(&recognizer, &TextRecognizer::finished);
        const TextRecognition result = waitForResult(spy, recognizer.recognize(sample.image));
        QVERIFY2(result.succeeded, qPrintable(result.error));
        const double rate = characterErrorRate(sample.lines, texts(result));
        QVERIFY2(rate <= maxErrorRate,
                 qPrintable(u"error rate %1 for:\n%2"_s.arg(rate).arg(texts(result).join(u'\n'))));

        // Boxes are normalised to the image, lines top to bottom, characters on their line.
        QCOMPARE(result.observations.size(), sample.lines.size());
        // The vertical axis points up here, so bottom(), the larger y, is a line's upper edge and
        // must fall from line to line: 0.9 then 0.8 passes, 0.9 twice does not. Starting at 2,
        // above the largest value a box may have, lets the first line through.
        qreal previousTop = 2;
        for (const TextObservation &observation : result.observations) {
            QVERIFY(QRectF(0, 0, 1, 1).contains(observation.box));
            QVERIFY(observation.box.bottom() < previousTop);
            previousTop = observation.box.bottom();
            // Without this, a line with no pieces would pass the loop below unchecked.
            QVERIFY(!observation.pieces.isEmpty());
            // The line's box is widened by 1% of the image width on either side and 2% of its
            // height above and below, and just the centre of a piece has to lie inside. Small
            // overhangs are thus accepted.
            for (const TextObservationPiece &piece : observation.pieces)
                QVERIFY(observation.box.adjusted(-0.01, -0.02, 0.01, 0.02).contains(piece.box.center()));
        }
    }

    // Monospaced lines keep their indentation against the block's left edge; proportional text gets none.
    void indentationIsKept_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("size");
        for (const QString &size : {u"small"_s, u"1x"_s, u"2x"_s})
            QTest::addRow("code, %s", qPrintable(size)) << u"code"_s << size;
        QTest::newRow("English interface text") << u"english-ui"_s << u"1x"_s;
    }
    void indentationIsKept()
    {
        QFETCH(QString, category);
        QFETCH(QString, size);
        const OcrSample sample = ocrSample(category, size);
        TextRecognizer recognizer(helperOptions());
        QSignalSpy spy(&recognizer, &TextRecognizer::finished);
        const TextRecognition result = waitForResult(spy, recognizer.recognize(sample.image));
        QVERIFY2(result.succeeded, qPrintable(result.error));
        const QStringList recognised = texts(result);
        // The loop below indexes both lists with the same i, so the counts have to agree first.
        QCOMPARE(recognised.size(), sample.lines.size());
        for (qsizetype i = 0; i < recognised.size(); ++i) {
            // The index of the first non-blank character is the indentation: a line starting with
            // four spaces gives 4.
            const qsizetype wanted = sample.lines[i].indexOf(QRegularExpression(u"\\S"_s));
            const qsizetype got = recognised[i].indexOf(QRegularExpression(u"\\S"_s));
            QVERIFY2(got == wanted, qPrintable(u"line %1 \"%2\" starts at %3, wanted %4"_s.arg(i)
                                                   .arg(recognised[i])
                                                   .arg(got)
                                                   .arg(wanted)));
        }
    }

    // Finding nothing is a success with an empty list, not an error.
    void noiseIsNoText()
    {
        TextRecognizer recognizer(helperOptions());
        QSignalSpy spy(&recognizer, &TextRecognizer::finished);
        const TextRecognition result = waitForResult(spy, recognizer.recognize(noise(QSize(640, 480))));
        QVERIFY2(result.succeeded, qPrintable(result.error));
        QVERIFY2(result.observations.isEmpty(), qPrintable(texts(result).join(u'|')));
    }

    void helperStaysWarmBetweenRequests()
    {
        TextRecognizer recognizer(helperOptions());
        QSignalSpy spy(&recognizer, &TextRecognizer::finished);
        const OcrSample sample = ocrSample(u"english-ui"_s, u"2x"_s);
        const quint64 first = recognizer.recognize(sample.image);
        // Queued before the event loop has run, so both requests are pending together.
        const quint64 second = recognizer.recognize(sample.image);
        QVERIFY(first != second);
        QVERIFY(waitForResult(spy, first).succeeded);
        // Read between the two answers; the same pid after the second shows that one process
        // served both.
        const qint64 pid = recognizer.helperProcessId();
        QVERIFY(pid > 0);
        QVERIFY(waitForResult(spy, second).succeeded);
        QCOMPARE(recognizer.helperProcessId(), pid);
        // Answers must come in the order of the requests.
        QCOMPARE(spy.at(0).at(0).value<quint64>(), first);
    }

    void idleHelperExits()
    {
        TextRecognizer::Options options = helperOptions();
        options.idleTimeout = 200ms;
        TextRecognizer recognizer(options);
        QSignalSpy spy(&recognizer, &TextRecognizer::finished);
        QVERIFY(
            waitForResult(spy, recognizer.recognize(ocrSample(u"english-ui"_s, u"2x"_s).image)).succeeded);
        // No event loop runs between the answer and this line, so the idle timer cannot have fired
        // yet and the pid is still that of the helper.
        const qint64 pid = recognizer.helperProcessId();
        QTRY_VERIFY_WITH_TIMEOUT(!recognizer.isHelperRunning(), 10000);
        // The check above asks the recognizer for its view; this one asks the system whether the
        // process has really gone.
        QTRY_VERIFY_WITH_TIMEOUT(helperGone(pid), 10000);
        // The next request starts a new helper.
        QVERIFY(
            waitForResult(spy, recognizer.recognize(ocrSample(u"english-ui"_s, u"2x"_s).image)).succeeded);
    }

    void runawayHelperIsKilledAtTheDeadline()
    {
        TextRecognizer::Options options = helperOptions();
        options.deadline = 300ms;
        TextRecognizer recognizer(options);
        QSignalSpy spy(&recognizer, &TextRecognizer::finished);
        // About 8.3 million random pixels, meant to take far longer than the 300 ms allowed.
        const quint64 id = recognizer.recognize(noise(QSize(3840, 2160)));
        // The helper has no pid until it has started. QTRY_VERIFY keeps the event loop turning
        // meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(recognizer.helperProcessId() > 0, 10000);
        const qint64 pid = recognizer.helperProcessId();
        const TextRecognition result = waitForResult(spy, id);
        QVERIFY(!result.succeeded);
        QTRY_VERIFY_WITH_TIMEOUT(helperGone(pid), 10000);
    }

    void cancellingARunKillsTheHelper()
    {
        TextRecognizer recognizer(helperOptions());
        QSignalSpy spy(&recognizer, &TextRecognizer::finished);
        const quint64 stale = recognizer.recognize(noise(QSize(3840, 2160)));
        QTRY_VERIFY_WITH_TIMEOUT(recognizer.helperProcessId() > 0, 10000);
        const qint64 pid = recognizer.helperProcessId();
        // Cancelling a request that is already running has to end the process, not merely drop its
        // answer.
        recognizer.cancel(stale);
        QTRY_VERIFY_WITH_TIMEOUT(helperGone(pid), 10000);
        const OcrSample sample = ocrSample(u"english-ui"_s, u"2x"_s);
        const quint64 fresh = recognizer.recognize(sample.image);
        QVERIFY(waitForResult(spy, fresh).succeeded);
        // By now a later request has been answered, so a late signal for the cancelled one would
        // have had time to show up.
        for (const QList<QVariant> &signal : spy)
            QVERIFY(signal.at(0).value<quint64>() != stale);
    }

    void crashedHelperIsAFailure()
    {
        TextRecognizer recognizer(helperOptions());
        QSignalSpy spy(&recognizer, &TextRecognizer::finished);
        const quint64 id = recognizer.recognize(noise(QSize(3840, 2160)));
        // Also guards the kill below: with pid 0 the signal would go to the test's own process
        // group.
        QTRY_VERIFY_WITH_TIMEOUT(recognizer.helperProcessId() > 0, 10000);
        ::kill(pid_t(recognizer.helperProcessId()), SIGSEGV);
        // The crash must fail this request and leave the recognizer usable: the next one has to
        // succeed.
        QVERIFY(!waitForResult(spy, id).succeeded);
        QVERIFY(
            waitForResult(spy, recognizer.recognize(ocrSample(u"english-ui"_s, u"2x"_s).image)).succeeded);
    }

    void failuresAreReportedLater_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<bool>("withoutLanguageData");
        QTest::addColumn<QImage>("image");
        // A readable picture, so that in the rows using it the failure comes from the helper or
        // its language data.
        const QImage text = ocrSample(u"english-ui"_s, u"1x"_s).image;
        QTest::newRow("empty image") << QString::fromUtf8(GORVINA_OCR_HELPER) << false << QImage();
        // Unlike the 640x480 noise, which succeeds with no text, a single pixel must be reported
        // as a failure.
        QTest::newRow("one pixel") << QString::fromUtf8(GORVINA_OCR_HELPER) << false << noise(QSize(1, 1));
        QTest::newRow("missing helper") << u"/nonexistent/gorvina-ocr"_s << false << text;
        QTest::newRow("missing language data") << QString::fromUtf8(GORVINA_OCR_HELPER) << true << text;
    }
    void failuresAreReportedLater()
    {
        QFETCH(QString, helper);
        QFETCH(bool, withoutLanguageData);
        QFETCH(QImage, image);
        // Tesseract looks for its language files where TESSDATA_PREFIX points, and this folder has
        // none. It is made for each row but used in one.
        QTemporaryDir emptyTessdata;
        TextRecognizer::Options options = helperOptions();
        options.helperPath = helper;
        if (withoutLanguageData)
            options.environment.insert(u"TESSDATA_PREFIX"_s, emptyTessdata.path());
        TextRecognizer recognizer(options);
        QSignalSpy spy(&recognizer, &TextRecognizer::finished);
        const quint64 id = recognizer.recognize(image);
        // Even a failure known at once must not be signalled from inside recognize, because the
        // caller does not have the id yet to match it.
        QCOMPARE(spy.size(), 0);
        const TextRecognition result = waitForResult(spy, id);
        QVERIFY(!result.succeeded);
        QVERIFY(!result.error.isEmpty());
    }

    // The helper reads the picture's header before decoding anything: a picture it would refuse costs
    // neither the memory nor the time of decoding it.
    void helperRefusesTooLargePictures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("sparseSize");
        QTest::newRow("header claims 20000x20000") << pngHeaderClaiming(20000, 20000) << qint64(0);
        // One pixel over the side limit with a height of 2, so the side is at fault and not the
        // area.
        QTest::newRow("header claims a side too long")
            << pngHeaderClaiming(quint32(OcrLimits::LongestImageSide + 1), 2) << qint64(0);
        // The claimed 100x100 is harmless; the length of the file alone has to cause the refusal.
        QTest::newRow("file over the byte bound")
            << pngHeaderClaiming(100, 100) << qint64(OcrLimits::LargestImageBytes + 1);
    }
    void helperRefusesTooLargePictures()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, sparseSize);
        QTemporaryDir folder;
        QFile file(folder.filePath(u"picture.png"_s));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        // Growing the file by resize leaves a hole where the file system supports it, so the large
        // size need not take up disk space.
        if (sparseSize > 0)
            QVERIFY(file.resize(sparseSize));
        file.close();
        // The helper takes a path, or "-" for standard input, and must refuse the picture the same
        // way on both routes.
        for (const bool fromStandardInput : {false, true}) {
            QProcess helper;
            if (fromStandardInput)
                helper.setStandardInputFile(file.fileName());
            helper.start(QString::fromUtf8(GORVINA_OCR_HELPER),
                         {fromStandardInput ? u"-"_s : file.fileName()});
            QVERIFY(helper.waitForFinished(60000));
            // A refusal is an orderly exit with code 1 and one line of JSON; a helper that died
            // while decoding would report a crash instead.
            QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
            QCOMPARE(helper.exitCode(), 1);
            QCOMPARE(helper.readAllStandardOutput(),
                     QByteArray("{\"id\":0,\"error\":\"image too large\"}\n"));
        }
    }

    void tooLargeImagesAreRefusedBeforeTheHelper_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("side too long") << QSize(OcrLimits::LongestImageSide + 1, 2);
        // The width is exactly at its limit and the height is one row more than the pixel limit
        // allows. With limits of 10 pixels and a side of 4, the height would be 10 / 4 + 1 = 3,
        // and 4 x 3 = 12 is over 10.
        QTest::newRow("too many pixels")
            << QSize(OcrLimits::LongestImageSide,
                     int(OcrLimits::LargestImagePixels / OcrLimits::LongestImageSide + 1));
    }
    void tooLargeImagesAreRefusedBeforeTheHelper()
    {
        QFETCH(QSize, size);
        // One byte per pixel keeps an image of this size affordable.
        QImage image(size, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        TextRecognizer recognizer(helperOptions());
        QSignalSpy spy(&recognizer, &TextRecognizer::finished);
        const TextRecognition result = waitForResult(spy, recognizer.recognize(image));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.error, u"image too large"_s);
        // The error reads the same as the helper's own, so this is what shows that no helper was
        // left running for it.
        QVERIFY(!recognizer.isHelperRunning());
    }

    // A helper that streams bytes without ever ending a line is stopped once the line outgrows any
    // answer, long before the deadline.
    void anEndlessAnswerIsCutOff()
    {
        QTemporaryDir folder;
        const QString script = folder.filePath(u"streaming-helper"_s);
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // /dev/zero never ends and contains no newline. With exec, tr takes over the shell's
        // process, so the pid seen by the recognizer is that of the program doing the streaming.
        file.write("#!/bin/sh\nexec tr -d '\\n' < /dev/zero\n");
        // Linux refuses to execute a file that is still open for writing, so it is closed before
        // the recognizer starts it.
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        TextRecognizer::Options options = helperOptions();
        options.helperPath = script;
        // Longer than the 60 seconds waitForResult allows, so the deadline cannot be what ends
        // this request.
        options.deadline = 120s;
        TextRecognizer recognizer(options);
        QSignalSpy spy(&recognizer, &TextRecognizer::finished);
        const quint64 id = recognizer.recognize(ocrSample(u"english-ui"_s, u"1x"_s).image);
        QTRY_VERIFY_WITH_TIMEOUT(recognizer.helperProcessId() > 0, 10000);
        const qint64 pid = recognizer.helperProcessId();
        const TextRecognition result = waitForResult(spy, id);
        QVERIFY(!result.succeeded);
        // The exact text tells the cut-off apart from the "no answer" of a timed-out wait.
        QCOMPARE(result.error, u"the recognition helper's answer is too long"_s);
        QTRY_VERIFY_WITH_TIMEOUT(helperGone(pid), 10000);
    }

    void languagesFollowTheReader_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("languages");
        QTest::newRow("mainland China") << QLocale(QLocale::Chinese, QLocale::China) << u"chi_sim+eng"_s;
        QTest::newRow("Taiwan") << QLocale(QLocale::Chinese, QLocale::Taiwan) << u"chi_tra+eng"_s;
        QTest::newRow("Hong Kong") << QLocale(QLocale::Chinese, QLocale::HongKong) << u"chi_tra+eng"_s;
        // A reader whose language is not Chinese still gets a Chinese model, the simplified one,
        // next to English.
        QTest::newRow("United States")
            << QLocale(QLocale::English, QLocale::UnitedStates) << u"chi_sim+eng"_s;
    }
    void languagesFollowTheReader()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, languages);
        QCOMPARE(textRecognitionLanguages(locale), languages);
    }
};

} // namespace gorvina

// Creates a GUI application object, which Qt needs for drawing text into images; the sway test
// gets by without one.
QTEST_MAIN(gorvina::TestTextRecognizer)
#include "tst_textrecognizer.moc"
