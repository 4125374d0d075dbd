// The Find (4111), Replace (4112) and Go-to (4114, 4115) dialogs over the shared search
// settings, and the modeless box (4113) that asks about each occurrence of a verified replace.
// The modal ones run in their constructors; the caller reads `completed()` afterwards.
#pragma once
#include <cstdint>

#include "platform/cString.h"
#include "shell/cFormDialog.h"

struct cSearchSettings;

enum : int32_t {
    findDialogId = 4111, replaceDialogId = 4112, replaceBoxId = 4113, goToLineDialogId = 4114,
    goToPageDialogId = 4115,
};
// Control ids of the search dialogs.
enum : int32_t {
    idFindText = 101, idWholeWord = 102, idMatchCase = 103, idUp = 104, idDown = 105, idReplaceWhat = 106,
    idReplaceWith = 107, idVerify = 108, idReplaceAll = 109, idBoxYes = 110, idBoxNo = 111, idNumber = 120,
    idPageNumber = 121,
};

// Registers the five layouts; those already registered stay as they are.
void registerSearchDialogs();

class cFindDlg : public cFormDialog {
public:
    // A non-empty initial text first replaces the find text.
    cFindDlg(zWindow* owner, const char* initialText = nullptr, cSearchSettings* settings = nullptr);
};

class cRepDlg : public cFormDialog {
public:
    // A non-empty initial replace-what replaces the setting; an empty setting then takes the find
    // text; a given replace-with replaces its setting; Replace All is cleared. These stay even
    // when the user cancels.
    cRepDlg(zWindow* owner, const char* initialWhat = nullptr, const char* initialWith = nullptr,
            cSearchSettings* settings = nullptr);
    int32_t onCommand(const zCommandEvt& e) override;
    // Replace All: confirms as OK does, with the mode noted.
    void onReplaceAll();

private:
    cSearchSettings& settings_;
};

// The box's answers, read by its user between idle rounds.
class cRepMsgDlg : public cFormDialog {
public:
    explicit cRepMsgDlg(zWindow* owner);
    ~cRepMsgDlg() override;
    // Shows the box, already counted as active: the activation of its first showing is no
    // return to it.
    void showBox();
    int32_t onCommand(const zCommandEvt& e) override;
    int32_t onActivate(bool active) override;
    int32_t onMDIActivate(bool activated, zWindow* other) override;
    void onYes();
    void onNo();
    void onStop();

    int32_t yesPressed = 0;
    int32_t noPressed = 0;
    int32_t stopPressed = 0;
    int32_t reactivated = 0;
    int32_t boxActive = 0;

private:
    void activated(bool now);
};

// Go to Line and Go to Page: the number as typed.
class cGotoLineDlg : public cFormDialog {
public:
    cGotoLineDlg(zWindow* owner, const char* initialText = nullptr);
    cString numberText;
};

class cGotoPageDlg : public cFormDialog {
public:
    cGotoPageDlg(zWindow* owner, const char* initialText = nullptr);
    cString numberText;
};

// The number of a Go-to field as the C library reads a long, clamped to 32 bits: leading
// blanks, a sign, digits up to the first other character; no digits give 0.
int32_t goToNumber(const cString& text);
