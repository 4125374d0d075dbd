// The format commands on text: the style, alignment, indents, tabs, spacing and keep flags of
// the caret paragraph or of the selected paragraphs, and the character attributes of the
// typing position and of the selection, each logged for undo and closed as one step.
#include <algorithm>

#include "doceditor/cDocEditor.h"
#include "doceditor/lineWalk.h"
#include "doceditor/paraPositions.h"
#include "docmodel/docUndoRecords.h"
#include "docmodel/paraSetters.h"
#include "shell/sharedLists.h"
#include "util/messages.h"

namespace {
// Applies style, paragraph and character formatting. The paragraph setters work on the caret's
// paragraph or the selected ones and log the old value for undo, while the selection's summary
// (paraAttr, charAttr and their mixed masks) is kept in step. The character setters leave the text
// alone: they change the typing state and the summary and collect bits in a mask, which
// commitCharFormat applies or queues and applyCharAttrs writes into the text. applyStyle,
// applyAlignment and applyCharAttrs close the undo step before and after their work, so what is
// logged between forms a step of its own.
constexpr int32_t cmdRefreshToolBar = 22, cmdApplyCharAttrs = 8, cmdEndBusy = 30;
constexpr int32_t redrawParagraphs = 6;

// Values are held to 0..223 before they become a byte: 300 is stored as 223, where a plain cast
// would wrap it to 44, and -1 becomes 0.
uint8_t clampSummary(int32_t v) { return uint8_t(std::clamp(v, 0, 223)); }

// The attributes in force just before `pos`: every code in front of it applied, up to one that
// ends right there. The ends of a selection report the attributes of the text before a run of
// codes they stand behind, as typing there would take them; a range's edges need what the
// codes say, or a run a former command closed the range with is read as not there.
cCharAttr attrsBefore(const cParaView& view, int32_t pos, const cStyleAttr& style) {
    cCharAttr attr;
    for (int32_t at = 0; at < pos && at < view.length;) {
        const int32_t next = codeUnitEnd(view.text, view.length, at);
        // A code counts when it ends at or before pos: with pos 5, one over 3 and 4 (next = 5) is
        // applied, one over 4 and 5 (next = 6) is not.
        if (isFormatCode(view.at(at)) && next <= pos) lineWalk::applyCode(attr, view.at(at), view.at(at + 1));
        // Steps on by at least one, so a unit whose reported end does not lie beyond its start
        // cannot hold the loop.
        at = next > at ? next : at + 1;
    }
    resolveCharAttr(attr, style);
    return attr;
}
}  // namespace

namespace {
// The paragraphs a paragraph command works on: the caret's, or those of the selection without
// a last one that is selected only up to its start. A missing paragraph ends the walk.
template <class F>
void forEachFormatParagraph(cDocEditor& e, F f) {
    // f is called with paragraphs whose record exists. Callers such as setParaAlignment
    // dereference paraSpec(p) inside f without a test and rely on this.
    if (e.selectionInfo().empty()) {
        if (e.doc().paraSpec(e.caret().paragraph)) f(e.caret().paragraph);
        return;
    }
    const cSelPosition& s = *e.selectionInfo().start;
    const cSelPosition& t = *e.selectionInfo().end;
    // A selection from paragraph 3 to offset 0 of paragraph 5 covers 3 and 4. One that starts and
    // ends in the same paragraph keeps it, even at offset 0.
    const int32_t last = t.offset == 0 && t.paragraph > s.paragraph ? t.paragraph - 1 : t.paragraph;
    for (int32_t p = s.paragraph; p <= last; ++p) {
        if (!e.doc().paraSpec(p)) return;
        f(p);
    }
}
}  // namespace

