// The scan after loading, through a document written and read back: objects no text anchors
// are dropped, pending field marks read "_", items are counted, fonts behind codes are marked
// used, unbound standard fonts are bound and a short font table gets its standard fonts.
#include <cstdio>
#include <filesystem>

#include "docmodel/inbandCodes.h"
#include "editingFixture.h"
#include "graph/cGraph.h"
#include "util/cFileStream.h"

namespace {
struct scanAfterLoading : editingTest {
    std::string path = (std::filesystem::temp_directory_path() / "cav_scan.rep").string();
    void TearDown() override {
        std::remove(path.c_str());
        editingTest::TearDown();
    }
    std::unique_ptr<editingDocEditor> roundTrip(editingDocEditor& ed) {
        {
            cFileStream s(path.c_str(), 'w');
            EXPECT_TRUE(ed.doc().saveToProgramFile(s));
            EXPECT_TRUE(s.close());
        }
        auto loaded = make();
        cFileStream s(path.c_str(), 'r');
        EXPECT_EQ(loaded->doc().loadDocument(s), 1);
        s.close();
        return loaded;
    }
    static int32_t mainParagraph(cDocEditor& ed) { return ed.doc().pages().at(0).firstPara; }
};
}  // namespace

TEST_F(scanAfterLoading, UnanchoredObjectsGoAndMarksAndItemsAreSettled) {
    auto ed = make();
    ed->doc().fonts().findOrAdd(cString("Wingdings"), -1);
    ed->doc().fonts().findOrAdd(cString("Unused Face"), -1);
    const bytes anchor = {codeAnchor, 33, 32, 0};  // object 1
    const bytes wingdings = {codeFont, 4 + 32, 0};
    fill(*ed, {text("see ") + anchor, field(codeFigureField, "-3") + item(codeFigureNumber, 1) + wingdings + text("x"),
               item(codeTableNumber, 1) + item(codeTableNumber, 2)});
    ASSERT_EQ(ed->doc().objects().add(new cGraph(&ed->doc().info(), 1)), 0);
    ASSERT_EQ(ed->doc().objects().add(new cGraph(&ed->doc().info(), 1)), 1);

    auto loaded = roundTrip(*ed);
    ASSERT_EQ(loaded->doc().objects().count(), 2);
    EXPECT_EQ(loaded->doc().objects().object(0), nullptr);
    ASSERT_NE(loaded->doc().objects().object(1), nullptr);
    EXPECT_EQ(loaded->doc().objects().entry(1)->flags, objectEntryTaken | objectEntryPlaced);
    EXPECT_FALSE(loaded->doc().objects().markingPending());

    const int32_t p = mainParagraph(*loaded);
    EXPECT_EQ(loaded->text(p + 1), field(codeFigureField, "_3") + item(codeFigureNumber, 1) + wingdings + text("x"));
    EXPECT_EQ(loaded->doc().numbering().counters[fieldFigure], 1);
    EXPECT_EQ(loaded->doc().numbering().counters[fieldTable], 2);
    EXPECT_EQ(loaded->doc().numbering().counters[fieldEquation], 0);
    EXPECT_EQ(loaded->doc().fonts().at(4).used, 1);
    EXPECT_EQ(loaded->doc().fonts().at(5).used, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(loaded->doc().fonts().at(i).used, 1);
    // Loading records nothing that undo could take back.
    EXPECT_TRUE(loaded->groups().empty());
}

TEST_F(scanAfterLoading, StandardFontsAreBoundAndAShortTableGetsTheMissingOnes) {
    auto ed = make();
    fill(*ed, {text("text")});
    ed->doc().fonts().clear();
    ed->doc().fonts().findOrAdd(cString("Times New Roman"), 0);
    ed->doc().fonts().findOrAdd(cString("Arial"), 1);
    // Here the faces lie elsewhere and Symbol is not installed: it stays unbound, named.
    installedFontList().build({"Times New Roman", "Courier New", "Arial"}, {});
    auto loaded = roundTrip(*ed);
    ASSERT_EQ(loaded->doc().fonts().count(), 4);
    const char* names[] = {"Times New Roman", "Arial", "Symbol", "Courier New"};
    const int16_t numbers[] = {0, 2, -1, 1};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(std::string(loaded->doc().fonts().at(i).name.str()), names[i]);
        EXPECT_EQ(loaded->doc().fonts().at(i).fontNumber, numbers[i]);
        EXPECT_EQ(loaded->doc().fonts().at(i).used, 1);
    }
}
