// Every command of the menus and bars run once through the desktop program in a state where it is
// enabled, each row naming what a person must then see changed: text, caret or selection,
// documents, files, windows, dialogs and boxes, bars and options. A command that changes none of
// what its row names fails. Rows whose effect cannot be seen from the program say why instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/aboutBox.h"
#include "doceditor/paraPositions.h"
#include "docdialogs/cDateDlg.h"
#include "docdialogs/formatDialogTemplates.h"
#include "doceditor/cSpeller.h"
#include "pane/searchDialogs.h"
#include "equation/cEqDlg.h"
#include "equation/eqScriptKit.h"
#include "journeyExport.h"
#include "platform/clip/zClipboard.h"
#include "platform/core/zHelp.h"
#include "platform/menu/zMenu.h"
#include "platform/messageBox.h"
#include "platform/dlg/zControl.h"
#include "platform/test/toolkitKeys.h"
#include "progfile/cModule.h"
#include "progfile/cModuleList.h"
#include "program/cModuleDlg.h"
#include "realWindowFixture.h"
#include "shell/cPrintManager.h"
#include "shell/cProgBar.h"
#include "shell/cStatusBar.h"
#include "shell/commandIds.h"
#include "shell/optionRecords.h"
#include "shell/shellDialogTemplates.h"
#include "util/cCavInfo.h"
#include "graph/graphDialogTemplates.h"
#include "platform/gdi/zDib.h"
#include "platform/zBitmap.h"
#include "viewers/cImageEditDlg.h"
#include "viewers/cTableEditDlg.h"
#include "viewers/cTextEditDlg.h"

namespace fs = std::filesystem;

namespace {

// The states a row starts from.
enum class from {
    program,         // a program of three lines, the caret on the second, the editor focused
    selected,        // the same with its first line selected
    clipboard,       // the same with a line of text on the clipboard
    edited,          // a character typed into the program
    undone,          // that character undone
    saved,           // saved as work/t.cav and changed since
    ran,             // run to its end: the Draft holds its output
    running,         // running a long loop
    paused,          // stepped into a function
    viewedCaller,    // paused, the caller's frame viewed
    errors,          // compiled with two errors, the editor focused
    errorsSelected,  // the same after Next Error twice
    block,           // the caret in a block
    breakpoint,      // a breakpoint on the second line
    found,           // a Find done
    replaced,        // a Replace done
    atEnd,           // the caret after the last line
    inputFile,       // an input file open, its tab current
    inputText,       // an input file with a line typed in, its tab current
    closedSaved,     // a saved program closed again: no program window, the file in the recent files
    twoWindows,      // two program windows
    icons,           // two minimised program windows whose icons lie where the frame put them first
    report,          // the Report focused holding a line of text
    reportSelected,  // the same, all selected
    reportClipboard, // the same, its text copied
    reportEdited,    // the Report after one typed character
    reportUndone,    // that character undone
    reportRuler,     // the Report with its ruler, margins, whole page and special characters shown
    draftShown,      // the Draft the shown document
    horizontal,      // the window split horizontally
    inputBehind,     // an input file open, the program's tab current
    reportCentimeters, // the Report focused, its units centimetres
    reportFound,     // the Report with its first "a" found from the top
    reportReplaced,  // the Report with its first "a" replaced from the top
    reportAfterRun,  // the program run to its end, then the Report focused holding a line of text
    draft,           // the program run to its end, its Draft focused, the caret at the Draft's end
    draftSelected,   // the same, all selected
    draftEdited,     // the same after one typed character
    moduleRenamed,   // a saved program calling modA.cube, its module renamed alpha in the Modules dialog
};

// One line of the table. The rows fill it by position, so a new member belongs at the end with a
// default, or the existing rows would shift. The names in effects and kept are keys of the map
// that observe() builds; a misspelled one is reported as not seen and fails its row.
struct row {
    const char* area;
    int32_t id;
    const char* item;
    from state;
    // What must change; see observe().
    std::vector<std::string> effects;
    // Answers for the dialogs and boxes the command opens.
    std::function<void(zTestScript&, const std::string& dir)> answers = {};
    // Set instead of effects when what the command does cannot be seen from the program.
    const char* unchecked = nullptr;
    // Sent as the program bar's button would send it.
    bool fromBar = false;
    // A key pressed in the focused pane instead of the command (id 0): the popups of keys.
    int32_t key = 0;
    // What must stay as it was.
    std::vector<std::string> kept = {};
};

// Gives the test its three steps: prepare() brings a fresh main window into a row's state,
// command() or barCommand() sends the command, and observe() is called before and after so that
// two snapshots can be compared. The snapshots are plain strings, so an effect is simply a key
// whose text differs.
struct commandTable : realWindowFixture {
    std::string work;

    // The active program window may be missing, as after Close in the closedSaved state; callers
    // check for null before they use it.
    cProgram* p() { return main->activeProgram(); }
    cEditor* editor() { return p() ? p()->currentEditor() : nullptr; }
    // Builds the event a click on a bar button makes, with the program bar as its sender, and
    // hands it straight to the main window. The answer is compared with 1 by the test, as that of
    // command() is.
    int32_t barCommand(int32_t id) {
        return main->onCommand(zCommandEvt{id, main->programBar(), bnClicked});
    }

