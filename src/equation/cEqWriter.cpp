// The equation writer's core: construction from a tape, font selection, units, size tables
// and glyph ink on scratch bitmaps, and the measuring and drawing entry points.
#include "equation/cEqWriter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "docmodel/cDocInfo.h"
#include "equation/glyphInk.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zDib.h"
#include "platform/gdi/zDisplay.h"

namespace {
// Holds an equation's text with its groups and turns them into measured boxes and drawn output.
// The entry points follow one path: set the resolution, prepare the displays, build the size
// tables, lay the groups out, then report the size or draw. Fonts are chosen on the measuring
// display and mirrored to the drawing display, with the last choice remembered to skip repeats.
// That memory must be dropped whenever a display changes or its font may have been replaced.
constexpr int dibHeaderBytes = 40 + 2 * 4;  // header and the two colour entries of 1 bpp
const zColor black = zRgb(0, 0, 0), white = zRgb(255, 255, 255);

// Glyphs rendered for the size tables on monochrome scratch bitmaps in the writer's fonts.
class scratchRenderer : public cEqInkRenderer {
public:
    explicit scratchRenderer(cEqWriter& w) : w_(w) {}
    int displayKind() const override { return w_.measureDisplay->kind(); }
    void selectFont(int level, int fontIndex, int percent) override { w_.selectFont(level, fontIndex, percent, 255); }
    void textExtent(uint8_t glyph, int& width, int& height) override {
        width = w_.advance(glyph);
        height = w_.metrics().height;
    }
    int ascent() override { return w_.metrics().ascent; }
    // The bitmap stays in the object after drawing because pixelIsInk reads it later. Ink is white
    // on black, the opposite of measureGlyphTop.
    bool render(uint8_t glyph, int width, int height, std::vector<uint8_t>& packed) override {
        packed.clear();
        bitmap_ = zBitmap();
        if (!bitmap_.create(width, height, 1)) return false;
        {
            zBitmapDisplay d(bitmap_, w_.screenDisplay);
            // Takes over the font that selectFont put on the measuring display, so the image
            // matches the extents measured there.
            zFont* f = w_.measureDisplay->font();
            if (f) d.pushFont(f);
            zBrush back(black);
            d.fillRect({0, 0, width, height}, back);
            d.setTextColor(white);
            d.setBkMode(zGdi::transparent);
            const char c = char(glyph);
            d.textOut(margin_, margin_, &c, 1);
            if (f) d.popFont();
            d.release();
        }
        std::vector<uint8_t> dib;
        // The bytes after the header and colour entries are the rows. If the conversion fails,
        // packed stays empty and the result is still true, which sends eqMeasureGlyphInk to
        // pixelIsInk.
        if (writeDib(bitmap_, 1, true, dib) && dib.size() > size_t(dibHeaderBytes))
            packed.assign(dib.begin() + dibHeaderBytes, dib.end());
        return true;
    }
    // Stores the value that render draws with, so it has to be called after the font is selected
    // and before render. A font 40 pixels high gives 20 on each side.
    int margin() override { return margin_ = w_.metrics().height / 2; }
    bool pixelIsInk(int x, int y) override {
        return !bitmap_.isEmpty() && x >= 0 && y >= 0 && x < bitmap_.width() && y < bitmap_.height() &&
               bitmap_.pixel(x, y) == (white & 0xFFFFFF);
    }

private:
    cEqWriter& w_;
    zBitmap bitmap_;
    int margin_ = 0;
};
}  // namespace

cEqWriter::cEqWriter(const uint8_t* tape, uint32_t size, cEqServices& services, cDocInfo& doc)
    : services(&services), doc(&doc) {
    screenDisplay = services.screenDisplay();
    // Defaults go in first so that values read from the tape replace them.
    applyDefaults();
    bool ok;
    if (tape && size > 0) {
        cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(tape), size);
        // The reader also covers the text with the two ink caches.
        ok = readEquationTape(in, *this);
        docBaseSize = baseSize;
        caret = 0;
    } else {
        ok = cEqModel::makeEmpty(*this);
        caret = 3;
    }
    // The structural check comes before any walk over the text.
    if (ok && eqModelIsValid(*this)) haveGroups = groups.rebuild(*this, caret);
    recording = 1;
}

// Reads the model only: there are no services and no groups are built. Functions that go through
// services, such as selectFont with a display set, must not be used on such a writer.
cEqWriter::cEqWriter(const uint8_t* tape, uint32_t size, cDocInfo& doc) : services(nullptr), doc(&doc) {
    if (tape && size > 0) {
        cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(tape), size);
        readEquationTape(in, *this);
    }
}

