// The 72-byte header that opens every file of the program-file family: the family's markers and
// tags, the window layout of the writer and the offsets of the sections that follow.
#pragma once
#include <cstdint>

#include "platform/cString.h"

class cFileStream;

enum : uint32_t {
    headerVerticalSplit = 0x001,
    headerReportShown = 0x002,
    headerFrozen = 0x010,
    headerStandalone = 0x020,
    headerAutoModuleFolder = 0x040,
    headerInputEditorOpen = 0x100,
    headerInitFlags = 0x47,
};
enum : int32_t { headerSize = 72, currentFileVersion = 1700 };
enum : uint8_t { headerMarker = 0xAA, libraryMarker = 0xBB };

class cProgFileHeader {
public:
    uint32_t flags = 0;
    int32_t version = 0;
    int16_t messagePanePercent = 0;
    int16_t splitPercent = 0;
    cString platformTag;
    cString versionTag;
    cString codeFormatTag;
    int32_t isLibrary = 0;
    uint32_t textOffset = 0;
    uint32_t moduleListOffset = 0;
    uint32_t codeOffset = 0;
    uint32_t extraOffset = 0;
    uint32_t reserved1 = 0;
    uint32_t reserved2 = 0;

    // A fresh header for writing; version, tags and the library mark stay.
    void init(bool panesAutoSize);
    // The current layout; true when the stream is still clean.
    bool write(cFileStream& s) const;
    // Any version's layout; fields the layout lacks keep their values. False on wrong markers,
    // product or platform strings, or a short read.
    bool read(cFileStream& s);
    // Whether the compiled code that the file carries is in the format this system reads.
    bool hasCurrentCode() const { return codeFormatTag == "[1703]"; }
};

// Moves to a section's offset when it is one inside the file (not 0, before the end).
bool seekInside(cFileStream& s, uint32_t offset);
// Reads the header of a program file into h and moves to its program text's section. False when
// the file holds none: not of the family, a stand-alone document, or no offset inside the file.
bool seekProgramText(cFileStream& s, cProgFileHeader& h);

// A layout share kept as a fraction, stored as whole percent. The small bias keeps a share
// read back from a file (0.29) at the same percent when it is written again.
int16_t sharePercent(double share);
