// What the viewers' stored forms and RTF share: writing a variable's stored form with its
// sizes and value, and text bytes escaped for RTF.
#pragma once
#include <cstddef>
#include <cstdint>

class cFileStream;
class cTape;
class cVar;

// The variable's tape or file form with the has-shape flag set while it is written; the flag
// returns to what it was.
void writeVarWithShape(cTape& t, cVar& v);
void writeVarWithShape(cFileStream& s, cVar& v);
// The stored size of that form.
uint64_t varTapeSizeWithShape(cVar& v);
// A fresh variable read from its stored form; null (the stream's status set for a file, the
// form consumed on a tape) when it cannot be allocated or read.
cVar* readVarFrom(cTape& t);
cVar* readVarFrom(cFileStream& s);

// Freeze Data of one shown variable: live takes the shown variable and shown becomes its copy
// (null when copyIt is false); a live variable that does not outlive its call is forgotten.
// False, with both as they were, when the copy cannot be made.
bool takeFrozenCopy(cVar*& shown, cVar*& live, bool copyIt);
// The way back: the copy is deleted and the live variable shown again.
void dropFrozenCopy(cVar*& shown, cVar*& live);

// Text bytes with "\", "{" and "}" escaped.
void writeRtfText(cTape& out, const char* text, size_t length);
void writeRtfText(cTape& out, const char* text);
