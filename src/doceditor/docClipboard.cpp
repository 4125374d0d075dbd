// Copy and Cut of a document: the private "Cavorin-Document" block (object numbers, objects,
// fonts, colours, the attributes at both ends and one record per paragraph), the text form
// beside it, and a selected object's metafile and bitmap.
#include <cmath>
#include <new>
#include <vector>

#include "docmodel/docUndoRecords.h"
#include "doceditor/cDocEditor.h"
#include "doceditor/docExport.h"
#include "doceditor/paraPositions.h"
#include "objects/cDrawInfo.h"
#include "objects/cObject.h"
#include "platform/clip/zClipboard.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/system.h"
#include "platform/wmf/zMetafileDisplay.h"
#include "platform/zBitmap.h"
#include "platform/byteOrder.h"
#include "util/cTape.h"

namespace {
// Shared by all editors through the static setter and getter. It is null until setClipboard is
// called, so each use below tests it first; the code here never deletes it.
zClipboard* sharedClipboard = nullptr;
constexpr int32_t keyForwardDelete = 14;
// Pictures whose tape form is longer than this go to the clipboard only as pictures.
constexpr uint32_t largePictureTape = 256;
constexpr char copyFailed[] = "Insufficient memory to complete Copy operation";

// Halves round up by way of floor: 12.5 mm gives 1250. Negative sizes become 0 and very large ones
// stop at 100000000, which keeps the cast in range and leaves room for the margins added to the
// result later.
int32_t roundedHundredths(double mm) {
    const double v = std::floor(mm * 100 + 0.5);
    return v < 0 ? 0 : v > 1e8 ? 100000000 : int32_t(v);
}


// The metafile offered for an object: anisotropic, framed in hundredths of a millimetre.
bool offerPicture(zClipboard& clip, zMetafilePict& picture, int32_t X, int32_t Y) {
    picture.mapMode = 8;
    picture.xExt = X;
    picture.yExt = Y;
    return clip.setMetafilePict(picture);
}
}  // namespace

uint32_t cDocEditor::documentClipboardFormat() { return zClipboard::registerFormat("Cavorin-Document"); }

void cDocEditor::setClipboard(zClipboard* clipboard) { sharedClipboard = clipboard; }
zClipboard* cDocEditor::clipboard() { return sharedClipboard; }

// Only the presence of a format is tested and no data is read, so true does not promise that a
// paste will succeed.
bool cDocEditor::clipboardHasDocumentData() {
    zClipboard* clip = sharedClipboard;
    if (!clip) return false;
    return clip->has(documentClipboardFormat()) || clip->hasText() || clip->has(cfMetafilePict) ||
           clip->has(cfBitmap);
}

// The range and the two mode switches travel to updateDocObjects through scan_, since that call
// takes no arguments. copyOrCut treats the result as the number of the last object found, negative
// when there was none. A collecting scan needs scan_.objects cleared beforehand.
int32_t cDocEditor::scanObjectsInRange(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                                       int32_t endOffset, int32_t remapping, int32_t collecting) {
    scan_.firstParagraph = startParagraph;
    scan_.firstPosition = startOffset;
    scan_.lastParagraph = endParagraph;
    scan_.lastPosition = endOffset;
    scan_.remapping = remapping;
    scan_.collecting = collecting;
    return updateDocObjects();
}

