// The program window's command handler: module items, file and input-file commands, the memory
// check before the heavy commands, the window commands, the run side's commands, and the rest
// passed to the focused pane.
#include "editor/cEditor.h"
#include "platform/menu/zMenu.h"
#include "platform/messageBox.h"
#include "program/cModuleDlg.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "program/splitBars.h"
#include "shell/cPrintManager.h"
#include "shell/cToolBar.h"
#include "util/messages.h"
#include "util/numberText.h"

namespace {
// Program-bar entries.
constexpr int32_t runButton = 14, pauseButton = 17, messageButton = 25;

void setButton(int32_t entry, bool down) {
    if (cToolBar* bar = cEditor::shell().programBar) bar->setButtonDown(entry, down ? 1 : 0);
}

bool checksMemory(int32_t id) {
    return id == 8136 || id == 8141 || id == 8142 || (id >= 8401 && id <= 8406) || id == 8408 || id == 8409 ||
           (id >= 8411 && id <= 8413) || id == 8415 || id == 8416;
}

// Commands the window passes on even though they are its menus' own (9511, Modules, is handled
// before these).
bool passedOn(int32_t id) {
    return (id >= 8126 && id <= 8130) || id == 8135 || (id >= 8137 && id <= 8140) || id == 9510 || id == 9511 ||
           id == 9513;
}
}  // namespace

bool cProgram::memoryLow() {
    if (freePageFileBytes() >= lowMemoryBytes) return false;
    showError("Memory is very low.  \nOperation aborted.   ", "Cavorin", this);
    for (bool down : {true, false}) {
        setButton(pauseButton, down);
        setButton(runButton, down);
    }
    return true;
}

int32_t cProgram::passToFocusedPane(const zCommandEvt& e) {
    if (currentEditor_ && currentEditor_->hasFocus()) return currentEditor_->doCommand(e);
    if (activeDocument_ && activeDocument_->hasFocus()) return activeDocument_->onCommand(e);
    return 0;
}

int32_t cProgram::closeInputFile() {
    cProgramFiles& f = *files_;
    if (!f.inputEditor) return 1;
    if (isRunning()) {
        showInformation("Cannot close the Input file while the program is running   ", "Cavorin", this);
        return 1;
    }
    if (f.inputEditor->isModified() && askYesNo("Current Input File not Saved\nClose anyway?", "Cavorin", this) != idYes)
        return 1;
    f.inputFile.setName("");
    moduleTabs_->selectByData(0);
    cProgEditor* input = f.inputEditor;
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
    if (saveAs || f.inputFile.name().isNull()) {
        if (f.saveAsDialog(saveAsInputFile)) updateTitles();
    } else {
        f.saveInputFile();
    }
    return 1;
}

int32_t cProgram::inputFileCommand(bool open) {
    cProgramFiles& f = *files_;
    if (isRunning() && f.inputEditor) {
        showInformation("Cannot open the Input file while the program is running   ", "Cavorin", this);
        return 1;
    }
    const bool made = !f.inputEditor;
    if (made) {
        f.inputEditor = createInputEditor();
        if (!f.inputEditor) {
            showWarning("Memory allocation error   ", "Cavorin", this);
            return 1;
        }
        static_cast<cEditor*>(f.inputEditor)->setEditable(0);
    } else {
        if (f.inputEditor->isModified() &&
            askYesNo("Current Input File not Saved\nReplace anyway?", "Cavorin", this) != idYes)
            return 1;
        static_cast<cEditor*>(f.inputEditor)->setEditable(0);
        if (!open) {
            f.inputFile.setName("");
            f.inputEditor->clearText();
        }
    }
    if (open && !f.openInputFile() && made) {
        cProgEditor* input = f.inputEditor;
        f.inputEditor = nullptr;
        destroyEditor(input);
    }
    if (f.inputEditor) {
        buildModuleTabs();
        f.inputEditor->invalidate();
        moduleTabs_->selectByData(inputTabData);
        static_cast<cEditor*>(f.inputEditor)->setEditable(1);
    }
    updateModifiedState();
    return 1;
}

