// A program printing N lines, run by the desktop program's own window (the real main frame,
// program window and Draft; offscreen, or maximised on the display QT_QPA_PLATFORM names): from
// Run until the run has ended and the Draft is laid out and painted, and checked to hold every
// line. Beside it, QTextDocument building and laying out the same text and painting its last
// screenful (goals: 10,000 lines within 1.5 times the reference's CPU time, 100,000 lines
// within 2 s of CPU on a real display, linear to 200,000). The counter processCpuMs is the CPU
// time of every thread of the process (the toolkit's own threads too).
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ctime>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "appBench.h"
#include "app/aboutBox.h"
#include "app/cMain.h"
#include "doceditor/cDocument.h"
#include "editor/cEditor.h"
#include "platform/core/zApp.h"
#include "platform/core/zClock.h"
#include "platform/core/zToolkit.h"
#include "platform/print/zPrinterDisplay.h"
#include "program/cProgram.h"
#include "shell/cPrintManager.h"
#include "program/cProgramRun.h"
#include "shell/buttonArt.h"
#include "shell/commandIds.h"
#include "shell/menuResources.h"
#include "shell/shellDialogTemplates.h"


namespace {
using namespace appBench;

// 50,000 and 200,000 lines take minutes under the sanitizers: the test script's smoke run
// (CAVORIN_BENCH_SMOKE) leaves them out.
void lineCounts(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000);
    if (!std::getenv("CAVORIN_BENCH_SMOKE")) b->Arg(50000)->Arg(100000)->Arg(200000);
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The text PRINTLN gives a number: the interpreter's default form (four significant digits).
std::string printedForm(int64_t i) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(4);
    out << double(i);
    return out.str();
}

// Whether the Draft's main text holds the lines 1 to n, one a paragraph, in that order, and
// nothing but an empty last paragraph after them.
bool draftHoldsNumbers(cDocument& draft, int64_t n, std::string& problem) {
    auto& doc = draft.doc();
    const int32_t first = doc.pages().at(0).firstPara;
    // The main text's closing line follows its last paragraph; the caret's empty one is last.
    const int64_t paragraphs = int64_t(doc.lineCount() - 1 - first);
    if (paragraphs != n + 1) {
        problem = "the Draft holds " + std::to_string(paragraphs) + " paragraphs for " + std::to_string(n) + " lines";
        return false;
    }
    for (int64_t i = 1; i <= n + 1; ++i) {
        const int32_t para = first + int32_t(i - 1);
        std::string text(reinterpret_cast<const char*>(doc.paraText(para)), size_t(doc.paraLength(para)));
        while (!text.empty() && text.back() == ' ') text.pop_back();
        const std::string expected = i <= n ? printedForm(i) : std::string();
        if (text != expected) {
            problem = "paragraph " + std::to_string(i) + " holds \"" + text + "\", not \"" + expected + "\"";
            return false;
        }
    }
    return true;
}

void BM_PrintlnIntoDraft(benchmark::State& state) {
    zApp* app = application();
    if (!app) {
        state.SkipWithError("no toolkit");
        return;
    }
    const std::string loop = "FOR i = 1 TO " + std::to_string(state.range(0)) + " PRINTLN i";
    std::string problem;
    double processCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<programWindow>(*app, std::vector<std::string>{loop});
        w->command(cmdCompile);
        const double cpuBefore = processCpuSeconds();
        state.ResumeTiming();

        w->command(cmdRun);
        w->waitUntil([&] { return w->settled(); });

        state.PauseTiming();
        processCpu += processCpuSeconds() - cpuBefore;
        state.counters["paragraphs"] = double(w->draft->doc().lineCount());
        if (problem.empty()) draftHoldsNumbers(*w->draft, state.range(0), problem);
        w.reset();
        state.ResumeTiming();
    }
    if (!problem.empty()) state.SkipWithError(problem.c_str());
    state.counters["processCpuMs"] = processCpu * 1e3 / double(state.iterations());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrintlnIntoDraft)->Apply(lineCounts)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same text as a QTextDocument builds it, laid out at the Draft's text width and with its
