// The program window: construction of new and read programs and of document windows, open
// errors, both layouts and the split-bar drags, pane commands, module tabs and titles.
#include <gtest/gtest.h>

#include "platform/core/zEvents.h"
#include "programWindowFixture.h"

TEST_F(programWindowFixture, aNewProgramHasTheInitialLayout) {
    for (bool automatic : {true, false}) {
        autoSize = automatic;
        auto w = newProgram(1);
        ASSERT_EQ(w->openStatus, 0u);
        EXPECT_EQ(w->files().header.flags, 0x47u);
        EXPECT_FALSE(w->shares.horizontal);
        EXPECT_EQ(w->shares.message, 0.0);
        EXPECT_DOUBLE_EQ(w->shares.messageRestore, 0.2);
        EXPECT_DOUBLE_EQ(w->shares.document, automatic ? 0.1 : 0.5);
        EXPECT_EQ(w->text(), "Program<1>");
        EXPECT_TRUE(w->reportShown());
        EXPECT_EQ(w->moduleTabs()->geometry().height(), 19);
        EXPECT_EQ(w->documentTabs()->geometry().height(), 19);
        EXPECT_EQ(w->moduleTabs()->tabCount(), 1);
        EXPECT_EQ(w->moduleTabs()->tabText(0), "Main");
        EXPECT_EQ(docs.paneOf({w->draftPane(), nullptr})->form, "draft");
        EXPECT_TRUE(w->currentEditor()->hasFocus());
    }
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(programWindowFixture, unreadableAndNewerFilesDoNotOpen) {
    write("x.cav", "AA BB");
    script.box().textContains("").captionIs("Cavorin");
    auto bad = open(dir + "x.cav");
    EXPECT_NE(bad->openStatus, 0u);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text, "Unable to open x.cav: Read error.\n[4000]   ");

    {
        auto w = newProgram(1);
        saveAs(*w, "v.cav");
    }
    std::string data = bytes("v.cav");
    const size_t tag = data.find("[1700]");
    ASSERT_NE(tag, std::string::npos);
    data.replace(tag, 6, "[1701]");
    write("v.cav", data);
    script.clear();
    script.box().textContains("");
    auto newer = open(dir + "v.cav");
    EXPECT_NE(newer->openStatus, 0u);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text,
              "Unable to open v.cav: A newer version of Cavorin is required (>= 1.701).  \n[4000]   ");

    data.replace(tag, 6, "[1700]");
    write("v.cav", data);
    auto ok = open(dir + "v.cav");
    EXPECT_EQ(ok->openStatus, 0u);
    EXPECT_EQ(ok->text(), "v.cav (in " + dir + ")");

    script.clear();
    script.box().textContains("");
    auto missing = open(dir + "none.cav");
    EXPECT_NE(missing->openStatus, 0u);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text, "Unable to open none.cav: File not found.\n[4000]   ");
    auto quiet = open(dir + "none.cav", 0, true);
    EXPECT_NE(quiet->openStatus, 0u);
    EXPECT_EQ(script.boxes().size(), 1u);
}

TEST_F(programWindowFixture, aDamagedReportLeavesAUsableWindow) {
    {
        auto w = newProgram(1);
        reportOf(*w).text = "the report";
        saveAs(*w, "d.cav");
    }
    std::string data = bytes("d.cav");
    const size_t record = data.find('\xD0', 72);
    ASSERT_NE(record, std::string::npos);
    data[record] = '\x77';
    write("d.cav", data);
    script.box().textContains("Could not read document.  ").captionIs("Cavorin");
    auto w = open(dir + "d.cav");
    EXPECT_EQ(w->openStatus, 0u);
    EXPECT_EQ(script.pendingBoxes(), 0u);
    EXPECT_TRUE(w->programEditor()->isVisible());
}

TEST_F(programWindowFixture, aReportFileOpensAsADocument) {
    {
        auto w = newProgram(1);
        reportOf(*w).text = "standing alone";
        w->files().reportFile.setPath((dir + "r.rep").c_str());
        ASSERT_TRUE(w->files().saveReportAs());
    }
    auto w = open(dir + "r.rep");
    ASSERT_EQ(w->openStatus, 0u);
    EXPECT_TRUE(w->documentOnly);
    EXPECT_EQ(w->programEditor(), nullptr);
    EXPECT_EQ(w->moduleTabs(), nullptr);
    EXPECT_EQ(reportOf(*w).text, "standing alone");
    EXPECT_EQ(docs.paneOf({w->reportPane(), nullptr})->form, "plain");
    EXPECT_EQ(w->text(), "Document - r.rep (in " + dir + ")");
    w->togglePanes();
    w->maximizePane();
    EXPECT_TRUE(w->reportPane()->hasFocus());
}

TEST_F(programWindowFixture, sharesSurviveASaveAndAReopen) {
    {
        auto w = newProgram(1);
        w->shares.document = 0.29;
        w->relayout();
        saveAs(*w, "s.cav");
    }
    for (int round = 0; round < 2; ++round) {
        auto w = open(dir + "s.cav");
        ASSERT_EQ(w->openStatus, 0u);
        EXPECT_DOUBLE_EQ(w->shares.document, 0.29);
        ASSERT_TRUE(w->files().saveProgram());
        EXPECT_EQ(w->files().header.splitPercent, 29);
    }
}