    // What a person sees, by name.
    std::map<std::string, std::string> observe() {
        // Every value is text made for comparing, not for reading back. Something that a row is to
        // check must appear here in a form that changes when it changes, and stays the same
        // between two calls with nothing in between.
        std::map<std::string, std::string> o;
        std::ostringstream w;
        // The active program is written as its address, so that bringing another window to the
        // front shows even when no window moves. The address means something only within one row,
        // where both snapshots see the same objects.
        w << main->programs().size() << " active " << main->activeProgram();
        for (cProgram* q : main->programs()) {
            // The icon's place is listed beside the window's rectangle, since Arrange Icons may
            // move the one without the other.
            const zRect r = q->windowRect(), i = main->iconRect(q);
            w << " [" << q->displayName(true) << (q->isIconic() ? " icon " : " ") << r.left << ',' << r.top << ','
              << r.right << ',' << r.bottom << " at " << i.left << ',' << i.top << ']';
        }
        o["windows"] = w.str();
        o["quit"] = t->app().quitPending() ? "quit" : "";
        // These are running counts of what the script has met. A row compares the count before and
        // after its own command, so dialogs already answered while the state was prepared do not
        // pass for its effect.
        o["dialogs"] = std::to_string(t->script().dialogs().dialogsRun().size()) + " files " +
                       std::to_string(t->script().dialogs().files().size());
        o["boxes"] = std::to_string(t->script().boxes().size());
        o["help"] = std::to_string(zHelp::log().size());
        // The change count is used, not the content: a copy that puts the same text on the
        // clipboard again still counts as a change.
        o["clipboard"] = std::to_string(main->clipboard()->changeCount());
        o["characterMap"] = main->characterMap() ? "open" : "";
        o["spelling"] = main->speller() && main->speller()->dialog() ? "open" : "";
        const cOptionRecords& opt = *main->options();
        // The three option records are compared through their save lines. An option that has no
        // part in those lines would not show as changed here.
        o["options"] = std::string(opt.desktop.saveLine().str()) + "|" + opt.document.saveLine().str() + "|" +
                       opt.editor.saveLine().str();
        std::ostringstream files;
        // With an error code the iterator for a folder that cannot be opened is an empty range
        // instead of an exception. Files are listed by name and size only, so a file rewritten at
        // the same length looks unchanged; states that lead up to a save must therefore alter the
        // length of the text.
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(work, ec))
            if (e.is_regular_file()) files << e.path().filename().string() << ':' << mainFixture::fileBytes(e.path().string()).size() << ' ';
        o["files"] = files.str();
        std::ostringstream status;
        // A field without a text is written as "-", which keeps it apart from a field with an
        // empty one.
        for (int32_t f = 0; f < main->statusBar()->fieldCount(); ++f)
            status << (main->statusBar()->storedText(f) ? main->statusBar()->storedText(f) : "-") << '|';
        o["status"] = status.str();
        // The File menu is taken to be the first popup. The text of its first recent file is empty
        // when the item is not there.
        const zMenu* file = main->menuBar()->popupAt(0);
        o["recent"] = file && file->findItem(cmdRecentFirst) ? file->findItem(cmdRecentFirst)->text : "";
        cProgram* q = p();
        // Without a program window the map ends here, and the keys below are absent rather than
        // empty. A row that starts or ends without a program can therefore name only the keys
        // above; a key such as "editor.text" would be reported as not seen.
        if (!q) return o;
        cEditor* e = q->currentEditor();
        std::string text;
        // The line break after each line keeps texts apart that differ only in where a line ends:
        // "ab" is not the same as "a" and "b".
        for (const std::string& line : textOf(e)) text += line + "\n";
        o["editor.text"] = text;
        int32_t row = 0, column = 0;
        e->caretPosition(row, column);
        o["editor.caret"] = std::to_string(row) + "," + std::to_string(column);
        // The selection comes back column first, while the text is written line first, like the
        // caret above it. Swapping the arguments would still compile, as all four are of one type.
        int32_t c1, l1, c2, l2;
        e->selection(c1, l1, c2, l2);
        o["editor.selection"] = std::to_string(l1) + "," + std::to_string(c1) + "-" + std::to_string(l2) + "," + std::to_string(c2);
        // The breakpoints enter by their number alone. Setting the first one turns "breaks 0" into
        // "breaks 1", but moving one to another line would not show.
        o["editor.marks"] = "error " + std::to_string(e->errorLine()) + " exec " + std::to_string(e->execLine()) +
                            " frame " + std::to_string(e->frameLine()) + " breaks " + std::to_string(e->breakpoints().count());
        // Folding a block hides lines without touching the text, so it is seen by this count and
        // not by "editor.text".
        o["editor.rows"] = std::to_string(e->visibleRows());
        o["title"] = q->title();
        // The tab's index alone would not tell whether an input file is open behind the program's
        // tab, hence the added words.
        o["tab"] = std::to_string(q->currentTab) + (q->files().inputEditor ? " with input" : "");
        // The pane shares, the split's direction and the shown document are one value, so a row
        // that names "layout" passes when any of them changes: Maximize Pane may alter the shares
        // while Report/Draft alters the last word.
        o["layout"] = std::to_string(q->shares.message) + " " + std::to_string(q->shares.document) + " " +
                      std::to_string(q->shares.editor) + " " + std::to_string(q->shares.upper) + " " +
                      (q->shares.horizontal ? "h" : "v") + (q->activeDocument() == q->reportPane() ? " report" : " draft");
        o["messages"] = std::to_string(q->messagePane()->text().lineCount()) + " selected " +
                        std::to_string(q->messagePane()->selectedLine());
        cProgramRun& r = runOf(q);
        // The execution line is part of the value, so that a step from one line to the next shows
        // although the run is paused both before and after it.
        o["run"] = std::string(r.running ? "running " : "") + (r.paused() ? "paused " : "") +
                   (r.busy() ? "busy " : "") + std::to_string(r.executionLine);
        // A compiled module counts only while the editor has no edit that calls for compiling
        // again. The Compile row starts from a program just put in, where this is empty, and must
        // end at "compiled".
        o["code"] = q->files().programModule.compiledModule() && !q->programEditor()->undoRing().needsCompiling() ? "compiled" : "";
        o["modules"] = q->modulesDialog() ? "dialog" : "";
        const zWindow* focus = q->focusPane();
        // Only the program's own four panes have names here. An input file's editor, like a
        // dialog, reads as "other", so a change between two such windows would not be seen.
        o["focus"] = focus == q->programEditor() ? "editor" : focus == q->reportPane() ? "report"
                     : focus == q->draftPane()   ? "draft" : focus == q->messagePane() ? "messages" : "other";
        o["inspector"] = q->inspector() ? "open" : "";
        // The same keys are made for both documents with the document's name in front, which is
        // why a row can name "report.text" or "draft.text".
        for (auto [name, d] : {std::pair{"report", report(q)}, {"draft", draft(q)}}) {
            const std::string n = name;
            std::string t;
            for (const std::string& para : mainText(d)) t += para + "\n";
            // The number of objects is added to the text, so that an inserted viewer, picture or
            // equation shows even where the paragraphs' characters would read the same.
            o[n + ".text"] = t + " objects " + std::to_string(d->doc().objects().count());
            // Select All can leave the caret where it was, at the end of the typed text; the word
            // "selection" then makes the difference.
            o[n + ".caret"] = std::to_string(d->caret().paragraph) + "," + std::to_string(d->caret().offset) +
                              (d->hasSelection() ? " selection" : "");
            o[n + ".edits"] = std::to_string(d->history().current);
            o[n + ".format"] = formatOf(d);
            o[n + ".styles"] = stylesOf(d);
            // Digits for the ruler, the margins, the whole page, the special characters and the
            // updating of fields stand side by side, followed by the units. The View rows each
            // flip one of them, and all of those rows name this single key.
            o[n + ".view"] = std::to_string(d->doc().viewRuler()) + std::to_string(d->doc().viewMargins()) +
                             std::to_string(d->doc().info().wholePageView) + std::to_string(d->doc().info().specialChars) +
                             std::to_string(d->doc().updateFields()) + " units " + std::to_string(d->doc().info().inchUnits);
            // This is the format the next typed character will get. The document bar rows start
            // with no selection, so their commands leave the existing text alone and can be seen
            // only here.
            const cTypingFormat& typing = d->typingFormat();
            o[n + ".typing"] = std::to_string(typing.bold) + std::to_string(typing.italic) +
                               std::to_string(typing.underline) + std::to_string(typing.symbol) +
                               std::to_string(typing.superscript) + std::to_string(typing.subscript);
        }
        return o;
    }

