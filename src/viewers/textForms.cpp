// The number viewer's tape and file forms, its undo states and its plain-text and RTF exports.
#include <cstdio>
#include <type_traits>

#include "interp/cVar.h"
#include "objects/labelRenderer.h"
#include "platform/byteOrder.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "viewers/cText.h"
#include "viewers/viewerRtf.h"

// withValue may be true only together with a nonzero frozenByte, because readFields looks for the
// value bytes only after such a byte.
template <class S> void cText::writeFields(S& s, uint8_t frozenByte, bool withValue) {
    putU8(s, frozenByte);
    s.writeString(name);
    putI8(s, formatMode);
    putI8(s, width);
    putI8(s, precision);
    if (!withValue) return;
    const bool has = showsValue();
    // A frozen viewer with nothing to show still writes this byte, as 0, so the reader stays in
    // step.
    putU8(s, has ? 1 : 0);
    if (has) writeVarWithShape(s, *boundVar_);
}

// Callers must call reset first: boundVar_ is overwritten here without letting go of what it held.
// The gauge is rebuilt once the new width is known, and a value that was read is formatted at once
// with the settings read before it.
template <class S> void cText::readFields(S& s) {
    uint8_t frozen = 0;
    getU8(s, frozen);
    s.readString(name);
    getI8(s, formatMode);
    getI8(s, width);
    getI8(s, precision);
    rebuildGauge();
    if (frozen) viewerFlags |= textFrozen;
    else viewerFlags &= uint8_t(~textFrozen);
    if (frozen && s.good()) {
        uint8_t has = 0;
        getU8(s, has);
        if (has == 1 && s.good()) {
            boundVar_ = readVarFrom(s);
            format();
        }
    }
    setFlag(objectNeedsRefresh, 1);
}

cTape& cText::writeTape(cTape& t) {
    cObject::writeTape(t);
    writeFields(t, isFrozen() ? textFrozen : 0, isFrozen());
    return t;
}

void cText::readTape(cTape& t) {
    reset();
    cObject::readTape(t);
    readFields(t);
}

int32_t cText::writeFileForm(cFileStream& s, bool withData) {
    if (!cObject::writeFile(s)) return 0;
    // With data the frozen byte is written as 1 even for a live viewer, so the file reads back as
    // a frozen one. The viewer's own flags do not change.
    writeFields(s, withData ? 1 : (isFrozen() ? textFrozen : 0), withData || isFrozen());
    return s.good();
}

int32_t cText::writeFile(cFileStream& s) { return writeFileForm(s, false); }
int32_t cText::writeFileWithData(cFileStream& s) { return writeFileForm(s, true); }

int32_t cText::readFile(cFileStream& s) {
    reset();
    if (!cObject::readFile(s)) return 0;
    readFields(s);
    return s.good();
}

uint32_t cText::tapeSize() {
    uint64_t size = uint64_t(cObject::tapeSize()) + name.length() + 9;
    if (isFrozen()) {
        // This is the byte that says whether a value follows, which writeFields adds for a frozen
        // viewer.
        size += 1;
        if (showsValue()) size += varTapeSizeWithShape(*boundVar_);
    }
    return size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
}

// The same leading fields as in writeFields, but without the object's own part and without a
// value. An undo state therefore restores what is shown and how, not the number that was kept.
void cText::writeState(cTape& t, uint8_t frozen) const {
    putU8(t, frozen);
    t.writeString(name);
    putI8(t, formatMode);
    putI8(t, width);
    putI8(t, precision);
}

// The settings are read into locals and assigned only when all of them arrived, so a short buffer
// leaves the viewer as it was.
bool cText::readState(cTape& t, uint8_t& frozen) {
    cString n;
    int8_t f = formatMode, w = width, p = precision;
    getU8(t, frozen);
    t.readString(n);
    getI8(t, f);
    getI8(t, w);
    getI8(t, p);
    if (!t.good()) return false;
    name = n;
    formatMode = f;
    width = w;
    precision = p;
    rebuildGauge();
    return true;
}

void cText::writeText(cTape& t) {
    if (!numericShown()) {
        t.write(text.data(), text.length());
        return;
    }
    // Each piece may be missing. A complex value such as 3 + 4i is written as its real text, the
    // sign between spaces, the imaginary text and the letter i.
    if (text.length()) t.write(text.data(), text.length());
    if (sign) {
        const char run[3] = {' ', sign, ' '};
        t.write(run, 3);
    }
    if (imagText.length()) {
        t.write(imagText.data(), imagText.length());
        t.writeByte('i');
    }
}

int32_t cText::writeRtf(cTape& out) {
    if (!numericShown()) {
        writeRtfText(out, text.data(), text.length());
        return out.good();
    }
    int32_t pad = width < 0 ? 0 : width > 99 ? 99 : width;
    // When both parts are shown, the real part alone is padded, to what the rest leaves of the
    // width. With width 12, a sign and imaginary text 2.5, that is 12 - 4 - 3 = 5 places; the 4
    // includes the i and the 3 the spaced sign.
    if (imagText.length() && text.length()) {
        pad -= int32_t(imagText.length()) + 1;
        if (sign) pad -= 3;
    }
    if (text.length()) {
        if (text[0] == '*') out.write(text.data(), text.length());
        else writeNumberRtf(out, text.data(), pad);
        // The padding is used up, so an imaginary part that follows is written without any.
        pad = 0;
    }
    if (sign) {
        const char run[3] = {' ', sign, ' '};
        out.write(run, 3);
    }
    if (imagText.length()) {
        // An imaginary part standing alone gets the padding, less one place for the i: width 8
        // leaves 7.
        if (pad > 0) --pad;
        if (imagText[0] == '*') out.write(imagText.data(), imagText.length());
        else writeNumberRtf(out, imagText.data(), pad);
        out.writeByte('i');
    }
    return out.good();
}

// Applies a state written by writeState. Binding comes before freezing, because the state carries
// no value and a frozen viewer has to take it from the variable named there. An incomplete buffer
// returns 0 and changes nothing.
int32_t cText::loadFromBuffer(const uint8_t* buffer, uint32_t size, cExModule* module) {
    cTape t = cTape::cTapeOnBuffer(buffer, size);
    uint8_t frozen = 0;
    if (!readState(t, frozen)) return 0;
    bindVariables(module);
    setFrozen(frozen != 0);
    setFlag(objectNeedsRefresh, 1);
    return 1;
}
