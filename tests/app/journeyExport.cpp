// The journey's export stages: the Report as RTF read by LibreOffice, the Draft printed to PDF.
#include "journeyExport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "childProcess.h"
#include "doceditor/cDocument.h"
#include "docmodel/inbandCodes.h"
#include "editor/cEditor.h"
#include "equation/cEquation.h"
#include "graph/cGraph.h"
#include "journeyStages.h"
#include "platform/print/zPrinterDisplay.h"
#include "platform/test/zTestApp.h"
#include "program/cProgram.h"
#include "shell/cPrintManager.h"

// Queues the journey stages that export its documents and reads the results back through outside
// programs. The Report goes through the save dialog to an RTF file, which soffice converts to PDF
// and flat ODF; the Draft goes through the print dialog to a PDF. Each export takes two stages,
// one to give the command and one to read what came of it, and a stage returns false to be tried
// again later. Failures of the outside programs are written into the caller's result struct as
// text, so the journey runs on and the test does the judging.
extern char** environ;

namespace fs = std::filesystem;

namespace {
// Seconds LibreOffice may take for one conversion (a cold profile takes about ten here).
constexpr int readerSeconds = 120;

// Counts matches that do not overlap, since the search resumes after the whole match: "aa" occurs
// twice in "aaaa". The text sought must not be empty, or the position would never advance.
int32_t countOf(const std::string& text, const std::string& what) {
    int32_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // The bound is inclusive so that an empty entry at the end is still tried. With "a:b" the
    // entries start at 0 and 2, then 4 passes the size 3 and ends the loop. An empty entry leaves
    // the bare program name, which is looked up in the current directory.
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        const fs::path candidate = fs::path(dirs.substr(at, end - at)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

int32_t pagesOf(const std::string& pdf, const std::string& folder, std::string& error) {
    const std::string info = toolOutput({"pdfinfo", pdf}, folder, error);
    const size_t at = info.find("Pages:");
    // The 6 skips "Pages:" itself and atoi skips the blanks after it, so "Pages:   3" gives 3.
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

// The height in points of the first word's box in pdftotext's -bbox form; 0 when none.
double firstWordHeight(const std::string& boxes) {
    const size_t word = boxes.find("<word ");
    if (word == std::string::npos) return 0;
    auto attribute = [&](const char* name) {
        const size_t at = boxes.find(std::string(name) + "=\"", word);
        // The search starts at the word's tag, so attributes of the page before it are not picked
        // up. The value begins after the name, the equals sign and the quote: for yMin that is 4 +
        // 2 = 6 characters past the match.
        return at == std::string::npos ? 0.0 : std::atof(boxes.c_str() + at + std::strlen(name) + 2);
    };
    return attribute("yMax") - attribute("yMin");
}

// Keeps the PDF among the pictures with its first page as a PNG for a person to look at.
void keepPdf(const std::string& pdf, const std::string& pictures, const std::string& name, std::string& error) {
    const std::string kept = pictures + "journey-" + name + ".pdf";
    std::error_code ec;
    // The error_code form does not throw, so a failed copy cannot break off the stage.
    fs::copy_file(pdf, kept, fs::copy_options::overwrite_existing, ec);
    // With -singlefile the picture's name gets no page number added, which keeps it the same
    // however many pages the PDF has.
    toolOutput({"pdftoppm", "-png", "-r", "72", "-f", "1", "-l", "1", "-singlefile", kept,
                pictures + "journey-" + name + "-page1"},
               fs::path(pdf).parent_path().string(), error);
}

// LibreOffice converts the file into the folder; a fresh profile of its own in the folder,
// so it neither meets another instance nor reads a user's settings.
bool convertWithReader(const std::string& file, const std::string& format, const std::string& folder,
                       std::string& error) {
    // One log for each format, so the second conversion does not overwrite what the first one
    // said.
    const std::string log = folder + "/soffice-" + format + ".log";
    const int rc = runBounded({"soffice", "-env:UserInstallation=file://" + folder + "/profile", "--headless",
                               "--norestore", "--convert-to", format, "--outdir", folder, file},
                              log, readerSeconds);
    const std::string out = fs::path(folder) / (fs::path(file).stem().string() + "." + format);
    // Exit status 0 is not enough: the output file, named after the input's stem and the format,
    // must be there too. Otherwise the log's text goes into the error.
    if (rc == 0 && fs::exists(out)) return true;
    error = "LibreOffice did not convert " + file + " to " + format +
            (rc < 0 ? " (killed or timed out after " + std::to_string(readerSeconds) + " s)" : " (exit status " + std::to_string(rc) + ")") +
            ": " + mainFixture::fileBytes(log);
    return false;
}

void readWithLibreOffice(cJourney& j, journeyReportRtf& out) {
    if (!onPath("soffice")) {
        out.readerError = "soffice is not installed (Debian package libreoffice-writer-nogui, see scripts/setup.sh)";
        return;
    }
    const std::string pdf = fs::path(out.folder) / (fs::path(out.rtf).stem().string() + ".pdf");
    const std::string flat = fs::path(out.folder) / (fs::path(out.rtf).stem().string() + ".fodt");
    std::error_code ec;
    // The RTF is kept before any conversion, so it can be looked at even when the reader fails on
    // it.
    fs::copy_file(out.rtf, j.pictures + "journey-" + out.name + ".rtf", fs::copy_options::overwrite_existing, ec);
    if (!convertWithReader(out.rtf, "pdf", out.folder, out.readerError)) return;
    // The PDF draws the metafile pictures as paths; the flat ODF form counts the pictures the
    // reader placed.
    if (!convertWithReader(out.rtf, "fodt", out.folder, out.readerError)) return;
    // The space after the name keeps longer element names with the same beginning out of the
    // count.
    out.readerPictures = countOf(mainFixture::fileBytes(flat), "<draw:image ");
    out.pdfText = toolOutput({"pdftotext", "-layout", pdf, "-"}, out.folder, out.readerError);
    out.pdfPages = pagesOf(pdf, out.folder, out.readerError);
    keepPdf(pdf, j.pictures, out.name, out.readerError);
}
}  // namespace

std::vector<std::string> visibleLines(cDocument& d) {
    std::vector<std::string> lines;
    for (int32_t p = d.doc().pages().at(0).firstPara; p < d.doc().lineCount(); ++p) {
        const uint8_t* text = reinterpret_cast<const uint8_t*>(d.doc().lineText(p, 0));
        const int32_t length = d.doc().lineLength(p);
        std::string line;
        for (int32_t at = 0; at < length;) {
            // Steps over a code together with the bytes that belong to it. Going byte by byte
            // would take a code's operands of 32 and above for visible text.
            const int32_t end = codeUnitEnd(text, length, at);
            if (text[at] >= 32) line.push_back(char(text[at]));
            else if (text[at] == codeTab) line.push_back(' ');
            at = end;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // A paragraph holding nothing but an anchor, such as the graph's, has become empty by now
        // and gives no line.
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::string missingInOrder(const std::string& text, const std::vector<std::string>& lines) {
    // A PDF reader spaces words as the page places them: runs of white space count as one.
    auto squeezed = [](const std::string& s) {
        std::string out;
        for (char c : s) {
            const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
            // White space at the start is dropped and a run inside becomes one space, so "a \n b"
            // turns into "a b".
            if (!space) out.push_back(c);
            else if (!out.empty() && out.back() != ' ') out.push_back(' ');
        }
        return out;
    };
    const std::string all = squeezed(text);
    size_t at = 0;
    for (const std::string& line : lines) {
        const std::string wanted = squeezed(line);
        const size_t found = all.find(wanted, at);
        if (found == std::string::npos) return line;
        // The next search starts behind this match, so a line listed twice must also occur twice.
        // With the text "a b c", the lines "c" and "a b" return "a b": it is there, but only
        // before "c".
        at = found + wanted.size();
    }
    return {};
}

journeyPdfPrinter::journeyPdfPrinter(const std::string& folder) {
    zPrinterDisplay::setPdfFolder(folder);
    zPrinterDisplay::usePrinter([] { return makePdfPrintTarget(); });
}

// Both settings are static and would outlast this object, so they are reset here. Of two such
// objects alive together, the first to go would also end the other's printing to PDF.
journeyPdfPrinter::~journeyPdfPrinter() {
    zPrinterDisplay::usePrinter({});
    zPrinterDisplay::setPdfFolder("");
}

// The stages hold a reference to the result struct and run after this function has returned, so
// the struct must live until the journey has ended.
void addExportReportRtf(cJourney& j, journeyReportRtf& out) {
    j.add("export the Report as RTF", [&out](cJourney& j) {
        cDocument* report = reportOf(j);
        if (!report) return false;
        // Text and object counts are read before the command, so they describe the Report as it
        // goes into the export.
        out.lines = visibleLines(*report);
        for (int32_t i = 0; i < report->doc().objects().count(); ++i) {
            out.equations += dynamic_cast<cEquation*>(report->doc().objects().object(i)) != nullptr;
            out.graphs += dynamic_cast<cGraph*>(report->doc().objects().object(i)) != nullptr;
        }
        fs::create_directories(out.folder);
        const std::string base = (fs::path(out.folder) / "journey-report").string();
        // The file dialog's second filter, Rich Text Format, gives the name its extension.
        j.t->script().fileSave().answer(base, 2);
        // The dialog's answer has to be in the script before this command opens the dialog.
        j.command(cmdSaveReportAs);
        out.rtf = base + ".rtf";
        return true;
    });
    j.add("the RTF read by LibreOffice", [&out](cJourney& j) {
        out.rtfPictures = countOf(mainFixture::fileBytes(out.rtf), "{\\pict");
        // A missing file is recorded and the stage still ends with true; returning false would
        // only wait for a file that the finished command did not write.
        if (!fs::exists(out.rtf)) out.readerError = "Save Report As wrote no " + out.rtf;
        else readWithLibreOffice(j, out);
        return true;
    });
}

void addPrintDraftPdf(cJourney& j, journeyDraftPdf& out) {
    j.add("print the Draft", [&out](cJourney& j) {
        cDocument* draft = draftOf(j);
        if (!draft) return false;
        out.lines = visibleLines(*draft);
        // The Draft's tab is brought to the front and focused first, so that the print command
        // reaches the Draft and not the Report.
        j.command(cmdDraftTab);
        draft->setFocus();
        // The Print dialog: All pages, OK.
        j.t->script().dialog(printDocumentDialogId).click(printDlgAll).click(idOk);
        j.command(cmdPrint);
        return true;
    });
    j.add("the Draft printed", [&out](cJourney& j) {
        cDocument* draft = draftOf(j);
        // The job outlives the print command: this stage waits until the Draft has no print
        // pending and the printer is no longer inside a document, as the PDF may be incomplete
        // before that.
        cPrintManager* manager = cEditor::shell().printManager;
        if (!draft || draft->printPending || (manager && manager->printer() && manager->printer()->inDoc()))
            return false;
        std::error_code ec;
        // The last PDF met in the folder wins and the order of iteration is unspecified, so the
        // folder should hold this job's file alone. A folder that does not exist yields no entries
        // and ends in the error below.
        for (const auto& entry : fs::directory_iterator(out.folder, ec))
            if (entry.path().extension() == ".pdf") out.pdf = entry.path().string();
        if (out.pdf.empty()) {
            out.error = "the print job wrote no PDF into " + out.folder;
            return true;
        }
        out.pdfText = toolOutput({"pdftotext", "-layout", out.pdf, "-"}, out.folder, out.error);
        out.pdfPages = pagesOf(out.pdf, out.folder, out.error);
        out.firstWordHeight = firstWordHeight(toolOutput({"pdftotext", "-bbox", out.pdf, "-"}, out.folder, out.error));
        keepPdf(out.pdf, j.pictures, out.name, out.error);
        return true;
    });
}
