// Text into and out of paragraphs: runs inserted with the attributes they must show (reusing
// the codes already there), typing at the caret with tabs, overwrite and field numbers,
// deletion by character with fields, numbered items and anchors going whole, deletion of a
// selection across paragraphs, and the Delete command.
#include <algorithm>
#include <cstring>

#include "docmodel/docUndoRecords.h"
#include "docmodel/inbandCodes.h"
#include "doceditor/cDocEditor.h"
#include "doceditor/paraPositions.h"
#include "platform/system.h"
#include "shell/sharedLists.h"

namespace {
constexpr int32_t maxFieldDigits = 4;
constexpr uint8_t keyBackspace = 8;
constexpr uint8_t tabBytes[] = {codeTab, 32, 32, 32, 32, 0};

bool isItemOrObjectCode(uint8_t b) { return b >= codeFigureField && b <= codeDate; }
bool isDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// The value a format code sets, with an inherit marker standing for the base style's value.
bool codeMatches(const uint8_t* code, const cCharAttr& run, const cCharAttr& base, uint16_t& mask) {
    const uint16_t kind = kindOfCode(code[0]);
    if (!(kind & mask)) return false;
    if (kind == chgStyleBits) {
        const uint16_t pairs = mask & chgStyleBits;
        for (uint16_t bit : {chgUnderline, chgItalic, chgBold}) {
            if (!(pairs & bit)) continue;
            const int shift = biu::shiftOfMaskBit(bit);
            uint8_t pair = biu::pairOf(code[1], shift);
            if (pair == biu::inherit) pair = biu::pairOf(base.biu, shift);
            if (pair != biu::pairOf(run.biu, shift)) return false;
        }
        mask &= uint16_t(~pairs);
        return true;
    }
    int value = 0, runValue = 0, baseValue = 0;
    if (kind == chgVpos) {
        value = int8_t(uint8_t(code[1] + 113));
        if (value == charMarker::vpos) value = base.vpos;
        runValue = run.vpos;
    } else {
        value = code[1] - 32;
        baseValue = kind == chgFont ? base.font : kind == chgSize ? base.size : base.color;
        if (value == 223 || code[1] == 255) value = baseValue;
        runValue = kind == chgFont ? run.font : kind == chgSize ? run.size : run.color;
    }
    if (value != runValue) return false;
    mask &= uint16_t(~kind);
    return true;
}
}  // namespace

// The codes at the position that already set the run's values are kept; the mask keeps
// only the attributes still to be written.
void reuseMatchingCodes(const cEditLine& line, int32_t& pos, const cCharAttr& here, const cCharAttr& run,
                        const cCharAttr& base, uint16_t& mask) {
    mask = 0;
    accumulateCharAttrChanges(mask, here, run);
    const auto* text = reinterpret_cast<const uint8_t*>(line.text);
    while (mask && pos + formatCodeLength <= line.length && isFormatCode(text[pos]) &&
           codeMatches(text + pos, run, base, mask))
        pos += formatCodeLength;
}

