// The document record's defaults and line.
#include "shell/documentOptions.h"

#include "shell/colorTable.h"
#include "shell/optionLineReader.h"

// Fills the document record from the system colours and turns it into one line of numbers and
// back. The line holds twelve integers, then an RGB for each colour whose index is custom, then
// the undo depth. Values are known by position alone, so loadLine and saveLine must keep the same
// order.
cDocumentOptions::cDocumentOptions() {
    cSystemColors sys = cSystemColors::current();
    foreground = sys.windowText;
    background = sys.window;
    fields = background == zRgb(128, 128, 128) ? zRgb(192, 192, 192) : zRgb(128, 128, 128);
    alert = background == zRgb(255, 0, 0) ? zRgb(0, 255, 0) : zRgb(255, 0, 0);
    zColor unused = 0;
    // Both greys are in the table, so nothing is written to unused: the index is 8 for dark gray
    // or 15 for light gray.
    fieldsIndex = colorIndexOf(fields, unused);
}

void cDocumentOptions::refreshSystemColors(const cSystemColors& colors) {
    foreground = colors.windowText;
    background = colors.window;
    foregroundIndex = 0;
    backgroundIndex = 0;
}

void cDocumentOptions::loadLine(const char* line) {
    std::string s(line);
    cOptionLineReader r(s);
    for (int32_t* f : {&viewRuler, &viewMargins, &viewWholePage, &viewSpecialChars, &avoidWidows, &avoidOrphans,
                       &updateFields, &usePrinterPage, &units, &foregroundIndex, &backgroundIndex, &fieldsIndex})
        r.readInt(*f);
    if (units != 0 && units != 1) units = 0;
    // Foreground and background repair to automatic; the fields colour to its own RGB.
    struct slot {
        // References, so that the loop's copies of slot still write to the record itself.
        int32_t& index;
        zColor& rgb;
        bool toAuto;
    };
    for (slot c : {slot{foregroundIndex, foreground, true}, slot{backgroundIndex, background, true},
                   slot{fieldsIndex, fields, false}}) {
        if (c.index == colorIndexCustom) {
            // Only a custom index has an RGB in the line; reading one for another index would
            // swallow the numbers after it.
            r.readRgb(c.rgb);
        } else if (c.index >= 1 && c.index <= colorTableSize) {
            c.rgb = tableColor(c.index);
        } else if (c.index > colorIndexCustom) {
            // An index of 20 with fields at 128, 128, 128 becomes 8. An RGB outside the table
            // gives 17 and stays as it is.
            c.index = c.toAuto ? colorIndexAuto : colorIndexOf(c.rgb, c.rgb);
        }
    }
    r.readInt(undoLevels);
}

cString cDocumentOptions::saveLine() const {
    std::string s;
    for (int32_t v : {viewRuler, viewMargins, viewWholePage, viewSpecialChars, avoidWidows, avoidOrphans,
                      updateFields, usePrinterPage, units, foregroundIndex, backgroundIndex, fieldsIndex})
        s += (s.empty() ? "" : " ") + std::to_string(v);
    if (foregroundIndex == colorIndexCustom) s += rgbText(foreground);
    if (backgroundIndex == colorIndexCustom) s += rgbText(background);
    if (fieldsIndex == colorIndexCustom) s += rgbText(fields);
    s += " " + std::to_string(undoLevels);
    return cString(std::move(s));
}
