// Numbered items and the number fields that cite them: the scan of a paragraph range for
// objects, items and pasted fonts and colours, the two renumbering walks that follow a removal
// or an insertion one changed paragraph per idle step, the number for a new item, and the
// full update that clears pending marks.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "doceditor/cDocEditor.h"
#include "doceditor/docNumbering.h"
#include "doceditor/lineWalk.h"
#include "docmodel/docUndoRecords.h"
#include "docmodel/inbandCodes.h"
#include "objects/cObject.h"
#include "shell/sharedLists.h"

namespace {
// Indexed by field kind, in the same order as counterOps and the per-kind arrays of cFieldsInfo; a
// kind moved in one table must move in all of them.
constexpr uint8_t itemCodes[fieldKindCount] = {codeFigureNumber, codeTableNumber, codeReferenceNumber,
                                               codeEquationNumber};
constexpr int32_t counterOps[fieldKindCount] = {undoFigureCounter, undoTableCounter, undoReferenceCounter,
                                                undoEquationCounter};
// The two renumbering commands are queued by the schedule methods and put back by walkRenumbering
// until their walk ends.
constexpr int32_t cmdRenumberAfterRemoval = 25, cmdRenumberAfterInsertion = 26, cmdObjectUpdate = 28;
// Caps the text of a number field; an item stores its number in two digits and is limited by
// maxTwoDigit instead.
constexpr int32_t maxShownNumber = 9999;

// Where the text of a number field at pos ends (its NUL, or the paragraph's end).
int32_t fieldTextEnd(const uint8_t* text, int32_t length, int32_t pos) {
    // The text starts right behind the code byte and the result is exclusive: a field at 5 showing
    // "12" gives 8, the position of its NUL.
    int32_t q = pos + 1;
    while (q < length && text[q] != 0) ++q;
    return q;
}

// The number a field's text shows; after a pending "-" the number behind it.
int32_t fieldValue(const uint8_t* text, int32_t length, int32_t textStart) {
    // Stepping over the mark makes "-12" read as 12, so a pending field can still be compared with
    // the item ranges.
    if (lineWalk::at(text, length, textStart) == '-') ++textStart;
    return lineWalk::fieldNumber(text, length, textStart);
}

// Replaces the two digits of the numbered item at pos, through the line store.
void rewriteItemNumber(cDocStore& d, int32_t para, int32_t pos, int32_t number) {
    // Two bytes replace two bytes, so the positions held by a walk stay valid and no length change
    // has to be reported.
    uint8_t digits[2];
    writeTwoDigit(digits, number);
    int32_t at = pos + 1;
    d.replaceParagraphBytes(para, at, digits, 2);
}
}  // namespace

// Returns the change in length, which the walks add to their next position: "9" replaced by 10
// gives 1, "12" replaced by "_" gives -1. A number of zero or less is shown as "_". A failed
// deletion returns 0, and a failed insertion returns the loss of the old text, since that is
// already gone.
int32_t cDocEditor::setItemNumberText(int32_t para, int32_t start, int32_t end, int32_t number) {
    char digits[16];
    if (number > 0) std::snprintf(digits, sizeof digits, "%d", std::min(number, maxShownNumber));
    else std::strcpy(digits, "_");
    const int32_t n = int32_t(std::strlen(digits));
    if (end > start && !doc().deleteParagraphBytes(para, start, end - start)) return 0;
    int32_t at = start;
    if (!doc().insertParagraphBytes(para, at, reinterpret_cast<const uint8_t*>(digits), n)) return -(end - start);
    return n - (end - start);
}

namespace {
// The number for a new item of a code inserted at (para, pos): the number of the nearest item
// of the code before it, plus one.
int32_t nextItemNumber(cDocStore& d, uint8_t code, int32_t para, int32_t pos) {
    for (int32_t p = para; p >= 0; --p) {
        const uint8_t* text = d.paraText(p);
        const int32_t length = d.paraLength(p);
        // Lines without text or without a paragraph spec hold no items and are passed over.
        if (!text || !d.paraSpec(p)) continue;
        // In the starting paragraph only the bytes before pos are looked at, in earlier ones the
        // whole text, both from the back. With 03 and 07 before pos, the 07 is met first and the
        // new item becomes 8.
        for (int32_t i = (p == para ? std::min(pos, length) : length) - 1; i >= 0; --i)
            if (text[i] == code && i + 2 < length) return readTwoDigit(text + i + 1) + 1;
    }
    // No earlier item of this code, so the numbering begins at 1.
    return 1;
}
}  // namespace

