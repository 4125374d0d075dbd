// The two queues a document pane keeps while a layout pass or earlier deferred work runs: the
// deferred commands (a code and two arguments each, replayed one per idle round in order) and
// the typed characters, kept in chunks of up to eight printable characters.
#pragma once
#include <cstdint>
#include <vector>

// Deferred command codes beside those the layout queues (cDocLayout.h).
enum : int32_t {
    docCmdPrinterPage = 0,
    docCmdSpecialChars = 1,
    docCmdWholePage = 2,
    docCmdMarginsView = 3,
    docCmdRulerChange = 4,
    docCmdStyle = 6,
    docCmdAlignment = 7,
    docCmdCharFormat = 8,
    docCmdRedrawParagraphs = 10,
    docCmdViewChange = 13,
    docCmdRepaginate = 14,
    docCmdRepaintHeaders = 15,
    docCmdRepaintFooters = 16,
    docCmdRepaintParagraph = 17,
    docCmdTypedChunk = 19,
    docCmdRulerRepaint = 23,
    docCmdReplaceStep = 24,
    docCmdRenumberRemoval = 25,
    docCmdRenumberInsertion = 26,
    docCmdCaretAtObject = 27,
    docCmdObjectUpdate = 28,
    docCmdPaste = 29,
    docCmdFocus = 31,
    docCmdUndo = 32,
    docCmdRedo = 33,
    docCmdCount = 34,  // codes from here on are dropped unreplayed
};

struct cDocOp {
    int32_t code = 0;
    int32_t first = 0;
    int32_t second = 0;
    cDocOp* next = nullptr;
};

class cDocOpQ {
public:
    cDocOpQ() = default;
    cDocOpQ(const cDocOpQ&) = delete;
    cDocOpQ& operator=(const cDocOpQ&) = delete;
    ~cDocOpQ();

    // 1, or 0 when no node could be had (the queue is unchanged).
    int32_t append(int32_t code, int32_t first, int32_t second);
    int32_t prepend(int32_t code, int32_t first, int32_t second);
    // 0 when empty.
    int32_t takeFirst(int32_t& code, int32_t& first, int32_t& second);
    int32_t peekFirst(int32_t& code, int32_t& first, int32_t& second) const;
    int32_t containsCode(int32_t code) const;
    int32_t contains(int32_t code, int32_t first) const;
    // ORs bits into the first argument of the last node when that node has the code; 1 when it did.
    int32_t mergeIntoLast(int32_t code, int32_t bits);
    bool empty() const { return head_ == nullptr; }
    int32_t count() const;
    // The codes from the head on.
    std::vector<int32_t> codes() const;

private:
    cDocOp* head_ = nullptr;
    cDocOp* tail_ = nullptr;
};

struct cCharOp {
    uint8_t chars[8] = {};
    uint8_t count = 0;
    cCharOp* next = nullptr;
};

class cCharOpQ {
public:
    cCharOpQ() = default;
    cCharOpQ(const cCharOpQ&) = delete;
    cCharOpQ& operator=(const cCharOpQ&) = delete;
    ~cCharOpQ();

    // A printable character joins the tail chunk while that chunk holds fewer than eight and
    // began with a printable one; anything else starts a chunk of its own. 0 when no memory.
    int32_t push(uint8_t ch);
    // Removes the tail chunk (one whose command could not be queued).
    void dropLast();
    // Removes the head chunk; 0 when empty.
    int32_t takeChunk(uint8_t (&chars)[8], int32_t& count);
    // The head chunk's size, 0 when empty.
    int32_t firstCount() const { return head_ ? head_->count : 0; }
    bool empty() const { return head_ == nullptr; }
    int32_t chunkStarted = 1;  // the last push started a new chunk

private:
    cCharOp* head_ = nullptr;
    cCharOp* tail_ = nullptr;
};
