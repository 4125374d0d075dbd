// The message pane: starting messages in their groups with their links, appending to the one
// started last, clearing, removing a module's messages, the selection that follows the caret
// and marks the source line, its events and its XOR band.
#include "program/cMsgEditor.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "compiler/cProc.h"
#include "editor/cEditor.h"
#include "platform/core/zEvents.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/win/zCursor.h"
#include "progfile/cModule.h"
#include "shell/cStatusBar.h"
#include "shell/editorOptions.h"
#include "util/paneLines.h"

// Keeps a pane of messages in three runs of lines: errors up to errorCount_, warnings up to
// warningEnd_ and notices up to total_. start() opens a line at the end of its group together with
// an entry in list_, and the append methods extend that line at currentLine_ and column_. Caret
// moves reach showStatus, which leaves the row for an idle call of selectLine; that moves the band
// and, if the pane has the focus, marks the source line in programEditor_. Enter or a double click
// passes the focus to that editor.
cMsgEditor::cMsgEditor(zWindow* programWindow, zSizer* sizer, cEditorOptions* options, int32_t lines)
    : cTextEditor(programWindow, sizer, lines, lineLengthLimit, options ? options->normalFont() : nullptr,
                  options ? options->normalFont() : nullptr) {
    cTextEditor::setEditable(0);
    dragSelectEnabled_ = 0;
    marginCursorEnabled_ = 0;
    setCaretEnabled(0);
    setCursor(cursorArrow);
}

cMsgEditor::~cMsgEditor() {
    // Takes the idle entry out first, as it is tied to this object and must not call it after
    // destruction.
    setSelectionIdle(false);
    list_.clear();
}

// ---- starting messages

cString cMsgEditor::nameOf(const cSourceModule* source) const {
    // A source without a parent module is the program itself and gets an empty name.
    return source && source->hasParentModule() ? source->moduleName() : cString();
}

cString cMsgEditor::nameOf(cModule* module) const {
    return module && modules_ ? nameOf(modules_->sourceOf(module)) : cString();
}

cModule* cMsgEditor::moduleOf(const cSourceModule* source) const {
    return source && modules_ ? modules_->moduleOf(source) : nullptr;
}

bool cMsgEditor::start(group g, const cString& text, int32_t sourceLine, int32_t column, int32_t helpId,
                       cModule* module) {
    const int32_t at = g == group::error ? errorCount_ : g == group::warning ? warningEnd_ : total_;
    // The counters and entries advance only with a line, so entry i stays with line i and the
    // groups stay apart when the pane is full.
    currentLine_ = -1;
    column_ = 0;
    // If this fails, no line is current, so later appends do nothing instead of lengthening an
    // older message.
    if (!insertLine(at, text.data(), int32_t(text.length()))) return false;
    if (!list_.insert(at, sourceLine, column, helpId, module)) {
        // Takes the line out again; without an entry it would shift the links of the lines after
        // it.
        cTextEditor::deleteLine(at);
        return false;
    }
    if (g == group::error) ++errorCount_;
    // A new error pushes the warnings down by one, so their end moves for errors as well.
    if (g != group::notice) ++warningEnd_;
    ++total_;
    currentLine_ = at;
    column_ = int32_t(text.length());
    syncScrollRange();
    invalidate(false);
    return true;
}

// sourceLine and column go into the entry for marking the source; shownLine is just passed to the
// prefix.
void cMsgEditor::addError(int32_t sourceLine, int32_t shownLine, int32_t column, int16_t helpId,
                          const cSourceModule* module) {
    start(group::error, paneLinePrefix(cPaneLine::error, nameOf(module), shownLine), sourceLine, column, helpId,
          moduleOf(module));
}

void cMsgEditor::addWarning(int32_t sourceLine, int32_t shownLine, int32_t column, int16_t helpId,
                            const cSourceModule* module) {
    start(group::warning, paneLinePrefix(cPaneLine::warning, nameOf(module), shownLine), sourceLine, column, helpId,
          moduleOf(module));
}

void cMsgEditor::addNotice(int32_t sourceLine, int32_t shownLine, int32_t column, int16_t helpId,
                           const cSourceModule* module) {
    start(group::notice, paneLinePrefix(cPaneLine::notice, nameOf(module), shownLine), sourceLine, column, helpId,
          moduleOf(module));
}

void cMsgEditor::addLinkError(int32_t line, int32_t helpId, const cString& text, cModule* module) {
    cString s = paneLinePrefix(cPaneLine::linkError, nameOf(module), 0);
    s.append(text);
    // Kept as the compiler's messages keep theirs (the program itself as no module), so that a
    // link error with a line marks and leads to it as they do.
    start(group::error, s, line, 0, helpId, module && modules_ ? moduleOf(modules_->sourceOf(module)) : module);
}

void cMsgEditor::addExecutionError(int32_t sourceLine, int32_t shownLine, int32_t column, int32_t helpId,
                                   const char* message, cModule* module, const char* detail) {
    cString s = paneLinePrefix(cPaneLine::executionError, nameOf(module), shownLine);
    s.append(message);
    start(group::error, s, sourceLine, column, helpId, module);
    if (detail) append(" (", 2).appendText(detail).appendChar(')');
}