int32_t nextFigureNumber(cDocEditor& e, int32_t para, int32_t pos) { return nextItemNumber(e.doc(), codeFigureNumber, para, pos); }
int32_t nextTableNumber(cDocEditor& e, int32_t para, int32_t pos) { return nextItemNumber(e.doc(), codeTableNumber, para, pos); }
int32_t nextReferenceNumber(cDocEditor& e, int32_t para, int32_t pos) {
    return nextItemNumber(e.doc(), codeReferenceNumber, para, pos);
}
int32_t nextEquationNumber(cDocEditor& e, int32_t para, int32_t pos) {
    return nextItemNumber(e.doc(), codeEquationNumber, para, pos);
}

// Makes sure the document's tables hold the pasted fonts and colours. It must run before the codes
// in the text are remapped, because remappedFont and remappedColor only look entries up and answer
// 255 for one they cannot find.
void cDocEditor::mergeObjectFontsAndColors() {
    scan_.fonts.bindToInstalledFonts(installedFontList());
    for (int i = 0; i < scan_.fonts.count(); ++i) {
        const cFontItem& f = scan_.fonts.at(i);
        // Unbound fonts are told apart by name: every unbound number is -1.
        const int found = doc().fonts().findMatching(f);
        if (found >= 0) doc().fonts().item(found)->used = 1;
        else doc().fonts().findOrAdd(f.name, f.fontNumber);
    }
    // The first three slots are skipped in both tables, as pasted entries and as candidates for a
    // match.
    for (int i = 3; i < scan_.colors.count(); ++i) {
        const cColorEntry& c = scan_.colors.at(i);
        int found = -1;
        for (int j = 3; j < doc().colors().count() && found < 0; ++j) {
            const cColorEntry& d = doc().colors().at(j);
            if (d.r == c.r && d.g == c.g && d.b == c.b) found = j;
        }
        if (found >= 0) {
            doc().colors().entry(found)->used = 1;
        } else {
            const uint8_t rgb[4] = {c.r, c.g, c.b, 0};
            doc().colors().findOrAdd(rgb);
        }
    }
}

namespace {
// The document's index for a pasted font or colour code's value (already less 32), or 255.
uint8_t remappedFont(cDocEditor& e, int32_t index, uint8_t styleFont) {
    // Tries the same index in the document first and searches only when that slot holds another
    // font. The result is a code value, index plus 32, so index 5 becomes 37. 255 is returned when
    // nothing matches or when the paragraph style already has this font.
    const cFontItem& pasted = e.objectScan().fonts.at(index);
    const cFontItem& own = e.doc().fonts().at(index);
    const bool same = pasted.fontNumber >= 0 ? own.fontNumber == pasted.fontNumber
                                             : own.fontNumber < 0 && own.name == pasted.name;
    const int found = same && e.doc().fonts().item(index) ? index : e.doc().fonts().findMatching(pasted);
    if (found < 0 || found == styleFont) return 255;
    return uint8_t(std::clamp(found, 0, 223) + 32);
}

// Works as remappedFont does, but compares the three colour components; the slot of the same index
// is preferred, which keeps the code unchanged when both tables agree.
uint8_t remappedColor(cDocEditor& e, int32_t index, uint8_t styleColor) {
    const cColorEntry& pasted = e.objectScan().colors.at(index);
    const cColorEntry& own = e.doc().colors().at(index);
    int found = index;
    if (!e.doc().colors().entry(index) || own.r != pasted.r || own.g != pasted.g || own.b != pasted.b)
        found = e.doc().colors().find(pasted.r, pasted.g, pasted.b);
    if (found < 0 || found == styleColor) return 255;
    return uint8_t(std::clamp(found, 0, 223) + 32);
}
}  // namespace

