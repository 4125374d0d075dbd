// Compile and Make in the program window: the current tab's module, the changed modules of the
// tree, relinking, and the boxes that report the outcome.
#include <new>
#include <string>

#include "compiler/cProc.h"
#include "editor/cEditor.h"
#include "interp/cExModule.h"
#include "interp/cExFunction.h"
#include "interp/linkHost.h"
#include "platform/system.h"
#include "platform/messageBox.h"
#include "progfile/cModuleList.h"
#include "program/cProgram.h"
#include "program/cProgramRun.h"
#include "program/programFiles.h"
#include "program/splitBars.h"
#include "shell/cStatusBar.h"
#include "util/messages.h"

namespace {

// May be null when the shell has no status bar; callers test it before use.
cProgStatusBar* statusBar() { return cEditor::shell().statusBar; }

// An exported main function is marked so that the linker shares its variables afresh.
void markMainRun(cExModule* m) {
    // A mark of 0 stays 0, so a main function that is not exported is left alone, and so is a
    // module that is missing or has no main function.
    cExFunction* f = m ? m->mainFunction() : nullptr;
    if (f && f->exportMark) f->exportMark = 255;
}

}  // namespace

// Called by compile() after the old module has been reset and before the new compilation starts. A
// null code clears the inspector and drops the executor but leaves the routes alone.
void cProgram::resetForCompile(cProc* code) {
    // No run may keep pointers into code that is about to be replaced; nor may the program's
    // routes point into a module's old code.
    if (inspector_) inspector_->refresh(code ? code->compiledModule : nullptr);
    if (ownRun_) static_cast<cProgramRun*>(ownRun_.get())->dropExecutor();
    // The routes looked at below lead from the program into another module, so recompiling the
    // program itself stops here.
    if (!code || code == files_->code || !code->compiledModule) return;
    // dropRoutesTo tells whether a route was removed. Only then are the objects of the Report and
    // the Draft bound again, as their bindings may have used it.
    if (cExModule* m = files_->programModule.compiledModule(); m && m->dropRoutesTo(code->compiledModule)) {
        if (files_->report) files_->report->bindObjectsToVariables();
        if (files_->draft) files_->draft->bindObjectsToVariables();
    }
}

// Compiles the module of the current tab. 0 lets the caller go on, -1 stops it. 0 also comes back
// when nothing was compiled, on the input tab or during a run, so make() checks separately that a
// compiled module exists.
int32_t cProgram::compile() {
    if (!files_ || documentOnly) return -1;
    if (currentTab == inputTabData || (links_.run && links_.run->busy())) return 0;
    if (currentTab < 0 || size_t(currentTab) >= tabModules_.size()) return 0;
    cModule* module = tabModules_[size_t(currentTab)];
    cEditor* editor = currentEditor_;
    if (!module || !editor) return -1;
    if (!module->code) {
        // The code object is made on the first compilation and reused later. For the program's own
        // module files_->code must point to the same object, because the isMain test below
        // compares the two.
        module->code = new (std::nothrow) cProc(module, module);
        if (!module->code) return -1;
        if (module == &files_->programModule) files_->code = module->code;
    }
    editor->setCompiledCode(module->code);
    cProc* code = module->code;
    cProgStatusBar* bar = statusBar();
    if (bar) bar->showInitializing();
    if (code->compiledModule) {
        // The window is told while the old code is still intact; the reset comes after that.
        codeGoesAway(module);
        code->compiledModule->reset(true);
    }
    resetForCompile(code);
    if (bar) bar->showCompiling();

    editor->resetSource();
    int32_t r = code->compile(editor, messagePane_, nullptr, nullptr);
    const bool isMain = code == files_->code;
    if (isMain && r >= 0 && code->compiledModule) {
        markMainRun(code->compiledModule);
        if (files_->report) files_->report->bindObjectsToVariables();
        if (files_->draft) files_->draft->bindObjectsToVariables();
    }
    cUndoRing& ring = editor->undoRing();
    // Must be read before compiledClean runs, which moves compiledMark to the current position and
    // with it the answer of needsCompiling.
    const bool changed = ring.needsCompiling();
    const bool ignore = links_.ignoreWarnings && links_.ignoreWarnings();
    // Shared by a compilation without messages and one with just warnings or notices: in both
    // cases the code matches the text, so the mark is moved and the breakpoints are resolved
    // against it.
    auto compiledClean = [&] {
        ring.compiledMark = ring.current;
        inspectDeclined = false;
        editor->endUndoStep();
        editor->resolveBreakpoints();
    };
    if (r < 0) {
        // A mark of -1 stands for no compiled state, so the text counts as still to be compiled.
        ring.compiledMark = -1;
        showError("Cannot compile module", "Cavorin", this);
        r = -1;
    } else if (r == 1) {
        // Errors open the message area in any case. Warnings do so only outside Make and when they
        // are not ignored; make() asks about them once at the end.
        if (code->hasErrors || !(making || ignore)) showInMessageArea();
        messagePane_->invalidate();
        messagePane_->selectFirstMessage(false);
        if (code->hasErrors) {
            ring.compiledMark = -1;
            messagePane_->setFocus();
            showWarning("Compilation Errors   ", "Cavorin", this);
            focusMarkedLine();
            r = -1;
        } else {
            compiledClean();
            // During Make or with warnings ignored a beep is enough and the result is 0. Otherwise
            // the warnings are shown and -1 is returned, although the code is compiled and its
            // mark is already set.
            if (making || ignore) {
                r = 0;
                platformBeep(int(mbIconExclamation));
            } else {
                messagePane_->setFocus();
                showWarning(code->hasWarnings ? "Compilation Warnings   " : "Compilation Notices   ", "Cavorin", this);
                focusMarkedLine();
                r = -1;
            }
        }
    } else {
        compiledClean();
    }
    // Set after failed attempts too, since the old compiled module was reset before compiling and
    // the earlier link no longer fits.
    needsRelink = true;
    if (inspector_) inspector_->setTarget(nullptr, nullptr);
    if (changed && currentTab >= 0) module->flags |= moduleCompiled;
    if (bar) bar->showStopping(0);
    return r;
}

