// The Modules dialog driven through its controls: typing a module in, refused characters,
// Browse, requests to the window, and a sub-module's list shown read-only.
#include "programFixture.h"

#include "platform/core/zEvents.h"
#include "platform/dlg/zButtons.h"
#include "platform/test/zDialogScript.h"
#include "program/cModuleDlg.h"
#include "program/cModulePane.h"

// Drives the Modules dialog through its control ids and checks the module list behind it, the
// texts shown and the requests it raises. open() gives the dialog the address of current, which
// the dialog redirects when a sub-module's list is entered or left, and a callback that logs
// requests. A test names the program file before it calls open(), so that module files can be
// stored relative to its folder. TearDown drops the dialog before the base fixture, whose list and
// frame it uses.
struct modulesDialogTest : programFixture {
    cModuleList* current = nullptr;
    std::vector<std::string> requests;
    std::unique_ptr<cModuleDlg> dlg;

    void open() {
        current = files->moduleList;
        // The callback gets no arguments, so it reads the code and index from the list at the
        // moment of the request and logs them as one string, such as "5 0".
        dlg = std::make_unique<cModuleDlg>(&frame, &current, files->moduleList, [this] {
            requests.push_back(std::to_string(files->moduleList->requestCode) + " " +
                               std::to_string(files->moduleList->requestIndex));
        }, "T");
    }
    void TearDown() override {
        dlg.reset();
        programFixture::TearDown();
    }
};

TEST_F(modulesDialogTest, TypedNameAddsAModule) {
    name("t.cav");
    open();
    EXPECT_EQ(dlg->text(), "Modules: T");
    EXPECT_EQ(dlg->pane()->selection(), 0);   // the empty row of an empty list
    zOpenDialog d(modulesDialogId);
    // The blank and the asterisk are refused one by one and the other characters go in, leaving
    // "Solver". Return then stores the name and moves on to the file line.
    d.focus(moduleDlgName).type(moduleDlgName, "So lv*er").expectText(moduleDlgName, "Solver").key(vk::ret)
        .expectFocus(moduleDlgFile);
    ASSERT_TRUE(d.ok());
    ASSERT_EQ(files->moduleList->count, 1);
    EXPECT_EQ(files->moduleList->at(0)->name.str(), "Solver");
    // The entry exists from its name alone; the file name stays null until a file is given.
    EXPECT_EQ(files->moduleList->at(0)->fileName, nullptr);
    EXPECT_TRUE(files->moduleList->changed);

    // The file line refuses the asterisk but takes a blank.
    zOpenDialog(modulesDialogId).type(moduleDlgFile, "a*b c").expectText(moduleDlgFile, "ab c");
    EXPECT_TRUE(dlg->tip()->isVisible());
    // The first Escape discards the edit and hides the tip; the dialog itself stays open.
    zOpenDialog(modulesDialogId).key(vk::escape).expectText(moduleDlgFile, "");
    EXPECT_FALSE(dlg->tip()->isVisible());

    std::filesystem::create_directories(dir + "pictures");
    std::filesystem::create_directories(CAVORIN_PICTURES_DIR);
    saveWindowPicture(*dlg, std::string(CAVORIN_PICTURES_DIR) + "/modulesDialog.png");

    // Esc in a line that holds no edit is the dialog's: it closes, as Close does.
    ASSERT_TRUE(dlg->isRunning());
    zOpenDialog(modulesDialogId).key(vk::escape);
    EXPECT_FALSE(dlg->isRunning());
}

TEST_F(modulesDialogTest, BrowseStoresTheRelativeName) {
    name("t.cav");
    open();
    script.fileOpen().answer(dir + "lib/solver.cav", 1);
    zOpenDialog(modulesDialogId).click(moduleDlgBrowse);
    ASSERT_EQ(files->moduleList->count, 1);
    cModule* m = files->moduleList->at(0);
    // The chosen file lies below the program's folder, so just the part after that folder is
    // stored. The empty name is filled from the file name.
    EXPECT_EQ(m->fileName->fullName().str(), "lib/solver.cav");
    EXPECT_EQ(m->name.str(), "solver");
    EXPECT_EQ(script.dialogs().files().back().title, "Select Module");
    EXPECT_EQ(script.dialogs().files().back().initialName, dir + "*.cav");
    zOpenDialog(modulesDialogId).expectText(moduleDlgName, "solver").expectText(moduleDlgFile, "lib/solver.cav")
        .expectFocus(moduleDlgName);

    // Insert, move and remove through the buttons.
    zOpenDialog(modulesDialogId).click(moduleDlgInsert);
    ASSERT_EQ(files->moduleList->count, 2);
    EXPECT_EQ(files->moduleList->at(1), m);
    dlg->pane()->select(1);
    zOpenDialog(modulesDialogId).click(moduleDlgUp);
    EXPECT_EQ(files->moduleList->at(0), m);
    zOpenDialog(modulesDialogId).click(moduleDlgRemove);
    EXPECT_EQ(files->moduleList->count, 1);
    EXPECT_EQ(requests.back(), "5 0");
    zOpenDialog(modulesDialogId).click(moduleDlgReload);
    // Reload concerns no single row, so the index logged is -1.
    EXPECT_EQ(requests.back(), "2 -1");
}

TEST_F(modulesDialogTest, SubListIsShownReadOnly) {
    name("t.cav");
    ASSERT_TRUE(files->moduleList->insert(0, "Solver", "solver.cav"));
    cModule* solver = files->moduleList->at(0);
    solver->list = new cModuleList(&host, solver, false, 1700);
    ASSERT_TRUE(solver->list->insert(0, "Inner", "inner.cav"));
    open();
    dlg->pane()->select(0);
    // Opening a module that has a list of its own makes current point to that list and adds the
    // module's name to the title.
    dlg->pane()->openSelected();
    EXPECT_EQ(current, solver->list);
    EXPECT_EQ(dlg->text(), "Modules: T -> Solver");
    EXPECT_FALSE(dlg->editingEnabled());
    EXPECT_FALSE(dlg->control(109)->isEnabled());
    EXPECT_FALSE(dlg->control(105)->isEnabled());
    EXPECT_EQ(dlg->pane()->selection(), -1);   // the ".." row
    // In a sub-list the first row leads back, so row 0 maps to index -1 and the modules start one
    // row lower. Convert rows with indexOf() before using them as list indices.
    EXPECT_EQ(dlg->pane()->indexOf(0), -1);
    // With the ".." row selected, the same call returns to the parent list and editing is enabled
    // again.
    dlg->pane()->openSelected();
    EXPECT_EQ(current, files->moduleList);
    EXPECT_EQ(dlg->text(), "Modules: T");
    EXPECT_TRUE(dlg->control(109)->isEnabled());
}
