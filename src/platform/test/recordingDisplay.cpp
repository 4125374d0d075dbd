// The recording display: one line per call, then the base keeps the state (and draws on the
// inner display's pixels when there is one).
#include "platform/test/recordingDisplay.h"

#include <cstdio>
#include <sstream>

#include "platform/win/zWindow.h"

namespace {

// Without an inner display the base gets default caps, so metrics can still be answered.
zDisplayCaps innerCaps(const zDisplay* inner) {
    if (inner) return inner->caps();
    return zDisplayCaps{};
}

// Prints red first although zColor keeps it in the low byte: 0x000000FF becomes "#FF0000".
std::string color(zColor c) {
    char b[16];
    std::snprintf(b, sizeof b, "#%02X%02X%02X", zRed(c), zGreen(c), zBlue(c));
    return b;
}

// Padded to eight digits so that equal values give equal text: 0x42 prints as "0x00000042".
std::string hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%08X", v);
    return b;
}

// Puts a blank before every value, so a caller appends the result straight to the call's name:
// "lineTo" with {4, 2} gives "lineTo 4 2". The 64-bit element type takes both int32_t and uint32_t
// without narrowing, and unsigned values with the high bit set stay positive.
std::string join(std::initializer_list<int64_t> values) {
    std::string s;
    for (int64_t v : values) s += " " + std::to_string(v);
    return s;
}

std::string rect(const zRect& r) { return join({r.left, r.top, r.right, r.bottom}); }

// The count comes first, then the coordinates: (1,2) and (3,4) give " 2 1 2 3 4". A null array
// logs the count alone.
std::string points(const zPoint* p, int32_t n) {
    std::string s = " " + std::to_string(n);
    for (int32_t i = 0; p && i < n; ++i) s += join({p[i].x, p[i].y});
    return s;
}

// Keeps a null region apart from one with no rectangles, since " null" and " empty" are different
// requests to a clip call. Each rectangle goes in brackets, as " [0 0 10 5]"; substr(1) drops the
// blank that join puts in front.
std::string region(const zRegion* r) {
    if (!r) return " null";
    std::string s;
    for (const zRect& x : r->rects()) s += " [" + rect(x).substr(1) + "]";
    return s.empty() ? " empty" : s;
}

}  // namespace

// Takes over the inner display's device pointer, not the display: pens, modes and origins set here
// are kept by this object's own base. The device is not owned, so it must outlive the drawing done
// through this display.
RecordingDisplay::RecordingDisplay(int32_t kind, zDisplay* inner)
    : zDisplay(kind, inner ? inner->device() : nullptr, innerCaps(inner)) {}

RecordingDisplay::~RecordingDisplay() = default;

std::string RecordingDisplay::text() const {
    std::string s;
    for (const std::string& line : log_) s += line + "\n";
    return s;
}

// Replaces any earlier filter. The words are copied into the lambda, which lives on in filter_
// after this call returns. A line without a blank, such as "popPen", is compared whole, because
// find gives npos and substr then takes everything. An empty list of names keeps no line at all.
void RecordingDisplay::keepOnly(const std::string& names) {
    std::vector<std::string> keep;
    std::istringstream in(names);
    for (std::string w; in >> w;) keep.push_back(w);
    filter_ = [keep](const std::string& line) {
        const std::string first = line.substr(0, line.find(' '));
        for (const std::string& k : keep)
            if (k == first) return true;
        return false;
    };
}

// The filter decides only what is logged; the callers run the base method either way, so state and
// pixels do not depend on it.
void RecordingDisplay::add(std::string line) {
    if (!filter_ || filter_(line)) log_.push_back(std::move(line));
}

std::string RecordingDisplay::describe(const zPen* p) {
    if (!p) return "null";
    return "pen " + std::to_string(p->style()) + " " + std::to_string(p->width()) + " " + color(p->color());
}

// Hollow is tested before the kind, so a hollow brush shows no colour. Whatever is neither hollow
// nor hatched is logged as solid with its colour.
std::string RecordingDisplay::describe(const zBrush* b) {
    if (!b) return "null";
    if (b->isHollow()) return "brush hollow";
    if (b->kind() == zGdi::bsHatched) return "brush hatch " + std::to_string(b->hatch()) + " " + color(b->color());
    return "brush solid " + color(b->color());
}

// Name, height and weight are printed for every font, the rest only when set, so a plain font ends
// at its weight. An italic Arial of height -16, weight 400 and escapement 900 gives: font "Arial"
// -16 400 i e900.
std::string RecordingDisplay::describe(const zFont* f) {
    if (!f) return "null";
    std::string s = "font " + quote(f->faceName().data(), int32_t(f->faceName().size())) + " " +
                    std::to_string(f->height()) + " " + std::to_string(f->weight());
    if (f->italic()) s += " i";
    if (f->underline()) s += " u";
    if (f->strikeOut()) s += " s";
    if (f->escapement()) s += " e" + std::to_string(f->escapement());
    return s;
}