int32_t cDocEditor::insertTextRun(cEditLine* line, int32_t& index, int32_t& position, cCharAttr here,
                                  const uint8_t* text, int32_t n, const cCharAttr& run, cCharAttr after,
                                  const cStyleAttr* base) {
    if (!line || !text || n < 1) return 1;
    // Text, a break or an anchor never goes into a field's text: on its closing NUL the
    // insertion point stands behind the field.
    position = paraPastFieldEnd(cParaView::of(*line), position);
    const cStyleAttr& style = base ? *base : doc().styleOf(index);
    const int32_t start = position;
    const bool lineFeedOnly = n == 1 && text[0] == '\n';
    uint16_t codes = 0;
    int32_t codesAt = position;
    if (!lineFeedOnly) {
        // Layout takes a paragraph's own format from the codes at its start, the inserted ones
        // too (a pasted run brings its own); logged, so that Undo leaves the empty paragraph's
        // record as it was.
        if (cParaSpec* spec = doc().paraSpec(index); spec && line->length == 0) logCharAttrs(doc(), index, spec->chr, spec->chr);
        uint16_t mask = 0;
        reuseMatchingCodes(*line, position, here, run, style.chr, mask);
        // Past kept codes the text may go in where the next line begins: that line's old start
        // would let the layout take the line as unchanged, so it is broken anew.
        if (cParaSpec* spec = doc().paraSpec(index); spec && position > start) paraResetLineStartsAfter(*spec, start);
        // What the kept codes set is in force at the insertion point, for the following text too.
        uint16_t kept = 0;
        accumulateCharAttrChanges(kept, here, run);
        kept &= uint16_t(~mask);
        if (kept & chgFont) here.font = run.font;
        if (kept & chgSize) here.size = run.size;
        if (kept & chgColor) here.color = run.color;
        if (kept & chgVpos) here.vpos = run.vpos;
        here.biu = mergeStyleBits(here.biu, run.biu, kept);
        if (mask) {
            codesAt = position;
            codes = mask;
            uint16_t left = mask;
            if (!doc().insertFormatCodes(index, position, run, style.chr, left) || left) {
                doc().deleteFormatCodes(index, codesAt, uint16_t(codes & ~left));
                position = start;
                return 0;
            }
        }
    }
    const int32_t at = position;
    if (!doc().insertChars(index, at, reinterpret_cast<const char*>(text), n)) {
        if (codes) doc().deleteFormatCodes(index, codesAt, codes);
        position = start;
        return 0;
    }
    position += n;
    if (text[n - 1] == '\n') {
        const cParaSpec* old = doc().paraSpec(index);
        const int32_t oldStyle = old ? old->style : -1;
        if (old) paraResetLineStartsAfter(*doc().paraSpec(index), start);
        ++index;
        position = 0;
        cParaSpec* spec = doc().paraSpec(index);
        if (!spec) return 0;
        const cStyleAttr& newStyle = doc().styleOf(index);
        if (doc().paraLength(index) > 0) {
            after = newStyle.chr;
            reduceCharAttrToStyle(here, style);
            resolveCharAttr(here, newStyle);
        } else if (spec->style == oldStyle) {
            cCharAttr own = run;
            reduceCharAttrToStyle(own, newStyle);
            // Logged, so that Undo of the split leaves the joined paragraph's record as it was.
            if (!(spec->chr == own)) logCharAttrs(doc(), index, spec->chr, own);
            spec->chr = own;
        }
    } else if (cParaSpec* spec = doc().paraSpec(index)) {
        paraShiftLineStarts(*spec, at, n);
    }
    keepFollowingLook(index, position, here, after);
    return 1;
}

// A caret whose line is still to be computed (an edit moved it and no pass has placed it
// yet) is placed from its offset first; its field mode stays.
void cDocEditor::placeCaretFromOffset() {
    if (caretRecord_.line >= 0) return;
    const uint8_t kind = caretRecord_.kindAtCaret, field = caretRecord_.fieldCode;
    const int16_t number = caretRecord_.objectIndex;
    placeCaret(caretRecord_.paragraph, caretRecord_.offset);
    if (kind == 3) caretRecord_.kindAtCaret = kind, caretRecord_.fieldCode = field, caretRecord_.objectIndex = number;
}

