// A document laid out on the synthetic catalogue at 254 pixels per inch: every byte 1 mm wide
// and every line 5 mm high, an A4 page with margins hidden (246.2 mm of text, 49 lines), one
// empty paragraph in each header and footer section, shown in a window that records what the
// document asks of it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "docmodel/cDate.h"
#include "doceditor/cDocLayout.h"
#include "doceditor/testing/recordingDocWindow.h"
#include "objects/cObjectList.h"
#include "platform/dlg/zListItems.h"
#include "platform/gdi/zDisplay.h"

struct layoutFixture : ::testing::Test {
    static constexpr uint8_t plainSize = 17;
    recordingDocWindow window;  // outlives the document that asks it
    cDocLayout doc;
    zListItems installed;
    std::unique_ptr<zDisplay> screen;
    std::unique_ptr<cLineDisplay> drawing;
    cObjectList objects;
    cDate date;
    int32_t mainFirst = 0;

    void SetUp() override;
    void TearDown() override;
    // The seven sections: an empty paragraph in each header and footer, then these main paragraphs.
    void build(const std::vector<std::string>& mainText);
    // A full relayout of the main text (kind 9), run to its end.
    void layOutMain();
    int32_t para(int32_t mainIndex) const { return mainFirst + mainIndex; }
    cParaSpec& spec(int32_t mainIndex) { return *doc.paraSpec(para(mainIndex)); }
    // The line starts of a main paragraph.
    std::vector<int32_t> starts(int32_t mainIndex);
    // A request of a kind from a line of a main paragraph, at that line's top.
    void requestFrom(uint8_t kind, int32_t mainIndex, int32_t line, int32_t endIndex);
};
