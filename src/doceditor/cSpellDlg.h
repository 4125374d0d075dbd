// The modeless spelling dialog: shows a word that is not correct with its kind and suggestions
// and records the user's decision for the document's check, which reads it at its next step.
#pragma once
#include <cstdint>

#include "shell/cFormDialog.h"

class cSpellOp;
class zComboBoxFull;
class zPushButton;

enum : int32_t { spellingDialogId = 4401 };
// Its controls; the decision buttons run from Ignore to Add Correction in order.
enum : int32_t {
    spellDlgLabel = 101, spellDlgWord = 102, spellDlgList = 103, spellDlgContinue = 104, spellDlgIgnore = 105,
    spellDlgIgnoreAll = 106, spellDlgReplace = 107, spellDlgReplaceAll = 108, spellDlgAdd = 109,
    spellDlgAddCorrection = 110, spellDlgCheck = 111, spellDlgUndo = 112
};

enum : int32_t {
    spellNone = 0, spellIgnore = 1, spellIgnoreAll = 2, spellReplace = 3, spellReplaceAll = 4, spellAdd = 5,
    spellAddCorrection = 6, spellActivated = 7, spellUndo = 8, spellClose = 9,
};

void registerSpellingDialog();

class cSpellDlg : public cFormDialog {
public:
    cSpellDlg(int32_t engine, int16_t personal, int16_t temporary, char* word, char* replacement, int32_t* kind,
              cSpellOp* undo, zWindow* owner = nullptr);

    void showWord();
    void newWordShown();
    int32_t action() const { return action_; }
    bool controlsComplete() const { return complete_; }
    bool waiting() const;

    int32_t onActivate(bool active) override;
    int32_t onClose() override;
    // Close only records its action: the document's check ends the dialog at its next step.
    int32_t onCommand(const zCommandEvt& e) override;

private:
    void decide(int32_t action, int16_t list, bool withReplacement, bool takeReplacement);
    void takeReplacement();
    void checkReplacement();
    void replacementEdited();

    int32_t engine_;
    int16_t personal_;
    int16_t temporary_;
    char* word_;
    char* replacement_;
    int32_t* kind_;
    cSpellOp* undo_;
    int32_t action_ = spellNone;
    bool complete_ = false;
    bool cleared_ = false;  // a deactivation emptied the dialog; the next activation restarts
    zComboBoxFull* list_ = nullptr;
    char buffer_[510] = {};
};
