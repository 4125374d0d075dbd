// The program window's command handler: module items, file and input-file commands, the memory
// check before the heavy commands, the window commands, the run side's commands, and the rest
// passed to the focused pane.
#include "editor/cEditor.h"
#include "interp/runHost.h"
#include "platform/menu/zMenu.h"
#include "platform/messageBox.h"
#include "program/cModuleDlg.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "program/splitBars.h"
#include "shell/cPrintManager.h"
#include "shell/cToolBar.h"
#include "shell/commandIds.h"
#include "util/messages.h"
#include "util/numberText.h"

namespace {
// Program-bar entries.
constexpr int32_t runButton = 14, pauseButton = 17, messageButton = 25;

// The shell may have no program bar; the call then does nothing, so callers need no test of their
// own.
void setButton(int32_t entry, bool down) {
    if (cToolBar* bar = cEditor::shell().programBar) bar->setButtonDown(entry, down ? 1 : 0);
}

// The two range tests depend on the order of the ids in commandIds.h: an id placed between
// cmdCompile and cmdPause, or between cmdInspect and cmdBreakpoint, falls under the memory check
// without being named here.
bool checksMemory(int32_t id) {
    return id == cmdPrint || id == cmdCreateExecutable || id == cmdCreateLibrary ||
           (id >= cmdCompile && id <= cmdPause) || id == cmdCallingFunction || id == cmdCalledFunction ||
           (id >= cmdInspect && id <= cmdBreakpoint) || id == cmdNextError || id == cmdPreviousError;
}

// Commands the window passes on even though they are its menus' own (9511, Modules, is handled
// before these).
bool passedOn(int32_t id) {
    // These ranges also follow the numeric order of the ids. A command that matches goes straight
    // to the focused pane and does not reach the switch in command().
    return (id >= cmdFileReservedFirst && id <= cmdFileReservedLast) || id == cmdFileReserved ||
           (id >= cmdPrinterSetup && id <= cmdPrintReservedLast) || id == cmdWindowReservedFirst || id == cmdModules ||
           id == cmdWindowReservedLast;
}
}  // namespace

// Returns true when the command must be dropped. The user has been told by then, so the caller
// just returns 1.
bool cProgram::memoryLow() {
    if (freePageFileBytes() >= lowMemoryBytes) return false;
    showError("Memory is very low.  \nOperation aborted.   ", "Cavorin", this);
    // Run and Pause are pressed and then released, so both end up in the released state whatever
    // they showed before.
    for (bool down : {true, false}) {
        setButton(pauseButton, down);
        setButton(runButton, down);
    }
    return true;
}

// The editor is asked before the document, and the pane's own answer is handed back. 0 means that
// neither pane had the focus, so nobody took the command.
int32_t cProgram::passToFocusedPane(const zCommandEvt& e) {
    if (currentEditor_ && currentEditor_->hasFocus()) return currentEditor_->doCommand(e);
    if (activeDocument_ && activeDocument_->hasFocus()) return activeDocument_->onCommand(e);
    return 0;
}

// Returns 1 on each path, also when the user or a running program refuses the closing: the command
// counts as handled either way.
int32_t cProgram::closeInputFile() {
    cProgramFiles& f = *files_;
    if (!f.inputEditor) return 1;
    if (isRunning()) {
        showInformation("Cannot close the Input file while the program is running   ", "Cavorin", this);
        return 1;
    }
    // The question comes up only for modified text, and an answer other than Yes keeps the file
    // open.
    if (f.inputEditor->isModified() && askYesNo("Current Input File not Saved\nClose anyway?", "Cavorin", this) != idYes)
        return 1;
    f.inputFile.setName("");
    // The program's tab (data 0) is selected while the input editor still exists, so the editor
    // being destroyed is not the one on show. Data 0 is selected again below because
    // buildModuleTabs has rebuilt the tabs in between.
    moduleTabs_->selectByData(0);
    cProgEditor* input = f.inputEditor;
    // The field is cleared before the editor is destroyed, so code that runs during the
    // destruction or the tab rebuild finds no input editor instead of a dangling pointer.
    f.inputEditor = nullptr;
    destroyEditor(input);
    buildModuleTabs();
    moduleTabs_->selectByData(0);
    updateTitles();
    return 1;
}

