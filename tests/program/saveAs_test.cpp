// Save As driven through scripted file dialogs and questions: refusals, replace questions, the
// names that follow the program, and a failed save.
#include "programFixture.h"

struct saveAsTest : programFixture {};

TEST_F(saveAsTest, ModuleFileRefusedThenReplaceQuestions) {
    setText(ed, {"a = 1"});
    name("t.cav");
    ASSERT_TRUE(files->saveProgram());
    // Both files have to exist on disk with known bytes: one is the module to be refused, the
    // other the target of the replace questions, whose byte shows later whether it was
    // overwritten.
    writeBytes(dir + "m.cav", {1});
    writeBytes(dir + "other.cav", {2});
    ASSERT_TRUE(files->moduleList->insert(0, "M", "m.cav"));

    // One saveAsDialog call uses all three file answers. The refusal and the No each lead back to
    // the file dialog, while Cancel on the third ends the call with false.
    script.fileSave().answer(dir + "m.cav");
    script.box().textContains("Save request denied!\nThe file  " + dir + "m.cav\nis a module of the current program.   ")
        .captionIs("Cavorin");
    // The name is typed without an extension; ".cav" is added before the check for an existing
    // file, so the question names other.cav.
    script.fileSave().answer(dir + "other");
    script.box().textContains("Replace existing\n" + dir + "other.cav?   ").captionIs("Save As").answer(idNo);
    script.fileSave().answer(dir + "other.cav");
    script.box().textContains("Replace existing").answer(idCancel);
    EXPECT_FALSE(files->saveAsDialog(saveAsProgram));
    ASSERT_EQ(script.dialogs().files().size(), 3u);
    EXPECT_EQ(script.dialogs().files()[0].title, "Save Program As");
    EXPECT_EQ(script.dialogs().files()[0].initialName, dir + "t.cav");
    EXPECT_EQ(files->programFile.fullName().str(), dir + "t.cav");
    EXPECT_EQ(fileBytes(dir + "other.cav"), std::vector<uint8_t>{2});

    script.fileSave().answer(dir + "other.cav");
    script.box().textContains("Replace existing").answer(idYes);
    EXPECT_TRUE(files->saveAsDialog(saveAsProgram));
    EXPECT_EQ(files->programFile.fullName().str(), dir + "other.cav");
    // The old file was a single byte, so a larger size shows that the program was really written
    // over it.
    EXPECT_GT(fileBytes(dir + "other.cav").size(), 72u);
    EXPECT_TRUE(host.logged("recent " + dir + "other.cav"));
}

TEST_F(saveAsTest, NamesFollowTheProgram) {
    setText(ed, {"a = 1"});
    name("t.cav");
    // The executable has the program's own folder and base name, so it follows to sub/new.cex. The
    // library has a different folder and name, so it stays where it is.
    files->executableFile.setPath((dir + "t.cex").c_str());
    files->libraryFile.setPath((dir + "elsewhere/lib.clb").c_str());
    std::filesystem::create_directories(dir + "sub");
    script.fileSave().answer(dir + "sub/new");
    ASSERT_TRUE(files->saveAsDialog(saveAsProgram));
    EXPECT_EQ(files->programFile.fullName().str(), dir + "sub/new.cav");
    EXPECT_EQ(files->executableFile.fullName().str(), dir + "sub/new.cex");
    EXPECT_EQ(files->libraryFile.fullName().str(), dir + "elsewhere/lib.clb");
    EXPECT_EQ(files->reportFile.fullName().str(), dir + "sub/new.rep");
    // The Auto module folder moved with the program before the file was written.
    EXPECT_EQ(files->moduleList->directory, dir + "sub/");
    EXPECT_TRUE(host.logged("reload module list"));
}

// The target folder does not exist, so the file cannot be opened for writing. Neither the
// program's name nor the module folder may then be left at the new place.
TEST_F(saveAsTest, FailedSaveKeepsTheOldName) {
    setText(ed, {"a = 1"});
    name("t.cav");
    script.fileSave().answer(dir + "missing/folder/x.cav");
    script.box().textContains("Unable to Open File").captionIs("Program");
    EXPECT_FALSE(files->saveAsDialog(saveAsProgram));
    EXPECT_EQ(files->programFile.fullName().str(), dir + "t.cav");
    EXPECT_EQ(files->moduleList->directory, dir);
}

TEST_F(saveAsTest, ReportTakesTheExtensionOfItsFilter) {
    report.text = "r";
    files->reportFile.setPath((dir + "t.rep").c_str());
    // The second argument is the chosen filter. Filter 2 is RTF and replaces the typed ".rep", so
    // the file becomes out.rtf.
    script.fileSave().answer(dir + "out.rep", 2);
    ASSERT_TRUE(files->saveAsDialog(saveAsReport));
    EXPECT_EQ(files->reportFile.fullName().str(), dir + "out.rtf");
    EXPECT_TRUE(exists(dir + "out.rtf"));
    EXPECT_FALSE(host.logged("recent " + dir + "out.rtf"));
    // The dialog is offered the name without its extension, since the filter decides which one is
    // added.
    EXPECT_EQ(script.dialogs().files()[0].initialName, dir + "t");
    EXPECT_EQ(script.dialogs().files()[0].filterIndex, 1);

    script.fileSave().answer(dir + "plain.txt", 1);
    ASSERT_TRUE(files->saveAsDialog(saveAsReport));
    EXPECT_EQ(files->reportFile.fullName().str(), dir + "plain.rep");
    // After the RTF save the next dialog opens on filter 2; choosing filter 1 there turns
    // plain.txt into plain.rep.
    EXPECT_EQ(script.dialogs().files()[1].filterIndex, 2);
    EXPECT_EQ(fileBytes(dir + "plain.rep")[0], 0xAA);

    // A typed ".rtf" is RTF whatever the filter.
    script.fileSave().answer(dir + "typed.rtf", 1);
    ASSERT_TRUE(files->saveAsDialog(saveAsReport));
    EXPECT_EQ(files->reportFile.fullName().str(), dir + "typed.rtf");
    EXPECT_TRUE(exists(dir + "typed.rtf"));
    EXPECT_FALSE(exists(dir + "typed.rep"));
    EXPECT_FALSE(host.logged("recent " + dir + "typed.rtf"));
}
