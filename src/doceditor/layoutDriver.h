// The paragraph layout driver: lays one paragraph out under the pagination state, line by
// line from the state's line index, breaking lines anew where the mode asks for it, and stops
// at the first line that does not fit on the page after the keep-together, widow and orphan
// rules have moved the break.
#pragma once
#include <cmath>
#include <cstdint>

#include "docmodel/cParaSpec.h"
#include "doceditor/cPaginationState.h"

// Results stand in the state: paragraph done, or page break with the line that begins the
// next page (line index) and where the next call resumes (break line). A paragraph without a
// record is done at once. When its first line cannot be allocated the call returns with
// neither flag raised.
void layoutParagraph(uint8_t* text, int32_t length, cParaSpec* spec, cPaginationState& s);

// Positions in hundredths of a millimetre, the resolution at which layout compares them.
inline int64_t hundredths(double y) {
    const double v = std::floor((y + 0.005) * 100);
    return v < -9.0e18 ? INT64_MIN : v > 9.0e18 ? INT64_MAX : int64_t(v);
}

// Whether lines moved to the next page together, ending at `bottom` there, fit above its text
// bottom: they are not fitted again once there.
inline bool fitsOnNextPage(const cPaginationState& s, double bottom) {
    return hundredths(bottom) <= hundredths(s.pageBottom + s.pageStep);
}
