// The journey's executable stage and its checks of the Draft and the graph on screen.
#include "journeyExecutable.h"

#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "childProcess.h"
#include "doceditor/cDocument.h"
#include "docmodel/inbandCodes.h"
#include "graph/cGraph.h"
#include "journeyStages.h"
#include "objects/cDrawInfo.h"
#include "platform/dlg/zControl.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/zTestApp.h"
#include "platform/zBitmap.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "shell/cStatusBar.h"
#include "shell/commandIds.h"

extern char** environ;

namespace {
// Long enough for a sanitizer build under a full parallel test load.
constexpr auto playerPatience = std::chrono::seconds(60);

bool dark(uint32_t rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 384; }

// The player on the file, standard output and error to files beside it; -1 when it cannot start.
pid_t startPlayer(const std::string& file, const std::string& outPath, const std::string& errPath) {
    return startInGroup({CAVRUN_PATH, file}, outPath, errPath);
}

// The rows a paragraph's first line takes in the Draft pane, from the document's own layout.
bool lineRows(cDocument& d, int32_t paragraph, int32_t& top, int32_t& bottom) {
    cParaPosInfo rec;
    if (!d.computeCaretPlace(paragraph, 0, rec)) return false;
    top = d.textTop() + int32_t(std::floor((rec.lineTop - d.doc().info().docOriginY) * d.doc().info().vScale));
    bottom = d.textTop() + int32_t(std::floor((rec.lineBottom - d.doc().info().docOriginY) * d.doc().info().vScale));
    return bottom > top;
}

void checkDraftText(cDocument& d, int32_t printedLines, journeyScreen& out) {
    zBitmap shown;
    if (!grabWindowBitmap(d, shown)) return;
    const zRect area = d.getTextAreaRect();
    for (int32_t p = 0; p < printedLines; ++p) {
        int32_t top = 0, bottom = 0, inked = 0;
        if (lineRows(d, d.doc().pages().at(0).firstPara + p, top, bottom)) {
            for (int32_t x = std::max(area.left, 0); x < std::min(area.right, shown.width()); ++x) {
                bool ink = false;
                for (int32_t y = std::max(top, area.top); y < std::min(bottom, shown.height()) && !ink; ++y)
                    ink = dark(shown.pixel(x, y));
                inked += ink;
            }
        }
        out.lineInk.push_back(inked);
    }
}

// Renders the graph on an image of its own screen size, as it draws itself in the Draft.
bool renderGraph(cGraph& g, cDocInfo& doc, std::unique_ptr<ImageDisplay>& image) {
    ImageDisplay probe(1, 1);
    const int32_t w = g.pixelWidth(probe), h = g.pixelHeight(probe);
    if (w < 20 || h < 20) return false;
    image = std::make_unique<ImageDisplay>(w, h, zDisplay::kindBitmap);
    zDisplay* shown = doc.currentDisplay;
    doc.currentDisplay = image.get();
    cDrawInfo info;
    info.doc = &doc;
    info.areaLeft = info.areaTop = -100000;
    info.areaRight = info.areaBottom = 100000;
    g.draw(0, h, w, h, 0, info, 0);
    doc.currentDisplay = shown;
    return true;
}

void checkTrace(cGraph& g, const ImageDisplay& image, journeyScreen& out) {
    const zBitmap& b = image.bitmap();
    const zRect plot = g.layout[layoutPlotRect];
    auto problem = [&](const std::string& what) { out.traceProblems.push_back(what); };
    if (plot.left < 1 || plot.top < 0 || plot.right >= b.width() || plot.bottom + 1 >= b.height() ||
        plot.width() < 50 || plot.height() < 50) {
        problem("no plot area");
        return;
    }
    // The plot area the graph laid out is the one drawn: dark axes along its left and bottom.
    for (int32_t y = plot.top; y <= plot.bottom; y += 5)
        if (!dark(b.pixel(plot.left, y)) && !dark(b.pixel(plot.left - 1, y)))
            problem("no left axis at row " + std::to_string(y));
    for (int32_t x = plot.left; x <= plot.right; x += 5)
        if (!dark(b.pixel(x, plot.bottom)) && !dark(b.pixel(x, plot.bottom + 1)))
            problem("no bottom axis at column " + std::to_string(x));
    // The trace's colour: the commonest inside the plot after the background.
    std::map<uint32_t, int32_t> counts;
    for (int32_t y = plot.top + 1; y < plot.bottom; ++y)
        for (int32_t x = plot.left + 1; x < plot.right; ++x) ++counts[b.pixel(x, y)];
    uint32_t background = 0, trace = 0;
    int32_t most = -1, second = -1;
    for (const auto& [c, n] : counts) {
        if (n > most) {
            trace = background, second = most;
            background = c, most = n;
        } else if (n > second) {
            trace = c, second = n;
        }
    }
    if (second <= 0) {
        problem("no trace");
        return;
    }
    long double xFrom = 0, xTo = 0, yFrom = 0, yTo = 0, step = 0;
    cGraph::effectiveRange(g.xAxes, xFrom, xTo, step);
    cGraph::effectiveRange(g.yAxes, yFrom, yTo, step);
    // Columns away from the tick marks (whole numbers on x, and the top and bottom of y), where the
    // trace's pixels must lie near the sine and nowhere else in the column.
    constexpr int32_t nearRows = 4, tickRows = 8;
    for (double x : {0.3, 0.9, 1.3, 1.5708, 2.5, 3.0, 3.5, 4.5, 4.7124, 5.0, 5.5, 5.8}) {
        ++out.traceChecked;
        const int32_t col = plot.left + int32_t(std::lround(double((x - xFrom) / (xTo - xFrom)) * plot.width()));
        const int32_t row =
            plot.bottom - int32_t(std::lround(double((std::sin(x) - yFrom) / (yTo - yFrom)) * plot.height()));
        bool near = false;
        std::string far;
        for (int32_t y = plot.top; y <= plot.bottom; ++y) {
            if (b.pixel(col, y) != trace) continue;
            if (std::abs(y - row) <= nearRows) near = true;
            else if (y > plot.top + tickRows && y < plot.bottom - tickRows) far += " " + std::to_string(y);
        }
        const std::string at =
            "x " + std::to_string(x) + " (column " + std::to_string(col) + ", row " + std::to_string(row) + ")";
        if (!near) problem("no trace near " + at);
        if (!far.empty()) problem("trace away from " + at + " at rows" + far);
    }
}
}  // namespace

