// The status bar: stored field texts, the status line built from them, the program fields.
#include "shell/cStatusBar.h"

#include <cstdio>
#include <cstring>

#include "platform/core/zApp.h"
#include "platform/font/zFont.h"

namespace {
// Keeps field texts in buffers of fixed capacity and copies them to a status line that can be
// destroyed and rebuilt at any time. setFieldText writes to both places, and createLine defines
// the fields again and then refills the new line from the buffers. The program bar adds a memory
// of what it last showed, so repeated calls with equal values return early. Whatever empties a
// field must also make that memory stale, or the next equal value would not appear.
constexpr int32_t colorBtnFace = 15, colorBtnText = 18;

zColor sysColor(int32_t index, zColor fallback) {
    const zApp* app = zApp::instance();
    return app ? app->sysColor(index) : fallback;
}
}  // namespace

// ---- the generic bar ----

cStatusBar::cStatusBar(zMDIAppFrame* parent, int32_t fieldCount)
    : zMDIMarginFrame(parent, bottom, 0), fieldCount_(fieldCount < 0 ? 0 : fieldCount),
      texts_(size_t(fieldCount_)), capacities_(size_t(fieldCount_), 0) {
    setBackground(sysColor(colorBtnFace, zRgb(192, 192, 192)));
    clearAll();
}

cStatusBar::~cStatusBar() {
    // A derived bar has ended its menu help already; only the line goes here.
    line_.reset();
}

const char* cStatusBar::storedText(int32_t index) const {
    return index >= 0 && index < fieldCount_ ? texts_[size_t(index)].get() : nullptr;
}

int32_t cStatusBar::capacity(int32_t index) const {
    return index >= 0 && index < fieldCount_ ? capacities_[size_t(index)] : 0;
}

// One extra byte holds the terminator. Growing a buffer discards its text and starts it empty.
void cStatusBar::defineBuffer(int32_t index, int32_t capacity) {
    if (index < 0 || index >= fieldCount_) return;
    auto& text = texts_[size_t(index)];
    // A buffer that is big enough keeps its text: rebuilding the line loses nothing.
    if (text && capacities_[size_t(index)] >= capacity) return;
    capacities_[size_t(index)] = capacity;
    text = std::make_unique<char[]>(size_t(capacity) + 1);
    text[0] = 0;
    text[size_t(capacity)] = 0;
}

// The template's length becomes the stored capacity: "Overwrite" gives 9 characters. A text that
// must survive a rebuild of the line whole can be no longer than its template.
void cStatusBar::addTextField(int32_t index, const char* templateText, int32_t alignment) {
    const std::string t = templateText ? templateText : "";
    if (line_) line_->addFixedItem(index, t, alignment);
    defineBuffer(index, int32_t(t.size()));
}

void cStatusBar::addFillField(int32_t index, int32_t capacity) {
    if (line_) line_->addFillItem(index, zStatusLineEZ::alignLeft);
    defineBuffer(index, capacity < 0 ? 0 : capacity);
}

void cStatusBar::setFieldText(int32_t index, const char* text) {
    if (index < 0 || index >= fieldCount_) return;
    if (!text) {
        if (line_) line_->eraseItem(index);
        return;
    }
    if (char* buffer = texts_[size_t(index)].get()) {
        // The copy is cut at the capacity, and strnlen reads no further than that, so the
        // terminator fits in the extra byte.
        const size_t n = strnlen(text, size_t(capacities_[size_t(index)]));
        std::memcpy(buffer, text, n);
        buffer[n] = 0;
    }
    if (line_) line_->setItemText(index, text);
}

void cStatusBar::showAllTexts() {
    if (!line_) return;
    for (int32_t i = 0; i < fieldCount_; ++i)
        if (texts_[size_t(i)]) line_->setItemText(i, texts_[size_t(i)].get());
}

// The buffers stay allocated with their capacities; just their texts become empty. Undefined
// fields have no buffer and are skipped.
void cStatusBar::clearAll() {
    for (int32_t i = 0; i < fieldCount_; ++i) {
        if (texts_[size_t(i)]) texts_[size_t(i)][0] = 0;
        if (line_) line_->eraseItem(i);
    }
}

// The order matters: the band gets its height first, the line must exist before createFields can
// add items to it, and the stored texts can go in once the items are there. A hidden bar is built
// the same way and then collapsed to height 0, so showBar has just to resize it.
void cStatusBar::createLine() {
    if (line_) return;
    lineCreated_ = 0;
    setSize(0, fitContent);
    line_ = std::make_unique<cStatusLine>(this);
    line_->show(swShowNA);
    createFields();
    showAllTexts();
    if (!visible_) setSize(0, 0);
    lineCreated_ = 1;
}

// Menu help ends while the line still exists, since the program bar's override has nothing to
// reset afterwards. visible_ is left alone, so a later createLine comes back shown or hidden as
// before.
void cStatusBar::destroyLine() {
    endMenuHelp();
    line_.reset();
    if (visible_) setSize(0, 0);
    lineCreated_ = 0;
}

// Without a line the band is left at its present size, but the wish is still recorded for the next
// createLine.
void cStatusBar::hideBar() {
    if (line_ && visible_) setSize(0, 0);
    visible_ = 0;
}

