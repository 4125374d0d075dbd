// Program window commands through the desktop program with its real documents and run side:
// Clear Draft, the run controls of the active window while another window's run ends, Save
// Report As by the typed extension, a compile error's marked line, the main module's chain after
// Save As, the printed program text's margins, a file typed into the Modules dialog, and Go to
// Page beyond a short Report's only page.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pane/searchDialogs.h"
#include "journeyExport.h"
#include "platform/dlg/zControl.h"
#include "platform/messageBox.h"
#include "platform/print/zPrinterDisplay.h"
#include "platform/test/toolkitKeys.h"
#include "progfile/cModule.h"
#include "progfile/cModuleList.h"
#include "program/cModuleDlg.h"
#include "realWindowFixture.h"
#include "shell/cPrintManager.h"
#include "shell/cDocBar.h"
#include "shell/cProgBar.h"
#include "shell/cStatusBar.h"
#include "shell/commandIds.h"

namespace fs = std::filesystem;

namespace {

struct programWindowCommands : realWindowFixture {};

std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
        pclose(f);
    }
    return out;
}

// The value of attribute `name` in the first element of pdftotext's -bbox form that holds it.
double boxValue(const std::string& boxes, const std::string& element, const std::string& name) {
    const size_t at = boxes.find("<" + element + " ");
    if (at == std::string::npos) return -1;
    const size_t v = boxes.find(name + "=\"", at);
    return v == std::string::npos ? -1 : std::atof(boxes.c_str() + v + name.size() + 2);
}

TEST_F(programWindowCommands, clearDraftEmptiesTheDraftWhicheverPaneHasTheFocus) {
    cProgram* p = open();
    setProgram(p, {"PRINTLN \"one\"", "PRINTLN \"two\""});
    const std::vector<cPane*> panes = {p->programEditor(), p->reportPane(), p->messagePane()};
    for (cPane* pane : panes) {
        SCOPED_TRACE(pane == p->programEditor() ? "editor" : pane == p->reportPane() ? "report" : "messages");
        ASSERT_TRUE(runToEnd(p));
        settle();
        const std::vector<std::string> printed = mainText(draft(p));
        ASSERT_GE(printed.size(), 2u);
        ASSERT_EQ(printed[0].rfind("one", 0), 0u);
        pane->setFocus();
        EXPECT_EQ(command(cmdClearDraft), 1);
        settle();
        std::string left;
        for (const std::string& para : mainText(draft(p))) left += para;
        EXPECT_EQ(left, "");
    }
}

TEST_F(programWindowCommands, aRunEndingInAnotherWindowLeavesTheActiveWindowsRunControls) {
    cProgram* a = open();
    setProgram(a, {"s = 0", "FOR i = 1 TO 100000000 s += 1"});
    command(cmdNew);
    settle();
    cProgram* b = active();
    ASSERT_NE(a, b);
    setProgram(b, {"x = 0", "FOR i = 1 TO 20000 x += 1"});
    command(cmdRun);
    ASSERT_TRUE(idleUntil([&] { return runOf(b).running; }));

    main->activate(a);
    command(cmdRun);
    ASSERT_TRUE(idleUntil([&] { return runOf(a).running; }));
    command(cmdPause);
    ASSERT_TRUE(idleUntil([&] { return runOf(a).paused() && !runOf(a).requestPending; }));
    cProgStatusBar* status = main->statusBar();
    cProgBar* bar = main->programBar();
    const auto down = [&](int32_t entry) { return (bar->flags(entry) & cToolBar::flagDown) != 0; };
    ASSERT_STREQ(status->storedText(3), "Pause");
    ASSERT_TRUE(down(17));

    // The other window's run ends behind the active one.
    ASSERT_TRUE(idleUntil([&] { return !runOf(b).busy(); }));
    EXPECT_EQ(active(), a);
    EXPECT_STREQ(status->storedText(3), "Pause");
    EXPECT_TRUE(down(17));
    EXPECT_FALSE(down(14));
    t->script().box().textContains("Stop").answer(idYes);
    command(cmdStop);
    settle();
}