// Works in two passes over the same paragraphs: the first adds up sizes, the second writes.
// scan_.objects must already hold the range's objects. Returns 1 once the private block is on the
// clipboard, even if the text form then fails. A 0 from before the call to empty() leaves the old
// clipboard content in place; a 0 after it leaves the clipboard emptied.
int32_t cDocEditor::writeClipboardDocument(int32_t sp, int32_t so, int32_t ep, int32_t eo) {
    zClipboard* clip = sharedClipboard;
    if (!clip) return 0;
    // A range that ends at the start of a paragraph ends with the one before, line feed included.
    int32_t lastPara = ep, lastTo = eo;
    // For example, a range from paragraph 3 to offset 0 of paragraph 5 ends in paragraph 4; if
    // that holds 10 bytes, lastTo is 11, where the extra 1 stands for the line feed.
    if (eo <= 0 && ep > sp) {
        lastPara = ep - 1;
        lastTo = doc().paraLength(lastPara) + 1;
    }
    // Gives the half-open range of paragraph p: the first one starts at so, the last ends at
    // lastTo, those between run whole. An end of length + 1 means that the line feed is included,
    // and nothing may reach beyond that.
    auto rangeOf = [&](int32_t p, int32_t& from, int32_t& to) {
        from = p == sp ? so : 0;
        to = p == lastPara ? lastTo : doc().paraLength(p) + 1;
        if (to > doc().paraLength(p) + 1) to = doc().paraLength(p) + 1;
    };
    // Text bytes in the range plus 1 for an included line feed. With length 10, from 4 and to 11
    // this is 6 + 1 = 7; with to 8 it is 4.
    auto copiedLength = [&](int32_t p) {
        int32_t from = 0, to = 0;
        rangeOf(p, from, to);
        const int32_t n = (to > doc().paraLength(p) ? doc().paraLength(p) : to) - from;
        return (n > 0 ? n : 0) + (to > doc().paraLength(p) ? 1 : 0);
    };

    // The size first: the block's 32-bit size may not be reached.
    const cShortList& list = scan_.objects;
    // Summed in 64 bits, so that a huge selection is caught by the limit below and does not wrap
    // to a small size. The terms stand for what the writers further down put on the tape; a change
    // in what they write belongs here too.
    uint64_t size = 2 + 2 * uint64_t(list.count) + doc().objects().selectionTapeSize(list.values, list.count);
    size += 2 + 5 * uint64_t(doc().colors().count()) + 10 + 29;
    size += 2;
    for (int i = 0; i < doc().fonts().count(); ++i) size += 7 + doc().fonts().at(i).name.length();
    // Starts at 1 for the zero byte that closes the text.
    uint64_t textSize = 1;
    for (int32_t p = sp; p <= lastPara; ++p) {
        const cParaSpec* spec = doc().paraSpec(p);
        if (!spec) continue;
        const int32_t L = copiedLength(p);
        // The length is stored in the paragraph's record as a 16-bit signed number, so a single
        // longer paragraph refuses the whole copy.
        if (L > 32767) return 0;
        size += uint64_t(spec->tapeSize()) + uint64_t(L) + 1;
        // The text form gets two extra bytes for each line of the paragraph and for one line more:
        // 100 bytes in 3 lines count as 100 + 2 * 4 = 108.
        textSize += uint64_t(L) + 2 * uint64_t(paraLineCount(cParaView::of(*doc().paragraphLine(p))) + 1);
    }
    if (size >= 0x80000000ull) return 0;
    cTape tape{uint32_t(size)};
    if (tape.status() != 0) return 0;

    // Set only once the tape exists, so the refusals above leave both flags as they were.
    ownData_ = 1;
    skipNextUpdate_ = 1;

    list.writeTape(tape);
    doc().objects().copyToTape(tape, list.values, list.count);
    doc().fonts().writeTape(tape);
    doc().colors().writeTape(tape);
    // lastTo can lie one past the text when the line feed is included; selectionAttrsAt stops at
    // the end of the text in that case.
    cCharAttr startAttrs = selectionAttrsAt(sp, so), endAttrs = selectionAttrsAt(lastPara, lastTo);
    reduceCharAttrToStyle(startAttrs, doc().styleOf(sp));
    reduceCharAttrToStyle(endAttrs, doc().styleOf(lastPara));
    writeCharAttrTape(startAttrs, tape);
    writeCharAttrTape(endAttrs, tape);
    for (int32_t p = sp; p <= lastPara; ++p) {
        const cParaSpec* spec = doc().paraSpec(p);
        const cEditLine* line = doc().paragraphLine(p);
        if (!spec || !line) continue;
        int32_t from = 0, to = 0;
        rangeOf(p, from, to);
        // Written reduced to its style; the paragraph's own record stays as it is.
        cParaSpec written(*spec);
        reduceCharAttrToStyle(written.chr, doc().styleOf(p));
        written.writeTape(tape, int16_t(copiedLength(p)));
        writeParagraphRange(cParaView::of(*line), tape, from, to);
    }
    // Closes the run of paragraph records, as the loop above writes no count of them.
    putI16(tape, int16_t(-1));
    // One test covers all the writes above. Up to here the clipboard has not been touched.
    if (tape.status() != 0) return 0;

    clip->empty();
    if (!clip->setData(documentClipboardFormat(), tape.buffer(), tape.position())) return 0;
    // Taken again after the text and after the pictures are set, so that the stamp is the count
    // following the pane's own latest write.
    clipboardStamp_ = clip->changeCount();
    // A selected object gets no text form; copyOrCut adds its pictures beside the block.
    if (selectedObject_) return 1;

    cTape text{textSize > 0x7FFFFFFEull ? 0x7FFFFFFEu : uint32_t(textSize)};
    // Still a success, since the private block is already on the clipboard.
    if (text.status() != 0) return 1;
    for (int32_t p = sp; p <= lastPara; ++p) {
        const cEditLine* line = doc().paragraphLine(p);
        if (!doc().paraSpec(p) || !line) continue;
        int32_t from = 0, to = 0;
        rangeOf(p, from, to);
        // A date field gives the date it shows.
        writeParagraphPlainText(cParaView::of(*line), text, from, to, doc().objects(), doc().lineContext().date);
    }
    // setText is given no length, so the zero is what ends the string.
    text.writeByte(0);
    if (text.status() == 0 && clip->setText(reinterpret_cast<const char*>(text.buffer())))
        clipboardStamp_ = clip->changeCount();
    pasteStateChanged();
    return 1;
}

