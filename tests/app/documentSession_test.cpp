// Random user sessions in the Report and the Draft of a new program, through the desktop
// program: keys and clicks as a person gives them. After every step both documents must be well
// formed, their settled layout must equal a fresh one, each pane must show what a full repaint
// shows, and the program's modified mark must show whenever the Report differs from what was
// last saved. At the end Undo must lead back to the start byte for byte, Redo to the end, and
// Save As, Close and reopening must keep the end. Besides keys and clicks a session presses the
// format bar's character buttons, applies styles and paragraph formats, inserts number viewers,
// equations and date fields, runs Find and Replace, and runs the program, whose output goes into
// the Draft. Step lists also switch the pane's views.
// A failing session prints the shortest list of its steps that still fails.
//
// CAVORIN_SESSION_SEEDS="first count" and CAVORIN_SESSION_STEPS=n run other seeds (the soak
// script), on a printer when CAVORIN_SESSION_PRINTER is set; without them a fixed list runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "docmodel/cCharAttr.h"
#include "docdialogs/cDateDlg.h"
#include "docmodel/cParaSpec.h"
#include "docmodel/inbandCodes.h"
#include "docdialogs/formatDialogTemplates.h"
#include "doceditor/docSections.h"
#include "doceditor/layoutDriver.h"
#include "documentFixture.h"
#include "platform/test/fakePrinter.h"
#include "platform/win/zCaret.h"
#include "editor/programText.h"
#include "pane/searchDialogs.h"
#include "journeyReport.h"
#include "objects/cObject.h"
#include "objects/objectFactory.h"
#include "platform/clip/zClipboard.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/localTime.h"
#include "platform/print/printerSetupDialog.h"
#include "platform/messageBox.h"
#include "program/cProgramRun.h"
#include "shell/cPrintManager.h"
#include "screenCheck.h"
#include "shell/commandIds.h"
#include "shell/shellDialogTemplates.h"
#include "util/cTape.h"
#include "viewers/cImageEditDlg.h"
#include "viewers/cTableEditDlg.h"
#include "viewers/cTextEditDlg.h"
#include "doceditor/cDocRuler.h"
#include "docmodel/cDate.h"
#include "platform/heap.h"
#include "doceditor/cTypingFormat.h"

#include <utility>

namespace {

enum class act : uint8_t {
    type, enter, tab, backspace, del, move, selectAll, cut, copy, paste, undo, redo, bold, align,
    otherDocument, click, documentOptions, graph, style, numberViewer, equation, date, find, replace, run,
    charFormat, paragraph, insertCode, view, printerSetup, pageFormat, viewer, drag, print, defineStyle,
    expression, fieldAtEnd, defineCharacter, ruler, save, copyAll, printTwice, runChanged
};

struct sessionStep {
    act kind;
    uint32_t arg;  // what the kind needs: a word, a key and its modifiers, a point, a button
};

const char* const words[] = {"a", "ab", "word", "x y", "Hello world", "1.5", "end."};
// Moves: the key and whether Ctrl goes with it; Shift is chosen separately.
const int32_t moveKeys[][2] = {{vk::left, 0},  {vk::right, 0}, {vk::up, 0},      {vk::down, 0},
                               {vk::home, 0},  {vk::end, 0},   {vk::left, 1},    {vk::right, 1},
                               {vk::prior, 0}, {vk::next, 0},  {vk::home, 1},    {vk::end, 1}};
const char* const moveNames[] = {"Left", "Right", "Up",   "Down",      "Home",      "End",
                                 "Ctrl+Left", "Ctrl+Right", "PgUp", "PgDn", "Ctrl+Home", "Ctrl+End"};
constexpr uint32_t moveCount = sizeof(moveKeys) / sizeof(moveKeys[0]);
// Find and Replace: words that occur, parts of words, and one that never does.
const char* const searched[] = {"a", "word", "x y", "Hello", "end.", "zz", "1"};
const char* const replacements[] = {"ab", "Q", "", "word", "x y", "Hello world"};
const char* const equations[] = {"x", "a+1", "y2"};
// The format bar's other character buttons: faces, raised and lowered text, and sizes.
const int32_t charCommands[] = {cmdItalic, cmdUnderline, cmdGreek, cmdSuperscript, cmdSubscript, cmdSizeUp, cmdSizeDown};
const char* const charCommandNames[] = {"Italic", "Underline", "Greek", "Superscript", "Subscript", "Size up", "Size down"};
// Format > Paragraph: indents in inches, spacing in points, and the two keep boxes clicked.
const char* const leftIndents[] = {"0", "0.5", "1.5"};
const char* const firstIndents[] = {"0", "-0.25", "0.5"};
const char* const spacings[] = {"0", "6", "24"};
const char* const lineSpacings[] = {"12", "30"};
// Format > Page: margins and the header's space in inches; the widow rule's, the printer page's,
// the first-page header's and the odd-and-even footer's boxes clicked.
const char* const sideMargins[] = {"0.5", "1.25", "2"};
const char* const endMargins[] = {"0.5", "1", "1.5"};
const char* const headerSpaces[] = {"0.5", "0.3", "0.1"};  // within the smallest top margin
// The Insert menu's codes and numbers, and the View menu's switches of the document pane.
const int32_t insertCommands[] = {cmdPageBreak, cmdLineBreak, cmdNonbreakingSpace, cmdFigureNumber,
                                  cmdEquationNumber, cmdPageNumber, cmdFigureCaption};
const char* const insertNames[] = {"Page Break", "Line Break", "Nonbreaking Space", "Figure Number",
                                   "Equation Number", "Page Number", "Figure Caption"};
// Insert's viewers with their dialogs' defaults, and the captions the Insert menu does not
// already give as codes.
const int32_t viewerCommands[] = {cmdInsertTable, cmdInsertImage, cmdTableCaption, cmdReferenceCaption};
const int32_t viewerDialogs[] = {tableDialogId, imageDialogId, 0, 0};
const char* const viewerNames[] = {"Table..., OK", "Image..., OK", "Table Caption", "Reference Caption"};
const int32_t viewCommands[] = {cmdViewSpecialCharacters, cmdViewMargins, cmdViewWholePage};
const char* const viewNames[] = {"Special Characters", "Margins", "Whole Page"};

std::string describeMore(const sessionStep& s);

std::string describe(const sessionStep& s) {
    switch (s.kind) {
    case act::expression: case act::fieldAtEnd: case act::defineCharacter: case act::ruler: case act::save:
    case act::copyAll: case act::printTwice: case act::runChanged:
        return describeMore(s);
    case act::type: return std::string("type \"") + words[s.arg % 7] + "\"";
    case act::enter: return "Enter";
    case act::tab: return "Tab";
    case act::backspace: return "Backspace";
    case act::del: return "Delete";
    case act::move: return std::string(s.arg & 0x100 ? "Shift+" : "") + moveNames[(s.arg & 0xff) % moveCount];
    case act::selectAll: return "Select All";
    case act::cut: return "Cut";
    case act::copy: return "Copy";
    case act::paste: return "Paste";
    case act::undo: return "Undo";
    case act::redo: return "Redo";
    case act::bold: return "Bold button";
    case act::align: return "align " + std::to_string(s.arg % 4);
    case act::otherDocument: return "other document";
    case act::click:
        return std::string(s.arg & 0x10000 ? "Shift+click " : "click ") + std::to_string((s.arg >> 8) & 0xff) +
               "%," + std::to_string(s.arg & 0xff) + "%";
    case act::documentOptions: return "Document Options OK";
    case act::graph:
        if ((s.arg & 3) != 3) return "Insert Graph, OK";
        return "Insert Graph, OK, click it and drag its corner by " + std::to_string(int32_t((s.arg >> 8) % 81) - 40) + "," +
               std::to_string(int32_t((s.arg >> 16) % 61) - 30);
    case act::style: return "Format > Style " + std::to_string(s.arg % 8) + ", OK";
    case act::numberViewer: return std::string("Insert Variable \"") + (s.arg & 1 ? "m" : "n") + "\", OK";
    case act::equation: return std::string("Insert Equation \"") + equations[s.arg % 3] + "\", OK";
    case act::date: return std::string("Insert Date ") + std::to_string(s.arg % 7) + (s.arg & 8 ? " as text" : " as field") + ", OK";
    case act::find:
        return std::string("Find \"") + searched[s.arg % 7] + "\"" + (s.arg & 0x10 ? " up" : " down") +
               (s.arg & 0x20 ? " whole word" : "") + (s.arg & 0x40 ? " match case" : "") +
               (s.arg & 0x80 ? ", Find Again" : "");
    case act::replace:
        return std::string("Replace \"") + searched[s.arg % 7] + "\" with \"" + replacements[(s.arg >> 8) % 6] + "\"" +
               (s.arg & 0x10 ? " up" : " down") + (s.arg & 0x20 ? " whole word" : "") +
               (s.arg & 0x40 ? " match case" : "") + (s.arg & 0x80 ? ", Replace All" : ", once");
    case act::run: return "Run";
    case act::charFormat: return std::string(charCommandNames[s.arg % 7]) + " button";
    case act::paragraph:
        return std::string("Format > Paragraph: from left ") + leftIndents[s.arg % 3] + ", first line " +
               firstIndents[(s.arg >> 4) % 3] + ", before " + spacings[(s.arg >> 8) % 3] + ", after " +
               spacings[(s.arg >> 12) % 3] + ", line spacing " + lineSpacings[(s.arg >> 16) & 1] +
               (s.arg & 0x20000 ? ", click Keep with next" : "") + (s.arg & 0x40000 ? ", click Keep together" : "") +
               ", OK";
    case act::insertCode: return std::string("Insert > ") + insertNames[s.arg % 7];
    case act::view: return std::string("View > ") + viewNames[s.arg % 3];
    case act::viewer: return std::string("Insert > ") + viewerNames[s.arg % 4];
    case act::defineStyle:
        return "Format > Define Styles: style " + std::to_string(s.arg % 8) + ", Paragraph: from left " +
               leftIndents[(s.arg >> 4) % 3] + ", before " + spacings[(s.arg >> 8) % 3] + ", line spacing " +
               lineSpacings[(s.arg >> 12) & 1] + ", OK, OK";
    case act::print: return std::string("File > Print, ") + (s.arg & 1 ? "Current Page" : "All") + ", OK";
    case act::drag:
        return "drag from " + std::to_string(s.arg % 100) + "%," + std::to_string((s.arg >> 7) % 100) + "% to " +
               std::to_string((s.arg >> 14) % 100) + "%," + std::to_string((s.arg >> 21) % 100) + "%";
    case act::printerSetup: return std::string("File > Printer Setup, ") + (s.arg & 1 ? "Landscape" : "Portrait") + ", OK";
    case act::pageFormat:
        return std::string("Format > Page: left ") + sideMargins[s.arg % 3] + ", right " + sideMargins[(s.arg >> 4) % 3] +
               ", top " + endMargins[(s.arg >> 8) % 3] + ", bottom " + endMargins[(s.arg >> 12) % 3] +
               (s.arg & 0x10000 ? ", click Avoid widows" : "") + (s.arg & 0x20000 ? ", click Use printer page (on a printer)" : "") +
               (s.arg & 0x40000 ? ", click header Different First Page" : "") +
               (s.arg & 0x80000 ? ", click footer Different Odd and Even" : "") + ", header space " +
               headerSpaces[(s.arg >> 20) % 3] + ", OK";
    }
    return "?";
}

// Fields, viewers and expressions at a paragraph's end, style characters, the ruler, saves,
// copies of everything, a print repeated, and runs of a changed program.
const char* const expressions[] = {"s", "n+1", "s*2"};
const char* const fieldNames[] = {"Page Number", "Date", "Figure Number", "Variable \"s\"", "Variable \"n\"",
                                  "F12, Page number"};
const char* const styleSizes[] = {"10", "14", "24"};
const char* const rulerParts[] = {"a tab", "the left indent", "the first line indent", "the right indent"};
// The program a changed run runs: other values for the viewers of n and s.
const char* const runValues[][2] = {{"7", "12.5"}, {"123456.789", "-3"}, {"-2", "0.00001"}};

std::string describeMore(const sessionStep& s) {
    switch (s.kind) {
    case act::expression: return std::string("Insert Expression \"") + expressions[s.arg % 3] + "\", OK";
    case act::fieldAtEnd:
        return std::string(s.arg & 1 ? "Ctrl+End" : "End") + ", Insert " + fieldNames[(s.arg >> 1) % 6] +
               ((s.arg >> 1) % 6 == 1 ? " " + std::to_string((s.arg >> 4) % 7) + " as field" : std::string()) +
               (s.arg & 0x100 ? ", Enter, type \"word\"" : "");
    case act::defineCharacter:
        return "Format > Define Styles: style " + std::to_string(s.arg % 8) + ", Character: size " +
               styleSizes[(s.arg >> 4) % 3] + (s.arg & 0x100 ? ", Bold" : ", not Bold") + ", font " +
               std::to_string((s.arg >> 9) % 3) + ", OK, OK";
    case act::ruler:
        return std::string("ruler: drag ") + rulerParts[s.arg % 4] + " at " + std::to_string(10 + (s.arg >> 2) % 100) +
               " mm by " + std::to_string(int32_t((s.arg >> 9) % 61) - 30) + " pixels";
    case act::save: return "File > Save";
    case act::copyAll: return "Select All, Copy";
    case act::printTwice: return "File > Print, All, OK, twice";
    case act::runChanged:
        return std::string("program n = ") + runValues[s.arg % 3][0] + ", s = " + runValues[s.arg % 3][1] + ", Run";
    default: return "?";
    }
}

// A small generator of our own: the same seed gives the same session on every library.
struct sessionRandom {
    uint64_t state;
    explicit sessionRandom(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return uint32_t(state >> 11);
    }
    uint32_t below(uint32_t n) { return next() % n; }
};

std::vector<sessionStep> makeSession(uint64_t seed, int32_t length) {
    struct weighted {
        act kind;
        uint32_t weight;
    };
    static const weighted table[] = {
        {act::type, 20},   {act::enter, 6},    {act::tab, 2},       {act::backspace, 8}, {act::del, 6},
        {act::move, 22},   {act::selectAll, 2}, {act::cut, 3},      {act::copy, 3},      {act::paste, 4},
        {act::undo, 7},    {act::redo, 4},     {act::bold, 2},      {act::align, 2},     {act::otherDocument, 3},
        {act::click, 4},   {act::documentOptions, 1}, {act::graph, 2},  {act::style, 2},     {act::numberViewer, 1},
        {act::equation, 1}, {act::date, 1},     {act::find, 2},      {act::replace, 2},   {act::run, 1},
        {act::charFormat, 3}, {act::paragraph, 2}, {act::insertCode, 1}, {act::view, 1}, {act::printerSetup, 1},
        {act::pageFormat, 1}, {act::viewer, 1}, {act::drag, 2}, {act::print, 1}, {act::defineStyle, 1},
        {act::expression, 1}, {act::fieldAtEnd, 3}, {act::defineCharacter, 1}, {act::ruler, 2}, {act::save, 1},
        {act::copyAll, 1}, {act::printTwice, 1}, {act::runChanged, 1}};
    uint32_t total = 0;
    for (const weighted& w : table) total += w.weight;
    sessionRandom r(seed);
    std::vector<sessionStep> out;
    for (int32_t i = 0; i < length; ++i) {
        uint32_t pick = r.below(total);
        act kind = act::type;
        for (const weighted& w : table) {
            if (pick < w.weight) {
                kind = w.kind;
                break;
            }
            pick -= w.weight;
        }
        uint32_t arg = r.next();
        if (kind == act::move) arg = (arg % moveCount) | (r.below(3) == 0 ? 0x100u : 0u);
        if (kind == act::click) arg = (r.below(100) << 8) | r.below(100) | (r.below(4) == 0 ? 0x10000u : 0u);
        out.push_back({kind, arg});
    }
    return out;
}

// The steps as a reader follows them, then as code for the list of steps found failing.
std::string listSteps(const std::vector<sessionStep>& steps) {
    static const char* const kinds[] = {"type", "enter", "tab", "backspace", "del", "move", "selectAll", "cut", "copy",
                                        "paste", "undo", "redo", "bold", "align", "otherDocument", "click",
                                        "documentOptions", "graph", "style", "numberViewer", "equation", "date",
                                        "find", "replace", "run", "charFormat", "paragraph", "insertCode", "view",
                                        "printerSetup", "pageFormat", "viewer", "drag", "print", "defineStyle",
                                        "expression", "fieldAtEnd", "defineCharacter", "ruler", "save", "copyAll",
                                        "printTwice", "runChanged"};
    std::string s, code;
    for (size_t i = 0; i < steps.size(); ++i) {
        s += "  " + std::to_string(i + 1) + ". " + describe(steps[i]) + "\n";
        code += std::string(code.empty() ? "  {" : ", ") + "{act::" + kinds[size_t(steps[i].kind)] + ", " +
                std::to_string(steps[i].arg) + "u}";
    }
    return s + code + "}\n";
}

constexpr size_t objectFlagsAt = 16;

struct documentSession : documentFixture {
    cDocument* current = nullptr;
    // A document's content as the checks compare it: whole, and without what a new sheet
    // measures again (see sheetChanged).
    struct shot {
        std::string whole, sheetFree;
    };
    static shot take(cDocument* d) { return {content(d), content(d, true)}; }
    bool same(cDocument* d, const shot& s) const { return sheetChanged ? content(d, true) == s.sheetFree : content(d) == s.whole; }
    shot reportSaved, draftSaved;
    int32_t sessionNumber = 0;
    bool historyOverflowed = false;
    bool shrunkOne = false;
    // Lines broken on a printer, as the desktop always does (the default printer, else PDF
    // output): the Report and the Draft measure on the application's one printer.
    bool onPrinter = false;
    // What Undo can lead the Draft back to, and the oldest step of its history then: a run's
    // output is no edit and the Draft forgets the steps before it.
    shot draftStart;
    int32_t draftOldest = 0;
    // Printer Setup chose a sheet of another width: what the documents measure on it (the
    // widths Tabs keep in the text, objects as wide as the text such as a numbered equation)
    // changed without an edit, so Undo does not take it back, and from then on the documents
    // are compared without those measures.
    bool sheetChanged = false;