int32_t cDocEditor::setParaStyle(int32_t index) {
    // A result of 0 tells applyStyle to record no step and ask for no redraw.
    if (index == typingStyle_ || index < 0 || index >= styleCount) return 0;
    typingStyle_ = index;
    const cStyleAttr& style = doc().styles().style(index);
    auto apply = [&](int32_t p) {
        cParaSpec* spec = doc().paraSpec(p);
        // The old style is read from the record here, so the log call has to come before the
        // assignment.
        logParaStyle(doc(), p, spec->style, uint8_t(index));
        spec->style = uint8_t(index);
        if (doc().paraLength(p) == 0) {
            // An empty paragraph has no text to carry codes: it takes the style's look.
            logCharAttrs(doc(), p, spec->chr, style.chr);
            spec->chr = style.chr;
        }
    };
    if (selection_.empty()) {
        cParaSpec* spec = doc().paraSpec(caretRecord_.paragraph);
        if (!spec || spec->style == index) return 0;
        apply(caretRecord_.paragraph);
        return 1;
    }
    selection_.style = uint8_t(index);
    selection_.paraMask &= uint16_t(~paraMixStyle);
    forEachFormatParagraph(*this, apply);
    // A style brings its own values for other attributes, so the summary is gathered again once
    // the paragraphs have the new one.
    collectSelectionAttrs();
    return 1;
}

int32_t cDocEditor::setParaAlignment(int32_t align) {
    if (align == typingAlignment_) return 0;
    deselectObject();
    typingAlignment_ = align;
    if (selection_.empty()) {
        cParaSpec* spec = doc().paraSpec(caretRecord_.paragraph);
        if (!spec) return 0;
        logParaAlignment(doc(), caretRecord_.paragraph, spec->para.align, uint8_t(align));
        doc().setParaAttribute(caretRecord_.paragraph, uint8_t(align));
        return 1;
    }
    // With a selection, a negative value reaches the typing alignment and stops here; no paragraph
    // is touched.
    if (align < 0) return 0;
    // paraAttr.align speaks for the selection just while the mixed bit is clear. With the bit set,
    // even an equal value goes through the walk, since some paragraphs may differ.
    if (!(selection_.paraMask & paraMixAlign) && selection_.paraAttr.align == align) return 0;
    selection_.paraAttr.align = uint8_t(align);
    selection_.paraMask &= uint16_t(~paraMixAlign);
    forEachFormatParagraph(*this, [&](int32_t p) {
        logParaAlignment(doc(), p, doc().paraSpec(p)->para.align, uint8_t(align));
        doc().setParaAttribute(p, uint8_t(align));
    });
    refreshSelectionMarks();
    return 1;
}

// Sets the indents and tabs of one paragraph from r, skipping those whose bit is set in leave. A
// log entry is written when the setter reports a change, so an attribute that stays the same adds
// nothing to the undo step. The result is 1 if some part changed.
int32_t cDocEditor::setParaIndentsAndTabs(int32_t para, const cParaAttr& r, uint16_t leave) {
    cParaSpec* spec = doc().paraSpec(para);
    if (!spec) return 0;
    const cStyleAttr& style = doc().styleOf(para);
    bool changed = false;
    // One row per indent. A row must name the same indent in its bit, undo operation, member and
    // setter, or the log would restore a different field from the one that was set.
    struct indentPart {
        uint16_t bit;
        int32_t op;
        float cParaAttr::*field;
        bool (*set)(cParaSpec&, float, const cStyleAttr&);
    };
    const indentPart parts[] = {{paraMixFirstIndent, undoFirstIndent, &cParaAttr::firstIndent, paraSetFirstIndent},
                                {paraMixLeftIndent, undoLeftIndent, &cParaAttr::leftIndent, paraSetLeftIndent},
                                {paraMixRightIndent, undoRightIndent, &cParaAttr::rightIndent, paraSetRightIndent}};
    for (const indentPart& part : parts) {
        if (leave & part.bit) continue;
        // The setter overwrites the field, so the old value is kept first for the log.
        const float old = spec->para.*part.field;
        if (part.set(*spec, r.*part.field, style)) {
            logParaIndent(doc(), part.op, para, old, r.*part.field);
            changed = true;
        }
    }
    if (!(leave & paraMixTabs)) {
        // A copy, not a reference: a reference would show the log the new tabs once paraSetTabs
        // has run.
        const cTabArray old = spec->para.tabs;
        if (paraSetTabs(*spec, r.tabs, style)) {
            logParaTabs(doc(), para, old, r.tabs);
            changed = true;
        }
    }
    return changed;
}

