// One line of an editor's text: a byte buffer from the global heap that grows and shrinks in
// blocks sized by the line's length, so short lines waste little and long lines are not
// reallocated on every keystroke. Any byte value may be stored; nothing is NUL-terminated.
#pragma once
#include <cstdint>

class cFileStream;

// Result codes of the line operations.
enum : int {
    lineDone = 0,
    lineRefused = 1,    // bad arguments, nothing to do, or the stream already failed
    lineTooLong = 2,    // the line would exceed lineLimit characters
    lineNoMemory = 4,
    lineStreamFailed = -1,
};

// Per-line data that documents attach to a paragraph; owned by the line.
class cLineInfo {
public:
    virtual ~cLineInfo() = default;
};

class cEditStr {
public:
    static constexpr int lineLimit = 32667;

    // Capacity for a needed size: the smallest multiple of the size's block above it,
    // the block being (size / 256) * 8 + 8 bytes; never above lineLimit.
    static int blockFor(int size) { return (size / 256) * 8 + 8; }
    static int capacityFor(int size);

    cEditStr() = default;
    ~cEditStr() { release(); }
    cEditStr(const cEditStr&) = delete;
    cEditStr& operator=(const cEditStr&) = delete;

    char* text = nullptr;
    int16_t length = 0;
    int16_t capacity = 0;

    // Frees the buffer and clears the fields.
    void release();

    int insertCharAt(int column, char c, bool lineBreaks);
    int putChar(int column, char c) { return insertCharAt(column, c, true); }
    int setChar(int column, char c, bool lineBreaks);
    int insertText(int column, const char* bytes, int n, bool lineBreaks);
    int deleteChars(int column, int n);
    int trimTrailingBlanks();
    int appendChar(char c);
    int prependChar(char c);
    void shrink();

    int readText(cFileStream& fs, int n);
    int writeText(cFileStream& fs) const;

    // Replaces the text by a copy of n bytes (0 done, 2 too long, 4 no memory: unchanged).
    int assign(const char* bytes, int n);

protected:
    // Makes room for needed characters, keeping the text; 4 when memory fails.
    int reserveFor(int needed);
    // Opens a gap of n bytes at column (blank padding past the end); the caller fills it.
    int openGap(int column, int n);
    void shrinkAfterRemoval();
};

class cEditLine : public cEditStr {
public:
    cEditLine() = default;
    ~cEditLine() { destroy(); }

    cLineInfo* info = nullptr;

    // Frees buffer and info.
    void destroy();
    // Takes over buffer and info from another record, leaving it empty; the record's own
    // contents must already be empty.
    void takeFrom(cEditLine& other);
    // Forgets the contents without freeing them (ownership went elsewhere).
    void forget() { text = nullptr; length = 0; capacity = 0; info = nullptr; }
};
