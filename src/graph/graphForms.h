// Two-byte transfers shared by the graph and image viewers' stored forms; each answers its
// stream for chaining and does nothing once the stream's status is set.
#pragma once
#include <cstdint>

class cFileStream;
class cTape;

cTape& tapeReadInt16(cTape& t, int16_t& value);
cTape& tapeWriteInt16(cTape& t, int16_t value);
cFileStream& fileReadInt16(cFileStream& s, int16_t& value);
cFileStream& fileWriteInt16(cFileStream& s, int16_t value);
