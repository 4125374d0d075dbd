// Building and taking down a program window, its open errors, and what its files and panes ask
// of it.
#include "program/cProgram.h"

#include <cstdio>
#include <filesystem>

#include "editor/cEditor.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/paths.h"
#include "platform/win/zCursor.h"
#include "platform/win/zSizer.h"
#include "progfile/cModule.h"
#include "program/cModuleDlg.h"
#include "program/cProgramRun.h"
#include "program/inputEditorLimit.h"
#include "program/programFiles.h"
#include "progfile/programPaths.h"
#include "program/programIcon.h"
#include "program/splitBars.h"
#include "util/cFileStream.h"
#include "shell/cStatusBar.h"
#include "util/messages.h"

// Nothing is thrown for a file that cannot be opened: openStatus starts at openConstructing and
// drops to 0 on the last line of constructProgram() or constructDocumentOnly(). An early return
// therefore leaves it nonzero, and the creator has to test it before using the window. quiet
// silences the missing-file box here, not the read or version errors.
cProgram::cProgram(zMDIAppFrame* parent, const std::string& path, int32_t untitled, bool quiet,
                   const cProgramWindowLinks& links)
    : zMDIChildFrame(parent), untitledNumber(untitled), links_(links), path_(path), icon_(makeProgramIcon()) {
    setIcon(&icon_);
    // ownRun_ is filled just when the links bring no run, so the destructor can tell from it
    // whether links_.run points at an object this window owns.
    if (!links_.run) {
        ownRun_ = std::make_unique<cProgramRun>(this);
        links_.run = ownRun_.get();
    }
    // What the clipboard held before the window existed is nobody's own data here.
    if (links_.clipboardChanges) seenClipboardChanges_ = links_.clipboardChanges();
    if (!path.empty()) {
        // A status that cannot be read (a link loop, a name too long, a folder that may not be
        // searched) is a file that cannot be found: the query answers through the error code.
        std::error_code ec;
        if (!std::filesystem::exists(nativePath(path), ec)) {
            title_ = std::filesystem::path(path).filename().string();
            if (!quiet) reportOpenErrorText("File not found.");
            return;
        }
        // The header is read on its own first, because its version and flags decide whether the
        // file is refused and which kind of window to build. The stream is closed again before
        // files_->openFile() opens the path for the full read.
        cFileStream s(findExistingPath(nativePath(path)).c_str(), 'r');
        cProgFileHeader header;
        header.init(links_.panesAutoSize);
        if (!s.isOpen() || !header.read(s)) {
            s.close();
            title_ = std::filesystem::path(path).filename().string();
            reportOpenErrorText("Read error.");
            return;
        }
        fileVersion = header.version;
        // A newer file is turned away before any pane exists. An equal or older version goes on.
        if (fileVersion > currentFileVersion) {
            s.close();
            title_ = std::filesystem::path(path).filename().string();
            reportNewerVersion();
            return;
        }
        s.close();
        if (header.flags & headerStandalone) constructDocumentOnly(path);
        else constructProgram(path);
        // Only a file that opened joins the recent files.
        if (openStatus == 0 && links_.addRecentFile) links_.addRecentFile(path);
        return;
    }
    constructProgram(path);
}