void cEqWriter::applyDefaults() {
    cEqNewDefaults d;
    if (!services->newDefaults(d)) return;
    // A named face binds to the document entry of that installed face, added when missing.
    auto fontOf = [&](const std::string& name, int16_t fallback) -> int16_t {
        if (name.empty()) return fallback;
        const int face = services->faceNumber(name.c_str());
        if (face < 0) return fallback;
        int index = doc->fonts.findByFontNumber(int16_t(face));
        if (index < 0) index = doc->fonts.findOrAdd(cString(name.c_str()), int16_t(face));
        return index < 0 ? fallback : int16_t(index);
    };
    standardFont = fontOf(d.standardFontName, 0);
    greekFont = fontOf(d.greekFontName, 2);
    // A negative setting means none was given and takes the fallback. The upper clamp comes before
    // the narrowing cast, so 40000 becomes 32767 instead of wrapping to a negative number.
    lineSpacing = int16_t(d.lineSpacing < 0 ? 20 : std::min(d.lineSpacing, int32_t(INT16_MAX)));
    uprightLength = int8_t(d.uprightLength < 0 ? 5 : std::min(d.uprightLength, int32_t(INT8_MAX)));
    baseSize = docBaseSize = int16_t(d.baseSize < 1 ? 12 : std::min(d.baseSize, int32_t(eqLimit::maxBaseSize)));
    if (d.flags >= 0) {
        // Bit 0 is automatic spacing and bit 1 the inherited base size, so 2 turns on only the
        // latter. Negative flags leave both options as they were.
        optionFlags = uint8_t(d.flags & 3);
        autoSpacing = optionFlags & 1;
        inheritBaseSize = (optionFlags >> 1) & 1;
    }
}

cEqWriter::~cEqWriter() = default;

// The entry points test this before using groups.root. chars and kinds run in parallel by
// position, hence the equal sizes.
bool cEqWriter::isValid() const { return haveGroups && groups.ok && groups.root && chars.size() == kinds.size(); }

// ---- Fonts.

uint8_t cEqWriter::styleByte(uint8_t bits) {
    // Starts with all bits set and clears one bit of each of three pairs. With bits 2, the values
    // 16, 8 and 1 are cleared, leaving 230.
    uint8_t s = 255;
    s &= uint8_t(~((bits & 4) ? 32 : 16));
    s &= uint8_t(~((bits & 2) ? 8 : 4));
    s &= uint8_t(~((bits & 8) ? 2 : 1));
    return s;
}

void cEqWriter::selectFont(int level, int fontIndex, int sizePercent, uint8_t style) {
    if (!measureDisplay) return;
    const int px = toPixels(level, sizePercent);
    // The comparison uses the table index and the pixel size, so two percentages that round to the
    // same pixels share one selection.
    if (fontIndex == curFace && px == curSize && style == curStyle) return;
    const int face = doc->fonts.at(fontIndex).fontNumber;
    if (face < 0) return;
    zFont* f = services->font(measureDisplay->kind() == zDisplay::kindPrinter, face, px, style);
    // Without a usable font the display keeps its old one, and the remembered choice stays
    // unchanged to match it.
    if (!f) return;
    measureDisplay->selectFont(f);
    if (drawDisplay && drawDisplay != measureDisplay) drawDisplay->selectFont(f);
    curFace = int16_t(fontIndex), curSize = int16_t(px), curStyle = style;
}

// A negative font means the character's kind decides: entry 2 for operators and symbols, the Greek
// font for Greek, the standard font otherwise. The answer is whether the style has its italic bit.
bool cEqWriter::selectCharFont(int level, const cEqCharRecord& r) {
    int font = r.font;
    if (font < 0)
        font = r.kind == eqKind::op || r.kind == eqKind::symbol ? 2 : r.kind == eqKind::greek ? greekFont : standardFont;
    selectFont(level, font, r.size, styleByte(r.style));
    lastItalic = (r.style & 2) ? 1 : 0;
    return lastItalic != 0;
}

const zTextMetrics& cEqWriter::metrics() const {
    // One object per thread is shared by all calls, so the returned reference changes with the
    // next call. Copy what must outlast it.
    static thread_local zTextMetrics tm;
    tm = zTextMetrics();
    if (measureDisplay) measureDisplay->getTextMetrics(tm);
    return tm;
}

