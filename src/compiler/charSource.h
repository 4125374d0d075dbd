// The compiler's character source: the program text one character at a time, as the program
// editor delivers it (block markers turned into block codes, comments removed).
#pragma once
#include <cstdint>

// Codes besides the text's own characters.
enum : int {
    srcEnd = 0,         // end of the text; returned on every further call
    srcLineEnd = 10,    // one for every text line, also for lines of commented-out blocks
    srcBlockBegin = 20, // before the first character of a line that opens a block
    srcBlockEnd = 21,   // after the last character of a block's last line, before its line end
};

class cCharSource {
public:
    virtual ~cCharSource() = default;
    // Back to the first line; the next nextSourceChar starts with it.
    virtual void resetSource() = 0;
    // The next code, 0 to 255.
    virtual int nextSourceChar() = 0;
    // 0-based visible row that shows the 0-based text line (folded blocks map to their head row).
    virtual int32_t realToVisible(int32_t line) const { return line; }
};
