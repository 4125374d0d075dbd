// The rows of an equation and arrays of cells: stacked with their gaps, the middle baseline
// as the template's, aligned left, centred, right, at "=" or at ".".
#include <new>
#include <vector>

#include "equation/eqTemplateKit.h"

namespace eqTem {
namespace {
// For this id the gaps are scaled one level deeper (B in arrayLayout).
constexpr int smallArray = 30;

// The key of a box for alignments 4 and 5: the x of its first "=" operator or "." character.
int alignKey(cEqWriter& w, cEqGroup* c, int alignment) {
    // The caret is put back after the search, so a caller finds w.caret as it left it.
    const int kept = w.caret;
    const int k = alignment == 4 ? c->alignX(w, '=', true) : c->alignX(w, '.', false);
    w.caret = kept;
    return k;
}
}  // namespace

// The first pass lays out and stacks the rows and finds the largest key M; the second can then
// shift each row to M. With no rows, out is left as it came.
void rowsLayout(int, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, cEqRect& out) {
    std::vector<cEqGroup*> rows;
    for (cEqGroup* c = g->firstChild; c; c = c->next) rows.push_back(c);
    if (rows.empty()) return;
    // A lone row keeps its own box and baseline, with no shift in either direction.
    if (rows.size() == 1) {
        rows[0]->layout(w);
        out = {rows[0]->left, rows[0]->top, rows[0]->right, rows[0]->bottom};
        return;
    }
    const int gap = w.toPixels(level, w.lineSpacing), align = parameter;
    std::vector<int> keys(rows.size(), 0);
    int y = 0, M = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        cEqGroup* r = rows[i];
        r->layout(w);
        topTo(r, y);
        // Read after the move, so the next row starts one gap below this row's final bottom.
        y = r->bottom + gap;
        if (align == 2) keys[i] = width(r) / 2;
        else if (align == 3) keys[i] = width(r);
        else if (align == 4 || align == 5) keys[i] = alignKey(w, r, align);
        if (align >= 2 && align <= 5) M = std::max(M, keys[i]);
    }
    const size_t n = rows.size(), mid = n / 2;
    // Three rows take the baseline of rows[1]; four take the mean of rows[1] and rows[2].
    const int m = n % 2 ? rows[mid]->baseline : (rows[mid - 1]->baseline + rows[mid]->baseline) / 2;
    out = cEqRect();
    for (size_t i = 0; i < n; ++i) {
        cEqGroup* r = rows[i];
        r->shiftY(-m);
        // With widths 40 and 100, M is 50 and the shifts are 30 and 0, so both centres fall on 50.
        if (align == 2) r->shiftX(M - width(r) / 2);
        else if (align == 3) r->shiftX(M - width(r));
        else if (align == 4 || align == 5) r->shiftX(M - std::max(0, keys[i]));
        // The first row sets the box outright, so the reset value of out has no part in the
        // minimum and maximum.
        if (i == 0) out = {r->left, r->top, r->right, r->bottom};
        out = {std::min(out.left, r->left), std::min(out.top, r->top), std::max(out.right, r->right),
               std::max(out.bottom, r->bottom)};
    }
}

// Takes the row and column counts from the two characters at the caret and the cells from the
// children, row by row. Each early return comes before a cell is laid out and leaves out
// unchanged.
void arrayLayout(int id, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, cEqRect& out) {
    if (w.caret + 1 >= w.length()) return;
    const int R = w.chars[size_t(w.caret)], C = w.chars[size_t(w.caret + 1)];
    if (R < 1 || C < 1) return;
    // The trailing () zeroes the array, which the maxima below rely on; nothrow gives null on
    // failure, tested next.
    std::unique_ptr<int[]> leftPart(new (std::nothrow) int[size_t(C)]());
    std::unique_ptr<int[]> rightPart(new (std::nothrow) int[size_t(C)]());
    if (!leftPart || !rightPart) return;
    std::vector<cEqGroup*> cells;
    for (cEqGroup* c = g->firstChild; c; c = c->next) cells.push_back(c);
    if (int(cells.size()) < R * C) return;
    const int B = level + (id == smallArray ? 1 : 0), align = parameter;
    for (int i = 0; i < R * C; ++i) cells[size_t(i)]->layout(w);
    std::vector<int> keys(size_t(R * C), 0);
    const int v = w.toPixels(B, w.spacing.arrayRowGap);
    int y = 0;
    for (int i = 0; i < R; ++i) {
        int rowTop = 0, rowBottom = 0;
        for (int j = 0; j < C; ++j) {
            cEqGroup* c = cells[size_t(i * C + j)];
            if (align >= 1 && align <= 3) {
                rightPart[j] = std::max(rightPart[j], width(c));
            } else if (align == 4 || align == 5) {
                int o = alignKey(w, c, align);
                keys[size_t(i * C + j)] = o;
                // A key of 12 in a cell 30 wide gives 12 to the left part and 18 to the right. A
                // negative key leaves the left part alone and counts the whole width as right
                // part.
                if (o >= 0) leftPart[j] = std::max(leftPart[j], o);
                else o = 0;
                rightPart[j] = std::max(rightPart[j], width(c) - o);
            }
            rowTop = std::min(rowTop, c->top);
            rowBottom = std::max(rowBottom, c->bottom);
        }
        // One shift for the whole row keeps its cells in line with each other. With y 0, rowTop
        // -20, rowBottom 8 and v 5, cells move down 20 and the next row starts at 33.
        for (int j = 0; j < C; ++j) cells[size_t(i * C + j)]->shiftY(y - rowTop);
        y += rowBottom + v - rowTop;
    }
    int m = cells[size_t((R / 2) * C)]->baseline;
    // For an even count, the first cell of the lower middle row is averaged with the last cell of
    // the row above it.
    if (R % 2 == 0) m = (m + cells[size_t((R / 2 - 1) * C + C - 1)]->baseline) / 2;
    for (int i = 0; i < R * C; ++i) cells[size_t(i)]->shiftY(-m);
    const int h = w.toPixels(B, w.spacing.arrayColumnGap);
    int x = 0;
    for (int i = 0; i < R; ++i) {
        x = 0;
        for (int k = 0; k < C; ++k) {
            cEqGroup* c = cells[size_t(i * C + k)];
            const int cw = width(c);
            switch (align) {
            case 1: c->shiftX(x); x += rightPart[k] + h; break;
            case 2: c->shiftX(x + (rightPart[k] - cw) / 2); x += rightPart[k] + h; break;
            case 3: c->shiftX(x + rightPart[k] - cw); x += rightPart[k] + h; break;
            case 4: case 5:
                // Puts the key at x + leftPart[k] in each row; a cell with a negative key starts
                // there.
                c->shiftX(x + leftPart[k] - std::max(0, keys[size_t(i * C + k)]));
                x += leftPart[k] + rightPart[k] + h;
                break;
            default: c->shiftX(x); break;
            }
        }
    }
    // The loops add a gap after the last column and the last row too, so one h and one v come off.
    // The top is -m because the cells were moved by -m.
    out = {0, -m, x - h, y - v - m};
}

void arrayDraw(int, int8_t parameter, cEqGroup* g, cEqWriter& w, int, int) {
    if (parameter < 0) return;
    drawBoxes(g, w);
}
}  // namespace eqTem
