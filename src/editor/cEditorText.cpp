// The owned line store's hooks and refined edits, handed to its view when it has one.
#include "editor/cEditorText.h"

#include "platform/byteOrder.h"
#include "util/cFileStream.h"

// Routes the store's reports and edits to the view when there is one, and to cTextStream
// otherwise. A view that wants the store's own behaviour has to name cTextStream in the call, as
// cProgEditor::lineLength does, because the plain virtual call would lead straight back to the
// view. The backspace logic and the section writer are built on these same virtual calls, so they
// too see the view's line lengths and its way of writing.
int cEditorText::onLineTooLong() { return view_ ? view_->onLineTooLong() : cTextStream::onLineTooLong(); }
int cEditorText::onTooManyLines() { return view_ ? view_->onTooManyLines() : cTextStream::onTooManyLines(); }
int cEditorText::onOutOfMemory() { return view_ ? view_->onOutOfMemory() : cTextStream::onOutOfMemory(); }
// Passed on as lineRestored rather than lineInserted; the program editor shifts its error list
// differently for the two.
void cEditorText::onLineInserted(int32_t line) {
    if (view_) view_->lineRestored(line);
}
void cEditorText::onLineRemoving(int32_t line) {
    if (view_) view_->lineDeleted(line);
}
void cEditorText::onUndoHistoryLost() {
    if (view_) view_->undoHistoryLost();
}

int cEditorText::canUndo() { return view_ ? view_->canUndo() : cTextStream::canUndo(); }
int cEditorText::canRedo() { return view_ ? view_->canRedo() : cTextStream::canRedo(); }
int32_t cEditorText::lineLength(int32_t line) {
    return view_ ? view_->lineLength(line) : cTextStream::lineLength(line);
}
int cEditorText::insertLine(int32_t line, const char* text, int32_t n) {
    return view_ ? view_->insertLine(line, text, n) : cTextStream::insertLine(line, text, n);
}
int cEditorText::insertLineAfter(int32_t line, const char* text, int32_t n) {
    return view_ ? view_->insertLineAfter(line, text, n) : cTextStream::insertLineAfter(line, text, n);
}
void cEditorText::deleteLine(int32_t line) {
    if (view_)
        view_->deleteLine(line);
    else
        cTextStream::deleteLine(line);
}
int cEditorText::deleteChars(int32_t line, int32_t column, int32_t n) {
    return view_ ? view_->deleteChars(line, column, n) : cTextStream::deleteChars(line, column, n);
}
int cEditorText::joinLines(int32_t line, int32_t column, int32_t fromColumn) {
    return view_ ? view_->joinLines(line, column, fromColumn) : cTextStream::joinLines(line, column, fromColumn);
}
int cEditorText::undo() { return view_ ? view_->undo() : cTextStream::undo(); }
int cEditorText::redo() { return view_ ? view_->redo() : cTextStream::redo(); }
int cEditorText::read(cFileStream& fs) { return view_ ? view_->read(fs) : cTextStream::read(fs); }
int cEditorText::write(cFileStream& fs) { return view_ ? view_->write(fs) : cTextStream::write(fs); }
int cEditorText::importText(cFileStream& fs) { return view_ ? view_->importText(fs) : cTextStream::importText(fs); }
int cEditorText::exportText(cFileStream& fs) { return view_ ? view_->exportText(fs) : cTextStream::exportText(fs); }

// Returns 1 when the caret moved or text went, 0 when refused. A caret beyond the line's end only
// steps left: at column 7 of a 3-character line it goes to 6 and the text stays.
int cEditorText::backspaceAt(int32_t& line, int32_t& column, int32_t above) {
    const int32_t prefix = prefixLength(line);
    if (column < prefix) return 0;
    if (column > lineLength(line)) {
        --column;
        return 1;
    }
    if (column > prefix) {
        if (!deleteChars(line, column - 1, 1)) return 0;
        --column;
        return 1;
    }
    if (above < 0) return 0;
    if (column != prefixLength(above) && column != prefix) return 0;
    // The length is taken before the join, since it marks the seam: joining to a 5-character line
    // leaves the caret at column 5. `above` is passed in because it need not be line - 1 when
    // folded lines lie between.
    line = above;
    column = lineLength(above);
    return joinLines(above, column, prefix);
}

// Both bytes are consumed even when the tag does not match.
bool cEditorText::readSectionHead(cFileStream& fs, uint8_t& flags) {
    uint8_t tag = 0;
    flags = 0;
    getU8(fs, tag);
    getU8(fs, flags);
    return fs.status() == 0 && tag == 11;
}

bool cEditorText::writeSection(cFileStream& fs, uint8_t flags) {
    putU8(fs, 11);
    putU8(fs, flags);
    return fs.status() == 0 && write(fs) && fs.status() == 0;
}