// Builds the panes, checks them, connects them, loads or creates the contents, then lays out,
// shows and focuses. The order matters: files_ takes the editors and documents as pointers, and
// the layout needs the shares and flags from the loaded header.
void cProgram::constructProgram(const std::string& path) {
    messagePane_ = new cMsgEditor(this, new zGravSizer(gravBottom, {wideSize, 0}), links_.editorOptions);
    messageSplitBar_ = new cSeparator(this, splitBarThickness);
    documentArea_ = new zGravSizer(gravRight, {0, wideSize}, &rootSizer());
    paneSplitBar_ = new cSeparator(this, splitBarThickness);
    editorArea_ = new zFillSizer(&rootSizer());
    const int32_t tabHeight = zPrPoint(0, 200, 0).y;
    documentTabs_ = new cTabCtrl(this, new zGravSizer(gravTop, {wideSize, tabHeight}, documentArea_));
    moduleTabs_ = new cTabCtrl(this, new zGravSizer(gravTop, {wideSize, tabHeight}, editorArea_));
    paneSplitBar_->setTabHeight(tabHeight);
    // Without a document factory report_ and draft_ stay empty. The check below then refuses the
    // window, which is why links_.documents can be used untested further down.
    if (links_.documents) {
        report_ = links_.documents->makeDocument(this, new zFillSizer(documentArea_));
        draft_ = links_.documents->makeDocument(this, new zFillSizer(documentArea_));
    }
    programEditor_ = new cEditor(this, new zFillSizer(editorArea_), cProgEditor::programLineLimit, editorLineLength, 0,
                                 links_.editorOptions, links_.helpPath.c_str());
    extraEditor_ = new cEditor(this, nullptr, cProgEditor::programLineLimit, editorLineLength, 0, links_.editorOptions,
                               links_.helpPath.c_str());
    currentEditor_ = programEditor_;
    files_ = std::make_unique<cProgramFiles>(this, programEditor_, extraEditor_, report_.document, draft_.document);
    files_->untitledNumber = untitledNumber;
    shownModuleList_ = files_->moduleList;

    // Each missing part adds its own bit, so one number can report several. With no documents the
    // status becomes 0x4000 | 0x4 = 0x4004.
    if (!messagePane_) openStatus |= openNoMessagePane;
    if (!moduleTabs_ || !programEditor_ || !files_->moduleList) openStatus |= openNoEditorArea;
    if (!documentTabs_ || !report_.pane || !report_.document || !draft_.pane || !draft_.document)
        openStatus |= openNoDocumentArea;
    if (!paneSplitBar_ || !messageSplitBar_) openStatus |= openNoSplitBar;
    // Equality with openConstructing means that no bit was added so far. The tabs are built just
    // in that case, since they need the parts checked above.
    if (openStatus == openConstructing && !buildModuleTabs()) openStatus |= openNoEditorArea;
    if (openStatus != openConstructing) {
        reportOpenErrorText("Memory allocation error.");
        return;
    }

    // The second argument is the tab's data, 0 for the Report and 1 for the Draft. The change
    // handler receives this value, and selectByData() below relies on it.
    documentTabs_->addTab("Report", 0);
    documentTabs_->addTab("Draft", 1);
    documentTabs_->setOnChange([this](zTabCtrl&, int32_t data) { onDocumentTabChanged(data); });
    moduleTabs_->setOnChange([this](zTabCtrl&, int32_t data) { onModuleTabChanged(data); });
    for (cEditor* e : {programEditor_, extraEditor_}) {
        e->setProgramWindow(this);
        e->setHost(this);
    }
    messagePane_->setProgramWindow(this);
    messagePane_->setModules(this);
    messagePane_->setProgramEditor(currentEditor_);
    links_.documents->makeDraft(draft_);

    uint32_t layoutFlags = 0;
    if (path.empty()) {
        layoutFlags = files_->header.flags;
        if (!report_.document->createEmptySections() || !draft_.document->createEmptySections()) {
            reportOpenErrorText("Memory allocation error.");
            return;
        }
    } else {
        // On failure the bits of the files are merged in while openConstructing stays set, so the
        // window counts as unusable whatever openFile() left in its status.
        if (!files_->openFile(path)) {
            openStatus |= uint32_t(files_->openStatus);
            return;
        }
        layoutFlags = files_->header.flags;
        if (files_->inputEditor) moduleTabs_->selectTab(0);
    }
    // The two documents share one area and one of them is shown at a time; the header flag says
    // which was in front.
    activeDocument_ = (layoutFlags & headerReportShown) ? report_.pane : draft_.pane;
    documentTabs_->selectByData(activeDocument_ == report_.pane ? 0 : 1);
    moduleTabs_->selectByData(0);

    messageSplitBar_->makeHorizontal(gravBottom);
    // Percent become fractions. A pane saved at 30 gives message and messageRestore 0.3; one saved
    // at 0 stays closed, but messageRestore becomes 0.2 so that reopening it gives a visible pane.
    shares.message = files_->header.messagePanePercent * 0.01;
    shares.messageRestore = shares.message < 0.01 ? 0.2 : shares.message;
    shares.document = files_->header.splitPercent * 0.01;
    if (layoutFlags & headerVerticalSplit) {
        shares.horizontal = true;  // so that the vertical layout turns the bar
        layoutVertical();
    } else {
        // As in the branch above, the flag is first set to the opposite of the layout that is then
        // asked for.
        shares.horizontal = false;
        layoutHorizontal();
    }
    updateTitles();

    messageSplitBar_->show();
    paneSplitBar_->show();
    messagePane_->show();
    moduleTabs_->show();
    currentEditor_->show();
    documentTabs_->show();
    activeDocument_->show();
    // The focus goes to a pane with room to be seen. An upper share of 0.04 gives it to the
    // message pane; upper 0.8 with editor 0.03 gives it to the active document; otherwise the
    // current editor gets it. focusPane_ is set along with it in each case.
    if (shares.upper <= 0.05) {
        shares.messageRestore = 0.0;
        messagePane_->setFocus();
        focusPane_ = messagePane_;
    } else if (shares.editor < 0.05) {
        activeDocument_->setFocus();
        focusPane_ = activeDocument_;
    } else {
        currentEditor_->setFocus();
        focusPane_ = currentEditor_;
    }
    // Scroll positions are restored after the panes have been sized and shown.
    for (cDocumentPane* d : {&report_, &draft_})
        if (d->document) d->document->restoreScrollPosition();
    syncMessageButton();
    // Must stay last: the constructor and the destructor read 0 as "opened" when they decide about
    // the recent files.
    openStatus = 0;
}

