// In-band paragraph codes: their first bytes, the two-digit number form, the one-kind
// parameters that write format codes, and the reading of format-code runs.
#pragma once
#include <cstdint>

#include "docmodel/cCharAttr.h"

class cTape;

enum : uint8_t {
    codeFont = 1, codeSize = 2, codeStyleBits = 3, codeVpos = 4, codeColor = 5, codeTab = 9,
    codeNonBreakingSpace = 11, codePageBreak = 12, codeLineBreak = 13,
    codeFigureField = 15, codeTableField = 16, codeReferenceField = 17, codeEquationField = 18,
    codeAnchor = 21, codeEquationNumber = 22, codeFigureNumber = 23, codeTableNumber = 24,
    codeReferenceNumber = 25, codePageNumber = 26, codeDate = 27
};
constexpr int formatCodeLength = 3;
inline bool isFormatCode(uint8_t b) { return b >= codeFont && b <= codeColor; }

// The kind (0 figure, 1 table, 2 reference, 3 equation) of a numbered item (23, 24, 25, 22)
// or of a number field (15 to 18); -1 for any other byte.
int itemKindOf(uint8_t code);
int fieldKindOf(uint8_t code);
inline bool isNumberField(uint8_t b) { return b >= codeFigureField && b <= codeEquationField; }
// Where the unit that starts at pos ends: one byte for a character or a one-byte code, a code
// through its NUL; never past length.
int32_t codeUnitEnd(const uint8_t* text, int32_t length, int32_t pos);
// The first position from pos on whose byte is below 32 (a code or a NUL), or length: walks
// that only look at codes pass the characters between them eight at a time.
int32_t nextCodeByte(const uint8_t* text, int32_t length, int32_t pos);

// Two bytes, each at least 32: n % 223 + 32, n / 223 + 32; n is clamped to 0..49729.
constexpr int maxTwoDigit = 49729;
void writeTwoDigit(uint8_t* p, int n);
int readTwoDigit(const uint8_t* p);

// One character-attribute kind with its value byte.
class cParam {
public:
    virtual ~cParam() = default;
    virtual bool isInherited() const = 0;
    virtual void setInherited() = 0;
    virtual void inheritFrom(uint8_t v) = 0;
    virtual void reduceTo(uint8_t v) = 0;
    virtual void writeValueByte(uint8_t* code) const = 0;
    void writeCode(uint8_t* code) const { code[0] = codeByte(); writeValueByte(code); code[2] = 0; }
    bool writeCodeToTape(cTape& t) const;
    virtual void readCode(const uint8_t* code) = 0;
    int codeLength() const { return formatCodeLength; }
    uint8_t value() const { return value_; }
    virtual void setValue(int v) = 0;
    // The raw value byte, as a record or a read code holds it.
    void setRaw(uint8_t v) { value_ = v; }

    virtual uint8_t codeByte() const = 0;
    virtual uint16_t maskBits() const = 0;
    // The kind's field of a character record.
    virtual uint8_t fieldOf(const cCharAttr& a) const = 0;
    virtual void storeInto(cCharAttr& a) const = 0;

protected:
    uint8_t value_ = 0;
};

// Font, size and colour: value + 32 in the code, marker 223.
class cIndexParam : public cParam {
public:
    bool isInherited() const override { return value_ == 223; }
    void setInherited() override { value_ = 223; }
    void inheritFrom(uint8_t v) override { if (isInherited()) value_ = v; }
    void reduceTo(uint8_t v) override { if (value_ == v) setInherited(); }
    void writeValueByte(uint8_t* code) const override { code[1] = uint8_t(value_ + 32); }
    void readCode(const uint8_t* code) override { value_ = uint8_t(code[1] - 32); }
    void setValue(int v) override { value_ = uint8_t(v < 1 ? 0 : v > 223 ? 223 : v); }
};

class cFontNumX : public cIndexParam {
public:
    uint8_t codeByte() const override { return codeFont; }
    uint16_t maskBits() const override { return chgFont; }
    uint8_t fieldOf(const cCharAttr& a) const override { return a.font; }
    void storeInto(cCharAttr& a) const override { a.font = value_; }
};

class cFontSizeX : public cIndexParam {
public:
    uint8_t codeByte() const override { return codeSize; }
    uint16_t maskBits() const override { return chgSize; }
    uint8_t fieldOf(const cCharAttr& a) const override { return a.size; }
    void storeInto(cCharAttr& a) const override { a.size = value_; }
};

class cColorNumX : public cIndexParam {
public:
    uint8_t codeByte() const override { return codeColor; }
    uint16_t maskBits() const override { return chgColor; }
    uint8_t fieldOf(const cCharAttr& a) const override { return a.color; }
    void storeInto(cCharAttr& a) const override { a.color = value_; }
};

// Style bits: the byte unchanged; inheritance and reduction pair by pair.
class cBiuX : public cParam {
public:
    bool isInherited() const override { return value_ == 0xFF; }
    void setInherited() override { value_ = 0xFF; }
    void inheritFrom(uint8_t v) override;
    void reduceTo(uint8_t v) override;
    void writeValueByte(uint8_t* code) const override { code[1] = value_; }
    void readCode(const uint8_t* code) override { value_ = code[1]; }
    void setValue(int v) override { value_ = uint8_t(v); }
    uint8_t codeByte() const override { return codeStyleBits; }
    uint16_t maskBits() const override { return chgStyleBits; }
    uint8_t fieldOf(const cCharAttr& a) const override { return a.biu; }
    void storeInto(cCharAttr& a) const override { a.biu = value_; }
};

// Vertical offset: a signed point value, value - 113 in the code, marker 112.
class cVposX : public cParam {
public:
    bool isInherited() const override { return int8_t(value_) == charMarker::vpos; }
    void setInherited() override { value_ = uint8_t(charMarker::vpos); }
    void inheritFrom(uint8_t v) override { if (isInherited()) value_ = v; }
    void reduceTo(uint8_t v) override { if (value_ == v) setInherited(); }
    void writeValueByte(uint8_t* code) const override { code[1] = uint8_t(int8_t(value_) - 113); }
    void readCode(const uint8_t* code) override { value_ = uint8_t(code[1] + 113); }
    void setValue(int v) override { value_ = uint8_t(clampVpos(v)); }
    uint8_t codeByte() const override { return codeVpos; }
    uint16_t maskBits() const override { return chgVpos; }
    uint8_t fieldOf(const cCharAttr& a) const override { return uint8_t(a.vpos); }
    void storeInto(cCharAttr& a) const override { a.vpos = int8_t(value_); }
};

// Applies the run of format codes at text[pos..) (never reading at or past len) to rec,
// then resolves rec against the style. Returns the bytes consumed; null text gives 0.
int readFormatCodes(const uint8_t* text, int pos, int len, cCharAttr& rec, const cStyleAttr& style);

// The change-mask bits of a format code's kind (0 for any other byte).
uint16_t kindOfCode(uint8_t codeByte);

// The style byte with the pairs flagged in mask (4 bold, 2 italic, 1 underline) from newBits.
uint8_t mergeStyleBits(uint8_t oldBits, uint8_t newBits, uint16_t mask);
