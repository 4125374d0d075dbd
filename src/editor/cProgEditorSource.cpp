// What the program editor gives to readers of its text: the compiler's character source, the
// lines of the input-file reader and plain-text import and export.
#include "editor/cProgEditor.h"

#include "util/cFileStream.h"

void cProgEditor::resetSource() {
    cLineCharSource::resetSource();
    reader_.endOfInput = 0;
    // A compile pass starts: the markers of the last run and messages no longer apply.
    execLine_ = frameLine_ = errorLine_ = -1;
}

const unsigned char* cProgEditor::sourceLine(int32_t line, int32_t& length) {
    // The stream's own length: folding plays no part in what the compiler reads.
    length = text().cTextStream::lineLength(line);
    return length > 0 ? reinterpret_cast<const unsigned char*>(text().lineText(line, 0)) : nullptr;
}

const char* cProgEditor::lineText(int32_t line, int32_t* length) const {
    auto* self = const_cast<cProgEditor*>(this);
    const int32_t n = self->text().cTextStream::lineLength(line);
    if (length) *length = n;
    return n > 0 ? self->text().lineText(line, 0) : nullptr;
}

int cProgEditor::importText(cFileStream& fs) {
    const int ok = text().cTextStream::importText(fs);
    syncScrollRange();
    return ok;
}

int cProgEditor::exportText(cFileStream& fs) {
    const int ok = text().cTextStream::exportText(fs);
    if (ok) {
        ring_.savedMark = ring_.current;
        undoStateChanged();
    }
    return ok;
}
