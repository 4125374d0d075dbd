// The variable inspector: a modeless dialog bound to a variable name in a function of a module.
// It looks the variable up again whenever the debugger's viewed frame is that function, shows
// its kind, type, dimensions and lengths, and its values down one running dimension with index
// rows for the others; in watch mode it refreshes itself at idle time while the program runs.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/cString.h"
#include "shell/cFormDialog.h"

class cDataPane;
class cDataVertScroller;
class cDataHorizScroller;
class cIndexUpButton;
class cIndexDownButton;
class cExecutor;
class cExFunction;
class cExModule;
class cVar;
class zCheckBox;
class zEditLine;
class zPushButton;
class zRadioButton;
class zRadioGroup;
class zScrollBar;
class zStaticText;

// What the inspector asks of its program window: the executor of the moment and whether a
// function it holds is still alive. Compiles, resets and reloads free functions and their
// variables; the inspector keeps no pointer it has not checked here first.
class cInspectorHost {
public:
    virtual ~cInspectorHost() = default;
    virtual cExecutor* inspectorExecutor() = 0;
    // The function is a frame of the run or a function of a compiled module of the program.
    virtual bool functionAlive(const cExFunction* function) = 0;
};

class cInspDlg : public cFormDialog {
public:
    static constexpr int32_t templateId = 4302;
    static constexpr int32_t maxRank = 8;
    enum : int32_t {
        idName = 101, idKind = 102, idType = 103, idDim = 104, idLength = 105, idUpdate = 106, idWatch = 107,
        idDimHeader = 109, idIndexHeader = 110, idWatched = 111, idExecution = 113, idFirstUp = 211,
        idFirstDown = 221, idFirstIndex = 231, idFirstRadio = 241, idData = 250, idHorizontal = 251,
        idVertical = 252
    };

    // function and name may be null; closed is called when the dialog closes.
    cInspDlg(zWindow* owner, cInspectorHost* host, cExFunction* function, const char* name, const std::string& caption,
             std::function<void()> closed);
    ~cInspDlg() override;

    bool constructedOk() const { return constructedOk_; }
    void setTarget(cExFunction* function, const char* name);
    void refresh(const cExModule* module);
    void setExecutor(cExecutor* executor);
    void setWatchMode(bool running);
    // Refresh now (the Update button, and the idle task in watch mode).
    void update();
    void setCaption(const std::string& text);
    void repaintData();
    // The variable shown, its viewers' change mark cleared; null when none.
    cVar* inspectedVariable();
    // Forgets a parameter whose function is no longer the current frame.
    void dropStaleReference();
    // A vertical scroll action moved the running dimension to this index.
    void scrolledTo(int32_t index);
    void scrolledSideways(int32_t offset);

    int32_t onCommand(const zCommandEvt& e) override;
    void endDialog(int32_t code) override;

    // State a test reads.
    const cString& name() const { return name_; }
    cVar* variable() const { return variable_; }
    int32_t index(int32_t i) const { return indices_[i]; }
    int32_t runningRadio() const { return runningRadio_; }
    bool onIdleList() const { return onIdleList_; }
    bool watching() const { return watch_ != 0; }
    int32_t indexBase() const { return indexBase_; }
    cDataPane* dataPane() const { return dataPane_.get(); }
    cDataVertScroller* verticalScroller() const { return vertScroller_.get(); }
    int32_t dataRepaints() const { return dataRepaints_; }
    cIndexUpButton* upButton(int32_t row) const { return upButtons_[row].get(); }
    cIndexDownButton* downButton(int32_t row) const { return downButtons_[row].get(); }

private:
    int32_t idleUpdate();
    void setIdleUpdates(bool on);
    void resolveVariable();
    void forgetVariable();
    // The target function, checked against the window; null (and forgotten) when it is gone.
    cExFunction* liveTarget();
    void hideIndexRows();
    void showIndexRows();
    void reshapeRows();
    void refreshDisplay();
    void showWatchedFunction();
    void showExecutionPoint();
    void nameChanged();
    void watchClicked();
    void radioChanged();
    void indexEdited(int32_t row);
    void indexLeft(int32_t row);
    int32_t lengthOf(int32_t dim) const;
    void setIndexTexts();
    void giveIndicesToColumn(int32_t running);
    void setVerticalRange(int32_t dim);
    static void setText(zStaticText* t, const std::string& text);

    cInspectorHost* host_;
    bool updating_ = false;
    bool constructedOk_ = false;
    bool onIdleList_ = false;
    bool running_ = false;
    bool isReference_ = false;
    bool isGlobal_ = false;
    zPushButton* updateButton_ = nullptr;
    zCheckBox* watchBox_ = nullptr;
    zStaticText* watchedText_ = nullptr;
    zStaticText* executionText_ = nullptr;
    zStaticText* kindText_ = nullptr;
    zStaticText* typeText_ = nullptr;
    zStaticText* dimText_ = nullptr;
    zStaticText* lengthText_ = nullptr;
    zStaticText* dimHeader_ = nullptr;
    zStaticText* indexHeader_ = nullptr;
    zEditLine* nameEdit_ = nullptr;
    zRadioButton* radios_[maxRank] = {};
    std::unique_ptr<cIndexUpButton> upButtons_[maxRank];
    std::unique_ptr<cIndexDownButton> downButtons_[maxRank];
    zEditLine* indexEdits_[maxRank] = {};
    zRadioGroup* radioGroup_ = nullptr;
    zScrollBar* horizontalBar_ = nullptr;
    zScrollBar* verticalBar_ = nullptr;
    cString indexTexts_[maxRank];
    int32_t indices_[maxRank] = {};
    uint32_t shownLengths_[maxRank] = {};
    std::string watchedModule_, watchedFunction_;
    cString name_;
    std::unique_ptr<cDataPane> dataPane_;
    std::unique_ptr<cDataVertScroller> vertScroller_;
    std::unique_ptr<cDataHorizScroller> horizScroller_;
    int32_t variableIndex_ = -1;
    cVar* variable_ = nullptr;
    cExecutor* executor_ = nullptr;
    cExFunction* targetFunction_ = nullptr;
    const cExFunction* lastCurrentFunction_ = nullptr;
    bool executionShown_ = false;
    std::function<void()> closed_;
    int32_t runningRadio_ = idFirstRadio;
    int32_t indexBase_ = 1;
    int32_t shownKind_ = 99, shownType_ = 99, shownRank_ = 99;
    int32_t watch_ = 1;
    int32_t dataRepaints_ = 0;
};
