// The selection of the document pane: anchoring it at the caret, following the caret with its
// moving end so that fields are always covered whole, repainting only the stretch between the
// old and the new end, and keeping both ends' geometry in step after a layout pass.
#include <algorithm>
#include <cmath>

#include "doceditor/cDocEditor.h"
#include "docmodel/inbandCodes.h"
#include "doceditor/paraPositions.h"

namespace {
// A range test, so it depends on the numeric order of the codes: a new code numbered between these
// two counts as a field or object.
bool isFieldOrObjectCode(uint8_t b) { return b >= codeFigureField && b <= codeDate; }
}  // namespace

// Takes the caret's place over unchanged, with its line's top and bottom still as document y. For
// a header or footer the caller still has to make them relative.
cSelPosition cDocEditor::positionOf(const cParaPosInfo& from) {
    cSelPosition p;
    p.line = from.line;
    p.paragraph = from.paragraph;
    p.page = from.page;
    p.offset = from.offset;
    p.lineTop = from.lineTop;
    p.x = from.x;
    p.lineBottom = from.lineBottom;
    p.charAttr = from.charAttr;
    p.keptAtLineEnd = from.keptAtLineEnd;
    p.lineStart = from.lineCopy.start;
    return p;
}

void cDocEditor::fillPosition(cSelPosition& rec, const cParaPosInfo& from) {
    rec = positionOf(from);
    // At the paragraph's start the character attributes come from the paragraph's style, not from
    // the caret's record.
    if (from.offset == 0)
        if (cEditLine* line = doc().paragraphLine(from.paragraph)) rec.charAttr = paraStyle(cParaView::of(*line), doc().info()).chr;
}

// Selection ends in a header or footer are kept relative to the band, so that the same rows can be
// repainted on each page showing the variant. Call it once for a freshly filled position in such
// an area: a second call would subtract the band's top again.
void cDocEditor::makePositionRelative(cSelPosition& rec, int32_t inHeader) {
    double top = 0, bottom = 0;
    if (inHeader) doc().headerBand(rec.page, top, bottom);
    else doc().footerBand(rec.page, top, bottom);
    rec.lineTop -= top;
    rec.lineBottom -= top;
}

// Works out a position's page, line and coordinates anew from its paragraph and offset, which stay
// as they are. The result goes into a copy of the caret's record, so the caret does not move. If
// the paragraph is gone, the old geometry stays.
void cDocEditor::computePositionGeometry(cSelPosition& rec) {
    cEditLine* line = doc().paragraphLine(rec.paragraph);
    cParaSpec* spec = doc().paraSpec(rec.paragraph);
    if (!line || !spec) return;
    cParaPosInfo t = caretRecord_;
    computeCaretPlace(rec.page, rec.paragraph, -1, rec.offset, rec.keptAtLineEnd, selection_.inHeader,
                      selection_.inFooter, t);
    rec.page = t.page;
    rec.line = t.line;
    rec.lineTop = t.lineTop;
    rec.lineBottom = t.lineBottom;
    rec.x = t.x;
    rec.charAttr = t.charAttr;
    rec.lineStart = t.lineCopy.start;
    // An offset one past the length means that the paragraph mark is selected too: with length 12
    // that is offset 13, and the highlight runs to the paper's edge.
    if (rec.offset == line->length + 1) rec.x = doc().info().paperWidth;
    const bool area = selection_.inHeader || selection_.inFooter;
    if (t.onLastLine)
        rec.lineBottom = doc().paragraphBottomOn(*spec, selection_.inHeader, selection_.inFooter, rec.page);
    // This comes last, because lineBottom may just have been replaced by a document y.
    if (area) makePositionRelative(rec, selection_.inHeader);
}

// The ends keep their offsets, and just their geometry is renewed. newEnd is left out, since
// computeSelectionEnd fills it from the caret.
void cDocEditor::refreshSelectionMarks() {
    if (!hasSelection()) return;
    computePositionGeometry(selection_.anchor);
    computePositionGeometry(selection_.moving);
}

