// The program window's module tabs and its title.
#include <filesystem>

#include "editor/cEditor.h"
#include "platform/menu/zMenu.h"
#include "platform/messageBox.h"
#include "platform/paths.h"
#include "program/cModuleDlg.h"
#include "shell/commandIds.h"
#include "util/messages.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "progfile/programPaths.h"
#include "program/splitBars.h"
#include "shell/cStatusBar.h"
#include "platform/win/zSizer.h"

namespace {

// Every module of the tree with an open editor, each one's sub-modules right after it.
void addOpenModules(cModuleList* list, std::vector<cModule*>& out) {
    if (!list) return;
    for (int32_t i = 0; i < list->count; ++i) {
        cModule* m = list->at(i);
        if (!m) continue;
        // Tab 0 on a closed module means it has no tab of its own; the close and rename requests
        // further down test for a tab above 0.
        if (m->editor) out.push_back(m);
        else m->tab = 0;
        // The walk also goes down through closed modules, so an open sub-module under a closed
        // parent still gets a tab.
        addOpenModules(m->list, out);
    }
}

// Takes the name of the module's nearest instance and falls back on the module's file name; with
// neither, the result is empty.
std::string tabNameOf(cModule* m) {
    cModule* shown = m->nearestInstance();
    std::string name = shown ? shown->name.str() : std::string();
    if (name.empty() && m->fileName) name = m->fileName->name().str();
    return name;
}
}  // namespace

// Rebuilds tabNames_, tabData_ and tabModules_ as parallel arrays with the program at index 0.
// With open modules A and B they hold Main, A and B, with data 0, 1 and 2. The Input tab stands
// ahead of these in the strip but has no entry in the arrays. The arrays are built even without a
// strip, and currentTab is left as it was.
bool cProgram::buildModuleTabs() {
    if (!files_) return false;
    std::vector<cModule*> open;
    addOpenModules(files_->moduleList, open);
    tabNames_.assign(1, "Main");
    tabData_.assign(1, 0);
    tabModules_.assign(1, &files_->programModule);
    for (cModule* m : open) {
        // The size is read before the name is pushed, so the first module gets 1. Tab number, tab
        // data and array index must stay equal, because onModuleTabChanged uses the data as an
        // index into tabModules_.
        m->tab = int16_t(tabNames_.size());
        tabData_.push_back(int32_t(tabNames_.size()));
        tabNames_.push_back(tabNameOf(m));
        tabModules_.push_back(m);
    }
    if (moduleTabs_) {
        int32_t selected = currentTab;
        // With the handler off, removing, adding and selecting tabs cannot reach
        // onModuleTabChanged and switch editors while the strip is half built.
        moduleTabs_->setOnChange(nullptr);
        moduleTabs_->removeAllTabs();
        if (files_->inputEditor) moduleTabs_->addTab("Input", inputTabData);
        for (size_t i = 0; i < tabNames_.size(); ++i) moduleTabs_->addTab(tabNames_[i], tabData_[i]);
        if (!moduleTabs_->selectByData(selected)) moduleTabs_->selectByData(0);
        moduleTabs_->setOnChange([this](zTabCtrl&, int32_t data) { onModuleTabChanged(data); });
        moduleTabs_->invalidate();
    }
    return true;
}

// Swaps the visible editor for the one behind a tab. data is inputTabData or an index into
// tabModules_; with another value, or a module without an editor, the shown editor stays. noFocus
// leaves the focus alone unless the editor being hidden has it.
void cProgram::onModuleTabChanged(int32_t data, bool noFocus) {
    if (!files_) return;
    cEditor* next = nullptr;
    zMenu* menu = cEditor::shell().menu;
    if (data == inputTabData) {
        next = static_cast<cEditor*>(files_->inputEditor);
        if (!next) {
            // With no input editor to show, the strip goes back to the current tab; the handler is
            // off so that this selection does not lead back here.
            moduleTabs_->setOnChange(nullptr);
            moduleTabs_->selectByData(currentTab);
            moduleTabs_->setOnChange([this](zTabCtrl&, int32_t d) { onModuleTabChanged(d); });
            return;
        }
    } else if (data >= 0 && size_t(data) < tabModules_.size()) {
        // This comes before the return below, so choosing the tab that is already current still
        // leaves its menu item checked.
        if (menu && menu->hasItem(cmdFirstModule + data)) menu->check(cmdFirstModule + data, true);
        if (data == currentTab) return;
        next = static_cast<cEditor*>(tabModules_[size_t(data)]->editor);
    }
    if (!next || (next == currentEditor_ && data == currentTab)) return;
    const bool hadFocus = currentEditor_->hasFocus();
    currentEditor_->deactivate();
    currentEditor_->hide();
    currentEditor_ = next;
    messagePane_->setProgramEditor(currentEditor_);
    layoutSizers();
    currentEditor_->show();
    // currentTab still names the tab being left, so its check mark has to go before the new number
    // is stored.
    if (menu && currentTab >= 0 && menu->hasItem(cmdFirstModule + currentTab))
        menu->check(cmdFirstModule + currentTab, false);
    currentTab = data;
    if (!noFocus) {
        currentEditor_->setFocus();
    } else if (hadFocus) {
        // The editor that had the focus is hidden now; the new one takes it over quietly.
        currentEditor_->setFocus();
    }
    // This moves even when the keyboard focus does not: updateModifiedState compares focusPane_
    // with currentEditor_, and a hidden editor must not stay recorded here.
    focusPane_ = currentEditor_;
    updateTitles();
}

