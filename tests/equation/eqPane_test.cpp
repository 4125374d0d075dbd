// The equation pane driven by the test driver on a window: keys become writer commands in
// undo steps, Alt with a page letter asks for a palette page, the caret is 3, 7 or 15 pixels
// wide by zoom, and the equation is painted on the pane's pixels.
#include "equation/cEqPane.h"

#include <filesystem>
#include <string>
#include <vector>

#include "eqWriterFixture.h"
#include "equation/eqPalettes.h"
#include "platform/core/zEvents.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/system.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zCaret.h"
#include "platform/win/zPane.h"
#include "platform/zBitmap.h"

namespace {
struct hostDouble : cEqPaneHost {
    std::vector<int32_t> pages;
    int32_t helps = 0, shifts = 0;
    void selectPage(int32_t page) override { pages.push_back(page); }
    void help() override { ++helps; }
    void shiftSelection(int32_t, int32_t) override { ++shifts; }
};

class EqPane : public ::testing::Test {
protected:
    void SetUp() override {
        clearBeepLog();
        window.move(0, 0, 500, 220);
        window.show();
        bench.writer = std::make_unique<cEqWriter>(nullptr, 0, bench.services, bench.doc);
        w = bench.writer.get();
        pane = std::make_unique<cEqPane>(&host, &window, nullptr, w);
        pane->move(0, 0, 500, 220);
        pane->show();
        pane->setFocus();
        t.driver().idle();
        w->attachDialog(&state, &pane->display());
        w->buildSizeTables();
        pane->refresh();
    }
    std::string text() const { return std::string(w->chars.begin(), w->chars.end()); }

    zTestApp t;
    eqBench bench;
    eqDialogFake state;
    hostDouble host;
    zPane window{nullptr};
    cEqWriter* w = nullptr;
    std::unique_ptr<cEqPane> pane;
};
}  // namespace

TEST_F(EqPane, TheCaretIsThreeSevenOrFifteenPixelsWideByZoom) {
    const struct { int zoom, width; } cases[] = {{1, 3}, {2, 7}, {4, 15}};
    for (const auto& c : cases) {
        w->zoom = int8_t(c.zoom);
        w->buildSizeTables();
        pane->refresh();
        EXPECT_EQ(pane->caretWidth(), c.width) << c.zoom;
        EXPECT_EQ(zCaret::state().owner, pane.get());
        EXPECT_EQ(zCaret::state().width, c.width) << c.zoom;
        EXPECT_GT(zCaret::state().height, 0);
    }
}

TEST_F(EqPane, KeysBecomeCommandsInUndoStepsAndAltPicksAPage) {
    const size_t empty = w->chars.size();
    t.driver().type(*pane, "ab+c");
    EXPECT_EQ(w->chars.size(), empty + 4);
    EXPECT_NE(text().find("ab+c"), std::string::npos);
    // One step for the run of typing: one undo takes it all away.
    t.driver().key(*pane, 'Z', zCtrl);
    EXPECT_EQ(w->chars.size(), empty);
    t.driver().key(*pane, 'Z', zCtrl | zShift);
    EXPECT_EQ(w->chars.size(), empty + 4);

    // Backspace at the start of the equation beeps and deletes nothing.
    t.driver().key(*pane, vk::home, zCtrl);
    t.driver().key(*pane, vk::back);
    EXPECT_EQ(w->chars.size(), empty + 4);
    EXPECT_FALSE(beepLog().empty());
    // Left at the start beeps too; Shift with Up beeps and moves nothing.
    clearBeepLog();
    t.driver().key(*pane, vk::left);
    t.driver().key(*pane, vk::up, zShift);
    EXPECT_EQ(beepLog().size(), 2u);

    // Shift+End selects to the end of the row; a typed letter replaces the selection.
    t.driver().key(*pane, vk::end, zShift);
    EXPECT_TRUE(w->hasSelection());
    t.driver().type(*pane, "x");
    EXPECT_FALSE(w->hasSelection());
    EXPECT_EQ(w->chars.size(), empty + 1);

    for (char letter : std::string("fghopst")) {
        zKeyEvt e;
        e.msg = wmSysChar;
        e.ch = letter;
        e.lParam = keyContextAlt;
        e.modifiers = zAlt;
        pane->onChar(e);
    }
    EXPECT_EQ(host.pages, (std::vector<int32_t>{eqPageFormat, eqPageGreek, eqPageHats, eqPageOptions,
                                                eqPageSpaces, eqPageSymbols, eqPageTemplates}));
    t.driver().key(*pane, vk::f1);
    EXPECT_EQ(host.helps, 1);
}

// Each paint draws on a display of its own: the writer took the font the last paint ended with as
// still selected, so a first letter in that font came out in the display's default face. "a+b"
// ends in the letter's font, "a+b+" does not: the "a" looks the same in both.
TEST_F(EqPane, TheFirstLetterKeepsItsFontWhateverThePaintBeforeEndedIn) {
    auto paint = [&](zBitmap& pixels) {
        pane->invalidate(true);
        pane->update();
        return copySurface(*pane, pixels);
    };
    zBitmap ending, other;
    t.driver().type(*pane, "a+b");
    ASSERT_TRUE(paint(ending));
    t.driver().type(*pane, "+");
    ASSERT_TRUE(paint(other));
    int32_t first = -1;
    for (int32_t x = 0; x < other.width() && first < 0; ++x)
        for (int32_t y = 0; y < other.height(); ++y)
            if ((other.pixel(x, y) & 0xFFFFFF) == 0) first = x;
    ASSERT_GE(first, 0);
    for (int32_t y = 0; y < other.height(); ++y)
        for (int32_t x = 0; x < first + 12; ++x) ASSERT_EQ(ending.pixel(x, y), other.pixel(x, y)) << x << "," << y;
}

TEST_F(EqPane, TheEquationIsPaintedOnThePanesPixels) {
    t.driver().type(*pane, "x=y");
    t.driver().key(*pane, 'H', zCtrl);  // superscript
    t.driver().type(*pane, "2");
    pane->update();
    zBitmap pixels;
    ASSERT_TRUE(copySurface(*pane, pixels));
    int32_t inked = 0, right = 0;
    for (int32_t y = 0; y < pixels.height(); ++y)
        for (int32_t x = 0; x < pixels.width(); ++x)
            if ((pixels.pixel(x, y) & 0xFFFFFF) == 0) ++inked, right = std::max(right, x);
    EXPECT_GT(inked, 40);
    EXPECT_LT(right, 250);
    std::filesystem::create_directories(CAVORIN_PICTURES_DIR);
    writePngFile(pixels, std::string(CAVORIN_PICTURES_DIR) + "/eqPane.png");
    // A selection is shown inverted and hides the caret.
    t.driver().key(*pane, 'A', zCtrl);
    pane->update();
    EXPECT_FALSE(pane->isCaretShown());
}
