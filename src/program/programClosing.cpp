// Closing a program window, the programs remembered at exit, and the reload offered when
// another window saved one of this program's files.
#include <filesystem>

#include "editor/cEditor.h"
#include "platform/messageBox.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "program/splitBars.h"
#include "util/messages.h"

// Returns 1 when closing may go on and 0 when the user keeps the window.
int32_t cProgram::confirmCloseWhileRunning() {
    if (!isRunning()) return 1;
    const std::string q = displayName(false) + " is still running!\nClose anyway?   ";
    // The run is held while the box is open, because a box may run idle rounds and those would
    // execute further slices. The hold is released before the answer is looked at, so both ways
    // out leave it balanced.
    links_.run->holdRun(true);
    const int answer = askOkCancel(q.c_str(), "Cavorin", this);
    links_.run->holdRun(false);
    if (answer != idOk) return 0;
    if (activeDocument_) activeDocument_->invalidate();
    links_.run->stop(true);
    return 1;
}

// Returns 1 when the window may close. Each question can veto: Cancel, or a save that fails or is
// itself cancelled, returns 0 and leaves the window open. Files saved by earlier answers stay
// saved.
int32_t cProgram::queryClose(const char* caption) {
    if (!files_) return 1;
    // Native code or a numeric routine still uses this window's code: the close waits.
    if (links_.run && links_.run->nestedRun()) {
        links_.run->confirmInterrupt("Cannot close - running process.", "Close");
        return 0;
    }
    // Must come before the save questions, since saveInputFile and saveDocument return false while
    // the program runs.
    if (!confirmCloseWhileRunning()) return 0;
    cProgramFiles& f = *files_;
    if (!documentOnly) {
        if (f.inputEditor && f.inputEditor->isModified()) {
            std::string q = "Input file ";
            if (!f.inputFile.name().isNull()) q += f.inputFile.fullName().str() + " ";
            q += "has been changed.\nSave before closing?   ";
            switch (askYesNoCancel(q.c_str(), caption, this)) {
            case idYes:
                if (!(f.inputFile.name().isNull() ? f.saveAsDialog(saveAsInputFile) : f.saveInputFile())) return 0;
                break;
            case idNo: break;
            default: return 0;
            }
        }
        if (f.draft && f.draft->isModified()) {
            const std::string q =
                "Draft of " + displayName(true) + " has been edited.\nSave Draft before closing?   ";
            switch (askYesNoCancel(q.c_str(), caption, this)) {
            case idYes:
                // The Draft goes through the Save As dialog even when it already has a file name,
                // unlike the input file above.
                if (!f.saveAsDialog(saveAsDraft)) return 0;
                break;
            case idNo: break;
            default: return 0;
            }
        }
        // Entry 0 is skipped, as in offerModuleReload; the program's own text gets its question
        // further down.
        for (size_t i = 1; i < tabModules_.size(); ++i)
            if (tabModules_[i] && !tabModules_[i]->askSave()) return 0;
    }
    // One question stands for everything kept in the program file, and it names only the first
    // change found. With both the source and the Report changed it asks about the source alone,
    // and No closes without saving either.
    std::string subject;
    if (!documentOnly && programEditor_->isModified()) subject = "Source of ";
    else if (f.report && f.report->isModified()) subject = "Report of ";
    else if (!documentOnly && f.moduleList && f.moduleList->changed) subject = "Module list of ";
    else if (!documentOnly && extraEditor_ && extraEditor_->isModified()) subject = "Extra module of ";
    else if (!documentOnly && f.inputEditor && inputNameChanged) subject = "Input file name of ";
    else return 1;
    if (documentOnly) subject = "";
    const std::string name = documentOnly ? f.reportFile.fullName().str() : displayName(true);
    const std::string q = subject + name +
                          (documentOnly ? " has been changed.\nSave before closing?   "
                                        : " has been changed.\nSave Program before closing?   ");
    switch (askYesNoCancel(q.c_str(), caption, this)) {
    case idYes:
        if (documentOnly) return f.saveReportAs() ? 1 : 0;
        // An untitled program has a number above 0 and counts as unnamed even if its file name is
        // filled in.
        if (f.programFile.name().isNull() || f.untitledNumber > 0) return f.saveAsDialog(saveAsProgram) ? 1 : 0;
        return f.saveProgram() ? 1 : 0;
    case idNo: return 1;
    default: return 0;
    }
}

