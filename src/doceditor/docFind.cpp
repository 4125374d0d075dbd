// Find and replace in the document: the search that sees text as a reader does (attribute codes
// invisible, a field's number only whole), selecting a match, replacing one, and Replace All
// as one replacement per idle round that undoes as one step.
#include <algorithm>
#include <cmath>

#include "docmodel/inbandCodes.h"
#include "doceditor/cDocEditor.h"
#include "doceditor/paraPositions.h"
#include "pane/cPaneScroller.h"
#include "util/messages.h"

namespace {
// Only a to z are raised; other bytes compare as they stand even when case is ignored.
uint8_t toCapital(uint8_t b) { return b >= 'a' && b <= 'z' ? uint8_t(b - 32) : b; }
bool isNumberByte(uint8_t b) { return (b >= '0' && b <= '9') || b == '-' || b == '_'; }

// The field code whose number text holds pos (pos may be the code itself); -1 outside a field.
int32_t fieldCodeAt(const cParaView& v, int32_t pos) {
    // Reads pos and at most six bytes before it, giving up at the first byte a number cannot hold.
    // With the code at 10 and "12" at 11 and 12, a call with 12 walks back over both digits and
    // returns 10.
    for (int32_t q = pos, n = 0; q >= 0 && n <= 6; --q, ++n) {
        const uint8_t b = v.at(q);
        if (isNumberField(b)) return q;
        if (!isNumberByte(b)) return -1;
    }
    return -1;
}

// Whether pos holds the terminating 0 of a field's text.
bool isFieldTextEnd(const cParaView& v, int32_t pos) {
    if (pos >= v.length || v.at(pos) != 0 || pos == 0) return false;
    // The 0 itself would stop the walk at once, so it starts one byte earlier.
    return fieldCodeAt(v, pos - 1) >= 0;
}

// One step of the search position; it always moves, so the walk ends.
void stepPosition(const cParaView& v, int32_t& pos, int32_t wholeWord, int32_t up) {
    // Going up the result may be -1 and going down length + 1; findText takes either as the end of
    // the paragraph.
    const int32_t was = pos;
    if (up) {
        wholeWord ? paraPrevWordStart(v, pos) : paraPrevCharPos(v, pos);
        if (pos >= was) pos = was - 1;
    } else {
        wholeWord ? paraNextWordStart(v, pos) : paraNextCharPos(v, pos);
        if (pos <= was) pos = was + 1;
    }
}

// The match from pos in one paragraph: 1 with start and end, else 0 with pos moved on.
int32_t matchAt(const cParaView& v, const std::string& pattern, int32_t wholeWord, int32_t matchCase, int32_t up,
                int32_t& pos, int32_t& start, int32_t& end) {
    // candidate runs ahead over codes while pos stays, because the next step is counted from pos.
    int32_t candidate = pos;
    if (isFieldTextEnd(v, candidate)) {
        up ? paraPrevCharPos(v, candidate) : paraNextCharPos(v, candidate);
        if (candidate < 0 || candidate > v.length) {
            stepPosition(v, pos, wholeWord, up);
            return 0;
        }
    }
    paraSkipAttrCodes(v, candidate);
    const int32_t field = fieldCodeAt(v, candidate);
    int32_t compare = candidate;
    if (field >= 0) {
        // The comparison starts at the first byte of the number even when the search stands in its
        // middle, so "2" is not found in a field showing 12.
        compare = field + 1;
        if (v.at(compare) == '-' || v.at(compare) == '_') {
            // A field without a number yet is never found.
            if (up) {
                // Codes skipped before it may have put the field behind pos: the search moves
                // back from where it stood, or it would meet the field again for ever.
                pos = std::min(field, pos);
                stepPosition(v, pos, wholeWord, up);
            } else {
                int32_t q = compare;
                while (q < v.length && v.at(q) != 0) ++q;
                pos = q + 1;
            }
            return 0;
        }
    }
    int32_t t = compare;
    bool matched = true;
    for (const char c : pattern) {
        if (t >= v.length) {
            matched = false;
            break;
        }
        // The pattern arrives from findText already in capitals when case is ignored, so only the
        // text byte is converted.
        uint8_t b = v.at(t);
        if (!matchCase) b = toCapital(b);
        if (b != uint8_t(c)) {
            matched = false;
            break;
        }
        ++t;
        // Lets a text match although its format changes in the middle. Codes behind the last
        // character are skipped too, so the reported end may lie after them.
        paraSkipAttrCodes(v, t);
    }
    if (matched) {
        if (field >= 0) {
            // The number must end where the pattern does: in a field showing 12, "12" stops at the
            // 0 and matches, while "1" stops at the 2 and fails.
            matched = t < v.length && v.at(t) == 0;
        } else if (wholeWord) {
            // Only the end is tested here, since a whole-word search moves by word starts. "cat"
            // counts before a space (32) but not before a comma (44).
            matched = v.at(t) <= 32;
        }
    }
    if (matched) {
        // pos is left alone on success, so a caller that turns the match down has to step on
        // itself.
        start = compare;
        end = t;
        return 1;
    }
    // Codes skipped on the way may have left pos in front of the field. The step is taken from the
    // field code instead, or it could lead to the same field again.
    if (field >= 0 && !up && pos < compare) pos = compare - 1;
    stepPosition(v, pos, wholeWord, up);
    return 0;
}
}  // namespace

