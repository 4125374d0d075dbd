// A new equation and its defaults, the light writer, and the document entry points measuring
// and drawing on the screen, a 300-dpi printer and a metafile at their resolutions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "eqWriterFixture.h"
#include "platform/print/zPrinterDisplay.h"
#include "platform/test/fakePrinter.h"
#include "platform/wmf/zMetafileDisplay.h"

namespace {
// Declared faces: every glyph a filled box, so sizes follow the pixel size exactly.
std::vector<zSyntheticFace> declaredFaces() {
    // The faces are declared rather than installed, so measured sizes do not depend on the fonts
    // of the machine that runs the tests.
    zSyntheticFace text = zSyntheticFace::fixed("Times New Roman", 500, 800, 200);
    zSyntheticFace greek = zSyntheticFace::fixed("Arial", 500, 800, 200);
    zSyntheticFace symbol = zSyntheticFace::fixed("Symbol", 500, 800, 200);
    // Character set 2 marks a symbol font, the same value that is passed with "Symbol" when a font
    // table is filled below.
    symbol.info.charSet = 2;
    return {text, greek, symbol};
}

// Runs each test with the declared faces and a document whose scale is 96 dpi, in pixels per
// millimetre. The bench is already built when SetUp runs, so the scale and displays are set before
// any writer is made.
class EqEntryPoints : public ::testing::Test {
protected:
    void SetUp() override {
        zFontCatalogue::useSynthetic(declaredFaces());
        b.doc.hScale = b.doc.vScale = 96 / 25.4;
        b.doc.screenDisplay = b.doc.currentDisplay = &b.screen;
    }
    // The catalogue is shared by the whole process, so the installed faces have to be put back for
    // the tests that follow.
    void TearDown() override { zFontCatalogue::useInstalled(); }
    eqBench b;
};

// Services whose editor defaults name fonts and values.
class defaultsServices : public eqTestServices {
public:
    cEqNewDefaults d;
    // Returning true tells the writer that out holds defaults to apply; a test changes d between
    // writers to try other values.
    bool newDefaults(cEqNewDefaults& out) override {
        out = d;
        return true;
    }
    // A face's number is its index in faceNames, and -1 means that it is not installed. Adding a
    // name to the list is therefore enough to install it.
    int faceNumber(const char* name) override {
        for (size_t i = 0; i < faceNames.size(); ++i)
            if (faceNames[i] == name) return int(i);
        return -1;
    }
};
}  // namespace

TEST_F(EqEntryPoints, AnEmptyTapeGivesTheFivePositionsAndTheSixtyNineByteTape) {
    cEqWriter w(nullptr, 0, b.services, b.doc);
    ASSERT_TRUE(w.isValid());
    // The second position holds 1 in the characters and 33 in the kinds: the template's variation
    // in one row, its number plus 32 in the other.
    EXPECT_EQ(w.chars, (std::vector<uint8_t>{30, 1, 30, 31, 31}));
    EXPECT_EQ(w.kinds, (std::vector<uint8_t>{30, 33, 30, 31, 31}));
    EXPECT_EQ(w.caret, 3);
    EXPECT_EQ(eqTapeOf(w).size(), 69u);
    EXPECT_EQ(w.standardFont, 0);
    EXPECT_EQ(w.greekFont, 2);
    EXPECT_EQ(w.baseSize, 12);
    EXPECT_EQ(w.lineSpacing, 20);
    EXPECT_EQ(w.uprightLength, 5);
    EXPECT_EQ(w.optionFlags, 3);
    EXPECT_EQ(w.zoom, 2);
}