int32_t cDocEditor::insertTextAtCaret(const uint8_t* text, int32_t n) {
    if (n < 1) return 1;
    if (caretInSelection()) deleteSelectionCommand();
    else clearSelection();
    placeCaretFromOffset();
    int32_t index = caretRecord_.paragraph;
    cEditLine* line = doc().paragraphLine(index);
    if (!line || !doc().paraSpec(index)) return 0;
    scrollCaretIntoView();
    if (caretInHeader_) {
        const double areaBottom = caretRecord_.page * doc().pagePitch() + doc().shownTopMargin();
        if (caretRecord_.lineBottom >= areaBottom) return 0;
    }
    const int32_t bp = index, bo = caretRecord_.offset;
    breakStepIfNeeded(bp, bo, text[0]);

    if (caretRecord_.kindAtCaret == 3) {
        // The number text of a field: digits only, at most four of them.
        const cParaView view = cParaView::of(*line);
        int32_t code = bo - 1;
        while (code >= 0 && !isItemOrObjectCode(view.at(code))) --code;
        if (code < 0) return 0;
        const int32_t textStart = code + 1;
        int32_t textEnd = textStart;
        while (textEnd < view.length && view.at(textEnd) != 0) ++textEnd;
        if (view.at(textStart) == '-') return 0;
        const bool placeholder = textEnd - textStart == 1 && view.at(textStart) == '_';
        int32_t at = placeholder ? textStart : bo;
        const int32_t textLength = placeholder ? 0 : textEnd - textStart;
        const bool overwrite = !globalInsertMode();
        const int32_t room = maxFieldDigits - (overwrite ? at - textStart : textLength);
        if (room <= 0) return 0;
        uint8_t digits[maxFieldDigits];
        int32_t count = 0;
        for (int32_t i = 0; i < n && i < room; ++i)
            if (isDigit(text[i])) digits[count++] = text[i];
        if (!count) return 0;
        int32_t pos = at;
        if (!doc().insertParagraphBytes(index, pos, digits, count)) return 0;
        if (placeholder) {
            doc().deleteParagraphBytes(index, pos, 1);
        } else if (overwrite) {
            int32_t old = 0;
            const cParaView now = cParaView::of(*doc().paragraphLine(index));
            while (old < count && now.at(pos + old) != 0 && pos + old < now.length) ++old;
            if (old) doc().deleteParagraphBytes(index, pos, old);
        }
        requestRedrawFromCaret(index, pos, index);
        recordRedrawSnapshot(bp);
        amendEditStep(bp, bo, index, pos, 0);
        fieldTypingParagraph_ = index, fieldTypingOffset_ = pos, fieldTypingCode_ = caretRecord_.fieldCode;
        return 1;
    }

    cCharAttr here = bo >= 1 ? caretRecord_.charAttr : doc().styleOf(index).chr;
    cCharAttr run;
    getTypingCharAttrs(run);
    const cCharAttr after = run;
    const bool tab = text[0] == codeTab;
    const uint8_t* bytes = tab ? tabBytes : text;
    const int32_t count = tab ? int32_t(sizeof tabBytes) : n;
    int32_t pos = bo;
    if (!insertTextRun(line, index, pos, here, bytes, count, run, after, nullptr)) return 0;

    if (!globalInsertMode() && index == bp && pos < doc().paraLength(index)) {
        // Overwrite: as many characters go behind the text as were typed, never a field or object.
        const cParaView view = cParaView::of(*doc().paragraphLine(index));
        cCharAttr following = run;
        int32_t end = pos;
        for (int32_t typed = 0; typed < n && end < view.length; ++typed) {
            if (isFormatCode(view.at(end))) {
                paraReadAttrCodes(view, end, following);
                paraSkipAttrCodes(view, end);
            }
            if (end >= view.length || isItemOrObjectCode(view.at(end))) break;
            paraNextCharPos(view, end);
        }
        if (end > view.length) end = view.length;
        resolveCharAttr(following, doc().styleOf(index));
        if (end > pos) deleteTextRun(index, pos, end - pos, run, following);
    }
    requestRedrawFromCaret(index, pos, index);
    recordRedrawSnapshot(bp);
    if (index != bp) queueDocCommand(docCmdRefreshToolBar);
    amendEditStep(bp, bo, index, pos, 0);
    return 1;
}

// A refresh of the caret counts the field's closing NUL as outside the field; where typing
// into the field left the caret there, the field's number text is still being typed.
void cDocEditor::keepFieldTyping() {
    if (caretRecord_.kindAtCaret == 3 || caretRecord_.paragraph != fieldTypingParagraph_ ||
        caretRecord_.offset != fieldTypingOffset_)
        return;
    // Only while that place is still a field's closing NUL: edits and Undo since may have put
    // other text there, an object's code say, which a field's typing would take byte by byte.
    const cEditLine* line = doc().paragraphLine(caretRecord_.paragraph);
    if (!line || paraPastFieldEnd(cParaView::of(*line), caretRecord_.offset) != caretRecord_.offset + 1) return;
    caretRecord_.kindAtCaret = 3;
    caretRecord_.fieldCode = fieldTypingCode_;
}

