// The palette tables, their pictures' places and the cell tracking of a click.
#include "equation/eqPalettes.h"

#include "shell/sharedLists.h"

namespace {
// An id of 0 marks an empty cell, whatever the parameter.
struct pair {
    uint8_t id, parameter;
};

// Short rows are filled up with {0, 0}. The palette picture and the click both read this table by
// row and column, so moving an entry moves its drawing and its action together.
class temTable : public cOpTable {
public:
    static constexpr pair cells[5][20] = {
        {{2, 17}, {2, 34}, {2, 51}, {2, 68}, {2, 102}, {2, 85}, {2, 18}, {2, 33}, {2, 100}, {2, 70},
         {3, 1}, {3, 2}, {2, 16}, {2, 32}, {2, 48}, {2, 96}, {2, 1}, {2, 2}, {2, 3}, {2, 6}},
        {{4, 1}, {4, 2}, {4, 3}, {5, 1}, {5, 2}, {7, 1}, {6, 1}, {8, 1}, {8, 2}, {9, 1},
         {11, 1}, {10, 1}, {12, 1}, {28, 16}, {28, 1}, {28, 32}, {28, 2}, {29, 1}, {30, 1}, {0, 0}},
        {{13, 229}, {14, 229}, {16, 229}, {15, 229}, {17, 229}, {13, 213}, {14, 213}, {16, 213}, {15, 213}, {17, 213},
         {26, 174}, {26, 172}, {26, 171}, {27, 174}, {27, 172}, {27, 171}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {{13, 242}, {14, 242}, {16, 242}, {15, 242}, {17, 242}, {18, 2}, {19, 2}, {21, 2}, {20, 2}, {22, 2},
         {18, 3}, {19, 3}, {21, 3}, {20, 3}, {22, 3}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {{23, 1}, {24, 1}, {25, 1}, {23, 2}, {24, 2}, {25, 2}, {23, 3}, {24, 3}, {25, 3}, {0, 0},
         {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    };
    // The tracker passes rows and columns past the right and bottom edges, so each lookup has to
    // test them before indexing.
    static bool inside(int32_t r, int32_t c) { return r >= 0 && r < 5 && c >= 0 && c < 20; }
    uint8_t cellCode(int32_t r, int32_t c) const override { return inside(r, c) ? cells[r][c].id : 0; }
    int32_t cellParameter(int32_t r, int32_t c) const override { return inside(r, c) ? cells[r][c].parameter : 0; }
    int32_t rows() const override { return 5; }
    int32_t columns() const override { return 20; }
};

// Not const, because eqCheckScriptLFaces may clear one cell at run time. Zeros are empty cells.
uint8_t symbolCodes[5][16] = {
    {0xA3, 0xB3, 0xB9, 0xBA, 0xBB, 0x40, 0xB5, 0xB1, 0x13, 0xB8, 0xB4, 0xD7, 0xB7, 0xD9, 0xDA, 0x5E},
    {0xC7, 0xC8, 0xC9, 0xCA, 0xCC, 0xCD, 0xCB, 0xCE, 0xCF, 0x5C, 0x14, 0xBC, 0x16, 0x15, 0x17, 0x18},
    {0xB6, 0xD1, 0xA5, 0xB0, 0xA2, 0x0F, 0x10, 0xD6, 0xD8, 0xE5, 0xD5, 0xF2, 0x22, 0x24, 0x27, 0x6C},
    {0x11, 0x12, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xD0, 0xD2, 0xD3, 0xD4, 0xA1, 0, 0},
    {0x19, 0x1A, 0xAE, 0xAC, 0xAB, 0xAD, 0xAF, 0xDE, 0xDC, 0xDB, 0xDD, 0xDF, 0, 0, 0, 0},
};

class symTable : public cOpTable {
public:
    static bool inside(int32_t r, int32_t c) { return r >= 0 && r < 5 && c >= 0 && c < 16; }
    uint8_t cellCode(int32_t r, int32_t c) const override { return inside(r, c) ? symbolCodes[r][c] : 0; }
    // 1 marks an operator: all of rows 0 and 4, and row 1 up to column 10, so 0x14 is one and its
    // neighbour 0xBC is not. The empty cells at the end of row 4 also answer 1; emptiness is told
    // by cellCode alone.
    int32_t cellParameter(int32_t r, int32_t c) const override {
        return inside(r, c) && (r == 0 || r == 4 || (r == 1 && c <= 10)) ? 1 : 0;
    }
    // The first cell of row 3 is the one symbol with a font index and automatic italic of its own;
    // the others answer -1 and 0.
    int32_t cellFont(int32_t r, int32_t c) const override { return r == 3 && c == 0 ? 0 : -1; }
    int32_t cellItalic(int32_t r, int32_t c) const override { return r == 3 && c == 0 ? 1 : 0; }
    int32_t rows() const override { return 5; }
    int32_t columns() const override { return 16; }
};

class greekTable : public cOpTable {
public:
    // 28 letters and the terminator in each row. A space keeps the columns of the two rows aligned
    // where there is no capital, and reads as an empty cell: column 6 holds j above a gap, column
    // 7 holds g above G.
    static constexpr char letters[2][29] = {"abcdefjghiklmnopqJrsVtuwvxyz", "ABCDEF GHIKLMNOPQ RS TUW XYZ"};
    static bool inside(int32_t r, int32_t c) { return r >= 0 && r < 2 && c >= 0 && c < 28; }
    uint8_t cellCode(int32_t r, int32_t c) const override {
        return inside(r, c) && letters[r][c] != ' ' ? uint8_t(letters[r][c]) : 0;
    }
    int32_t cellItalic(int32_t r, int32_t) const override { return r == 0 ? 1 : 0; }
    int32_t rows() const override { return 2; }
    int32_t columns() const override { return 28; }
};

class hatTable : public cOpTable {
public:
    uint8_t cellCode(int32_t r, int32_t c) const override {
        // The order on the palette differs from the numbering of the kinds: the second cell
        // inserts kind 6.
        static constexpr uint8_t kinds[8] = {1, 6, 2, 3, 4, 5, 7, 8};
        return r == 0 && c >= 0 && c < 8 ? kinds[c] : 0;
    }
    int32_t rows() const override { return 1; }
    int32_t columns() const override { return 8; }
};

class spaceTable : public cOpTable {
public:
    // The codes run from 1 to 5 down the single column.
    uint8_t cellCode(int32_t r, int32_t c) const override { return c == 0 && r >= 0 && r < 5 ? uint8_t(r + 1) : 0; }
    int32_t rows() const override { return 5; }
    int32_t columns() const override { return 1; }
};

// These live as long as the program, so the pointers given out by eqPaletteTable can be kept and
// must not be deleted.
const temTable templates;
const symTable symbols;
const greekTable greek;
const hatTable hats;
const spaceTable spaces;

// Sizes are in pixels and must follow the tables: 20 template columns of 21 less the last grid
// line make 419, and 5 rows of 22 less one make 109. Adding a row or column means changing them
// here too.
struct pageLayout {
    int32_t page, bitmapId, left, top, width, height, cellWidth;
};
constexpr pageLayout layouts[] = {
    {eqPageTemplates, 300, 8, 12, 419, 109, 21}, {eqPageSpaces, 400, 0, 12, 21, 109, 21},
    {eqPageHats, 500, 82, 100, 167, 21, 21},     {eqPageSymbols, 700, 12, 12, 335, 109, 21},
    {eqPageGreek, 800, 20, 78, 503, 43, 18},
};
}  // namespace

const cOpTable* eqPaletteTable(int32_t page) {
    switch (page) {
    case eqPageTemplates: return &templates;
    case eqPageSpaces: return &spaces;
    case eqPageHats: return &hats;
    case eqPageSymbols: return &symbols;
    case eqPageGreek: return &greek;
    default: return nullptr;
    }
}

// Has to run before the pictures are registered, since they are drawn from the same table; later,
// the picture would still show a letter that can no longer be picked.
void eqCheckScriptLFaces(const cInstalledFontList& installed) {
    if (installed.find("MT Extra") < 0 && installed.find("Brush Script MT") < 0) symbolCodes[2][15] = 0;
}

// Looked up by bitmap id, so a default layout with id 0 is 0 wide.
int32_t cEqPaletteLayout::width() const {
    for (const pageLayout& p : layouts)
        if (p.bitmapId == bitmapId) return p.width;
    return 0;
}

int32_t cEqPaletteLayout::height() const {
    for (const pageLayout& p : layouts)
        if (p.bitmapId == bitmapId) return p.height;
    return 0;
}

// For a page without a palette, out is left as it was; showPage then resets its layout itself.
bool eqPaletteLayout(int32_t page, int32_t spacesLeft, cEqPaletteLayout& out) {
    for (const pageLayout& p : layouts)
        if (p.page == page) {
            out.bitmapId = p.bitmapId;
            out.left = page == eqPageSpaces ? spacesLeft : p.left;
            out.top = p.top;
            out.cellWidth = p.cellWidth;
            out.cellHeight = 22;
            return true;
        }
    return false;
}

// ---- Tracking.

void cEqPaletteTracker::showPage(int32_t page, int32_t spacesLeft) {
    page_ = page;
    table_ = eqPaletteTable(page);
    hotRow_ = hotColumn_ = -1;
    tracking_ = false;
    // The default layout has bitmap id 0, which makes cellAt refuse every point.
    if (!eqPaletteLayout(page, spacesLeft, layout_)) layout_ = cEqPaletteLayout{};
}

bool cEqPaletteTracker::cellAt(int32_t x, int32_t y, int32_t& row, int32_t& column) const {
    // Points left of or above the picture must be refused before dividing, because division
    // truncates toward zero and -5 / 21 would land in column 0. The right and bottom edges are
    // left to cellCode, which answers 0 outside the table.
    if (!table_ || !layout_.bitmapId || x < layout_.left || y < layout_.top) return false;
    // On the template page, point (50, 40) gives row 28 / 22 = 1 and column 42 / 21 = 2. A grid
    // line belongs to the cell on its left or above it.
    row = (y - layout_.top) / layout_.cellHeight;
    column = (x - layout_.left) / layout_.cellWidth;
    return table_->cellCode(row, column) != 0;
}

// One call serves to show and to clear the highlight, so it has to run before the hot cell is
// changed and again after a new one is set.
void cEqPaletteTracker::invertHot() {
    if (hotRow_ < 0 || !invert_) return;
    invert_(context_, {layout_.left + hotColumn_ * layout_.cellWidth, layout_.top + hotRow_ * layout_.cellHeight,
                       layout_.cellWidth, layout_.cellHeight});
}

void cEqPaletteTracker::buttonDown(int32_t x, int32_t y) {
    tracking_ = false;
    hotRow_ = hotColumn_ = -1;
    if (page_ <= eqPageFormat || !table_) return;
    // Tracking starts even when the press misses every cell, so dragging onto one afterwards still
    // makes it hot.
    tracking_ = true;
    int32_t r, c;
    if (cellAt(x, y, r, c)) {
        hotRow_ = r, hotColumn_ = c;
        invertHot();
    }
}

void cEqPaletteTracker::mouseMove(int32_t x, int32_t y) {
    if (!tracking_) return;
    int32_t r = -1, c = -1;
    const bool counts = cellAt(x, y, r, c);
    // Staying in the same cell must not invert it again, or the highlight would flicker.
    if (counts && r == hotRow_ && c == hotColumn_) return;
    invertHot();
    hotRow_ = hotColumn_ = -1;
    // Off the counting cells nothing stays hot, so a release there inserts nothing.
    if (counts) {
        hotRow_ = r, hotColumn_ = c;
        invertHot();
    }
}

// Takes no coordinates: the cell last made hot by a press or move is the one inserted. The
// highlight is removed before the target is called.
void cEqPaletteTracker::buttonUp(cEqPaletteTarget& target) {
    if (tracking_ && hotRow_ >= 0 && table_) {
        invertHot();
        const int32_t r = hotRow_, c = hotColumn_;
        const uint8_t code = table_->cellCode(r, c);
        switch (page_) {
        case eqPageTemplates: target.insertTemplate(code, uint8_t(table_->cellParameter(r, c))); break;
        case eqPageSpaces: target.insertSpace(code); break;
        case eqPageHats: target.insertHat(code); break;
        case eqPageSymbols:
            target.insertSymbol(code, table_->cellParameter(r, c) != 0, table_->cellFont(r, c), table_->cellItalic(r, c) != 0);
            break;
        case eqPageGreek: target.insertGreek(code, table_->cellItalic(r, c) != 0); break;
        default: break;
        }
    }
    // Reset on every path, so a second release without a new press does nothing.
    hotRow_ = hotColumn_ = -1;
    tracking_ = false;
}
