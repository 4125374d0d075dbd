// Hit-test, caret and paint drivers: the paragraph's resolved attributes, its vertical walk
// (space before on line 0, each line the larger of its height and the line spacing) and the
// hand-over of one line at a time to the engines.
#include "doceditor/paragraphDrivers.h"

#include <algorithm>
#include <cmath>

#include "docmodel/cDocInfo.h"
#include "doceditor/lineEngines.h"
#include "platform/gdi/zDisplay.h"

namespace {
// Each driver resolves the paragraph's attributes, finds the starting line and follows the linked
// lines while keeping a running top and bottom in millimetres. Hit testing stops at a height and
// the caret at a line index; both fill the position record and leave the place within the line to
// a line engine. Painting turns the same walk into device units, passes over lines above the clip
// band and hands the others to the painter, advancing the request's start line as it goes.
struct paraPrep {
    const cStyleAttr* style = nullptr;
    double spacing = 0, before = 0;
};

// Merges the style into a copy of the paragraph's own attributes, left in attrs for the caller. It
// reads para.spec unchecked, so callers test it first.
paraPrep prepare(const cParaView& para, const cDocInfo& info, cParaAttr& attrs, uint8_t* styleIndex) {
    paraPrep p;
    p.style = &paraStyle(para, info);
    attrs = para.spec->para;
    attrs.inheritFrom(p.style->para);
    if (styleIndex) *styleIndex = para.spec->style;
    // A 255 still there after the style is merged counts as no spacing, not as 255 points.
    auto points = [](uint8_t v) { return v == 255 ? uint8_t(0) : v; };
    p.spacing = paraPointsToMm(info, points(attrs.lineSpacing));
    p.before = paraPointsToMm(info, points(attrs.spaceBefore));
    return p;
}

double advance(const paraPrep& p, const cDocLine& line) { return std::max(p.spacing, double(line.height)); }

void copyLine(cParaPosInfo& rec, const cDocLine& line) {
    // The copy stands for one line; clearing the link keeps the record from leading into the
    // paragraph's own list.
    rec.lineCopy = line;
    rec.lineCopy.next = nullptr;
}
}  // namespace

void hitTestParagraph(const cParaView& para, double x, double y, int32_t startLine, double paragraphTop,
                      cParaPosInfo& rec, cLineContext& ctx) {
    if (!para.spec || !ctx.info) return;
    const paraPrep p = prepare(para, *ctx.info, rec.paraAttr, &rec.style);
    const cDocLine* line = paraLine(para, startLine);
    if (!line) return;
    double top = paragraphTop, bottom = paragraphTop + (startLine == 0 ? p.before : 0);
    rec.line = startLine;
    for (;;) {
        bottom += advance(p, *line);
        // A point below the text lands on the last line, or on the line just before
        // continuingLine, which the caller must have set in rec.
        if (y <= bottom || !line->next || rec.line + 1 == rec.continuingLine) break;
        top = bottom;
        line = line->next;
        ++rec.line;
    }
    rec.onLastLine = line->next ? 0 : 1;
    copyLine(rec, *line);
    rec.x = paraLineStartX(rec.paraAttr, *ctx.info, line->screenWidth, rec.line);
    lineXToPosition(*line, x, *p.style, para.text, para.length, rec, ctx);
    rec.lineTop = top;
    rec.lineBottom = bottom;
}

void caretXInParagraph(const cParaView& para, int32_t position, int32_t lineIndex, int32_t startLine,
                       double paragraphTop, cParaPosInfo& rec, cLineContext& ctx) {
    if (!para.spec || !ctx.info) return;
    const paraPrep p = prepare(para, *ctx.info, rec.paraAttr, &rec.style);
    const cDocLine* line = paraLine(para, startLine);
    if (!line) return;
    double top = paragraphTop;
    double bottom = paragraphTop + (startLine == 0 ? p.before : 0) + advance(p, *line);
    rec.line = startLine;
    // An index past the end settles on the last line, and one before startLine stays on startLine.
    while (rec.line < lineIndex && line->next) {
        line = line->next;
        ++rec.line;
        top = bottom;
        bottom += advance(p, *line);
    }
    rec.onLastLine = line->next ? 0 : 1;
    copyLine(rec, *line);
    rec.x = paraLineStartX(rec.paraAttr, *ctx.info, line->screenWidth, rec.line);
    // A position before this line's start is measured as the start itself.
    linePositionToX(*line, std::max(position, line->start), *p.style, para.text, para.length, rec, ctx);
    rec.lineTop = top;
    rec.lineBottom = bottom;
}

