// The image viewer's edit record: the parts a zoom rectangle (or the Image dialog) changes,
// written before and after the change for undo and redo, and applied again from a tape.
#include <algorithm>
#include <vector>

#include "platform/byteOrder.h"
#include "util/cTape.h"
#include "util/messages.h"
#include "viewers/cImage.h"
#include "viewers/cImageEditDlg.h"

namespace {
// The parts of an edit record, in their order on the tape.
enum : uint16_t {
    // A set bit says that its part follows the 16-bit mask. The parts carry no tag or length of
    // their own, so writers and loadFromBuffer must keep to ascending bit order. A zoom that
    // changes just the X axes stores 0x04C: window, zoom, X axes.
    editNames = 0x001, editOrientation = 0x002, editWindow = 0x004, editZoom = 0x008, editFrame = 0x010,
    editTitles = 0x020, editXAxes = 0x040, editYAxes = 0x080, editColorScale = 0x100, editFlags = 0x200
};
}  // namespace

// Writes the window and zoom parts back to back, so it fits only a mask with both bits set. edit()
// writes the same bytes in two steps because either part can change alone there.
void cImage::writeWindowAndZoom(cTape& t) const {
    putI32(t, windowWidth);
    putI32(t, windowHeight);
    putF64(t, windowWidthF);
    putF64(t, windowHeightF);
    putI16(t, zoom);
}

// Turns a dragged rectangle into new axis ranges, then fits zoom and window to them. Returns 0
// with both tapes and the viewer untouched when neither axis would change.
int32_t cImage::zoomToRect(const zRect& dragged, cTape& before, cTape& after) {
    zRect r = dragged;
    if (r.right < r.left) std::swap(r.left, r.right);
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
    // After sorting, the far edges move in by one, so a drag from 10 to 111 spans 100 units. An
    // axis whose span then equals the plot's is left alone.
    --r.right;
    --r.bottom;
    const long double L = plotRect_.left, T = plotRect_.top, R = plotRect_.right, B = plotRect_.bottom;
    uint16_t mask = 0;
    // These tests also guard the arithmetic below: a plot with no extent would divide by zero, and
    // an empty range has nothing to zoom into.
    if (r.bottom - r.top != B - T && yFrom != yTo && B > T) mask |= editYAxes;
    if (r.right - r.left != R - L && xFrom != xTo && R > L) mask |= editXAxes;
    if (!mask) return 0;
    // Window and zoom go on the tape for either axis, since updateSize below may change both.
    mask |= editWindow | editZoom;
    putU16(before, mask);
    writeWindowAndZoom(before);
    if (mask & editXAxes) {
        xAxes.writeTape(before);
        long double left = r.left, right = r.right;
        // A reversed axis is mirrored about the plot's middle first, so the formula below can
        // assume values growing to the right. With L 0 and R 100, a drag over 10 to 30 becomes 70
        // to 90.
        if (reversedX()) {
            left = R + L - r.right;
            right = L + R - r.left;
        }
        const long double span = xTo - xFrom, within[2] = {xFrom, xTo};
        // Each end moves by its share of the plot. For a range of 0 to 50 and a plot from 0 to
        // 100, a drag over 10 to 30 gives 0 + 0.1 * 50 = 5 and 50 - 0.7 * 50 = 15.
        xAxes.scale.zoomTo(xFrom + (left - L) / (R - L) * span, xTo + (right - R) / (R - L) * span, R - L, 0, within);
    }
    if (mask & editYAxes) {
        yAxes.writeTape(before);
        long double top = r.top, bottom = r.bottom;
        if (reversedY()) {
            top = B + T - r.bottom;
            bottom = T + B - r.top;
        }
        const long double span = yTo - yFrom, within[2] = {yFrom, yTo};
        // Device rows grow downward while values grow upward, so the bottom edge gives the lower
        // limit. With T 0, B 200 and a range of 0 to 10, a drag over rows 50 to 100 gives 5 to
        // 7.5.
        yAxes.scale.zoomTo(yFrom + (B - bottom) / (B - T) * span, yTo - (top - T) / (B - T) * span, B - T, 1, within);
    }
    int32_t nw = 0, nh = 0;
    naturalSize(nw, nh);
    auto ratio = [](int32_t window, int32_t natural) {
        return natural <= 0 ? 1.0 : window > 0 ? double(window) / natural : 256.0 / natural;
    };
    zoom = int16_t(std::min(zoomForRatio(ratio(windowWidth, nw)), zoomForRatio(ratio(windowHeight, nh))));
    updateZoomFactor();
    // Zeroed sizes differ from those of any data with cells, which makes updateSize work out zoom
    // and window again for the new ranges. It takes its starting zoom from the window's height.
    lastDataWidth = lastDataHeight = 0;
    updateSize();
    // The new state has the same mask and part order as the old one, so loadFromBuffer can apply
    // either tape.
    putU16(after, mask);
    writeWindowAndZoom(after);
    if (mask & editXAxes) xAxes.writeTape(after);
    if (mask & editYAxes) yAxes.writeTape(after);
    pending |= imagePendingX | imagePendingY;
    setFlag(objectNeedsRefresh, 1);
    return 1;
}

