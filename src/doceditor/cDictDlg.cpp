// The Personal Dictionaries dialog and the New Personal Dictionary dialog.
#include "doceditor/cDictDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

#include "doceditor/cSpeller.h"
#include "doceditor/spellEngine.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zDialogTemplate.h"
#include "platform/dlg/zEditLine.h"
#include "platform/messageBox.h"
#include "shell/dictionaryOptions.h"
#include "util/messages.h"

namespace {
// Lets the user choose a .dct word list from a folder, edit its words and their corrections, and
// create or replace a list. Both dialogs run modally inside their constructors, so a caller reads
// the outcome from the finished object or from the option. Choosing a name goes through
// selectDictionary, which has openDictionary swap the engine handle and then reloads the entries.
// open_ is the one handle held, with 0 for none, and adding and removing do nothing without it.
const char kProduct[] = "Cavorin";

// A stat that fails for whatever reason counts as no file, and openDictionary then takes the
// create path.
bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Folds A to Z only, so "Home" becomes "home" while accented letters keep their case. It serves to
// compare names, not to store them.
std::string lowered(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return s;
}

zDialogTemplate dictionaryTemplate() {
    using k = zControlClass;
    zDialogTemplate t{dictionaryDialogId, "Personal Dictionaries", {0, 0, 220, 112}, "Helv", 8,
                      dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({-1, k::staticText, "Current &Dictionary:", {6, 6, 150, 9}, 0});
    c.push_back({dictDlgNames, k::comboStatic, "", {6, 16, 150, 12}, ctlTabStop | ctlGroup});
    c.push_back({-1, k::staticText, "&Entry:", {6, 36, 150, 9}, 0});
    // This box both lists the words and takes a typed one: Add and Remove act on its text, not on
    // its selection.
    c.push_back({dictDlgEntries, k::comboFull, "", {6, 46, 150, 12}, ctlTabStop | ctlGroup});
    c.push_back({-1, k::staticText, "C&orrection:", {6, 66, 150, 9}, 0});
    c.push_back({dictDlgCorrection, k::editLine, "", {6, 76, 150, 12}, ctlTabStop | ctlGroup});
    c.push_back({dictDlgCreate, k::pushButton, "Create &New...", {164, 16, 50, 14}, ctlTabStop | ctlGroup});
    c.push_back({dictDlgAdd, k::pushButton, "&Add", {164, 46, 50, 14}, ctlTabStop});
    c.push_back({dictDlgRemove, k::pushButton, "&Remove", {164, 64, 50, 14}, ctlTabStop});
    // Close carries idCancel because there is nothing to confirm: each Add and Remove has already
    // gone to the engine.
    c.push_back({idCancel, k::pushButton, "&Close", {164, 92, 50, 14}, ctlDefault | ctlTabStop});
    return t;
}

zDialogTemplate newDictionaryTemplate() {
    using k = zControlClass;
    zDialogTemplate t{newDictionaryDialogId, "New Personal Dictionary", {0, 0, 180, 52}, "Helv", 8,
                      dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({-1, k::staticText, "&Name:", {6, 8, 30, 9}, 0});
    c.push_back({newDictDlgName, k::editLine, "", {38, 6, 136, 12}, ctlTabStop | ctlGroup});
    c.push_back({idOk, k::pushButton, "OK", {70, 30, 50, 14}, ctlDefault | ctlTabStop | ctlGroup});
    c.push_back({idCancel, k::pushButton, "Cancel", {124, 30, 50, 14}, ctlTabStop});
    return t;
}
}  // namespace

void registerDictionaryDialogs() {
    for (const zDialogTemplate& t : {dictionaryTemplate(), newDictionaryTemplate()})
        if (!zDialogTemplates::find(t.id)) zDialogTemplates::add(t);
}

// The edit line is bound to name, and the dialog has ended by the time the constructor returns. If
// a control is missing it does not run at all.
cNewDictDlg::cNewDictDlg(zWindow* owner) : cFormDialog(owner, newDictionaryDialogId) {
    zEditLine* edit = new zEditLine(this, newDictDlgName, &name);
    if (!allControlsExist()) return;
    transferToControls();
    edit->setFocus();
    runModal();
}

cDictDlg::cDictDlg(int32_t engine, const std::string& folder, cDictionaryOptions& options, zWindow* owner)
    : cFormDialog(owner, dictionaryDialogId), engine_(engine), folder_(folder), name_(options.name),
      options_(&options) {
    names_ = new zComboBoxStatic(this, dictDlgNames);
    entries_ = new zComboBoxFull(this, dictDlgEntries);
    correction_ = new zEditLine(this, dictDlgCorrection);
    zPushButton* create = new zPushButton(this, dictDlgCreate);
    zPushButton* add = new zPushButton(this, dictDlgAdd);
    zPushButton* remove = new zPushButton(this, dictDlgRemove);
    if (!allControlsExist()) return;
    correction_->setMaxLength(256);

    // Sorted by bytes: the order a directory is read in is not stable.
    std::vector<std::string> found;
    // With an error code the iterator does not throw. A folder that cannot be opened skips the
    // loop and leaves the list empty.
    std::error_code ec;
    // Stepping on takes the error code too: an entry that cannot be read ends the list.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string file = it->path().filename().string();
        // The length test keeps out a file called just ".dct", which would give an empty name.
        // "home.dct" has 8 characters and yields "home"; the ending is matched with its case.
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".dct") == 0) found.push_back(file.substr(0, file.size() - 4));
    }
    std::sort(found.begin(), found.end());
    for (const std::string& n : found) names_->add(cString(n));
    names_->select(names_->items().indexOf(name_));
    // The warning has been shown by now. The dialog never runs, and shown() stays false to tell
    // the caller so.
    if (!selectDictionary()) return;
    if (entries_->count() > 0) entries_->select(0);
    showTypedCorrection();

    // The handlers are attached after the first fill, so nothing done above can set them off.
    names_->setHandler([this](zControl&, int32_t code) { if (code == cbnSelChange) selectDictionary(); });
    entries_->setHandler([this](zControl&, int32_t code) {
        if (code == cbnEditChange) showTypedCorrection();
        else if (code == cbnSelChange) showSelectedCorrection();
    });
    create->setHandler([this](zControl&, int32_t) { createNewCommand(); });
    add->setHandler([this](zControl&, int32_t) { addCommand(); });
    remove->setHandler([this](zControl&, int32_t) { removeCommand(); });
    centerOnScreen();
    shown_ = true;
    runModal();
    // The option already holds the name of the dictionary opened last; a name that could not
    // be opened (refused, or its file unwritable) never becomes the option.
}

