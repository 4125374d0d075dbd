// The graph viewer: an embedded object plotting up to sixteen traces of the running program's
// variables, live or frozen, with its records, layout and stored forms.
#pragma once
#include <cstdint>
#include <optional>

#include "graph/graphRecords.h"
#include "objects/cObject.h"
#include "objects/objectFactory.h"
#include "platform/core/zGeometry.h"

class cGraph;
class cVar;
struct cGraphPaint;
struct zPoint;

constexpr int32_t graphMaxTraces = 16;

enum : uint8_t { graphRescaleY = 0x01, graphRescaleX = 0x02, graphFrozen = 0x04 };

// The graph's entry in the object factory; registering it again restores it after another kind
// took its id.
cObjectKind graphObjectKind();
bool registerGraphKind();
// The graph a running program's graph statement puts into the Draft: exactly count traces of the
// variables, else null.
cObject* graphFromProgram(cDocInfo* owner, cVar* const* y, cVar* const* x, cVar* const* errors,
                          cVar* const* legends, int32_t count);

// The eight rectangles of a layout, in device pixels.
enum { layoutFrameRect, layoutAxesRect, layoutTitleRect, layoutTickRect, layoutAxisRect, layoutPlotRect,
       layoutClipRect, layoutLegendRect, layoutRectCount };

class cGraph : public cObject {
public:
    // An empty graph for the document; setUp gives it the default set-up.
    cGraph(cDocInfo* owner, int32_t setUp);
    ~cGraph() override;
    // The graph of the program's graph statement: count traces (at most 16 are taken) of the
    // given variables, frozen at once. The caller checks traceCount() against what it asked.
    static cGraph* cGraphFromVariables(cDocInfo* owner, cVar* const* yVariables, cVar* const* xVariables,
                                       cVar* const* errorVariables, cVar* const* legendVariables, int32_t count);
    // A graph without owner, for the factory's questions and for consuming a tape form.
    static cGraph* cGraphPrototype();

    void setDefaults();
    void buildTracesFromVariables(cVar* const* yVariables, cVar* const* xVariables, cVar* const* errorVariables,
                                  cVar* const* legendVariables, int32_t count);
    // takeTemporaries: see cGraphTrace::setFrozen.
    void freezeTraces(int32_t flag, bool takeTemporaries = false);
    void toggleTraceFreezeMarks();
    void remeasureLegend();
    int32_t xDataChanged();

    // Layout (device pixels of the owner's current display).
    void layoutFrame(const zRect& rect);
    void layoutTitles();
    void layoutYTicks();
    void layoutXTicks();
    void layoutPlot();
    // The range and step one axes record is drawn with.
    static void effectiveRange(const cGraphAxes& axes, long double& from, long double& to, long double& step);
    // The millimetres an axis can use for the range lo..hi.
    long double yAxisLength(long double lo, long double hi);
    long double xAxisLength(long double lo, long double hi);
    // The step automatic scaling would choose for a..b (the held one on an automatic scale).
    long double yAutoStep(long double a, long double b);
    long double xAutoStep(long double a, long double b);
    int32_t maxYLabelWidth(const cGraphLabel& label);
    int32_t xLabelWidth(const cGraphLabel& label, long double value);

    // Drawing, on the display and in the repaint mode of one drawing pass.
    void drawFrame(cGraphPaint& p);
    void drawXGrid(cGraphPaint& p);
    void drawYGrid(cGraphPaint& p);
    void drawAxes(cGraphPaint& p);
    // side 0: the left axis, 1: the right one.
    void drawYAxis(cGraphPaint& p, int32_t side);
    // side 0: the top axis, 1: the bottom one.
    void drawXAxis(cGraphPaint& p, int32_t side);
    void drawTraces(cGraphPaint& p);
    void drawTitles(cGraphPaint& p);
    void drawLegend(cGraphPaint& p);
    // The text of a tick label for the value on an axis with this scale.
    static void tickLabelText(char* buffer, size_t size, const cGraphLabel& label, const cGraphScale& scale,
                              long double value);
    // Minor tick offsets from a major tick, u device units per step unit, into offsets (room for
    // 256); answers their count.
    static int32_t minorTickOffsets(const cGraphAxes& axes, long double u, int32_t* offsets);
    // The part of the segment (plot-relative, y upwards) inside the box 0..width x 0..height:
    // 1 with the flagged ends moved onto the border and both ends rounded into a and b, 0 when
    // nothing of it is inside.
    static int32_t clipSegment(long double x0, long double y0, long double x1, long double y1, long double width,
                               long double height, int32_t clipStart, int32_t clipEnd, zPoint& a, zPoint& b);