// Applies one tape of zoomToRect or edit. An empty mask or a failed read of it returns 0 before
// anything in the viewer changes.
int32_t cImage::loadFromBuffer(const uint8_t* buffer, uint32_t size, cExModule* module) {
    cTape t = cTape::cTapeOnBuffer(static_cast<const void*>(buffer), size);
    uint16_t mask = 0;
    getU16(t, mask);
    if (!mask || t.status() != 0) return 0;
    if (mask & editNames) {
        cString names[imageVarCount];
        for (cString& n : names) t.readString(n);
        // The names are set after the whole group has been read, so a tape that ends among them
        // leaves the old names in place.
        if (t.good())
            for (int32_t i = 0; i < imageVarCount; ++i) trace.setName(i, names[i]);
        bindVariables(module);
    }
    if (mask & editOrientation) getU8(t, orientation);
    if (mask & editWindow) {
        getI32(t, windowWidth);
        getI32(t, windowHeight);
        getF64(t, windowWidthF);
        getF64(t, windowHeightF);
    }
    if (mask & editZoom) {
        getI16(t, zoom);
        // The factor is derived from zoom and is not on the tape, so it must be worked out again
        // here.
        updateZoomFactor();
    }
    if (mask & editFrame) frame.readTape(t);
    if (mask & editTitles) titles.readTape(t);
    // X comes before Y in an edit record, the reverse of the order in writeBody, so the two forms
    // cannot share a reader.
    if (mask & editXAxes) xAxes.readTape(t), xAxes.readNumbers();
    if (mask & editYAxes) yAxes.readTape(t), yAxes.readNumbers();
    if (mask & editColorScale) colorScale.readTape(t), colorScale.readNumbers();
    if (mask & editFlags) getU8(t, flags);
    setFrozen(flags & imageFreezeData ? 1 : 0);
    updateScales(1);
    pending |= imagePendingX | imagePendingY | imagePendingValues;
    setFlag(objectNeedsRefresh, 1);
    return 1;
}

namespace {
// A record's stored bytes: two records differ exactly where their tape forms do.
template <class R> std::vector<uint8_t> storedBytes(const R& r) {
    cTape t;
    r.writeTape(t);
    return {t.buffer(), t.buffer() + t.position()};
}
}  // namespace

