// The Insert menu of a document: number, page and date fields, the date as text, captions,
// viewers, equations and expressions, pictures and the Viewer popup, and the anchoring of an
// embedded object at the caret. Every insertion is one undo step; a numbered item also starts
// the renumbering of the items after it, which undoes together with it.
#include <algorithm>

#include "docmodel/cDate.h"
#include "docdialogs/cDateDlg.h"
#include "docmodel/docUndoRecords.h"
#include "docmodel/inbandCodes.h"
#include "doceditor/cDocEditor.h"
#include "doceditor/docNumbering.h"
#include "doceditor/insertMakers.h"
#include "objects/cObject.h"
#include "objects/objectFactory.h"
#include "platform/menu/zMenu.h"
#include "platform/system.h"
#include "shell/menuResources.h"
#include "util/cTape.h"

namespace {
cInsertObjectMakers makers;

// Popup alignment: the menu's right edge at the point.
constexpr uint32_t popupRightAlign = 8, popupRightButton = 2;

// Refused with a beep: read-only, a mouse action or the busy state, or deferred work pending.
// Objects and captions are refused inside a field's number text as well, where only digits go.
bool refused(cDocEditor& e, bool outsideFields) {
    if (!e.notBusyOrBeep()) return true;
    if (!outsideFields) return false;
    e.keepFieldTyping();
    if (e.caret().kindAtCaret != 3) return false;
    platformBeep(0);
    return true;
}

// The numbering state for a new item of one kind numbered n: only that kind moves up by one.
void numberNewItem(cFieldsInfo& f, int32_t kind, int32_t n) {
    f.logFlag = f.dashFlag = f.markFlag = f.activeFlag = 0;
    f.walkParagraph = 0;
    for (int32_t k = 0; k < fieldKindCount; ++k) f.kindFlags[k] = f.shifts[k] = 0;
    f.targetLow[kind] = f.targetHigh[kind] = n;
    f.kindFlags[kind] = f.shifts[kind] = 1;
}

// The number fields ask their kind's numbers from the nearest item of the kind, clamped to what
// two digits of the stored form hold.
int32_t clampedItemNumber(int32_t n) { return std::clamp(n, 0, int32_t(maxTwoDigit)); }

// An empty entry again: the object goes back to the caller.
void releaseEntry(cObjectList& list, int32_t index) {
    if (cObjectEntry* e = list.entry(index)) {
        e->object = nullptr;
        e->flags = 0;
    }
}

// Text put in over a selection replaces it, as typing does: the deletion and the renumbering
// after it finish as steps of their own before the text goes in. Put in at once, the text's
// step took the renumbering's records and Undo went out of step with the text. False when the
// deletion's work could not finish.
bool replaceSelectionFirst(cDocEditor& e) {
    if (!e.caretInSelection()) return true;
    e.deleteSelectionCommand();
    for (int32_t i = 0; i < 1000000 && e.hasPendingWork(); ++i) e.runIdle();
    return !e.hasPendingWork();
}

cDate& fallbackDate() {
    static cDate date;
    return date;
}
}  // namespace

const cInsertObjectMakers& insertObjectMakers() { return makers; }
void setInsertObjectMakers(const cInsertObjectMakers& m) { makers = m; }

// --- Fields and the date -------------------------------------------------------------------------

void cDocEditor::insertNumberField(uint8_t code) {
    if (refused(*this, false) || !replaceSelectionFirst(*this)) return;
    const uint8_t bytes[] = {code, '_', 0};
    if (insertTextAtCaret(bytes, 3)) caretLeftChar(false);
}

void cDocEditor::insertFigureNumber() { insertNumberField(codeFigureField); }
void cDocEditor::insertTableNumber() { insertNumberField(codeTableField); }
void cDocEditor::insertReferenceNumber() { insertNumberField(codeReferenceField); }
void cDocEditor::insertEquationNumber() { insertNumberField(codeEquationField); }

