// The typing format state: what the next typed character gets and what the format bar and the
// ruler show, filled from the caret, from a selection's summary or by the format commands;
// and the embedded object the caret stands on, selected with its frame.
#include <algorithm>
#include <cmath>

#include "doceditor/cDocEditor.h"
#include "doceditor/paraPositions.h"
#include "objects/cObject.h"
#include "shell/cDocBar.h"

namespace {
// Pulls a value into 0..223, so -1, which marks a mixed value, becomes 0 and 300 becomes 223. The
// cast alone would turn -1 into 255.
uint8_t clampIndex(int32_t v) { return uint8_t(v < 1 ? 0 : v > 223 ? 223 : v); }

// Every paragraph mask bit of a selection summary (the bits are the selection record's).
constexpr uint16_t paraMixAll = 2047;
// Once a selection's charMask reaches this value no further paragraph can add a difference, and
// collectSelectionAttrs stops looking at characters.
constexpr uint16_t charMixAll = 127;

// Returns one bit for each paragraph property that differs. Both sides must already have their
// inherited values filled in, or a value set directly would differ from the same value taken from
// a style. The keep field holds two separate pairs of bits: 5 against 6 differs in the low pair
// only, so only paraMixKeepTogether is set.
uint16_t paraDifferences(const cParaAttr& a, uint8_t styleA, const cParaAttr& b, uint8_t styleB) {
    uint16_t m = 0;
    if (styleA != styleB) m |= paraMixStyle;
    if (a.align != b.align) m |= paraMixAlign;
    if (a.firstIndent != b.firstIndent) m |= paraMixFirstIndent;
    if (a.leftIndent != b.leftIndent) m |= paraMixLeftIndent;
    if (a.rightIndent != b.rightIndent) m |= paraMixRightIndent;
    if (a.tabs.differs(b.tabs)) m |= paraMixTabs;
    if (a.spaceBefore != b.spaceBefore) m |= paraMixSpaceBefore;
    if (a.spaceAfter != b.spaceAfter) m |= paraMixSpaceAfter;
    if (a.lineSpacing != b.lineSpacing) m |= paraMixLineSpacing;
    if ((a.keep & 3) != (b.keep & 3)) m |= paraMixKeepTogether;
    if ((a.keep & 12) != (b.keep & 12)) m |= paraMixKeepWithNext;
    return m;
}
}  // namespace

// Turns the typing state into attributes for new text. Only a state of exactly 1 switches bold,
// italic or underline on, so a mixed -1 comes out as off, and a mixed font, size or colour comes
// out as index 0.
void cDocEditor::getTypingCharAttrs(cCharAttr& attrs) const {
    attrs.font = clampIndex(typing_.fontIndex);
    attrs.size = clampIndex(typing_.pointSize);
    attrs.biu = biu::withPair(attrs.biu, biu::boldShift, typing_.bold == 1 ? biu::on : biu::off);
    attrs.biu = biu::withPair(attrs.biu, biu::italicShift, typing_.italic == 1 ? biu::on : biu::off);
    attrs.biu = biu::withPair(attrs.biu, biu::underlineShift, typing_.underline == 1 ? biu::on : biu::off);
    // The typing state says only whether text is lowered or raised; the distance comes from the
    // document's offsets. Positive vpos is lowered and negative is raised, hence the minus sign
    // for superscript.
    if (typing_.subscript == 1) attrs.vpos = int8_t(std::min<int32_t>(doc().subscriptOffset(), 112));
    else if (typing_.superscript == 1) attrs.vpos = clampVpos(-doc().superscriptOffset());
    else attrs.vpos = 0;
    attrs.color = clampIndex(typing_.color);
}

