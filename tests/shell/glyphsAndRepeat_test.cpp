// The block-glyph strip's exact drawing calls, colours and repaint rule, the shared strip the
// editor options rebuild, and the auto-repeat button on the fake clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dlg/zFormDialog.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/test/FakeTimeSource.h"
#include "platform/test/recordingDisplay.h"
#include "platform/test/zTestApp.h"
#include "shell/cBlockDisp.h"
#include "shell/cContButton.h"
#include "shell/commandIds.h"
#include "shell/editorOptions.h"

namespace {

// Bitmap pixels read as 0xRRGGBB, so a colour is repacked with red in the top byte before
// comparing: zRgb(200, 0, 0) becomes 0xC80000.
uint32_t rgbOf(zColor c) { return (uint32_t(zRed(c)) << 16) | (uint32_t(zGreen(c)) << 8) | zBlue(c); }

constexpr zColor white = zRgb(255, 255, 255), grey = zRgb(128, 128, 128), black = zRgb(0, 0, 0);
constexpr zColor navy = zRgb(0, 0, 128), yellow = zRgb(255, 255, 0), red = zRgb(200, 0, 0);

TEST(BlockGlyphs, ElevenCellsAreDrawnWithExactlyThePartsLines) {
    cBlockDisp strip(nullptr, 8, 16, red, white, yellow, navy);
    ASSERT_TRUE(strip.isValid());
    // Eleven cells of 8 pixels.
    EXPECT_EQ(strip.strip().width(), 88);
    EXPECT_EQ(strip.strip().height(), 16);
    EXPECT_TRUE(strip.pen()->isNull());
    EXPECT_TRUE(strip.brush()->isHollow());

    RecordingDisplay rec(zDisplay::kindBitmap);
    // Pen and brush selections are dropped from the log, which leaves geometry alone to compare.
    rec.keepOnly("fillRect moveTo lineTo");
    strip.paint(rec);
    // Cells 0 to 4 hold five line shapes, each with its stem at the cell's left edge plus 2. Cells
    // 5 to 9 repeat them 40 pixels further right in the highlight colours: the stem at 2 returns
    // at 42, the one at 18 at 58. Cell 10 is the arrow.
    const std::vector<std::string> cells = {
        "moveTo 2 0", "lineTo 2 16",
        "moveTo 14 0", "lineTo 10 0", "lineTo 10 16",
        "moveTo 22 0", "lineTo 18 0", "lineTo 18 15", "lineTo 23 15", "moveTo 18 8", "lineTo 23 8",
        "moveTo 30 0", "lineTo 26 0", "lineTo 26 15", "lineTo 31 15",
        "moveTo 34 0", "lineTo 34 15", "lineTo 39 15",
        "moveTo 42 0", "lineTo 42 16",
        "moveTo 54 0", "lineTo 50 0", "lineTo 50 16",
        "moveTo 62 0", "lineTo 58 0", "lineTo 58 15", "lineTo 63 15", "moveTo 58 8", "lineTo 63 8",
        "moveTo 70 0", "lineTo 66 0", "lineTo 66 15", "lineTo 71 15",
        "moveTo 74 0", "lineTo 74 15", "lineTo 79 15",
        "moveTo 86 5", "lineTo 86 9", "lineTo 80 9", "moveTo 80 9", "lineTo 80 10",
        "moveTo 81 8", "lineTo 81 11", "moveTo 82 7", "lineTo 82 12"};
    // The order of the fills matters. The first reaches x 48, one cell into the highlighted half,
    // and the second starts at 40 and covers that cell again. Its right edge of 96 lies beyond the
    // 88-pixel strip.
    std::vector<std::string> expected = {"fillRect 0 0 48 16", "fillRect 40 0 96 16"};
    expected.insert(expected.end(), cells.begin(), cells.end());
    EXPECT_EQ(rec.log(), expected);

    // The pixels: outline colour in cells 0 to 4, highlight colours from cell 5, end points left out.
    const zBitmap& b = strip.strip();
    EXPECT_EQ(b.pixel(2, 0), rgbOf(red));
    EXPECT_EQ(b.pixel(2, 15), rgbOf(red));
    EXPECT_EQ(b.pixel(3, 5), rgbOf(white));
    EXPECT_EQ(b.pixel(39, 15), rgbOf(white));  // end point of the bottom corner
    EXPECT_EQ(b.pixel(42, 3), rgbOf(yellow));
    EXPECT_EQ(b.pixel(45, 3), rgbOf(navy));
    // The last arrow stroke runs from y 7 to 12 without its end point, so row 11 is its lowest
    // pixel.
    EXPECT_EQ(b.pixel(82, 11), rgbOf(yellow));
}

// An outline equal to its background would be invisible, so it is replaced: white on white by 128
// grey, and grey on grey by black, since grey would not show there either. Red on grey differs
// already and stays.
TEST(BlockGlyphs, AnOutlineLikeTheBackgroundDrawsGreyOrOnGreyBlack) {
    struct outlineCase {
        zColor outline, background, expected;
        const char* pen;
    };
    for (const outlineCase& c : {outlineCase{white, white, grey, "selectPen pen 0 1 #808080"},
                                 outlineCase{grey, grey, black, "selectPen pen 0 1 #000000"},
                                 outlineCase{red, grey, red, "selectPen pen 0 1 #C80000"}}) {
        cBlockDisp strip(nullptr, 8, 16, c.outline, c.background, yellow, navy);
        RecordingDisplay rec(zDisplay::kindBitmap);
        rec.keepOnly("selectPen");
        strip.paint(rec);
        // The outline pen, the highlight pen, and the previous pen put back.
        ASSERT_EQ(rec.log().size(), 3u);
        EXPECT_EQ(rec.log()[0], c.pen);
        EXPECT_EQ(rec.log()[1], "selectPen pen 0 1 #FFFF00");
        // Column 2 holds the stem of cell 0. This pixel comes from the strip's own bitmap, while
        // the log above comes from the separate paint call.
        EXPECT_EQ(strip.strip().pixel(2, 4), rgbOf(c.expected));
    }
}

// setColors takes the background, the highlight line colour and the highlight fill. The background
// alone decides whether the strip is painted again, so black and red passed with the old white
// leave yellow and navy in place.
TEST(BlockGlyphs, NewColoursRepaintOnlyWithANewBackground) {
    cBlockDisp strip(nullptr, 8, 16, red, white, yellow, navy);
    strip.setColors(white, black, red);  // same background: nothing
    EXPECT_EQ(strip.strip().pixel(45, 3), rgbOf(navy));
    EXPECT_EQ(strip.strip().pixel(42, 3), rgbOf(yellow));
    strip.setColors(grey, black, red);
    EXPECT_EQ(strip.strip().pixel(3, 3), rgbOf(grey));
    EXPECT_EQ(strip.strip().pixel(45, 3), rgbOf(red));
    EXPECT_EQ(strip.strip().pixel(42, 3), rgbOf(black));

    zBitmap page(40, 40);
    zBitmapDisplay target(page);
    // The arguments are the target position, the size and the source position. Target pixel 12,23
    // therefore shows strip pixel 42,3, which is the stem of cell 5, and 15,23 shows 45,3, its
    // fill.
    EXPECT_TRUE(strip.copyTo(target, 10, 20, 8, 16, 40, 0));  // cell 5
    EXPECT_EQ(page.pixel(12, 23), rgbOf(black));
    EXPECT_EQ(page.pixel(15, 23), rgbOf(red));
    // One pixel left of the copy, where the page must remain untouched.
    EXPECT_EQ(page.pixel(9, 23), 0u);
}

TEST(BlockGlyphs, TheEditorOptionsRebuildTheSharedStrip) {
    zTestApp app;
    cSharedBlockGlyphs& shared = sharedBlockGlyphs();
    // The options get the shared strip passed in, and rebuildGlyphStrip works through it;
    // blockGlyphs() then hands out the result.
    cEditorOptions options(nullptr, &shared);
    options.rebuildGlyphStrip();
    EXPECT_EQ(options.glyphStripReady, 1);
    ASSERT_NE(blockGlyphs(), nullptr);
    EXPECT_EQ(blockGlyphs()->glyphWidth(), options.charWidth);
    EXPECT_EQ(blockGlyphs()->glyphHeight(), options.lineHeight);
    // A width of 0 gives the answer 0 and also drops the strip built before, so blockGlyphs() is
    // null afterwards rather than out of date.
    EXPECT_EQ(shared.rebuild(0, 16, red, white, yellow, navy), 0);  // no cell: no strip
    EXPECT_EQ(blockGlyphs(), nullptr);
    // The shared strip is reached through free functions and outlives this test, so it is emptied
    // for the next one.
    shared.reset();
}

// A spinner half that notes the clock at every step.
struct clockedButton : cContButton {
    // The first delay is 500 ms and the period 100 ms; the expected step times below follow from
    // these two.
    clockedButton(zWindow* parent, FakeTimeSource& clock)
        : cContButton(parent, nullptr, bbsPush, {}, cmdSizeUp, -1, 500, 100), clock_(clock) {}
    int32_t step() override {
        steps.push_back(clock_.now());
        return 0;
    }
    std::vector<int64_t> steps;
    FakeTimeSource& clock_;
};

// The button's timers run on the fake clock, so time passes only through advance() and the step
// times are exact.
struct Repeat : testing::Test {
    zTestApp app;
    FakeTimeSource clock;
    std::unique_ptr<zMDIAppFrame> frame;
    std::unique_ptr<clockedButton> button;
    void SetUp() override {
        frame = std::make_unique<zMDIAppFrame>("Cavorin");
        frame->move(0, 0, 400, 300);
        frame->show(swShowNormal);
        button = std::make_unique<clockedButton>(frame.get(), clock);
        button->move(10, 10, 11, 11);
        button->show(swShowNA);
    }
    void TearDown() override {
        // The button is a child of the frame, so it goes before its parent.
        button.reset();
        frame.reset();
    }
};

TEST_F(Repeat, AHeldButtonActsAtOnceAfterTheFirstDelayAndThenEveryPeriod) {
    app.driver().mouse(*button, zTestDriver::down, 3, 3);
    for (int i = 0; i < 100; ++i) clock.advance(10);
    // The press steps at 0. The first delay ends at 500 without a step and starts the periodic
    // run, whose first tick comes one period later, at 600, and then every 100 ms up to 1000.
    EXPECT_EQ(button->steps, (std::vector<int64_t>{0, 600, 700, 800, 900, 1000}));
    app.driver().mouse(*button, zTestDriver::up, 3, 3);
    EXPECT_FALSE(button->isTimerRunning());
    EXPECT_EQ(clock.runningTimers(), 0u);
    // Five more periods pass after the release, and none of them may add a step.
    clock.advance(500);
    EXPECT_EQ(button->steps.size(), 6u);
}

TEST_F(Repeat, DraggingOutPausesAndBackResumesWithoutANewFirstDelay) {
    app.driver().mouse(*button, zTestDriver::down, 3, 3);
    clock.advance(650);
    app.driver().mouse(*button, zTestDriver::move, 40, 3);
    // The clock goes from 650 to 850 here. The ticks are ignored but the rhythm goes on, so after
    // the return the next step is at 900 and not a first delay later.
    clock.advance(200);  // 700 and 800 pass outside
    // The button is 11 by 11 pixels, which makes 10,10 its last pixel.
    app.driver().mouse(*button, zTestDriver::move, 10, 10);  // the corner counts as inside
    clock.advance(150);
    EXPECT_EQ(button->steps, (std::vector<int64_t>{0, 600, 900, 1000}));
    app.driver().mouse(*button, zTestDriver::up, 10, 10);
}

// An index step button in place of a dialog's control: it repeats, and its click reaches the
// dialog with the control's id.
struct stepDialog : zFormDialog {
    explicit stepDialog(int32_t id) : zFormDialog(nullptr, id) {}
    // Notes the id and then passes the command on, so the dialog still handles it as usual.
    int32_t onCommand(const zCommandEvt& e) override {
        commands.push_back(e.id);
        return zFormDialog::onCommand(e);
    }
    std::vector<int32_t> commands;
};

struct countingStep : cContButton {
    using cContButton::cContButton;
    int32_t step() override { return ++steps; }
    int32_t steps = 0;
};

TEST_F(Repeat, AButtonInPlaceOfADialogControlRepeatsAndSendsItsId) {
    using k = zControlClass;
    // A template of the test's own, under an id no dialog of the system uses.
    zDialogTemplates::add(zDialogTemplate{
        29001, "Index", {0, 0, 100, 40}, "Helv", 8, 0,
        {{205, k::bitmapButton, "", {10, 10, 8, 8}, 0}, {2, k::pushButton, "Cancel", {40, 10, 40, 14}, 0}}});
    stepDialog d(29001);
    ASSERT_NE(d.control(205), nullptr);
    d.showModeless();
    // Takes over the place of control 205: it copies the rectangle, hides the control and uses its
    // id for the command.
    countingStep up(&d, 205, -1, 100, 0);
    EXPECT_EQ(up.geometry(), d.control(205)->geometry());
    EXPECT_FALSE(d.control(205)->isVisible());
    app.driver().mouse(up, zTestDriver::down, 2, 2);
    clock.advance(100);  // the first delay; a period of 0 runs at the 10 ms floor
    clock.advance(30);
    // One step on the press, none when the first delay ends at 100, then three at 110, 120 and
    // 130.
    EXPECT_EQ(up.steps, 4);
    app.driver().mouse(up, zTestDriver::up, 2, 2);
    // Four steps but a single command: stepping does not notify the dialog, the completed click
    // does.
    EXPECT_EQ(d.commands, (std::vector<int32_t>{205}));
    d.endDialog(2);
}

}  // namespace