namespace {
// Walks the tree in the same order as addOpenModules and counts open modules across all levels
// through the shared nextId. That is why item cmdFirstModule + n belongs to tab n; the two walks
// have to change together.
void appendModuleItems(zMenu& menu, cModuleList* list, int32_t& nextId) {
    if (!list) return;
    for (int32_t i = 0; i < list->count; ++i) {
        cModule* m = list->at(i);
        if (!m) continue;
        // Past the last module id the Help items begin: further modules are reached by their tabs.
        if (m->editor && nextId < cmdLastModule) menu.appendItem(++nextId, m->name.str());
        appendModuleItems(menu, m->list, nextId);
    }
}
}  // namespace

// checkCurrent is false where the current tab is still to be settled, as in openModuleEditor and
// in the first of the two calls for code 7.
void cProgram::rebuildModuleMenu(bool checkCurrent) {
    // The module items follow "&Main" in its popup (Window > Editor), not on the menu bar.
    zMenu* bar = cEditor::shell().menu;
    zMenu* menu = bar ? bar->holderOf(cmdFirstModule) : nullptr;
    if (!menu) menu = bar;
    nextModuleMenuId = cmdFirstModule;
    if (!menu || !files_) return;
    // Stopping at the first absent id is enough because appendModuleItems gives out ids without
    // gaps.
    for (int32_t id = cmdFirstModule + 1; id <= cmdLastModule && menu->hasItem(id); ++id) menu->deleteItem(id);
    if (menu->hasItem(cmdInputTab)) menu->check(cmdInputTab, false);
    if (menu->hasItem(cmdFirstModule)) menu->check(cmdFirstModule, false);
    appendModuleItems(*menu, files_->moduleList, nextModuleMenuId);
    if (checkCurrent && currentTab >= 0 && menu->hasItem(cmdFirstModule + currentTab))
        menu->check(cmdFirstModule + currentTab, true);
}

cEditor* cProgram::openModuleEditor(cModule* module, const std::string& path) {
    auto* e = new cEditor(this, new zFillSizer(editorArea_), cProgEditor::programLineLimit, editorLineLength, 0,
                          links_.editorOptions, links_.helpPath.c_str());
    // The module has not been touched yet, so a failed read has just the new editor to drop.
    if (!readProgramText(path, e, true)) {
        delete e;
        return nullptr;
    }
    e->setProgramWindow(this);
    e->setHost(this);
    // Set before the tabs are built, because addOpenModules recognises an open module by this
    // pointer.
    module->editor = e;
    if (!buildModuleTabs()) {
        module->editor = nullptr;
        delete e;
        buildModuleTabs();
        rebuildModuleMenu(false);
        showWarning("Memory allocation error   ", "Cavorin", this);
        return nullptr;
    }
    rebuildModuleMenu(false);
    if (module->code) e->setCompiledCode(module->code);
    if (!module->compiledModule()) e->undoRing().compiledMark = -1;
    return e;
}

// Returns 1 when the module's tab is the current one at the end. Libraries are refused, and a
// module without an editor is opened first.
int32_t cProgram::showModule(cModule* module, bool activate) {
    if (!module || !files_ || documentOnly) return 0;
    if (module != &files_->programModule) module = module->resolvedModule();
    if (module->flags & moduleLibrary) return 0;
    if (!module->editor && module != &files_->programModule && !openModuleEditor(module, module->fullPath())) return 0;
    const int32_t tab = module == &files_->programModule ? 0 : module->tab;
    if (tab != currentTab) {
        // The strip is moved silently and the switch is then called directly, because the strip's
        // handler has no way to pass on noFocus.
        moduleTabs_->setOnChange(nullptr);
        moduleTabs_->selectByData(tab);
        moduleTabs_->setOnChange([this](zTabCtrl&, int32_t d) { onModuleTabChanged(d); });
        onModuleTabChanged(tab, !activate);
    }
    return currentTab == tab ? 1 : 0;
}