void cDocEditor::insertPageNumber() {
    if (refused(*this, false) || !replaceSelectionFirst(*this)) return;
    const uint8_t bytes[] = {codePageNumber, 0};
    insertTextAtCaret(bytes, 2);
}

void cDocEditor::insertDate() {
    if (refused(*this, false)) return;
    cDate& date = doc().lineContext().date ? *doc().lineContext().date : fallbackDate();
    int32_t answer = 0;
    const bool chosen = runDateDialog(this, date, answer);
    updateWindowNow();
    if (!chosen || answer == 0 || !replaceSelectionFirst(*this)) return;
    if (answer > 0) {
        const uint8_t bytes[] = {codeDate, uint8_t(std::clamp(answer, 1, dateFormatCount) + 32), 0};
        insertTextAtCaret(bytes, 3);
        return;
    }
    const cString& text = date.dateText(-answer);
    if (text.length() > 0)
        insertTextAtCaret(reinterpret_cast<const uint8_t*>(text.c_str()), int32_t(text.length()));
}

// --- Captions ------------------------------------------------------------------------------------

namespace {
void insertCaptionOfKind(cDocEditor& e, int32_t kind, uint8_t code, int32_t style) {
    if (refused(e, true)) return;
    e.placeCaretFromOffset();
    const int32_t para = e.caret().paragraph, pos = e.caret().offset;
    const int32_t n = clampedItemNumber(kind == fieldFigure  ? nextFigureNumber(e, para, pos)
                                        : kind == fieldTable ? nextTableNumber(e, para, pos)
                                                             : nextReferenceNumber(e, para, pos));
    cTape tape(20);
    uint8_t bytes[4] = {code, 0, 0, 0};
    writeTwoDigit(bytes + 1, n);
    tape.write(bytes, sizeof bytes);
    numberNewItem(e.doc().numbering(), kind, n);
    e.insertCaption(tape, style);
}
}  // namespace

void cDocEditor::insertFigureCaption() { insertCaptionOfKind(*this, fieldFigure, codeFigureNumber, 3); }
void cDocEditor::insertTableCaption() { insertCaptionOfKind(*this, fieldTable, codeTableNumber, 3); }
void cDocEditor::insertReferenceCaption() { insertCaptionOfKind(*this, fieldReference, codeReferenceNumber, 0); }

void cDocEditor::insertCaption(cTape& tape, int32_t style) {
    placeCaretFromOffset();
    const int32_t para = caretRecord_.paragraph, bo = caretRecord_.offset;
    cParaSpec* spec = doc().paraSpec(para);
    if (!doc().paragraphLine(para) || !spec) return;
    const cStyleAttr& base = doc().styleOf(para);
    const cCharAttr run = base.chr;
    const bool wasEmpty = doc().paraLength(para) < 1;
    const cCharAttr here = wasEmpty ? base.chr : caretRecord_.charAttr;
    tape.writeByte('.').writeByte(' ');
    if (!tape.good()) {
        platformBeep(0);
        return;
    }
    closeUndoStep();
    clearSelection();
    scrollCaretIntoView();
    int32_t index = para, pos = bo;
    if (!insertTextRun(doc().paragraphLine(para), index, pos, here, tape.buffer(), int32_t(tape.position()), run, run,
                       nullptr)) {
        platformBeep(0);
        return;
    }
    spec = doc().paraSpec(para);
    if (spec && wasEmpty && !(spec->chr == cCharAttr{})) {
        // The empty paragraph's own look gives way to the style's; logged, so Undo brings it back.
        logCharAttrs(doc(), para, spec->chr, cCharAttr{});
        spec->chr = cCharAttr{};
    }
    const bool styleChanged = spec && spec->style != style;
    if (styleChanged) {
        logParaStyle(doc(), para, spec->style, uint8_t(style));
        spec->style = uint8_t(style);
    }
    // A new style changes every line's look, also where the caption goes in at the start.
    if (styleChanged) requestRedrawAndMoveCaret(index, pos, index);
    else requestRedrawFromCaret(index, pos, index);
    logRedrawSnapshot(0);
    queueDocCommand(docCmdRefreshToolBar);
    logMark(doc(), undoLinkNext, 0);
    recordEditStep(para, bo, index, pos, 0);
    closeUndoStep();
    logMark(doc(), undoLinkPrevious, 0);
    doc().numbering().changeParagraph = doc().numbering().endParagraph = para;
    doc().numbering().changePosition = bo;
    doc().numbering().endPosition = pos;
    scheduleRenumberAfterInsertion();
}

