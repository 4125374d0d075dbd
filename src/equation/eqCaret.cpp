// The writer's caret and selection: moves through the boxes of templates and rows by the
// template flags and the laid-out boxes, hit tests, the caret's metrics, and a selection kept
// inside the current box (or over the whole equation).
#include <algorithm>

#include "equation/cEqTemplates.h"
#include "equation/cEqWriter.h"
#include "platform/gdi/zDisplay.h"

namespace {
// Moves the writer's caret through the tree of a typeset formula and keeps a selection with its
// pixel edges. The caret is a tape position together with groups.current, the box around it, and
// placeCaret sets both when a move changes box. Moves left and right follow openers and closers on
// the tape, while vertical moves compare baselines and edges, so the layout must be current. With
// the extending flag a move stays in its box and steps over a template as a whole. anchorSelection
// starts a selection, and extendSelection then takes its moving end to the caret.
constexpr int arrayId = 29, smallArrayId = 30;

// Gives null past the last child but the first child for a negative i, so a caller must rule out
// negative indexes.
cEqGroup* childAt(const cEqGroup* g, int i) {
    cEqGroup* c = g->firstChild;
    while (c && i-- > 0) c = c->next;
    return c;
}

int indexOf(const cEqGroup* g) {
    int i = 0;
    for (const cEqGroup* c = g->prev; c; c = c->prev) ++i;
    return i;
}
}  // namespace

// The opener of a template stands at g->pos and its kind one place on. -1 stands for null and for
// groups that are no template, and must not reach the template table.
int cEqWriter::templateId(const cEqGroup* g) const {
    if (!g || !g->isTemplateGroup(*this)) return -1;
    return kinds[size_t(g->pos + 1)] - eqKind::templateBase;
}

bool cEqWriter::entersLastBox(const cEqGroup* g) const {
    const int id = templateId(g);
    return id >= 0 && cEqTemplates::entersLastBox(id, int8_t(chars[size_t(g->pos + 1)]));
}

bool cEqWriter::movesVertically(const cEqGroup* g) const {
    const int id = templateId(g);
    return id >= 0 && cEqTemplates::movesVertically(id, int8_t(chars[size_t(g->pos + 1)]));
}

// Falls back to the first box for a group that is no template, or when the template has fewer
// boxes than the table's index asks for.
cEqGroup* cEqWriter::mainBox(const cEqGroup* g) const {
    const int id = templateId(g);
    if (id < 0) return g ? g->firstChild : nullptr;
    cEqGroup* box = childAt(g, cEqTemplates::at(id).mainBox);
    return box ? box : g->firstChild;
}

cEqGroup* cEqWriter::groupAtCaret() const {
    if (!groups.current) return nullptr;
    // Children stand in tape order, so the search can end at the first one behind the caret.
    for (cEqGroup* c = groups.current->firstChild; c && c->pos <= caret; c = c->next)
        if (c->pos == caret) return c;
    return nullptr;
}

// Both change together: the moves look for the caret's borders in groups.current, and a position
// outside that box would mislead them.
void cEqWriter::placeCaret(cEqGroup* box, int pos) {
    groups.current = box;
    caret = pos;
}

// The item left of the caret decides: the box's own opener, the closer of a nested template, or an
// ordinary item to step over. False means the caret stayed where it was.
bool cEqWriter::moveLeft(bool extending) {
    if (!isValid() || !groups.current || caret <= 0) return false;
    cEqGroup* box = groups.current;
    const int p = caret - 1;
    if (p == box->pos) {
        // At the start of the box: to the previous box of a template that enters its last
        // box when that lies to the left, else out of the template.
        cEqGroup* tpl = box->parent;
        // A selection may not leave its box, and a top-level row has no template around it to step
        // out of.
        if (extending || !tpl || !tpl->parent) return false;
        if (entersLastBox(tpl) && box->prev && box->prev->right <= box->left) {
            placeCaret(box->prev, box->prev->closerPos(*this));
            return true;
        }
        placeCaret(tpl->parent, tpl->pos);
        return true;
    }
    if (kinds[size_t(p)] == eqKind::closer) {
        cEqGroup* g = nullptr;
        // The last child that starts before the caret is the template whose closer was met.
        for (cEqGroup* c = box->firstChild; c && c->pos < caret; c = c->next) g = c;
        if (!g) return false;
        if (extending) {
            caret = g->pos;
            return true;
        }
        cEqGroup* target = nullptr;
        if (entersLastBox(g)) {
            target = g->lastChild();
        } else if ((target = mainBox(g))) {
            // The caret comes from the right, so it goes on from the main box to the last box that
            // shares its baseline.
            for (cEqGroup* c = target->next; c; c = c->next)
                if (c->baseline == target->baseline) target = c;
        }
        if (!target) caret = g->pos;
        else placeCaret(target, target->closerPos(*this));
        return true;
    }
    caret = p;
    return true;
}

