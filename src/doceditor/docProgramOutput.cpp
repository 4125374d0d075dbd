// A running program's output into the Draft: print statements as paragraphs at the caret, graph
// and table statements as anchored viewers, and the begin and end of output around a run. Output
// is never undoable and never shows a message for text it cannot store: it raises the
// output-failed flag, on which the program window ends the run.
#include <algorithm>
#include <climits>
#include <string>

#include "doceditor/cDocEditor.h"
#include "doceditor/cDocument.h"
#include "doceditor/programViewers.h"
#include "docmodel/inbandCodes.h"
#include "objects/cObject.h"
#include "platform/win/framePaints.h"

namespace {
cProgramViewerMakers makers;

// The bytes of a print statement as the paragraph text stores them: line feeds stay as the
// paragraph ends, form feed and carriage return are the page and line break codes, a tab is a
// tab code as typing makes it, and any other control byte becomes a blank, so that no stored
// code is malformed.
std::string storedForm(const char* text, int32_t length) {
    std::string out;
    out.reserve(size_t(length));
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t b = uint8_t(text[i]);
        if (b == '\t') out.append("\x09    \0", 6);
        else if (b >= 32 || b == '\n' || b == codePageBreak || b == codeLineBreak) out += char(b);
        else out += ' ';
    }
    return out;
}
}  // namespace

const cProgramViewerMakers& programViewerMakers() { return makers; }
void setProgramViewerMakers(const cProgramViewerMakers& m) { makers = m; }

// The paragraph's text behind pos moves to a new paragraph after it with the same style and
// attributes. Fails silently at the document's paragraph limit: output shows no messages.
bool cDocEditor::splitParagraphForOutput(int32_t para, int32_t pos) {
    cParaSpec* spec = doc().paraSpec(para);
    if (!spec || doc().lineCount() >= doc().lineCountLimit()) return false;
    const int32_t length = doc().paraLength(para);
    pos = std::clamp(pos, 0, length);
    const std::string tail(doc().lineText(para, pos), size_t(length - pos));
    auto* fresh = new cParaSpec(*spec);
    if (!fresh) return false;
    if (!doc().insertLine(para + 1, tail.data(), int32_t(tail.size()))) {
        delete fresh;
        return false;
    }
    cEditLine* line = doc().lines().line(para + 1);
    delete line->info;
    line->info = fresh;
    if (!tail.empty()) doc().deleteParagraphBytes(para, pos, int32_t(tail.size()));
    paraResetLineStartsAfter(*spec, pos);
    return true;
}

// A new paragraph after para holding the bytes, for output the caret paragraph cannot take.
bool cDocEditor::insertOutputParagraphAfter(int32_t para, const char* bytes, int32_t n) {
    if (!splitParagraphForOutput(para, doc().paraLength(para))) return false;
    int32_t pos = 0;
    if (doc().insertParagraphBytes(para + 1, pos, reinterpret_cast<const uint8_t*>(bytes), n)) return true;
    doc().deleteLine(para + 1);
    return false;
}

// Output is not recorded, so once it changes the text the steps recorded before no longer
// match it: replaying them would take output away with the lines they remove (Undo of the
// Enter that made the paragraph the output went into). The history goes, as after a recording
// that could not be kept; an edited Draft stays modified, an unedited one unmodified.
void cDocEditor::forgetHistoryForOutput() {
    if (editHistory_.oldest == editHistory_.newest && !doc().canUndo() && !doc().canRedo()) return;
    doc().opManager().clear();
    editHistory_.forgetHistory();
    stepSnapshot_ = cRedrawSnapshot();
    editHistoryChanged();
}

// The request of an output insertion at (para, pos): kind 4 from the line of the position.
void cDocEditor::prepareOutputRequest(int32_t para, int32_t pos) {
    doc().request().clear();
    if (placeCaret(para, pos)) {
        doc().request().page = caretRecord_.page;
        doc().request().startLine = std::max(caretRecord_.line, 0);
        doc().request().startY = caretRecord_.lineTop;
    } else if (cParaSpec* spec = doc().paraSpec(para)) {
        doc().request().page = pageAtY(spec->topY);
        doc().request().startY = spec->topY;
    }
    doc().request().kind = 4;
    doc().request().startParagraph = doc().request().endParagraph = para;
    doc().request().startPosition = pos;
}

// The caret after an output insertion, and the pass that lays the new text out.
void cDocEditor::finishOutputInsertion(int32_t para, int32_t pos) {
    caretRecord_.paragraph = para;
    caretRecord_.offset = pos;
    caretRecord_.line = -1;
    if (pos == 0) queueDocCommand(docCmdScrollToCaret);
    doc().startLayoutPass();
}

void cDocEditor::beginProgramOutput() {
    if (doc().outputMode()) return;
    // Output comes faster than the screen shows it: the pane paints what it changed, moves
    // and scrolls once a frame instead of once a line.
    setPaintsOnFrame(*this, true);
    // The end of the main text: its last paragraph lies before the section's closing line. It is
    // placed directly, since a point on a page that is still being paginated could miss it.
    const int32_t last = doc().lineCount() - 2;
    if (last >= doc().pages().at(0).firstPara && placeCaret(last, doc().paraLength(last))) scrollCaretIntoView();
    savedCaretParagraph_ = caretRecord_.paragraph;
    savedCaretOffset_ = caretRecord_.offset;
    clearSelection();
    doc().request().clear();
    doc().opManager().suspendRecording();
    doc().beginOutput();
}