// The single document takes the place of the Report. The Draft, editors, tabs, bars and message
// pane remain null, so methods shared with program windows have to test for them or for
// documentOnly.
void cProgram::constructDocumentOnly(const std::string& path) {
    // Set before the files are opened, so that isDocumentOnly() already answers correctly if they
    // ask during loading.
    documentOnly = true;
    if (links_.documents) report_ = links_.documents->makeDocument(this, new zFillSizer(&rootSizer()));
    activeDocument_ = report_.pane;
    if (!report_.pane || !report_.document) {
        openStatus |= openNoDocumentArea;
        reportOpenErrorText("Memory allocation error.");
        return;
    }
    files_ = std::make_unique<cProgramFiles>(this, nullptr, nullptr, report_.document, nullptr);
    links_.documents->makePlainDocument(report_);
    if (!files_->openFile(path)) {
        openStatus |= uint32_t(files_->openStatus);
        return;
    }
    updateTitles();
    layoutSizers();
    report_.pane->show();
    report_.pane->setFocus();
    focusPane_ = report_.pane;
    report_.document->restoreScrollPosition();
    openStatus = 0;
}

cProgram::~cProgram() {
    // The inspector looks into the run; both go before the code they look at.
    inspector_.reset();
    closedInspector_.reset();
    // The run goes before the code it runs.
    if (ownRun_) links_.run = nullptr;
    ownRun_.reset();
    // Back to the tab with data 0 while the editors, modules and files that a tab change may touch
    // still exist.
    if (moduleTabs_ && moduleTabs_->tabCount() > 0) moduleTabs_->selectByData(0);
    // A window that failed to open, a stand-alone document and a program without a file name are
    // left out. The name is taken from files_, not path_, since saving may have changed it.
    if (files_ && openStatus == 0 && !documentOnly && !files_->programFile.name().isNull() && links_.addRecentFile)
        links_.addRecentFile(files_->programFile.fullName().str());
    closeModulesDialog();
    if (splitCursor_) delete splitCursor_;
    // The files were given pointers to the editors and documents, so they go before them.
    files_.reset();
    if (links_.documents) {
        // Documents are handed back to the factory that made them, not deleted here.
        links_.documents->destroyDocument(draft_);
        links_.documents->destroyDocument(report_);
    }
    // Deleting null does nothing, so this list also serves stand-alone documents and half-built
    // windows. The two area sizers come last, after the tabs and editors placed in them.
    delete documentTabs_;
    delete moduleTabs_;
    delete programEditor_;
    delete extraEditor_;
    delete paneSplitBar_;
    delete messageSplitBar_;
    delete messagePane_;
    delete documentArea_;
    delete editorArea_;
}

// The name comes from the program file if it has one, else from title_, else from the path given
// to the constructor. This lets it work before files_ exists.
void cProgram::reportOpenErrorText(const char* reason) {
    std::string name = title_;
    if (files_ && !files_->programFile.name().isNull()) name = nameAndExtension(files_->programFile);
    else if (name.empty() && !path_.empty()) name = std::filesystem::path(path_).filename().string();
    // The bits of window and files are combined and shown in hexadecimal, padded to four places:
    // 0x4000 with 0x4 reads [4004].
    uint32_t status = openStatus | (files_ ? uint32_t(files_->openStatus) : 0u);
    char code[16];
    std::snprintf(code, sizeof code, "%4x", status);
    showWarning(("Unable to open " + name + ": " + reason + "\n[" + code + "]   ").c_str(), "Cavorin", this);
}

void cProgram::reportNewerVersion() {
    char version[32];
    // Versions are stored in thousandths and %g drops trailing zeros: 5250 is shown as 5.25, 5000
    // as 5.
    std::snprintf(version, sizeof version, "%g", fileVersion * 0.001);
    reportOpenErrorText((std::string("A newer version of Cavorin is required (>= ") + version + ").  ").c_str());
}

// ---- what the files and the message pane ask

std::string cProgram::programFolder() {
    return files_ ? files_->programFolder() : std::string();
}

void cProgram::replaceTabModule(cModule* from, cModule* to) {
    // Entry 0 is skipped, as index 0 stands for the program's own tab. There is no break, so each
    // entry that holds the module is changed.
    for (size_t i = 1; i < tabModules_.size(); ++i) {
        if (tabModules_[i] != from) continue;
        // When the module is going away and its editor is on show, the program editor takes over
        // before the entry is cleared. from must still be alive here, because its editor is read.
        if (!to && from->editor == currentEditor_) makeProgramEditorCurrent();
        tabModules_[i] = to;
    }
}