    // The first paragraph's bytes with their format codes, its style and own attributes, and
    // the page's size and margins.
    static std::string formatOf(cDocument* d) {
        // Looks at the first paragraph of the first page and no other. The Report states type a
        // single paragraph, so a format command given there lands in it; a change to a later
        // paragraph would not be seen.
        std::ostringstream f;
        if (cEditLine* line = d->paragraphAt(d->doc().pages().at(0).firstPara)) {
            const cParaView v = cParaView::of(*line);
            for (int32_t i = 0; i < v.length; ++i) f << int(v.text[i]) << ' ';
            if (v.spec) {
                // The array starts as zeros, so a byte that storeFixed leaves alone cannot differ
                // by chance between two snapshots.
                uint8_t fixed[cParaAttr::fixedSize] = {};
                v.spec->para.storeFixed(fixed);
                f << "style " << int(v.spec->style) << " para";
                for (uint8_t b : fixed) f << ' ' << int(b);
            }
        }
        // The page's size and margins are written even when there is no paragraph to describe,
        // which lets the Page row show its new top margin through the same key.
        f << " page " << d->doc().info().paperWidth << ' ' << d->doc().info().paperHeight;
        for (double m : d->doc().info().margins) f << ' ' << m;
        return f.str();
    }

    // Each style's paragraph and character attributes.
    static std::string stylesOf(cDocument* d) {
        // The styles are numbered in their stored order, with the paragraph attributes as raw
        // bytes. Of the character attributes the size is the one listed, so a row meant to change
        // another one, such as italics, needs it added here.
        std::ostringstream f;
        for (int32_t i = 0; i < d->doc().styles().count(); ++i) {
            const cStyleAttr& s = d->doc().styles().style(i);
            uint8_t fixed[cParaAttr::fixedSize] = {};
            s.para.storeFixed(fixed);
            f << i << ':';
            for (uint8_t b : fixed) f << ' ' << int(b);
            f << " size " << int(s.chr.size) << '\n';
        }
        return f.str();
    }

    void typeInto(zWindow& w, const std::string& text) { t->driver().type(w, text); }

