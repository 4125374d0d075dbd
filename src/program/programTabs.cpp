// The program window's module tabs and its title.
#include "editor/cEditor.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "program/splitBars.h"
#include "platform/win/zSizer.h"

namespace {
std::string nameAndExtension(const cFileName& f) { return f.name().str() + f.extension().str(); }
std::string folderOf(const cFileName& f) { return f.drive().str() + f.directory().str(); }

// Every module of the tree with an open editor, each one's sub-modules right after it.
void addOpenModules(cModuleList* list, std::vector<cModule*>& out) {
    if (!list) return;
    for (int32_t i = 0; i < list->count; ++i) {
        cModule* m = list->at(i);
        if (!m) continue;
        if (m->editor) out.push_back(m);
        else m->tab = 0;
        addOpenModules(m->list, out);
    }
}

std::string tabNameOf(cModule* m) {
    cModule* shown = m->nearestInstance();
    std::string name = shown ? shown->name.str() : std::string();
    if (name.empty() && m->fileName) name = m->fileName->name().str();
    return name;
}
}  // namespace

bool cProgram::buildModuleTabs() {
    if (!files_) return false;
    std::vector<cModule*> open;
    addOpenModules(files_->moduleList, open);
    tabNames_.assign(1, "Main");
    tabData_.assign(1, 0);
    tabModules_.assign(1, &files_->programModule);
    for (cModule* m : open) {
        m->tab = int16_t(tabNames_.size());
        tabData_.push_back(int32_t(tabNames_.size()));
        tabNames_.push_back(tabNameOf(m));
        tabModules_.push_back(m);
    }
    if (moduleTabs_) {
        int32_t selected = currentTab;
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

void cProgram::onModuleTabChanged(int32_t data) {
    if (!files_) return;
    cEditor* next = nullptr;
    if (data == inputTabData) next = static_cast<cEditor*>(files_->inputEditor);
    else if (data >= 0 && size_t(data) < tabModules_.size()) next = static_cast<cEditor*>(tabModules_[size_t(data)]->editor);
    if (!next) return;
    if (next != currentEditor_) {
        currentEditor_->deactivate();
        currentEditor_->hide();
        currentEditor_ = next;
        if (!currentEditor_->sizer()) {
            currentEditor_->rootSizer();
        }
        messagePane_->setProgramEditor(currentEditor_);
        layoutSizers();
        currentEditor_->show();
    }
    currentTab = data;
    currentEditor_->setFocus();
    focusPane_ = currentEditor_;
    updateTitles();
}

std::string cProgram::makeTitle() const {
    if (!files_) return title_;
    const cProgramFiles& f = *files_;
    std::string base;
    if (documentOnly) base = nameAndExtension(f.reportFile);
    else if (untitledNumber > 0 || f.programFile.name().isNull()) base = "Program<" + std::to_string(untitledNumber) + ">";
    else base = nameAndExtension(f.programFile);
    if (documentOnly) {
        return "Document - " + base + " (in " + folderOf(f.reportFile) + ")" +
               (f.report && f.report->isModified() ? "*" : "");
    }
    auto changed = [](cProgEditor* e) { return e && e->isModified(); };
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
    if (untitledNumber > 0 || f.programFile.name().isNull())
        return base + (changed(currentEditor_) || reportChanged ? "*" : "");
    const bool modified = changed(currentEditor_) || reportChanged || (f.moduleList && f.moduleList->changed) ||
                          changed(f.extraEditor);
    return base + " (in " + folderOf(f.programFile) + ")" + (modified ? "*" : "");
}

void cProgram::updateTitles() {
    title_ = makeTitle();
    setText(title_);
}
