// The line store under every editor: the lines, every edit through a small set of virtual
// operations that record themselves in the undo log, undo and redo group by group, and the
// binary and plain-text forms. Derived editors answer the hooks (limit reports, replay
// notifications, their own data operations) and may override any edit operation; undo and
// redo still drive them.
//
// Edit operations give 1 or 0. Line-store failures reach the hooks onLineTooLong,
// onTooManyLines and onOutOfMemory; a failed edit leaves the text as far as it got, so after
// a 0 callers re-read the lines they touched.
#pragma once
#include <cstdint>

#include "util/text/cEditStr.h"
#include "util/text/cIndexList.h"
#include "util/text/cOpManager.h"

class cFileStream;

class cTextStream {
public:
    static constexpr int32_t defaultLineLengthLimit = cEditStr::lineLimit;
    static constexpr int32_t defaultLineCountLimit = cIndexList::maxLines;

    cTextStream(bool trimBlanks, bool lineBreaks);
    // Virtual, so an editor deleted through its stream frees its own parts too.
    virtual ~cTextStream();
    cTextStream(const cTextStream&) = delete;
    cTextStream& operator=(const cTextStream&) = delete;

    // Hooks answered by derived editors.
    virtual int onLineTooLong() { return 0; }
    virtual int onTooManyLines() { return 0; }
    virtual int onOutOfMemory() { return 0; }
    virtual void onCharsInserted(int32_t line, int32_t column, int32_t count) {}
    virtual void onCharsRemoving(int32_t line, int32_t column, int32_t count) {}
    virtual void onLineInserted(int32_t line) {}
    virtual void onLineRemoving(int32_t line) {}
    // data belongs to the redo store (undo) or the undo store (redo); null when length is 0.
    virtual void undoDataOp(int k, int32_t line, int32_t column, const char* data, int32_t length) {}
    virtual void redoDataOp(int k, int32_t line, int32_t column, const char* data, int32_t length) {}

    virtual int32_t status() const { return status_; }
    virtual int canUndo();
    virtual int canRedo();
    virtual int32_t lineLength(int32_t line);
    virtual const char* lineText(int32_t line, int32_t column);
    virtual char charAt(int32_t line, int32_t column);
    virtual int insertMultiLineText(int32_t line, int32_t column, const char* text);
    virtual int insertLine(int32_t line, const char* text, int32_t n);
    virtual int insertLineAfter(int32_t line, const char* text, int32_t n);
    virtual int insertChars(int32_t line, int32_t column, const char* text, int32_t n);
    virtual int insertChar(int32_t line, int32_t column, char c);
    virtual int overwriteChar(int32_t line, int32_t column, char c);
    virtual int deleteRange(int32_t line1, int32_t column1, int32_t line2, int32_t column2);
    virtual void deleteLine(int32_t line);
    virtual int deleteChars(int32_t line, int32_t column, int32_t n);
    virtual int joinLines(int32_t line, int32_t column, int32_t fromColumn);
    // Undo or redo one group; 1 when something was replayed.
    virtual int undo();
    virtual int redo();
    // A new last line with n bytes read into it, or null.
    virtual cEditLine* appendLineFromFile(cFileStream& fs, int32_t n);
    // The binary form, appended after the lines already there, without recording. A damaged
    // form (a count or length that is negative, over the limits or longer than what remains)
    // is refused whole: status set, the lines it added removed again.
    virtual int read(cFileStream& fs);
    virtual int write(cFileStream& fs);
    // Replaces the text by a plain text file's lines: tab becomes a blank, other control
    // bytes and bytes from 127 up become '~', over-long lines are cut after a blank.
    virtual int importText(cFileStream& fs);
    // Each line followed by one line feed.
    virtual int exportText(cFileStream& fs);
    // Empties the text and its history.
    virtual void clear();
    // Told when the undo history had to be discarded because it no longer matched the text
    // (a recording that could not be kept); the editor then calls its ring's forgetHistory.
    virtual void onUndoHistoryLost() {}

    // Puts a derived editor's own operation k (1 upward) into the undo log with its data.
    int recordDataOp(int k, int32_t line, int32_t column, const char* data, int32_t length);
    // A derived editor's record that could not be built: the log would no longer match the
    // text, so the history is discarded as after any failed recording. Gives 0.
    int recordFailed() { return recorded(0); }
    // Maps a line-store result code: 0 and 1 give 1; 2, 3, 4 call their hooks and give 0;
    // -1 gives 0 with no hook.
    int checkStatus(int code);

    int32_t lineCount() const { return lines_.count(); }
    cIndexList& lines() { return lines_; }
    cOpManager& opManager() { return ops_; }
    bool trimBlanks() const { return trimBlanks_; }
    bool lineBreaks() const { return lineBreaks_; }

    // The longest line and the most lines the store takes; an edit past them is refused.
    int32_t lineLengthLimit() const { return lineLengthLimit_; }
    int32_t lineCountLimit() const { return lineCountLimit_; }
    void setLineLengthLimit(int32_t limit) { lineLengthLimit_ = limit; }
    void setLineCountLimit(int32_t limit) { lineCountLimit_ = limit; }

protected:
    // The bodies of the operations, for replays and derived editors that call the base.
    int baseInsertChars(int32_t line, int32_t column, const char* text, int32_t n);
    void baseDeleteLine(int32_t line);
    int baseDeleteChars(int32_t line, int32_t column, int32_t n);

private:
    int lengthLimit() const;
    // Called with the result of a recording step; a failure discards the history.
    int recorded(int ok);
    // Removes the tail of a line from the column (saved, recorded as a deletion).
    int cutTail(int32_t line, int32_t column);
    int trimLine(cEditLine* rec);
    void recordInsertion(cEditLine* rec, int32_t line, int32_t column, int32_t len, int32_t n);

    // Replay steps of undo and redo.
    int replayInsertChars(int32_t line, int32_t column, int32_t* countOut);
    int replayInsertLines(int32_t line, int32_t n);
    int replayRemoveChars(int32_t line, int32_t column, int32_t n);
    int replayRemoveLines(int32_t line, int32_t n);
    int replayData(uint8_t kind, int32_t line, int32_t column, int32_t length, bool undoing);
    void replayFailed() { replayBroken_ = true; }
    static void historyLost(void* self);

    int32_t status_ = 0;
    bool inReplay_ = false;
    bool replayBroken_ = false;
    bool trimBlanks_;
    bool lineBreaks_;
    int32_t lineLengthLimit_ = defaultLineLengthLimit;
    int32_t lineCountLimit_ = defaultLineCountLimit;
    cIndexList lines_;
    cOpManager ops_;
};
