// The words the program editor colours as keywords and opens help at: 222 words of 1 to 13
// letters, found without allocation through a table by length and first letter.
#pragma once
#include <cstdint>

// Length of the keyword that the whole identifier at `text` spells (1 to 13, any case), else 0;
// `available` characters of the line follow from `text`. An identifier longer than 13
// characters, or one that starts with no ASCII letter, is never a keyword.
int32_t matchKeywordText(const char* text, int32_t available);

// Every word of the list, upper case (tests).
int32_t keywordCount();
const char* keywordAtIndex(int32_t i);