// The reverse of getTypingCharAttrs: every typing field gets a definite value, so nothing mixed
// remains afterwards.
void cDocEditor::setTypingAttrs(const cCharAttr& attrs) {
    // Must run before fontIndex is overwritten. The second test keeps the remembered font when the
    // Greek font is already in use, so it is not replaced by the Greek font itself.
    if (attrs.font == doc().greekFont() && typing_.fontIndex != doc().greekFont()) fontBeforeSymbol_ = typing_.fontIndex;
    typing_.fontIndex = attrs.font;
    const cFontItem& font = doc().fonts().at(attrs.font);
    typingFontNumber_ = font.fontNumber;
    typing_.symbol = attrs.font == doc().greekFont() ? 1 : 0;
    typing_.pointSize = attrs.size;
    // A set bit here means off: a biu of 0x28 gives bold 0, italic 0 and underline 1.
    typing_.bold = (attrs.biu & 0x20) ? 0 : 1;
    typing_.italic = (attrs.biu & 0x08) ? 0 : 1;
    typing_.underline = (attrs.biu & 0x02) ? 0 : 1;
    // A caret not yet placed by a layout holds the inherit marker, which is no offset.
    const int8_t vpos = attrs.vpos == charMarker::vpos ? 0 : attrs.vpos;
    // The old states are read before they are overwritten, for the comparison at the end that
    // decides whether the caret is shown anew.
    const int32_t wasLowered = typing_.subscript, wasRaised = typing_.superscript;
    typing_.subscript = vpos > 0 ? 1 : 0;
    typing_.superscript = vpos < 0 ? 1 : 0;
    // The document's offset follows the text, so getTypingCharAttrs gives the same distance back.
    // Superscript is stored as a positive size: a vpos of -3 is kept as 3. A vpos of 0 leaves both
    // offsets alone.
    if (vpos > 0) doc().setSubscriptOffset(vpos);
    if (vpos < 0) doc().setSuperscriptOffset(int16_t(-vpos));
    typing_.color = attrs.color;
    if (isActivePane()) pushTypingAttrsToBar();
    // A shown caret takes the height and place of raised or lowered typing: it follows the change,
    // which may also bring one hidden at the text area's edge into view.
    if ((caretShown_ || caretOutOfView_) && (typing_.subscript != wasLowered || typing_.superscript != wasRaised))
        showCaret();
}

// Mixed states go to the bar as -1, unchanged. The active pane is not tested here; the callers do
// that first.
void cDocEditor::pushTypingAttrsToBar() {
    cDocBar* bar = formatBar();
    if (!bar) return;
    bar->setFontIndex(typingFontNumber_);
    bar->setPointSize(typing_.pointSize);
    bar->setBoldState(typing_.bold);
    bar->setItalicState(typing_.italic);
    bar->setUnderlineState(typing_.underline);
    bar->setGreekState(typing_.symbol);
    bar->setSuperscriptState(typing_.superscript);
    bar->setSubscriptState(typing_.subscript);
}

void cDocEditor::pushParaStateToBar() {
    cDocBar* bar = formatBar();
    if (!isActivePane() || !bar) return;
    bar->setStyleIndex(typingStyle_);
    bar->setAlignment(typingAlignment_);
}

// With no selection the caret record is the source, with one the selection's summary, so
// collectSelectionAttrs has to have filled that before. With a selection, keepCharAttrs only holds
// back the update of the bar's character controls; the typing state is replaced either way.
void cDocEditor::refreshFormatState(int32_t keepCharAttrs) {
    if (selection_.empty()) {
        typingAlignment_ = caretRecord_.paraAttr.align;
        typingStyle_ = caretRecord_.style;
        // What a selection's summary left mixed is no look to keep: with nothing selected the
        // typing takes the caret's. Kept, text typed next went in with size 0 and no font.
        const cTypingFormat& t = typing_;
        const bool mixed = t.fontIndex < 0 || t.pointSize < 0 || t.bold < 0 || t.italic < 0 || t.underline < 0 ||
                           t.color < 0 || t.superscript < 0 || t.subscript < 0;
        if (!keepCharAttrs || mixed) setTypingAttrs(caretRecord_.charAttr);
    } else {
        // A set mask bit means the selection disagrees on that property, and the state becomes -1.
        // Superscript and subscript share the one vpos bit, so they become mixed together.
        const uint16_t p = selection_.paraMask, c = selection_.charMask;
        typingStyle_ = p & paraMixStyle ? -1 : selection_.style;
        typingAlignment_ = p & paraMixAlign ? -1 : selection_.paraAttr.align;
        if (c & chgFont) {
            typing_.fontIndex = typingFontNumber_ = typing_.symbol = -1;
        } else {
            typing_.fontIndex = selection_.charAttr.font;
            typingFontNumber_ = doc().fonts().at(selection_.charAttr.font).fontNumber;
            typing_.symbol = selection_.charAttr.font == doc().greekFont() ? 1 : 0;
        }
        typing_.pointSize = c & chgSize ? -1 : selection_.charAttr.size;
        typing_.bold = c & chgBold ? -1 : (selection_.charAttr.biu & 0x20) ? 0 : 1;
        typing_.italic = c & chgItalic ? -1 : (selection_.charAttr.biu & 0x08) ? 0 : 1;
        typing_.underline = c & chgUnderline ? -1 : (selection_.charAttr.biu & 0x02) ? 0 : 1;
        typing_.superscript = c & chgVpos ? -1 : selection_.charAttr.vpos < 0 ? 1 : 0;
        typing_.subscript = c & chgVpos ? -1 : selection_.charAttr.vpos > 0 ? 1 : 0;
        typing_.color = c & chgColor ? -1 : selection_.charAttr.color;
        if (!keepCharAttrs && isActivePane()) pushTypingAttrsToBar();
    }
    pushParaStateToBar();
}

