// Numbered picture sequences: a linked bitmap whose name ends in a number plays its numbered
// successors (wave1.bmp, wave2.bmp, ...) in its rectangle, one frame every 32 idle rounds of
// the document pane, each frame read from its file when drawn and freed right after.
#include <cstdio>
#include <string>

#include "docmodel/cDocInfo.h"
#include "objects/cDrawInfo.h"
#include "platform/outsideFile.h"
#include "platform/core/zApp.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/paths.h"
#include "platform/win/zWindow.h"
#include "platform/zBitmap.h"
#include "util/cFileName.h"
#include "viewers/cPicture.h"

namespace {
// Numbers of more digits than this are no sequence numbers (they would not fit the count).
constexpr size_t maxDigits = 9;
constexpr int32_t roundsPerFrame = 32;

// The trailing digits of a name: where they start and their value; false without any.
bool trailingNumber(const cString& name, size_t& start, int32_t& value) {
    size_t i = name.length();
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9') --i;
    const size_t n = name.length() - i;
    if (n == 0 || n > maxDigits) return false;
    int64_t v = 0;
    for (size_t k = i; k < name.length(); ++k) v = v * 10 + (name[k] - '0');
    start = i;
    value = int32_t(v);
    return true;
}

std::string openablePath(const cString& stored) { return findExistingPath(nativePath(stored.str())); }

bool canOpen(const cString& stored) { return canReadOutsideFile(openablePath(stored)); }

// The stored path with the name's digits replaced by a number, in the stored case and
// separators.
cString numberedPath(const cString& prefix, int32_t number, const cString& extension) {
    return prefix + std::to_string(number).c_str() + extension;
}
}  // namespace

void cPicture::checkSequence() {
    if ((kind_ != pictureBitmap && kind_ != pictureSequence) || fileName_.isNull()) return;
    const cFileName parts("", fileName_.c_str());
    size_t start = 0;
    int32_t value = 0;
    if (!trailingNumber(parts.name(), start, value)) return;
    const cString prefix = parts.drive() + parts.directory() + parts.name().subString(0, start);
    if (canOpen(numberedPath(prefix, value + 1, parts.extension()))) kind_ = pictureSequence;
}

void cPicture::startAnimation() {
    if (fileName_.isNull()) return;
    const cFileName parts("", fileName_.c_str());
    size_t start = 0;
    int32_t value = 0;
    if (!trailingNumber(parts.name(), start, value)) return;
    firstNumber_ = value;
    sequenceExt_ = parts.extension();
    sequencePath_ = parts.drive() + parts.directory() + parts.name().subString(0, start);
    currentNumber_ = firstNumber_;
    // The frame goes; the pane still holds the picture as its selected object.
    setFlag(objectSelected, 0);
    setAnimating(1);
    tickCount_ = 0;
}

void cPicture::animationTick(zWindow* window, const zRect& frameRect, const zRect& visibleRect) {
    if (zApp* app = zApp::instance()) app->idle().requestPacing();
    if (tickCount_ % roundsPerFrame != 0) {
        ++tickCount_;
        return;
    }
    tickCount_ = 1;
    const zRect r{frameRect.left > visibleRect.left ? frameRect.left : visibleRect.left,
                  frameRect.top > visibleRect.top ? frameRect.top : visibleRect.top,
                  frameRect.right < visibleRect.right ? frameRect.right : visibleRect.right,
                  frameRect.bottom < visibleRect.bottom ? frameRect.bottom : visibleRect.bottom};
    if (window) window->invalidate(r, false);
}

void cPicture::drawAnimationFrame(int32_t left, int32_t bottom, int32_t width, int32_t height, const cDrawInfo& info) {
    if (!isAnimating()) return;
    cDocInfo* doc = info.doc ? info.doc : owner_;
    zDisplay* display = doc ? doc->currentDisplay : nullptr;
    if (display) drawFrame(*display, left, bottom, width, height);
    currentNumber_ = currentNumber_ < 2147483647 ? currentNumber_ + 1 : firstNumber_;
}

void cPicture::drawFrame(zDisplay& display, int32_t left, int32_t bottom, int32_t width, int32_t height) {
    cString path = numberedPath(sequencePath_, currentNumber_, sequenceExt_);
    if (!canOpen(path)) {
        // Past the last number: round again from the first.
        currentNumber_ = firstNumber_;
        path = numberedPath(sequencePath_, currentNumber_, sequenceExt_);
        if (!canOpen(path)) return;
    }
    std::string bytes;
    zBitmap frame;
    if (!readWholeFile(openablePath(path), bytes) ||
        !frame.decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        return;
    zBitmapDisplay source(frame, &display);
    if (frame.width() == width && frame.height() == height) {
        display.bitBlt(left, bottom - height, width, height, source, 0, 0, zGdi::srcCopy);
    } else {
        const int32_t oldMode = display.setStretchBltMode(zGdi::colorOnColor);
        display.stretchBlt(left, bottom - height, width, height, source, 0, 0, frame.width(), frame.height(),
                           zGdi::srcCopy);
        display.setStretchBltMode(oldMode);
    }
}
