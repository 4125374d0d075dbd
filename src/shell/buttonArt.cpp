// Button artwork: bevelled faces in the classic greys with a small pixel label or picture, and
// the ruler's digits.
#include "shell/buttonArt.h"

#include <cstring>

#include "platform/gdi/zBitmapStrip.h"
#include "platform/zBitmap.h"

namespace {
constexpr uint32_t black = 0x000000, shadow = 0x808080, face = 0xC0C0C0, light = 0xFFFFFF, blue = 0x000080;

// A 3 x 5 pixel font: five rows of three bits, the top row first, the leftmost bit highest.
struct glyph {
    char c;
    uint8_t rows[5];
};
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

// What a button shows: a label, or one of the drawn pictures.
enum class picture { label, alignLeft, alignCentre, alignRight, justify, arrowUp, arrowDown, superscript, subscript };

struct art {
    int32_t id;
    int32_t width;
    int32_t height;
    picture kind;
    const char* label;
    bool alternate;  // an indeterminate image: hatched face, grey picture
};

class painter {
public:
    painter(zBitmap& b, int32_t left, int32_t w, int32_t h) : b_(b), left_(left), w_(w), h_(h) {}
    void set(int32_t x, int32_t y, uint32_t c) {
        if (x >= 0 && x < w_ && y >= 0 && y < h_) b_.setPixel(left_ + x, y, c);
    }
    void hline(int32_t x0, int32_t x1, int32_t y, uint32_t c) {
        for (int32_t x = x0; x <= x1; ++x) set(x, y, c);
    }
    void vline(int32_t x, int32_t y0, int32_t y1, uint32_t c) {
        for (int32_t y = y0; y <= y1; ++y) set(x, y, c);
    }
    void text(const char* s, int32_t x, int32_t y, uint32_t c) {
        for (; *s; ++s, x += 4)
            if (const glyph* g = findGlyph(*s))
                for (int32_t r = 0; r < 5; ++r)
                    for (int32_t k = 0; k < 3; ++k)
                        if (g->rows[r] & (4 >> k)) set(x + k, y + r, c);
    }
    int32_t w() const { return w_; }
    int32_t h() const { return h_; }

private:
    zBitmap& b_;
    int32_t left_, w_, h_;
};

void drawPicture(painter& p, const art& a, int32_t dx, int32_t dy, uint32_t c) {
    const int32_t cx = p.w() / 2 + dx, cy = p.h() / 2 + dy;
    switch (a.kind) {
        case picture::label: {
            const auto n = int32_t(std::strlen(a.label));
            p.text(a.label, cx - (4 * n - 1) / 2, cy - 2, c);
            break;
        }
        case picture::alignLeft:
        case picture::alignCentre:
        case picture::alignRight:
        case picture::justify:
            for (int32_t r = 0; r < 4; ++r) {
                const int32_t full = 8, len = a.kind == picture::justify || r % 2 == 0 ? full : 5;
                int32_t x0 = cx - full / 2;
                if (a.kind == picture::alignCentre) x0 += (full - len) / 2;
                if (a.kind == picture::alignRight) x0 += full - len;
                p.hline(x0, x0 + len - 1, cy - 3 + 2 * r, c);
            }
            break;
        case picture::arrowUp:
            for (int32_t r = 0; r < 3; ++r) p.hline(cx - r, cx + r, cy - 1 + r, c);
            break;
        case picture::arrowDown:
            for (int32_t r = 0; r < 3; ++r) p.hline(cx - r, cx + r, cy + 1 - r, c);
            break;
        case picture::superscript:
            p.text("X", cx - 4, cy - 1, c);
            p.text("2", cx, cy - 4, c);
            break;
        case picture::subscript:
            p.text("X", cx - 4, cy - 3, c);
            p.text("2", cx, cy, c);
            break;
    }
}

// One of the six images: 0 up, 1 down, 2 focused, 3 disabled, 4 down and disabled, 5 hot.
void drawImage(zBitmap& b, const art& a, int32_t image) {
    painter p(b, image * a.width, a.width, a.height);
    const int32_t w = a.width, h = a.height;
    const bool down = image == 1 || image == 4, disabled = image == 3 || image == 4;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const bool hatch = (a.alternate || image == 4) && x > 1 && y > 1 && x < w - 2 && y < h - 2 && (x + y) % 2 == 0;
            p.set(x, y, hatch ? light : face);
        }
    if (down) {
        p.hline(0, w - 1, 0, black);
        p.vline(0, 0, h - 1, black);
        p.hline(1, w - 2, 1, shadow);
        p.vline(1, 1, h - 2, shadow);
        p.hline(0, w - 1, h - 1, light);
        p.vline(w - 1, 0, h - 1, light);
    } else {
        p.hline(0, w - 2, 0, light);
        p.vline(0, 0, h - 2, light);
        p.hline(0, w - 1, h - 1, black);
        p.vline(w - 1, 0, h - 1, black);
        p.hline(1, w - 2, h - 2, shadow);
        p.vline(w - 2, 1, h - 2, shadow);
    }
    const int32_t off = down ? 1 : 0;
    if (disabled || a.alternate) {
        drawPicture(p, a, off + 1, off + 1, light);
        drawPicture(p, a, off, off, shadow);
    } else {
        drawPicture(p, a, off, off, image == 5 ? blue : black);
    }
    if (image == 2)  // the focus: a dotted frame inside the bevel
        for (int32_t x = 3; x < w - 3; x += 2) {
            p.set(x, 2, black);
            p.set(x, h - 3, black);
        }
}