TEST_F(programWindowCommands, saveReportAsWritesRtfWhenTheTypedNameEndsInRtf) {
    cProgram* p = open();
    report(p)->setFocus();
    t->driver().type(*report(p), "Results");
    settle();
    struct typed { std::string name; int32_t filter; std::string written; bool rtf; };
    const typed cases[] = {{"plain.rtf", 1, "plain.rtf", true},
                           {"upper.RTF", 1, "upper.RTF", true},
                           {"native.rep", 1, "native.rep", false},
                           {"chosen.rep", 2, "chosen.rtf", true}};
    for (const typed& c : cases) {
        SCOPED_TRACE(c.name);
        t->script().dialogs().fileSave().answer(dir + c.name, c.filter);
        command(cmdSaveReportAs);
        settle(5);
        const std::string bytes = fileBytes(dir + c.written);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.rfind("{\\rtf", 0) == 0, c.rtf) << bytes.substr(0, 8);
        if (c.rtf) {
            EXPECT_NE(bytes.find("Results"), std::string::npos);
        }
    }
    EXPECT_FALSE(fs::exists(dir + "plain.rep"));
}

TEST_F(programWindowCommands, aCompileErrorMarksItsLineAndAClickOnTheMessageMarksItAgain) {
    cProgram* p = open();
    setProgram(p, {"a = 1", "b = 2", "c = a +", "d = 4"});
    t->script().box().textContains("Compilation Errors").answer(idOk);
    command(cmdCompile);
    settle();
    cMsgEditor* messages = p->messagePane();
    ASSERT_GT(messages->text().lineCount(), 0);
    cEditor* editor = p->programEditor();
    EXPECT_EQ(editor->errorLine(), 2) << messages->lineString(0);

    // Back in the editor elsewhere, the marker gone; a click on the message marks the line again.
    editor->setFocus();
    editor->setErrorLine(-1);
    editor->setCaret(0, 1);
    t->driver().click(*messages, 4, 2);
    settle(5);
    EXPECT_EQ(editor->errorLine(), 2);
    int32_t row = 0, column = 0;
    editor->caretPosition(row, column);
    EXPECT_EQ(row, 2);
}

TEST_F(programWindowCommands, saveAsUnlinksTheMainModuleFromItsOldFilesInstances) {
    cProgram* p = open();
    setProgram(p, {"a = 1"});
    t->script().dialogs().fileSave().answer(dir + "old.cav");
    command(cmdSaveAs);
    cProgramFiles& f = p->files();
    ASSERT_EQ(f.programFile.fullName().str(), dir + "old.cav");
    // The program lists its own file: that row is an instance of the program's own module.
    ASSERT_TRUE(f.moduleList->insert(0, nullptr, nullptr));
    f.moduleList->setFile(0, "old.cav");
    cModule* row = f.moduleList->at(0);
    ASSERT_EQ(row->resolvedModule(), &f.programModule);
    command(cmdSave);

    t->script().dialogs().fileSave().answer(dir + "new.cav");
    command(cmdSaveAs);
    ASSERT_EQ(f.programFile.fullName().str(), dir + "new.cav");
    // The row still names old.cav: it is that file now, no longer the renamed program.
    EXPECT_EQ(f.programModule.nextInstance, nullptr);
    EXPECT_EQ(row->previousInstance, nullptr);
    EXPECT_EQ(row->resolvedModule(), row);
    EXPECT_TRUE(row->flags & moduleLoaded);
    EXPECT_EQ(f.moduleList->resolvedPathOf(0), dir + "old.cav");
}

TEST_F(programWindowCommands, printedProgramTextKeepsClearOfThePaperEdges) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils are not installed";
    const std::string folder = dir + "printed";
    const journeyPdfPrinter printer(folder);
    // The PDF carries text only in the installed faces.
    zFontCatalogue::useInstalled();
    cProgram* p = open();
    setProgram(p, {"x = 1", "PRINTLN x"});
    p->programEditor()->setFocus();
    t->script().dialogs().dialog(printEditorDialogId).click(idOk);
    command(cmdPrint);
    std::string pdf;
    ASSERT_TRUE(idleUntil([&] {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().extension() == ".pdf") pdf = entry.path().string();
        return !pdf.empty();
    }, 2000));
    settle(5);
    const std::string boxes = commandOutput("pdftotext -bbox '" + pdf + "' -");
    // A quarter of an inch at least on the left of the text and above the header.
    const double left = boxValue(boxes, "word", "xMin"), top = boxValue(boxes, "word", "yMin");
    EXPECT_GE(left, 18.0) << boxes;
    EXPECT_GE(top, 18.0) << boxes;
    EXPECT_NE(boxes.find(">x<"), std::string::npos) << boxes;
    fs::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/app");
    fs::copy_file(pdf, std::string(CAVORIN_PICTURES_DIR) + "/app/programText.pdf", fs::copy_options::overwrite_existing);
}