// Works over the range in scan_ in one of three modes: remapping pasted text, collecting what the
// range holds, or only counting its items. A first walk handles objects, items, fonts and colours
// and yields the number range of each kind; a second one, left out when counting, handles the
// number fields, which need those ranges complete. Returns the index of the last object met when
// collecting, otherwise -1.
int32_t cDocEditor::updateDocObjects() {
    cFieldsInfo& f = doc().numbering();
    // Zero stands for "no item of this kind"; the tests for low > 0 further down depend on this
    // reset.
    for (int k = 0; k < fieldKindCount; ++k) f.sourceLow[k] = f.sourceHigh[k] = f.targetLow[k] = f.targetHigh[k] = 0;
    // The renumbering walks read these bounds later: the one after a removal shifts items from the
    // change position on, the one after an insertion from the end position on.
    f.changeParagraph = scan_.firstParagraph;
    f.endParagraph = scan_.lastParagraph;
    f.changePosition = scan_.firstPosition;
    f.endPosition = scan_.lastPosition;
    if (!ownData_) mergeObjectFontsAndColors();

    // Remapping takes precedence when both flags are set, so the three modes exclude each other.
    const bool remapping = scan_.remapping != 0, collecting = !remapping && scan_.collecting != 0;
    const bool counting = !remapping && !collecting;
    int32_t result = -1;
    int32_t* low = f.targetLow;
    int32_t* high = f.targetHigh;
    bool seen[fieldKindCount] = {};

    // The range's paragraphs, the last left out when nothing of it is covered; positions of
    // the last paragraph move with every length change made in it.
    int32_t lastPara = scan_.lastParagraph;
    int32_t lastPos = scan_.lastPosition;
    if (lastPos < 1) --lastPara;
    auto walkRange = [&](auto&& visit) {
        for (int32_t p = scan_.firstParagraph; p <= lastPara && p < doc().lineCount(); ++p) {
            if (!doc().paraSpec(p)) continue;
            int32_t pos = p == scan_.firstParagraph ? scan_.firstPosition : 0;
            while (true) {
                // Length and end are read anew for every code, because the visitor may have edited
                // the paragraph.
                const int32_t length = doc().paraLength(p);
                const int32_t end = p == scan_.lastParagraph ? std::min(lastPos, length) : length;
                if (pos >= end) break;
                const uint8_t* text = doc().paraText(p);
                pos = nextCodeByte(text, end, pos);
                if (pos >= end) break;
                const int32_t next = codeUnitEnd(text, length, pos);
                const int32_t delta = visit(p, pos, next);
                if (p == scan_.lastParagraph) lastPos += delta;
                // next was computed before the edit, so the visitor's length change is added to
                // land on the same following code.
                pos = next + delta;
            }
        }
    };

    walkRange([&](int32_t p, int32_t pos, int32_t next) -> int32_t {
        const uint8_t* text = doc().paraText(p);
        const int32_t length = doc().paraLength(p);
        const uint8_t b = text[pos];
        if ((b == codeAnchor && next - pos >= 4) || (b == codeEquationNumber && next - pos >= 6)) {
            // An anchor has its object index right behind the code; an equation item has its two
            // number digits there, so the index follows at offset 3.
            const int32_t at = pos + (b == codeAnchor ? 1 : 3);
            int32_t index = readTwoDigit(text + at);
            if (remapping) {
                // Text that was cut keeps its object indexes. Otherwise the index is looked up in
                // the scan's list, its digits are rewritten if the answer differs, and the
                // object's own fonts and colours are remapped and its variables bound.
                if (!cutFlag_) {
                    const int16_t mapped = scan_.objects.indexOf(int16_t(index));
                    if (mapped >= 0 && mapped != index) {
                        uint8_t digits[2];
                        writeTwoDigit(digits, mapped);
                        int32_t w = at;
                        doc().replaceParagraphBytes(p, w, digits, 2);
                        index = mapped;
                    }
                    if (cObject* o = doc().objects().object(index)) {
                        o->remapFonts(scan_.fonts, doc().fonts());
                        o->remapColors(scan_.colors, doc().colors());
                        o->bindVariables(programModule());
                    }
                }
                // Placed again: the cut and counting branches clear this bit when an anchor leaves
                // the text.
                if (doc().objects().object(index)) doc().objects().setEntryBits(index, objectEntryTaken | objectEntryPlaced);
            } else if (collecting) {
                // An object anchored more than once in the range is listed a single time.
                scan_.objects.addUnique(int16_t(index));
                cObjectEntry* e = doc().objects().entry(index);
                if (cutFlag_ && e) e->flags &= uint8_t(~objectEntryPlaced);
                result = index;
            } else {
                if (cObjectEntry* e = doc().objects().entry(index)) e->flags &= uint8_t(~objectEntryPlaced);
                // Recorded so that undo knows which object lost its anchor.
                logMark(doc(), undoAnchorRemoved, index);
            }
        }
        const int k = itemKindOf(b);
        if (k >= 0 && next - pos >= 4) {
            // The text is fetched again because the object branch may just have replaced bytes of
            // this same equation item.
            const int32_t number = readTwoDigit(doc().paraText(p) + pos + 1);
            if (!seen[k]) {
                seen[k] = true;
                if (remapping) {
                    f.sourceLow[k] = number;
                    // The first pasted item of a kind continues the numbering in front of the
                    // insertion point. Figures 4 and 5 pasted behind figure 7 give sourceLow 4 and
                    // low 8.
                    low[k] = nextItemNumber(doc(), itemCodes[k], scan_.firstParagraph, scan_.firstPosition);
                } else {
                    low[k] = number;
                }
                high[k] = low[k];
            } else {
                // Later items of the kind are counted, not read, so high ends at low plus their
                // count less one: 9 for the two figures above.
                ++high[k];
            }
            if (remapping && low[k] != f.sourceLow[k]) rewriteItemNumber(doc(), p, pos, high[k]);
        }
        // A value of 255 names no table entry and is left alone; text from the document's own data
        // already uses its indexes.
        if (remapping && !ownData_ && (b == codeFont || b == codeColor) && next - pos >= 3 && text[pos + 1] != 255) {
            const cStyleAttr& style = doc().styleOf(p);
            const uint8_t value = b == codeFont ? remappedFont(*this, text[pos + 1] - 32, style.chr.font)
                                                : remappedColor(*this, text[pos + 1] - 32, style.chr.color);
            if (value != doc().paraText(p)[pos + 1]) {
                int32_t w = pos + 1;
                doc().replaceParagraphBytes(p, w, &value, 1);
            }
        }
        (void)length;
        return 0;
    });

    for (int k = 0; k < fieldKindCount; ++k) {
        // The shift is the number of items found: a range of 8 to 9 gives 2.
        f.kindFlags[k] = low[k] > 0;
        f.shifts[k] = f.kindFlags[k] ? high[k] - low[k] + 1 : 0;
    }
    // The ranges and shifts are all that counting is for; the fields in the range stay as they
    // are.
    if (counting) return result;

    for (int k = 0; k < fieldKindCount; ++k)
        if (f.sourceLow[k]) f.sourceHigh[k] = high[k] + f.sourceLow[k] - low[k];
    for (cFieldQ& list : f.outside) {
        // With own data the list filled while collecting is kept and read from its start again; in
        // the other cases it begins empty.
        if (remapping && ownData_) list.base = 0;
        else list.clear();
    }

    // Second walk, over the fields. Collecting lists the numbers that cite items outside the
    // range, in text order and per kind; remapping meets the same fields in the same order, so
    // each takes its own entry back.
    walkRange([&](int32_t p, int32_t pos, int32_t next) -> int32_t {
        const uint8_t* text = doc().paraText(p);
        const int32_t length = doc().paraLength(p);
        const uint8_t b = text[pos];
        if (!isNumberField(b) || pos + 1 >= length || text[pos + 1] == '_') return 0;
        cEditLine* line = doc().paragraphLine(p);
        const int k = fieldKindOf(b);
        if (text[pos + 1] == '-') {
            // One character replaces another, so the reported change is 0.
            line->setChar(pos + 1, '_', false);
            return 0;
        }
        const int32_t n = fieldValue(text, length, pos + 1);
        // The field cites an item pasted along with it. It is only marked here, as "5" becoming
        // "-5"; renumberAfterInsertion turns the marked number into the new one.
        if (remapping && n >= f.sourceLow[k] && n <= f.sourceHigh[k] && f.sourceLow[k] > 0) {
            int32_t w = pos + 1;
            return doc().insertParagraphBytes(p, w, reinterpret_cast<const uint8_t*>("-"), 1) ? 1 : 0;
        }
        // The cited item is in the range as well, so this is not an outside reference.
        if (collecting && n >= low[k] && n <= high[k] && low[k] > 0) return 0;
        cFieldQ& list = f.outside[k];
        if (collecting) {
            list.append(int16_t(n));
        } else if (!ownData_) {
            // The cited item belongs to another document, so its number means nothing here and the
            // field is shown as unresolved.
            line->setChar(pos + 1, '_', false);
        } else {
            int16_t v = int16_t(n);
            // The listed number may have been shifted by shiftCounters since it was collected, so
            // it replaces the one in the text. The length change is passed on to the walk.
            if (list.next(v)) return setItemNumberText(p, pos + 1, fieldTextEnd(text, length, pos), v);
        }
        return 0;
    });
    return result;
}

