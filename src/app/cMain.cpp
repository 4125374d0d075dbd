// The main window's life: construction with the shell-wide objects, the window rectangle, the
// bars and the programs of the last run; destruction with the ini rewrite.
#include "app/cMain.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/programDocuments.h"
#include "app/splashWindow.h"
#include "doceditor/cDocument.h"
#include "doceditor/cSpeller.h"
#include "docdialogs/cCharMapDlg.h"
#include "docmodel/cDate.h"
#include "editor/cEditor.h"
#include "editor/cProgEditor.h"
#include "equation/cEqEditor.h"
#include "equation/eqPalettePictures.h"
#include "platform/clip/zClipboard.h"
#include "platform/core/zApp.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/menu/zAccelTable.h"
#include "platform/menu/zMenu.h"
#include "program/cProgram.h"
#include "shell/cBlockDisp.h"
#include "shell/cDocBar.h"
#include "shell/cPrintManager.h"
#include "shell/cProgBar.h"
#include "shell/cStatusBar.h"
#include "shell/commandIds.h"
#include "shell/menuResources.h"
#include "shell/optionRecords.h"
#include "shell/sharedLists.h"
#include "shell/helpAccess.h"
#include "util/messages.h"

namespace {
// A path given between quotes loses them; quotes inside stay.
std::string stripQuotes(std::string s) {
    while (!s.empty() && s.front() == '"') s.erase(0, 1);
    while (!s.empty() && s.back() == '"') s.pop_back();
    return s;
}

// A name typed in a shell is relative to the folder the program started in: it is taken whole,
// since it is remembered and opened again from wherever the program starts next.
std::string wholeName(const std::string& name) {
    if (name.empty()) return name;
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(name, ec);
    return ec ? name : p.lexically_normal().string();
}

// The File menu's recent-file items.
class cRecentMenu : public cRecentFilesMenu {
public:
    explicit cRecentMenu(zMenu& menu) : menu_(menu) {}
    bool hasItem(int32_t id) const override { return menu_.hasItem(id); }
    void deleteItem(int32_t id) override { menu_.deleteItem(id); }
    void appendItem(int32_t id, const cString& text) override { menu_.appendItem(id, text.str()); }
    void appendSeparator() override { menu_.appendSeparator(); }

private:
    zMenu& menu_;
};

// The program editors draw their block markers from the shell's shared strip, whichever strip
// the editor options built last.
class cSharedGlyphStrip : public cGlyphStrip {
public:
    void setColors(zColor background, zColor highlightLine, zColor highlightFill) override {
        if (cBlockDisp* strip = sharedBlockGlyphs().strip()) strip->setColors(background, highlightLine, highlightFill);
    }
    bool copyTo(zDisplay& target, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX,
                int32_t sourceY) override {
        cBlockDisp* strip = sharedBlockGlyphs().strip();
        return strip && strip->copyTo(target, x, y, width, height, sourceX, sourceY);
    }
};

cSharedGlyphStrip editorGlyphs;

// File names compare as the files they name; a name that names no file compares as written.
std::string canonical(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::canonical(name, ec);
    return ec ? name : p.string();
}
}  // namespace

