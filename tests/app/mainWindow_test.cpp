// The main window driven through its start-up, commands and exit on a fresh ini folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/aboutBox.h"
#include "app/cMain.h"
#include "mainFixture.h"
#include "editor/cEditor.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/dlg/zControl.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/menu/zMenu.h"
#include "platform/test/zTestApp.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "program/programIcon.h"
#include "shell/cProgBar.h"
#include "shell/shellDialogTemplates.h"
#include "shell/optionRecords.h"
#include "shell/cPrintManager.h"
#include "program/testing/recordingRunControl.h"
#include "program/testing/testDocumentPanes.h"
#include "shell/buttonArt.h"
#include "shell/menuResources.h"
#include "shell/shellDialogTemplates.h"

namespace fs = std::filesystem;

// Looks at the About box from inside its loop and writes its picture.
struct aboutLook {
    zApp& app;
    std::string png;
    // look() fills these flags while the box is open, and the test reads them after the box has
    // closed. A box that was never found leaves them all false, so a missed look fails the test.
    bool seen = false, centred = false, iconSet = false, picture = false, saved = false;

    // Runs from the app's idle list, so it is also called when no About box is open and again
    // after the first look. The seen latch lets one call do the work and makes the later ones
    // return at once.
    int32_t look() {
        zFormDialog* d = zFormDialog::findOpen(aboutDialogId);
        if (!d || seen) return 0;
        seen = true;
        const zRect r = d->windowRect();
        const zSize screen = app.screenSize();
        // The halves are cut to whole pixels: on a screen 1024 wide, a box 401 wide must start at
        // 623 / 2 = 311.
        centred = r.left == (screen.width - r.width()) / 2 && r.top == (screen.height - r.height()) / 2;
        iconSet = d->icon() != nullptr;
        // The children's rectangles are compared in screen coordinates, so the corner of the
        // client area is converted to them first.
        const zPoint origin = d->clientToScreen({0, 0});
        for (zWindow* c : d->children()) {
            const zRect p = c->windowRect();
            // The picture is told from the other children by what it is not and where it is: no
            // zControl, its corner exactly on the client origin, a visible square of
            // aboutPictureSize.
            if (!dynamic_cast<zControl*>(c) && p.left == origin.x && p.top == origin.y &&
                p.width() == aboutPictureSize && p.height() == aboutPictureSize && c->isVisible())
                picture = true;
        }
        saved = saveWindowPicture(*d, png);
        return 0;
    }
};

struct mainWindowTest : mainFixture {
    // A saved program file the windows can open.
    std::string makeProgram(const std::string& name) {
        // Needs start() to have run, as the window is built on main. It is a local window that is
        // gone on return, so only the saved file remains. A failed save is reported, but the path
        // is still returned and the caller goes on.
        cProgramWindowLinks links;
        links.documents = &docs;
        links.run = &run;
        cProgram w(main.get(), "", 9, true, links);
        w.files().programFile.setPath((dir + name).c_str());
        w.files().untitledNumber = 0;
        EXPECT_TRUE(w.files().saveProgram());
        return dir + name;
    }
    // Work put off until idle time, such as the reset after closePrograms, is done here. Tests
    // that go on with an emptied frame must call it first.
    void idle() { t->driver().idle(2); }
};

TEST_F(mainWindowTest, failingStatusBarQuitsWithOneBoxAndLeavesTheIni) {
    writeIni("[lastfiles]\n[programs]\nkeep\n");
    t = std::make_unique<zTestApp>();
    t->script().box().textContains("Error while initializing").answer(idOk);
    // The second argument names the part that is withheld from the start-up, here the status bar.
    start({}, shellStatusBar);
    ASSERT_EQ(t->script().boxes().size(), 1u);
    EXPECT_EQ(t->script().boxes()[0].text, "Error while initializing Cavorin: Quitting!\n[ 280]   ");
    EXPECT_EQ(t->script().boxes()[0].caption, "Cavorin");
    EXPECT_TRUE(main->programs().empty());
    EXPECT_TRUE(t->app().quitPending());
    // The app must let go of the frame before main.reset() destroys it, or it would keep a pointer
    // to a dead window.
    t->app().setMainFrame(nullptr);
    main.reset();
    // No program is open at this point, so an ini written on the way out would have lost the
    // "keep" line. Finding the text unchanged shows that a failed start writes nothing.
    EXPECT_EQ(ini(), "[lastfiles]\n[programs]\nkeep\n");
}