cDictDlg::~cDictDlg() {
    if (open_) WRSclose(engine_, open_);
}

void cDictDlg::warnCannotOpen() {
    std::string text = "Cannot open dictionary \"" + name_ + "\"  ";
    showWarning(text.c_str(), kProduct, this);
}

// Closes the old dictionary before trying the new one, so a failure leaves none open. The option
// changes only on success and keeps the last name that did open.
bool cDictDlg::openDictionary() {
    if (open_) WRSclose(engine_, open_);
    open_ = 0;
    // The name becomes part of a path, so it is checked before any file is looked for or created.
    if (!isSafeDictionaryName(name_)) {
        warnCannotOpen();
        return false;
    }
    // The parts are joined without a separator, so folder_ must already end in one.
    std::string path = folder_ + name_ + ".dct";
    uint32_t rc;
    if (fileExists(path)) {
        rc = WRSopen(engine_, path.c_str(), 0, &open_);
        // Recovery is tried once. If it fails, rc still holds the first error and the warning
        // below follows.
        if (rc == wrs::kNeedsRecovery && WRSrecover(engine_, path.c_str()) == 0)
            rc = WRSopen(engine_, path.c_str(), 0, &open_);
    } else {
        rc = WRScreate(engine_, path.c_str(), &open_);
    }
    if (rc != 0) {
        // A failed call may have written to the handle; 0 must go on meaning that none is open.
        open_ = 0;
        warnCannotOpen();
        return false;
    }
    options_->name = name_;
    return true;
}

bool cDictDlg::selectDictionary() {
    // With nothing selected name_ stays as it was. At the start that is the option's name, so a
    // dictionary missing from the folder is created under it.
    if (names_->selection() >= 0) name_ = names_->selectedText().str();
    // Emptied before the open, so that a failure does not leave the former dictionary's words on
    // show.
    entries_->clear();
    std::memset(buffer_, 0, sizeof buffer_);
    if (!openDictionary()) return false;
    for (uint32_t rc = WRSfirst(engine_, open_, buffer_, sizeof buffer_); rc == 0;
         rc = WRSnext(engine_, open_, buffer_, sizeof buffer_))
        entries_->add(cString(buffer_));
    return true;
}

