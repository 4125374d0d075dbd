// The Modules dialog: its template, the lines that rename and re-file modules, the buttons that
// edit the program's own list, and the directory with its Auto box.
#include "program/cModuleDlg.h"

#include <cctype>
#include <cstring>

#include "editor/cEditor.h"
#include "platform/core/zEvents.h"
#include "platform/menu/zMenu.h"
#include "platform/messageBox.h"
#include "shell/cToolBar.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zCommonDialogs.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "progfile/cModule.h"
#include "progfile/cModuleList.h"
#include "program/cModulePane.h"
#include "progfile/programPaths.h"
#include "shell/commandIds.h"

namespace {
using k = zControlClass;
constexpr uint32_t stop = ctlTabStop;

// Geometry is in dialog template units. The control ids are what the constructor binds its objects
// to, so an id changed here has to match there. The two labels with id -1 are not looked up by the
// code.
zDialogTemplate modulesTemplate() {
    zDialogTemplate t{modulesDialogId, "Modules:", {0, 0, 270, 186}, "Helv", 8, dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({moduleDlgNameLabel, k::staticText, "Name:", {6, 4, 30, 9}, 0});
    c.push_back({moduleDlgName, k::editLine, "", {6, 14, 70, 12}, stop | ctlGroup | ctlWantKeys});
    c.push_back({moduleDlgFileLabel, k::staticText, "File:", {80, 4, 30, 9}, 0});
    c.push_back({moduleDlgFile, k::editLine, "", {80, 14, 128, 12}, stop | ctlGroup | ctlAutoScroll | ctlWantKeys});
    c.push_back({moduleDlgBrowse, k::pushButton, "&Browse...", {212, 13, 52, 14}, stop});
    // A placeholder: the constructor takes this control's rectangle for the real cModulePane and
    // then hides it.
    c.push_back({moduleDlgList, k::pane, "", {6, 30, 202, 110}, 0});
    c.push_back({idCancel, k::pushButton, "Close", {212, 30, 52, 14}, stop | ctlGroup});
    c.push_back({moduleDlgReload, k::pushButton, "Reload", {212, 48, 52, 14}, stop});
    c.push_back({moduleDlgInsert, k::pushButton, "&Insert", {212, 66, 52, 14}, stop});
    c.push_back({moduleDlgRemove, k::pushButton, "&Remove", {212, 84, 52, 14}, stop});
    c.push_back({moduleDlgOpen, k::pushButton, "&Open Module", {212, 102, 52, 14}, stop});
    c.push_back({moduleDlgClose, k::pushButton, "&Close Module", {212, 120, 52, 14}, stop});
    c.push_back({-1, k::staticText, "Move:", {212, 140, 24, 9}, 0});
    c.push_back({moduleDlgUp, k::pushButton, "Up", {212, 150, 24, 14}, stop});
    c.push_back({moduleDlgDown, k::pushButton, "Down", {240, 150, 24, 14}, stop});
    c.push_back({-1, k::staticText, "Directory:", {6, 146, 40, 9}, 0});
    c.push_back({moduleDlgDirectory, k::editLine, "", {6, 156, 150, 12}, ctlAutoScroll | ctlDisabled});
    c.push_back({moduleDlgAuto, k::checkBox, "&Auto", {160, 157, 30, 10}, ctlAuto | stop | ctlGroup});
    c.push_back({moduleDlgBrowseDirectory, k::pushButton, "Br&owse...", {160, 170, 44, 14}, stop});
    return t;
}

// The order is a contract, because the code reaches buttons by position in buttons_: 2 is Reload,
// 3 Insert, 4 Remove, 7 Up, 8 Down and 9 the directory Browse. Reordering this table would enable
// and disable the wrong buttons.
const int32_t buttonIds[10] = {moduleDlgBrowse, idCancel,      moduleDlgReload, moduleDlgInsert,
                               moduleDlgRemove, moduleDlgOpen, moduleDlgClose,  moduleDlgUp,
                               moduleDlgDown,   moduleDlgBrowseDirectory};

// Characters refused in the name and the file line alike. Colon, backslash and dot are absent
// because a path in the file line needs them; the name line rules them out with its own stricter
// test.
bool refusedInBoth(char c) { return std::strchr("\"*<>?|", c) != nullptr; }
}  // namespace

// Can be called repeatedly, as a template already present is left alone. The constructor calls it
// inside the base class argument, so the template is there before the base looks it up by id.
void registerModulesDialog() {
    if (!zDialogTemplates::find(modulesDialogId)) zDialogTemplates::add(modulesTemplate());
}

// ---- the name and file lines

cModEditLine::cModEditLine(cModuleDlg* dialog, int32_t id, cString* value, bool nameLine)
    : zEditLine(dialog, id, value), owner_(dialog), nameLine_(nameLine) {
    setMaxLength(256);
    setWantsAllKeys(true);
}

// The whole new text is checked, not just the last character, so a paste is covered too. "a.b" is
// refused in the name line because of the dot but passes in the file line.
bool cModEditLine::userEdited(const std::string& t) {
    for (char c : t) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The character is widened as unsigned first: isalnum is undefined for negative values,
        // which a signed char above 127 would give.
        const bool bad = (u < 32 && c != '\b') || refusedInBoth(c) ||
                         (nameLine_ && !(std::isalnum(u) || c == '_'));
        if (bad) {
            // Hands the base the line's present text in place of the refused one and returns
            // false. The edited mark and the hint stay as they were.
            zEditLine::userEdited(text());
            return false;
        }
    }
    if (!zEditLine::userEdited(t)) return false;
    edited = true;
    owner_->lineChanged(*this);
    return true;
}

