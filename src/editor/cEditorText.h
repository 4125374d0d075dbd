// The line store a text editor owns and shows. The store's reports (limits, lines put back or
// taken away by a replay, a history it had to drop) and the edits the view refines (its undo
// steps beside the store's groups, its bookkeeping of lines) go to the view, so an edit through
// the text takes the same path whether the view's own code or a caller made it. Without a view
// the store's own behaviour stands.
#pragma once
#include <cstdint>

#include "editor/cTextView.h"
#include "util/text/cTextStream.h"

class cFileStream;

class cEditorText : public cTextStream {
public:
    explicit cEditorText(cTextView* view = nullptr) : cTextStream(true, true), view_(view) {}

    void setView(cTextView* view) { view_ = view; }
    cTextView* view() const { return view_; }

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

    // The stored section: tag 11, a flags byte (the view's: 1 folds follow, 2 changed since
    // compiled), then the text's stored form. readSectionHead takes the tag and the flags and
    // answers whether a section starts there; the caller then empties the text and reads it.
    static bool readSectionHead(cFileStream& fs, uint8_t& flags);
    bool writeSection(cFileStream& fs, uint8_t flags);

    // The columns in front of a line's text that the caret's edits leave alone (none here).
    virtual int32_t prefixLength(int32_t line) { (void)line; return 0; }
    // Backspace at a place, `above` the line shown above it (-1: none): refused in the prefix,
    // else the character before the column goes or the line joins the one above; line and
    // column become the caret's.
    // Lengths are the view's, so a folded block's head counts as its prefix alone.
    virtual int backspaceAt(int32_t& line, int32_t& column, int32_t above);

private:
    cTextView* view_;
};
