// The one message-box service. Every modal box of the program goes through it: on screen the
// windowing layer installs a dialog form; by default (tests, headless runs) a scripted form
// answers from a queue and logs every box.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// Answers, as the boxes return them.
enum : int32_t { idOk = 1, idCancel = 2, idAbort = 3, idRetry = 4, idIgnore = 5, idYes = 6, idNo = 7 };

// Style bits: buttons in the low nibble, icon in the next.
enum : uint32_t {
    mbOk = 0x0, mbOkCancel = 0x1, mbAbortRetryIgnore = 0x2, mbYesNoCancel = 0x3, mbYesNo = 0x4, mbRetryCancel = 0x5,
    mbIconStop = 0x10, mbIconQuestion = 0x20, mbIconExclamation = 0x30, mbIconInformation = 0x40,
    mbButtonMask = 0x0F, mbIconMask = 0xF0,
};

// The answer of a box closed with Escape or its close box: Cancel where the box has it,
// else its first button (OK; Yes and Abort boxes without Cancel cannot be closed that way).
int32_t closeAnswer(uint32_t style);

struct messageBoxRecord {
    std::string text;
    std::string caption;
    uint32_t icon = 0;      // style & mbIconMask
    uint32_t buttons = 0;   // style & mbButtonMask
    const void* owner = nullptr;
    int32_t answer = 0;
};

class messageBoxService {
public:
    virtual ~messageBoxService() = default;
    // Shows a modal box over the owner (null: no owner) and returns the button pressed.
    virtual int32_t show(const std::string& text, const std::string& caption, uint32_t style, const void* owner) = 0;
};

class scriptedMessageBoxes : public messageBoxService {
public:
    int32_t show(const std::string& text, const std::string& caption, uint32_t style, const void* owner) override;
    // Queued answers are taken in order; with none queued a box takes its first button
    // (OK, Yes, Retry or Abort), the default button of every box.
    void queueAnswer(int32_t answer) { answers_.push_back(answer); }
    const std::vector<messageBoxRecord>& log() const { return log_; }
    void clear() { log_.clear(); answers_.clear(); }
    // Headless runs print each box's text to standard error.
    void setEcho(bool on) { echo_ = on; }

private:
    std::deque<int32_t> answers_;
    std::vector<messageBoxRecord> log_;
    bool echo_ = false;
};

// The installed service; the scripted one until another is installed. Null restores it.
messageBoxService& messageBoxes();
void setMessageBoxService(messageBoxService* service);
// The process-wide scripted service (what tests queue answers on and read the log of).
scriptedMessageBoxes& scriptedBoxes();

// The window that owns boxes shown without an owner: the main frame once it exists.
void setMainFrameWindow(const void* window);
const void* mainFrameWindow();