// Works like setParaIndentsAndTabs for three byte-sized attributes: with leave =
// paraMixSpaceAfter, the space before and the line spacing are set and the space after stays as it
// was.
int32_t cDocEditor::setParaSpacing(int32_t para, const cParaAttr& r, uint16_t leave) {
    cParaSpec* spec = doc().paraSpec(para);
    if (!spec) return 0;
    const cStyleAttr& style = doc().styleOf(para);
    bool changed = false;
    struct bytePart {
        uint16_t bit;
        int32_t op;
        uint8_t cParaAttr::*field;
        bool (*set)(cParaSpec&, uint8_t, const cStyleAttr&);
    };
    const bytePart parts[] = {{paraMixSpaceBefore, undoSpaceBefore, &cParaAttr::spaceBefore, paraSetSpaceBefore},
                              {paraMixSpaceAfter, undoSpaceAfter, &cParaAttr::spaceAfter, paraSetSpaceAfter},
                              {paraMixLineSpacing, undoLineSpacing, &cParaAttr::lineSpacing, paraSetLineSpacing}};
    for (const bytePart& part : parts) {
        if (leave & part.bit) continue;
        const uint8_t old = spec->para.*part.field;
        if (part.set(*spec, r.*part.field, style)) {
            logParaSpacing(doc(), part.op, para, old, r.*part.field);
            changed = true;
        }
    }
    return changed;
}

// Two attributes share the byte para.keep: mask 3 holds keep together, mask 12 keep with next.
// From r.keep = 9 the first setter gets 1 and the second gets 8.
int32_t cDocEditor::setParaKeepFlags(int32_t para, const cParaAttr& r, uint16_t leave) {
    cParaSpec* spec = doc().paraSpec(para);
    if (!spec) return 0;
    const cStyleAttr& style = doc().styleOf(para);
    bool changed = false;
    if (!(leave & paraMixKeepTogether)) {
        const uint8_t old = spec->para.keep;
        if (paraSetKeepTogether(*spec, r.keep & 3, style)) {
            logParaKeepFlags(doc(), undoKeepTogether, para, old, uint8_t(r.keep & 3));
            changed = true;
        }
    }
    if (!(leave & paraMixKeepWithNext)) {
        // Read again, because the part above may have changed the shared byte.
        const uint8_t old = spec->para.keep;
        if (paraSetKeepWithNext(*spec, r.keep & 12, style)) {
            logParaKeepFlags(doc(), undoKeepWithNext, para, old, uint8_t(r.keep & 12));
            changed = true;
        }
    }
    return changed;
}

// Updates the summary of a selection, then the paragraphs. Unlike applyStyle it neither opens nor
// closes an undo step and asks for no redraw; that is left to the caller.
int32_t cDocEditor::applyIndentsAndTabs(const cParaAttr& r, uint16_t leave) {
    if (!selection_.empty()) {
        cParaAttr& s = selection_.paraAttr;
        if (!(leave & paraMixFirstIndent)) s.firstIndent = r.firstIndent;
        if (!(leave & paraMixLeftIndent)) s.leftIndent = r.leftIndent;
        if (!(leave & paraMixRightIndent)) s.rightIndent = r.rightIndent;
        if (!(leave & paraMixTabs)) s.tabs = r.tabs;
        // The complement clears the four mixed bits and leave puts back those to be kept: with
        // leave = paraMixTabs, the tabs stay marked as mixed if they were, while the three indents
        // now count as uniform. Bits of other attributes pass unchanged.
        selection_.paraMask &= uint16_t(~(paraMixFirstIndent | paraMixLeftIndent | paraMixRightIndent | paraMixTabs) | leave);
    }
    int32_t changed = 0;
    // With |= the call is made for each paragraph of the walk; a short-circuiting || would stop
    // setting them after the first change.
    forEachFormatParagraph(*this, [&](int32_t p) { changed |= setParaIndentsAndTabs(p, r, leave); });
    return changed;
}

// Same course as applyIndentsAndTabs. The summary has to follow the paragraphs, because
// rulerParagraphState hands it to the paragraph dialog as the current state.
int32_t cDocEditor::applySpacing(const cParaAttr& r, uint16_t leave) {
    if (!selection_.empty()) {
        cParaAttr& s = selection_.paraAttr;
        if (!(leave & paraMixSpaceBefore)) s.spaceBefore = r.spaceBefore;
        if (!(leave & paraMixSpaceAfter)) s.spaceAfter = r.spaceAfter;
        if (!(leave & paraMixLineSpacing)) s.lineSpacing = r.lineSpacing;
        selection_.paraMask &= uint16_t(~(paraMixSpaceBefore | paraMixSpaceAfter | paraMixLineSpacing) | leave);
    }
    int32_t changed = 0;
    forEachFormatParagraph(*this, [&](int32_t p) { changed |= setParaSpacing(p, r, leave); });
    return changed;
}

