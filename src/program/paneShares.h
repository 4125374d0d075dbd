// The arithmetic of a program window's three areas: how the message, editor and document
// areas share the client area in either layout, and where the end of a split-bar drag puts the
// shares and the focus. Plain numbers, so that the window and its tests share one rule.
#pragma once
#include <cstdint>

// Shares are kept as double: a float share read back from a whole percent would save one
// percent lower.
struct cPaneShares {
    double message = 0.0;
    double document = 1.0;
    double upper = 1.0;
    double editor = 0.0;
    double messageRestore = 0.0;
    bool horizontal = false;
};

// Sizes the window gives its sizers: the message area's height across the whole width, and the
// document area (full width in the horizontal layout, full upper height in the vertical one).
struct cPaneSizes {
    int32_t messageHeight = 0;
    int32_t documentWidth = 0;
    int32_t documentHeight = 0;
};

// Recomputes the upper and editor shares and gives the sizes for a client of w × h with bars
// of the given thicknesses.
cPaneSizes layoutPanes(cPaneShares& s, int32_t w, int32_t h, int32_t messageBar, int32_t paneBar);

enum cFocusTarget : int32_t { focusUnchanged = 0, focusEditor, focusDocument, focusMessage, focusEditorIfFromMessage };
enum cDraggedBar : int32_t { dragPaneBar = 0, dragMessageBar = 1 };

// The end of a drag at client point (x, y) of a w × h window: the new shares and where the
// focus goes. False when the window is too small to take a drag (nothing changes).
bool endPaneDrag(cPaneShares& s, cDraggedBar bar, int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness,
                 int32_t messageBar, cFocusTarget& focus);
