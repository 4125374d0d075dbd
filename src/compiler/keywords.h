// The keyword table: every word that is a keyword, in any mix of case, and the token it yields.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/cString.h"

struct cKeyword {
    const char* word;  // upper case, at most 13 characters
    int16_t token;
};

constexpr int keywordCount = 223;
constexpr size_t keywordMaxLength = 13;

// keywordCount entries followed by the end entry {"", 0}.
extern const cKeyword keywordTable[keywordCount + 1];

// The token of a word (compared upper-cased on at most its first 13 characters), or NAME.
int lookupKeyword(const char* word, size_t length);
// The display word of a keyword token (its first word in the table), or null when it has none.
const char* keywordDisplay(int token);
