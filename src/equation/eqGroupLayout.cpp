// Group rows: laying out, drawing, the x of a position, the caret from a point and the hit
// test, all walking a group's content item by item with the same spacing and run rules.
#include <algorithm>

#include "equation/cEqGroup.h"
#include "equation/cEqWriter.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zDisplay.h"

namespace {
// Walks over a group's content turn equation positions into pixels and pixels back into positions.
// Layout comes first: it measures items around the group's own origin, recurses into child groups
// and shifts them into place, after which the list positions the root and applies the nudges.
// Drawing, position lookup and hit testing read the boxes this leaves behind, so they need a
// finished layout. The four main walks share one struct that supplies the space between neighbours
// and gathers plain characters into runs, and they use the writer's caret as their reading cursor.
enum : int { flagText = 1, flagOp = 2, flagGroup = 4 };

bool isText(uint8_t k) { return k >= eqKind::other && k <= eqKind::symbol; }
bool isTemplate(uint8_t k) { return k >= eqKind::templateBase && k < eqKind::op; }
bool isUpperOrDF(uint8_t c) { return (c >= 'A' && c <= 'Z') || c == 'd' || c == 'f'; }

// Equal top and bottom mark a box that holds nothing yet. The first item replaces it outright;
// merging would keep the initial zeros, so an item spanning 5 to 12 would leave the left edge at
// 0.
void unite(cEqGroup& g, const cEqRect& b) {
    if (g.top == g.bottom) {
        g.left = b.left, g.top = b.top, g.right = b.right, g.bottom = b.bottom;
        return;
    }
    g.left = std::min(g.left, b.left);
    g.top = std::min(g.top, b.top);
    g.right = std::max(g.right, b.right);
    g.bottom = std::max(g.bottom, b.bottom);
}

cEqRect boxOf(const cEqGroup& g) { return {g.left, g.top, g.right, g.bottom}; }

// The state one walk over a group's content keeps: spacing flags, the next child group and
// the pending run of plain characters.
struct walk {
    cEqWriter& w;
    cEqGroup& g;
    // S is the space around operators and T the one beside child groups, both in pixels at this
    // group's level.
    int level, S, T;
    int prev = 0;  // flags of the previous item
    // Each opener met takes the next child from the list. Passing an opener without advancing this
    // would pair the later openers with the wrong groups.
    cEqGroup* nextChild;
    bool runPending = false;
    // Stands for the whole run: later characters are compared with it, and the run is measured and
    // drawn with it.
    cEqCharRecord first;
    cEqWord word;
    cEqCharRecord last;  // the last character record read
    bool first_ = true;  // no item seen yet

    walk(cEqWriter& w, cEqGroup& g)
        : w(w), g(g), level(g.level()), S(w.opSpacePixels(level)), T(w.toPixels(level, w.spacing.smallSpace)),
          nextChild(g.firstChild) {}