// Compares the dialog's working copy with this viewer part by part, then moves the changed parts
// over while recording old and new values. Returns 0 without a copy or when the question is
// cancelled; with no difference it returns 1 and leaves the tapes unwritten.
int32_t cImage::edit(zWindow* window, cTape& before, cTape& after, cExModule* module, int32_t standAlone) {
    cImageEditDlg dialog(window, *this, module, standAlone);
    cImage* copy = dialog.workingCopy();
    if (!copy) return 0;
    // The flags part is written last, after the freezing steps may have altered flags, so the old
    // value is kept here.
    const uint8_t oldFlags = flags;
    const bool freezeChanged = (copy->flags & imageFreezeData) != (flags & imageFreezeData);
    const bool keptFrozen = !freezeChanged && (flags & imageFreezeData);
    uint16_t mask = 0;
    bool warn = false;
    for (int32_t i = 0; i < imageVarCount; ++i)
        if (copy->trace.names[i].str() != trace.names[i].str()) mask |= editNames;
    if ((mask & editNames) && keptFrozen) warn = true;
    // The question comes before anything is written or taken over, so cancelling leaves the viewer
    // and both tapes as they were.
    if (warn && askOkCancel("Data was modified while in Freeze Data mode!\nWill refresh and freeze again.", "Image") !=
                    idOk)
        return 0;
    if (copy->orientation != orientation) mask |= editOrientation;
    if (copy->windowWidth != windowWidth || copy->windowHeight != windowHeight) mask |= editWindow;
    if (copy->zoom != zoom) mask |= editZoom;
    if (storedBytes(copy->frame) != storedBytes(frame)) mask |= editFrame;
    if (storedBytes(copy->titles) != storedBytes(titles)) mask |= editTitles;
    if (storedBytes(copy->xAxes) != storedBytes(xAxes)) mask |= editXAxes;
    if (storedBytes(copy->yAxes) != storedBytes(yAxes)) mask |= editYAxes;
    if (storedBytes(copy->colorScale) != storedBytes(colorScale)) mask |= editColorScale;
    if (copy->flags != flags || freezeChanged) mask |= editFlags;

    if (freezeChanged && isFrozen()) setFrozen(0);
    // Names changed while the viewer stays frozen: the freeze is lifted here so that the new names
    // can be bound, and is set again further down.
    if (warn) {
        setFrozen(0);
        flags &= uint8_t(~imageFreezeData);
        // The copy pointed at the copies just dropped; it owns nothing, so it only forgets them.
        copy->trace.detach();
    }
    if (mask || warn) {
        putU16(before, mask);
        putU16(after, mask);
    }
    if (mask & editNames) {
        for (const cString& n : trace.names) before.writeString(n);
        // Names are taken over and bound afresh: the copy's pointers may be kept copies this
        // viewer is about to drop.
        for (int32_t i = 0; i < imageVarCount; ++i) trace.setName(i, copy->trace.names[i]);
        trace.bind(module);
        for (const cString& n : trace.names) after.writeString(n);
    }
    // The old part must reach the tape before the assignment overwrites it. Calls have to follow
    // the bit order, because the reader knows a part by its place alone.
    auto take = [&](uint16_t bit, auto& mine, const auto& theirs) {
        if (!(mask & bit)) return;
        mine.writeTape(before);
        mine = theirs;
        mine.writeTape(after);
    };
    if (mask & editOrientation) {
        putU8(before, orientation);
        orientation = copy->orientation;
        putU8(after, orientation);
    }
    if (mask & editWindow) {
        putI32(before, windowWidth), putI32(before, windowHeight), putF64(before, windowWidthF), putF64(before, windowHeightF);
        windowWidth = copy->windowWidth, windowHeight = copy->windowHeight;
        windowWidthF = copy->windowWidthF, windowHeightF = copy->windowHeightF;
        putI32(after, windowWidth), putI32(after, windowHeight), putF64(after, windowWidthF), putF64(after, windowHeightF);
    }
    if (mask & editZoom) {
        putI16(before, zoom);
        zoom = copy->zoom;
        updateZoomFactor();
        putI16(after, zoom);
    }
    take(editFrame, frame, copy->frame);
    take(editTitles, titles, copy->titles);
    take(editXAxes, xAxes, copy->xAxes);
    take(editYAxes, yAxes, copy->yAxes);
    take(editColorScale, colorScale, copy->colorScale);
    // Freezing waits until the names are bound, so that it works on the newly named variables.
    // This covers both a freeze just chosen and one lifted above for changed names.
    if ((copy->flags & imageFreezeData) && !isFrozen()) {
        setFrozen(1);
    }
    if (warn) flags |= imageFreezeData;
    if (mask & editFlags) {
        putU8(before, oldFlags);
        // The freeze bit comes from the viewer's actual state, not from the copy's wish; the other
        // bits are the copy's.
        flags = uint8_t((copy->flags & ~imageFreezeData) | (isFrozen() ? imageFreezeData : 0));
        putU8(after, flags);
    }
    updateScales(1);
    pending |= imagePendingX | imagePendingY | imagePendingValues;
    setFlag(objectNeedsRefresh, 1);
    // Remembers the present data size, so that needsResize reports no change and updateSize does
    // not replace the window size chosen in the dialog.
    dataSize(lastDataWidth, lastDataHeight);
    return 1;
}
