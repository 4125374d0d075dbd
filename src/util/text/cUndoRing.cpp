/*
 * Keeps caret and scroll steps in a circular array whose slot at oldest is only the base state, so
 * the live steps lie after oldest up to newest. The slot at current is the last step done: push
 * and amend write there, while undo and redo walk it back and forth. A push makes itself the
 * newest step, which gives up the undone ones. The marks are slot indexes compared with current,
 * or -1 once their state is out of reach. Storage grows only when a slot is first needed.
 */
#include "util/text/cUndoRing.h"

#include <algorithm>
#include <vector>

#include "platform/heap.h"

cUndoRing::~cUndoRing() { globalFree(steps_); }

void cUndoRing::init(int32_t growth) {
    // A growth below 1 would keep the loop in ensureStep from ending.
    growth_ = growth > 0 ? growth : 1;
    wrapIndex = defaultWrapIndex;
    reset();
}

void cUndoRing::reset() {
    current = newest = oldest = 0;
    savedMark = compiledMark = 0;
    typingStepOpen = 0;
    closed = 1;
}

void cUndoRing::setWrapIndex(int32_t index) {
    wrapIndex = index > 0 ? index : 1;
    reset();
}

// For example, with wrapIndex 5, oldest 4, current 1 and newest 2 there are 3 done steps of 4 in
// total. A new depth of 2 drops the two oldest, copies slots 1 and 2 to 1 and 2, sets current to 1
// and returns 2.
int32_t cUndoRing::setDepth(int32_t index) {
    index = index > 0 ? index : 1;
    if (index == wrapIndex) return 0;
    const int32_t slots = wrapIndex + 1;
    auto distance = [&](int32_t from, int32_t to) { return (to - from + slots) % slots; };
    const int32_t done = distance(oldest, current), total = distance(oldest, newest);
    const int32_t drop = std::max(0, total - index);
    const int32_t dropDone = std::min(drop, done);
    const int32_t kept = total - drop;
    std::vector<cUndoStep> steps;
    for (int32_t k = 1; k <= kept; ++k) steps.push_back(steps_[(oldest + dropDone + k) % slots]);
    // A mark outside the chain (or dropped with its steps) can no longer be reached.
    auto place = [&](int32_t mark) {
        if (mark < 0 || mark >= slots) return -1;
        const int32_t at = distance(oldest, mark);
        // A mark exactly at the last dropped step maps to 0, the new base state, which undo can
        // still reach.
        return at > total || at < dropDone || at - dropDone > kept ? -1 : at - dropDone;
    };
    const int32_t saved = place(savedMark), compiled = place(compiledMark);
    wrapIndex = index;
    // Without storage the ring is emptied and both marks are lost; returning done reports every
    // done step as dropped.
    if (!ensureStep(kept)) {
        reset();
        savedMark = compiledMark = -1;
        return done;
    }
    for (int32_t k = 1; k <= kept; ++k) steps_[k] = steps[size_t(k - 1)];
    oldest = 0;
    current = done - dropDone;
    newest = kept;
    savedMark = saved;
    compiledMark = compiled;
    return dropDone;
}

void cUndoRing::forgetHistory() {
    oldest = newest = current;
    typingStepOpen = 0;
    closed = 1;
    // A mark on another slot must go, since later pushes will reuse that slot for a different
    // state.
    if (savedMark != current) savedMark = -1;
    if (compiledMark != current) compiledMark = -1;
}

bool cUndoRing::ensureStep(int32_t index) {
    if (index < stepCapacity_) return true;
    int32_t capacity = stepCapacity_;
    while (capacity <= index) capacity += growth_;
    void* grown = globalReAlloc(steps_, sizeof(cUndoStep) * size_t(capacity));
    if (!grown) return false;
    steps_ = static_cast<cUndoStep*>(grown);
    stepCapacity_ = capacity;
    return true;
}

// Checks only that the slot is allocated, not that it holds a live step.
const cUndoStep* cUndoRing::step(int32_t index) const {
    return index >= 0 && index < stepCapacity_ ? &steps_[index] : nullptr;
}

