/*
 * Turns drawing calls into metafile records and then, for nearly every call, passes them on to the
 * base display, which keeps the state that later calls read back. A drawing call first compares
 * the display's pen, brush, font and attributes with what the records have already set, and writes
 * just the differences. Saved levels of that knowledge mirror the saveDC records, so a restore
 * also rolls back what counts as known. Two flags decide whether a call is recorded: one drops
 * calls nested inside another recorded call, the other ends recording for good once close has run.
 */
#include "platform/wmf/zMetafileDisplay.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/zDisplayDevice.h"
#include "platform/wmf/wmfRecords.h"

namespace {

// What the metafile has selected and set at one level of saved states. Values start unknown,
// so the first drawing call writes every attribute it depends on.
struct mfState {
    // A slot of -1 means nothing is selected yet. The struct is copied whole on saveDC, so each
    // saved level keeps its own slots and keys.
    int32_t pen = -1, brush = -1, font = -1;
    std::string penKey, brushKey, fontKey;
    // Held in 64 bits so that -1 stays distinct from any 32-bit value a display attribute can
    // take.
    int64_t textColor = -1, bkColor = -1, bkMode = -1, rop2 = -1, align = -1, polyFill = -1, stretch = -1;
};

// Identifies a pen by its content rather than its address, so equal pens share one metafile object
// and a new pen at a reused address is not mistaken for the old one. Style 0, width 1, colour 255
// gives "pen 0 1 255". The leading word keeps the key apart from brush and font keys, which share
// one table.
std::string penKey(const zPen* p) {
    if (!p) return "pen null";
    return "pen " + std::to_string(p->style()) + " " + std::to_string(p->width()) + " " + std::to_string(p->color());
}

std::string brushKey(const zBrush* b) {
    if (!b) return "brush null";
    return "brush " + std::to_string(b->kind()) + " " + std::to_string(b->hatch()) + " " + std::to_string(b->color());
}

// The metafile's font fields are 16 bits wide, so sizes, angles and weight are narrowed here. The
// key is later built from this narrowed form, so fonts that give the same record share one object.
wmfLogFont logFontOf(const zFont& f) {
    wmfLogFont lf;
    lf.height = int16_t(f.height());
    lf.width = int16_t(f.width());
    lf.escapement = int16_t(f.escapement());
    lf.orientation = int16_t(f.orientation());
    lf.weight = int16_t(f.weight());
    lf.italic = f.italic();
    lf.underline = f.underline();
    lf.strikeOut = f.strikeOut();
    lf.charSet = f.charSet();
    lf.outPrecision = f.outPrecision();
    lf.clipPrecision = f.clipPrecision();
    lf.quality = f.quality();
    lf.pitchAndFamily = f.pitchAndFamily();
    // Readers elsewhere look for the Windows name the caller asked for.
    std::strncpy(lf.face, f.faceName().c_str(), sizeof lf.face - 1);
    // 2 is the Windows symbol character set; without it a reader could map the bytes to a text
    // font instead of the symbol glyphs.
    if (f.faceName() == "Symbol") lf.charSet = 2;
    return lf;
}

std::string fontKey(const wmfLogFont& lf) {
    return "font " + std::to_string(lf.height) + " " + std::to_string(lf.width) + " " + std::to_string(lf.escapement) +
           " " + std::to_string(lf.orientation) + " " + std::to_string(lf.weight) + " " + std::to_string(lf.italic) +
           std::to_string(lf.underline) + std::to_string(lf.strikeOut) + " " + std::to_string(lf.charSet) + " " +
           std::to_string(lf.outPrecision) + std::to_string(lf.clipPrecision) + std::to_string(lf.quality) + " " +
           std::to_string(lf.pitchAndFamily) + " " + lf.face;
}

// With no reference the default caps stay as they are; either way only the device name is
// replaced, so the resolution reported is the one that measures.
zDisplayCaps capsOf(const zDisplay* reference) {
    zDisplayCaps caps;
    if (reference) caps = reference->caps();
    caps.deviceName = "Metafile";
    return caps;
}

// Marks the outermost drawing call of the display.
struct outerCall {
    bool& busy;
    bool outer;
    // The first guard on the stack finds busy false and becomes the outer one. A guard made while
    // it lives finds busy true, so its call is not recorded.
    explicit outerCall(bool& b) : busy(b), outer(!b) { busy = true; }
    ~outerCall() {
        // Only the outer guard clears the flag, on every return path. If a nested one did, the
        // rest of the outer call would be open to recording its own inner calls.
        if (outer) busy = false;
    }
};

}  // namespace