int32_t cDocEditor::typeChar(int32_t code) {
    keepFieldTyping();
    if (caretRecord_.kindAtCaret == 3) {
        if (!isNumberField(caretRecord_.fieldCode)) return 0;
        if (!isDigit(uint8_t(code))) {
            cEditLine* line = doc().paragraphLine(caretRecord_.paragraph);
            if (!line) return 0;
            const cParaView view = cParaView::of(*line);
            int32_t pos = caretRecord_.offset;
            if (view.at(pos) == 0 && pos < view.length) paraSkipFieldText(view, pos);
            else if (isItemOrObjectCode(view.at(pos - 1))) paraFieldStartBefore(view, pos);
            else return 0;
            placeCaret(caretRecord_.paragraph, pos);
            caretRecord_.kindAtCaret = 0;
            caretRecord_.objectIndex = -1;
            updateStatusText();
        }
    }
    if (caretInSelection() && !deferredWorkPending() && !busy()) {
        // Typing over a selection: the deletion and the renumbering after it finish as steps of
        // their own first; the character follows like any key typed meanwhile.
        deleteSelectionCommand();
        if (deferredWorkPending()) return queueTypedChar(code);
    }
    if (!deferredWorkPending()) {
        const uint8_t c = uint8_t(code);
        return insertTextAtCaret(&c, 1);
    }
    return queueTypedChar(code);
}

int32_t cDocEditor::deleteTextRun(int32_t index, int32_t position, int32_t count, const cCharAttr& here,
                                  const cCharAttr& after) {
    if (count < 1) return 1;
    const int32_t oldLength = doc().paraLength(index);
    if (!doc().deleteChars(index, position, count)) return 0;
    if (position + count > oldLength) {
        if (position == 0) return 1;
        cParaSpec* spec = doc().paraSpec(index);
        if (!spec) return 0;
        if (position < oldLength) paraResetLineStartsAfter(*spec, position);
    } else if (cParaSpec* spec = doc().paraSpec(index)) {
        paraShiftLineStarts(*spec, position, -count);
        if (doc().paraLength(index) == 0) logCharAttrs(doc(), index, spec->chr, spec->chr);
    }
    keepFollowingLook(index, position, after, here);
    return 1;
}

void cDocEditor::keepFollowingLook(int32_t index, int32_t position, const cCharAttr& following,
                                   const cCharAttr& inForce) {
    if (position >= doc().paraLength(index) || following == inForce) return;
    uint16_t mask = 0;
    accumulateCharAttrChanges(mask, following, inForce);
    // The codes stand behind the position: the caret stays in front of them.
    int32_t codesAt = position;
    doc().rewriteCodesAtInsertion(index, codesAt, following, inForce, doc().styleOf(index).chr, mask);
}