bool cEqWriter::moveRight(bool extending) {
    if (!isValid() || !groups.current || caret >= length()) return false;
    cEqGroup* box = groups.current;
    const uint8_t k = kinds[size_t(caret)];
    if (k == eqKind::opener) {
        cEqGroup* g = groupAtCaret();
        if (!g) return false;
        // Extending leaves the target null, so the caret jumps behind the template's closer.
        // Otherwise it enters from the left, at the first box or the main box.
        cEqGroup* target = extending ? nullptr : entersLastBox(g) ? g->firstChild : mainBox(g);
        if (!target) caret = g->closerPos(*this) + 1;
        else placeCaret(target, target->pos + 1);
        return true;
    }
    if (k == eqKind::closer) {
        cEqGroup* tpl = box->parent;
        if (extending || !tpl) return false;
        cEqGroup* next = box->next;
        // A template entered at its last box may go on to a box further right; for others the next
        // box must share the baseline. Failing both, the caret leaves behind the template's
        // closer.
        if (next && ((entersLastBox(tpl) && next->left >= box->right) || next->baseline == box->baseline)) {
            placeCaret(next, next->pos + 1);
            return true;
        }
        if (!tpl->parent) return false;
        placeCaret(tpl->parent, tpl->closerPos(*this) + 1);
        return true;
    }
    ++caret;
    return true;
}

// Tries the innermost template first and climbs outwards, from box to template to the box around
// it, until one has a box in that direction. The caret lands at that box's start.
bool cEqWriter::moveVertically(bool up) {
    if (!isValid() || !groups.current) return false;
    for (cEqGroup* box = groups.current; box && box->parent; box = box->parent->parent) {
        cEqGroup* tpl = box->parent;
        const int id = templateId(tpl);
        cEqGroup* target = nullptr;
        if (id == arrayId || id == smallArrayId) {
            // Cells in row order: a whole row back or forward.
            const int columns = chars[size_t(tpl->pos + 3)];
            // With 3 columns, cell 4 leads to cell 1 or 7. A negative index, above the top row,
            // must be refused because childAt would answer cell 0; below the last row childAt
            // gives null and the climb goes on.
            const int i = indexOf(box) + (up ? -columns : columns);
            if (i >= 0) target = childAt(tpl, i);
        } else if (movesVertically(tpl)) {
            if (up) {
                for (cEqGroup* g = box->prev; g && !target; g = g->prev)
                    if (g->baseline < box->baseline) target = g;
                // If the box found lies wholly to the right of the current one, earlier boxes on
                // the same baseline are taken to come closer to it.
                while (target && target->left >= box->right && target->prev && target->prev->baseline == target->baseline)
                    target = target->prev;
            } else {
                for (cEqGroup* g = box->next; g && !target; g = g->next)
                    if (g->baseline > box->baseline) target = g;
                while (target && target->right <= box->left && target->next && target->next->baseline == target->baseline)
                    target = target->next;
            }
        }
        if (target) {
            placeCaret(target, target->pos + 1);
            return true;
        }
    }
    return false;
}

// With inBox the caret goes to the start of its own box; otherwise the loop climbs to the
// top-level row, whose parent is the root. Answers false if the caret was already there.
bool cEqWriter::moveHome(bool inBox) {
    if (!isValid() || !groups.current) return false;
    cEqGroup* box = groups.current;
    if (!inBox)
        while (box->parent && box->parent->parent) box = box->parent;
    if (box == groups.current && caret == box->pos + 1) return false;
    placeCaret(box, box->pos + 1);
    return true;
}

bool cEqWriter::moveEnd(bool inBox) {
    if (!isValid() || !groups.current) return false;
    cEqGroup* box = groups.current;
    if (!inBox)
        while (box->parent && box->parent->parent) box = box->parent;
    const int end = box->closerPos(*this);
    if (box == groups.current && caret == end) return false;
    placeCaret(box, end);
    return true;
}

bool cEqWriter::moveFirst(bool extending) {
    // An extended selection must stay in its box, so it goes to the start of that box and not of
    // the first row.
    if (extending) return moveHome(true);
    if (!isValid() || !groups.root->firstChild) return false;
    cEqGroup* row = groups.root->firstChild;
    if (groups.current == row && caret == row->pos + 1) return false;
    placeCaret(row, row->pos + 1);
    return true;
}

