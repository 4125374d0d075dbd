// The palette pictures, drawn once on their fixed cell grids: each template cell typeset by
// the equation service with empty boxes, symbol and Greek cells as their glyphs, hat and space
// cells as small marks, every box of a template shown by a bullet; black on white, registered as bitmap resources.
#include "equation/eqPalettePictures.h"

#include <string>

#include "docmodel/cDocInfo.h"
#include "equation/cEqEditor.h"
#include "equation/cEqTemplates.h"
#include "equation/eqPalettes.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zBitmapStrip.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zPen.h"
#include "util/cTape.h"

namespace {
constexpr uint8_t placeholder = 0xB7;  // the Symbol face's bullet

// The notation of one cell's equation: one row holding the item, every box empty.
void appendTemplate(cEqModel& m, uint8_t id, uint8_t parameter) {
    const int8_t boxes = cEqTemplates::at(id).boxes;
    m.appendPosition(eqKind::opener, eqKind::opener);
    m.appendPosition(parameter, uint8_t(eqKind::templateBase + id));
    int count = boxes;
    if (boxes == -2) {
        m.appendPosition(2, eqKind::data), m.appendPosition(2, eqKind::data);  // 2 rows, 2 columns
        count = 4;
    }
    // Each box holds a bullet that stands for what the user will type there.
    for (int i = 0; i < count; ++i) {
        m.appendPosition(eqKind::opener, eqKind::opener);
        m.appendPosition(placeholder, eqKind::symbol);
        m.appendPosition(eqKind::closer, eqKind::closer);
    }
    m.appendPosition(eqKind::closer, eqKind::closer);
}

class paletteCells : public zStripCells {
public:
    paletteCells(cEqEditor& service, cDocInfo& doc, int32_t page, const cEqPaletteLayout& layout)
        : service_(service), doc_(doc), page_(page), layout_(layout), table_(eqPaletteTable(page)) {}

    void drawCell(zBitmap& strip, int32_t, int32_t) override {
        zBitmapDisplay on(strip);
        zBrush white(zRgb(255, 255, 255)), black(zRgb(0, 0, 0));
        on.fillRect({0, 0, strip.width(), strip.height()}, white);
        on.setTextColor(zRgb(0, 0, 0));
        const int32_t cw = layout_.cellWidth, ch = layout_.cellHeight;
        // One-pixel grid lines between the cells.
        for (int32_t x = cw - 1; x < strip.width(); x += cw) on.fillRect({x, 0, x + 1, strip.height()}, black);
        for (int32_t y = ch - 1; y < strip.height(); y += ch) on.fillRect({0, y, strip.width(), y + 1}, black);
        for (int32_t r = 0; r < table_->rows(); ++r)
            for (int32_t c = 0; c < table_->columns(); ++c)
                if (const uint8_t code = table_->cellCode(r, c))
                    drawItem(on, {c * cw, r * ch, c * cw + cw - 1, r * ch + ch - 1}, r, c, code);
        on.release();
    }

private:
    void drawItem(zDisplay& on, const zRect& cell, int32_t r, int32_t c, uint8_t code) {
        cEqModel m;
        m.appendPosition(eqKind::opener, eqKind::opener);
        m.appendPosition(1, uint8_t(eqKind::templateBase + 1));
        m.appendPosition(eqKind::opener, eqKind::opener);
        switch (page_) {
        case eqPageTemplates: appendTemplate(m, code, uint8_t(table_->cellParameter(r, c))); break;
        case eqPageSymbols: m.appendPosition(code, table_->cellParameter(r, c) ? eqKind::op : eqKind::symbol); break;
        case eqPageGreek: m.appendPosition(code, eqKind::greek); break;
        case eqPageHats: drawHat(on, cell, code); return;
        case eqPageSpaces: drawSpace(on, cell, code); return;
        default: return;
        }
        m.appendPosition(eqKind::closer, eqKind::closer);
        m.appendPosition(eqKind::closer, eqKind::closer);
        // Smaller base sizes for the tall templates, so that they fit their cells.
        m.baseSize = int16_t(page_ == eqPageTemplates ? (r >= 2 ? 5 : 6) : 10);
        m.inheritBaseSize = 0;
        cTape tape;
        writeEquationTape(tape, m);
        cEqMeasures size;
        service_.measure(tape, doc_, size);
        if (size.screenWidth <= 0) return;
        const int32_t x = cell.left + (cell.right - cell.left - size.screenWidth) / 2;
        const int32_t y = cell.top + (cell.bottom - cell.top - size.screenHeight) / 2;
        const int32_t saved = on.saveDC();
        on.intersectClipRect(cell);
        service_.drawAt(tape, doc_, on, x, y);
        on.restoreDC(saved);
    }

