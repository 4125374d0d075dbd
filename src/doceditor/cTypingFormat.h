// The format typed characters take: the character attributes at the caret, or the summary of a
// selection, where -1 marks a value the selection mixes.
#pragma once
#include <cstdint>

struct cTypingFormat {
    int32_t pointSize = -1, bold = -1, italic = -1, underline = -1, symbol = -1;
    int32_t fontIndex = -1, color = -1;  // the Symbol font is the document's greekFont
    int32_t superscript = 0, subscript = 0;
};
