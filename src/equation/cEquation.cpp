// The equation object: set-up, the metrics cache and extents, editing with whole-tape undo
// records, the font operations and the stored forms.
#include "equation/cEquation.h"

#include <cmath>
#include <cstring>
#include <new>

#include "docmodel/cDocInfo.h"
#include "equation/cEqEditor.h"
#include "objects/objectFactory.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zDisplay.h"
#include "platform/byteOrder.h"
#include "util/cFileStream.h"

namespace {
// Keeps one formula as a tape of bytes and answers for its size, editing and storage, leaving
// measuring, editing and font work to the equation service. Measured pixel sizes are cached with
// the printer, scales and base size they were taken under. computeExtent compares these keys, has
// the service measure again when one differs, and updateExtent turns the measures into millimetres
// and layout pixels. An edit or a load drops the cached bitmap, and a load also marks the base
// size stale. The file and tape forms share writeBody and readBody.
cObject* makeForDocument(cDocInfo* doc) { return new cEquation(doc); }
cObject* makePrototype() { return new cEquation(nullptr); }

// The display the document's lines are broken for: the printer while one is ready.
zDisplay* outputDisplay(const cDocInfo& doc) {
    if (doc.printerDisplay) return doc.printerDisplay;
    if (zDisplay* d = doc.measuringDisplay()) return d;
    return doc.screenDisplay;
}

zDisplay* drawingDisplay(const cDocInfo& doc) { return doc.currentDisplay ? doc.currentDisplay : doc.screenDisplay; }

zTextMetrics metricsOf(const zDisplay* d) {
    zTextMetrics tm;
    if (d) d->getTextMetrics(tm);
    return tm;
}

// ceil(mm × 0.9999 × scale), 0 for a length that is not positive.
int32_t pixelsOf(double mm, double scale) { return mm > 0 ? objectPixelLength(mm, scale) : 0; }

// A numbered equation in a document's RTF: its picture followed by its number.
int32_t writeNumberedRtf(cObject& object, cTape& out, int32_t number) {
    return static_cast<cEquation&>(object).writeRtfPicture(out, number);
}
}  // namespace

bool registerEquationKind() {
    return registerObjectKind({objectTypeEquation, makeForDocument, makePrototype, writeNumberedRtf});
}

cObject* newInsertedEquation(cDocInfo* doc, int32_t kind, int32_t pointSize) {
    auto* e = new cEquation(doc);
    if (e) e->init(uint8_t(kind ? equationKindEquation : equationKindExpression), pointSize);
    return e;
}

cEquation::cEquation(cDocInfo* doc) : doc_(doc) {}

cEquation::~cEquation() = default;

void cEquation::init(uint8_t kind, int32_t size) {
    kind_ = kind ? equationKindEquation : equationKindExpression;
    // An equation fills its line, so computeExtent gets its width from the caller; an expression
    // has a width of its own, taken from its measures.
    setFlag(kind_ ? objectFullWidth : objectWidthFixed, 1);
    setFlag(objectHeightFixed, 1);
    inheritBaseSize = 1, baseSize = size;
    printerWidth = printerHeight = screenWidth = screenHeight = printerBaseline = screenBaseline = 0;
    measuredPrinterWidth = measuredPrinterHeight = measuredScreenWidth = measuredScreenHeight = 0;
    // Cleared keys differ from a document's non-zero scales, so the first computeExtent measures
    // even if the base size already agrees.
    keyPrinterName.clear();
    keyPpiX = keyPpiY = 0, keyScaleX = keyScaleY = 0;
    bitmapWidth = bitmapHeight = 0;
}

// ---- Extents.

int32_t cEquation::pixelWidth(const zDisplay& d) { return d.kind() == zDisplay::kindWindow ? screenWidth : printerWidth; }

int32_t cEquation::pixelHeight(const zDisplay& d) {
    return d.kind() == zDisplay::kindWindow ? screenHeight : printerHeight;
}

// An equation stands wholly above the baseline: its ascent is its full height, in step with the
// descent of 0 from computeExtent. An expression of height 30 with baseline 22 has 8 pixels below.
int32_t cEquation::pixelAscent(const zDisplay& d) {
    if (kind_) return pixelHeight(d);
    return d.kind() == zDisplay::kindWindow ? screenBaseline : printerBaseline;
}

// Uses doc_ unchecked, so the caller must have tested it. Without a printer the keys are an empty
// name and resolution 0, so gaining or losing a printer counts as a change.
bool cEquation::keysCurrent() const {
    const zDisplay* p = doc_->printerDisplay;
    const std::string name = p ? p->caps().deviceName : std::string();
    return keyPrinterName == name && keyPpiX == (p ? p->caps().dpiX : 0) && keyPpiY == (p ? p->caps().dpiY : 0) &&
           keyScaleX == doc_->hScale && keyScaleY == doc_->vScale &&
           (inheritBaseSize == 0 || baseSize == doc_->requestedSize);
}

