// Scroll bars: positions moved for each message before the scroller's handler, pushes to the
// window's bars (disabled when they cannot scroll), the client area they take, the wheel, and
// Qt's scroll bars driving the same path.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWidget>

#include "platform/test/zTestApp.h"
#include "platform/win/zInput.h"
#include "platform/win/zPane.h"
#include "platform/win/zScroller.h"
#include "platform/win/zWindowPeer.h"

namespace {
// Logs each message as code:previous>new, after limiting the position, so the log shows that the
// move was made before the handler ran.
struct recordingScroller : zScrollerBase {
    using zScrollerBase::zScrollerBase;
    std::vector<std::string> log;
    // The last full page is the largest position, as a pane's scroller keeps it.
    int32_t onScrollMessage(int32_t which, int32_t code) override {
        // A reference to the scroller's own model, so the limit below changes the real position
        // and not a copy.
        zScrollBarModel& b = bar(which);
        // With a range of 0 to 100 and a page of 10 this is 100 - 10 + 1 = 91, where the last page
        // shows 91 to 100.
        const int32_t largest = b.max - b.page + 1;
        if (b.pos > largest) b.pos = largest;
        log.push_back(std::to_string(code) + ":" + std::to_string(b.prevPos) + ">" + std::to_string(b.pos));
        return 1;
    }
};
}  // namespace

TEST(scroller, MessagesMoveThePositionFirstAndChangesReachTheBarAtTheEndOfDispatch) {
    zWindow frame(nullptr);
    zPane pane(&frame, nullptr, wsVScroll);
    pane.move(0, 0, 200, 100);
    recordingScroller s(&pane);
    EXPECT_EQ(pane.clientRect().width(), 200);
    // The style alone takes no room; the client area narrows only once the bars are shown. With
    // just wsVScroll there is no horizontal bar.
    s.showBars(true);
    EXPECT_EQ(pane.clientRect().width(), 200 - zScrollBarThickness);
    EXPECT_FALSE(s.hasBar(sbHorz));

    s.bar(sbVert) = {0, 100, 10, 0, 0};
    s.push(sbVert);
    EXPECT_TRUE(pane.scrollBar(sbVert).enabled);
    struct step {
        int32_t code, thumb;
    };
    // Line down goes from 0 to 1 and page down adds 10 to give 11. The bottom and the thumb at 500
    // both end at 91, and line up at 0 stays there. The end of scrolling moves nothing and leaves
    // the previous position at 0, yet still reaches the handler.
    for (step st : {step{sbLineDown, 0}, {sbPageDown, 0}, {sbThumbTrack, 50}, {sbBottom, 0}, {sbTop, 0},
                    {sbLineUp, 0}, {sbThumbPosition, 500}, {sbEndScroll, 0}})
        pane.scrollMessage(sbVert, st.code, st.thumb);
    const std::vector<std::string> want = {"1:0>1", "3:1>11", "5:11>50", "7:50>91", "6:91>0",
                                           "0:0>0", "4:0>91", "8:0>91"};
    EXPECT_EQ(s.log, want);
    // The test did not push after these messages, so scrollMessage itself brought the bar up to
    // date.
    EXPECT_EQ(pane.scrollBar(sbVert).pos, 91);

    // A range within one page cannot scroll: the bar stays, disabled.
    s.bar(sbVert) = {0, 5, 10, 0, 0};
    s.push(sbVert);
    EXPECT_FALSE(pane.scrollBar(sbVert).enabled);
    EXPECT_TRUE(pane.scrollBar(sbVert).visible);
}

TEST(scroller, WheelGivesThreeLinesAndWithoutAScrollerOnScroll) {
    zWindow frame(nullptr);
    struct pane : zPane {
        using zPane::zPane;
        std::vector<int32_t> codes;
        // Packs bar and code into one number: 11 is line down on the vertical bar and 10 is line
        // up on it. A turn of -1 therefore gives three 11s.
        int32_t onScroll(int32_t bar, int32_t code, int32_t) override { return codes.push_back(bar * 10 + code), 1; }
    } p(&frame);
    zInput::wheel(p, -1);
    zInput::wheel(p, 1);
    EXPECT_EQ(p.codes, (std::vector<int32_t>{11, 11, 11, 10, 10, 10}));
}

TEST(scroller, QtScrollBarShowsTheModelAndSendsItsActions) {
    zTestApp t;
    zWindow frame(nullptr);
    frame.move(0, 0, 300, 200);
    zPane pane(&frame, nullptr, wsVScroll | wsHScroll);
    pane.move(0, 0, 200, 100);
    frame.show();
    pane.show();
    recordingScroller s(&pane);
    s.showBars(true);
    s.bar(sbVert) = {0, 100, 10, 20, 20};
    s.push(sbVert);
    auto* w = static_cast<QWidget*>(pane.peer()->nativeHandle());
    QScrollBar* v = nullptr;
    // The pane has bars in both directions, so the vertical one is picked by its orientation.
    for (auto* b : w->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical) v = b;
    ASSERT_NE(v, nullptr);
    // Qt's maximum is the last position that can be reached, 91, not the model's range end of 100.
    EXPECT_EQ(v->maximum(), 91);
    EXPECT_EQ(v->pageStep(), 10);
    EXPECT_EQ(v->value(), 20);
    // The vertical bar stops 16 pixels above the bottom, leaving the corner free beside the
    // horizontal bar.
    EXPECT_EQ(v->geometry(), QRect(200 - 16, 0, 16, 100 - 16));
    // Qt's actions arrive as the scroller's own codes: page down (3) moves 20 to 30, then line up
    // (0) moves 30 to 29.
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    v->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(s.log, (std::vector<std::string>{"3:20>30", "0:30>29"}));
    EXPECT_EQ(v->value(), 29);
    // Both bars take their strip, 200 - 16 and 100 - 16, although only the vertical one was
    // pushed.
    EXPECT_EQ(pane.clientRect(), (zRect{0, 0, 184, 84}));
}
