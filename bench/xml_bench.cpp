// Reading and writing a 20 MB document shaped like the serializer's files
// (order backup, shop caches), side by side with pugixml as a reference.

#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/XmlToObjectParser.h"
#include "bench/WarmAllocator.h"

#include <QBuffer>
#include <QByteArray>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A document of about the given size, shaped like the serializer's files.
QByteArray makeDocument(qsizetype size)
{
        QByteArray out;
        // The loop tests the size before it adds an image, so the result ends a little above the
        // size asked for; the extra mebibyte takes that last image and the closing tags without
        // another allocation.
        out.reserve(size + 1024 * 1024);
        out += "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XmlSerializerV1_0>\n  <Order>\n"
               "    <Order.Images type=\"Array\">\n";
        for (int i = 0; out.size() < size; ++i) {
            // The running number makes the name, id and label differ from image to image, while
            // the other values repeat as they would in a real order.
            const QByteArray n = QByteArray::number(i);
            out += "      <OrderImage name=\"" + n + "\" id=\"/media/card/DCIM/100CANON/IMG_" + n
                   + ".JPG\" label=\"IMG_" + n + "\" data=\"\">\n";
            out += "        <OrderImage.Width type=\"Integer\">4000</OrderImage.Width>\n";
            out += "        <OrderImage.Height type=\"Integer\">3000</OrderImage.Height>\n";
            out += "        <OrderImage.Label type=\"UString\">Vacances d&apos;\xC3\xA9t\xC3\xA9 &amp; plage n\xC2\xB0" + n
                   + "</OrderImage.Label>\n";
            out += "        <OrderImage.Crop type=\"ArrayOfInt32\">0; 0; 4000; 3000</OrderImage.Crop>\n";
            out += "        <OrderImage.Selected type=\"Enumeration\">true</OrderImage.Selected>\n";
            out += "      </OrderImage>\n";
        }
        out += "    </Order.Images>\n  </Order>\n</XmlSerializerV1_0>\n";
        return out;
}

const QByteArray& document()
{
    // Built on the first call and kept for the whole run. The benchmarks fetch it before their
    // timed loop, so that making the 20 MB is not counted.
    static const QByteArray bytes = makeDocument(20 * 1024 * 1024);
    return bytes;
}

// A document of running text in paragraphs, some of it accented: the
// tokenizer's long runs.
QByteArray makeTextDocument(qsizetype size)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Notes>\n";
    // One note is far shorter than 1024 bytes, so this reserve also holds the last note and the
    // closing tag.
    out.reserve(size + 1024);
    for (int i = 0; out.size() < size; ++i) {
        // The text mixes plain runs with two-byte characters, an entity and a line break, each of
        // which can interrupt a long run.
        out += "  <Note id=\"" + QByteArray::number(i) + "\">Souvenirs de l'\xC3\xA9t\xC3\xA9 " + QByteArray::number(i)
               + " : la plage, les falaises et le phare au coucher du soleil, tir\xC3\xA9s en grand format &amp; "
                 "reli\xC3\xA9s en album.\nDeuxi\xC3\xA8me ligne du texte, avec un peu plus de mots pour "
                 "faire un paragraphe de taille ordinaire.</Note>\n";
    }
    out += "</Notes>\n";
    return out;
}

// A document of empty elements with many short attributes: the tokenizer's
// shortest runs.
QByteArray makeAttributeDocument(qsizetype size)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cells>\n";
    out.reserve(size + 1024);
    for (int i = 0; out.size() < size; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Nine attributes to an element, with values of one to a few characters; c cycles through
        // 0 to 16 while r and v carry the same growing number.
        out += "  <C r=\"" + n + "\" c=\"" + QByteArray::number(i % 17) + "\" x=\"12\" y=\"340\" w=\"5\" h=\"7\" s=\"b\" "
               "t=\"\xC3\xA9t\xC3\xA9\" v=\"" + n + "\"/>\n";
    }
    out += "</Cells>\n";
    return out;
}

const QByteArray& textDocument()
{
    static const QByteArray bytes = makeTextDocument(5 * 1024 * 1024);
    return bytes;
}

const QByteArray& attributeDocument()
{
    static const QByteArray bytes = makeAttributeDocument(5 * 1024 * 1024);
    return bytes;
}

// A small file (a settings file, a service answer).
const QByteArray& smallDocument()
{
    static const QByteArray bytes = makeDocument(50 * 1024);
    return bytes;
}

