// A character source over program text held in memory: lines as the program editor stores them,
// each with its raw block-marker prefix (two bytes per enclosing block: 16 active or 17
// commented out, then 18 inside, 19 one-line block, 20 first line, 21 last line; outermost
// first). Serves the command-line player, tests and benchmarks.
#pragma once
#include <cstdint>
#include <vector>

#include "compiler/charSource.h"
#include "platform/cString.h"

class cTextCharSource : public cCharSource {
public:
    cTextCharSource() = default;
    // Lines separated by line feeds (a carriage return before one is dropped); a final line
    // feed does not start another line.
    explicit cTextCharSource(const cString& text);
    explicit cTextCharSource(std::vector<cString> lines) : lines_(std::move(lines)) {}

    void setText(const cString& text);
    int32_t lineCount() const { return int32_t(lines_.size()); }

    void resetSource() override;
    int nextSourceChar() override;

    // Length of a line's marker prefix: its leading run of bytes 16 to 21; 0 for lines shorter
    // than two characters.
    static int32_t prefixLength(const cString& line);

private:
    int lineEnd();  // moves to the next line and answers the line end
    std::vector<cString> lines_;
    int32_t readLine_ = 0;
    int32_t readColumn_ = 0;
    int32_t length_ = 0;
    const unsigned char* text_ = nullptr;
    int32_t pendingLineEnds_ = 0;
    bool blockEndPending_ = false;
    bool atLineStart_ = true;
};