    // A fixed wall clock: a date field shows the same day in the edit's layout, in the fresh
    // layout and in the full repaint it is compared with, whenever the session runs.
    void SetUp() override {
        documentFixture::SetUp();
        setLocalTimeSource([] {
            std::tm day{};
            day.tm_year = 126, day.tm_mon = 2, day.tm_mday = 14, day.tm_hour = 12;
            return day;
        });
    }
    void TearDown() override {
        setLocalTimeSource({});
        documentFixture::TearDown();
        zPrinterDisplay::usePrinter({});
    }

    // Bytes as text, codes and attributes in hex.
    static std::string printable(const uint8_t* bytes, int32_t length) {
        std::string out;
        char hex[8];
        for (int32_t i = 0; i < length; ++i) {
            if (bytes[i] >= 32 && bytes[i] < 127 && bytes[i] != '\\') {
                out += char(bytes[i]);
            } else {
                std::snprintf(hex, sizeof hex, "\\%02x", bytes[i]);
                out += hex;
            }
        }
        return out;
    }

    // Every paragraph of every section: its format record's stored form and its text bytes; then
    // the objects the text places, each as its index and tape form. Entries the text no longer
    // places stay in the list for Redo and are saved empty, so they are not content. Without
    // the widths Tabs keep on the screen (screenFree), a view at another scale compares alike.
    static std::string content(cDocument* d, bool sheetFree = false, bool screenFree = false) {
        std::string out;
        for (int32_t i = 0; i < d->doc().lineCount(); ++i) {
            const cParaSpec* spec = d->doc().paraSpec(i);
            if (!spec) {
                out += "|end\n";
                continue;
            }
            // The paragraph's own character record as it shows against its style: layout
            // writes the style's values where the record held "as the style".
            cParaSpec shown(*spec);
            shown.chr = spec->chr;
            reduceCharAttrToStyle(shown.chr, d->doc().styleOf(i));
            cTape tape;
            shown.writeTape(tape, int16_t(d->doc().paraLength(i)));
            std::string text(reinterpret_cast<const char*>(d->doc().paraText(i)), size_t(d->doc().paraLength(i)));
            const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
            const int32_t length = int32_t(text.size());
            for (int32_t at = 0; (sheetFree || screenFree) && at < length; at = codeUnitEnd(bytes, length, at))
                if (bytes[at] == codeTab && at + 5 <= length) text.replace(size_t(at) + 1, sheetFree ? 4 : 2, "    ", 0, sheetFree ? 4 : 2);
            out += printable(tape.buffer(), int32_t(tape.position())) + ":" +
                   printable(reinterpret_cast<const uint8_t*>(text.data()), length) + "\n";
        }
        for (int32_t i = 0; i < d->doc().objects().count(); ++i) {
            const cObjectEntry* e = d->doc().objects().entry(i);
            if (!e || !(e->flags & objectEntryPlaced) || !e->object) continue;
            cTape tape;
            e->object->writeTape(tape);
            std::vector<uint8_t> bytes(tape.buffer(), tape.buffer() + tape.position());
            // The base part's flags byte follows the two sizes: its low bits (selected, needs a
            // refresh, animating) describe the screen only and are cleared on reading.
            if (bytes.size() > objectFlagsAt) bytes[objectFlagsAt] &= uint8_t(~(objectSelected | objectNeedsRefresh | objectAnimating));
            // The two sizes come first.
            if (sheetFree) std::fill(bytes.begin(), bytes.begin() + std::min(bytes.size(), objectFlagsAt), uint8_t(0));
            out += "object " + std::to_string(i) + ":" + printable(bytes.data(), int32_t(bytes.size())) + "\n";
        }
        return out;
    }

    // What the pane shows, once what is still invalid is painted as the toolkit would, against
    // a full repaint, pixels and caret: taken before the fresh layout, which repaints everything.
    static std::string screenAgainstFullRepaint(cDocument* d) {
        // A pane behind the other document's tab is not on the screen: showing it paints it whole.
        if (!d->isVisible()) return {};
        // The caret shows in the text area only, never over the ruler or the scroll bar's row.
        const zCaretState& caret = zCaret::state();
        const zRect text = d->getClientTextRect();
        if (caret.owner == d && caret.visible() && (caret.y < text.top || caret.y + caret.height > text.bottom))
            return "the caret shows in rows " + std::to_string(caret.y) + " to " + std::to_string(caret.y + caret.height) +
                   ", outside the text area's " + std::to_string(text.top) + " to " + std::to_string(text.bottom);
        const screenDifference diff = compareWithFreshPaint(*d, "session");
        // A pane never painted (a document not yet shown) has nothing to compare.
        if (diff.noSurface || diff.same()) return {};
        return "the pane differs from a full repaint: " + diff.describe();
    }

    // What formatsNameFonts finds in either document, and what the step itself found.
    std::string checkFormatsAndStep() {
        std::string e = std::exchange(stepFailure, std::string());
        if (e.empty()) e = formatsNameFonts(report());
        if (!e.empty()) return "the Report: " + e;
        e = formatsNameFonts(draft());
        return e.empty() ? e : "the Draft: " + e;
    }

    static std::string wellFormed(cDocument* d) {
        static const docSection order[] = {docSection::defaultHeader, docSection::firstHeader,
                                           docSection::evenHeader,    docSection::defaultFooter,
                                           docSection::firstFooter,   docSection::evenFooter,
                                           docSection::main};
        int32_t expected = 0;
        for (docSection s : order) {
            const int32_t first = d->doc().sectionFirstParagraph(s);
            if (first != expected) return "a section starts at " + std::to_string(first) + ", not " + std::to_string(expected);
            int32_t p = first;
            while (p < d->doc().lineCount() && d->doc().paraSpec(p)) ++p;
            if (p == first) return "a section without a paragraph at " + std::to_string(first);
            if (p >= d->doc().lineCount()) return "a section without its closing line";
            expected = p + 1;
        }
        if (expected != d->doc().lineCount()) return "lines after the main text's closing line";
        auto inText = [&](int32_t para, int32_t offset, const char* what) -> std::string {
            if (!d->doc().paraSpec(para)) return std::string(what) + " on line " + std::to_string(para) + ", not a paragraph";
            if (offset < 0 || offset > d->doc().paraLength(para))
                return std::string(what) + " at offset " + std::to_string(offset) + " of a paragraph of " +
                       std::to_string(d->doc().paraLength(para));
            return {};
        };
        // A selection that takes in a paragraph's end has its caret one past that end.
        int32_t caretOffset = d->caret().offset;
        if (!d->selectionInfo().empty() && caretOffset == d->doc().paraLength(d->caret().paragraph) + 1 &&
            d->selectionInfo().end->paragraph == d->caret().paragraph && d->selectionInfo().end->offset == caretOffset)
            --caretOffset;
        std::string e = inText(d->caret().paragraph, caretOffset, "the caret");
        if (e.empty()) {
            // What is typed shows where the caret is: its page shows the header or footer it is in.
            const int32_t page = d->caret().page, record = d->doc().sectionRecordOf(d->caret().paragraph);
            const int32_t shown = d->caretInHeader()   ? d->doc().headerSectionForPage(page)
                                  : d->caretInFooter() ? d->doc().footerSectionForPage(page)
                                                       : -1;
            if (record != shown || page < 0 || page >= d->doc().pages().count())
                e = "the caret in paragraph " + std::to_string(d->caret().paragraph) + " of section record " +
                    std::to_string(record) + " on page " + std::to_string(page + 1) + ", which shows section record " +
                    std::to_string(shown) + " of " + std::to_string(d->doc().pages().count()) + " pages";
        }
        if (e.empty() && !d->selectionInfo().empty()) {
            const cSelPosition& a = *d->selectionInfo().start;
            const cSelPosition& b = *d->selectionInfo().end;
            // Either end may take in its paragraph's mark: one past the paragraph's end.
            auto markTaken = [&](const cSelPosition& x) {
                return d->doc().paraSpec(x.paragraph) && x.offset == d->doc().paraLength(x.paragraph) + 1 ? x.offset - 1 : x.offset;
            };
            e = inText(a.paragraph, markTaken(a), "the selection's start");
            if (e.empty()) e = inText(b.paragraph, markTaken(b), "the selection's end");
            if (e.empty() && (a.paragraph > b.paragraph || (a.paragraph == b.paragraph && a.offset > b.offset)))
                e = "the selection's ends out of order";
        }
        return e;
    }

