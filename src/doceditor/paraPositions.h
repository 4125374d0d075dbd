// The exact rules every part of the document editor uses on a paragraph: how a position steps
// over codes, fields and objects, where words begin, which laid-out line holds a position,
// where a line starts for its alignment, how tall lines are, and which character attributes
// are in force. Reads outside the text yield 0, so nothing reads past the paragraph.
#pragma once
#include <cstdint>

#include "docmodel/cCharAttr.h"
#include "docmodel/cParaAttr.h"
#include "docmodel/cParaSpec.h"
#include "doceditor/cParaPosInfo.h"
#include "doceditor/lineContext.h"

class cDocInfo;
class cEditLine;
class cStyleTable;

// A paragraph as these rules see it: its text, its length and its record (may be null).
struct cParaView {
    const uint8_t* text = nullptr;
    int32_t length = 0;
    cParaSpec* spec = nullptr;

    uint8_t at(int32_t p) const { return text && p >= 0 && p < length ? text[p] : 0; }
    static cParaView of(const cEditLine& line);
};

void paraSkipCode(const cParaView& para, int32_t& pos);
void paraSkipAttrCodes(const cParaView& para, int32_t& pos);
void paraBackOverAttrCodes(const cParaView& para, int32_t& pos);
// One character right or left; length + 1 past the end, -1 before the start.
void paraNextCharPos(const cParaView& para, int32_t& pos);
void paraPrevCharPos(const cParaView& para, int32_t& pos);
void paraSkipBlanks(const cParaView& para, int32_t& pos);
void paraSkipWord(const cParaView& para, int32_t& pos);
int32_t paraSkipToWordEnd(const cParaView& para, int32_t& pos);
// The end of the first word of a line that begins at lineStart: never before the line's start.
int32_t paraLineWordEnd(const cParaView& para, int32_t lineStart);
void paraNextWordStart(const cParaView& para, int32_t& pos);
void paraPrevWordStart(const cParaView& para, int32_t& pos);
void paraFieldStartBefore(const cParaView& para, int32_t& pos);
int32_t paraSkipFieldText(const cParaView& para, int32_t& pos);
// A position on the NUL that closes a field's text stands after the field: what goes in there
// goes in behind the field, and an edit of a range from or up to it takes the field whole.
int32_t paraPastFieldEnd(const cParaView& para, int32_t pos);

int32_t paraLineCount(const cParaView& para);
// The line holding a position; with preferLineEnd a line's start belongs to the line before.
int32_t paraLineIndexAt(const cParaView& para, int32_t pos, bool preferLineEnd);
// The laid-out line of an index, null past the last.
cDocLine* paraLine(const cParaView& para, int32_t index);
// Left edge of a line (mm from the paper's left edge) for a line width in drawing units.
double paraLineStartX(const cParaAttr& attrs, const cDocInfo& info, int32_t width, int32_t lineIndex);
// The same edge in drawing-display units, as painting places lines.
int32_t paraLineStartDeviceX(const cParaAttr& attrs, const cDocInfo& info, int32_t width, int32_t lineIndex);
// A point length (0 = none) in millimetres rounded up to whole device units.
double paraPointsToMm(const cDocInfo& info, uint8_t points);
// How far a line moves the walk down: the larger of line spacing and its height.
double paraLineAdvance(const cParaView& para, int32_t lineIndex, const cDocInfo& info);
bool paraKeepWithNext(const cParaView& para, const cStyleTable& styles);

// The style record a paragraph names (style 0 outside the table, the default without one).
const cStyleAttr& paraStyle(const cParaView& para, const cDocInfo& info);

// Bring a position record up to date after its position moved back or forward.
void paraPosSyncBack(const cParaView& para, cParaPosInfo& rec, cLineContext& ctx);
void paraPosSyncForward(const cParaView& para, cParaPosInfo& rec, cLineContext& ctx);
void paraPosCharLeft(const cParaView& para, cParaPosInfo& rec, cLineContext& ctx);
void paraPosCharRight(const cParaView& para, cParaPosInfo& rec, cLineContext& ctx);
void paraPosWordLeft(const cParaView& para, cParaPosInfo& rec, cLineContext& ctx);
void paraPosWordRight(const cParaView& para, cParaPosInfo& rec, cLineContext& ctx);

// The attribute codes at a position applied to attr; answers the first other byte (0 at the end).
uint8_t paraReadAttrCodes(const cParaView& para, int32_t pos, cCharAttr& attr);
// The same, then resolved against the paragraph's style.
uint8_t paraCharAttrsAt(const cParaView& para, const cDocInfo& info, int32_t pos, cCharAttr& attr);
// Before deleting from pos to otherEnd: keeps attribute codes at the start right.
void paraSettleAttrCodes(const cParaView& para, const cDocInfo& info, int32_t& pos, int32_t otherEnd, cCharAttr& attr);
// The common attributes of a stretch of the paragraph and the mask of parts that differ.
void paraCollectCharAttrs(const cParaView& para, int32_t firstLine, int32_t start, int32_t lastLine, int32_t end,
                          const cDocInfo& info, cCharAttr& result, uint16_t& mask);
