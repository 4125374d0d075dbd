// The document pane's deferred work: queueing commands and typed characters, the idle runner
// that does one layout step or one command per round, the test that lets a command overtake
// a running pass, and the replay of each command code.
#include "doceditor/cDocEditor.h"
#include "objects/cObject.h"
#include "platform/system.h"

// Defers work to idle time through one command queue and one idle entry. Queueing stores a code
// with two numbers and switches the entry on; runIdle then does a layout step or lets
// runQueuedDocCommands replay the head command, and switches the entry off in a round that did
// nothing. While a pass runs, headMayRunDuringPass judges by the progress of the layout whether
// the head may go first. Typed characters wait in charQueue_ in chunks, and a chunk relies on one
// command in the queue for its replay.
void cDocEditor::queueDocCommand(int32_t code, int32_t first, int32_t second) {
    if (commandQueue_.append(code, first, second)) setIdleProcessing(1);
    else commandNotQueued(code);
}

// Goes to the head of the queue, so it is replayed before the commands already waiting.
void cDocEditor::prependDocCommand(int32_t code, int32_t first, int32_t second) {
    if (commandQueue_.prepend(code, first, second)) setIdleProcessing(1);
    else commandNotQueued(code);
}

void cDocEditor::commandNotQueued(int32_t code) {
    // Without the node the editor would stay busy for ever; other commands are lost audibly.
    if (code == docCmdEndBusy) endBusy();
    else platformBeep(0);
}

void cDocEditor::setIdleProcessing(int32_t on) {
    setIdleEntry<&cDocEditor::runIdle>(this, idleProcessing_, on != 0);
}

bool cDocEditor::hasPendingWork() const {
    return idleProcessing_ && (doc().passStarted() || doc().passRunning() || commandsQueued());
}

int32_t cDocEditor::runIdle() {
    // While objects are refreshed, a round does a layout step or, when no pass runs, one command;
    // drag scrolling, animation and overtaking are left out. The flag falls once both kinds of
    // work are used up.
    if (refreshingObjects_) {
        doc().takeStartedPass();
        if (doc().passRunning()) doc().paginateStep();
        else if (!commandQueue_.empty()) runQueuedDocCommands();
        if (!doc().passRunning() && commandQueue_.empty()) refreshingObjects_ = 0;
        return 0;
    }
    bool worked = false;
    if (editable_) {
        // Scrolling during a drag takes the whole round; layout and commands wait.
        if (dragAutoScroll_) {
            autoScrollStep();
            return 0;
        }
        if (selectedObject_ && selectedObject_->isAnimating()) {
            selectedObject_->animationTick(this, objectFrame_, getTextAreaRect());
            updateWindowNow();
            worked = true;
        }
        if (doc().takeStartedPass()) worked = true;
        if (doc().passRunning()) {
            // A command overtakes the pass if the pass paginates, its mode is at most 1 and the
            // head command needs nothing that is still to be laid out. Otherwise the round does
            // one layout step and the queue keeps its order.
            if (!doc().pass().paginate || doc().pass().mode > 1 || commandQueue_.empty() || !headMayRunDuringPass()) {
                doc().paginateStep();
                return 0;
            }
        }
    }
    // An example for the next step: with the pass at paragraph 9 and convergeFrom at 4,
    // convergeFrom is raised to 9 before the command runs.
    if (!commandQueue_.empty()) {
        // The pass must not settle before the paragraphs the command may have changed.
        if (doc().passRunning() && doc().pass().convergeFrom < doc().pass().currentParagraph) doc().pass().convergeFrom = doc().pass().currentParagraph;
        runQueuedDocCommands();
        worked = true;
    }
    // Queueing a command switches the entry on again, so an idle editor costs no rounds.
    if (!worked) setIdleProcessing(0);
    return 0;
}

