// The label markup read as a sequence of runs and escapes, shared by the drawing walk and the
// RTF writer so both see the same escapes.
#pragma once
#include <cstdint>

enum class labelOp : uint8_t {
    end,
    run,          // text (a doubled backslash ends its run with one backslash)
    bold,         // off: \b0
    italic,
    underline,
    greek,        // \g, \g0
    superscript,  // \sp
    subscript,    // \sb
    endScript,    // \s0
    plainSize,    // \s
    lineBreak,    // \n
    up,           // \up n (half-points)
    down,         // \dn n
    shift,        // \v n: down on screen and printer; its digits stay text in RTF
    none,         // any other escape
};

struct labelToken {
    labelOp op = labelOp::end;
    bool off = false;
    int32_t n = 0;
    // A run's text, or the digits after \up, \dn and \v as they stand.
    const char* text = nullptr;
    int32_t length = 0;
};

class labelReader {
public:
    explicit labelReader(const char* label) : p_(label ? label : "") {}
    labelToken next();

private:
    const char* p_;
};
