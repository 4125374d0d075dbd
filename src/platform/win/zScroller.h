// Scroll bars: the state a window's two bars show, and the scroller base that keeps a model of
// each bar, moves its position for the scroll messages before its handler runs, and pushes the
// model to the window's bars.
#pragma once
#include <cstdint>

class zWindow;
struct zSizeEvt;

enum : int32_t { sbHorz = 0, sbVert = 1 };
// Scroll message codes.
enum : int32_t {
    sbLineUp = 0, sbLineDown = 1, sbPageUp = 2, sbPageDown = 3, sbThumbPosition = 4, sbThumbTrack = 5,
    sbTop = 6, sbBottom = 7, sbEndScroll = 8,
};

// A window's scroll bar as shown. Its thickness is taken from the client area while visible.
struct zScrollBarState {
    int32_t min = 0;
    int32_t max = 0;
    int32_t page = 0;
    int32_t pos = 0;
    bool enabled = true;
    bool visible = false;
    friend bool operator==(const zScrollBarState&, const zScrollBarState&) = default;
};
constexpr int32_t zScrollBarThickness = 16;

// The scroller's own model of one bar.
struct zScrollBarModel {
    int32_t min = 0;
    int32_t max = 0;
    int32_t page = 0;
    int32_t pos = 0;
    int32_t prevPos = 0;
};

class zScrollerBase {
public:
    explicit zScrollerBase(zWindow* window);
    virtual ~zScrollerBase();
    zScrollerBase(const zScrollerBase&) = delete;
    zScrollerBase& operator=(const zScrollerBase&) = delete;

    zWindow* window() const { return window_; }
    zScrollBarModel& bar(int32_t which) { return bars_[which == sbVert ? 1 : 0]; }
    const zScrollBarModel& bar(int32_t which) const { return bars_[which == sbVert ? 1 : 0]; }
    // Whether the window has the bar (its style asks for it).
    bool hasBar(int32_t which) const;
    // Shows or hides the window's bars that its style asks for.
    void showBars(bool on);
    // Pushes minimum, maximum, page and position of the bar to the window's bar at once; the
    // thumb shows `thumbPage` (the bar's page when 0). A bar that cannot scroll shows disabled.
    // Changes made to the bar models are also pushed at the end of each dispatched event,
    // with the thumb page last given.
    void push(int32_t which, int32_t thumbPage = 0);
    // Pushes every scroller's changed bars (the end-of-dispatch work).
    static void pushAllChanged();

    // A scroll message, after the base moved the bar's position (line ±1, page, thumb, top,
    // bottom) and kept the old one in prevPos.
    virtual int32_t onScrollMessage(int32_t which, int32_t code) { (void)which; (void)code; return 0; }
    // The window's client size changed (before the window's own onSize).
    virtual void onWindowSize(const zSizeEvt& e) { (void)e; }

    // Called by the window for each scroll message: moves the position, then onScrollMessage.
    int32_t dispatch(int32_t which, int32_t code, int32_t thumbPos);

private:
    zScrollBarState stateOf(int32_t which) const;

    zWindow* window_;
    zScrollBarModel bars_[2];
    int32_t thumbPage_[2] = {0, 0};
};