void cStatusBar::showBar() {
    if (line_ && !visible_) setSize(0, fitContent);
    if (line_) line_->show(swShowNA);
    visible_ = 1;
}

void cStatusBar::colorsChanged() {
    if (!line_) return;
    const zColor face = sysColor(colorBtnFace, zRgb(192, 192, 192));
    line_->setBackground(face);
    line_->setColors(face, sysColor(colorBtnText, 0));
}

// ---- the program status bar ----

cProgStatusBar::cProgStatusBar(zMDIAppFrame* parent) : cStatusBar(parent, 5) {
    // No line exists yet, so this call just creates the buffers. It must come before
    // setInsertMode, whose text would otherwise have nowhere to be stored.
    createFields();
    setInsertMode(1);
    attachInsertModeView(this);
}

// The line is taken down here because in the base destructor the virtual endMenuHelp would no
// longer reach this class's override.
cProgStatusBar::~cProgStatusBar() {
    attachInsertModeView(nullptr);
    if (statusLine()) destroyLine();
}

// Runs once from the constructor and again for each new line. The second time the buffers are
// already large enough and keep their texts, while the items, hint field, font and margins are set
// on the new line.
void cProgStatusBar::createFields() {
    addTextField(3, "Initializing", zStatusLineEZ::alignCentre);
    addTextField(2, "Modified", zStatusLineEZ::alignCentre);
    addTextField(1, "Overwrite", zStatusLineEZ::alignCentre);
    addTextField(0, "Page: 000:000", zStatusLineEZ::alignLeft);
    addFillField(4, 80);
    if (cStatusLine* line = statusLine()) {
        line->setHintItem(4);
        line->setFont(new zFont("Helv", -11));
        line->setMargins(-1, -1);
    }
}

void cProgStatusBar::endMenuHelp() {
    if (cStatusLine* line = statusLine()) line->setHintItem(-1);
}

// The remembered values go back to -1 so that the next position is written again. insertMode_
// needs no reset, because setInsertMode also checks whether its stored text is empty.
void cProgStatusBar::clearAll() {
    shownLine_ = shownColumn_ = shownPage_ = shownPageCount_ = -1;
    modified_ = 0;
    runState_ = runNone;
    cStatusBar::clearAll();
}

void cProgStatusBar::showLineColumn(int32_t line, int32_t column) {
    if (positionIsLine_ && line == shownLine_ && column == shownColumn_) return;
    char text[32];
    std::snprintf(text, sizeof text, "%8d:%d", line, column);
    setFieldText(0, text);
    positionIsLine_ = 1;
    shownLine_ = line;
    shownColumn_ = column;
    shownPage_ = shownPageCount_ = -1;
}

void cProgStatusBar::showPageOfPages(int32_t page, int32_t count) {
    if (!positionIsLine_ && page == shownPage_ && count == shownPageCount_) return;
    char text[40];
    std::snprintf(text, sizeof text, "Page: %d/%d", page, count);
    setFieldText(0, text);
    positionIsLine_ = 0;
    shownPage_ = page;
    shownPageCount_ = count;
    shownLine_ = shownColumn_ = -1;
}

// Forgetting the numbers matters as much as blanking the text: otherwise the same position, shown
// again, would be taken as already visible.
void cProgStatusBar::clearPosition() {
    shownLine_ = shownColumn_ = shownPage_ = shownPageCount_ = -1;
    setFieldText(0, "");
}

void cProgStatusBar::setInsertMode(int32_t on) {
    const char* shown = storedText(1);
    // An equal mode is skipped only while its text is still stored. After clearInsertField the
    // text is empty, so the same mode is written again.
    if (insertMode_ == (on ? 1 : 0) && shown && shown[0]) return;
    insertMode_ = on ? 1 : 0;
    setFieldText(1, on ? "Insert" : "Overwrite");
}

void cProgStatusBar::clearInsertField() { setFieldText(1, ""); }

void cProgStatusBar::setModifiedFlag(int32_t on) {
    // Nonzero values are reduced to 1 first, so 1 followed by 5 counts as no change.
    on = on ? 1 : 0;
    if (on == modified_) return;
    modified_ = on;
    setFieldText(2, on ? "Modified" : "");
}

void cProgStatusBar::clearModifiedFlag() { setModifiedFlag(0); }

// The state alone decides whether anything is written; a different text for the current state is
// ignored.
void cProgStatusBar::showRunState(uint8_t state, const char* text) {
    if (runState_ == state) return;
    runState_ = state;
    setFieldText(3, text);
}

void cProgStatusBar::showInitializing() { showRunState(runInitializing, "Initializing"); }
void cProgStatusBar::showCompiling() { showRunState(runCompiling, "Compiling"); }
void cProgStatusBar::showRunning() { showRunState(runRunning, "Running"); }
void cProgStatusBar::clearRunState() { showRunState(runNone, ""); }

void cProgStatusBar::showPause(int32_t transient) {
    // The transient text leaves runState_ as it was, so the final call still counts as a change:
    // from running (3), "Pausing" appears, then state 4 replaces it with "Pause".
    if (transient) setFieldText(3, "Pausing");
    else showRunState(runPaused, "Pause");
}

void cProgStatusBar::showStopping(int32_t transient) {
    if (transient) setFieldText(3, "Stopping");
    else showRunState(runNone, "");
}
