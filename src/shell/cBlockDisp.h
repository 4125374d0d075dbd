// The block-glyph strip: an off-screen bitmap of eleven cells, each one character cell of the
// program editor, holding the block-marker glyphs on the normal background (cells 0 to 4), the
// same on the highlight colours (5 to 9) and the return arrow (10). One shared strip serves every
// program editor; the editor options build it again whenever the cell or the colours change.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/gdi/zBitmapDisplay.h"
#include "shell/editorOptions.h"

// Holds the bitmap so that it exists before the display over it.
struct cBlockDispBitmap {
    cBlockDispBitmap(int32_t w, int32_t h) : cells(w, h) {}
    zBitmap cells;
};

class cBlockDisp : private cBlockDispBitmap, public zBitmapDisplay {
public:
    enum : int32_t { cellCount = 11 };
    // Cells of w x h pixels; the bitmap is compatible with the display (the screen when null).
    cBlockDisp(const zDisplay* display, int32_t w, int32_t h, zColor outlineColor, zColor background,
               zColor highlightLine, zColor highlightFill);

    bool isValid() const { return !cells.isEmpty(); }
    // Nothing happens when the background's red, green and blue are the stored ones.
    void setColors(zColor background, zColor highlightLine, zColor highlightFill);
    // Copies part of the strip (a cell) to a display.
    bool copyTo(zDisplay& target, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX,
                int32_t sourceY);
    // Paints the eleven cells on a display of the strip's size (the strip itself on building).
    void paint(zDisplay& d) const;

    int32_t glyphWidth() const { return glyphWidth_; }
    int32_t glyphHeight() const { return glyphHeight_; }
    const zBitmap& strip() const { return cells; }

private:
    zColor outlineColor_;
    zColor background_;
    zColor highlightLine_;
    zColor highlightFill_;
    int32_t glyphWidth_;
    int32_t glyphHeight_;
};

// The shared strip, rebuilt by the editor options.
class cSharedBlockGlyphs : public cBlockGlyphStrip {
public:
    // display: the one the strip is made compatible with (the screen when null).
    explicit cSharedBlockGlyphs(const zDisplay* display = nullptr) : display_(display) {}
    int32_t rebuild(int32_t cellWidth, int32_t cellHeight, zColor marker, zColor background, zColor selectedText,
                    zColor selection) override;
    cBlockDisp* strip() const { return strip_.get(); }
    void reset() { strip_.reset(); }

private:
    const zDisplay* display_;
    std::unique_ptr<cBlockDisp> strip_;
};

// The application's shared strip (null until the editor options built one).
cSharedBlockGlyphs& sharedBlockGlyphs();
inline cBlockDisp* blockGlyphs() { return sharedBlockGlyphs().strip(); }
