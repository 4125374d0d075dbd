/*
 * Walks a text of lines with one read position and takes numbers, words, characters and whole
 * lines from it. loadLine is the hub: it fetches the current line, sets readLength and pulls the
 * position into range, and the other methods scan what it returns. Seeking, skipping and reading a
 * line can move on to later lines; number, word and character reads stay on theirs. Those reads
 * start exactly at the position and skip no blanks, so callers place it first.
 */
#include "values/numeric/inputReader.h"

#include "platform/numberText.h"

// Null can also mean an existing empty line, so callers detect the end of the text by comparing
// readLine with lineCount().
const char* cInputReader::loadLine() {
    if (readLine < 0) readLine = 0;
    int32_t count = lineCount();
    if (readLine >= count) {
        readLine = count;
        readLength = 0;
        return nullptr;
    }
    int32_t length = 0;
    const char* text = lines_->lineText(readLine, &length);
    // A null text always gets length 0, which keeps the scanning loops from touching it.
    readLength = text && length > 0 ? length : 0;
    if (readColumn > readLength) readColumn = readLength;
    if (readColumn < 0) readColumn = 0;
    return text;
}

void cInputReader::inputRewind() {
    readLine = 0;
    readColumn = 0;
    loadLine();
    endOfInput = 0;
}

void cInputReader::inputSeek(int32_t line, int32_t column) {
    int32_t count = lineCount();
    if (line >= count) {
        readLine = count;
        readColumn = 0;
        readLength = 0;
        return;
    }
    readLine = line < 0 ? 0 : line;
    readColumn = 0;
    loadLine();
    // With a line of length 5, column 5 stays at its end, while column 6 moves to column 0 of the
    // next line.
    if (column > readLength) {
        ++readLine;
        loadLine();
    } else {
        readColumn = column < 0 ? 0 : column;
    }
}

void cInputReader::inputNextLine() {
    readColumn = 0;
    // The position stops at lineCount(), so repeated calls at the end change nothing.
    if (readLine < lineCount()) ++readLine;
    loadLine();
}

void cInputReader::inputSkipBlanks(int32_t acrossLines) {
    for (;;) {
        // Reloaded on each pass, because inputNextLine has changed the line.
        const char* text = loadLine();
        if (readLine >= lineCount()) return;
        while (readColumn < readLength && cChar::isSpace(text[readColumn])) ++readColumn;
        if (readColumn < readLength || !acrossLines) return;
        inputNextLine();
    }
}

bool cInputReader::seekScan(bool withSigns) {
    const char* text = loadLine();
    if (readLine >= lineCount()) {
        endOfInput = 1;
        return false;
    }
    for (;;) {
        bool inWord = false;  // every line starts outside a word
        for (; readColumn < readLength; ++readColumn) {
            unsigned char c = text[readColumn];
            if (inWord) {
                // Digits inside a word are passed over: in "x12 7" the blank ends the word and the
                // scan stops on 7.
                inWord = cChar::isAlnum(c);
            } else if (cChar::isAlpha(c)) {
                inWord = true;
            } else if (cChar::isDigit(c)) {
                return true;
            } else if (withSigns && (c == '+' || c == '-' || c == '.') && readColumn + 1 < readLength &&
                       cChar::isDigit(text[readColumn + 1])) {
                return true;
            }
        }
        inputNextLine();
        text = loadLine();
        if (readLine >= lineCount()) {
            endOfInput = 1;
            return false;
        }
    }
}

bool cInputReader::inputSeekNumber() { return seekScan(true); }

bool cInputReader::inputSeekDigit() { return seekScan(false); }

void cInputReader::inputReadLine(cString& out) {
    const char* text = loadLine();
    if (readLine >= lineCount()) {
        out.clear();
        endOfInput = 1;
        return;
    }
    // An existing line, even an empty one, is a line read: only the end of the text is the end
    // of input.
    out = cString(text + readColumn, static_cast<size_t>(readLength - readColumn));
    endOfInput = 0;
    // Comes after the copy, since it changes the position and length the copy uses.
    inputNextLine();
}

void cInputReader::inputReadNumber(double* target) {
    const char* text = loadLine();
    int32_t start = readColumn, col = readColumn;
    bool point = false, exponent = false;
    // Takes one point, before any exponent, one exponent letter, and a sign at the start or right
    // after that letter: "-1.5e+3," yields "-1.5e+3", and "1.2.3" yields "1.2".
    while (col < readLength) {
        unsigned char c = text[col];
        if (cChar::isDigit(c)) {
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if ((c == 'e' || c == 'E') && !exponent) {
            exponent = true;
        } else if ((c == '+' || c == '-') &&
                   (col == start || text[col - 1] == 'e' || text[col - 1] == 'E')) {
        } else {
            break;
        }
        ++col;
    }
    if (col == start) {
        endOfInput = 1;
        return;
    }
    endOfInput = 0;
    *target = numberFromText(text + start, static_cast<size_t>(col - start));
    readColumn = col;
}

void cInputReader::inputReadWord(cString& out) {
    const char* text = loadLine();
    int32_t start = readColumn;
    while (readColumn < readLength && !cChar::isSpace(text[readColumn])) ++readColumn;
    out = cString(text ? text + start : "", static_cast<size_t>(readColumn - start));
    // A blank at the position gives an empty word and sets the flag, just as the line end does.
    endOfInput = readColumn == start ? 1 : 0;
}

void cInputReader::inputReadChar(char* target) {
    const char* text = loadLine();
    // At the line end the position stays put, so further calls give '0' again until the caller
    // moves on.
    if (readColumn < readLength) {
        *target = text[readColumn++];
    } else {
        *target = '0';
        endOfInput = 1;
    }
}
