// Date texts in the C locale's month names, from the platform's local clock.
#include "docmodel/cDate.h"

#include <cstdio>

#include "platform/localTime.h"

namespace {
// Builds date texts from broken-down time and caches one set for the current day. formatDate does
// the formatting without state; cDate keeps its results with the day they were made for, and
// dateText checks the clock on every call before answering.
const char* const monthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
}  // namespace

// The month is checked because it indexes monthNames. For 5 March 2024, numbers 0 to 6 give 3/5/24
// twice, 5/3/24, 5-Mar-24, 5 March, 2024, March 5, 2024 and March 2024.
cString formatDate(int number, const std::tm& t) {
    if (number < 0 || number >= dateFormatCount || t.tm_mon < 0 || t.tm_mon > 11) return cString();
    char day[16], month[16], year[16], out[64];
    std::snprintf(day, sizeof day, "%d", t.tm_mday);
    std::snprintf(month, sizeof month, "%d", t.tm_mon + 1);
    std::snprintf(year, sizeof year, "%d", t.tm_year + 1900);
    // Skips two characters rather than taking a remainder, so 2005 keeps its zero and gives 05.
    const char* yy = year[0] && year[1] ? year + 2 : year;
    const char* full = monthNames[t.tm_mon];
    char mon[4] = {full[0], full[1], full[2], 0};
    switch (number) {
        case 0:
        case 1: std::snprintf(out, sizeof out, "%s/%s/%s", month, day, yy); break;
        case 2: std::snprintf(out, sizeof out, "%s/%s/%s", day, month, yy); break;
        case 3: std::snprintf(out, sizeof out, "%s-%s-%s", day, mon, yy); break;
        case 4: std::snprintf(out, sizeof out, "%s %s, %s", day, full, year); break;
        case 5: std::snprintf(out, sizeof out, "%s %s, %s", full, day, year); break;
        default: std::snprintf(out, sizeof out, "%s %s", full, year); break;
    }
    return cString(out);
}

cDate::cDate() {
    if (year_ < 0) rebuildTexts();
}

void cDate::rebuildTexts() {
    std::tm now = localTimeNow();
    day_ = now.tm_mday;
    month_ = now.tm_mon;
    year_ = now.tm_year;
    for (int i = 0; i < dateFormatCount; ++i) {
        cString text = formatDate(i, now);
        if (text.isNull()) break;
        texts_[i] = text;
    }
}

// Formats count from 1 and texts_ from 0, hence the shift. The reference is to a member, so its
// text changes when a later call rebuilds on a new day; copy it to keep it.
const cString& cDate::dateText(int format) {
    std::tm now = localTimeNow();
    if (now.tm_mday != day_ || now.tm_mon != month_ || now.tm_year != year_) rebuildTexts();
    if (format < 1) format = 1;
    return format <= dateFormatCount ? texts_[format - 1] : none_;
}
