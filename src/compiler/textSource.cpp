#include "compiler/textSource.h"

cTextCharSource::cTextCharSource(const cString& text) { setText(text); }

void cTextCharSource::setText(const cString& text) {
    lines_.clear();
    size_t start = 0;
    const std::string& s = text.str();
    while (start < s.size()) {
        size_t nl = s.find('\n', start);
        if (nl == std::string::npos) nl = s.size();
        size_t end = nl;
        if (end > start && s[end - 1] == '\r') --end;  // CR LF line ends
        lines_.emplace_back(s.data() + start, end - start);
        start = nl + 1;
    }
    resetSource();
}

int32_t cTextCharSource::prefixLength(const cString& line) {
    if (line.length() < 2) return 0;
    int32_t p = 0;
    while (size_t(p) < line.length() && line.byteAt(p) >= 16 && line.byteAt(p) <= 21) ++p;
    return p;
}

void cTextCharSource::resetSource() {
    readLine_ = 0;
    readColumn_ = 0;
    length_ = 0;
    text_ = nullptr;
    pendingLineEnds_ = 0;
    blockEndPending_ = false;
    atLineStart_ = true;
}

int cTextCharSource::lineEnd() {
    atLineStart_ = true;
    ++readLine_;
    return srcLineEnd;
}

int cTextCharSource::nextSourceChar() {
    if (pendingLineEnds_ > 0) {
        --pendingLineEnds_;
        return srcLineEnd;
    }
    if (atLineStart_) {
        if (readLine_ >= lineCount()) return srcEnd;
        atLineStart_ = false;
        const cString& line = lines_[readLine_];
        length_ = int32_t(line.length());
        text_ = reinterpret_cast<const unsigned char*>(line.data());
        int32_t p = prefixLength(line);
        readColumn_ = p;
        if (p > 0) {
            unsigned flag = p >= 2 ? text_[p - 2] : 0;
            unsigned mark = text_[p - 1];
            if (flag == 17) {
                // A commented-out block: one line end for each of its lines, nothing else.
                atLineStart_ = true;
                if (mark == 19) return lineEnd();
                pendingLineEnds_ = 0;
                for (;;) {
                    ++readLine_;
                    if (readLine_ >= lineCount()) return srcLineEnd;
                    ++pendingLineEnds_;
                    const cString& l = lines_[readLine_];
                    if (size_t(p) <= l.length() && l.byteAt(p - 1) == 21) break;
                }
                ++readLine_;
                return srcLineEnd;
            }
            if (mark == 19) {
                blockEndPending_ = true;
                return srcBlockBegin;
            }
            if (mark == 20) return srcBlockBegin;
            if (mark == 21) blockEndPending_ = true;
        }
    }
    for (;;) {
        if (readColumn_ >= length_) {
            if (blockEndPending_) {
                blockEndPending_ = false;
                return srcBlockEnd;
            }
            return lineEnd();
        }
        int c = text_[readColumn_++];
        if (c != '`') return c;
        // A backquote comment: up to the next backquote, or the rest of the line when the
        // backquote is doubled, unmatched, or followed by another right after its partner.
        bool restOfLine = readColumn_ < length_ && text_[readColumn_] == '`';
        if (!restOfLine) {
            int32_t k = readColumn_;
            while (k < length_ && text_[k] != '`') ++k;
            if (k >= length_) {
                readColumn_ = length_;
                continue;
            }
            readColumn_ = k + 1;
            restOfLine = readColumn_ < length_ && text_[readColumn_] == '`';
        }
        if (restOfLine) {
            readColumn_ = length_;
            if (blockEndPending_) {
                blockEndPending_ = false;
                return srcBlockEnd;
            }
            return lineEnd();
        }
    }
}
