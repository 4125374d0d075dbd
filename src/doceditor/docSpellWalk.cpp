// The spell walk through the document: words scanned from the caret by the word rules, each
// handed to the speller, a rejected one selected and its stop kept in a ring of the 100 most
// recent, replacements of misspelled words, stepping back through the stops, and the stopped
// word kept clear of the speller's dialog.
#include <cctype>
#include <cstring>

#include "doceditor/cDocEditor.h"
#include "doceditor/paraPositions.h"

namespace {
// Ends a word wherever it stands, so "well-known" is scanned as two words. Quotes and points are
// left out because they may stand inside a word; scanNextWord trims them only at its end.
bool isWordStop(uint8_t b) {
    switch (b) {
        case ' ': case 11: case 12: case 13: case '(': case ')': case '[': case ']': case '{': case '}':
        case '<': case '>': case '-': case '/': return true;
        default: return false;
    }
}
// Bytes skipped one at a time before a word.
bool isLeadingSeparator(uint8_t b) {
    // A field code in this range is passed over alone, so the text behind it is scanned like any
    // other.
    return isWordStop(b) || b == '\'' || b == '"' || b == '`' || (b >= codeFigureField && b <= codeEquationField);
}
bool isTrailingPunctuation(uint8_t b) {
    return b == '\'' || b == '"' || b == '`' || b == ',' || b == '.' || b == ':' || b == ';' || b == '?' ||
           b == '!' || b == '*';
}
bool isBackSeparator(uint8_t b) {
    return b == 0 || b == 11 || b == 12 || b == 13 || b == ' ' || b == '"' || b == '\'' || b == '(' || b == ')' ||
           b == '-' || b == '/' || b == '<' || b == '>' || b == '[' || b == ']' || b == '`' || b == '{' || b == '}';
}
// One more than the longest word checkSpelling hands over: a word that fills all 51 places counts
// as too long.
constexpr int32_t maxWord = 51;
}  // namespace

// The emptied word also makes the next checkSpelling go back to the start of the word at the
// caret.
void cSpellRing::reset() {
    current = oldest = 0;
    entries[0] = entry();
    scanParagraph = scanOffset = wordEnd = resumeOffset = wordLength = changesMade = 0;
    word[0] = 0;
}

void cSpellRing::push() {
    // The flag belongs to the stop being left, so it is stored before current moves on;
    // undoSpellStep reads it there.
    if (changesMade) entries[current].replaced = 1;
    current = (current + 1) % size;
    // A full ring gives up its oldest stop: with size 100, current going from 99 to 0 pushes
    // oldest from 0 to 1.
    if (current == oldest) oldest = (oldest + 1) % size;
    entries[current] = {scanParagraph, scanOffset, 0};
}

void cSpellRing::stepBack() {
    // Adding size keeps the remainder from going negative: from slot 0 the step leads to size - 1.
    if (notEmpty()) current = (current + size - 1) % size;
}

void cDocEditor::beginSpellCheck(cWalkSpeller* speller) {
    walkSpeller_ = speller;
    spellRing_.reset();
    // Closes the step that was open before the check, so that replacements do not join earlier
    // typing.
    closeUndoStep();
}

void cDocEditor::endSpellCheck() {
    clearSelection();
    // checkSpelling records a replacement only at the next stop; one made after the last stop is
    // recorded here.
    if (spellRing_.changesMade)
        recordEditStep(spellRing_.scanParagraph, spellRing_.scanOffset, caretRecord_.paragraph, caretRecord_.offset, 0);
    closeUndoStep();
}

void cDocEditor::spellBackToWordStart() {
    cEditLine* line = doc().paragraphLine(spellRing_.scanParagraph);
    if (!line) return;
    const cParaView view = cParaView::of(*line);
    int32_t& pos = spellRing_.scanOffset;
    if (pos > view.length) pos = view.length;
    while (pos > 0) {
        if (isBackSeparator(view.at(pos - 1))) {
            paraSkipAttrCodes(view, pos);
            return;
        }
        // The position must fall on each turn, by one byte if need be, or the loop would not end.
        const int32_t was = pos;
        paraPrevCharPos(view, pos);
        if (pos >= was) pos = was - 1;
        if (pos < 0) pos = 0;
    }
    paraSkipAttrCodes(view, pos);
}

