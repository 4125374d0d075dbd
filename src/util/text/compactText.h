// The compact stored form of program text: tag 15, a 16-bit line count, then per line a 16-bit
// length and the line's characters, of whose marker prefix only the innermost pair of a line
// that opens a block (or the 21 of one that closes one) is kept. The reader rebuilds the full
// prefixes by tracking the open blocks. One codec for the program editor and the player.
#pragma once
#include <cstdint>
#include <functional>

class cFileStream;

enum : uint8_t { compactTextTag = 15 };
enum : int32_t { compactTextMaxLines = 32767 };

// The first column of a line that the form stores.
int32_t compactStoredStart(const unsigned char* text, int32_t length);

// Writes the tag, the count and the lines that `line` hands out (its characters, null when
// empty); false on a count the form cannot hold or a failed write.
bool writeCompactLines(cFileStream& fs, int32_t count,
                       const std::function<const unsigned char*(int32_t line, int32_t& length)>& line);

// Reads the form (tag included) and hands every rebuilt line to `take`, which answers false to
// stop. False when the tag is not 15, a count or length is negative, a line with its rebuilt
// prefix would pass `lineLengthLimit`, the data end early or `take` refused. `started` is
// called once with the line count before the first line.
bool readCompactLines(cFileStream& fs, int32_t lineLengthLimit, const std::function<void(int32_t count)>& started,
                      const std::function<bool(const char* text, int32_t length)>& take);