int32_t cDocEditor::headMayRunDuringPass() {
    int32_t code = 0, first = 0, second = 0;
    // An empty queue or a code beyond the known ones gives 0, and the layout goes on.
    if (!commandQueue_.peekFirst(code, first, second) || code >= docCmdCount) return 0;
    const int32_t current = doc().pass().currentParagraph;
    // Paragraphs before the current one are finished: with the pass at 7, paragraph 6 is laid out
    // and 7 is not yet.
    auto laidOut = [current](int32_t paragraph) { return current > paragraph; };
    const bool caretLaidOut = laidOut(caretRecord_.paragraph);
    // Inside the current paragraph the text before lineEnd is done, so a caret there can be shown
    // before the paragraph is complete.
    const bool caretLineLaidOut =
        caretLaidOut || (caretRecord_.paragraph == current && caretRecord_.offset < doc().pass().lineEnd);
    switch (code) {
    case docCmdRulerChange:
        return first == 1 ? caretLaidOut : 1;
    // These wait for the end of the pass, wherever the caret stands.
    case 5:
    case docCmdRenumberRemoval:
    case docCmdRenumberInsertion:
    case docCmdFocus:
        return 0;
    case docCmdStyle:
        // The style goes to the selected paragraphs, so the last of them has to be laid out, not
        // just the caret's.
        return hasSelection() ? laidOut(selectionEndParagraph()) : caretLaidOut;
    case docCmdCharFormat:
        return laidOut(selectionEndParagraph());
    case docCmdRedrawParagraphs:
        return laidOut(first);
    case docCmdNavKey:
        // Key 35 with the 4 bit set in second waits for the pass, key 45 goes at once, and other
        // keys need the caret's paragraph.
        if (first == 35 && (second & 4)) return 0;
        if (first == 45) return 1;
        return caretLaidOut;
    case docCmdTypedChunk:
    case docCmdPaste:
    case docCmdEndBusy:
        return caretLaidOut;
    case docCmdRefreshCaret:
    case docCmdScrollToCaret:
    case docCmdRefreshToolBar:
        return caretLineLaidOut;
    case docCmdReplaceStep:
        return laidOut(findMatchParagraph());
    case docCmdCaretAtObject:
        return laidOut(editedObjectParagraph());
    default:
        return 1;
    }
}

// Replays one command. It is taken off the queue before its handler runs, so the handler can queue
// further commands; a code out of range is removed and dropped with 0.
int32_t cDocEditor::runQueuedDocCommands() {
    int32_t code = 0, first = 0, second = 0;
    if (!commandQueue_.takeFirst(code, first, second)) return 0;
    if (code < 0 || code >= docCmdCount) return 0;
    int32_t result = 1;
    // While replaying_ is set, deleteCharIfIdle deletes at once instead of queueing the key again.
    // The former value is put back rather than 0, so a replay nested in another does not end the
    // outer one's state.
    const int32_t wasReplaying = replaying_;
    replaying_ = 1;
    switch (code) {
    case docCmdPrinterPage: refreshPrinterPage(); break;
    case docCmdSpecialChars: setShowSpecialChars(first); break;
    case docCmdWholePage: setWholePageView(first, second); break;
    case docCmdMarginsView: setShowMargins(first, second); break;
    case docCmdRulerChange: applyRulerChanges(first); break;
    case docCmdStyle: applyStyle(first); break;
    case docCmdAlignment: applyAlignment(first); break;
    case docCmdCharFormat: applyCharAttrs(uint16_t(first)); break;
    case docCmdStartPass: doc().startLayoutPass(); break;
    case docCmdRedrawParagraphs: requestRedrawParagraphs(first, second); break;
    case docCmdRelayoutSection: doc().relayoutSection(first, -1); break;
    case docCmdRelayoutStyle: doc().relayoutSection(first, second); break;
    case docCmdViewChange: doc().applyViewChange(first == 1, first == 2); break;
    case docCmdRepaginate: doc().relayoutMainText(); break;
    case docCmdRepaintHeaders: repaintAllHeaders(); break;
    case docCmdRepaintFooters: repaintAllFooters(); break;
    case docCmdRepaintParagraph: invalidateParagraph(first); break;
    case docCmdNavKey: result = handleNavKey(first, second); break;
    case docCmdTypedChunk: {
        // Room for a full chunk of eight. A chunk that begins with 8 or 14 is a deletion, the two
        // codes deleteCharIfIdle queues; others are inserted as text.
        uint8_t chars[8];
        int32_t count = 0;
        if (!charQueue_.takeChunk(chars, count)) result = 0;
        else if (chars[0] == 8 || chars[0] == 14) result = deleteChar(chars[0]);
        else result = insertTextAtCaret(chars, count);
        break;
    }
    case docCmdRefreshCaret:
        // The stored line number may not match the layout while a pass is running, so it is reset
        // before the refresh.
        if (doc().passRunning()) caretRecord_.line = -1;
        refreshCaret();
        break;
    case docCmdScrollToCaret: scrollCaretIntoView(); break;
    case docCmdRefreshToolBar: refreshFormatState(0); break;
    case docCmdRulerRepaint:
        invalidateRuler();
        updateWindowNow();
        break;
    case docCmdReplaceStep: replaceAllStep(); break;
    case docCmdRenumberRemoval: renumberAfterRemoval(); break;
    case docCmdRenumberInsertion: renumberAfterInsertion(); break;
    case docCmdCaretAtObject: placeCaretAtEditedObject(); break;
    case docCmdObjectUpdate: restartObjectUpdate(); break;
    case docCmdPaste: pasteFromClipboard(first); break;
    case docCmdEndBusy: endBusy(); break;
    case docCmdFocus:
        if (!isDestroyed()) setFocus();
        break;
    case docCmdUndo: result = undo(0); break;
    case docCmdRedo: result = redo(0); break;
    default: break;
    }
    replaying_ = wasReplaying;
    return result;
}

