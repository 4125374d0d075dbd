// Breakpoints resolved through the compiled code's line instructions, the execution, frame and
// error markers painted over the text, keyword help, inspection of the word at the caret and
// the status line.
#include "editor/cProgEditor.h"

#include <algorithm>
#include <vector>

#include "compiler/cProc.h"
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/gdi/zPen.h"
#include "shell/helpAccess.h"

namespace {

// Ties source lines to compiled code and to what is painted over them. Breakpoint resolution and
// the search for the function at a line both walk the line instructions of the compiled module's
// functions, so their answers describe the text as last compiled. The execution, frame and error
// markers are plain line numbers, -1 for none, which share one setter that repaints the rows
// concerned and which the line painter reads back. Caret positions count visible rows while
// markers and breakpoints count real lines, so folds are translated between the two.
enum : int16_t { opLineMarker = 3, opLineMarkerStep = 4 };

bool hasCompiledOps(const cExFunction* f) {
    return f && (f->valueStack || f->dllCall) && f->ops.first;
}

// Calls visit(line) for each line instruction of the function's code, in order, until it
// answers false. The chain is walked directly: the function's own run cursor is left alone.
template <class Visit> void forEachLineInstruction(const cExFunction& f, Visit visit) {
    for (cExOpArray* chunk = f.ops.first; chunk; chunk = chunk->next)
        for (int16_t i = 0; i < chunk->count; ++i) {
            const cExOp op = *chunk->opAt(i);
            if ((op.opcode == opLineMarker || op.opcode == opLineMarkerStep) && !visit(int32_t(uint16_t(op.operand))))
                return;
        }
}

}  // namespace

// ---- breakpoints

bool cProgEditor::toggleBreakpoint() {
    if (plainText_) return false;
    const int32_t line = fold_.visibleToReal(caretRow());
    if (line >= text().lineCount() || !breaks_.toggle(line)) return false;
    // Line instructions match the text's lines only while the undo position is the one last
    // compiled; after other edits the breakpoint is just recorded.
    if (ring_.current == ring_.compiledMark) resolveBreakpoints();
    repaintRow(caretWindowRow_);
    update();
    return true;
}

bool cProgEditor::resolveBreakpoints() {
    if (plainText_) return false;
    cExModule* module = compiled_ ? compiled_->compiledModule : nullptr;
    const int32_t count = breaks_.count();
    if (!module || count == 0) return true;
    // Entries left at -1 are breakpoints for which no function has a line instruction.
    std::vector<int32_t> resolved(size_t(count), -1);
    for (int32_t fi = 0; fi < module->functionCount; ++fi) {
        const cExFunction* f = module->functions[fi];
        if (!hasCompiledOps(f)) continue;
        int32_t b = 0;
        bool first = true;
        forEachLineInstruction(*f, [&](int32_t line) {
            if (first) {
                // Breakpoints before the function's code belong to no line of it.
                while (b < count && breaks_.line(b) < line) ++b;
                first = false;
            }
            while (b < count && breaks_.line(b) <= line) resolved[size_t(b++)] = line;
            return b < count;
        });
    }
    breaks_.setResolved(std::move(resolved));
    return true;
}

void cProgEditor::clearBreakpoints() {
    if (plainText_ || breaks_.count() == 0) return;
    breaks_.clear();
    invalidate(true);
}

// ---- line markers

void cProgEditor::repaintLineRow(int32_t line) {
    if (line < 0) return;
    // The row is relative to the window's top, so it must be worked out after any scrolling.
    repaintRow(fold_.realToVisible(line) - scroller().topRow);
}

// Stores the new line before repainting the old row, so that row is drawn without the marker. The
// old row is also updated before the caret moves, since going to a line can scroll the view and
// change which row it occupies. With force, a marker already on the line is processed again.
bool cProgEditor::setMarker(int32_t& marker, int32_t line, int32_t moveCaret, bool force) {
    if (plainText_ || (line == marker && !force)) return false;
    const int32_t old = marker;
    marker = line;
    repaintLineRow(old);
    update();
    if (line >= 0) {
        if (moveCaret) goToLine(line, 0);
        repaintLineRow(line);
        update();
    }
    return true;
}

void cProgEditor::setExecLine(int32_t line, int32_t moveCaret) {
    if (setMarker(execLine_, line, moveCaret, execEmphasis_ != 0)) execEmphasis_ = 0;
}

void cProgEditor::setFrameLine(int32_t line, int32_t moveCaret) { setMarker(frameLine_, line, moveCaret, false); }

// Every negative line becomes -1, so clearing an already cleared marker does nothing.
void cProgEditor::setErrorLine(int32_t line) { setMarker(errorLine_, std::max(line, -1), 1, false); }

void cProgEditor::showExecLine() {
    if (plainText_ || execLine_ < 0) return;
    execEmphasis_ = 1;
    repaintLineRow(execLine_);
    update();
}

