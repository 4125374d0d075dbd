// Paragraph attribute record (17-byte fixed part and tab stops) and the style element that
// pairs it with a character record.
#pragma once
#include <cstdint>

#include "docmodel/cCharAttr.h"
#include "docmodel/cTabArray.h"

class cFileStream;
class cTape;

namespace paraMarker {
constexpr uint8_t byteField = 255;
constexpr float indent = -1e38f;
inline bool isIndentInherited(float v) { return v < -1e37f; }
}  // namespace paraMarker

struct cParaAttr {
    static constexpr int fixedSize = 17;

    uint8_t keep = 0xFF;  // bits 0-1 keep together, 2-3 keep with next; pair 1 on, 3 inherit
    uint8_t align = paraMarker::byteField;
    uint8_t spaceBefore = paraMarker::byteField;
    uint8_t spaceAfter = paraMarker::byteField;
    uint8_t lineSpacing = paraMarker::byteField;
    float leftIndent = paraMarker::indent;
    float rightIndent = paraMarker::indent;
    float firstIndent = paraMarker::indent;
    cTabArray tabs;

    bool keepTogether() const { return (keep & 3) == 1; }
    bool keepWithNext() const { return ((keep >> 2) & 3) == 1; }

    void storeFixed(uint8_t* p) const;
    void loadFixed(const uint8_t* p);

    void inheritFrom(const cParaAttr& base);
    int differs(const cParaAttr& other) const;
    bool needsReset(const cParaAttr& current, const cParaAttr& base) const;

    // Tagged form: tag 6, the fixed part, the tab record. Fails whole.
    bool read(cFileStream& s);
    bool read(cTape& s);
    bool write(cFileStream& s) const;
    bool write(cTape& s) const;
    bool readTape(cTape& t);
    bool writeTape(cTape& t) const;
    bool writeRtf(cTape& out, const cParaAttr& base) const;
};

struct cStyleAttr {
    cParaAttr para;
    cCharAttr chr;

    // Tagged form: tag 4, paragraph record (tag 6), character record (tag 7). Fails whole.
    bool read(cFileStream& s);
    bool read(cTape& s);
    bool write(cFileStream& s) const;
    bool write(cTape& s) const;
    bool readTape(cTape& t);
    bool writeTape(cTape& t) const;
    bool writeRtf(cTape& out, const cStyleAttr& base) const;
};