TEST_F(EqEntryPoints, TheEditorsDefaultsGiveANewEquationItsFontsAndOptions) {
    defaultsServices s;
    s.screen = &b.screen;
    // The first case shows the values that mean no preference: an empty name and -1 keep the
    // built-in settings. An unknown face does the same. Spacing and upright length accept 0, but a
    // size of 0 falls back to 12, a spacing of -5 to 20, and a size of 500 is cut to the limit.
    struct {
        const char* standard;
        const char* greek;
        int32_t spacing, upright, size, flags;
        int16_t wantStandard, wantGreek, wantSpacing;
        int8_t wantUpright;
        int16_t wantSize;
        uint8_t wantFlags;
    } cases[] = {
        {"", "", -1, -1, -1, -1, 0, 2, 20, 5, 12, 3},
        {"Arial", "Times New Roman", 30, 4, 14, 1, 1, 0, 30, 4, 14, 1},
        {"Unknown Face", "Unknown Face", 0, 0, 0, 2, 0, 2, 0, 0, 12, 2},
        {"Courier Elsewhere", "", -5, 9, 500, 0, 0, 2, 20, 9, eqLimit::maxBaseSize, 0},
    };
    for (auto& c : cases) {
        s.d = {c.standard, c.greek, c.spacing, c.upright, c.size, c.flags};
        cEqWriter w(nullptr, 0, s, b.doc);
        EXPECT_EQ(w.standardFont, c.wantStandard) << c.standard;
        EXPECT_EQ(w.greekFont, c.wantGreek) << c.greek;
        EXPECT_EQ(w.lineSpacing, c.wantSpacing);
        EXPECT_EQ(w.uprightLength, c.wantUpright);
        EXPECT_EQ(w.baseSize, c.wantSize);
        EXPECT_EQ(w.docBaseSize, c.wantSize);
        EXPECT_EQ(w.optionFlags, c.wantFlags);
        // Bit 0 of the flags is automatic spacing and bit 1 is inheriting the base size, so flags
        // of 2 give 0 and 1.
        EXPECT_EQ(w.autoSpacing, c.wantFlags & 1);
        EXPECT_EQ(w.inheritBaseSize, (c.wantFlags >> 1) & 1);
    }
    EXPECT_EQ(b.doc.fonts.count(), 3);  // known faces are found, not added

    // A face installed but not yet in the document's table is added to it.
    s.faceNames.push_back("Courier New");
    // The new name has index 3 in faceNames, and the document's table already has three fonts, so
    // the face's number and its place in the table are both 3.
    s.d = {"Courier New", "", -1, -1, -1, -1};
    cEqWriter w(nullptr, 0, s, b.doc);
    EXPECT_EQ(w.standardFont, 3);
    EXPECT_EQ(b.doc.fonts.at(3).fontNumber, 3);

    // A stored equation keeps its own options over the defaults.
    cEqModel m;
    eqParse("{[1,1]{x}}", m);
    // Both values differ from the built-in 20 and 12, so finding them again shows that they came
    // from the tape. The services still name Courier New as the standard font, yet the stored 0
    // wins.
    m.lineSpacing = 44, m.baseSize = 10;
    const std::vector<uint8_t> tape = eqTapeOf(m);
    cEqWriter stored(tape.data(), uint32_t(tape.size()), s, b.doc);
    EXPECT_EQ(stored.lineSpacing, 44);
    EXPECT_EQ(stored.baseSize, 10);
    EXPECT_EQ(stored.standardFont, 0);
}

TEST_F(EqEntryPoints, TheLightWriterReadsTextRunsAndOptionsAndRemapsFonts) {
    cEqModel m;
    eqParse("{[1,1]{ab}}", m);
    m.fontRun.setRange(3, 1, 1);
    m.standardFont = 1, m.greekFont = 0;
    const std::vector<uint8_t> tape = eqTapeOf(m);
    // This constructor takes no services and builds no group tree, which is why measuring and
    // drawing return false below although the text and runs are read.
    cEqWriter w(tape.data(), uint32_t(tape.size()), b.doc);
    EXPECT_FALSE(w.isValid());  // no tree: never measured or drawn
    EXPECT_EQ(w.chars, m.chars);
    EXPECT_EQ(w.standardFont, 1);
    EXPECT_EQ(w.greekFont, 0);
    // The two tables hold the same names, but Arial and Symbol have changed places at 1 and 2.
    cFontTable swapped;
    swapped.findOrAdd(cString("Times New Roman"), 0);
    swapped.findOrAdd(cString("Symbol"), 2);
    swapped.findOrAdd(cString("Arial"), 1);
    w.remapFonts(swapped, b.doc.fonts);
    // The 1 in the run becomes 2 because the match is by name. The standard font is also 1 and
    // stays so: the remap changes the run and leaves the two equation-wide font numbers alone.
    EXPECT_EQ(w.fontRun.valueAt(3), 2);
    EXPECT_EQ(w.standardFont, 1);
    EXPECT_EQ(w.greekFont, 0);
    int width = 0, height = 0, baseline = 0;
    EXPECT_FALSE(w.measureBox(width, height, baseline));
    EXPECT_FALSE(w.drawAt(b.screen, 0, 0));

    cEqWriter none(nullptr, 0, b.doc);
    EXPECT_EQ(none.standardFont, 0);
    EXPECT_EQ(none.greekFont, 2);
}

