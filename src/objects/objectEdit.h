// An object's undoable changes as the document hands them out: the object's own edit or zoom
// writes its state before and after to two tapes, which go to the document's undo log; undo
// and redo give either tape back to the object.
#pragma once
#include <cstdint>

#include "platform/core/zGeometry.h"

class cExModule;
class cObjectList;
class cTape;
class zWindow;

// The document's undo log of object changes.
class cObjectEditLog {
public:
    virtual ~cObjectEditLog() = default;
    // Takes both tapes of a change of the object at index (the log owns them afterwards); at
    // least one of them holds bytes.
    virtual void recordObjectChange(int32_t index, cTape&& oldState, cTape&& newState) = 0;
};

// Runs the object's edit; an accepted edit that changed state goes to the log. Answers the
// edit's answer (1 accepted, 0 cancelled or refused).
int32_t editObjectWithUndo(cObjectList& list, int32_t index, zWindow* window, cExModule* module, int32_t standAlone,
                           cObjectEditLog& log);
// Zooms the object to the dragged rectangle; a zoom that changed an axis goes to the log.
int32_t zoomObjectWithUndo(cObjectList& list, int32_t index, const zRect& rect, cObjectEditLog& log);
// Restores a state the log kept (undo with the old tape, redo with the new one); an index
// without an object changes nothing.
void restoreObjectState(cObjectList& list, int32_t index, const cTape& state, cExModule* module);
void restoreObjectState(cObjectList& list, int32_t index, const uint8_t* state, uint32_t size, cExModule* module);
