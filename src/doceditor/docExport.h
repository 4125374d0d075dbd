// The document's outside forms that are written but never read back: RTF, paragraph by
// paragraph with the writer's running state, and plain text; and the raw bytes of a paragraph
// range that the private clipboard format carries.
#pragma once
#include <cstdint>

#include "docmodel/cCharAttr.h"
#include "docmodel/cParaAttr.h"
#include "doceditor/paraPositions.h"

class cDate;
class cObject;
class cObjectList;
class cStyleTable;
class cTape;

// What the RTF reader is in after the words written so far, kept from one paragraph to the
// next within a section.
struct cRtfWriterState {
    int32_t style = -1;       // the style last announced with \pard\plain; -1 before the first
    cParaAttr para;
    cCharAttr chr;
    uint32_t lineStart = 0;   // tape position where the current RTF text line began
};

// Where a long export hands its work tape's bytes between paragraphs, so the tape stays small.
class cRtfSpill {
public:
    virtual ~cRtfSpill() = default;
    virtual bool take(const uint8_t* bytes, uint32_t n) = 0;
};

// One paragraph in RTF, its text whatever its layout. False when the tape failed.
bool writeParagraphRtf(const cParaView& para, cTape& out, cObjectList& objects, const cStyleTable& styles,
                       cRtfWriterState& state);
// The plain text of positions from .. to of a paragraph, ended by CR LF; nothing for a line
// that is no paragraph. date: where date fields find their text (null: they show nothing).
void writeParagraphPlainText(const cParaView& para, cTape& out, int32_t from, int32_t to, cObjectList& objects,
                             cDate* date);
// The paragraph's bytes from .. min(to, length), then a line feed when to lies beyond its end.
void writeParagraphRange(const cParaView& para, cTape& out, int32_t from, int32_t to);

// How an equation writes itself with its number as an RTF picture; the equation's kind
// supplies it. Without one the equation's own RTF form is followed by " (n)".
int32_t writeNumberedEquationRtf(cObject& equation, cTape& out, int32_t number);