int cEqWriter::advance(uint8_t glyph) const {
    const char c = char(glyph);
    return measureDisplay ? measureDisplay->getTextExtent(&c, 1).width : 0;
}

int cEqWriter::extent(const uint8_t* text, int count) const {
    return measureDisplay ? measureDisplay->getTextExtent(reinterpret_cast<const char*>(text), count).width : 0;
}

bool cEqWriter::isUprightWord(const cEqWord& w) const {
    return eqIsUprightWord(reinterpret_cast<const char*>(chars.data() + w.start), w.length, uprightLength);
}

void cEqWriter::markUsedFonts() {
    auto mark = [&](int index) {
        if (cFontItem* it = doc->fonts.item(index)) it->used = 1;
    };
    mark(standardFont);
    mark(greekFont);
    for (int p = 0; p < length(); ++p)
        if (fontRun.valueAt(p) >= 0) mark(fontRun.valueAt(p));
}

// An index is rewritten only where the new table has another face at that place. If entry 4 was
// face 9 and is now face 3, the character moves to the new table's entry for face 9.
void cEqWriter::remapFonts(const cFontTable& newTable, const cFontTable& oldTable) {
    for (int p = 0; p < length(); ++p) {
        const int16_t v = fontRun.valueAt(p);
        if (v < 0) continue;
        const int16_t face = oldTable.at(v).fontNumber;
        if (newTable.at(v).fontNumber != face) fontRun.setRange(p, int16_t(newTable.findByFontNumber(face)), 1);
    }
}

int cEqWriter::standardFontFace() const { return doc->fonts.at(standardFont).fontNumber; }
int cEqWriter::greekFontFace() const { return doc->fonts.at(greekFont).fontNumber; }

int cEqWriter::rowCount() const {
    const int unit = rowUnit();
    // Counts the rows touched from the top: bottom 50 with unit 20 gives 50 / 20 + 1 = 3. Without
    // groups or a positive unit the answer is 1.
    return groups.root && unit > 0 ? groups.root->bottom / unit + 1 : 1;
}

int cEqWriter::columnCount() const {
    const int unit = columnUnit();
    return groups.root && unit > 0 ? groups.root->right / unit + 1 : 1;
}

// ---- Size tables and glyph ink.

bool cEqWriter::buildSizeTables() {
    remeasure = 1;
    if (!measureDisplay) return false;
    measureDisplay->lock();
    // The display may hold a font other than the remembered one, and selectFont would then wrongly
    // skip the selection.
    forgetFont();
    scratchRenderer r(*this);
    const bool rendered = eqBuildSizeTables(sizeTables, uint32_t(basePixels(100)), zoom, r, services->sizeTableCache());
    measureDisplay->unlock();
    return rendered;
}

void cEqWriter::measureGlyphInk(uint8_t glyph, int width, int height, cEqRect& out, int divisor) {
    scratchRenderer r(*this);
    eqMeasureGlyphInk(r, glyph, width, height, divisor, out);
}

void cEqWriter::measureGlyphTop(uint8_t glyph, int& top, int& centre) {
    const zTextMetrics& tm = metrics();
    const int w = advance(glyph), h = tm.height, leading = tm.internalLeading;
    zBitmap bm;
    // The image is half again as wide as the advance, 30 for 20, leaving room for ink beyond it.
    // When no image can be made, the answer is top 0 and the middle of the advance.
    if (w <= 0 || !eqInkImageFits(w + w / 2, h) || !screenDisplay || !bm.create(w + w / 2, h, 32)) {
        top = 0, centre = w / 2;
        return;
    }
    {
        zBitmapDisplay d(bm, screenDisplay);
        zBrush back(white);
        d.fillRect({0, 0, bm.width(), bm.height()}, back);
        zFont* f = measureDisplay->font();
        if (f) d.pushFont(f);
        d.setTextColor(black);
        d.setBkMode(zGdi::transparent);
        const char c = char(glyph);
        d.textOut(0, 0, &c, 1);
        if (f) d.popFont();
        d.release();
    }
    eqGlyphTopAndCentre(w, h, leading, [&](int x, int y) {
        return x >= 0 && y >= 0 && x < bm.width() && y < bm.height() && (bm.pixel(x, y) & 0xFF) == 0;
    }, top, centre);
}

// ---- Entry points.

