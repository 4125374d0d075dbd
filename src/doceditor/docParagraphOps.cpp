// Paragraph operations under the line store: every inserted line gets a paragraph record,
// deleted and undone lines carry their compact record, joins keep the appended paragraph's
// format, and the stored paragraph indices (pages, section starts, the pass cursor) follow.
// The store's limit reports, repaints and document records of Undo go to the window.
#include "doceditor/cDocLayout.h"
#include "docmodel/docUndoRecords.h"

// The new paragraph takes its format from the one it pushes down, at index + 1 once inserted.
int cDocLayout::insertParagraph(int32_t index, const char* text, int32_t n) {
    return insertParagraphWithSpec(index, text, n, 0);
}

// Here the format comes from the paragraph before the new one, the case of continuing after it.
int cDocLayout::insertParagraphAfter(int32_t index, const char* text, int32_t n) {
    return insertParagraphWithSpec(index + 1, text, n, 1);
}

int cDocLayout::insertParagraphWithSpec(int32_t index, const char* text, int32_t n, int32_t after) {
    auto* spec = new cParaSpec;
    if (!spec) return 0;
    // The record is allocated before the store is touched, so a refused insertion only has to free
    // it. The base class call is qualified because this class adds the record handling around it.
    if (!cTextStream::insertLine(index, text, n)) {
        delete spec;
        return 0;
    }
    cEditLine* line = lines().line(index);
    const cParaSpec* neighbour = after ? paraSpec(index - 1) : nullptr;
    // Without a preceding paragraph the following one serves, and after is cleared so that the
    // position below is taken from its top, not its bottom.
    if (!neighbour) neighbour = paraSpec(index + 1), after = 0;
    if (neighbour) {
        // An empty paragraph beside a title or caption starts as plain text.
        const bool titled = neighbour->style >= 1 && neighbour->style <= 3;
        if ((line && line->length > 0) || !titled) {
            spec->style = neighbour->style;
            spec->para = neighbour->para;
            spec->chr = neighbour->chr;
        }
        // The paragraph starts with no height at the border it was inserted at. Beside a neighbour
        // spanning 100 to 120, both values become 120 after it or 100 before it. A plain one
        // beside a title gets this position too.
        spec->topY = spec->bottomY = after ? neighbour->bottomY : neighbour->topY;
    }
    if (line) {
        delete line->info;
        // The line owns the record from here on, in place of the one it held.
        line->info = spec;
    } else {
        delete spec;
    }
    noteParagraphInserted(index);
    return 1;
}

void cDocLayout::deleteParagraph(int32_t index) {
    cEditLine* line = paragraphLine(index);
    if (!line || !paraSpec(index)) return;
    // The record must be compacted while the line is still in the store; the indices follow only
    // once it is gone.
    compactParaInfo(*line);
    cTextStream::deleteLine(index);
    noteParagraphDeleted(index);
}

int cDocLayout::joinLines(int32_t line, int32_t column, int32_t fromColumn) {
    // A join that starts inside the next line takes only part of it, so no paragraph format moves
    // and the store handles it alone.
    if (fromColumn > 0) return cTextStream::joinLines(line, column, fromColumn);
    return joinParagraphs(line, column);
}

int cDocLayout::joinParagraphs(int32_t index, int32_t position) {
    // An empty paragraph goes, so the one after it keeps its own record.
    if (paraSpec(index) && paraLength(index) == 0) {
        deleteParagraph(index);
        return 1;
    }
    // Style and attributes are copied out first, because the join removes the next paragraph
    // together with its record.
    const cParaSpec* next = paraSpec(index + 1);
    const uint8_t style = next ? next->style : 0;
    cParaAttr attrs;
    if (next) attrs = next->para;
    const bool hasNext = next != nullptr;
    if (!cTextStream::joinLines(index, position, 0)) return 0;
    cParaSpec* spec = paraSpec(index);
    if (!spec || !hasNext) return 1;
    if (spec->style != style) {
        // Each change is logged before it is made, as the log takes the old value from the record.
        // Equal values log nothing.
        logParaStyle(*this, index, spec->style, style);
        spec->style = style;
    }
    if (spec->para.differs(attrs)) {
        logParaAttrs(*this, index, spec->para, attrs);
        spec->para = attrs;
    }
    return 1;
}

