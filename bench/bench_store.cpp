// The history store against the physical work under it: saving a 10,000-entry history after one
// new copy next to a plain atomic write of the same bytes, and loading it next to a bare JSON parse;
// and the work of recording a copied picture larger than the stored size.
#include "ClipboardCapture.h"
#include "ClipboardStore.h"
#include "Preferences.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// Generates a history of kItems text entries in a temporary directory and times the store's save
// and load, each beside a baseline that handles the same bytes without the store. Each of these
// benchmarks starts by constructing a Fixture, because that installs the shared preferences and
// the raised history limit a store is then used with. The picture benchmark needs no fixture: it
// draws one PNG up front and times only its normalisation and hashing. The program runs the
// registered benchmarks, or writes that PNG to a given path and exits.
constexpr int kItems = 10000;

QString textOfAboutOneKiB(int n)
{
    QString line = u"Entry %1: the quick brown fox jumps over the lazy dog; "_s.arg(n);
    QString text;
    while (text.size() < 1000)
        text += line;
    return text;
}

QList<ClipItem> makeHistory()
{
    QList<ClipItem> items;
    items.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
        const QString text = textOfAboutOneKiB(i);
        ClipItem item = ClipboardStore::makeItemOfKind(0, HashString(text));
        item.setText(text);
        items.append(item);
    }
    return items;
}

struct Fixture
{
    QTemporaryDir home;
    Fixture()
    {
        Preferences::setShared(std::make_unique<Preferences>(home.filePath(u"p.conf"_s)));
        Preferences::shared().setValue(QString::fromLatin1(PreferenceKey::HistoryLimit), kItems);
    }
    QString supportDirectory() const { return home.filePath(u"DidoZidad"_s); }
    QString historyFile() const { return supportDirectory() + u"/history.json"_s; }
    void writeHistory() const
    {
        ClipboardStore store(supportDirectory());
        store.load();
        store.persistItems(makeHistory());
    }
};

