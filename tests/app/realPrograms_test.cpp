// Program windows of the real desktop program: the real Report and Draft panes and run side
// behind New, Save As, Open, Compile and Run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/cMain.h"
#include "mainFixture.h"
#include "programOutput.h"
#include "app/splashWindow.h"
#include "doceditor/cDocument.h"
#include "docdialogs/cCharMapDlg.h"
#include "editor/cEditor.h"
#include "equation/cEquation.h"
#include "graph/cGraph.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/dlg/zControl.h"
#include "platform/zBitmap.h"
#include "platform/menu/zAccelTable.h"
#include "platform/menu/zMenu.h"
#include "platform/messageBox.h"
#include "shell/cPrintManager.h"
#include "platform/test/zTestApp.h"
#include "program/cModuleDlg.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "progfile/cModuleList.h"
#include "progfile/progFileHeader.h"
#include "util/cFileStream.h"
#include "platform/dlg/zEditLine.h"
#include "player/playerRun.h"
#include "support/runHarness.h"
#include "shell/buttonArt.h"
#include "shell/cDocBar.h"
#include "shell/cBlockDisp.h"
#include "shell/cProgBar.h"
#include "shell/optionRecords.h"
#include "shell/menuResources.h"
#include "shell/shellDialogTemplates.h"
#include "viewers/viewerKinds.h"

namespace fs = std::filesystem;

namespace {
// Reads the editor line by line into separate strings, so a failed comparison shows which line
// differs. An empty last line counts as a line and comes back as an empty string.
std::vector<std::string> textOf(cEditor* e) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < e->lineCount(); ++i) out.push_back(e->lineString(i));
    return out;
}
}  // namespace

struct realProgramsTest : mainFixture {
    // The switch is set in the constructor because a test body calls start() later; the windows
    // made there must already be the real ones.
    realProgramsTest() { doubles = false; }
    // New and opened documents lay themselves out and run their queued commands at idle time,
    // one step a round; a save waits for that, as it does for a user.
    void settle() { t->driver().idle(300); }
};

// The dynamic_cast results carry the proof here: they are null unless the two panes are cDocument
// objects. isDraft then tells the two panes apart.
TEST_F(realProgramsTest, newProgramHasRealReportAndDraft) {
    start();
    ASSERT_EQ(main->programs().size(), 1u);
    cProgram* p = main->programs()[0];
    EXPECT_EQ(p->openStatus, 0u);
    auto* report = dynamic_cast<cDocument*>(p->reportPane());
    auto* draft = dynamic_cast<cDocument*>(p->draftPane());
    ASSERT_NE(report, nullptr);
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(draft->isDraft(), 1);
    EXPECT_EQ(report->isDraft(), 0);
    EXPECT_EQ(p->displayName(false), "Program<1>");
}

// Follows one program through typing, Save As, Close, reopening and a second save. The text is
// compared after reopening, and the file's bytes after the second save.
TEST_F(realProgramsTest, saveAsCloseAndReopenKeepsTextReportAndDraftBytes) {
    start();
    cProgram* p = main->programs()[0];
    t->driver().type(*p->programEditor(), "x = 2\rPRINT x * 3\r");
    // The expected text is read back from the editor rather than written out here, so the
    // comparison after reopening is with what the editor really held, including the line after the
    // last Enter.
    const std::vector<std::string> typed = textOf(p->programEditor());
    const std::string path = dir + "t.cav";
    settle();
    // The answer is queued before the command, because the dialog opens and takes its answer while
    // the command runs.
    t->script().dialogs().fileSave().answer(path);
    command(cmdSaveAs);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(p->displayName(false), "t.cav");
    const std::string saved = fileBytes(path);

    command(cmdClose);
    t->driver().idle(2);
    EXPECT_TRUE(main->programs().empty());

    ASSERT_EQ(main->openProgramWindow(path, false, false), 1);
    ASSERT_EQ(main->programs().size(), 1u);
    // The old pointer belonged to the window just closed; the reopened program has to be fetched
    // from the list again.
    p = main->programs()[0];
    EXPECT_EQ(textOf(p->programEditor()), typed);
    // Saved again unchanged, the program, the Report and the Draft come out byte for byte.
    settle();
    // With the file gone, the bytes read below can come only from the second save. A Save that
    // wrote nothing would otherwise pass on the first save's file.
    fs::remove(path);
    command(cmdSave);
    EXPECT_EQ(fileBytes(path), saved);
}