// Searches the paragraph from start, then its neighbours in the given direction, up to the first
// line without a paragraph record; it does not wrap round. On 0, paragraph and start keep their
// values and end equals start.
int32_t cDocEditor::findText(const std::string& pattern, int32_t wholeWord, int32_t matchCase, int32_t up,
                             int32_t& paragraph, int32_t& start, int32_t& end) {
    end = start;
    cEditLine* line = doc().paragraphLine(paragraph);
    if (!line || !doc().paraSpec(paragraph) || pattern.empty()) return 0;
    std::string wanted = pattern;
    if (!matchCase)
        for (char& c : wanted) c = char(toCapital(uint8_t(c)));
    int32_t para = paragraph;
    cParaView view = cParaView::of(*line);
    int32_t pos = start;
    const int32_t from = start;
    if (up) {
        wholeWord ? paraPrevWordStart(view, pos) : paraPrevCharPos(view, pos);
    } else if (wholeWord && pos > 0) {
        // One character back and on to the next word start keeps a position that is a word start
        // already and moves one inside a word to the following word.
        paraPrevCharPos(view, pos);
        paraNextWordStart(view, pos);
    }
    for (;;) {
        while (pos >= 0 && pos <= view.length) {
            int32_t s = 0, e = 0;
            if (matchAt(view, wanted, wholeWord, matchCase, up, pos, s, e)) {
                // Upwards a match begins before the start: a step back over format codes lands
                // where they begin, and the match behind them may be the one just replaced
                // (Replace All of a text by itself in front of a bold mark never ended).
                if (up && para == paragraph && s >= from) {
                    stepPosition(view, pos, wholeWord, up);
                    continue;
                }
                paragraph = para;
                start = s;
                end = e;
                return 1;
            }
        }
        para += up ? -1 : 1;
        line = doc().paragraphLine(para);
        if (!line || !doc().paraSpec(para)) return 0;
        view = cParaView::of(*line);
        if (up) {
            pos = view.length;
            wholeWord ? paraPrevWordStart(view, pos) : paraPrevCharPos(view, pos);
        } else {
            pos = 0;
        }
    }
}

// Searches from the caret and leaves the match in replaceInfo_, where replaceFound picks it up.
// When nothing is found the caret and the selection stay as they were.
int32_t cDocEditor::findNext(const std::string& pattern, int32_t wholeWord, int32_t matchCase, int32_t up,
                             const zRect* rect) {
    cReplaceInfo& r = replaceInfo_;
    r.matchParagraph = caretRecord_.paragraph;
    r.matchStart = r.matchEnd = caretRecord_.offset;
    if (!findText(pattern, wholeWord, matchCase, up, r.matchParagraph, r.matchStart, r.matchEnd)) return 0;
    // Only these copies are widened for a field. replaceInfo_ keeps the bare number, because
    // replaceMatch knows a field by the code just before matchStart. With the code at 10 and "12"
    // behind it, the match is 11 to 13 and the selection 10 to 14.
    int32_t first = r.matchStart, last = r.matchEnd;
    if (cEditLine* line = doc().paragraphLine(r.matchParagraph); line && first > 0 &&
                                                           isNumberField(cParaView::of(*line).at(first - 1))) {
        // A field is selected whole, code to terminating 0, as the mouse selects it.
        --first;
        ++last;
    }
    // The selection is drawn in the direction of the search: a match from 5 to 8 is anchored at 5
    // going down and at 8 going up.
    const int32_t anchor = up ? last : first, other = up ? first : last;
    clearSelection();
    int32_t inHeader = 0, inFooter = 0, page = 0;
    locateSection(r.matchParagraph, inHeader, inFooter, page);
    caretInHeader_ = inHeader;
    caretInFooter_ = inFooter;
    caretRecord_.paragraph = r.matchParagraph;
    caretRecord_.page = page;
    caretRecord_.offset = anchor;
    caretRecord_.line = -1;
    recomputeCaretPlace();
    shiftSelecting_ = 1;
    selectToOffset(other);
    shiftSelecting_ = 0;
    if (rect) scrollSelectionClearOf(*rect);
    return 1;
}

