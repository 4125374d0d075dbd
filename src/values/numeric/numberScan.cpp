#include "values/numeric/numberScan.h"

#include <istream>

#include "platform/cString.h"

namespace {

constexpr int endOfText = -1;

struct streamSource {
    std::istream& in;
    // The stream's own peek: at the end it sets eofbit, which the data-file readers look at.
    int peek() {
        int c = in.peek();
        return c == std::istream::traits_type::eof() ? endOfText : static_cast<unsigned char>(c);
    }
    void drop() { in.get(); }
    void putBack(char c) { in.putback(c); }
};

struct textSource {
    const char* text;
    size_t length;
    size_t* pos;
    int peek() { return *pos < length ? static_cast<unsigned char>(text[*pos]) : endOfText; }
    void drop() { if (*pos < length) ++*pos; }
    void putBack(char) { --*pos; }
};

// withSigns: a sign or point directly before a digit starts the number (reals); without it they
// are dropped like any other character (Boolean digits).
template <typename Source>
bool skipTo(Source& s, bool withSigns) {
    for (;;) {
        int c = s.peek();
        if (c == endOfText) return false;
        if (cChar::isAlpha(c)) {
            // A word, and the one character that ends it.
            do {
                s.drop();
                c = s.peek();
                if (c == endOfText) return false;
            } while (cChar::isAlnum(c));
            s.drop();
            if (s.peek() == endOfText) return false;
            continue;
        }
        if (cChar::isDigit(c)) return true;
        if (withSigns && (c == '+' || c == '-' || c == '.')) {
            s.drop();
            int next = s.peek();
            if (next == endOfText) return false;
            if (cChar::isDigit(next)) {
                s.putBack(static_cast<char>(c));
                return true;
            }
            s.drop();
            continue;
        }
        s.drop();
    }
}

}  // namespace

bool skipToNumber(std::istream& in) {
    streamSource s{in};
    return skipTo(s, true);
}

bool skipToValue(std::istream& in) {
    streamSource s{in};
    return skipTo(s, false);
}

bool skipToNumber(const char* text, size_t length, size_t* position) {
    textSource s{text, length, position};
    return skipTo(s, true);
}

bool skipToValue(const char* text, size_t length, size_t* position) {
    textSource s{text, length, position};
    return skipTo(s, false);
}
