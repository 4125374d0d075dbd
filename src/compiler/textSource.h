// A character source over program text held in memory: lines as the program editor stores them,
// each with its raw block-marker prefix (two bytes per enclosing block: 16 active or 17
// commented out, then 18 inside, 19 one-line block, 20 first line, 21 last line; outermost
// first). Serves the command-line player, tests and benchmarks.
#pragma once
#include <cstdint>
#include <vector>

#include "compiler/lineCharSource.h"
#include "platform/cString.h"

class cTextCharSource : public cLineCharSource {
public:
    cTextCharSource() = default;
    // Lines separated by line feeds (a carriage return before one is dropped); a final line
    // feed does not start another line.
    explicit cTextCharSource(const cString& text);
    explicit cTextCharSource(std::vector<cString> lines) : lines_(std::move(lines)) {}

    void setText(const cString& text);
    int32_t lineCount() const { return int32_t(lines_.size()); }

    static int32_t prefixLength(const cString& line) {
        return markerPrefixLength(reinterpret_cast<const unsigned char*>(line.data()), int32_t(line.length()));
    }

protected:
    int32_t sourceLineCount() override { return lineCount(); }
    const unsigned char* sourceLine(int32_t line, int32_t& length) override {
        const cString& l = lines_[size_t(line)];
        length = int32_t(l.length());
        return reinterpret_cast<const unsigned char*>(l.data());
    }

private:
    std::vector<cString> lines_;
};