// Writes the Report of the first window to its own file, then opens that file. The first window
// stays open, so the new one is at index 1, and its report pane must be a plain document with no
// program behind it.
TEST_F(realProgramsTest, documentOnlyWindowOpensAReportFile) {
    start();
    settle();
    const std::string rep = dir + "r.rep";
    t->script().dialogs().fileSave().answer(rep);
    command(cmdSaveReportAs);
    ASSERT_TRUE(fs::exists(rep));
    ASSERT_EQ(main->openProgramWindow(rep, false, false), 1);
    ASSERT_EQ(main->programs().size(), 2u);
    cProgram* d = main->programs()[1];
    EXPECT_TRUE(d->documentOnly);
    auto* doc = dynamic_cast<cDocument*>(d->reportPane());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->isPlainDocument(), 1);
}

TEST_F(realProgramsTest, samplesHoldTheProgramTextsBesideThem) {
    start();
    const std::string samples = std::string(CAVORIN_SOURCE_DIR) + "/samples/";
    for (const char* name : {"hello", "functions", "arrays", "readInput"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> lines;
        // Binary mode keeps a carriage return in the line, so one would show up as a difference
        // from the editor's text. getline drops the newline and adds no empty line after a final
        // one: "a\nb\n" gives two lines.
        std::ifstream in(samples + name + ".txt", std::ios::binary);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // The windows opened in earlier rounds stay open, so the check is for one more than before
        // rather than for a fixed number.
        const size_t before = main->programs().size();
        ASSERT_EQ(main->openProgramWindow(samples + name + ".cav", false, false), 1);
        ASSERT_EQ(main->programs().size(), before + 1);
        cProgram* p = main->programs().back();
        EXPECT_EQ(textOf(p->programEditor()), lines);
        // Of the four samples, readInput alone must bring an input editor with it.
        EXPECT_EQ(p->files().inputEditor != nullptr, std::string(name) == "readInput");
    }
}

// The samples the build makes from their texts (the installation's) are the ones in samples/,
// and none stores a folder of the machine that made it.
TEST_F(realProgramsTest, builtSamplesAreTheShippedOnesAndStoreNoFolder) {
    const char* home = std::getenv("CAVORIN_HOME");
    // Checked before use, because building a std::string from a null pointer is undefined.
    ASSERT_NE(home, nullptr);
    for (const char* name : {"hello", "functions", "arrays", "readInput"}) {
        SCOPED_TRACE(name);
        const std::string built = std::string(home) + "/samples/" + name + ".cav";
        EXPECT_EQ(fileBytes(built), fileBytes(std::string(CAVORIN_SOURCE_DIR) + "/samples/" + name + ".cav"));
        cFileStream s(built.c_str(), 'r');
        cProgFileHeader h;
        h.init(true);
        ASSERT_TRUE(s.isOpen() && h.read(s));
        // The module list has no fixed place: its offset comes from the header, which must be read
        // first. The header's version also goes to the list, which reads its data by it.
        ASSERT_TRUE(seekInside(s, h.moduleListOffset));
        cModuleList list(nullptr, nullptr, false, h.version);
        ASSERT_TRUE(list.read(s, false));
        EXPECT_EQ(list.directory, "");
        EXPECT_NE(h.flags & headerAutoModuleFolder, 0u);
    }
}

// The whole course through appMain and the message loop: a script on the idle list opens the
// sample from the Open dialog, compiles and runs it by its keys, and exits once the run is over.
struct journey {
    zTestApp* t = nullptr;
    std::string picture;
    int32_t step = 0, rounds = 0;
    std::string initialFolder, title, draft;
    bool ran = false, errors = true;

    // One call is one idle round. Steps 0 to 3 each do their work and move on, or return early to
    // be tried again next round; step 4 does nothing more. Waiting has to be done by returning,
    // since the run and the windows need the message loop between the calls.
    int32_t next() {
        auto* main = dynamic_cast<cMain*>(t->app().mainFrame());
        // Keeps a run that does not end from hanging the test: past 200000 rounds the script jumps
        // to the exit step. step still ends at 4 then, so it is ran, left false if step 2 was not
        // completed, that tells the two endings apart.
        if (++rounds > 200000 && main) step = 3;
        if (!main) return 0;
        cProgram* p = main->activeProgram();
        switch (step) {
        case 0:
            t->script().dialogs().fileOpen().answer(main->openFolder() + "hello.cav");
            main->onCommand(zCommandEvt{cmdOpen, nullptr, notifyMenu});
            // Kept for the test to check after the exit: the name the Open dialog started with,
            // which shows the folder it offered.
            if (!t->script().dialogs().files().empty()) initialFolder = t->script().dialogs().files()[0].initialName;
            step = 1;
            break;
        case 1:
            if (!p) return 0;
            title = p->displayName(false);
            main->mainCommand(cmdTile);
            t->driver().key(*p->programEditor(), vk::f9, zCtrl);
            t->driver().key(*p->programEditor(), vk::f9);
            step = 2;
            break;
        case 2:
            // The run advances between the idle rounds, so this step polls until it is over. The
            // results below are read only after that.
            if (!p || p->runControl()->busy()) return 0;
            ran = true;
            // A line in the message pane counts as an error. The field starts as true, so a script
            // that does not get this far fails the test as well.
            errors = p->messagePane()->text().lineCount() > 0;
            if (auto* d = dynamic_cast<cDocument*>(p->draftPane())) draft = mainTextOf(*d);
            main->move(0, 0, 900, 640);
            main->show(swRestore);
            // The program in front, its Draft beside the text.
            p->maximize();
            // The resized and maximized windows must handle their pending events before the
            // picture is taken.
            t->driver().processEvents();
            saveWindowPicture(*main, picture);
            step = 3;
            break;
        case 3:
            step = 4;
            main->onCommand(zCommandEvt{cmdExit, nullptr, notifyMenu});
            break;
        }
        return 0;
    }
};

TEST_F(realProgramsTest, appMainOpensTheSampleCompilesRunsAndExits) {
    fs::copy_file(std::string(CAVORIN_SOURCE_DIR) + "/samples/hello.cav", dir + "install/samples/hello.cav");
    // The picture is for people: the installed faces.
    zFontCatalogue::useInstalled();
    // The application is made here without start(), because appMain below does the program's own
    // startup and shutdown.
    t = std::make_unique<zTestApp>();
    fs::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/app");
    journey j;
    j.t = t.get();
    j.picture = std::string(CAVORIN_PICTURES_DIR) + "/app/programWindow.png";
    // The idle list holds a pointer to the local j, so the entry is removed again after appMain
    // returns and before j goes out of scope.
    t->app().idle().add<&journey::next>(&j);
    EXPECT_EQ(appMain(t->app(), setup()), 0);
    t->app().idle().remove<&journey::next>(&j);
    EXPECT_EQ(j.step, 4);
    EXPECT_EQ(j.initialFolder, dir + "install/samples/*.cav");
    EXPECT_EQ(j.title, "hello.cav");
    EXPECT_TRUE(j.ran);
    EXPECT_FALSE(j.errors);
    // The expected output is worked out from the sample's text. The check for the greeting guards
    // the comparison after it: without it, an empty expectation would match an empty Draft.
    const std::string printed = printedBy(fileBytes(std::string(CAVORIN_SOURCE_DIR) + "/samples/hello.txt"));
    EXPECT_NE(printed.find("Hello from Cavorin"), std::string::npos) << printed;
    EXPECT_EQ(j.draft, printed);
    // The table belonged to the main window; once that has gone, the application must not still
    // point to it.
    EXPECT_EQ(t->app().pumpAccelerators(), nullptr);
    EXPECT_TRUE(fs::exists(j.picture));
    // The settings file is read after the exit and must list the opened sample first under
    // [programs].
    const std::string ini = fileBytes(dir + "user/Cavorin.ini");
    EXPECT_NE(ini.find("[programs]\n" + dir + "install/samples/hello.cav\n"), std::string::npos) << ini;
}

// A program opened from a window whose Report has the focus gives its own editor the focus while
// it opens: the menus and keys are the editor's from then on, and Toggle Panes (Shift+F6) goes on
// from the editor.
TEST_F(realProgramsTest, aProgramOpenedFromAFocusedReportShowsTheMenusOfItsFocusedPane) {
    start();
    const std::string sample = std::string(CAVORIN_SOURCE_DIR) + "/samples/hello.cav";
    // Opened from a file, and a new one (File > New).
    for (const bool fresh : {false, true}) {
        SCOPED_TRACE(fresh ? "new" : "opened");
        // In the second round this is the window opened in the first, so New is tried from a
        // program that came from a file.
        cProgram* p = main->activeProgram();
        p->activeDocument()->setFocus();
        // The starting point has to hold, or the later check that the document menus are gone
        // would prove nothing.
        ASSERT_TRUE(main->documentMenusShown());
        if (fresh) main->mainCommand(cmdNew);
        else ASSERT_EQ(main->openProgramWindow(sample, false, false), 1);
        t->driver().idle(50);
        cProgram* q = main->activeProgram();
        ASSERT_NE(q, p);
        ASSERT_TRUE(q->programEditor()->hasFocus());
        EXPECT_FALSE(main->documentMenusShown());
        // The key table must change along with the menus: in the editor's table Ctrl+Y deletes a
        // line.
        EXPECT_EQ(main->accelTable()->find('Y', zCtrl), cmdDeleteLine);
        command(cmdTogglePanes);
        EXPECT_TRUE(q->activeDocument()->hasFocus());
        EXPECT_TRUE(main->documentMenusShown());
    }
}

TEST_F(realProgramsTest, documentFocusShowsTheDocumentMenusAndKeys) {
    start();
    cProgram* p = main->programs()[0];
    zMenu& bar = *main->menuBar();
    // Taken while the program menus show. Document focus must add three menus to this count, and
    // editor focus must bring it back exactly.
    const int32_t programCount = bar.count();
    // The pumps of long operations translate through a second table that follows the first.
    zAccelTable* pumped = main->pumpAccelerators();
    ASSERT_NE(pumped, nullptr);
    EXPECT_EQ(t->app().pumpAccelerators(), pumped);
    // The second round shows that switching leaves nothing behind: menus not removed the first
    // time would make the counts wrong here.
    for (int round = 0; round < 2; ++round) {
        p->activeDocument()->setFocus();
        EXPECT_TRUE(main->documentMenusShown());
        EXPECT_EQ(bar.count(), programCount + 3);
        EXPECT_TRUE(bar.hasItem(cmdGoToPage));
        EXPECT_FALSE(bar.hasItem(cmdGoToLine));
        EXPECT_EQ(main->accelTable()->find('Q', zCtrl), cmdInsertEquation);
        EXPECT_EQ(pumped->find('Q', zCtrl), cmdInsertEquation);
        EXPECT_TRUE(main->documentBar()->isActive());
        p->programEditor()->setFocus();
        // No document has the focus: the format bar goes inactive.
        EXPECT_FALSE(main->documentBar()->isActive());
        EXPECT_FALSE(main->documentMenusShown());
        EXPECT_EQ(bar.count(), programCount);
        EXPECT_TRUE(bar.hasItem(cmdGoToLine));
        EXPECT_EQ(main->accelTable()->find('Y', zCtrl), cmdDeleteLine);
        // find gives 0 for a key without an entry, so a document key left in the table after the
        // switch would be noticed.
        EXPECT_EQ(main->accelTable()->find('Q', zCtrl), 0);
        EXPECT_EQ(pumped->find('Q', zCtrl), 0);
        EXPECT_EQ(pumped->find('Y', zCtrl), cmdDeleteLine);
    }
}

TEST_F(realProgramsTest, printWithoutAPrinterSaysSoUnderPrint) {
    start();
    // The message can appear only where no printer is installed, so the test is skipped on other
    // machines.
    if (main->printManager()->status() == 0) GTEST_SKIP() << "a printer is installed";
    main->programs()[0]->programEditor()->setFocus();
    t->script().box().textContains("No Printers").answer(idOk);
    command(cmdPrint);
    ASSERT_EQ(t->script().boxes().size(), 1u);
    EXPECT_EQ(t->script().boxes()[0].text, "No Printers Installed!\nUse Operating System\nto install a printer.   ");
    EXPECT_EQ(t->script().boxes()[0].caption, "Print");
}

// Gives the focus to a line of the dialog and checks what the main window then greys, then sends a
// command to the dialog and watches its effect on the program window.
TEST_F(realProgramsTest, modulesDialogGreysTheWindowsCommandsAndForwardsItsKeys) {
    start();
    cProgram* p = main->programs()[0];
    command(cmdModules);
    cModuleDlg* dialog = p->modulesDialog();
    ASSERT_NE(dialog, nullptr);
    auto* file = dynamic_cast<zEditLine*>(dialog->control(110));
    ASSERT_NE(file, nullptr);
    file->setFocus();
    dialog->lineFocus(*static_cast<cModEditLine*>(file), true);
    EXPECT_TRUE(main->menuBar()->isGreyed(cmdUndo));
    for (int32_t entry = 3; entry <= 13; ++entry)
        EXPECT_EQ(main->programBar()->flags(entry) & cToolBar::flagEnabled, 0u) << entry;
    // The command toggles the message pane's share of the window. Sent once as a key and once as a
    // menu choice, it must change the share and then restore exactly the old value, which shows
    // that both kinds pass through the dialog.
    const double before = p->shares.message;
    dialog->onCommand(zCommandEvt{cmdMessagePane, nullptr, notifyAccelerator});
    EXPECT_NE(p->shares.message, before);
    dialog->onCommand(zCommandEvt{cmdMessagePane, nullptr, notifyMenu});
    EXPECT_EQ(p->shares.message, before);
}

TEST_F(realProgramsTest, splashIsCentredAndDrawsTheLogo) {
    zFontCatalogue::useInstalled();
    t = std::make_unique<zTestApp>();
    cLogoDlg splash(nullptr);
    splash.showModeless();
    t->driver().processEvents();
    const zSize screen = t->app().screenSize();
    const zRect r = splash.windowRect();
    // The division is in whole pixels: on a 1024 by 768 screen the window's left edge is at 362
    // and its top at 284.
    EXPECT_EQ(r.left, (screen.width - 300) / 2);
    EXPECT_EQ(r.top, (screen.height - 200) / 2);
    EXPECT_EQ(r.width(), 300);
    EXPECT_EQ(r.height(), 200);
    fs::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/app");
    EXPECT_TRUE(saveWindowPicture(splash, std::string(CAVORIN_PICTURES_DIR) + "/app/splash.png"));
}

TEST_F(realProgramsTest, aProgramSavedInAnotherWindowMakesTheNextSaveAsk) {
    start();
    cProgram* first = main->programs()[0];
    const std::string path = dir + "t.cav";
    settle();
    t->script().dialogs().fileSave().answer(path);
    command(cmdSaveAs);
    // Both windows now hold the same file, which is what lets a save in one make the other out of
    // date.
    ASSERT_EQ(main->openProgramWindow(path, false, false), 1);
    ASSERT_EQ(main->programs().size(), 2u);
    cProgram* second = main->programs()[1];
    t->driver().type(*second->programEditor(), "x = 1\r");
    settle();
    command(cmdSave);
    // The save in the second window has to mark the first at once, without the first being
    // activated.
    EXPECT_TRUE(first->files().savedElsewhere);
    EXPECT_EQ(main->activeProgram(), second);

    main->activate(first);
    // No is the answer, so the question is tested without the file being overwritten.
    t->script().box().textContains("saved by another program").answer(idNo);
    command(cmdSave);
    // Must stop the test here when no box came up, since back() on an empty list is undefined.
    ASSERT_FALSE(t->script().boxes().empty());
    EXPECT_EQ(t->script().boxes().back().text,
              path + " has been saved by another program.\nDo you want to overwrite the disk file?   ");
}

// Sends three system messages while two windows are open; both windows must still be there
// afterwards and the document's foreground index must be 0.
TEST_F(realProgramsTest, systemChangesReachTheOpenWindows) {
    start();
    command(cmdNew);
    for (uint32_t message : {21u, 29u, 30u}) t->app().sysEvent(message);
    t->driver().idle(2);
    EXPECT_EQ(main->programs().size(), 2u);
    EXPECT_EQ(main->options()->document.foregroundIndex, 0);
}

TEST_F(realProgramsTest, mainWindowTakesTheIcon) {
    start();
    ASSERT_NE(main->icon(), nullptr);
    EXPECT_EQ(main->icon()->width(), 32);
    EXPECT_EQ(main->icon()->height(), 32);
    // One pixel near the left edge and one in the middle must differ, so an icon filled with a
    // single colour does not pass.
    EXPECT_NE(main->icon()->pixel(3, 16), main->icon()->pixel(16, 16));
}

// The map works on the document in front: a tab switch and another window's activation move it,
// and a window that closes leaves it without a target.
TEST_F(realProgramsTest, characterMapFollowsTheDocumentInFront) {
    start();
    command(cmdNew);
    ASSERT_EQ(main->programs().size(), 2u);
    settle();
    command(cmdCharacterMap);
    cCharMapDlg* map = main->characterMap();
    ASSERT_NE(map, nullptr);
    cProgram* second = main->programs()[1];
    // The cast gives the same pointer type as target(), so the comparisons are between the objects
    // themselves. Asking the program for its active document each time follows the tab switches.
    const auto targetOf = [](cProgram* p) { return dynamic_cast<cCharMapTarget*>(p->activeDocument()); };
    EXPECT_EQ(map->target(), targetOf(second));
    // Going through both tabs makes sure of a real switch, whichever one was in front before.
    for (int32_t tab : {0, 1}) {
        second->onDocumentTabChanged(tab);
        EXPECT_EQ(map->target(), targetOf(second)) << tab;
    }
    cProgram* first = main->programs()[0];
    main->activate(first);
    EXPECT_EQ(map->target(), targetOf(first));
    command(cmdCloseAll);
    settle();
    // The map stays open after its documents are gone, so a pointer kept here would lead to a
    // destroyed one.
    EXPECT_EQ(map->target(), nullptr);
}

// The program editor's block markers come from the shell's shared glyph strip, cell for cell.
TEST_F(realProgramsTest, programEditorDrawsBlockMarkersFromTheSharedStrip) {
    start();
    cEditor* e = main->programs()[0]->programEditor();
    ASSERT_NE(e, nullptr);
    // An active one-line block: the flag shows as a blank, the marker as glyph cell 3.
    e->text().insertLine(0, "\x10\x13x = 1", 7);
    e->invalidate();
    const cBlockDisp* strip = sharedBlockGlyphs().strip();
    ASSERT_NE(strip, nullptr);
    zBitmap shot;
    ASSERT_TRUE(grabWindowBitmap(*e, shot));
    fs::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/app");
    saveWindowPicture(*e, std::string(CAVORIN_PICTURES_DIR) + "/app/blockMarkers.png");
    const int32_t w = e->charWidth(), h = e->lineHeight();
    // The flag's blank takes the first character cell after the margin, so the marker is one
    // character width further right, in the first line.
    const int32_t x0 = e->leftMargin() + w, y0 = e->topMargin();
    // These two checks keep the pixel reads below inside the picture.
    ASSERT_LE(x0 + w, shot.width());
    ASSERT_LE(y0 + h, shot.height());
    // Two counts are kept: mismatches are pixels that differ from the strip, and ink is the pixels
    // of the glyph that differ from its cell's top left corner. Some ink is required, because a
    // blank cell could match an editor that drew no marker.
    int32_t ink = 0, mismatches = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Cells lie side by side in the strip, each one character wide: with a width of 8,
            // cell 3 covers columns 24 to 31.
            const uint32_t expected = strip->strip().pixel(3 * w + x, y);
            mismatches += shot.pixel(x0 + x, y0 + y) != expected;
            ink += expected != strip->strip().pixel(3 * w, 0);
        }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(mismatches, 0);
}
