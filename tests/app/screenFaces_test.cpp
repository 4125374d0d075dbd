// The faces a person sees and prints: a program's Draft output in Courier New drawn with equal
// advances, the Report's Times New Roman drawn with serifs, and the printed pages naming the
// faces the screen shows. The pictures are measured as taken from the panes on whichever
// platform the suite runs (offscreen, or a real X server for the display suite).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "doceditor/cDocument.h"
#include "journeyExport.h"
#include "journeyStages.h"
#include "platform/dlg/zControl.h"
#include "platform/test/zTestApp.h"
#include "platform/zBitmap.h"
#include "program/cProgram.h"
#include "programOutput.h"
#include "shell/commandIds.h"

namespace fs = std::filesystem;

namespace {

// A line of text in a picture: the rows and columns its ink covers.
struct inkLine {
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    int32_t width() const { return right - left; }
};

// Darker than the level: text is black on white, smoothed at its edges.
bool inked(const zBitmap& b, int32_t x, int32_t y, uint32_t level = 110) {
    const uint32_t c = b.pixel(x, y);
    return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * level;
}

// The lines of text on a document's page, top to bottom: runs of rows holding dark pixels
// below the page's top edge (the first long rule; the ruler lies above it). The page's side
// edges, columns inked almost all the way down, are rules too and left out.
std::vector<inkLine> inkLines(const zBitmap& b) {
    int32_t top = -1;
    for (int32_t y = 0; y < b.height() && top < 0; ++y) {
        int32_t count = 0;
        for (int32_t x = 0; x < b.width(); ++x) count += inked(b, x, y);
        if (count > b.width() / 2) top = y;
    }
    std::vector<inkLine> lines;
    if (top < 0) return lines;
    std::vector<bool> sideRule(b.width(), false);
    for (int32_t x = 0; x < b.width(); ++x) {
        int32_t count = 0;
        for (int32_t y = top + 1; y < b.height(); ++y) count += inked(b, x, y);
        sideRule[x] = count * 4 > (b.height() - top - 1) * 3;
    }
    bool open = false;
    for (int32_t y = top + 1; y < b.height(); ++y) {
        int32_t left = b.width(), right = 0, count = 0;
        for (int32_t x = 0; x < b.width(); ++x)
            if (!sideRule[x] && inked(b, x, y)) left = std::min(left, x), right = std::max(right, x + 1), ++count;
        if (count > b.width() / 2) {
            // Another rule: the page's bottom edge.
            open = false;
            continue;
        }
        if (right > left) {
            if (!open) lines.push_back({y, y + 1, left, right});
            inkLine& l = lines.back();
            l.bottom = y + 1;
            l.left = std::min(l.left, left);
            l.right = std::max(l.right, right);
        }
        open = right > left;
    }
    return lines;
}

// The widths of the glyphs on a line, their smoothed edges counted: runs of columns with ink,
// split by blank columns.
std::vector<int32_t> glyphWidths(const zBitmap& b, const inkLine& l) {
    std::vector<int32_t> widths;
    int32_t run = 0;
    for (int32_t x = l.left; x <= l.right; ++x) {
        bool any = false;
        for (int32_t y = l.top; y < l.bottom && x < l.right && !any; ++y) any = inked(b, x, y, 220);
        if (any) ++run;
        else if (run > 0) widths.push_back(run), run = 0;
    }
    return widths;
}

std::string platformName() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform ? platform : "screen";
}

// The pane's pixels as the screen shows them, kept for a person under build/pictures/display/.
bool grabPane(cDocument& pane, const std::string& name, zBitmap& into) {
    const std::string folder = std::string(CAVORIN_PICTURES_DIR) + "/display/";
    fs::create_directories(folder);
    saveWindowPicture(pane, folder + platformName() + "-" + name + ".png");
    return grabWindowBitmap(pane, into);
}

std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// The base font names pdffonts lists (subset prefixes taken off), one per line.
std::vector<std::string> pdfFonts(const std::string& pdf) {
    std::vector<std::string> names;
    const std::string out = commandOutput("pdffonts '" + pdf + "' 2>/dev/null");
    size_t at = out.find("\n---");
    if (at == std::string::npos) return names;
    at = out.find('\n', at + 1);
    while (at != std::string::npos && at + 1 < out.size()) {
        const size_t end = out.find('\n', at + 1);
        std::string name = out.substr(at + 1, out.find(' ', at + 1) - at - 1);
        if (name.size() > 7 && name[6] == '+') name = name.substr(7);
        if (!name.empty()) names.push_back(name);
        at = end;
    }
    return names;
}