cMain::cMain(const cMainSetup& setup) : zMDIAppFrame("Cavorin"), setup_(setup) {
    std::this_thread::sleep_for(std::chrono::milliseconds(setup_.firstWaitMs));
    zApp* app = zApp::instance();
    const std::string cmdLine = app ? wholeName(stripQuotes(app->cmdLine())) : std::string();
    const auto splashEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(setup_.splashMs);
    auto splash = std::make_unique<cLogoDlg>(this);
    splash->showModeless();
    if (app) app->processEvents();

    buildResult_ = buildMainFrame();
    if (buildResult_) {
        char mask[16];
        std::snprintf(mask, sizeof mask, "%4x", unsigned(buildResult_));
        const std::string text = std::string("Error while initializing Cavorin: Quitting!\n[") + mask + "]   ";
        showError(text.c_str(), "Cavorin", this);
        if (app) app->postQuit(0);
        return;
    }
    accel_ = std::make_unique<zAccelTable>(accelProgram);
    setAccelTable(accel_.get());
    pumpAccel_ = std::make_unique<zAccelTable>(accelProgram);
    if (app) app->setPumpAccelerators(this, pumpAccel_.get());
    icon_ = makeAppIcon();
    setIcon(&icon_);
    makeHelpFilePath(*info_, helpPath_);
    resetToNoProgram();
    const auto left = splashEnd - std::chrono::steady_clock::now();
    if (app && left.count() > 0)
        app->sleepPainting(int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
    splash.reset();
    startUp(cmdLine);
}

cMain::~cMain() {
    scheduleIdleUpdate(false);
    deleteClosed();
    // Each leaves the list before it goes, so that activations on the way find only live windows.
    while (!programs_.empty()) {
        cProgram* p = programs_.back();
        programs_.pop_back();
        if (active_ == p) active_ = nullptr;
        delete p;
    }
    tearDownMainFrame();
}

uint32_t cMain::buildMainFrame() {
    const uint32_t withheld = setup_.withheld;
    if (!(withheld & shellInfo)) info_ = std::make_unique<cCavInfo>(setup_.places);
    if (!(withheld & shellPrintManager)) printManager_ = std::make_unique<cPrintManager>();
    if (!(withheld & shellClipboard)) clipboard_ = std::make_unique<zClipboard>(makeSystemClipboardStore());
    if (!(withheld & shellEqEditor)) equations_ = std::make_unique<cEqEditor>();
    if (!(withheld & shellDate)) date_ = std::make_unique<cDate>();
    if (!(withheld & shellSpeller)) speller_ = std::make_unique<cSpeller>();
    if (!(withheld & shellOptions)) options_ = std::make_unique<cOptionRecords>(nullptr, &sharedBlockGlyphs());

    auto* file = new zMenu(menuFile);
    auto* edit = new zMenu(menuEdit);
    auto* search = new zMenu(menuSearch);
    auto* run = new zMenu(menuRun);
    auto* optionsMenu = new zMenu(menuOptions);
    windowMenu_ = new zMenu(menuWindow);
    auto* help = new zMenu(menuHelp);
    editorPopup_ = new zMenu(menuEditorPopup);
    auto* bar = new zMenu();

    if (!(withheld & shellDocBar)) docBar_ = new cDocBar(this);
    if (!(withheld & shellProgBar)) progBar_ = new cProgBar(this);
    if (!(withheld & shellStatusBar)) statusBar_ = new cProgStatusBar(this);

    uint32_t mask = failBuild;
    if (!info_) mask |= failInfo;
    if (!printManager_) mask |= failPrintManager;
    if (!clipboard_) mask |= failClipboard;
    if (!equations_ || !equations_->isReady()) mask |= failEqEditor;
    if (!date_) mask |= failDate;
    if (!speller_) mask |= failSpeller;
    if (!options_ || !options_->document.valid || !options_->editor.glyphStripReady) mask |= failOptions;
    if (file->count() == 0 || windowMenu_->count() == 0 || editorPopup_->count() == 0) mask |= failMenus;
    if (!docBar_ || docBar_->entryCount() == 0 || !progBar_ || progBar_->entryCount() == 0 || !statusBar_ ||
        statusBar_->fieldCount() == 0)
        mask |= failBars;
    if (mask != failBuild) {
        for (zMenu* m : {file, edit, search, run, optionsMenu, help, bar}) delete m;
        return mask;
    }

    cRecentMenu recent(*file);
    info_->recentFiles.addToMenu(recent, cmdRecentFirst, nullptr);
    bar->appendPopup("&File", file);
    bar->appendPopup("&Edit", edit);
    bar->appendPopup("&Search", search);
    bar->appendPopup("&Run", run);
    bar->appendPopup("&Options", optionsMenu);
    bar->appendPopup("&Window", windowMenu_);
    bar->appendPopup("&Help", help);
    windowMenu_->insertPopup(11, "&Editor", editorPopup_);
    setMenuBar(bar);
    setWindowMenu(windowMenu_);
    forms_ = cMenuForms{bar, edit, search, optionsMenu, file, 1};
    rebuildFonts();
    if (equations_ && equations_->isReady()) {
        equationScreen_ = std::make_unique<zWindowDisplay>(*this);
        equations_->setScreenDisplay(equationScreen_.get());
        // Without them the dialog's palettes would show empty cells; the cells still insert.
        registerEqPalettePictures(*equations_);
    }
    options_->load(*info_);
    // After the options, so that the user's personal dictionary is the one prepared.
    speller_->prepare(info_->installPath().str(), setup_.places.userFolder, &options_->dictionary);
    documents_ = std::make_unique<cProgramDocumentMaker>(options_->document, date_.get());
    connectShell(true);
    return 0;
}

void cMain::connectShell(bool on) {
    zMenu* bar = on ? menuBar() : nullptr;
    cEditor::setShell(on ? cEditorShell{progBar_, statusBar_, bar, printManager_.get(), docBar_} : cEditorShell{});
    cProgEditor::setGlyphStrip(on ? &editorGlyphs : nullptr);
    cDocument::setShell(on ? cDocumentShell{bar, progBar_, docBar_, printManager_.get(), speller_.get()} : cDocumentShell{});
    cDocEditor::setStatusBar(on ? statusBar_ : nullptr);
    setEquationService(on ? equations_.get() : nullptr);
    // The one clipboard object serves the program editors, the documents and the equations.
    cProgEditor::setClipboard(on ? clipboard_.get() : nullptr);
    cDocEditor::setClipboard(on ? clipboard_.get() : nullptr);
    if (equations_) equations_->setClipboard(on ? clipboard_.get() : nullptr);
    // New equations start from the remembered options, and the dialog's changes go back there.
    if (equations_) equations_->setOptionRecord(on && options_ ? &options_->eqEditor : nullptr);
}

// The shared font list from the screen's faces and the printer's, the format bar's font box and
// the equation service's faces following it.
void cMain::rebuildFonts() {
    const zWindowDisplay screen(*this);
    rebuildFontList(screen, printManager_.get(), docBar_);
    if (equations_) equations_->rebindFonts(installedFontList());
}

void cMain::tearDownMainFrame() {
    if (equations_) equations_->setScreenDisplay(nullptr);
    equationScreen_.reset();
    setAccelTable(nullptr);
    if (zApp* app = zApp::instance(); app && app->pumpAccelerators() == pumpAccel_.get())
        app->setPumpAccelerators(nullptr, nullptr);
    pumpAccel_.reset();
    if (!buildResult_) connectShell(false);
    // A failed start-up keeps the user's file: the records write nothing unless all were loaded.
    if (info_ && options_ && buildResult_ == 0) {
        info_->programCount = 0;
        for (const std::string& name : reopen_) info_->rememberProgram(cString(name.c_str()));
        options_->save(*info_);
    }
    if (!buildResult_) setMenuBar(nullptr);
    else delete windowMenu_, delete editorPopup_;
    windowMenu_ = editorPopup_ = nullptr;
    delete statusBar_;
    delete progBar_;
    delete docBar_;
    statusBar_ = nullptr;
    progBar_ = nullptr;
    docBar_ = nullptr;
    charMap_.reset();
    closedCharMap_.reset();
    documents_.reset();
    speller_.reset();
    date_.reset();
    options_.reset();
    equations_.reset();
    clipboard_.reset();
    printManager_.reset();
    info_.reset();
}

void cMain::startUp(const std::string& cmdLine) {
    cDesktopOptions& d = options_->desktop;
    zRect r{d.left, d.top, d.right, d.bottom};
    bool maximised = d.maximised != 0;
    const zSize screen = zApp::instance() ? zApp::instance()->screenSize() : zSize{640, 480};
    if (r.top >= screen.height || r.left >= screen.width || r.bottom <= 0 || r.right <= 0) {
        r = {0, 0, 640, 480};
        maximised = true;
    }
    move(r);
    show(swShowMinimized);
    show(maximised ? swShowMaximized : swRestore);
    d.maximised = maximised;
    applyBarOptions(false);
    disableProgramCommands();
    resetPending_ = 0;
    layoutSizers();
    reopenPrograms(cmdLine);
    cProgram* active = activeProgram();
    if (active && active->untitledNumber == 0) openFolder_ = active->programFolder();
    else openFolder_ = std::string(info_->installPath().str()) + "samples/";
    applyBarOptions(true);
}

void cMain::addRecentFile(const std::string& path) {
    if (!forms_.file) {
        info_->recentFiles.add(path.c_str());
        return;
    }
    cRecentMenu recent(*forms_.file);
    info_->recentFiles.addToMenu(recent, cmdRecentFirst, path.c_str());
}

void cMain::reopenPrograms(const std::string& cmdLine) {
    bool nothingOpened = true, reported = false;
    if (info_->programCount > 0) {
        const std::string wanted = canonical(cmdLine);
        // The last first, so the first (the active one at exit) ends on top.
        for (int32_t i = info_->programCount - 1; i >= 0; --i) {
            const std::string name = info_->programNames[i].str();
            if (!cmdLine.empty() && canonical(name) == wanted) continue;
            if (openProgramWindow(name, !cmdLine.empty(), true) && !programs_.empty()) nothingOpened = false;
        }
        if (!cmdLine.empty()) {
            cascadeX_ = cascadeY_ = 0;
            const size_t before = programs_.size();
            if (openProgramWindow(cmdLine, false, false) && programs_.size() > before) nothingOpened = false;
            reported = true;
        }
    }
    // A command-line file that cannot be opened is reported once: by the attempt above when
    // there was one, else by this one.
    if (nothingOpened) openProgramWindow(cmdLine, false, cmdLine.empty() || reported);
}

void cMain::applyBarOptions(bool margins) {
    const cDesktopOptions& d = options_->desktop;
    for (cToolBar* bar : {static_cast<cToolBar*>(progBar_), static_cast<cToolBar*>(docBar_)}) {
        const bool on = bar == progBar_ ? d.programBar : d.documentBar;
        if (on) {
            bar->createStrip();
            if (margins) bar->showBar();
        } else {
            bar->destroyStrip();
            bar->hideBar();
        }
    }
    if (d.statusBar) {
        statusBar_->createLine();
        statusBar_->showBar();
    } else {
        statusBar_->destroyLine();
        statusBar_->hideBar();
    }
    layoutSizers();
}
