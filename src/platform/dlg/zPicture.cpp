// Reading a picture into elements and matching typed text against a prefix of them.
#include "platform/dlg/zPicture.h"

#include <algorithm>

// Reads a picture once into a list of elements, each a set of allowed bytes with a least and a
// greatest count, and then tests typed texts against that list. A pattern that fails to parse
// loses its elements and stays invalid. admits follows every possible reading of the text at once,
// so optional elements need no backtracking, and it accepts as soon as the whole text is used up,
// even if elements remain.
zPicture::zPicture(std::string_view pattern) : pattern_(pattern) {
    valid_ = parse(pattern);
    if (!valid_) elements_.clear();
}

bool zPicture::parse(std::string_view p) {
    size_t i = 0;
    auto single = [](unsigned char c) {
        element e;
        e.members.set(c);
        return e;
    };
    while (i < p.size()) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == '#' || c == '9') {
            element e;
            for (unsigned char d = '0'; d <= '9'; ++d) e.members.set(d);
            e.min = 0;
            elements_.push_back(e);
            ++i;
        } else if (c == '\'') {
            // The quoted byte is taken as it is, so ''' is a literal quote and '#' a literal
            // number sign.
            if (i + 2 >= p.size() || p[i + 2] != '\'') return false;
            elements_.push_back(single(static_cast<unsigned char>(p[i + 1])));
            i += 3;
        } else if (c == '[') {
            element e;
            ++i;
            bool closed = false;
            while (i < p.size()) {
                unsigned char m = static_cast<unsigned char>(p[i]);
                if (m == ']') {
                    closed = true;
                    ++i;
                    break;
                }
                if (m == '\'') {
                    if (i + 2 >= p.size() || p[i + 2] != '\'') return false;
                    e.members.set(static_cast<unsigned char>(p[i + 1]));
                    i += 3;
                    continue;
                }
                // A range a-z; a '-' that cannot start a range is taken as itself.
                if (i + 2 < p.size() && p[i + 1] == '-' && p[i + 2] != ']' && p[i + 2] != '\'') {
                    unsigned char hi = static_cast<unsigned char>(p[i + 2]);
                    // A range that runs downwards, such as z-a, makes the whole picture invalid.
                    if (hi < m) return false;
                    for (unsigned v = m; v <= hi; ++v) e.members.set(v);
                    i += 3;
                    continue;
                }
                e.members.set(m);
                ++i;
            }
            if (!closed || e.members.none()) return false;
            elements_.push_back(e);
        } else if (c == '(') {
            size_t close = p.find(')', i);
            // The count needs an element before it and one to three digits: in "(999)" the closing
            // bracket is 4 places on, the most allowed. This also keeps n within 16 bits.
            if (elements_.empty() || close == std::string_view::npos || close == i + 1 || close - i > 4) return false;
            uint16_t n = 0;
            for (size_t k = i + 1; k < close; ++k) {
                if (!cChar::isDigit(static_cast<unsigned char>(p[k]))) return false;
                n = uint16_t(n * 10 + (p[k] - '0'));
            }
            if (n == 0) return false;
            // The count replaces the element's own limits: "9(3)" takes 0 to 3 digits.
            elements_.back().min = 0;
            elements_.back().max = n;
            i = close + 1;
        } else {
            element e = single(c);
            if (c == '-' && elements_.empty()) e.min = 0;
            elements_.push_back(e);
            ++i;
        }
    }
    return true;
}

bool zPicture::admits(std::string_view text) const {
    if (pattern_.isNull()) return true;
    // Tested before valid_, so that an unreadable picture still admits an empty field.
    if (text.empty()) return true;
    if (!valid_) return false;
    // States are (element, occurrences so far); element n is the end of the picture.
    std::vector<size_t> base(elements_.size() + 1);
    // Element k owns max + 1 cells from base[k], one for each count from 0. For "##" the bases are
    // 0, 2 and 4, and cell 4 is the end.
    for (size_t k = 0; k < elements_.size(); ++k) base[k + 1] = base[k] + elements_[k].max + 1;
    std::vector<char> now(base.back() + 1), next(now.size());
    // Closing a state over "this element has had enough, go on to the next".
    auto close = [&](std::vector<char>& set) {
        // Going upwards lets one pass carry a state over several optional elements in a row,
        // because the cell set for k + 1 is looked at next.
        for (size_t k = 0; k < elements_.size(); ++k)
            for (uint16_t c = elements_[k].min; c <= elements_[k].max; ++c)
                if (set[base[k] + c]) {
                    set[base[k + 1]] = 1;
                    break;
                }
    };
    now[0] = 1;
    close(now);
    for (unsigned char ch : text) {
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        for (size_t k = 0; k < elements_.size(); ++k) {
            if (!elements_[k].members.test(ch)) continue;
            for (uint16_t c = 0; c < elements_[k].max; ++c)
                if (now[base[k] + c]) {
                    next[base[k] + c + 1] = 1;
                    any = true;
                }
        }
        // No reading survives this character. With "##.##", after "12" only the point can follow,
        // so the '3' of "123" fails here.
        if (!any) return false;
        close(next);
        now.swap(next);
    }
    return true;
}