// Null text and a count of zero or less both give an empty pair of quotes. The count rules, not a
// terminator, so a zero byte inside the text shows as \x00.
std::string RecordingDisplay::quote(const char* text, int32_t count) {
    std::string s = "\"";
    for (int32_t i = 0; text && i < count; ++i) {
        // Unsigned, because a signed char holding 0xA4 would be widened to a negative int and
        // print as FFFFFFA4, which is also too long for the small buffer.
        const uint8_t c = uint8_t(text[i]);
        if (c == '"' || c == '\\') {
            s += '\\';
            s += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            s += char(c);
        } else {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            s += b;
        }
    }
    return s + "\"";
}

int32_t RecordingDisplay::saveDC() {
    // The base runs first here, unlike in the calls below, because the line shows the level it
    // returns.
    const int32_t level = zDisplay::saveDC();
    add("saveDC " + std::to_string(level));
    return level;
}
bool RecordingDisplay::restoreDC(int32_t level) {
    // Logs the level as it was asked for, before the base acts on it and whether or not the
    // restore succeeds.
    add("restoreDC " + std::to_string(level));
    return zDisplay::restoreDC(level);
}
// In the pen, brush and font calls the object is turned into text at once, so the log still shows
// how it looked even if it is changed or deleted later.
void RecordingDisplay::pushPen(zPen* p) { add("pushPen " + describe(p)); zDisplay::pushPen(p); }
// The pop lines name no object; the one popped is known only from the return value.
zPen* RecordingDisplay::popPen() { add("popPen"); return zDisplay::popPen(); }
zPen* RecordingDisplay::selectPen(zPen* p) { add("selectPen " + describe(p)); return zDisplay::selectPen(p); }
void RecordingDisplay::replacePen(zPen* p) { add("replacePen " + describe(p)); zDisplay::replacePen(p); }
void RecordingDisplay::pushBrush(zBrush* b) { add("pushBrush " + describe(b)); zDisplay::pushBrush(b); }
zBrush* RecordingDisplay::popBrush() { add("popBrush"); return zDisplay::popBrush(); }
zBrush* RecordingDisplay::selectBrush(zBrush* b) { add("selectBrush " + describe(b)); return zDisplay::selectBrush(b); }
void RecordingDisplay::replaceBrush(zBrush* b) { add("replaceBrush " + describe(b)); zDisplay::replaceBrush(b); }
void RecordingDisplay::pushFont(zFont* f) { add("pushFont " + describe(f)); zDisplay::pushFont(f); }
zFont* RecordingDisplay::popFont() { add("popFont"); return zDisplay::popFont(); }
zFont* RecordingDisplay::selectFont(zFont* f) { add("selectFont " + describe(f)); return zDisplay::selectFont(f); }
void RecordingDisplay::replaceFont(zFont* f) { add("replaceFont " + describe(f)); zDisplay::replaceFont(f); }
// The line holds the new value; the base's return value is passed on but not logged. The mode
// setters below do the same.
zColor RecordingDisplay::setTextColor(zColor c) { add("setTextColor " + color(c)); return zDisplay::setTextColor(c); }
zColor RecordingDisplay::setBkColor(zColor c) { add("setBkColor " + color(c)); return zDisplay::setBkColor(c); }
int32_t RecordingDisplay::setBkMode(int32_t m) { add("setBkMode" + join({m})); return zDisplay::setBkMode(m); }
int32_t RecordingDisplay::setROP2(int32_t r) { add("setROP2" + join({r})); return zDisplay::setROP2(r); }
uint32_t RecordingDisplay::setTextAlign(uint32_t a) { add("setTextAlign" + join({a})); return zDisplay::setTextAlign(a); }
int32_t RecordingDisplay::setStretchBltMode(int32_t m) {
    add("setStretchBltMode" + join({m}));
    return zDisplay::setStretchBltMode(m);
}
int32_t RecordingDisplay::setPolyFillMode(int32_t m) {
    add("setPolyFillMode" + join({m}));
    return zDisplay::setPolyFillMode(m);
}
int32_t RecordingDisplay::setMapMode(int32_t m) { add("setMapMode" + join({m})); return zDisplay::setMapMode(m); }
zPoint RecordingDisplay::setWindowOrg(int32_t x, int32_t y) {
    add("setWindowOrg" + join({x, y}));
    return zDisplay::setWindowOrg(x, y);
}
zSize RecordingDisplay::setWindowExt(int32_t cx, int32_t cy) {
    add("setWindowExt" + join({cx, cy}));
    return zDisplay::setWindowExt(cx, cy);
}
zPoint RecordingDisplay::setViewportOrg(int32_t x, int32_t y) {
    add("setViewportOrg" + join({x, y}));
    return zDisplay::setViewportOrg(x, y);
}
zSize RecordingDisplay::setViewportExt(int32_t cx, int32_t cy) {
    add("setViewportExt" + join({cx, cy}));
    return zDisplay::setViewportExt(cx, cy);
}
int32_t RecordingDisplay::selectClipRegion(const zRegion* r) {
    // The helper supplies its own leading blank, so a null region reads "selectClipRegion null".
    add("selectClipRegion" + region(r));
    return zDisplay::selectClipRegion(r);
}
int32_t RecordingDisplay::intersectClipRect(const zRect& r) {
    // Rectangles are logged as the caller gave them, before the base does anything with them, so
    // the text does not depend on the mapping mode or origins in force.
    add("intersectClipRect" + rect(r));
    return zDisplay::intersectClipRect(r);
}
int32_t RecordingDisplay::excludeClipRect(const zRect& r) {
    add("excludeClipRect" + rect(r));
    return zDisplay::excludeClipRect(r);
}
zPoint RecordingDisplay::moveTo(int32_t x, int32_t y) { add("moveTo" + join({x, y})); return zDisplay::moveTo(x, y); }
void RecordingDisplay::lineTo(int32_t x, int32_t y) { add("lineTo" + join({x, y})); zDisplay::lineTo(x, y); }
void RecordingDisplay::polyline(const zPoint* p, int32_t n) { add("polyline" + points(p, n)); zDisplay::polyline(p, n); }
void RecordingDisplay::polygon(const zPoint* p, int32_t n) { add("polygon" + points(p, n)); zDisplay::polygon(p, n); }
void RecordingDisplay::rectangle(const zRect& r) { add("rectangle" + rect(r)); zDisplay::rectangle(r); }
void RecordingDisplay::ellipse(const zRect& r) { add("ellipse" + rect(r)); zDisplay::ellipse(r); }
// Only the rectangle is logged for fillRect and frameRect, not the brush; fillRegion does log its
// brush.
void RecordingDisplay::fillRect(const zRect& r, const zBrush& b) { add("fillRect" + rect(r)); zDisplay::fillRect(r, b); }
void RecordingDisplay::frameRect(const zRect& r, const zBrush& b) { add("frameRect" + rect(r)); zDisplay::frameRect(r, b); }
void RecordingDisplay::invertRect(const zRect& r) { add("invertRect" + rect(r)); zDisplay::invertRect(r); }
void RecordingDisplay::patBlt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) {
    // hex adds no blank of its own, unlike join, so one is put in between.
    add("patBlt" + join({x, y, w, h}) + " " + hex(rop));
    zDisplay::patBlt(x, y, w, h, rop);
}
void RecordingDisplay::fillRegion(const zRegion& r, const zBrush& b) {
    add("fillRegion" + region(&r) + " " + describe(&b));
    zDisplay::fillRegion(r, b);
}
void RecordingDisplay::invertRegion(const zRegion& r) { add("invertRegion" + region(&r)); zDisplay::invertRegion(r); }
zColor RecordingDisplay::setPixel(int32_t x, int32_t y, zColor c) {
    add("setPixel" + join({x, y}) + " " + color(c));
    return zDisplay::setPixel(x, y, c);
}
bool RecordingDisplay::bitBlt(int32_t x, int32_t y, int32_t w, int32_t h, zDisplay& src, int32_t sx, int32_t sy,
                              uint32_t rop) {
    // Destination position and size come first, then the source position. The source display
    // itself leaves no trace in the line.
    add("bitBlt" + join({x, y, w, h, sx, sy}) + " " + hex(rop));
    return zDisplay::bitBlt(x, y, w, h, src, sx, sy, rop);
}
bool RecordingDisplay::stretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, zDisplay& src, int32_t sx,
                                  int32_t sy, int32_t sw, int32_t sh, uint32_t rop) {
    add("stretchBlt" + join({x, y, w, h, sx, sy, sw, sh}) + " " + hex(rop));
    return zDisplay::stretchBlt(x, y, w, h, src, sx, sy, sw, sh, rop);
}
bool RecordingDisplay::textOut(int32_t x, int32_t y, const char* t, int32_t n) {
    add("textOut" + join({x, y}) + " " + quote(t, n));
    return zDisplay::textOut(x, y, t, n);
}
bool RecordingDisplay::extTextOut(int32_t x, int32_t y, uint32_t options, const zRect* r, const char* t, int32_t n,
                                  const int32_t* dx) {
    // A missing rectangle is logged as "-", so the fields after it keep their places.
    std::string line = "extTextOut" + join({x, y, options}) + (r ? rect(*r) : std::string(" -")) + " " + quote(t, n);
    // When given, dx must hold at least n entries, as one is read per byte of text. "AB" at 4, 2
    // with options 0, no rectangle and dx {7, 8} gives: extTextOut 4 2 0 - "AB" 7 8.
    if (dx)
        for (int32_t i = 0; i < n; ++i) line += " " + std::to_string(dx[i]);
    add(line);
    return zDisplay::extTextOut(x, y, options, r, t, n, dx);
}

void RecordingDisplay::recordPaint(zWindow& window) {
    const zRect all = window.clientRect();
    const zRegion region(all);
    // Limits the paint to the client area for the length of the handler, and is taken off
    // afterwards so that later calls on this display are not clipped by it. It is not one of the
    // logged calls, so the log starts with what the handler itself does.
    setSystemClip(&region);
    window.onPaint(*this, all);
    setSystemClip(nullptr);
}