// Returns 1 with the next word in the ring, or 0 when no paragraph is left. A result of 1 can
// still carry wordLength 0, which tells checkSpelling to pass over the word.
int32_t cDocEditor::scanNextWord() {
    cSpellRing& r = spellRing_;
    r.word[0] = 0;
    r.wordLength = 0;
    cEditLine* line = doc().paragraphLine(r.scanParagraph);
    if (!line || !doc().paraSpec(r.scanParagraph)) return 0;
    cParaView view = cParaView::of(*line);
    int32_t pos = r.scanOffset;
    // To the start of the next word, on into the following paragraphs.
    for (;;) {
        if (pos >= view.length) {
            ++r.scanParagraph;
            line = doc().paragraphLine(r.scanParagraph);
            if (!line || !doc().paraSpec(r.scanParagraph)) return 0;
            view = cParaView::of(*line);
            pos = 0;
            continue;
        }
        const uint8_t b = view.at(pos);
        // Tested before the codes below 32: bytes 11 to 13 are separators of one byte, and the
        // other branch would skip text up to the next NUL.
        if (isLeadingSeparator(b)) {
            ++pos;
        } else if (b < 32) {
            // An in-band code with its text: a date, an anchor, a format code.
            while (pos < view.length && view.at(pos) != 0) ++pos;
            ++pos;
        } else {
            break;
        }
    }
    r.scanOffset = pos;
    // The start of a punctuation run is kept both as a paragraph offset and as a count in the
    // word, since format codes inside the word make the two differ.
    int32_t copied = 0, runOffset = -1, runCopied = 0;
    bool letter = false;
    while (pos < view.length && copied < maxWord) {
        const uint8_t b = view.at(pos);
        if (isFormatCode(b)) {
            paraSkipAttrCodes(view, pos);
            continue;
        }
        if (b < 32 || isWordStop(b)) break;
        if (std::isalpha(b)) letter = true;
        if (isTrailingPunctuation(b)) {
            if (runOffset < 0) {
                runOffset = pos;
                runCopied = copied;
            }
        } else {
            // Punctuation followed by more of the word belongs to it, as the apostrophe in "don't"
            // does.
            runOffset = -1;
        }
        r.word[copied++] = char(b);
        ++pos;
    }
    r.wordEnd = pos;
    if (copied == maxWord) {
        // A longer word goes unchecked; the scan moves on to its end.
        while (pos < view.length) {
            const uint8_t b = view.at(pos);
            if (isFormatCode(b)) {
                paraSkipAttrCodes(view, pos);
                continue;
            }
            if (b == 0 || (b >= 6 && b <= 32) || isWordStop(b)) break;
            ++pos;
        }
    }
    // Taken before the trimming below, so the next scan starts behind the punctuation while
    // wordEnd leaves it out.
    r.resumeOffset = pos;
    int32_t kept = copied;
    if (runOffset >= 0) {
        // A point after two or more characters stays, as it may belong to an abbreviation. In
        // "etc.," the run starts at count 3, the point raises it to 4, and 4 of the 5 copied
        // characters are kept.
        if (runCopied >= 2 && view.at(runOffset) == '.') {
            ++runOffset;
            ++runCopied;
        }
        if (runCopied < copied) {
            r.wordEnd = runOffset;
            paraBackOverAttrCodes(view, r.wordEnd);
            kept = runCopied;
        }
    }
    r.word[kept] = 0;
    // Without a letter the length is 0, so a number such as "1995" is never checked.
    r.wordLength = letter ? kept : 0;
    return 1;
}