// Returns 1 if the user accepts the warnings or notices. On any other answer the focus goes to the
// messages, so they can be stepped through at once.
int32_t cProgram::askIgnoreWarnings(bool warnings) {
    showInMessageArea();
    messagePane_->invalidate();
    messagePane_->selectFirstMessage(false);
    const std::string text = std::string("Compilation ") + (warnings ? "Warnings. " : "Notices. ") + "Ignore?   ";
    if (askYesNo(text.c_str(), "Cavorin", this) == idYes) return 1;
    messagePane_->setFocus();
    return 0;
}

// Compiles whatever the module list names next until it names nothing more. Returns 0 at the first
// module that cannot be shown or compiled. The two flags are only raised here, so the caller must
// start them at false.
int32_t cProgram::compileChangedModules(bool& warnings, bool& notices) {
    const bool ignore = links_.ignoreWarnings && links_.ignoreWarnings();
    while (files_->moduleList) {
        cModule* m = files_->moduleList->nextToCompile();
        if (!m) break;
        // compile() works on the current tab, so the module has to be shown first.
        if (showModule(m, false) != 1) {
            showWarning(("Unable to open module " + m->fullPath() + "   ").c_str(), "Cavorin", this);
            return 0;
        }
        if (compile() != 0) {
            m->dropCompiledCode();
            return 0;
        }
        if (!ignore && m->code) {
            // A module with both warnings and notices is counted under warnings, the stronger word
            // for the later question.
            if (m->code->hasWarnings) warnings = true;
            else if (m->code->hasNotices) notices = true;
        }
    }
    return 1;
}

