// The document settings record (tag 11): view and page flags, script offsets, the default tab
// interval, the paper, the margins and the header and footer spaces.
#pragma once
#include <cstdint>

class cFileStream;

enum : uint16_t {
    docFlagRuler = 0x1, docFlagMargins = 0x2, docFlagWholePage = 0x4, docFlagSpecialChars = 0x8,
    docFlagInches = 0x10, docFlagWidows = 0x20, docFlagOrphans = 0x40, docFlagFirstHeader = 0x80,
    docFlagEvenHeader = 0x100, docFlagFirstFooter = 0x200, docFlagEvenFooter = 0x400,
    docFlagPrinterPage = 0x800, docFlagUpdateFields = 0x1000, docFlagFormatOnly = 0x2000,
};

struct cDocSettings {
    static constexpr uint8_t tag = 11;
    static constexpr int32_t storedSize = 79;

    uint16_t flags = 0;
    int16_t superscriptOffset = 2, subscriptOffset = 2;
    double tabInterval = 12.7;
    double paperWidth = 210, paperHeight = 297;
    double headerSpace = 12.7, footerSpace = 12.7;
    double margins[4] = {31.75, 25.4, 31.75, 25.4};  // left, top, right, bottom

    void setFlag(uint16_t bit, int32_t on) {
        if (on) flags |= bit;
    }
    bool has(uint16_t bit) const { return (flags & bit) != 0; }
    // In the file the margins come before the two spaces. read fails on another tag.
    bool read(cFileStream& s);
    bool write(cFileStream& s) const;
};