    uint8_t kindHere() const { return w.kinds[size_t(w.caret)]; }
    bool atCloser() const { return w.caret >= w.length() || kindHere() == eqKind::closer; }
    // With automatic spacing off no flag is kept, and since the automatic spaces depend on prev,
    // the items then close up.
    void setFlag(int f) { prev = w.autoSpacing ? f : 0; }
    // Space before a text character.
    int textSpace() const { return (prev & flagOp) ? S : (prev & flagGroup) ? T : 0; }
    // Space before a group.
    int groupSpace() const { return (prev & (flagText | flagGroup)) ? T : (prev & flagOp) ? S : 0; }
    // A plain character joins the run: true when the run pending before it had to end first.
    bool runBreaks(const cEqCharRecord& r) const { return runPending && !w.continuesRun(r, first); }
    // Only a start and a length are kept, so a run must be contiguous: whatever is read in between
    // has to end the pending run first.
    void append(const cEqCharRecord& r) {
        if (!runPending) {
            runPending = true;
            first = r;
            word = {r.pos, 0};
        }
        ++word.length;
    }
    // Codes below 32 and characters with hats stay out of runs and are handled one at a time.
    bool plain(const cEqCharRecord& r) const { return isText(r.kind) && r.ch >= 32 && r.hatCount() == 0; }
    // Reading the next character record, with the group it stands in.
    void read(cEqCharRecord& r) {
        w.readCharRecord(r);
        r.group = &g;
        last = r;
    }
    // An operator counts as one for the next item unless it follows one or is a leading minus.
    int opFlag(const cEqCharRecord& r) const {
        // In a=-b the minus follows an operator: it gets S in front but sets no flag, so b stands
        // right against it. In a-b the minus sets the flag and b gets S as well.
        if (prev & flagOp) return 0;
        if (r.ch == '-' && first_) return 0;
        return flagOp;
    }
    // Measures a tab, space, operator or single character at x, x growing by the space before
    // it first; false for anything else. The flag is the one the item sets.
    bool measureSingle(cEqCharRecord& r, int& x, cEqRect& b, int& flag, bool wordStyle) {
        // Tabs and spaces leave the flag at 0, so the item after them gets no automatic space on
        // top.
        flag = 0;
        if (r.kind == eqKind::tab) {
            w.measureTab(level, g.left, x, r, b);
        } else if (r.kind == eqKind::space) {
            w.measureSpace(level, x, r, b);
        } else if (r.kind == eqKind::op) {
            // Text, a group or another operator before this one earns it S; at the start of the
            // group prev is 0 and it stands flush.
            if (prev) x += S;
            w.measureSymbol(level, x, r, b);
            flag = opFlag(r);
        } else if (isText(r.kind)) {
            x += textSpace();
            // Layout passes true here; position lookup and hit testing pass false and measure with
            // the style already stored.
            if (wordStyle) w.updateWordStyle(r, cEqWord{r.pos, 1});
            w.measureChar(level, x, r, b);
            flag = flagText;
        } else {
            return false;  // data bytes stand only inside templates
        }
        return true;
    }
};

void addItem(cEqGroup& g, const cEqRect& b, int& x) {
    unite(g, b);
    // x follows the right edge of the united box, not that of the item, so an item ending further
    // left does not pull the next one back.
    x = g.right;
}

void flushLayout(walk& k, int& x) {
    if (!k.runPending) return;
    // The word's style is settled before measuring, because measureRun works from the first record
    // that carries it.
    k.w.updateWordStyle(k.first, k.word);
    cEqRect b;
    k.w.measureRun(k.level, x, k.word, k.first, b);
    addItem(k.g, b, x);
    k.runPending = false;
    k.g.italicEnd = int8_t(k.w.lastItalic);
}

bool endsItalic(const cEqWriter& w, const cEqCharRecord& r, uint8_t lastChar) {
    // Letters count only when the last one is a capital, d or f; the other text kinds count
    // whatever their character.
    return (r.style & 2) && isText(r.kind) && (r.kind != eqKind::letter || isUpperOrDF(lastChar));
}
}  // namespace

void cEqGroup::skip(cEqWriter& w) const { w.caret = closerPos(w); }