// The character attributes in force at a paragraph position: those of the selection end when
// it stands there, else read from the codes before it.
cCharAttr cDocEditor::selectionAttrsAt(int32_t paragraph, int32_t offset) {
    // The result starts as the paragraph style's attributes and then takes up the format codes in
    // front of offset. Offset 0, or a paragraph without a line or spec, gives the plain style.
    const cStyleAttr& style = doc().styleOf(paragraph);
    cCharAttr attrs = style.chr;
    const cEditLine* line = doc().paragraphLine(paragraph);
    if (!line || !doc().paraSpec(paragraph) || offset <= 0) return attrs;
    const cParaView view = cParaView::of(*line);
    const int32_t end = offset < view.length ? offset : view.length;
    for (int32_t pos = 0; pos < end;) {
        const int32_t code = nextCodeByte(view.text, end, pos);
        if (code >= end) break;
        if (isFormatCode(view.text[code])) {
            const int consumed = readFormatCodes(view.text, code, end, attrs, style);
            // A reader that consumes nothing still moves on by one byte, otherwise the loop would
            // never end.
            pos = code + (consumed > 0 ? consumed : 1);
        } else {
            // Other codes are stepped over as a unit, so that bytes inside them are not taken for
            // format codes. The full length is passed because a unit may reach past end, which
            // simply ends the loop.
            pos = codeUnitEnd(view.text, view.length, code);
            if (pos <= code) pos = code + 1;
        }
    }
    return attrs;
}