// Returns -1 with a rejected word selected and pushed, 1 after a correction made at once, 0 when
// nothing was found wrong, and less than -1 when the speller failed.
int32_t cDocEditor::checkSpelling(int32_t singleWord) {
    cSpellRing& r = spellRing_;
    r.scanParagraph = caretRecord_.paragraph;
    r.scanOffset = caretRecord_.offset;
    if (!doc().paragraphLine(r.scanParagraph) || !doc().paraSpec(r.scanParagraph) || !walkSpeller_) return 0;
    // A word left from an earlier call means the walk is going on, and the caret is taken as it
    // stands.
    if (r.word[0] == 0) spellBackToWordStart();
    r.wordEnd = r.resumeOffset = r.scanOffset;
    int32_t result = 0;
    while (scanNextWord()) {
        if (r.wordLength >= 2 && r.wordLength <= 50) {
            result = walkSpeller_->checkWord(r.word);
            if (result < -1) break;
            if (result == -1) {
                const size_t n = std::strlen(r.word);
                // The point kept by scanNextWord comes off the word and its end alike, so for
                // "teh." just "teh" is selected and later replaced. stoppedWordStands compares the
                // two.
                if (walkSpeller_->problemKind() != 4 && n > 0 && r.word[n - 1] == '.') {
                    r.word[n - 1] = 0;
                    cEditLine* line = doc().paragraphLine(r.scanParagraph);
                    if (line) paraPrevCharPos(cParaView::of(*line), r.wordEnd);
                }
                clearSelection();
                if (placeCaret(r.scanParagraph, r.scanOffset)) {
                    shiftSelecting_ = 1;
                    selectToOffset(r.wordEnd);
                    shiftSelecting_ = 0;
                }
                updateStatusText();
                // Replacements since the previous stop become one undo step before the push, so
                // undo(1) in undoSpellStep can take them back.
                if (r.changesMade) {
                    const bool empty = !r.notEmpty();
                    recordEditStep(empty ? r.scanParagraph : r.currentParagraph(),
                                   empty ? r.scanOffset : r.currentOffset(), r.scanParagraph, r.scanOffset, 0);
                    closeUndoStep();
                }
                r.push();
                walkSpeller_->markUndoStep();
                // Cleared only after push, which reads it.
                r.changesMade = 0;
                break;
            }
            if (result == 1) {
                placeCaret(r.scanParagraph, r.scanOffset);
                replaceMisspelledWord();
                break;
            }
        }
        if (singleWord) break;
        r.scanOffset = r.resumeOffset;
    }
    return result;
}

void cDocEditor::replaceMisspelledWord() {
    cSpellRing& r = spellRing_;
    cEditLine* line = doc().paragraphLine(r.scanParagraph);
    cParaSpec* spec = doc().paraSpec(r.scanParagraph);
    if (!line || !spec || !walkSpeller_) return;
    clearSelection();
    // The caret goes to the word's start first, so that its attributes are those in force in front
    // of the word.
    caretRecord_.offset = r.scanOffset;
    caretRecord_.line = -1;
    recomputeCaretPlace();
    const cParaView view = cParaView::of(*line);
    const std::string replacement = walkSpeller_->replacement() ? walkSpeller_->replacement() : "";
    cCharAttr here = caretRecord_.charAttr;
    // Codes at the word's start are stepped over and survive, giving the replacement the word's
    // look. An empty replacement lets them go with the word.
    if (!replacement.empty())
        r.scanOffset += readFormatCodes(view.text, r.scanOffset, view.length, here, paraStyle(view, doc().info()));
    // Collects the look in force at the word's end, which deleteTextRun needs to keep the
    // following text unchanged.
    cCharAttr after = here;
    for (int32_t q = r.scanOffset; q < r.wordEnd && q < view.length;) {
        if (isFormatCode(view.at(q))) {
            paraReadAttrCodes(view, q, after);
            paraSkipAttrCodes(view, q);
        } else {
            paraNextCharPos(view, q);
        }
    }
    if (!deleteTextRun(r.scanParagraph, r.scanOffset, r.wordEnd - r.scanOffset, here, after)) return;
    const int32_t n = int32_t(replacement.size());
    // The deletion has already shifted the line starts back; the insertion shifts them forward by
    // its own length, so "teh" to "the" gives -3, then +3.
    if (n > 0 && doc().insertChars(r.scanParagraph, r.scanOffset, replacement.data(), n))
        if (cParaSpec* now = doc().paraSpec(r.scanParagraph)) paraShiftLineStarts(*now, r.scanOffset, n);
    r.wordEnd = r.scanOffset + n;
    requestRedrawFromCaret(r.scanParagraph, r.wordEnd, r.scanParagraph);
    logRedrawSnapshot(0);
    queueDocCommand(docCmdRefreshToolBar);
    r.changesMade = 1;
}

void cDocEditor::keepWordVisible() {
    zRect dialog;
    if (walkSpeller_ && hasSelection() && walkSpeller_->dialogRect(dialog)) scrollSelectionClearOf(dialog);
}

// Goes back two stops, because the walk that follows pushes the earlier word again: with stop 3
// waiting, stop 2 is restored, current ends at 1, and finding the word makes it 2 once more. The
// speller's own steps move in parallel.
void cDocEditor::undoSpellStep() {
    cSpellRing& r = spellRing_;
    r.stepBack();
    if (walkSpeller_) walkSpeller_->undoStep();
    if (r.currentReplaced()) undo(1);
    if (r.notEmpty()) {
        if (!r.currentReplaced()) placeCaret(r.currentParagraph(), r.currentOffset());
        r.stepBack();
        if (walkSpeller_) walkSpeller_->undoStep();
    }
}
