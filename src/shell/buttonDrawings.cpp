// Pictures drawn pixel by pixel for the buttons, each fitted around the centre of its layer.
#include "shell/buttonDrawings.h"

#include <algorithm>
#include <cstring>

namespace {
// Colours carry their opacity in the top byte: ink is fully opaque, and clear is fully
// transparent, so the button face shows through.
constexpr uint32_t ink = 0xFF000000u, clear = 0;

// A 3 x 5 pixel font: five rows of three bits, the top row first, the leftmost bit highest.
struct glyph {
    char c;
    uint8_t rows[5];
};
// As an example, the rows 2, 5, 7, 5, 5 of 'A' are 010, 101, 111, 101, 101. There are no
// lower-case letters and no space here, so those characters draw nothing.
constexpr glyph font3x5[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'?', {6, 1, 2, 0, 2}},
    {'+', {0, 2, 7, 2, 0}}, {'-', {0, 0, 7, 0, 0}}, {'/', {1, 1, 2, 4, 4}}, {'|', {2, 2, 2, 2, 2}},
    {'<', {1, 2, 4, 2, 1}}, {'>', {4, 2, 1, 2, 4}}, {'=', {0, 7, 0, 7, 0}}, {'!', {2, 2, 2, 0, 2}},
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}}, {'6', {3, 4, 6, 5, 2}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {2, 5, 2, 5, 2}}, {'9', {2, 5, 3, 1, 6}},
};

const glyph* findGlyph(char c) {
    for (const glyph& g : font3x5)
        if (g.c == c) return &g;
    return nullptr;
}

// Drawing in one colour on a layer.
class pen {
public:
    explicit pen(pictureLayer& l, uint32_t colour = ink) : l_(l), c_(colour) {}
    void dot(int32_t x, int32_t y) { l_.set(x, y, c_); }
    // Both ends are included and may come in either order, which lets callers compute them without
    // sorting; vline works the same way.
    void hline(int32_t x0, int32_t x1, int32_t y) {
        for (int32_t x = std::min(x0, x1); x <= std::max(x0, x1); ++x) dot(x, y);
    }
    void vline(int32_t x, int32_t y0, int32_t y1) {
        for (int32_t y = std::min(y0, y1); y <= std::max(y0, y1); ++y) dot(x, y);
    }
    void frame(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        hline(x0, x1, y0), hline(x0, x1, y1), vline(x0, y0, y1), vline(x1, y0, y1);
    }
    // The rows must come in ascending order, or nothing is drawn; the columns may be swapped,
    // since hline orders them.
    void fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        for (int32_t y = y0; y <= y1; ++y) hline(x0, x1, y);
    }
    // A filled triangle whose apex is at (x, y), n rows deep, pointing the way (dx, dy) gives.
    void triangle(int32_t x, int32_t y, int32_t n, int32_t dx, int32_t dy) {
        // Row r lies r steps behind the apex and is 2r + 1 pixels wide, so four rows measure 1, 3,
        // 5 and 7. For an upward arrow dy is -1 and y - dy * r moves down from the apex. A
        // non-zero dy takes precedence over dx.
        for (int32_t r = 0; r < n; ++r) {
            if (dy != 0) hline(x - r, x + r, y - dy * r);
            else vline(x - dx * r, y - r, y + r);
        }
    }
    // A window: frame with a title bar of two rows.
    void window(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        // With the frame's own top edge the dark band is three rows high, so the free area inside
        // starts at y0 + 3.
        frame(x0, y0, x1, y1);
        hline(x0, x1, y0 + 1);
        hline(x0, x1, y0 + 2);
    }

private:
    pictureLayer& l_;
    uint32_t c_;
};

// The Greek letter alpha, eight pixels wide and seven high.
constexpr const char* alpha[] = {
    ".xxx..x.",
    "x...x.x.",
    "x...x.x.",
    "x....x..",
    "x...x.x.",
    "x...x.x.",
    ".xxx...x",
};
// The paragraph mark, six wide and nine high.
constexpr const char* pilcrow[] = {
    ".xxxxx", "xxxx.x", "xxxx.x", ".xxx.x", "...x.x", "...x.x", "...x.x", "...x.x", "..xx.xx",
};

