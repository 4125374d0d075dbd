// What the line engines ask of the document's embedded objects: the width rule of objects
// that follow the text column, their extents in device pixels, and the lookup of an anchor's
// object number in the document's object list.
#pragma once
#include <cstdint>

class zDisplay;

class cObject {
public:
    virtual ~cObject() = default;
    // Bit 3: the width follows the text column.
    virtual bool isFullWidth() const { return false; }
    virtual void setWidth(double mm) {}
    // The width found by computeExtent for a window display (kind 1), else the printer's.
    virtual int32_t pixelWidth(const zDisplay& display) const { return 0; }
    virtual int32_t pixelHeight(const zDisplay& display) const { return 0; }
    virtual int32_t pixelAscent(const zDisplay& display) const { return pixelHeight(display); }
    // Printer width (in: the column width, kept by full-width objects), printer ascent and
    // descent, screen width and descent.
    virtual void computeExtent(int32_t& printerWidth, int32_t& printerAscent, int32_t& printerDescent,
                               int32_t& screenWidth, int32_t& screenDescent) {}
};

class cObjectList {
public:
    virtual ~cObjectList() = default;
    // The object an anchor names; null outside the list or for an empty entry.
    virtual cObject* object(int32_t index) const = 0;
};
