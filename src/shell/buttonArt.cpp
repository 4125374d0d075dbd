// Button strips: bevelled faces in the classic greys with the theme's picture or a drawn one;
// the tables of the bars' pictures; the ruler's digits.
#include "shell/buttonArt.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/svgPicture.h"
#include "platform/gdi/zBitmapStrip.h"
#include "platform/gdi/zResourceBitmaps.h"
#include "platform/zBitmap.h"
#include "shell/commandIds.h"

namespace {
constexpr uint32_t black = 0x000000, shadow = 0x808080, face = 0xC0C0C0, light = 0xFFFFFF;

std::string& themeFolder() {
    static std::string folder = "/usr/share/icons/breeze/actions/16/";
    return folder;
}

// The picture of a button as large as the button: the theme's, centred in the largest square
// of at most 16 pixels the bevel leaves, or the drawing.
pictureLayer pictureOf(const buttonArt& a) {
    pictureLayer layer(a.width, a.height);
    if (a.icon) {
        const int32_t s = std::min({16, a.width - 4, a.height - 4});
        std::vector<uint32_t> icon;
        if (s >= 8 && renderSvgFile(themeFolder() + a.icon + ".svg", s, s, icon)) {
            const int32_t left = (a.width - s) / 2, top = (a.height - s) / 2;
            for (int32_t y = 0; y < s; ++y)
                for (int32_t x = 0; x < s; ++x) layer.set(left + x, top + y, icon[size_t(y) * size_t(s) + size_t(x)]);
            if (a.again) drawAgainMark(layer, left, top, s);
            if (!layer.isEmpty()) return layer;
        }
        layer = pictureLayer(a.width, a.height);
    }
    drawButtonPicture(layer, a.drawing, a.label);
    return layer;
}

// Drawing on one image of a strip, clipped to it.
class imageArea {
public:
    imageArea(zBitmap& b, int32_t left, int32_t w, int32_t h) : b_(b), left_(left), w_(w), h_(h) {}
    void set(int32_t x, int32_t y, uint32_t c) {
        if (x >= 0 && x < w_ && y >= 0 && y < h_) b_.setPixel(left_ + x, y, c);
    }
    uint32_t get(int32_t x, int32_t y) const { return b_.pixel(left_ + x, y); }
    void hline(int32_t x0, int32_t x1, int32_t y, uint32_t c) {
        for (int32_t x = x0; x <= x1; ++x) set(x, y, c);
    }
    void vline(int32_t x, int32_t y0, int32_t y1, uint32_t c) {
        for (int32_t y = y0; y <= y1; ++y) set(x, y, c);
    }
    int32_t w() const { return w_; }
    int32_t h() const { return h_; }

private:
    zBitmap& b_;
    int32_t left_, w_, h_;
};

uint32_t blend(uint32_t over, uint32_t under) {
    const uint32_t a = over >> 24;
    auto mix = [&](int shift) {
        const uint32_t o = (over >> shift) & 0xFF, u = (under >> shift) & 0xFF;
        return ((o * a + u * (255 - a) + 127) / 255) << shift;
    };
    return mix(16) | mix(8) | mix(0);
}

enum class inkStyle { asIs, grey, embossed };

// The picture on the face, shifted by (dx, dy) and kept inside the bevel: as it is, flat in the
// shadow grey (indeterminate), or embossed in highlight and shadow from its opaque pixels
// (disabled).
void putPicture(imageArea& p, const pictureLayer& layer, int32_t dx, int32_t dy, inkStyle style) {
    auto inside = [&](int32_t x, int32_t y) { return x >= 2 && y >= 2 && x < p.w() - 2 && y < p.h() - 2; };
    if (style == inkStyle::grey) {
        for (int32_t y = 0; y < layer.h; ++y)
            for (int32_t x = 0; x < layer.w; ++x)
                if ((layer.at(x, y) >> 24) >= 0x80 && inside(x + dx, y + dy)) p.set(x + dx, y + dy, shadow);
        return;
    }
    if (style == inkStyle::asIs) {
        for (int32_t y = 0; y < layer.h; ++y)
            for (int32_t x = 0; x < layer.w; ++x)
                if (const uint32_t c = layer.at(x, y); (c >> 24) != 0 && inside(x + dx, y + dy))
                    p.set(x + dx, y + dy, blend(c, p.get(x + dx, y + dy)));
        return;
    }
    for (const auto& [offset, colour] : {std::pair{1, light}, std::pair{0, shadow}})
        for (int32_t y = 0; y < layer.h; ++y)
            for (int32_t x = 0; x < layer.w; ++x)
                if ((layer.at(x, y) >> 24) >= 0x80 && inside(x + dx + offset, y + dy + offset))
                    p.set(x + dx + offset, y + dy + offset, colour);
}

// One of the six images: 0 up, 1 down, 2 focused, 3 disabled, 4 down and disabled, 5 hot. The
// indeterminate alternates show a hatched face and a grey picture; their disabled images emboss
// it, and the one down and disabled leaves the face plain, so that no image of a bar repeats.
void drawImage(zBitmap& b, const buttonArt& a, const pictureLayer& picture, int32_t image) {
    imageArea p(b, image * a.width, a.width, a.height);
    const int32_t w = a.width, h = a.height;
    const bool down = image == 1 || image == 4, disabled = image == 3 || image == 4;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const bool hatch = (a.alternate ? image != 4 : image == 4) && x > 1 && y > 1 && x < w - 2 && y < h - 2 && (x + y) % 2 == 0;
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
    if (image == 5) {  // hot: raised a step further
        p.hline(1, w - 3, 1, light);
        p.vline(1, 1, h - 3, light);
    }
    const int32_t off = down ? 1 : 0;
    putPicture(p, picture, off, off, disabled ? inkStyle::embossed : a.alternate ? inkStyle::grey : inkStyle::asIs);
    if (image == 2)  // the focus: a dotted frame inside the bevel
        for (int32_t x = 3; x < w - 3; x += 2) {
            p.set(x, 2, black);
            p.set(x, h - 3, black);
        }
}

// The six images of a button, one a cell.
class buttonCells : public zStripCells {
public:
    explicit buttonCells(const buttonArt& a) : a_(a), picture_(pictureOf(a)) {}
    void drawCell(zBitmap& strip, int32_t, int32_t cell) override { drawImage(strip, a_, picture_, cell); }

private:
    const buttonArt& a_;
    pictureLayer picture_;
};

// The ruler's digits 0 to 9 in black on the face, each in a cell five pixels wide and six high
// with a blank top row and left column.
class digitCells : public zStripCells {
public:
    void drawCell(zBitmap& strip, int32_t left, int32_t cell) override {
        pictureLayer digit(5, 6);
        const char text[2] = {char('0' + cell), 0};
        drawTinyText(digit, text, 1, 1, 0xFF000000u);
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 5; ++x) strip.setPixel(left + x, y, digit.at(x, y) ? black : face);
    }
};