void cProgram::codeGoesAway(cModule*) {
    // Live objects hold pointers into the compiled variables: they let go before the code does.
    if (report_.document) report_.document->unbindObjects();
    if (draft_.document) draft_.document->unbindObjects();
}

void cProgram::removeModuleMessages(cModule* module) {
    if (messagePane_) messagePane_->removeModuleMessages(module);
}

void cProgram::setAutoModuleDirectory(bool on) {
    if (!files_) return;
    if (on) files_->header.flags |= headerAutoModuleFolder;
    else files_->header.flags &= ~uint32_t(headerAutoModuleFolder);
}

void cProgram::destroyEditor(cModuleText* text) {
    cProgEditor* editor = cProgEditor::of(text);
    // Both pointers are redirected before the delete. currentEditor_ has to come first, since
    // focusPane_ takes its new value from it and would otherwise keep the editor being deleted.
    if (editor == currentEditor_) {
        currentEditor_ = programEditor_;
        currentTab = 0;
    }
    if (focusPane_ == editor) focusPane_ = currentEditor_;
    delete editor;
}

bool cProgram::writeEmptyDocuments(cFileStream& s) {
    // The Report is written before the Draft, and the first failure ends the writing. A window
    // lacking either document answers false.
    return report_.document && report_.document->saveFormatOnly(s) && draft_.document &&
           draft_.document->saveFormatOnly(s);
}

void cProgram::setWaitCursor(bool on) { setCursor(on ? cursorWait : cursorArrow); }

void cProgram::setStatusText(const char* text) {
    if (cEditor::shell().statusBar) cEditor::shell().statusBar->setMessageText(text);
}

// The null test matters before the panes exist: without it two null pointers would compare equal
// and count as a shown Report.
bool cProgram::reportShown() { return activeDocument_ && activeDocument_ == report_.pane; }

void cProgram::broadcastProgramSaved(const std::string& path) {
    if (links_.programSaved) links_.programSaved(this, path);
}

void cProgram::addRecentFile(const std::string& path) {
    if (links_.addRecentFile) links_.addRecentFile(path);
}

void cProgram::reloadModuleList() {
    if (!files_ || isRunning()) return;
    // A negative answer leaves before anything is released, so the list, tabs and menu stay as
    // they were.
    if (moduleListEvent(4, -1) < 0) return;
    files_->moduleList->releaseAll();
    files_->programModule.removeFromChain();
    shownModuleList_ = files_->moduleList;
    files_->moduleList->relinkNeeded = true;
    files_->moduleList->resolveAll(files_->moduleList);
    // The tab table holds module pointers, so tabs and menu are rebuilt once the list has been
    // released and resolved again.
    buildModuleTabs();
    rebuildModuleMenu(true);
}

void cProgram::loadMainModuleLink(const std::string& oldPath) {
    if (!files_) return;
    cModule& own = files_->programModule;
    // Read before the removal, which takes the program's module out of the chain this link belongs
    // to.
    cModule* other = own.nextInstance;
    own.removeFromChain();
    // The other instances still name the old file: the first of them now holds that file.
    if (other) other->load(oldPath, files_->moduleList);
    needsRelink = true;
}

void cProgram::closeModulesDialog() { moduleDialog_.reset(); }

void cProgram::openModulesDialog() {
    if (moduleDialog_ || !files_ || documentOnly) return;
    const std::string name = displayName(false);
    // The dialog keeps working with the address of shownModuleList_ and a callback into this
    // window, so it must not outlive either; the destructor closes it before the files go.
    moduleDialog_ = std::make_unique<cModuleDlg>(this, &shownModuleList_, files_->moduleList,
                                                 [this] { onModuleListEvent(); }, name);
}

cProgEditor* cProgram::createInputEditor() {
    // The line store's own line length, as cavrun reads the same file: data lines are never
    // split; the line count is bounded by memory.
    auto* e = new cEditor(this, new zFillSizer(editorArea_), inputEditorLineLimit, 0, 1, links_.editorOptions,
                          links_.helpPath.c_str());
    e->setProgramWindow(this);
    // For its caret in the status bar; a plain-text editor asks the host for nothing else.
    e->setHost(this);
    return e;
}

cModule* cProgram::moduleOf(const cSourceModule* source) {
    // The modules are the compiler's source modules; the program itself counts as none.
    if (!files_ || source == &files_->programModule) return nullptr;
    return static_cast<cModule*>(const_cast<cSourceModule*>(source));
}

const cSourceModule* cProgram::sourceOf(cModule* module) {
    if (!module) return files_ ? &files_->programModule : nullptr;
    return module;
}
