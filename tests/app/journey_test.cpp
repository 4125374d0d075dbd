// A user's session through appMain and the real main frame, from a first start without an ini
// file to Exit: a program typed, compiled and run, its Draft's text, graph and table, the program
// saved, closed and reopened from the recent-file list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/cMain.h"
#include "doceditor/cDocument.h"
#include "editor/cEditor.h"
#include "mainFixture.h"
#include "objects/cGraph.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/zTestApp.h"
#include "platform/zBitmap.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "programOutput.h"
#include "util/cCavInfo.h"
#include "viewers/cTable.h"

namespace fs = std::filesystem;

namespace {
const std::vector<std::string> programLines = {
    "FUNCTION wave(t) = SIN(t)",
    "x = 0 .. 6.283 LEN 40",
    "y = x",
    "FOR i = 1 TO LENGTH(x) y[i] = wave(x[i])",
    "PRINTLN \"y[1] = \", y[1]",
    "PRINTLN \"y[11] = \", y[11]",
    "GRAPH y : x",
    "TABLE x, y",
};

std::vector<std::string> textOf(cEditor* e) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < e->lineCount(); ++i) out.push_back(e->lineString(i));
    return out;
}

// The script a person follows, one step an idle round; each step waits until the program has
// done what the last one asked.
struct session {
    zTestApp* t = nullptr;
    std::string savePath, pictures;
    int32_t step = 0, rounds = 0, waited = 0;
    bool iniBeforeExit = true;
    std::vector<std::string> typed, reopenedText;
    std::string draft;
    int32_t draftGraphs = 0, draftTables = 0;
    bool compiled = false, reopenedCompiled = false, ran = false, errors = true;
    int32_t graphInk = 0;
    std::string title;
    size_t opened = 0;

    int32_t cmd(cMain* main, int32_t id) { return main->onCommand(zCommandEvt{id, nullptr, notifyMenu}); }
    void picture(cMain* main, const std::string& stage) {
        t->driver().processEvents();
        saveWindowPicture(*main, pictures + "journey-" + stage + ".png");
    }

    // Commands that wait (a save for the documents' layout, a close for its question) pump
    // messages, and the idle list with them: a step runs only once the last one has returned.
    bool inStep = false;
    int32_t next() {
        if (inStep) return 0;
        inStep = true;
        const int32_t r = stepOnce();
        inStep = false;
        return r;
    }
    int32_t stepOnce() {
        auto* main = dynamic_cast<cMain*>(t->app().mainFrame());
        // A journey stuck on a step ends with Exit, so the test reports instead of hanging.
        if (++rounds > 200000 && main && step < 9) step = 9;
        if (!main) return 0;
        cProgram* p = main->activeProgram();
        switch (step) {
        case 0:
            iniBeforeExit = fs::exists(savePath.substr(0, savePath.rfind('/') + 1) + "user/Cavorin.ini");
            main->move(0, 0, 900, 640);
            main->show(swRestore);
            cmd(main, 8101);
            opened = main->programs().size();
            step = 1;
            break;
        case 1: {
            if (!p) return 0;
            p->maximize();
            std::string keys;
            for (const std::string& line : programLines) keys += line + "\r";
            t->driver().type(*p->programEditor(), keys);
            typed = textOf(p->programEditor());
            picture(main, "typed");
            compiled = cmd(main, 8401) == 1 && p->files().programModule.compiledModule() != nullptr;
            cmd(main, 8403);
            step = 2;
            break;
        }
        case 2: {
            if (!p || p->runControl()->busy()) return 0;
            ran = true;
            errors = p->messagePane()->lineCount() > 0;
            if (auto* d = dynamic_cast<cDocument*>(p->draftPane())) {
                draft = mainTextOf(*d);
                for (int32_t i = 0; i < d->objectList.count(); ++i) {
                    draftGraphs += dynamic_cast<cGraph*>(d->objectList.object(i)) != nullptr;
                    draftTables += dynamic_cast<cTable*>(d->objectList.object(i)) != nullptr;
                }
            }
            picture(main, "ran");
            step = 3;
            break;
        }
        case 3:
            // Documents lay themselves out at idle time; the save waits for that as a user does.
            if (++waited < 300) return 0;
            title = p->displayName(false);
            t->script().dialogs().fileSave().answer(savePath);
            cmd(main, 8132);
            cmd(main, 8103);
            step = 4;
            break;
        case 4:
            if (main->programs().size() == opened) return 0;
            picture(main, "closed");
            main->mainCommand(recentFilesBaseId);
            step = 5;
            break;
        case 5:
            if (main->programs().size() < opened) return 0;
            reopenedText = textOf(p->programEditor());
            reopenedCompiled = p->files().programModule.compiledModule() != nullptr;
            p->maximize();
            picture(main, "reopened");
            step = 9;
            break;
        case 9:
            step = 10;
            cmd(main, 8153);
            break;
        }
        return 0;
    }
};
}  // namespace

struct journeyTest : mainFixture {
    journeyTest() { doubles = false; }
};

TEST_F(journeyTest, aUsersSessionFromFirstStartToExit) {
    // The pictures are for people: the installed faces.
    zFontCatalogue::useInstalled();
    t = std::make_unique<zTestApp>();
    session s;
    s.t = t.get();
    s.savePath = dir + "journey.cav";
    s.pictures = std::string(CAVORIN_PICTURES_DIR) + "/app/";
    fs::create_directories(s.pictures);
    t->app().idle().add<&session::next>(&s);
    EXPECT_EQ(appMain(t->app(), setup()), 0);
    t->app().idle().remove<&session::next>(&s);

    EXPECT_FALSE(s.iniBeforeExit);
    EXPECT_EQ(s.step, 10);
    EXPECT_EQ(s.opened, 2u);
    // Typed, compiled and run without a message.
    std::vector<std::string> expected = programLines;
    expected.push_back("");
    EXPECT_EQ(s.typed, expected);
    EXPECT_TRUE(s.compiled);
    EXPECT_TRUE(s.ran);
    EXPECT_FALSE(s.errors);
    // The Draft holds what the program prints run headless, then the graph and the table.
    std::string text;
    for (const std::string& line : programLines) text += line + "\n";
    const std::string printed = printedBy(text);
    EXPECT_NE(printed.find("y[11] = "), std::string::npos) << printed;
    // Each viewer stands in its own paragraph after the text, as its anchor (graph, then table).
    EXPECT_EQ(s.draft, printed + std::string("\x15  \0\n\x15! \0\n", 10));
    EXPECT_EQ(s.draftGraphs, 1);
    EXPECT_EQ(s.draftTables, 1);
    // Saved, closed and reopened from the recent-file list with its text and compiled code.
    EXPECT_EQ(s.title, "Program<2>");
    EXPECT_TRUE(fs::exists(s.savePath));
    EXPECT_EQ(s.reopenedText, expected);
    EXPECT_TRUE(s.reopenedCompiled);
    // Exit wrote the ini, the saved program first in its recent-file list.
    const std::string written = ini();
    EXPECT_NE(written.find("[programs]\n" + s.savePath + "\n"), std::string::npos) << written;
}