// Belongs after takeMeasures: the keys tell under which conditions the stored measures hold. The
// base size is not taken here because it arrives with the measures.
void cEquation::takeKeys() {
    const zDisplay* p = doc_->printerDisplay;
    keyPrinterName = p ? p->caps().deviceName : std::string();
    keyPpiX = int16_t(p ? p->caps().dpiX : 0), keyPpiY = int16_t(p ? p->caps().dpiY : 0);
    keyScaleX = doc_->hScale, keyScaleY = doc_->vScale;
}

cEqMeasures cEquation::measures() const {
    cEqMeasures m;
    m.deviceWidth = measuredPrinterWidth, m.deviceHeight = measuredPrinterHeight;
    m.deviceBaseline = printerBaseline, m.screenWidth = measuredScreenWidth;
    m.screenHeight = measuredScreenHeight, m.screenBaseline = screenBaseline;
    m.baseSize = baseSize, m.inheritBaseSize = inheritBaseSize;
    return m;
}

void cEquation::takeMeasures(const cEqMeasures& m) {
    measuredPrinterWidth = m.deviceWidth, measuredPrinterHeight = m.deviceHeight;
    printerBaseline = m.deviceBaseline, measuredScreenWidth = m.screenWidth;
    measuredScreenHeight = m.screenHeight, screenBaseline = m.screenBaseline;
    baseSize = m.baseSize, inheritBaseSize = m.inheritBaseSize;
}

// pWidth goes both ways: for an equation the caller passes in the line width, which is kept as
// printerWidth; for an expression the measured width comes out. Without a document the arguments
// stay untouched.
void cEquation::computeExtent(int32_t& pWidth, int32_t& pAscent, int32_t& pDescent, int32_t& sWidth,
                              int32_t& sDescent) {
    if (!doc_) return;
    if (!keysCurrent()) {
        if (cEqEditor* service = equationService()) {
            cEqMeasures m = measures();
            service->measure(tape_, *doc_, m);
            takeMeasures(m);
            if (!kind_) updateExtent();
            takeKeys();
        }
    }
    baseSize = doc_->requestedSize;
    if (!kind_) {
        pWidth = printerWidth, pAscent = printerBaseline, pDescent = printerHeight - printerBaseline;
        sWidth = screenWidth, sDescent = screenHeight - screenBaseline;
        return;
    }
    // Runs even when the keys match, because the number's line takes its height from the display's
    // font, which keysCurrent does not compare.
    updateExtent();
    printerWidth = pWidth;
    screenWidth = width() > 0 ? pixelsOf(width(), doc_->hScale) : 0;
    pAscent = printerHeight, pDescent = 0, sWidth = screenWidth, sDescent = 0;
}

void cEquation::updateExtent() {
    const double sx = doc_->hScale, sy = doc_->vScale;
    const zDisplay* printer = outputDisplay(*doc_);
    if (!kind_) {
        setWidth(measuredScreenWidth > 0 && sx > 0 ? measuredScreenWidth / sx : 0);
        setHeight(measuredScreenHeight > 0 && sy > 0 ? doc_->ceilToDevice(measuredScreenHeight / sy) : 0);
        printerWidth = measuredPrinterWidth;
        // The baseline stays as measured, so the internal leading added here ends up in the
        // descent that computeExtent reports.
        printerHeight = measuredPrinterHeight + metricsOf(printer).internalLeading;
        screenWidth = measuredScreenWidth, screenHeight = measuredScreenHeight;
        return;
    }
    // One line of the current font below the formula, and 2 mm, hold the number. The height
    // in millimetres comes from the printer's measures where there are any: measured in screen
    // pixels it would depend on the view's scale (the whole-page view's coarse pixels round it
    // up), and the stored height would change with the view it was last measured in.
    const double py = doc_->printerVScale > 0 ? doc_->printerVScale : (printer ? printer->caps().dpiY / 25.4 : sy);
    const zTextMetrics printerFont = metricsOf(printer);
    const int32_t p = measuredPrinterHeight + printerFont.height + printerFont.externalLeading;
    // Device pixels over pixels per millimetre, rounded up, plus the 2 mm. With p = 240 and py =
    // 24 the first part is 10 mm and q about 12; without usable values q is 2.
    const double q = (p <= 0 || py <= 0 ? 0 : doc_->ceilToDevice(p / py)) + 2.0;
    // The factor in pixelsOf keeps a whole result from spilling into one more pixel: 12 mm at 10
    // pixels per millimetre is 119.988, which rounds up to 120.
    printerHeight = pixelsOf(q, py);
    if (printer && p > 0 && py > 0) {
        setHeight(q);
    } else {
        const zTextMetrics screenFont = metricsOf(drawingDisplay(*doc_));
        const int32_t s = measuredScreenHeight + screenFont.height + screenFont.externalLeading;
        setHeight((s <= 0 || sy <= 0 ? 0 : doc_->ceilToDevice(s / sy)) + 2.0);
    }
    screenHeight = pixelsOf(height(), sy);
}

