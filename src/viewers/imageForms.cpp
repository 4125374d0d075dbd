// The image viewer's stored forms (tape and file, with or without its data), its tape size
// and the application of an undo record.
#include <algorithm>
#include <cmath>

#include "interp/cVar.h"
#include "platform/byteOrder.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "viewers/cImage.h"
#include "viewers/viewerRtf.h"

template <class S> void cImageTrace::writeNames(S& s) const {
    for (const cString& n : names) s.writeString(n);
}

template <class S> void cImageTrace::readNames(S& s) {
    for (int32_t i = 0; i < imageVarCount && s.good(); ++i) {
        cString text;
        s.readString(text);
        if (s.good()) setName(i, text);
    }
}

template <class S> void cImageTrace::writeData(S& s) const {
    uint8_t mask = 0;
    for (int32_t i = 0; i < imageVarCount; ++i)
        if (usable(i)) mask |= uint8_t(1 << i);
    putU8(s, mask);
    for (int32_t i = 0; i < imageVarCount; ++i)
        if (mask & (1 << i)) writeVarWithShape(s, *vars[i]);
}

template <class S> void cImageTrace::readData(S& s) {
    // Copies read anew replace those held; program variables wait aside, as after freezing.
    if (holdsCopies()) {
        dropCopies();
    } else {
        for (int32_t i = 0; i < imageVarCount; ++i) {
            live[i] = vars[i];
            vars[i] = nullptr;
        }
    }
    flags |= traceHoldsCopies;
    uint8_t mask = 0;
    getU8(s, mask);
    for (int32_t i = 0; i < imageVarCount && s.good(); ++i)
        if (mask & (1 << i)) vars[i] = readVarFrom(s);
}

uint32_t cImageTrace::tapeSize() const {
    uint64_t size = 0;
    for (const cString& n : names) size += n.length();
    if (holdsCopies())
        for (int32_t i = 0; i < imageVarCount; ++i)
            if (usable(i)) size += varTapeSizeWithShape(*vars[i]);
    return uint32_t(std::min<uint64_t>(size, UINT32_MAX / 2));
}

template <class S> void cImage::writeBody(S& s, bool withData) {
    trace.writeNames(s);
    putU8(s, uint8_t(withData ? flags | imageFreezeData : flags));
    putU8(s, orientation);
    putI16(s, zoom);
    putI32(s, windowWidth);
    putI32(s, windowHeight);
    putF64(s, windowWidthF);
    putF64(s, windowHeightF);
    frame.write(s);
    titles.write(s);
    // The Y axes come before the X axes in every stored form.
    yAxes.write(s);
    xAxes.write(s);
    colorScale.write(s);
    if (withData || isFrozen()) trace.writeData(s);
}

template <class S> void cImage::readBody(S& s) {
    trace.readNames(s);
    getU8(s, flags);
    getU8(s, orientation);
    getI16(s, zoom);
    getI32(s, windowWidth);
    getI32(s, windowHeight);
    getF64(s, windowWidthF);
    getF64(s, windowHeightF);
    // A window no bitmap can hold is damage that drawing would scale out of range: it is held
    // within what the dialog allows, as the scales hold theirs.
    for (int32_t* side : {&windowWidth, &windowHeight}) *side = std::clamp(*side, 0, windowLimit);
    for (double* side : {&windowWidthF, &windowHeightF})
        *side = std::isnan(*side) ? 0.0 : std::clamp(*side, 0.0, double(windowLimit));
    frame.read(s);
    titles.read(s);
    yAxes.read(s);
    xAxes.read(s);
    colorScale.read(s);
    if (!s.good()) return;
    updateZoomFactor();
    if (isFrozen()) trace.readData(s);
    else trace.setFrozen(0);
    readNumbers();
}

cTape& cImage::writeTape(cTape& t) {
    cObject::writeTape(t);
    writeBody(t, false);
    return t;
}

void cImage::readTape(cTape& t) {
    cObject::readTape(t);
    if (!t.good()) return;
    readBody(t);
    // The scales wait for the first draw.
    pending |= imagePendingX | imagePendingY | imagePendingValues;
}

int32_t cImage::writeFileForm(cFileStream& s, bool withData) {
    if (!cObject::writeFile(s)) return 0;
    writeBody(s, withData);
    return s.good();
}

int32_t cImage::writeFile(cFileStream& s) { return writeFileForm(s, false); }
int32_t cImage::writeFileWithData(cFileStream& s) { return writeFileForm(s, true); }

int32_t cImage::readFile(cFileStream& s) {
    if (!cObject::readFile(s)) return 0;
    readBody(s);
    if (!s.good()) return 0;
    colorsChanged();
    return 1;
}

uint32_t cImage::tapeSize() {
    uint64_t size = 17 + 20 + 118 + uint64_t(trace.tapeSize());
    size += colorScale.fromText.length() + colorScale.toText.length() + colorScale.stepText.length();
    size += titles.left.length() + titles.bottom.length() + titles.right.length() + titles.top.length();
    size += yAxes.tapeSize() + xAxes.tapeSize();
    return uint32_t(std::min<uint64_t>(size, UINT32_MAX / 2));
}
