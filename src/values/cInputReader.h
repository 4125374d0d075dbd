// The reader of the program's input file (the input pane), as the value kinds and the
// input statements use it. The program editor implements it.
#pragma once
#include <cstdint>

#include "platform/cString.h"

class cInputReader {
public:
    // Skips white space; with acrossLines nonzero it goes on over line ends.
    virtual void inputSkipBlanks(int32_t acrossLines) = 0;
    // Moves to the start of the next number; false (and the end flag set) at the end of input.
    virtual bool inputSeekNumber() = 0;
    // Reads the number at the read position into *x; sets the end flag when nothing was taken.
    virtual void inputReadNumber(double* x) = 0;
    // Moves to the next digit that is not inside a word; false (end flag set) at the end.
    virtual bool inputSeekDigit() = 0;
    // One character of the current line; "0" and the end flag at the line's end.
    virtual void inputReadChar(char* c) = 0;
    // The characters up to the next white space or the line's end.
    virtual void inputReadWord(cString& word) = 0;
    // The rest of the current line; then moves to the next line.
    virtual void inputReadLine(cString& line) = 0;

protected:
    ~cInputReader() = default;
};