// Offers at most one metafile, from the first source that applies (the object's own record, a
// drawing, the cached bitmap), and then the cached bitmap as well. It never empties the clipboard,
// so formats already there stay; a caller that wants them gone empties it first. True when at
// least one format was set.
bool cDocEditor::copyObjectPictures(cObject* object) {
    zClipboard* clip = sharedClipboard;
    if (!clip || !object) return false;
    bool offered = false;
    const int32_t X = roundedHundredths(object->width()), Y = roundedHundredths(object->height());
    if (const zMetafilePict* own = object->metafileRecord()) {
        offered = clip->setMetafilePict(*own);
    } else if (object->rendersByDrawing()) {
        // The object draws itself on a metafile standing in for the document's display: in
        // hundredths of a millimetre, an image viewer in the pane's pixels.
        const bool image = object->typeId() == objectTypeImage && doc().info().screenDisplay;
        const int32_t margin = image ? 2 : 20;
        const int32_t w = image ? object->pixelWidth(*doc().info().screenDisplay) : X;
        const int32_t h = image ? object->pixelHeight(*doc().info().screenDisplay) : Y;
        auto* meta = new (std::nothrow) zMetafileDisplay(doc().info().screenDisplay, zRect{0, 0, X + 20, Y + 20});
        if (meta) {
            // The object draws through the document's shared info, so display and scales are
            // swapped for the draw. They are put back before meta is deleted, whether or not it
            // closed well; otherwise the info would keep pointing at a deleted display.
            zDisplay* savedDisplay = doc().info().currentDisplay;
            const double savedH = doc().info().hScale, savedV = doc().info().vScale;
            doc().info().currentDisplay = meta;
            // 100 units per millimetre matches w and h: an object 50 mm wide draws 5000 units
            // wide. An image keeps the pane's scales because its w and h are pixels.
            if (!image) doc().info().hScale = doc().info().vScale = 100;
            meta->lock();
            meta->setWindowExt(w + margin, h + margin);
            cDrawInfo draw;
            draw.doc = &doc().info();
            draw.areaRight = w + margin;
            draw.areaBottom = h + margin;
            // Half the margin goes on each side. With w 5000, h 3000 and margin 20 the window is
            // 5020 by 3020, and the object is drawn from x 10 with y 3010, its lower edge.
            object->draw(margin / 2, h + margin / 2, w, h, 0, draw, 0);
            meta->unlock();
            zMetafilePict picture;
            const bool closed = meta->close(picture);
            doc().info().currentDisplay = savedDisplay;
            doc().info().hScale = savedH;
            doc().info().vScale = savedV;
            delete meta;
            if (closed) offered = offerPicture(*clip, picture, X, Y);
        }
    } else if (zBitmap* bitmap = object->cachedBitmap(); bitmap && !bitmap->isEmpty()) {
        // A bitmap picture: the bitmap drawn whole into a metafile of the picture's size.
        auto* meta = new (std::nothrow) zMetafileDisplay(doc().info().screenDisplay, zRect{0, 0, X, Y});
        if (meta) {
            // The window is the bitmap's size in pixels, so the copy below is one to one; scaling
            // to X by Y is left to whoever plays the metafile.
            meta->setWindowExt(bitmap->width(), bitmap->height());
            {
                // The source is built on meta, so this inner block lets it go before meta is
                // closed and deleted.
                zBitmapDisplay source(*bitmap, meta);
                meta->bitBlt(0, 0, bitmap->width(), bitmap->height(), source, 0, 0, zGdi::srcCopy);
                source.release();
            }
            zMetafilePict picture;
            if (meta->close(picture)) offered = offerPicture(*clip, picture, X, Y);
            delete meta;
        }
    }
    if (const zBitmap* bitmap = object->cachedBitmap(); bitmap && bitmap->width() > 0 && bitmap->height() > 0) {
        std::vector<uint32_t> pixels;
        // The product is formed in size_t, as two 32-bit factors could overflow. The pixels go in
        // row by row from y 0, each row from x 0.
        pixels.reserve(size_t(bitmap->width()) * size_t(bitmap->height()));
        for (int32_t y = 0; y < bitmap->height(); ++y)
            for (int32_t x = 0; x < bitmap->width(); ++x) pixels.push_back(bitmap->pixel(x, y));
        if (clip->setBitmap(bitmap->width(), bitmap->height(), pixels.data())) offered = true;
    }
    if (offered) clipboardStamp_ = clip->changeCount();
    return offered;
}

namespace {
// Copy and Cut are refused while the document cannot take a command: a beep, nothing changes.
bool refusedWithBeep(cDocEditor& e) {
    if (e.inputRefused() || !cDocEditor::clipboard() || e.deferredWorkPending()) {
        platformBeep(0);
        return true;
    }
    return false;
}
}  // namespace