// A return of 1 means the key is used up, 0 leaves it to the normal handling. Enter and Esc go
// through paneEvent, the same entry the pane's callback uses.
int32_t cModEditLine::onKeyDown(const zKeyEvt& e) {
    cModulePane* pane = owner_->pane();
    switch (e.vk) {
    case vk::ret: owner_->paneEvent(nameLine_ ? paneNameEnter : paneFileEnter); return 1;
    case vk::escape:
        // Esc takes an edit back; in a line that holds none it is the dialog's (Close).
        if (!edited && !e.alt() && !e.ctrl() && owner_->dialogKey(e)) return 1;
        owner_->paneEvent(nameLine_ ? paneNameEscape : paneFileEscape);
        return 1;
    case vk::tab:
        if (e.alt() || e.ctrl()) return 0;
        owner_->moveFocus(e.shift());
        return 1;
    // Row movement belongs to the list even while the focus is in a line, so these keys are passed
    // to the pane. Home and End go there with Ctrl alone, since without it they move the caret.
    case vk::prior: case vk::next: case vk::up: case vk::down:
        return pane ? pane->onKeyDown(e) : 0;
    case vk::home: case vk::end:
        return e.ctrl() && pane ? pane->onKeyDown(e) : 0;
    // Marks the edit but returns 0 so that the deletion itself still happens. Without the mark,
    // Enter after a Delete could be ignored by applyName or applyFile.
    case vk::del: edited = true; return 0;
    default: return 0;
    }
}

// The hint is kept as the window's text because lineChanged measures that text to size the window.
cNameTip::cNameTip(zWindow* parent) : zWindow(parent) { setText("Press [Enter] to update the list"); }

int32_t cNameTip::onPaint(zDisplay& d, const zRect&) {
    zBrush yellow(zRgb(255, 255, 225));
    d.fillRect(clientRect(), yellow);
    d.setBkMode(1);
    // The offset of 4 and 2 is half of the 8 and 4 that lineChanged adds to the text size, which
    // leaves an even margin on all sides.
    d.textOut(4, 2, text().c_str(), int32_t(text().size()));
    return 1;
}

// ---- the dialog