bool cEqWriter::moveLast(bool extending) {
    if (extending) return moveEnd(true);
    if (!isValid() || !groups.root->firstChild) return false;
    cEqGroup* row = groups.root->lastChild();
    const int end = row->closerPos(*this);
    if (groups.current == row && caret == end) return false;
    placeCaret(row, end);
    return true;
}

// The hit test can change the caret and the current box through this writer, so both are compared;
// a hit on the present place answers false.
bool cEqWriter::hitTest(int x, int y) {
    if (!isValid() || !measureDisplay) return false;
    const int before = caret;
    const cEqGroup* box = groups.current;
    measureDisplay->lock();
    forgetFont();
    groups.hitTest(*this, x, y);
    measureDisplay->unlock();
    return caret != before || groups.current != box;
}

bool cEqWriter::hitTestInBox(int x, int y) {
    if (!isValid() || !measureDisplay || !groups.current) return false;
    const int before = caret;
    measureDisplay->lock();
    forgetFont();
    groups.current->caretFromX(*this, x, y);
    measureDisplay->unlock();
    return caret != before;
}

// The results stay 0 when nothing can be measured. The caret is put back at the end, so asking for
// its place does not move it.
void cEqWriter::caretRect(int& x, int& top, int& height, int& baseline) {
    x = top = height = baseline = 0;
    if (!isValid() || !measureDisplay) return;
    const int kept = caret;
    measureDisplay->lock();
    forgetFont();
    groups.caretMetrics(*this, kept, x, top, height, baseline);
    measureDisplay->unlock();
    caret = kept;
}

// ---- Selection.

void cEqWriter::selectionRange(int& start, int& end) const {
    // selStart is the anchor and selEnd the moving end, so selEnd is the smaller one after
    // extending to the left.
    start = std::min(selStart, selEnd);
    end = std::max(selStart, selEnd);
}

cEqRect cEqWriter::selectionRect() const {
    cEqRect r;
    if (!hasSelection() || !groups.current) return r;
    // Positions inside a box begin at its pos + 1, so a start of 0 marks the whole equation, as
    // selectAll sets it.
    const cEqGroup* box = selStart == 0 ? groups.root : groups.current;
    r.left = std::min(selStartX, selEndX);
    r.right = std::max(selStartX, selEndX);
    r.top = box->top;
    r.bottom = box->bottom;
    return r;
}

// Derives the pixel edges again from the stored positions, which is needed once a new layout has
// moved the boxes. The display is locked just if there is one.
void cEqWriter::updateSelectionX() {
    if (!hasSelection() || !isValid() || !groups.current) return;
    if (selStart == 0) {
        selStartX = groups.root->left;
        selEndX = groups.root->right;
        return;
    }
    const int kept = caret;
    if (measureDisplay) measureDisplay->lock();
    forgetFont();
    selStartX = groups.current->xOfPosition(*this, selStart, false);
    selEndX = groups.current->xOfPosition(*this, selEnd, false);
    if (measureDisplay) measureDisplay->unlock();
    caret = kept;
}

// Starts an empty selection. caretX must already belong to the present caret, as it becomes both
// edges.
void cEqWriter::anchorSelection() {
    selStart = selEnd = caret;
    selStartX = selEndX = caretX;
}

// Answers the strip the moving edge has crossed, not the whole selection: an edge going from 40 to
// 55 gives 40 to 55, wherever the anchor is.
cEqRect cEqWriter::extendSelection() {
    const int oldX = selEndX;
    selEnd = caret;
    selEndX = caretX;
    cEqRect r;
    if (groups.current) r.top = groups.current->top, r.bottom = groups.current->bottom;
    r.left = std::min(oldX, selEndX);
    r.right = std::max(oldX, selEndX);
    if (dialog) dialog->updateSelectionButtons();
    return r;
}

bool cEqWriter::selectBox() {
    if (!isValid() || !groups.current) return false;
    const cEqGroup* box = groups.current;
    const int end = box->closerPos(*this);
    // In an empty box the closer directly follows the opener, say 5 after 4. Nothing is selected
    // then and an earlier selection stays.
    if (end == box->pos + 1) return false;
    selStart = box->pos + 1, selEnd = end;
    selStartX = box->left, selEndX = box->right;
    if (dialog) dialog->updateSelectionButtons();
    return true;
}

void cEqWriter::selectAll() {
    if (!isValid()) return;
    // Runs over the whole tape, with the openers and closers of the rows, unlike selectBox, which
    // leaves out the box's own pair.
    selStart = 0, selEnd = length();
    selStartX = groups.root->left, selEndX = groups.root->right;
    if (dialog) dialog->updateSelectionButtons();
}