TEST_F(programWindowCommands, aFileTypedIntoTheModulesDialogIsTakenOnEnter) {
    cProgram* p = open();
    setProgram(p, {"a = 1"});
    t->script().dialogs().fileSave().answer(dir + "host.cav");
    command(cmdSaveAs);
    command(cmdModules);
    cModuleDlg* dialog = p->modulesDialog();
    ASSERT_NE(dialog, nullptr);
    zControl* fileLine = dialog->control(110);
    ASSERT_TRUE(fileLine && fileLine->peer());
    fileLine->setFocus();
    // Typed and entered through the line's own widget, as the display delivers the keys.
    ASSERT_TRUE(typeToolkitText(*fileLine, "solver.cav"));
    ASSERT_TRUE(pressToolkitKey(*fileLine, vk::ret));
    settle(5);
    cModuleList* list = p->files().moduleList;
    ASSERT_EQ(list->count, 1);
    ASSERT_NE(list->at(0)->fileName, nullptr);
    EXPECT_EQ(list->at(0)->fileName->fullName().str(), "solver.cav");
    EXPECT_EQ(list->at(0)->name.str(), "solver");
    EXPECT_EQ(p->modulesDialog(), dialog);  // Enter did not close the dialog
}

// The Modules dialog taking the focus from the Report greys the window's editing commands,
// switches the program bar's editing buttons off and the format bar with its lists: the format
// bar went on showing the Report's style and font for the dialog's fields.
TEST_F(programWindowCommands, theModulesDialogTakingTheFocusSwitchesTheBarsOff) {
    cProgram* p = open();
    p->reportPane()->setFocus();
    settle();
    cDocBar* formatBar = main->documentBar();
    ASSERT_NE(formatBar, nullptr);
    ASSERT_TRUE(formatBar->styleList()->isEnabled());
    command(cmdModules);
    cModuleDlg* dialog = p->modulesDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->control(110)->setFocus();
    settle();
    EXPECT_FALSE(formatBar->styleList()->isEnabled());
    EXPECT_EQ(formatBar->styleList()->selection(), -1);
    for (int32_t entry = 3; entry <= 13; ++entry)
        if (cToolbarButton* b = main->programBar()->button(entry)) EXPECT_FALSE(b->isEnabled()) << entry;
    for (int32_t id : {cmdCut, cmdCopy, cmdPaste, cmdFind})
        if (const zMenuItem* item = main->menuBar()->findItem(id)) EXPECT_TRUE(item->isGreyed()) << id;
    // Back in the Report, which kept the window's focus all along, the bar shows its format again.
    p->reportPane()->setFocus();
    settle();
    EXPECT_TRUE(formatBar->styleList()->isEnabled());
    EXPECT_GE(formatBar->styleList()->selection(), 0);
    EXPECT_GE(formatBar->fontList()->selection(), 0);
}

TEST_F(programWindowCommands, goToPageBeyondTheOnlyPageTakesTheCaretToItsTop) {
    cProgram* p = open();
    cDocument* r = report(p);
    r->setFocus();
    t->driver().type(*r, "one\rtwo\rthree");
    settle();
    ASSERT_EQ(r->doc().pages().count(), 1);
    const int32_t first = r->doc().pages().at(0).firstPara;
    ASSERT_EQ(r->caret().paragraph, first + 2);
    for (const char* typed : {"5", "1", "margins", "5", "whole page", "5"}) {
        SCOPED_TRACE(typed);
        if (std::string(typed) == "margins" || std::string(typed) == "whole page") {
            command(typed[0] == 'm' ? cmdViewMargins : cmdViewWholePage);
            settle();
            continue;
        }
        t->driver().key(*r, vk::end, zCtrl);
        ASSERT_NE(r->caret().paragraph, first);
        t->script().dialogs().dialog(goToPageDialogId).set(idPageNumber, typed).click(idOk);
        command(cmdGoToPage);
        settle(5);
        EXPECT_EQ(r->caret().paragraph, first);
        EXPECT_EQ(r->caret().offset, 0);
        EXPECT_EQ(r->caretInHeader(), 0);
        EXPECT_TRUE(t->script().boxes().empty());
    }
}

}  // namespace
// A Report that was narrow (scrolled to its left margin) and grew past the page's width while the
// Draft was shown starts its view at the page's edge again: the scroll position went back to the
// start, and the origin that places the text, the ruler and the clicks went back with it.
TEST_F(programWindowCommands, aReportWidenedWhileHiddenShowsThePageFromItsEdge) {
    cProgram* p = open();
    cDocument* r = report(p);
    const double edge = r->doc().info().docOriginX - r->scroller().leftColumn * r->horzUnit() / r->doc().info().hScale;
    ASSERT_GT(r->scroller().leftColumn, 0);
    setProgram(p, {"PRINTLN 1"});
    ASSERT_TRUE(runToEnd(p));
    settle();
    ASSERT_FALSE(r->isVisible());
    r->move(0, 0, 1100, r->windowRect().height());
    command(cmdReportDraft);
    settle();
    ASSERT_TRUE(r->isVisible());
    EXPECT_EQ(r->scroller().leftColumn, 0);
    EXPECT_DOUBLE_EQ(r->doc().info().docOriginX, edge);
}