using d = buttonDrawing;
constexpr int32_t pb = 21, db = 18;
const buttonArt programBar[] = {
    {cmdNew, 25, pb, d::label, "NEW", "document-new"},
    {cmdOpen, 24, pb, d::label, "OPN", "document-open"},
    {cmdSave, 24, pb, d::label, "SAV", "document-save"},
    {cmdPrint, 24, pb, d::label, "PRN", "document-print"},
    {cmdUndo, 25, pb, d::label, "UND", "edit-undo"},
    {cmdRedo, 24, pb, d::label, "RED", "edit-redo"},
    {cmdCut, 24, pb, d::label, "CUT", "edit-cut"},
    {cmdCopy, 24, pb, d::label, "CPY", "edit-copy"},
    {cmdPaste, 24, pb, d::label, "PST", "edit-paste"},
    {cmdBlock, 24, pb, d::block, "", nullptr},
    {cmdFind, 25, pb, d::label, "FND", "edit-find"},
    {cmdFindAgain, 24, pb, d::label, "FN+", "edit-find", true},
    {cmdReplace, 24, pb, d::label, "REP", "edit-find-replace"},
    {cmdReplaceAgain, 24, pb, d::label, "RP+", "edit-find-replace", true},
    {cmdRun, 25, pb, d::label, "RUN", "media-playback-start"},
    {cmdStepOver, 24, pb, d::label, "SO", "debug-step-over"},
    {cmdStepInto, 24, pb, d::label, "SI", "debug-step-into"},
    {cmdPause, 24, pb, d::label, "||", "media-playback-pause"},
    {cmdStop, 24, pb, d::label, "STP", "media-playback-stop"},
    {cmdCallingFunction, 24, pb, d::callingFunction, "", nullptr},
    {cmdCalledFunction, 24, pb, d::calledFunction, "", nullptr},
    {cmdSplitVertical, 25, pb, d::verticalSplit, "", nullptr},
    {cmdSplitHorizontal, 24, pb, d::horizontalSplit, "", nullptr},
    {cmdMaximizePane, 24, pb, d::maximizePane, "", nullptr},
    {cmdTogglePanes, 24, pb, d::togglePanes, "", nullptr},
    {cmdMessagePane, 25, pb, d::messagePane, "", nullptr},
    {cmdReportDraft, 25, pb, d::reportDraft, "", nullptr},
    {cmdHelpContents, 25, pb, d::label, "HLP", "help-contents"},
};