// Needs a selection, and a dialog rectangle in the same coordinates as the pane's. Nothing is done
// when the dialog lies beside the pane or reaches up to its top, as there is then no room above
// it.
void cDocEditor::scrollSelectionClearOf(const zRect& dialog) {
    const zRect pane = windowRect();
    if (dialog.right <= pane.left || dialog.left >= pane.right || dialog.top <= pane.top) return;
    auto row = [&](double y) { return textTop() + int32_t(std::floor((y - doc().info().docOriginY) * doc().info().vScale)); };
    const int32_t top = pane.top + row(selection_.start->lineTop);
    int32_t bottom = pane.top + row(selection_.end->lineBottom);
    if (top >= dialog.bottom) return;
    bool moved = false;
    while (dialog.top < bottom) {
        // Stops before the selection would leave at the top: with a unit of 20 and a text top of
        // 4, scrolling ends once its bottom is 34 or less below the pane's top.
        if (bottom - pane.top <= vertUnit() + textTop() + 10) break;
        if (!scroller().lineDown()) break;
        moved = syncVertOrigin();
        bottom -= vertUnit();
    }
    if (moved) updateWindowNow();
}

// Puts r.replacement, which the caller sets first, in place of the match in replaceInfo_. The
// field test comes before any edit, so a refused text changes nothing: "7" and "0012" pass, an
// empty text, "12a" and "12345" do not.
int32_t cDocEditor::replaceMatch() {
    cReplaceInfo& r = replaceInfo_;
    cEditLine* line = doc().paragraphLine(r.matchParagraph);
    cParaSpec* spec = doc().paraSpec(r.matchParagraph);
    if (!line || !spec) return 0;
    cParaView view = cParaView::of(*line);
    if (r.matchStart > 0 && isNumberField(view.at(r.matchStart - 1))) {
        // A field's number stays a number of one to four digits.
        const std::string& t = r.replacement;
        if (t.empty() || t.size() > 4) return 0;
        for (const char c : t)
            if (c < '0' || c > '9') return 0;
    }
    caretRecord_.offset = r.matchStart;
    caretRecord_.line = -1;
    recomputeCaretPlace();
    cCharAttr here = caretRecord_.charAttr;
    const cStyleAttr& style = paraStyle(view, doc().info());
    // Codes at the front of the match are stepped over, so the new text follows them and takes the
    // look the match began with. matchStart moves along, and callers must count the end of the new
    // text from there. With an empty replacement these codes stay in the run to be deleted.
    if (!r.replacement.empty())
        r.matchStart += readFormatCodes(view.text, r.matchStart, view.length, here, style);
    if (r.matchEnd < r.matchStart) r.matchEnd = r.matchStart;
    // Follows the codes inside the match to the attributes in force at its end. Text behind the
    // match depends on them: if bold began within the match, what follows must stay bold after
    // those codes are gone.
    cCharAttr after = here;
    for (int32_t q = r.matchStart; q < r.matchEnd && q < view.length;) {
        if (isFormatCode(view.at(q))) {
            paraReadAttrCodes(view, q, after);
            paraSkipAttrCodes(view, q);
        } else {
            ++q;
        }
    }
    // view was taken before this edit and must not be read after it.
    if (!deleteTextRun(r.matchParagraph, r.matchStart, r.matchEnd - r.matchStart, here, after)) return 0;
    const int32_t n = int32_t(r.replacement.size());
    if (n > 0) {
        if (!doc().insertChars(r.matchParagraph, r.matchStart, r.replacement.data(), n)) return 0;
        if (cParaSpec* now = doc().paraSpec(r.matchParagraph)) paraShiftLineStarts(*now, r.matchStart, n);
    }
    return 1;
}

