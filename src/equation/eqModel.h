// The equation's stored model: its two text lines, the attribute runs, the options, the
// equation tape that carries them, and the structural check every reader relies on.
#pragma once
#include <cstdint>
#include <vector>

#include "equation/cRunLen.h"
#include "util/cTape.h"

// Line-1 kinds of a text position.
namespace eqKind {
constexpr uint8_t data = 28;
constexpr uint8_t opener = 30;
constexpr uint8_t closer = 31;
constexpr uint8_t templateBase = 32;  // template character: 32 + template id
constexpr uint8_t firstTemplate = 33;
constexpr uint8_t lastTemplate = 62;
constexpr uint8_t unknownTemplateEnd = 119;  // ids 31 and up: no boxes
constexpr uint8_t op = 120;
constexpr uint8_t other = 121;
constexpr uint8_t letter = 122;
constexpr uint8_t greek = 123;
constexpr uint8_t symbol = 124;
constexpr uint8_t space = 125;
constexpr uint8_t tab = 126;
}  // namespace eqKind

namespace eqLimit {
constexpr int maxPositions = 32667;
constexpr int maxDepth = 200;
constexpr int maxArrayDim = 99;
constexpr int maxBaseSize = 127;
constexpr int minContour = 1;
constexpr int maxContour = 10;
}  // namespace eqLimit

struct cEqModel {
    std::vector<uint8_t> chars;  // line 0
    std::vector<uint8_t> kinds;  // line 1
    cRunLen<short> inkTopRun, inkCentreRun;  // caches, never stored
    cRunLen<short> nudgeXRun, nudgeYRun, sizeRun, fontRun;
    cRunLen<char> styleRun, textModeRun;
    cRunLen<char> hatRuns[4];
    int16_t baseSize = 12;
    int16_t lineSpacing = 20;
    int8_t zoom = 2;
    uint8_t optionFlags = 3;
    int8_t uprightLength = 5;
    int16_t standardFont = 0;
    int16_t greekFont = 2;
    int32_t autoSpacing = 1;
    int32_t inheritBaseSize = 1;

    int length() const { return int(chars.size()); }
    // Appends one position with the attributes of a new position.
    bool appendPosition(uint8_t ch, uint8_t kind);
    // The five positions of a new equation: the root, the rows template (alignment 1), one row.
    static bool makeEmpty(cEqModel& m);
};

void writeEquationTape(cTape& tape, cEqModel& m);
// Reads into a model whose lines are empty; answers false when the tape could not be read
// whole (the model then holds what was read).
bool readEquationTape(cTape& tape, cEqModel& m);

// Boxes of a template id: -1 for any number (rows), -2 for rows × columns (arrays).
int eqTemplateBoxes(int id);

// The structure the layout and drawing walks rely on: equal lines, runs covering every
// position, paired groups no deeper than the limit, the root shape, every template's
// character first in its group with its boxes, arrays of 1 to 99 rows and columns, the
// options in range. Contour sign counts outside their range are clamped here.
bool eqModelIsValid(cEqModel& m);
