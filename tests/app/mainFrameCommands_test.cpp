// The main frame with real program windows: start-up with a missing command-line file, the
// recent files in the File menu and the ini, an unreadable module list, Editor Options taken on
// OK, Cascade, and New's program number.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/menu/zMenu.h"
#include "platform/messageBox.h"
#include "realWindowFixture.h"
#include "shell/commandIds.h"
#include "shell/optionRecords.h"
#include "shell/shellDialogTemplates.h"
#include "util/cCavInfo.h"

namespace fs = std::filesystem;

namespace {

struct mainFrameCommands : realWindowFixture {
    std::string saveNew(const std::string& name, const std::vector<std::string>& lines) {
        command(cmdNew);
        settle();
        setProgram(active(), lines);
        t->script().dialogs().fileSave().answer(dir + name);
        command(cmdSaveAs);
        return dir + name;
    }
    std::vector<std::string> recentItems() {
        std::vector<std::string> out;
        const zMenu* file = main->menuBar()->popupAt(0);
        for (int32_t id = cmdRecentFirst; file && file->findItem(id); ++id) out.push_back(file->findItem(id)->text);
        return out;
    }
    std::string iniSection(const std::string& name) {
        const std::string text = ini();
        const size_t at = text.find("[" + name + "]\n");
        if (at == std::string::npos) return "(none)";
        const size_t from = at + name.size() + 3;
        return text.substr(from, text.find('[', from) - from);
    }
};

TEST_F(mainFrameCommands, aMissingCommandLineFileIsReportedOnceWhenTheRememberedProgramsAreGone) {
    writeIni("[lastfiles]\n[programs]\n" + dir + "gone1.cav\n" + dir + "gone2.cav\n");
    t = std::make_unique<zTestApp>(dir + "missing.cav");
    t->script().box().textContains("not found").answer(idOk);
    t->script().box().textContains("not found").answer(idOk);
    start();
    ASSERT_EQ(t->script().boxes().size(), 1u);
    EXPECT_NE(t->script().boxes()[0].text.find("missing.cav"), std::string::npos) << t->script().boxes()[0].text;
}

TEST_F(mainFrameCommands, theFileMenuListsSavedProgramsAndTheIniOnlyFilesThatOpened) {
    open();
    const std::string kept = saveNew("kept.cav", {"a = 1"});
    command(cmdClose);
    settle();
    EXPECT_EQ(recentItems(), (std::vector<std::string>{"&1 " + kept}));

    // A damaged file (a program file cut short), an empty one and one of random bytes.
    const std::string bytes = fileBytes(kept);
    std::ofstream(dir + "damaged.cav", std::ios::binary) << bytes.substr(0, 40);
    std::ofstream(dir + "empty.cav", std::ios::binary) << "";
    std::ofstream(dir + "random.cav", std::ios::binary) << "\x17\x93q\xfe\x01zz\x80\x44\x12\x9c";
    for (const char* bad : {"damaged.cav", "empty.cav", "random.cav"}) {
        SCOPED_TRACE(bad);
        t->script().box().answer(idOk);
        main->openProgramWindow(dir + bad, false, false);
        settle(5);
    }
    EXPECT_EQ(recentItems(), (std::vector<std::string>{"&1 " + kept}));
    exitAndClose();
    EXPECT_EQ(iniSection("lastfiles"), kept + "\n");
}

TEST_F(mainFrameCommands, anUnreadableModuleListIsReportedAsSuchAndTheProgramOpens) {
    open();
    const std::string path = saveNew("listed.cav", {"a = 1", "PRINTLN a"});
    cProgramFiles& f = active()->files();
    const uint32_t listAt = f.header.moduleListOffset;
    ASSERT_GT(listAt, 0u);
    command(cmdClose);
    settle();
    {
        std::fstream s(path, std::ios::in | std::ios::out | std::ios::binary);
        s.seekp(listAt);
        s.put('\x00');  // not the list's tag
    }
    t->script().box().answer(idOk);
    main->openProgramWindow(path, false, false);
    settle(5);
    ASSERT_EQ(t->script().boxes().size(), 1u);
    EXPECT_EQ(t->script().boxes()[0].text, "Could not read module list.  ");
    EXPECT_EQ(t->script().boxes()[0].caption, "Cavorin");
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->displayName(true), path);
    EXPECT_EQ(textOf(active()->programEditor()), (std::vector<std::string>{"a = 1", "PRINTLN a"}));
}