    // Opens the main window and gives its program three lines with the caret at the start of the
    // second. The switch then goes on from there, and several cases replace that program with
    // their own. Dialog and box answers are queued before the command that opens them, since the
    // command does not return while they are open. What happens here lies before the first
    // observe(), so it never counts as an effect of the row.
    void prepare(from state) {
        open();
        cProgram* q = p();
        const std::vector<std::string> program = {"a = 1", "b = a + 1", "PRINTLN b"};
        setProgram(q, program);
        q->programEditor()->setFocus();
        q->programEditor()->setCaret(1, 0);
        auto* ed = q->programEditor();
        switch (state) {
        case from::program: break;
        case from::selected:
            ed->setCaret(0, 0);
            // Shift with End extends the selection from column 0 to the end of "a = 1", as a
            // person at the keyboard would select it.
            t->driver().key(*ed, vk::end, zShift);
            break;
        case from::clipboard: main->clipboard()->empty(); main->clipboard()->setText("z = 9"); break;
        // The edits to undo are typed, the program before them too: an editor that was given its
        // text directly holds no history to undo into.
        case from::edited:
        case from::undone:
            setProgram(q, {});
            typeInto(*ed, "a = 1\rb = a + 1\rPRINTLN b");
            settle(50);
            typeInto(*ed, "x");
            settle(50);
            // Redo needs something that was undone, so this state is the edited one plus a single
            // Undo.
            if (state == from::undone) command(cmdUndo);
            break;
        case from::saved:
            t->script().dialogs().fileSave().answer(work + "t.cav");
            command(cmdSaveAs);
            // Typed after the save, so that the file on disk is behind the editor and the Save row
            // has a longer text to write.
            typeInto(*ed, "x");
            break;
        case from::ran: runToEnd(q); settle(); break;
        case from::moduleRenamed: {
            // Two files come out of one window: first the module with its function, then the host
            // program that calls modA.cube(3). Each text has to be saved before the next replaces
            // it.
            setProgram(q, {"FUNCTION cube(x) = x * x * x"});
            t->script().dialogs().fileSave().answer(work + "modA.cav");
            command(cmdSaveAs);
            setProgram(q, {"PRINTLN modA.cube(3)"});
            t->script().dialogs().fileSave().answer(work + "host.cav");
            command(cmdSaveAs);
            // The module added and run once, then renamed: the next Run must not use the old link.
            for (auto [id, text] : {std::pair{moduleDlgFile, "modA.cav"}, {moduleDlgName, "alpha"}}) {
                // The dialog is opened afresh in each pass: the first enters modA.cav in the file
                // line, the second enters alpha in the name line. The order matters, as there is
                // no module to rename before the first pass.
                command(cmdModules);
                cModuleDlg* d = q->modulesDialog();
                zControl& line = *d->control(id);
                line.setFocus();
                pressToolkitKey(line, vk::end);
                // The length is read once, before the loop, because each Backspace shortens the
                // text. The End key before it puts the caret behind the last character, so that
                // the presses clear the whole line.
                for (size_t n = line.text().size(); n > 0; --n) pressToolkitKey(line, vk::back);
                typeToolkitText(line, text);
                pressToolkitKey(line, vk::ret);
                // Return has already entered the line by now, so leaving through Cancel only
                // closes the dialog.
                zOpenDialog(modulesDialogId).click(idCancel);
                settle();
                // Run only after the first pass, while the module still has the name the host
                // program uses. The row's own Run comes after the renaming, must then meet link
                // errors and has to leave the Draft's text as it was.
                if (id == moduleDlgFile) runToEnd(q);
            }
            q->programEditor()->setFocus();
            break;
        }
        case from::running:
            // A hundred million rounds keep the program busy long enough for Pause and Stop to
            // find it still running.
            setProgram(q, {"s = 0", "FOR i = 1 TO 100000000 s += 1"});
            command(cmdRun);
            // The command only starts the run; without the wait the row might send Pause or Stop
            // before there is a run to act on.
            idleUntil([&] { return runOf(q).running; });
            break;
        case from::paused:
        case from::viewedCaller:
            // The function takes rows 0 to 2, "a = 1" is row 3 and the call f(a) is row 4. Three
            // steps lead from the start into the function.
            setProgram(q, {"FUNCTION f(x)", "+{y = x + 1", "+}RETURN y", "a = 1", "b = f(a)", "PRINTLN b"});
            for (int32_t i = 0; i < 3; ++i) {
                command(cmdStepInto);
                // A step is finished when the run is paused and no request is waiting. Checking
                // the pause alone could send the next step while the last one is still pending.
                idleUntil([&] { return runOf(q).paused() && !runOf(q).requestPending; });
            }
            if (state == from::viewedCaller) command(cmdCallingFunction);
            // The caret goes to row 3, away from the function where the run stands, so that the
            // commands that go to the execution point have to move it.
            q->currentEditor()->setCaret(3, 0);
            break;
        case from::errors:
        case from::errorsSelected:
            // The second and fourth lines each break off after an operator. That gives two errors,
            // with a good line between them, for Next Error and Previous Error to walk through.
            setProgram(q, {"a = 1", "b = a +", "c = 3", "d = c *"});
            t->script().box().textContains("Compilation Errors").answer(idOk);
            command(cmdCompile);
            settle(5);
            ed->setFocus();
            // Previous Error needs an earlier error to go back to, so the selection is first taken
            // on to the second one.
            if (state == from::errorsSelected) {
                command(cmdNextError);
                settle(3);
                command(cmdNextError);
                settle(3);
            }
            break;
        case from::block: setProgram(q, {"+{a = 1", "+}b = 2", "c = 3"}); ed->setCaret(0, 2); break;
        case from::breakpoint: command(cmdBreakpoint); break;
        case from::found:
            // Two b's lie ahead of the caret, at the start of row 1 and at the end of row 2. The
            // first Find uses up one and leaves the other for Find Again.
            t->script().dialogs().dialog(findDialogId).set(idFindText, "b").click(idDown).click(idOk);
            command(cmdFind);
            ed->setFocus();
            break;
        case from::replaced:
            // With the verify box off the replacement is made without a question that nobody would
            // answer. OK replaces one b, so Replace Again still has the b of "PRINTLN b" to
            // change.
            t->script().dialogs().dialog(replaceDialogId).set(idReplaceWhat, "b").set(idReplaceWith, "q")
                .check(idVerify, 0).click(idDown).click(idOk);
            command(cmdReplace);
            ed->setFocus();
            break;
        // "PRINTLN b" has nine characters, so column 9 of row 2 is the place behind its last one.
        case from::atEnd: ed->setCaret(2, 9); break;
        case from::inputFile:
        case from::inputText:
        case from::inputBehind:
            command(cmdNewInputFile);
            if (state == from::inputText) typeInto(*q->currentEditor(), "1 2 3");
            // Back to the program's tab with the input file left open, so that the Input command
            // has a tab to bring forward.
            if (state == from::inputBehind) command(cmdFirstModule);
            break;
        case from::horizontal: command(cmdSplitHorizontal); break;
        case from::closedSaved:
            t->script().dialogs().fileSave().answer(work + "t.cav");
            // Saving comes first: it gives the program a file, which the Open row and the first
            // recent file then bring back, and leaves no unsaved change for Close to ask about.
            command(cmdSaveAs);
            command(cmdClose);
            settle(3);
            break;
        case from::twoWindows:
            command(cmdNew);
            settle(3);
            break;
        case from::icons:
            command(cmdNew);
            settle(3);
            command(cmdMinimizeAll);
            // The frame is made another size after the icons have been placed. They stay where
            // they were, and Arrange Icons has something to move.
            main->move(0, 0, 700, 500);
            settle(3);
            break;
        case from::reportAfterRun:
            // The run leaves the variables a and b behind, which the viewer dialogs opened from
            // the Report need. The case then goes on as the plain Report does.
            runToEnd(q);
            settle();
            [[fallthrough]];
        case from::report:
        case from::reportFound:
        case from::reportReplaced:
        case from::reportSelected:
        case from::reportClipboard:
        case from::reportEdited:
        case from::reportUndone:
        case from::reportRuler:
        case from::reportCentimeters: {
            cDocument* r = report(q);
            // The tab is chosen before the focus is set, so that the text goes into a Report that
            // is the shown document.
            command(cmdReportTab);
            r->setFocus();
            typeInto(*r, "alpha beta gamma");
            // Characters typed while the Report lays itself out wait in its queue; the state is
            // the one a person sees once they are all in.
            idleUntil([&] { return !r->isBusy(); });
            if (state == from::reportSelected || state == from::reportClipboard) command(cmdSelectAll);
            if (state == from::reportClipboard) command(cmdCopy);
            if (state == from::reportEdited || state == from::reportUndone) typeInto(*r, "x");
            // Undo waits for the speller to look at the typed word.
            settle(50);
            if (state == from::reportUndone) command(cmdUndo);
            if (state == from::reportCentimeters) command(cmdUnitsCentimeters);
            if (state == from::reportFound) {
                // Typing left the caret behind the last word, where a search downwards has nothing
                // ahead. From the top the first "a" of "alpha" is found, and Find Again goes on to
                // the one at offset 4.
                command(cmdGoToTop);
                t->script().dialogs().dialog(findDialogId).set(idFindText, "a").click(idDown).click(idOk);
                command(cmdFind);
            }
            if (state == from::reportReplaced) {
                command(cmdGoToTop);
                // Changes "alpha beta gamma" to "olpha beta gamma"; the next "a", at the end of
                // that word, is left for Replace Again.
                t->script().dialogs().dialog(replaceDialogId).set(idReplaceWhat, "a").set(idReplaceWith, "o")
                    .check(idVerify, 0).click(idDown).click(idOk);
                command(cmdReplace);
            }
            if (state == from::reportRuler)
                for (int32_t id : {cmdViewRuler, cmdViewMargins, cmdViewWholePage, cmdViewSpecialCharacters}) command(id);
            settle(3);
            break;
        }
        case from::draftShown: command(cmdDraftTab); break;
        case from::draft:
        case from::draftSelected:
        case from::draftEdited: {
            runToEnd(q);
            settle();
            command(cmdDraftTab);
            cDocument* d = draft(q);
            d->setFocus();
            // With the caret at the Draft's end, Go to Top has a way to go and the Find row can
            // search upwards through the output.
            command(cmdGoToEnd);
            idleUntil([&] { return !d->isBusy(); });
            if (state == from::draftSelected) command(cmdSelectAll);
            if (state == from::draftEdited) typeInto(*d, "x");
            settle(50);
            break;
        }
        }
        // Leaves time for work still queued by the last step, so that it does not show up later as
        // an effect of the row's command.
        settle(3);
    }

    void SetUp() override {
        // The base class comes first, as the work folder is placed under its dir.
        realWindowFixture::SetUp();
        work = dir + "work/";
        // The spelling rows check against the small fixture dictionary, in which the Report's
        // words are all misspelled.
        std::ofstream(dir + "install/171.lex") << CAVORIN_SOURCE_DIR << "/tests/doceditor/fixtures/mini\n";
    }
};