int32_t cProgram::checkPrintersInstalled() {
    cPrintManager* printer = cEditor::shell().printManager;
    if (!printer || printer->status() == 0) return 1;
    showInformation("No Printers Installed!\nUse Operating System\nto install a printer.   ", "Print", this);
    return 0;
}

int32_t cProgram::command(const zCommandEvt& e) {
    const int32_t id = e.id;
    if (!files_) return 0;
    cProgramFiles& f = *files_;
    if (id >= firstModuleMenuId && id <= 9599) {
        const size_t item = size_t(id - firstModuleMenuId);
        if (!documentOnly && item < tabData_.size()) moduleTabs_->selectByData(tabData_[item]);
        return 1;
    }
    if (id == 8103) {
        onClose();
        return 1;
    }
    if (id == 9511) {
        if (documentOnly) return 1;
        if (moduleDialog_) moduleDialog_->setFocus();
        else openModulesDialog();
        return 1;
    }
    if (passedOn(id)) return passToFocusedPane(e);
    if (checksMemory(id) && memoryLow()) return 1;
    cRunControl* run = links_.run;
    switch (id) {
    case 8121:
    case 8122:
        if (!documentOnly) inputFileCommand(id == 8122);
        return 1;
    case 8123:
        if (!documentOnly) closeInputFile();
        return 1;
    case 8124:
    case 8125:
        if (!documentOnly) saveInputFileCommand(id == 8125);
        return 1;
    case 8131:
        if (documentOnly) {
            f.saveReportAs();
            return 1;
        }
        if (run && run->refuseWhileRunning("save")) return 1;
        if (!e.control && e.notification == notifyAccelerator && currentTab == inputTabData)
            return saveInputFileCommand(false);
        if (f.programFile.name().isNull() || f.untitledNumber > 0) {
            if (f.saveAsDialog(saveAsProgram)) updateTitles();
        } else {
            f.saveProgram();
        }
        return 1;
    case 8132:
        if (documentOnly) {
            if (f.saveAsDialog(saveAsReport)) updateTitles();
            return 1;
        }
        if (run && run->refuseWhileRunning("save")) return 1;
        if (f.saveAsDialog(saveAsProgram)) updateTitles();
        return 1;
    case 8133:
    case 8134:
        if (documentOnly) return 1;
        if (isRunning()) {
            showInformation("Cannot save while the program is running   ", "Cavorin", this);
            return 1;
        }
        f.saveAsDialog(id == 8133 ? saveAsReport : saveAsDraft);
        return 1;
    case 8136:
        if (!checkPrintersInstalled()) return 1;
        if (documentOnly) {
            if (f.report) f.report->print(f.reportFile.name().str() + f.reportFile.extension().str());
        } else if (currentEditor_ && currentEditor_->hasFocus()) {
            currentEditor_->print(title_);
        } else if (activeDocument_ && activeDocument_->hasFocus()) {
            cProgramDocument* d = activeDocument_ == report_.pane  ? report_.document
                                  : activeDocument_ == draft_.pane ? draft_.document
                                                                   : nullptr;
            if (d) d->print(f.programFile.name().str() + f.programFile.extension().str());
        }
        // Setup in the Print dialog may have changed the printer: the documents take its page.
        refreshDocumentLayout();
        return 1;
    case 8141:
    case 8142:
        if (!documentOnly) createCodeFileCommand(id == 8142);
        return 1;
    case 8415:
    case 8416:
        if (documentOnly || messagePane_->total() == 0) return 1;
        if (currentEditor_ && !currentEditor_->hasFocus()) currentEditor_->setFocus();
        if (id == 8415) messagePane_->selectNext();
        else messagePane_->selectPrevious();
        goToMessageSource();
        return 1;
    case 8210:
        if (!documentOnly) passToFocusedPane(e);
        return 1;
    case 8311:
    case 8401: case 8402: case 8403: case 8404: case 8405: case 8406: case 8407: case 8408: case 8409:
    case 8410: case 8411: case 8412: case 8413: case 8414:
        if (id == 8411) {
            if (!documentOnly) inspectAtCaret();
            return 1;
        }
        if (!documentOnly && run && id != 8412) {
            // A refused Compile keeps the messages of the run it was refused for.
            if (id == 8401 && !run->busy() && !run->nestedRun()) messagePane_->clearMessages();
            run->runCommand(id == 8311 ? 8410 : id);
            if (id == 8407 && !run->busy()) offerPendingReloads();
        }
        return 1;
    case 9505:
    case 9506:
        if (documentOnly) return 1;
        shares.message = 0.0;
        shares.document = 0.5;
        if (id == 9505) layoutHorizontal();
        else layoutVertical();
        syncMessageButton();
        return 1;
    case 9507:
        maximizePane();
        return 1;
    case 9508:
        togglePanes();
        return 1;
    case 9509:
        if (!documentOnly && f.inputEditor) moduleTabs_->selectByData(inputTabData);
        return 1;
    case 9512:
        if (documentOnly) return 1;
        if (shares.message >= 0.01) {
            setButton(messageButton, false);
            hideMessageArea();
        } else {
            const bool hadFocus = focusPane_ == messagePane_;
            setButton(messageButton, true);
            showInMessageArea();
            if (hadFocus) messagePane_->setFocus();
        }
        return 1;
    case 9514:
    case 9515:
        if (!documentOnly) documentTabs_->selectByData(id == 9514 ? 0 : 1);
        return 1;
    case 9516:
        if (!documentOnly) documentTabs_->selectByData(activeDocument_ == report_.pane ? 1 : 0);
        return 1;
    default:
        return passToFocusedPane(e);
    }
}