// Places a picture given as strings with its top-left corner at (x0, y0). An 'x' sets a pixel and
// other characters leave the layer as it was. Each row ends at its own terminator.
template <size_t N>
void pattern(pen& p, const char* const (&rows)[N], int32_t x0, int32_t y0, bool bold) {
    for (size_t r = 0; r < N; ++r)
        for (int32_t c = 0; rows[r][c]; ++c)
            if (rows[r][c] == 'x') {
                p.dot(x0 + c, y0 + int32_t(r));
                if (bold) p.dot(x0 + c + 1, y0 + int32_t(r));
            }
}
}  // namespace

// Opacity alone counts: a pixel with a colour but a zero top byte is still empty.
bool pictureLayer::isEmpty() const {
    return std::none_of(argb.begin(), argb.end(), [](uint32_t c) { return (c >> 24) != 0; });
}

// Each character takes four columns, three for the glyph and one as a gap. A character without a
// glyph still advances, leaving a blank cell. The mask 4 >> k tests the leftmost bit first.
void drawTinyText(pictureLayer& layer, const char* s, int32_t x, int32_t y, uint32_t colour) {
    pen p(layer, colour);
    for (; *s; ++s, x += 4)
        if (const glyph* g = findGlyph(*s))
            for (int32_t r = 0; r < 5; ++r)
                for (int32_t k = 0; k < 3; ++k)
                    if (g->rows[r] & (4 >> k)) p.dot(x + k, y + r);
}

void drawAgainMark(pictureLayer& layer, int32_t left, int32_t top, int32_t size) {
    // A right-pointing arrow four rows deep in the corner, cleared around by one pixel.
    const int32_t x = left + size - 1, y = top + size - 4;
    // The clearing must come before the arrow. For a 16-pixel picture at (4, 2) the tip is at (19,
    // 14): columns 14 to 20 and rows 10 to 18 are wiped, then the arrow fills columns 15 to 19 and
    // rows 11 to 17, leaving a margin of one pixel.
    for (int32_t yy = y - 4; yy <= y + 4; ++yy)
        for (int32_t xx = x - 5; xx <= x + 1; ++xx) layer.set(xx, yy, clear);
    pen p(layer);
    p.triangle(x, y, 4, 1, 0);
    p.hline(x - 4, x - 3, y);
}