// A lookup that fails blanks the field instead of leaving the previous word's correction in it.
void cDictDlg::showCorrection(const std::string& word) {
    if (WRSgetreplacement(engine_, word.c_str(), buffer_, sizeof buffer_) != 0) buffer_[0] = 0;
    correction_->setText(buffer_);
}

void cDictDlg::showTypedCorrection() { showCorrection(entries_->text()); }

// Takes the word from the list item: in a Windows combo box the edit text still holds the old word
// when the selection change is announced.
void cDictDlg::showSelectedCorrection() {
    if (entries_->selection() >= 0) showCorrection(entries_->itemText(entries_->selection()).str());
}

void cDictDlg::addCommand() {
    const std::string word = entries_->text();
    if (!open_ || word.empty()) return;
    uint32_t rc = WRSadd(engine_, open_, word.c_str(), correction_->text().c_str());
    if (rc == wrs::kListFull) {
        showWarning("Dictionary is full.  ", kProduct, this);
    } else if (rc != 0) {
        showWarning("Cannot add word to dictionary.  ", kProduct, this);
    } else if (entries_->items().indexOf(word) < 0) {
        entries_->add(cString(word));
    }
}

void cDictDlg::removeCommand() {
    const std::string word = entries_->text();
    if (!open_ || word.empty()) return;
    uint32_t rc = WRSdelete(engine_, open_, word.c_str());
    if (rc == wrs::kNotFound) {
        showWarning("Word not in dictionary.  ", kProduct, this);
    } else if (rc != 0) {
        showWarning("Cannot remove word from dictionary.  ", kProduct, this);
    } else {
        // The list is searched by the typed text, and the two fields are emptied only after a
        // removal that worked, so a refused word stays for correcting.
        int32_t at = entries_->items().indexOf(word);
        if (at >= 0) entries_->remove(at);
        entries_->setText("");
        correction_->setText("");
    }
}

void cDictDlg::createNewCommand() {
    cNewDictDlg dlg(this);
    if (dlg.completed() == 1 && !dlg.name.str().empty()) {
        name_ = dlg.name.str();
        int32_t existing = -1;
        // Case is ignored here, so "HOME" finds "home"; the search stops at the first match.
        for (int32_t i = 0; i < names_->count() && existing < 0; ++i)
            if (lowered(names_->itemText(i).str()) == lowered(name_)) existing = i;
        bool go = true;
        if (existing >= 0) {
            std::string ask = "Dictionary \"" + name_ + "\" already exists.\nReplace with new?  ";
            go = askYesNo(ask.c_str(), kProduct, this) == idYes;
            if (go) {
                // The file keeps its own spelling; the old copy goes first, and the dictionary is
                // removed only once its copy is safe.
                const std::string own = names_->itemText(existing).str();
                const std::string dct = folder_ + own + ".dct", kept = folder_ + own + ".~dc";
                if (!isSafeDictionaryName(name_) || !isSafeDictionaryName(own)) {
                    warnCannotOpen();
                    go = false;
                } else {
                    // On Windows a rename fails if the target exists, so an earlier copy has to go
                    // first. When there is none this call fails, which does not matter.
                    std::remove(kept.c_str());
                    if (std::rename(dct.c_str(), kept.c_str()) != 0) {
                        warnCannotOpen();
                        go = false;
                    }
                }
            }
        }
        if (go) {
            if (open_) WRSclose(engine_, open_);
            open_ = 0;
            // A replaced file has been renamed away by now, so openDictionary finds nothing under
            // that name and creates an empty dictionary.
            if (openDictionary()) {
                // The old entry goes before the search, so that the list takes the new spelling:
                // replacing "Home" with "home" removes the one and adds the other.
                if (existing >= 0) names_->remove(existing);
                int32_t at = names_->items().indexOf(name_);
                if (at < 0) at = names_->add(cString(name_));
                names_->select(at);
                entries_->clear();
                entries_->setText("");
                correction_->setText("");
                std::memset(buffer_, 0, sizeof buffer_);
            }
        }
    }
    setFocus();
}
