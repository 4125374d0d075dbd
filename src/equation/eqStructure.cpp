// The writer's structural commands: templates with their boxes, new rows (nesting a rows
// template in a plain box first), deletion of groups, row joins that dissolve a nested rows
// template, Backspace and deleting the selection. Each changes the text and runs, then parses
// the tree again around the caret; one that cannot finish is undone at once.
#include <algorithm>

#include "equation/cEqTemplates.h"
#include "equation/cEqWriter.h"

namespace {
constexpr int rowsId = 1;
constexpr uint8_t rowsKind = eqKind::templateBase + rowsId;

// The closer matching the opener at pos; the length when there is none.
int matchingCloser(const cEqWriter& w, int pos) {
    int depth = 0;
    for (int p = pos; p < w.length(); ++p) {
        if (w.kinds[size_t(p)] == eqKind::opener) ++depth;
        else if (w.kinds[size_t(p)] == eqKind::closer && --depth == 0) return p;
    }
    return w.length();
}

int childCount(const cEqGroup* g) {
    int n = 0;
    for (const cEqGroup* c = g->firstChild; c; c = c->next) ++n;
    return n;
}

// Positions of the text with attributes copied from the one before, then their bytes.
bool insertPositions(cEqWriter& w, int at, const uint8_t* ch, const uint8_t* kind, int n) {
    return w.insertAttrPositions(at, n) && w.insertText(at, ch, kind, n);
}
}  // namespace

// The text is checked whole after a structural change and the tree parsed again; anything
// that does not hold is taken back.
bool cEqWriter::finishStructure(size_t mark, int caretBefore) {
    if (!eqModelIsValid(*this) || !(haveGroups = groups.rebuild(*this, caret))) return rollBack(mark, caretBefore);
    remeasure = 1;
    clearSelection();
    return true;
}

bool cEqWriter::insertTemplate(int id, uint8_t parameter, int boxCount, int n, const uint8_t* dataBytes) {
    if (!isValid() || !groups.current || id < 1 || id >= cEqTemplates::count || n < 0 || (n > 0 && !dataBytes))
        return false;
    cEqGroup* box = groups.current;
    if (caret <= box->pos || caret > box->closerPos(*this)) return false;
    int own = 0, mainIndex = 0;
    const uint8_t* flags = nullptr;
    cEqTemplates::info(id, own, mainIndex, flags);
    if (boxCount == 0) boxCount = own > 0 ? own : own == -2 && n >= 2 ? dataBytes[0] * dataBytes[1] : own == -1;
    if (boxCount < 0 || (own >= 0 && boxCount != own)) return false;
    const int total = 3 + n + 2 * boxCount;
    if (length() + total > eqLimit::maxPositions) return false;
    std::vector<uint8_t> ch, kind;
    ch.reserve(size_t(total)), kind.reserve(size_t(total));
    auto put = [&](uint8_t c, uint8_t k) { ch.push_back(c), kind.push_back(k); };
    put(eqKind::opener, eqKind::opener);
    put(parameter, uint8_t(eqKind::templateBase + id));
    for (int i = 0; i < n; ++i) put(dataBytes[i], eqKind::data);
    for (int i = 0; i < boxCount; ++i) put(eqKind::opener, eqKind::opener), put(eqKind::closer, eqKind::closer);
    put(eqKind::closer, eqKind::closer);

    const int at = caret;
    const size_t mark = openOps.size();
    if (recording) structureChanged = 1;
    if (!insertAttrPositions(at, total) || !newCharAttrs(at + 1, -1, false, false) ||
        !insertText(at, ch.data(), kind.data(), total))
        return rollBack(mark, at);
    // The caret goes to the start of the main box, or past a template without boxes.
    if (boxCount == 0) caret = at + total;
    else caret = at + 2 + n + 2 * std::min(boxCount > 1 ? mainIndex : 0, boxCount - 1) + 1;
    return finishStructure(mark, at);
}

