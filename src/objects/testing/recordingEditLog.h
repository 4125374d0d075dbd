// A recording double of the document's undo log of object changes: it keeps every change in
// order and undoes and redoes them one at a time, as the document's Undo and Redo will.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "objects/objectEdit.h"
#include "util/cTape.h"

class cRecordingEditLog : public cObjectEditLog {
public:
    struct change {
        int32_t index;
        cTape oldState, newState;
    };
    void recordObjectChange(int32_t index, cTape&& oldState, cTape&& newState) override {
        changes.resize(done);
        changes.push_back({index, std::move(oldState), std::move(newState)});
        done = changes.size();
    }
    bool undo(cObjectList& list, cExModule* module = nullptr) {
        if (done == 0) return false;
        const change& c = changes[--done];
        restoreObjectState(list, c.index, c.oldState, module);
        return true;
    }
    bool redo(cObjectList& list, cExModule* module = nullptr) {
        if (done == changes.size()) return false;
        const change& c = changes[done++];
        restoreObjectState(list, c.index, c.newState, module);
        return true;
    }
    std::vector<change> changes;
    size_t done = 0;
};
