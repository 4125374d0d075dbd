// The image viewer: a two-dimensional array of the running program shown as coloured cells
// under X and Y scales, with the trace that binds its four variables.
#pragma once
#include <cstdint>

#include "docmodel/cDocInfo.h"
#include "graph/graphRecords.h"
#include "objects/cObject.h"
#include "objects/objectFactory.h"
#include "platform/cString.h"
#include "platform/core/zGeometry.h"

class cFileStream;
class cTape;
class cVar;
class zDisplay;

enum : uint8_t { imageFlipH = 0x01, imageFlipV = 0x02, imageRgb = 0x04, imageFreezeData = 0x08 };
enum : uint8_t { imagePendingX = 0x01, imagePendingY = 0x02, imagePendingValues = 0x04, imagePendingColors = 0x08 };
enum : uint8_t { traceHoldsCopies = 0x01 };
// The four data variables in the order of every group and stored form.
enum : int32_t { imageX = 0, imageY = 1, imageData = 2, imageColors = 3, imageVarCount = 4 };

// Whether a variable can feed a viewer: a numeric-family value with storage; the image
// itself must also have rank 2.
bool imageVarUsable(const cVar* v);
bool imageVarUsableAsImage(const cVar* v);

// Where an image's data comes from: bound names, the variables found for them or the copies
// held under Freeze Data, and the measured ranges.
class cImageTrace {
public:
    cImageTrace() = default;
    ~cImageTrace();
    cImageTrace(const cImageTrace&) = delete;
    cImageTrace& operator=(const cImageTrace&) = delete;

    void setName(int32_t which, const cString& text);
    void bind(cExModule* module);
    void clearChangedMarks();
    int32_t refersTo(const char* function, const char* variable) const;
    void setFrozen(int32_t on);
    void swapLive();
    void swapXY();
    bool holdsCopies() const { return flags & traceHoldsCopies; }
    bool usable(int32_t which) const;
    // Forgets the variables without deleting anything (working copies that never own).
    void detach();

    // lo > hi on entry means an empty range.
    void xRange(long double& lo, long double& hi, uint8_t orientation);
    void yRange(long double& lo, long double& hi, uint8_t orientation);
    void valueRange(long double& lo, long double& hi);

    template <class S> void writeNames(S& s) const;
    template <class S> void readNames(S& s);
    // The mask byte and the usable variables; reading replaces the held copies.
    template <class S> void writeData(S& s) const;
    template <class S> void readData(S& s);
    uint32_t tapeSize() const;

    uint8_t flags = 0;
    cString names[imageVarCount];
    cString varNames[imageVarCount];
    cVar* vars[imageVarCount] = {};
    cVar* live[imageVarCount] = {};
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0, valueMin = 0, valueMax = 0;

private:
    void dropCopies();
    void axisRange(int32_t which, long double& lo, long double& hi, uint8_t orientation, double& mn, double& mx);
};

class cImage : public cObject {
public:
    cImage(cDocInfo* owner, int32_t setUp);
    cImage();
    ~cImage() override;

    void reset();
    void setFrozen(int32_t on);
    bool isFrozen() const { return flags & imageFreezeData; }

    // Scales, fitting and zoom.
    void updateXScale();
    void updateYScale();
    void updateValueRange();
    void updateScales(int32_t outputScaling);
    // The seven rectangles and the scale factors for the current window and output; with output
    // scaling the object's size is the one the layout scale gives.
    void layout(int32_t outputScaling);
    // The same at the document's present scales, the size included.
    void layoutAtScale(int32_t outputScaling);
    long double xAutoStep(long double from, long double to);
    long double yAutoStep(long double from, long double to);
    void dataSize(int32_t& width, int32_t& height);
    void naturalSize(int32_t& width, int32_t& height);
    void updateZoomFactor();
    // The zoom that gives a window ratio times the natural size: whole steps up or down.
    static int32_t zoomForRatio(double r);
    // The largest window side, in pixels: what a bitmap can hold.
    static constexpr int32_t windowLimit = 16384;
    void updateFactors();
    // Every number parsed again from its text after a read.
    void readNumbers();
    // Millimetres to device units on the current output, horizontally and vertically.
    double unitsX() const;
    double unitsY() const;

    // Paints the cells into cellRect on the display.
    void paintCells(zDisplay& d);
    // Background, border and shadow around frameRect.
    void drawFrame(zDisplay& d, bool intoBitmap);
    // Titles inside frameRect and the four axis sides inside labelRect, on `display`.
    void drawImageTitles();
    void drawImageAxes();
    void drawYAxis(int32_t side);
    void drawXAxis(int32_t side);
    void drawYTickNumber(long double value, int32_t y, int32_t side, const cGraphLabel& label);
    void drawXTickNumber(long double value, int32_t x, int32_t y, const cGraphLabel& label);
    // Grid lines over the cells at the ticks of the X and the Y scale.
    void drawXGrid();
    void drawYGrid();
    // The widest left or right tick number, and one bottom or top tick number.
    int32_t verticalLabelWidth(const cGraphLabel& label);
    int32_t horizontalLabelWidth(const cGraphLabel& label, long double value);
    // Device positions of X and Y values, and whether each direction is drawn mirrored.
    int32_t xAt(long double t) const;
    int32_t yAt(long double t) const;
    bool reversedX() const;
    bool reversedY() const;
    // The first tick: From, or the first whole multiple of By when the range spans more.
    static long double firstTick(long double from, long double to, long double by);

