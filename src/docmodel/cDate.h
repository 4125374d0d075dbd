// The seven date texts of the current local day, rebuilt when the day changes.
#pragma once
#include <ctime>

#include "platform/cString.h"

constexpr int dateFormatCount = 7;

// The text of format number + 1 (0 to 6) for the broken-down time; empty for other numbers.
cString formatDate(int number, const std::tm& t);

class cDate {
public:
    cDate();

    void rebuildTexts();
    // The text of format 1 to 7 for today; below 1 gives format 1, above 7 nothing.
    const cString& dateText(int format);
    // The texts as last built, formats 1 to 7 in order.
    const cString& builtText(int index) const { return texts_[index]; }

private:
    int day_ = -1, month_ = -1, year_ = -1;
    cString texts_[dateFormatCount];
    cString none_;
};
