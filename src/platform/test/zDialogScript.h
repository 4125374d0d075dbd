// Dialog scripts: tests answer modal form dialogs, file dialogs and the colour chooser by
// expectation, and drive open modeless dialogs, always through the real control objects, so
// that notifications, pictures and endDialog overrides run as they would for a user.
//
//   script.dialog(4201).set(100, "Arial").check(102, 1).select(105, 3).click(1);
//   script.fileOpen().answer("dir/a.cav", 1);
//   zOpenDialog(4113).set(101, "x").click(106);   // a modeless dialog, between idle rounds
//
// Strict: a dialog nobody expected, a step naming a control the dialog lacks, a step the
// control cannot do, or a script that ends with its dialog still open is a test failure
// (through zTestHooks) and the dialog is cancelled.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/core/zGeometry.h"
#include "platform/dlg/zCommonDialogs.h"
#include "platform/dlg/zDialogRunner.h"

class zFormDialog;

struct zDialogStep {
    enum kindType { set, type, check, select, click, doubleClick, key, expectText, expectFocus, expectCheck, runIdle, focus };
    kindType kind;
    int32_t id = 0;
    int32_t value = 0;
    uint32_t modifiers = 0;
    std::string text;
};

// Step builders shared by modal expectations (recorded) and open dialogs (performed at once).
template <class Self>
class zDialogStepBuilder {
public:
    // The user replaces the text of an edit line or combo field.
    Self& set(int32_t id, const std::string& text) { return add({zDialogStep::set, id, 0, 0, text}); }
    // The user types the bytes one by one ("\b" is backspace).
    Self& type(int32_t id, const std::string& text) { return add({zDialogStep::type, id, 0, 0, text}); }
    // The user clicks a check box or radio button until it shows the state.
    Self& check(int32_t id, int32_t state) { return add({zDialogStep::check, id, state, 0, {}}); }
    // The user chooses item `index` of a list or combo box.
    Self& select(int32_t id, int32_t index) { return add({zDialogStep::select, id, index, 0, {}}); }
    Self& doubleClick(int32_t id, int32_t index) { return add({zDialogStep::doubleClick, id, index, 0, {}}); }
    Self& click(int32_t id) { return add({zDialogStep::click, id, 0, 0, {}}); }
    // The user moves the keyboard focus into the control (with the mouse).
    Self& focus(int32_t id) { return add({zDialogStep::focus, id, 0, 0, {}}); }
    // A key on the focused control (or the dialog).
    Self& key(int32_t vk, uint32_t modifiers = 0) { return add({zDialogStep::key, 0, vk, modifiers, {}}); }
    Self& expectText(int32_t id, const std::string& text) { return add({zDialogStep::expectText, id, 0, 0, text}); }
    Self& expectFocus(int32_t id) { return add({zDialogStep::expectFocus, id, 0, 0, {}}); }
    Self& expectCheck(int32_t id, int32_t state) { return add({zDialogStep::expectCheck, id, state, 0, {}}); }
    // Idle rounds inside the dialog's loop.
    Self& runIdle(int32_t n) { return add({zDialogStep::runIdle, 0, n, 0, {}}); }

protected:
    virtual Self& add(const zDialogStep& s) = 0;
    ~zDialogStepBuilder() = default;
};

// The expected run of one modal dialog.
class zDialogExpectation : public zDialogStepBuilder<zDialogExpectation> {
public:
    explicit zDialogExpectation(int32_t id) : id_(id) {}
    int32_t id() const { return id_; }
    const std::vector<zDialogStep>& steps() const { return steps_; }

protected:
    zDialogExpectation& add(const zDialogStep& s) override {
        steps_.push_back(s);
        return *this;
    }

private:
    int32_t id_;
    std::vector<zDialogStep> steps_;
};

// Performs steps on an open dialog now; false at the first step that fails (reported).
bool performDialogSteps(zFormDialog& dialog, const std::vector<zDialogStep>& steps);

// The open modeless dialog made from a template, driven step by step at once.
class zOpenDialog : public zDialogStepBuilder<zOpenDialog> {
public:
    explicit zOpenDialog(int32_t templateId);
    zFormDialog* dialog() const { return dialog_; }
    // False once a step failed.
    bool ok() const { return ok_; }

protected:
    zOpenDialog& add(const zDialogStep& s) override;

private:
    int32_t id_;
    zFormDialog* dialog_;
    bool ok_;
};

class zFileExpectation {
public:
    zFileExpectation& answer(const std::string& name, int32_t filterIndex = 1) {
        name_ = name;
        index_ = filterIndex;
        cancel_ = false;
        return *this;
    }
    zFileExpectation& cancel() { cancel_ = true; return *this; }

private:
    friend class zDialogScript;
    zFileDialogRequest::kindType kind_ = zFileDialogRequest::open;
    std::string name_;
    int32_t index_ = 1;
    bool cancel_ = true;
};

struct zFileLogEntry {
    zFileDialogRequest::kindType kind;
    std::string title;
    std::string initialName;
    std::vector<std::string> filters;  // as listed: "Programs (*.cav)"
    int32_t filterIndex;
    std::string answer;                // empty after Cancel
    int32_t answerIndex;
};

class zColorExpectation {
public:
    zColorExpectation& answer(zColor c) { color_ = c; cancel_ = false; return *this; }
    zColorExpectation& cancel() { cancel_ = true; return *this; }

private:
    friend class zDialogScript;
    zColor color_ = 0;
    bool cancel_ = true;
};

// Installed as the dialog-script hook while it exists.
class zDialogScript : public zDialogScriptHook {
public:
    zDialogScript();
    ~zDialogScript() override;
    zDialogScript(const zDialogScript&) = delete;
    zDialogScript& operator=(const zDialogScript&) = delete;

    // Modal dialogs are answered in the order of their expectations.
    zDialogExpectation& dialog(int32_t id);
    zFileExpectation& fileOpen();
    zFileExpectation& fileSave();
    // A save-as dialog in directory mode.
    zFileExpectation& directory();
    zColorExpectation& color();

    // Template ids of the modal dialogs run, in order, and the file and colour dialogs asked.
    const std::vector<int32_t>& dialogsRun() const { return dialogsRun_; }
    const std::vector<zFileLogEntry>& files() const { return files_; }
    const std::vector<zColor>& colorsAsked() const { return colors_; }
    size_t pendingDialogs() const { return dialogs_.size(); }
    size_t pendingFiles() const { return fileExpect_.size(); }
    void clear();

    void runModal(zFormDialog& dialog) override;
    bool fileDialog(zFileDialogRequest& request) override;
    bool colorDialog(zColorDialogRequest& request) override;

private:
    std::deque<zDialogExpectation> dialogs_;
    std::deque<zFileExpectation> fileExpect_;
    std::deque<zColorExpectation> colorExpect_;
    std::vector<int32_t> dialogsRun_;
    std::vector<zFileLogEntry> files_;
    std::vector<zColor> colors_;
    zDialogScriptHook* previous_ = nullptr;
};
