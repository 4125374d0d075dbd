// The message pane of a program window: a read-only text pane, one message per line, errors
// first, then warnings, then notices and general messages, each group in arrival order. Each
// line is linked through the error list to a module's source line; selecting a line (mouse,
// keys, Next and Previous Error) marks that line in the program editor. The compiler, the
// linker and the run-time error report write through it.
#pragma once
#include <cstdint>

#include "compiler/messageSink.h"
#include "editor/cTextEditor.h"
#include "interp/linkHost.h"
#include "program/cErrorList.h"

class cEditor;
class cEditorOptions;
class cProgramPanes;
class cModule;

// How the pane knows the program's modules: which module a compiled text belongs to, and the
// name and place of a module for the messages' prefixes. The program window implements it.
class cMessageModules {
public:
    virtual ~cMessageModules() = default;
    virtual cModule* moduleOf(const cSourceModule* source) = 0;
    // Null: the program itself ("Main").
    virtual const cSourceModule* sourceOf(cModule* module) = 0;
};

class cMsgEditor : public cTextEditor, public cMessageSink, public cLinkMessages {
public:
    static constexpr int32_t lineLimit = 32000;
    static constexpr int32_t lineLengthLimit = 500;

    // options: the font (null: the editor's default font); lines: the pane's line limit.
    cMsgEditor(zWindow* programWindow, zSizer* sizer, cEditorOptions* options = nullptr, int32_t lines = lineLimit);
    ~cMsgEditor() override;

    void setProgramWindow(cProgramPanes* window) { window_ = window; }
    void setModules(cMessageModules* modules) { modules_ = modules; }
    // The editor in which source lines are marked (the module it shows may change).
    void setProgramEditor(cEditor* editor) { programEditor_ = editor; }
    cEditor* programEditor() const { return programEditor_; }
    cErrorList& errorList() { return list_; }

    // ---- starting a message
    void addError(int32_t sourceLine, int32_t shownLine, int32_t column, int16_t helpId,
                  const cSourceModule* module) override;
    void addWarning(int32_t sourceLine, int32_t shownLine, int32_t column, int16_t helpId,
                    const cSourceModule* module) override;
    void addNotice(int32_t sourceLine, int32_t shownLine, int32_t column, int16_t helpId,
                   const cSourceModule* module) override;
    void addLinkError(int32_t line, int32_t helpId, const cString& text, cModule* module) override;
    void addExecutionError(int32_t sourceLine, int32_t shownLine, int32_t column, int32_t helpId, const char* message,
                           cModule* module, const char* detail);
    // Null when the line could not be inserted (the text is then not appended).
    cMsgEditor* addMessage(int32_t sourceLine, int32_t shownLine, int32_t column, int32_t helpId, const char* text,
                           cModule* module);

    // ---- appending to the message started last
    cMessageSink& appendText(const char* text) override;
    cMessageSink& appendChar(char c) override;
    cMessageSink& appendLong(int32_t value) override;
    cMsgEditor& appendDouble(double value);

    // ---- clearing and removing
    // Every message and entry gone, counters back to none (the text editor's own clear() stays
    // the line store's).
    void clearMessages();
    void removeModuleMessages(cModule* module);

    // ---- the selected message (the current one when none is selected); none: null or -1
    cModule* currentModule();
    int32_t currentSourceLine();
    int32_t currentColumn();
    int32_t currentHelpId();

    // ---- selecting
    void selectLine(int32_t line, bool goToSource);
    void selectNext();
    void selectPrevious();
    void selectCurrentMessage();
    void selectFirstMessage(bool goToSource);

    // ---- counters, read by the program window and tests
    int32_t errorCount() const { return errorCount_; }
    int32_t warningEnd() const { return warningEnd_; }
    int32_t total() const { return total_; }
    int32_t currentLine() const { return currentLine_; }
    int32_t selectedLine() const { return selectedLine_; }
    int32_t pendingLine() const { return pendingLine_; }

    // ---- overrides
    int32_t onActivate(bool active) override;
    int32_t onMDIActivate(bool activated, zWindow* other) override;
    int32_t onMouseDown(const zMouseEvt& e) override;
    int32_t onFocus(bool gained) override;
    int32_t onChar(const zKeyEvt& e) override;
    int32_t onKeyDown(const zKeyEvt& e) override;
    void activate() override {}
    void deactivate() override {}
    void showStatus() override;
    void paintLine(zDisplay& d, int32_t line, int32_t firstColumn, int32_t columns, zPoint& pos) override;

private:
    enum class group { error, warning, notice };
    // Inserts the line and its entry at the index of its group; false (nothing changed, no
    // current line) when either cannot be inserted.
    bool start(group g, const cString& text, int32_t sourceLine, int32_t column, int32_t helpId, cModule* module);
    cMsgEditor& append(const char* text, int32_t n);
    cString nameOf(const cSourceModule* source) const;
    cString nameOf(cModule* module) const;
    cModule* moduleOf(const cSourceModule* source) const;
    // The entry of the selected message (adopting the current one), or null.
    const cErrorEntry* selectedEntry();
    cModule* shownModule() const;
    void markSourceLine();
    void leaveForProgramEditor();
    void repaintLine(int32_t line);
    void setSelectionIdle(bool on);
    int32_t onSelectionIdle();
    void paneActivated();

    int32_t errorCount_ = 0;
    int32_t warningEnd_ = 0;
    int32_t total_ = 0;
    int32_t currentLine_ = -1;
    int32_t selectedLine_ = -1;
    int32_t pendingLine_ = -1;
    int32_t column_ = 0;
    int32_t idleArmed_ = 0;
    cErrorList list_;
    cEditor* programEditor_ = nullptr;
    cProgramPanes* window_ = nullptr;
    cMessageModules* modules_ = nullptr;
};
