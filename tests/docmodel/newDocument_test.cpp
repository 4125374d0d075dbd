// A new document's tables: the four standard fonts, the fixed colours from the options, the
// built-in styles, and a "Default.sty" that replaces them (the per-user one first).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "docmodel/cDocStore.h"
#include "util/installedFontList.h"

namespace {
namespace fs = std::filesystem;

// Checks what a document holds once its defaults are installed. Fonts and colours go in first,
// because styles refer to both by index; the styles then come from a "Default.sty" in one of the
// given folders or, with no folders, are the built-in ones. The doubles take the place of the
// user's settings and the machine's fonts, so the expected numbers are fixed. The second test
// writes real style files to a temporary folder and shows which of the two is read and how its
// colours join the table.
class optionsDouble : public cDocOptions {
public:
    uint32_t fg = 0x000000, bg = 0xC0C0C0;
    uint32_t foregroundColor() const override { return fg; }
    uint32_t backgroundColor() const override { return bg; }
};

struct installedDouble : cInstalledFontList {
    // Positions in this list are the font numbers expected below: Times New Roman is first in the
    // document's table but has number 3, its place here.
    installedDouble() { build({"Arial", "Courier New", "Symbol", "Times New Roman"}, {}); }
};
}  // namespace

TEST(newDocument, FontsColoursAndBuiltInStyles) {
    cDocStore doc;
    installedDouble installed;
    optionsDouble options;
    doc.installDefaultFonts(installed);
    doc.installDefaultColors(options);
    doc.installDefaultStyles({}, installed);

    ASSERT_EQ(doc.fonts().count(), 4);
    const char* names[] = {"Times New Roman", "Arial", "Symbol", "Courier New"};
    const int16_t numbers[] = {3, 0, 2, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(doc.fonts().at(i).name, names[i]);
        EXPECT_EQ(doc.fonts().at(i).fontNumber, numbers[i]);
    }
    // An index of 223 means "inherited" in a character record, so the table has to stop short of
    // it.
    EXPECT_EQ(doc.fonts().limit(), 222);
    EXPECT_EQ(doc.greekFont(), 2);

    ASSERT_EQ(doc.colors().count(), 3);
    // Entries 0 to 2 are foreground, background (0xC0 is 192) and a grey of 128; colours of the
    // user start behind them.
    EXPECT_EQ(doc.colors().firstUser(), 3);
    EXPECT_EQ(doc.colors().at(1).r, 192);
    EXPECT_EQ(doc.colors().at(2).r, 128);
    EXPECT_EQ(doc.colors().at(2).b, 128);
    const uint8_t black[4] = {0, 0, 0, 0};
    EXPECT_EQ(doc.colors().findOrAdd(black), 3);  // a fixed colour is never found

    // Equal options colours: the background is the inverse, and a grey foreground still takes entry 0.
    optionsDouble same;
    same.fg = same.bg = 0x808080;
    cDocStore other;
    other.installDefaultColors(same);
    EXPECT_EQ(other.colors().count(), 3);
    // Text would vanish on a background of its own colour, so 0x80 is inverted to 0x7F. Entry 2 is
    // 192 here, not the 128 that the foreground already has.
    EXPECT_EQ(other.colors().at(1).r, 0x7F);
    EXPECT_EQ(other.colors().at(2).r, 192);

    const cStyleAttr& normal = doc.styles().style(0);
    // In the last byte 0xEA means bold, italic and underline off, and 0xDA means bold on. Headings
    // and captions use font 1, Arial.
    EXPECT_EQ(normal.chr, (cCharAttr{0, 12, 0, 0, 0xEA}));
    EXPECT_EQ(normal.para.keep, 0);
    EXPECT_EQ(normal.para.leftIndent, 0.0f);
    const cStyleAttr& main = doc.styles().style(1);
    EXPECT_EQ(main.chr, (cCharAttr{1, 12, 0, 0, 0xDA}));
    EXPECT_TRUE(main.para.keepTogether() && main.para.keepWithNext());
    EXPECT_EQ(main.para.spaceBefore, 10);
    EXPECT_EQ(main.para.spaceAfter, 2);
    const cStyleAttr& sub = doc.styles().style(2);
    EXPECT_EQ(sub.chr, (cCharAttr{1, 10, 0, 0, 0xDA}));
    EXPECT_EQ(sub.para.spaceBefore, 4);
    const cStyleAttr& caption = doc.styles().style(3);
    EXPECT_EQ(caption.chr, (cCharAttr{1, 10, 0, 0, 0xEA}));
    EXPECT_TRUE(caption.para.keepTogether());
    EXPECT_FALSE(caption.para.keepWithNext());
    EXPECT_EQ(doc.styles().style(7).chr, normal.chr);
}

TEST(newDocument, PerUserDefaultStyleFileComesFirst) {
    // The process number in the name keeps test runs at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("cav_newdoc_" + std::to_string(::getpid()));
    fs::create_directories(root / "user");
    fs::create_directories(root / "install");
    installedDouble installed;
    optionsDouble options;

    // Saves the built-in styles with a different size for style 0, which later tells which file
    // was read. The ASSERT needs a lambda without a result, and its failure leaves the lambda
    // only, not the test.
    auto writeDefault = [&](const fs::path& folder, uint8_t size) {
        cDocStore source;
        source.installDefaultFonts(installed);
        source.installDefaultColors(options);
        source.installDefaultStyles({}, installed);
        source.styles().styleAt(0)->chr.size = size;
        ASSERT_TRUE(source.styles().writeToFile((folder / "Default.sty").c_str(), source.fonts(), source.colors()));
    };
    writeDefault(root / "install", 9);
    const cStyleFolders folders{cString((root / "user").string() + "/"), cString((root / "install").string() + "/")};
    {
        cDocStore doc;
        doc.installDefaultFonts(installed);
        doc.installDefaultColors(options);
        doc.installDefaultStyles(folders, installed);
        // There is no file in the user folder yet, so the one from the install folder is used.
        EXPECT_EQ(doc.styles().style(0).chr.size, 9);
    }
    writeDefault(root / "user", 14);
    cDocStore doc;
    doc.installDefaultFonts(installed);
    doc.installDefaultColors(options);
    doc.installDefaultStyles(folders, installed);
    EXPECT_EQ(doc.styles().style(0).chr.size, 14);
    EXPECT_EQ(doc.styles().style(1).chr.font, 1);
    // The file's fonts are matched with those already in the table, so none is added and style 1
    // still points to Arial at 1.
    EXPECT_EQ(doc.fonts().count(), 4);
    // Colours are searched from the first user colour on: the file's black becomes a user colour.
    EXPECT_EQ(doc.colors().count(), 4);
    EXPECT_EQ(doc.styles().style(0).chr.color, 3);
    fs::remove_all(root);
}
