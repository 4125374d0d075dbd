// The fixed records a graph keeps its appearance and data binding in: line styles, frame,
// titles, scales, axes with their tick labels, legend and traces, with their stored forms (the
// tape and file forms are the same bytes), defaults and the font and colour indices they hold.
// Lengths are millimetres; scale, axis and factor numbers are long doubles read from the texts.
#pragma once
#include <cstdint>

#include "docmodel/cDocInfo.h"
#include "platform/cString.h"

class cColorTable;
class cExModule;
class cFileStream;
class cFontTable;
class cTape;
class cVar;

// One form serves tapes and files: read and write on either stream, and the four named
// operations over them, each answering its stream for chaining.
#define GRAPH_RECORD_STREAMS                          \
    template <class S> S& read(S& s);                 \
    template <class S> S& write(S& s) const;          \
    cTape& readTape(cTape& t);                        \
    cTape& writeTape(cTape& t) const;                 \
    cFileStream& readFile(cFileStream& s);            \
    cFileStream& writeFile(cFileStream& s) const;
// Their definitions around a record's one form, which the graph's readers also call.
#define GRAPH_RECORD_FORMS(R)                                                \
    template cTape& R::read(cTape&);                                         \
    template cTape& R::write(cTape&) const;                                  \
    template cFileStream& R::read(cFileStream&);                             \
    template cFileStream& R::write(cFileStream&) const;                      \
    cTape& R::readTape(cTape& t) { return read(t); }                         \
    cTape& R::writeTape(cTape& t) const { return write(t); }                 \
    cFileStream& R::readFile(cFileStream& s) { return read(s); }             \
    cFileStream& R::writeFile(cFileStream& s) const { return write(s); }

// The 6-byte font spec in its stored form.
template <class S> S& readFontSpec(S& s, cGraphFontSpec& spec);
template <class S> S& writeFontSpec(S& s, const cGraphFontSpec& spec);

// A colour or font index as marked in a table: the entry it names, nothing outside the table.
void markColorUsed(cColorTable& table, int16_t index);
void markFontUsed(cFontTable& table, int16_t index);
void remapColorIndex(int16_t& index, const cColorTable& from, const cColorTable& to);
void remapFontIndex(int16_t& index, const cFontTable& from, const cFontTable& to);

enum : uint8_t { lineStyleLine = 0x01, lineStyleSymbols = 0x02, lineStyleFill = 0x04 };
enum : uint8_t { traceTypeLine = 0, traceTypeStep = 1, traceTypeBar = 2 };

struct cGraphLineStyle {
    static constexpr uint32_t storedSize = 19;
    uint8_t flags = 0;
    uint8_t traceType = 0;
    uint8_t lineStyle = 0;
    uint8_t symbolStyle = 0;
    uint8_t fillStyle = 0;
    float lineWidth = 0;
    float symbolSize = 0;
    int16_t lineColor = 0;
    int16_t symbolColor = 0;
    int16_t fillColor = 0;

    // Whether a trace drawn with this style shows anything: a line, symbols on a line or step
    // trace, or a fill on a bar trace.
    bool showsSomething() const;
    GRAPH_RECORD_STREAMS
    void markUsedColors(cColorTable& colors) const;
    void remapColors(const cColorTable& from, const cColorTable& to);
};

enum : uint8_t { frameShadow = 0x01 };
enum : uint8_t { borderThin = 0, borderMedium = 1, borderThick = 2, borderNone = 3 };

struct cGraphFrame {
    static constexpr uint32_t storedSize = 52;
    uint8_t flags = 0;
    uint8_t border = 0;
    int16_t backgroundColor = 1;
    cGraphFontSpec titleFont;
    cGraphFontSpec labelFont;
    float axisWidth = 0, majorGridWidth = 0, minorGridWidth = 0;
    float majorTickWidth = 0, minorTickWidth = 0, majorTickSize = 0, minorTickSize = 0;
    int16_t axisColor = 0, majorGridColor = 0, minorGridColor = 0;
    uint8_t majorGridStyle = 0, minorGridStyle = 0;

    cGraphFrame() { setDefaults(); }
    void setDefaults();
    GRAPH_RECORD_STREAMS
    void markUsedFontsAndColors(cFontTable& fonts, cColorTable& colors) const;
    void remapFonts(const cFontTable& from, const cFontTable& to);
    void remapColors(const cColorTable& from, const cColorTable& to);
};

enum : uint8_t {
    titleLeftShown = 0x01, titleBottomShown = 0x02, titleRightShown = 0x04, titleTopShown = 0x08,
    titleLeftUpright = 0x10, titleRightUpright = 0x20,
};

struct cGraphTitles {
    uint8_t flags = 0;
    cString left, bottom, right, top;

    GRAPH_RECORD_STREAMS
};

enum : uint8_t { scaleAutomatic = 0x01, scaleLogarithmic = 0x02, scaleRangeValid = 0x04, scaleAutoStep = 0x08 };

struct cGraphScale {
    uint8_t flags = scaleAutomatic;
    cString fromText, toText, stepText;
    long double from = 0, to = 0, step = 0;
    long double effFrom = 0, effTo = 0, effStep = 1.0L;
    uint8_t subDivisions = 2;

