// Group tree: building from the text, moving boxes, finding the caret's box, edits.
#include "equation/cEqGroup.h"

#include <new>
#include <vector>

#include "equation/cEqTemplates.h"
#include "equation/eqModel.h"

namespace {
// Moves g, its later siblings and everything below them, so a caller that wants one group's
// contents moved passes its firstChild and moves the group itself separately.
void shiftAll(cEqGroup* g, int dx, int dy) {
    for (; g; g = g->next) {
        g->left += dx;
        g->right += dx;
        g->top += dy;
        g->bottom += dy;
        g->baseline = int16_t(g->baseline + dy);
        shiftAll(g->firstChild, dx, dy);
    }
}
void deleteSiblings(cEqGroup* g) {
    while (g) {
        cEqGroup* n = g->next;
        delete g;
        g = n;
    }
}
// Keeps stored opener positions in step with the text. A node exactly at pos moves too: with pos
// 10 and delta 3, an opener at 10 goes to 13 and one at 9 stays.
void shiftTree(cEqGroup* g, int pos, int delta) {
    for (; g; g = g->next) {
        if (g->pos >= pos) g->pos = int16_t(g->pos + delta);
        shiftTree(g->firstChild, pos, delta);
    }
}
}  // namespace

void eqTemplateInfo(int id, int& boxCount, const uint8_t*& sizeFlags) {
    const cEqTemplates::entry& e = cEqTemplates::at(id);
    // The rows template's boxes all take the first flag.
    boxCount = e.boxes == -1 ? 1 : e.boxes;
    sizeFlags = e.sizeFlags;
}

// Frees the subtree but leaves the links of parent and siblings alone, so a node inside a tree
// needs unlink first, as in deleteChildrenIn.
cEqGroup::~cEqGroup() { deleteSiblings(firstChild); }

void cEqGroup::shiftX(int dx) {
    left += dx;
    right += dx;
    shiftAll(firstChild, dx, 0);
}

void cEqGroup::shiftY(int dy) {
    top += dy;
    bottom += dy;
    baseline = int16_t(baseline + dy);
    shiftAll(firstChild, 0, dy);
}

// Finds where the chosen anchor point is now and translates the whole subtree by the difference.
// With left 10, right 30, centreTop and x 50, ax is 20 and the group moves 30 to the right.
void cEqGroup::placeAt(int x, int y, anchor a) {
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    int ax = left, ay = top;
    switch (a) {
    case leftTop: break;
    case rightTop: ax = right; break;
    case leftBottom: ay = bottom; break;
    case rightBottom: ax = right; ay = bottom; break;
    case centreTop: ax = cx; break;
    case leftMiddle: ay = cy; break;
    case centreBottom: ax = cx; ay = bottom; break;
    case rightMiddle: ax = right; ay = cy; break;
    case centreMiddle: ax = cx; ay = cy; break;
    }
    translate(x - ax, y - ay);
}

int cEqGroup::level() const {
    int l = 0;
    for (const cEqGroup* g = this; g; g = g->parent) l += g->sizeStep;
    return l;
}

// Counting starts at the group's own opener, which brings depth to 1, so pos must be in step with
// the text. Without a match the text length comes back.
int cEqGroup::closerPos(const cEqModel& m) const {
    int depth = 0;
    for (int p = pos; p < m.length(); ++p) {
        if (m.kinds[size_t(p)] == eqKind::opener) ++depth;
        else if (m.kinds[size_t(p)] == eqKind::closer && --depth == 0) return p;
    }
    return m.length();
}

bool cEqGroup::isTemplateGroup(const cEqModel& m) const {
    const int p = pos + 1;
    if (p >= m.length()) return false;
    const uint8_t k = m.kinds[size_t(p)];
    return k >= eqKind::firstTemplate && k < eqKind::op;
}

cEqGroup* cEqGroup::lastChild() const {
    cEqGroup* c = firstChild;
    while (c && c->next) c = c->next;
    return c;
}

// The parent pointer and the children stay as they are; the caller must delete the node or link it
// in again.
void cEqGroup::unlink() {
    if (prev) prev->next = next;
    else if (parent && parent->firstChild == this) parent->firstChild = next;
    if (next) next->prev = prev;
    prev = next = nullptr;
}

void cEqGroup::deleteChildrenIn(int from, int to) {
    for (cEqGroup* c = firstChild; c;) {
        cEqGroup* n = c->next;
        if (c->pos >= from && c->pos < to) {
            c->unlink();
            delete c;
        }
        c = n;
    }
}

void cEqGroupList::clear() {
    delete root;
    root = current = nullptr;
}