    // The anchors of the text, headers and footers with the main text, name each placed object
    // once and nothing else: an object the text shows but the list does not count as placed is
    // lost by the next save.
    static std::string anchorsPlaced(cDocument* d) {
        std::vector<int32_t> anchored;
        for (const journeyAnchor& a : anchorsOf(*d, true)) anchored.push_back(a.object);
        std::sort(anchored.begin(), anchored.end());
        std::vector<int32_t> placed;
        for (int32_t i = 0; i < d->doc().objects().count(); ++i) {
            const cObjectEntry* e = d->doc().objects().entry(i);
            if (e && (e->flags & objectEntryPlaced)) placed.push_back(i);
        }
        if (anchored == placed) return {};
        std::string out = "anchors name objects";
        for (int32_t i : anchored) out += " " + std::to_string(i);
        out += " but the placed objects are";
        for (int32_t i : placed) out += " " + std::to_string(i);
        return out;
    }

    // The main text's paragraphs follow one another down the pages, and each page begins and
    // ends on itself: a fresh layout is compared with too, so a fault both share shows only here.
    static std::string laidOutInOrder(cDocument* d) {
        cDocLayout& doc = d->doc();
        const auto mm = [](double y) { return std::to_string(y); };
        const int32_t first = doc.sectionFirstParagraph(docSection::main);
        for (int32_t p = first; doc.paraSpec(p); ++p) {
            const cParaSpec* a = doc.paraSpec(p);
            if (hundredths(a->bottomY) < hundredths(a->topY))
                return "paragraph " + std::to_string(p) + " ends at " + mm(a->bottomY) + " above its top " + mm(a->topY);
            const cParaSpec* b = doc.paraSpec(p + 1);
            if (b && hundredths(b->topY) < hundredths(a->bottomY))
                return "paragraph " + std::to_string(p + 1) + " starts at " + mm(b->topY) + " inside paragraph " +
                       std::to_string(p) + ", which ends at " + mm(a->bottomY);
        }
        for (int32_t i = 0; i < doc.pages().count(); ++i) {
            const double top = i * doc.pagePitch() + doc.shownTopMargin();
            const double bottom = i * doc.pagePitch() + doc.info().pageHeightInView - doc.shownBottomMargin();
            const double end = doc.pages().at(i).endY;
            const std::string page = "page " + std::to_string(i + 1);
            if (hundredths(end) < hundredths(top) || hundredths(end) > hundredths(bottom))
                return page + " ends at " + mm(end) + ", outside " + mm(top) + " to " + mm(bottom);
            // A later page begins with a paragraph at its top, or inside one that began above it.
            const cPageRecord& record = doc.pages().at(i);
            const cParaSpec* first = i > 0 ? doc.paraSpec(record.firstPara) : nullptr;
            if (first && record.firstLine == 0 && hundredths(first->topY) != hundredths(top))
                return page + " starts with paragraph " + std::to_string(record.firstPara) + " at " + mm(first->topY) +
                       ", not at " + mm(top);
            if (first && record.firstLine > 0 && hundredths(first->topY) >= hundredths(top))
                return page + " starts inside paragraph " + std::to_string(record.firstPara) + ", which starts at " +
                       mm(first->topY) + ", not above " + mm(top);
        }
        return {};
    }

    std::string checkDocument(cDocument* d, const shot& saved, const char* name) {
        std::string form = wellFormed(d);
        if (form.empty()) form = anchorsPlaced(d);
        if (form.empty()) form = laidOutInOrder(d);
        if (!form.empty()) return std::string(name) + ": " + form;
        const std::string screen = screenAgainstFullRepaint(d);
        if (!screen.empty()) return std::string(name) + ": " + screen;
        const std::string settled = layout(d);
        const std::string fresh = freshLayout(d);
        if (!layoutsAlike(settled, fresh)) return std::string(name) + ": the layout differs from a fresh one:\n" + settled + "\nfresh:\n" + fresh;
        if (!same(d, saved) && !d->isModified()) return std::string(name) + " differs from the saved one but is not marked modified";
        if (d->history().oldest != (d == draft() ? draftOldest : 0)) historyOverflowed = true;
        return {};
    }

    std::string checkAll() {
        std::string e = checkDocument(report(), reportSaved, "the Report");
        if (e.empty()) e = checkDocument(draft(), draftSaved, "the Draft");
        if (e.empty()) e = checkFormatsAndStep();
        if (!e.empty()) return e;
        const bool marked = !p->title().empty() && p->title().back() == '*';
        if (marked != (report()->isModified() != 0)) return "the title " + p->title() + " does not follow the Report's modified state";
        if (current->hasFocus() || current->paneHasFocus()) {
            const bool shown = modifiedField() == "Modified";
            if (shown != (current->isModified() != 0)) return "the status bar's Modified field does not follow the document";
        }
        return {};
    }

    void show(cDocument* d) {
        command(d == report() ? cmdReportTab : cmdDraftTab);
        current = d;
        d->setFocus();
        settle();
    }

    // A click on the graph just put in before the caret, then its frame's corner dragged by
    // (dx, dy) pixels as a person does with the mouse.
    void resizeGraphBehindCaret(cDocument* d, int32_t dx, int32_t dy) {
        cObject* graph = d->doc().objects().object(d->doc().objects().count() - 1);
        const zDisplay* screen = d->doc().info().screenDisplay;
        if (!graph || !screen) return;
        int32_t x = 0, top = 0, h = 0;
        d->caretPixels(x, top, h);
        t->driver().click(*d, x - graph->pixelWidth(*screen) / 2, top + h - graph->pixelHeight(*screen) / 2);
        settle();
        if (!d->selectedObject()) return;
        const zRect f = d->objectFrame();
        const int32_t fromX = f.right - 2, fromY = f.bottom - 2;
        t->driver().mouse(*d, zTestDriver::move, fromX, fromY);
        t->driver().mouse(*d, zTestDriver::down, fromX, fromY);
        t->driver().mouse(*d, zTestDriver::move, fromX + dx / 2, fromY + dy / 2);
        t->driver().mouse(*d, zTestDriver::move, fromX + dx, fromY + dy);
        t->driver().mouse(*d, zTestDriver::up, fromX + dx, fromY + dy);
        settle();
    }

    void perform(const sessionStep& s) {
        cDocument* d = current;
        switch (s.kind) {
        case act::type: type(d, words[s.arg % 7]); break;
        case act::enter: key(d, vk::ret); break;
        case act::tab: key(d, vk::tab); break;
        case act::backspace: key(d, vk::back); break;
        case act::del: key(d, vk::del); break;
        case act::move: {
            const int32_t* m = moveKeys[(s.arg & 0xff) % moveCount];
            key(d, m[0], (m[1] ? uint32_t(zCtrl) : 0u) | (s.arg & 0x100 ? uint32_t(zShift) : 0u));
            break;
        }
        case act::selectAll: key(d, 'A', zCtrl); break;
        case act::cut: key(d, 'X', zCtrl); break;
        case act::copy: key(d, 'C', zCtrl); break;
        case act::paste: key(d, 'V', zCtrl); break;
        case act::undo: key(d, 'Z', zCtrl); break;
        case act::redo: key(d, 'Z', zCtrl | zShift); break;
        case act::bold: command(cmdBold); break;
        case act::charFormat: command(charCommands[s.arg % 7]); break;
        case act::insertCode: command(insertCommands[s.arg % 7]); break;
        case act::view: command(viewCommands[s.arg % 3]); break;
        case act::defineStyle:
            // A style's paragraph record changed through Define Styles' Paragraph button.
            t->script().dialogs().dialog(defineStylesDialogId).select(styleDlgList, int32_t(s.arg % 8))
                .click(defineStylesDlgParagraph).click(idOk);
            t->script().dialogs().dialog(formatParaDialogId).set(paraDlgFromLeft, leftIndents[(s.arg >> 4) % 3])
                .set(paraDlgBefore, spacings[(s.arg >> 8) % 3]).set(paraDlgLineSpacing, lineSpacings[(s.arg >> 12) & 1])
                .click(idOk);
            command(cmdDefineStyles);
            d->setFocus();
            break;
        case act::print: {
            // Printing measures and draws on the printer and leaves the documents as they were.
            // Without a printer the command says so and a person answers OK.
            t->script().answerAll(idOk);
            if (onPrinter)
                t->script().dialogs().dialog(printDocumentDialogId).click(s.arg & 1 ? printDlgCurrentPage : printDlgAll).click(idOk);
            command(cmdPrint);
            for (int32_t i = 0; i < 20000 && d->printPending; ++i) t->driver().idle(1);
            t->script().answerAll(0);
            settle();
            d->setFocus();
            break;
        }
        case act::drag: {
            // The mouse pressed, moved and let go: a selection by the mouse, or a drag in a
            // selected object's frame. (A double-click is not drawn: on an object it opens the
            // object's own dialog.)
            const zRect area = d->getTextAreaRect();
            auto at = [&](uint32_t x, uint32_t y) {
                return std::pair<int32_t, int32_t>{area.left + (area.right - area.left) * int32_t(x % 100) / 100,
                                                   area.top + (area.bottom - area.top) * int32_t(y % 100) / 100};
            };
            const auto [fromX, fromY] = at(s.arg, s.arg >> 7);
            t->driver().mouse(*d, zTestDriver::move, fromX, fromY);
            t->driver().mouse(*d, zTestDriver::down, fromX, fromY);
            const auto [toX, toY] = at(s.arg >> 14, s.arg >> 21);
            for (int32_t k = 1; k <= 3; ++k)
                t->driver().mouse(*d, zTestDriver::move, fromX + (toX - fromX) * k / 3, fromY + (toY - fromY) * k / 3);
            t->driver().mouse(*d, zTestDriver::up, toX, toY);
            break;
        }
        case act::viewer:
            if (viewerDialogs[s.arg % 4]) t->script().dialogs().dialog(viewerDialogs[s.arg % 4]).click(idOk);
            command(viewerCommands[s.arg % 4]);
            d->setFocus();
            break;
        case act::printerSetup: {
            // Without a printer the command says so and a person answers OK. With one, the new
            // sheet reaches the documents on the frame's idle turn, and they lay out again.
            t->script().answerAll(idOk);
            // The printer's sheet, which a page that does not follow it now follows after Undo.
            const double width = d->doc().physicalWidth();
            t->script().dialogs().dialog(printerSetupDialogId).click(s.arg & 1 ? printerSetupLandscape : printerSetupPortrait).click(idOk);
            main->mainCommand(cmdPrinterSetup);
            t->driver().idle(3);
            t->script().answerAll(0);
            settle();
            if (d->doc().physicalWidth() != width) sheetChanged = true;
            d->setFocus();
            break;
        }
        case act::pageFormat: {
            zDialogExpectation& dialog = t->script().dialogs().dialog(formatPageDialogId);
            dialog.set(pageDlgLeft, sideMargins[s.arg % 3])
                .set(pageDlgRight, sideMargins[(s.arg >> 4) % 3])
                .set(pageDlgTop, endMargins[(s.arg >> 8) % 3])
                .set(pageDlgBottom, endMargins[(s.arg >> 12) % 3]);
            if (s.arg & 0x10000) dialog.click(pageDlgAvoidWidows);
            // Without a printer the box is disabled.
            if ((s.arg & 0x20000) && onPrinter) dialog.click(pageDlgPrinterPage);
            if (s.arg & 0x40000) dialog.click(pageDlgHeaderFirst);
            if (s.arg & 0x80000) dialog.click(pageDlgFooterOddEven);
            dialog.set(pageDlgSpaceAbove, headerSpaces[(s.arg >> 20) % 3]);
            dialog.click(idOk);
            command(cmdPageFormat);
            d->setFocus();
            break;
        }
        case act::paragraph: {
            zDialogExpectation& dialog = t->script().dialogs().dialog(formatParaDialogId);
            dialog.set(paraDlgFromLeft, leftIndents[s.arg % 3])
                .set(paraDlgFirstLine, firstIndents[(s.arg >> 4) % 3])
                .set(paraDlgBefore, spacings[(s.arg >> 8) % 3])
                .set(paraDlgAfter, spacings[(s.arg >> 12) % 3])
                .set(paraDlgLineSpacing, lineSpacings[(s.arg >> 16) & 1]);
            if (s.arg & 0x20000) dialog.click(paraDlgKeepNext);
            if (s.arg & 0x40000) dialog.click(paraDlgKeepTogether);
            dialog.click(idOk);
            command(cmdParagraph);
            d->setFocus();
            break;
        }
        case act::align: command(cmdAlignLeft + int32_t(s.arg % 4)); break;
        case act::otherDocument: show(d == report() ? draft() : report()); break;
        case act::click: {
            const zRect area = d->getTextAreaRect();
            const int32_t x = area.left + (area.right - area.left) * int32_t((s.arg >> 8) & 0xff) / 100;
            const int32_t y = area.top + (area.bottom - area.top) * int32_t(s.arg & 0xff) / 100;
            t->driver().click(*d, x, y, s.arg & 0x10000 ? uint32_t(mkShift) : 0u);
            break;
        }
        case act::documentOptions:
            t->script().dialogs().dialog(documentOptionsDialogId).click(idOk);
            main->mainCommand(cmdDocumentOptions);
            d->setFocus();
            break;
        case act::graph:
            // A graph in the text, so that Cut, Copy and Paste carry an object; a quarter of them
            // are then resized by their frame.
            insertGraph(d);
            if ((s.arg & 3) == 3) resizeGraphBehindCaret(d, int32_t((s.arg >> 8) % 81) - 40, int32_t((s.arg >> 16) % 61) - 30);
            break;
        case act::style:
            t->script().dialogs().dialog(formatStyleDialogId).select(styleDlgList, int32_t(s.arg % 8)).click(idOk);
            command(cmdStyle);
            d->setFocus();
            break;
        case act::numberViewer:
            // "n" is the program's variable once it has run; "m" never is.
            t->script().dialogs().dialog(variableDialogId).set(variableDlgName, s.arg & 1 ? "m" : "n").click(idOk);
            command(cmdInsertVariable);
            d->setFocus();
            break;
        case act::equation: insertEquation(d, equations[s.arg % 3]); break;
        case act::date:
            t->script().dialogs().dialog(dateDialogId).select(dateDlgList, int32_t(s.arg % 7)).check(s.arg & 8 ? dateDlgAsText : dateDlgAsField, 1).click(idOk);
            command(cmdInsertDate);
            d->setFocus();
            break;
        case act::find:
        case act::replace: {
            // "not found" is answered as a person does: OK.
            t->script().answerAll(idOk);
            const int32_t up = s.arg & 0x10 ? idUp : idDown;
            const int32_t wholeWord = s.arg & 0x20 ? 1 : 0, matchCase = s.arg & 0x40 ? 1 : 0;
            if (s.kind == act::find) {
                t->script().dialogs().dialog(findDialogId).set(idFindText, searched[s.arg % 7])
                    .check(idWholeWord, wholeWord).check(idMatchCase, matchCase).click(up).click(idOk);
                command(cmdFind);
                if (s.arg & 0x80) command(cmdFindAgain);
            } else {
                t->script().dialogs().dialog(replaceDialogId).set(idReplaceWhat, searched[s.arg % 7])
                    .set(idReplaceWith, replacements[(s.arg >> 8) % 6]).check(idWholeWord, wholeWord)
                    .check(idMatchCase, matchCase).check(idVerify, 0).click(up).click(s.arg & 0x80 ? idReplaceAll : 1);
                command(cmdReplace);
            }
            settle();
            t->script().answerAll(0);
            d->setFocus();
            break;
        }
        case act::run: {
            // Output is no edit: it leaves the Draft's modified mark as it was, and Undo cannot
            // take it away, so the Draft's history starts anew after it. Run on an unedited
            // Draft, what the Draft now holds is what its mark stands for; run on an edited
            // one, the Draft stays modified until it is saved.
            const bool draftWasModified = draft()->isModified() != 0;
            command(cmdRun);
            auto& control = *static_cast<cProgramRun*>(p->runControl());
            for (int32_t i = 0; i < 20000 && control.busy(); ++i) t->driver().idle(1);
            settle();
            draftStart = take(draft());
            draftOldest = draft()->history().oldest;
            if (!draftWasModified) draftSaved = draftStart;
            // The run shows the Draft; the person goes back to the document they were in.
            show(d);
            break;
        }
        case act::expression: case act::fieldAtEnd: case act::defineCharacter: case act::ruler: case act::save:
        case act::copyAll: case act::printTwice: case act::runChanged:
            performMore(s);
            break;
        }
        settle();
    }