// With only a caret the character state stays untouched, even when it is mixed, where
// refreshFormatState(1) would load the caret's.
void cDocEditor::refreshParaFormatState() {
    if (selection_.empty()) {
        typingAlignment_ = caretRecord_.paraAttr.align;
        typingStyle_ = caretRecord_.style;
        pushParaStateToBar();
        return;
    }
    refreshFormatState(1);
}

// The first paragraph supplies the reference values and each later one is compared with them,
// differences gathering in the two masks. The masks are cleared first, so an early return leaves
// nothing marked as mixed.
void cDocEditor::collectSelectionAttrs() {
    selection_.charMask = selection_.paraMask = 0;
    const cSelPosition& a = *selection_.start;
    const cSelPosition& b = *selection_.end;
    if (selection_.empty()) return;
    cEditLine* firstLine = doc().paragraphLine(a.paragraph);
    if (!firstLine || !doc().paraSpec(a.paragraph)) return;
    const cParaView first = cParaView::of(*firstLine);
    const bool oneParagraph = a.paragraph == b.paragraph;
    const int32_t firstEnd = oneParagraph ? b.offset : first.length;
    paraCollectCharAttrs(first, paraLineIndexAt(first, a.offset, false), a.offset,
                         paraLineIndexAt(first, firstEnd, true), firstEnd, doc().info(), selection_.charAttr, selection_.charMask);
    const cStyleAttr& firstStyle = paraStyle(first, doc().info());
    selection_.style = first.spec->style;
    selection_.paraAttr = first.spec->para;
    // Inherited values are resolved before comparing, so paragraphs that look alike count as alike
    // whether a value is their own or their style's.
    selection_.paraAttr.inheritFrom(firstStyle.para);
    if (oneParagraph) return;
    // A selection ending at offset 0 holds no text of that paragraph, which is then left out: from
    // paragraph 3 to offset 0 of paragraph 5, the last one compared is 4.
    const int32_t lastPara = b.offset == 0 ? b.paragraph - 1 : b.paragraph;
    for (int32_t p = a.paragraph + 1; p <= lastPara; ++p) {
        cEditLine* line = doc().paragraphLine(p);
        if (!line || !doc().paraSpec(p)) continue;
        const cParaView view = cParaView::of(*line);
        cParaAttr attrs = view.spec->para;
        attrs.inheritFrom(paraStyle(view, doc().info()).para);
        selection_.paraMask |= paraDifferences(selection_.paraAttr, selection_.style, attrs, view.spec->style);
        if (selection_.charMask != charMixAll) {
            const int32_t end = p == b.paragraph ? b.offset : view.length;
            cCharAttr common;
            uint16_t mask = 0;
            paraCollectCharAttrs(view, 0, 0, paraLineIndexAt(view, end, true), end, doc().info(), common, mask);
            selection_.charMask |= mask;
            // An empty paragraph has no characters, so its attributes are not compared with the
            // reference.
            if (view.length > 0) accumulateCharAttrChanges(selection_.charMask, selection_.charAttr, common);
            if (selection_.charMask == charMixAll) selection_.charMask = charMixAll;
        }
        if (selection_.charMask == charMixAll && selection_.paraMask == paraMixAll) break;
    }
}

// A ruler being dragged is left alone, so the update does not disturb the drag. With only a caret
// the mask is 0, as one paragraph cannot be mixed.
void cDocEditor::syncRulerToCaret() {
    cDocRuler* r = ruler();
    if (!r || r->dragging()) return;
    if (selection_.empty()) r->update(caretRecord_.paraAttr, 0, doc().info().marginsInEffect);
    else r->update(selection_.paraAttr, selection_.paraMask, doc().info().marginsInEffect);
}

