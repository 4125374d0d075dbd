// The program window's side of inspection: the Inspect command, the recompile offered before
// inspecting changed code, the one inspector it owns, and what the program editors and the
// inspector ask of the window.
#include "compiler/cProc.h"
#include "editor/cEditor.h"
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "platform/messageBox.h"
#include "util/messages.h"
#include "progfile/cModule.h"
#include "progfile/cModuleList.h"
#include "program/cProgram.h"
#include "program/cProgramRun.h"
#include "program/programFiles.h"
#include "shell/cStatusBar.h"

void cProgram::refreshInspector() {
    if (inspector_) inspector_->refresh(nullptr);
}

void cProgram::inspectAtCaret() {
    if (currentTab == inputTabData || !currentEditor_) return;
    currentEditor_->inspectAtCaret();
}

// Returns true only when a compile was run here and succeeded. False covers a refusal, a failed
// compile, the input tab and also code that is already current, so it does not by itself mean that
// there is nothing to inspect.
bool cProgram::ensureCompiledForInspect() {
    if (inspectDeclined || currentTab == inputTabData || !files_) return false;
    if (currentTab < 0 || size_t(currentTab) >= tabModules_.size() || !currentEditor_) return false;
    cModule* module = tabModules_[size_t(currentTab)];
    if (!module) return false;
    const bool changed = currentEditor_->undoRing().needsCompiling();
    // The question is asked only when compiled code exists and the text changed since. A module
    // without code has no data to lose and is compiled without asking.
    if (module->code && module->code->compiledModule && changed) {
        const int answer = askYesNo("Module has been modified and needs recompilation.\nNote that this will clear all "
                                    "current data.\n\nDo you want to recompile?",
                                    "Inspector", this);
        if (answer != idYes) {
            // Remembered so that further calls return at once instead of asking again;
            // inspectVariable clears it when it opens a new inspector.
            inspectDeclined = true;
            return false;
        }
    }
    if (module->code && !changed) return false;
    return compile() == 0;
}

// The window keeps one inspector: an open one is pointed at the new variable, and a dialog is
// built only when there is none.
void cProgram::inspectVariable(cExFunction* function, const char* name) {
    if (inspector_) {
        inspector_->setTarget(function, name);
        return;
    }
    inspectDeclined = false;
    // A dialog closed earlier is destroyed here, at a time when its own close code is no longer on
    // the stack.
    closedInspector_.reset();
    inspector_ = std::make_unique<cInspDlg>(this, this, function, name, displayName(false),
                                            [this] { onInspectorClosed(); });
    if (!inspector_->constructedOk()) {
        inspector_.reset();
        return;
    }
    // The cast gives null when there is no run object or it is of another kind; watch mode is then
    // off.
    auto* run = dynamic_cast<cProgramRun*>(links_.run);
    inspector_->setWatchMode(run && run->running);
}

void cProgram::onInspectorClosed() {
    // Called from inside the dialog's own close: it is deleted later.
    closedInspector_ = std::move(inspector_);
}

cExecutor* cProgram::inspectorExecutor() {
    auto* run = dynamic_cast<cProgramRun*>(links_.run);
    return run ? run->executor() : nullptr;
}

// Tells whether a function pointer still belongs to a live call frame or to compiled code held by
// the window. The pointer is only compared, not followed, so the question can be asked about a
// function that was already freed.
bool cProgram::functionAlive(const cExFunction* function) {
    if (!function) return false;
    // Frames are walked from the innermost call outward through the callers.
    if (cExecutor* x = inspectorExecutor())
        for (const cExFunction* frame = x->currentFrame; frame; frame = frame->caller)
            if (frame == function) return true;
    auto inModule = [function](const cModule* m) {
        const cExModule* code = m ? m->compiledModule() : nullptr;
        if (!code || !code->functions) return false;
        for (int32_t i = 0; i < code->functionCount; ++i)
            if (code->functions[i] == function) return true;
        return false;
    };
    if (!files_) return false;
    if (inModule(&files_->programModule)) return true;
    for (const cModule* m : tabModules_)
        if (inModule(m)) return true;
    // Modules in the list need not be open in a tab, so the list is searched after the tabs.
    if (const cModuleList* list = files_->moduleList)
        for (int32_t i = 0; i < list->count; ++i)
            if (inModule(list->at(i))) return true;
    return false;
}

void cProgram::showLineColumn(int32_t row, int32_t column) {
    if (cProgStatusBar* bar = cEditor::shell().statusBar) bar->showLineColumn(row, column);
}

void cProgram::setMessageText(const char* text) {
    if (cProgStatusBar* bar = cEditor::shell().statusBar) bar->setMessageText(text);
}