// Reads the text once, making a node at each opener and returning to its parent at the closer.
// False, for a closer without an opener or a failed allocation, leaves a partly built tree, which
// rebuild clears.
bool cEqGroupList::build(const cEqModel& m, int from, int to, int caretPos, int& caret) {
    struct item {
        cEqGroup* group;
        int boxIndex, boxCount;
        const uint8_t* boxFlags;
    };
    static const uint8_t none[1] = {0};
    std::vector<item> stack;
    const uint8_t* boxFlags = none;
    int boxCount = 0, boxIndex = 0;
    cEqGroup* caretGroup = nullptr;
    cEqGroup* prevSibling = nullptr;
    if (to > m.length()) to = m.length();
    caret = from;
    // When parsing starts inside the text, new groups are linked behind the last child of current
    // that lies before from.
    if (from > 0 && current)
        for (cEqGroup* c = current->firstChild; c && c->pos < from; c = c->next) prevSibling = c;
    while (caret < to) {
        const uint8_t ch = m.chars[size_t(caret)];
        if (ch == eqKind::opener && m.kinds[size_t(caret)] == eqKind::opener) {
            // Boxes take the template's flags in order; any beyond the count take the first flag.
            const int step = boxIndex < boxCount ? boxFlags[boxIndex++] : boxFlags[0];
            auto* g = new (std::nothrow) cEqGroup(current, caret, step);
            if (!g) return false;
            stack.push_back({g, boxIndex, boxCount, boxFlags});
            if (caret == 0 || !current) {
                g->parent = nullptr;
                delete root;
                root = g;
            } else if (prevSibling) {
                g->next = prevSibling->next;
                if (g->next) g->next->prev = g;
                prevSibling->next = g;
                g->prev = prevSibling;
            } else {
                g->next = current->firstChild;
                if (g->next) g->next->prev = g;
                current->firstChild = g;
            }
            current = g;
            prevSibling = nullptr;
            boxFlags = none;
            boxCount = boxIndex = 0;
            if (caret < caretPos) caretGroup = g;
            ++caret;
        } else if (ch == eqKind::closer && m.kinds[size_t(caret)] == eqKind::closer) {
            if (stack.empty()) return false;
            const item top = stack.back();
            stack.pop_back();
            prevSibling = top.group;
            // Goes back to the surrounding template's place in its flags, so that its next box
            // gets the next flag and not the first again.
            boxIndex = top.boxIndex;
            boxCount = top.boxCount;
            boxFlags = top.boxFlags;
            current = top.group->parent;
            if (caret < caretPos && current) caretGroup = current;
            ++caret;
        } else {
            const uint8_t k = m.kinds[size_t(caret)];
            ++caret;
            if (k >= eqKind::templateBase && k < eqKind::op) {
                eqTemplateInfo(k - eqKind::templateBase, boxCount, boxFlags);
                boxIndex = 0;
                // Steps over data bytes so that they are not read as openers or templates: a count
                // of -2 moves caret by 2. The count stays negative, so every following box takes
                // the first flag.
                if (boxCount < 0) caret += -boxCount;
            }
        }
    }
    if (caretGroup) current = caretGroup;
    return true;
}

// Text without any opener counts as a failure too, since it yields no root.
bool cEqGroupList::rebuild(const cEqModel& m, int caretPos) {
    clear();
    int caret = 0;
    ok = build(m, 0, m.length(), caretPos, caret) && root ? 1 : 0;
    if (!ok) {
        clear();
        return false;
    }
    findCurrent(m, caretPos);
    return true;
}

// Goes down from the root's child to the innermost box around pos, passing a template and then one
// of its argument boxes per round. With an opener at 5 and its closer at 9, positions 6 to 9 are
// inside.
void cEqGroupList::findCurrent(const cEqModel& m, int pos) {
    current = root;
    if (!root) return;
    cEqGroup* box = nullptr;
    for (cEqGroup* c = root->firstChild; c && c->pos < pos; c = c->next) box = c;
    if (!box) return;
    current = box;
    for (;;) {
        cEqGroup* inner = nullptr;
        for (cEqGroup* t = current->firstChild; t; t = t->next)
            if (t->pos < pos && t->closerPos(m) >= pos) inner = t;
        if (!inner) return;
        // A position on the opener or the template character belongs to the box around it.
        cEqGroup* arg = nullptr;
        for (cEqGroup* a = inner->firstChild; a && a->pos < pos; a = a->next) arg = a;
        if (!arg || arg->closerPos(m) < pos) return;
        current = arg;
    }
}

void cEqGroupList::shiftPositions(int pos, int delta) { shiftTree(root, pos, delta); }

bool cEqGroupList::toParent() {
    if (!current || !current->parent) return false;
    current = current->parent;
    return true;
}

// Links the new group directly behind current without comparing positions, so the caller must have
// the right current. In an empty tree the new group becomes the root.
bool cEqGroupList::addSibling(int pos, int step) {
    if (!current) {
        auto* g = new (std::nothrow) cEqGroup(nullptr, pos, step);
        if (!g) return false;
        delete root;
        root = current = g;
        return true;
    }
    auto* g = new (std::nothrow) cEqGroup(current->parent, pos, step);
    if (!g) return false;
    g->prev = current;
    g->next = current->next;
    if (g->next) g->next->prev = g;
    current->next = g;
    current = g;
    return true;
}

// Children stay ordered by position. One already at pos ends up behind the new group.
bool cEqGroupList::addChild(int pos, int step) {
    if (!current) return addSibling(pos, step);
    auto* g = new (std::nothrow) cEqGroup(current, pos, step);
    if (!g) return false;
    cEqGroup* before = nullptr;
    for (cEqGroup* c = current->firstChild; c && c->pos < pos; c = c->next) before = c;
    if (before) {
        g->prev = before;
        g->next = before->next;
        before->next = g;
    } else {
        g->next = current->firstChild;
        current->firstChild = g;
    }
    if (g->next) g->next->prev = g;
    current = g;
    return true;
}
