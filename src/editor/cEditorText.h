// The line store a text editor owns and shows. The store's reports (limits, lines put back or
// taken away by a replay, a history it had to drop) and the edits the editor refines (its undo
// steps beside the store's groups, the program editor's block markers) go to the editor, so an
// edit through the text takes the same path whether the editor's own code or a caller made it.
#pragma once
#include <cstdint>

#include "util/text/cTextStream.h"

class cFileStream;
class cTextEditor;

class cEditorText final : public cTextStream {
public:
    explicit cEditorText(cTextEditor& editor) : cTextStream(true, true), editor_(editor) {}

    int onLineTooLong() override;
    int onTooManyLines() override;
    int onOutOfMemory() override;
    void onLineInserted(int32_t line) override;
    void onLineRemoving(int32_t line) override;
    void onUndoHistoryLost() override;

    int canUndo() override;
    int canRedo() override;
    int32_t lineLength(int32_t line) override;
    int insertLine(int32_t line, const char* text, int32_t n) override;
    int insertLineAfter(int32_t line, const char* text, int32_t n) override;
    void deleteLine(int32_t line) override;
    int deleteChars(int32_t line, int32_t column, int32_t n) override;
    int joinLines(int32_t line, int32_t column, int32_t fromColumn) override;
    int undo() override;
    int redo() override;
    int read(cFileStream& fs) override;
    int write(cFileStream& fs) override;
    int importText(cFileStream& fs) override;
    int exportText(cFileStream& fs) override;

private:
    cTextEditor& editor_;
};