cModuleDlg::cModuleDlg(zWindow* programWindow, cModuleList** current, cModuleList* programList,
                       std::function<void()> request, const std::string& title)
    : zMDIFormDialog(programWindow, (registerModulesDialog(), modulesDialogId)), current_(current),
      programList_(programList), request_(std::move(request)) {
    // Controls come first: the pane takes its column width from the name line, and paneEvent below
    // already fills the lines and switches the buttons.
    nameLine_ = new cModEditLine(this, moduleDlgName, &nameText_, true);
    fileLine_ = new cModEditLine(this, moduleDlgFile, &fileText_, false);
    directoryLine_ = new zEditLine(this, moduleDlgDirectory, &directoryText_);
    autoValue_ = programList_->autoDirectory() ? 1 : 0;
    autoBox_ = new zCheckBox(this, moduleDlgAuto, &autoValue_);
    for (int32_t i = 0; i < 10; ++i) buttons_[i] = new zPushButton(this, buttonIds[i]);
    for (cModEditLine* line : {nameLine_, fileLine_})
        line->setHandler([this](zControl& c, int32_t code) {
            if (code == enSetFocus) lineFocus(static_cast<cModEditLine&>(c), true);
            if (code == enKillFocus) lineFocus(static_cast<cModEditLine&>(c), false);
        });
    if (zControl* place = control(moduleDlgList)) {
        pane_ = std::make_unique<cModulePane>(this, place->geometry(), current_, programList_,
                                              [this](int32_t code) { paneEvent(code); }, request_);
        // Puts the border between the list's columns at the width of the name line above it.
        pane_->columnSplit = nameLine_->geometry().width();
        place->hide();
    }
    // Places a hint 2 to the right of a label and 16 below its top. A label at left 6, top 4 and
    // width 30 gives the point (38, 20); a label that isn't found gives the default point.
    auto tipOffset = [this](int32_t label) {
        zControl* l = control(label);
        return l ? zPoint{l->geometry().left + l->geometry().width() + 2, l->geometry().top + 16} : zPoint{};
    };
    nameTipAt_ = tipOffset(moduleDlgNameLabel);
    fileTipAt_ = tipOffset(moduleDlgFileLabel);
    directoryLine_->disable();
    if (autoValue_) buttons_[9]->disable();
    directoryText_ = cString(programList_->directory);
    transferToControls();
    // Must precede paneListShown, which rebuilds the caption from captionBase_ and would otherwise
    // find no title in it.
    setCaptionTitle(title);
    paneEvent(paneListShown);
    showModeless();
    if (pane_) pane_->show();
    // At the top left of the program window's client area: the dialog is a window of its own,
    // placed in screen coordinates.
    const zPoint at = programWindow ? programWindow->clientToScreen({0, 0}) : zPoint{0, 0};
    move(at.x, at.y, geometry().width(), geometry().height());
    if (ownList() && !closing_ && pane_) pane_->hasFocus = true;
    // Made last, so focus and edit events during construction find tip_ null; lineFocus,
    // lineChanged and hideTip test for that.
    tip_ = std::make_unique<cNameTip>(this);
    tip_->hide();
}

// The line handlers capture this and reach into pane_, so they are cut before the pane goes; after
// onClose that is already done. The closing request is sent through programList_, which therefore
// has to outlive the dialog.
cModuleDlg::~cModuleDlg() {
    tip_.reset();
    if (!closing_)
        for (cModEditLine* line : {nameLine_, fileLine_}) line->setHandler(nullptr);
    sendRequest(requestDialogClosed, 0);
    pane_.reset();
}

// The pane can show the list of a module further down instead of the program's. Editing methods
// check this first, as changes are meant for the program's own list.
bool cModuleDlg::ownList() const { return *current_ == programList_; }

// The request travels in two fields of the program list, and the callback takes no arguments, so a
// later request overwrites an earlier one. applyFile looks at the result right after the call and
// so relies on the handler having acted by then. Index -1 stands for no single row; the index is
// narrowed to 16 bits.
void cModuleDlg::sendRequest(int32_t code, int32_t index) {
    programList_->requestCode = code;
    programList_->requestIndex = int16_t(index);
    if (request_) request_();
}

// captionBase_ keeps the title without the module path, so the caption can be rebuilt whenever
// another list is shown.
void cModuleDlg::setCaptionTitle(const std::string& title) {
    captionBase_ = "Modules: " + title;
    std::string caption = captionBase_;
    if (!ownList()) {
        // The names from the program down to the shown list's owner.
        std::vector<std::string> names;
        // Climbs from the owner and inserts at the front, which turns the order round. The topmost
        // module, having no parent, is left out. If it holds A and A holds B, showing B's list
        // with title T gives "Modules: T -> A -> B".
        for (cModule* m = (*current_)->ownerModule; m && m->parent; m = m->parent) names.insert(names.begin(), m->name.str());
        for (const std::string& n : names) caption += " -> " + n;
    }
    setCaption(caption);
}

