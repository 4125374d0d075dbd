// The line painter of document paragraphs: runs of text with their fonts and colours, the
// shown forms of tabs, breaks, fields, objects and numbered items, the marks of special
// characters and, on the screen, the paragraph mark and the inversion of the selection.
#pragma once
#include "doceditor/paragraphDrivers.h"

// Paints one laid-out line onto the drawing display of info.lineContext. With paintText off
// the line is only walked, so that a selection-only repaint inverts what changed.
void paintDocLine(const cDocLine& line, const uint8_t* text, int32_t length, const cLineDrawInfo& info);

// The painter the paint driver is given for documents.
class cDocLinePainter : public cLinePainter {
public:
    void paintDocLine(const cDocLine& line, const uint8_t* text, int32_t length, const cLineDrawInfo& info) override {
        ::paintDocLine(line, text, length, info);
    }
};