// Holds the writer together with what is known of the player's state at this point in the records.
// A slot number here is the one the writer returned when it made the object, and live is indexed
// by it.
struct zMetafileDisplay::Recorder {
    wmfWriter w;
    mfState now;
    std::vector<mfState> saved;
    // Live objects by slot: the key they were made from.
    std::vector<std::string> live;
    // Set once by close and not reset; later calls still reach the base display but leave no
    // records.
    bool closed = false;
    bool busy = false;  // inside a recorded call: calls the base makes on itself are not recorded again

    // Saved levels count too: a restore record makes the player select their objects again, so an
    // object must outlive each level that names it.
    bool referenced(int32_t slot) const {
        if (now.pen == slot || now.brush == slot || now.font == slot) return true;
        for (const mfState& s : saved)
            if (s.pen == slot || s.brush == slot || s.font == slot) return true;
        return false;
    }

    // Deletes an object no state refers to any more.
    void release(int32_t slot) {
        if (slot < 0 || referenced(slot)) return;
        w.deleteObject(slot);
        // An empty key marks the slot as free. Keys made here start with a word, so find cannot
        // match a cleared slot.
        if (size_t(slot) < live.size()) live[size_t(slot)].clear();
    }

    // A linear search over the live objects; -1 when no object was made from this key.
    int32_t find(const std::string& key) const {
        for (size_t i = 0; i < live.size(); ++i)
            if (live[i] == key) return int32_t(i);
        return -1;
    }

    void remember(int32_t slot, const std::string& key) {
        if (slot < 0) return;
        if (live.size() <= size_t(slot)) live.resize(size_t(slot) + 1);
        live[size_t(slot)] = key;
    }

    // Makes the object of a key current in one of the three selection slots.
    template <class Make>
    void use(int32_t& current, std::string& currentKey, const std::string& key, Make make) {
        // The slot is checked as well as the key, so a state with nothing selected always goes on
        // to select an object.
        if (currentKey == key && current >= 0) return;
        int32_t slot = find(key);
        if (slot < 0) {
            slot = make();
            // The current key is left alone too, so the next drawing call tries again to make the
            // object.
            if (slot < 0) return;  // no slot: drawing goes on with what is selected
            remember(slot, key);
        }
        w.selectObject(slot);
        const int32_t old = current;
        current = slot;
        currentKey = key;
        // Released only after the new object is selected, so the delete record does not hit an
        // object still in use. When the new slot is the old one there is nothing to give up.
        if (old != slot) release(old);
    }

    // No pen is recorded as a null-style pen, so that shapes get no outline; leaving the record
    // out would let the previously selected pen draw.
    void usePen(const zPen* p) {
        use(now.pen, now.penKey, penKey(p), [&] {
            return p ? w.createPen(uint16_t(p->style()), p->width(), p->color()) : w.createPen(wmf::psNull, 0, 0);
        });
    }

    void useBrush(const zBrush* b) {
        use(now.brush, now.brushKey, brushKey(b), [&] {
            // A missing brush and a hollow one both become a null brush, which leaves interiors
            // unpainted.
            if (!b || b->isHollow()) return w.createBrush(wmf::bsNull, 0, 0);
            return w.createBrush(uint16_t(b->kind()), b->color(), uint16_t(b->hatch()));
        });
    }

    void useFont(const zFont* f) {
        // Without a font the records keep whichever was selected before.
        if (!f) return;
        const wmfLogFont lf = logFontOf(*f);
        use(now.font, now.fontKey, fontKey(lf), [&] { return w.createFont(lf); });
    }