int32_t cDocEditor::applyKeepFlags(const cParaAttr& r, uint16_t leave) {
    if (!selection_.empty()) {
        cParaAttr& s = selection_.paraAttr;
        // Replaces two bits and keeps the rest: with s.keep = 9 and r.keep = 2, 9 & ~3 is 8 and
        // the result is 10.
        if (!(leave & paraMixKeepTogether)) s.keep = uint8_t((s.keep & ~3) | (r.keep & 3));
        if (!(leave & paraMixKeepWithNext)) s.keep = uint8_t((s.keep & ~12) | (r.keep & 12));
        selection_.paraMask &= uint16_t(~(paraMixKeepTogether | paraMixKeepWithNext) | leave);
    }
    int32_t changed = 0;
    forEachFormatParagraph(*this, [&](int32_t p) { changed |= setParaKeepFlags(p, r, leave); });
    return changed;
}

void cDocEditor::applyStyle(int32_t style) {
    // Closing the step first keeps earlier edits out of this one.
    closeUndoStep();
    if (!setParaStyle(style)) return;
    const int32_t para = caretRecord_.paragraph, offset = caretRecord_.offset;
    requestRedrawSelectedParagraphs(redrawParagraphs);
    // The end paragraph is taken from the request, so the redraw has to be asked for before this
    // line.
    logRedrawSnapshot(doc().request().endParagraph);
    // Queued rather than called, so the refresh runs from the idle runner, behind the commands
    // already waiting.
    queueDocCommand(cmdRefreshToolBar);
    recordEditStep(para, offset, caretRecord_.paragraph, caretRecord_.offset, 0);
    closeUndoStep();
}

void cDocEditor::applyAlignment(int32_t align) {
    closeUndoStep();
    if (!setParaAlignment(align)) return;
    const int32_t para = caretRecord_.paragraph, offset = caretRecord_.offset;
    // Alignment moves the caret's line sideways, so the caret is placed anew before the view
    // scrolls to it.
    refreshCaret();
    scrollCaretIntoView();
    recordEditStep(para, offset, caretRecord_.paragraph, caretRecord_.offset, 0);
    closeUndoStep();
}

// --- Character attributes ---------------------------------------------------------------------

void cDocEditor::setFont(int32_t fontNumber, uint16_t& mask) {
    // The character setters share one course: the typing state changes first; with a selection,
    // the summary takes the value, its mixed bit is cleared and the bit is added to mask for
    // commitCharFormat. Here a font the document lacks is added under its installed name, and an
    // index that is still negative ends in the warning with the state unchanged.
    int index = doc().fonts().findByFontNumber(int16_t(fontNumber));
    if (index < 0) index = doc().fonts().findOrAdd(cString(installedFontList().name(fontNumber).c_str()), int16_t(fontNumber));
    if (index < 0) {
        showWarning("Too many fonts in document", "Document");
        return;
    }
    if (index == typing_.fontIndex) return;
    // Kept before fontIndex is overwritten, so that setSymbolFont can return to it when switched
    // off.
    if (index == doc().greekFont()) fontBeforeSymbol_ = typing_.fontIndex;
    typing_.fontIndex = index;
    typingFontNumber_ = fontNumber;
    typing_.symbol = index == doc().greekFont();
    if (selection_.empty()) return;
    // A set mixed bit means charAttr.font does not stand for the whole selection, so the font is
    // applied even if the two numbers agree.
    if ((selection_.charMask & chgFont) || selection_.charAttr.font != index) {
        selection_.charAttr.font = clampSummary(index);
        selection_.charMask &= uint16_t(~chgFont);
        mask |= chgFont;
    }
}

void cDocEditor::setFontSize(int32_t points, uint16_t& mask) {
    if (points == typing_.pointSize) return;
    typing_.pointSize = points;
    // A size below 1 goes into the typing state but is not put on the selection.
    if (selection_.empty() || points < 1) return;
    if ((selection_.charMask & chgSize) || selection_.charAttr.size != points) {
        selection_.charAttr.size = clampSummary(points);
        selection_.charMask &= uint16_t(~chgSize);
        mask |= chgSize;
    }
}