// Returns the pane so that the caller can go on appending, or null if no line could be started.
cMsgEditor* cMsgEditor::addMessage(int32_t sourceLine, int32_t shownLine, int32_t column, int32_t helpId,
                                   const char* text, cModule* module) {
    if (!start(group::notice, paneLinePrefix(cPaneLine::message, nameOf(module), shownLine), sourceLine, column,
               helpId, module))
        return nullptr;
    appendText(text);
    return this;
}

// ---- appending

cMsgEditor& cMsgEditor::append(const char* text, int32_t n) {
    if (currentLine_ < 0 || n <= 0) return *this;
    if (this->text().insertChars(currentLine_, column_, text, n)) {
        // Moves on just when the text went in, so the next append follows what is really there.
        column_ += n;
        repaintLine(currentLine_);
    }
    return *this;
}

cMessageSink& cMsgEditor::appendText(const char* text) { return text ? append(text, int32_t(std::strlen(text))) : *this; }

cMessageSink& cMsgEditor::appendChar(char c) { return append(&c, 1); }

cMessageSink& cMsgEditor::appendLong(int32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%" PRId32, value);
    return appendText(buf);
}

cMsgEditor& cMsgEditor::appendDouble(double value) {
    // Holds the longest "%f" result: the largest double has 309 digits before the point, which
    // with sign, point and six decimals makes 317 characters.
    char buf[400];
    const int n = std::snprintf(buf, sizeof buf, "%f", value);
    return append(buf, n < 0 ? 0 : std::min(n, int(sizeof buf) - 1));
}

// ---- clearing and removing

void cMsgEditor::clearMessages() {
    // Reset before the text goes, so a showStatus call during clearText returns at its first test.
    errorCount_ = warningEnd_ = total_ = column_ = 0;
    currentLine_ = selectedLine_ = -1;
    list_.clear();
    clearText();
}

void cMsgEditor::removeModuleMessages(cModule* module) {
    if (total_ == 0) return;
    // Runs backwards so that a deletion does not shift lines still to be checked, while list_
    // keeps its old positions until the loop ends. With counters 2, 3 and 6, removing entry 2
    // gives 2, 2 and 5, and then entry 1 gives 1, 1 and 4. A null module matches the messages kept
    // with no module.
    for (int32_t i = std::min(total_, list_.count()) - 1; i >= 0; --i) {
        if (list_.at(i).module != module) continue;
        cTextEditor::deleteLine(i);
        if (i < errorCount_) {
            --errorCount_;
            --warningEnd_;
        } else if (i < warningEnd_) {
            --warningEnd_;
        }
        --total_;
    }
    list_.removeModule(module);
    // The message started last may be gone or have moved: no line is current any more.
    currentLine_ = -1;
    column_ = 0;
    syncScrollRange();
    invalidate(true);
}

// ---- the selected message

const cErrorEntry* cMsgEditor::selectedEntry() {
    // With nothing selected, the message started last becomes the selected one.
    if (selectedLine_ < 0) selectedLine_ = currentLine_;
    if (selectedLine_ < 0 || selectedLine_ >= list_.count()) return nullptr;
    return &list_.at(selectedLine_);
}

cModule* cMsgEditor::currentModule() {
    const cErrorEntry* e = selectedEntry();
    return e ? e->module : nullptr;
}

int32_t cMsgEditor::currentSourceLine() {
    const cErrorEntry* e = selectedEntry();
    return e ? e->sourceLine : -1;
}

int32_t cMsgEditor::currentColumn() {
    const cErrorEntry* e = selectedEntry();
    return e ? e->column : -1;
}

int32_t cMsgEditor::currentHelpId() {
    const cErrorEntry* e = selectedEntry();
    return e ? e->helpId : -1;
}

// ---- selecting

cModule* cMsgEditor::shownModule() const {
    // As the messages name it: the program itself is no module.
    const cProc* code = programEditor_ ? programEditor_->compiledCode() : nullptr;
    return code ? moduleOf(code->owner) : nullptr;
}

void cMsgEditor::markSourceLine() {
    if (!programEditor_ || selectedLine_ < 0 || selectedLine_ >= list_.count()) return;
    const cErrorEntry& e = list_.at(selectedLine_);
    // The line number belongs to the message's own module, so it is marked just when that module
    // is shown. Null on both sides stands for the program itself.
    if (e.module == shownModule() && e.sourceLine >= 0) programEditor_->setErrorLine(e.sourceLine);
}

void cMsgEditor::repaintLine(int32_t line) {
    const int32_t row = line - scroller().topRow;
    if (row >= 0) repaintRow(row);
}

// selectedLine_ changes before the repaints because paintLine compares with it: the old line loses
// its band and the new one gains it. A negative line just removes the band.
void cMsgEditor::selectLine(int32_t line, bool goToSource) {
    const int32_t old = selectedLine_;
    selectedLine_ = line;
    if (old >= 0) repaintLine(old);
    if (line < 0) return;
    repaintLine(line);
    if (!paneHasFocus() || !goToSource) return;
    if (window_) window_->onPaneFocused(this);
    markSourceLine();
    // Asks for the focus again, so that it ends up here whatever the calls above did with it.
    if (!isDestroyed()) setFocus();
    update();
}

