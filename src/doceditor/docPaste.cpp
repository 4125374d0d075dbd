// Paste and Paste Special of a document: the best or the chosen clipboard form put at the
// caret. Our private block brings its paragraphs with their formats, its objects, fonts and
// colours fitted into this document; plain text comes line by line. The clipboard's bytes are
// outside input: every count is checked against what remains and every paragraph is checked
// before it is inserted, so damaged data pastes only what is sound.
#include <cstring>
#include <new>
#include <vector>

#include "docmodel/docUndoRecords.h"
#include "docmodel/textValidator.h"
#include "doceditor/cDocEditor.h"
#include "doceditor/cPasteSpecialDlg.h"
#include "doceditor/paraPositions.h"
#include "objects/cObject.h"
#include "platform/clip/zClipboard.h"
#include "platform/heap.h"
#include "platform/system.h"
#include "platform/wmf/zMetafile.h"
#include "platform/zBitmap.h"
#include "platform/byteOrder.h"
#include "util/cTape.h"

namespace {
// Which anchors of pasted text keep their object: those whose number travelled with the data
// and whose object arrived (or, after this document's own Cut, is still in its list).
class pastedObjects : public cCarriedObjects {
public:
    pastedObjects(cDocEditor& e, bool cut) : e_(e), cut_(cut) {}
    bool carries(int k) const override {
        const int16_t at = e_.objectScan().objects.indexOf(int16_t(k));
        if (at < 0) return false;
        return e_.doc().objects().object(cut_ ? k : at) != nullptr;
    }

private:
    cDocEditor& e_;
    bool cut_;
};

const cStyleAttr& styleNumbered(cDocEditor& e, int32_t style) {
    return e.doc().styles().style(style < e.doc().styles().count() ? style : 0);
}
}  // namespace

void cDocEditor::paste(int32_t format) {
    if (inputRefused() || !clipboard()) {
        platformBeep(0);
        return;
    }
    if (deferredWorkPending()) {
        queueDocCommand(docCmdPaste, format);
        return;
    }
    pasteFromClipboard(format);
}

void cDocEditor::pasteSpecial() {
    if (inputRefused() || !clipboard() || deferredWorkPending()) {
        platformBeep(0);
        return;
    }
    int32_t format = -1;
    const bool chosen = runPasteSpecialDialog(topLevel(), *clipboard(), format);
    updateWindowNow();
    // With a selection the paste follows its deletion through the queue, as Paste does.
    if (chosen) pasteFromClipboard(format);
}

void cDocEditor::pasteFromClipboard(int32_t k) {
    zClipboard* clip = clipboard();
    if (!clip) {
        platformBeep(0);
        return;
    }
    placeCaretFromOffset();
    const int32_t para = caretRecord_.paragraph;
    const cEditLine* line = doc().paragraphLine(para);
    if (!line || !doc().paraSpec(para)) return;
    const cParaView view = cParaView::of(*line);
    // A caret on the NUL that ends a field stands in the field's text, whatever its kind says.
    if (caretRecord_.kindAtCaret == 3 || (caretRecord_.offset < view.length && view.at(caretRecord_.offset) == 0)) {
        // Never into a field's text: past it from its end, before it from its start.
        int32_t pos = caretRecord_.offset;
        if (pos < view.length && view.at(pos) == 0) {
            paraSkipFieldText(view, pos);
        } else if (pos > 0 && view.at(pos - 1) >= codeFigureField && view.at(pos - 1) <= codeEquationNumber) {
            paraFieldStartBefore(view, pos);
        } else {
            platformBeep(0);
            return;
        }
        placeCaret(para, pos);
        caretRecord_.kindAtCaret = 0;
    }
    closeUndoStep();
    doc().request().clear();
    if (hasSelection()) {
        deleteSelectionCommand();
        queueDocCommand(docCmdPaste, k);
        return;
    }
    // The own-data and cut flags speak of what this document wrote; anything written since is
    // foreign data.
    if (clipboardStamp_ == 0 || clip->changeCount() != clipboardStamp_ || !clip->ownsContents()) ownData_ = cutFlag_ = 0;

    const uint32_t privateFormat = documentClipboardFormat();
    if ((k < 0 || k == 0) && clip->has(privateFormat)) {
        uint32_t n = 0;
        uint8_t* data = clip->getData(privateFormat, &n);
        if (!data) return;
        pastePrivateData(data, n);
        globalFree(data);
    } else if ((k < 0 || k == 1) && clip->hasText()) {
        char* text = clip->getText();
        if (!text) return;
        pastePlainText(text);
        globalFree(text);
    } else if ((k < 0 || k == 2) && clip->has(cfMetafilePict)) {
        zMetafilePict picture;
        if (clip->getMetafilePict(picture)) pastePicture(&picture, nullptr);
    } else if ((k < 0 || k == 3) && clip->has(cfBitmap)) {
        zClipImage image;
        if (clip->getBitmap(image)) pastePicture(nullptr, &image);
    }
    queueDocCommand(docCmdRefreshToolBar);
}