std::string draftWithoutViewers(const std::string& draft) {
    std::string out;
    for (size_t i = 0; i < draft.size(); ++i) {
        if (uint8_t(draft[i]) == codeAnchor && i + 4 < draft.size() && draft[i + 4] == '\n') {
            i += 4;  // the anchor's four bytes and the break after them
            continue;
        }
        out += draft[i];
    }
    return out;
}

void addCreateAndRunExecutable(cJourney& j, journeyExecutable& out) {
    j.add("create executable", [&out](cJourney& j) {
        cDocument* draft = draftOf(j);
        if (!j.program || j.program->runControl()->busy() || (draft && draft->isBusy())) return false;
        auto& script = j.t->script().dialogs();
        const size_t asked = script.files().size();
        script.fileSave().answer(out.path);
        j.command(cmdCreateExecutable);
        if (script.files().size() > asked) {
            const zFileLogEntry& e = script.files().back();
            out.dialogTitle = e.title;
            out.dialogStart = e.initialName;
            out.dialogFilters = e.filters;
        }
        if (const char* m = j.main->statusBar() ? j.main->statusBar()->messageText() : nullptr) out.status = m;
        // The file the dialog's answer named, with the extension the program gave it.
        out.path = j.program->files().executableFile.fullName().str();
        out.written = std::ifstream(out.path).good();
        if (out.written) out.pid = startPlayer(out.path, j.dir + "cavrun.out", j.dir + "cavrun.err");
        out.started = std::chrono::steady_clock::now();
        return true;
    });
    j.add("executable run by the player", [&out](cJourney& j) {
        if (out.pid <= 0) return true;
        int status = 0;
        const pid_t ended = waitpid(out.pid, &status, WNOHANG);
        if (ended == 0 && std::chrono::steady_clock::now() - out.started < playerPatience) return false;
        if (ended == 0) {
            killGroup(out.pid);
            out.timedOut = true;
        } else if (ended == out.pid && WIFEXITED(status)) {
            out.exitStatus = WEXITSTATUS(status);
        }
        out.pid = -1;
        out.out = mainFixture::fileBytes(j.dir + "cavrun.out");
        out.err = mainFixture::fileBytes(j.dir + "cavrun.err");
        return true;
    });
}

void addScreenChecks(cJourney& j, int32_t printedLines, journeyScreen& out) {
    j.add("draft and graph on screen", [&out, printedLines](cJourney& j) {
        cDocument* draft = draftOf(j);
        if (!draft) return true;
        j.t->driver().processEvents();
        out.draftShown = draft->isVisible() && j.program->activeDocument() == draft;
        checkDraftText(*draft, printedLines, out);
        cGraph* graph = nullptr;
        for (int32_t i = 0; i < draft->doc().objects().count() && !graph; ++i)
            graph = dynamic_cast<cGraph*>(draft->doc().objects().object(i));
        std::unique_ptr<ImageDisplay> image;
        if (!graph || !renderGraph(*graph, draft->doc().info(), image)) {
            out.traceProblems.push_back("no graph to render");
            return true;
        }
        image->writePng(j.pictures + "journey-trace.png");
        checkTrace(*graph, *image, out);
        return true;
    });
}