// Returns 1 whether or not the close was refused; the closing itself is left to childClosing.
int32_t cProgram::onClose() {
    if (!queryClose("Close")) return 1;
    if (links_.programs) links_.programs->childClosing(this);
    return 1;
}

void cProgram::rememberOpenAtExit() {
    if (!files_ || !links_.programs) return;
    // An untitled program has no file to reopen.
    if (!documentOnly && (files_->untitledNumber > 0 || files_->programFile.name().isNull())) return;
    std::vector<std::string>& list = links_.programs->reopenList();
    // Paths keep their case: the file system tells names apart by it.
    if (list.size() < 8)
        list.push_back(documentOnly ? files_->reportFile.fullName().str() : files_->programFile.fullName().str());
}

// Returns 1 on every path. The window that did the saving is skipped; offerPendingReloads passes a
// null sender, so held paths are not taken for this window's own.
int32_t cProgram::offerModuleReload(zWindow* sender, const std::string& path) {
    if (documentOnly || !files_ || sender == this) return 1;
    if (path == files_->programFile.fullName().str()) {
        files_->savedElsewhere = true;
        return 1;
    }
    // A run may hold pointers into the compiled code, so the path waits until offerPendingReloads
    // passes it in again.
    if (isRunning()) {
        pendingReloads.push_back(path);
        return 1;
    }
    shownModuleList_ = files_->moduleList;
    if (files_->moduleList->reloadFile(path, files_->moduleList)) needsRelink = true;
    for (size_t i = 1; i < tabModules_.size(); ++i) {
        cModule* m = tabModules_[i];
        if (!m || m->fullPath() != path) continue;
        // Brought to the front before the question, so the user sees which module is meant.
        showModule(m, true);
        const std::string q = "The file  " + path + "\nthat has been saved is also open as a module\nin the program  " +
                              displayName(true) +
                              "\n\nDo you want to reload an updated version of\nthe module in this program from the "
                              "disk?   ";
        // Declining moves on to the next tab, so a second module open from the same file gets its
        // own question.
        if (askYesNo(q.c_str(), "Cavorin", this) != idYes) continue;
        if (m->editor && m->editor->changedSinceSave()) {
            const std::string w = "Reloading the module  " + path + "\nin program  " + displayName(true) +
                                  "\nwill discard changes that have been made in the"
                                  "\ncurrently open version of the module in this program."
                                  "\n\nDo you want to continue and reload the module from the disk?   ";
            cMessage answer;
            if (showMessage(answer, w.c_str(), "Cavorin", mbYesNo | mbIconExclamation, this) != idYes) continue;
        }
        // The selection leaves the module's tab before its contents are released, and the tabs and
        // menu are rebuilt before it is shown again.
        moduleTabs_->selectByData(0);
        m->release();
        m->load(path, m->parent ? m->parent->list : files_->moduleList);
        buildModuleTabs();
        rebuildModuleMenu(true);
        showModule(m, true);
        needsRelink = true;
        // buildModuleTabs has remade the tabs this loop walks, so it stops after one reload.
        break;
    }
    return 1;
}

void cProgram::offerPendingReloads() {
    std::vector<std::string> held;
    // Emptied first, because offerModuleReload puts a path back on pendingReloads if a run is on
    // again; walking that vector directly while it grows would break the loop.
    held.swap(pendingReloads);
    for (const std::string& path : held) offerModuleReload(nullptr, path);
}