    // Over a short stem: the hat kinds in the order of the writer's hat runs.
    static void drawHat(zDisplay& on, const zRect& cell, uint8_t kind) {
        const int32_t cx = (cell.left + cell.right) / 2, top = cell.top + 6;
        zBrush black(zRgb(0, 0, 0));
        on.fillRect({cx - 1, top + 6, cx + 1, cell.bottom - 4}, black);
        zPen pen(zGdi::psSolid, 1, zRgb(0, 0, 0));
        on.pushPen(&pen);
        auto line = [&](int x0, int y0, int x1, int y1) { on.moveTo(x0, y0), on.lineTo(x1, y1); };
        switch (kind) {
        case 1: line(cx - 4, top + 3, cx, top - 1), line(cx, top - 1, cx + 5, top + 4); break;
        case 6: line(cx - 4, top + 1, cx + 5, top + 1); break;
        case 2: line(cx - 4, top + 2, cx - 2, top), line(cx - 2, top, cx + 2, top + 2), line(cx + 2, top + 2, cx + 5, top); break;
        case 3: on.fillRect({cx - 1, top, cx + 1, top + 2}, black); break;
        case 4: for (int i : {-3, 2}) on.fillRect({cx + i - 1, top, cx + i + 1, top + 2}, black); break;
        case 5: for (int i : {-5, 0, 5}) on.fillRect({cx + i - 1, top, cx + i + 1, top + 2}, black); break;
        case 7: line(cx - 5, top + 1, cx + 5, top + 1), line(cx + 2, top - 2, cx + 5, top + 1), line(cx + 2, top + 4, cx + 5, top + 1); break;
        case 8: line(cx - 5, top + 1, cx + 5, top + 1), line(cx - 2, top - 2, cx - 5, top + 1), line(cx - 2, top + 4, cx - 5, top + 1); break;
        default: break;
        }
        on.popPen();
    }

    // A bar as wide as the space (1/16 to 1/2 of 16 pixels), or an arrow to a tab stop.
    static void drawSpace(zDisplay& on, const zRect& cell, uint8_t code) {
        zBrush black(zRgb(0, 0, 0));
        const int32_t y = (cell.top + cell.bottom) / 2;
        if (code == 5) {
            on.fillRect({cell.left + 3, y, cell.right - 3, y + 1}, black);
            on.fillRect({cell.right - 4, y - 4, cell.right - 3, y + 5}, black);
            return;
        }
        const int32_t w = 16 >> (4 - code), x = cell.left + (cell.right - cell.left - w) / 2;
        on.fillRect({x, y - 3, x + 1, y + 4}, black);
        on.fillRect({x + w, y - 3, x + w + 1, y + 4}, black);
        on.fillRect({x, y + 3, x + w + 1, y + 4}, black);
    }

    cEqEditor& service_;
    cDocInfo& doc_;
    int32_t page_;
    cEqPaletteLayout layout_;
    const cOpTable* table_;
};
}  // namespace

bool registerEqPalettePictures(cEqEditor& service) {
    if (!service.isReady() || !service.screenDisplay()) return false;
    // A scratch document whose first three fonts are the equation faces, on the screen.
    cDocInfo doc;
    for (const char* face : {"Times New Roman", "Arial", "Symbol"})
        doc.fonts.findOrAdd(cString(face), int16_t(service.faceNumber(face)));
    doc.screenDisplay = service.screenDisplay();
    doc.hScale = doc.vScale = 96 / 25.4;
    bool ok = true;
    for (int32_t page : {eqPageTemplates, eqPageSpaces, eqPageHats, eqPageSymbols, eqPageGreek}) {
        cEqPaletteLayout layout;
        eqPaletteLayout(page, 0, layout);
        paletteCells cells(service, doc, page, layout);
        ok = registerBitmapStrip(layout.bitmapId, layout.width(), layout.height(), 1, cells) && ok;
    }
    return ok;
}