void cEqGroup::layout(cEqWriter& w) {
    // Starting from an empty box at 0 makes layout repeatable: nothing of an earlier pass or
    // placement enters the new measurements.
    left = top = right = bottom = 0;
    baseline = 0;
    lastTop = lastBottom = 0;
    italicEnd = 0;
    w.caret = pos + 1;
    walk k(w, *this);
    int x = 0;
    bool endRun = false;
    cEqCharRecord endFirst;
    cEqWord endWord;
    while (!k.atCloser()) {
        const uint8_t kind = k.kindHere();
        if (kind == eqKind::opener) {
            flushLayout(k, x);
            cEqGroup* c = k.nextChild;
            if (!c) {
                skip(w);
                break;
            }
            k.nextChild = c->next;
            // The child's own layout leaves the caret past its closer, so this walk resumes with
            // the item behind it. The child was measured around 0, hence the shift by x once the
            // space before it is included.
            c->layout(w);
            x += k.groupSpace();
            c->shiftX(x);
            addItem(*this, boxOf(*c), x);
            lastTop = int16_t(c->top), lastBottom = int16_t(c->bottom);
            k.setFlag(flagGroup);
            w.lastItalic = 0;
            // k.last still names the record read before the child. With italicEnd at 0, the
            // closing correction cannot be applied on the strength of that older record.
            italicEnd = 0;
            k.first_ = false;
            continue;
        }
        lastTop = lastBottom = 0;
        w.lastItalic = 0;
        cEqCharRecord r;
        k.read(r);
        if (isTemplate(r.kind)) {
            flushLayout(k, x);
            cEqRect b;
            w.measureTemplate(this, k.level, x, r, b);
            addItem(*this, b, x);
            // The data bytes and boxes of a template belong to measureTemplate. Moving the caret
            // to the closer ends this walk, which would otherwise read them as ordinary items.
            skip(w);
            w.lastItalic = 0;
            italicEnd = 0;
            k.prev = 0;
            k.first_ = false;
            continue;
        }
        if (isText(r.kind) && k.plain(r)) {
            // The old run is flushed before the new character is appended, since append takes a
            // new first record only when no run is pending.
            if (k.runBreaks(r)) flushLayout(k, x);
            // A run continues where it stands; x moves only when it is flushed.
            x += k.textSpace();
            k.append(r);
            italicEnd = int8_t(w.lastItalic);
            k.setFlag(flagText);
            k.first_ = false;
            continue;
        }
        flushLayout(k, x);
        cEqRect b;
        int flag = 0;
        if (!k.measureSingle(r, x, b, flag, true)) continue;
        if (flag == flagText) italicEnd = int8_t(w.lastItalic);
        addItem(*this, b, x);
        k.setFlag(flag);
        k.first_ = false;
    }
    if (w.caret < w.length()) ++w.caret;
    // A run that reaches the closer has met nothing to end it; without this flush its characters
    // would be missing from the box.
    if (k.runPending) {
        endRun = true;
        flushLayout(k, x);
        endFirst = k.first;  // with the style the word now has
        endWord = k.word;
    }
    // Italic correction at the end of the group.
    if (endRun) {
        // The word's last character is at start + length - 1: a word of 3 starting at 7 ends at 9.
        if (endsItalic(w, endFirst, w.chars[size_t(endWord.start + endWord.length - 1)]))
            right += w.toPixels(sizeStep, w.spacing.italicCorrection);
    } else if (italicEnd && endsItalic(w, k.last, k.last.ch)) {
        right += w.toPixels(sizeStep, w.spacing.italicCorrection);
    }
    // The smallest extent: the standard font's cell at the group's size.
    w.selectFont(k.level, 0, w.sizeRun.valueAt(pos), 255);
    const zTextMetrics& tm = w.metrics();
    // An empty group gets a cell of its own so that it can be seen and hit. With height 15, ascent
    // 12, descent 3 and internal leading 2 it is 5 wide and runs from -10 to 3.
    if (top == bottom) {
        right = tm.height / 3;
        const int at = top;
        top = at + tm.internalLeading - tm.ascent;
        bottom = at + tm.descent;
    } else {
        top = std::min(top, tm.internalLeading - tm.ascent);
        bottom = std::max(bottom, tm.descent);
    }
}