    template <class Set>
    void attribute(int64_t& mine, int64_t value, Set set) {
        // Writes nothing when the records already hold this value, so a run of similar drawing
        // calls costs one attribute record at most.
        if (mine == value) return;
        set();
        mine = value;
    }

    // The one test for writing records: the call came from outside the display and the recording
    // is still open.
    bool on(const outerCall& call) const { return call.outer && !closed; }

    // Call this before writing a record whose result depends on the pen, brush, font or
    // attributes. It reads the display as it stands at that moment, so changes made and undone
    // between two drawing calls leave no trace.
    void sync(const zDisplay& d) {
        usePen(d.pen());
        useBrush(d.brush());
        useFont(d.font());
        attribute(now.textColor, d.textColor(), [&] { w.setTextColor(d.textColor()); });
        attribute(now.bkColor, d.bkColor(), [&] { w.setBkColor(d.bkColor()); });
        attribute(now.bkMode, d.bkMode(), [&] { w.setBkMode(int16_t(d.bkMode())); });
        attribute(now.rop2, d.rop2(), [&] { w.setRop2(int16_t(d.rop2())); });
        attribute(now.align, d.textAlign(), [&] { w.setTextAlign(uint16_t(d.textAlign())); });
        attribute(now.polyFill, d.polyFillMode(), [&] { w.setPolyFillMode(int16_t(d.polyFillMode())); });
        attribute(now.stretch, d.stretchBltMode(), [&] { w.setStretchBltMode(int16_t(d.stretchBltMode())); });
    }
};

zMetafileDisplay::zMetafileDisplay(const zDisplay* reference, const zRect& frame)
    : zDisplay(kindMetafile, nullptr, capsOf(reference)), frame_(frame), rec_(std::make_unique<Recorder>()) {}

// Defined here because the unique_ptr needs the complete Recorder to delete it, and the header
// only declares that type.
zMetafileDisplay::~zMetafileDisplay() = default;

bool zMetafileDisplay::close(zMetafile& out) {
    if (rec_->closed) return false;
    // Set before finish, so a failed finish ends the recording as well and a second close returns
    // false.
    rec_->closed = true;
    return rec_->w.finish(out);
}

bool zMetafileDisplay::close(zMetafilePict& out) {
    zMetafile m;
    // The record is filled in only after the metafile is complete, so on failure the caller's
    // record stays unchanged.
    if (!close(m)) return false;
    out.mapMode = wmf::mmAnisotropic;
    out.xExt = frame_.width();
    out.yExt = frame_.height();
    out.metafile = std::move(m);
    return true;
}

int32_t zMetafileDisplay::saveDC() {
    const outerCall call(rec_->busy);
    // The base goes first: if it cannot save, no record is written and the metafile's levels stay
    // in step with the display's.
    const int32_t level = zDisplay::saveDC();
    if (level > 0 && rec_->on(call)) {
        rec_->w.saveDC();
        // Unknown values are saved as unknown. If text colour was first written after the save, a
        // restore makes it -1 again and the next drawing call writes it anew.
        rec_->saved.push_back(rec_->now);
    }
    return level;
}

bool zMetafileDisplay::restoreDC(int32_t level) {
    const outerCall call(rec_->busy);
    // Taken before the base restore and used below to turn the level into an index into saved.
    const size_t depth = rec_->saved.size();
    if (!zDisplay::restoreDC(level)) return false;
    if (!rec_->on(call)) return true;
    // The level that remains: absolute levels count from 1, relative ones go back.
    const size_t target = level > 0 ? size_t(level - 1) : depth - size_t(-level);
    if (target >= depth) return true;
    // The record is always relative. With three saved levels, restoreDC(1) gives target 0 and
    // writes -3, while restoreDC(-1) gives target 2 and writes -1.
    rec_->w.restoreDC(int16_t(-int32_t(depth - target)));
    const mfState before = rec_->now;
    // Copied before the resize, which destroys the entry.
    rec_->now = rec_->saved[target];
    rec_->saved.resize(target);
    // Runs after the restore record and after saved is cut back, so objects that the restored
    // state or a remaining level still uses are kept.
    for (int32_t slot : {before.pen, before.brush, before.font}) rec_->release(slot);
    return true;
}

