// What a view answers for the text it shows: the line store's limit reports, the lines a replay
// puts back or takes away, a history the store had to drop, and the edits the view refines (its
// undo steps beside the store's groups, its bookkeeping of lines that come and go). A text
// without a view keeps the line store's own behaviour.
#pragma once
#include <cstdint>

class cFileStream;

class cTextView {
public:
    virtual int onLineTooLong() = 0;
    virtual int onTooManyLines() = 0;
    virtual int onOutOfMemory() = 0;
    virtual void lineRestored(int32_t line) = 0;
    virtual void lineDeleted(int32_t line) = 0;
    virtual void undoHistoryLost() = 0;

    virtual int canUndo() = 0;
    virtual int canRedo() = 0;
    virtual int32_t lineLength(int32_t line) = 0;
    virtual int insertLine(int32_t line, const char* text, int32_t n) = 0;
    virtual int insertLineAfter(int32_t line, const char* text, int32_t n) = 0;
    virtual void deleteLine(int32_t line) = 0;
    virtual int deleteChars(int32_t line, int32_t column, int32_t n) = 0;
    virtual int joinLines(int32_t line, int32_t column, int32_t fromColumn) = 0;
    virtual int undo() = 0;
    virtual int redo() = 0;
    virtual int read(cFileStream& fs) = 0;
    virtual int write(cFileStream& fs) = 0;
    virtual int importText(cFileStream& fs) = 0;
    virtual int exportText(cFileStream& fs) = 0;

protected:
    ~cTextView() = default;
};