// Unlike the insertion counterpart this one only clears activeFlag and never sets it, so a flag
// already off stays off.
void cDocEditor::scheduleRenumberAfterRemoval() {
    const bool anyKind = std::any_of(std::begin(doc().numbering().kindFlags), std::end(doc().numbering().kindFlags), [](int32_t v) { return v; });
    if (!doc().updateFields() || !anyKind) doc().numbering().activeFlag = 0;
    // Starts at the top of the document because fields in front of the change may cite items
    // behind it.
    doc().numbering().walkParagraph = 0;
    queueDocCommand(cmdRenumberAfterRemoval);
}

void cDocEditor::scheduleRenumberAfterInsertion() {
    const bool anyKind = std::any_of(std::begin(doc().numbering().kindFlags), std::end(doc().numbering().kindFlags), [](int32_t v) { return v; });
    doc().numbering().activeFlag = doc().updateFields() && anyKind;
    doc().numbering().walkParagraph = 0;
    queueDocCommand(cmdRenumberAfterInsertion);
}

namespace {
// The walk of a renumbering from the walk paragraph: visit(paragraph, line, text, length, pos,
// next) handles the code at pos, moving next by what it inserted or deleted, and answers whether
// it changed the paragraph. A changed paragraph is redrawn (and recorded) and ends the idle step,
// the command going back to the head of the queue. True when the walk reached the end.
template <class F>
bool walkRenumbering(cDocEditor& e, int32_t command, bool log, F visit) {
    // The walk paragraph carries the progress from one idle step to the next; the schedule methods
    // set it to 0.
    cFieldsInfo& f = e.doc().numbering();
    for (int32_t p = f.walkParagraph; p < e.doc().lineCount(); ++p) {
        cEditLine* line = e.paragraphAt(p);
        if (!line || !dynamic_cast<cParaSpec*>(line->info)) continue;
        bool changed = false;
        int32_t pos = 0;
        // The line's text moves when it is edited: it is read again after every code.
        while (true) {
            const uint8_t* text = reinterpret_cast<const uint8_t*>(line->text);
            const int32_t length = line->length;
            pos = nextCodeByte(text, length, pos);
            if (pos >= length) break;
            int32_t next = codeUnitEnd(text, length, pos);
            // visit gets next by reference; without its correction the walk would resume inside a
            // field or skip the code after it.
            if (visit(p, *line, text, length, pos, next)) changed = true;
            pos = next;
        }
        if (changed) {
            e.requestRedrawParagraphs(p, p);
            if (log) logMark(e.doc(), undoRedrawParagraph, p);
            // Set before the command goes back, so the next step resumes behind this paragraph.
            // Paragraphs without a change cost no step of their own.
            f.walkParagraph = p + 1;
            // After a change in the last paragraph nothing is left to visit, so the walk counts as
            // finished at once.
            if (p + 1 < e.doc().lineCount()) {
                e.prependDocCommand(command);
                return false;
            }
        }
    }
    f.walkParagraph = e.doc().lineCount();
    return true;
}

// The counters of the kinds renumbered, their outside-reference lists and records 27 to 30.
void shiftCounters(cDocEditor& e, bool removal) {
    // Called once, when a walk has finished, since the walks compare fields with the counters from
    // before the change.
    cFieldsInfo& f = e.doc().numbering();
    for (int k = 0; k < fieldKindCount; ++k) {
        if (!f.kindFlags[k]) continue;
        const int32_t shift = removal ? -f.shifts[k] : f.shifts[k];
        // Numbers greater than this move. Removing 4 to 5 gives 5 with a shift of -2; inserting 8
        // to 9 gives 7 with a shift of 2.
        const int32_t above = removal ? f.targetHigh[k] : f.targetLow[k] - 1;
        // Must precede the counter update below: the old counter is passed along with the list.
        if (e.doc().updateFields()) shiftNumberList(f.outside[k], int16_t(above), int16_t(f.counters[k]), int16_t(shift));
        f.counters[k] += shift;
        logCounterShift(e.doc(), counterOps[k], above, shift);
    }
}
}  // namespace

