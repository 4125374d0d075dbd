// The table viewer: program variables shown as ruled columns of values under a title row,
// live or from kept copies (Freeze Data), with its columns and their stored forms.
#pragma once
#include <cstdint>

#include "docmodel/cDocInfo.h"
#include "objects/cObject.h"
#include "objects/objectFactory.h"
#include "platform/cString.h"

class cData;
class cVar;

constexpr int32_t tableMaxColumns = 16;
constexpr int32_t tableMaxRows = 999;

enum : uint8_t { tableFreezeData = 0x01, tableVerticalLines = 0x02, tableHorizontalLines = 0x04, tableShadow = 0x08 };
enum : uint8_t { tableBorderThin = 0, tableBorderMedium = 1, tableBorderThick = 2, tableBorderNone = 3 };
enum : uint8_t { columnFrozen = 0x01 };

// One column: the reference typed by the user ([function:]variable[.index]), the name looked
// up, its number format, and the variable shown (the program's, or its own kept copy).
class cTableCol {
public:
    // Column arrays are global-heap blocks: a failed allocation makes `new[]` answer null.
    static void* operator new[](size_t bytes) noexcept;
    static void operator delete[](void* block) noexcept;

    cTableCol() = default;
    ~cTableCol();
    cTableCol(const cTableCol&) = delete;
    cTableCol& operator=(const cTableCol&) = delete;

    void setReference(const cString& text);
    // The values the column shows; 0 when its variable shows none.
    uint32_t valueCount() const;
    // The value the column's rows run over: the variable's, or a row of a matrix.
    const cData* values() const;
    bool hasData() const;
    void bind(cExModule* module);
    int32_t refersTo(const char* function, const char* variable) const;
    void setFrozen(int32_t on);
    void swapVariables();
    bool isFrozen() const { return flags & columnFrozen; }
    // Forgets the variables without deleting anything (working copies that never own).
    void detach() { var = liveVar = nullptr; flags &= uint8_t(~columnFrozen); }
    // Texts and formats as in another column.
    void takeSettings(const cTableCol& other);
    // Every field of another column, its variable pointers shared (neither side gives them up).
    void copyFrom(const cTableCol& other);

    template <class S> S& write(S& s) const;
    template <class S> S& read(S& s);
    // The column's data record: has data, then the variable.
    void writeData(cTape& t) const;
    void writeData(cFileStream& s) const;
    // Marks the column frozen and reads its data into a fresh variable (a kept copy is let go
    // first).
    void readData(cTape& t);
    void readData(cFileStream& s);
    uint32_t recordSize() const { return uint32_t(reference.length() + title.length() + 10); }

    uint8_t flags = 0;
    cString reference;
    cString varName;
    cString title;
    uint32_t index = 0;
    uint8_t format = 0;
    uint8_t width = 16;
    uint8_t precision = 2;
    uint8_t padding = 2;
    cVar* var = nullptr;
    cVar* liveVar = nullptr;
};

class cTable : public cObject {
public:
    cTable(cDocInfo* owner, int32_t setUp);
    cTable();
    ~cTable() override;
    // The table statement of a running program: one column per variable, kept copies of their
    // values. The caller compares columnCount() with count.
    static cTable* cTableFromVariables(cDocInfo* owner, cVar* const* values, cVar* const* titles, int32_t count);

    void reset();
    void setColumnsFromVariables(cVar* const* values, cVar* const* titles, int32_t count);
    void setFrozen(int32_t on);
    void swapColumnVariables();
    bool isFrozen() const { return style & tableFreezeData; }
    // Replaces the columns by count default ones (none for 0); false, with the columns kept,
    // when the array cannot be had.
    bool allocateColumns(int32_t count);
    // Takes an array made elsewhere (the Table dialog's working columns), owned elsewhere.
    void borrowColumns(cTableCol* columns, int32_t count);
    void releaseBorrowed();

