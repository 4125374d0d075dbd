// What the program window asks of its Report and Draft: the Draft's form, clearing a document,
// binding and refreshing the viewers against the program's variables, printer and colour
// changes.
#include "compiler/cProc.h"
#include "doceditor/cDocEditor.h"
#include "doceditor/storedOptionColors.h"
#include "platform/gdi/zDisplay.h"
#include "shell/documentOptions.h"

void cDocEditor::makeDraft() {
    cStyleAttr* normal = styles.styleAt(0);
    cStyleAttr draft = normal ? *normal : styles.defaultStyle();
    draft.chr.font = 3;
    draft.chr.size = 10;
    if (normal) *normal = draft;
    else styles.setDefaultStyle(draft);
    isDraft = 1;
}

void cDocEditor::clearDocument() {
    deselectObject();
    clearSelection();
    scrollVertTo(0);
    objectList.clear();
    pages.reset();
    updateScrollRange();
    clear();
    createEmptySections();
    placeCaret(pages.at(0).firstPara, 0);
    savedCaretParagraph = caretRecord.paragraph;
    savedCaretOffset = caretRecord.offset;
    editHistory.reset();
    editHistoryChanged();
}

cExModule* cDocEditor::programModule() { return programLink ? programLink->compiledModule : nullptr; }

void cDocEditor::bindObjectsToVariables() { objectList.bindAll(programModule()); }

void cDocEditor::refreshLinkedObjects() {
    const int32_t kept = refreshingObjects;
    refreshingObjects = 1;
    if (objectList.updateSizes()) scheduleFullRelayout(0);
    refreshingObjects = kept;
}

void cDocEditor::checkLiveObjects(bool redraw) {
    objectList.checkDataChanged();
    if (redraw) invalidateTextAreaDirect();
}

void cDocEditor::clearObjectVarMarks() { objectList.clearVariableMarks(); }

void cDocEditor::refreshPrinterMetrics() {
    const bool idle = !mouseSelecting && !dragAutoScroll && !resizingObject && zoomPlot.isEmpty() && !busy() &&
                      !passPending() && !commandsQueued();
    if (editable && idle) {
        refreshPrinterPage();
        return;
    }
    if (!docCommandQueued(0)) queueDocCommand(0);
}

void cDocEditor::applySystemColors() {
    // A table shorter than the fixed colours has them appended rather than writing past it.
    applyFixedColors(storedOptionColors(optionForeground, optionBackground));
    const cColorEntry& fore = colors.at(0);
    const cColorEntry& back = colors.at(1);
    if (zDisplay* screen = info.screenDisplay) {
        screen->setTextColor(zRgb(fore.r, fore.g, fore.b));
        screen->setBkColor(zRgb(back.r, back.g, back.b));
    }
    setBackground(zRgb(back.r, back.g, back.b));
    objectList.colorsChanged();
    invalidateAll();
}

void cDocEditor::applyAppSettings(const cDocumentOptions& options) {
    optionForeground = options.foreground;
    optionBackground = options.background;
    applySystemColors();
    // A new depth keeps what can be undone and the modified mark.
    closeUndoStep();
    for (int32_t n = editHistory.setDepth(options.undoLevels); n > 0; --n) opManager().dropOldestGroup();
    editHistoryChanged();
}