// Reload follows the flag directly, while the other editing controls go through enableEditing,
// which acts on a change of state.
void cModuleDlg::setRunState(bool enabled) {
    buttons_[2]->enable(enabled);
    enableEditing(enabled);
}

void cModuleDlg::enableEditing(bool enabled) {
    zControl* editors[] = {autoBox_, buttons_[9], buttons_[7], buttons_[8], buttons_[3], buttons_[4], nameLine_, fileLine_};
    if (!enabled && editing_) {
        // The box is set from the list before it is disabled, so that it shows the stored setting
        // while it can't be clicked.
        autoBox_->setCheck(programList_->autoDirectory() ? 1 : 0);
        for (zControl* c : editors) c->disable();
    } else if (enabled && !editing_) {
        for (zControl* c : editors) c->enable();
        autoBox_->setCheck(programList_->autoDirectory() ? 1 : 0);
        // Has to follow the loop, which enabled this button with the rest: with Auto on, the
        // directory isn't chosen by hand.
        buttons_[9]->enable(!programList_->autoDirectory());
    }
    editing_ = enabled;
}

// On the empty row after the last module, at() gives null and both lines are blanked. The edited
// marks are cleared after the transfer, so the lines start out as unedited.
void cModuleDlg::refreshLines() {
    cModule* m = pane_ && (*current_) ? (*current_)->at(pane_->selection()) : nullptr;
    nameText_ = m ? m->name : cString();
    fileText_ = m && m->fileName ? m->fileName->fullName() : cString();
    nameLine_->transferTo();
    fileLine_->transferTo();
    nameLine_->edited = fileLine_->edited = false;
}

void cModuleDlg::hideTip() {
    if (tip_) tip_->hide();
    nameEditing_ = fileEditing_ = false;
}

// Shows the hint at the first change of an edit. The flag for the line then stays set, so further
// typing neither measures nor moves the hint again until hideTip or a loss of focus clears it.
void cModuleDlg::lineChanged(cModEditLine& line) {
    bool& editing = &line == nameLine_ ? nameEditing_ : fileEditing_;
    if (!line.edited || editing || !tip_) return;
    editing = true;
    const zPoint at = &line == nameLine_ ? nameTipAt_ : fileTipAt_;
    zDisplay measure(zDisplay::kindWindow, nullptr, zDisplayCaps{});
    const zSize size = measure.getTextExtent(tip_->text().c_str(), int32_t(tip_->text().size()));
    // Text measuring 150 by 13 gives a window of 158 by 17.
    tip_->move(at.x, at.y, size.width + 8, size.height + 4);
    // Shown without activation: if the hint took the focus, lineFocus would end the very edit it
    // belongs to.
    tip_->show(swShowNoActivate);
}

// The pane draws its selection as focused while one of the lines has the focus, because the lines
// pass it the movement keys.
void cModuleDlg::lineFocus(cModEditLine& line, bool gained) {
    if (closing_) return;
    if (gained) {
        if (pane_) {
            pane_->hasFocus = true;
            pane_->repaintRow(pane_->selection(), true);
        }
        greyWindowCommands();
        return;
    }
    // While busy_ is set, a close request or an insertion may take the focus away. Leaving early
    // keeps the file line's edited mark and hint until the running operation ends them itself.
    if (&line == fileLine_ && busy_) return;
    if (pane_) {
        pane_->hasFocus = false;
        pane_->repaintRow(pane_->selection(), false);
    }
    // Leaving a line ends its edit: without the mark, Enter does nothing until the text is changed
    // again.
    line.edited = false;
    (&line == nameLine_ ? nameEditing_ : fileEditing_) = false;
    if (tip_ && !nameEditing_ && !fileEditing_) tip_->hide();
}