void cEqGroup::draw(cEqWriter& w) {
    w.caret = pos + 1;
    // An empty group shows as a grey block, but only on screen and not while it is the current
    // group. A box 16 wide and 20 high is inset by 2 and 5 on each side, leaving a block of 12 by
    // 10.
    if (w.caret < w.length() && w.kinds[size_t(w.caret)] == eqKind::closer) {
        if (w.onScreen() && w.groups.current != this) {
            const int dx = (right - left) / 8, dy = (bottom - top) / 4;
            w.drawDisplay->fillRect({left + dx, top + dy, right - dx, bottom - dy}, *zBrush::stockLightGrey());
        }
        ++w.caret;
        return;
    }
    walk k(w, *this);
    int x = left;
    auto flush = [&] {
        if (!k.runPending) return;
        w.drawRun(k.level, baseline, x, k.word, k.first);
        k.runPending = false;
        italicEnd = int8_t(w.lastItalic);
    };
    while (!k.atCloser()) {
        const uint8_t kind = k.kindHere();
        if (kind == eqKind::opener) {
            flush();
            cEqGroup* c = k.nextChild;
            if (!c) {
                skip(w);
                break;
            }
            k.nextChild = c->next;
            c->draw(w);
            w.caret = c->closerPos(w) + 1;
            // Layout has already fixed the child's place, so x jumps to its right edge instead of
            // adding space and width again.
            x = c->right;
            k.setFlag(flagGroup);
            w.lastItalic = 0;
            italicEnd = 0;
            k.first_ = false;
            continue;
        }
        w.lastItalic = 0;
        cEqCharRecord r;
        k.read(r);
        if (isTemplate(r.kind)) {
            flush();
            w.drawTemplate(this, k.level, baseline, r);
            skip(w);
            italicEnd = 0;
            k.prev = 0;
            k.first_ = false;
            continue;
        }
        if (isText(r.kind) && k.plain(r)) {
            if (k.runBreaks(r)) flush();
            // The spaces and run breaks here must match those in layout, or the characters drift
            // away from the boxes measured for them.
            x += k.textSpace();
            k.append(r);
            k.setFlag(flagText);
            k.first_ = false;
            continue;
        }
        flush();
        int flag = 0;
        if (r.kind == eqKind::tab) {
            w.drawTab(baseline, left, x);
        } else if (r.kind == eqKind::space) {
            w.drawSpace(k.level, baseline, x, r);
        } else if (r.kind == eqKind::op) {
            if (k.prev) x += k.S;
            w.drawSymbol(k.level, baseline, x, r);
            flag = k.opFlag(r);
        } else if (isText(r.kind)) {
            x += k.textSpace();
            w.drawChar(k.level, baseline, x, r);
            flag = flagText;
            italicEnd = int8_t(w.lastItalic);
        } else {
            continue;
        }
        k.setFlag(flag);
        k.first_ = false;
    }
    if (w.caret < w.length()) ++w.caret;
    flush();
}

int cEqGroup::xOfPosition(cEqWriter& w, int target, bool forAlignment) {
    w.caret = pos + 1;
    walk k(w, *this);
    int x = left;
    int runX = x;
    int lastFlag = 0;
    // A target inside a child is passed over along with that child, which gives the child's right
    // edge.
    while (!k.atCloser() && w.caret < target) {
        const uint8_t kind = k.kindHere();
        if (kind == eqKind::opener) {
            cEqGroup* c = k.nextChild;
            if (!c) break;
            k.nextChild = c->next;
            x = c->right;
            w.caret = c->closerPos(w) + 1;
            k.runPending = false;
            k.setFlag(flagGroup);
            k.first_ = false;
            continue;
        }
        cEqCharRecord r;
        k.read(r);
        cEqRect b;
        int flag = 0;
        if (isTemplate(r.kind)) {
            skip(w);
            k.prev = 0;
            continue;
        }
        if (isText(r.kind) && k.plain(r)) {
            if (k.runBreaks(r)) k.runPending = false;
            if (!k.runPending) {
                x += k.textSpace();
                runX = x;
            }
            k.append(r);
            // The run is measured again from runX with each added character, so x is the edge of
            // the run as a whole and not a sum of single widths.
            w.measureRun(k.level, runX, k.word, k.first, b);
            x = b.right;
            k.setFlag(flagText);
            k.first_ = false;
            continue;
        }
        k.runPending = false;
        if (!k.measureSingle(r, x, b, flag, false)) continue;
        x = b.right;
        k.setFlag(flag);
        k.first_ = false;
    }
    lastFlag = k.prev;
    // Adds the S that an operator standing at the target would get from the item before it.
    if (forAlignment) return lastFlag ? x + k.S : x;
    if (target < w.length()) {
        const uint8_t kind = w.kinds[size_t(target)];
        // Nudges are scaled by zoom / 4: at zoom 2 a nudge of 6 moves x by 3 pixels.
        if (isText(kind)) x += w.zoom * w.nudgeXRun.valueAt(target) / 4;
        else if (target > 0 && w.kinds[size_t(target - 1)] >= eqKind::op) x += w.zoom * w.nudgeXRun.valueAt(target - 1) / 4;
        if (kind != eqKind::closer) {
            // The coming item's space is added less one pixel, which puts x just in front of it:
            // with S at 4, the position after the plus in a+b moves on by 3. Before the closer
            // nothing follows, so nothing is added.
            if ((lastFlag & flagOp) && kind != eqKind::space && kind != eqKind::tab) x += k.S - 1;
            else if (lastFlag & flagGroup) x += k.T - 1;
        }
    }
    return x;
}