void cDocEditor::appendProgramText(const char* text, int32_t length) {
    if (!text || length < 1) return;
    int32_t p = caretRecord_.paragraph, q = caretRecord_.offset;
    if (!doc().paraSpec(p)) {
        doc().noteOutputFailed();
        return;
    }
    // Output while recording is on (outside output mode) is in the log already.
    if (!doc().opManager().isRecording()) forgetHistoryForOutput();
    q = std::clamp(q, 0, doc().paraLength(p));
    prepareOutputRequest(p, q);
    const std::string bytes = storedForm(text, length);
    size_t at = 0;
    bool failed = false;
    while (at <= bytes.size() && !failed) {
        const size_t lf = bytes.find('\n', at);
        const size_t end = lf == std::string::npos ? bytes.size() : lf;
        const int32_t n = int32_t(end - at);
        if (n > 0) {
            int32_t pos = q;
            if (doc().insertParagraphBytes(p, pos, reinterpret_cast<const uint8_t*>(bytes.data() + at), n)) {
                q = pos;
            } else if (insertOutputParagraphAfter(p, bytes.data() + at, n)) {
                // Too long for the caret paragraph: the text becomes a paragraph of its own.
                ++p;
                q = n;
            } else {
                failed = true;
                break;
            }
        }
        if (lf == std::string::npos) break;
        if (!splitParagraphForOutput(p, q)) {
            failed = true;
            break;
        }
        ++p;
        q = 0;
        at = lf + 1;
    }
    if (failed) doc().noteOutputFailed();
    doc().request().endParagraph = std::max(doc().request().endParagraph, p);
    finishOutputInsertion(p, q);
}

void cDocEditor::insertViewerFromProgram(cObject* viewer, const char* failure) {
    const int32_t index = viewer ? doc().objects().add(viewer) : -1;
    if (index < 0) {
        delete viewer;
        showDocMessage(failure);
        doc().noteOutputFailed();
        return;
    }
    forgetHistoryForOutput();
    uint8_t tape[5] = {codeAnchor, 0, 0, 0, '\n'};
    writeTwoDigit(tape + 1, index);
    int32_t p = caretRecord_.paragraph, q = caretRecord_.offset;
    bool ok = doc().paraSpec(p) != nullptr;
    if (ok) {
        q = std::clamp(q, 0, doc().paraLength(p));
        prepareOutputRequest(p, q);
    }
    // Recording is off for output already; the pair keeps it off whatever the state.
    doc().opManager().suspendRecording();
    int32_t pos = q;
    ok = ok && doc().insertParagraphBytes(p, pos, tape, 4);
    if (ok && !splitParagraphForOutput(p, pos)) {
        doc().deleteParagraphBytes(p, q, 4);
        ok = false;
    }
    doc().opManager().resumeRecording();
    if (!ok) {
        cObjectEntry* e = doc().objects().entry(index);
        delete e->object;
        e->object = nullptr;
        e->flags = 0;
        showDocMessage(failure);
        doc().noteOutputFailed();
        return;
    }
    doc().request().endParagraph = p + 1;
    finishOutputInsertion(p + 1, 0);
}

void cDocEditor::insertGraphFromProgram(cVar* const* y, cVar* const* x, cVar* const* errors, cVar* const* legends,
                                        int32_t count) {
    if (count < 1) return;
    insertViewerFromProgram(makers.graph ? makers.graph(&doc().info(), y, x, errors, legends, count) : nullptr,
                            "Cannot insert Graph");
}

void cDocEditor::insertTableFromProgram(cVar* const* values, cVar* const* titles, int32_t count) {
    if (count < 1) return;
    insertViewerFromProgram(makers.table ? makers.table(&doc().info(), values, titles, count) : nullptr,
                            "Cannot insert Table");
}

void cDocEditor::endProgramOutput() {
    if (!doc().outputMode()) return;
    doc().endOutput();
    if (!placeCaret(savedCaretParagraph_, savedCaretOffset_)) {
        caretRecord_.paragraph = savedCaretParagraph_;
        caretRecord_.offset = savedCaretOffset_;
    }
    caretRecord_.line = -1;
    refreshCaret();
    scrollCaretIntoView();
    doc().opManager().resumeRecording();
    setPaintsOnFrame(*this, false);
}

// --- The Draft as the interpreter sees it ------------------------------------------------------

void cDocument::appendProgramText(const char* text, size_t length) {
    // A paragraph holds far less; longer text fails as output that cannot be stored.
    cDocEditor::appendProgramText(text, int32_t(std::min<size_t>(length, size_t(INT32_MAX))));
}

bool cDocument::isBusy() const {
    const_cast<cDocument*>(this)->raiseRefreshingObjects();
    return hasPendingWork();
}

bool cDocument::doPendingStep() {
    if (!hasPendingWork()) return false;
    raiseRefreshingObjects();
    runIdle();
    return true;
}

void cDocument::insertGraphFromProgram(cVar* const* y, cVar* const* x, cVar* const* errors, cVar* const* legends,
                                       int count) {
    cDocEditor::insertGraphFromProgram(y, x, errors, legends, count);
}

void cDocument::insertTableFromProgram(cVar* const* values, cVar* const* titles, int count) {
    cDocEditor::insertTableFromProgram(values, titles, count);
}