int32_t cProgram::saveInputFileCommand(bool saveAs) {
    cProgramFiles& f = *files_;
    if (!f.inputEditor) return 1;
    if (isRunning()) {
        showInformation("Cannot save the Input file while the program is running   ", "Cavorin", this);
        return 1;
    }
    // An input file without a name takes the Save As path even for a plain Save. The titles change
    // only if the dialog reports success, since a cancelled dialog leaves the old name.
    if (saveAs || f.inputFile.name().isNull()) {
        if (f.saveAsDialog(saveAsInputFile)) updateTitles();
    } else {
        f.saveInputFile();
    }
    return 1;
}

// Serves both Open (open is true) and New (open is false). The editor is created or reused first,
// then filled or emptied, and its tab is shown last.
int32_t cProgram::inputFileCommand(bool open) {
    cProgramFiles& f = *files_;
    // A run blocks the command only when an input editor already exists. With none open, a new one
    // may be made during the run.
    if (isRunning() && f.inputEditor) {
        showInformation("Cannot open the Input file while the program is running   ", "Cavorin", this);
        return 1;
    }
    // Remembers whether this call created the editor, because a failed Open may take back only an
    // editor it made itself.
    const bool made = !f.inputEditor;
    if (made) {
        f.inputEditor = createInputEditor();
        if (!f.inputEditor) {
            showWarning("Memory allocation error   ", "Cavorin", this);
            return 1;
        }
        // Editing stays off while the content is being replaced and is turned on again at the end,
        // once the tab is selected.
        static_cast<cEditor*>(f.inputEditor)->setEditable(0);
    } else {
        // This test stands before setEditable(0), so declining leaves the old text in place and
        // still editable.
        if (f.inputEditor->isModified() &&
            askYesNo("Current Input File not Saved\nReplace anyway?", "Cavorin", this) != idYes)
            return 1;
        static_cast<cEditor*>(f.inputEditor)->setEditable(0);
        if (!open) {
            f.inputFile.setName("");
            f.inputEditor->clearText();
        }
    }
    // With Open, openInputFile runs whether the editor is new or not. If it fails, a new editor is
    // removed again, while one that was there before stays and is made editable below.
    if (open && !f.openInputFile() && made) {
        cProgEditor* input = f.inputEditor;
        f.inputEditor = nullptr;
        destroyEditor(input);
    }
    // Skipped when the failed Open removed its editor: there is no input tab to select then.
    if (f.inputEditor) {
        buildModuleTabs();
        f.inputEditor->invalidate();
        moduleTabs_->selectByData(inputTabData);
        static_cast<cEditor*>(f.inputEditor)->setEditable(1);
    }
    updateModifiedState();
    return 1;
}

// Returns 1 when printing may go on, which includes a shell without a print manager, and 0 after
// telling the user that no printer is installed.
int32_t cProgram::checkPrintersInstalled() {
    cPrintManager* printer = cEditor::shell().printManager;
    if (!printer || printer->status() == 0) return 1;
    showInformation("No Printers Installed!\nUse Operating System\nto install a printer.   ", "Print", this);
    return 0;
}

