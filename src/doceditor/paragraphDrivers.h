// The drivers that put a paragraph around the line engines: hit testing a point, placing the
// caret of a position and painting the lines a clip band meets, each walking the paragraph's
// laid-out lines from the first one the page shows.
#pragma once
#include <cstdint>

#include "docmodel/cParaAttr.h"
#include "doceditor/cParaPosInfo.h"
#include "doceditor/lineContext.h"
#include "doceditor/paraPositions.h"
#include "objects/cDrawInfo.h"

class cLinePainter;

// One line handed to the painter; it measures through the engines' displays.
struct cLineDrawInfo : cDrawInfo {
    cLineContext* lineContext = nullptr;
    cParaAttr paraAttr;                 // resolved against the style
    const cStyleAttr* style = nullptr;
    int32_t lineLeft = 0;               // device units
    int32_t lineBottom = 0;
    int32_t selection[3] = {};          // positions in this paragraph
};

// The request the editor keeps for a whole page and hands paragraph by paragraph; doc is the
// engines' formatting context, and output goes to their drawing display.
struct cParaPaintRequest : cDrawInfo {
    cLineContext* lineContext = nullptr;
    int32_t selectionParagraph[3] = {};
    const int32_t* selectionPosition[3] = {};
    int32_t startLine = 0;   // advanced by the driver past what it skipped or painted
    int32_t stopLine = -1;   // the line that begins the next page; -1 none
    double yOffset = 0;      // of the page (mm)
    double paragraphTop = 0; // relative to the page
    double clipTop = 0, clipBottom = 0;
    int32_t directRepaint = 0;
    int32_t drawFrames = 0;
    cLinePainter* painter = nullptr;
};

// The line painter as the paint driver calls it.
class cLinePainter {
public:
    virtual ~cLinePainter() = default;
    virtual void paintDocLine(const cDocLine& line, const uint8_t* text, int32_t length, const cLineDrawInfo& info) = 0;
};

void hitTestParagraph(const cParaView& para, double x, double y, int32_t startLine, double paragraphTop,
                      cParaPosInfo& rec, cLineContext& ctx);
void caretXInParagraph(const cParaView& para, int32_t position, int32_t lineIndex, int32_t startLine,
                       double paragraphTop, cParaPosInfo& rec, cLineContext& ctx);
void paintParagraph(const cParaView& para, cParaPaintRequest& request);