// --- Embedded objects ----------------------------------------------------------------------------

namespace {
// The anchor bytes of the object at list index `index` at the caret, in the typing attributes,
// as one undo step with record 34. Linked, the step undoes together with the renumbering that
// follows it. On failure the entry lets the object go (the caller still owns it) and nothing is
// recorded: no entry without its anchor. Answers the paragraph and both positions.
bool anchorAtCaret(cDocEditor& e, int32_t index, const uint8_t* bytes, int32_t n, bool linked, int32_t& para,
                   int32_t& before, int32_t& after) {
    // The object goes in at the caret beside the selection, in the caret's look: the selection's
    // summary, mixed where its text differs, wrote an anchor of size 0 and kept the typing so.
    if (!e.selectionInfo().empty()) {
        e.clearSelection();
        e.refreshFullFormatState();
    }
    para = e.caret().paragraph, before = e.caret().offset;
    const cCharAttr here = before > 0 ? e.caret().charAttr : e.doc().styleOf(para).chr;
    cCharAttr run;
    e.getTypingCharAttrs(run);
    e.closeUndoStep();
    e.clearSelection();
    e.scrollCaretIntoView();
    e.destroyCaret();
    int32_t at = para;
    after = before;
    // The anchor goes in in the typing look; the text after it keeps the look it had.
    if (!e.insertTextRun(e.paragraphAt(para), at, after, here, bytes, n, run, run, nullptr)) {
        releaseEntry(e.doc().objects(), index);
        platformBeep(0);
        return false;
    }
    // Written once the anchor stands, so that a failed insertion leaves no record behind.
    logMark(e.doc(), undoAnchorInserted, index);
    e.requestRedrawFromCaret(at, after, at);
    e.logRedrawSnapshot(0);
    if (linked) logMark(e.doc(), undoLinkNext, 0);
    e.recordEditStep(para, before, at, after, 0);
    e.closeUndoStep();
    if (linked) logMark(e.doc(), undoLinkPrevious, 0);
    return true;
}
}  // namespace

int32_t cDocEditor::insertObjectAtCaret(cObject* object) {
    if (!object) return 0;
    placeCaretFromOffset();
    if (!doc().paragraphLine(caretRecord_.paragraph) || !doc().paraSpec(caretRecord_.paragraph)) return 0;
    const int32_t index = doc().objects().add(object);
    if (index < 0) {
        showDocMessage("Insufficient memory");
        return 0;
    }
    uint8_t bytes[4] = {codeAnchor, 0, 0, 0};
    writeTwoDigit(bytes + 1, index);
    int32_t para = 0, before = 0, after = 0;
    return anchorAtCaret(*this, index, bytes, sizeof bytes, false, para, before, after) ? 1 : 0;
}

namespace {
// A new object's dialog: two owned tapes that the object may fill, the program's variables
// when the document has a program. Answers whether the dialog was confirmed.
int32_t editNewObject(cDocEditor& e, cObject& object) {
    cTape oldForm, newForm;
    const int32_t confirmed = object.edit(&e, oldForm, newForm, e.programModule(), e.isPlainDocument());
    e.updateWindowNow();
    return confirmed;
}

void insertViewer(cDocEditor& e, uint8_t typeId) {
    if (refused(e, true)) return;
    const cObjectKind* kind = findObjectKind(typeId);
    if (!kind || !kind->makeWithDefaults) {
        platformBeep(0);
        return;
    }
    cObject* viewer = kind->makeWithDefaults(&e.doc().info());
    if (!viewer) {
        e.showDocMessage("Insufficient memory");
        return;
    }
    if (!editNewObject(e, *viewer) || !e.insertObjectAtCaret(viewer)) delete viewer;
}
}  // namespace