using answerFn = std::function<void(zTestScript&, const std::string&)>;
// This and the helpers below build a row's answers. The functions they return hold copies of the
// arguments, since they are called by the test long after rows() has returned.
answerFn fileSaveAs(const std::string& name, int32_t filter = 1) {
    return [name, filter](zTestScript& s, const std::string& work) { s.dialogs().fileSave().answer(work + name, filter); };
}
answerFn dialogOk(int32_t id) {
    return [id](zTestScript& s, const std::string&) { s.dialogs().dialog(id).click(idOk); };
}
answerFn dialogClose(int32_t id) {
    return [id](zTestScript& s, const std::string&) { s.dialogs().dialog(id).click(idCancel); };
}
// The row's application, for answers that type.
zTestApp* rowApp = nullptr;

// The equation dialog, run modally by Insert Equation or Expression: an x typed and OK.
answerFn equationTyped() {
    return [](zTestScript&, const std::string&) {
        // The hook is static because setDialogScriptHook is given its address, and the dialog
        // opens only when the command is sent, after this function has returned.
        static eqDialogHook hook;
        hook.body = [](cEqDlg& d) {
            // The answer has no access to the fixture, so it types through rowApp, which the test
            // sets before it calls a row's answers.
            rowApp->driver().type(*d.pane(), "x");
            d.control(11)->userClick();
        };
        setDialogScriptHook(&hook);
    };
}
answerFn boxAnswer(const std::string& text, int32_t answer) {
    return [text, answer](zTestScript& s, const std::string&) { s.box().textContains(text).answer(answer); };
}

