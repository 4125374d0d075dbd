// Equation lengths: percentages of the font size at a size level turned into device pixels
// and points, and the rule that sets function names and long words upright.
#pragma once
#include <cstdint>

struct cEqScale {
    double pixelsPerMmY = 0;  // serves for lengths in both directions
    int baseSize = 12;        // points
    int zoom = 1;
};

// Percent of the base size at levels 0, 1 and 2; deeper levels count as 2.
int eqLevelPercent(int level);
int eqToPixels(const cEqScale& s, int level, int percent);
int eqBasePixels(const cEqScale& s, int percent);
int eqPercentToPoints(const cEqScale& s, int level, int percent);
int eqPointsToPercent(const cEqScale& s, int level, int points);
// The operator space at a level: the full space at level 0, half of it deeper.
int eqOpSpacePixels(const cEqScale& s, int level, int opSpace);

// A word of letters is upright when it is at least uprightLength long, or, being longer than
// one letter, is one of the function names (any case).
bool eqIsUprightWord(const char* word, int length, int uprightLength);
