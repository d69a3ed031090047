/*
 * Times the parser, the formatter and the text comparison on the generated inputs. main registers
 * one benchmark for each operation and input, and the library then calls parse, format or
 * compareText with the stored text. Each of them runs its timed loop first and reports its byte
 * rate afterwards.
 */
#include "BenchDocuments.h"
#include "GVJSONReader.h"
#include "GVJSONWriter.h"
#include "GVTextCompare.h"

#include <benchmark/benchmark.h>

using namespace gorvina;

namespace {

// Rates are given in UTF-8 bytes of input, the measure of the 2 MiB limit.
void setRate(benchmark::State &state, qsizetype bytes)
{
    // Call this after the timed loop, when iterations() holds the final count. Ten passes over
    // 2,000,000 bytes count as 20,000,000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

void parse(benchmark::State &state, const QString &text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GVParseJSON(text));
    setRate(state, text.toUtf8().size());
}

void format(benchmark::State &state, const QString &text, bool compact)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GVFormatJSON(text, compact));
    setRate(state, text.toUtf8().size());
}

void compareText(benchmark::State &state, const QString &left, const QString &right)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GVCompareText(left, right));
    setRate(state, left.toUtf8().size() + right.toUtf8().size());
}

void registerBenchmarks()
{
    for (const BenchDocument &document : benchJSONDocuments()) {
        const std::string name = document.name;
        // The registration keeps its own copy of the text, which it needs because the documents
        // are gone by the time the benchmarks run.
        benchmark::RegisterBenchmark(("parse/" + name).c_str(), parse, document.text)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("format_pretty/" + name).c_str(), format, document.text, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("format_compact/" + name).c_str(), format, document.text, true)
            ->Unit(benchmark::kMillisecond);
    }
    for (const BenchTextPair &pair : benchTextPairs()) {
        benchmark::RegisterBenchmark(("compare_text/" + std::string(pair.name)).c_str(), compareText,
                                     pair.left, pair.right)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Inputs are built here, before the run starts, so their cost is in no timing.
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