// Runs one idle step of the walk after a removal and completes the counters, and the undo step if
// logging, only in the step that reaches the end. Items behind the change move down, while fields
// are checked in the whole document.
void cDocEditor::renumberAfterRemoval() {
    cFieldsInfo& f = doc().numbering();
    const bool done = walkRenumbering(*this, cmdRenumberAfterRemoval, f.logFlag != 0,
                                      [&](int32_t p, cEditLine& line, const uint8_t* text, int32_t length, int32_t pos,
                                          int32_t& next) {
        const uint8_t b = text[pos];
        // The removed text is gone, so whatever now stands at the change position came after it.
        const bool after = p > f.changeParagraph || (p == f.changeParagraph && pos >= f.changePosition);
        const int k = itemKindOf(b);
        if (k >= 0 && f.kindFlags[k] && after && next - pos >= 4) {
            const int32_t n = readTwoDigit(text + pos + 1);
            // With two items removed, 7 becomes 5; the result is held between 0 and maxTwoDigit.
            rewriteItemNumber(doc(), p, pos, n < f.shifts[k] ? 0 : std::clamp(n - f.shifts[k], 0, maxTwoDigit));
            return true;
        }
        if (!isNumberField(b) || pos + 1 >= length) return false;
        const int fk = fieldKindOf(b);
        if (text[pos + 1] == '-') {
            if (!f.dashFlag) return false;
            line.setChar(pos + 1, '_', false);
            return true;
        }
        if (!f.activeFlag || !f.kindFlags[fk] || text[pos + 1] == '_') return false;
        const int32_t n = fieldValue(text, length, pos + 1);
        // With markFlag a field citing a removed item keeps its number behind a "-", so that
        // renumberAfterInsertion can relink it if the item comes back; without the flag it is
        // emptied below.
        if (f.markFlag && n >= f.targetLow[fk] && n <= f.targetHigh[fk]) {
            int32_t w = pos + 1;
            if (!doc().insertParagraphBytes(p, w, reinterpret_cast<const uint8_t*>("-"), 1)) return false;
            ++next;
            // The inserted mark pushes the selection end along when it lies behind the field in
            // this paragraph.
            if (!selection_.empty() && selection_.end->paragraph == p && selection_.end->offset > pos + 1)
                ++selection_.end->offset;
            return true;
        }
        // Numbers below the removed range are unaffected, and those above the counter cite no
        // item.
        if (n < f.targetLow[fk] || n > f.counters[fk]) return false;
        // References into the removed range are emptied, those above it follow the items.
        const int32_t renumbered = n > f.targetHigh[fk] ? n - f.shifts[fk] : 0;
        next += setItemNumberText(p, pos + 1, fieldTextEnd(text, length, pos), renumbered);
        return true;
    });
    // The command is already back in the queue; counters and undo step wait for the last step.
    if (!done) return;
    shiftCounters(*this, true);
    if (f.logFlag) {
        recordEditStep(caretRecord_.paragraph, caretRecord_.offset, caretRecord_.paragraph, caretRecord_.offset, 0);
        closeUndoStep();
    }
}

