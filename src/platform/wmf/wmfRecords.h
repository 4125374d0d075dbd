// Numbers of the Windows metafile format: record functions, header values and the constants
// its records carry (mapping modes, text alignment, raster operations, object styles).
#pragma once
#include <cstdint>

namespace wmf {

// The standard header: 9 words, then records of (size in words, function, parameters).
constexpr uint32_t headerBytes = 18;
constexpr uint16_t headerWords = 9;
constexpr uint16_t typeMemory = 1;
constexpr uint16_t typeDisk = 2;
constexpr uint16_t version3 = 0x0300;
constexpr uint16_t version1 = 0x0100;
// Every record has its 32-bit size and 16-bit function: 3 words at least.
constexpr uint32_t recordHeaderWords = 3;

enum recordFunction : uint16_t {
    recEof = 0x0000,
    recRealizePalette = 0x0035,
    recSetPalEntries = 0x0037,
    recSetBkMode = 0x0102,
    recSetMapMode = 0x0103,
    recSetRop2 = 0x0104,
    recSetRelAbs = 0x0105,
    recSetPolyFillMode = 0x0106,
    recSetStretchBltMode = 0x0107,
    recSetTextCharExtra = 0x0108,
    recRestoreDC = 0x0127,
    recInvertRegion = 0x012A,
    recPaintRegion = 0x012B,
    recSelectClipRegion = 0x012C,
    recSelectObject = 0x012D,
    recSetTextAlign = 0x012E,
    recResizePalette = 0x0139,
    recDibCreatePatternBrush = 0x0142,
    recSetLayout = 0x0149,
    recDeleteObject = 0x01F0,
    recCreatePatternBrush = 0x01F9,
    recSaveDC = 0x001E,
    recSetBkColor = 0x0201,
    recSetTextColor = 0x0209,
    recSetTextJustification = 0x020A,
    recSetWindowOrg = 0x020B,
    recSetWindowExt = 0x020C,
    recSetViewportOrg = 0x020D,
    recSetViewportExt = 0x020E,
    recOffsetWindowOrg = 0x020F,
    recOffsetViewportOrg = 0x0211,
    recLineTo = 0x0213,
    recMoveTo = 0x0214,
    recOffsetClipRgn = 0x0220,
    recFillRegion = 0x0228,
    recSetMapperFlags = 0x0231,
    recSelectPalette = 0x0234,
    recCreatePenIndirect = 0x02FA,
    recCreateFontIndirect = 0x02FB,
    recCreateBrushIndirect = 0x02FC,
    recCreatePalette = 0x00F7,
    recPolygon = 0x0324,
    recPolyline = 0x0325,
    recScaleWindowExt = 0x0410,
    recScaleViewportExt = 0x0412,
    recExcludeClipRect = 0x0415,
    recIntersectClipRect = 0x0416,
    recEllipse = 0x0418,
    recFloodFill = 0x0419,
    recRectangle = 0x041B,
    recSetPixel = 0x041F,
    recFrameRegion = 0x0429,
    recAnimatePalette = 0x0436,
    recTextOut = 0x0521,
    recPolyPolygon = 0x0538,
    recExtFloodFill = 0x0548,
    recRoundRect = 0x061C,
    recPatBlt = 0x061D,
    recEscape = 0x0626,
    recCreateRegion = 0x06FF,
    recArc = 0x0817,
    recPie = 0x081A,
    recChord = 0x0830,
    recBitBlt = 0x0922,
    recDibBitBlt = 0x0940,
    recExtTextOut = 0x0A32,
    recStretchBlt = 0x0B23,
    recDibStretchBlt = 0x0B41,
    recSetDibToDev = 0x0D33,
    recStretchDib = 0x0F43,
};

// Mapping modes.
constexpr int16_t mmText = 1;
constexpr int16_t mmAnisotropic = 8;

// Background modes.
constexpr int16_t bkTransparent = 1;
constexpr int16_t bkOpaque = 2;

// Text alignment bits.
constexpr uint16_t taUpdateCp = 1;
constexpr uint16_t taRight = 2;
constexpr uint16_t taCenter = 6;
constexpr uint16_t taBottom = 8;
constexpr uint16_t taBaseline = 24;

// ExtTextOut options.
constexpr uint16_t etoOpaque = 0x0002;
constexpr uint16_t etoClipped = 0x0004;

// Object styles.
constexpr uint16_t psSolid = 0, psDash = 1, psDot = 2, psNull = 5;
constexpr uint16_t bsSolid = 0, bsNull = 1, bsHatched = 2;

// Raster operations of PatBlt and the bitmap records.
constexpr uint32_t ropSrcCopy = 0x00CC0020;
constexpr uint32_t ropPatCopy = 0x00F00021;
constexpr uint32_t ropPatInvert = 0x005A0049;
constexpr uint32_t ropDstInvert = 0x00550009;
constexpr uint32_t ropBlackness = 0x00000042;
constexpr uint32_t ropWhiteness = 0x00FF0062;

// Bytes of a LOGFONT16 record body with its 32-byte face name.
constexpr uint32_t logFontBytes = 50;
constexpr uint32_t faceNameBytes = 32;

// The placeable header that files on disk put in front of the standard header.
constexpr uint32_t placeableKey = 0x9AC6CDD7;
constexpr uint32_t placeableBytes = 22;

}  // namespace wmf