void cDocEditor::selectObjectAtCaret() {
    cObject* object = caretRecord_.kindAtCaret == 1 || caretRecord_.kindAtCaret == 2
                          ? doc().objects().object(caretRecord_.objectIndex)
                          : nullptr;
    if (!object) {
        if (selectedObject_) deselectObject();
        return;
    }
    if (caretRecord_.behindObject) {
        // Just below the line's top, kept inside the caret's band: a tall object in a footer
        // reaches above the band, and a point there is in the main text.
        double top = 0, bottom = 0;
        caretBand(top, bottom);
        // Steps left from the caret by three quarters of the width, to a point over the object:
        // with x 5 and width 2 it aims at 3.5. The test below reads the caret record after this
        // move.
        moveCaretToPoint(caretRecord_.x - 0.75 * object->width(), std::max(caretRecord_.lineTop, top) + 0.01);
    }
    // An object already framed at this place is left as it is. Exact comparison of the positions
    // works because computeObjectFrame copies them from this same record.
    if (caretRecord_.objectIndex != selectedObjectIndex_ || caretRecord_.x != objectFrameX_ ||
        caretRecord_.lineBottom != objectFrameBottom_) {
        // Deselecting comes first because it invalidates the old frame's area, which
        // computeObjectFrame then overwrites, and because it resets the index to -1.
        if (selectedObject_) deselectObject();
        selectedObject_ = object;
        selectedObjectIndex_ = caretRecord_.objectIndex;
        computeObjectFrame();
        activateSelectedObject();
    }
}

// Converts the caret's document position to window pixels: subtract the origin, scale, round down,
// add the text area's corner. Without a screen display the previous frame stays.
void cDocEditor::computeObjectFrame() {
    if (!selectedObject_) return;
    if (!doc().info().screenDisplay) return;
    const zDisplay& d = *doc().info().screenDisplay;
    const int32_t height = selectedObject_->pixelHeight(d);
    const int32_t width = selectedObject_->pixelWidth(d);
    const int32_t ascent = selectedObject_->pixelAscent(d);
    objectFrameX_ = caretRecord_.x;
    objectFrameBottom_ = caretRecord_.lineBottom;
    const zRect area = getClientTextRect();
    objectFrame_.left = area.left + int32_t(std::floor((caretRecord_.x - doc().info().docOriginX) * doc().info().hScale)) + 1;
    objectFrame_.right = objectFrame_.left + width;
    // A paragraph's last line is painted down to the paragraph's bottom, space after included:
    // the frame stands where the object is drawn.
    double lineBottom = caretRecord_.lineBottom;
    const cParaSpec* spec = doc().paraSpec(caretRecord_.paragraph);
    if (caretRecord_.onLastLine && spec)
        lineBottom = std::max(lineBottom, doc().paragraphBottomOn(*spec, caretInHeader_, caretInFooter_, caretRecord_.page));
    int32_t bottom = area.top + int32_t(std::floor((lineBottom - doc().info().docOriginY) * doc().info().vScale));
    // Lines the object up on the baseline. With height 50, ascent 40 and a line descent of 12, the
    // bottom moves up by 2, to 10 pixels below the baseline.
    if (height != ascent) bottom += height - caretRecord_.lineCopy.screenDescent - ascent;
    objectFrame_.bottom = bottom;
    objectFrame_.top = bottom - height;
    // The scroll position the frame was computed for; shiftObjectFrame measures from it.
    objectFrameRow_ = scroller().topRow;
    objectFrameColumn_ = scroller().leftColumn;
}

// Needs the frame already computed, since its area is invalidated here. The caret is removed while
// an object is selected, and deselectObject shows it again.
void cDocEditor::activateSelectedObject() {
    destroyCaret();
    if (selectedObject_) selectedObject_->select();
    invalidateRect(objectFrameArea());
    paneCursorId_ = cursorArrow;
    if (!busy()) setCursor(cursorArrow);
    selectionChanged();
}

// Does nothing when no object is selected. While busy, only the pane's stored cursor changes and
// the one on screen stays.
void cDocEditor::deselectObject() {
    if (!selectedObject_) return;
    selectedObject_->deselect();
    invalidateRect(objectFrameArea());
    selectedObject_ = nullptr;
    selectedObjectIndex_ = -1;
    paneCursorId_ = cursorIBeam;
    if (!busy()) setCursor(cursorIBeam);
    showCaret();
    selectionChanged();
}

// Moves the frame against the scrolling: from row 10 to 13 with a unit of 16 it goes up 48 pixels.
// Storing the new position makes a second call without scrolling shift by 0.
void cDocEditor::shiftObjectFrame() {
    const int32_t dy = (objectFrameRow_ - scroller().topRow) * vertUnit();
    const int32_t dx = (objectFrameColumn_ - scroller().leftColumn) * horzUnit();
    objectFrame_.top += dy, objectFrame_.bottom += dy;
    objectFrame_.left += dx, objectFrame_.right += dx;
    objectFrameRow_ = scroller().topRow;
    objectFrameColumn_ = scroller().leftColumn;
}
