// Each editor's ring of caret and scroll positions before and after its last undoable
// steps, kept in step with the text stream's undo groups: undo first brings the caret back
// to where the change happened and only then changes the text. The saved and compiled
// marks tell whether the text differs from its last saved or compiled state.
#pragma once
#include <cstdint>

struct cUndoStep {
    int32_t leftColumn;   // scroll position; a negative top row means none is kept
    int32_t topRow;
    int32_t lineBefore;
    int32_t lineAfter;
    int32_t columnBefore;
    int32_t columnAfter;
};

class cUndoRing {
public:
    static constexpr int32_t defaultWrapIndex = 25;

    cUndoRing() = default;
    ~cUndoRing();
    cUndoRing(const cUndoRing&) = delete;
    cUndoRing& operator=(const cUndoRing&) = delete;

    int32_t typingStepOpen = 0;
    int32_t closed = 1;
    // Indexes run from 0 to wrapIndex and wrap; editors set it from their undo-levels option
    // (through setWrapIndex, which resets the ring).
    int32_t wrapIndex = defaultWrapIndex;
    int32_t current = 0;
    int32_t newest = 0;
    int32_t oldest = 0;
    int32_t savedMark = 0;     // -1: the saved state can no longer be reached
    int32_t compiledMark = 0;  // -1: no valid compiled code

    void init(int32_t growth);
    void reset();
    void setWrapIndex(int32_t index);
    // A new depth that keeps the history and the marks: the steps are laid out again from
    // index 1; the oldest done steps that no longer fit are dropped (their count is returned,
    // for the owner to drop as many groups of its log), then the newest undone ones.
    int32_t setDepth(int32_t index);
    // Forgets every step but keeps the present state's marks: after the text stream lost its
    // undo history, nothing can be undone and a modified text stays modified.
    void forgetHistory();

    int push(int32_t lineBefore, int32_t columnBefore, int32_t lineAfter, int32_t columnAfter,
             int32_t topRow, int32_t leftColumn);
    int amend(int32_t lineBefore, int32_t columnBefore, int32_t lineAfter, int32_t columnAfter,
              int32_t topRow, int32_t leftColumn);
    void endStep(bool dropEmpty);
    void stepBack();
    int breaksStep(int32_t line, int32_t column) const;
    int undo(int32_t& line, int32_t& column, int32_t& topRow, int32_t& leftColumn);
    int redo(int32_t& line, int32_t& column, int32_t& topRow, int32_t& leftColumn);
    void setAfterPosition(int32_t line, int32_t column);
    void setNextBeforePosition(int32_t line, int32_t column);

    bool isModified() const { return savedMark != current; }
    bool needsCompiling() const { return compiledMark != current; }
    const cUndoStep* step(int32_t index) const;

private:
    int32_t next(int32_t i) const { return i >= wrapIndex ? 0 : i + 1; }
    int32_t prev(int32_t i) const { return i <= 0 ? wrapIndex : i - 1; }
    bool ensureStep(int32_t index);

    cUndoStep* steps_ = nullptr;
    int32_t stepCapacity_ = 0;
    int32_t growth_ = 10;
};