TEST_F(mainWindowTest, aMissingServiceSetsItsStartUpBit) {
    struct withheld { uint32_t part; const char* text; };
    const withheld cases[] = {{shellClipboard, "Error while initializing Cavorin: Quitting!\n[ 204]   "},
                              {shellEqEditor, "Error while initializing Cavorin: Quitting!\n[ 210]   "}};
    for (const withheld& c : cases) {
        SCOPED_TRACE(c.text);
        // A new app for each case starts with an empty list of boxes, so the count of one below
        // covers this case alone.
        t = std::make_unique<zTestApp>();
        t->script().box().textContains("Error while initializing").answer(idOk);
        start({}, c.part);
        ASSERT_EQ(t->script().boxes().size(), 1u);
        EXPECT_EQ(t->script().boxes()[0].text, c.text);
        t->app().setMainFrame(nullptr);
        main.reset();
    }
}

TEST_F(mainWindowTest, startAndExitWithoutIniWriteTheDefaults) {
    start();
    ASSERT_EQ(main->buildResult(), 0u);
    ASSERT_EQ(main->programs().size(), 1u);
    EXPECT_EQ(main->programs()[0]->displayName(false), "Program<1>");
    EXPECT_EQ(main->openFolder(), dir + "install/samples/");
    exitAndClose();
    const std::string text = ini();
    // rfind with position 0 can match only at the very start, so this checks that [lastfiles]
    // opens the file.
    EXPECT_EQ(text.rfind("[lastfiles]\n", 0), 0u) << text;
    const size_t programs = text.find("[programs]\n"), desktop = text.find("[desktop]\n1 1 1 1 1 ");
    const size_t document = text.find("[document]\n"), editor = text.find("[editor]\n");
    const size_t dictionary = text.find("[dictionary]\n"), eq = text.find("[eqeditor]\n");
    // A section that is not found gives npos, the largest size_t, which cannot be less than the
    // next position. The chain therefore catches every missing section but the last, and that one
    // needs its own test.
    EXPECT_TRUE(programs < desktop && desktop < document && document < editor && editor < dictionary &&
                dictionary < eq && eq != std::string::npos)
        << text;
    // The 10 is the length of "[desktop]" with its line end, so line holds the values alone. Nine
    // blanks then mean ten values: the five ones matched above, four more and the closing 0.
    const std::string line = text.substr(desktop + 10, text.find('\n', desktop + 10) - desktop - 10);
    EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 9) << line;
    EXPECT_EQ(line.back(), '0') << line;
}

TEST_F(mainWindowTest, reopensRememberedProgramsAndTheCommandLineFileOnTop) {
    t = std::make_unique<zTestApp>();
    start();
    // The files are made in a first run because makeProgram needs a live main window. That run's
    // exit also leaves a complete ini to edit.
    const std::string a = makeProgram("a.cav"), b = makeProgram("b.cav");
    exitAndClose();
    const std::string text = ini();
    const size_t p = text.find("[programs]\n");
    // Only the list under [programs] is replaced; the text before it and everything from [desktop]
    // on stay as the program wrote them.
    writeIni(text.substr(0, p) + "[programs]\n" + b + "\n" + a + "\n" + text.substr(text.find("[desktop]")));
    // b is named both in the ini and, in quotes, on the command line. It must still open just
    // once, giving two windows: a as an icon at index 0 and b active at index 1.
    t = std::make_unique<zTestApp>("\"" + b + "\"");
    start();
    ASSERT_EQ(main->programs().size(), 2u);
    cProgram* pa = main->programs()[0];
    cProgram* pb = main->programs()[1];
    EXPECT_EQ(pa->displayName(true), a);
    EXPECT_EQ(pb->displayName(true), b);
    EXPECT_TRUE(pa->isIconic());
    EXPECT_EQ(main->activeProgram(), pb);
    EXPECT_EQ(main->openFolder(), dir);
}