void cEqWriter::setResolution(const zDisplay& d) {
    // Device caps are dots per inch, and 25.4 mm make an inch: 96 dots give about 3.78 pixels per
    // mm. A display reporting nothing positive counts as 96.
    pixelsPerMmX = d.getDeviceCaps(zGdi::logPixelsX) / 25.4;
    pixelsPerMmY = d.getDeviceCaps(zGdi::logPixelsY) / 25.4;
    if (pixelsPerMmX <= 0) pixelsPerMmX = 96 / 25.4;
    if (pixelsPerMmY <= 0) pixelsPerMmY = 96 / 25.4;
}

// Needs the resolution set beforehand, as the origin is 0.05 mm in whole pixels: 0 at 96 dots per
// inch, 1 at 600. It overwrites any origin or zoom set earlier.
void cEqWriter::prepare(zDisplay& measure, zDisplay& drawOn) {
    measureDisplay = &measure;
    drawDisplay = &drawOn;
    originX = int(std::floor(0.05 * pixelsPerMmX));
    originY = int(std::floor(0.05 * pixelsPerMmY));
    zoom = 1;
    forgetFont();
}

bool cEqWriter::measureOn(zDisplay& display, int& width, int& height, int& baseline) {
    width = height = baseline = 0;
    if (!isValid()) return false;
    // The caller sets the resolution of the device measured for; the display's own otherwise.
    if (pixelsPerMmY <= 0) setResolution(display);
    prepare(display, display);
    // selectFont replaces the display's font without saving it; this push gives popFont the
    // caller's font to return to.
    display.pushFont(zFont::stockDeviceDefault());
    display.lock();
    buildSizeTables();
    layout();
    display.unlock();
    display.popFont();
    width = groups.root->right + originX;
    height = groups.root->bottom + originY;
    baseline = groups.root->baseline;
    return true;
}

bool cEqWriter::drawAt(zDisplay& display, int x, int y) {
    if (!isValid()) return false;
    // Without a dialog, draw leaves out the frame around the current box and showsSpaces answers
    // false.
    dialog = nullptr;
    // A printer's own resolution; on any other display the document's device scale.
    if (display.kind() == zDisplay::kindPrinter)
        setResolution(display);
    else
        setDocumentResolution();
    prepare(display, display);
    // Added after prepare, which would otherwise overwrite the position.
    originX += x, originY += y;
    display.pushFont(zFont::stockDeviceDefault());
    display.lock();
    const int32_t mode = display.setBkMode(zGdi::transparent);
    buildSizeTables();
    layout();
    draw();
    display.setBkMode(mode);
    display.unlock();
    display.popFont();
    return true;
}

void cEqWriter::setDocumentResolution() {
    // Both scales must be positive; if one is missing, neither is used, so the two axes can't come
    // from different sources.
    if (doc->vScale <= 0 || doc->hScale <= 0) {
        pixelsPerMmX = pixelsPerMmY = 96 / 25.4;
        return;
    }
    pixelsPerMmX = doc->hScale;
    pixelsPerMmY = doc->vScale;
}

// Measures twice, for the screen at the document's scale and then for the output device at its
// own. The groups are left as laid out for the device.
bool cEqWriter::measureForDocument(int& deviceWidth, int& deviceHeight, int& deviceBaseline, int& screenWidth,
                                   int& screenHeight, int& screenBaseline, int& baseSizeOut, int& inheritOut) {
    deviceWidth = deviceHeight = deviceBaseline = screenWidth = screenHeight = screenBaseline = 0;
    baseSizeOut = docBaseSize, inheritOut = inheritBaseSize;
    if (!isValid() || !screenDisplay) return false;
    setDocumentResolution();
    if (!measureOn(*screenDisplay, screenWidth, screenHeight, screenBaseline)) return false;
    // The output device: the printer while one is ready, else where the document measures.
    zDisplay* device = doc->printerDisplay ? doc->printerDisplay : doc->measuringDisplay();
    if (!device) device = screenDisplay;
    // measureOn keeps a resolution that is already set, so without this line the device would be
    // measured at the document's scale.
    setResolution(*device);
    return measureOn(*device, deviceWidth, deviceHeight, deviceBaseline);
}

// On success both displays stay locked with a font pushed, and the caller must unlock and pop them
// as measureBox and drawCentred do. On failure nothing has been locked or pushed.
bool cEqWriter::measureWith(zDisplay& measure, zDisplay& drawOn, int x, int y) {
    if (!isValid()) return false;
    setDocumentResolution();
    prepare(measure, drawOn);
    originX = x, originY = y;
    measure.pushFont(zFont::stockDeviceDefault());
    // One display in both roles gets a single push, and the callers' pops make the same
    // distinction.
    if (&drawOn != &measure) drawOn.pushFont(zFont::stockDeviceDefault());
    measure.lock(), drawOn.lock();
    buildSizeTables();
    layout();
    return true;
}