int32_t cDocEditor::deleteChar(int32_t key) {
    if (caretInSelection()) {
        deleteSelectionCommand();
        return 1;
    }
    if (!doc().paragraphLine(caretRecord_.paragraph) || !doc().paraSpec(caretRecord_.paragraph)) return 0;
    placeCaretFromOffset();
    keepFieldTyping();
    const int32_t bp = caretRecord_.paragraph, bo = caretRecord_.offset;
    if (key == keyBackspace) {
        const cCharAttr attrs = caretRecord_.charAttr;
        caretLeftChar(false);
        setTypingAttrs(attrs);
        if (caretRecord_.paragraph == bp && caretRecord_.offset == bo) return 0;
    }
    int32_t index = caretRecord_.paragraph;
    if (!doc().paraSpec(index)) return 0;
    // A run of Backspaces is one step: each goes on where the last one left the caret, which
    // is where this one began, before the caret moved left.
    if (key == keyBackspace) breakStepIfNeeded(bp, bo, key);
    else breakStepIfNeeded(index, caretRecord_.offset, key);
    const cCharAttr here = caretRecord_.offset >= 1 ? caretRecord_.charAttr : doc().styleOf(index).chr;
    cCharAttr after = here;
    cParaView view = cParaView::of(*doc().paragraphLine(index));
    int32_t pos = caretRecord_.offset;
    // On the NUL that closes a field's text the caret stands after the field: what Delete
    // takes is behind it, never the NUL itself.
    if ((caretRecord_.kindAtCaret == 3 || key != keyBackspace) && view.at(pos) == 0 && pos < view.length) {
        paraSkipFieldText(view, pos);
        caretRecord_.offset = pos;
        caretRecord_.kindAtCaret = 0;
        caretRecord_.objectIndex = -1;
        updateStatusText();
    }

    int32_t count = 0;
    int32_t itemKind = -1;
    bool join = false, lookChanges = false;
    if (caretRecord_.kindAtCaret != 3) {
        paraSkipAttrCodes(view, pos);
        const uint8_t b = view.at(pos);
        if (pos < view.length && isNumberField(b)) {
            // Deleting into a field enters its number text.
            caretRecord_.kindAtCaret = 3;
            caretRecord_.fieldCode = b;
            int32_t number = 0;
            for (int32_t q = pos + 1; q < view.length && isDigit(view.at(q)); ++q) number = number * 10 + view.at(q) - '0';
            caretRecord_.objectIndex = int16_t(number);
            ++pos;
            caretRecord_.offset = pos;
            updateStatusText();
        } else if (pos < view.length && b >= 19 && isItemOrObjectCode(b)) {
            int32_t end = pos;
            while (end < view.length && view.at(end) != 0) ++end;
            count = end + 1 - pos;
            paraCharAttrsAt(view, doc().info(), end + 1, after);
            if (b >= codeEquationNumber && b <= codeReferenceNumber) {
                static constexpr int32_t kindOf[] = {fieldEquation, fieldFigure, fieldTable, fieldReference};
                itemKind = kindOf[b - codeEquationNumber];
                const int32_t number = readTwoDigit(view.text + pos + 1);
                doc().numbering().logFlag = doc().numbering().dashFlag = doc().numbering().markFlag = doc().numbering().activeFlag = 0;
                doc().numbering().walkParagraph = 0;
                for (int32_t k = 0; k < fieldKindCount; ++k) doc().numbering().kindFlags[k] = doc().numbering().shifts[k] = 0;
                doc().numbering().targetLow[itemKind] = doc().numbering().targetHigh[itemKind] = number;
                doc().numbering().kindFlags[itemKind] = 1;
                doc().numbering().shifts[itemKind] = 1;
                closeUndoStep();
            }
            if (b == codeAnchor || b == codeEquationNumber) {
                const int32_t object = readTwoDigit(view.text + pos + (b == codeAnchor ? 1 : 3));
                if (cObjectEntry* entry = doc().objects().entry(object)) entry->flags &= uint8_t(~objectEntryPlaced);
                logMark(doc(), undoAnchorRemoved, object);
            }
        } else if (pos < view.length) {
            int32_t end = pos;
            paraNextCharPos(view, end);
            if (end > view.length) end = view.length;
            count = end - pos;
            if (count <= 0) return 0;
            paraCharAttrsAt(view, doc().info(), end, after);
        } else if (!doc().paraSpec(index + 1)) {
            // The section's last paragraph: only an empty one goes, the caret moving before it.
            if (view.length > 0) return 0;
            caretLeftChar(false);
            if (caretRecord_.paragraph >= index) return 0;
            if (!deleteTextRun(index, 0, 1, here, after)) return 0;
            requestRedrawFromCaret(caretRecord_.paragraph, caretRecord_.offset, caretRecord_.paragraph);
            recordRedrawSnapshot(index);
            queueDocCommand(docCmdRefreshToolBar);
            amendEditStep(bp, bo, caretRecord_.paragraph, caretRecord_.offset, 0);
            return 1;
        } else {
            join = true;
            count = 1;
            if (view.length > 0) {
                const cParaSpec* mine = doc().paraSpec(index);
                const cParaSpec* next = doc().paraSpec(index + 1);
                after = doc().styleOf(index + 1).chr;
                lookChanges = mine->style != next->style || mine->para.differs(next->para);
            }
            closeUndoStep();
        }
    }
    if (caretRecord_.kindAtCaret == 3 && count == 0) {
        // In a field's number text.
        int32_t code = pos - 1;
        while (code >= 0 && !isItemOrObjectCode(view.at(code))) --code;
        const int32_t textStart = code + 1;
        int32_t textEnd = textStart;
        while (textEnd < view.length && view.at(textEnd) != 0) ++textEnd;
        if (textEnd - textStart == 1 && view.at(textStart) == '_') {
            pos = textStart;
            paraFieldStartBefore(view, pos);
            count = textEnd + 1 - pos;
            // The whole field goes: the redraw starts where it began, which may be a line's
            // start, so that the line above takes up what follows.
            caretRecord_.offset = pos;
            caretRecord_.kindAtCaret = 0;
            caretRecord_.objectIndex = -1;
            updateStatusText();
        } else if (view.at(textStart) == '-' || textEnd - textStart == 1) {
            if (!doc().overwriteChar(index, textStart, '_')) return 0;
            pos = textStart + 1;
            count = textEnd - pos;
            caretRecord_.offset = textStart;
            if (count == 0) {
                requestRedrawFromCaret(index, textStart, index);
                recordRedrawSnapshot(index);
                queueDocCommand(docCmdRefreshToolBar);
                amendEditStep(bp, bo, index, textStart, 0);
                return 1;
            }
        } else {
            if (pos >= textEnd) return 0;
            count = 1;
        }
    }
    if (!deleteTextRun(index, pos, count, here, after)) return 0;
    const int32_t caretPos = caretRecord_.kindAtCaret == 3 && caretRecord_.offset < pos ? caretRecord_.offset : pos;
    if (lookChanges) requestRedrawAndMoveCaret(index, caretPos, index);
    else requestRedrawFromCaret(index, caretPos, index);
    recordRedrawSnapshot(index);
    if (key != keyBackspace || join) queueDocCommand(docCmdRefreshToolBar);
    amendEditStep(bp, bo, index, caretPos, 0);
    if (itemKind >= 0) {
        logMark(doc(), undoLinkNext, 0);
        closeUndoStep();
        logMark(doc(), undoLinkPrevious, 0);
        doc().numbering().changeParagraph = doc().numbering().endParagraph = index;
        doc().numbering().changePosition = doc().numbering().endPosition = caretPos;
        doc().numbering().logFlag = doc().numbering().activeFlag = 1;
        scheduleRenumberAfterRemoval();
    }
    if (join) closeUndoStep();
    return 1;
}

