// The equation service: its caches, its font caches and the seven tape operations, each on a
// writer built for the call.
#include "equation/cEqEditor.h"

#include <algorithm>
#include <new>

#include "docmodel/cDocInfo.h"
#include "equation/cEqDlg.h"
#include "equation/eqModel.h"
#include "platform/font/zFont.h"
#include "platform/heap.h"
#include "shell/eqEditorOptions.h"
#include "shell/sharedLists.h"
#include "util/cTape.h"

namespace {
// Not owned here, and null until setEquationService is called.
cEqEditor* theService = nullptr;
}

cEqEditor* equationService() { return theService; }
void setEquationService(cEqEditor* service) { theService = service; }

// runner_ starts out pointing at the dialog runner that dialog_ owns. ready_ stays false if either
// table block can't be allocated, and the tape operations then do nothing.
cEqEditor::cEqEditor() : dialog_(std::make_unique<cEqDlgRunner>()), runner_(dialog_.get()) {
    screenTables_ = makeTables();
    printerTables_ = makeTables();
    // Key 0 is never a real base pixel size, so an empty record never answers.
    ready_ = screenTables_ && printerTables_;
}

// The block comes from the global heap, so it needs placement new here and the matching tablesFree
// as its deleter; plain delete would be wrong.
cEqEditor::tablesPtr cEqEditor::makeTables() {
    void* block = globalAlloc(sizeof(cEqSizeTables), false);
    return tablesPtr(block ? new (block) cEqSizeTables() : nullptr);
}

void cEqEditor::tablesFree::operator()(cEqSizeTables* t) const {
    t->~cEqSizeTables();
    globalFree(t);
}

cEqEditor::~cEqEditor() {
    for (zFont* f : retired_) delete f;
}

void cEqEditor::retiringMaker::destroy(zFont* font) {
    // A writer of a running operation (the modal dialog's, say) may still have it selected.
    if (owner_.depth_ > 0) owner_.retired_.push_back(font);
    else delete font;
}

// Operations can nest, for instance when something is drawn while the dialog of edit runs. Ending
// the inner one takes the depth from 2 to 1 and frees nothing; only at 0 are the retired fonts
// deleted.
cEqEditor::busy::~busy() {
    if (--e_.depth_ > 0) return;
    for (zFont* f : e_.retired_) delete f;
    e_.retired_.clear();
}

// ---- Size-table caches.

bool cEqEditor::fetchFrom(const tablesPtr& cache, cEqSizeTables& t) {
    // The caller puts the wanted key in t; on a match the whole record is overwritten, otherwise t
    // is left as it was.
    if (!cache || cache->key != t.key) return false;
    t = *cache;
    return true;
}

void cEqEditor::storeInto(tablesPtr& cache, const cEqSizeTables& t) {
    // A cache holds one record, so a different key replaces it. The same key is taken to mean the
    // same tables and isn't copied or counted again.
    if (!cache || cache->key == t.key) return;
    *cache = t;
    ++stores_;
}

bool cEqEditor::fetch(bool printer, uint32_t key, cEqSizeTables& out) {
    // The lookup works on a probe so that out stays unchanged on a miss.
    cEqSizeTables probe;
    probe.key = key;
    if (!(printer ? fetchPrinterSizeTables(probe) : fetchScreenSizeTables(probe))) return false;
    out = probe;
    return true;
}

void cEqEditor::store(bool printer, const cEqSizeTables& tables) {
    if (printer) storePrinterSizeTables(tables);
    else storeScreenSizeTables(tables);
}

// ---- Fonts.

zFont* cEqEditor::screenFont(int32_t face, int32_t size, uint8_t style) { return screenFonts_.font(face, size, style, 0); }

zFont* cEqEditor::printerFont(int32_t face, int32_t size, uint8_t style) { return printerFonts_.font(face, size, style, 0); }

zFont* cEqEditor::font(bool printer, int face, int pixelSize, uint8_t style) {
    return printer ? printerFont(face, pixelSize, style) : screenFont(face, pixelSize, style);
}

// A face number is a position in this list, so numbers obtained before a rebind may stand for
// other faces afterwards. Both font caches share the one list.
void cEqEditor::rebindFonts(const cInstalledFontList& installed) {
    faces_.clear();
    for (int32_t i = 0; i < installed.count(); ++i) faces_.add(cString(installed.name(i).c_str()));
    screenFonts_.attachComboBox(&faces_);
    printerFonts_.attachComboBox(&faces_);
}

int cEqEditor::faceNumber(const char* name) { return name ? faces_.indexOf(name) : -1; }

// The empty string for a number out of range is also what ends the dialog's loop over the faces.
std::string cEqEditor::faceName(int face) { return face >= 0 && face < faces_.count() ? faces_.text(face).str() : std::string(); }

// The record's fields in the order of its line: the two font names, line spacing, maximum
// name length + 1, base size and the two option flags.
bool cEqEditor::newDefaults(cEqNewDefaults& d) {
    // Without a record d keeps the values the caller put in it.
    if (!record_) return false;
    d.standardFontName = record_->firstName;
    d.greekFontName = record_->secondName;
    d.lineSpacing = record_->choiceA;
    d.uprightLength = record_->choiceB;
    d.baseSize = record_->sizeChoice;
    d.flags = record_->flags;
    return true;
}

