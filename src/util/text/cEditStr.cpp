/*
 * Edits one line of text held in a heap buffer with a separate length and capacity. Insertions go
 * through openGap, which gets room from reserveFor, shifts the tail and leaves the new bytes for
 * the caller to fill. Removals move the tail down and then let shrink give memory back. Length and
 * capacity are 16-bit, so sizes are worked out in int and checked against lineLimit before they
 * are stored.
 */
#include "util/text/cEditStr.h"

#include <cstring>

#include "platform/heap.h"
#include "util/cFileStream.h"

int cEditStr::capacityFor(int size) {
    if (size < 0) size = 0;
    int block = blockFor(size);
    int cap = block * (size / block + 1);
    // The result lies above the size until the limit cuts it: size 300 has block 16 and gives 16 *
    // 19 = 304. Size 32667 has block 1024 and would give 32768, which no int16_t holds, so it
    // becomes 32667.
    return cap > lineLimit - 1 ? lineLimit : cap;
}

void cEditStr::release() {
    globalFree(text);
    text = nullptr;
    length = 0;
    capacity = 0;
}

int cEditStr::reserveFor(int needed) {
    if (needed > lineLimit) return lineTooLong;
    if (needed <= capacity) return lineDone;
    int cap = capacityFor(needed);
    // The new buffer is filled before the old one is freed, so a failed allocation leaves the line
    // as it was.
    auto* fresh = static_cast<char*>(globalAlloc(size_t(cap), false));
    if (!fresh) return lineNoMemory;
    if (length) std::memcpy(fresh, text, size_t(length));
    globalFree(text);
    text = fresh;
    capacity = int16_t(cap);
    return lineDone;
}

int cEditStr::openGap(int column, int n) {
    int oldLength = length;
    // A column past the end counts the padding too: with length 5, column 8 and n 2 the line
    // becomes 10 long, with blanks in 5 to 7 and the gap in 8 and 9.
    int base = column > oldLength ? column : oldLength;
    int needed = base + n;
    if (needed > lineLimit) return lineTooLong;
    int rc = reserveFor(needed);
    if (rc != lineDone) return rc;
    if (column > oldLength) {
        std::memset(text + oldLength, ' ', size_t(column - oldLength));
    } else if (column < oldLength) {
        std::memmove(text + column + n, text + column, size_t(oldLength - column));
    }
    // The length covers the gap from here on, so the caller must fill it at once or stale bytes
    // become part of the text.
    length = int16_t(needed);
    return lineDone;
}

int cEditStr::insertCharAt(int column, char c, bool lineBreaks) {
    if (column < 0) return lineRefused;
    // A newline is not stored here but cuts the line at the column, dropping the tail. The buffer
    // keeps its size, and at or past the end there is nothing to cut.
    if (c == '\n' && lineBreaks) {
        if (column >= length) return lineRefused;
        length = int16_t(column);
        return lineDone;
    }
    int rc = openGap(column, 1);
    if (rc == lineDone) text[column] = c;
    return rc;
}

int cEditStr::setChar(int column, char c, bool lineBreaks) {
    if (column < 0) return lineRefused;
    // At or past the end this turns into an insertion, which pads with blanks up to the column.
    if (column >= length) return putChar(column, c);
    if (c == '\n' && lineBreaks) return lineRefused;
    text[column] = c;
    return lineDone;
}

int cEditStr::insertText(int column, const char* bytes, int n, bool lineBreaks) {
    if (!bytes || n <= 0 || column < 0) return lineRefused;
    // Inserting "XY" plus a newline at column 2 of "abcdef" gives "abXY". A newline that is not
    // the last byte is stored like any other.
    if (lineBreaks && bytes[n - 1] == '\n') {
        if (n == 1) {
            if (column >= length) return lineRefused;
            length = int16_t(column);
            return lineDone;
        }
        // The line is cut at the column and the text (without its newline) follows it.
        if (column + n - 1 > lineLimit) return lineTooLong;
        // With the room secured here, the openGap call below finds enough capacity, so memory
        // cannot run out once the tail has been cut off.
        int rc = reserveFor(column + n - 1);  // before the line changes at all
        if (rc != lineDone) return rc;
        if (column < length) length = int16_t(column);
        rc = openGap(column, n - 1);
        if (rc != lineDone) return rc;
        std::memcpy(text + column, bytes, size_t(n - 1));
        shrink();
        return lineDone;
    }
    int rc = openGap(column, n);
    if (rc == lineDone) std::memcpy(text + column, bytes, size_t(n));
    return rc;
}