    // ---- Fields at paragraph ends, style characters, the ruler, saves, copies, prints twice ----

    // What the last step found wrong that only the step itself could see (a copy, a print).
    std::string stepFailure;
    // The printer of a session on a printer: its pages are those of the last job.
    FakePrinter* sessionPrinter = nullptr;
    // Saved under a name of its own during the session: Undo to the start then leaves the Report
    // modified against what was saved.
    bool savedMidway = false;

    void performMore(const sessionStep& s) {
        cDocument* d = current;
        switch (s.kind) {
        case act::expression: insertExpression(d, expressions[s.arg % 3]); break;
        case act::fieldAtEnd: {
            key(d, vk::end, s.arg & 1 ? uint32_t(zCtrl) : 0u);
            settle();
            switch ((s.arg >> 1) % 6) {
            case 0: command(cmdPageNumber); break;
            case 1:
                t->script().dialogs().dialog(dateDialogId).select(dateDlgList, int32_t((s.arg >> 4) % 7)).check(dateDlgAsField, 1).click(idOk);
                command(cmdInsertDate);
                break;
            case 2: command(cmdFigureNumber); break;
            case 3: case 4:
                t->script().dialogs().dialog(variableDialogId).set(variableDlgName, (s.arg >> 1) % 6 == 3 ? "s" : "n").click(idOk);
                command(cmdInsertVariable);
                break;
            default:
                t->script().popup().choose(cmdPageNumber);
                d->setFocus();
                key(d, vk::f12);
                break;
            }
            d->setFocus();
            settle();
            if (s.arg & 0x100) {
                key(d, vk::ret);
                settle();
                type(d, "word");
            }
            break;
        }
        case act::defineCharacter:
            t->script().dialogs().dialog(defineStylesDialogId).select(styleDlgList, int32_t(s.arg % 8))
                .click(defineStylesDlgCharacter).click(idOk);
            t->script().dialogs().dialog(formatCharDialogId).set(charDlgSize, styleSizes[(s.arg >> 4) % 3])
                .check(charDlgBold, s.arg & 0x100 ? 1 : 0).select(charDlgFont, int32_t((s.arg >> 9) % 3)).click(idOk);
            command(cmdDefineStyles);
            d->setFocus();
            break;
        case act::ruler: dragOnRuler(d, s.arg); break;
        case act::save: {
            // The first Save names the program; later ones save under that name.
            if (!savedMidway) t->script().fileSave().answer(dir + "saved" + std::to_string(sessionNumber) + ".cav");
            command(cmdSave);
            settle();
            if (t->script().dialogs().pendingFiles()) t->script().dialogs().clear();
            if (!report()->isModified()) {
                savedMidway = true;
                reportSaved = take(report());
            }
            if (!draft()->isModified()) draftSaved = take(draft());
            d->setFocus();
            break;
        }
        case act::copyAll: {
            key(d, 'A', zCtrl);
            settle();
            key(d, 'C', zCtrl);
            settle();
            stepFailure = copiedAsPlainText(d);
            break;
        }
        case act::printTwice: {
            // Without a printer there is nothing to compare.
            if (!onPrinter || !sessionPrinter) break;
            const std::vector<std::vector<uint32_t>> first = printAll(d), second = printAll(d);
            if (first.empty()) stepFailure = "printing made no page";
            else if (first != second) {
                size_t page = 0;
                while (page < first.size() && page < second.size() && first[page] == second[page]) ++page;
                stepFailure = "the second print differs from the first on page " + std::to_string(page + 1) + " (" +
                              std::to_string(first.size()) + " and " + std::to_string(second.size()) + " pages)";
            }
            break;
        }
        case act::runChanged:
            setProgramText(p->programEditor(), programWith(runValues[s.arg % 3][0], runValues[s.arg % 3][1]));
            perform({act::run, 0});
            break;
        default: break;
        }
    }

    // The session's program: "ran" and n in the Draft, s read so that it compiles without notices.
    static std::vector<std::string> programWith(const std::string& n, const std::string& s) {
        return {"s = " + s, "n = " + n, "IF s < -1000 THEN PRINTLN s", "PRINTLN \"ran \", n"};
    }

    // Insert > Expression with `typed` keyed into its dialog and OK.
    void insertExpression(cDocument* d, const std::string& typed) {
        eqDialogHook hook;
        hook.body = [&](cEqDlg& dialog) {
            t->driver().type(*dialog.pane(), typed);
            dialog.control(11)->userClick();
        };
        zDialogScriptHook* const previous = dialogScriptHook();
        setDialogScriptHook(&hook);
        command(cmdInsertExpression);
        setDialogScriptHook(previous);
        d->setFocus();
    }

    // A drag on the ruler as a person makes it: a new tab set at a place and moved, or an indent
    // marker moved.
    void dragOnRuler(cDocument* d, uint32_t arg) {
        cDocRuler* r = d->ruler();
        if (!r || !r->visible) return;
        const int32_t by = int32_t((arg >> 9) % 61) - 30;
        zPoint from{};
        switch (arg % 4) {
        case 0: from = {r->deviceX(r->margins[0] + 10 + double((arg >> 2) % 100)), 18}; break;
        case 1: from = {(r->leftBoxRect.left + r->leftBoxRect.right) / 2, (r->leftBoxRect.top + r->leftBoxRect.bottom) / 2}; break;
        case 2: from = {(r->firstLineRect.left + r->firstLineRect.right) / 2, (r->firstLineRect.top + r->firstLineRect.bottom) / 2}; break;
        default: from = {(r->rightIndentRect.left + r->rightIndentRect.right) / 2, (r->rightIndentRect.top + r->rightIndentRect.bottom) / 2}; break;
        }
        if (from.x <= 0 || from.x >= d->clientRect().right) return;
        t->driver().mouse(*d, zTestDriver::move, from.x, from.y);
        t->driver().mouse(*d, zTestDriver::down, from.x, from.y);
        t->driver().mouse(*d, zTestDriver::move, from.x + by / 2, from.y);
        t->driver().mouse(*d, zTestDriver::move, from.x + by, from.y);
        t->driver().mouse(*d, zTestDriver::up, from.x + by, from.y);
    }

    // File > Print, All, OK: the pages as the printer got them, each as its pixels.
    std::vector<std::vector<uint32_t>> printAll(cDocument* d) {
        t->script().answerAll(idOk);
        t->script().dialogs().dialog(printDocumentDialogId).click(printDlgAll).click(idOk);
        command(cmdPrint);
        for (int32_t i = 0; i < 20000 && d->printPending; ++i) t->driver().idle(1);
        t->script().answerAll(0);
        settle();
        d->setFocus();
        std::vector<std::vector<uint32_t>> pages;
        for (const auto& page : sessionPrinter->pages()) {
            std::vector<uint32_t> pixels(size_t(page->width()) * size_t(page->height()));
            for (int32_t y = 0; y < page->height(); ++y)
                for (int32_t x = 0; x < page->width(); ++x) pixels[size_t(y) * size_t(page->width()) + size_t(x)] = page->pixel(x, y);
            pages.push_back(std::move(pixels));
        }
        return pages;
    }

    // The plain text of whole paragraphs as a reader sees them: characters as they are, codes
    // left out, a Tab as a tab, fields as the text they show, each paragraph ended by CR LF.
    static std::string plainTextOf(cDocument* d, int32_t first, int32_t last) {
        std::string out;
        cDocLayout& doc = d->doc();
        for (int32_t p = first; p <= last; ++p) {
            if (!doc.paraSpec(p)) continue;
            const auto* t = doc.paraText(p);
            const int32_t length = doc.paraLength(p);
            for (int32_t at = 0; at < length;) {
                const uint8_t b = t[at];
                const int32_t next = codeUnitEnd(t, length, at);
                if (b >= 32) out += char(b);
                else if (b == codeNonBreakingSpace) out += ' ';
                else if (b == codeTab) out += '\t';
                else if (isNumberField(b)) {
                    // A field's number is its text; one not yet numbered shows "?" or "_".
                    const uint8_t shown = at + 1 < length ? t[at + 1] : 0;
                    if (shown == '-' || shown == '_') out += shown == '-' ? '?' : '_';
                    else {
                        at += 1;
                        continue;
                    }
                } else if (b == codeAnchor && at + 2 < length) {
                    if (cObject* o = doc.objects().object(readTwoDigit(t + at + 1))) {
                        cTape tape;
                        o->writeText(tape);
                        out.append(reinterpret_cast<const char*>(tape.buffer()), tape.position());
                    }
                } else if ((b == codeFigureNumber || b == codeTableNumber || b == codeReferenceNumber) && at + 2 < length) {
                    const int n = readTwoDigit(t + at + 1);
                    out += (b == codeFigureNumber ? "Figure " : b == codeTableNumber ? "Table " : "") + std::to_string(n);
                } else if (b == codePageNumber) out += '#';
                else if (b == codeDate && at + 1 < length && doc.lineContext().date) out += doc.lineContext().date->dateText(t[at + 1] - 32).c_str();
                at = next > at ? next : at + 1;
            }
            out += "\r\n";
        }
        return out;
    }