int32_t zMetafileDisplay::setMapMode(int32_t mode) {
    const outerCall call(rec_->busy);
    if (rec_->on(call)) rec_->w.setMapMode(int16_t(mode));
    return zDisplay::setMapMode(mode);
}

zPoint zMetafileDisplay::setWindowOrg(int32_t x, int32_t y) {
    const outerCall call(rec_->busy);
    if (rec_->on(call)) rec_->w.setWindowOrg(x, y);
    windowOrg_ = {x, y};
    return zDisplay::setWindowOrg(x, y);
}

zSize zMetafileDisplay::setWindowExt(int32_t cx, int32_t cy) {
    const outerCall call(rec_->busy);
    if (rec_->on(call)) rec_->w.setWindowExt(cx, cy);
    // A zero extent cannot define a window, so the last usable one stays in force for clipBox.
    if (cx != 0 && cy != 0) windowExt_ = {cx, cy}, windowSet_ = true;
    return zDisplay::setWindowExt(cx, cy);
}

zRect zMetafileDisplay::clipBox() const {
    if (!windowSet_) return zDisplay::clipBox();
    const zPoint org = windowOrg_;
    const zSize ext = windowExt_;
    // Extents may be negative, as with an axis pointing up: origin 0,0 and extent 1000,-500 give
    // left 0, top -500, right 1000, bottom 0.
    zRect box{std::min(org.x, org.x + ext.width), std::min(org.y, org.y + ext.height),
              std::max(org.x, org.x + ext.width), std::max(org.y, org.y + ext.height)};
    if (const zRegion* clip = effectiveClip()) {
        // Converting to logical units can swap the edges when an axis is flipped, hence the min
        // and max on each side below.
        const zRect c = dpToLp(clip->bounds());
        box = {std::max(box.left, std::min(c.left, c.right)), std::max(box.top, std::min(c.top, c.bottom)),
               std::min(box.right, std::max(c.left, c.right)), std::min(box.bottom, std::max(c.top, c.bottom))};
        // A clip wholly outside the window would leave crossed edges; the answer is then the zero
        // rectangle.
        if (box.right < box.left || box.bottom < box.top) box = {0, 0, 0, 0};
    }
    return box;
}

int32_t zMetafileDisplay::selectClipRegion(const zRegion* region) {
    const outerCall call(rec_->busy);
    // A metafile can only narrow the player's clip: a region becomes its bounds.
    if (region && rec_->on(call)) rec_->w.intersectClipRect(dpToLp(region->bounds()));
    return zDisplay::selectClipRegion(region);
}

int32_t zMetafileDisplay::intersectClipRect(const zRect& r) {
    const outerCall call(rec_->busy);
    if (rec_->on(call)) rec_->w.intersectClipRect(r);
    return zDisplay::intersectClipRect(r);
}

int32_t zMetafileDisplay::excludeClipRect(const zRect& r) {
    const outerCall call(rec_->busy);
    if (rec_->on(call)) rec_->w.excludeClipRect(r);
    return zDisplay::excludeClipRect(r);
}

zPoint zMetafileDisplay::moveTo(int32_t x, int32_t y) {
    const outerCall call(rec_->busy);
    // Written at once and without sync: a move draws nothing, but the next line record starts from
    // the position it sets.
    if (rec_->on(call)) rec_->w.moveTo(x, y);
    return zDisplay::moveTo(x, y);
}

void zMetafileDisplay::lineTo(int32_t x, int32_t y) {
    const outerCall call(rec_->busy);
    if (rec_->on(call)) {
        rec_->sync(*this);
        rec_->w.lineTo(x, y);
    }
    zDisplay::lineTo(x, y);
}

void zMetafileDisplay::polyline(const zPoint* points, int32_t count) {
    const outerCall call(rec_->busy);
    // Missing points or a count of zero or less leave no record, though the base still gets the
    // call.
    if (rec_->on(call) && points && count > 0) {
        rec_->sync(*this);
        rec_->w.polyline(points, size_t(count));
    }
    zDisplay::polyline(points, count);
}