// Common entry for the pane's callback and for Enter and Esc in the lines.
void cModuleDlg::paneEvent(int32_t code) {
    switch (code) {
    case paneSelectionChanged: refreshLines(); break;
    case paneListShown:
        directoryText_ = cString(*current_ ? (*current_)->directory : std::string());
        directoryLine_->transferTo();
        // The prefix "Modules: " is 9 characters long. "Modules: Demo" yields "Demo", which
        // setCaptionTitle prefixes again, now with the path of the list on show.
        setCaptionTitle(captionBase_.size() > 9 ? captionBase_.substr(9) : std::string());
        // Another module's list is for viewing: the lines are emptied and editing is switched off.
        // For the program's own list, its editable flag decides.
        if (!ownList()) {
            nameText_.clear();
            fileText_.clear();
            nameLine_->transferTo();
            fileLine_->transferTo();
            enableEditing(false);
        } else {
            enableEditing(programList_->editable);
            refreshLines();
        }
        break;
    case paneNameEnter: applyName(); break;
    case paneFileEnter: applyFile(); break;
    case paneNameEscape: discard(*nameLine_); break;
    case paneFileEscape: discard(*fileLine_); break;
    case paneKeyMoved:
        nameLine_->edited = fileLine_->edited = false;
        hideTip();
        break;
    }
}

// transferTo writes the bound string back over the typed text.
void cModuleDlg::discard(cModEditLine& line) {
    if (!line.edited) return;
    line.transferTo();
    line.edited = false;
    hideTip();
}

// Runs on Enter in the name line. It does nothing without an edit or on a list other than the
// program's.
void cModuleDlg::applyName() {
    if (!nameLine_->edited || !ownList() || !pane_) return;
    cModuleList* list = *current_;
    int32_t index = pane_->selection();
    if (index < 0 || index > list->count) return;
    // An index equal to count is the empty row below the last module, so naming it creates a
    // module there first.
    if (index == list->count && !list->insert(index, nullptr, nullptr)) return;
    cModule* m = list->at(index);
    const std::string typed = nameLine_->text();
    m->name = cString(typed);
    // Declarations name modules: the next run links against the new name.
    list->changed = list->relinkNeeded = true;
    // An emptied name asks the module to derive one; the line then shows whatever name resulted.
    if (typed.empty()) m->deriveName();
    if (m->name.isNull() && !typed.empty()) m->name = cString(typed);
    nameText_ = m->name;
    nameLine_->transferTo();
    // An insertion may have added a row, so the scroll range is set afresh before the row is
    // drawn.
    pane_->scroller().setVertRange(pane_->rowCount());
    pane_->repaintRow(index, false);
    if (m->resolvedModule()->editor) sendRequest(requestNameChanged, index);
    nameLine_->edited = false;
    hideTip();
    // With a name but no file yet, the focus moves on to the file line for the next entry.
    if (!m->name.isNull() && fileLine_->text().empty()) fileLine_->setFocus();
}

void cModuleDlg::applyFile() {
    if (!fileLine_->edited || !ownList() || !pane_) return;
    cModuleList* list = *current_;
    const int32_t index = pane_->selection();
    if (index < 0 || index > list->count) return;
    std::string text = fileLine_->text();
    // Drops leading spaces. For text of nothing but spaces the search returns npos and the whole
    // string is erased, so it counts as empty below.
    text.erase(0, text.find_first_not_of(' '));
    cModule* m = list->at(index);
    const std::string before = m && m->fileName ? m->fileName->fullName().str() : std::string();
    // An empty or unchanged entry isn't applied; the former file name is put back instead.
    if (text.empty() || text == before) {
        fileLine_->transferTo();
    } else {
        bool goAhead = true;
        if (!m) {
            goAhead = list->insert(index, nullptr, nullptr);
            m = list->at(index);
        } else if (!m->previousInstance && m->editor) {
            // A module open in an editor must be closed before its file changes. If the editor is
            // still there after the request, the change is called off and the transfer at the end
            // restores the old file name.
            busy_ = true;
            sendRequest(requestCloseModule, index);
            goAhead = m->editor == nullptr;
        }
        if (goAhead) {
            list->setFile(index, text);
            // Both lines are read back from the module, since setting the file may affect its name
            // and the form of the path.
            nameText_ = m->name;
            fileText_ = m->fileName ? m->fileName->fullName() : cString();
            nameLine_->transferTo();
            pane_->scroller().setVertRange(pane_->rowCount());
            pane_->repaintRow(index, false);
        }
        fileLine_->transferTo();
    }
    busy_ = false;
    fileLine_->edited = false;
    hideTip();
}