const buttonArt documentBar[] = {
    {cmdBold, 22, db, d::label, "B", "format-text-bold"},
    {9831, 22, db, d::label, "B", "format-text-bold", false, true},
    {cmdItalic, 21, db, d::label, "I", "format-text-italic"},
    {9832, 21, db, d::label, "I", "format-text-italic", false, true},
    {cmdUnderline, 21, db, d::label, "U", "format-text-underline"},
    {9833, 21, db, d::label, "U", "format-text-underline", false, true},
    {cmdGreek, 21, db, d::greek, "", nullptr},
    {9834, 21, db, d::greek, "", nullptr, false, true},
    {cmdSuperscript, 21, db, d::superscript, "", "format-text-superscript"},
    {9836, 21, db, d::superscript, "", "format-text-superscript", false, true},
    {cmdSubscript, 22, db, d::subscript, "", "format-text-subscript"},
    {9835, 22, db, d::subscript, "", "format-text-subscript", false, true},
    {cmdAlignLeft, 17, db, d::alignLeft, "", nullptr},
    {9837, 17, db, d::alignLeft, "", nullptr, false, true},
    {cmdAlignCenter, 16, db, d::alignCentre, "", nullptr},
    {9838, 16, db, d::alignCentre, "", nullptr, false, true},
    {cmdAlignRight, 16, db, d::alignRight, "", nullptr},
    {9839, 16, db, d::alignRight, "", nullptr, false, true},
    {cmdJustify, 16, db, d::justify, "", nullptr},
    {9840, 16, db, d::justify, "", nullptr, false, true},
    {cmdLeftTab, 14, db, d::leftTab, "", nullptr},
    {cmdCenteredTab, 13, db, d::centredTab, "", nullptr},
    {cmdRightTab, 13, db, d::rightTab, "", nullptr},
    {cmdViewSpecialCharacters, 22, db, d::specialChars, "", nullptr},
    {cmdViewWholePage, 22, db, d::label, "PG", "view-pages-single"},
    {cmdInsertEquation, 22, db, d::label, "EQ", "insert-math-expression"},
    {cmdCharacterMap, 22, db, d::label, "MAP", "character-set"},
    {cmdDocumentSpelling, 22, db, d::label, "ABC", "tools-check-spelling"},
    {cmdWordSpelling, 21, db, d::label, "AB", "format-text-underline-squiggle"},
    // the size spinner's halves
    {cmdSizeUp, 11, 11, d::arrowUp, "", nullptr},
    {cmdSizeDown, 11, 9, d::arrowDown, "", nullptr},
};

const buttonArt otherSteps[] = {
    // the inspector's index step buttons
    {8005, 13, 10, d::arrowUp, "", nullptr},
    {8006, 13, 10, d::arrowDown, "", nullptr},
    // the Image dialog's zoom steps
    {150, 15, 9, d::arrowUp, "", nullptr},
    {151, 15, 9, d::arrowDown, "", nullptr},
};
}  // namespace

const std::string& buttonThemeFolder() { return themeFolder(); }

void setButtonThemeFolder(const std::string& folder) {
    themeFolder() = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

bool registerButtonArt(const buttonArt& a) {
    if (zResourceBitmaps::has(a.id)) return true;  // drawn once a run: the theme's files are read only then
    buttonCells cells(a);
    return registerBitmapStrip(a.id, a.width, a.height, 6, cells);
}

const buttonArt* programBarArt(int32_t& count) {
    count = int32_t(std::size(programBar));
    return programBar;
}

const buttonArt* documentBarArt(int32_t& count) {
    count = int32_t(std::size(documentBar));
    return documentBar;
}

void registerButtonBitmaps() {
    for (const buttonArt& a : programBar) registerButtonArt(a);
    for (const buttonArt& a : documentBar) registerButtonArt(a);
    for (const buttonArt& a : otherSteps) registerButtonArt(a);
    digitCells digits;
    registerBitmapStrip(digitBitmapId, 5, 6, 10, digits);
}