bool cEqWriter::newRow() {
    if (!isValid() || !groups.current) return false;
    cEqGroup* box = groups.current;
    const cEqGroup* tpl = box->parent;
    const int at = caret;
    const size_t mark = openOps.size();
    if (recording) structureChanged = 1;
    if (!tpl || kinds[size_t(tpl->pos + 1)] != rowsKind) {
        // A plain box becomes the only row of a rows template inside it.
        int align = dialog ? dialog->rowsAlignmentValue() + 1 : 1;
        if (align < 1 || align > 5) align = 1;
        const int start = box->pos + 1, end = box->closerPos(*this);
        const uint8_t closers[2] = {eqKind::closer, eqKind::closer};
        const uint8_t openCh[3] = {eqKind::opener, uint8_t(align), eqKind::opener};
        const uint8_t openKind[3] = {eqKind::opener, rowsKind, eqKind::opener};
        if (!insertPositions(*this, end, closers, closers, 2) || !insertPositions(*this, start, openCh, openKind, 3) ||
            !newCharAttrs(start + 1, -1, false, false))
            return rollBack(mark, at);
        caret += 3;
    }
    // The row ends at the caret and a new one begins.
    const uint8_t split[2] = {eqKind::closer, eqKind::opener};
    if (!insertPositions(*this, caret, split, split, 2)) return rollBack(mark, at);
    caret += 2;
    return finishStructure(mark, at);
}

bool cEqWriter::deleteForward() {
    if (!isValid() || !groups.current || caret <= 0 || caret >= length() - 1) return false;
    const uint8_t k = kinds[size_t(caret)];
    if (k >= eqKind::op) return deleteChars(1);
    const int at = caret;
    const size_t mark = openOps.size();
    if (k == eqKind::opener) {
        // The whole group at the caret.
        if (recording) structureChanged = 1;
        if (!removePositions(at, matchingCloser(*this, at) - at + 1)) return rollBack(mark, at);
        if (kinds[size_t(at - 1)] == eqKind::opener && kinds[size_t(at)] != eqKind::closer) copyAttrsFromNext(at - 1);
        return finishStructure(mark, at);
    }
    // A row's closer followed by the next row: the rows join.
    const cEqGroup* box = groups.current;
    const cEqGroup* tpl = box->parent;
    if (k != eqKind::closer || kinds[size_t(at + 1)] != eqKind::opener || !tpl ||
        kinds[size_t(tpl->pos + 1)] != rowsKind)
        return false;
    if (recording) structureChanged = 1;
    const bool dissolve = childCount(tpl) == 2 && tpl != groups.root;
    const int t = tpl->pos;
    if (!removePositions(at, 2)) return rollBack(mark, at);
    if (dissolve) {
        // The nested rows template leaves its one row's content in its place.
        const int rowCloser = matchingCloser(*this, t + 2);
        if (!removePositions(rowCloser, 2) || !removePositions(t, 3)) return rollBack(mark, at);
        caret -= 3;
    }
    return finishStructure(mark, at);
}

bool cEqWriter::deleteBackward() {
    if (!isValid() || !groups.current || caret <= 0) return false;
    cEqGroup* box = groups.current;
    if (kinds[size_t(caret - 1)] == eqKind::closer) return moveLeft(false);
    if (caret - 1 == box->pos) {
        cEqGroup* prev = box->prev;
        if (!prev || prev->closerPos(*this) != box->pos - 1) return false;
        placeCaret(prev, box->pos - 1);
        return deleteForward();
    }
    --caret;
    if (deleteForward()) return true;
    ++caret;
    return false;
}

bool cEqWriter::deleteSelection() {
    if (!isValid() || !hasSelection()) return false;
    int start = 0, end = 0;
    selectionRange(start, end);
    if (start == 0) {
        // The whole equation: from the first row's content to the end of the last row's.
        cEqGroup* last = groups.root->lastChild();
        start = groups.root->firstChild->pos + 1;
        end = last->closerPos(*this);
    }
    const int at = caret;
    const size_t mark = openOps.size();
    if (recording) structureChanged = 1;
    if (!removePositions(start, end - start)) return rollBack(mark, at);
    caret = start;
    if (kinds[size_t(start - 1)] == eqKind::opener && kinds[size_t(start)] != eqKind::closer)
        copyAttrsFromNext(start - 1);
    return finishStructure(mark, at);
}
