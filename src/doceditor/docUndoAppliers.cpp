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

void cDocEditor::applyRelayoutFlags(int32_t first, int32_t second) {
    queueDocCommand(cmdViewChange, first ? 1 : second ? 2 : 0);
}

void cDocEditor::applyDocRecord(int32_t op, int32_t line, const uint8_t* data, int32_t length, bool redo) {
    // Records without data.
    switch (op) {
        case undoAnchorRemoved: case undoAnchorInserted: {
            cObjectEntry& e = doc().objects().entryOrScratch(line);
            if ((op == undoAnchorRemoved) != redo) e.flags |= objectEntryPlaced;
            else e.flags &= uint8_t(~objectEntryPlaced);
            if ((op == undoAnchorRemoved && !redo) || (op == undoAnchorInserted && redo)) cutFlag_ = 0;
            return;
        }
        case undoRedrawParagraph: queueDocCommand(cmdRedrawParagraphs, line, 0); return;
        case undoObjectsAndLayout:
            doc().objects().updateSizes();
            doc().scheduleFullRelayout(1);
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
        applyParagraphRecord(doc(), op, line, data, length, redo);
        if (op == undoAlignment && data && length == 3 && doc().paraSpec(line)) {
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
            if (op == undoPrinterPage) {
                doc().setUsePrinterPage(flag);
                invalidateRuler();
                // The printer's sheet may have changed since the step: the page follows it as it
                // is now, not as the step's paper-size record has it.
                if (flag && !docCommandQueued(docCmdPrinterPage)) queueDocCommand(docCmdPrinterPage);
            } else if (op == undoWidows) doc().pass().avoidWidows = flag;
            else if (op == undoOrphans) doc().pass().avoidOrphans = flag;
            else queueDocCommand(op == undoMarginsView ? cmdMarginsView : cmdWholePageView, flag, 0);
            return;
        }
        case undoPaperSize: {
            if (length != 33) return;
            const double height = doubleAt(data, 2 * i + 1);
            doc().info().paperWidth = doubleAt(data, 2 * i);
            const bool heightChanged = height != doc().info().paperHeight;
            doc().info().paperHeight = height;
            if (heightChanged) doc().computePageGeometry();
            return;
        }
        case undoSideMargins: {
            if (length != 33) return;
            doc().info().margins[0] = doc().info().marginsInEffect[0] = doubleAt(data, 2 * i);
            doc().info().margins[2] = doc().info().marginsInEffect[2] = doubleAt(data, 2 * i + 1);
            if (cDocRuler* r = ruler()) {
                r->setMargins(doc().info().marginsInEffect);
                r->invalidate(0);
            }
            updateWindowNow();
            return;
        }
        case undoTopBottomMargins:
            if (length != 33) return;
            doc().info().margins[1] = doc().info().marginsInEffect[1] = doubleAt(data, 2 * i);
            doc().info().margins[3] = doc().info().marginsInEffect[3] = doubleAt(data, 2 * i + 1);
            doc().computePageGeometry();
            return;
        case undoHeaderDistance: case undoFooterDistance:
            if (length != 33) return;
            for (docSection s : op == undoHeaderDistance ? headerSections : footerSections)
                doc().sections()[recordOrderOf(s)].distance = doubleAt(data, 2 * i);
            return;
        case undoHeaderOddEven: case undoHeaderFirst: case undoFooterOddEven: case undoFooterFirst: {
            if (length != 3) return;
            const docSection s = op == undoHeaderOddEven ? docSection::evenHeader
                                 : op == undoHeaderFirst ? docSection::firstHeader
                                 : op == undoFooterOddEven ? docSection::evenFooter
                                                           : docSection::firstFooter;
            doc().sections()[recordOrderOf(s)].enabled = data[i] != 0;
            return;
        }
        case undoStyle:
            if (applyStyleRecord(doc(), line, data, length, redo)) doc().scheduleStyleRelayout(std::max(line, 0));
            return;
        case undoFigureCounter: case undoTableCounter: case undoReferenceCounter: case undoEquationCounter: {
            if (length != 9) return;
            const int32_t kind = op - undoFigureCounter;
            const int32_t n = le::loadI32(data), s = le::loadI32(data + 4);
            int32_t& counter = doc().numbering().counters[kind];
            const int32_t shift = redo ? s : -s;
            if (doc().updateFields())
                shiftNumberList(doc().numbering().outside[kind], int16_t(redo ? n : n + s), int16_t(counter), int16_t(shift));
            counter += shift;
            return;
        }
        case undoObjectFrame: {
            cObject* object = doc().objects().object(line);
            if (length != 33 || !object) return;
            object->setWidth(doubleAt(data, 2 * i));
            object->setHeight(doubleAt(data, 2 * i + 1));
            return;
        }
        case undoObjectData: {
            cObject* object = doc().objects().object(line);
            if (length < 9 || !object) return;
            const uint32_t a = le::loadU32(data), b = le::loadU32(data + 4);
            if (uint64_t(a) + b + 9 != uint64_t(length)) return;
            restoreObjectState(doc().objects(), line, data + 8 + (redo ? a : 0), redo ? b : a, programModule());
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
    if (redo && s.layoutSerial != doc().layoutSerial()) {
        // Measured in a layout since replaced (a view switched or a new sheet chosen in
        // between): the whole text is laid out again rather than from a place that no longer
        // holds.
        doc().scheduleFullRelayout(0);
        return;
    }
    // A queued pass or paragraph redraw of the same group would build its own request over
    // this one before the pass starts (Redo of an upward Replace All redraws the paragraph it
    // left before the one it ended in): the redraw waits its turn in the queue.
    if (docCommandQueued(docCmdStartPass) || docCommandQueued(cmdRedrawParagraphs)) {
        queueDocCommand(cmdRedrawParagraphs, s.startParagraph, end);
        return;
    }
    cParaSpec* spec = doc().paraSpec(s.startParagraph);
    if (!redo && !spec) return;
    doc().request().clear();
    locateSection(s.startParagraph, doc().request().header, doc().request().footer, doc().request().page);
    const bool inBody = !doc().request().header && !doc().request().footer;
    doc().request().startParagraph = s.startParagraph;
    doc().request().endParagraph = end;
    doc().request().startPosition = s.startPosition;
    doc().request().endPosition = s.endPosition;
    if (redo && spec && s.startY == redrawStartUnplaced && s.kind != 2 && s.kind <= 7) {
        // Its paragraph's top is one of the layout Redo starts from: the paragraph is laid out
        // whole from there (in a header or footer too, whose tops are the area's own).
        doc().request().kind = 6;
        doc().request().startLine = 0;
        doc().request().startPosition = 0;
        doc().request().startY = spec->topY;
        if (inBody) doc().request().page = pageAtY(doc().request().startY);
        queueDocCommand(docCmdStartPass);
        return;
    }
    if (redo) {
        doc().request().startLine = s.startLine;
        doc().request().kind = s.kind;
        doc().request().startY = s.startY;
        if (inBody) doc().request().page = pageAtY(s.startY);
        queueDocCommand(docCmdStartPass);
        return;
    }
    doc().request().kind = s.kind == 5 ? 4 : s.kind;
    switch (doc().request().kind) {
        case 1: case 3: case 6:
            doc().request().startLine = 0;
            doc().request().startPosition = 0;
            doc().request().startY = spec->topY;
            if (inBody) doc().request().page = pageAtY(doc().request().startY);
            queueDocCommand(docCmdStartPass);
            return;
        case 4: case 7: {
            cParaPosInfo at;
            if (!computeCaretPlace(s.startParagraph, s.startPosition, at)) return;
            doc().request().page = at.page;
            doc().request().startLine = at.line;
            // Where the change lies inside its line's first word, taking it back may let that
            // word move up onto the line above, so the redraw starts there.
            const cParaView view = cParaView::of(*doc().paragraphLine(s.startParagraph));
            const int32_t lineStart = at.lineCopy.start;
            int32_t wordEnd = -1;
            const uint8_t before = view.at(lineStart - 1);
            if (at.line > 0 && before != codePageBreak && before != codeLineBreak) wordEnd = paraLineWordEnd(view, lineStart);
            if (s.startPosition > wordEnd) {
                setRedrawOriginY(doc().request().header, doc().request().footer, at.lineTop);
            } else {
                // The line's first word may move back onto the line above.
                if (doc().request().kind == 4) doc().request().kind = 5;
                redrawStartPrevLine(doc().request().header, doc().request().footer, at.lineTop, s.startParagraph);
            }
            redrawStartAboveTiedLines(s.startPosition);
            queueDocCommand(docCmdStartPass);
            return;
        }
        default: return;
    }
}
