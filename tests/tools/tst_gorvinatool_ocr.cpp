/*
 * Feeds pictures to the tool's ocr command and checks the recognised text, the JSON form with its
 * boxes, the refusal of unsuitable input and the failure without the helper program. The tests go
 * through one function that runs the tool to its end and returns exit code, output and errors
 * together. Pictures with known text come from the sample functions and are saved into a temporary
 * directory shared by the tests. Recognition is judged by an error rate rather than by exact text,
 * while refusals must give status 2, the right message and no output.
 */
#include "ForgedPng.h"
#include "OcrSamples.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRectF>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// The default exit code of -1 stands for a run that did not end normally. It matches neither the 0
// nor the 2 the tests ask for, so such a run fails their checks.
struct Finished
{
    int exitCode = -1;
    // Kept as raw bytes, so that JSON records can be split and parsed without decoding them first.
    QByteArray output;
    QString error;
};

// Here standardInput is the name of a file to read from, not the content itself. The program can
// be replaced, which the test without the helper uses to start a copy from another directory.
Finished runTool(const QStringList &arguments, const QString &standardInput = {},
                 const QString &language = u"C.UTF-8"_s,
                 const QString &program = QString::fromUtf8(GORVINA_TOOL_PATH))
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LC_ALL"_s, language);
    tool.setProcessEnvironment(environment);
    // The redirection has to be set before start(). Without a file the null device is used, so a
    // tool that reads standard input gets an immediate end instead of waiting.
    if (!standardInput.isEmpty())
        tool.setStandardInputFile(standardInput);
    else
        tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    // Also false when the program could not be started, so no separate wait for the start is
    // needed. A process still running after two minutes is killed when QProcess is destroyed.
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit)
        return {};
    return {tool.exitCode(), tool.readAllStandardOutput(), QString::fromUtf8(tool.readAllStandardError())};
}

// Skipping empty parts drops the one after the final line feed, and any blank lines between the
// recognised ones.
QStringList outputLines(const QByteArray &output)
{
    return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
}

// The four numbers are x, y, width and height. Anything but an array of four gives a null
// rectangle, which fails the callers' checks.
QRectF boxOf(const QJsonValue &value)
{
    const QJsonArray box = value.toArray();
    return box.size() == 4
               ? QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble())
               : QRectF();
}

// A PNG whose header claims the size, with a chunk of picture data after it, so the header reads as
// complete and only decoding would find the data broken.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = pngHeaderClaiming(width, height);
    // The length is given explicitly: four bytes of chunk type and two of data. The PNG length
    // field counts the data alone, hence 2, while the checksum covers type and data, hence all six
    // bytes.
    const QByteArray data("IDAT\x78\x9c", 6);
    // A PNG chunk without data takes 12 bytes: length, type and checksum of four each. Inserting
    // that far from the end puts the new chunk ahead of a closing empty one.
    png.insert(png.size() - 12, pngBigEndian(2) + data + pngBigEndian(pngCrc32(data)));
    return png;
}

} // namespace