void cModuleDlg::browseModule() {
    if (!ownList() || !pane_) return;
    cModuleList* list = *current_;
    int32_t index = pane_->selection();
    if (index < 0 || index > list->count) return;
    // Takes the text as it stands in the lines, so typed but unapplied text also counts as a
    // filled row in the test below.
    nameText_ = cString(nameLine_->text());
    fileText_ = cString(fileLine_->text());
    zFileOpenForm form(this, "Select Module", list->directory + "*.cav",
                       {{"Program (*.cav)", "*.cav"}, {"Library (*.clb)", "*.clb"}, {"All (*.*)", "*.*"}});
    if (!form.completed()) return;
    // A filled row isn't overwritten: a blank module is inserted at its index and receives the
    // file. refreshLines then reads the row again, and if it still isn't blank the browse ends. On
    // the row after the last nothing is inserted yet; that happens further down.
    if (!nameText_.isNull() || !fileText_.isNull()) {
        if (index < list->count && !list->insert(index, nullptr, nullptr)) return;
        pane_->scroller().setVertRange(pane_->rowCount());
        refreshLines();
        if (!nameText_.isNull() || !fileText_.isNull()) return;
    }
    cModule* m = list->at(index);
    // A blank row can still have an editor open, and its file isn't replaced under it.
    if (m && m->resolvedModule()->editor) return;
    busy_ = true;
    if (m) m->name.clear();
    list->changed = true;
    // The path is made relative to the list's directory before it is stored.
    const std::string relative = list->makeRelative(form.name());
    if (index == list->count && !list->insert(index, nullptr, nullptr)) {
        busy_ = false;
        return;
    }
    list->setFile(index, relative);
    busy_ = false;
    pane_->scroller().setVertRange(pane_->rowCount());
    pane_->repaintRow(index, false);
    refreshLines();
    nameLine_->setFocus();
    fileLine_->edited = false;
    hideTip();
}

// The close request, with -1 for no single row, goes out before the list takes the new folder. The
// line is then filled from the list rather than from the argument, so it shows what the list
// really holds.
void cModuleDlg::changeDirectory(const std::string& folder) {
    sendRequest(requestCloseModule, -1);
    if (pane_) pane_->invalidate();
    programList_->setDirectory(folder);
    directoryText_ = cString(programList_->directory);
    directoryLine_->transferTo();
    fileLine_->setFocus();
}

void cModuleDlg::browseDirectory() {
    if (!ownList()) return;
    // A save form serves as the folder chooser: the preset name just fills its name field, and
    // folderOf below keeps the folder of the result and drops the name.
    zFileSaveAsForm form(this, "Select Directory", programList_->directory + "\"Cavorin Modules\"",
                         {{"Programs & Libraries (*.cav;*.clb)", "*.cav;*.clb"}}, 1, true);
    if (!form.completed()) return;
    changeDirectory(folderOf(form.name()));
}

void cModuleDlg::autoChanged() {
    const bool on = autoBox_->check() == 1;
    if (on) {
        const std::string folder = programList_->defaultDirectory();
        // An equal folder is skipped, which avoids closing modules for no change.
        if (folder != directoryText_.str()) changeDirectory(folder);
        buttons_[9]->disable();
    } else if (editing_) {
        buttons_[9]->enable();
    }
    programList_->setAutoDirectory(on);
    programList_->changed = true;
}

// Doesn't ask for the program's own list, so modules of a deeper list can be opened and closed
// too. Closing is skipped when no editor is open.
void cModuleDlg::openOrCloseSelected(bool open) {
    if (closing_ || !pane_ || !*current_) return;
    const int32_t index = pane_->selection();
    cModule* m = (*current_)->at(index);
    if (!m) return;
    if (!open && !m->resolvedModule()->editor) return;
    sendRequest(open ? requestOpenModule : requestCloseModule, index);
    pane_->invalidate();
    fileLine_->setFocus();
}

