// A stand-in embedded object: a 40 x 12 pixel box of the graph kind that edits, draws and loads
// nothing and writes an RTF placeholder; tests override what they watch.
#pragma once
#include "objects/cObject.h"

class cTestBox : public cObject {
public:
    uint8_t typeId() override { return objectTypeGraph; }
    void typeName(cString& name) override { name.append("Box"); }
    int32_t edit(zWindow*, cTape&, cTape&, cExModule*, int32_t) override { return 0; }
    void draw(int32_t, int32_t, int32_t, int32_t, int32_t, const cDrawInfo&, int32_t) override {}
    int32_t loadFromBuffer(const uint8_t*, uint32_t, cExModule*) override { return 0; }
    int32_t writeRtf(cTape&) override { return 1; }
    int32_t pixelWidth(const zDisplay&) override { return 40; }
    int32_t pixelHeight(const zDisplay&) override { return 12; }
    void computeExtent(int32_t& pw, int32_t& pa, int32_t& pd, int32_t& sw, int32_t& sd) override {
        pw = sw = 40;
        pa = 12;
        pd = sd = 0;
    }
};