    // cObject
    void checkRefresh() override;
    uint8_t typeId() override { return objectTypeImage; }
    int32_t isBitmapView() override { return 1; }
    int32_t pixelWidth(const zDisplay& display) override;
    int32_t pixelHeight(const zDisplay& display) override;
    void computeExtent(int32_t& printerWidth, int32_t& printerAscent, int32_t& printerDescent, int32_t& screenWidth,
                       int32_t& screenDescent) override;
    void typeName(cString& name) override { name.append("Image"); }
    void plotRect(zRect& rect) override;
    int32_t edit(zWindow* window, cTape& oldState, cTape& newState, cExModule* module, int32_t standAlone) override;
    void draw(int32_t x, int32_t y, int32_t width, int32_t height, int32_t descent, const cDrawInfo& info,
              int32_t item) override;
    // Applies an edit record (a zoom or the Image dialog's changes) written for undo or redo.
    int32_t loadFromBuffer(const uint8_t* buffer, uint32_t size, cExModule* module) override;
    // Fixes the X and Y scales to the part of the plot dragged over; false when nothing changes.
    int32_t zoomToRect(const zRect& rect, cTape& oldState, cTape& newState) override;
    void markUsedFontsAndColors() override;
    void remapFonts(const cFontTable& fromTable, const cFontTable& toTable) override;
    void remapColors(const cColorTable& fromTable, const cColorTable& toTable) override;
    int32_t needsResize() override;
    int32_t updateSize() override;
    int32_t isDataViewer() override { return 1; }
    void bindVariables(cExModule* module) override;
    void clearVariableMarks() override { trace.clearChangedMarks(); }
    int32_t refersTo(const char* function, const char* variable) override {
        return trace.refersTo(function, variable);
    }
    void colorsChanged() override;
    int32_t readFile(cFileStream& s) override;
    int32_t writeFile(cFileStream& s) override;
    int32_t writeFileWithData(cFileStream& s) override;
    void readTape(cTape& t) override;
    cTape& writeTape(cTape& t) override;
    int32_t writeRtf(cTape& out) override;
    uint32_t tapeSize() override;

    cDocInfo* owner() const { return owner_; }

    uint8_t flags = 0;
    uint8_t pending = imagePendingX | imagePendingY | imagePendingValues | imagePendingColors;
    cImageTrace trace;
    cGraphFrame frame;
    cGraphTitles titles;
    cGraphAxes yAxes;
    cGraphAxes xAxes;
    cGraphScale colorScale;
    zDisplay* display = nullptr;
    zRect frameRect{}, labelRect{}, titleRect{}, numberRect{}, axisLineRect{}, plotRect_{}, cellRect{};
    long double xFactor = 0, yFactor = 0;
    long double xFrom = 0, xTo = 0, xStep = 0, yFrom = 0, yTo = 0, yStep = 0;
    int16_t borderWidth = 0, shadowWidth = 0;
    int16_t zoom = 1;
    int32_t windowWidth = 256, windowHeight = 256;
    double windowWidthF = 256.0, windowHeightF = 256.0;
    double zoomFactor = 1.0;
    uint8_t orientation = 0;
    uint8_t drawState = 0;
    int32_t printWidth = 0, printHeight = 0, screenWidth = 0, screenHeight = 0;
    int32_t lastDataWidth = 0, lastDataHeight = 0;

private:
    // Millimetres to device units for lines and ticks: at least 1.
    int32_t mmUnits(double mm, bool vertical) const;
    zColor tableColor(int32_t index) const;
    // A filled rectangle with the current pen and brush, mirrored where the direction is.
    void fillSpan(zDisplay& d, zRect r) const;
    // The grid of one direction: vertical lines at the X ticks, or horizontal at the Y ticks.
    void drawGrid(bool horizontalLines);
    // An axis side's line, drawn, and what its ticks and numbers need; false when nothing more
    // is drawn on it.
    struct sidePlan;
    bool planSide(bool vertical, int32_t side, const cGraphAxis& axis, sidePlan& plan);
    void setDefaultAxes();
    void writeWindowAndZoom(cTape& t) const;
    void updateAxisScale(bool vertical);
    long double autoStep(bool vertical, long double from, long double to);
    int32_t writeFileForm(cFileStream& s, bool withData);
    template <class S> void writeBody(S& s, bool withData);
    template <class S> void readBody(S& s);

    cDocInfo* owner_ = nullptr;
};

cObjectKind imageViewerKind();
