// Lengths in millimetres as documents store them: page sizes, margins, header and footer
// spaces, the tab interval, indents, tab stops and object sizes. A reader refuses one that is
// not a number or lies beyond ten metres (four times the largest page Format Page takes) as
// damage, so that no later conversion to twips or device pixels can go out of range.
#pragma once
#include <cmath>

constexpr double maxStoredLength = 10000.0;
// The least default tab interval a reader keeps, a tenth of a millimetre.
constexpr double minStoredSpacing = 0.1;

// False for NaN and the infinities.
inline bool isStoredLength(double mm) { return std::fabs(mm) <= maxStoredLength; }