// Gives the distance from the left edge to the first match, or -1 if there is none. Characters
// inside child groups raise depth and are passed over; the group's own closer is met at depth 0
// and ends the search. A match moves w.caret, through xOfPosition.
int cEqGroup::alignX(cEqWriter& w, uint8_t ch, bool atSymbol) {
    int depth = 0;
    for (int p = pos + 1; p < w.length(); ++p) {
        const uint8_t k = w.kinds[size_t(p)];
        if (k == eqKind::opener) ++depth;
        else if (k == eqKind::closer && depth-- == 0) break;
        else if (depth == 0 && w.chars[size_t(p)] == ch &&
                 (atSymbol ? k == eqKind::op : isText(k)))
            return xOfPosition(w, p, true) - left;
    }
    return -1;
}

bool cEqGroup::caretFromX(cEqWriter& w, int px, int) {
    w.groups.current = this;
    w.caret = pos + 1;
    walk k(w, *this);
    int a = left;
    int runX = a;
    // When no midpoint stops it, the loop leaves the caret where reading ended: the first position
    // for a point left of the content, the closer for one to the right.
    while (a < px && !k.atCloser()) {
        const int here = w.caret;
        const uint8_t kind = k.kindHere();
        if (kind == eqKind::opener) {
            cEqGroup* c = k.nextChild;
            if (!c) break;
            k.nextChild = c->next;
            a += k.groupSpace();
            // The midpoint rule applies to a child as a whole: left of its middle the caret goes
            // before the opener, otherwise past the closer.
            if (a + (c->right - c->left) / 2 > px) {
                w.caret = here;
                return true;
            }
            a += c->right - c->left;
            w.caret = c->closerPos(w) + 1;
            k.runPending = false;
            k.setFlag(flagGroup);
            continue;
        }
        cEqCharRecord r;
        k.read(r);
        cEqRect b;
        int flag = 0;
        if (isTemplate(r.kind)) {
            skip(w);
            continue;
        }
        if (isText(r.kind)) {
            // A character that is not plain is measured as a run of its own, so the pending run is
            // dropped both before and after it.
            if (!k.plain(r) || k.runBreaks(r)) k.runPending = false;
            if (!k.runPending) {
                a += k.textSpace();
                runX = a;
            }
            k.append(r);
            w.measureRun(k.level, runX, k.word, k.first, b);
            if (!k.plain(r)) k.runPending = false;
            flag = flagText;
        } else {
            k.runPending = false;
            if (!k.measureSingle(r, a, b, flag, false)) continue;
        }
        // For a character from 10 to 20, a point at 14 puts the caret before it and one at 15
        // after it. Inside a run, a is the previous character's right edge, so the middle is that
        // of the newest character alone.
        if (px < (a + b.right) / 2) {
            w.caret = here;
            return true;
        }
        a = b.right;
        k.setFlag(flag);
        k.first_ = false;
    }
    return true;
}