    // Select All and Copy put the selected paragraphs on the clipboard as plain text.
    std::string copiedAsPlainText(cDocument* d) {
        zClipboard* clip = main->clipboard();
        if (!clip || d->selectionInfo().empty() || d->selectedObject()) return {};
        const cSelPosition& a = *d->selectionInfo().start;
        const cSelPosition& b = *d->selectionInfo().end;
        if (a.offset != 0) return "Select All left the first paragraph's start out";
        const int32_t last = b.offset == 0 && b.paragraph > a.paragraph ? b.paragraph - 1 : b.paragraph;
        const std::string expected = plainTextOf(d, a.paragraph, last);
        char* text = clip->getText();
        const std::string copied = text ? text : "";
        if (text) globalFree(text);
        if (copied == expected) return {};
        std::string held;
        for (int32_t i = a.paragraph; i <= last; ++i)
            if (d->doc().paraSpec(i)) held += "\n  " + printable(d->doc().paraText(i), d->doc().paraLength(i));
        return "Copy of everything gave the text\n" + printable(reinterpret_cast<const uint8_t*>(copied.data()), int32_t(copied.size())) +
               "\ninstead of\n" + printable(reinterpret_cast<const uint8_t*>(expected.data()), int32_t(expected.size())) +
               "\nfrom paragraphs " + std::to_string(a.paragraph) + " to " + std::to_string(last) + ":" + held;
    }

    // The typing format and every character record and format code name a font of the font
    // table and a size above zero; with nothing selected the typing format is one look, as the
    // Character dialog shows it.
    static std::string formatsNameFonts(cDocument* d) {
        const int32_t fonts = d->doc().fonts().count();
        const cTypingFormat& f = d->typingFormat();
        const bool one = d->selectionInfo().empty();
        auto bad = [&](int32_t v, int32_t low, int32_t high) { return one ? v < low || v > high : v != -1 && (v < low || v > high); };
        if (bad(f.fontIndex, 0, fonts - 1) || bad(f.pointSize, 1, 222) || bad(f.bold, 0, 1) || bad(f.italic, 0, 1) ||
            bad(f.underline, 0, 1) || bad(f.color, 0, 222))
            return "the typing format is font " + std::to_string(f.fontIndex) + " of " + std::to_string(fonts) + ", size " +
                   std::to_string(f.pointSize) + ", bold " + std::to_string(f.bold) + ", italic " + std::to_string(f.italic) +
                   ", underline " + std::to_string(f.underline) + ", colour " + std::to_string(f.color) +
                   (one ? " with nothing selected" : " with a selection");
        for (int32_t i = 0; i < d->doc().lineCount(); ++i) {
            const cParaSpec* spec = d->doc().paraSpec(i);
            if (!spec) continue;
            const std::string where = "paragraph " + std::to_string(i);
            if (spec->chr.font != charMarker::font && spec->chr.font >= fonts)
                return where + "'s record names font " + std::to_string(spec->chr.font) + " of " + std::to_string(fonts);
            if (spec->chr.size != charMarker::size && spec->chr.size < 1) return where + "'s record has size 0";
            const uint8_t* t = d->doc().paraText(i);
            const int32_t length = d->doc().paraLength(i);
            for (int32_t at = 0; at < length; at = codeUnitEnd(t, length, at) > at ? codeUnitEnd(t, length, at) : at + 1) {
                if ((t[at] != codeFont && t[at] != codeSize) || at + 1 >= length) continue;
                const int32_t v = int32_t(t[at + 1]) - 32;
                if (v == 223) continue;
                if (t[at] == codeFont && (v < 0 || v >= fonts))
                    return where + " holds a font code of font " + std::to_string(v) + " of " + std::to_string(fonts) + " at " + std::to_string(at);
                if (t[at] == codeSize && v < 1) return where + " holds a size code of " + std::to_string(v) + " at " + std::to_string(at);
            }
        }
        return {};
    }

    // Undo or Redo in one document until it has nothing left to do.
    void undoAll(cDocument* d, bool undoing) {
        show(d);
        for (int32_t i = 0; i < 400 && (undoing ? d->canUndoNow() : d->canRedoNow()); ++i)
            press(d, 'Z', undoing ? zCtrl : zCtrl | zShift);
    }

    void redoTo(cDocument* d, int32_t ringAt) {
        show(d);
        for (int32_t i = 0; i < 400 && d->history().current != ringAt && d->canRedoNow(); ++i)
            press(d, 'Z', zCtrl | zShift);
    }

    // One session in a new program; empty when it passed, else what failed and at which step.
    std::string runSession(const std::vector<sessionStep>& steps) {
        ++sessionNumber;
        // No program of an earlier session is reopened.
        std::filesystem::remove(dir + "user/Cavorin.ini");
        sessionPrinter = nullptr;
        if (onPrinter)
            zPrinterDisplay::usePrinter([this] {
                auto made = std::make_unique<FakePrinter>();
                sessionPrinter = made.get();
                return made;
            });
        else zPrinterDisplay::usePrinter({});
        savedMidway = false;
        stepFailure.clear();
        start();
        // Nothing copied by an earlier session or suite is pasted: a seed fails or passes alone.
        if (zClipboard* clip = main->clipboard()) clip->empty();
        p = main->programs()[0];
        settle();
        historyOverflowed = false;
        sheetChanged = false;
        draftOldest = 0;
        setProgramText(p->programEditor(), programWith("7", "12.5"));
        // The deepest undo history the options allow, so that Undo can reach the start.
        t->script().dialogs().dialog(documentOptionsDialogId).set(docOptDlgUndo, "99").click(idOk);
        main->mainCommand(cmdDocumentOptions);
        show(report());
        reportSaved = take(report());
        draftSaved = take(draft());
        const shot reportStart = reportSaved;
        draftStart = draftSaved;
        std::string failure = checkAll();
        for (size_t i = 0; i < steps.size() && failure.empty(); ++i) {
            perform(steps[i]);
            // A command refused where the caret stands (in a field's number text, a beep) opens
            // no dialog: the answer scripted for it must not meet the next step's dialog.
            if (t->script().dialogs().pendingDialogs()) t->script().dialogs().clear();
            failure = checkAll();
            if (!failure.empty()) failure = "after step " + std::to_string(i + 1) + " (" + describe(steps[i]) + "): " + failure;
        }
        if (failure.empty()) failure = finish(reportStart);
        t->script().answerAll(idNo);
        exitAndClose();
        t->script().answerAll(0);
        t->script().clear();
        return failure;
    }

    std::string finish(const shot& reportStart) {
        const std::string reportEnd = content(report()), draftEnd = content(draft());
        if (std::getenv("CAVORIN_SESSION_SHOW"))
            std::printf("end of session %d:\n%s\n%s\n", sessionNumber, reportEnd.c_str(), draftEnd.c_str());
        const int32_t reportAt = report()->history().current, draftAt = draft()->history().current;
        for (cDocument* d : {report(), draft()}) undoAll(d, true);
        if (!historyOverflowed) {
            if (!same(report(), reportStart))
                return "Undo to the start leaves another Report:\n" + content(report()) + "\ninstead of\n" + reportStart.whole;
            if (!same(draft(), draftStart)) return "Undo to the start leaves another Draft:\n" + content(draft());
            // Saved midway, the start is no longer what was saved.
            if (report()->isModified() && !savedMidway) return "the Report is marked modified after Undo to the start";
        }
        // Redo back to where the session ended, which may itself have undone steps.
        redoTo(report(), reportAt);
        redoTo(draft(), draftAt);
        if (content(report()) != reportEnd) return "Redo to the end leaves another Report:\n" + content(report()) + "\ninstead of\n" + reportEnd;
        if (content(draft()) != draftEnd) return "Redo to the end leaves another Draft:\n" + content(draft());
        std::string e = checkAll();
        if (!e.empty()) return "after Redo to the end: " + e;

        // Save As, Close and open again: the Report comes back as it ended. The program file
        // keeps the panes' split in whole percents, so the reopened pane can be a few pixels
        // another size; the whole-page view, fitted to it, then lays Tabs out at another scale.
        const std::string path = dir + "session" + std::to_string(sessionNumber) + ".cav";
        const bool wholePageEnd = report()->doc().info().wholePageView;
        const double scaleEnd = report()->doc().info().hScale;
        const std::string reportEndOnScreen = content(report(), false, true);
        t->script().fileSave().answer(path);
        command(cmdSaveAs);
        settle();
        if (report()->isModified()) return "the Report is still marked modified after Save As";
        t->script().answerAll(idNo);
        command(cmdClose);
        t->script().answerAll(0);
        p = nullptr;
        settle();
        if (!main->programs().empty()) return "Close left the program open";
        t->script().fileOpen().answer(path);
        main->mainCommand(cmdOpen);
        settle();
        if (main->programs().size() != 1) return "the saved program did not open";
        p = main->programs()[0];
        current = report();
        if (!report()) return "the reopened program has no Report";
        const bool sameScale = report()->doc().info().hScale == scaleEnd;
        if (sameScale ? content(report()) != reportEnd : content(report(), false, true) != reportEndOnScreen)
            return "the reopened Report differs:\n" + content(report()) + "\nas it ended:\n" + reportEnd;
        if (report()->doc().info().wholePageView != wholePageEnd) return "the reopened Report shows another view";
        if (report()->isModified()) return "the reopened Report is marked modified";
        return {};
    }

    // The shortest step list that still fails, by dropping ever smaller runs of steps.
    std::vector<sessionStep> shrink(std::vector<sessionStep> steps, std::string& failure) {
        int32_t budget = 150;
        for (size_t chunk = steps.size() / 2; chunk >= 1 && budget > 0; chunk /= 2) {
            for (size_t i = 0; i + chunk <= steps.size() && budget > 0; --budget) {
                std::vector<sessionStep> candidate(steps.begin(), steps.begin() + ptrdiff_t(i));
                candidate.insert(candidate.end(), steps.begin() + ptrdiff_t(i + chunk), steps.end());
                const std::string e = runSession(candidate);
                if (!e.empty()) {
                    steps = candidate;
                    failure = e;
                } else {
                    i += chunk;
                }
            }
        }
        return steps;
    }

    void runSeed(uint64_t seed, int32_t length) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<sessionStep> steps = makeSession(seed, length);
        std::string failure = runSession(steps);
        if (failure.empty()) return;
        // Only the first failing seed is shrunk: each try is a whole session, and a fault that
        // fails many seeds must not keep the suite for hours.
        if (shrunkOne) {
            ADD_FAILURE() << "session seed " << seed << " fails " << failure << "\nsteps:\n" << listSteps(steps);
            return;
        }
        shrunkOne = true;
        std::printf("seed %llu fails %s\nshrinking...\n", static_cast<unsigned long long>(seed), failure.c_str());
        const std::vector<sessionStep> shortest = shrink(steps, failure);
        ADD_FAILURE() << "session seed " << seed << " fails " << failure << "\nshortest steps:\n"
                      << listSteps(shortest);
    }
};

TEST_F(documentSession, RandomSessionsKeepTheDocumentsWellFormedAndEveryEdit) {
    t = std::make_unique<zTestApp>(std::string());
    int32_t length = 100;
    if (const char* n = std::getenv("CAVORIN_SESSION_STEPS")) length = std::atoi(n);
    onPrinter = std::getenv("CAVORIN_SESSION_PRINTER") != nullptr;
    if (const char* seeds = std::getenv("CAVORIN_SESSION_SEEDS")) {
        std::istringstream in(seeds);
        uint64_t first = 0, count = 0;
        in >> first >> count;
        for (uint64_t s = first; s < first + count; ++s) runSeed(s, length);
        std::printf("sessions run: %llu of %d steps\n", static_cast<unsigned long long>(count), length);
        return;
    }
    // About a minute under the sanitizers; the last ten on a printer.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        onPrinter = seed > 30;
        runSeed(seed, length);
    }
}

