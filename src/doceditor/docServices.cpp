// What the program window asks of its Report and Draft: the Draft's form, clearing a document,
// binding and refreshing the viewers against the program's variables, printer and colour
// changes.
#include "compiler/cProc.h"
#include "doceditor/cDocEditor.h"
#include "doceditor/storedOptionColors.h"
#include "platform/gdi/zDisplay.h"
#include "shell/documentOptions.h"

void cDocEditor::makeDraft() {
    cStyleAttr* normal = doc().styles().styleAt(0);
    cStyleAttr draft = normal ? *normal : doc().styles().defaultStyle();
    draft.chr.font = 3;
    draft.chr.size = 10;
    if (normal) *normal = draft;
    else doc().styles().setDefaultStyle(draft);
    isDraft_ = 1;
}

void cDocEditor::clearDocument() {
    deselectObject();
    clearSelection();
    scrollVertTo(0);
    doc().objects().clear();
    doc().resetPages();
    updateScrollRange();
    doc().clear();
    doc().createEmptySections();
    placeCaret(doc().pages().at(0).firstPara, 0);
    savedCaretParagraph_ = caretRecord_.paragraph;
    savedCaretOffset_ = caretRecord_.offset;
    resetEditHistory();
}

void cDocEditor::resetEditHistory() {
    editHistory_.reset();
    editHistoryChanged();
}

cExModule* cDocEditor::programModule() { return programLink_ ? programLink_->compiledModule : nullptr; }

void cDocEditor::bindObjectsToVariables() { doc().objects().bindAll(programModule()); }

void cDocEditor::refreshLinkedObjects() {
    const int32_t kept = refreshingObjects_;
    refreshingObjects_ = 1;
    if (doc().objects().updateSizes()) doc().scheduleFullRelayout(0);
    refreshingObjects_ = kept;
}

void cDocEditor::checkLiveObjects(bool redraw) {
    doc().objects().checkDataChanged();
    if (redraw) invalidateTextAreaDirect();
}

void cDocEditor::clearObjectVarMarks() { doc().objects().clearVariableMarks(); }

void cDocEditor::refreshPrinterMetrics() {
    const bool idle = !doc().mouseSelecting() && !dragAutoScroll_ && !resizingObject_ && zoomPlot_.isEmpty() && !busy() &&
                      !doc().passPending() && !commandsQueued();
    if (editable_ && idle) {
        refreshPrinterPage();
        return;
    }
    if (!docCommandQueued(0)) queueDocCommand(0);
}

void cDocEditor::applySystemColors() {
    // A table shorter than the fixed colours has them appended rather than writing past it.
    doc().applyFixedColors(storedOptionColors(doc().optionForeground(), doc().optionBackground()));
    const cColorEntry& fore = doc().colors().at(0);
    const cColorEntry& back = doc().colors().at(1);
    if (zDisplay* screen = doc().info().screenDisplay) {
        screen->setTextColor(zRgb(fore.r, fore.g, fore.b));
        screen->setBkColor(zRgb(back.r, back.g, back.b));
    }
    setBackground(zRgb(back.r, back.g, back.b));
    doc().objects().colorsChanged();
    invalidateAll();
}

void cDocEditor::applyAppSettings(const cDocumentOptions& options) {
    doc().setOptionColors(options.foreground, options.background);
    applySystemColors();
    // A new depth keeps what can be undone and the modified mark.
    closeUndoStep();
    for (int32_t n = editHistory_.setDepth(options.undoLevels); n > 0; --n) doc().opManager().dropOldestGroup();
    editHistoryChanged();
}
