// The character source over lines that carry block-marker prefixes, as the program editor keeps
// them: block markers become block codes, commented-out blocks only their line ends, backquote
// comments vanish. One algorithm for the editor and for text held in memory; the deriving class
// hands out its lines.
#pragma once
#include <cstdint>

#include "compiler/charSource.h"
#include "util/text/markerPrefix.h"

class cLineCharSource : public cCharSource {
public:
    void resetSource() override;
    int nextSourceChar() override;

protected:
    virtual int32_t sourceLineCount() = 0;
    // Line 0 <= line < sourceLineCount(): its characters (null when empty) and length.
    virtual const unsigned char* sourceLine(int32_t line, int32_t& length) = 0;

    // The read position, also the input reader's in the editor.
    int32_t readLine_ = 0;
    int32_t readColumn_ = 0;
    int32_t readLength_ = 0;
    const unsigned char* readPointer_ = nullptr;
    int32_t pendingLineEnds_ = 0;
    int32_t blockEndPending_ = 0;
    int32_t atLineStart_ = 1;

private:
    int lineEnd();  // moves to the next line and answers the line end
    int32_t count_ = 0;
};