// Puts the program's own editor on screen and resets currentTab, but leaves the strip and the menu
// to the caller.
void cProgram::makeProgramEditorCurrent() {
    if (currentEditor_ == programEditor_) return;
    const bool hadFocus = currentEditor_->hasFocus();
    currentEditor_->hide();
    currentEditor_ = programEditor_;
    messagePane_->setProgramEditor(currentEditor_);
    layoutSizers();
    currentEditor_->show();
    currentTab = 0;
    if (hadFocus) currentEditor_->setFocus();
    // The message pane or the active document keeps its place as focus pane; otherwise the hidden
    // editor is replaced here.
    if (focusPane_ != messagePane_ && focusPane_ != activeDocument_) focusPane_ = currentEditor_;
}

int32_t cProgram::onModuleListEvent() {
    if (!files_ || !files_->moduleList) return 0;
    return moduleListEvent(files_->moduleList->requestCode, files_->moduleList->requestIndex);
}

// Carries out a module list request. The result is 1 when a module could not be opened or shown,
// -1 when a reload or close was refused or an editor stayed open, and otherwise 0.
int32_t cProgram::moduleListEvent(int32_t code, int32_t index) {
    if (!files_ || documentOnly) return 0;
    // index counts within the list now shown, which can be a sub-module's list and not the
    // program's own.
    cModuleList* list = shownModuleList_ ? shownModuleList_ : files_->moduleList;
    auto selectTab = [this](int32_t data) {
        moduleTabs_->setOnChange(nullptr);
        moduleTabs_->selectByData(data);
        moduleTabs_->setOnChange([this](zTabCtrl&, int32_t d) { onModuleTabChanged(d); });
    };
    // Closing editors or reloading the list frees code that native code may still be running.
    if ((code == 2 || code == 4) && links_.run && links_.run->nestedRun()) {
        // The interrupted run ends after this call has returned, so the request is refused and not
        // waited for.
        links_.run->confirmInterrupt("Cannot change modules - running process.", "Cavorin");
        return -1;
    }
    switch (code) {
    case 1:
        moduleDialog_.release();
        return 0;
    case 2:
        reloadModuleList();
        return 0;
    case 3: {
        cModule* m = list->at(index);
        if (!m) return 1;
        m = m->resolvedModule();
        if (m->editor) return showModule(m, true) ? 0 : 1;
        const std::string path = list->resolvedPathOf(index);
        std::error_code ec;
        // This overload does not throw. It returns false both for an absent file and for a failed
        // query, and ec is set just for the second.
        if (!std::filesystem::exists(nativePath(path), ec)) {
            // A path whose status cannot be read is neither offered for creation nor opened.
            if (ec) {
                showWarning(("Unable to open module " + path + "   ").c_str(), "Cavorin", this);
                return 1;
            }
            const std::string q = "Module " + path + " does not exist!    \nCreate new?";
            if (askYesNo(q.c_str(), "Cavorin") != idYes || !m->createFile()) return 1;
        }
        if (!openModuleEditor(m, path)) return 1;
        return showModule(m, true) ? 0 : 1;
    }
    case 4: {
        // An index of 0 or more closes that one module; a negative index closes them all.
        if (index >= 0) {
            cModule* m = list->at(index);
            if (!m) return 0;
            m = m->resolvedModule();
            if (!m->editor || m->tab < 1 || !m->askSave()) return m->editor ? -1 : 0;
            cModule* current = currentTab > 0 && size_t(currentTab) < tabModules_.size() ? tabModules_[size_t(currentTab)] : nullptr;
            // The program editor takes over before the close, so that currentEditor_ does not
            // point at an editor that is gone.
            if (current == m) makeProgramEditorCurrent();
            m->closeEditor();
            buildModuleTabs();
            rebuildModuleMenu(true);
            // The rebuild has renumbered the tabs. With A, B and C at 1, 2 and 3 and C shown,
            // closing A moves C to 2, and currentTab follows from 3 to 2.
            currentTab = current && current != m && current->editor ? current->tab : 0;
            selectTab(currentTab);
            updateTitles();
            return 0;
        }
        makeProgramEditorCurrent();
        // Index 0 is the program itself, which stays open.
        for (size_t i = 1; i < tabModules_.size(); ++i) {
            cModule* m = tabModules_[i];
            if (!m || !m->editor) continue;
            if (!m->askSave()) return -1;
            m->closeEditor();
        }
        buildModuleTabs();
        rebuildModuleMenu(true);
        currentTab = 0;
        selectTab(0);
        updateTitles();
        return 0;
    }
    case 5: {
        bool lost = false;
        for (size_t i = 1; i < tabModules_.size(); ++i)
            if (!tabModules_[i] || !tabModules_[i]->editor) lost = true;
        if (lost) {
            makeProgramEditorCurrent();
            buildModuleTabs();
            rebuildModuleMenu(true);
            selectTab(0);
            updateTitles();
        }
        return 0;
    }
    case 6: {
        cModule* m = list->at(index);
        if (m && (m = m->resolvedModule())->editor && m->tab > 0) {
            // The difference between the two counts is the number of tabs ahead of Main. With
            // Input, Main, A and B, renaming B gives 4 - 3 + 2 = 3; without Input it gives 3 - 3 +
            // 2 = 2.
            const int32_t at = moduleTabs_->tabCount() - int32_t(tabNames_.size()) + m->tab;
            moduleTabs_->setTabText(at, m->name.str());
            tabNames_[size_t(m->tab)] = m->name.str();
            // Its item in Window > Editor showed the old name.
            rebuildModuleMenu(true);
        }
        return 0;
    }
    case 7: {
        // Tab numbers follow the list order, so the shown module is remembered by pointer. If A
        // and B at 1 and 2 change places while B is shown, currentTab goes from 2 to 1 and the
        // editor on screen stays.
        cModule* current = currentTab > 0 && size_t(currentTab) < tabModules_.size() ? tabModules_[size_t(currentTab)] : nullptr;
        buildModuleTabs();
        rebuildModuleMenu(false);
        if (current) currentTab = current->tab;
        selectTab(currentTab);
        rebuildModuleMenu(true);
        return 0;
    }
    case 8:
        rebuildModuleMenu(true);
        return 0;
    default:
        return 0;
    }
}

