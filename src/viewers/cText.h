// The number viewer: an object standing in a line like a word, showing the value of one
// program variable (a truth value, a string, or a real or complex number in one of three
// formats) in a fixed number of character cells, live or from a frozen copy.
#pragma once
#include <cstdint>

#include "docmodel/cDocInfo.h"
#include "objects/cObject.h"
#include "objects/objectFactory.h"
#include "platform/cString.h"

class cVar;

enum : uint8_t { textFrozen = 0x02 };
constexpr int32_t textDefaultWidth = 6;
constexpr int32_t textDefaultPrecision = 2;

class cText : public cObject {
public:
    // For a document; with setUp the default state (the Insert Variable command), without it
    // the fields wait for a stored form.
    cText(cDocInfo* owner, int32_t setUp);
    // Without a document: answers its type id and consumes stored forms.
    cText();
    ~cText() override;

    void reset();
    // text, imagText and sign from the bound variable.
    void format();
    void setFrozen(int32_t on);
    bool isFrozen() const { return viewerFlags & textFrozen; }
    // A value counts as shown when it exists, holds storage and is a scalar.
    bool showsValue() const;
    // widthGauge rebuilt for the width (0..99 are used).
    void rebuildGauge();
    // The font the viewer measures with: the document's current font, its style bits turned
    // into bold, italic and underline.
    cGraphFontSpec fontSpec() const;
    // The name, format, width and precision of an undo state; false when the tape was short.
    bool readState(cTape& t, uint8_t& frozen);
    void writeState(cTape& t, uint8_t frozen) const;

    // cObject
    void checkRefresh() override;
    uint8_t typeId() override { return objectTypeNumber; }
    int32_t pixelWidth(const zDisplay& display) override;
    int32_t pixelHeight(const zDisplay& display) override;
    int32_t pixelAscent(const zDisplay& display) override;
    void computeExtent(int32_t& printerWidth, int32_t& printerAscent, int32_t& printerDescent, int32_t& screenWidth,
                       int32_t& screenDescent) override;
    void typeName(cString& name) override { name.append("Number"); }
    int32_t edit(zWindow* window, cTape& oldState, cTape& newState, cExModule* module, int32_t standAlone) override;
    void draw(int32_t x, int32_t y, int32_t width, int32_t height, int32_t descent, const cDrawInfo& info,
              int32_t item) override;
    int32_t loadFromBuffer(const uint8_t* buffer, uint32_t size, cExModule* module) override;
    int32_t isDataViewer() override { return 1; }
    void bindVariables(cExModule* module) override;
    void clearVariableMarks() override;
    int32_t refersTo(const char* function, const char* variable) override;
    int32_t readFile(cFileStream& s) override;
    int32_t writeFile(cFileStream& s) override;
    int32_t writeFileWithData(cFileStream& s) override;
    void readTape(cTape& t) override;
    cTape& writeTape(cTape& t) override;
    void writeText(cTape& t) override;
    int32_t writeRtf(cTape& out) override;
    uint32_t tapeSize() override;

    cDocInfo* owner() const { return owner_; }
    cVar* boundVar() const { return boundVar_; }
    cVar* liveVar() const { return liveVar_; }

    uint8_t viewerFlags = 0;
    cString name;
    cString text;
    cString imagText;
    cString widthGauge;
    int8_t formatMode = 0;
    int8_t width = 0;
    int8_t precision = 0;
    char sign = 0;
    int32_t printerWidth = 0, printerHeight = 0, screenWidth = 0, screenHeight = 0;
    int32_t printerAscent = 0, screenAscent = 0;

private:
    // The width and precision that formatting uses: stored bytes as read, used within 0..99
    // and 0..16.
    int32_t usedWidth() const;
    bool numericShown() const;
    void dropClone();
    template <class S> void writeFields(S& s, uint8_t frozenByte, bool withValue);
    template <class S> void readFields(S& s);
    int32_t writeFileForm(cFileStream& s, bool withData);

    cVar* boundVar_ = nullptr;
    cVar* liveVar_ = nullptr;
    cDocInfo* owner_ = nullptr;
};

cObjectKind numberViewerKind();
