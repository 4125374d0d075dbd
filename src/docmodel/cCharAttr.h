// The 5-byte character attribute record with its inherit markers, the change mask, and the
// record's resolution, reduction, comparison, stored forms and RTF words.
#pragma once
#include <cstdint>

class cFileStream;
class cTape;
struct cStyleAttr;

namespace charMarker {
constexpr uint8_t font = 223, size = 223, color = 223;
constexpr int8_t vpos = 112;
constexpr uint8_t pair = 3;
}  // namespace charMarker

// Change mask bits of character attribute kinds.
enum : uint16_t {
    chgUnderline = 1, chgItalic = 2, chgBold = 4, chgFont = 8, chgSize = 0x10, chgColor = 0x20,
    chgVpos = 0x40, chgStyleBits = chgUnderline | chgItalic | chgBold
};

// Style bit pairs: 1 on, 2 off, 3 inherit. Bits 6-7 are carried, never read; built bytes set them.
namespace biu {
constexpr int underlineShift = 0, italicShift = 2, boldShift = 4;
constexpr uint8_t on = 1, off = 2, inherit = 3;
inline uint8_t pairOf(uint8_t bits, int shift) { return uint8_t((bits >> shift) & 3); }
inline uint8_t withPair(uint8_t bits, int shift, uint8_t pair) {
    return uint8_t((bits & ~(3 << shift)) | ((pair & 3) << shift));
}
// Pair shift of a change-mask bit (1, 2 or 4).
int shiftOfMaskBit(uint16_t bit);
}  // namespace biu

struct cCharAttr {
    uint8_t font = charMarker::font;
    uint8_t size = charMarker::size;
    uint8_t color = charMarker::color;
    int8_t vpos = charMarker::vpos;
    uint8_t biu = 0xFF;

    static constexpr int storedSize = 5;
    void store(uint8_t* p) const;
    static cCharAttr load(const uint8_t* p);
    friend bool operator==(const cCharAttr&, const cCharAttr&) = default;
};

// Vertical offsets live in -111..112: a lower one would encode below 32 in a code.
int8_t clampVpos(int v);

int resolveCharAttr(cCharAttr& rec, const cStyleAttr& style);
void reduceCharAttrToStyle(cCharAttr& rec, const cStyleAttr& style);
void accumulateCharAttrChanges(uint16_t& mask, const cCharAttr& a, const cCharAttr& b);
bool charAttrNeedsReset(const cCharAttr& rec, const cCharAttr& current, const cCharAttr& base);

// Tagged form: tag 7 then the five bytes. Readers leave the record alone unless all is read.
bool readCharAttr(cCharAttr& rec, cFileStream& s);
bool writeCharAttr(const cCharAttr& rec, cFileStream& s);
bool readCharAttr(cCharAttr& rec, cTape& s);
bool writeCharAttr(const cCharAttr& rec, cTape& s);
// Tape form: the five bytes alone.
bool readCharAttrTape(cCharAttr& rec, cTape& t);
bool writeCharAttrTape(const cCharAttr& rec, cTape& t);
bool writeCharAttrRtf(const cCharAttr& rec, cTape& out, const cCharAttr& base);
