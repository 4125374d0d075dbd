// What the program editor gives to readers of its text: the compiler's character source, the
// lines of the input-file reader, the compact stored form and plain-text import and export.
#include "editor/cProgEditor.h"

#include "util/cFileStream.h"
#include "util/text/compactText.h"

void cProgEditor::resetSource() {
    cLineCharSource::resetSource();
    reader_.endOfInput = 0;
    // A compile pass starts: the markers of the last run and messages no longer apply.
    execLine_ = frameLine_ = errorLine_ = -1;
}

const unsigned char* cProgEditor::sourceLine(int32_t line, int32_t& length) {
    // The stream's own length: folding plays no part in what the compiler reads.
    length = cTextStream::lineLength(line);
    return length > 0 ? reinterpret_cast<const unsigned char*>(cTextStream::lineText(line, 0)) : nullptr;
}

const char* cProgEditor::lineText(int32_t line, int32_t* length) const {
    auto* self = const_cast<cProgEditor*>(this);
    const int32_t n = self->cTextStream::lineLength(line);
    if (length) *length = n;
    return n > 0 ? self->cTextStream::lineText(line, 0) : nullptr;
}

bool cProgEditor::writeCompactText(cFileStream& fs) {
    if (plainText_ || fs.status() != 0) return false;
    return writeCompactLines(fs, cTextStream::lineCount(), [this](int32_t line, int32_t& length) {
        return sourceLine(line, length);
    });
}

bool cProgEditor::readCompactText(cFileStream& fs) {
    if (plainText_ || fs.status() != 0) return false;
    // Loading leaves nothing to undo.
    cOpManager& ops = opManager();
    ops.suspendRecording();
    int32_t next = 0;
    const bool good = readCompactLines(
        fs, lineLengthLimit,
        [&](int32_t count) {
            if (count > 0 && cTextStream::lineCount() == 1 && cTextStream::lineLength(0) == 0) cTextEditor::deleteLine(0);
        },
        [&](const char* text, int32_t length) { return cTextEditor::insertLine(next++, length > 0 ? text : nullptr, length) != 0; });
    ops.resumeRecording();
    return good;
}

int cProgEditor::importText(cFileStream& fs) {
    const int ok = cTextStream::importText(fs);
    syncScrollRange();
    return ok;
}

int cProgEditor::exportText(cFileStream& fs) {
    const int ok = cTextStream::exportText(fs);
    if (ok) {
        ring_.savedMark = ring_.current;
        undoStateChanged();
    }
    return ok;
}