void cEquation::typeName(cString& name) { name.append(kind_ ? "Equation" : "Expression"); }

// ---- Editing.

int32_t cEquation::edit(zWindow* window, cTape& oldState, cTape& newState, cExModule*, int32_t) {
    cEqEditor* service = equationService();
    if (!doc_ || !service) return 0;
    // Copied first because the service changes tape_ itself. After a refused edit oldState is
    // filled and newState is not, so the caller must look at the result before using them.
    oldState.write(tape_.buffer(), tape_.position());
    cEqMeasures m = measures();
    if (!service->edit(window, tape_, *doc_, m)) return 0;
    takeMeasures(m);
    newState.write(tape_.buffer(), tape_.position());
    // The order matters: updateExtent works from the measures just taken, and takeKeys then
    // records their conditions so that the next layout can skip measuring while nothing changes.
    updateExtent();
    takeKeys();
    setCachedBitmap(nullptr);
    return 1;
}

bool cEquation::setBytes(const uint8_t* bytes, uint32_t n) {
    // Built beside tape_, so a failed write leaves the formula in place; n = 0 stores an empty
    // tape.
    cTape fresh;
    if (n) fresh.write(bytes, n);
    if (!fresh.good()) return false;
    tape_ = std::move(fresh);
    return true;
}

// Takes the bare tape bytes, as edit writes them to its two states, without kind or count. A null
// buffer passes just with size 0, which empties the formula. Even refused bytes make the measures
// stale.
int32_t cEquation::loadFromBuffer(const uint8_t* buffer, uint32_t size, cExModule*) {
    const bool ok = (buffer || size == 0) && setBytes(buffer, size);
    setStale();
    setCachedBitmap(nullptr);
    return ok;
}

void cEquation::markUsedFontsAndColors() {
    if (cEqEditor* service = equationService(); service && doc_) service->markUsedFonts(tape_, *doc_);
}

void cEquation::remapFonts(const cFontTable& fromTable, const cFontTable& toTable) {
    // The base's order: the table being left, then the one coming in; the service takes the
    // new one first.
    if (cEqEditor* service = equationService(); service && doc_) service->remapFonts(tape_, *doc_, toTable, fromTable);
}

// ---- Stored forms: the base part, the kind, n and the n bytes of the tape.

template <class S>
void cEquation::writeBody(S& s) {
    putU8(s, kind_);
    // The position, not the allocated size, is the tape's length. readBody and tapeSize depend on
    // this layout.
    putI32(s, int32_t(tape_.position()));
    if (tape_.position()) s.write(tape_.buffer(), tape_.position());
}

// bytesLeft is counted before the kind byte and the four-byte count are read, so 5 come off: with
// 25 left, n may be at most 20. Every false return leaves the stream failed and tape_ with its old
// bytes.
template <class S>
bool cEquation::readBody(S& s, int64_t bytesLeft) {
    uint8_t kind = 0;
    int32_t n = 0;
    getU8(s, kind);
    getI32(s, n);
    setStale();
    if (!s.good()) return false;
    kind_ = kind ? equationKindEquation : equationKindExpression;
    // A count the stored bytes cannot hold is refused before anything is allocated.
    if (n < 0 || int64_t(n) > bytesLeft - 5) {
        s.setFailed();
        return false;
    }
    cTape block{uint32_t(n)};
    if (n && !block.good()) {
        s.setFailed();
        return false;
    }
    if (n) s.read(block.buffer(), uint32_t(n));
    if (!s.good()) return false;
    if (!setBytes(block.buffer(), uint32_t(n))) {
        s.setFailed();
        return false;
    }
    setCachedBitmap(nullptr);
    return true;
}

int32_t cEquation::readFile(cFileStream& s) {
    setStale();
    if (!cObject::readFile(s)) return 0;
    // remaining() is asked after the base part has been read, as readBody needs the bytes left
    // from the kind onwards.
    return readBody(s, s.remaining()) && s.good();
}

int32_t cEquation::writeFile(cFileStream& s) {
    cObject::writeFile(s);
    writeBody(s);
    return s.good();
}

int32_t cEquation::writeFileWithData(cFileStream& s) { return writeFile(s); }

void cEquation::readTape(cTape& t) {
    cObject::readTape(t);
    // The result can be dropped: a failure shows in the tape's own state.
    readBody(t, t.remaining());
}

cTape& cEquation::writeTape(cTape& t) {
    cObject::writeTape(t);
    writeBody(t);
    return t;
}

// Must agree with writeTape. A formula of 30 bytes adds 1 + 4 + 30 = 35 to the base part.
uint32_t cEquation::tapeSize() { return objectBaseTapeSize + 1 + 4 + tape_.position(); }

// Number 0 gives the picture alone; writeNumberedRtf, registered with the kind, passes a real
// number.
int32_t cEquation::writeRtf(cTape& out) { return writeRtfPicture(out, 0); }