cSelPosition cDocEditor::selectionEndInText() {
    cSelPosition e = *selection_.end;
    // An end past a paragraph's end takes in its paragraph mark, which joins the next
    // paragraph; the section's last paragraph keeps its mark.
    if (doc().paraSpec(e.paragraph) && e.offset > doc().paraLength(e.paragraph)) {
        if (doc().paraSpec(e.paragraph + 1)) {
            ++e.paragraph;
            e.offset = 0;
            e.charAttr = doc().styleOf(e.paragraph).chr;
        } else {
            e.offset = doc().paraLength(e.paragraph);
        }
    } else if (const cEditLine* line = doc().paragraphLine(e.paragraph)) {
        e.offset = paraPastFieldEnd(cParaView::of(*line), e.offset);
    }
    return e;
}

void cDocEditor::deleteSelection() {
    const int32_t bp = caretRecord_.paragraph, bo = caretRecord_.offset;
    cSelPosition s = *selection_.start;
    const cSelPosition e = selectionEndInText();
    if (const cEditLine* line = doc().paragraphLine(s.paragraph)) {
        s.offset = paraPastFieldEnd(cParaView::of(*line), s.offset);
        if (e.paragraph == s.paragraph) s.offset = std::min(s.offset, e.offset);
    }
    placeCaret(s.paragraph, s.offset);
    doc().request().clear();

    int32_t first = s.offset > 0 ? s.paragraph + 1 : s.paragraph;
    const int32_t last = e.paragraph - 1;
    if (e.paragraph > s.paragraph && e.offset > 0)
        deleteTextRun(e.paragraph, 0, e.offset, doc().styleOf(e.paragraph).chr, e.charAttr);
    const bool precedes = doc().paraSpec(first - 1) != nullptr, follows = doc().paraSpec(last + 1) != nullptr;
    bool startRemains = s.offset > 0 || first > last;
    if (first <= last && !precedes && !follows) {
        ++first;
        startRemains = true;
    } else if (first <= last && !follows && first == caretRecord_.paragraph) {
        caretLeftChar(false);
    }
    for (int32_t p = last; p >= first; --p) doc().deleteParagraph(p);

    bool lookChanges = false;
    if (startRemains && doc().paraSpec(s.paragraph)) {
        const int32_t length = doc().paraLength(s.paragraph);
        if (!doc().paraSpec(s.paragraph - 1) && !doc().paraSpec(s.paragraph + 1)) {
            // The section's only paragraph: what the selection covered of it goes, never more.
            if (e.paragraph == s.paragraph) deleteTextRun(s.paragraph, s.offset, e.offset - s.offset, s.charAttr, e.charAttr);
            else deleteTextRun(s.paragraph, s.offset, length - s.offset, s.charAttr, s.charAttr);
        } else if (e.paragraph > s.paragraph) {
            if (const cParaSpec* next = doc().paraSpec(s.paragraph + 1)) {
                const cParaSpec* mine = doc().paraSpec(s.paragraph);
                lookChanges = mine->style != next->style || mine->para.differs(next->para);
                deleteTextRun(s.paragraph, s.offset, length - s.offset + 1, s.charAttr,
                              doc().styleOf(s.paragraph + 1).chr);
            }
        } else {
            deleteTextRun(s.paragraph, s.offset, e.offset - s.offset, s.charAttr, e.charAttr);
        }
    }
    const int32_t at = caretRecord_.paragraph, offset = doc().paraSpec(s.paragraph) ? s.offset : caretRecord_.offset;
    if (lookChanges) requestRedrawAndMoveCaret(at, offset, at);
    else requestRedrawFromCaret(at, offset, at);
    logRedrawSnapshot(e.offset == 0 ? e.paragraph - 1 : e.paragraph);
    queueDocCommand(docCmdRefreshToolBar);
    // The selection collapses where the text went.
    selection_.anchor = s;
    selection_.anchor.paragraph = at;
    selection_.anchor.offset = offset;
    selection_.moving = selection_.newEnd = selection_.anchor;
    logMark(doc(), undoLinkNext, 0);
    recordEditStep(bp, bo, at, offset, 0);
    closeUndoStep();
    logMark(doc(), undoLinkPrevious, 0);
}

