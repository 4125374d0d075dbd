// What a pane shows against a fresh paint of the same layout. A pane keeps its pixels between
// paints and repaints only what its edits invalidate; when an edit forgets a rectangle, the
// screen keeps an old drawing. The check takes the pane's kept pixels and its caret, paints
// the whole pane again from its layout and compares the two.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/zGeometry.h"
#include "platform/win/framePaints.h"
#include "platform/win/zWindow.h"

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

// The paints of one window and the pixels they covered, and its moves of pixels, recorded
// around the program's paint hook while the recorder lives.
struct paintRecorder : zPaintHook {
    zPaintHook* inner = paintHook();
    zWindow* watched;
    int64_t pixels = 0;
    zRect box{};
    int32_t paints = 0, moves = 0;
    explicit paintRecorder(zWindow& w) : watched(&w) { setPaintHook(this); }
    ~paintRecorder() override { setPaintHook(inner); }
    // A paint counts when it took the invalid region (a paint that waits for the frame does not).
    void paintInvalid(zWindow& w) override {
        if (&w != watched) {
            inner->paintInvalid(w);
            return;
        }
        const std::vector<zRect> region = w.invalidRects();
        const zWindowGuard alive(&w);
        inner->paintInvalid(w);
        if (alive.alive() && w.hasInvalid()) return;
        ++paints;
        for (const zRect& r : region) {
            pixels += int64_t(r.width()) * r.height();
            box = box.unite(r);
        }
    }
    void blit(zWindow& w, void* painter, const zRect& r) override { inner->blit(w, painter, r); }
    void resized(zWindow& w, zSize old) override { inner->resized(w, old); }
    void scrolled(zWindow& w, int32_t dx, int32_t dy, const zRect& area, const zRect* clip) override {
        if (&w == watched && !paintsOnFrame(w)) ++moves;
        inner->scrolled(w, dx, dy, area, clip);
    }
    bool exposed(zWindow& w, const zRect& r) override { return inner->exposed(w, r); }
    void clear() {
        pixels = 0;
        box = {};
        paints = moves = 0;
    }
};