void cDocEditor::setTextColor(int32_t paletteIndex, uint8_t r, uint8_t g, uint8_t b, uint16_t& mask) {
    int index = 0;
    // Palette index 0 maps to table entry 0 without a look at r, g and b. Other colours are
    // matched by value and added if the table has no such entry.
    if (paletteIndex != 0) {
        index = doc().colors().find(r, g, b);
        if (index < 0) {
            const uint8_t rgb[4] = {r, g, b, 0};
            index = doc().colors().findOrAdd(rgb);
        }
        if (index < 0) {
            showWarning("Too many colors in document", "Document");
            return;
        }
    }
    if (index == typing_.color) return;
    typing_.color = index;
    if (selection_.empty()) return;
    if ((selection_.charMask & chgColor) || selection_.charAttr.color != index) {
        selection_.charAttr.color = clampSummary(index);
        selection_.charMask &= uint16_t(~chgColor);
        mask |= chgColor;
    }
}

namespace {
// Bold, italic or underline: the typing flag, and the summary's pair when the selection needs it.
void setStylePair(cSelInfo& selection, int32_t& typing, int32_t on, uint16_t bit, uint16_t& mask) {
    if (on == typing) return;
    typing = on;
    if (selection.empty() || on < 0) return;
    const int shift = biu::shiftOfMaskBit(bit);
    const uint8_t offBit = uint8_t(biu::off << shift);
    // Tests the off bit alone: turning on is a change when that bit is set, turning off when it is
    // clear. A mixed selection passes either way.
    if ((selection.charMask & bit) || ((selection.charAttr.biu & offBit) != 0) != (on == 0)) {
        selection.charAttr.biu = biu::withPair(selection.charAttr.biu, shift, on ? biu::on : biu::off);
        selection.charMask &= uint16_t(~bit);
        mask |= bit;
    }
}
}  // namespace

void cDocEditor::setBold(int32_t on, uint16_t& mask) { setStylePair(selection_, typing_.bold, on, chgBold, mask); }
void cDocEditor::setItalic(int32_t on, uint16_t& mask) { setStylePair(selection_, typing_.italic, on, chgItalic, mask); }
void cDocEditor::setUnderline(int32_t on, uint16_t& mask) { setStylePair(selection_, typing_.underline, on, chgUnderline, mask); }

void cDocEditor::setSymbolFont(int32_t on, uint16_t& mask) {
    if (on == typing_.symbol) return;
    typing_.symbol = on;
    if (on) {
        // A negative index is not remembered, so an earlier font stays available for the way back.
        // With none remembered, switching off falls back to entry 0.
        if (typing_.fontIndex >= 0) fontBeforeSymbol_ = typing_.fontIndex;
        typing_.fontIndex = doc().greekFont();
    } else {
        typing_.fontIndex = fontBeforeSymbol_ < 0 ? 0 : fontBeforeSymbol_;
    }
    // The index and the font number describe the same typing font and have to change together; the
    // character dialog is given the number.
    typingFontNumber_ = doc().fonts().at(typing_.fontIndex).fontNumber;
    if (selection_.empty() || typing_.fontIndex < 0) return;
    if ((selection_.charMask & chgFont) || selection_.charAttr.font != typing_.fontIndex) {
        selection_.charAttr.font = clampSummary(typing_.fontIndex);
        selection_.charMask &= uint16_t(~chgFont);
        mask |= chgFont;
    }
}

// In the typing state, switching superscript on clears subscript. In the summary both are one
// signed value, vpos, negative for raised and positive for lowered: a superscript offset of 3
// gives -3.
void cDocEditor::setSuperscript(int32_t on, uint16_t& mask) {
    typing_.superscript = on;
    if (on == 1) typing_.subscript = 0;
    if (selection_.empty()) return;
    const int8_t raised = clampVpos(-doc().superscriptOffset());
    // Switching off acts on raised text: a uniform vpos of 2, which is lowered, stays when
    // superscript is set to 0. A mixed selection is changed in any case.
    if ((selection_.charMask & chgVpos) || (on > 0 && selection_.charAttr.vpos != raised) ||
        (on == 0 && selection_.charAttr.vpos < 0)) {
        selection_.charAttr.vpos = on > 0 ? raised : int8_t(0);
        selection_.charMask &= uint16_t(~chgVpos);
        mask |= chgVpos;
    }
}