bool cEqWriter::measureBox(int& width, int& height, int& baseline) {
    width = height = baseline = 0;
    zDisplay* drawOn = doc->currentDisplay ? doc->currentDisplay : screenDisplay;
    if (!screenDisplay || !drawOn || !measureWith(*screenDisplay, *drawOn, 0, 0)) return false;
    width = groups.root->right - groups.root->left;
    height = groups.root->bottom - groups.root->top;
    baseline = groups.root->baseline;
    drawOn->unlock(), screenDisplay->unlock();
    if (drawOn != screenDisplay) drawOn->popFont();
    screenDisplay->popFont();
    return true;
}

bool cEqWriter::drawCentred(int x, int y) {
    zDisplay* drawOn = doc->currentDisplay ? doc->currentDisplay : screenDisplay;
    if (!screenDisplay || !drawOn || !measureWith(*screenDisplay, *drawOn, x, y)) return false;
    dialog = nullptr;
    cEqGroup* root = groups.root;
    const zRect extent = drawOn->clipBox();
    // Centres the laid-out root in the clip box: a clip from 0 to 200 and a root from 10 to 70
    // give (200 - 60) / 2 - 10 = 60.
    const int dx = extent.left + (extent.right - extent.left - (root->right - root->left)) / 2 - root->left;
    const int dy = extent.top + (extent.bottom - extent.top - (root->bottom - root->top)) / 2 - root->top;
    root->translate(dx, dy);
    const int32_t mode = drawOn->setBkMode(zGdi::transparent);
    draw();
    drawOn->setBkMode(mode);
    drawOn->unlock(), screenDisplay->unlock();
    if (drawOn != screenDisplay) drawOn->popFont();
    screenDisplay->popFont();
    return true;
}

// Measuring and drawing share the one display. A null display leaves the previous resolution in
// place.
void cEqWriter::attachDialog(cEqDialogState* state, zDisplay* display) {
    dialog = state;
    measureDisplay = drawDisplay = display;
    if (display) setResolution(*display);
}

void cEqWriter::layout() {
    if (!isValid() || !measureDisplay) return;
    // The walk over the groups uses the caret as its reading position, so the user's place is put
    // back afterwards.
    const int kept = caret;
    measureDisplay->lock();
    forgetFont();
    groups.layout(*this, originX, originY);
    measureDisplay->unlock();
    caret = kept;
    remeasure = 0;
}

void cEqWriter::draw() {
    if (!isValid() || !drawDisplay) return;
    // Each paint brings a display of its own, which holds none of the fonts selected before.
    forgetFont();
    const int kept = caret;
    groups.draw(*this);
    caret = kept;
    // A selection that starts at 0 and isn't empty hides the frame: 0 to 5 hides it, 3 to 5 does
    // not.
    if (onScreen() && dialog && groups.current && !(selStart == 0 && selEnd != selStart)) {
        cEqGroup* c = groups.current;
        zPen grey(zGdi::psSolid, 1, zRgb(192, 192, 192));
        drawDisplay->pushPen(&grey);
        drawDisplay->pushBrush(zBrush::stockHollow());
        drawDisplay->rectangle({c->left - 2, c->top - 1, c->right + 2, c->bottom + 1});
        drawDisplay->popBrush();
        drawDisplay->popPen();
    }
}

// ---- Drawing helpers.

bool cEqWriter::onScreen() const { return drawDisplay && drawDisplay->kind() == zDisplay::kindWindow; }

bool cEqWriter::showsSpaces() const { return dialog && dialog->showSpaces() && onScreen(); }

void cEqWriter::line(int x0, int y0, int x1, int y1, int width) {
    // Strokes take the text colour so that they match the glyphs beside them.
    zPen pen(zGdi::psSolid, width, drawDisplay->textColor());
    drawDisplay->pushPen(&pen);
    drawDisplay->moveTo(x0, y0);
    drawDisplay->lineTo(x1, y1);
    drawDisplay->popPen();
}

void cEqWriter::fill(int left, int top, int right, int bottom) {
    zBrush b(drawDisplay->textColor());
    drawDisplay->fillRect({left, top, right, bottom}, b);
}

void cEqWriter::glyphAt(int x, int y, uint8_t glyph) {
    const char c = char(glyph);
    drawDisplay->textOut(x, y, &c, 1);
}
