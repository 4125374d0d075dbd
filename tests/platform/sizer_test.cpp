// Sizers: the program window's arrangement of areas, bars and tab strips, and zPrPoint.
#include <gtest/gtest.h>

#include "platform/win/zPane.h"
#include "platform/win/zSizer.h"

namespace {
struct areaWindows {
    // The program window's creation order: message pane at the bottom, its bar, the document
    // area, the pane bar, the editor area filling the rest; tab strips atop both areas.
    zWindow frame{nullptr};
    zGravSizer* messageSizer = new zGravSizer(gravBottom, {0, 0});
    zPane message{&frame, messageSizer};
    zGravSizer* messageBarSizer = new zGravSizer(gravBottom, {0, 7});
    zPane messageBar{&frame, messageBarSizer};
    zGravSizer documentArea{gravTop, {0, 0}, &frame.rootSizer()};
    zGravSizer* paneBarSizer = new zGravSizer(gravTop, {0, 7});
    zPane paneBar{&frame, paneBarSizer};
    zFillSizer editorArea{&frame.rootSizer()};
    zPane documentTabs{&frame, new zGravSizer(gravTop, {0, zPrPoint(0, 200).y}, &documentArea)};
    zPane report{&frame, new zFillSizer(&documentArea)};
    zPane moduleTabs{&frame, new zGravSizer(gravTop, {0, zPrPoint(0, 200).y}, &editorArea)};
    zPane editor{&frame, new zFillSizer(&editorArea)};
};

zRect R(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }
}  // namespace

TEST(sizers, ProgramWindowArrangementHorizontalAndVertical) {
    areaWindows w;
    w.frame.move(0, 0, 600, 400);
    // Horizontal layout: message 25% of 400, documents half of what is left above the bars.
    w.messageSizer->setSize({600, 100});
    w.documentArea.setSize({600, (400 - 7 - 100 - 7) / 2});
    w.frame.layoutSizers();
    EXPECT_EQ(w.message.geometry(), R(0, 300, 600, 400));
    EXPECT_EQ(w.messageBar.geometry(), R(0, 293, 600, 300));
    EXPECT_EQ(w.documentTabs.geometry(), R(0, 0, 600, 19));
    EXPECT_EQ(w.report.geometry(), R(0, 19, 600, 143));
    EXPECT_EQ(w.paneBar.geometry(), R(0, 143, 600, 150));
    EXPECT_EQ(w.moduleTabs.geometry(), R(0, 150, 600, 169));
    EXPECT_EQ(w.editor.geometry(), R(0, 169, 600, 293));

    // Vertical layout: the document area and the pane bar move to the right edge.
    w.documentArea.setGravity(gravRight);
    w.documentArea.setSize({240, 293});
    w.paneBarSizer->setGravity(gravRight);
    w.paneBarSizer->setSize({7, 293});
    w.frame.layoutSizers();
    EXPECT_EQ(w.report.geometry(), R(360, 19, 600, 293));
    EXPECT_EQ(w.paneBar.geometry(), R(353, 0, 360, 293));
    EXPECT_EQ(w.editor.geometry(), R(0, 19, 353, 293));
    EXPECT_EQ(w.moduleTabs.geometry(), R(0, 0, 353, 19));

    // Resizing the frame lays the children out again; strips larger than the space shrink to it.
    w.messageSizer->setSize({0, 1000});
    w.frame.move(0, 0, 300, 50);
    EXPECT_EQ(w.message.geometry(), R(0, 0, 300, 50));
    EXPECT_EQ(w.editor.geometry().height(), 0);
}

TEST(sizers, DeletingAWindowTakesItsSizerOutOfTheLayout) {
    zWindow frame(nullptr);
    auto* top = new zPane(&frame, new zGravSizer(gravTop, {0, 30}));
    zPane left(&frame, new zGravSizer(gravLeft, {40, 0}));
    zPane rest(&frame, new zFillSizer);
    frame.move(0, 0, 200, 100);
    EXPECT_EQ(left.geometry(), R(0, 30, 40, 100));
    delete top;
    frame.layoutSizers();
    EXPECT_EQ(left.geometry(), R(0, 0, 40, 100));
    EXPECT_EQ(rest.geometry(), R(40, 0, 200, 100));
}

TEST(sizers, PrPointConvertsThousandthsOfAnInch) {
    EXPECT_EQ(zPrPoint(0, 200).y, 19);
    EXPECT_EQ(zPrPoint(1000, 500).x, 96);
    EXPECT_EQ(zPrPoint(1000, 500).y, 48);
    EXPECT_EQ(zPrPoint(0, 0).x, 0);
}
