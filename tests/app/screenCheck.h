// What a pane shows against a fresh paint of the same layout. A pane keeps its pixels between
// paints and repaints only what its edits invalidate; when an edit forgets a rectangle, the
// screen keeps an old drawing. The check takes the pane's kept pixels and its caret, paints
// the whole pane again from its layout and compares the two.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/zGeometry.h"

class zWindow;

struct screenDifference {
    int32_t pixels = 0;  // pixels that differ
    zRect box{};         // their bound, in client coordinates
    // The caret of the pane before and after the fresh paint, when they differ: (x, y, height).
    bool caretMoved = false;
    int32_t caretBefore[3] = {0, 0, 0}, caretAfter[3] = {0, 0, 0};
    bool noSurface = false;  // the pane has never been painted
    bool same() const { return pixels == 0 && !caretMoved && !noSurface; }
    std::string describe() const;
};

// Paints `pane` afresh (so it shows the fresh paint afterwards) and says how what it showed
// before differs. With differing pixels and a `picture` name, writes the two states for a person to
// compare: build/pictures/screen/<picture>-shown.png and -fresh.png.
screenDifference compareWithFreshPaint(zWindow& pane, const std::string& picture = {});

// The assertion form: EXPECT_TRUE(showsFreshPaint(*report, "afterUndo")).
::testing::AssertionResult showsFreshPaint(zWindow& pane, const std::string& picture = {});
