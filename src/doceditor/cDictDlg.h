// The Personal Dictionaries dialog (choose, create, list, add to and remove from the user's word
// lists) and the New Personal Dictionary dialog it runs.
#pragma once
#include <cstdint>
#include <string>

#include "platform/cString.h"
#include "shell/cFormDialog.h"

class cDictionaryOptions;
class zComboBoxFull;
class zComboBoxStatic;
class zEditLine;

enum : int32_t { dictionaryDialogId = 4403, newDictionaryDialogId = 4405 };
// Their controls.
enum : int32_t {
    dictDlgNames = 101, dictDlgEntries = 102, dictDlgCorrection = 103, dictDlgCreate = 104, dictDlgAdd = 105,
    dictDlgRemove = 106
};
enum : int32_t { newDictDlgName = 101 };

// Registers the two dialogs' layouts.
void registerDictionaryDialogs();

class cNewDictDlg : public cFormDialog {
public:
    explicit cNewDictDlg(zWindow* owner);
    cString name;
};

class cDictDlg : public cFormDialog {
public:
    // Runs modally; afterwards the option's name is the dictionary chosen last.
    cDictDlg(int32_t engine, const std::string& folder, cDictionaryOptions& options, zWindow* owner = nullptr);
    ~cDictDlg() override;

    bool selectDictionary();
    bool openDictionary();
    void showTypedCorrection();
    void showSelectedCorrection();
    void createNewCommand();
    void addCommand();
    void removeCommand();
    bool shown() const { return shown_; }

private:
    void showCorrection(const std::string& word);
    void warnCannotOpen();

    int32_t engine_ = 0;
    int16_t open_ = 0;
    std::string folder_;
    std::string name_;
    cDictionaryOptions* options_ = nullptr;
    zComboBoxStatic* names_ = nullptr;
    zComboBoxFull* entries_ = nullptr;
    zEditLine* correction_ = nullptr;
    char buffer_[510] = {};
    bool shown_ = false;
};
