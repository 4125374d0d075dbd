// The document's spell check: Document spelling from the caret on and Word spelling at the
// caret, and the step that reads the spelling dialog's decision at each idle turn and walks on.
#include <string>

#include "doceditor/cDocument.h"
#include "doceditor/cSpeller.h"
#include "docmodel/inbandCodes.h"
#include "platform/system.h"
#include "util/messages.h"

namespace {
const char* const spellerError = "Error in Speller!  ";
}  // namespace

cSpeller* cDocument::speller() { return currentShell().speller; }

bool cDocument::spellerOpen() const { return speller() && speller()->isOpen(); }

bool cDocument::spellerWaiting() const { return spellCheck && speller() && speller()->dialogWaiting(); }

void cDocument::prepareSpelling() {
    beginSpellCheck(speller());
}

void cDocument::endSpelling() {
    if (cSpeller* s = speller()) s->stop();
    invalidateAll();
    updateWindowNow();
    spellCheck = 0;
    endSpellCheck();
    dropSpeller();
    refreshBars();
}

namespace {
// Prepares the document and starts the speller; on failure warns and leaves it stopped.
bool startSpeller(cDocument& doc, cSpeller& s) {
    doc.prepareSpelling();
    if (s.start() == 0) return true;
    showWarning(spellerError, "Cavorin");
    s.stop();
    doc.dropSpeller();
    return false;
}

// The word the walk stopped at goes up in the dialog, clear of it.
void showStoppedWord(cDocument& doc, cSpeller& s) {
    s.showDialog();
    s.dialogNewWord();
    doc.keepWordVisible();
    // Undo and Redo stay greyed while the word waits.
    doc.refreshBars();
}

// The word the check stopped at is still the selection and still reads the same. The dialog
// clears itself when the user goes to work in the document, but a window system may never
// have made it active to begin with; a decision is then taken for stale positions.
bool stoppedWordStands(cDocument& doc) {
    const cSpellRing& r = doc.spellRing();
    if (!r.notEmpty() || !doc.hasSelection()) return false;
    const cSelPosition& a = *doc.selectionInfo().start;
    const cSelPosition& b = *doc.selectionInfo().end;
    if (a.paragraph != r.scanParagraph || b.paragraph != r.scanParagraph || a.offset != r.scanOffset ||
        b.offset != r.wordEnd || r.wordEnd > doc.doc().paraLength(r.scanParagraph))
        return false;
    const uint8_t* text = doc.doc().paraText(r.scanParagraph);
    std::string shown;
    for (int32_t q = r.scanOffset; q < r.wordEnd;) {
        if (isFormatCode(text[q])) {
            q += 3;
            continue;
        }
        shown += char(text[q++]);
    }
    return shown == r.word;
}

// The check goes on at the pane's idle turns.
void continueAtIdle(cDocument& doc, int32_t wordMode, int32_t nextWordWanted) {
    doc.spellCheck = 1;
    doc.wordMode = wordMode;
    doc.nextWordWanted = nextWordWanted;
    doc.finishing = 0;
    doc.setIdleTask(1);
}
}  // namespace

// The walk from the caret through the speller. The walk keeps its own copy of the speller's
// word: an emptied speller word (a new check, or the dialog cleared while the user worked in
// the document) makes the walk start at the beginning of the word at the caret, and the
// speller's word is the last word scanned afterwards, as its messages and dialog show it.
int32_t cDocument::walkToNextWord() {
    cSpeller& s = *speller();
    if (s.wordIsEmpty()) forgetSpelledWord();
    const int32_t result = checkSpelling(wordMode);
    s.setWord(spellRing().word);
    return result;
}

void cDocument::documentSpellingCommand() {
    cSpeller* s = speller();
    if (!s || s->isOpen()) return;
    if (!editable()) {
        platformBeep(0);
        return;
    }
    if (!startSpeller(*this, *s)) return;
    s->caption = "Document Spelling";
    continueAtIdle(*this, 0, 1);
}

void cDocument::wordSpellingCommand() {
    cSpeller* s = speller();
    if (!s) return;
    if (s->isOpen()) {
        platformBeep(0);
        return;
    }
    if (!notBusyOrBeep()) return;
    if (!startSpeller(*this, *s)) return;
    s->caption = "Word Spelling";
    wordMode = 1;
    const int32_t result = walkToNextWord();
    if (result == 0 || result == 1) {
        std::string text;
        const std::string word = s->word();
        if (result == 1)
            text = "\"" + word + "\" is corrected to \"" + s->replacement() + "\".  ";
        else if (word.empty())
            text = "No word found at current position.  ";
        else if (word.size() >= 51)
            text = "Word is too long.  ";
        else
            text = "\"" + word + "\" is spelled correctly.  ";
        if (result == 1) {
            // The correction is an edit step of its own, so that Undo takes it back.
            endSpelling();
        } else {
            s->stop();
            dropSpeller();
        }
        showInformation(text.c_str(), "Word Spelling");
        return;
    }
    if (result < -1) {
        endSpelling();
        showWarning(spellerError, "Cavorin");
        return;
    }
    showStoppedWord(*this, *s);
    continueAtIdle(*this, 1, 0);
}

void cDocument::spellingStep() {
    if (hasPendingWork()) return;
    cSpeller* s = speller();
    if (!s || !s->isOpen()) {
        // The speller went away under the check: nothing is left to step.
        spellCheck = 0;
        endSpellCheck();
        dropSpeller();
        return;
    }
    if (s->closeRequested() || finishing || (wordMode && s->skipRequested())) {
        endSpelling();
        return;
    }
    // A running program's document takes no corrections: the check waits for the run's end.
    if (!editable()) return;
    const bool decided = s->skipRequested() || s->replaceRequested() || s->undoRequested();
    if (decided && !nextWordWanted && !stoppedWordStands(*this)) {
        // As when the dialog comes back after the user worked elsewhere: from the caret on.
        s->setWord("");
    } else if (s->replaceRequested() && !nextWordWanted) {
        replaceMisspelledWord();
        if (wordMode) {
            finishing = 1;
        } else {
            nextWordWanted = 1;
            s->focusDialog();
            s->dialogNewWord();
        }
        return;
    } else if (!s->skipRequested() && !s->restartRequested() && !nextWordWanted) {
        if (s->undoRequested()) {
            undoSpellStep();
            s->dialogNewWord();
            nextWordWanted = 1;
        }
        return;
    }
    clearSelection();
    const int32_t result = walkToNextWord();
    if (result < -1) {
        endSpelling();
        showWarning(spellerError, "Cavorin");
    } else if (result == -1) {
        showStoppedWord(*this, *s);
        nextWordWanted = 0;
    } else if (result == 0) {
        const std::string caption = s->caption;
        endSpelling();
        showInformation("Spelling check completed.  ", caption.c_str());
    } else {
        nextWordWanted = 1;
    }
}
