// Undo and redo of the document records: page settings, view flags, styles, counters,
// embedded objects, the step's redraw and the links of compound edits. Most put data back and
// leave the screen to the step's redraw record; the others queue deferred commands that lay
// out or repaint once the whole group has been replayed.
#include <algorithm>

#include "doceditor/cDocEditor.h"
#include "doceditor/paraPositions.h"
#include "objects/cObject.h"
#include "objects/objectEdit.h"
#include "platform/byteOrder.h"

namespace {
// Deferred commands these records queue.
enum : int32_t {
    cmdWholePageView = 2, cmdMarginsView = 3, cmdRedrawParagraphs = 10, cmdViewChange = 13,
    cmdRepaintHeaders = 15, cmdRepaintFooters = 16, cmdRepaintParagraph = 17, cmdUndo = 32, cmdRedo = 33
};

constexpr docSection headerSections[] = {docSection::defaultHeader, docSection::firstHeader, docSection::evenHeader};
constexpr docSection footerSections[] = {docSection::defaultFooter, docSection::firstFooter, docSection::evenFooter};

double doubleAt(const uint8_t* data, int32_t index) { return le::loadF64(data + 8 * index); }
}  // namespace

void cDocEditor::undoDataOp(int k, int32_t line, int32_t column, const char* data, int32_t length) {
    undoDocOperation(k, line, column, reinterpret_cast<const uint8_t*>(data), length);
}

void cDocEditor::redoDataOp(int k, int32_t line, int32_t column, const char* data, int32_t length) {
    redoDocOperation(k, line, column, reinterpret_cast<const uint8_t*>(data), length);
}

void cDocEditor::undoDocOperation(int32_t op, int32_t line, int32_t column, const uint8_t* data, int32_t length) {
    applyDocRecord(op, line, data, length, false);
}

void cDocEditor::redoDocOperation(int32_t op, int32_t line, int32_t column, const uint8_t* data, int32_t length) {
    applyDocRecord(op, line, data, length, true);
}

void cDocEditor::applyRelayoutFlags(int32_t first, int32_t second) {
    queueDocCommand(cmdViewChange, first ? 1 : second ? 2 : 0);
}

void cDocEditor::applyDocRecord(int32_t op, int32_t line, const uint8_t* data, int32_t length, bool redo) {
    // Records without data.
    switch (op) {
        case undoAnchorRemoved: case undoAnchorInserted: {
            cObjectEntry& e = objectList.entryOrScratch(line);
            if ((op == undoAnchorRemoved) != redo) e.flags |= objectEntryPlaced;
            else e.flags &= uint8_t(~objectEntryPlaced);
            if ((op == undoAnchorRemoved && !redo) || (op == undoAnchorInserted && redo)) cutFlag = 0;
            return;
        }
        case undoRedrawParagraph: queueDocCommand(cmdRedrawParagraphs, line, 0); return;
        case undoObjectsAndLayout:
            objectList.updateSizes();
            scheduleFullRelayout(1);
            return;
        case undoObjectParagraph: queueDocCommand(cmdRepaintParagraph, line); return;
        case undoHeadersRedraw: case undoFootersRedraw:
            queueDocCommand(op == undoHeadersRedraw ? cmdRepaintHeaders : cmdRepaintFooters);
            queueDocCommand(docCmdRefreshCaret);
            queueDocCommand(docCmdScrollToCaret);
            return;
        case undoLinkPrevious: if (!redo) queueDocCommand(cmdUndo); return;
        case undoLinkNext: if (redo) queueDocCommand(cmdRedo); return;
        default: break;
    }
    if (op >= undoParaStyle && op <= undoKeepWithNext) {
        applyParagraphRecord(*this, op, line, data, length, redo);
        if (op == undoAlignment && data && length == 3 && paraSpec(line)) {
            refreshCaret();
            scrollCaretIntoView();
        }
        return;
    }
    if (!data) return;
    const int i = redo ? 1 : 0;
    switch (op) {
        case undoPrinterPage: case undoWidows: case undoOrphans: case undoMarginsView: case undoWholePageView: {
            if (length != 2) return;
            // These records hold the new state only: undo takes its opposite.
            const int32_t flag = redo ? (data[0] != 0) : (data[0] == 0);
            if (op == undoPrinterPage) usePrinterPage = flag;
            else if (op == undoWidows) pass.avoidWidows = flag;
            else if (op == undoOrphans) pass.avoidOrphans = flag;
            else queueDocCommand(op == undoMarginsView ? cmdMarginsView : cmdWholePageView, flag, 0);
            return;
        }
        case undoPaperSize: {
            if (length != 33) return;
            const double height = doubleAt(data, 2 * i + 1);
            info.paperWidth = doubleAt(data, 2 * i);
            const bool heightChanged = height != info.paperHeight;
            info.paperHeight = height;
            if (heightChanged) computePageGeometry();
            return;
        }
        case undoSideMargins: {
            if (length != 33) return;
            info.margins[0] = info.marginsInEffect[0] = doubleAt(data, 2 * i);
            info.margins[2] = info.marginsInEffect[2] = doubleAt(data, 2 * i + 1);
            if (cDocRuler* r = ruler()) {
                r->setMargins(info.marginsInEffect);
                r->invalidate(0);
            }
            updateWindowNow();
            return;
        }
        case undoTopBottomMargins:
            if (length != 33) return;
            info.margins[1] = info.marginsInEffect[1] = doubleAt(data, 2 * i);
            info.margins[3] = info.marginsInEffect[3] = doubleAt(data, 2 * i + 1);
            computePageGeometry();
            return;
        case undoHeaderDistance: case undoFooterDistance:
            if (length != 33) return;
            for (docSection s : op == undoHeaderDistance ? headerSections : footerSections)
                sections[recordOrderOf(s)].distance = doubleAt(data, 2 * i);
            return;
        case undoHeaderOddEven: case undoHeaderFirst: case undoFooterOddEven: case undoFooterFirst: {
            if (length != 3) return;
            const docSection s = op == undoHeaderOddEven ? docSection::evenHeader
                                 : op == undoHeaderFirst ? docSection::firstHeader
                                 : op == undoFooterOddEven ? docSection::evenFooter
                                                           : docSection::firstFooter;
            sections[recordOrderOf(s)].enabled = data[i] != 0;
            return;
        }
        case undoStyle:
            if (applyStyleRecord(*this, line, data, length, redo)) scheduleStyleRelayout(std::max(line, 0));
            return;
        case undoFigureCounter: case undoTableCounter: case undoReferenceCounter: case undoEquationCounter: {
            if (length != 9) return;
            const int32_t kind = op - undoFigureCounter;
            const int32_t n = le::loadI32(data), s = le::loadI32(data + 4);
            int32_t& counter = fields.counters[kind];
            const int32_t shift = redo ? s : -s;
            if (updateFields)
                shiftNumberList(fields.outside[kind], int16_t(redo ? n : n + s), int16_t(counter), int16_t(shift));
            counter += shift;
            return;
        }
        case undoObjectFrame: {
            cObject* object = objectList.object(line);
            if (length != 33 || !object) return;
            object->setWidth(doubleAt(data, 2 * i));
            object->setHeight(doubleAt(data, 2 * i + 1));
            return;
        }
        case undoObjectData: {
            cObject* object = objectList.object(line);
            if (length < 9 || !object) return;
            const uint32_t a = le::loadU32(data), b = le::loadU32(data + 4);
            if (uint64_t(a) + b + 9 != uint64_t(length)) return;
            restoreObjectState(objectList, line, data + 8 + (redo ? a : 0), redo ? b : a, programModule());
            return;
        }
        case undoRedrawSnapshot:
            if (length != redrawSnapshotSize + 1) return;
            restoreRedrawRequest(data, redo);
            return;
        case undoPageRelayout:
            if (length == 3) applyRelayoutFlags(data[0], data[1]);
            return;
        default: return;
    }
}