TEST_F(EqEntryPoints, SizesFollowTheResolutionOnTheScreenAPrinterAndAMetafile) {
    const std::string eq = "{[1,1]{x={[4,1]{ab}{c}}}}";
    // Reads the box that the latest measuring or drawing left in the root group, so it has to be
    // called before the next one overwrites it.
    auto rootSize = [](cEqWriter& w) { return zSize{w.groups.root->right - w.groups.root->left, w.groups.root->bottom - w.groups.root->top}; };

    // The screen at the document's 96 dpi.
    cEqWriter& w = b.make(eq);
    int sw = 0, sh = 0, sb = 0;
    ASSERT_TRUE(w.measureBox(sw, sh, sb));
    ASSERT_GT(sw, 0);
    ASSERT_GT(sh, 0);
    EXPECT_GT(sb, 0);
    EXPECT_LT(sb, sh);
    ASSERT_TRUE(w.drawAt(b.screen, 5, 5));
    const zSize screenDrawn = rootSize(w);
    EXPECT_EQ(screenDrawn.width, sw);
    EXPECT_EQ(screenDrawn.height, sh);
    // The box starts 0.05 mm to the right of the requested point, rounded down to whole pixels. At
    // 96 dpi that is 0.19 pixels, so 0, and the left edge stays at 5; at 300 dpi it is 0.59, also
    // 0.
    EXPECT_EQ(w.groups.root->left, 5 + int(std::floor(0.05 * 96 / 25.4)));

    // A printer of 300 dpi draws at its own resolution whatever the document's scale.
    auto target = std::make_unique<FakePrinter>();
    // The printer display takes ownership of the target in the next line, so the reference is
    // taken first and stays good while the display lives.
    FakePrinter& fake = *target;
    zPrinterDisplay printer(std::move(target));
    ASSERT_TRUE(printer.startDoc("Equation"));
    ASSERT_TRUE(printer.startPage());
    ASSERT_TRUE(w.drawAt(printer, 100, 100));
    const zSize printed = rootSize(w);
    EXPECT_EQ(w.groups.root->left, 100 + int(std::floor(0.05 * 300 / 25.4)));
    ASSERT_TRUE(printer.endPage());
    ASSERT_TRUE(printer.endDoc());
    ASSERT_EQ(fake.pages().size(), 1u);
    const double ratio = 300.0 / 96;
    // The ratio is 300 / 96 = 3.125. Sizes are whole pixels at each resolution and need not scale
    // exactly, hence the tolerance of a tenth.
    EXPECT_NEAR(printed.width, sw * ratio, sw * ratio * 0.1);
    EXPECT_NEAR(printed.height, sh * ratio, sh * ratio * 0.1);

    // measureBox at the printer's scale as the document's device scale gives the same sizes.
    b.doc.hScale = b.doc.vScale = 300 / 25.4;
    int pw = 0, ph = 0, pb = 0;
    ASSERT_TRUE(w.measureBox(pw, ph, pb));
    EXPECT_EQ(pw, printed.width);
    EXPECT_EQ(ph, printed.height);

    // A metafile takes the document's scale, here twice the screen's.
    b.doc.hScale = b.doc.vScale = 192 / 25.4;
    zMetafileDisplay meta(&b.screen, {0, 0, 5000, 3000});
    b.doc.currentDisplay = &meta;
    int mw = 0, mh = 0, mb = 0;
    ASSERT_TRUE(w.measureBox(mw, mh, mb));
    // The tolerance of 0.2 times the screen size is again a tenth of the expected size, which here
    // is doubled.
    EXPECT_NEAR(mw, sw * 2, sw * 0.2);
    EXPECT_NEAR(mh, sh * 2, sh * 0.2);
    ASSERT_TRUE(w.drawAt(meta, 0, 0));
    EXPECT_EQ(rootSize(w).width, mw);
    EXPECT_EQ(rootSize(w).height, mh);
    zMetafile out;
    EXPECT_TRUE(meta.close(out));
}

TEST_F(EqEntryPoints, MeasuringForTheDocumentGivesTheScreenAndTheDeviceSizes) {
    cEqWriter& w = b.make("{[1,1]{y={[4,1]{1}{2}}}}");
    auto target = std::make_unique<FakePrinter>();
    zPrinterDisplay printer(std::move(target));
    b.doc.printerDisplay = &printer;
    int dw, dh, db, sw, sh, sb, size, inherit;
    // Fills the device sizes from the printer and the screen sizes from the screen in one call. No
    // print document or page has been started, as measuring does not need one.
    ASSERT_TRUE(w.measureForDocument(dw, dh, db, sw, sh, sb, size, inherit));
    EXPECT_EQ(size, 12);
    EXPECT_EQ(inherit, 1);
    const double ratio = 300.0 / 96;
    EXPECT_NEAR(dw, sw * ratio, sw * ratio * 0.1);
    EXPECT_NEAR(dh, sh * ratio, sh * ratio * 0.1);
    EXPECT_GT(db, sb);
}

TEST_F(EqEntryPoints, DrawingCentredPutsTheBoxInTheMiddleOfTheDisplay) {
    cEqWriter& w = b.make("{[1,1]{abc}}");
    // A white background lets the pixel checks below take any other colour for ink.
    b.screen.clearTo(zRgb(255, 255, 255));
    ASSERT_TRUE(w.drawCentred(0, 0));
    cEqGroup* r = w.groups.root;
    // The allowance of one pixel covers the halves lost when odd sums and odd display sizes are
    // divided as integers.
    EXPECT_NEAR((r->left + r->right) / 2, b.screen.width() / 2, 1);
    EXPECT_NEAR((r->top + r->bottom) / 2, b.screen.height() / 2, 1);
    // Ink lies inside the box and nowhere near the corner.
    EXPECT_EQ(b.screen.at(2, 2), zRgb(255, 255, 255));
    bool ink = false;
    // Both loop conditions test ink, so the search ends at the first coloured pixel inside the
    // box.
    for (int y = r->top; y < r->bottom && !ink; ++y)
        for (int x = r->left; x < r->right && !ink; ++x) ink = b.screen.at(x, y) != zRgb(255, 255, 255);
    EXPECT_TRUE(ink);
    b.screen.writePng(std::string(CAVORIN_PICTURES_DIR) + "/equation/drawCentred.png");
}