    // Measuring and drawing.
    void measure();
    void drawContent(int32_t left, int32_t top, int32_t right, int32_t bottom, zDisplay& display, bool intoBitmap);
    // The largest table kept as a picture on screen (16 MB of pixels); longer ones draw their
    // visible rows at each paint.
    static constexpr uint64_t maxCachedPixels = uint64_t(4) << 20;
    void drawVisiblePart(int32_t x, int32_t bottom, int32_t width, int32_t height, const cDrawInfo& info);
    // The texts of one numeric cell: real part, imaginary part, sign (0 for none).
    static void formatNumber(const cTableCol& column, long double re, long double im, cString& real, cString& imag,
                             char& sign);
    cGraphFontSpec fontSpec() const { return {fontStyle, fontIndex, int8_t(fontSize), textColor}; }
    // The height of the union of the title rectangles on the display the document measures on.
    int32_t titleHeight() const;

    // cObject
    void checkRefresh() override;
    uint8_t typeId() override { return objectTypeTable; }
    int32_t pixelWidth(const zDisplay& display) override;
    int32_t pixelHeight(const zDisplay& display) override;
    void computeExtent(int32_t& printerWidth, int32_t& printerAscent, int32_t& printerDescent, int32_t& screenWidth,
                       int32_t& screenDescent) override;
    void typeName(cString& name) override { name.append("Table"); }
    int32_t edit(zWindow* window, cTape& oldState, cTape& newState, cExModule* module, int32_t standAlone) override;
    void draw(int32_t x, int32_t y, int32_t width, int32_t height, int32_t descent, const cDrawInfo& info,
              int32_t item) override;
    int32_t loadFromBuffer(const uint8_t* buffer, uint32_t size, cExModule* module) override;
    void markUsedFontsAndColors() override;
    void remapFonts(const cFontTable& fromTable, const cFontTable& toTable) override;
    void remapColors(const cColorTable& fromTable, const cColorTable& toTable) override;
    int32_t isDataViewer() override { return 1; }
    void bindVariables(cExModule* module) override;
    void clearVariableMarks() override;
    int32_t refersTo(const char* function, const char* variable) override;
    void colorsChanged() override { setFlag(objectNeedsRefresh, 1); }
    int32_t readFile(cFileStream& s) override;
    int32_t writeFile(cFileStream& s) override;
    int32_t writeFileWithData(cFileStream& s) override;
    void readTape(cTape& t) override;
    cTape& writeTape(cTape& t) override;
    int32_t writeRtf(cTape& out) override;
    uint32_t tapeSize() override;

    cDocInfo* owner() const { return owner_; }
    int32_t columnCount() const { return columnCount_; }
    cTableCol* columns() const { return columns_; }

    uint8_t style = 0;
    uint32_t firstRow = 0;
    int16_t rowCount = 0;
    uint8_t fontStyle = 0;
    int16_t fontIndex = 0;
    uint8_t fontSize = 10;
    int16_t textColor = 0;
    int16_t backgroundColor = 1;
    uint8_t border = tableBorderNone;
    double charWidth = 0;
    double rowHeight = 0;
    cString measurePrinter;
    int16_t measureDpiX = 0, measureDpiY = 0, measureScaleX = 0, measureScaleY = 0;
    int32_t printWidth = 0, printHeight = 0, screenWidth = 0, screenHeight = 0;

private:
    template <class S> void writeSettings(S& s) const;
    template <class S> void readSettings(S& s);
    int32_t writeFileForm(cFileStream& s, bool withData);
    bool measuringSituationChanged() const;
    void dropColumns();

    cDocInfo* owner_ = nullptr;
    int8_t columnCount_ = 0;
    cTableCol* columns_ = nullptr;
    bool borrowed_ = false;
    bool measured_ = false;
    // The display scales measured at, exactly: the recorded whole numbers cannot tell the
    // whole-page view's scales apart.
    double measuredHScale_ = 0, measuredVScale_ = 0;
};

cObjectKind tableViewerKind();
