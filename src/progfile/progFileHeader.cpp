// Reading and writing the program-file header in the current and the older layouts.
#include "progfile/progFileHeader.h"

#include <cstdlib>

#include "util/cFileStream.h"

namespace {
const char* const productTag = "Cavorin";
const char* const platformName = "[WIN32]";
}  // namespace

void cProgFileHeader::init(bool panesAutoSize) {
    flags = headerInitFlags;
    messagePanePercent = 0;
    splitPercent = panesAutoSize ? 10 : 50;
    textOffset = moduleListOffset = codeOffset = extraOffset = 0;
    reserved1 = reserved2 = 0;
}

// The strings here are constants and the numbers have fixed widths, so a header written again
// covers exactly the same bytes. writeSectionOffsets relies on this when it overwrites the start
// of a finished file. The tags a reader stored in the members are not written back.
bool cProgFileHeader::write(cFileStream& s) const {
    const uint8_t marker = isLibrary ? libraryMarker : headerMarker;
    putU8(s, marker);
    putU8(s, marker);
    s.writeCString(productTag);
    s.writeCString(platformName);
    s.writeCString("[1700]");
    s.writeCString("[1703]");
    putU32(s, flags);
    putI16(s, messagePanePercent);
    putI16(s, splitPercent);
    putU32(s, textOffset);
    putU32(s, moduleListOffset);
    putU32(s, codeOffset);
    putU32(s, extraOffset);
    putU32(s, reserved1);
    putU32(s, reserved2);
    return s.good();
}

bool cProgFileHeader::read(cFileStream& s) {
    uint8_t m1 = 0, m2 = 0;
    getU8(s, m1);
    getU8(s, m2);
    // Both marker bytes must agree, AA AA or BB BB; a mixed pair is refused before any string is
    // read.
    if (!s.good() || m1 != m2 || (m1 != headerMarker && m1 != libraryMarker)) return false;
    cString product;
    s.readString(product);
    if (!s.good() || !(product == productTag)) return false;
    s.readString(platformTag);
    if (!s.good() || !(platformTag == platformName)) return false;
    s.readString(versionTag);
    if (!s.good()) return false;
    // The digits after the tag's first character, as atol reads them; the number is clamped
    // first so that a long run of digits cannot overflow.
    const char* digits = versionTag.length() > 0 ? versionTag.c_str() + 1 : "";
    // "[1703]" gives 1703: the bracket is skipped and parsing stops at the closing one. A value
    // from 10000 to 160000 becomes 1600, a larger one 1601.
    long long v = std::strtoll(digits, nullptr, 10);
    if (v > 160000)
        v = 1601;
    else if (v > 9999)
        v = 1600;
    else if (v < -9999)
        v = 0;
    version = int32_t(v);
    if (version < 1620) {
        codeFormatTag = cString("[1600]");
        // Layouts before 1620 keep the flags in one byte whose top two bits sit elsewhere today:
        // 0xC1 becomes 0x001 + 0x100 + 0x040 = 0x141.
        uint8_t b = 0;
        getU8(s, b);
        flags = uint32_t(b & 0x3F) | ((b & 0x40) ? uint32_t(headerInputEditorOpen) : 0u) |
                ((b & 0x80) ? uint32_t(headerAutoModuleFolder) : 0u);
    } else {
        s.readString(codeFormatTag);
        getU32(s, flags);
    }
    getI16(s, messagePanePercent);
    getI16(s, splitPercent);
    isLibrary = m1 == libraryMarker ? 1 : 0;
    // Before 1500 no offsets are stored, so those of a fresh header stay 0 and seekInside refuses
    // them.
    if (version >= 1500) {
        getU32(s, textOffset);
        getU32(s, moduleListOffset);
        getU32(s, codeOffset);
    }
    if (version >= 1620) {
        getU32(s, extraOffset);
        getU32(s, reserved1);
        getU32(s, reserved2);
    }
    return s.good();
}

int16_t sharePercent(double share) {
    double p = share * 100.0 + 1e-4;
    // The negated test also catches a NaN share, which would otherwise reach the integer cast.
    if (!(p > -32768.0)) return -32768;
    if (p >= 32767.0) return 32767;
    return int16_t(p);
}

bool seekInside(cFileStream& s, uint32_t offset) {
    // The size is worked out from the current position, so this can be called anywhere in the
    // stream. The comparison is made in 64 bits, as an offset may exceed the signed 32-bit range.
    const int64_t size = s.tell() + s.remaining();
    return offset > 0 && int64_t(offset) < size && s.seek(offset);
}

bool seekProgramText(cFileStream& s, cProgFileHeader& h) {
    return h.read(s) && !(h.flags & headerStandalone) && seekInside(s, h.textOffset);
}