void cDocEditor::deleteSelectionCommand() {
    if (selection_.empty()) return;
    const cSelPosition e = selectionEndInText();
    if (e.paragraph == selection_.start->paragraph && e.offset == selection_.start->offset) {
        // Only the last paragraph's mark was selected: nothing to delete.
        clearSelection();
        return;
    }
    if (!editable_ || busy() || deferredWorkPending()) {
        platformBeep(0);
        return;
    }
    beginBusy();
    closeUndoStep();
    // Counting: every object anchored in the selection is no longer placed.
    scanObjectsInRange(selection_.start->paragraph, selection_.start->offset, selection_.end->paragraph,
                       selection_.end->offset, 0, 0);
    deleteSelection();
    doc().numbering().logFlag = doc().numbering().activeFlag = 1;
    scheduleRenumberAfterRemoval();
    queueDocCommand(docCmdEndBusy);
}

cSelPosition cDocEditor::selPosFromCaret() const { return positionOf(caretRecord_); }

int32_t cDocEditor::clearSelection() {
    if (selection_.empty()) return 0;
    // The rows the selection covered: the anchor moves to the caret, so the stretch redraw
    // below cannot tell which of them still show the highlight.
    const bool inSection = selection_.inHeader || selection_.inFooter;
    const double top = std::min(selection_.anchor.lineTop, selection_.moving.lineTop);
    const double bottom = std::max(selection_.anchor.lineBottom, selection_.moving.lineBottom);
    selection_.anchor = selPosFromCaret();
    updateSelectionToCaret();
    // The moving end meets the caret too, whoever redrew the stretch.
    if (!selection_.empty()) selection_.moving = selection_.anchor;
    // A collapse where the moving end already stood redraws nothing and reads no look: the
    // selection's mixed summary must not stay the typing format.
    refreshFormatState(1);
    if (inSection) {
        invalidateTextArea();
    } else {
        zRect rows = getTextAreaRect();
        rows.top = std::max(rows.top, doc().rowOf(top));
        rows.bottom = std::min(rows.bottom, doc().rowOf(bottom) + 1);
        if (!rows.isEmpty()) invalidateRect(rows);
    }
    return 1;
}
