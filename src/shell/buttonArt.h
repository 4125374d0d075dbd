// The bitmaps of the bar and dialog buttons: for each command a strip of six button-wide images
// (up, down, focused, disabled, down and disabled, hot) in the classic button greys, so that the
// button recolouring still applies to face, shadow and highlight. Pictures come from the icon
// theme's SVG files where it has one; the program draws the rest, and draws a label in place of
// a theme picture whose file is missing. Also the indeterminate alternates of the format
// buttons, the size spinner's halves, the inspector's index steps and the ruler's digits.
#pragma once
#include <cstdint>
#include <string>

#include "shell/buttonDrawings.h"

// The ruler's digit strip, 0 to 9 in cells of 5 x 6 pixels; its top-left pixel is also the
// face grey the button bitmaps are recoloured from.
constexpr int32_t digitBitmapId = 9841;

// One button's bitmap.
struct buttonArt {
    int32_t id;
    int32_t width;
    int32_t height;
    // The drawn picture: the picture itself without an icon, else what stands in for the icon.
    buttonDrawing drawing;
    const char* label;       // the text of a label drawing
    const char* icon;        // the theme's picture (a file name without ".svg"), or null
    bool again = false;      // the "again" form of a command: a small arrow on the picture
    bool alternate = false;  // the indeterminate image: hatched face, embossed picture
};

// Where the theme's pictures are looked up: the folder of its 16-pixel action pictures on a
// Debian system. Tests point it elsewhere to see the drawn stand-ins.
const std::string& buttonThemeFolder();
void setButtonThemeFolder(const std::string& folder);

// Registers the strip of one button under its id; an id registered already is kept.
bool registerButtonArt(const buttonArt& art);
// Registers every bar button's bitmap under its command id, and the digit strip; those
// registered already are kept.
void registerButtonBitmaps();
// The ids registered by registerButtonBitmaps for the program bar, the document bar (with the
// alternates and the spinner) and the other small steps, in bar order; count gives their number.
const buttonArt* programBarArt(int32_t& count);
const buttonArt* documentBarArt(int32_t& count);
