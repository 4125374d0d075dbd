// The character source over marker-prefixed lines.
#include "compiler/lineCharSource.h"

void cLineCharSource::resetSource() {
    readLine_ = 0;
    readColumn_ = 0;
    readLength_ = 0;
    readPointer_ = nullptr;
    pendingLineEnds_ = 0;
    blockEndPending_ = 0;
    atLineStart_ = 1;
}

int cLineCharSource::lineEnd() {
    atLineStart_ = 1;
    ++readLine_;
    return srcLineEnd;
}

int cLineCharSource::nextSourceChar() {
    if (pendingLineEnds_ > 0) {
        --pendingLineEnds_;
        return srcLineEnd;
    }
    if (atLineStart_) {
        // The count is taken once a line: the text does not change while a pass runs.
        count_ = sourceLineCount();
        if (readLine_ >= count_) return srcEnd;
        atLineStart_ = 0;
        readPointer_ = sourceLine(readLine_, readLength_);
        if (!readPointer_) readLength_ = 0;
        const int32_t p = markerPrefixLength(readPointer_, readLength_);
        readColumn_ = p;
        if (p > 0) {
            const unsigned flag = p >= 2 ? readPointer_[p - 2] : 0;
            const unsigned mark = readPointer_[p - 1];
            if (flag == 17) {
                // A commented-out block: one line end for each of its lines, nothing else.
                atLineStart_ = 1;
                if (mark == 19) return lineEnd();
                pendingLineEnds_ = 0;
                for (;;) {
                    ++readLine_;
                    if (readLine_ >= count_) return srcLineEnd;
                    ++pendingLineEnds_;
                    int32_t n = 0;
                    const unsigned char* l = sourceLine(readLine_, n);
                    if (l && p <= n && l[p - 1] == 21) break;
                }
                ++readLine_;
                return srcLineEnd;
            }
            if (mark == 19) {
                blockEndPending_ = 1;
                return srcBlockBegin;
            }
            if (mark == 20) return srcBlockBegin;
            if (mark == 21) blockEndPending_ = 1;
        }
    }
    for (;;) {
        if (readColumn_ >= readLength_) {
            if (blockEndPending_) {
                blockEndPending_ = 0;
                return srcBlockEnd;
            }
            return lineEnd();
        }
        const int c = readPointer_[readColumn_++];
        if (c != '`') return c;
        // A backquote comment: up to the next backquote, or the rest of the line when the
        // backquote is doubled, unmatched, or followed by another right after its partner.
        bool restOfLine = readColumn_ < readLength_ && readPointer_[readColumn_] == '`';
        if (!restOfLine) {
            int32_t k = readColumn_;
            while (k < readLength_ && readPointer_[k] != '`') ++k;
            if (k >= readLength_) {
                readColumn_ = readLength_;
                continue;
            }
            readColumn_ = k + 1;
            restOfLine = readColumn_ < readLength_ && readPointer_[readColumn_] == '`';
        }
        if (restOfLine) {
            readColumn_ = readLength_;
            if (blockEndPending_) {
                blockEndPending_ = 0;
                return srcBlockEnd;
            }
            return lineEnd();
        }
    }
}
