// The check of paragraph text that comes from outside (files, pasted data, replacement texts):
// only well-formed in-band codes stay; other control bytes become blanks.
#pragma once
#include <cstdint>

// Asked on paste for anchors (21) and equation items (22): whether the object travels along.
class cCarriedObjects {
public:
    virtual ~cCarriedObjects() = default;
    virtual bool carries(int objectIndex) const = 0;
};

constexpr int32_t maxParagraphLength = 32667;

// Rewrites text[0 .. length) in place and returns the new length (never longer), or -1 when
// the paragraph is longer than a paragraph may be. A code that is cut short or malformed is
// removed up to and including the NUL that ends it (or to the paragraph's end).
int32_t validateParagraphText(uint8_t* text, int32_t length, const cCarriedObjects* carried = nullptr);
