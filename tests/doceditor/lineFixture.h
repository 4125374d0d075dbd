// A document context for exact line-engine tests: the synthetic catalogue at 254 pixels per
// inch (10 units a millimetre), every byte 10 units wide at 17 points, ascent 40, descent 10;
// an A4 page with 31.75 mm margins and 12.7 mm default tabs; a face with an overhang; and
// embedded objects of fixed pixel sizes.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/cDate.h"
#include "docmodel/cDocInfo.h"
#include "docmodel/cStyleTable.h"
#include "doceditor/lineEngines.h"
#include "doceditor/paraPositions.h"
#include "objects/cObject.h"
#include "objects/cObjectList.h"
#include "objects/objectFactory.h"
#include "platform/dlg/zListItems.h"
#include "platform/gdi/zDisplay.h"
#include "platform/heap.h"

// A string of these byte values.
inline std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int c : values) s.push_back(char(c));
    return s;
}

// An object of fixed pixel extents that records the width line breaking gave it.
class fakeObject : public cObject {
public:
    fakeObject(int32_t width, int32_t ascent, int32_t descent, bool fullWidth = false)
        : width_(width), ascent_(ascent), descent_(descent) {
        setFullWidth(fullWidth ? 1 : 0);
    }
    uint8_t typeId() override { return objectTypeGraph; }
    void typeName(cString& name) override { name.append("Fake"); }
    int32_t edit(zWindow*, cTape&, cTape&, cExModule*, int32_t) override { return 0; }
    void draw(int32_t, int32_t, int32_t, int32_t, int32_t, const cDrawInfo&, int32_t) override {}
    int32_t loadFromBuffer(const uint8_t*, uint32_t, cExModule*) override { return 0; }
    int32_t writeRtf(cTape&) override { return 1; }
    void setWidth(double mm) override { widthSet = mm; }
    int32_t pixelWidth(const zDisplay&) override { return shownWidth_; }
    int32_t pixelHeight(const zDisplay&) override { return ascent_ + descent_; }
    void computeExtent(int32_t& pw, int32_t& pa, int32_t& pd, int32_t& sw, int32_t& sd) override {
        if (!isFullWidth()) pw = width_;
        pa = ascent_;
        pd = descent_;
        sw = shownWidth_ = pw;
        sd = descent_;
    }
    double widthSet = -1;

private:
    int32_t width_, ascent_, descent_;
    int32_t shownWidth_ = 0;
};

struct lineFixture : ::testing::Test {
    static constexpr uint8_t plainSize = 17;  // a 60-pixel em: bytes 10 wide
    cDocInfo info;
    zListItems installed;
    std::unique_ptr<zDisplay> screen;
    std::unique_ptr<cLineDisplay> drawing;
    cObjectList objects;
    cDate date;
    cLineContext ctx;
    cPaginationState pass;
    cStyleAttr style;

    void SetUp() override;
    void TearDown() override;
    // Objects at indices 0, 1, ... in the order added.
    fakeObject* addObject(fakeObject* object) {
        const int32_t index = objects.add(object);
        EXPECT_EQ(index, objects.count() - 1);
        return object;
    }

    // A paragraph of these bytes with its record, broken into lines of room units.
    struct paragraph {
        std::string text;
        std::unique_ptr<cParaSpec> spec;
        std::vector<int32_t> starts;
        cParaView view() { return {reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()), spec.get()}; }
        uint8_t* bytes() { return reinterpret_cast<uint8_t*>(text.data()); }
    };
    paragraph breakAll(std::string text, int32_t room, const cParaAttr& attrs = cParaAttr());
    // One line broken from start; answers the result.
    int32_t breakOne(std::string& text, cDocLine& line, int32_t room, double x0 = 0,
                     const cTabArray& tabs = cTabArray());
    // The caret x (mm) of a position and hit testing at an x, on the paragraph's lines.
    cParaPosInfo caretAt(paragraph& p, int32_t position);
    cParaPosInfo hitAt(paragraph& p, double x, double y);
};