// A Report saved in the whole-page view opens in it again, laid out at that view's scale: it
// opened in the normal view, with the tabs' screen widths still those of the whole page.
TEST_F(programWindowCommands, aReportSavedInTheWholePageViewOpensInIt) {
    cProgram* p = open();
    cDocument* r = report(p);
    r->setFocus();
    command(cmdViewWholePage);
    settle();
    ASSERT_TRUE(r->doc().info().wholePageView);
    const double scale = r->doc().info().hScale;
    ASSERT_LT(scale, r->doc().info().layoutScale);
    t->driver().type(*r, "a");
    t->driver().key(*r, vk::tab);
    t->driver().type(*r, "b");
    settle();
    const int32_t para = r->caret().paragraph;
    const std::string typed(reinterpret_cast<const char*>(r->doc().paraText(para)), size_t(r->doc().paraLength(para)));
    t->script().dialogs().fileSave().answer(dir + "whole.cav");
    command(cmdSaveAs);
    command(cmdClose);
    settle();
    ASSERT_TRUE(main->programs().empty());
    t->script().dialogs().fileOpen().answer(dir + "whole.cav");
    main->mainCommand(cmdOpen);
    settle();
    ASSERT_EQ(main->programs().size(), 1u);
    cDocument* again = report(main->programs()[0]);
    EXPECT_TRUE(again->doc().info().wholePageView);
    EXPECT_DOUBLE_EQ(again->doc().info().hScale, scale);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(again->doc().paraText(para)), size_t(again->doc().paraLength(para))),
              typed);
}

// The input file's editor shows its caret's line and column in the status bar, as every editor
// does: the bar kept what the pane before it had shown while a person typed the input data.
TEST_F(programWindowCommands, theInputEditorShowsItsCaretInTheStatusBar) {
    cProgram* p = open();
    report(p)->setFocus();
    command(cmdNewInputFile);
    settle();
    cProgStatusBar* bar = main->statusBar();
    ASSERT_NE(bar, nullptr);
    auto* input = dynamic_cast<cEditor*>(p->files().inputEditor);
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->hasFocus());
    t->driver().type(*input, "12 34\r5");
    settle();
    EXPECT_STREQ(bar->storedText(0), "       2:2");
    EXPECT_STREQ(bar->messageText(), "Editor");
}

// Save Report As and Save Draft As of a program opened from its file, whose Report and Draft have
// no files of their own yet, start beside the program under its name: they started in whatever
// folder the process was started in, with no name.
TEST_F(programWindowCommands, savingTheReportOfAnOpenedProgramStartsBesideIt) {
    fs::copy_file(std::string(CAVORIN_SOURCE_DIR) + "/samples/hello.cav", dir + "beside.cav");
    start();
    settle();
    t->script().dialogs().fileOpen().answer(dir + "beside.cav");
    main->mainCommand(cmdOpen);
    settle();
    cProgram* p = active();
    ASSERT_EQ(p->files().programFile.fullName().str(), dir + "beside.cav");
    for (const int32_t id : {cmdSaveReportAs, cmdSaveDraftAs}) {
        SCOPED_TRACE(id);
        t->script().dialogs().clear();
        t->script().dialogs().fileSave().cancel();
        command(id);
        ASSERT_FALSE(t->script().dialogs().files().empty());
        EXPECT_EQ(t->script().dialogs().files().back().initialName, dir + "beside");
    }
}