void cDocLayout::charsInserted(int32_t index, int32_t position, int32_t count) {
    // Stored line starts are offsets into the text, so they shift with it: by count here, by
    // -count in charsRemoving.
    if (cParaSpec* spec = paraSpec(index); spec && count > 0) paraShiftLineStarts(*spec, position, count);
}

void cDocLayout::charsRemoving(int32_t index, int32_t position, int32_t count) {
    if (cParaSpec* spec = paraSpec(index); spec && count > 0) paraShiftLineStarts(*spec, position, -count);
}

void cDocLayout::paragraphInserted(int32_t index) {
    // A line put back carries its compact record, which is expanded before the paragraph is used;
    // paragraphRemoving does the reverse.
    if (cEditLine* line = paragraphLine(index)) expandParaInfo(*line);
    noteParagraphInserted(index);
}

void cDocLayout::paragraphRemoving(int32_t index) {
    if (cEditLine* line = paragraphLine(index)) compactParaInfo(*line);
    noteParagraphDeleted(index);
}

namespace {
// Section records from the last section of the line store to the first.
constexpr int32_t sectionsBackwards[] = {5, 3, 1, 4, 2, 0};
}  // namespace

// Pages and sections are walked from the last one back, and the walk stops at the first that
// begins too early to be affected. This relies on their first paragraphs being in ascending order.
void cDocLayout::noteParagraphInserted(int32_t a) {
    if (a <= pass().currentParagraph) ++pass().currentParagraph;
    for (int32_t p = pages_.count() - 1; p >= 0; --p) {
        cPageRecord& page = pages_.at(p);
        if (page.firstPara < a) break;
        if (page.firstPara > a || page.firstLine > 0) ++page.firstPara;
    }
    for (int32_t r : sectionsBackwards) {
        int32_t& first = sections()[r].area.firstPara;
        // A section that starts at a keeps its index, so the new paragraph becomes its first.
        if (first <= a) break;
        ++first;
    }
}

void cDocLayout::noteParagraphDeleted(int32_t a) {
    // A cursor on the deleted paragraph itself stays, and so points at the one that moved up into
    // its place.
    if (a < pass().currentParagraph) --pass().currentParagraph;
    for (int32_t p = pages_.count() - 1; p >= 0; --p) {
        cPageRecord& page = pages_.at(p);
        // Only starts behind the deleted paragraph move: deleting 4 turns 0, 4, 7 into 0, 4, 6.
        if (page.firstPara <= a) break;
        --page.firstPara;
    }
    for (int32_t r : sectionsBackwards) {
        int32_t& first = sections()[r].area.firstPara;
        if (first <= a) break;
        --first;
    }
}

int cDocLayout::onLineTooLong() {
    // Program output splits its paragraphs itself.
    if (!outputMode_) window().showDocMessage("Paragraph size limit exceeded");
    return 0;
}

int cDocLayout::onTooManyLines() {
    window().showDocMessage("Document size limit exceeded");
    return 0;
}

int cDocLayout::onOutOfMemory() {
    window().showDocMessage("Insufficient memory");
    return 0;
}

void cDocLayout::undoDataOp(int k, int32_t line, int32_t column, const char* data, int32_t length) {
    // Undo and redo share one handler in the window, and the last argument tells them apart: false
    // here, true in redoDataOp. The column is not passed on.
    window().applyDocRecord(k, line, reinterpret_cast<const uint8_t*>(data), length, false);
}

void cDocLayout::redoDataOp(int k, int32_t line, int32_t column, const char* data, int32_t length) {
    window().applyDocRecord(k, line, reinterpret_cast<const uint8_t*>(data), length, true);
}