void cDocEditor::pastePrivateData(const uint8_t* data, uint32_t n) {
    cTape t = cTape::cTapeOnBuffer(static_cast<const void*>(data), n);
    beginBusy();
    const int32_t startPara = caretRecord_.paragraph, startPos = caretRecord_.offset;
    int32_t index = startPara, pos = startPos;
    bool formatChanged = false;

    scan_.objects.clear();
    scan_.fonts.clear();
    scan_.colors.clear();
    cCharAttr A0, A1;
    bool sound = scan_.objects.readTape(t);
    if (sound) {
        scan_.objects.base = cutFlag_ ? 0 : doc().objects().count();
        // After this document's own Cut its objects are still in the list under their numbers.
        sound = doc().objects().pasteFromTape(t, scan_.objects.count, cutFlag_ ? 0 : 1) != 0;
    }
    sound = sound && scan_.fonts.readTape(t) && scan_.colors.readTape(t) && readCharAttrTape(A0, t) &&
            readCharAttrTape(A1, t);

    const pastedObjects carried(*this, cutFlag_ != 0);
    cCharAttr F = startPos > 0 ? caretRecord_.charAttr : doc().styleOf(startPara).chr;
    cCharAttr E;  // all inherit
    std::vector<uint8_t> text;
    for (bool first = true; sound; first = false) {
        cParaSpec record;
        int16_t L = 0;
        if (!record.readTape(t, L) || L < 0 || uint32_t(L) > t.remaining()) break;
        text.assign(t.cursor(), t.cursor() + L);
        t.skip(size_t(L));
        const bool endsParagraph = L > 0 && text.back() == '\n';
        const bool last = !endsParagraph;
        if (last) E = A1;
        cParaSpec* target = doc().paraSpec(index);
        cEditLine* line = doc().paragraphLine(index);
        if (!target || !line) break;
        const int32_t S = last ? target->style : record.style;
        const cStyleAttr& style = styleNumbered(*this, S);
        if (!first) {
            F = A0 = style.chr;
        } else if (!last) {
            reduceCharAttrToStyle(F, doc().styleOf(index));
            resolveCharAttr(F, style);
        }
        if (first) resolveCharAttr(A0, style);
        if (last) resolveCharAttr(E, style);

        // Only well-formed codes and anchors of objects that came along go in.
        int32_t n = int32_t(text.size()) - (endsParagraph ? 1 : 0);
        n = validateParagraphText(text.data(), n, &carried);
        if (n < 0) break;
        text.resize(size_t(n));
        if (endsParagraph) text.push_back('\n');
        int32_t skip = 0;
        if (first && startPos > 0 && n > 0 && isFormatCode(text[0])) {
            skip = readFormatCodes(text.data(), 0, n, A0, style);
            if (skip > n) break;
        }
        const int32_t written = index;
        const int32_t count = int32_t(text.size()) - skip;
        if (!insertTextRun(line, index, pos, F, text.data() + skip, count, A0, E, &style)) break;
        if (last) break;
        // The paragraph the line feed closed takes the pasted format.
        if (cParaSpec* closed = doc().paraSpec(written)) {
            if (closed->style != record.style) {
                if (first) logParaStyle(doc(), written, closed->style, record.style), formatChanged = true;
                closed->style = record.style;
            }
            if (closed->para.differs(record.para)) {
                if (first) logParaAttrs(doc(), written, closed->para, record.para), formatChanged = true;
                closed->para = record.para;
            }
            closed->chr = record.chr;
        }
    }

    const int16_t firstNew = scan_.objects.base;
    scanObjectsInRange(startPara, startPos, index, pos, 1, 0);
    doc().objects().finishMarking();
    // Undo of the paste takes the pasted objects out of the text again.
    for (int16_t i = 0; i < scan_.objects.count; ++i) {
        const int32_t object = cutFlag_ ? scan_.objects.values[i] : firstNew + i;
        const cObjectEntry* entry = doc().objects().entry(object);
        if (entry && (entry->flags & objectEntryPlaced)) logMark(doc(), undoAnchorInserted, object);
    }
    cutFlag_ = 0;
    scan_.fonts.clear();
    scan_.colors.clear();
    scan_.objects.clear();
    scan_.objects.base = 0;

    if (startPos != 0 && formatChanged) requestRedrawAndMoveCaret(index, pos, index);
    else requestRedrawFromCaret(index, pos, index);
    logRedrawSnapshot(startPara);
    logMark(doc(), undoLinkNext, 0);
    recordEditStep(startPara, startPos, index, pos, 0);
    closeUndoStep();
    logMark(doc(), undoLinkPrevious, 0);
    scheduleRenumberAfterInsertion();
    queueDocCommand(docCmdEndBusy);
}

