/*
 * The byte string's editing, searching, trimming and comparing, all worked on the one std::string
 * member. Out-of-range positions are absorbed here before std::string could throw: an insert moves
 * to the end, a remove or replace does nothing, a search answers npos. Case folding goes through
 * cChar on unsigned bytes.
 */
#include "platform/cString.h"

#include <algorithm>

cString& cString::insert(size_t pos, const cString& s) {
    s_.insert(std::min(pos, s_.size()), s.s_);
    return *this;
}

cString& cString::insert(size_t pos, const char* s, size_t n) {
    s_.insert(std::min(pos, s_.size()), s, n);
    return *this;
}

cString& cString::remove(size_t pos, size_t n) {
    if (pos < s_.size()) s_.erase(pos, n);
    return *this;
}

cString& cString::replace(size_t pos, size_t n, const cString& s) {
    // A position equal to the length is allowed and appends: "abc" with replace(3, 1, "x") gives
    // "abcx", while position 4 leaves it alone.
    if (pos <= s_.size()) s_.replace(pos, n, s.s_);
    return *this;
}

size_t cString::index(const char* pat, size_t start, caseCompare cmp) const {
    if (!pat) return npos;
    return index(cString(pat), start, cmp);
}

size_t cString::index(const cString& pat, size_t start, caseCompare cmp) const {
    if (cmp == exact) return s_.find(pat.s_, start);
    // The start is tested first, so the subtraction after it cannot wrap below zero.
    if (start > s_.size() || pat.length() > s_.size() - start) return npos;
    auto eq = [](char a, char b) {
        return cChar::toLower(static_cast<unsigned char>(a)) == cChar::toLower(static_cast<unsigned char>(b));
    };
    auto it = std::search(s_.begin() + start, s_.end(), pat.s_.begin(), pat.s_.end(), eq);
    // The search answers the end both for no match and for an empty pattern started at the end;
    // only the first is npos.
    return it == s_.end() && !pat.isNull() ? npos : static_cast<size_t>(it - s_.begin());
}

cString cString::subString(size_t pos, size_t n) const {
    if (pos >= s_.size()) return cString();
    return cString(s_.substr(pos, n));
}

cString cString::strip(stripType t, char c) const {
    size_t b = 0, e = s_.size();
    if (t & leading)
        while (b < e && s_[b] == c) ++b;
    // A string made up wholly of c is already used up from the front, and e > b stops this loop at
    // once.
    if (t & trailing)
        while (e > b && s_[e - 1] == c) --e;
    return cString(s_.substr(b, e - b));
}

void cString::toLower() {
    for (auto& ch : s_) ch = static_cast<char>(cChar::toLower(static_cast<unsigned char>(ch)));
}

void cString::toUpper() {
    for (auto& ch : s_) ch = static_cast<char>(cChar::toUpper(static_cast<unsigned char>(ch)));
}

int cString::compareTo(const cString& o, caseCompare cmp) const {
    size_t n = std::min(s_.size(), o.s_.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char a = static_cast<unsigned char>(s_[i]), b = static_cast<unsigned char>(o.s_[i]);
        if (cmp == ignoreCase) { a = cChar::toLower(a); b = cChar::toLower(b); }
        // Bytes compare unsigned, so 0x80 and up sort after ASCII.
        if (a != b) return a < b ? -1 : 1;
    }
    return s_.size() == o.s_.size() ? 0 : (s_.size() < o.s_.size() ? -1 : 1);
}