struct facesSeen {
    std::vector<inkLine> draftLines;
    std::vector<int32_t> reportGlyphs;
    std::string reportText;
    std::vector<std::string> draftPdfFonts;
};

}  // namespace

using screenFacesTest = journeyFixture;

TEST_F(screenFacesTest, courierIsMonospacedTimesHasSerifsAndPrintingNamesTheSameFaces) {
    journeyStart start;
    journeyRun run;
    run.lines = {"PRINTLN \"iiiiiiiiiiiiiiii\"", "PRINTLN \"WWWWWWWWWWWWWWWW\""};
    journeyDraftPdf printed;
    printed.folder = dir + "pdf";
    printed.name = "faces-draft";
    journeyPdfPrinter pdfPrinter(printed.folder);
    facesSeen seen;

    addFirstStart(journey, start);
    addTypeCompileRun(journey, run);
    journey.add("look at the Draft", [&seen](cJourney& j) {
        cDocument* draft = draftOf(j);
        if (!draft) return true;
        if (j.rounds == 1) j.command(cmdDraftTab);
        if (j.rounds < 50 || draft->isBusy()) return false;
        zBitmap picture;
        if (grabPane(*draft, "draft", picture)) seen.draftLines = inkLines(picture);
        return true;
    });
    journey.add("type into the Report", [&seen, typed = false](cJourney& j) mutable {
        cDocument* report = reportOf(j);
        if (!report) return true;
        if (j.rounds == 1) j.command(cmdReportTab);
        if (!report->hasFocus()) {
            report->setFocus();
            return false;
        }
        if (report->focusJustArrived() || report->isBusy()) return false;
        if (!typed) {
            j.t->driver().type(*report, "I I I I I I");
            typed = true;
            return false;
        }
        if (j.rounds < 50 || report->isBusy()) return false;
        seen.reportText = mainTextOf(*report);
        zBitmap picture;
        if (grabPane(*report, "report", picture))
            for (const inkLine& l : inkLines(picture))
                if (l.width() > 30) {
                    seen.reportGlyphs = glyphWidths(picture, l);
                    break;
                }
        // The caret, a thin stroke after the text, is no glyph.
        while (!seen.reportGlyphs.empty() && seen.reportGlyphs.back() <= 2 && seen.reportGlyphs.size() > 6)
            seen.reportGlyphs.pop_back();
        return true;
    });
    addPrintDraftPdf(journey, printed);
    journey.add("read the printed faces", [&seen, &printed](cJourney&) {
        if (!printed.pdf.empty()) seen.draftPdfFonts = pdfFonts(printed.pdf);
        return true;
    });
    // The new program is left unsaved.
    t->script().box().answer(7);
    addExit(journey);
    EXPECT_EQ(runJourney(), 0);
    EXPECT_EQ(journey.stuck, "");
    ASSERT_TRUE(run.ran);
    ASSERT_EQ(run.draft.rfind("iiiiiiiiiiiiiiii", 0), 0u) << run.draft;
    ASSERT_NE(run.draft.find("\nWWWWWWWWWWWWWWWW"), std::string::npos) << run.draft;

    // Courier New: sixteen i and sixteen W take the same room (a proportional face gives the
    // W line about four times the i line).
    std::vector<inkLine> lines;
    for (const inkLine& l : seen.draftLines)
        if (l.width() > 30) lines.push_back(l);
    ASSERT_GE(lines.size(), 2u) << "on " << platformName();
    const int32_t narrow = lines[0].width(), wide = lines[1].width();
    EXPECT_LE(std::abs(narrow - wide) * 10, wide) << "i line " << narrow << " px, W line " << wide << " px on " << platformName();

    // Times New Roman: each I stands on a serif four or more pixels wide, not a sans stem of two
    // or three.
    ASSERT_EQ(seen.reportText.substr(0, 11), "I I I I I I");
    ASSERT_EQ(seen.reportGlyphs.size(), 6u) << "on " << platformName();
    for (int32_t w : seen.reportGlyphs) EXPECT_GE(w, 4) << "an I only " << w << " px wide on " << platformName();

    // The printed Draft names the face the screen draws.
    EXPECT_EQ(printed.error, "");
    EXPECT_EQ(seen.draftPdfFonts, std::vector<std::string>{"LiberationMono"});
}