// Starts an empty selection at the caret. To extend it, move the caret, then call
// computeSelectionEnd and updateSelectionToCaret in that order, as selectToOffset does.
void cDocEditor::anchorSelectionAtCaret() {
    destroyCaret();
    selection_.inHeader = caretInHeader_;
    selection_.inFooter = caretInFooter_;
    cSelPosition& a = selection_.anchor;
    fillPosition(a, caretRecord_);
    cEditLine* line = doc().paragraphLine(caretRecord_.paragraph);
    cParaSpec* spec = doc().paraSpec(caretRecord_.paragraph);
    if (line && spec && caretRecord_.kindAtCaret == 3) {
        // Inside a field the anchor stands before it, or past it on its terminating zero.
        const cParaView view = cParaView::of(*line);
        int32_t offset = caretRecord_.offset;
        if (view.at(offset) == 0) paraSkipFieldText(view, offset);
        else paraFieldStartBefore(view, offset);
        a.offset = offset;
        computePositionGeometry(a);
    } else if (spec) {
        // The same corrections that computePositionGeometry makes. The field branch above has them
        // from there, and making them twice would shift the anchor by the band's top once more.
        if (caretRecord_.onLastLine)
            a.lineBottom = doc().paragraphBottomOn(*spec, caretInHeader_, caretInFooter_, a.page);
        if (caretInHeader_ || caretInFooter_) makePositionRelative(a, caretInHeader_);
    }
    // With both ends equal to the anchor the selection is empty, and updateSelectionToCaret sees
    // no change until the caret has moved.
    selection_.moving = a;
    selection_.newEnd = a;
    selection_.orderEnds();
    selection_.prevCaretParagraph = caretRecord_.paragraph;
    selection_.prevCaretOffset = caretRecord_.offset;
}

// Puts the place the selection should reach into newEnd and leaves the moving end alone, so that
// updateSelectionToCaret can still compare old and new. The anchor must be set already, as the
// side of it decides how a paragraph mark or a field is treated.
void cDocEditor::computeSelectionEnd() {
    cSelPosition& n = selection_.newEnd;
    fillPosition(n, caretRecord_);
    cEditLine* line = doc().paragraphLine(caretRecord_.paragraph);
    cParaSpec* spec = doc().paraSpec(caretRecord_.paragraph);
    if (!line || !spec) return;
    const cParaView view = cParaView::of(*line);
    const int32_t offset = caretRecord_.offset;
    const bool area = caretInHeader_ || caretInFooter_;
    if (caretRecord_.kindAtCaret != 3) {
        const uint8_t here = view.at(offset);
        const bool atEnd = offset >= line->length || here == codePageBreak || here == codeLineBreak;
        // Dragged well right of a paragraph's end: the end takes the paragraph mark in. An end
        // before the anchor already holds that mark; one past it would leave the caret outside
        // the selection.
        if (doc().mouseSelecting() && atEnd && offset <= line->length && doc().pointerX() > caretRecord_.x + 2.0 &&
            !n.before(selection_.anchor)) {
            // At the end of a paragraph of length 12 this gives 13, the value
            // computePositionGeometry reads as the mark being selected. dragSelectionTo holds
            // pointerX at 0 while the drag is still close to the anchor, which keeps this branch
            // out.
            n.offset = offset + 1;
            n.x = doc().info().paperWidth;
        }
        if (n.offset > line->length) n.x = doc().info().paperWidth;
        if (caretRecord_.onLastLine)
            n.lineBottom = doc().paragraphBottomOn(*spec, caretInHeader_, caretInFooter_, n.page);
        if (area) makePositionRelative(n, caretInHeader_);
    } else {
        // An end inside a field moves to the field's edge away from the anchor.
        int32_t moved = offset;
        // The side is settled before the offset moves. At a field's rim the field stays out: an
        // end before the anchor that stands on the terminating zero goes past the field, and an
        // end after it that stands right behind the field's code goes back before it.
        const bool beforeAnchor = n.before(selection_.anchor);
        if (beforeAnchor) {
            if (view.at(moved) == 0) paraSkipFieldText(view, moved);
            else paraFieldStartBefore(view, moved);
        } else {
            if (isFieldOrObjectCode(view.at(moved - 1))) paraFieldStartBefore(view, moved);
            else paraSkipFieldText(view, moved);
        }
        n.offset = moved;
        // Without the mouse the caret follows to the field's edge; in a drag it stays where the
        // pointer put it. The flag is known to be false here, so lowering it after the call
        // restores its state.
        if (moved != offset && !doc().mouseSelecting()) {
            caretRecord_.offset = moved;
            computeCaretPlace(caretRecord_.page, caretRecord_.paragraph, -1, moved, caretRecord_.keptAtLineEnd,
                              caretInHeader_, caretInFooter_, caretRecord_);
            doc().setMouseSelecting(true);
            afterCaretMove(false);
            doc().setMouseSelecting(false);
        }
        // If the offset did not move, the caret's own x is kept over the one computed from the
        // offset.
        const double pointer = n.x;
        computePositionGeometry(n);
        if (moved == offset) n.x = pointer;
    }
    selection_.prevCaretParagraph = caretRecord_.paragraph;
    selection_.prevCaretOffset = caretRecord_.offset;
}