void cMsgEditor::selectNext() {
    if (currentLine_ < 0 && total_ == 0) return;
    if (selectedLine_ >= text().lineCount() - 1) return;
    const int32_t line = selectedLine_ < 0 ? 0 : selectedLine_ + 1;
    setCaret(line, 0);
    // With the focus, the caret move selects the line by way of showStatus and the idle entry.
    // Without it the line is selected here, and selectLine returns before marking the source.
    if (!paneHasFocus()) selectLine(line, true);
}

void cMsgEditor::selectPrevious() {
    if ((currentLine_ < 0 && total_ == 0) || selectedLine_ <= 0) return;
    const int32_t line = selectedLine_ - 1;
    setCaret(line, 0);
    if (!paneHasFocus()) selectLine(line, true);
}

void cMsgEditor::selectCurrentMessage() {
    if (currentLine_ < 0 || currentLine_ == selectedLine_) return;
    setCaret(currentLine_, 0);
    selectLine(currentLine_, true);
}

void cMsgEditor::selectFirstMessage(bool goToSource) {
    if (currentLine_ < 0 || selectedLine_ == 0) return;
    setCaret(0, 0);
    selectLine(0, goToSource);
}

void cMsgEditor::showStatus() {
    if (currentLine_ < 0 && total_ == 0) return;
    int32_t row = caretRow();
    if (row >= text().lineCount()) {
        // The caret after the last message stands on the last one; that move calls here again.
        if (text().lineCount() > 0) setCaret(text().lineCount() - 1, 0);
        return;
    }
    if (row == selectedLine_) return;
    pendingLine_ = row;
    setSelectionIdle(true);
}

void cMsgEditor::setSelectionIdle(bool on) { setIdleEntry<&cMsgEditor::onSelectionIdle>(this, idleArmed_, on); }

int32_t cMsgEditor::onSelectionIdle() {
    // Disarmed first, so that a caret move during selectLine can arm it anew.
    setSelectionIdle(false);
    selectLine(pendingLine_, true);
    return 0;
}

// ---- events

void cMsgEditor::paneActivated() {
    if (!hasFocus() && !isDestroyed()) setFocus();
    if (window_) window_->onPaneFocused(this);
}

int32_t cMsgEditor::onActivate(bool active) {
    if (active) paneActivated();
    return cTextEditor::onActivate(active);
}

int32_t cMsgEditor::onMDIActivate(bool activated, zWindow* other) {
    if (activated) paneActivated();
    return cTextEditor::onMDIActivate(activated, other);
}

int32_t cMsgEditor::onFocus(bool gained) {
    if (gained) {
        if (window_) window_->onPaneFocused(this);
        // Sets the mark again, since leaveForProgramEditor replaces it with -1.
        markSourceLine();
        if (cProgStatusBar* bar = cEditor::shell().statusBar) {
            bar->clearPosition();
            bar->clearModifiedFlag();
            bar->setMessageText("Message");
        }
    }
    return cTextEditor::onFocus(gained);
}

void cMsgEditor::leaveForProgramEditor() {
    if (!programEditor_) return;
    programEditor_->setErrorLine(-1);
    if (!programEditor_->isDestroyed()) programEditor_->setFocus();
}

int32_t cMsgEditor::onMouseDown(const zMouseEvt& e) {
    if (!hasFocus() && !isDestroyed()) setFocus();
    endFocusClick();
    const int32_t r = cTextEditor::onMouseDown(e);
    if (e.isDoubleClick()) leaveForProgramEditor();
    return r;
}

int32_t cMsgEditor::onChar(const zKeyEvt& e) {
    // Characters other than a plain Enter return 0 and are not passed to cTextEditor.
    if ((e.ch & 0xFF) == '\r' && !e.alt() && !e.ctrl() && !e.shift()) {
        leaveForProgramEditor();
        return 1;
    }
    return 0;
}

int32_t cMsgEditor::onKeyDown(const zKeyEvt& e) {
    // Left and Right scroll sideways and leave the caret; the comma makes the result 1, a handled
    // key.
    if (e.vk == vk::left) return scroller().columnLeft(), 1;
    if (e.vk == vk::right) return scroller().columnRight(), 1;
    return cTextEditor::onKeyDown(e);
}

void cMsgEditor::paintLine(zDisplay& d, int32_t line, int32_t firstColumn, int32_t columns, zPoint& pos) {
    // Saved first, as pos is passed by reference and the base class may advance it.
    const int32_t y = pos.y;
    cTextEditor::paintLine(d, line, firstColumn, columns, pos);
    if (line != selectedLine_) return;
    zBrush brush(zRgb(128, 0, 0));
    d.pushBrush(&brush);
    // Inverts over the finished text: white (255, 255, 255) becomes (127, 255, 255) and black
    // becomes (128, 0, 0).
    d.patBlt(0, y, clientRect().width(), lineHeight_, zGdi::patInvert);
    d.popBrush();
}
