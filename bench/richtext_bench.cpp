// Reading and writing 10 MB files: the toolkit-free codec (targets: reader >= 150 MB/s,
// writer >= 200 MB/s on one core) and the QTextDocument bridge the editor opens files with.
#include "Document.h"
#include "ReadDocument.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "TextDocumentIo.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <random>
#include <string>

namespace {

constexpr std::size_t targetSize = 10'000'000;

// Czech prose; the letters outside ASCII are the ones LibreOffice escapes.
const char* const words[] = {"který",     "přitom", "však", "řeka",     "učitel", "domov", "škola",
                             "žluťoučký", "kůň",    "úpěl", "ďábelské", "ódy",    "a",     "v",
                             "na",        "se",     "je",   "byl",      "město",  "čas",   "den"};

std::u16string utf16(const char* utf8)
{
    return QString::fromUtf8(utf8).toStdU16String();
}

// An RTF file in the style LibreOffice writes: every run its own group with \rtlch/\ltrch and
// rsid noise, Czech letters as \uN with a ? fallback, ~355k format runs in 10 MB.
std::string libreOfficeStyleRtf(std::size_t& runs)
{
    std::string rtf =
        "{\\rtf1\\ansi\\deff3\\adeflang1025\r\n"
        "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
        "{\\f3\\froman\\fprq2\\fcharset0 Liberation Serif;}"
        "{\\f4\\fswiss\\fprq2\\fcharset0 Liberation Sans;}}\r\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red201\\green33\\blue30;}\r\n"
        "{\\stylesheet{\\s0\\snext0\\hich\\af3\\dbch\\af5\\langfe2052\\dbch\\af6"
        "\\afs24\\alang1081\\loch\\f3\\fs24\\lang1029 Normal;}}\r\n"
        "{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}"
        "{\\info{\\creatim\\yr2024\\mo3\\dy1}}\\formshade{\\*\\pgdsctbl}\r\n";
    static const char* const formats[] = {"", "\\b", "\\i", "\\cf2", "\\ul\\ulc0", "\\b\\i"};
    std::mt19937 random(7);
    runs = 0;
    while (rtf.size() < targetSize) {
        rtf += "\\pard\\plain \\s0\\rtlch\\af6\\afs24\\alang1081 \\ltrch\\lang1029\\loch\\f3"
               "\\fs24\\sb0\\sa140\\ql\\ltrpar\r\n";
        for (int run = 0; run < 40; ++run, ++runs) {
            rtf += "{\\ltrch\\loch";
            rtf += formats[random() % std::size(formats)];
            rtf += " ";
            for (int w = 0; w < 1 + int(random() % 32 == 0); ++w) {
                for (char16_t c : utf16(words[random() % std::size(words)])) {
                    if (c < 0x80) {
                        rtf += char(c);
                    } else {
                        rtf += "\\u" + std::to_string(int(c)) + '?';
                    }
                }
                rtf += ' ';
            }
            rtf += "}";
        }
        rtf += "\r\n\\par ";
    }
    return rtf + "}";
}

std::string czechPlainText()
{
    std::string text;
    std::mt19937 random(11);
    while (text.size() < targetSize) {
        for (int w = 0; w < 14; ++w) {
            text += words[random() % std::size(words)];
            text += ' ';
        }
        text += "\n";
    }
    return text;
}

// Counts what the reader delivers, so that the reader alone is measured.
class CountingSink : public richtext::DocumentSink
{
public:
    void text(std::u16string_view text, const richtext::CharFormat&) override
    {
        m_units += text.size();
    }
    void endParagraph(const richtext::ParagraphFormat&) override { ++m_paragraphs; }
    std::size_t m_units = 0, m_paragraphs = 0;
};

const std::string& formattedRtf()
{
    static std::size_t runs = 0;
    static const std::string rtf = libreOfficeStyleRtf(runs);
    return rtf;
}

const std::string& plainText()
{
    static const std::string text = czechPlainText();
    return text;
}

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
    for (auto _ : state) {
        CountingSink sink;
        richtext::readRtf(rtf, sink);
        benchmark::DoNotOptimize(sink.m_units);
    }
    std::size_t runs = 0;
    libreOfficeStyleRtf(runs);
    state.counters["runs"] = double(runs);
    report(state, rtf.size());
}

void readRtfToModel(benchmark::State& state)
{
    const std::string& rtf = formattedRtf();
    for (auto _ : state) {
        richtext::DocumentBuilder builder;
        richtext::readRtf(rtf, builder);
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
    richtext::DocumentBuilder builder;
    richtext::readDocument(source, builder);
    const richtext::Document document = builder.take();
    std::size_t written = 0;
    for (auto _ : state) {
        richtext::RtfWriter writer;
        richtext::replay(document, writer);
        std::string rtf = writer.finish();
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
    const QByteArray bytes = QByteArray::fromStdString(formattedRtf());
    for (auto _ : state)
        benchmark::DoNotOptimize(readTextDocument(bytes));
    report(state, std::size_t(bytes.size()));
}

void writeRtfFromTextDocument(benchmark::State& state)
{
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
BENCHMARK(readTextDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(writeRtfFromTextDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // QTextDocument needs a GUI application for its fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
