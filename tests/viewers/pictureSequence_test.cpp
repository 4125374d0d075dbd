// Numbered picture sequences: which linked names find a successor, and a sequence played by
// the idle rounds of a stand-in for the document pane, which calls the picture's tick and
// frame entry points as the pane does.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "objects/cDrawInfo.h"
#include "pictureSupport.h"
#include "platform/core/zApp.h"
#include "platform/win/zWindow.h"

using namespace picturetest;

namespace {
// The pane's part: on every idle round a playing selected object gets its tick; an invalid
// area inside the object is painted by the object's next frame instead of the document.
struct paneStandIn {
    cPicture* picture = nullptr;
    zWindow* window = nullptr;
    cDocInfo* doc = nullptr;
    ImageDisplay* screen = nullptr;
    zRect rect{10, 10, 30, 20};
    int32_t round = 0;
    std::vector<std::pair<int32_t, uint32_t>> frames;  // round, blue seed of the frame shown

    int32_t onIdle() {
        ++round;
        if (!picture->isAnimating()) return 0;
        picture->animationTick(window, rect, zRect{0, 0, 400, 300});
        if (window->hasInvalid()) {
            cDrawInfo info;
            info.doc = doc;
            info.areaRight = 400;
            info.areaBottom = 300;
            picture->drawAnimationFrame(rect.left, rect.bottom, rect.width(), rect.height(), info);
            window->validate();
            frames.emplace_back(round, screen->at(rect.left, rect.top) >> 16);
        }
        return 0;
    }
};

class PictureSequence : public PictureTest {
protected:
    std::unique_ptr<cPicture> linked(const char* name) {
        auto p = std::make_unique<cPicture>(&doc);
        p->setKind(pictureBitmap);
        p->setFileName(cString(path(name)));
        p->reloadFile();
        return p;
    }
};
}  // namespace

TEST_F(PictureSequence, SuccessorsAreFoundByTheValueOfTheTrailingDigits) {
    const struct { const char* name; const char* successor; bool sequence; } rows[] = {
        {"plot9.bmp", "plot10.bmp", true},      // the digits grow from one to two
        {"plot007.bmp", "plot8.bmp", true},     // no leading zeros in the successor
        {"plot017.bmp", "plot018.bmp", false},
        {"12.bmp", "13.bmp", true},             // an empty prefix
        {"Wave5.BMP", "Wave6.BMP", true},       // case as stored
        {"plain.bmp", "plain1.bmp", false},
        {"f1234567890.bmp", "f1234567891.bmp", false},  // more digits than a number holds
    };
    for (const auto& r : rows) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        writeBmp(dir / r.name, patterned(4, 4));
        writeBmp(dir / r.successor, patterned(4, 4));
        auto p = linked(r.name);
        p->select();
        EXPECT_EQ(p->isSequence(), r.sequence) << r.name;
        EXPECT_EQ(p->isBitmapView(), int32_t(r.sequence)) << r.name;
    }
    // An embedded picture never plays, whatever file it came from.
    writeBmp(dir / "wave1.bmp", patterned(4, 4));
    writeBmp(dir / "wave2.bmp", patterned(4, 4));
    auto embedded = linked("wave1.bmp");
    embedded->setFileName(cString());
    embedded->select();
    EXPECT_FALSE(embedded->isSequence());
    embedded->startAnimation();
    EXPECT_FALSE(embedded->isAnimating());
}

TEST_F(PictureSequence, PlaysAFrameEveryThirtyTwoIdleRoundsAndStopsWhenDeselected) {
    writeBmp(dir / "wave1.bmp", patterned(20, 10, 1));
    writeBmp(dir / "wave2.bmp", patterned(20, 10, 2));
    writeBmp(dir / "wave3.bmp", patterned(40, 20, 3));  // stretched into the picture's place
    auto p = linked("wave1.bmp");
    doc.currentDisplay = &screen;
    zWindow window(nullptr);
    window.move(0, 0, 400, 300);
    paneStandIn pane;
    pane.picture = p.get();
    pane.window = &window;
    pane.doc = &doc;
    pane.screen = &screen;
    zIdleList& idle = zApp::instance()->idle();
    idle.add<&paneStandIn::onIdle>(&pane);

    p->select();
    ASSERT_TRUE(p->isSequence());
    p->startAnimation();
    ASSERT_TRUE(p->isAnimating());
    for (int i = 0; i < 100; ++i) idle.runRound();
    EXPECT_TRUE(idle.lastRoundPaced());
    const std::vector<std::pair<int32_t, uint32_t>> expected = {{1, 1}, {33, 2}, {65, 3}, {97, 1}};
    EXPECT_EQ(pane.frames, expected);
    screen.writePng(picturesDir() + "/pictureSequenceFrame.png");

    // A paint while playing shows the current frame, not the picture.
    cDrawInfo info;
    info.doc = &doc;
    info.areaRight = 400;
    info.areaBottom = 300;
    p->draw(10, 20, 20, 10, 0, info, 0);
    EXPECT_EQ(screen.at(10, 10) >> 16, 2u);

    p->deselect();
    EXPECT_FALSE(p->isAnimating());
    for (int i = 0; i < 40; ++i) idle.runRound();
    EXPECT_EQ(pane.frames.size(), 4u);
    p->draw(10, 20, 20, 10, 0, info, 0);
    EXPECT_EQ(p->cachedBitmap(), p->ownBitmap());
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const uint32_t rgb = p->ownBitmap()->pixel(x, y);
            ASSERT_EQ(screen.at(10 + x, 10 + y), ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16));
        }
    idle.remove<&paneStandIn::onIdle>(&pane);

    // Every frame file gone: the frame is skipped and the place keeps what it showed.
    p->startAnimation();
    std::filesystem::remove(dir / "wave1.bmp");
    std::filesystem::remove(dir / "wave2.bmp");
    std::filesystem::remove(dir / "wave3.bmp");
    ImageDisplay before(400, 300);
    before.clearTo(0x123456);
    doc.currentDisplay = &before;
    p->drawAnimationFrame(10, 20, 20, 10, info);
    EXPECT_EQ(before.at(10, 10), 0x123456u);
}