    // Chooses a round step and the range drawn for data lo..hi (on a logarithmic scale decade
    // exponents) over an axis of the given length; compact for a vertical axis, colorBar for
    // an image's colour bar.
    void autoScale(long double lo, long double hi, long double length, int32_t compact, int32_t colorBar);
    // A zoom to lo..hi: the automatic range for it over an axis of the given length (kept
    // within within[0]..within[1] when given) becomes the fixed From and To, with their texts to
    // four significant digits and an automatic By.
    void zoomTo(long double lo, long double hi, long double length, int32_t compact, const long double* within = nullptr);
    // The typed step, made positive, cut to the range, and 0 when finer than a millimetre.
    void checkManualStep(long double length);
    // from, to and step from their texts.
    void readNumbers();
    GRAPH_RECORD_STREAMS
};

enum : uint8_t { labelShown = 0x01, labelSkipFirst = 0x02, labelSkipSecond = 0x04 };

struct cGraphLabel {
    uint8_t flags = 0;
    uint8_t format = 0;
    uint8_t precision = 0;
    cString factorText;
    long double factor = 0;

    cGraphLabel() { setDefaults(); }
    void setDefaults();
    GRAPH_RECORD_STREAMS
};

enum : uint8_t { axisShown = 0x01, axisAtValue = 0x02 };

struct cGraphAxis {
    uint8_t flags = axisShown;
    cString atText = "0.0";
    long double at = 0;
    uint8_t ticks = 5;
    cGraphLabel label;

    uint32_t tapeSize() const;
    // at and the label's factor from their texts.
    void readAt();
    GRAPH_RECORD_STREAMS
};

enum : uint8_t { axesMajorGrid = 0x01, axesMinorGrid = 0x02 };

struct cGraphAxes {
    uint8_t flags = 0;
    cGraphScale scale;
    cGraphAxis first;
    cGraphAxis second;

    uint32_t tapeSize() const;
    // The seven numbers of the scale and both axes from their texts.
    void readNumbers();
    GRAPH_RECORD_STREAMS
};

enum : uint8_t { legendShown = 0x01, legendVertical = 0x02, legendInside = 0x04, legendShadow = 0x08 };

struct cGraphTrace;

struct cGraphLegend {
    static constexpr uint32_t storedSize = 22;
    uint8_t flags = 0;
    uint8_t vertPos = 0;
    uint8_t horzPos = 0;
    float horzOffset = 0, vertOffset = 0;
    uint8_t border = 0;
    int16_t borderColor = 0;
    int16_t backgroundColor = 1;
    cGraphFontSpec font;
    // Measured on the current display; never stored.
    int32_t xOffset = 0, yOffset = 0, width = 0, height = 0;

    cGraphLegend() { setDefaults(); }
    void setDefaults();
    // The border's width in millimetres (0 for "None").
    double borderWidth() const;
    // Size and offsets of the legend box on the document's current display.
    void measure(const cDocInfo& doc, const cGraphTrace* traces, const cGraphLineStyle* styles, int32_t count);
    GRAPH_RECORD_STREAMS
    void markUsedFontsAndColors(cFontTable& fonts, cColorTable& colors) const;
    void remapFonts(const cFontTable& from, const cFontTable& to);
    void remapColors(const cColorTable& from, const cColorTable& to);
};

enum : uint8_t { traceFrozen = 0x01 };
// Bits of the frozen-data mask.
enum : uint8_t { frozenY = 0x01, frozenX = 0x02, frozenErr = 0x04 };

// One curve: up to three program variables by name, or while frozen the trace's own copies
// of their data (the variables then wait in the saved references).
struct cGraphTrace {
    uint8_t flags = 0;
    cString yText, xText, errText;
    cString yName, xName, errName;
    cString legend;
    uint32_t yRow = 0, xRow = 0;
    int32_t errRow = 0;
    cVar* yVar = nullptr;
    cVar* xVar = nullptr;
    cVar* errVar = nullptr;
    cVar* savedY = nullptr;
    cVar* savedX = nullptr;
    cVar* savedErr = nullptr;
    double yMin = 0, yMax = 0, xMin = 0, xMax = 0;

    cGraphTrace() = default;
    ~cGraphTrace();
    cGraphTrace(const cGraphTrace&) = delete;
    cGraphTrace& operator=(const cGraphTrace&) = delete;

    bool isFrozen() const { return flags & traceFrozen; }
    void setYText(const cString& text);
    void setXText(const cString& text);
    void setErrText(const cString& text);
    // A legend taken from a program string: cut to what a stored text can hold.
    void setLegendFromProgram(const char* text, size_t length);

    void bindVariables(cExModule* module);
    int32_t refersTo(const char* function, const char* variable) const;
    static int32_t nameRefersTo(const cString& name, const char* function, const char* variable);
    void clearChangedFlags();
    // takeTemporaries: an array the value stack is about to release (neither owned bit set)
    // gives up its value instead of being copied; the graph statement's expressions.
    void setFrozen(int32_t flag, bool takeTemporaries = false);
    void swapFrozen();
    // Drops the frozen copies (without touching the saved references).
    void releaseCopies();
    void widenYRange(long double& lo, long double& hi);
    void widenXRange(long double& lo, long double& hi);
    void computeYRange();
    void computeXRange();

    uint32_t tapeSize() const;
    GRAPH_RECORD_STREAMS
    // The data shown, each numeric variable with data under its mask bit. Reading makes the
    // trace frozen and replaces its copies.
    void prepareFrozenRead();
    cTape& readFrozenTape(cTape& t);
    cTape& writeFrozenTape(cTape& t) const;
    cFileStream& readFrozenFile(cFileStream& s);
    cFileStream& writeFrozenFile(cFileStream& s) const;
};

// The number at the start of a text (0 when none; an infinity as +-1e309).
long double graphNumberOf(const cString& text);
// Whether a variable holds numeric or complex data that a graph can draw or copy.
bool isGraphData(const cVar* v);
