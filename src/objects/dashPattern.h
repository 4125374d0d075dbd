// Lines dashed in software: a pattern of dashes and gaps whose lengths are multiples of a unit
// the caller gives, cut into solid pieces drawn with the display's current pen. The phase runs
// on from one line of a polyline to the next. Lengths and cut points are 64-bit, so lines of
// any 32-bit length keep their rhythm.
#pragma once
#include <cstdint>

class zDisplay;

// The state of one dashed polyline, owned by the caller.
struct cDashState {
    int32_t startX = 0, startY = 0;    // where the current line began (the previous one's end)
    int32_t targetX = 0, targetY = 0;  // the current line's end
    int64_t dx = 0, dy = 0;
    int64_t length = 0;
    int64_t startPos = 0, endPos = 0, pos = 0;  // pattern positions: the line's start, end, current cut
    int64_t ends[6] = {};                        // cumulative ends of the segments; the last is the period
    int64_t lengths[6] = {};
    int32_t segment = 0, count = 0;
    bool penDown = true;
    bool finished = false;
};

// The pattern of style 1 ("Dash") to 4 ("DashDotDot") with unit w (device units, at least 1);
// any other style is drawn as "Dash". Starts the polyline at (x, y); the caller moves the
// display's current point there.
void initDashPattern(cDashState& state, int32_t style, int32_t unit, int32_t x, int32_t y);
// Draws from the state's start point to (x, y) through the pattern, leaving the display's
// current point at (x, y).
void dashedLineTo(cDashState& state, int32_t x, int32_t y, zDisplay& display);
// The inner steps: begin a line towards (x, y), which becomes the first cut point; then
// advance to the next cut point, answering whether there is another piece to draw.
void dashStartLine(cDashState& state, int32_t& x, int32_t& y);
bool dashNextPiece(cDashState& state, int32_t& x, int32_t& y);
