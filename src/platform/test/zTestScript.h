// Scripts that answer the program's modal questions in tests: message boxes and popup menus.
// Strict: a box or popup nobody expected is a test failure (reported through zTestHooks) and
// is answered as if closed, so a test never hangs on one.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/menu/zMenu.h"
#include "platform/messageBox.h"
#include "platform/test/zDialogScript.h"

// Where scripts report what no test expected. The test main points `onUnexpected` at a
// gtest failure; by default it prints to standard error.
struct zTestHooks {
    static std::function<void(const std::string&)> onUnexpected;
    static void unexpected(const std::string& what);
};

class zBoxExpectation {
public:
    zBoxExpectation& textContains(const std::string& s) { text_ = s; return *this; }
    zBoxExpectation& captionIs(const std::string& s) { caption_ = s; hasCaption_ = true; return *this; }
    // Keeps the box's loop running for `n` idle rounds before it answers (idle inside boxes).
    zBoxExpectation& roundsInside(int32_t n) { rounds_ = n; return *this; }
    zBoxExpectation& answer(int32_t a) { answer_ = a; return *this; }

private:
    friend class zTestScript;
    std::string text_;
    std::string caption_;
    bool hasCaption_ = false;
    int32_t rounds_ = 0;
    int32_t answer_ = idOk;
};

struct zBoxLogEntry {
    std::string text;
    std::string caption;
    uint32_t style = 0;
    uint32_t icon = 0;
    uint32_t buttons = 0;
    const void* owner = nullptr;
    int32_t answer = 0;
};

class zPopupExpectation {
public:
    zPopupExpectation& choose(int32_t id) { id_ = id; return *this; }
    zPopupExpectation& dismiss() { id_ = 0; return *this; }
    // Keeps the menu's loop running for `n` idle rounds before it answers (idle inside menus).
    zPopupExpectation& roundsInside(int32_t n) { rounds_ = n; return *this; }

private:
    friend class zTestScript;
    int32_t id_ = 0;
    int32_t rounds_ = 0;
};

struct zPopupLogEntry {
    std::vector<int32_t> ids;  // the menu's command ids, in order (popups and separators left out)
    int32_t x = 0;
    int32_t y = 0;
    int32_t answer = 0;
};

// Installed as the box and popup service while it exists.
class zTestScript : public messageBoxService, public zPopupService {
public:
    zTestScript();
    ~zTestScript() override;
    zTestScript(const zTestScript&) = delete;
    zTestScript& operator=(const zTestScript&) = delete;

    // Boxes are answered in order of their expectations.
    zBoxExpectation& box();
    // Every box from now on gets this answer; 0 turns it off (strict again).
    void answerAll(int32_t answer) { answerAll_ = answer; }
    const std::vector<zBoxLogEntry>& boxes() const { return boxes_; }
    zPopupExpectation& popup();
    const std::vector<zPopupLogEntry>& popups() const { return popups_; }
    // Expectations not used up.
    size_t pendingBoxes() const { return boxExpect_.size(); }
    size_t pendingPopups() const { return popupExpect_.size(); }
    void clear();

    int32_t show(const std::string& text, const std::string& caption, uint32_t style, const void* owner) override;
    int32_t track(const zMenu& menu, zWindow* owner, int32_t x, int32_t y, uint32_t flags) override;

    // Dialog scripts: modal form dialogs by template id, file and colour dialogs (see
    // zDialogScript.h).
    zDialogExpectation& dialog(int32_t id) { return dialogs_.dialog(id); }
    zFileExpectation& fileOpen() { return dialogs_.fileOpen(); }
    zFileExpectation& fileSave() { return dialogs_.fileSave(); }
    zFileExpectation& directory() { return dialogs_.directory(); }
    zColorExpectation& color() { return dialogs_.color(); }
    zDialogScript& dialogs() { return dialogs_; }

private:
    std::deque<zBoxExpectation> boxExpect_;
    std::deque<zPopupExpectation> popupExpect_;
    std::vector<zBoxLogEntry> boxes_;
    std::vector<zPopupLogEntry> popups_;
    int32_t answerAll_ = 0;
    messageBoxService* previousBoxes_ = nullptr;
    zPopupService* previousPopups_ = nullptr;
    zDialogScript dialogs_;
};