void cDocEditor::pastePlainText(const char* text) {
    beginBusy();
    const int32_t startPara = caretRecord_.paragraph, startPos = caretRecord_.offset;
    int32_t index = startPara, pos = startPos;
    cCharAttr run;
    getTypingCharAttrs(run);
    cCharAttr here = startPos > 0 ? caretRecord_.charAttr : doc().styleOf(startPara).chr;
    cCharAttr after;  // all inherit
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    std::vector<uint8_t> bytes;
    for (bool first = true;; first = false) {
        size_t n = 0;
        while (p[n] && p[n] != '\r' && p[n] != '\n') ++n;
        const bool broken = p[n] != 0;
        if (broken) ++n;
        if (!broken) after = run;
        if (!first) here = doc().styleOf(index).chr;
        // A paragraph is never longer than the store takes; a longer line fails the insertion.
        if (n > size_t(maxParagraphLength) + 1) break;
        bytes.assign(p, p + n);
        for (size_t i = 0; i < n; ++i)
            if (bytes[i] < 32) bytes[i] = ' ';
        if (broken) bytes[n - 1] = '\n';
        cEditLine* line = doc().paragraphLine(index);
        if (!line || !doc().paraSpec(index)) break;
        if (!insertTextRun(line, index, pos, here, bytes.data(), int32_t(n), run, after, nullptr)) break;
        if (!broken) break;
        const bool crlf = p[n - 1] == '\r' && p[n] == '\n';
        p += n + (crlf ? 1 : 0);
    }
    requestRedrawFromCaret(index, pos, index);
    logRedrawSnapshot(startPara);
    recordEditStep(startPara, startPos, index, pos, 0);
    closeUndoStep();
    queueDocCommand(docCmdEndBusy);
}

void cDocEditor::pastePicture(const zMetafilePict* metafile, const zClipImage* image) {
    // Pictures are made by the picture kind of the object factory, when the program has one.
    const cObjectKind* kind = findObjectKind(objectTypePicture);
    if (!kind || !kind->makeFromPicture) return;
    zBitmap* bitmap = nullptr;
    if (image) {
        if (image->width <= 0 || image->height <= 0 ||
            image->pixels.size() != size_t(image->width) * size_t(image->height))
            return;
        bitmap = new (std::nothrow) zBitmap(image->width, image->height);
        if (!bitmap || bitmap->isEmpty()) {
            delete bitmap;
            doc().onOutOfMemory();
            return;
        }
        std::memcpy(bitmap->bits(), image->pixels.data(), image->pixels.size() * sizeof(uint32_t));
    }
    cObject* picture = kind->makeFromPicture(&doc().info(), metafile, bitmap);
    if (!picture) {
        doc().onOutOfMemory();
        return;
    }
    // An object the document did not take is still ours to free.
    if (!insertObjectAtCaret(picture)) delete picture;
}