void paintParagraph(const cParaView& para, cParaPaintRequest& req) {
    if (!para.spec || !req.lineContext || !req.lineContext->info || !req.lineContext->drawing) return;
    const cDocInfo& info = *req.lineContext->info;
    zDisplay& display = req.lineContext->drawing->display();
    const double paragraphTop = req.paragraphTop + req.yOffset;
    if (paragraphTop > req.clipBottom || (req.stopLine >= 0 && req.startLine >= req.stopLine)) return;
    const bool window = display.kind() == zDisplay::kindWindow;
    const cDocLine* line = paraLine(para, req.startLine);
    if (!line) return;

    cLineDrawInfo draw;
    static_cast<cDrawInfo&>(draw) = req;
    draw.lineContext = req.lineContext;
    const paraPrep p = prepare(para, info, draw.paraAttr, nullptr);
    draw.style = p.style;
    const int32_t L = para.length;
    for (int k = 0; k < 3; ++k) {
        const int32_t P = req.paragraphIndex;
        const int32_t* given = req.selectionPosition[k];
        // Mode 0 is one range from the first selection paragraph to the second, settled in a
        // single pass. For paragraphs 2 to 4, paragraph 3 gets 0 to L + 1, all of it; a null
        // position pointer gives -1.
        if (req.selectionMode == 0) {
            if (P < req.selectionParagraph[0] || P > req.selectionParagraph[1]) {
                draw.selection[0] = draw.selection[1] = draw.selection[2] = 0;
                break;
            }
            const int32_t* first = req.selectionPosition[0];
            const int32_t* second = req.selectionPosition[1];
            draw.selection[0] = P == req.selectionParagraph[0] ? (first ? *first : -1) : 0;
            draw.selection[1] = P == req.selectionParagraph[1] ? (second ? *second : -1) : L + 1;
            draw.selection[2] = draw.selection[0];
            break;
        }
        const int32_t Pk = req.selectionParagraph[k];
        // In other modes each mark is placed by itself: past the end of paragraphs before it, at 0
        // in those after it.
        draw.selection[k] = P == Pk ? (given ? *given : -1) : P < Pk ? L + 1 : 0;
    }

    const double paragraphBottom = para.spec->bottomY + req.yOffset;
    auto toDeviceY = [&](double y) {
        // Clamping before the cast keeps far-off heights within what int32_t can hold.
        const double v = std::floor((y - info.docOriginY) * info.vScale);
        return info.deviceOriginY + int32_t(std::clamp(v, -1e9, 1e9));
    };
    double top = paragraphTop;
    double bottom = top + (req.startLine == 0 ? p.before : 0) + advance(p, *line);
    // The last line's box reaches down to the paragraph's bottom, so the space after is drawn with
    // it. It reads the running bottom, so it fits only the line the walk is on.
    auto boxBottom = [&](const cDocLine& l) { return l.next ? bottom : std::max(bottom, paragraphBottom); };
    // Taken before the loop below narrows the display's clip region line by line.
    const zRect clip = display.clipBox();
    // The space after the last line drawn, in the display's current brush: a paragraph that
    // goes on on the next page leaves the rest of this page's text area blank.
    auto eraseAfter = [&](double lastBottom) {
        if (!req.eraseFirst || lastBottom >= req.clipBottom) return;
        const double from = std::max(lastBottom, req.clipTop), to = std::min(paragraphBottom, req.clipBottom);
        zRect band{req.areaLeft, std::max(toDeviceY(from), clip.top), req.areaRight, std::min(toDeviceY(to), clip.bottom)};
        if (!band.isEmpty() && display.brush()) display.fillRect(band, *display.brush());
    };
    // Lines that end above the band are passed without the painter.
    while (boxBottom(*line) <= req.clipTop) {
        ++req.startLine;
        if (req.startLine == req.stopLine || !line->next) {
            // The page's part of the paragraph lies above the band; the blank after it may not.
            if (req.startLine == req.stopLine) eraseAfter(bottom);
            return;
        }
        // Passed lines still move top and bottom, since the lines drawn later are placed from
        // them.
        top = bottom;
        line = line->next;
        bottom += advance(p, *line);
    }

    zRect rect = clip;
    rect.top = std::max(clip.top, toDeviceY(top));
    bool ranOut = false;
    double lastBottom = top;
    while (top <= req.clipBottom) {
        const int32_t lineBottom = toDeviceY(boxBottom(*line));
        rect.bottom = std::min(lineBottom, clip.bottom);
        draw.lineBottom = lineBottom;
        if (!rect.isEmpty()) {
            int32_t width = line->deviceWidth;
            if (window) {
                // On a window each line may draw only in its own strip, and its screen width is
                // used for alignment.
                const zRegion region(rect);
                display.selectClipRegion(&region);
                width = line->screenWidth;
            }
            draw.lineLeft = paraLineStartDeviceX(draw.paraAttr, info, width, req.startLine);
            if (req.painter) req.painter->paintDocLine(*line, para.text, para.length, draw);
            // The next strip starts where this one ended, leaving neither gap nor overlap between
            // lines.
            rect.top = rect.bottom;
        }
        lastBottom = bottom;
        top = bottom;
        ++req.startLine;
        if (req.startLine == req.stopLine || !line->next) {
            ranOut = true;
            break;
        }
        line = line->next;
        bottom += advance(p, *line);
    }
    if (window) {
        // Leaves the window clipped to what lies below the painted lines, which also bounds the
        // erase that follows.
        const zRegion rest(zRect{clip.left, rect.top, clip.right, clip.bottom});
        display.selectClipRegion(&rest);
    }
    if (ranOut) eraseAfter(lastBottom);
}