namespace {
void setItem(zMenu& menu, int32_t id, bool on) {
    if (menu.hasItem(id)) menu.enable(id, on);
}
void checkItem(zMenu& menu, int32_t id, bool on) {
    if (menu.hasItem(id)) menu.check(id, on);
}
}  // namespace

int32_t cProgram::updateMenuStates() {
    zMenu* menu = cEditor::shell().menu;
    if (!menu || !files_ || openStatus != 0) return 1;
    if (documentOnly) {
        if (report_.pane) report_.pane->refreshMenus();
        setItem(*menu, 8133, false);
        setItem(*menu, 8134, false);
        return 1;
    }
    const bool input = files_->inputEditor != nullptr;
    const bool busy = isRunning();
    const bool paused = links_.run && links_.run->paused();
    const bool editorFocused = currentEditor_->hasFocus();
    for (int32_t id : {8123, 8124, 8125, 9509}) setItem(*menu, id, input);
    setItem(*menu, 8410, busy);
    setItem(*menu, 8311, busy);
    setItem(*menu, 8408, paused);
    setItem(*menu, 8409, paused);
    setItem(*menu, 8415, messagePane_->selectedLine() >= 0);
    setItem(*menu, 8416, messagePane_->selectedLine() >= 0);
    setItem(*menu, 8413, editorFocused);
    setItem(*menu, 8411, editorFocused);
    checkItem(*menu, 9512, shares.message > 0);
    checkItem(*menu, 9509, currentTab == inputTabData);
    checkItem(*menu, 9514, reportShown());
    checkItem(*menu, 9515, !reportShown());
    for (int32_t id = 8201; id <= 8213; ++id) setItem(*menu, id, true);
    for (int32_t id = 8301; id <= 8310; ++id) setItem(*menu, id, true);
    for (int32_t id = 9505; id <= 9515; ++id) setItem(*menu, id, true);
    setItem(*menu, 8137, !busy);
    // A paused run goes on with Run and the steps.
    const bool started = links_.run && links_.run->started();
    for (int32_t id : {8403, 8404, 8405}) setItem(*menu, id, !started);
    setItem(*menu, 8406, !paused);
    if (editorFocused) {
        currentEditor_->updateMenus();
    } else if (activeDocument_ && (activeDocument_->hasFocus() || focusPane_ == activeDocument_)) {
        // The document stays the focused pane while its spelling dialog or a bar list has the
        // keyboard focus.
        activeDocument_->refreshMenus();
    } else {
        setItem(*menu, 8136, false);
        for (int32_t id = 8201; id <= 8213; ++id) setItem(*menu, id, false);
        for (int32_t id = 8301; id <= 8311; ++id) setItem(*menu, id, false);
        setItem(*menu, 8305, true);
        setItem(*menu, 8306, true);
        setItem(*menu, 8413, false);
        setItem(*menu, 8411, false);
    }
    return 1;
}