    // cObject
    void checkRefresh() override;
    uint8_t typeId() override { return objectTypeGraph; }
    int32_t isBitmapView() override { return 1; }
    int32_t pixelWidth(const zDisplay& display) override;
    int32_t pixelHeight(const zDisplay& display) override;
    void computeExtent(int32_t& printerWidth, int32_t& printerAscent, int32_t& printerDescent, int32_t& screenWidth,
                       int32_t& screenDescent) override;
    void typeName(cString& name) override;
    void plotRect(zRect& rect) override;
    int32_t zoomToRect(const zRect& rect, cTape& oldState, cTape& newState) override;
    int32_t edit(zWindow* window, cTape& oldState, cTape& newState, cExModule* module, int32_t flag) override;
    void draw(int32_t x, int32_t y, int32_t width, int32_t height, int32_t descent, const cDrawInfo& info,
              int32_t item) override;
    int32_t loadFromBuffer(const uint8_t* buffer, uint32_t size, cExModule* module) override;
    void markUsedFontsAndColors() override;
    void remapFonts(const cFontTable& fromTable, const cFontTable& toTable) override;
    void remapColors(const cColorTable& fromTable, const cColorTable& toTable) override;
    int32_t isDataViewer() override { return 1; }
    void remeasure() override { remeasureLegend(); }
    void bindVariables(cExModule* module) override;
    void clearVariableMarks() override;
    int32_t refersTo(const char* function, const char* variable) override;
    void colorsChanged() override { layout[layoutFrameRect] = zRect{}; }
    int32_t readFile(cFileStream& s) override;
    int32_t writeFile(cFileStream& s) override;
    int32_t writeFileWithData(cFileStream& s) override;
    void readTape(cTape& t) override;
    cTape& writeTape(cTape& t) override;
    int32_t writeRtf(cTape& out) override;
    uint32_t tapeSize() override;

    // The Graph dialog's working copy shows the dialog's trace slots, which it never owns.
    void borrowTraces(cGraphTrace* slots, int32_t count);
    void setBorrowedTraceCount(int32_t count);
    void returnTraces();

    int32_t traceCount() const { return traceCount_; }
    cGraphTrace* traces() { return traces_; }
    cDocInfo* owner() const { return owner_; }
    bool isFrozen() const { return graphFlags & graphFrozen; }

    uint8_t graphFlags = 0;
    cGraphLineStyle lineStyles[graphMaxTraces];
    cGraphFrame frame;
    cGraphTitles titles;
    cGraphAxes yAxes;
    cGraphAxes xAxes;
    cGraphLegend legend;
    zRect layout[layoutRectCount] = {};
    long double xFactor = 0, yFactor = 0;
    int16_t borderWidth = 0, shadowOffset = 0;
    uint8_t redrawLevel = 0;
    int32_t printerWidth = 0, printerHeight = 0, screenWidth = 0, screenHeight = 0;

private:
    cGraph() = default;
    // Replaces the traces by count default ones (none for 0); false, with the traces kept,
    // when the array cannot be had.
    bool allocateTraces(int32_t count);
    void dropTraces();
    void readNumbers();
    template <class S> void writeRecords(S& s, uint8_t frozenByte);
    template <class S> void writeFrozenData(S& s);
    // Everything after the trace count; stored is the count in the stream, of which the
    // traces held are read and the rest dropped.
    template <class S> void readBody(S& s, int32_t stored);
    int32_t writeFileForm(cFileStream& s, bool withData);
    void layoutTicks(bool vertical);
    // A drawing elsewhere (a printer, the clipboard's metafile) lays the graph out for its own
    // size and leaves that layout for the next drawing there; the layout the screen's picture
    // was drawn with is kept aside meanwhile and comes back at the screen's next drawing, so
    // that the pane goes on showing what it showed.
    struct cScreenLayout {
        cGraphScale x, y;
        zRect rects[layoutRectCount];
        long double xFactor, yFactor;
        int16_t border, shadow;
        uint8_t redrawLevel, rescale;
        int32_t refresh;
    };
    void keepScreenLayout();
    void restoreScreenLayout();
    std::optional<cScreenLayout> screenLayout_;
    long double autoStep(bool vertical, long double a, long double b);

    cDocInfo* owner_ = nullptr;
    int8_t traceCount_ = 0;
    cGraphTrace* traces_ = nullptr;
};