// Builds the table. A row's state must be one where the command is enabled and where its effect
// can show: Redo after an Undo, Vertical Split from a horizontal one, Inch from centimetres. A
// command may have several rows for different states, as Stop has. The bar buttons' rows are
// derived from the menu rows at the end, so a changed menu row changes its button's row with it.
std::vector<row> rows() {
    std::vector<row> r = {
        // File
        {"File", cmdNew, "New", from::program, {"windows"}},
        {"File", cmdOpen, "Open...", from::closedSaved, {"windows", "dialogs"},
         [](zTestScript& s, const std::string& work) { s.dialogs().fileOpen().answer(work + "t.cav"); }},
        {"File", cmdClose, "Close", from::program, {"windows"}},
        {"File", cmdCloseAll, "Close All", from::twoWindows, {"windows"}},
        {"File", cmdSave, "Save", from::saved, {"files"}},
        {"File", cmdSaveAs, "Save As...", from::program, {"files", "title"}, fileSaveAs("saved.cav")},
        {"File", cmdSaveReportAs, "Save Report As...", from::program, {"files"}, fileSaveAs("r.rep")},
        {"File", cmdSaveDraftAs, "Save Draft As...", from::ran, {"files"}, fileSaveAs("d.drf")},
        {"File", cmdNewInputFile, "New Input File", from::program, {"tab"}},
        {"File", cmdOpenInputFile, "Open Input File...", from::program, {"tab", "editor.text"},
         [](zTestScript& s, const std::string& work) {
             fs::create_directories(work);
             // The file is written when the answers are queued, before the first snapshot, so that
             // its appearance in the folder is no effect of the command. The temporary stream is
             // closed at the end of the statement, before the dialog names the file.
             std::ofstream(work + "in.txt") << "4 5 6\n";
             s.dialogs().fileOpen().answer(work + "in.txt");
         }},
        {"File", cmdCloseInputFile, "Close Input File", from::inputFile, {"tab"}},
        {"File", cmdSaveInputFile, "Save Input File", from::inputText, {"files"}, fileSaveAs("in.txt")},
        {"File", cmdSaveInputFileAs, "Save Input File As...", from::inputText, {"files"}, fileSaveAs("other.txt")},
        {"File", cmdPrint, "Print...", from::program, {"files", "dialogs"}, dialogOk(printEditorDialogId)},
        {"File", cmdPrinterSetup, "Printer Setup...", from::program, {"dialogs"}, dialogClose(4108)},
        {"File", cmdCreateExecutable, "Create Executable...", from::program, {"files"}, fileSaveAs("t.cex")},
        {"File", cmdRecentFirst, "recent file 1", from::closedSaved, {"windows"}},
        // Edit, on the program editor
        {"Edit", cmdUndo, "Undo", from::edited, {"editor.text"}},
        {"Edit", cmdRedo, "Redo", from::undone, {"editor.text"}},
        {"Edit", cmdCut, "Cut", from::selected, {"editor.text", "clipboard"}},
        {"Edit", cmdCopy, "Copy", from::selected, {"clipboard"}},
        {"Edit", cmdPaste, "Paste", from::clipboard, {"editor.text"}},
        {"Edit", cmdPasteSpecial, "Paste Special...", from::clipboard, {}, {},
         "greyed in the program editor in every state: the editor leaves it unhandled (the Report's row runs it)"},
        {"Edit", cmdDelete, "Delete", from::selected, {"editor.text"}},
        {"Edit", cmdDeleteLine, "Delete Line", from::program, {"editor.text"}},
        {"Edit", cmdSelectAll, "Select All", from::program, {"editor.selection"}},
        {"Edit", cmdClearDraft, "Clear Draft", from::ran, {"draft.text"}},
        {"Edit", cmdBlock, "Block", from::selected, {"editor.text"}},
        {"Edit", cmdFold, "Fold", from::block, {"editor.rows"}},
        // Search, on the program editor
        {"Search", cmdFind, "Find...", from::program, {"editor.selection", "dialogs"},
         [](zTestScript& s, const std::string&) {
             // Searching down from the second line reaches "PRINTLN" on the third, which moves the
             // selection there.
             s.dialogs().dialog(findDialogId).set(idFindText, "PRINTLN").click(idDown).click(idOk);
         }},
        {"Search", cmdFindAgain, "Find Again", from::found, {"editor.selection"}},
        {"Search", cmdReplace, "Replace...", from::program, {"editor.text", "dialogs"},
         [](zTestScript& s, const std::string&) {
             s.dialogs().dialog(replaceDialogId).set(idReplaceWhat, "b").set(idReplaceWith, "w").check(idVerify, 0)
                 .click(idDown).click(idOk);
         }},
        {"Search", cmdReplaceAgain, "Replace Again", from::replaced, {"editor.text"}},
        {"Search", cmdGoToTop, "Go to Top", from::atEnd, {"editor.caret"}},
        {"Search", cmdGoToEnd, "Go to End", from::program, {"editor.caret"}},
        {"Search", cmdGoToLine, "Go to Line...", from::program, {"editor.caret", "dialogs"},
         [](zTestScript& s, const std::string&) { s.dialogs().dialog(goToLineDialogId).set(idNumber, "3")
             .click(idOk); }},
        {"Search", cmdGoToExecutionLine, "Go to Execution point", from::paused, {"editor.caret"}},
        // Run
        {"Run", cmdCompile, "Compile", from::program, {"code"}},
        {"Run", cmdRun, "Run", from::program, {"draft.text"}},
        {"Run", cmdStepOver, "Step Over", from::program, {"run"}},
        {"Run", cmdStepInto, "Step Into", from::program, {"run"}},
        {"Run", cmdPause, "Pause", from::running, {"run"}},
        {"Run", cmdStop, "Stop", from::paused, {"run", "boxes"}, boxAnswer("Stop", idYes)},
        {"Run", cmdStop, "Stop while running, Yes", from::running, {"run", "boxes"}, boxAnswer("Stop", idYes)},
        // The run stands still while the question is open, and goes on after No.
        {"Run", cmdStop, "Stop while running, No", from::running, {"boxes"},
         [](zTestScript& s, const std::string&) { s.box().textContains("Stop").roundsInside(50).answer(idNo); },
         nullptr, false, 0, {"run"}},
        {"Run", cmdRun, "Run after the module was renamed", from::moduleRenamed, {"messages"}, boxAnswer("Link Errors", idOk),
         nullptr, false, 0, {"draft.text"}},
        {"Run", cmdCallingFunction, "Calling Function", from::paused, {"editor.marks"}},
        {"Run", cmdCalledFunction, "Called Function", from::viewedCaller, {"editor.marks"}},
        {"Run", cmdGoToExecutionPoint, "Go to Execution point", from::paused, {"editor.caret"}},
        {"Run", cmdInspect, "Inspect", from::paused, {"inspector"}},
        {"Run", cmdBreakpoint, "Breakpoint", from::program, {"editor.marks"}},
        {"Run", cmdClearBreakpoints, "Clear Breakpoints", from::breakpoint, {"editor.marks"}},
        {"Run", cmdNextError, "Next Error", from::errors, {"messages"}},
        {"Run", cmdPreviousError, "Previous Error", from::errorsSelected, {"messages"}},
        // Options
        {"Options", cmdEditorOptions, "Editor...", from::program, {"options", "dialogs"},
         [](zTestScript& s, const std::string&) { s.dialogs().dialog(editorOptionsDialogId).set(editorOptDlgUndo, "7")
             .click(idOk); }},
        {"Options", cmdDocumentOptions, "Document...", from::program, {"options", "dialogs"},
         [](zTestScript& s, const std::string&) { s.dialogs().dialog(documentOptionsDialogId).set(docOptDlgUndo, "9")
             .click(idOk); }},
        {"Options", cmdProgramBar, "View Program Bar", from::program, {"options"}},
        {"Options", cmdDocumentBar, "View Document Bar", from::program, {"options"}},
        {"Options", cmdStatusBar, "View Status Bar", from::program, {"options"}},
        {"Options", cmdAutoSize, "Panes Auto-Size", from::program, {"options"}},
        {"Options", cmdIgnoreWarnings, "Ignore Compiler Warnings", from::program, {"options"}},
        {"Options", cmdViewRuler, "View Document Ruler", from::report, {"report.view"}},
        {"Options", cmdViewMargins, "View Document Margins", from::report, {"report.view"}},
        {"Options", cmdViewWholePage, "View Document Whole page", from::report, {"report.view"}},
        {"Options", cmdViewSpecialCharacters, "View Document Special characters", from::report, {"report.view"}},
        {"Options", cmdUpdateFields, "Update Document Fields", from::report, {"report.view"}},
        {"Options", cmdUnitsInch, "Set Document Units: Inch", from::reportCentimeters, {"report.view"}},
        {"Options", cmdUnitsCentimeters, "Set Document Units: Centimeters", from::report, {"report.view"}},
        // Window
        {"Window", cmdCascade, "Cascade", from::twoWindows, {"windows"}},
        {"Window", cmdTile, "Tile", from::twoWindows, {"windows"}},
        {"Window", cmdMinimizeAll, "Minimize All", from::twoWindows, {"windows"}},
        {"Window", cmdArrangeIcons, "Arrange Icons", from::icons, {"windows"}},
        {"Window", cmdSplitHorizontal, "Horizontal Split", from::program, {"layout"}},
        {"Window", cmdSplitVertical, "Vertical Split", from::horizontal, {"layout"}},
        {"Window", cmdMaximizePane, "Maximize Pane", from::program, {"layout"}},
        {"Window", cmdTogglePanes, "Toggle Panes", from::program, {"focus"}},
        {"Window", cmdInputTab, "Input", from::inputBehind, {"tab"}},
        {"Window", cmdModules, "Modules...", from::program, {"modules"}},
        {"Window", cmdMessagePane, "Message", from::program, {"layout"}},
        {"Window", cmdReportTab, "Document: Report", from::draftShown, {"layout"}},
        {"Window", cmdDraftTab, "Document: Draft", from::program, {"layout"}},
        {"Window", cmdReportDraft, "Report/Draft", from::program, {"layout"}},
        {"Window", cmdFirstModule, "Editor: Main", from::inputFile, {"tab"}},
        // The first entry of the window list: the first program, its caret on its second line.
        {"Window", 1000, "1 Program<1>", from::twoWindows, {"windows", "status"}},
        // Help
        {"Help", cmdHelpContents, "Contents", from::program, {"help"}},
        {"Help", cmdHelpSearch, "Search", from::program, {"help"}},
        {"Help", cmdAbout, "About Cavorin...", from::program, {"dialogs"},
         [](zTestScript& s, const std::string&) { s.dialogs().dialog(aboutDialogId).click(idOk); }},
        // Tools
        {"Tools", cmdDictionary, "Dictionary...", from::program, {"dialogs"}, dialogClose(4403)},
        {"Tools", cmdCharacterMap, "Character Map...", from::program, {"characterMap"}},
        // Edit and Search on the Report
        {"Report", cmdUndo, "Undo", from::reportEdited, {"report.text"}},
        {"Report", cmdRedo, "Redo", from::reportUndone, {"report.text"}},
        {"Report", cmdCut, "Cut", from::reportSelected, {"report.text", "clipboard"}},
        {"Report", cmdCopy, "Copy", from::reportSelected, {"clipboard"}},
        {"Report", cmdPaste, "Paste", from::reportClipboard, {"report.text"}},
        {"Report", cmdPasteSpecial, "Paste Special...", from::reportClipboard, {"dialogs"}, dialogClose(4121)},
        {"Report", cmdDelete, "Delete", from::reportSelected, {"report.text"}},
        {"Report", cmdSelectAll, "Select All", from::report, {"report.caret"}},
        {"Report", cmdFind, "Find...", from::report, {"report.caret", "dialogs"},
         [](zTestScript& s, const std::string&) {
             // Searched upwards, because the state leaves the caret behind "gamma" and "beta" lies
             // before it.
             s.dialogs().dialog(findDialogId).set(idFindText, "beta").click(idUp).click(idOk);
         }},
        {"Report", cmdReplace, "Replace...", from::report, {"report.text", "dialogs"},
         [](zTestScript& s, const std::string&) {
             // Replace All is pressed in place of OK; going up from the end it turns the text into
             // "alpha delta gamma".
             s.dialogs().dialog(replaceDialogId).set(idReplaceWhat, "beta").set(idReplaceWith, "delta").click(idUp)
                 .click(idReplaceAll);
         }},
        {"Report", cmdFindAgain, "Find Again", from::reportFound, {"report.caret"}},
        {"Report", cmdReplaceAgain, "Replace Again", from::reportReplaced, {"report.text"}},
        {"Report", cmdGoToTop, "Go to Top", from::report, {"report.caret"}},
        {"Report", cmdGoToEnd, "Go to End", from::reportSelected, {"report.caret"}},
        {"Report", cmdGoToPage, "Go to Page...", from::report, {"report.caret", "dialogs"},
         [](zTestScript& s, const std::string&) { s.dialogs().dialog(goToPageDialogId).set(idPageNumber, "1")
             .click(idOk); }},
        // Edit and Search on the Draft after a run
        {"Draft", cmdUndo, "Undo", from::draftEdited, {"draft.text"}},
        {"Draft", cmdCut, "Cut", from::draftSelected, {"draft.text", "clipboard"}},
        {"Draft", cmdCopy, "Copy", from::draftSelected, {"clipboard"}},
        {"Draft", cmdDelete, "Delete", from::draftSelected, {"draft.text"}},
        {"Draft", cmdSelectAll, "Select All", from::draft, {"draft.caret"}},
        {"Draft", cmdFind, "Find...", from::draft, {"draft.caret", "dialogs"},
         [](zTestScript& s, const std::string&) { s.dialogs().dialog(findDialogId).set(idFindText, "2").click(idUp)
             .click(idOk); }},
        {"Draft", cmdGoToTop, "Go to Top", from::draft, {"draft.caret"}},
        // Insert, on the Report
        {"Insert", cmdFigureNumber, "Figure number", from::report, {"report.text"}},
        {"Insert", cmdTableNumber, "Table number", from::report, {"report.text"}},
        {"Insert", cmdReferenceNumber, "Reference number", from::report, {"report.text"}},
        {"Insert", cmdEquationNumber, "Equation number", from::report, {"report.text"}},
        {"Insert", cmdFigureCaption, "Figure caption", from::report, {"report.text"}},
        {"Insert", cmdTableCaption, "Table caption", from::report, {"report.text"}},
        {"Insert", cmdReferenceCaption, "Reference caption", from::report, {"report.text"}},
        {"Insert", cmdPageNumber, "Page number", from::report, {"report.text"}},
        {"Insert", cmdPageBreak, "Page break", from::report, {"report.text"}},
        {"Insert", cmdLineBreak, "Line break", from::report, {"report.text"}},
        {"Insert", cmdNonbreakingSpace, "Nonbreaking space", from::report, {"report.text"}},
        {"Insert", cmdInsertDate, "Date...", from::report, {"report.text", "dialogs"},
         [](zTestScript& s, const std::string&) { s.dialogs().dialog(dateDialogId).select(dateDlgList, 2)
             .click(idOk); }},
        {"Insert", cmdInsertVariable, "Variable...", from::reportAfterRun, {"report.text", "dialogs"},
         [](zTestScript& s, const std::string&) { s.dialogs().dialog(variableDialogId).set(variableDlgName, "b")
             .click(idOk); }},
        {"Insert", cmdInsertTable, "Table...", from::reportAfterRun, {"report.text", "dialogs"}, dialogOk(tableDialogId)},
        {"Insert", cmdInsertGraph, "Graph...", from::reportAfterRun, {"report.text", "dialogs"}, dialogOk(graphDialogId)},
        {"Insert", cmdInsertImage, "Image...", from::reportAfterRun, {"report.text", "dialogs"}, dialogOk(imageDialogId)},
        {"Insert", cmdViewerPopup, "Viewer (F11): Variable...", from::reportAfterRun, {"report.text", "dialogs"},
         [](zTestScript& s, const std::string&) {
             // One key leads to a popup and then to a dialog, so both answers are queued. The name
             // b is a variable of the program that the state has run.
             s.popup().choose(cmdInsertVariable);
             s.dialogs().dialog(variableDialogId).set(variableDlgName, "b").click(idOk);
         }},
        {"Insert", 0, "Field (F12): Page number", from::report, {"report.text"},
         [](zTestScript& s, const std::string&) { s.popup().choose(cmdPageNumber); }, nullptr, false, vk::f12},
        {"Insert", cmdInsertPicture, "Picture...", from::report, {"report.text", "dialogs"},
         [](zTestScript& s, const std::string& work) {
             zBitmap b(4, 3);
             // Gives the twelve pixels twelve different colours: x * 16 + y runs from 0 to 50, so
             // the last one, at 3, 2, is 0x2040B2.
             for (int32_t y = 0; y < 3; ++y)
                 for (int32_t x = 0; x < 4; ++x) b.setPixel(x, y, 0x204080u + uint32_t(x * 16 + y));
             std::vector<uint8_t> bytes;
             writeBmpFile(b, 24, bytes);
             // Binary mode keeps the bytes as they are on every platform, and the temporary stream
             // closes the file before the dialog's answer is used.
             std::ofstream(work + "p.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
             s.dialogs().fileOpen().answer(work + "p.bmp", 1);
             // The command asks whether to embed the picture; without an answer here the question
             // would be one the row did not expect.
             s.box().textContains("embed the picture").answer(idYes);
         }},
        {"Insert", cmdInsertEquation, "Equation...", from::report, {"report.text"}, equationTyped()},
        {"Insert", cmdInsertExpression, "Expression...", from::report, {"report.text"}, equationTyped()},
        // Tools, on the Report
        {"Tools", cmdDocumentSpelling, "Document spelling", from::report, {"spelling"}},
        {"Tools", cmdWordSpelling, "Word spelling", from::report, {"spelling"}},
        // Format, on the Report
        {"Format", cmdCharacter, "Character...", from::reportSelected, {"report.format", "dialogs"},
         [](zTestScript& s, const std::string&) { s.dialogs().dialog(formatCharDialogId).check(charDlgItalic, 1)
             .click(idOk); }},
        {"Format", cmdParagraph, "Paragraph...", from::report, {"report.format", "dialogs"},
         [](zTestScript& s, const std::string&) { s.dialogs().dialog(formatParaDialogId).click(paraDlgCenter)
             .click(idOk); }},
        {"Format", cmdStyle, "Style...", from::report, {"report.format", "dialogs"},
         [](zTestScript& s, const std::string&) { s.dialogs().dialog(formatStyleDialogId).select(styleDlgList, 1)
             .click(idOk); }},
        {"Format", cmdPageFormat, "Page...", from::report, {"report.format", "dialogs"},
         [](zTestScript& s, const std::string&) { s.dialogs().dialog(formatPageDialogId).set(pageDlgTop, "1.5")
             .click(idOk); }},
        {"Format", cmdDefineStyles, "Define Styles...", from::report, {"report.styles", "dialogs"},
         [](zTestScript& s, const std::string&) {
             // The Paragraph button opens a second dialog while this one is still open. Its answer
             // is queued separately below, and the OK here follows once the inner dialog has
             // closed.
             s.dialogs().dialog(defineStylesDialogId).select(styleDlgList, 0).click(defineStylesDlgParagraph)
                 .click(idOk);
             // A value typed for the right indent alters the first style's paragraph bytes, which
             // is what "report.styles" compares.
             s.dialogs().dialog(formatParaDialogId).set(paraDlgFromRight, "4").click(idOk);
         }},
        // The document bar, on the Report
        {"Document bar", cmdBold, "Bold", from::report, {"report.typing"}},
        {"Document bar", cmdItalic, "Italic", from::report, {"report.typing"}},
        {"Document bar", cmdUnderline, "Underline", from::report, {"report.typing"}},
        {"Document bar", cmdGreek, "Greek", from::report, {"report.typing"}},
        {"Document bar", cmdSuperscript, "Superscript", from::report, {"report.typing"}},
        {"Document bar", cmdSubscript, "Subscript", from::report, {"report.typing"}},
        // Exit ends the session: the last row.
        {"File", cmdExit, "Exit", from::program, {"quit"}},
    };
    // The program bar's buttons send their commands with the bar as the sender.
    for (int32_t id : {cmdNew, cmdOpen, cmdSave, cmdPrint, cmdUndo, cmdRedo, cmdCut, cmdCopy, cmdPaste, cmdBlock, cmdFind, cmdFindAgain, cmdReplace, cmdReplaceAgain, cmdRun,
                       cmdStepOver, cmdStepInto, cmdPause, cmdStop, cmdCallingFunction, cmdCalledFunction, cmdSplitVertical, cmdSplitHorizontal, cmdMaximizePane, cmdTogglePanes, cmdMessagePane, cmdReportDraft, cmdHelpContents}) {
        // Goes through a copy, because the insert below may move the vector's elements and would
        // leave a loop over r itself with dangling references.
        for (const row& menuRow : std::vector<row>(r)) {
            // Undo, Cut, Find and others have a row for the Report as well; the button takes the
            // one on the program editor. The Draft's rows need no such test, as they come later in
            // the table and the loop stops at the first match. For Stop that match is the paused
            // row.
            if (menuRow.id != id || std::string(menuRow.area) == "Report") continue;
            row bar = menuRow;
            bar.area = "Program bar";
            bar.fromBar = true;
            // Inserted before the last element, so that Exit stays the final row.
            r.insert(r.end() - 1, bar);
            break;
        }
    }
    return r;
}

// Runs the rows one after another, each with an application and a main window of its own. Failures
// are gathered as lines of text and reported together at the end, so that one run names all the
// commands that fell short instead of stopping at the first.
TEST_F(commandTable, everyCommandChangesWhatItsRowNames) {
    registerAppDialogs();
    // The printer gets a folder inside work, so that what it prints there is counted among the
    // files of the Print row.
    const journeyPdfPrinter printer(dir + "work/printed");
    std::vector<std::string> failures;
    // Kept because the equation rows put their own hook in its place.
    zDialogScriptHook* const scriptHook = dialogScriptHook();
    for (const row& c : rows()) {
        const std::string label = std::string(c.area) + " " + std::to_string(c.id) + " " + c.item;
        // Such a row is not run at all; it stays in the table to record why the command has no
        // check.
        if (c.unchecked) continue;
        SCOPED_TRACE(label);
        // An empty folder for each row keeps an earlier row's files from being listed, or from
        // being in the way when the same name is saved again.
        fs::remove_all(work);
        fs::create_directories(work);
        t = std::make_unique<zTestApp>();
        prepare(c.state);
        // Set before the answers are called, since the equation answer's hook types through it.
        rowApp = t.get();
        if (c.answers) c.answers(t->script(), work);
        const auto before = observe();
        int32_t handled = 0;
        if (c.key) {
            // A key goes to the pane that has the focus. There is no answer to read back, so
            // having such a pane counts as handled, and the named effects alone prove that the key
            // did something.
            zWindow* focus = p() ? p()->focusPane() : nullptr;
            if (focus) t->driver().key(*focus, c.key);
            handled = focus ? 1 : 0;
        } else {
            handled = c.fromBar ? barCommand(c.id) : command(c.id);
        }
        // Put back straight after the command, so that a dialog in a later row does not meet the
        // equation hook.
        setDialogScriptHook(scriptHook);
        settle(5);
        // A run and a print job go on after their command has returned; they get more time before
        // the second snapshot.
        if (c.id == cmdRun || c.id == cmdPrint) settle(200);
        const auto after = observe();
        std::string missing;
        for (const std::string& e : c.effects) {
            // An unchanged effect is reported with its value, which shows what the command left as
            // it was. A key absent from either snapshot is told apart by "(not seen)".
            auto b = before.find(e), a = after.find(e);
            if (b == before.end() || a == after.end()) missing += " " + e + " (not seen)";
            else if (b->second == a->second) missing += " " + e + " (" + a->second + ")";
        }
        // The opposite check: No to the Stop question must leave the run as it was, and a failed
        // link must leave the Draft's text. Here a difference is the failure, and both values are
        // reported.
        for (const std::string& e : c.kept) {
            auto b = before.find(e), a = after.find(e);
            if (b == before.end() || a == after.end()) missing += " " + e + " (not seen)";
            else if (b->second != a->second) missing += " " + e + " changed (" + b->second + " -> " + a->second + ")";
        }
        // Checked even when the effects are there, so a change that came about without the command
        // being handled does not pass.
        if (handled != 1) missing += " not handled";
        if (!missing.empty()) failures.push_back(label + ":" + missing);
        // The application lets go of the frame before the frame is deleted. The frame in turn goes
        // while its application still exists, as t is replaced only at the start of the next row.
        t->app().setMainFrame(nullptr);
        main.reset();
    }
    std::string all;
    for (const std::string& f : failures) all += f + "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " commands changed nothing they should:\n" << all;
}

}  // namespace