// Returns 1 for a command dealt with here, even if it was refused or had nothing to do, 0 when
// there are no files, and otherwise the focused pane's answer. The order of the tests matters:
// module items, Close and Modules come first, then the commands passed on, then the memory check,
// then the switch.
int32_t cProgram::command(const zCommandEvt& e) {
    const int32_t id = e.id;
    if (!files_) return 0;
    cProgramFiles& f = *files_;
    // Module items are numbered in tab order: cmdFirstModule + 2 selects the tab whose data is
    // tabData_[2]. An id past the last tab does nothing but still counts as handled.
    if (id >= cmdFirstModule && id <= cmdWindowLast) {
        const size_t item = size_t(id - cmdFirstModule);
        if (!documentOnly && item < tabData_.size()) moduleTabs_->selectByData(tabData_[item]);
        return 1;
    }
    if (id == cmdClose) {
        onClose();
        return 1;
    }
    if (id == cmdModules) {
        if (documentOnly) return 1;
        // A dialog closed with its Close button (or Esc) is still held until its window goes:
        // the command then opens a new one.
        if (moduleDialog_ && moduleDialog_->isRunning()) {
            moduleDialog_->setFocus();
        } else {
            closeModulesDialog();
            openModulesDialog();
        }
        return 1;
    }
    // Stands before the memory check, so these commands reach their pane even when memory is low.
    if (passedOn(id)) return passToFocusedPane(e);
    if (checksMemory(id) && memoryLow()) return 1;
    cRunControl* run = links_.run;
    switch (id) {
    case cmdNewInputFile:
    case cmdOpenInputFile:
        if (!documentOnly) inputFileCommand(id == cmdOpenInputFile);
        return 1;
    case cmdCloseInputFile:
        if (!documentOnly) closeInputFile();
        return 1;
    case cmdSaveInputFile:
    case cmdSaveInputFileAs:
        if (!documentOnly) saveInputFileCommand(id == cmdSaveInputFileAs);
        return 1;
    case cmdSave:
        // A window that holds just a document has no program to save, so Save goes to the report
        // file and skips the run check below.
        if (documentOnly) {
            f.saveReportAs();
            return 1;
        }
        if (run && run->refuseWhileRunning("save")) return 1;
        // The Save shortcut, which comes without a control and with the accelerator code, saves
        // the input file if its tab is the current one. Save from the menu or a button saves the
        // program even then.
        if (!e.control && e.notification == notifyAccelerator && currentTab == inputTabData)
            return saveInputFileCommand(false);
        // A program still carrying an untitled number counts as unnamed although its file name is
        // set, so its first Save asks for a name.
        if (f.programFile.name().isNull() || f.untitledNumber > 0) {
            if (f.saveAsDialog(saveAsProgram)) updateTitles();
        } else {
            f.saveProgram();
        }
        return 1;
    case cmdSaveAs:
        if (documentOnly) {
            if (f.saveAsDialog(saveAsReport)) updateTitles();
            return 1;
        }
        if (run && run->refuseWhileRunning("save")) return 1;
        if (f.saveAsDialog(saveAsProgram)) updateTitles();
        return 1;
    case cmdSaveReportAs:
    case cmdSaveDraftAs:
        if (documentOnly) return 1;
        if (isRunning()) {
            showInformation("Cannot save while the program is running   ", "Cavorin", this);
            return 1;
        }
        // The result is dropped and the titles stay as they are, unlike in Save As, where the
        // program itself may get a new name.
        f.saveAsDialog(id == cmdSaveReportAs ? saveAsReport : saveAsDraft);
        return 1;
    case cmdPrint:
        if (!checkPrintersInstalled()) return 1;
        if (documentOnly) {
            if (f.report) f.report->print(f.reportFile.name().str() + f.reportFile.extension().str());
        } else if (currentEditor_ && currentEditor_->hasFocus()) {
            currentEditor_->print(title_);
        } else if (activeDocument_ && activeDocument_->hasFocus()) {
            // The focused pane is matched with the document it shows. A pane that is neither the
            // Report's nor the Draft's gives null, and nothing is printed.
            cProgramDocument* d = activeDocument_ == report_.pane  ? report_.document
                                  : activeDocument_ == draft_.pane ? draft_.document
                                                                   : nullptr;
            if (d) d->print(f.programFile.name().str() + f.programFile.extension().str());
        }
        // Setup in the Print dialog may have changed the printer: the documents take its page.
        refreshDocumentLayout();
        return 1;
    case cmdCreateExecutable:
    case cmdCreateLibrary:
        if (!documentOnly) createCodeFileCommand(id == cmdCreateLibrary);
        return 1;
    case cmdNextError:
    case cmdPreviousError:
        // With no messages there is nothing to step through, so the focus and the caret stay where
        // they are.
        if (documentOnly || messagePane_->total() == 0) return 1;
        // The focus goes to the editor before the selection moves; goToMessageSource then shows
        // the message's module and puts the caret on its line.
        if (currentEditor_ && !currentEditor_->hasFocus()) currentEditor_->setFocus();
        if (id == cmdNextError) messagePane_->selectNext();
        else messagePane_->selectPrevious();
        goToMessageSource();
        return 1;
    case cmdClearDraft:
        // The Draft is cleared whichever pane has the focus: no pane handles the command itself.
        if (!documentOnly && draft_.output) draft_.output->clearDocument();
        return 1;
    case cmdGoToExecutionLine:
    case cmdCompile: case cmdMake: case cmdRun: case cmdStepOver: case cmdStepInto: case cmdPause: case cmdStop:
    case cmdCallingFunction: case cmdCalledFunction:
    case cmdGoToExecutionPoint: case cmdInspect: case cmdProgramReserved: case cmdBreakpoint: case cmdClearBreakpoints:
        if (id == cmdInspect) {
            if (!documentOnly) inspectAtCaret();
            return 1;
        }
        // cmdProgramReserved ends here without effect: it is reported as handled but does not
        // reach the run.
        if (!documentOnly && run && id != cmdProgramReserved) {
            // A refused Compile keeps the messages of the run it was refused for.
            if (id == cmdCompile && !run->busy() && !run->nestedRun()) messagePane_->clearMessages();
            // The two go-to-execution commands are one action for the run, so the line variant is
            // sent on under the other's id.
            run->runCommand(id == cmdGoToExecutionLine ? cmdGoToExecutionPoint : id);
            // Reloads held back during the run are offered once Stop has really ended it. If the
            // run is still busy at this point, the offer is not made here.
            if (id == cmdStop && !run->busy()) offerPendingReloads();
        }
        return 1;
    case cmdSplitHorizontal:
    case cmdSplitVertical:
        if (documentOnly) return 1;
        // Both splits start from the same shares: no message area, and half of the space for the
        // document. The message button is brought into line afterwards because the area may have
        // been open.
        shares.message = 0.0;
        shares.document = 0.5;
        if (id == cmdSplitHorizontal) layoutHorizontal();
        else layoutVertical();
        syncMessageButton();
        return 1;
    case cmdMaximizePane:
        maximizePane();
        return 1;
    case cmdTogglePanes:
        togglePanes();
        return 1;
    case cmdInputTab:
        if (!documentOnly && f.inputEditor) moduleTabs_->selectByData(inputTabData);
        return 1;
    case cmdMessagePane:
        if (documentOnly) return 1;
        // A share under 0.01 counts as hidden: at 0.2 the command hides the area, at 0.005 it
        // shows it.
        if (shares.message >= 0.01) {
            setButton(messageButton, false);
            hideMessageArea();
        } else {
            // Read before showInMessageArea, which may change the focused pane. The focus is given
            // back only if the messages had it before.
            const bool hadFocus = focusPane_ == messagePane_;
            setButton(messageButton, true);
            showInMessageArea();
            if (hadFocus) messagePane_->setFocus();
        }
        return 1;
    case cmdReportTab:
    case cmdDraftTab:
        if (!documentOnly) documentTabs_->selectByData(id == cmdReportTab ? 0 : 1);
        return 1;
    case cmdReportDraft:
        // Switches between the two tabs: with the Report active data 1, the Draft, is selected,
        // otherwise data 0, the Report.
        if (!documentOnly) documentTabs_->selectByData(activeDocument_ == report_.pane ? 1 : 0);
        return 1;
    default:
        return passToFocusedPane(e);
    }
}

