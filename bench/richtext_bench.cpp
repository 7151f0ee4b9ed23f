// Reading and writing 10 MB files: the toolkit-free codec (targets: reader >= 150 MB/s,
// writer >= 200 MB/s on one core) and the QTextDocument bridge the editor opens files with.
#include "BenchDocuments.h"
#include "DocumentModel.h"
#include "ReadDocument.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "TextDocumentIo.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <random>
#include <string>

namespace {

// Bytes of each generated source, in decimal megabytes, so the MB/s figures below divide by 1e6
// and not by 1024².
constexpr std::size_t targetSize = 10'000'000;

// Counts what the reader delivers, so that the reader alone is measured.
class CountingSink : public richtext::DocumentSink
{
public:
    // Each call counts its UTF-16 units and one run; a picture also counts as a run, so m_runs is
    // the number of formatted pieces the reader emitted.
    void text(std::u16string_view text, const richtext::CharFormat&) override
    {
        m_units += text.size();
        ++m_runs;
    }
    void endParagraph(const richtext::ParagraphFormat&) override { ++m_paragraphs; }
    void picture(const richtext::Picture&, const richtext::CharFormat&) override { ++m_runs; }
    void endCell(int) override { ++m_cells; }
    void endRow(const richtext::TableRow&) override { ++m_rows; }
    std::size_t m_units = 0, m_runs = 0, m_paragraphs = 0, m_cells = 0, m_rows = 0;
};

// Generated on the first call and then kept for the process, so every benchmark reads the same
// bytes and the generation happens before any timed loop starts.
const std::string& formattedRtf()
{
    static const std::string rtf = libreOfficeStyleRtf(targetSize);
    return rtf;
}

const std::string& plainText()
{
    static const std::string text = czechPlainText(targetSize);
    return text;
}

// The MB/s counter is iteration-invariant: the library multiplies it by the iteration count and
// divides by the elapsed time. For example, 10 MB read in 50 ms per iteration shows 10 / 0.05 =
// 200 MB/s.
void report(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
    state.counters["MB/s"] =
        benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = double(bytes) / 1e6;
}

void readRtf(benchmark::State& state)
{
    const std::string& rtf = formattedRtf();
    // The input never changes, so the run count from the last iteration holds for every iteration.
    std::size_t runs = 0;
    for (auto _ : state) {
        CountingSink sink;
        richtext::readRtf(rtf, sink);
        // Using the count keeps the optimizer from discarding the reading whose result nothing
        // else uses.
        benchmark::DoNotOptimize(sink.m_units);
        runs = sink.m_runs;
    }
    state.counters["runs"] = double(runs);
    report(state, rtf.size());
}

void readRtfToModel(benchmark::State& state)
{
    const std::string& rtf = formattedRtf();
    for (auto _ : state) {
        richtext::DocumentBuilder builder;
        richtext::readRtf(rtf, builder);
        // The built model is destroyed at the end of each iteration, so its teardown is timed
        // along with the reading.
        benchmark::DoNotOptimize(builder.take());
    }
    report(state, rtf.size());
}

void readPlainText(benchmark::State& state)
{
    const std::string& text = plainText();
    for (auto _ : state) {
        CountingSink sink;
        richtext::readDocument(text, sink);
        benchmark::DoNotOptimize(sink.m_units);
    }
    report(state, text.size());
}

// Writing is measured by the size of what it writes.
void writeRtf(benchmark::State& state, const std::string& source)
{
    // The model is built once, outside the loop, so only the replay into the writer and finish()
    // are timed.
    richtext::DocumentBuilder builder;
    richtext::readDocument(source, builder);
    const richtext::Document document = builder.take();
    std::size_t written = 0;
    for (auto _ : state) {
        richtext::RtfWriter writer;
        richtext::replay(document, writer);
        std::string rtf = writer.finish();
        // Throughput is counted on the RTF produced. Plain text grows when written as RTF, so the
        // two writer figures measure different sizes.
        written = rtf.size();
        benchmark::DoNotOptimize(rtf);
    }
    report(state, written);
}

void writeFormattedRtf(benchmark::State& state)
{
    writeRtf(state, formattedRtf());
}

void writePlainTextAsRtf(benchmark::State& state)
{
    writeRtf(state, plainText());
}

void readTextDocument(benchmark::State& state)
{
    // The conversion to QByteArray is done once, outside the timed loop.
    const QByteArray bytes = QByteArray::fromStdString(formattedRtf());
    for (auto _ : state)
        benchmark::DoNotOptimize(readTextDocument(bytes));
    report(state, std::size_t(bytes.size()));
}

void writeRtfFromTextDocument(benchmark::State& state)
{
    // The QTextDocument is read once; each iteration only writes it back to RTF.
    auto document = readTextDocument(QByteArray::fromStdString(formattedRtf()));
    std::size_t written = 0;
    for (auto _ : state) {
        QByteArray rtf = writeRtf(*document);
        written = std::size_t(rtf.size());
        benchmark::DoNotOptimize(rtf);
    }
    report(state, written);
}

BENCHMARK(readRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(readRtfToModel)->Unit(benchmark::kMillisecond);
BENCHMARK(readPlainText)->Unit(benchmark::kMillisecond);
BENCHMARK(writeFormattedRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(writePlainTextAsRtf)->Unit(benchmark::kMillisecond);
// These two benchmarks run exactly three iterations instead of the count the library would choose.
BENCHMARK(readTextDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(writeRtfFromTextDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // QTextDocument needs a GUI application for its fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Initialize takes the library's own flags out of argc and argv; RunSpecifiedBenchmarks then
    // runs those the filter flags select.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