void zMetafileDisplay::polygon(const zPoint* points, int32_t count) {
    const outerCall call(rec_->busy);
    if (rec_->on(call) && points && count > 0) {
        rec_->sync(*this);
        rec_->w.polygon(points, size_t(count));
    }
    zDisplay::polygon(points, count);
}

void zMetafileDisplay::rectangle(const zRect& r) {
    const outerCall call(rec_->busy);
    if (rec_->on(call)) {
        rec_->sync(*this);
        rec_->w.rectangle(r);
    }
    zDisplay::rectangle(r);
}

void zMetafileDisplay::ellipse(const zRect& r) {
    const outerCall call(rec_->busy);
    if (rec_->on(call)) {
        rec_->sync(*this);
        rec_->w.ellipse(r);
    }
    zDisplay::ellipse(r);
}

// A block in a given brush: the brush is selected for a pattern copy; the next call that
// draws with the display's own brush selects that again.
void zMetafileDisplay::fillWith(const zRect& r, const zBrush& brush) {
    if (r.isEmpty()) return;
    // Brings the remaining attributes up to date first. The order matters, because sync selects
    // the display's own brush and would undo the selection of the given one.
    rec_->sync(*this);
    rec_->useBrush(&brush);
    rec_->w.patBlt(r, wmf::ropPatCopy);
}

void zMetafileDisplay::fillRect(const zRect& r, const zBrush& brush) {
    const outerCall call(rec_->busy);
    if (rec_->on(call)) fillWith(r, brush);
    zDisplay::fillRect(r, brush);
}

void zMetafileDisplay::frameRect(const zRect& r, const zBrush& brush) {
    const outerCall call(rec_->busy);
    if (rec_->on(call) && !r.isEmpty()) {
        // Four strips one unit thick, with the side strips fitted between top and bottom so no
        // corner is painted twice. For 0,0,10,5 they are 0,0,10,1; 0,4,10,5; 0,1,1,4 and 9,1,10,4.
        fillWith({r.left, r.top, r.right, r.top + 1}, brush);
        fillWith({r.left, r.bottom - 1, r.right, r.bottom}, brush);
        fillWith({r.left, r.top + 1, r.left + 1, r.bottom - 1}, brush);
        fillWith({r.right - 1, r.top + 1, r.right, r.bottom - 1}, brush);
    }
    zDisplay::frameRect(r, brush);
}

void zMetafileDisplay::invertRect(const zRect& r) {
    const outerCall call(rec_->busy);
    // Inverting the destination uses neither brush nor colours, so no sync is needed.
    if (rec_->on(call) && !r.isEmpty()) rec_->w.patBlt(r, wmf::ropDstInvert);
    zDisplay::invertRect(r);
}

void zMetafileDisplay::patBlt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) {
    const outerCall call(rec_->busy);
    if (rec_->on(call)) {
        rec_->sync(*this);
        rec_->w.patBlt({x, y, x + w, y + h}, rop);
    }
    zDisplay::patBlt(x, y, w, h, rop);
}

void zMetafileDisplay::fillRegion(const zRegion& region, const zBrush& brush) {
    const outerCall call(rec_->busy);
    // Region rectangles are in device units while records hold logical ones, so each is converted
    // and written as a separate fill.
    if (rec_->on(call))
        for (const zRect& r : region.rects()) fillWith(dpToLp(r), brush);
    zDisplay::fillRegion(region, brush);
}

void zMetafileDisplay::invertRegion(const zRegion& region) {
    const outerCall call(rec_->busy);
    if (rec_->on(call))
        for (const zRect& r : region.rects()) rec_->w.patBlt(dpToLp(r), wmf::ropDstInvert);
    zDisplay::invertRegion(region);
}

zColor zMetafileDisplay::setPixel(int32_t x, int32_t y, zColor c) {
    const outerCall call(rec_->busy);
    // The pixel record carries its own colour, so nothing is synchronised; the mask keeps the
    // three colour bytes.
    if (rec_->on(call)) rec_->w.setPixel(x, y, c & 0xFFFFFF);
    zDisplay::setPixel(x, y, c);
    return c & 0xFFFFFF;
}