int32_t cDocEditor::queueTypedChar(int32_t code) {
    int32_t head = 0, first = 0, second = 0;
    // Keep up with fast typing: a full first chunk is replayed before the next one grows.
    if (commandQueue_.peekFirst(head, first, second) && head == docCmdTypedChunk && charQueue_.firstCount() == 8)
        runIdle();
    if (!charQueue_.push(uint8_t(code))) return 0;
    // A character that joins a chunk already begun needs no command: the one queued with the
    // chunk's first character replays them together.
    if (!charQueue_.chunkStarted) return 1;
    if (commandQueue_.append(docCmdTypedChunk, 0, 0)) {
        setIdleProcessing(1);
        return 1;
    }
    // A chunk without its command would be replayed by the next chunk's command instead.
    charQueue_.dropLast();
    return 0;
}

// Deletes at once when no work is pending or during a replay. Otherwise the key lines up behind
// the characters typed before it, so the order is kept; key 8 is queued as 8, any other as 14.
int32_t cDocEditor::deleteCharIfIdle(int32_t key) {
    if (hasPendingWork() && !replaying_) return queueTypedChar(key == 8 ? 8 : 14);
    return deleteChar(key);
}

int32_t cDocEditor::deleteCharUnlessBusy(int32_t key) { return deleteCharIfIdle(key); }

void cDocEditor::restartObjectUpdate() {
    // A full update: no ranges, only pending marks turn into "_".
    cFieldsInfo& f = doc().numbering();
    // Bounds and shifts left from an earlier change are cleared for each field kind, so they do
    // not carry over into the full update.
    for (int32_t k = 0; k < fieldKindCount; ++k) {
        f.sourceLow[k] = f.sourceHigh[k] = f.targetLow[k] = f.targetHigh[k] = 0;
        f.kindFlags[k] = f.shifts[k] = 0;
    }
    f.changeParagraph = f.endParagraph = f.changePosition = f.endPosition = 0;
    f.logFlag = f.markFlag = f.activeFlag = 0;
    f.dashFlag = 1;
    // Comes last, when the record it is to work from has been filled in.
    scheduleRenumberAfterRemoval();
}