void cDocEditor::restoreRedrawRequest(const uint8_t* data, bool redo) {
    cRedrawSnapshot s;
    s.load(data);
    const int32_t end = redo ? s.endParagraph : s.endBefore;
    // A queued pass or paragraph redraw of the same group would build its own request over
    // this one before the pass starts (Redo of an upward Replace All redraws the paragraph it
    // left before the one it ended in): the redraw waits its turn in the queue.
    if (docCommandQueued(docCmdStartPass) || docCommandQueued(cmdRedrawParagraphs)) {
        queueDocCommand(cmdRedrawParagraphs, s.startParagraph, end);
        return;
    }
    cParaSpec* spec = paraSpec(s.startParagraph);
    if (!redo && !spec) return;
    request.clear();
    locateSection(s.startParagraph, request.header, request.footer, request.page);
    const bool inBody = !request.header && !request.footer;
    request.startParagraph = s.startParagraph;
    request.endParagraph = end;
    request.startPosition = s.startPosition;
    request.endPosition = s.endPosition;
    if (redo && inBody && spec && s.startY == redrawStartUnplaced && s.kind != 2 && s.kind <= 7) {
        // Its paragraph's top is one of the layout Redo starts from: the paragraph is laid out
        // whole from there.
        request.kind = 6;
        request.startLine = 0;
        request.startPosition = 0;
        request.startY = spec->topY;
        request.page = pageAtY(request.startY);
        queueDocCommand(docCmdStartPass);
        return;
    }
    if (redo) {
        request.startLine = s.startLine;
        request.kind = s.kind;
        request.startY = s.startY;
        if (inBody) request.page = pageAtY(s.startY);
        queueDocCommand(docCmdStartPass);
        return;
    }
    request.kind = s.kind == 5 ? 4 : s.kind;
    switch (request.kind) {
        case 1: case 3: case 6:
            request.startLine = 0;
            request.startPosition = 0;
            request.startY = spec->topY;
            if (inBody) request.page = pageAtY(request.startY);
            queueDocCommand(docCmdStartPass);
            return;
        case 4: case 7: {
            cParaPosInfo at;
            if (!computeCaretPlace(s.startParagraph, s.startPosition, at)) return;
            request.page = at.page;
            request.startLine = at.line;
            // Where the change lies inside its line's first word, taking it back may let that
            // word move up onto the line above, so the redraw starts there.
            const cParaView view = cParaView::of(*paragraphLine(s.startParagraph));
            const int32_t lineStart = at.lineCopy.start;
            int32_t wordEnd = -1;
            const uint8_t before = view.at(lineStart - 1);
            if (at.line > 0 && before != codePageBreak && before != codeLineBreak) wordEnd = paraLineWordEnd(view, lineStart);
            if (s.startPosition > wordEnd) {
                setRedrawOriginY(request.header, request.footer, at.lineTop);
            } else {
                // The line's first word may move back onto the line above.
                if (request.kind == 4) request.kind = 5;
                redrawStartPrevLine(request.header, request.footer, at.lineTop, s.startParagraph);
            }
            redrawStartAboveTiedLines(s.startPosition);
            queueDocCommand(docCmdStartPass);
            return;
        }
        default: return;
    }
}