// The real gorvina-tool recognising pictures of known text through the real helper and Tesseract.
class TestGorvinaToolOcr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void recognisesRenderedText_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("fromStandardInput");
        // The highest characterErrorRate accepted, so 0.03 allows about 3 errors in 100
        // characters. The samples containing Chinese get a wider margin than the English ones.
        QTest::addColumn<double>("maxErrorRate");
        QTest::newRow("English, PNG file") << u"english-ui"_s << u"png"_s << false << 0.03;
        QTest::newRow("Chinese, PNG file") << u"chinese-ui"_s << u"png"_s << false << 0.12;
        QTest::newRow("mixed, PNG on standard input") << u"mixed"_s << u"png"_s << true << 0.12;
        QTest::newRow("English, JPEG on standard input") << u"english-ui"_s << u"jpeg"_s << true << 0.03;
        // Rows top to bottom, the left column first within a row: read out of order, the text is far off.
        QTest::newRow("two columns, JPEG file") << u"two-columns"_s << u"jpeg"_s << false << 0.03;
    }
    void recognisesRenderedText()
    {
        QFETCH(QString, category);
        QFETCH(QString, format);
        QFETCH(bool, fromStandardInput);
        QFETCH(double, maxErrorRate);
        const OcrSample sample = ocrSample(category, u"1x"_s);
        const QString file = m_dir.filePath(category + u'.' + format);
        // The format names both the encoder and the file's extension, so the PNG and JPEG of one
        // category do not overwrite each other. Quality 95 keeps JPEG losses small.
        QVERIFY(sample.image.save(file, format.toLatin1().constData(), 95));

        // Both ways read the same file, once through a redirected standard input named "-" and
        // once by its path.
        const Finished result =
            fromStandardInput ? runTool({u"ocr"_s, u"-"_s}, file) : runTool({u"ocr"_s, file});
        QVERIFY2(result.exitCode == 0, qPrintable(result.error));
        // A successful run must be silent too: a warning beside correct text fails the test.
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        const QStringList lines = outputLines(result.output);
        const double rate = characterErrorRate(sample.lines, lines);
        QVERIFY2(rate <= maxErrorRate,
                 qPrintable(u"error rate %1 for:\n%2"_s.arg(rate).arg(lines.join(u'\n'))));
    }

    // One JSON object a line: the line's text and box, and each character with its box, in pixels of the
    // picture with the origin at its top left; the texts are those of the plain output.
    void jsonGivesLinesAndBoxes()
    {
        const OcrSample sample = ocrSample(u"english-ui"_s, u"1x"_s);
        const QString file = m_dir.filePath(u"boxes.png"_s);
        QVERIFY(sample.image.save(file));
        const Finished plain = runTool({u"ocr"_s, file});
        const Finished json = runTool({u"ocr"_s, u"--json"_s, file});
        QVERIFY2(json.exitCode == 0, qPrintable(json.error));

        const QList<QByteArray> records = json.output.split('\n');
        // Output ending in a line feed splits into the records plus one empty part, so "r1\nr2\n"
        // gives r1, r2 and "". This check proves that the last record is terminated, and the loop
        // below leaves the empty part out.
        QCOMPARE(records.last(), QByteArray());
        QStringList texts;
        // Lies above the picture, so a first line starting at 0 still passes the comparison.
        qreal previousTop = -1;
        const QRectF picture(QPointF(0, 0), sample.image.size());
        for (const QByteArray &record : records.first(records.size() - 1)) {
            QJsonParseError error;
            const QJsonObject line = QJsonDocument::fromJson(record, &error).object();
            QVERIFY2(error.error == QJsonParseError::NoError, record.constData());
            texts << line.value("text"_L1).toString();
            const QRectF box = boxOf(line.value("box"_L1));
            QVERIFY2(box.isValid() && picture.contains(box), record.constData());
            // Strictly increasing tops prove the order from top to bottom. This holds for a sample
            // with a single column; lines side by side could share a top.
            QVERIFY(box.top() > previousTop);
            previousTop = box.top();
            QString joined;
            for (const QJsonValue &value : line.value("characters"_L1).toArray()) {
                const QJsonObject character = value.toObject();
                joined += character.value("text"_L1).toString();
                const QRectF characterBox = boxOf(character.value("box"_L1));
                // Allows one pixel of overhang on every side of the line's box.
                QVERIFY2(box.adjusted(-1, -1, 1, 1).contains(characterBox), record.constData());
            }
            // The characters together must give the line exactly, including any spaces in it.
            QCOMPARE(joined, texts.last());
        }
        // Guards against empty output, for which the loop above would run no checks at all.
        QCOMPARE(texts.size(), sample.lines.size());
        QCOMPARE(texts, outputLines(plain.output));
    }

    // Finding no text is a success, not an error: status 0 and no output, with --json as well,
    // where not even an empty record is written.
    void pictureWithoutTextWritesNothing()
    {
        QImage blank(400, 200, QImage::Format_RGB32);
        blank.fill(Qt::white);
        const QString file = m_dir.filePath(u"blank.png"_s);
        QVERIFY(blank.save(file));
        for (const QStringList &arguments :
             {QStringList{u"ocr"_s, file}, QStringList{u"ocr"_s, u"--json"_s, file}}) {
            const Finished result = runTool(arguments);
            QCOMPARE(result.exitCode, 0);
            QCOMPARE(result.output, QByteArray());
            QCOMPARE(result.error, QString());
        }
    }

    // The files are made here because the data function runs once, before the first row, and the
    // rows refer to them.
    void badInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("standardInput");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("error"); // the start of standard error

        const QString en = u"C.UTF-8"_s;
        const QString zh = u"zh_CN.UTF-8"_s;
        write(u"notes.txt"_s, "not a picture\n");
        // 400 million pixels, over the limit for a side as well as the one for the area.
        write(u"huge-header.png"_s, pngClaiming(20000, 20000));
        // One pixel over the limit of 16384 a side, yet just 32770 pixels in all, so the side
        // alone must cause the refusal.
        write(u"long-side.png"_s, pngClaiming(16385, 2));
        // The claimed size is well within the limits, so this picture gets as far as decoding and
        // fails there.
        write(u"broken.png"_s, pngClaiming(100, 100));
        QImage(1, 1, QImage::Format_RGB32).save(path(u"one-pixel.png"_s));
        // The explicit length of 10 is needed because of the zero byte inside; without it the
        // array would end after four bytes.
        write(u"broken.jpg"_s, QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF", 10) + QByteArray(3000, '\x5a'));
        QImage bitmap(64, 64, QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        // A sound picture in a format the tool does not take, unlike the broken files around it.
        bitmap.save(path(u"picture.bmp"_s));
        write(u"over-the-byte-bound.png"_s, pngHeaderClaiming(100, 100));
        // 268435457 bytes, one more than 256 MiB, behind a header claiming a mere 100x100, so that
        // the byte limit alone is exceeded.
        QFile::resize(path(u"over-the-byte-bound.png"_s), 256LL * 1024 * 1024 + 1);

        QTest::newRow("missing file") << QStringList{u"ocr"_s, path(u"none.png"_s)} << QString() << en
                                      << u"File not found: "_s + path(u"none.png"_s) + u'\n';
        QTest::newRow("missing file, Chinese")
            << QStringList{u"ocr"_s, path(u"none.png"_s)} << QString() << zh << u"找不到文件："_s;
        QTest::newRow("a folder") << QStringList{u"ocr"_s, m_dir.path()} << QString() << en
                                  << u"Cannot read "_s;
        QTest::newRow("text, not a picture") << QStringList{u"ocr"_s, path(u"notes.txt"_s)} << QString() << en
                                             << path(u"notes.txt"_s) + u" is not a PNG or JPEG picture.\n"_s;
        QTest::newRow("text on standard input, Chinese")
            << QStringList{u"ocr"_s} << path(u"notes.txt"_s) << zh << u"标准输入 不是 PNG 或 JPEG 图片。\n"_s;
        // An empty file name makes runTool() use the null device, so the tool reads zero bytes.
        QTest::newRow("empty standard input") << QStringList{u"ocr"_s, u"-"_s} << QString() << en
                                              << u"standard input is not a PNG or JPEG picture."_s;
        QTest::newRow("another picture format")
            << QStringList{u"ocr"_s, path(u"picture.bmp"_s)} << QString() << en
            << path(u"picture.bmp"_s) + u" is not a PNG or JPEG picture.\n"_s;
        const QString tooLarge =
            u" is too large: gorvina-tool reads pictures of up to 256 MiB, 16384 pixels a "
            u"side and 50 million pixels.\n"_s;
        QTest::newRow("header claims 20000x20000")
            << QStringList{u"ocr"_s, path(u"huge-header.png"_s)} << QString() << en
            << path(u"huge-header.png"_s) + tooLarge;
        QTest::newRow("a side too long on standard input")
            << QStringList{u"ocr"_s, u"-"_s} << path(u"long-side.png"_s) << en
            << u"standard input"_s + tooLarge;
        QTest::newRow("over the byte bound")
            << QStringList{u"ocr"_s, path(u"over-the-byte-bound.png"_s)} << QString() << en
            << path(u"over-the-byte-bound.png"_s) + tooLarge;
        QTest::newRow("header without picture data")
            << QStringList{u"ocr"_s, path(u"broken.png"_s)} << QString() << en
            << path(u"broken.png"_s) + u" cannot be decoded"_s;
        QTest::newRow("a broken JPEG") << QStringList{u"ocr"_s, path(u"broken.jpg"_s)} << QString() << en
                                       << path(u"broken.jpg"_s) + u" cannot be decoded"_s;
        QTest::newRow("too small to hold text")
            << QStringList{u"ocr"_s, path(u"one-pixel.png"_s)} << QString() << en
            << path(u"one-pixel.png"_s) + u" is too small to hold text.\n"_s;
        QTest::newRow("unknown option")
            << QStringList{u"ocr"_s, u"--compact"_s} << QString() << en << u"Unknown option \"--compact\"."_s;
        // Neither file is created. The message about the number of inputs shows that the arguments
        // are judged before a file is opened.
        QTest::newRow("two pictures") << QStringList{u"ocr"_s, path(u"a.png"_s), path(u"b.png"_s)}
                                      << QString() << en << u"Only one input is accepted."_s;
        // The option is valid for ocr, but format must refuse it.
        QTest::newRow("--json of another command")
            << QStringList{u"format"_s, u"--json"_s} << QString() << en << u"Unknown option \"--json\"."_s;
    }
    void badInputIsRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, standardInput);
        QFETCH(QString, language);
        QFETCH(QString, error);
        const Finished result = runTool(arguments, standardInput, language);
        // A crash or a timeout comes back from runTool() as -1, so it is not mistaken for a
        // refusal.
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.error.startsWith(error), qPrintable(result.error));
        QCOMPARE(result.output, QByteArray());
    }

    // Without its helper beside it the tool says that recognition failed, rather than hanging or crashing.
    void missingHelperIsAnError()
    {
        const QString program = m_dir.filePath(u"alone/gorvina-tool"_s);
        QVERIFY(QDir().mkpath(m_dir.filePath(u"alone"_s)));
        // QFile::copy keeps the permissions, so the copy can be executed. The new directory holds
        // nothing else but the picture saved below.
        QVERIFY(QFile::copy(QString::fromUtf8(GORVINA_TOOL_PATH), program));
        const QString file = m_dir.filePath(u"alone/text.png"_s);
        QVERIFY(ocrSample(u"english-ui"_s, u"1x"_s).image.save(file));
        // The zh_TW locale is expected to get the same simplified Chinese message as the other
        // Chinese locales would.
        for (const auto &[language, error] : {std::pair(u"C.UTF-8"_s, u"Text recognition failed: "_s),
                                              std::pair(u"zh_TW.UTF-8"_s, u"文字识别失败："_s)}) {
            const Finished result = runTool({u"ocr"_s, file}, {}, language, program);
            QCOMPARE(result.exitCode, 2);
            QVERIFY2(result.error.startsWith(error), qPrintable(result.error));
            QCOMPARE(result.output, QByteArray());
        }
    }

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Closing happens when QFile goes out of scope, so a file is complete before it is resized or
    // handed to the tool.
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};

} // namespace gorvina

// Rendering text into a QImage needs Qt's font support, which a core application does not provide,
// so the guiless variant would not do here.
QTEST_MAIN(gorvina::TestGorvinaToolOcr)
#include "tst_gorvinatool_ocr.moc"
