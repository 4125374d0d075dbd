// The record a document attaches to each paragraph line: style index, own attributes and the
// results of laying it out (the chain of laid-out lines).
#pragma once
#include <cstddef>
#include <cstdint>

class cFileStream;
class cTape;

#include "docmodel/cParaAttr.h"
#include "util/text/cEditStr.h"

// One laid-out line of a paragraph; the paragraph record owns the chain. "Screen" is the
// display lines are drawn on, "device" the one they are broken on (the printer when bound).
// The descents and the screen width are 32-bit: 16 bits overflow at high zoom or resolution.
struct cDocLine {
    // Global-heap blocks like the paragraph records: a failed allocation answers null.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

    float height = 0;            // millimetres, rounded up to whole device units
    int32_t screenDescent = 0;   // largest descent on the drawing display
    int32_t deviceDescent = 0;   // largest descent on the device display
    int32_t screenWidth = 0;     // content width up to the break, trailing blanks left out
    int32_t deviceWidth = 0;
    int32_t start = 0;           // offset of the line's first byte in the paragraph text
    cCharAttr startAttr;         // in force at the start, unresolved
    cDocLine* next = nullptr;
};

class cParaAttrSpec;

// Line records live in global-heap blocks: a failed allocation makes `new` answer null.
class cParaSpec : public cLineInfo {
public:
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

    cParaSpec() = default;
    // Copies style, attributes and tab stops; the layout results start cleared.
    explicit cParaSpec(const cParaSpec& source);
    explicit cParaSpec(const cParaAttrSpec& source);
    cParaSpec& operator=(const cParaSpec&) = delete;
    ~cParaSpec() override;

    uint8_t style = 0;
    cParaAttr para;
    cCharAttr chr;
    double topY = 0, bottomY = 0;
    cDocLine* lines = nullptr;
    uint8_t spaceBefore = 0, lineSpacing = 0;

    void freeLines();

    // Paragraph header: tag 5, i16 text length (-1 ends a section: 05 FF FF), then the style
    // byte, the paragraph record (tag 6) and the character record (tag 7). Fails whole.
    bool read(cFileStream& s, int16_t& length);
    bool read(cTape& s, int16_t& length);
    bool write(cFileStream& s, int16_t length) const;
    bool write(cTape& s, int16_t length) const;
    // The same fields without tags.
    bool readTape(cTape& t, int16_t& length);
    bool writeTape(cTape& t, int16_t length) const;
    int32_t tapeSize() const { return 29 + 5 * para.tabs.count(); }
};

// The compact record of a paragraph while its line lies in the line store's undo copies: style
// and own attributes, no layout.
class cParaAttrSpec : public cLineInfo {
public:
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

    explicit cParaAttrSpec(const cParaSpec& source);

    uint8_t style = 0;
    cParaAttr para;
    cCharAttr chr;
};

// Swap the line's record for its compact form (when it goes into the undo copies) or back to a
// full one (when it returns), the layout cleared. Nothing changes for a line without a record,
// or when the new record or its tab stops cannot be allocated. True when the line now carries
// the wanted form.
bool compactParaInfo(cEditLine& line);
bool expandParaInfo(cEditLine& line);

// Moves the starts of the laid-out lines behind offset by delta (bytes inserted or removed);
// a line that began inside removed bytes is marked stale (start 0) until the next layout.
void paraShiftLineStarts(cParaSpec& spec, int32_t offset, int32_t delta);
// Marks the laid-out lines starting behind offset as stale (start 0) until the next layout.
void paraResetLineStartsAfter(cParaSpec& spec, int32_t offset);