// A new document is made in each pass and released at its end, so the measured time covers
// building and freeing the tree as well as reading.
void parseOurs(benchmark::State& state, const QByteArray& bytes)
{
    for (auto _ : state) {
        auto doc = TvyxDOMDocument::Create();
        if (!doc->loadFromBytes(bytes))
            state.SkipWithError("parse failed");
        // The root element is handed to the benchmark library so that the compiler cannot drop the
        // parse as unused work.
        benchmark::DoNotOptimize(doc->get_documentElement());
    }
    // Set after the loop, when the number of passes is known: passes times document size gives the
    // bytes per second reported.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void parsePugixml(benchmark::State& state, const QByteArray& bytes)
{
    for (auto _ : state) {
        pugi::xml_document doc;
        // load_buffer works on a copy of its own, so the shared bytes stay unchanged for the next
        // pass; the cost of that copy is part of the measured time.
        if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_ParseSmallOurs(benchmark::State& state)
{
    parseOurs(state, smallDocument());
}

void BM_ParseSmallPugixml(benchmark::State& state)
{
    parsePugixml(state, smallDocument());
}

void BM_ParseOurs(benchmark::State& state)
{
    parseOurs(state, document());
}

// The tokenizer alone, its events doing nothing: what reading costs before any node is made.
class BareTokenizer : public TvyxXmlToObjectParser {
public:
    // Called once on a new tokenizer before any bytes are fed to it, so that parsing begins from
    // the reset state.
    void start() { parseReset(); }
};

void BM_TokenizeOnly(benchmark::State& state)
{
    const QByteArray& bytes = document();
    for (auto _ : state) {
        BareTokenizer tokenizer;
        tokenizer.start();
        tokenizer.parseUtf8(bytes);
        // Reading the end state gives the tokenizer's work a visible result, since its events
        // leave nothing behind.
        benchmark::DoNotOptimize(tokenizer.machState());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The tokenizer as the tree builder runs it: blank texts and attribute positions not asked for.
class LeanTokenizer : public TvyxXmlToObjectParser {
public:
    void start()
    {
        // Both switches are set before the reset, and so before the first byte is read.
        fReportBlankText = false;
        fReportTagPositions = false;
        parseReset();
    }
};

// Runs the same loop for the three document shapes, so that differences between their figures come
// from the shape and not from the harness.
void tokenizeLean(benchmark::State& state, const QByteArray& bytes)
{
    for (auto _ : state) {
        LeanTokenizer tokenizer;
        tokenizer.start();
        tokenizer.parseUtf8(bytes);
        benchmark::DoNotOptimize(tokenizer.machState());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_TokenizeLean(benchmark::State& state)
{
    tokenizeLean(state, document());
}

void BM_TokenizeLeanText(benchmark::State& state)
{
    tokenizeLean(state, textDocument());
}

void BM_TokenizeLeanAttributes(benchmark::State& state)
{
    tokenizeLean(state, attributeDocument());
}

void BM_ParseTextOurs(benchmark::State& state)
{
    parseOurs(state, textDocument());
}

void BM_ParseTextPugixml(benchmark::State& state)
{
    parsePugixml(state, textDocument());
}

void BM_ParseAttributesOurs(benchmark::State& state)
{
    parseOurs(state, attributeDocument());
}

void BM_ParseAttributesPugixml(benchmark::State& state)
{
    parsePugixml(state, attributeDocument());
}

void BM_ParsePugixml(benchmark::State& state)
{
    parsePugixml(state, document());
}

// Both writers write into one buffer made large enough once and reused, so
// that the comparison is of the writing, not of growing a buffer.
class ReusedBuffer {
public:
    // The device is given its buffer before it is opened, because QBuffer refuses a change of
    // buffer while open.
    explicit ReusedBuffer(qsizetype capacity)
    {
        fBytes.reserve(capacity);
        fDevice.setBuffer(&fBytes);
        fDevice.open(QIODevice::WriteOnly);
    }
    // Writes the document from the start of the buffer; answers the bytes written.
    qint64 write(const TvyxDocumentRef& doc)
    {
        // Both steps are needed: without the seek the next document would start at the old end,
        // and without the resize a shorter one would leave the tail of the previous. Resizing to 0
        // keeps the reserved memory.
        fDevice.seek(0);
        fBytes.resize(0);
        doc->saveToStream(&fDevice);
        return fDevice.pos();
    }
    const char* data() const { return fBytes.constData(); }

private:
    // Declared before the device, which holds a pointer to it, and therefore destroyed after it.
    QByteArray fBytes;
    QBuffer fDevice;
};

void BM_WriteOurs(benchmark::State& state)
{
    auto doc = TvyxDOMDocument::Create();
    doc->loadFromBytes(document());
    ReusedBuffer out(document().size() * 2);
    // Counts the bytes produced, not those of the source document: the two writers may format
    // differently, and each is to be rated on its own output.
    qint64 written = 0;
    for (auto _ : state) {
        written += out.write(doc);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(written);
}

// Collects pugixml's output in memory. pugixml hands it over in pieces, so write appends, and the
// caller clears the string before each save.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

void BM_WritePugixml(benchmark::State& state)
{
    pugi::xml_document doc;
    doc.load_buffer(document().constData(), size_t(document().size()));
    StringWriter writer;
    writer.out.reserve(size_t(document().size()) * 2);
    qint64 written = 0;
    for (auto _ : state) {
        // Clearing drops the text but leaves the reserved memory in place, which matches what
        // ReusedBuffer does for the other writer.
        writer.out.clear();
        doc.save(writer, "  ");
        written += qint64(writer.out.size());
        benchmark::DoNotOptimize(writer.out.data());
    }
    state.SetBytesProcessed(written);
}

// One element of many attributes, each with a namespace prefix (a hostile
// service answer or order file): reading stays linear in their number.
QByteArray manyAttributes(int count)
{
    // For a count of 2 the result is <r xmlns:p="urn:p" p:a0="0" p:a1="1"><p:c/></r>. The index in
    // the name keeps the attributes distinct, as well-formed XML demands.
    QByteArray out = "<r xmlns:p=\"urn:p\"";
    // An attribute with a five-digit index, such as p:a99999, takes 17 bytes with its leading
    // space and value, so 24 for each leaves room for the rest.
    out.reserve(count * 24);
    for (int i = 0; i < count; ++i)
        out += " p:a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    out += "><p:c/></r>";
    return out;
}

void BM_ParseManyAttributes(benchmark::State& state)
{
    // range(0) is the Arg value of the registration, here 20000 or 100000.
    const QByteArray bytes = manyAttributes(int(state.range(0)));
    for (auto _ : state) {
        auto doc = TvyxDOMDocument::Create();
        if (!doc->loadFromBytes(bytes))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc->get_documentElement());
    }
    // Counts attributes instead of bytes: when reading is linear, the items per second stay about
    // the same for both counts.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// With linear reading the run of 100000 takes about five times as long as that of 20000; a much
// larger factor means the cost grows faster than the count.
BENCHMARK(BM_ParseManyAttributes)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseSmallOurs)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ParseSmallPugixml)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ParseOurs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TokenizeOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ParsePugixml)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TokenizeLean)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TokenizeLeanText)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TokenizeLeanAttributes)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ParseTextOurs)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ParseTextPugixml)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ParseAttributesOurs)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ParseAttributesPugixml)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WriteOurs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WritePugixml)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Answers the shortest time of the given number of runs, in seconds. The minimum is the run least
// disturbed by the rest of the machine; with no runs the start value 1e30 comes back.
template <typename F>
double bestOf(int runs, F f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// The ratio of our times to pugixml's, measured once more after the runs above.
void printRatios()
{
    const QByteArray& bytes = document();
    const double mb = double(bytes.size()) / (1024.0 * 1024.0);
    // The document is a temporary inside the lambda, so its release is timed too, as it is for the
    // local pugixml document below.
    const double ours = bestOf(5, [&] { TvyxDOMDocument::Create()->loadFromBytes(bytes); });
    const double pugi = bestOf(5, [&] {
        pugi::xml_document doc;
        doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    });
    // Both trees are read once outside the timing, so that the write figures hold nothing but
    // writing.
    auto doc = TvyxDOMDocument::Create();
    doc->loadFromBytes(bytes);
    pugi::xml_document pdoc;
    pdoc.load_buffer(bytes.constData(), size_t(bytes.size()));
    ReusedBuffer out(bytes.size() * 2);
    const double oursWrite = bestOf(5, [&] { out.write(doc); });
    StringWriter writer;
    writer.out.reserve(size_t(bytes.size()) * 2);
    const double pugiWrite = bestOf(5, [&] {
        writer.out.clear();
        pdoc.save(writer, "  ");
    });
    const QByteArray& small = smallDocument();
    // The small document is read in so short a time that 200 runs are affordable, and they make a
    // clean minimum more likely.
    const double smallOurs = bestOf(200, [&] { TvyxDOMDocument::Create()->loadFromBytes(small); });
    const double smallPugi = bestOf(200, [&] {
        pugi::xml_document doc;
        doc.load_buffer(small.constData(), size_t(small.size()));
    });
    std::printf("\n%.0f KB document\n", double(small.size()) / 1024.0);
    std::printf("parse: ours %.0f us, pugixml %.0f us, ratio %.2fx pugixml's time\n", smallOurs * 1e6,
                smallPugi * 1e6, smallOurs / smallPugi);
    std::printf("\n%.1f MB document\n", mb);
    // The ratio compares times, not speeds, so below 1 means ours is faster. For 20 MB, 0.2 s
    // against 0.1 s prints 100 MB/s, 200 MB/s and 2.00x.
    std::printf("parse: ours %.0f MB/s, pugixml %.0f MB/s, ratio %.2fx pugixml's time\n", mb / ours, mb / pugi,
                ours / pugi);
    std::printf("write (into a reused buffer): ours %.0f MB/s, pugixml %.0f MB/s, ratio %.2fx pugixml's time\n", mb / oursWrite,
                mb / pugiWrite, oursWrite / pugiWrite);
}

} // namespace

int main(int argc, char** argv)
{
    // Comes first, so that it is in force before the documents are built and for the registered
    // runs and the closing ratios alike.
    keepFreedMemoryWarm();
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the options it knows; whatever is left over is reported and ends the
    // program before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The ratios are not a registered benchmark, so they are measured and printed even when a
    // filter selects other runs.
    printRatios();
    return 0;
}