void cDocEditor::replaceFound(const std::string& replacement) {
    cReplaceInfo& r = replaceInfo_;
    if (!doc().paragraphLine(r.matchParagraph) || !doc().paraSpec(r.matchParagraph)) return;
    // Closing the step here and again at the end makes the replacement undo by itself. The caret
    // is noted next, before replaceMatch moves it.
    closeUndoStep();
    const int32_t beforePara = caretRecord_.paragraph, beforeOffset = caretRecord_.offset;
    clearSelection();
    r.replacement = replacement;
    if (!replaceMatch()) {
        showWarning(("'" + replacement + "' is an illegal replacement for a field").c_str(), "Replace");
        return;
    }
    r.matchEnd = r.matchStart + int32_t(replacement.size());
    requestRedrawFromCaret(r.matchParagraph, r.matchEnd, r.matchParagraph);
    logRedrawSnapshot(0);
    queueDocCommand(docCmdRefreshToolBar);
    recordEditStep(beforePara, beforeOffset, r.matchParagraph, r.matchEnd, 0);
    closeUndoStep();
}

int32_t cDocEditor::startReplaceAll(const std::string& pattern, const std::string& replacement, int32_t wholeWord,
                                    int32_t matchCase, int32_t up) {
    cReplaceInfo& r = replaceInfo_;
    r.startParagraph = r.matchParagraph = caretRecord_.paragraph;
    r.startPosition = r.matchStart = r.matchEnd = caretRecord_.offset;
    if (!findText(pattern, wholeWord, matchCase, up, r.matchParagraph, r.matchStart, r.matchEnd)) return 0;
    closeUndoStep();
    // The replacements change the text under any selection: it would keep ends past the text.
    clearSelection();
    r.pattern = pattern;
    r.replacement = replacement;
    r.wholeWord = wholeWord;
    r.matchCase = matchCase;
    r.up = up;
    r.lastReplacedParagraph = r.matchParagraph;
    r.afterPosition = r.matchEnd;
    // The first step searches again and must meet this same match. Upwards a match has to begin
    // before the starting point, so that point is set to the match's end.
    if (up) r.matchStart = r.matchEnd;
    queueDocCommand(docCmdReplaceStep);
    // Balanced by docCmdEndBusy, which the last step queues.
    beginBusy();
    return 1;
}

void cDocEditor::replaceAllStep() {
    cReplaceInfo& r = replaceInfo_;
    if (findText(r.pattern, r.wholeWord, r.matchCase, r.up, r.matchParagraph, r.matchStart, r.matchEnd) &&
        doc().paragraphLine(r.matchParagraph)) {
        // The paragraph being left gets its redraw and undo mark once, not at each replacement in
        // it.
        if (r.matchParagraph != r.lastReplacedParagraph) {
            requestRedrawParagraphs(r.lastReplacedParagraph, r.lastReplacedParagraph);
            logMark(doc(), undoRedrawParagraph, r.lastReplacedParagraph);
            placeCaret(r.matchParagraph, r.matchStart);
        } else {
            caretRecord_.paragraph = r.matchParagraph;
        }
        const int32_t foundEnd = r.matchEnd;
        if (replaceMatch()) {
            r.lastReplacedParagraph = r.matchParagraph;
            r.afterPosition = r.matchStart + int32_t(r.replacement.size());
            // Going down, the search resumes behind the new text; replacing "a" by "aa" would
            // otherwise meet its own result for ever.
            if (!r.up) r.matchStart = r.afterPosition;
        } else if (!r.up) {
            // A field that refused the replacement is passed over, or every round would find it
            // again.
            r.matchStart = foundEnd;
        }
        queueDocCommand(docCmdReplaceStep);
        return;
    }
    if (doc().paragraphLine(r.lastReplacedParagraph) && placeCaret(r.lastReplacedParagraph, r.afterPosition)) {
        requestRedrawAndMoveCaret(r.lastReplacedParagraph, r.afterPosition, r.lastReplacedParagraph);
        logRedrawSnapshotNoRange();
    }
    // One record from the caret's place at the start to the end of the last replacement covers the
    // whole run.
    recordEditStep(r.startParagraph, r.startPosition, r.lastReplacedParagraph, r.afterPosition, 0);
    closeUndoStep();
    queueDocCommand(docCmdEndBusy);
}
