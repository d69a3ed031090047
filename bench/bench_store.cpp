// The history store against the physical work under it: saving a 10,000-entry history after one
// new copy next to a plain atomic write of the same bytes, and loading it next to a bare JSON parse.
#include "ClipboardStore.h"
#include "Preferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

using namespace gorvina;

namespace {

constexpr int kItems = 10000;

QString textOfAboutOneKiB(int n)
{
    QString line = QStringLiteral("Entry %1: the quick brown fox jumps over the lazy dog; ").arg(n);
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
        Preferences::setShared(std::make_unique<Preferences>(home.filePath(QStringLiteral("p.conf"))));
        Preferences::shared().setValue(QString::fromLatin1(PreferenceKey::HistoryLimit), kItems);
    }
    QString supportDirectory() const { return home.filePath(QStringLiteral("DidoZidad")); }
    QString historyFile() const { return supportDirectory() + QStringLiteral("/history.json"); }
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
        const QString text = QStringLiteral("new copy %1").arg(++n);
        ClipItem item = ClipboardStore::makeItemOfKind(0, HashString(text));
        item.setText(text);
        next.prepend(item);
        if (!store.persistItems(next))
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
    const QString target = fixture.home.filePath(QStringLiteral("plain.json"));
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
