// The status bar: a band at the bottom of the main window whose fields keep a stored copy of
// their texts for the life of the application, while the status line that shows them exists
// only while the bar is switched on. The program status bar's five fields: position, insert
// mode, modified mark, run state and a message field that also shows menu hints.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bars/zMDIMarginFrame.h"
#include "platform/bars/zStatusLineEZ.h"
#include "shell/sharedLists.h"

class zMDIAppFrame;

class cStatusLine : public zStatusLineEZ {
public:
    explicit cStatusLine(zWindow* bar) : zStatusLineEZ(bar) {}
};

class cStatusBar : public zMDIMarginFrame {
public:
    cStatusBar(zMDIAppFrame* parent, int32_t fieldCount);
    ~cStatusBar() override;

    virtual void createFields() {}
    virtual void endMenuHelp() {}
    virtual void showAllTexts();
    virtual void clearAll();
    virtual void hideBar();
    virtual void showBar();
    virtual void destroyLine();
    virtual void createLine();

    void addTextField(int32_t index, const char* templateText, int32_t alignment);
    void addFillField(int32_t index, int32_t capacity);
    // Stores at most the field's capacity and shows the whole text; null blanks the field on
    // screen and keeps the stored text.
    void setFieldText(int32_t index, const char* text);
    void colorsChanged();

    int32_t fieldCount() const { return fieldCount_; }
    // The stored text, or null while the field is undefined.
    const char* storedText(int32_t index) const;
    int32_t capacity(int32_t index) const;
    cStatusLine* statusLine() const { return line_.get(); }
    bool lineCreated() const { return lineCreated_ != 0; }
    bool isBarVisible() const { return visible_ != 0; }

private:
    void defineBuffer(int32_t index, int32_t capacity);

    int32_t lineCreated_ = 0;
    int32_t visible_ = 1;
    int32_t fieldCount_;
    std::vector<std::unique_ptr<char[]>> texts_;
    std::vector<int32_t> capacities_;
    std::unique_ptr<cStatusLine> line_;
};

class cProgStatusBar : public cStatusBar, public cInsertModeView {
public:
    enum : uint8_t { runNone = 0, runInitializing = 1, runCompiling = 2, runRunning = 3, runPaused = 4 };
    explicit cProgStatusBar(zMDIAppFrame* parent);
    ~cProgStatusBar() override;

    void createFields() override;
    void endMenuHelp() override;
    void clearAll() override;

    void showLineColumn(int32_t line, int32_t column);
    void showPageOfPages(int32_t page, int32_t count);
    void clearPosition();
    void setInsertMode(int32_t on) override;
    void clearInsertField();
    void setModifiedFlag(int32_t on);
    void clearModifiedFlag();
    void showInitializing();
    void showCompiling();
    void showRunning();
    void showPause(int32_t transient);
    void showStopping(int32_t transient);
    void clearRunState();
    void setMessageText(const char* text) { setFieldText(4, text); }
    void clearMessage() { setFieldText(4, ""); }
    const char* messageText() const { return fieldCount() < 5 ? nullptr : storedText(4); }

    uint8_t runState() const { return runState_; }

private:
    void showRunState(uint8_t state, const char* text);

    int32_t positionIsLine_ = 1;
    int32_t insertMode_ = 0;
    int32_t modified_ = 0;
    uint8_t runState_ = runNone;
    int32_t shownLine_ = -1;
    int32_t shownColumn_ = -1;
    int32_t shownPage_ = -1;
    int32_t shownPageCount_ = -1;
};