// Brings the program to a state ready to run: changed modules first, then the program's own
// module, then one question about warnings, then the link. Returns 1 on success.
int32_t cProgram::make() {
    if (!files_ || documentOnly) return 0;
    // Tells compile() not to stop at warnings. There is no return between here and the reset at
    // the end; a new early exit would leave it set.
    making = true;
    const bool askWarnings = !(links_.ignoreWarnings && links_.ignoreWarnings());
    messagePane_->clearMessages();
    const int32_t startTab = currentTab;
    bool warnings = false, notices = false;
    bool ok = compileChangedModules(warnings, notices) == 1;
    cModule& main = files_->programModule;
    // The program's module is also compiled when its text is unchanged but it has no compiled
    // code.
    if (ok && (programEditor_->undoRing().needsCompiling() || !main.compiledModule())) {
        moduleTabs_->selectByData(0);
        onModuleTabChanged(0, true);
        ok = compile() == 0;
        if (ok && askWarnings && files_->code) {
            if (files_->code->hasWarnings) warnings = true;
            else if (files_->code->hasNotices) notices = true;
        }
    }
    // The user's tab comes back only after success. After a failure the tab with the faulty module
    // stays in front.
    if (ok && startTab != currentTab) {
        moduleTabs_->selectByData(startTab);
        onModuleTabChanged(startTab, true);
    }
    if (ok && askWarnings && (warnings || notices)) ok = askIgnoreWarnings(warnings) == 1;
    // Needed because compile() can return 0 without having compiled, for instance while a run is
    // busy.
    if (ok && !main.compiledModule()) ok = false;
    cProgStatusBar* bar = statusBar();
    if (ok) {
        if (bar) bar->showInitializing();
        if (files_->moduleList && files_->moduleList->relinkNeeded) needsRelink = true;
        // needsRelink follows a compilation and has the link tables reset; linkStale alone repeats
        // a failed link without that reset. After a link error needsRelink is false and linkStale
        // true, so the next Make links again even if nothing was compiled.
        if (needsRelink || linkStale) {
            const bool reset = needsRelink;
            needsRelink = false;
            if (files_->moduleList) files_->moduleList->relinkNeeded = false;
            // The program's module directory is current just for the link. The previous one is put
            // back below whether the link succeeds or not.
            cModuleDirectory* before = moduleDirectory();
            setModuleDirectory(&programModuleDirectory());
            if (!main.prepareLinkTables(reset)) {
                linkStale = true;
                ok = false;
                showWarning("Memory allocation error   ", "Cavorin", this);
            } else {
                markMainRun(main.compiledModule());
                linkStale = !main.compiledModule()->link(*messagePane_);
                if (linkStale) {
                    ok = false;
                    showInMessageArea();
                    messagePane_->invalidate();
                    messagePane_->selectFirstMessage(false);
                    messagePane_->setFocus();
                    showWarning("Link Errors   ", "Cavorin", this);
                    focusMarkedLine();
                }
            }
            setModuleDirectory(before);
        } else {
            // Code that is still linked just gets its state reset for the next run.
            main.resetCode();
        }
    }
    // Input typed in the window is read from its start again by the next run.
    if (ok && files_->inputEditor) files_->inputEditor->inputRewind();
    if (bar) bar->showStopping(0);
    making = false;
    return ok ? 1 : 0;
}

void cProgram::createCodeFileCommand(bool library) {
    cRunDocument* draft = draftOutput();
    // A running or nested run, or a busy Draft, makes the command beep and stop, because Make
    // replaces code that may be in use.
    if ((links_.run && (links_.run->busy() || links_.run->nestedRun())) || (draft && draft->isBusy())) {
        platformBeep();
        return;
    }
    // The file dialog opens only after a successful Make, so nobody picks a name for code that
    // cannot be written.
    if (make() != 1 || !files_->saveAsDialog(library ? saveAsLibrary : saveAsExecutable)) return;
    if (cProgStatusBar* bar = statusBar()) bar->setMessageText(library ? "Library created" : "Executable created");
}

void cProgram::focusMarkedLine() {
    cEditor* editor = currentEditor_;
    // The callers come here straight after a message box, so the editor is checked again before it
    // is used.
    if (!editor || editor->isDestroyed()) return;
    const int32_t line = editor->errorLine();
    editor->setFocus();
    // The editor taking the focus clears its mark: the error's line stays marked while the user
    // mends it.
    if (line >= 0 && line < editor->text().lineCount()) {
        editor->setErrorLine(line);
        editor->goToLine(line, 0);
    }
}

void cProgram::goToMessageSource() {
    // A negative line means that no message with a source position is selected.
    const int32_t line = messagePane_->currentSourceLine();
    if (line < 0 || !files_) return;
    // Messages of the program itself carry no module.
    cModule* module = messagePane_->currentModule();
    if (!module) module = &files_->programModule;
    // showModule comes first because it decides which editor is current; the line belongs to that
    // module's text.
    if (showModule(module, true) == 1 && currentEditor_) currentEditor_->goToLine(line, messagePane_->currentColumn());
}
