// The application's one caret: which window owns it, where it is, its shape and its cumulative
// hide count. The caret is an overlay the window peer draws over the pane's pixels, so pane
// surfaces never hold caret pixels; this is its model. On screen it blinks every 530 ms (the
// overlay shows it while `blinkOn`); a test application turns the blinking off.
#pragma once
#include <cstdint>
#include <vector>

class zWindow;
class zBitmap;

enum : int32_t { caretSolid = 0, caretGrey = 1, caretBitmap = 2 };

struct zCaretState {
    zWindow* owner = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t kind = caretSolid;
    // A new caret starts hidden once; each show takes one hide back, and it shows at 0.
    int32_t hideCount = 0;
    bool blinkOn = true;
    // A bitmap caret's pixels (0xRRGGBB, width x height, row 0 at the top): the overlay inverts
    // where they are white, leaves the screen where they are black (each pixel XORed).
    std::vector<uint32_t> pattern;
    bool visible() const { return owner && hideCount == 0; }
    // Whether the overlay draws it now.
    bool shown() const { return visible() && blinkOn; }
};

class zCaret {
public:
    // Creating destroys a caret another window owns.
    static void create(zWindow* owner, int32_t width, int32_t height, int32_t kind = caretSolid);
    // A caret of the bitmap's size and pixels (copied); an empty bitmap makes none.
    static void create(zWindow* owner, const zBitmap& bitmap);
    static void destroy();
    static void setPos(int32_t x, int32_t y);
    static void show();
    static void hide();
    static const zCaretState& state();
    // Called when the owner goes away.
    static void windowGone(zWindow* w);
    // Whether carets created from now on blink (they do unless turned off).
    static void setBlinking(bool on);
};
