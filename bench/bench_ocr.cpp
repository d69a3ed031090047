// Text recognition: accuracy per category and size, and speed, of gorvina-ocr beside the tesseract
// command line on the same pictures.
//
//   gorvina-bench-ocr --cer     the character error rate table
//   gorvina-bench-ocr --speed-sample FILE   writes the timing picture (1400×340) as a PNG, for
//                                           whole-process comparisons (compare-ocr.sh)
//   gorvina-bench-ocr [benchmark options]   the timings

#include "OcrSamples.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// The languages gorvina-ocr uses by default, so both read with the same models.
const QString languages = u"chi_sim+eng"_s;

QStringList helperLines(const QByteArray &json)
{
    QStringList lines;
    for (const QJsonValue &line : QJsonDocument::fromJson(json).object().value("lines"_L1).toArray())
        lines << line.toObject().value("text"_L1).toString();
    return lines;
}

QProcessEnvironment singleThreaded()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"OMP_THREAD_LIMIT"_s, u"1"_s);
    env.insert(u"LC_ALL"_s, u"C"_s);
    return env;
}

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(singleThreaded());
    process.start(program, arguments);
    process.waitForFinished(120000);
    return process.readAllStandardOutput();
}

QStringList ours(const QString &file, const QStringList &options = {})
{
    return helperLines(run(QString::fromUtf8(GORVINA_OCR_HELPER), options + QStringList{file}));
}

QStringList tesseractCli(const QString &file)
{
    return QString::fromUtf8(run(u"tesseract"_s, {file, u"stdout"_s, u"-l"_s, languages})).split(u'\n');
}

QString saved(QTemporaryDir &dir, const gorvina::OcrSample &sample)
{
    const QString file = dir.filePath(sample.category + u'-' + sample.size + u".png"_s);
    sample.image.save(file);
    return file;
}

int printErrorRates()
{
    QTemporaryDir dir;
    std::printf("%-12s %-6s %10s %10s %12s\n", "category", "size", "ours", "tesseract", "ours at 1:1");
    for (const gorvina::OcrSample &sample : gorvina::ocrSamples()) {
        const QString file = saved(dir, sample);
        std::printf("%-12s %-6s %9.1f%% %9.1f%% %11.1f%%\n", qPrintable(sample.category),
                    qPrintable(sample.size), 100 * gorvina::characterErrorRate(sample.lines, ours(file)),
                    100 * gorvina::characterErrorRate(sample.lines, tesseractCli(file)),
                    100 * gorvina::characterErrorRate(sample.lines, ours(file, {u"--scale=1"_s})));
        std::fflush(stdout);
    }
    return 0;
}

// The first recognition: the helper starts, loads its language models and reads the picture.
void BM_HelperFirstRun(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = saved(dir, gorvina::ocrSpeedSample());
    for (auto _ : state)
        benchmark::DoNotOptimize(ours(file));
}

// A warm helper answering one request after another on its standard input.
void BM_HelperWarm(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = saved(dir, gorvina::ocrSpeedSample());
    QFile png(file);
    png.open(QIODevice::ReadOnly);
    const QByteArray bytes = png.readAll();
    QProcess helper;
    helper.setProcessEnvironment(singleThreaded());
    helper.start(QString::fromUtf8(GORVINA_OCR_HELPER), {});
    helper.waitForStarted();
    long long id = 0;
    const auto request = [&] {
        helper.write(QByteArray::number(++id) + ' ' + QByteArray::number(bytes.size()) + '\n' + bytes);
        while (!helper.canReadLine())
            helper.waitForReadyRead(60000);
        return helper.readLine();
    };
    request();
    for (auto _ : state)
        benchmark::DoNotOptimize(request());
    helper.closeWriteChannel();
    helper.waitForFinished();
}

// The anchor: the tesseract command line on the same picture with the same languages.
void BM_TesseractCommandLine(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = saved(dir, gorvina::ocrSpeedSample());
    for (auto _ : state)
        benchmark::DoNotOptimize(tesseractCli(file));
}

BENCHMARK(BM_HelperFirstRun)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HelperWarm)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TesseractCommandLine)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--cer") == 0)
        return printErrorRates();
    if (argc > 2 && std::strcmp(argv[1], "--speed-sample") == 0)
        return gorvina::ocrSpeedSample().image.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