// An untitled program gives a name such as "Program<2>", whatever fullPath asks for.
std::string cProgram::displayName(bool fullPath) const {
    if (!files_) return title_;
    if (files_->untitledNumber > 0 || files_->programFile.name().isNull())
        return "Program<" + std::to_string(files_->untitledNumber) + ">";
    return fullPath ? files_->programFile.fullName().str() : nameAndExtension(files_->programFile);
}

std::string cProgram::makeTitle() const {
    if (!files_) return title_;
    const cProgramFiles& f = *files_;
    std::string base;
    if (documentOnly) base = nameAndExtension(f.reportFile);
    else base = displayName(false);
    if (documentOnly) {
        return "Document - " + base + " (in " + folderOf(f.reportFile) + ")" +
               (f.report && f.report->isModified() ? "*" : "");
    }
    // Accepts null, so a file that has no editor counts as unchanged.
    auto changed = [](cModuleText* e) { return e && e->changedSinceSave(); };
    if (currentTab == inputTabData) {
        std::string t = base + ": input file";
        if (!f.inputFile.name().isNull())
            t += " - " + nameAndExtension(f.inputFile) + " (in " + folderOf(f.inputFile) + ")";
        return t + (changed(f.inputEditor) ? "*" : "");
    }
    if (currentTab > 0 && size_t(currentTab) < tabModules_.size()) {
        cModule* m = tabModules_[size_t(currentTab)];
        cFileName shown(".cav", m->parent ? m->fullPath().c_str() : m->fileName ? m->fileName->fullName().str().c_str() : "");
        return base + ": module - " + nameAndExtension(shown) + " (in " + folderOf(shown) + ")" +
               (changed(m->editor) ? "*" : "");
    }
    const bool reportChanged = f.report && f.report->isModified();
    if (f.untitledNumber > 0 || f.programFile.name().isNull())
        return base + (changed(currentEditor_) || reportChanged ? "*" : "");
    // The star on the program's title also stands for the report, the module list and the extra
    // editor, so it can show while the program text itself is unchanged.
    const bool modified = changed(currentEditor_) || reportChanged || (f.moduleList && f.moduleList->changed) ||
                          changed(f.extraEditor);
    return base + " (in " + folderOf(f.programFile) + ")" + (modified ? "*" : "");
}

void cProgram::updateModifiedState() {
    if (files_) {
        cProgStatusBar* bar = cEditor::shell().statusBar;
        cPane* shownDocument = activeDocumentPane();
        // The flag follows the pane recorded in focusPane_; when that is neither the editor nor
        // the active document, the status bar keeps its last state.
        if (bar && currentEditor_ && focusPane_ == currentEditor_) {
            bar->setModifiedFlag(currentEditor_->isModified());
        } else if (bar && shownDocument && focusPane_ == shownDocument) {
            cProgramDocument* d = shownDocument == report_.pane ? files_->report : files_->draft;
            bar->setModifiedFlag(d && d->isModified());
        }
    }
    updateTitles();
}

void cProgram::updateTitles() {
    // Stored as well as shown, because makeTitle and displayName fall back on title_ when there
    // are no files.
    title_ = makeTitle();
    setText(title_);
    if (inspector_) inspector_->setCaption(displayName(false));
}
