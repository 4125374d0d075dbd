/*
 * Runs the option records through real ini files: a test writes text, loads it into cOptionRecords
 * and compares either the fields or the file that save() writes back. Unusable input falls back to
 * defaults, for a single value, from the bad number onwards or for the whole line. Saving depends
 * on a complete load before it, so a broken start cannot overwrite the user's settings. Further
 * tests use the editor and document options directly for fonts, system colours and the glyph
 * strip.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/atomicFile.h"
#include "platform/font/zFont.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zDisplay.h"
#include "shell/colorTable.h"
#include "shell/helpAccess.h"
#include "shell/optionRecords.h"
#include "shell/testing/recordingGlyphStrip.h"

namespace fs = std::filesystem;

namespace {

// The folder name joins the process id and the test name, so tests running at the same time do not
// share an ini. One synthetic face keeps the font measurements the same on each machine.
struct OptionRecordsTest : ::testing::Test {
    fs::path dir;
    cavInfoPlaces places;
    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Mono", 600, 800, 200)});
        dir = fs::temp_directory_path() / ("cav_shell_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left, since a stray ini
        // would change the results.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The first path holds the ini and the second is the installation folder; both end in a
        // slash.
        places = {dir.string() + "/", "/opt/cav/", (dir / "registry.ini").string()};
    }
    void TearDown() override {
        fs::remove_all(dir);
        zFontCatalogue::useInstalled();
    }
    std::string ini() const { return dir.string() + "/Cavorin.ini"; }
    // The stream is a temporary, so the file is closed, and complete, when the statement ends.
    // Binary mode keeps the line ends as given.
    void writeIni(const std::string& text) const { std::ofstream(ini(), std::ios::binary) << text; }
    std::string readIni() const {
        std::string s;
        readWholeFile(ini(), s);
        return s;
    }
    // Start-up with the ini as it is, then the exit rewrite.
    std::string loadAndSave() {
        // Fresh objects on each call, so nothing but the ini carries values from one run to the
        // next.
        cCavInfo info(places);
        cOptionRecords records;
        records.load(info);
        EXPECT_TRUE(records.save(info));
        return readIni();
    }
};

// The lines written when nothing was read. The tests put the two list sections in front, as they
// come first in the file.
const std::string defaultSections =
    "[desktop]\n1 1 1 1 1 0 0 0 0 0\n"
    "[document]\n1 0 0 0 1 1 1 1 0 0 0 8 25\n"
    "[editor]\nDefault,10 0 0 11 3 0 25\n"
    "[dictionary]\n\n"
    "[eqeditor]\n,, -1 -1 -1 0\n";

TEST_F(OptionRecordsTest, NoIniGivesTheDefaultLinesInOrder) {
    EXPECT_EQ(loadAndSave(), "[lastfiles]\n[programs]\n" + defaultSections);
    // Reading the defaults back changes nothing.
    EXPECT_EQ(loadAndSave(), "[lastfiles]\n[programs]\n" + defaultSections);
}

// An editor line holds the font name, size, bold flag, then the indices of text, keyword, comment
// and background, and one last number. In "10 0 19 18 18 19 30" all four indices are above 17, so
// they become 0, 11, 3 and 0, and the 30 is kept.
TEST_F(OptionRecordsTest, LinesAreReadRepairedAndWrittenBack) {
    // 79 characters is the longest name accepted. The case with one more N loses its whole line to
    // the defaults.
    const std::string name79(79, 'N');
    // Each index of 17 adds three numbers for its RGB, in the order of the indices, so four of
    // them add twelve. Where a number fails to parse, as the x in "2 x 1 1", the values read
    // before it stay and the rest keep their defaults.
    struct lineCase {
        const char* section;
        std::string in;
        std::string out;
    } cases[] = {
        // size outside 4..127: the whole line is ignored
        {"editor", "Default,200 0 0 11 3 0 25", "Default,10 0 0 11 3 0 25"},
        {"editor", "Default,3 1 9 9 9 9 7", "Default,10 0 0 11 3 0 25"},
        // a custom background writes its RGB after the indices
        {"editor", "Default,10 0 0 11 3 17 1 2 3 25", "Default,10 0 0 11 3 17 1 2 3 25"},
        // indices above 17: text and background automatic, keyword and comment by their colour
        {"editor", "Default,10 0 19 18 18 19 30", "Default,10 0 0 11 3 0 30"},
        {"editor", "Default,10 0 0 17 18 0 9 8 7 25", "Default,10 0 0 17 3 0 9 8 7 25"},
        // table colours; a number that does not parse ends the line
        {"editor", "Default,10 0 0 2 x 1 1", "Default,10 0 0 2 3 0 25"},
        {"editor", "Default;10 0 0 2 4 0 1", "Default,10 0 0 11 3 0 25"},
        // a long name with four custom colours survives whole
        {"editor", name79 + ",12 1 17 17 17 17 1 2 3 4 5 6 7 8 9 10 11 12 30",
         name79 + ",12 1 17 17 17 17 1 2 3 4 5 6 7 8 9 10 11 12 30"},
        {"editor", name79 + "N,12 1 17 17 17 17 1 2 3 4 5 6 7 8 9 10 11 12 30", "Default,10 0 0 11 3 0 25"},
        {"document", "1 0 0 0 1 1 1 1 2 0 0 8 25", "1 0 0 0 1 1 1 1 0 0 0 8 25"},
        {"document", "0 1 1 1 0 0 0 0 1 17 18 18 1 2 3 40", "0 1 1 1 0 0 0 0 1 17 0 8 1 2 3 40"},
        {"document", "1 0 0 0 1 1 1 1 0 9 16 17 0 0 9 5", "1 0 0 0 1 1 1 1 0 9 16 17 0 0 9 5"},
        {"document", "0 1 x 1", "0 1 0 0 1 1 1 1 0 0 0 8 25"},
        {"desktop", "0 1 0 1 0 -5000 10 800 600 1", "0 1 0 1 0 -5000 10 800 600 1"},
        {"desktop", "0 0", "0 0 1 1 1 0 0 0 0 0"},
        // a placement whose far edge is beyond the coordinates ends at their limit
        {"desktop", "0 1 0 1 0 2147483647 10 800 600 1", "0 1 0 1 0 2147483647 10 0 600 1"},
        {"desktop", "0 1 0 1 0 10 -2147483648 800 -600 1", "0 1 0 1 0 10 -2147483648 800 0 1"},
        {"dictionary", "my words", "my words"},
        // without its second comma the equation line is ignored
        {"eqeditor", "Symbol, 1 2 3 0", ",, -1 -1 -1 0"},
        {"eqeditor", "Symbol,Times New Roman, 1 2 3 1", "Symbol,Times New Roman, 1 2 3 1"},
        {"eqeditor", "A,B, 4 5 6 3", "A,B, 4 5 6 3"},
    };
    // The desktop cases guard the sum of position and size. 2147483647 + 800 does not fit in 32
    // bits, so the right edge stops at the limit and the width is written back as 0; -2147483648 -
    // 600 does the same to the height.
    for (const lineCase& c : cases) {
        SCOPED_TRACE(std::string(c.section) + ": " + c.in);
        // The section under test is the only one in the file, so the others take their defaults.
        writeIni(std::string("[") + c.section + "]\n" + c.in + "\n");
        std::string text = loadAndSave();
        std::string header = std::string("[") + c.section + "]\n";
        size_t at = text.find(header);
        ASSERT_NE(at, std::string::npos);
        at += header.size();
        // Cuts out the text between the section's header and the next line end, so the other
        // sections do not matter.
        EXPECT_EQ(text.substr(at, text.find('\n', at) - at), c.out);
    }
}

TEST_F(OptionRecordsTest, ReadValuesReachTheRecords) {
    writeIni("[desktop]\n0 1 1 1 0 10 20 300 400 1\n[editor]\nMono,12 0 0 17 18 0 9 8 7 25\n"
             "[eqeditor]\nA,B, 4 5 6 1\n");
    cCavInfo info(places);
    cOptionRecords r;
    r.load(info);
    // The ini holds position and size, the record holds edges: 10 + 300 gives 310 and 20 + 400
    // gives 420.
    EXPECT_EQ(r.desktop.right, 310);
    EXPECT_EQ(r.desktop.bottom, 420);
    // Keyword index 17 takes the RGB 9 8 7 from the line. Comment index 18 is out of range and
    // falls back to index 3, which is the green checked next.
    EXPECT_EQ(r.editor.keyword, zRgb(9, 8, 7));
    EXPECT_EQ(r.editor.comment, zRgb(0, 128, 0));
    EXPECT_EQ(r.editor.fontName, "Mono");
    EXPECT_EQ(r.editor.normalFont()->height(), -16);  // 96 / 72 * 12 + 0.5
    EXPECT_EQ(r.eqEditor.flags, 2);
    // The window rectangle is kept only while the window is restored.
    r.desktop.storeWindowRect(false, {5, 6, 105, 206});
    r.desktop.storeWindowRect(true, {0, 0, 1024, 768});
    // The second call changes just the fifth number, to 1. The rectangle is still that of the
    // first call, written as 5 6 and the sizes 105 - 5 and 206 - 6.
    EXPECT_EQ(r.desktop.saveLine().str(), "0 1 1 1 1 5 6 100 200 1");
}

TEST_F(OptionRecordsTest, ALoadedEditorLineRebuildsTheGlyphStripWithItsCellAndColours) {
    writeIni("[editor]\nMono,20 0 0 11 3 17 128 128 128 25\n");
    cCavInfo info(places);
    cRecordingGlyphStrip strip;
    // Makes the recorded rebuild answer 0, which has to arrive in glyphStripReady below.
    strip.answer(0);
    cOptionRecords r(nullptr, &strip);
    // The constructor already asks for one strip, so a load must add exactly one more call, made
    // once font and colours are both known.
    ASSERT_EQ(strip.calls().size(), 1u);  // the defaults' strip
    r.load(info);
    ASSERT_EQ(strip.calls().size(), 2u);
    // On a grey background the marker turns black; selections swap text and background.
    EXPECT_EQ(strip.calls()[1], (cRecordingGlyphStrip::rebuildCall{r.editor.charWidth, r.editor.lineHeight, zRgb(0, 0, 0),
                                                                    zRgb(128, 128, 128), zRgb(128, 128, 128),
                                                                    r.editor.normalText}));
    EXPECT_EQ(r.editor.lineHeight, 28);  // a 27-pixel em: ascent ceil(21.6) plus descent ceil(5.4)
    EXPECT_EQ(r.editor.glyphStripReady, 0);
}

TEST_F(OptionRecordsTest, AFailedStartUpKeepsTheUsersIni) {
    const std::string user = "[lastfiles]\n[programs]\n[editor]\nMono,14 0 0 11 3 0 25\n";
    writeIni(user);
    cCavInfo info(places);
    cOptionRecords records;
    // Loads one record of several. save() must then refuse, since writing would replace the unread
    // editor line with defaults.
    records.desktop.load(info);  // start-up stopped before the other records were read
    EXPECT_FALSE(records.save(info));
    EXPECT_EQ(readIni(), user);
}

TEST_F(OptionRecordsTest, FontsFollowTheResolutionAndKeepTheCellWhenNoFontCanBeMade) {
    cEditorOptions editor;
    ASSERT_TRUE(editor.createFonts(nullptr, "Mono", 10, false));
    EXPECT_EQ(editor.normalFont()->height(), -13);
    // Without bold keywords no second font is made; both getters return the same object.
    EXPECT_EQ(editor.boldFont(), editor.normalFont());
    EXPECT_EQ(editor.charWidth, 8);  // 600/1000 of a 13-pixel em, rounded
    zDisplayCaps caps;
    caps.dpiY = 120;
    zDisplay fine(zDisplay::kindWindow, nullptr, caps);
    ASSERT_TRUE(editor.createFonts(&fine, "Mono", 10, true));
    // At 120 dots per inch 10 * 120 / 72 is 16.7, rounded to 17. The null display above gave 13,
    // which is the result for 96.
    EXPECT_EQ(editor.normalFont()->height(), -17);
    EXPECT_EQ(editor.boldKeywords, 1);

    zFont* before = editor.normalFont();
    int32_t cell = editor.lineHeight;
    // With no faces at all no font can be made. The failed call must leave font, cell and size as
    // they were, so the 20 asked for is not recorded.
    zFontCatalogue::useSynthetic({});
    EXPECT_FALSE(editor.createFonts(nullptr, "Mono", 20, false));
    EXPECT_EQ(editor.normalFont(), before);
    EXPECT_EQ(editor.lineHeight, cell);
    EXPECT_EQ(editor.fontSize, 10);
}

TEST_F(OptionRecordsTest, SystemColourChangeResetsDocumentButKeepsChosenEditorColours) {
    cEditorOptions editor;
    // The order is text, keyword, comment, background. Index 0 follows the system colours, so text
    // and background change below while the custom keyword and the table comment stay.
    const int32_t idx[4] = {0, 17, 3, 0};
    const zColor rgb[4] = {0, zRgb(1, 2, 3), zRgb(0, 128, 0), 0xFFFFFF};
    editor.setColors(idx, rgb);
    cSystemColors dark{zRgb(255, 255, 255), zRgb(128, 128, 128)};
    editor.refreshSystemColors(dark);
    EXPECT_EQ(editor.normalText, zRgb(255, 255, 255));
    EXPECT_EQ(editor.background, zRgb(128, 128, 128));
    EXPECT_EQ(editor.keyword, zRgb(1, 2, 3));
    EXPECT_EQ(editor.comment, zRgb(0, 128, 0));
    // The new background is the marker's own grey, so the marker turns black to remain visible.
    // The selection colours are the new text and background swapped.
    EXPECT_EQ(editor.markerGrey, zRgb(0, 0, 0));
    EXPECT_EQ(editor.selectedText, zRgb(128, 128, 128));
    EXPECT_EQ(editor.selection, zRgb(255, 255, 255));

    cDocumentOptions doc;
    doc.foregroundIndex = 9;
    doc.foreground = zRgb(255, 0, 0);
    doc.refreshSystemColors(dark);
    // Unlike the editor, the document gives up a chosen colour: index 9 returns to 0 and the text
    // takes the system colour.
    EXPECT_EQ(doc.foregroundIndex, 0);
    EXPECT_EQ(doc.foreground, zRgb(255, 255, 255));
}

}  // namespace

namespace {
TEST_F(OptionRecordsTest, HelpFileLivesInTheInstallationFolder) {
    cCavInfo info(places);
    cString path;
    makeHelpFilePath(info, path);
    // The second of the fixture's places, with its slash, followed by the file name; the folder of
    // the ini plays no part.
    EXPECT_EQ(path.str(), "/opt/cav/cavorin.hlp");
}
}  // namespace