namespace {
// Items missing from the menu are skipped, which lets updateMenuStates run through whole id ranges
// even if some ids have no item.
void setItem(zMenu& menu, int32_t id, bool on) {
    if (menu.hasItem(id)) menu.enable(id, on);
}
void checkItem(zMenu& menu, int32_t id, bool on) {
    if (menu.hasItem(id)) menu.check(id, on);
}
}  // namespace

// Works by overwriting: window-wide states are set first, broad ranges are enabled next, and the
// focused pane, or the last branch when there is none, sets its items at the end. A later call
// wins over an earlier one for the same id, so moving a block changes the result.
int32_t cProgram::updateMenuStates() {
    zMenu* menu = cEditor::shell().menu;
    if (!menu || !files_ || openStatus != 0) return 1;
    // The pane sets its items first, then the two save commands are turned off, so the pane cannot
    // leave them on. command() ignores both in such a window.
    if (documentOnly) {
        if (report_.pane) report_.pane->refreshMenus();
        setItem(*menu, cmdSaveReportAs, false);
        setItem(*menu, cmdSaveDraftAs, false);
        return 1;
    }
    const bool input = files_->inputEditor != nullptr;
    const bool busy = isRunning();
    const bool paused = links_.run && links_.run->paused();
    const bool editorFocused = currentEditor_->hasFocus();
    // These four act on an open input file, so they follow the existence of its editor and not the
    // current tab.
    for (int32_t id : {cmdCloseInputFile, cmdSaveInputFile, cmdSaveInputFileAs, cmdInputTab}) setItem(*menu, id, input);
    setItem(*menu, cmdGoToExecutionPoint, busy);
    setItem(*menu, cmdGoToExecutionLine, busy);
    setItem(*menu, cmdCallingFunction, paused);
    setItem(*menu, cmdCalledFunction, paused);
    setItem(*menu, cmdNextError, messagePane_->selectedLine() >= 0);
    setItem(*menu, cmdPreviousError, messagePane_->selectedLine() >= 0);
    setItem(*menu, cmdBreakpoint, editorFocused);
    setItem(*menu, cmdInspect, editorFocused);
    checkItem(*menu, cmdMessagePane, shares.message > 0);
    checkItem(*menu, cmdInputTab, currentTab == inputTabData);
    checkItem(*menu, cmdReportTab, reportShown());
    checkItem(*menu, cmdDraftTab, !reportShown());
    // The three ranges are switched on wholesale so that items disabled on an earlier call, when
    // no pane had the focus, come back.
    for (int32_t id = cmdUndo; id <= cmdFold; ++id) setItem(*menu, id, true);
    for (int32_t id = cmdFind; id <= cmdSearchReservedLast; ++id) setItem(*menu, id, true);
    for (int32_t id = cmdSplitHorizontal; id <= cmdDraftTab; ++id) setItem(*menu, id, true);
    setItem(*menu, cmdPrinterSetup, !busy);
    // A paused run goes on with Run and the steps.
    const bool started = links_.run && links_.run->started();
    for (int32_t id : {cmdRun, cmdStepOver, cmdStepInto}) setItem(*menu, id, !started);
    setItem(*menu, cmdPause, !paused);
    if (editorFocused) {
        // Comes after the general settings, so what the editor decides about its own items holds.
        currentEditor_->updateMenus();
    } else if (activeDocument_ && (activeDocument_->hasFocus() || focusPane_ == activeDocument_)) {
        // The document stays the focused pane while its spelling dialog or a bar list has the
        // keyboard focus.
        activeDocument_->refreshMenus();
    } else {
        setItem(*menu, cmdPrint, false);
        for (int32_t id = cmdUndo; id <= cmdFold; ++id) setItem(*menu, id, false);
        // This range ends at cmdGoToExecutionLine, so the state given to that item above from the
        // running program is overridden here.
        for (int32_t id = cmdFind; id <= cmdGoToExecutionLine; ++id) setItem(*menu, id, false);
        // Enabled after the ranges are switched off, so these two stay available even where their
        // ids lie inside them.
        setItem(*menu, cmdGoToTop, true);
        setItem(*menu, cmdGoToEnd, true);
        setItem(*menu, cmdBreakpoint, false);
        setItem(*menu, cmdInspect, false);
    }
    return 1;
}