// Step lists that long runs found failing, kept as they were shortened.
TEST_F(documentSession, StepsLongRunsFoundKeepEveryCheck) {
    t = std::make_unique<zTestApp>(std::string());
    auto click = [](uint32_t x, uint32_t y, bool shift) { return sessionStep{act::click, (x << 8) | y | (shift ? 0x10000u : 0u)}; };
    const std::vector<std::vector<sessionStep>> found = {
        // A table behind a word, clicked: the table stood on the text's baseline, above the frame
        // the editor repaints for a selected object, and its top kept the unselected look.
        {{act::type, 2}, {act::viewer, 0}, click(22, 9, false)},
        // An image in the whole-page view: its size came from that view's coarse pixels, so the
        // Report saved in it opened with the image another size.
        {{act::viewer, 1}, {act::view, 2}},
        // Delete in front of an equation where a figure number's text had been typed and taken
        // away again: the caret took up typing the field's number there and deleted the
        // equation's code alone, leaving its number as text and the object placed.
        {{act::insertCode, 3031474834u}, {act::type, 1666194927u}, {act::selectAll, 3314284732u},
         {act::type, 3633867644u}, {act::undo, 1897613326u}, {act::equation, 511304231u}, {act::type, 2725534455u},
         {act::undo, 2769731496u}, {act::click, 81707u}, {act::type, 3913116390u}, {act::del, 3110801072u}},
        // Enter twice in front of a superscript equation standing on a line of its own: the line
        // before it, which the equation could not join, measured it again in that line's last
        // font, and the equation took another size while its own line was kept as it was.
        {{act::type, 2685984543u}, {act::move, 0u}, {act::charFormat, 1662941423u}, {act::equation, 2350697345u},
         {act::enter, 907144674u}, {act::backspace, 1142003289u}, {act::click, 10252u}, {act::enter, 220998875u},
         {act::enter, 3028299104u}},
        // A number viewer's width measured in the whole-page view, where Undo and Redo came to
        // the view's scale along other paths: the width came back a unit in the last place apart.
        {{act::pageFormat, 2292683965u}, {act::numberViewer, 2329398374u}, {act::view, 1031965376u},
         {act::enter, 1984177337u}, {act::otherDocument, 2523945287u}, {act::otherDocument, 2805796807u},
         {act::pageFormat, 367584151u}},
        // Backspace behind pasted graphs and an equation, after an Undo of an inserted graph.
        {{act::graph, 0}, {act::graph, 0}, click(92, 36, true), {act::copy, 0}, {act::selectAll, 0},
         {act::enter, 0}, {act::paste, 0}, {act::equation, 0}, {act::graph, 0}, {act::graph, 0}, {act::undo, 0},
         {act::type, 0}, {act::paste, 0}, {act::paste, 0}, {act::paste, 0}, {act::paste, 0}, {act::backspace, 0}},
        // Undo of a paste over a bold selection behind a number viewer and a date.
        {{act::enter, 0}, {act::equation, 1}, {act::bold, 0}, {act::numberViewer, 0}, {act::date, 56}, {act::type, 0},
         {act::type, 0}, {act::move, 10}, {act::find, 70}, {act::backspace, 0}, {act::move, 0x100}, {act::bold, 0},
         click(54, 12, true), {act::cut, 0}, {act::paste, 0}, {act::undo, 0}},
        // A graph put in over a selection that ends in a paragraph of another style.
        {{act::equation, 1}, {act::type, 5}, {act::move, 2}, {act::enter, 0}, {act::style, 3}, click(45, 1, false),
         {act::move, 7 | 0x100}, {act::graph, 0}},
        // The same with a number viewer, in the Draft.
        {{act::equation, 0}, {act::equation, 2}, {act::move, 4}, {act::move, 3 | 0x100}, {act::cut, 0},
         {act::otherDocument, 0}, {act::enter, 0}, {act::paste, 0}, {act::type, 2}, {act::move, 10}, {act::style, 6},
         click(34, 9, true), {act::numberViewer, 0}},
        // Redo to the end of pastes and graphs that had filled a second page.
        {{act::enter, 0}, {act::graph, 0}, {act::move, 0x100}, {act::copy, 0}, {act::move, 3}, {act::graph, 0},
         {act::otherDocument, 0}, {act::otherDocument, 0}, {act::style, 2}, {act::move, 11}, {act::paste, 0},
         {act::graph, 0}, {act::move, 4}, {act::type, 3}, {act::paste, 0}, {act::del, 0}, {act::backspace, 0}},
        // Redo of two Backspaces behind graphs and typing.
        {{act::graph, 0}, {act::move, 7 | 0x100}, {act::move, 6}, {act::graph, 0}, {act::type, 1}, {act::move, 0},
         {act::type, 4}, {act::otherDocument, 0}, {act::otherDocument, 0}, {act::move, 11}, {act::backspace, 0},
         {act::backspace, 0}},
        // Delete behind an equation put in over a selection of pasted text.
        {{act::type, 2}, {act::bold, 0}, {act::numberViewer, 1}, {act::enter, 0}, {act::backspace, 0}, {act::graph, 0},
         {act::move, 10 | 0x100}, {act::move, 8}, {act::type, 1}, {act::type, 2}, {act::move, 11},
         {act::move, 10 | 0x100}, {act::cut, 0}, {act::undo, 0}, {act::paste, 0}, {act::type, 3}, {act::move, 10},
         {act::move, 3 | 0x100}, {act::equation, 2}, {act::del, 0}},
        // Backspace behind pasted graphs: the paragraph's top comes out one bit of a double apart
        // from a fresh layout's, where six significant digits rounded the two apart.
        {{act::type, 1}, {act::move, 6}, {act::graph, 0}, {act::move, 0x100}, {act::copy, 0}, {act::style, 2},
         {act::paste, 0}, {act::enter, 0}, {act::graph, 0}, {act::paste, 0}, {act::graph, 0}, {act::paste, 0},
         {act::backspace, 0}},
        // Found once the pixels were compared before the fresh layout. Typing before an equation
        // as wide as the line: the line it moves to was not repainted.
        {{act::equation, 1}, {act::type, 1}, {act::move, 10}, {act::type, 6}},
        // A selection reaching a graph on a heading's last line: its frame was repainted above
        // where the graph is drawn.
        {{act::style, 1}, {act::graph, 0}, {act::tab, 0}, {act::align, 2}, {act::type, 6}, {act::type, 1},
         {act::move, 10}, click(31, 86, true)},
        // Shift+Down behind program output in the Draft: the selection taken back from a
        // paragraph's end left its mark drawn.
        {{act::otherDocument, 0}, {act::graph, 3 | (52 << 8) | (32 << 16)}, {act::otherDocument, 0},
         {act::otherDocument, 0}, {act::run, 0}, {act::enter, 0}, {act::move, 9 | 0x100}, {act::type, 2}, {act::run, 0},
         {act::move, 8 | 0x100}, {act::move, 3 | 0x100}},
        // A number viewer's new value after a run made behind the Draft's tab shows once the
        // Report is in front again.
        {{act::numberViewer, 0}, {act::otherDocument, 0}, {act::run, 0}, {act::otherDocument, 0}},
        // Redo to the end in the Draft: the paint that came while the pass was running left the
        // output below the graph blank, and the pass met the old layout without repainting it.
        {{act::otherDocument, 0}, {act::type, 6}, {act::run, 0}, {act::enter, 0}, {act::graph, 0}, {act::enter, 0},
         {act::move, 9}, {act::enter, 0}, {act::move, 10}, {act::del, 0}},
        // Found once the caret was compared as well. Select All in a Report emptied by
        // Backspace: the caret of the empty selection was hidden until the next paint.
        {{act::bold, 0}, {act::type, 5}, {act::selectAll, 0}, {act::type, 1}, {act::backspace, 0},
         {act::backspace, 0}, {act::selectAll, 0}},
        // A number viewer put in over the whole Report of a heading, and typing in the Draft
        // after Replace All: a paint measured the caret on the screen's display while the fonts
        // chosen for it went to the pane's surface, so it stood a pixel or two off its place.
        {{act::otherDocument, 0}, {act::otherDocument, 0}, {act::enter, 0}, {act::otherDocument, 0},
         {act::otherDocument, 0}, {act::type, 0}, {act::style, 3}, {act::selectAll, 0}, {act::numberViewer, 0}},
        {{act::run, 0}, {act::otherDocument, 0}, {act::enter, 0}, {act::style, 1}, {act::move, 10}, {act::move, 9},
         {act::replace, 0x1D5}, {act::type, 3}},
        // Delete before a graph that then moved up from the next page: the paint that came while
        // the pass ran stopped at the page's old end and left the graph's place blank.
        {{act::graph, 0}, {act::enter, 0}, {act::move, 10 | 0x100}, {act::copy, 0}, {act::type, 1}, {act::graph, 0},
         {act::paste, 0}, {act::move, 10 | 0x100}, {act::move, 6}, {act::paste, 0}, {act::move, 6}, {act::paste, 0},
         click(17, 50, false), {act::paste, 0}, {act::del, 0}},
        // Ctrl+Right scrolling the Draft sideways: the ruler's strip beside the page took a pixel
        // of the band's top edge.
        {{act::otherDocument, 0}, {act::type, 4}, {act::bold, 0}, {act::type, 1}, {act::backspace, 0},
         {act::backspace, 0}, {act::move, 1}, {act::type, 2}, {act::align, 2}, {act::date, 56}, {act::style, 6},
         {act::move, 7}},
        // Copy of a pasted graph: drawing it on the clipboard's metafile laid it out for the
        // metafile's size and left that layout to the screen, whose next paint chose its ticks
        // again.
        {{act::graph, 3 | (32 << 8) | (4 << 16)}, {act::selectAll, 0}, {act::copy, 0}, {act::paste, 0},
         {act::move, 10 | 0x100}, {act::copy, 0}},
        // Typing at the top of a page into a paragraph that the pass tried on the page before
        // and put back where it was: the end of the change was moved on by the following page's
        // distance, so the content below was scrolled up over rows that kept their old pixels.
        {{act::graph, 0}, {act::equation, 1}, {act::type, 0}, {act::move, 2}, {act::graph, 3 | (45 << 8) | (47 << 16)},
         {act::selectAll, 0}, {act::graph, 0}, {act::graph, 0}, {act::otherDocument, 0}, {act::otherDocument, 0},
         {act::move, 8}, {act::enter, 0}, {act::otherDocument, 0}, {act::otherDocument, 0}, {act::type, 2},
         {act::graph, 0}, {act::type, 5}},
        // An equation put in behind pasted graphs in the Draft: the paragraph was left on one page
        // where the graphs need three.
        {{act::run, 0}, {act::otherDocument, 0}, {act::graph, 0}, {act::style, 1}, {act::otherDocument, 0},
         {act::otherDocument, 0}, {act::move, 10 | 0x100}, {act::copy, 0}, {act::undo, 0}, {act::enter, 0},
         {act::paste, 0}, {act::paste, 0}, {act::paste, 0}, {act::graph, 3 | (80 << 8) | (18 << 16)}, {act::enter, 0},
         {act::backspace, 0}, {act::type, 4}, {act::paste, 0}, {act::equation, 2}},
        // PgDn onto a line of graphs that stands part way above the pane's top: its caret was
        // drawn from the pane's top, over the ruler's markers.
        {{act::type, 4}, {act::enter, 0}, {act::graph, 0}, {act::graph, 0}, {act::graph, 0}, {act::graph, 0},
         {act::graph, 0}, {act::move, 10}, {act::move, 9}},
        // Enter above a heading and the graphs it keeps with: the heading went along to the next
        // page although the two were taller than a page, which then ran past its bottom.
        {{act::graph, 0}, {act::otherDocument, 0}, {act::otherDocument, 0}, {act::move, 10}, {act::enter, 0},
         {act::move, 2 | 0x100}, {act::graph, 0}, {act::move, 0}, {act::type, 3}, {act::del, 0}, {act::undo, 0},
         {act::otherDocument, 0}, {act::otherDocument, 0}, {act::style, 2}, {act::graph, 3 | (10 << 8) | (28 << 16)},
         {act::move, 11}, {act::graph, 0}, {act::move, 6}, {act::move, 2}, {act::move, 2},
         {act::graph, 3 | (34 << 8) | (46 << 16)}, {act::enter, 0}},
        // A style given to the paragraph a heading keeps with, which then took the heading to the
        // next page: the page it left kept the heading's graphs drawn at their old place.
        {{act::graph, 0}, {act::type, 4}, {act::style, 1}, click(51, 51, false), {act::graph, 792148599u}, {act::graph, 0},
         {act::enter, 0}, {act::backspace, 0}, {act::undo, 0}, {act::otherDocument, 0}, {act::otherDocument, 0},
         {act::enter, 0}, {act::move, 7}, {act::graph, 0}, {act::move, 2}, {act::graph, 0}, {act::enter, 0},
         {act::type, 4}, {act::style, 7}},
        // Found once the format bar's other buttons took part. The typing format read back from
        // the caret's place after Subscript, on coming back from the other document and after
        // Enter: the caret kept the lowered typing's height and place.
        {{act::charFormat, 4}, {act::otherDocument, 0}, {act::otherDocument, 0}},
        {{act::style, 3}, {act::charFormat, 4}, {act::enter, 0}},
        // Found once Format > Paragraph took part. A spacing set to the style's own value is kept
        // as "as the style", but the step logged the value itself: Redo wrote it in.
        {{act::paragraph, 3611247268u}, {act::paragraph, 1854221722u}},
        // Backspace on the line before a numbered equation in a paragraph with a hanging indent:
        // trying the equation on the wider first line sized it for that line, and the line it
        // stands on, kept as it was, did not size it again.
        {{act::type, 4}, {act::paragraph, 643757489u}, {act::equation, 0}, click(52, 23, false), {act::move, 2},
         {act::backspace, 0}},
        // The whole-page view: the pane painted nothing while its contents were held back, and
        // kept the normal view's pixels where the new view draws its page frames.
        {{act::view, 2}},
        // The margins view with special characters shown: the header and footer areas were held
        // back with the main text, and their paragraph marks never drawn.
        {{act::view, 0}, {act::graph, 3708927399u}, {act::view, 1}},
        // Shift+PgUp from the main text into the header the margins view shows: the selection
        // stays in its section, and the caret hidden while the move selected was not shown again.
        {{act::view, 1}, {act::otherDocument, 0}, {act::otherDocument, 0}, {act::move, 9}, {act::move, 8 | 0x100}},
        // Enter before a numbered equation that stands on a hanging paragraph's second line: the
        // new first line tried the equation at its own width and ended before it, and the line
        // that holds it, kept as it was, was drawn that width too wide.
        {{act::paragraph, 1243150683u}, {act::bold, 0}, {act::equation, 0}, {act::type, 4}, {act::move, 4 | 0x100},
         {act::move, 6}, {act::move, 0}, {act::enter, 0}},
        // Insert > Page Break in the whole-page view: the band below the page was repainted before
        // the new page had its first line, and only as wide as the paper, so the new page's
        // frame never showed.
        {{act::view, 2}, {act::insertCode, 0}},
        // Format > Paragraph on a paragraph that ends in a page break: the pass that keeps the
        // breaks dropped the empty line behind the break, made it anew and never measured it.
        {{act::insertCode, 0}, {act::paragraph, 1475124051u}},
        // Delete behind an equation number not yet numbered: the caret after the field stood on
        // its closing NUL, which Delete took, and the saved Report lost its main text.
        {{act::insertCode, 4}, {act::move, 1}, {act::del, 0}},
        // Backspace taking that page break out again: the rows of the page that went were
        // repainted only as wide as the paper, and its frame stayed drawn.
        {{act::view, 2}, {act::insertCode, 0}, {act::backspace, 0}},
        // Shift+Right over a figure number not yet numbered, then Delete: the selection ended on
        // the field's closing NUL, which stayed behind alone, and the saved Report lost its text.
        {{act::insertCode, 3}, {act::move, 1 | 0x100}, {act::del, 0}},
        // Delete on an equation number not yet numbered, alone on the line behind its equation:
        // the field went whole, but the redraw began on its line, which was left empty.
        {{act::equation, 2}, {act::insertCode, 4}, {act::del, 0}},
        // Insert > Figure Caption at the start of a paragraph holding a numbered equation: the
        // caption style changed every line's look, but the redraw from the caret met the old
        // lines again and left the equation's number in the old size.
        {{act::tab, 0}, {act::equation, 0}, {act::move, 10 | 0x100}, {act::insertCode, 6}},
        // Enter in the header the margins view shows, with special characters, then Undo: the
        // header area was repainted without erasing below its last paragraph, and the mark of
        // the paragraph Undo took out stayed drawn.
        {{act::view, 1}, {act::move, 2}, {act::view, 0}, {act::enter, 0}, {act::undo, 0}},
        // Enter or an inserted graph behind a figure number not yet numbered: they went in on
        // the field's closing NUL, inside its text, and the saved Report lost its text.
        {{act::insertCode, 3}, {act::move, 1}, {act::enter, 0}},
        {{act::insertCode, 3}, {act::move, 1}, {act::graph, 0}},
        // Delete behind a nonbreaking space on a paragraph's second line: the redraw took the
        // space for the end of the line's first word and began on that line, though lines never
        // break there and the line above could take the words back.
        {{act::numberViewer, 1282560688u}, {act::type, 440395737u}, {act::type, 1732553034u},
         {act::type, 3587346855u}, {act::align, 141571881u}, {act::type, 3131528648u},
         {act::numberViewer, 1387510882u}, {act::backspace, 0}, {act::type, 1464442546u}, {act::move, 4},
         {act::type, 1251239224u}, {act::move, 7}, {act::type, 2913750118u}, {act::undo, 0}, {act::graph, 4292543754u},
         {act::type, 3994110816u}, {act::insertCode, 2}, {act::del, 0}},
        // Typing and two Backspaces in the footer the margins view shows, then Undo to the start
        // and Redo to the end: Redo of the step laid the footer out from the marker for "no
        // place measured" as if it were a position, a millimetre above the area's top.
        {{act::view, 1}, {act::move, 3}, {act::type, 2517175692u}, {act::backspace, 0}, {act::backspace, 0},
         {act::move, 10 | 0x100}},
        // Shift+Right over a figure number not yet numbered, then Bold: the selection ended on
        // the field's closing NUL and the bold code went into the field's text.
        {{act::insertCode, 3}, {act::move, 1 | 0x100}, {act::bold, 0}},
        // A style given above a figure number in the whole-page view: what follows moved by no
        // whole number of the view's rows, and scrolled by one count, the number kept a row of
        // its old place.
        {{act::insertCode, 3}, {act::view, 2}, {act::enter, 0}, {act::move, 10}, {act::type, 6}, {act::style, 1}},
        // Typing in the whole-page view after the margins view came on, redone after Undo to the
        // start, when the whole-page view had been fitted to the page without margins: Redo
        // started from the place the typing measured at the other scale, inside the paragraph
        // above.
        {{act::enter, 0}, {act::view, 2}, {act::view, 1}, {act::view, 2}, {act::undo, 0}, {act::type, 1}},
        // An equation put into the header after the margins view came on in the whole-page view:
        // the view kept the scale fitted to the page without margins, Undo of Whole Page off
        // fitted it to the page with them, and the equation, measured at each scale, kept
        // another height after Undo to the start and Redo to the end.
        {{act::view, 2474960972u}, {act::view, 1331192443u}, {act::click, 3336u}, {act::equation, 396563128u},
         {act::type, 528271720u}, {act::view, 2821157168u}, {act::undo, 1144663763u}},
        // The same with a Tab in the Draft, whose code keeps the width the line gave it: after a
        // run, Undo of Whole Page off came back at the other scale and the Tab with another width.
        {{act::otherDocument, 2329991126u}, {act::view, 4255046402u}, {act::view, 1206209095u}, {act::tab, 585796243u},
         {act::otherDocument, 3223355991u}, {act::run, 2335133201u}, {act::otherDocument, 681370763u},
         {act::view, 348678518u}},
        // Format > Page's top and bottom margins with the margins view off: the pane was painted
        // with the text held back and the relayout repainted only the lines that moved, so the
        // typed line, which kept its place, went blank.
        {{act::pageFormat, 435219561u}, {act::view, 2126077552u}, {act::move, 3u}, {act::type, 2505702282u},
         {act::pageFormat, 1254553683u}},
        // Format > Page with the margins as they were, where no printer lets the page be the
        // printer's: only the printer-page flag changed, and its undo record came without a step,
        // so Undo took it back and the mark of the Enter before it, and stopped there.
        {{act::enter, 3863713822u}, {act::pageFormat, 3413700463u}},
        // An equation in the first page's own header in the whole-page view: the Report saved in
        // that view opened in the normal one, and the header laid out there sized it anew.
        {{act::view, 2339713412u}, {act::view, 3970289935u}, {act::pageFormat, 3466990804u}, {act::click, 18691u},
         {act::equation, 1806273135u}},
        // An underlined Tab at the start of a right-aligned line grown wider than the text area in
        // the whole-page view: the line starts left of the page, and the Tab's underline, its clip
        // turned round, drew a pixel in the strip beside the page.
        {{act::charFormat, 1252642371u}, {act::tab, 3119339265u}, {act::date, 2892681097u}, {act::move, 10u},
         {act::undo, 2330322229u}, {act::enter, 3652154703u}, {act::type, 1348658112u}, {act::move, 6u},
         {act::backspace, 2400967582u}, {act::view, 3467047022u}, {act::align, 1258187470u},
         {act::type, 2696750522u}, {act::type, 3968861002u}, {act::pageFormat, 3693645944u},
         {act::equation, 492921444u}, {act::move, 6u}, {act::otherDocument, 582359562u},
         {act::otherDocument, 212139218u}, {act::move, 2u}, {act::backspace, 2063864790u}, {act::type, 1073750507u},
         {act::type, 4290227180u}, {act::date, 3543767249u}, {act::type, 3695330687u}, {act::type, 312855680u},
         {act::type, 42052537u}, {act::type, 2647735490u}, {act::type, 3477597736u}, {act::type, 2820920665u}},
        // Enter before a paragraph of graphs kept together and with space before: the widow rule
        // no longer sent its third object to the next page, and the pass, taking the page for
        // the old one moved down, left the object's top unpainted at the pane's bottom.
        {{act::paragraph, 3880253053u}, {act::type, 2850214162u}, {act::graph, 2427508632u},
         {act::graph, 3212498721u}, {act::viewer, 2011104857u}, {act::graph, 1390825694u}, {act::enter, 4221563122u},
         {act::type, 3549541184u}, {act::move, 10u}, {act::enter, 1540049289u}},
        // Delete of a date field that follows a page break at its paragraph's end: the line the
        // break closes ends at the edit, and the layout, taking it for the paragraph's last, kept
        // the field's width on the empty line behind it.
        {{act::insertCode, 1988656089u}, {act::date, 2677292727u}, {act::click, 14400u}, {act::move, 257u},
         {act::cut, 2600435928u}, {act::undo, 2654037129u}, {act::otherDocument, 540346785u},
         {act::otherDocument, 3585584338u}, {act::del, 2136954768u}},
    };
    for (const std::vector<sessionStep>& steps : found) EXPECT_EQ(runSession(steps), "") << listSteps(steps);

    // Lines broken on a printer, whose screen fonts can be taller than the lines it measured.
    onPrinter = true;
    const std::vector<std::vector<sessionStep>> foundOnPrinter = {
        // Shift+PgDn taking back a selected paragraph mark: the mark's top, above the line's rows,
        // was left drawn.
        {{act::otherDocument, 0}, {act::graph, 4269418283u}, {act::run, 0}, {act::style, 4}, {act::graph, 0},
         {act::otherDocument, 0}, {act::run, 0}, {act::otherDocument, 0}, {act::move, 9}, {act::selectAll, 0},
         {act::move, 4}, {act::tab, 0}, {act::otherDocument, 0}, {act::otherDocument, 0}, {act::style, 1},
         {act::equation, 0}, {act::type, 3}, {act::move, 1 | 0x100}, {act::move, 9 | 0x100}},
        // The same with Shift+Ctrl+End behind Replace in the Draft.
        {{act::type, 4}, {act::run, 0}, {act::style, 4}, {act::otherDocument, 0}, {act::otherDocument, 0},
         {act::enter, 0}, {act::selectAll, 0}, {act::copy, 0}, {act::otherDocument, 0}, {act::paste, 0},
         {act::replace, 3671961884u}, {act::move, 9 | 0x100}, {act::move, 1}, {act::type, 2}, {act::selectAll, 0},
         {act::style, 2}, {act::otherDocument, 0}, {act::move, 8}, {act::replace, 2500468211u}, {act::otherDocument, 0},
         {act::move, 11 | 0x100}, {act::otherDocument, 0}, {act::move, 10}},
        // Undo away from its step in the Draft scrolls down and one column right: the ruler,
        // painted under a clip of the strip the sideways scroll uncovered and the text below,
        // was filled whole while its lines kept to the clip, so its ticks and markers went.
        {{act::otherDocument, 0}, {act::date, 1020866140u}, {act::enter, 0}, {act::find, 1553019544u},
         {act::paragraph, 1813044390u}, {act::move, 3}, {act::paragraph, 1611756741u}, {act::undo, 0},
         click(43, 80, true), {act::move, 9}},
        // Superscript, then Format > Paragraph, in the whole-page view after PgDn: the raised
        // typing's shorter caret ended just above the text area and was hidden; read back from
        // its place the typing was no longer raised, and the caret of full height reached into
        // the text area but stayed hidden.
        {{act::type, 2085173796u}, {act::view, 2}, {act::equation, 4157451443u}, {act::enter, 0}, {act::move, 9},
         {act::charFormat, 656598498u}, {act::paragraph, 3238417169u}},
        // A click selecting an equation in a centred, indented paragraph in the whole-page view:
        // the painter puts the object a pixel right of the frame measured from the caret, and
        // the selection's repaint left the frame's right edge out.
        {{act::align, 1}, {act::view, 2}, {act::equation, 0}, {act::paragraph, 2719928672u}, click(66, 96, false)},
        // The same with Use printer page clicked alone.
        {{act::type, 4}, {act::pageFormat, 0x22000}, {act::undo, 0}},
        // A larger top margin with the margins view off: painted whole in the new frames, the
        // text's first line stayed above its new place, which the relayout painted anew.
        {{act::type, 1910772594u}, {act::view, 2857017670u}, {act::pageFormat, 2737135792u}},
        // Use printer page clicked on again with only the top margin changed besides: the ruler
        // kept the printable area's edge of the page before.
        {{act::pageFormat, 2998371146u}, {act::pageFormat, 274970708u}},
        // Undo of an equation put into a paragraph that had gone to the next page along with the
        // one it keeps with: the two fit back, but an edit in it (rather than in the one it keeps
        // with) did not let the text flow back.
        {{act::type, 2711296818u}, {act::paragraph, 885098285u}, {act::move, 0u}, {act::align, 2844092294u},
         {act::type, 368515836u}, {act::click, 83548u}, {act::graph, 454025788u}, {act::enter, 3684138502u},
         {act::type, 526874801u}, {act::move, 258u}, {act::copy, 2271258910u}, {act::enter, 2177066916u},
         {act::undo, 3542525309u}, {act::move, 11u}, {act::graph, 2208277259u}, {act::type, 1858912693u},
         {act::paste, 3569788215u}, {act::move, 263u}, {act::graph, 225610443u}, {act::click, 13569u},
         {act::type, 272485252u}, {act::move, 0u}, {act::paragraph, 149416349u}, {act::graph, 3349791u},
         {act::paste, 3528366613u}, {act::replace, 1792777161u}, {act::equation, 3710954154u},
         {act::undo, 1985039795u}},
        // A graph put into the footer in the whole-page view, then clicked on its right half: the
        // caret went before it to a point just below its line's top, which lies above the footer,
        // so the caret landed in the main text while the graph stayed selected, and the frame
        // was drawn where the main text's line was, not around the graph.
        {{act::view, 3175931641u}, {act::view, 1700720705u}, {act::move, 9u}, {act::move, 3u},
         {act::graph, 1076702411u}, {act::click, 12882u}},
        // Use printer page clicked off and on again, with Printer Setup's orientation changed
        // between: Redo of the step that clicked it on put back the sheet of that time, not the
        // printer's sheet as it is now, and a numbered equation took that width.
        {{act::pageFormat, 2732832285u}, {act::equation, 902942582u}, {act::printerSetup, 3358538427u},
         {act::pageFormat, 1776012735u}, {act::printerSetup, 1997118382u}},
        // A numbered equation put into the first page's header in the whole-page view: its
        // height was measured in the view's coarse pixels, and the reopened program, measuring
        // it again at the normal view's scale, stored another.
        {{act::view, 207642388u}, {act::pageFormat, 262144u}, {act::view, 1247128712u}, {act::move, 2u},
         {act::equation, 3740272106u}},
        // Use printer page clicked off, then Printer Setup's orientation changed: Undo of the
        // step follows the printer's new sheet, and Redo kept it, since the step had not kept
        // the sheet the page stayed on.
        {{act::equation, 3567881809u}, {act::pageFormat, 1617603609u}, {act::printerSetup, 262755217u}},
        // Use printer page clicked on again after a new sheet: the page took the sheet's width as
        // the dialog's two decimals show it, and Undo and Redo, reading the printer's own, another.
        {{act::pageFormat, 3694054006u}, {act::equation, 1020000251u}, {act::type, 4168966967u},
         {act::printerSetup, 3487321847u}, {act::pageFormat, 3520270656u}},
        // Shift+End in a header just after Format > Page gave the first page a header of its own:
        // the caret went into the other header's paragraph, the selection reached across the
        // section's end, and Enter over it left the section without a paragraph.
        {{act::view, 3269425615u}, click(18, 10, false), {act::pageFormat, 262672u}, {act::move, 261u},
         {act::enter, 0}},
        // Shift+PgUp from the main text into the header, then Shift+Ctrl+Right over the empty
        // header's mark: the selection stayed in the main text, and the caret past the mark.
        {{act::view, 1227615298u}, {act::move, 265u}, {act::type, 22333100u}, {act::move, 262u}, {act::move, 264u},
         {act::move, 263u}},
        // The same Format > Page with new margins: the caret stayed in the header the first page
        // no longer shows, and what was typed went where no page showed it.
        {{act::view, 3269425615u}, click(18, 10, false), {act::pageFormat, 262672u}, {act::move, 5u}, {act::type, 1u}},
        // Undo of typing in the header shown from the second page on, with the first page's own
        // header enabled: the redraw laid out and repainted the first page's header instead, and
        // the undone text stayed painted.
        {{act::graph, 1390176900u}, {act::paragraph, 1859021612u}, {act::pageFormat, 2832041787u},
         {act::graph, 991271794u}, {act::view, 3976937830u}, {act::graph, 1210970376u}, {act::enter, 2104464467u},
         {act::enter, 3301352458u}, {act::graph, 2606012849u}, {act::equation, 2787909857u},
         {act::printerSetup, 2609195249u}, click(77, 36, false), {act::type, 107486565u}, {act::undo, 1619711161u}},
        // Format > Style 1 in a paragraph of graphs that begins the third page: the paragraph of
        // graphs before it had gone to the second page along with it, and stayed there once the
        // two kept with the next alike, where a fresh layout keeps it on the first.
        {{act::graph, 1745231930u}, {act::style, 831532121u}, {act::graph, 3229795895u}, {act::enter, 4022258700u},
         {act::del, 773982913u}, {act::graph, 2078834678u}, {act::graph, 3464130940u}, {act::enter, 1210957553u},
         {act::graph, 4263448551u}, {act::move, 262u}, {act::graph, 1461393990u}, {act::move, 1u},
         {act::graph, 1495329123u}, {act::style, 3159298041u}},
        // A Tab in the first page's own header in the whole-page view: the Report opened again in
        // the normal view, and the header broken there gave the Tab another screen width.
        {{act::pageFormat, 3153464522u}, {act::view, 2121182972u}, {act::view, 2667666160u}, {act::drag, 3193638675u},
         {act::tab, 3542313357u}},
        {{act::pageFormat, 3500532671u}, {act::tab, 3658070981u}, {act::selectAll, 2776273970u}, {act::copy, 1881647117u},
         {act::view, 3799996906u}, {act::move, 2u}, {act::paste, 2785587368u}, {act::view, 3565478774u}},
        // Undo of typing behind a page break in a header paragraph with space after: a fresh
        // layout gave the space below the break's line as well as below the paragraph.
        {{act::view, 3905639281u}, {act::move, 3u}, {act::insertCode, 588580566u}, {act::paragraph, 4261840041u},
         {act::type, 308690656u}, {act::undo, 1555429796u}},
        // Printer Setup to landscape in the whole-page view: the new view's scale rounds to the
        // same whole number as the old one, so the table kept its old screen width, and the Tab
        // behind it the width that went with it.
        {{act::viewer, 1549905500u}, {act::move, 10u}, {act::undo, 934691676u}, {act::tab, 522068498u},
         {act::otherDocument, 2271654958u}, {act::otherDocument, 3859340182u}, {act::view, 1991182310u},
         {act::viewer, 2184715032u}, {act::printerSetup, 808686303u}},
        // View > Margins off with a selection in the header: the caret left the hidden header and
        // the selection stayed there, Italic went to it, and Undo, which first takes the caret to
        // the step's place, could never put it there again: Undo did nothing from then on.
        {{act::view, 803455114u}, {act::move, 2u}, {act::click, 83485u}, {act::view, 2046131539u},
         {act::charFormat, 203354942u}, {act::drag, 2776442699u}},
        // Format > Page giving the first page a header of its own, with a selection in the header
        // the page then no longer shows: the caret went to the one it shows, the selection stayed,
        // and Bold took the caret back to it. With new margins, and with the header alone.
        {{act::view, 2878753702u}, {act::drag, 2864729685u}, {act::move, 263u}, {act::pageFormat, 3446041274u},
         {act::bold, 3529208575u}},
        {{act::view, 2878753702u}, {act::drag, 2864729685u}, {act::move, 263u}, {act::pageFormat, 262144u},
         {act::bold, 3529208575u}},
        // Tabs pasted into the first page's own header in the whole-page view after a run moved
        // the panes' split: the program reopened with the split in whole percents, a few pixels
        // apart, and its whole-page view, fitted to that pane, gave the Tabs other screen widths.
        {{act::pageFormat, 2067057807u}, {act::otherDocument, 542626194u}, {act::otherDocument, 874077863u},
         {act::view, 873321845u}, {act::defineStyle, 3447510142u}, {act::otherDocument, 4012783704u},
         {act::otherDocument, 2101012273u}, {act::otherDocument, 3460654039u}, {act::print, 1081316059u},
         {act::run, 3816399543u}, {act::tab, 4131083477u}, {act::type, 790974550u}, {act::backspace, 1340703294u},
         {act::move, 5u}, {act::tab, 1518600427u}, {act::selectAll, 1116169850u}, {act::copy, 4155603854u},
         {act::otherDocument, 1979882461u}, {act::view, 3178344826u}, {act::click, 20997u},
         {act::paste, 742762034u}},
        // A caret in the header of the second page, then Printer Setup's Portrait back, which
        // leaves one page: the caret stayed on the page that was no more.
        {{act::view, 4266791758u}, {act::paragraph, 1652029989u}, {act::enter, 2078419109u},
         {act::enter, 3322998145u}, {act::printerSetup, 3025211457u}, {act::otherDocument, 3462161u},
         {act::otherDocument, 4262446252u}, {act::move, 9u}, {act::drag, 4240084035u}, {act::graph, 2919418892u},
         {act::enter, 3625426410u}, {act::enter, 3029694099u}, {act::enter, 4282393669u}, {act::move, 3u},
         {act::printerSetup, 2211796622u}},
        // A left indent given to the caret's paragraph of a graph, a line and a graph: its line
        // kept the screen width it had without the indent.
        {{act::graph, 3630601353u}, {act::click, 265u}, {act::paragraph, 3045462223u}, {act::paragraph, 4231382942u},
         {act::type, 1768258238u}, {act::move, 6u}, {act::graph, 2377019544u}, {act::equation, 3675444742u},
         {act::click, 12305u}, {act::type, 714797516u}, {act::enter, 1990825530u}, {act::move, 11u},
         {act::paragraph, 1169994806u}, {act::printerSetup, 2720453729u}, {act::paragraph, 2438678988u},
         {act::move, 10u}, {act::date, 136584572u}, {act::enter, 538114046u}, {act::move, 10u},
         {act::enter, 4219062797u}, {act::move, 9u}, {act::graph, 3504075334u}, {act::otherDocument, 2043007230u},
         {act::otherDocument, 1078032084u}, {act::move, 11u}, {act::paragraph, 4196403038u}},
    };
    for (const std::vector<sessionStep>& steps : foundOnPrinter) EXPECT_EQ(runSession(steps), "") << listSteps(steps);
}