// Counterpart of renumberAfterRemoval for pasted or inserted items: it moves later items up,
// relinks the fields updateDocObjects marked and shifts the citations of moved items.
void cDocEditor::renumberAfterInsertion() {
    cFieldsInfo& f = doc().numbering();
    const bool done = walkRenumbering(*this, cmdRenumberAfterInsertion, true,
                                      [&](int32_t p, cEditLine&, const uint8_t* text, int32_t length, int32_t pos,
                                          int32_t& next) {
        const uint8_t b = text[pos];
        // Measured from the end of the inserted text, since the items inside it already have their
        // final numbers.
        const bool after = p > f.endParagraph || (p == f.endParagraph && pos >= f.endPosition);
        const int k = itemKindOf(b);
        if (k >= 0 && f.kindFlags[k] && after && next - pos >= 4) {
            const int32_t n = std::min(readTwoDigit(text + pos + 1) + f.shifts[k], maxShownNumber);
            rewriteItemNumber(doc(), p, pos, std::clamp(n, 0, maxTwoDigit));
            return true;
        }
        if (!isNumberField(b) || pos + 1 >= length) return false;
        const int fk = fieldKindOf(b);
        const int32_t n = fieldValue(text, length, pos + 1);
        if (text[pos + 1] == '-') {
            // A pending mark of pasted text: relinked when it cites a pasted item.
            if (f.sourceLow[fk] <= 0 || n < f.sourceLow[fk] || n > f.sourceHigh[fk]) return false;
            doc().deleteParagraphBytes(p, pos + 1, 1);
            // The mark is gone, so the end of the unit moves back by one before the number is
            // replaced.
            --next;
            // With source 4 to 5 and target 8 to 9, a marked 5 becomes 5 + 8 - 4 = 9. The text is
            // fetched again below because the deletion changed it.
            const int32_t mapped = n + f.targetLow[fk] - f.sourceLow[fk];
            if (mapped != n) next += setItemNumberText(p, pos + 1, fieldTextEnd(doc().paraText(p), doc().paraLength(p), pos), mapped);
            return true;
        }
        if (!f.activeFlag || !f.kindFlags[fk] || text[pos + 1] == '_') return false;
        const int32_t low = f.targetLow[fk], counter = f.counters[fk];
        // Nothing moves when the new items came after the last one (counter < low), nor for
        // numbers below the insertion.
        if (counter < low || n < low || n > counter + f.shifts[fk]) return false;
        // With low 8, counter 10 and shift 2, a 9 becomes 11. An 11 cited nothing before and would
        // now name a real item, so it is emptied instead.
        next += setItemNumberText(p, pos + 1, fieldTextEnd(text, length, pos), n > counter ? 0 : n + f.shifts[fk]);
        return true;
    });
    if (!done) return;
    shiftCounters(*this, false);
    // Start and end are the same recorded caret position, and closing the step groups the
    // renumbering with it for undo.
    recordEditStep(caretRecord_.paragraph, caretRecord_.offset, caretRecord_.paragraph, caretRecord_.offset, 0);
    closeUndoStep();
}

void cDocEditor::startObjectUpdate() {
    // A one-time request: the flag is used up by this call, and the next update runs normally.
    if (skipNextUpdate_) {
        skipNextUpdate_ = 0;
        return;
    }
    // Cleared before the check for pending work, so a postponed update also starts with both flags
    // off.
    ownData_ = cutFlag_ = 0;
    if (inputRefused() || hasPendingWork()) {
        // Postponed, not dropped: the command returns through the queue and the check is made
        // again.
        queueDocCommand(cmdObjectUpdate);
        return;
    }
    restartObjectUpdate();
}
