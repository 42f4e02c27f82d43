// Prepares the 10,000-row sample report into the page store (as for the
// preview) and prints it to PDF, reporting rows per second and the peak
// memory of the process.
#include "sample_report.h"
#include "smoke_run.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace mobrivex;

namespace {

constexpr int SampleRowCount = 10000;

double peakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

void report(benchmark::State& state, int pages) {
    state.counters["rows_per_second"] =
        benchmark::Counter(SampleRowCount, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pages"] = pages;
    state.counters["peak_memory_MB"] = peakMemoryMegabytes();
}

void PrepareToPages(benchmark::State& state) {
    const auto rows = test::SampleRows(SampleRowCount);
    TRpReport sample;
    test::BuildSampleReport(sample, *rows);
    int pages = 0;
    // No preview window: the run's pages are counted and let go.
    sample.OnPreview = [](TRpPrinter&) {};
    sample.OnEndPage = [&pages](TRpReport& sender) { pages = sender.PageNumber(); };
    sample.AfterPreview = nullptr;
    for (auto _ : state) {
        sample.Preview();
    }
    report(state, pages);
}

void PrintToPdf(benchmark::State& state) {
    const auto rows = test::SampleRows(SampleRowCount);
    TRpReport sample;
    test::BuildSampleReport(sample, *rows);
    sample.ShowProgress = false;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sample.pdf"));
    RpPdfFileRequest() = [&file](const QString&) { return file; };
    int pages = 0;
    sample.OnEndPage = [&pages](TRpReport& sender) { pages = sender.PageNumber(); };
    for (auto _ : state) {
        sample.Print();
    }
    report(state, pages);
}

// Each timed for two seconds at least; once in a smoke run.
void twoSecondsEach(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond);
    if (bench::smokeRun())
        b->Iterations(1);
    else
        b->MinTime(2);
}

BENCHMARK(PrepareToPages)->Apply(twoSecondsEach);
BENCHMARK(PrintToPdf)->Apply(twoSecondsEach);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RpPdfWrittenNotice() = {}; // no message box saying where the PDF went
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
