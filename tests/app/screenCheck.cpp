/*
 * Checks that what a window has on its surface after piecemeal painting equals what a repaint from
 * scratch draws. The surface and the caret's place are captured, the pane is invalidated and
 * painted again, and both are captured a second time and compared. The result carries the count of
 * differing pixels, the box around them and both caret places, which become the failure message of
 * a test assertion. The check leaves the pane repainted, so stale pixels it found are gone for a
 * second check right after it.
 */
#include "screenCheck.h"

#include <filesystem>

#include "platform/gdi/zWindowDisplay.h"
#include "platform/test/imageDisplay.h"
#include "platform/win/zCaret.h"
#include "platform/win/zWindow.h"
#include "platform/zBitmap.h"

namespace {

// The caret's place when `pane` owns a visible one; zeros otherwise.
void caretOf(const zWindow& pane, int32_t (&out)[3]) {
    // The caret state is shared by all windows, so the owner decides whether it counts for this
    // pane. A caret that is hidden or passes to another window between two readings therefore
    // shows up as a move to zeros.
    const zCaretState& c = zCaret::state();
    if (c.owner == &pane && c.visible()) {
        out[0] = c.x, out[1] = c.y, out[2] = c.height;
    } else {
        out[0] = out[1] = out[2] = 0;
    }
}

}  // namespace

std::string screenDifference::describe() const {
    if (noSurface) return "the pane has no pixels yet";
    std::string s;
    if (pixels)
        s = std::to_string(pixels) + " pixels differ from a fresh paint, within (" + std::to_string(box.left) + "," +
            std::to_string(box.top) + ")-(" + std::to_string(box.right) + "," + std::to_string(box.bottom) + ")";
    if (caretMoved) {
        if (!s.empty()) s += "; ";
        s += "the caret stood at (" + std::to_string(caretBefore[0]) + "," + std::to_string(caretBefore[1]) +
             ") height " + std::to_string(caretBefore[2]) + ", a fresh paint puts it at (" +
             std::to_string(caretAfter[0]) + "," + std::to_string(caretAfter[1]) + ") height " +
             std::to_string(caretAfter[2]);
    }
    return s.empty() ? "the same" : s;
}

screenDifference compareWithFreshPaint(zWindow& pane, const std::string& picture) {
    screenDifference d;
    // What is still invalid is painted as the toolkit would before anything reaches the screen.
    pane.update();
    zBitmap shown, fresh;
    if (!copySurface(pane, shown)) {
        d.noSurface = true;
        return d;
    }
    // Read before the repaint, which may itself place the caret anew.
    caretOf(pane, d.caretBefore);
    pane.invalidate(true);
    pane.update();
    copySurface(pane, fresh);
    caretOf(pane, d.caretAfter);
    d.caretMoved = d.caretBefore[0] != d.caretAfter[0] || d.caretBefore[1] != d.caretAfter[1] ||
                   d.caretBefore[2] != d.caretAfter[2];
    if (shown.width() != fresh.width() || shown.height() != fresh.height()) {
        // Surfaces of unequal size cannot be compared pixel by pixel, so the whole fresh one
        // counts as different: 200 by 100 gives 20000 pixels.
        d.pixels = fresh.width() * fresh.height();
        d.box = {0, 0, fresh.width(), fresh.height()};
    } else {
        for (int32_t y = 0; y < shown.height(); ++y)
            for (int32_t x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != fresh.pixel(x, y)) {
                    ++d.pixels;
                    // Right and bottom lie one past the pixel: a difference at (3,5) adds
                    // (3,5)-(4,6).
                    d.box = d.box.unite({x, y, x + 1, y + 1});
                }
    }
    // A caret alone shows in no picture.
    if (d.pixels != 0 && !picture.empty()) {
        const std::string base = std::string(CAVORIN_PICTURES_DIR) + "/screen/" + picture;
        std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/screen");
        writePngFile(shown, base + "-shown.png");
        writePngFile(fresh, base + "-fresh.png");
    }
    return d;
}

::testing::AssertionResult showsFreshPaint(zWindow& pane, const std::string& picture) {
    const screenDifference d = compareWithFreshPaint(pane, picture);
    if (d.same()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << d.describe()
                                         << (picture.empty() ? "" : " (pictures: build/pictures/screen/" + picture + "-*.png)");
}
