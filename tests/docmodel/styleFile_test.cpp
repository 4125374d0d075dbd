// Style files: their bytes, remapping of fonts and colours into a document, and failures that
// leave nothing behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "docmodel/cColorTable.h"
#include "docmodel/cFontTable.h"
#include "docmodel/cStyleTable.h"
#include "util/cTape.h"
#include "util/installedFontList.h"

namespace {
namespace fs = std::filesystem;
using bytes = std::vector<uint8_t>;

// The position of a name in this list is its font number, so Arial is 0, Courier New is 1 and
// Times New Roman is 2. The numbers given to findOrAdd and expected after binding rely on this
// order.
struct installedDouble : cInstalledFontList {
    installedDouble() { build({"Arial", "Courier New", "Times New Roman"}, {}); }
};

// Reads through stream buffer iterators, so no byte is skipped as white space. A file that cannot
// be opened gives an empty vector.
bytes fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

// The process id keeps test processes that run side by side apart. Tests within one process share
// the directory, so each one that uses it removes it at its end.
fs::path scratchDir() {
    fs::path d = fs::temp_directory_path() / ("cav_sty_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}
}  // namespace

// Indices in a style file refer to the tables stored in that same file, so loading must translate
// them to the document's tables. The tables here are arranged so that the same font and colour
// have different indices on each side.
TEST(styleFile, WritesTheThreeRecordsAndRemapsOnLoad) {
    fs::path dir = scratchDir();
    fs::path path = dir / "Mine.sty";

    cFontTable fonts;
    fonts.findOrAdd("Arial", 0);
    fonts.findOrAdd("Times New Roman", 2);
    fonts.findOrAdd("Lost Font", -1);
    cColorTable colors;
    colors.append(0, 0, 0);
    colors.append(255, 255, 255);
    colors.append(10, 20, 30);
    cStyleTable styles;
    // Font 1 is Times New Roman and colour 2 is 10, 20, 30 in the file's tables. After loading
    // they must read 0 and 3, the places the document already has for them, while size 12 passes
    // through unchanged.
    styles.styleAt(0)->chr = {1, 12, 2, 0, 0xEA};
    styles.styleAt(1)->chr.font = 2;  // the uninstalled font
    styles.styleAt(2)->chr.size = 20;  // font and colour stay inherited
    ASSERT_TRUE(styles.writeToFile(path.c_str(), fonts, colors));

    // The file is the font, colour and style records in this order, with nothing before, between
    // or after them.
    cTape expected(0);
    fonts.write(expected);
    colors.write(expected);
    styles.write(expected);
    EXPECT_EQ(fileBytes(path), bytes(expected.buffer(), expected.buffer() + expected.position()));

    // A document that already holds Times New Roman at index 0 and the colour at index 3.
    cFontTable docFonts;
    docFonts.setLimit(cFontTable::documentLimit);
    docFonts.findOrAdd("Times New Roman", 2);
    cColorTable docColors;
    docColors.setLimit(cColorTable::documentLimit);
    docColors.append(0, 0, 0);
    docColors.append(255, 255, 255);
    docColors.append(128, 128, 128);
    docColors.setFirstUser(3);
    docColors.append(10, 20, 30);
    installedDouble installed;
    cStyleTable loaded;
    ASSERT_TRUE(loaded.loadFromFile(path.c_str(), docFonts, docColors, installed));
    EXPECT_EQ(loaded.style(0).chr.font, 0);
    EXPECT_EQ(loaded.style(0).chr.color, 3);
    EXPECT_EQ(loaded.style(0).chr.size, 12);
    EXPECT_EQ(docFonts.at(loaded.style(1).chr.font).name, "Lost Font");
    EXPECT_EQ(docFonts.at(loaded.style(1).chr.font).fontNumber, -1);
    // 223 marks an inherited value and is no table index, so remapping has to leave it alone.
    EXPECT_EQ(loaded.style(2).chr.font, 223);
    EXPECT_EQ(loaded.style(2).chr.color, 223);
    EXPECT_EQ(loaded.style(2).chr.size, 20);
    // Times New Roman was present and Lost Font is added, which makes two. Arial stands in the
    // file's table but no style uses it, so it is not brought in.
    EXPECT_EQ(docFonts.count(), 2);
    EXPECT_EQ(docColors.count(), 4);

    // Damaged or extended files change nothing.
    for (size_t cut : {size_t(3), fileBytes(path).size() - 1, size_t(0)}) {
        bytes b = fileBytes(path);
        // A cut of 3 ends the file right after the font record's tag and count, and size minus one
        // drops the last byte. A cut of 0 means the opposite: one byte is added, so trailing data
        // must be refused too.
        if (cut) b.resize(cut); else b.push_back(0);
        fs::path bad = dir / "Bad.sty";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is loaded.
        std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        cStyleTable untouched;
        untouched.styleAt(0)->chr.size = 99;
        cFontTable f2 = docFonts;
        EXPECT_FALSE(untouched.loadFromFile(bad.c_str(), f2, docColors, installed)) << cut;
        EXPECT_EQ(untouched.style(0).chr.size, 99);
        EXPECT_EQ(f2.count(), docFonts.count());
    }
    EXPECT_FALSE(loaded.loadFromFile((dir / "none.sty").c_str(), docFonts, docColors, installed));
    fs::remove_all(dir);
}

TEST(styleFile, UnwritableTargetLeavesNoFile) {
    cFontTable fonts;
    cColorTable colors;
    cStyleTable styles;
    fs::path dir = scratchDir();
    // A name too long for its length field fails the write after the file was opened.
    fonts.findOrAdd(cString('x', 70000), 0);
    // The two-byte length field holds at most 65535, so the name of 70000 characters fails while
    // the file is being written. The file that was already created must then be gone.
    fs::path partial = dir / "Partial.sty";
    EXPECT_FALSE(styles.writeToFile(partial.c_str(), fonts, colors));
    EXPECT_FALSE(fs::exists(partial));
    // Here the parent directories do not exist, so the failure comes at opening and nothing may be
    // created.
    fs::path missing = dir / "no" / "such" / "dir.sty";
    EXPECT_FALSE(styles.writeToFile(missing.c_str(), fonts, colors));
    EXPECT_FALSE(fs::exists(missing));
    fs::remove_all(dir);
}

// An entry binds to an installed font whose name starts with the entry's name. "Courier" comes
// first and takes Courier New, number 1, so the entry "Courier New" finds it taken and gets -1.
// "Nowhere" matches nothing and loses its old 7.
TEST(styleFile, PrefixBindingGivesRepeatsNoFont) {
    cFontTable fonts;
    fonts.findOrAdd("Courier", 7);
    fonts.findOrAdd("Courier New", 7);
    fonts.findOrAdd("", 7);
    fonts.findOrAdd("Nowhere", 7);
    installedDouble installed;
    fonts.bindToInstalledFonts(installed);
    EXPECT_EQ(fonts.at(0).fontNumber, 1);
    EXPECT_EQ(fonts.at(1).fontNumber, -1);
    EXPECT_EQ(fonts.at(2).fontNumber, 7);  // nameless entries are left alone
    EXPECT_EQ(fonts.at(3).fontNumber, -1);
}