void cEqEditor::saveDefaults(const cEqNewDefaults& d) {
    if (!record_) return;
    record_->firstName = d.standardFontName;
    record_->secondName = d.greekFontName;
    record_->choiceA = d.lineSpacing;
    record_->choiceB = d.uprightLength;
    record_->sizeChoice = d.baseSize;
    record_->flags = d.flags;
}

// ---- Tape operations.

std::unique_ptr<cEqWriter> cEqEditor::fullWriter(cTape& tape, cDocInfo& doc) {
    // Null when the tables are missing, memory runs out or the writer reports itself invalid;
    // callers have to check.
    if (!isReady()) return nullptr;
    std::unique_ptr<cEqWriter> w(new (std::nothrow) cEqWriter(tape.buffer(), tape.position(), *this, doc));
    if (!w || !w->isValid()) return nullptr;
    return w;
}

void cEqEditor::rewrite(cTape& tape, cEqWriter& w) {
    // Written aside first: a tape that cannot grow keeps the equation it held.
    cTape fresh;
    writeEquationTape(fresh, w);
    if (fresh.good()) tape = std::move(fresh);
}

void cEqEditor::markUsedFonts(cTape& tape, cDocInfo& doc) {
    if (!isReady()) return;
    // Declared before the writer in every operation, so it is destroyed after it: retired fonts
    // are deleted only when this writer can no longer have one selected.
    busy b(*this);
    // Uses the constructor without the service. The tape is only read, not rewritten.
    std::unique_ptr<cEqWriter> w(new (std::nothrow) cEqWriter(tape.buffer(), tape.position(), doc));
    if (w) w->markUsedFonts();
}

void cEqEditor::remapFonts(cTape& tape, cDocInfo& doc, const cFontTable& newTable, const cFontTable& oldTable) {
    if (!isReady()) return;
    busy b(*this);
    std::unique_ptr<cEqWriter> w(new (std::nothrow) cEqWriter(tape.buffer(), tape.position(), doc));
    if (!w) return;
    w->remapFonts(newTable, oldTable);
    rewrite(tape, *w);
}

void cEqEditor::measure(cTape& tape, cDocInfo& doc, cEqMeasures& m) {
    busy b(*this);
    std::unique_ptr<cEqWriter> w = fullWriter(tape, doc);
    if (!w) return;
    const int16_t before = w->baseSize;
    // Limited before the cast, so that a large request can't overflow 16 bits. A request of 0 or
    // less keeps the writer's own document size.
    if (doc.requestedSize > 0) w->docBaseSize = int16_t(std::min<int32_t>(doc.requestedSize, eqLimit::maxBaseSize));
    // An equation stored at 12 that inherits its size becomes 14 in a document asking for 14, and
    // the tape is then rewritten. One that doesn't inherit keeps 12.
    if (w->inheritBaseSize) w->baseSize = w->docBaseSize;
    // The stored equation follows the document it inherits its size from.
    if (w->baseSize != before) rewrite(tape, *w);
    // Measured into a local record so that a failure leaves m as it was.
    cEqMeasures out;
    if (!w->measureForDocument(out.deviceWidth, out.deviceHeight, out.deviceBaseline, out.screenWidth,
                               out.screenHeight, out.screenBaseline, out.baseSize, out.inheritBaseSize))
        return;
    m = out;
}

bool cEqEditor::edit(zWindow* parent, cTape& tape, cDocInfo& doc, cEqMeasures& m) {
    busy b(*this);
    std::unique_ptr<cEqWriter> w = fullWriter(tape, doc);
    if (!w || !runner_) return false;
    // m is input as well as output: its base size, if positive, stands for the document's size
    // during the edit.
    if (m.baseSize > 0) {
        w->docBaseSize = int16_t(std::min<int32_t>(m.baseSize, eqLimit::maxBaseSize));
        if (w->inheritBaseSize) w->baseSize = w->docBaseSize;
    }
    // If the dialog wasn't ended with OK, neither the tape nor m is touched.
    if (!runner_->run(parent, *w)) return false;
    rewrite(tape, *w);
    cEqMeasures out;
    // The result reports that the edit was accepted, so it is true even if measuring fails; m then
    // keeps its old values.
    if (w->measureForDocument(out.deviceWidth, out.deviceHeight, out.deviceBaseline, out.screenWidth,
                              out.screenHeight, out.screenBaseline, out.baseSize, out.inheritBaseSize))
        m = out;
    return true;
}

bool cEqEditor::measureBox(cTape& tape, cDocInfo& doc, int32_t& width, int32_t& height, int32_t& baseline) {
    busy b(*this);
    std::unique_ptr<cEqWriter> w = fullWriter(tape, doc);
    if (!w) return false;
    // The caller's variables are set only once measuring has succeeded.
    int wd = 0, ht = 0, bl = 0;
    if (!w->measureBox(wd, ht, bl)) return false;
    width = wd, height = ht, baseline = bl;
    return true;
}

void cEqEditor::drawCentred(cTape& tape, cDocInfo& doc, int32_t x, int32_t y) {
    busy b(*this);
    // Draws nothing if no valid writer can be built.
    if (std::unique_ptr<cEqWriter> w = fullWriter(tape, doc)) w->drawCentred(x, y);
}

void cEqEditor::drawAt(cTape& tape, cDocInfo& doc, zDisplay& display, int32_t x, int32_t y) {
    busy b(*this);
    if (std::unique_ptr<cEqWriter> w = fullWriter(tape, doc)) w->drawAt(display, x, y);
}
