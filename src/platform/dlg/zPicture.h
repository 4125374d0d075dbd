// Edit-line pictures: a small pattern that decides, keystroke by keystroke, whether the text
// typed so far can still become a valid entry.
//
// Elements: `#` and `9` are one optional digit each (so a run of k of them takes 0..k digits);
// `'c'` and any other plain character are a literal; `[...]` is a class of characters (ranges
// such as 0-9, quoted members such as '-', plain members); `(n)` after an element lets it occur
// 0..n times. A plain '-' that opens the picture is an optional sign, so "-##.##" takes
// both "5" and "-5". A text is admitted when it matches a prefix of the element sequence: the
// typist is never blocked half-way ("##.##" admits "", "5", "12." and "12.34"; it refuses "123"
// and "1.234"). Limits on the value are the caller's business.
#pragma once
#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/cString.h"

class zPicture {
public:
    // No picture: every text is admitted.
    zPicture() = default;
    explicit zPicture(std::string_view pattern);

    bool isEmpty() const { return pattern_.isNull(); }
    // False when the pattern could not be read (an unclosed quote, class or count); such a
    // picture admits only the empty text, so the fault shows at once.
    bool isValid() const { return valid_; }
    const cString& pattern() const { return pattern_; }

    bool admits(std::string_view text) const;

private:
    struct element {
        std::bitset<256> members;
        uint16_t min = 1;
        uint16_t max = 1;
    };
    bool parse(std::string_view p);

    cString pattern_;
    std::vector<element> elements_;
    bool valid_ = true;
};