void cDocEditor::insertVariableViewer() { insertViewer(*this, objectTypeNumber); }
void cDocEditor::insertTableViewer() { insertViewer(*this, objectTypeTable); }
void cDocEditor::insertGraphViewer() { insertViewer(*this, objectTypeGraph); }
void cDocEditor::insertImageViewer() { insertViewer(*this, objectTypeImage); }

void cDocEditor::insertPicture() {
    if (refused(*this, true)) return;
    if (!makers.picture) {
        platformBeep(0);
        return;
    }
    int32_t loaded = 0;
    cObject* picture = makers.picture(this, &doc().info(), loaded);
    updateWindowNow();
    if (!picture) {
        showDocMessage("Insufficient memory");
        return;
    }
    if (!loaded || !insertObjectAtCaret(picture)) delete picture;
}

void cDocEditor::insertEquation(int32_t equation) {
    if (refused(*this, true)) return;
    if (!makers.equation) {
        platformBeep(0);
        return;
    }
    cCharAttr typing;
    getTypingCharAttrs(typing);
    placeCaretFromOffset();
    // A size the typing state leaves open is the caret paragraph's style's.
    int32_t points = typing.size;
    if (points < 1 || points >= charMarker::size) points = doc().styleOf(caretRecord_.paragraph).chr.size;
    cObject* object = makers.equation(&doc().info(), equation ? 1 : 0, points);
    if (!object) {
        showDocMessage("Insufficient memory");
        return;
    }
    if (!editNewObject(*this, *object)) {
        delete object;
        return;
    }
    if (!equation) {
        if (!insertObjectAtCaret(object)) delete object;
        return;
    }
    placeCaretFromOffset();
    const int32_t para = caretRecord_.paragraph, bo = caretRecord_.offset;
    if (!doc().paragraphLine(para) || !doc().paraSpec(para)) {
        delete object;
        return;
    }
    const int32_t index = doc().objects().add(object);
    if (index < 0) {
        showDocMessage("Insufficient memory");
        delete object;
        return;
    }
    const int32_t n = clampedItemNumber(nextEquationNumber(*this, para, bo));
    uint8_t bytes[6] = {codeEquationNumber, 0, 0, 0, 0, 0};
    writeTwoDigit(bytes + 1, n);
    writeTwoDigit(bytes + 3, index);
    int32_t at = para, before = 0, after = 0;
    if (!anchorAtCaret(*this, index, bytes, sizeof bytes, true, at, before, after)) {
        delete object;
        return;
    }
    numberNewItem(doc().numbering(), fieldEquation, n);
    doc().numbering().changeParagraph = doc().numbering().endParagraph = para;
    doc().numbering().changePosition = before;
    doc().numbering().endPosition = after;
    scheduleRenumberAfterInsertion();
}

// --- The Viewer popup and the selected object's frame --------------------------------------------

void cDocEditor::showViewerMenu() {
    if (!editable_) return;
    deselectObject();
    const zRect client = clientRect();
    zWindow* owner = parent() ? parent() : this;
    // Screen coordinates, as a popup menu takes them; its right edge at the pane's.
    const zPoint corner = clientToScreen(zPoint{client.right, client.top});
    zPopupMenu menu(menuViewer, owner);
    menu.track(corner.x, corner.y, popupRightAlign | popupRightButton);
}

void cDocEditor::passFrameToSelectedObject() {
    if (!selectedObject_) return;
    scrollCaretIntoView();
    computeObjectFrame();
    selectedObject_->startAnimation();
    // The idle runner hands the frame and the text area to a playing object each round.
    if (selectedObject_->isAnimating()) setIdleProcessing(1);
}