// Returns 1 when the oldest step was given up. With wrapIndex 2 and steps in slots 1 and 2, a
// third push wraps to slot 0, which is oldest, so oldest moves to 1 and the step in that slot is
// lost.
int cUndoRing::push(int32_t lineBefore, int32_t columnBefore, int32_t lineAfter, int32_t columnAfter,
                    int32_t topRow, int32_t leftColumn) {
    closed = 0;
    current = next(current);
    if (current == compiledMark) compiledMark = -1;
    if (current == savedMark) savedMark = -1;
    int result = 0;
    if (current == oldest) {
        oldest = next(oldest);
        result = 1;
    }
    newest = current;
    if (!ensureStep(current)) {
        // No room for the entry: the step stays but nothing before it can be undone.
        oldest = current;
        return 1;
    }
    steps_[current] = cUndoStep{leftColumn, topRow, lineBefore, lineAfter, columnBefore, columnAfter};
    return result;
}

// Extends the open typing step by moving only its after position and scroll, so one undo returns
// to where typing began.
int cUndoRing::amend(int32_t lineBefore, int32_t columnBefore, int32_t lineAfter, int32_t columnAfter,
                     int32_t topRow, int32_t leftColumn) {
    if (!typingStepOpen || current == oldest) {
        typingStepOpen = 1;
        return push(lineBefore, columnBefore, lineAfter, columnAfter, topRow, leftColumn);
    }
    cUndoStep& s = steps_[current];
    s.lineAfter = lineAfter;
    s.columnAfter = columnAfter;
    s.topRow = topRow;
    s.leftColumn = leftColumn;
    return 0;
}

void cUndoRing::endStep(bool dropEmpty) {
    // Keeps a repeated call with dropEmpty from stepping back over a step that is already
    // finished.
    if (closed) return;
    typingStepOpen = 0;
    closed = 1;
    if (dropEmpty) stepBack();
}

void cUndoRing::stepBack() {
    if (current != oldest) current = prev(current);
}

int cUndoRing::breaksStep(int32_t line, int32_t column) const {
    if (closed) return 0;
    if (!typingStepOpen || current == oldest) return 1;
    const cUndoStep& s = steps_[current];
    // Typing may go on in the step only where it left off and on the line where it began.
    return line == s.lineAfter && column == s.columnAfter && line == s.lineBefore ? 0 : 1;
}

// Takes the caret in and out. With a step from (3,4) to (3,7) and the caret at (9,0), the first
// call moves it to (3,7) and returns 0; the second gives (3,4) and returns 1, the sign to change
// the text. A negative topRow skips the first stage.
int cUndoRing::undo(int32_t& line, int32_t& column, int32_t& topRow, int32_t& leftColumn) {
    if (current == oldest) return 0;
    const cUndoStep& s = steps_[current];
    topRow = s.topRow;
    leftColumn = s.leftColumn;
    if (s.topRow >= 0 && (line != s.lineAfter || column != s.columnAfter)) {
        line = s.lineAfter;
        column = s.columnAfter;
        return 0;
    }
    current = prev(current);
    line = s.lineBefore;
    column = s.columnBefore;
    return 1;
}

int cUndoRing::redo(int32_t& line, int32_t& column, int32_t& topRow, int32_t& leftColumn) {
    if (current == newest) return 0;
    // The step to redo lies one past current, and the caret is first brought to its before
    // position.
    int32_t n = next(current);
    const cUndoStep& s = steps_[n];
    topRow = s.topRow;
    leftColumn = s.leftColumn;
    if (s.topRow >= 0 && (line != s.lineBefore || column != s.columnBefore)) {
        line = s.lineBefore;
        column = s.columnBefore;
        return 0;
    }
    current = n;
    line = s.lineAfter;
    column = s.columnAfter;
    return 1;
}

void cUndoRing::setAfterPosition(int32_t line, int32_t column) {
    if (current == oldest) return;
    steps_[current].lineAfter = line;
    steps_[current].columnAfter = column;
}

void cUndoRing::setNextBeforePosition(int32_t line, int32_t column) {
    if (current == newest) return;
    cUndoStep& s = steps_[next(current)];
    s.lineBefore = line;
    s.columnBefore = column;
}