// The questions come before the removal, so declining to save leaves the module in the list. The
// last request is sent once the row is gone, and its index tells where the module was.
void cModuleDlg::removeSelected() {
    if (closing_ || !ownList() || !pane_) return;
    const int32_t index = pane_->selection();
    cModule* m = programList_->at(index);
    if (!m) return;
    if (m->resolvedModule()->editor) {
        if (!m->resolvedModule()->askSave()) return;
        sendRequest(requestCloseModule, index);
    }
    if (!m->askSaveTree()) return;
    pane_->removeModule();
    sendRequest(requestModuleRemoved, index);
}

// Called when a line gains the focus, since these commands act on an editor's text. The menu and
// both bars may be null, and menu items are checked for presence first.
void cModuleDlg::greyWindowCommands() {
    const cEditorShell& shell = cEditor::shell();
    if (zMenu* menu = shell.menu) {
        auto grey = [menu](int32_t first, int32_t last) {
            for (int32_t id = first; id <= last; ++id)
                if (menu->hasItem(id)) menu->enable(id, false);
        };
        for (auto [first, last] : {std::pair{cmdUndo, cmdFold}, {cmdFind, cmdGoToExecutionLine}, {cmdViewerPopup,
            cmdNonbreakingSpace}, {cmdCharacter, cmdDefineStyles}, {cmdBold, cmdRightTab}})
            grey(first, last);
        for (int32_t id : {cmdPrint, cmdDocumentSpelling, cmdWordSpelling, cmdInspect, cmdBreakpoint}) grey(id, id);
    }
    if (shell.programBar)
        for (int32_t entry = 3; entry <= 13; ++entry) shell.programBar->enableButton(entry, 0);
    if (shell.formatBar) shell.formatBar->disableAll();
}

// The window's menu and key commands reach it through the dialog too.
bool cModuleDlg::forwardsToWindow(const zCommandEvt& e) {
    const int32_t id = e.id;
    return e.notification == notifyAccelerator || (id >= cmdNew && id <= cmdRecentFirst) ||
           (id >= cmdCompile && id <= cmdPreviousError) ||
           (id >= cmdCascade && id <= cmdWindowLast) || (id >= cmdDocumentSpelling && id <= cmdCharacterMap);
}

// Commands that don't come from a control may belong to the program window and are handed to its
// onCommand. Control notifications stay here.
int32_t cModuleDlg::onCommand(const zCommandEvt& e) {
    if (!e.control && forwardsToWindow(e)) {
        zWindow* window = owner();
        if (!window) return 0;
        window->onCommand(e);
        // Compile and error commands leave the focus with the program window. After others it
        // returns to the dialog, unless the command has closed it.
        if (e.id >= cmdCompile && e.id <= cmdPreviousError) window->setFocus();
        else if (!closing_ && !isDestroyed()) setFocus();
        return 1;
    }
    switch (e.id) {
    case moduleDlgReload: sendRequest(requestReloadAll, -1); return 1;
    case moduleDlgBrowse: browseModule(); return 1;
    case moduleDlgInsert:
        if (pane_ && ownList()) pane_->insertModule();
        return 1;
    case moduleDlgRemove: removeSelected(); return 1;
    case moduleDlgOpen: openOrCloseSelected(true); return 1;
    case moduleDlgClose: openOrCloseSelected(false); return 1;
    case moduleDlgBrowseDirectory: browseDirectory(); return 1;
    case moduleDlgAuto: autoChanged(); return 1;
    case moduleDlgUp:
        if (pane_ && ownList()) pane_->moveModuleUp();
        // Returning the focus to the file line lets the arrow keys reach the list again after the
        // click, through cModEditLine::onKeyDown.
        fileLine_->setFocus();
        return 1;
    case moduleDlgDown:
        if (pane_ && ownList()) pane_->moveModuleDown();
        fileLine_->setFocus();
        return 1;
    default: return zMDIFormDialog::onCommand(e);
    }
}

int32_t cModuleDlg::onActivate(bool active) {
    activated_ = active;
    if (active && !closing_) sendRequest(requestDialogActive, 0);
    return 0;
}

// closing_ is set first so that focus and activation events raised during the close are ignored,
// and the handlers are cut before the base class starts to take the window down.
int32_t cModuleDlg::onClose() {
    closing_ = true;
    for (cModEditLine* line : {nameLine_, fileLine_}) line->setHandler(nullptr);
    return zMDIFormDialog::onClose();
}