bool zMetafileDisplay::bitBlt(int32_t x, int32_t y, int32_t w, int32_t h, zDisplay& source, int32_t sx, int32_t sy,
                              uint32_t rop) {
    // Takes no guard of its own: with one here, stretchBlt would see itself as a nested call and
    // record nothing.
    return stretchBlt(x, y, w, h, source, sx, sy, w, h, rop);
}

bool zMetafileDisplay::stretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, zDisplay& source, int32_t sx,
                                  int32_t sy, int32_t sw, int32_t sh, uint32_t rop) {
    const outerCall call(rec_->busy);
    if (!rec_->on(call)) return zDisplay::stretchBlt(x, y, w, h, source, sx, sy, sw, sh, rop);
    zDisplayDevice* dev = source.device();
    // A source with no pixel device, or an empty source block, has nothing to read. This and the
    // size check below return before sync, so a refused copy writes no records.
    if (!dev || sw == 0 || sh == 0) return false;
    // The source block in the source's pixels, read out whole.
    const zRect src = source.lpToDp(zRect{sx, sy, sx + sw, sy + sh});
    const zSize size = dev->size();
    const zRect inside = src.intersect({0, 0, size.width, size.height});
    // The bitmap record stores its source sizes as signed 16-bit numbers, so larger blocks are
    // refused.
    if (inside.isEmpty() || inside.width() > 32767 || inside.height() > 32767) return false;
    std::vector<uint32_t> pixels(size_t(inside.width()) * size_t(inside.height()));
    for (int32_t row = 0; row < inside.height(); ++row)
        for (int32_t col = 0; col < inside.width(); ++col) {
            const zColor c = dev->pixel(inside.left + col, inside.top + row);  // 0x00BBGGRR
            // Swaps red and blue for the writer: pure red, 0x000000FF in the display's order,
            // becomes 0x00FF0000.
            pixels[size_t(row) * size_t(inside.width()) + size_t(col)] =
                (uint32_t(zRed(c)) << 16) | (uint32_t(zGreen(c)) << 8) | zBlue(c);
        }
    rec_->sync(*this);
    // Unlike the other drawing calls, this one does not go on to the base; the writer's result is
    // the answer.
    return rec_->w.stretchDib({x, y, x + w, y + h}, {0, 0, inside.width(), inside.height()}, rop, inside.width(),
                              inside.height(), pixels.data());
}

// Writes one text record for both text calls. They ignore its result and return the base's, so
// text refused here still reaches the base.
bool zMetafileDisplay::recordText(int32_t x, int32_t y, uint32_t options, const zRect* rect, const char* text,
                                  int32_t count, const int32_t* dx) {
    if (count < 0 || (count && !text)) return false;
    rec_->sync(*this);
    // Advances are written out, so other readers place the glyphs as this system does.
    std::vector<int32_t> advances;
    if (!dx && count > 0) {
        advances.resize(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
            // Made unsigned first, so a byte such as 0xE9 is looked up as 233 and not as a
            // negative number.
            const uint8_t b = uint8_t(text[i]);
            int32_t w = 0;
            getCharWidths(b, b, &w);
            advances[size_t(i)] = w;
        }
        // The vector is declared outside the block so that this pointer stays valid until the
        // record is written. Advances given by the caller are passed on unchanged.
        dx = advances.data();
    }
    return rec_->w.extTextOut(x, y, uint16_t(options), rect, text, size_t(count), dx);
}

bool zMetafileDisplay::textOut(int32_t x, int32_t y, const char* text, int32_t count) {
    const outerCall call(rec_->busy);
    if (rec_->on(call)) recordText(x, y, 0, nullptr, text, count, nullptr);
    return zDisplay::textOut(x, y, text, count);
}

bool zMetafileDisplay::extTextOut(int32_t x, int32_t y, uint32_t options, const zRect* rect, const char* text,
                                  int32_t count, const int32_t* dx) {
    const outerCall call(rec_->busy);
    if (rec_->on(call)) recordText(x, y, options, rect, text, count, dx);
    return zDisplay::extTextOut(x, y, options, rect, text, count, dx);
}