// Found once the typing format was checked: a look left mixed by a selection's summary stayed
// the typing format with nothing selected, and text typed next or an object put in took size 0
// and no font.
TEST_F(documentSession, StepsFoundWithMixedSelectionsKeepEveryCheck) {
    t = std::make_unique<zTestApp>(std::string());
    const std::vector<std::vector<sessionStep>> lists = {
        // An object put in over a selection of plain and bold text.
        {{act::type, 0}, {act::bold, 0}, {act::type, 0}, {act::move, 4 | 0x100}, {act::numberViewer, 0}, {act::type, 2}},
        {{act::type, 0}, {act::bold, 0}, {act::type, 0}, {act::move, 4 | 0x100}, {act::expression, 0}, {act::type, 2}},
        {{act::type, 0}, {act::charFormat, 5}, {act::type, 0}, {act::move, 4 | 0x100}, {act::numberViewer, 0}, {act::type, 2}},
        // Select All, then PgDn where the caret already stood: the move kept the typing format.
        {{act::style, 2788390370u}, {act::fieldAtEnd, 2720096049u}, {act::otherDocument, 1591755878u},
         {act::otherDocument, 2500659924u}, {act::selectAll, 1157705263u}, {act::move, 9u}},
        // Left at the document's start behind a selection that reached it.
        {{act::date, 1818212127u}, {act::bold, 3630626679u}, {act::graph, 302722429u}, {act::move, 266u}, {act::move, 0u}},
    };
    for (const auto& steps : lists) EXPECT_EQ(runSession(steps), "") << listSteps(steps);
}

// File > Printer Setup turned to Landscape: the documents lay out again on the new sheet.
TEST_F(documentSession, ANewSheetInPrinterSetupKeepsEveryCheck) {
    t = std::make_unique<zTestApp>(std::string());
    onPrinter = true;
    auto typed = [](int32_t times) { return std::vector<sessionStep>(size_t(times), {act::type, 4}); };
    auto then = [](std::vector<sessionStep> a, const std::vector<sessionStep>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const sessionStep landscape{act::printerSetup, 1}, graph{act::graph, 0}, undo{act::undo, 0}, redo{act::redo, 0};
    const std::vector<std::vector<sessionStep>> lists = {
        // The pane was wiped and painted again only where lines came out otherwise: the page's
        // frame and lines that kept their breaks were missing, and so was the caret.
        {{act::type, 4}, landscape},
        // Redo after the new sheet started from the place its step had measured on the old one:
        // the redone text behind a graph was not laid out.
        then(typed(15), {graph, undo, landscape, redo}),
        then(then(typed(30), {graph}), then(typed(5), {undo, landscape, redo})),
    };
    for (const std::vector<sessionStep>& steps : lists) EXPECT_EQ(runSession(steps), "") << listSteps(steps);
}

}  // namespace
