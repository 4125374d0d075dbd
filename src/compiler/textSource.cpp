// Program text held in memory, split into the lines the character source reads.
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
