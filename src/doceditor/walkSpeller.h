// The speller as the document's spell walk sees it.
#pragma once
#include <cstdint>

#include "platform/core/zGeometry.h"

// The check of one word (0 accepted, -1 not accepted with a problem kind, 1 a replacement is
// known, -2 an error), the undo marks of its dictionary changes and where its dialog stands.
class cWalkSpeller {
public:
    virtual ~cWalkSpeller() = default;
    virtual int32_t checkWord(const char* word) = 0;
    virtual int32_t problemKind() const = 0;
    virtual const char* replacement() const = 0;
    virtual void markUndoStep() {}
    virtual void undoStep() {}
    // The dialog's rectangle on the screen, which a stopped word is scrolled clear of; 0 (out
    // unchanged) without a dialog.
    virtual int32_t dialogRect(zRect& out) const { return 0; }
};
