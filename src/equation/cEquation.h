// The equation document object: one typeset formula of a document, stored as an equation
// tape, either a numbered display equation that takes its whole line or an expression on the
// text's baseline. Every measure, draw, edit and font operation goes through the equation
// service; the object keeps the tape, its extents with the conditions they were measured
// under, and a cached screen bitmap of the formula.
#pragma once
#include <cstdint>
#include <string>

#include "objects/cObject.h"
#include "util/cTape.h"

class cDocInfo;
struct cEqMeasures;

enum : uint8_t { equationKindExpression = 0, equationKindEquation = 1 };

// Registers the kind with the object factory; start-up calls it once.
bool registerEquationKind();
// A new equation (kind 1) or expression (0) at a point size for the Insert menu; null when it
// cannot be allocated.
cObject* newInsertedEquation(cDocInfo* doc, int32_t kind, int32_t pointSize);

class cEquation : public cObject {
public:
    explicit cEquation(cDocInfo* doc);
    ~cEquation() override;

    // A new equation of the kind at the caret's base size, before its first edit.
    void init(uint8_t kind, int32_t baseSize);

    uint8_t typeId() override { return objectTypeEquation; }
    int32_t pixelWidth(const zDisplay& display) override;
    int32_t pixelHeight(const zDisplay& display) override;
    int32_t pixelAscent(const zDisplay& display) override;
    void computeExtent(int32_t& printerWidth, int32_t& printerAscent, int32_t& printerDescent, int32_t& screenWidth,
                       int32_t& screenDescent) override;
    void typeName(cString& name) override;
    int32_t edit(zWindow* window, cTape& oldState, cTape& newState, cExModule* module, int32_t flag) override;
    void draw(int32_t x, int32_t y, int32_t width, int32_t height, int32_t descent, const cDrawInfo& info,
              int32_t item) override;
    int32_t loadFromBuffer(const uint8_t* buffer, uint32_t size, cExModule* module) override;
    void markUsedFontsAndColors() override;
    void remapFonts(const cFontTable& fromTable, const cFontTable& toTable) override;
    int32_t readFile(cFileStream& s) override;
    int32_t writeFile(cFileStream& s) override;
    int32_t writeFileWithData(cFileStream& s) override;
    void readTape(cTape& t) override;
    cTape& writeTape(cTape& t) override;
    int32_t writeRtf(cTape& out) override;
    uint32_t tapeSize() override;

    // The picture with the equation number (0 for none); answers whether the stream is good.
    int32_t writeRtfPicture(cTape& out, int32_t number);
    using cObject::writeRtfPicture;

    uint8_t kind() const { return kind_; }
    const cTape& equationTape() const { return tape_; }
    // The stored bytes: the tape from its start to its position.
    uint32_t equationSize() const { return tape_.position(); }
    bool isStale() const { return inheritBaseSize == 1 && baseSize == 0; }

    std::string keyPrinterName;
    int16_t keyPpiX = 0, keyPpiY = 0;
    double keyScaleX = 0, keyScaleY = 0;
    int32_t printerWidth = 0, printerHeight = 0, screenWidth = 0, screenHeight = 0;
    int32_t printerBaseline = 0, screenBaseline = 0;
    int32_t measuredPrinterWidth = 0, measuredPrinterHeight = 0;
    int32_t measuredScreenWidth = 0, measuredScreenHeight = 0;
    int32_t bitmapWidth = 0, bitmapHeight = 0;
    int32_t baseSize = 0, inheritBaseSize = 1;

private:
    // The eight values the service measures, as the object holds them.
    cEqMeasures measures() const;
    void takeMeasures(const cEqMeasures& m);
    void updateExtent();
    bool keysCurrent() const;
    void takeKeys();
    void setStale() { inheritBaseSize = 1, baseSize = 0; }
    // Replaces the stored bytes; false (the tape unchanged) when they cannot be held.
    bool setBytes(const uint8_t* bytes, uint32_t n);
    template <class S> void writeBody(S& s);
    template <class S> bool readBody(S& s, int64_t bytesLeft);
    void makeScreenBitmap(zDisplay& target);
    int32_t placeAndDraw(int32_t x, int32_t y, int32_t w, int32_t h, int32_t d, int32_t item, zDisplay& display,
                         bool screen);

    cTape tape_;
    uint8_t kind_ = equationKindEquation;
    cDocInfo* doc_;
};