void cEditStr::shrinkAfterRemoval() {
    if (length == 0) {
        release();
        return;
    }
    shrink();
}

int cEditStr::deleteChars(int column, int n) {
    if (column < 0 || column >= length || n <= 0) return lineRefused;
    if (n > length - column) n = length - column;
    std::memmove(text + column, text + column + n, size_t(length - column - n));
    length = int16_t(length - n);
    shrinkAfterRemoval();
    return lineDone;
}

int cEditStr::trimTrailingBlanks() {
    int end = length;
    while (end > 0 && text[end - 1] == ' ') --end;
    // The return value is the number of blanks removed, not a result code; tabs are kept.
    int removed = length - end;
    if (removed) {
        length = int16_t(end);
        shrinkAfterRemoval();
    }
    return removed;
}

int cEditStr::appendChar(char c) {
    if (length >= lineLimit) return lineRefused;
    return insertCharAt(length, c, false);
}

int cEditStr::prependChar(char c) {
    if (length >= lineLimit) return lineRefused;
    return insertCharAt(0, c, false);
}

void cEditStr::shrink() {
    if (length == 0) {
        release();
        return;
    }
    // The slack of one block stops the buffer from being resized on every deletion. Capacity 304
    // stays at length 300, but at length 280 it exceeds 280 + 16 and drops to 288.
    if (capacity <= length + blockFor(length)) return;
    int cap = capacityFor(length);
    void* smaller = globalReAlloc(text, size_t(cap));
    if (!smaller) return;  // the old buffer serves on
    text = static_cast<char*>(smaller);
    capacity = int16_t(cap);
}

int cEditStr::assign(const char* bytes, int n) {
    if (n < 0) return lineRefused;
    if (n > lineLimit) return lineTooLong;
    if (n == 0) {
        release();
        return lineDone;
    }
    int cap = capacityFor(n);
    auto* fresh = static_cast<char*>(globalAlloc(size_t(cap), false));
    if (!fresh) return lineNoMemory;
    // Copying before the old buffer is freed lets bytes point into this same line.
    std::memcpy(fresh, bytes, size_t(n));
    globalFree(text);
    text = fresh;
    length = int16_t(n);
    capacity = int16_t(cap);
    return lineDone;
}

void cEditLine::destroy() {
    release();
    delete info;
    info = nullptr;
}

void cEditLine::takeFrom(cEditLine& other) {
    text = other.text;
    length = other.length;
    capacity = other.capacity;
    info = other.info;
    // Both records now point to the same buffer and info, so the other one must forget them or
    // they would be freed twice.
    other.forget();
}

int cEditStr::readText(cFileStream& fs, int n) {
    if (fs.status() != 0 || n <= 0) return lineRefused;
    if (n > lineLimit) return lineTooLong;
    // The old text goes before the read, so unlike assign a failure from here on leaves the line
    // empty.
    release();
    int cap = capacityFor(n);
    auto* fresh = static_cast<char*>(globalAlloc(size_t(cap), false));
    if (!fresh) return lineNoMemory;
    fs.read(fresh, size_t(n));
    if (fs.status() != 0) {
        globalFree(fresh);
        return lineStreamFailed;
    }
    text = fresh;
    length = int16_t(n);
    capacity = int16_t(cap);
    return lineDone;
}

int cEditStr::writeText(cFileStream& fs) const {
    if (length == 0) return lineRefused;
    if (fs.status() != 0) return lineStreamFailed;
    // Only the bytes are written, not their number, so whoever reads them back with readText must
    // know the length from elsewhere.
    fs.write(text, size_t(length));
    return fs.status() != 0 ? lineStreamFailed : lineDone;
}
