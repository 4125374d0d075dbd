// The writer's clipboard: the private equation record (n, kinds, characters, the ten range
// forms) with a metafile picture of the selection beside it, and paste, which checks a
// record whole before it inserts anything and merges pasted rows into an empty row.
#include <cmath>
#include <memory>

#include "equation/cEqWriter.h"
#include "platform/clip/zClipboard.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zDisplay.h"
#include "platform/heap.h"
#include "platform/wmf/zMetafileDisplay.h"
#include "platform/byteOrder.h"

namespace {
constexpr uint8_t rowsKind = eqKind::templateBase + 1;
constexpr int rangeForms = 10;

struct heapBlock {
    // Lets a unique_ptr own the block that getData returns, so each early return in paste frees
    // it.
    void operator()(uint8_t* p) const { globalFree(p); }
};

// Each range form lies inside the record and covers exactly n positions.
bool rangeFormsSound(const uint8_t* p, size_t size, int n) {
    // A form is a two-byte count, low byte first, then that many entries of a value and a one-byte
    // length. Values take two bytes in the first four forms and one in the rest.
    size_t at = 0;
    for (int form = 0; form < rangeForms; ++form) {
        const size_t valueBytes = form < 4 ? 2 : 1;
        if (size - at < 2) return false;
        const int count = int16_t(uint16_t(p[at] | p[at + 1] << 8));
        at += 2;
        // Reading the count as signed makes 0x8000 and above negative, so they fail here. The size
        // test comes before the loop, which then reads without further checks.
        if (count < 1 || size_t(count) * (valueBytes + 1) > size - at) return false;
        int covered = 0;
        for (int i = 0; i < count; ++i) {
            at += valueBytes;
            covered += p[at++];
        }
        if (covered != n) return false;
    }
    // Bytes after the tenth form are accepted, as a global memory block can be larger than the
    // size asked for.
    return true;
}

// The pasted positions, as the content of a box, make a well-formed text.
bool fragmentSound(const uint8_t* kinds, const uint8_t* chars, int n) {
    // Wraps the positions in a one-row equation, three positions before and two after, and lets
    // the model's own check judge the whole. A fragment with an unmatched opener or closer fails
    // there.
    cEqModel m;
    bool ok = m.appendPosition(eqKind::opener, eqKind::opener) && m.appendPosition(1, rowsKind) &&
              m.appendPosition(eqKind::opener, eqKind::opener);
    for (int i = 0; ok && i < n; ++i) ok = m.appendPosition(chars[i], kinds[i]);
    ok = ok && m.appendPosition(eqKind::closer, eqKind::closer) && m.appendPosition(eqKind::closer, eqKind::closer);
    return ok && eqModelIsValid(m);
}
}  // namespace

uint32_t cEqWriter::equationClipboardFormat() {
    // Registered once per process; Windows gives the same number to every process that registers
    // the same name.
    static const uint32_t format = zClipboard::registerFormat("Cavorin-Equation");
    return format;
}

bool cEqWriter::clipboardHasEquation() const {
    zClipboard* clip = services ? services->clipboard() : nullptr;
    return clip && clip->has(equationClipboardFormat());
}

// paste finds the parts by offset: kinds at 4, characters at 4 + n, range forms at 4 + 2n. Order
// and sizes must match there.
void cEqWriter::writeClipRecord(cTape& t, int from, int to) const {
    putI32(t, to - from);
    t.write(kinds.data() + from, size_t(to - from));
    t.write(chars.data() + from, size_t(to - from));
    writeRangeAttrs(t, from, to);
}

