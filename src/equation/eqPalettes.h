// The five palettes of the equation dialog: what each cell inserts (template and parameter,
// symbol, Greek letter, hat or space), where the palette pictures stand and how big their
// cells are, and the press-move-release tracking that picks a cell.
#pragma once
#include <cstdint>

class cInstalledFontList;

// Page ids of the palette tab control.
enum : int32_t {
    eqPageFormat = 1, eqPageTemplates = 2, eqPageSpaces = 3, eqPageHats = 4, eqPageSymbols = 5, eqPageGreek = 6,
    eqPageOptions = 7,
};

// Every operation answers 0 (or the default) for a cell outside the table.
class cOpTable {
public:
    virtual ~cOpTable() = default;
    virtual uint8_t cellCode(int32_t row, int32_t column) const = 0;
    virtual int32_t cellParameter(int32_t, int32_t) const { return 0; }
    virtual int32_t cellFont(int32_t, int32_t) const { return -1; }
    virtual int32_t cellItalic(int32_t, int32_t) const { return 1; }
    virtual int32_t rows() const = 0;
    virtual int32_t columns() const = 0;
};

// The table of a palette page; null for Format, Options and unknown pages.
const cOpTable* eqPaletteTable(int32_t page);
// The Symbols page's script l is drawn from "MT Extra" or "Brush Script MT"; without either
// face installed its cell is cleared and stays empty for as long as the program runs.
void eqCheckScriptLFaces(const cInstalledFontList& installed);

// Where a palette page's picture stands on the control, its bitmap id and its cell size.
struct cEqPaletteLayout {
    int32_t bitmapId = 0;
    int32_t left = 0, top = 0;
    int32_t cellWidth = 21, cellHeight = 22;
    int32_t width() const;
    int32_t height() const;
};
// False for pages without a palette. spacesLeft: the Spaces picture's x, which follows the
// width of its "Medium space" caption.
bool eqPaletteLayout(int32_t page, int32_t spacesLeft, cEqPaletteLayout& out);

// What a chosen cell is handed to: the dialog's insertion commands.
class cEqPaletteTarget {
public:
    virtual ~cEqPaletteTarget() = default;
    virtual void insertTemplate(uint8_t id, uint8_t parameter) = 0;
    virtual void insertSpace(uint8_t code) = 0;
    virtual void insertHat(uint8_t code) = 0;
    virtual void insertSymbol(uint8_t code, bool isOperator, int32_t font, bool automaticItalic) = 0;
    virtual void insertGreek(uint8_t code, bool automaticItalic) = 0;
};

// A click on a palette: the cell under the button is hot (shown inverted) while it counts;
// the release inserts the hot cell. invert is called with the cell's rectangle each time a
// cell turns hot or stops being hot.
class cEqPaletteTracker {
public:
    struct cellRect {
        int32_t left, top, width, height;
    };
    using inverter = void (*)(void* context, const cellRect&);

    void showPage(int32_t page, int32_t spacesLeft);
    int32_t page() const { return page_; }
    bool tracking() const { return tracking_; }
    int32_t hotRow() const { return hotRow_; }
    int32_t hotColumn() const { return hotColumn_; }
    const cEqPaletteLayout& layout() const { return layout_; }
    // The cell of a point, when it counts (on the palette, in the table, not empty).
    bool cellAt(int32_t x, int32_t y, int32_t& row, int32_t& column) const;

    void buttonDown(int32_t x, int32_t y);
    void mouseMove(int32_t x, int32_t y);
    void buttonUp(cEqPaletteTarget& target);
    void setInverter(inverter f, void* context) { invert_ = f, context_ = context; }

private:
    void invertHot();

    int32_t page_ = 0;
    const cOpTable* table_ = nullptr;
    cEqPaletteLayout layout_;
    int32_t hotRow_ = -1, hotColumn_ = -1;
    bool tracking_ = false;
    inverter invert_ = nullptr;
    void* context_ = nullptr;
};