void cDocEditor::setSubscript(int32_t on, uint16_t& mask) {
    typing_.subscript = on;
    if (on == 1) typing_.superscript = 0;
    if (selection_.empty()) return;
    const int8_t lowered = clampVpos(doc().subscriptOffset());
    // The mirror of the test in setSuperscript: switching off acts on a positive vpos and leaves
    // uniformly raised text as it is.
    if ((selection_.charMask & chgVpos) || (on > 0 && selection_.charAttr.vpos != lowered) ||
        (on == 0 && selection_.charAttr.vpos > 0)) {
        selection_.charAttr.vpos = on > 0 ? lowered : int8_t(0);
        selection_.charMask &= uint16_t(~chgVpos);
        mask |= chgVpos;
    }
}

void cDocEditor::commitCharFormat(uint16_t mask) {
    if (selection_.empty() || !mask) return;
    // The queued command carries the mask but no values. applyCharAttrs reads those from
    // selection_.charAttr when it runs, so a merged command applies the latest choice.
    if (idleRegistered() && (doc().passPending() || commandsQueued())) {
        // Changes made while busy travel together in one command.
        if (!mergeIntoLastQueued(cmdApplyCharAttrs, mask)) queueDocCommand(cmdApplyCharAttrs, mask);
        return;
    }
    applyCharAttrs(mask);
}

// Writes the attributes named in mask, with the values in selection_.charAttr, into the selected
// text paragraph by paragraph. The test for an empty selection must precede beginBusy, because the
// busy state is ended by the command queued at the bottom, which a later return would skip.
void cDocEditor::applyCharAttrs(int32_t mask) {
    if (selection_.empty()) return;
    beginBusy();
    closeUndoStep();
    const int32_t para = caretRecord_.paragraph, offset = caretRecord_.offset;
    cSelPosition& s = *selection_.start;
    cSelPosition& t = *selection_.end;
    const int32_t last = t.offset == 0 && t.paragraph > s.paragraph ? t.paragraph - 1 : t.paragraph;
    int32_t walked = s.paragraph - 1;
    int32_t endPosition = t.offset;
    for (int32_t p = s.paragraph; p <= last && doc().paraSpec(p); ++p) {
        // Ends on a field's closing NUL stand behind the field: no code goes into its text.
        const cEditLine* line = doc().paragraphLine(p);
        const cParaView view = line ? cParaView::of(*line) : cParaView{};
        const int32_t start = p == s.paragraph ? paraPastFieldEnd(view, s.offset) : 0;
        // max keeps the range from running backwards. Paragraphs before t.paragraph go to
        // paraLength + 1: one of length 10 is covered up to 11, one place past its text.
        int32_t end = p == t.paragraph ? std::max(start, paraPastFieldEnd(view, t.offset)) : doc().paraLength(p) + 1;
        const cStyleAttr& style = paraStyle(view, doc().info());
        const cCharAttr before = p == s.paragraph ? attrsBefore(view, start, style) : s.charAttr;
        const cCharAttr atEnd = p == t.paragraph ? attrsBefore(view, end, style) : t.charAttr;
        // The attributes in front of the range are passed for the first paragraph; in later ones
        // the range starts at 0 with no text before it.
        doc().applyCharAttrToRange(p, start, end, p == s.paragraph ? &before : nullptr, &atEnd, &selection_.charAttr,
                                   uint16_t(mask));
        walked = p;
        if (p == t.paragraph) endPosition = end;
    }
    // If the last paragraph was left out because the selection ends at its offset 0, walked falls
    // short of it and t.offset stays 0.
    if (walked == t.paragraph) t.offset = endPosition;
    requestRedrawSelection(walked, t.offset);
    logRedrawSnapshot(walked);
    queueDocCommand(cmdRefreshToolBar);
    recordEditStep(para, offset, caretRecord_.paragraph, caretRecord_.offset, 0);
    closeUndoStep();
    // Queued behind the tool bar refresh, so the editor stays busy until that has run.
    queueDocCommand(cmdEndBusy);
}
