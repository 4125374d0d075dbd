// The owned line store's hooks and refined edits, handed to its editor.
#include "editor/cEditorText.h"

#include "editor/cTextEditor.h"

int cEditorText::onLineTooLong() { return editor_.onLineTooLong(); }
int cEditorText::onTooManyLines() { return editor_.onTooManyLines(); }
int cEditorText::onOutOfMemory() { return editor_.onOutOfMemory(); }
void cEditorText::onLineInserted(int32_t line) { editor_.lineRestored(line); }
void cEditorText::onLineRemoving(int32_t line) { editor_.lineDeleted(line); }
void cEditorText::onUndoHistoryLost() { editor_.undoRing().forgetHistory(); }

int cEditorText::canUndo() { return editor_.canUndo(); }
int cEditorText::canRedo() { return editor_.canRedo(); }
int32_t cEditorText::lineLength(int32_t line) { return editor_.lineLength(line); }
int cEditorText::insertLine(int32_t line, const char* text, int32_t n) { return editor_.insertLine(line, text, n); }
int cEditorText::insertLineAfter(int32_t line, const char* text, int32_t n) {
    return editor_.insertLineAfter(line, text, n);
}
void cEditorText::deleteLine(int32_t line) { editor_.deleteLine(line); }
int cEditorText::deleteChars(int32_t line, int32_t column, int32_t n) { return editor_.deleteChars(line, column, n); }
int cEditorText::joinLines(int32_t line, int32_t column, int32_t fromColumn) {
    return editor_.joinLines(line, column, fromColumn);
}
int cEditorText::undo() { return editor_.undo(); }
int cEditorText::redo() { return editor_.redo(); }
int cEditorText::read(cFileStream& fs) { return editor_.read(fs); }
int cEditorText::write(cFileStream& fs) { return editor_.write(fs); }
int cEditorText::importText(cFileStream& fs) { return editor_.importText(fs); }
int cEditorText::exportText(cFileStream& fs) { return editor_.exportText(fs); }
