// The button pictures the program draws itself: those no icon theme has (blocks, call frames,
// panes, tab kinds, the Greek letter and keyboard, the small steps and the shifts) and the labels that stand in for a theme
// picture whose file is missing. Each is drawn in one opaque colour on a transparent layer, so
// that the disabled images can emboss it like a theme picture.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum class buttonDrawing {
    label, alignLeft, alignCentre, alignRight, justify, superscript, subscript,
    arrowUp, arrowDown, arrowLeft, arrowRight, rowsUp, rowsDown, columnsUp, columnsDown,
    block, callingFunction, calledFunction, verticalSplit, horizontalSplit, maximizePane, togglePanes,
    messagePane, reportDraft, greek, leftTab, centredTab, rightTab, specialChars, arraySize,
    shiftLeft, shiftRight, shiftUp, shiftDown, greekKeyboard,
};

// A picture as large as the button: 0xAARRGGBB words, row after row, straight alpha.
struct pictureLayer {
    pictureLayer(int32_t width, int32_t height) : w(width), h(height), argb(size_t(width) * size_t(height), 0) {}
    int32_t w, h;
    std::vector<uint32_t> argb;

    uint32_t at(int32_t x, int32_t y) const {
        return x >= 0 && x < w && y >= 0 && y < h ? argb[size_t(y) * size_t(w) + size_t(x)] : 0;
    }
    void set(int32_t x, int32_t y, uint32_t c) {
        if (x >= 0 && x < w && y >= 0 && y < h) argb[size_t(y) * size_t(w) + size_t(x)] = c;
    }
    bool isEmpty() const;
};

// Draws the picture in opaque black around the layer's centre; `label` is the text of a label.
void drawButtonPicture(pictureLayer& layer, buttonDrawing drawing, const char* label);
// The small arrow of a command's "again" form in the bottom right corner, with a clear margin
// around it so that it stands apart from the picture under it.
void drawAgainMark(pictureLayer& layer, int32_t left, int32_t top, int32_t size);
// Draws text in the 3 x 5 pixel font on the layer, its top-left at (x, y), in the colour.
void drawTinyText(pictureLayer& layer, const char* text, int32_t x, int32_t y, uint32_t colour);