bool cEqGroup::hitTest(cEqWriter& w, int px, int py) {
    const bool inside = px >= left && px <= right && py >= top && py <= bottom;
    const bool templ = isTemplateGroup(w);
    if (!inside && !templ) return false;
    // Children are asked first, so the innermost group under the point takes the caret.
    if (inside)
        for (cEqGroup* c = firstChild; c; c = c->next)
            if (c->hitTest(w, px, py)) return true;
    if (templ) {
        if (!inside) return false;
        // Answering false lets the parent's loop try the siblings that follow, and then the parent
        // itself.
        if (next) return false;
        if (!parent) return nearestChild(w, px, py);
        return parent->caretFromX(w, px, py);
    }
    return caretFromX(w, px, py);
}

// Picks the child by vertical distance alone, and a tie goes to the lower one: between a bottom of
// 20 and a top of 30, 24 chooses the upper child and 25 the lower. Without children the answer is
// false.
bool cEqGroup::nearestChild(cEqWriter& w, int px, int py) {
    cEqGroup* above = nullptr;
    cEqGroup* below = nullptr;
    for (cEqGroup* c = firstChild; c; c = c->next) {
        if (py >= c->top && py <= c->bottom) return c->caretFromX(w, px, py);
        if (c->bottom < py) above = c;
        else if (c->top > py && !below) below = c;
    }
    if (above && below) return (py - above->bottom < below->top - py ? above : below)->caretFromX(w, px, py);
    if (above) return above->caretFromX(w, px, py);
    if (below) return below->caretFromX(w, px, py);
    return false;
}

namespace {
// Moves every group by its own nudge (its subtree follows) and grows the boxes around it.
void applyNudges(cEqWriter& w, cEqGroup* g) {
    for (; g; g = g->next) {
        const int dx = w.zoom * w.nudgeXRun.valueAt(g->pos) / 4;
        // y grows downwards, so a positive nudge is negated to move the group up.
        const int dy = -(w.zoom * w.nudgeYRun.valueAt(g->pos) / 4);
        if ((dx || dy) && g->parent) {
            g->translate(dx, dy);
            cEqRect grown = boxOf(*g);
            // Growth climbs by grandparents, taking the parent where there is no grandparent, and
            // stops at the first box that the moved group leaves unchanged.
            cEqGroup* t = g->parent->parent ? g->parent->parent : g->parent;
            while (t) {
                const cEqRect before = boxOf(*t);
                t->left = std::min(t->left, grown.left);
                t->top = std::min(t->top, grown.top);
                t->right = std::max(t->right, grown.right);
                t->bottom = std::max(t->bottom, grown.bottom);
                const cEqRect after = boxOf(*t);
                if (after.left == before.left && after.top == before.top && after.right == before.right &&
                    after.bottom == before.bottom)
                    break;
                grown = after;
                t = t->parent ? (t->parent->parent ? t->parent->parent : t->parent) : nullptr;
            }
        } else if (dx || dy) {
            g->translate(dx, dy);
        }
        applyNudges(w, g->firstChild);
    }
}
}  // namespace

void cEqGroupList::layout(cEqWriter& w, int originX, int originY) {
    if (!root) return;
    w.caret = 0;
    root->layout(w);
    // Placing goes by the root's left top corner, so it comes before the nudges, which can move
    // that corner.
    root->placeAt(originX, originY, cEqGroup::leftTop);
    applyNudges(w, root);
}

void cEqGroupList::draw(cEqWriter& w) {
    if (root) root->draw(w);
}

bool cEqGroupList::hitTest(cEqWriter& w, int x, int y) {
    if (!root) return false;
    // A point that hits nothing still goes to the root's vertically nearest child.
    return root->hitTest(w, x, y) || root->nearestChild(w, x, y);
}

void cEqGroupList::caretMetrics(cEqWriter& w, int pos, int& x, int& top, int& height, int& baseline) {
    x = top = height = baseline = 0;
    // All four results stay 0 when there is no current group or the position is not behind its
    // opener.
    if (!current || current->pos >= pos) return;
    // xOfPosition uses the caret as its cursor, so the real one is put back afterwards.
    const int kept = w.caret;
    x = current->xOfPosition(w, pos, false);
    w.caret = kept;
    top = current->top;
    height = current->bottom - current->top;
    baseline = current->baseline;
}
