// Object edits and zooms with their state tapes handed to the document's undo log.
#include "objects/objectEdit.h"

#include <utility>

#include "objects/cObject.h"
#include "objects/cObjectList.h"
#include "util/cTape.h"

// Runs an object's edit or zoom with two fresh tapes, which the object fills with its state before
// and after, and moves both into the undo log. A cancelled change, or an edit that left both tapes
// empty, is not logged. Undo and redo hand a kept state back to the object at the same index.
int32_t editObjectWithUndo(cObjectList& list, int32_t index, zWindow* window, cExModule* module, int32_t standAlone,
                           cObjectEditLog& log) {
    cObject* object = list.object(index);
    if (!object) return 0;
    cTape oldState, newState;
    const int32_t answer = object->edit(window, oldState, newState, module, standAlone);
    if (answer && (oldState.position() > 0 || newState.position() > 0)) log.recordObjectChange(index, std::move(oldState), std::move(newState));
    return answer;
}

int32_t zoomObjectWithUndo(cObjectList& list, int32_t index, const zRect& rect, cObjectEditLog& log) {
    cObject* object = list.object(index);
    if (!object) return 0;
    cTape oldState, newState;
    // Only the answer is tested here, not the tapes, so a zoom that answers nonzero must have
    // written at least one of them.
    if (!object->zoomToRect(rect, oldState, newState)) return 0;
    log.recordObjectChange(index, std::move(oldState), std::move(newState));
    return 1;
}

void restoreObjectState(cObjectList& list, int32_t index, const cTape& state, cExModule* module) {
    // The tape's position serves as the size of the state, so the tape must still stand at its end
    // and not be rewound.
    restoreObjectState(list, index, state.buffer(), state.position(), module);
}

void restoreObjectState(cObjectList& list, int32_t index, const uint8_t* state, uint32_t size, cExModule* module) {
    if (cObject* object = list.object(index)) object->loadFromBuffer(state, size, module);
}