void BM_SaveAfterOneNewCopy(benchmark::State &state)
{
    Fixture fixture;
    ClipboardStore store(fixture.supportDirectory());
    store.load();
    QList<ClipItem> history = makeHistory();
    if (!store.persistItems(history))
        state.SkipWithError("save failed");
    int n = 0;
    for (auto _ : state) {
        QList<ClipItem> next = store.items();
        const QString text = u"new copy %1"_s.arg(++n);
        ClipItem item = ClipboardStore::makeItemOfKind(0, HashString(text));
        item.setText(text);
        next.prepend(item);
        // As the store's own changes hand over their new list.
        if (!store.persistItems(std::move(next)))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(fixture.historyFile()).size());
}
BENCHMARK(BM_SaveAfterOneNewCopy)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PlainAtomicWriteOfTheSameBytes(benchmark::State &state)
{
    Fixture fixture;
    fixture.writeHistory();
    QFile saved(fixture.historyFile());
    saved.open(QIODevice::ReadOnly);
    const QByteArray bytes = saved.readAll();
    const QString target = fixture.home.filePath(u"plain.json"_s);
    for (auto _ : state) {
        QSaveFile file(target);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        if (!file.commit())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PlainAtomicWriteOfTheSameBytes)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A new store per iteration makes load() start from an empty object. The size check keeps a failed
// load from being reported as a fast one.
void BM_LoadHistory(benchmark::State &state)
{
    Fixture fixture;
    fixture.writeHistory();
    for (auto _ : state) {
        ClipboardStore store(fixture.supportDirectory());
        store.load();
        if (store.items().size() != kItems)
            state.SkipWithError("history not loaded");
    }
}
BENCHMARK(BM_LoadHistory)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The file is opened and read inside the loop, since a load from disk pays for that too.
void BM_BareParseOfTheSameFile(benchmark::State &state)
{
    Fixture fixture;
    fixture.writeHistory();
    for (auto _ : state) {
        QFile file(fixture.historyFile());
        file.open(QIODevice::ReadOnly);
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        benchmark::DoNotOptimize(document.array().size());
    }
}
BENCHMARK(BM_BareParseOfTheSameFile)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A 3000 × 2000 screenshot-like picture as a copying program offers it (PNG at Qt's default
// level): flat panels, lines of "text", a gradient and a photo-like noisy area.
QByteArray copiedScreenshotPNG()
{
    QImage image(3000, 2000, QImage::Format_RGB32);
    image.fill(QColor(0xF4, 0xF5, 0xF7));
    QPainter p(&image);
    p.fillRect(0, 0, 3000, 80, QColor(0x2B, 0x30, 0x3B));
    p.fillRect(0, 80, 420, 1920, QColor(0xE8, 0xEA, 0xEE));
    // The fixed seed gives the same bars and noise in each run, so timings and PNG sizes can be
    // compared between runs.
    QRandomGenerator random(7);
    for (int y = 120; y < 1900; y += 34) {
        int x = 480;
        while (x < 1700) {
            // Bars are 20 to 109 pixels wide with gaps of 10. One that starts just before 1700 may
            // reach past 1800, where the gradient is painted over it later.
            const int w = 20 + int(random.bounded(90));
            p.fillRect(x, y, w, 14, QColor(0x33, 0x36, 0x3D));
            x += w + 10;
        }
    }
    QLinearGradient sky(1800, 150, 1800, 1000);
    sky.setColorAt(0, QColor(0x2B5C8A));
    sky.setColorAt(1, QColor(0xF2A65A));
    p.fillRect(1800, 150, 1100, 850, sky);
    p.end();
    // The painter has ended by now, so the pixels can be written directly; Format_RGB32 stores
    // each one as a QRgb.
    for (int y = 1100; y < 1900; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 1800; x < 2900; ++x) {
            // v runs from 90 to 90 + 59 + 54 = 203, which keeps green within 85 to 141 and blue
            // within 93 to 130, so no channel leaves 0 to 255.
            const int v = 90 + int(random.bounded(60)) + (x - 1800) / 20;
            line[x] = qRgb(v, v / 2 + 40, 160 - v / 3);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return png;
}

// Decoding, scaling to the stored size and encoding the copy kept in the history: the work between
// a picture being copied and its entry being recorded.
void BM_NormalizeCopiedScreenshot(benchmark::State &state)
{
    const QByteArray png = copiedScreenshotPNG();
    qint64 stored = 0;
    for (auto _ : state) {
        const auto normalized = ClipboardCapture::normalizedPNG(png, true);
        // The 3000-pixel-wide picture must come out 2400 wide; any other width means a different
        // amount of work was timed.
        if (!normalized || normalized->width != 2400)
            state.SkipWithError("not normalised");
        else {
            // The hash is part of the timed work, and passing it on keeps the compiler from
            // dropping it.
            benchmark::DoNotOptimize(HashData(normalized->png));
            stored = normalized->png.size();
        }
    }
    state.counters["copied KiB"] = double(png.size()) / 1024;
    state.counters["stored KiB"] = double(stored) / 1024;
}
BENCHMARK(BM_NormalizeCopiedScreenshot)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The same picture as a file, for timing the whole program (bench/copy-to-record.sh).
    if (argc == 3 && qstrcmp(argv[1], "--write-copied-screenshot") == 0) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        return file.open(QIODevice::WriteOnly) && file.write(copiedScreenshotPNG()) > 0 ? 0 : 1;
    }
    // The same 10,000-entry history in a program's folder, with the limit that keeps it, for timing
    // the program's relaunch (bench/relaunch.sh).
    if (argc == 4 && qstrcmp(argv[1], "--write-history") == 0) {
        Preferences::setShared(std::make_unique<Preferences>(QString::fromLocal8Bit(argv[3])));
        Preferences::shared().setValue(QString::fromLatin1(PreferenceKey::HistoryLimit), kItems);
        ClipboardStore store(QString::fromLocal8Bit(argv[2]));
        store.load();
        return store.persistItems(makeHistory()) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