TEST_F(mainFrameCommands, editorOptionsOkKeepsTheChosenSizeAndBoldKeywords) {
    cProgram* p = open();
    const int32_t before = main->options()->editor.lineHeight;
    t->script().dialogs().dialog(editorOptionsDialogId).set(editorOptDlgSize, "14").check(editorOptDlgBold, 1)
        .click(idOk);
    command(cmdEditorOptions);
    EXPECT_EQ(t->script().dialogs().pendingDialogs(), 0u);
    const cEditorOptions& e = main->options()->editor;
    EXPECT_EQ(e.fontSize, 14);
    EXPECT_EQ(e.boldKeywords, 1);
    EXPECT_GT(e.lineHeight, before);
    EXPECT_EQ(p->programEditor()->textFont(), e.normalFont());
    // The dialog opens again on the new values, and the ini keeps them.
    t->script().dialogs().dialog(editorOptionsDialogId).expectText(editorOptDlgSize, "14")
        .expectCheck(editorOptDlgBold, 1).click(idCancel);
    command(cmdEditorOptions);
    EXPECT_EQ(t->script().dialogs().pendingDialogs(), 0u);
    const std::string face = e.fontName;
    exitAndClose();
    EXPECT_EQ(iniSection("editor").rfind(face + ",14 1 ", 0), 0u) << iniSection("editor");
}

TEST_F(mainFrameCommands, cascadeLeavesEveryProgramWindowVisible) {
    open();
    main->move(0, 0, 900, 640);
    main->show(swRestore);
    command(cmdNew);
    settle();
    ASSERT_EQ(main->programs().size(), 2u);
    // As a person leaves them: each program window maximised in turn, then cascaded.
    for (cProgram* p : main->programs()) {
        main->activate(p);
        p->maximize();
        settle(5);
    }
    command(cmdCascade);
    settle(5);
    const zRect first = main->programs()[0]->windowRect(), second = main->programs()[1]->windowRect();
    EXPECT_NE(first.left, second.left);
    EXPECT_NE(first.top, second.top);
    const zRect area = main->client().clientRect();
    for (const cProgram* p : main->programs()) {
        const zRect r = p->windowRect();
        EXPECT_GT(r.width(), area.width() / 2);
        EXPECT_GT(r.height(), area.height() / 2);
    }
}

// Cascade after Tile: the tiled windows' narrow columns do not stay; every cascaded window gets
// the size a new program window gets, one caption's step apart.
TEST_F(mainFrameCommands, cascadeAfterTileGivesTheWindowsACommonWorkingSize) {
    open();
    main->move(0, 0, 900, 640);
    main->show(swRestore);
    command(cmdNew);
    command(cmdNew);
    settle();
    ASSERT_EQ(main->programs().size(), 3u);
    command(cmdTile);
    settle(5);
    const zRect area = main->client().clientRect();
    for (const cProgram* p : main->programs()) ASSERT_LT(p->windowRect().width(), area.width() / 2);
    command(cmdCascade);
    settle(5);
    std::vector<int32_t> lefts;
    for (const cProgram* p : main->programs()) {
        const zRect r = p->windowRect();
        EXPECT_EQ(r.width(), area.width() - 60);
        EXPECT_EQ(r.height(), area.height() - 60);
        lefts.push_back(r.left);
    }
    std::sort(lefts.begin(), lefts.end());
    EXPECT_LT(lefts[0], lefts[1]);
    EXPECT_LT(lefts[1], lefts[2]);
}

// New numbers its program one more than the largest open one: a number that closed in between
// is not given again.
TEST_F(mainFrameCommands, newNumbersTheProgramOneMoreThanTheLargestOpenOne) {
    open();
    command(cmdNew);
    command(cmdNew);
    settle();
    ASSERT_EQ(main->programs().size(), 3u);
    cProgram* second = main->programs()[1];
    ASSERT_EQ(second->title(), "Program<2>");
    main->activate(second);
    command(cmdClose);
    settle();
    ASSERT_EQ(main->programs().size(), 2u);
    command(cmdNew);
    settle();
    EXPECT_EQ(active()->title(), "Program<4>");
    // With only the first left, the next is the second again.
    for (cProgram* p : std::vector<cProgram*>(main->programs().begin() + 1, main->programs().end())) {
        main->activate(p);
        command(cmdClose);
        settle();
    }
    ASSERT_EQ(main->programs().size(), 1u);
    command(cmdNew);
    settle();
    EXPECT_EQ(active()->title(), "Program<2>");
}

}  // namespace
