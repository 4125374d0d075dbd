// The stand-in kind: stored forms with a payload, extents and a drawing.
#include "testKind.h"

#include "docmodel/cDocInfo.h"
#include "objects/cDrawInfo.h"
#include "platform/gdi/zDisplay.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

int32_t cTestObject::live = 0;

// y is the bottom edge: the drawing covers y - height to y. The pen, brush and font are locals
// pushed by address, so each is popped before the function returns.
void cTestObject::draw(int32_t x, int32_t y, int32_t width, int32_t height, int32_t, const cDrawInfo& info, int32_t) {
    zDisplay& d = *info.doc->currentDisplay;
    zBrush fill(0x00C08040);
    zPen pen(zGdi::psSolid, 0, 0x000000FF);
    d.pushPen(&pen);
    d.pushBrush(&fill);
    d.rectangle(zRect{x, y - height, x + width, y});
    d.moveTo(x, y - height);
    d.lineTo(x + width, y);
    d.popBrush();
    d.popPen();
    zFont font("Arial", -12);
    d.pushFont(&font);
    d.setBkMode(1);
    d.textOut(x + 3, y - height + 3, "Ab", 2);
    d.popFont();
}

// printerWidth is also an input: a full-width object keeps the caller's value as its printer
// width. The results are stored in printer_ and screen_ for pixelWidth and pixelHeight, so this
// has to run before them. It needs a document, since the scales are read through doc_.
void cTestObject::computeExtent(int32_t& printerWidth, int32_t& printerAscent, int32_t& printerDescent,
                                int32_t& screenWidth, int32_t& screenDescent) {
    cDocInfo& d = *doc_;
    printer_[0] = isFullWidth() ? printerWidth : objectPixelLength(width(), d.printerHScale);
    printer_[1] = objectPixelLength(height(), d.printerVScale);
    screen_[0] = objectPixelLength(width(), d.hScale);
    screen_[1] = objectPixelLength(height(), d.vScale);
    printerWidth = printer_[0];
    printerAscent = printer_[1];
    printerDescent = 0;
    screenWidth = screen_[0];
    screenDescent = 0;
}

// Gives what computeExtent last stored; a display of another kind than a window gets the printer
// size.
int32_t cTestObject::pixelWidth(const zDisplay& display) {
    return display.kind() == zDisplay::kindWindow ? screen_[0] : printer_[0];
}
int32_t cTestObject::pixelHeight(const zDisplay& display) {
    return display.kind() == zDisplay::kindWindow ? screen_[1] : printer_[1];
}

namespace {
// Serves files and tapes alike: a length byte, then that many characters. They go into a local
// string first, so a record cut short leaves the old payload in place.
template <class S>
void readPayload(S& s, std::string& payload) {
    uint8_t n = 0;
    getU8(s, n);
    std::string p(n, '\0');
    if (n) s.read(p.data(), n);
    if (s.good()) payload = p;
}
template <class S>
void writePayload(S& s, const std::string& payload) {
    putU8(s, uint8_t(payload.size()));
    if (!payload.empty()) s.write(payload.data(), payload.size());
}
}  // namespace

int32_t cTestObject::readFile(cFileStream& s) {
    // A refused base part ends the read at once, so no payload is taken from a record that is not
    // this object's.
    if (!cObject::readFile(s)) return 0;
    readPayload(s, payload_);
    return s.good();
}
int32_t cTestObject::writeFile(cFileStream& s) {
    cObject::writeFile(s);
    writePayload(s, payload_);
    return s.good();
}
void cTestObject::readTape(cTape& t) {
    cObject::readTape(t);
    readPayload(t, payload_);
}
cTape& cTestObject::writeTape(cTape& t) {
    cObject::writeTape(t);
    writePayload(t, payload_);
    return t;
}

// Registers two factories, one given a document and one without.
testKindRegistration::testKindRegistration() {
    registerObjectKind({cTestObject::kindId, [](cDocInfo* doc) -> cObject* { return new cTestObject(doc); },
                        []() -> cObject* { return new cTestObject(); }});
}
// Takes the kind out again, so it is known only while a registration object lives.
testKindRegistration::~testKindRegistration() { unregisterObjectKind(cTestObject::kindId); }