void drawButtonPicture(pictureLayer& layer, buttonDrawing kind, const char* label) {
    pen p(layer);
    const int32_t cx = layer.w / 2, cy = layer.h / 2;
    // The square the larger pictures fill: at most 14 pixels, inside the button's bevel.
    const int32_t s = std::max<int32_t>(6, std::min({14, layer.w - 6, layer.h - 5}));
    // For a button of 24 x 21, s is min(14, 18, 16) = 14 and the centre is (12, 10), so the square
    // runs from (5, 3) to (18, 16), both corners included. An even s puts the centre just right of
    // and below the true middle.
    const int32_t x0 = cx - s / 2, y0 = cy - s / 2, x1 = x0 + s - 1, y1 = y0 + s - 1;
    switch (kind) {
        case buttonDrawing::label: {
            const auto n = int32_t(std::strlen(label ? label : ""));
            // The width is 4n - 1 because the last character needs no gap: three letters take 11
            // columns, from cx - 5 to cx + 5. A null label counts as an empty one and draws
            // nothing.
            drawTinyText(layer, label ? label : "", cx - (4 * n - 1) / 2, cy - 2, ink);
            break;
        }
        case buttonDrawing::alignLeft:
        case buttonDrawing::alignCentre:
        case buttonDrawing::alignRight:
        case buttonDrawing::justify:
            for (int32_t r = 0; r < 4; ++r) {
                // Rows 0 and 2 are eight pixels long and rows 1 and 3 five, except when justified.
                // The short rows then move right by 1 for centred text ((8 - 5) / 2) and by 3 for
                // right-aligned text.
                const int32_t full = 8, len = kind == buttonDrawing::justify || r % 2 == 0 ? full : 5;
                int32_t left = cx - full / 2;
                if (kind == buttonDrawing::alignCentre) left += (full - len) / 2;
                if (kind == buttonDrawing::alignRight) left += full - len;
                p.hline(left, left + len - 1, cy - 3 + 2 * r);
            }
            break;
        case buttonDrawing::superscript:
            // The X ends at column cx - 2 and the 2 starts at cx, so the two may share rows
            // without touching. The subscript uses the same columns.
            drawTinyText(layer, "X", cx - 4, cy - 1, ink);
            drawTinyText(layer, "2", cx, cy - 4, ink);
            break;
        case buttonDrawing::subscript:
            drawTinyText(layer, "X", cx - 4, cy - 3, ink);
            drawTinyText(layer, "2", cx, cy, ink);
            break;
        case buttonDrawing::arrowUp:
        case buttonDrawing::arrowDown:
        case buttonDrawing::arrowLeft:
        case buttonDrawing::arrowRight: {
            // As deep as the button allows, at most four rows.
            const bool vertical = kind == buttonDrawing::arrowUp || kind == buttonDrawing::arrowDown;
            // An arrow n rows deep is 2n - 1 pixels across, so both directions limit it. A button
            // of 13 x 10 gives min(4, 4) = 4 rows; one of 11 x 9 gives min(3, 3) = 3. Less room
            // than that still draws three.
            const int32_t room = vertical ? std::min(layer.h - 6, (layer.w - 4) / 2) : std::min(layer.w - 6, (layer.h - 4) / 2);
            const int32_t n = std::clamp<int32_t>(room, 3, 4);
            // The roundings differ so that opposite arrows cover the same pixels' extent: with n =
            // 4 the up arrow starts at cy - 2 and the down arrow at cy + 1, and both fill rows cy
            // - 2 to cy + 1.
            if (kind == buttonDrawing::arrowUp) p.triangle(cx, cy - n / 2, n, 0, -1);
            if (kind == buttonDrawing::arrowDown) p.triangle(cx, cy + (n - 1) / 2, n, 0, 1);
            if (kind == buttonDrawing::arrowLeft) p.triangle(cx - n / 2, cy, n, -1, 0);
            if (kind == buttonDrawing::arrowRight) p.triangle(cx + (n - 1) / 2, cy, n, 1, 0);
            break;
        }
        case buttonDrawing::rowsUp:
        case buttonDrawing::rowsDown:
        case buttonDrawing::columnsUp:
        case buttonDrawing::columnsDown: {
            // A small step arrow beside the mark of what it steps: two rows or two columns.
            const bool up = kind == buttonDrawing::rowsUp || kind == buttonDrawing::columnsUp;
            const bool rows = kind == buttonDrawing::rowsUp || kind == buttonDrawing::rowsDown;
            // The arrow is five columns wide, so its centre lies two columns inside its edge. For
            // rows it stands to the right of the mark, for columns to the left, with one blank
            // column between them either way.
            const int32_t ax = rows ? cx + 2 : cx - 3, mx = rows ? cx - 4 : cx + 1;
            if (up) p.triangle(ax, cy - 1, 3, 0, -1);
            else p.triangle(ax, cy + 1, 3, 0, 1);
            if (rows) p.hline(mx, mx + 2, cy - 1), p.hline(mx, mx + 2, cy + 1);
            else p.vline(mx, cy - 1, cy + 1), p.vline(mx + 2, cy - 1, cy + 1);
            break;
        }
        case buttonDrawing::block:
            // The editor's block bracket beside lines of text.
            p.vline(x0 + 1, y0 + 1, y1 - 1), p.vline(x0 + 2, y0 + 1, y1 - 1);
            p.hline(x0 + 1, x0 + 4, y0 + 1), p.hline(x0 + 1, x0 + 4, y1 - 1);
            // The text lines are three rows apart and every second one is three pixels shorter.
            // With y0 = 3 and y1 = 16 they fall on rows 6, 9 and 12.
            for (int32_t r = 0, y = y0 + 3; y <= y1 - 3; ++r, y += 3) p.hline(x0 + 6, x1 - (r % 2 ? 3 : 0), y);
            break;
        case buttonDrawing::callingFunction:
        case buttonDrawing::calledFunction: {
            // Two call frames; the one the command moves to is filled, the arrow points at it.
            const bool up = kind == buttonDrawing::callingFunction;
            // Each frame is four rows high. In the 14-pixel square from row 3 to 16 they take rows
            // 3 to 6 and 13 to 16, and the shaft takes 8 to 11, one blank row away from each.
            const int32_t top0 = y0, top1 = y0 + 3, bottom0 = y1 - 3, bottom1 = y1;
            p.frame(x0 + 1, top0, x1 - 1, top1);
            p.frame(x0 + 1, bottom0, x1 - 1, bottom1);
            if (up) p.fill(x0 + 1, top0, x1 - 1, top1);
            else p.fill(x0 + 1, bottom0, x1 - 1, bottom1);
            p.vline(cx, top1 + 2, bottom0 - 2);
            if (up) p.triangle(cx, top1 + 2, 3, 0, -1);
            else p.triangle(cx, bottom0 - 2, 3, 0, 1);
            break;
        }
        case buttonDrawing::verticalSplit:
            p.window(x0, y0 + 1, x1, y1 - 1);
            p.vline(cx - 1, y0 + 3, y1 - 1), p.vline(cx, y0 + 3, y1 - 1);
            break;
        case buttonDrawing::horizontalSplit:
            p.window(x0, y0 + 1, x1, y1 - 1);
            p.hline(x0, x1, cy + 1), p.hline(x0, x1, cy + 2);
            break;
        case buttonDrawing::maximizePane: {
            // A window whose pane grows to its corners.
            p.window(x0, y0 + 1, x1, y1 - 1);
            // The corner marks keep one blank pixel to the window's frame and title bar: the title
            // ends at y0 + 3 and the bottom edge is at y1 - 1.
            const int32_t l = x0 + 2, r = x1 - 2, t = y0 + 5, b = y1 - 3;
            p.hline(l, l + 2, t), p.vline(l, t, t + 2);
            p.hline(r - 2, r, t), p.vline(r, t, t + 2);
            p.hline(l, l + 2, b), p.vline(l, b - 2, b);
            p.hline(r - 2, r, b), p.vline(r, b - 2, b);
            break;
        }
        case buttonDrawing::togglePanes:
            // Two panes, the arrow between them going both ways.
            p.window(x0, y0 + 1, x1, y1 - 1);
            // The divider leaves out columns cx - 2 to cx + 2, the full width of the arrowheads,
            // so it does not run into them.
            p.hline(x0, cx - 3, cy + 1), p.hline(cx + 3, x1, cy + 1);
            p.vline(cx, y0 + 5, y1 - 3);
            p.triangle(cx, y0 + 5, 3, 0, -1);
            p.triangle(cx, y1 - 3, 3, 0, 1);
            break;
        case buttonDrawing::messagePane: {
            // A window with the message area at its bottom, holding two lines of text.
            p.window(x0, y0 + 1, x1, y1 - 1);
            // Measured from the bottom so that the text rows fit: with y1 = 16 the divider is on
            // row 10, the text on 12 and 14, and the window's edge on 15.
            const int32_t split = y1 - 6;
            p.hline(x0, x1, split);
            p.hline(x0 + 2, x1 - 3, split + 2);
            p.hline(x0 + 2, x1 - 6, split + 4);
            break;
        }
        case buttonDrawing::reportDraft: {
            // The Report behind the Draft: two pages marked R and D.
            const int32_t pw = s * 9 / 14, ph = s * 11 / 14;
            p.frame(x0, y0, x0 + pw - 1, y0 + ph - 1);
            drawTinyText(layer, "R", x0 + 2, y0 + 2, ink);
            const int32_t fx = x1 - pw + 1, fy = y1 - ph + 1;
            pen white(layer, 0xFFFFFFFFu);
            // The front page is filled with opaque white before its frame is drawn, or the lines
            // of the page behind would show through it.
            white.fill(fx + 1, fy + 1, x1 - 1, y1 - 1);
            p.frame(fx, fy, x1, y1);
            drawTinyText(layer, "D", x1 - 4, y1 - 6, ink);
            break;
        }
        case buttonDrawing::greek: pattern(p, alpha, cx - 4, cy - 3, false); break;
        case buttonDrawing::greekKeyboard: {
            // The alpha over a keyboard of two rows of keys.
            pattern(p, alpha, cx - 4, cy - 7, false);
            const int32_t l = cx - 6, r = cx + 6, t = cy + 1, b = cy + 6;
            p.frame(l, t, r, b);
            for (int32_t x = l + 2; x <= r - 2; x += 2) p.dot(x, t + 2);
            p.hline(l + 3, r - 3, t + 4);
            break;
        }
        case buttonDrawing::shiftLeft:
        case buttonDrawing::shiftRight:
        case buttonDrawing::shiftUp:
        case buttonDrawing::shiftDown: {
            // An arrow with a shaft three pixels thick: a nudge, not a step.
            const int32_t n = 4, shaft = 3;
            if (kind == buttonDrawing::shiftLeft || kind == buttonDrawing::shiftRight) {
                // The product is divided after the sign is applied, and division truncates towards
                // zero, so 7 / 2 and -7 / 2 give 3 and -3. Left and right arrows are therefore
                // mirror images, each from cx - 3 to cx + 3. The vertical pair below works alike.
                const int32_t dx = kind == buttonDrawing::shiftRight ? 1 : -1, tip = cx + dx * (n + shaft) / 2;
                p.triangle(tip, cy, n, dx, 0);
                // The shaft starts n pixels behind the tip, directly after the last row of the
                // head.
                for (int32_t i = 0; i < shaft; ++i) p.vline(tip - dx * (n + i), cy - 1, cy + 1);
            } else {
                const int32_t dy = kind == buttonDrawing::shiftDown ? 1 : -1, tip = cy + dy * (n + shaft) / 2;
                p.triangle(cx, tip, n, 0, dy);
                for (int32_t i = 0; i < shaft; ++i) p.hline(cx - 1, cx + 1, tip - dy * (n + i));
            }
            break;
        }
        case buttonDrawing::specialChars: pattern(p, pilcrow, cx - 3, cy - 4, false); break;
        case buttonDrawing::leftTab:
        case buttonDrawing::centredTab:
        case buttonDrawing::rightTab: {
            // The ruler's tab-stop marks, two pixels thick.
            const int32_t top = cy - 4, base = cy + 2;
            const int32_t stem = kind == buttonDrawing::leftTab ? cx - 2 : kind == buttonDrawing::rightTab ? cx + 1 : cx;
            // The second column of the stem goes towards the foot, except for the centred mark,
            // whose foot reaches three pixels beyond both sides of the stem: columns cx - 3 to cx
            // + 4 around cx and cx + 1.
            p.vline(stem, top, base + 1), p.vline(stem + (kind == buttonDrawing::rightTab ? -1 : 1), top, base + 1);
            const int32_t left = kind == buttonDrawing::leftTab ? stem : kind == buttonDrawing::rightTab ? stem - 4 : stem - 3;
            const int32_t right = kind == buttonDrawing::leftTab ? stem + 4 : kind == buttonDrawing::rightTab ? stem : stem + 4;
            p.hline(left, right, base), p.hline(left, right, base + 1);
            break;
        }
        case buttonDrawing::arraySize: {
            // An array of three by three cells.
            const int32_t n = std::min(layer.w, layer.h) >= 16 ? 3 : 2, g = 3 * n;
            const int32_t l = cx - g / 2, t = cy - g / 2;
            for (int32_t i = 0; i <= 3; ++i) p.hline(l, l + g, t + i * n), p.vline(l + i * n, t, t + g);
            break;
        }
    }
}