// last screenful painted.
void BM_QTextDocumentSameText(benchmark::State& state) {
    if (!application()) {
        state.SkipWithError("no toolkit");
        return;
    }
    std::vector<QString> lines;
    for (int64_t i = 1; i <= state.range(0); ++i) lines.push_back(QString::fromStdString(printedForm(i)) + QLatin1Char(' '));
    for (auto _ : state) {
        QTextDocument doc;
        doc.setDefaultFont(QFont("Times New Roman", 12));
        doc.setTextWidth(624);
        QTextCursor c(&doc);
        for (const QString& line : lines) {
            c.insertText(line);
            c.insertBlock();
        }
        const QSizeF size = doc.documentLayout()->documentSize();
        QImage screen(1000, 600, QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter painter(&screen);
        painter.translate(0, 600 - size.height());
        doc.drawContents(&painter, QRectF(0, size.height() - 600, 1000, 600));
        benchmark::DoNotOptimize(size);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_QTextDocumentSameText)->Apply(lineCounts)->Unit(benchmark::kMillisecond);

std::filesystem::path pdfFolder() { return std::filesystem::temp_directory_path() / "cavorin-bench-pdf"; }

// The pages and the bytes of the PDF files in a folder, or of one file.
struct pdfSize {
    int32_t pages = 0;
    uintmax_t bytes = 0;
    void add(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes += data.size();
        for (size_t at = data.find("/Type /Page"); at != std::string::npos; at = data.find("/Type /Page", at + 1))
            pages += at + 11 >= data.size() || data[at + 11] != 's';
    }
};

pdfSize pdfsIn(const std::filesystem::path& folder) {
    pdfSize size;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".pdf") size.add(entry.path());
    return size;
}

void setPageCounters(benchmark::State& state, const pdfSize& size, double seconds) {
    state.counters["pages"] = size.pages;
    state.counters["bytesPerPage"] = double(size.bytes) / size.pages;
    state.counters["msPerPage"] = seconds * 1e3 / size.pages;
}

// The Draft's pages printed to PDF on the PDF printer, through the document's print job; the
// counters give the time and the file size per page.
void BM_PrintDraftToPdf(benchmark::State& state) {
    zApp* app = application();
    if (!app) {
        state.SkipWithError("no toolkit");
        return;
    }
    zPrinterDisplay::setPdfFolder(pdfFolder().string());
    zPrinterDisplay::usePrinter([] { return makePdfPrintTarget(); });
    pdfSize size;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(pdfFolder());
        std::filesystem::create_directories(pdfFolder());
        const std::string loop = "FOR i = 1 TO " + std::to_string(state.range(0)) +
                                 " PRINTLN \"Line \", i, \" of the printed text\"";
        programWindow w(*app, {loop});
        w.command(cmdCompile);
        w.command(cmdRun);
        w.waitUntil([&] { return w.settled(); });
        cPrintManager* manager = cEditor::shell().printManager;
        if (!manager || !manager->printer()) {
            state.SkipWithError("no print manager");
            break;
        }
        manager->all = 1;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        w.draft->startPrintJob("bench");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        size = pdfsIn(pdfFolder());
        state.ResumeTiming();
    }
    zPrinterDisplay::usePrinter({});
    zPrinterDisplay::setPdfFolder("");
    if (size.pages <= 0) {
        state.SkipWithError("no PDF was printed");
        return;
    }
    setPageCounters(state, size, seconds);
}
BENCHMARK(BM_PrintDraftToPdf)->Arg(600)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same text printed by QTextDocument on a PDF printer, in the Draft's face and size.
void BM_QTextDocumentPrintSameText(benchmark::State& state) {
    if (!application()) {
        state.SkipWithError("no toolkit");
        return;
    }
    QTextDocument doc;
    doc.setDefaultFont(QFont("Courier New", 10));
    QTextCursor c(&doc);
    for (int64_t i = 1; i <= state.range(0); ++i) {
        c.insertText("Line " + QString::number(i) + " of the printed text");
        c.insertBlock();
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "cavorin-bench-qtextdocument.pdf";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        printer.setOutputFileName(QString::fromStdString(file.string()));
        doc.print(&printer);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    pdfSize size;
    size.add(file);
    if (size.pages <= 0) {
        state.SkipWithError("no PDF was printed");
        return;
    }
    setPageCounters(state, size, seconds);
}
BENCHMARK(BM_QTextDocumentPrintSameText)->Arg(600)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