bool cEqWriter::copy() {
    zClipboard* clip = services ? services->clipboard() : nullptr;
    if (!isValid() || !hasSelection() || !clip) return false;
    int from, to;
    selectionRange(from, to);
    // A whole equation of one row gives only the row's content.
    if (from == 0 && groups.root->firstChild && !groups.root->firstChild->next) from = 3, to = length() - 2;
    // An empty one-row equation has 5 positions and is cut to 3..3 above, so there is nothing to
    // copy.
    if (to <= from) return false;
    cTape t(uint32_t(2 * (to - from) + rangeAttrSize(from, to) + 4));
    writeClipRecord(t, from, to);
    if (!t.good() || !clip->empty() || !clip->setData(equationClipboardFormat(), t.buffer(), t.position()))
        return false;

    // The picture: drawn at 10 pixels per millimetre and zoom 1, so a unit is 0.1 mm, with a
    // margin of 1 mm all round.
    if (measureDisplay) {
        // The picture is made with the writer's own layout, so the scale, zoom and display are
        // kept here and put back below.
        const double keptX = pixelsPerMmX, keptY = pixelsPerMmY;
        const int8_t keptZoom = zoom;
        zDisplay* keptDraw = drawDisplay;
        pixelsPerMmX = pixelsPerMmY = 10;
        zoom = 1;
        // The size tables depend on scale and zoom, the layout on the tables and the selection's x
        // on the layout, so the order of these three calls matters, here and when restoring.
        buildSizeTables();
        layout();
        updateSelectionX();
        const cEqRect r = selectionRect();
        // The metafile frame counts in 0.01 mm, hence 10 per unit and 200 for both margins: a
        // selection 150 units wide gives 1500 + 200, or 17 mm.
        const int w = (r.right - r.left) * 10, h = (r.bottom - r.top) * 10;
        zMetafileDisplay meta(measureDisplay, zRect{0, 0, w + 200, h + 200});
        meta.setMapMode(zGdi::mmAnisotropic);
        meta.setWindowOrg(r.left - 10, r.top - 10);
        meta.setWindowExt(r.right - r.left + 20, r.bottom - r.top + 20);
        // draw() draws the whole equation; the clip leaves just the selection in the picture.
        meta.intersectClipRect(zRect{r.left, r.top, r.right, r.bottom});
        meta.setBkMode(zGdi::transparent);
        meta.pushFont(zFont::stockDeviceDefault());
        drawDisplay = &meta;
        // The remembered font was selected into another display, so it has to be selected afresh
        // in this one, and again after switching back.
        forgetFont();
        draw();
        meta.popFont();
        zMetafilePict pict;
        if (meta.close(pict)) clip->setMetafilePict(pict);
        // drawDisplay must be reset before this block ends, because meta is destroyed there.
        pixelsPerMmX = keptX, pixelsPerMmY = keptY, zoom = keptZoom, drawDisplay = keptDraw;
        forgetFont();
        buildSizeTables();
        layout();
        updateSelectionX();
    }
    if (dialog) dialog->updateSelectionButtons();
    return true;
}

bool cEqWriter::paste() {
    zClipboard* clip = services ? services->clipboard() : nullptr;
    if (!isValid() || !groups.current || !clip || !clip->has(equationClipboardFormat())) return false;
    uint32_t size = 0;
    std::unique_ptr<uint8_t, heapBlock> data(clip->getData(equationClipboardFormat(), &size));
    if (!data || size < 4) return false;
    const uint8_t* p = data.get();
    // The count is stored low byte first. It is compared with half the remaining size, not
    // doubled, so a huge value cannot overflow the test.
    const int n = int32_t(uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24));
    // Foreign bytes: everything is checked before anything is inserted.
    if (n <= 0 || uint32_t(n) > (size - 4) / 2 || length() + n > eqLimit::maxPositions) return false;
    const uint8_t* kindBytes = p + 4;
    const uint8_t* charBytes = p + 4 + n;
    const uint8_t* ranges = p + 4 + 2 * size_t(n);
    const size_t rangeBytes = size - 4 - 2 * size_t(n);
    if (!rangeFormsSound(ranges, rangeBytes, n) || !fragmentSound(kindBytes, charBytes, n)) return false;

    cEqGroup* box = groups.current;
    const cEqGroup* tpl = box->parent;
    // True when the caret stands between the opener and closer of an empty box whose parent is a
    // rows template.
    const bool emptyRow = caret == box->pos + 1 && kinds[size_t(caret)] == eqKind::closer && tpl &&
                          kinds[size_t(tpl->pos + 1)] == rowsKind;
    // Pasted rows into an empty row become rows before it.
    const bool merge = n >= 3 && kindBytes[0] == eqKind::opener && kindBytes[1] == rowsKind && emptyRow;
    // A merge drops the outer opener, the template position and the last closer, leaving whole
    // rows. A single row holding one character has n 6 and inserts 3 positions.
    const int first = merge ? 2 : 0, count = merge ? n - 3 : n;
    const int caretBefore = caret;
    const int at = merge ? box->pos : caret;
    // Operations recorded from here on are the ones rollBack has to undo if a later step fails.
    const size_t mark = openOps.size();
    if (recording) structureChanged = 1;
    if (!insertText(at, charBytes + first, kindBytes + first, count)) return rollBack(mark, caretBefore);
    cTape rangeTape = cTape::cTapeOnBuffer(static_cast<const void*>(ranges), uint32_t(rangeBytes));
    if (recording) {
        cTape t;
        putI16(t, int16_t(count));
        // The range forms still cover all n positions, though a merge inserts n - 3, so the flag
        // is stored with them.
        putU8(t, merge ? 1 : 0);
        t.write(ranges, rangeBytes);
        recordDataOp(13, at, t);
    }
    if (!insertRangeAttrs(rangeTape, at, merge)) return rollBack(mark, caretBefore);
    if (kinds[size_t(at - 1)] == eqKind::opener) copyAttrsFromNext(at - 1);
    // After a merge the empty row's opener has moved to at + count, and the caret goes back inside
    // that row; otherwise it follows the pasted text.
    caret = merge ? at + count + 1 : at + count;
    return finishStructure(mark, caretBefore);
}
