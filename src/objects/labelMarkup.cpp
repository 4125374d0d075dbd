// Reading the label markup: runs up to the next backslash, and escapes with their switches,
// digits and the one blank after them that belongs to the escape.
#include "objects/labelMarkup.h"

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

labelToken labelReader::next() {
    labelToken t;
    if (*p_ == '\0') return t;
    if (*p_ != '\\' || p_[1] == '\\') {
        t.op = labelOp::run;
        t.text = p_;
        while (*p_ && *p_ != '\\') ++p_;
        // A doubled backslash ends the run with one backslash in it; the second is skipped.
        if (*p_ == '\\' && p_[1] == '\\') {
            ++p_;
            t.length = int32_t(p_ - t.text);
            ++p_;
        } else {
            t.length = int32_t(p_ - t.text);
        }
        return t;
    }
    ++p_;  // the backslash
    const char c = *p_;
    if (c == '\0') {
        t.op = labelOp::none;
        return t;
    }
    ++p_;
    bool digits = false;
    bool switchable = true;  // a 0 after it is consumed (and switches \b, \i, \u, \g, \s off)
    switch (c) {
        case 'b': t.op = labelOp::bold; break;
        case 'i': t.op = labelOp::italic; break;
        case 'g': t.op = labelOp::greek; break;
        case 'n': t.op = labelOp::lineBreak; break;
        case 'u':
            if (*p_ == 'p') {
                ++p_;
                t.op = labelOp::up;
                digits = true;
            } else {
                t.op = labelOp::underline;
            }
            break;
        case 'd':
            if (*p_ == 'n') {
                ++p_;
                t.op = labelOp::down;
                digits = true;
            } else {
                t.op = labelOp::none;
            }
            break;
        case 'v':
            t.op = labelOp::shift;
            digits = true;
            break;
        case 's':
            if (*p_ == 'p' || *p_ == 'b') {
                // After \sp and \sb a 0 is text.
                t.op = *p_ == 'p' ? labelOp::superscript : labelOp::subscript;
                ++p_;
                switchable = false;
            } else if (*p_ == '0') {
                ++p_;
                t.op = labelOp::endScript;
                switchable = false;
            } else {
                t.op = labelOp::plainSize;
            }
            break;
        default: t.op = labelOp::none; break;
    }
    if (digits) {
        // Up to three digits count; more are consumed and ignored.
        t.text = p_;
        int32_t k = 0;
        while (isDigit(*p_)) {
            if (k < 3) t.n = t.n * 10 + (*p_ - '0');
            ++k;
            ++p_;
        }
        t.length = int32_t(p_ - t.text);
    } else if (switchable && *p_ == '0') {
        ++p_;
        t.off = true;
    }
    if (*p_ == ' ') ++p_;
    return t;
}