// A name typed in a shell is relative to the folder the program started in; remembered as typed,
// it reopened nothing (or another folder's file of that name) when started from elsewhere.
// A program window carries the program's icon for its caption (the toolkit's mark showed where
// it had none).
TEST_F(mainWindowTest, aProgramWindowCarriesTheProgramsIcon) {
    start();
    ASSERT_EQ(main->programs().size(), 1u);
    const zBitmap* shown = main->programs()[0]->icon();
    ASSERT_NE(shown, nullptr);
    const zBitmap icon = makeProgramIcon();
    ASSERT_EQ(shown->width(), icon.width());
    // The window's bitmap is compared by content, not by address, with a newly made icon. ASSERT
    // leaves the test at the first pixel that differs, which avoids a message for every one.
    for (int32_t y = 0; y < icon.height(); ++y)
        for (int32_t x = 0; x < icon.width(); ++x) ASSERT_EQ(shown->pixel(x, y), icon.pixel(x, y)) << x << "," << y;
    exitAndClose();
}

TEST_F(mainWindowTest, aCommandLineNameRelativeToTheStartFolderIsRememberedWhole) {
    t = std::make_unique<zTestApp>();
    start();
    const std::string b = makeProgram("b.cav");
    exitAndClose();
    const fs::path was = fs::current_path();
    // The current folder belongs to the whole process, so it is changed for the start alone and
    // put back straight after. The name checks then run from another folder, where a name kept as
    // "b.cav" would not equal the full path.
    fs::current_path(dir);
    t = std::make_unique<zTestApp>("b.cav");
    start();
    fs::current_path(was);
    ASSERT_EQ(main->programs().size(), 1u);
    EXPECT_EQ(main->programs()[0]->displayName(true), b);
    exitAndClose();
    const std::string text = ini();
    EXPECT_NE(text.find("[lastfiles]\n" + b + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[programs]\n" + b + "\n"), std::string::npos) << text;
}

TEST_F(mainWindowTest, exitRemembersTheActiveProgramFirst) {
    t = std::make_unique<zTestApp>();
    start();
    const std::string a = makeProgram("a.cav"), b = makeProgram("b.cav"), c = makeProgram("c.cav");
    // Removes the untitled program that the start opened, so that the list written at exit holds
    // a, b and c alone.
    main->closePrograms("Close All", false);
    idle();
    for (const std::string& f : {a, b, c}) ASSERT_EQ(main->openProgramWindow(f, false, false), 1);
    // The middle window is made active so that the order changes: a, b, c must be written as b, a,
    // c. The second start then shows that the first name in the list becomes the active program.
    main->activate(main->programs()[1]);
    exitAndClose();
    const std::string text = ini();
    EXPECT_NE(text.find("[programs]\n" + b + "\n" + a + "\n" + c + "\n"), std::string::npos) << text;
    start();
    ASSERT_EQ(main->programs().size(), 3u);
    EXPECT_EQ(main->activeProgram()->displayName(true), b);
}

TEST_F(mainWindowTest, newCascadesAndBeepsWhileTheResetIsPending) {
    start();
    main->closePrograms("Close All", false);
    main->mainCommand(cmdNew);
    EXPECT_TRUE(main->programs().empty());  // the reset is still pending: a beep only
    idle();
    const zRect area = main->client().clientRect();
    // Each new window steps 20 pixels right and down, and the fifth starts again at 0. The size
    // leaves 60 pixels free, so even the window at offset 60 ends at the edge of the area: 60 +
    // (width - 60) = width.
    const int32_t offsets[] = {0, 20, 40, 60, 0};
    for (int32_t i = 0; i < 5; ++i) {
        main->mainCommand(cmdNew);
        ASSERT_EQ(main->programs().size(), size_t(i + 1));
        cProgram* p = main->programs().back();
        EXPECT_EQ(p->displayName(false), "Program<" + std::to_string(i + 1) + ">");
        const zRect r = p->windowRect();
        const zRect c = main->client().windowRect();
        // Both rectangles are in the same coordinates, so their difference is the offset inside
        // the client area wherever the main window stands.
        EXPECT_EQ(r.left - c.left, offsets[i]) << i;
        EXPECT_EQ(r.top - c.top, offsets[i]) << i;
        EXPECT_EQ(r.width(), area.width() - 60);
        EXPECT_EQ(r.height(), area.height() - 60);
    }
}

TEST_F(mainWindowTest, lowMemoryRefusesNewAndNoProgramStateGreysTheRanges) {
    start();
    main->closePrograms("Close All", false);
    idle();
    zMenu& bar = *main->menuBar();
    for (int32_t id : {cmdNew, cmdOpen, cmdPrinterSetup, cmdExit}) EXPECT_FALSE(bar.isGreyed(id)) << id;
    for (int32_t id : {cmdClose, 8152, cmdUndo, cmdFind, cmdCompile, cmdCascade}) {
        // Greying is checked only for ids the menu bar really has; one that is absent is passed
        // over.
        if (bar.hasItem(id)) {
            EXPECT_TRUE(bar.isGreyed(id)) << id;
        }
    }
    const cProgBar& pb = *main->programBar();
    // With no program open exactly the entries 0, 1 and 27 may be enabled. Comparing for equality
    // also catches an entry that is enabled when it should not be.
    for (int32_t entry = 0; entry < pb.entryCount(); ++entry)
        EXPECT_EQ((pb.flags(entry) & cToolBar::flagEnabled) != 0, entry == 0 || entry == 1 || entry == 27) << entry;
    freeMemory = 100000;
    t->script().box().textContains("Memory").answer(idOk);
    main->mainCommand(cmdNew);
    // ASSERT ends the test here when no box came, since back() on an empty list is undefined.
    ASSERT_FALSE(t->script().boxes().empty());
    EXPECT_EQ(t->script().boxes().back().text, "Memory is very low.  \nOperation aborted.   ");
    EXPECT_TRUE(main->programs().empty());
}

TEST_F(mainWindowTest, printerSetupWithoutPrinterSaysSo) {
    start();
    // A status of 0 means a printer is present. The box would then not appear, so the test is
    // skipped before an answer is scripted for it.
    if (main->printManager()->status() == 0) GTEST_SKIP() << "a printer is installed";
    t->script().box().textContains("No Printers").answer(idOk);
    main->mainCommand(cmdPrinterSetup);
    ASSERT_FALSE(t->script().boxes().empty());
    EXPECT_EQ(t->script().boxes().back().text, "No Printers Installed!\nUse Operating System\nto install a printer.");
    EXPECT_EQ(t->script().boxes().back().caption, "Printer Setup");
}

TEST_F(mainWindowTest, barTogglesAndThePictureOfTheMainWindow) {
    start();
    main->move(0, 0, 900, 600);
    main->show(swRestore);
    idle();
    ASSERT_EQ(main->programs().size(), 1u);
    EXPECT_TRUE(main->programBar()->stripCreated());
    // The option and the menu's check mark must change together, so both are read after each of
    // the two toggles.
    main->mainCommand(cmdStatusBar);
    EXPECT_EQ(main->options()->desktop.statusBar, 0);
    EXPECT_TRUE(main->menuBar()->isChecked(cmdStatusBar) == false);
    main->mainCommand(cmdStatusBar);
    EXPECT_EQ(main->options()->desktop.statusBar, 1);
    EXPECT_TRUE(main->menuBar()->isChecked(cmdStatusBar));
    // Two toggles bring the option back to 1, where it started; the state in between is not
    // checked.
    main->mainCommand(cmdAutoSize);
    main->mainCommand(cmdAutoSize);
    EXPECT_EQ(main->options()->desktop.panesAutoSize, 1);
    idle();
    fs::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/app");
    EXPECT_TRUE(saveWindowPicture(*main, std::string(CAVORIN_PICTURES_DIR) + "/app/mainWindow.png"));
}

TEST_F(mainWindowTest, missingCommandLineFileIsReportedOnceWithNothingRemembered) {
    t = std::make_unique<zTestApp>(dir + "gone.cav");
    t->script().box().textContains("not found").answer(idOk);
    start();
    ASSERT_EQ(t->script().boxes().size(), 1u);
    EXPECT_NE(t->script().boxes()[0].text.find("gone.cav"), std::string::npos) << t->script().boxes()[0].text;
    // A named file that is missing leaves the frame empty, whereas a start with neither a file
    // name nor an ini opens Program<1>.
    EXPECT_TRUE(main->programs().empty());
}

TEST_F(mainWindowTest, exitingMinimisedKeepsTheLastRestoredRectangle) {
    start();
    main->show(swRestore);
    main->move(10, 20, 700, 500);
    main->show(swShowMinimized);
    // Windows parks a minimised window at -32000, -32000 with a small size. That rectangle must
    // not replace the restored one, so the ini has to keep 700 by 500.
    main->move(-32000, -32000, 160, 30);
    // A copy, so the values can still be checked after the exit.
    const cDesktopOptions d = main->options()->desktop;
    exitAndClose();
    EXPECT_EQ(d.maximised, 0);
    EXPECT_GE(d.left, 0);
    EXPECT_GE(d.top, 0);
    EXPECT_NE(ini().find(" 700 500 0\n[document]"), std::string::npos) << ini();
}

TEST_F(mainWindowTest, colourChangeMakesDocumentColoursAutomaticAndEscClosesAbout) {
    start();
    cOptionRecords& o = *main->options();
    // The indices start at values other than 0 so that a reset to 0 shows. The editor's index and
    // colour are noted as well, to prove that the event leaves them alone.
    o.document.foregroundIndex = 3;
    o.document.backgroundIndex = 4;
    o.editor.keywordIndex = 5;
    const zColor keyword = o.editor.keyword;
    t->app().sysEvent(21);
    EXPECT_EQ(o.document.foregroundIndex, 0);
    EXPECT_EQ(o.document.backgroundIndex, 0);
    EXPECT_EQ(o.editor.keywordIndex, 5);
    EXPECT_EQ(o.editor.keyword, keyword);

    registerAppDialogs();
    fs::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/app");
    aboutLook look{t->app(), std::string(CAVORIN_PICTURES_DIR) + "/app/about.png"};
    // Added before the command, because mainCommand(cmdAbout) comes back only when the box has
    // closed. It is removed afterwards, before look goes out of scope, as the idle list holds its
    // address.
    t->app().idle().add<&aboutLook::look>(&look);
    // The two idle rounds come before the Esc key so that look() finds the box still open.
    t->script().dialogs().dialog(aboutDialogId).runIdle(2).key(0x1B);
    main->mainCommand(cmdAbout);
    t->app().idle().remove<&aboutLook::look>(&look);
    ASSERT_EQ(t->script().dialogs().dialogsRun().size(), 1u);
    EXPECT_EQ(t->script().dialogs().dialogsRun()[0], aboutDialogId);
    EXPECT_EQ(t->script().dialogs().pendingDialogs(), 0u);
    EXPECT_TRUE(look.seen);
    EXPECT_TRUE(look.centred);
    EXPECT_TRUE(look.iconSet);
    EXPECT_TRUE(look.picture);
    EXPECT_TRUE(look.saved);
}

TEST_F(mainWindowTest, openDialogStartsInSamplesAndMovesToTheChosenFolder) {
    t = std::make_unique<zTestApp>();
    start();
    const std::string a = makeProgram("a.cav");
    auto& dialogs = t->script().dialogs();
    // Answers are scripted before the command that asks for them, since the dialog is over when
    // mainCommand returns. This first one is cancelled and serves to show the title, folder and
    // filters the dialog starts with.
    dialogs.fileOpen().cancel();
    main->mainCommand(cmdOpen);
    ASSERT_EQ(dialogs.files().size(), 1u);
    EXPECT_EQ(dialogs.files()[0].title, "Open");
    EXPECT_EQ(dialogs.files()[0].initialName, dir + "install/samples/*.cav");
    EXPECT_EQ(dialogs.files()[0].filters.size(), 5u);
    dialogs.fileOpen().answer(a);
    main->mainCommand(cmdOpen);
    EXPECT_EQ(main->openFolder(), dir);
    // The untitled program from the start stays open, so the chosen file makes two.
    ASSERT_EQ(main->programs().size(), 2u);
    EXPECT_EQ(main->activeProgram()->displayName(true), a);
}

TEST_F(mainWindowTest, closeAllStopsAtACancelledSaveQuestion) {
    start();
    main->mainCommand(cmdNew);
    main->mainCommand(cmdNew);
    ASSERT_EQ(main->programs().size(), 3u);
    // Only the middle program is changed, so it alone asks to be saved. Close All closes the first
    // without a question, Cancel at the second stops it, and the second and third remain, with
    // Program<2> now at index 0.
    t->driver().type(*main->programs()[1]->programEditor(), "x = 1");
    t->script().box().textContains("has been changed").answer(idCancel);
    main->mainCommand(cmdCloseAll);
    ASSERT_EQ(main->programs().size(), 2u);
    EXPECT_EQ(main->programs()[0]->displayName(false), "Program<2>");
}

TEST_F(mainWindowTest, editorOptionsReachEveryProgramWindowOnOk) {
    start();
    main->mainCommand(cmdNew);
    t->script().dialogs().dialog(editorOptionsDialogId).set(editorOptDlgUndo, "7").click(idOk);
    main->mainCommand(cmdEditorOptions);
    EXPECT_EQ(t->script().dialogs().pendingDialogs(), 0u);
    EXPECT_EQ(main->options()->editor.undoLevels, 7);
    for (cProgram* p : main->programs())
        EXPECT_EQ(p->messagePane()->textFont(), main->options()->editor.normalFont());

    // Document Options: the documents apply them after OK only.
    const auto applied = [&] {
        // Counts how often the report and draft of all open programs were told to apply the
        // settings. The static_cast is unchecked and relies on the fixture having supplied
        // recording documents.
        int32_t n = 0;
        for (cProgram* p : main->programs())
            for (cProgramDocument* d : {p->files().report, p->files().draft}) {
                auto& log = static_cast<cRecordingDocument*>(d)->log;
                n += int32_t(std::count(log.begin(), log.end(), "appSettings"));
            }
        return n;
    };
    t->script().dialogs().dialog(documentOptionsDialogId).click(idCancel);
    main->mainCommand(cmdDocumentOptions);
    EXPECT_EQ(t->script().dialogs().pendingDialogs(), 0u);
    // Still zero after Editor Options was accepted and Document Options cancelled, so neither
    // reached the documents.
    EXPECT_EQ(applied(), 0);
    t->script().dialogs().dialog(documentOptionsDialogId).click(idOk);
    main->mainCommand(cmdDocumentOptions);
    EXPECT_EQ(t->script().dialogs().pendingDialogs(), 0u);
    // Two programs with a report and a draft each: 2 x 2 = 4, one notice per document.
    EXPECT_EQ(applied(), 4);
}

TEST_F(mainWindowTest, activatingAnotherProgramLetsGoOfThePanesOfTheLast) {
    start();
    main->mainCommand(cmdNew);
    ASSERT_EQ(main->programs().size(), 2u);
    ASSERT_EQ(main->activeProgram(), main->programs()[1]);
    // Cleared so that the log holds only what the next activation causes.
    docs.log.clear();
    main->activate(main->programs()[0]);
    const auto left = [&](int32_t n) {
        return std::find(docs.log.begin(), docs.log.end(), "leave " + std::to_string(n)) != docs.log.end();
    };
    // It is enough that one of the two panes was left.
    EXPECT_TRUE(left(2) || left(3));
    docs.log.clear();
    // Activating the program that is already active must leave nothing, so the log stays empty.
    main->activate(main->programs()[0]);
    EXPECT_TRUE(docs.log.empty());
}
