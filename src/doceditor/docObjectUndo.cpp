// The document as the undo log of its embedded objects: an edit or zoom that changed an
// object's content becomes one object-content record of the edit step that follows it.
#include "doceditor/cDocEditor.h"
#include "util/cTape.h"

void cDocEditor::recordObjectChange(int32_t index, cTape&& oldState, cTape&& newState) {
    // The record opens a group of its own, so that typing before the edit is undone apart.
    closeUndoStep();
    logObjectData(doc(), index, oldState, newState);
    ++objectChangesLogged_;
}
