// The reader of a program's input file: numbers, logical digits, words, characters and lines
// taken from a text of lines with one read position and an end-of-input flag. The input-file
// editor owns the text and gives it to the reader through cInputLines; value kinds and input
// statements call the reader and test endOfInput after each read. The text is never changed.
#pragma once
#include <cstdint>

#include "platform/cString.h"

// The lines the reader walks, as the owning editor holds them.
class cInputLines {
public:
    virtual ~cInputLines() = default;
    virtual int32_t lineCount() const = 0;
    // Line 0 <= line < lineCount(): its characters (null allowed when empty) and length.
    virtual const char* lineText(int32_t line, int32_t* length) const = 0;
};

class cInputReader {
public:
    explicit cInputReader(const cInputLines* lines = nullptr) : lines_(lines) {}
    void setLines(const cInputLines* lines) { lines_ = lines; }

    // Line 0, column 0, end of input cleared (before each run).
    void inputRewind();
    // Moves to (line, column), clamped to the text; a column past the line's end goes to the
    // start of the next line; a line past the text puts the position at the end of the text.
    void inputSeek(int32_t line, int32_t column);
    void inputNextLine();
    // Skips blanks; with acrossLines nonzero also over line ends.
    void inputSkipBlanks(int32_t acrossLines);
    // Next number (a digit outside a word, or a sign or point directly followed by a digit on
    // the same line); false and end of input at the end of the text.
    bool inputSeekNumber();
    // Next digit outside a word; false and end of input at the end of the text.
    bool inputSeekDigit();
    // The rest of the read line, then the start of the next line.
    void inputReadLine(cString& text);
    // One number by the reader's character rules, converted as strtod does (0 when the taken
    // text is no number); target unchanged and end of input when nothing was taken.
    void inputReadNumber(double* target);
    // Characters up to the next blank or the line end; the position stays on the line.
    void inputReadWord(cString& text);
    // One character; at the line end '0' and end of input.
    void inputReadChar(char* target);

    // Read position, as the interpreter reads it.
    int32_t readLine = 0;
    int32_t readColumn = 0;
    int32_t readLength = 0;   // length of the read line, 0 past the text
    int32_t endOfInput = 0;   // 1 when a read found nothing to read

    int32_t lineCount() const { return lines_ ? lines_->lineCount() : 0; }

private:
    // Loads the read line's text and length; null past the text. Taken afresh for every
    // operation, so an edit of the text between reads never leaves a stale pointer.
    const char* loadLine();
    bool seekScan(bool withSigns);

    const cInputLines* lines_;
};