// Makes newEnd the moving end and repaints what lies between the two.
void cDocEditor::updateSelectionToCaret() {
    cSelInfo& s = selection_;
    if (s.moving.samePlace(s.newEnd)) {
        showCaret();
        return;
    }
    const cSelPosition old = s.moving;
    const cSelPosition& anchor = s.anchor;
    // 1 is for both ends after the anchor, 3 for both before it, and 2 for the rest. With the
    // anchor at offset 20, going from 30 to 25 gives 1, from 10 to 15 gives 3, and from 30 to 10
    // gives 2.
    selectionPaintMode_ = anchor.before(old) && anchor.before(s.newEnd)   ? 1
                         : old.before(anchor) && s.newEnd.before(anchor) ? 3
                                                                          : 2;
    redrawSelectionStretch(old, s.newEnd);
    selectionPaintMode_ = 0;
    s.moving = s.newEnd;
    // The order has to be renewed after the moving end has changed, since it may have crossed the
    // anchor.
    s.orderEnds();
    if (s.empty()) {
        moveCaretToPoint(caretCentreX(), caretLineY());
        refreshFormatState(false);
    } else {
        collectSelectionAttrs();
        refreshFormatState(false);
        syncRulerToCaret();
        // The stretch was painted while the moving end still held the old place, and a paint
        // shows the caret of an empty selection: a selection just begun would keep it.
        showCaret();
    }
    selectionChanged();
}

// Repaints the full width of the lines from one end to the other, whichever comes first.
// partialRepaint_ is 1 for body text, 2 for a header and 3 for a footer, and is set just for the
// time of the immediate repaint.
void cDocEditor::redrawSelectionStretch(const cSelPosition& a, const cSelPosition& b) {
    const cSelPosition& first = b.before(a) ? b : a;
    const cSelPosition& second = b.before(a) ? a : b;
    const double top = std::min(first.lineTop, second.lineTop);
    const double bottom = std::max(first.lineBottom, second.lineBottom);
    if (!selection_.inHeader && !selection_.inFooter) {
        zRect rows = getTextAreaRect();
        rows.top = std::max(rows.top, doc().rowOf(top));
        rows.bottom = std::min(rows.bottom, doc().rowOf(bottom) + 1);
        if (rows.isEmpty()) return;
        partialRepaint_ = 1;
        invalidate(rows, false);
        update();
        partialRepaint_ = 0;
        return;
    }
    auto band = [&](double v) {
        // The ends are relative to the band here, so scaling alone gives rows from the area's top.
        // With a vScale of 4, a top of 3.1 gives row 13, and the call below starts one row higher,
        // at 12.
        const int32_t r = int32_t(std::ceil(v * doc().info().vScale));
        return r > 0 ? r : 0;
    };
    partialRepaint_ = selection_.inHeader ? 2 : 3;
    repaintSectionAreas(selection_.inFooter, first.page, zRect{0, std::max(band(top) - 1, 0), 0, band(bottom) + 1});
    partialRepaint_ = 0;
}