constexpr int32_t pb = 21, db = 18;
const art artTable[] = {
    // program bar
    {8101, 25, pb, picture::label, "NEW", false}, {8102, 24, pb, picture::label, "OPN", false},
    {8131, 24, pb, picture::label, "SAV", false}, {8136, 24, pb, picture::label, "PRN", false},
    {8201, 25, pb, picture::label, "UND", false}, {8202, 24, pb, picture::label, "RED", false},
    {8203, 24, pb, picture::label, "CUT", false}, {8204, 24, pb, picture::label, "CPY", false},
    {8205, 24, pb, picture::label, "PST", false}, {8212, 24, pb, picture::label, "BLK", false},
    {8301, 25, pb, picture::label, "FND", false}, {8302, 24, pb, picture::label, "FN+", false},
    {8303, 24, pb, picture::label, "REP", false}, {8304, 24, pb, picture::label, "RP+", false},
    {8403, 25, pb, picture::label, "RUN", false}, {8404, 24, pb, picture::label, "SO", false},
    {8405, 24, pb, picture::label, "SI", false},  {8406, 24, pb, picture::label, "||", false},
    {8407, 24, pb, picture::label, "STP", false}, {8408, 24, pb, picture::label, "<F", false},
    {8409, 24, pb, picture::label, "F>", false},  {9506, 25, pb, picture::label, "|", false},
    {9505, 24, pb, picture::label, "-", false},   {9507, 24, pb, picture::label, "MAX", false},
    {9508, 24, pb, picture::label, "<>", false},  {9512, 25, pb, picture::label, "MSG", false},
    {9516, 25, pb, picture::label, "R/D", false}, {9601, 25, pb, picture::label, "?", false},
    // document bar and the indeterminate alternates
    {9801, 22, db, picture::label, "B", false}, {9831, 22, db, picture::label, "B", true},
    {9802, 21, db, picture::label, "I", false}, {9832, 21, db, picture::label, "I", true},
    {9803, 21, db, picture::label, "U", false}, {9833, 21, db, picture::label, "U", true},
    {9804, 21, db, picture::label, "G", false}, {9834, 21, db, picture::label, "G", true},
    {9805, 21, db, picture::superscript, "", false}, {9836, 21, db, picture::superscript, "", true},
    {9806, 22, db, picture::subscript, "", false},   {9835, 22, db, picture::subscript, "", true},
    {9807, 17, db, picture::alignLeft, "", false},   {9837, 17, db, picture::alignLeft, "", true},
    {9808, 16, db, picture::alignCentre, "", false}, {9838, 16, db, picture::alignCentre, "", true},
    {9809, 16, db, picture::alignRight, "", false},  {9839, 16, db, picture::alignRight, "", true},
    {9810, 16, db, picture::justify, "", false},     {9840, 16, db, picture::justify, "", true},
    {9811, 14, db, picture::label, "L", false}, {9812, 13, db, picture::label, "C", false},
    {9813, 13, db, picture::label, "R", false}, {8511, 22, db, picture::label, "SP", false},
    {8510, 22, db, picture::label, "PG", false}, {8620, 22, db, picture::label, "EQ", false},
    {8810, 22, db, picture::label, "MAP", false}, {8801, 22, db, picture::label, "ABC", false},
    {8802, 21, db, picture::label, "AB", false},
    // size spinner
    {9823, 11, 11, picture::arrowUp, "", false}, {9824, 11, 9, picture::arrowDown, "", false},
    // the inspector's index step buttons
    {8005, 13, 10, picture::arrowUp, "", false}, {8006, 13, 10, picture::arrowDown, "", false},
};

// The six images of a button, one a cell.
class buttonCells : public zStripCells {
public:
    explicit buttonCells(const art& a) : a_(a) {}
    void drawCell(zBitmap& strip, int32_t, int32_t cell) override { drawImage(strip, a_, cell); }

private:
    const art& a_;
};

// The ruler's digits 0 to 9 in black on the face, each in a cell five pixels wide and six high
// with a blank top row and left column.
class digitCells : public zStripCells {
public:
    void drawCell(zBitmap& strip, int32_t left, int32_t cell) override {
        painter p(strip, left, 5, 6);
        for (int32_t y = 0; y < 6; ++y) p.hline(0, 4, y, face);
        const char digit[2] = {char('0' + cell), 0};
        p.text(digit, 1, 1, black);
    }
};
}  // namespace

void registerButtonBitmaps() {
    for (const art& a : artTable) {
        buttonCells cells(a);
        registerBitmapStrip(a.id, a.width, a.height, 6, cells);
    }
    digitCells digits;
    registerBitmapStrip(digitBitmapId, 5, 6, 10, digits);
}