void cDocEditor::copy() { copyOrCut(false); }
void cDocEditor::cut() { copyOrCut(true); }

// The common body of Copy and Cut. A large picture goes out as pictures only; anything else is
// scanned for objects, written as a block and then joined by pictures. Cut removes text only after
// the block was written. After beginBusy each path must reach the last line, because the queued
// command there ends the busy state.
void cDocEditor::copyOrCut(bool cutting) {
    if (!hasSelection() && !selectedObject_) return;
    if (refusedWithBeep(*this)) return;
    zClipboard* clip = sharedClipboard;
    if (cutting) closeUndoStep();
    cObject* object = selectedObject_;
    if (object && object->typeId() == objectTypePicture && object->tapeSize() > largePictureTape) {
        clip->empty();
        copyObjectPictures(object);
        if (cutting) {
            deselectObject();
            deleteCharIfIdle(keyForwardDelete);
        }
        // Leaves before beginBusy, so no end of the busy state has to be queued.
        return;
    }
    beginBusy();
    cutFlag_ = cutting ? 1 : 0;
    int32_t sp = 0, so = 0, ep = 0, eo = 0;
    if (object) {
        // The range spans the object's anchor, where the caret stands.
        sp = ep = caretRecord_.paragraph;
        // Both ends start at the anchor and eo is moved on to the next character position; without
        // a line the range stays empty.
        so = eo = caretRecord_.offset;
        if (const cEditLine* line = doc().paragraphLine(sp)) paraNextCharPos(cParaView::of(*line), eo);
    } else {
        sp = selection_.start->paragraph, so = selection_.start->offset;
        ep = selection_.end->paragraph, eo = selection_.end->offset;
    }
    // Filled by the scan, read by writeClipboardDocument and by the undo marks below, and cleared
    // again at the end.
    scan_.objects.clear();
    const int32_t lastFound = scanObjectsInRange(sp, so, ep, eo, 0, 1);
    const int32_t ok = writeClipboardDocument(sp, so, ep, eo);
    cFieldsInfo& f = doc().numbering();
    if (!cutting) {
        if (ok) {
            f.logFlag = f.markFlag = f.activeFlag = 0;
            f.dashFlag = 1;
            for (int k = 0; k < fieldKindCount; ++k) f.kindFlags[k] = f.shifts[k] = 0;
            scheduleRenumberAfterRemoval();
            // A text selection offers the pictures of the last object found in it. They join the
            // block and the text already set.
            cObject* shown = object ? object : doc().objects().object(lastFound);
            if (lastFound >= 0 && shown) copyObjectPictures(shown);
        } else if (object) {
            // The block failed, perhaps before the clipboard was emptied, so older content must go
            // before this object's pictures are put there.
            clip->empty();
            copyObjectPictures(object);
        } else {
            showDocMessage(copyFailed);
        }
    } else {
        bool deleted = false;
        if (object) {
            if (!ok) clip->empty();
            const bool pictures = copyObjectPictures(object);
            // The object goes only when something of it reached the clipboard.
            if (ok || pictures) {
                deselectObject();
                deleteChar(keyForwardDelete);
                deleted = true;
            } else {
                showDocMessage(copyFailed);
            }
        } else if (ok) {
            // Undo brings the cut objects back into the text: their entries must count as placed again.
            for (int16_t i = 0; i < scan_.objects.count; ++i) logMark(doc(), undoAnchorRemoved, scan_.objects.values[i]);
            deleteSelection();
            deleted = true;
        } else {
            showDocMessage(copyFailed);
        }
        if (deleted) {
            f.logFlag = f.dashFlag = f.markFlag = f.activeFlag = 1;
            scheduleRenumberAfterRemoval();
        } else {
            // Nothing was removed, so the mark set before the scan is taken back.
            cutFlag_ = 0;
        }
    }
    scan_.objects.clear();
    queueDocCommand(docCmdEndBusy);
}