void cProgEditor::paintLine(zDisplay& d, int32_t line, int32_t firstColumn, int32_t columns, zPoint& pos) {
    // The base painter receives pos by reference and may move it, so the line's top is kept first.
    const int32_t y = pos.y;
    cTextEditor::paintLine(d, line, firstColumn, columns, pos);
    if (plainText_) return;
    const int32_t width = clientRect().width();
    auto invert = [&](zColor colour) {
        zBrush brush(colour);
        d.pushBrush(&brush);
        // Inversion combines the brush with what is already there, so a breakpoint and an error on
        // one line both show, as a mix of the two. The rules are drawn afterwards and keep their
        // own colours.
        d.patBlt(0, y, width, lineHeight_, zGdi::patInvert);
        d.popBrush();
    };
    auto rule = [&](int32_t style, zColor colour) {
        zPen pen(style, 1, colour);
        d.pushPen(&pen);
        d.moveTo(0, y);
        d.lineTo(width, y);
        d.popPen();
    };
    if (breaks_.contains(line)) invert(zRgb(128, 0, 128));
    if (line == errorLine_) invert(zRgb(128, 0, 0));
    if (line == execLine_)
        rule(zGdi::psSolid, execEmphasis_ ? zRgb(255, 0, 0) : zRgb(0, 128, 0));
    else if (line == frameLine_)
        rule(zGdi::psDot, zRgb(0, 128, 0));
}

// ---- help, inspection, status

void cProgEditor::wordAction(int32_t line, int32_t column) {
    if (plainText_) return;
    if (keywordAt(line, column))
        keywordHelp(line, column);
    else if (identifierCharAt(line, column))
        inspectWord(line, column);
    else if (column >= 1 && keywordAt(line, column - 1))
        keywordHelp(line, column - 1);
    else
        inspectWord(line, identifierCharAt(line, column - 1) ? column - 1 : column);
}

void cProgEditor::keywordHelp(int32_t line, int32_t column) {
    if (plainText_) return;
    const int32_t len = lineLength(line);
    const char* text = len > 0 ? this->text().lineText(line, 0) : nullptr;
    if (!text) return;
    // Clamping lets a column past the line's end back up onto its last word.
    column = std::clamp(column, 0, len);
    auto alnum = [](uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    while (column > 0 && alnum(uint8_t(text[column - 1]))) --column;
    const int32_t n = matchKeyword(text + column, len - column);
    if (n > 13) return;
    const std::string word(text + column, size_t(n));
    showHelpKeyword(helpPath_, word.c_str());
}

bool cProgEditor::helpAtCaret() {
    if (plainText_ || !keywordAt(caretLine_, caretColumn_)) return false;
    keywordHelp(caretLine_, caretColumn_);
    return true;
}

void cProgEditor::inspectWord(int32_t line, int32_t column) {
    if (plainText_) return;
    std::string name;
    const int32_t len = lineLength(line);
    if (column >= 0 && column < len) {
        const char* text = this->text().lineText(line, 0);
        int32_t start = column;
        while (start > 0 && text[start] != '%' && isIdentifierChar(uint8_t(text[start - 1]))) --start;
        // A word that starts with a digit is a number, and nothing is inspected.
        if (text[start] >= '0' && text[start] <= '9') return;
        // The character at the column belongs to the name only when a name can hold it: a caret
        // just behind a word, on the blank or sign after it, names that word.
        int32_t end = isIdentifierChar(uint8_t(text[column])) ? column + 1 : column;
        while (end < len && text[end] != '%' && isIdentifierChar(uint8_t(text[end]))) ++end;
        name.assign(text + start, size_t(end - start));
        if (name == "%") name.clear();
    }
    cExFunction* f = functionAtLine(line);
    if (!f || !host_) return;
    const char* asked = name.empty() ? nullptr : name.c_str();
    host_->inspectVariable(f, asked);
    if (host_->ensureCompiledForInspect()) {
        // Compiling may have replaced the module's functions, so the function is looked up again
        // rather than reusing f.
        if ((f = functionAtLine(line))) host_->inspectVariable(f, asked);
    }
}

void cProgEditor::inspectAtCaret() { inspectWord(caretLine_, caretColumn_); }

cExFunction* cProgEditor::functionAtLine(int32_t line) {
    cExModule* module = compiled_ ? compiled_->compiledModule : nullptr;
    if (!module || module->functionCount < 1) return nullptr;
    cExFunction* main = module->mainFunction();
    if (line >= text().lineCount()) return main;
    for (int32_t fi = 1; fi < module->functionCount; ++fi) {
        cExFunction* f = module->functions[fi];
        if (!f || !f->ops.first) continue;
        bool before = false, holds = false;
        forEachLineInstruction(*f, [&](int32_t l) {
            if (l >= line) {
                holds = l == line || before;
                return false;
            }
            before = true;
            return true;
        });
        if (holds) return f;
    }
    return main;
}

void cProgEditor::showStatus() {
    // An editor without the focus leaves the shared status bar alone.
    if (!hasFocus_ || !host_) return;
    const int32_t row = std::clamp(caretRow(), 0, visibleRows());
    const int32_t column = std::clamp(caretColumn_, 0, text().lineLengthLimit());
    host_->showLineColumn(row + 1, column + 1);
    host_->setMessageText("Editor");
}
