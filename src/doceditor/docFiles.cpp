// The document's files: the settings record built from the document and copied back, the
// program-file, document-file and format-only forms, the text sections and loading.
#include "docmodel/cDocSettings.h"
#include "docmodel/textValidator.h"
#include "doceditor/cDocLayout.h"
#include "doceditor/storedOptionColors.h"
#include "shell/sharedLists.h"
#include "platform/system.h"
#include "util/cFileStream.h"

namespace {
// Sections in the order the line store and the files keep them.
constexpr docSection storeSequence[sectionCount] = {docSection::defaultHeader, docSection::firstHeader,
                                                     docSection::evenHeader,    docSection::defaultFooter,
                                                     docSection::firstFooter,   docSection::evenFooter,
                                                     docSection::main};
// The variant bits of the settings, by section record.
constexpr uint16_t variantFlag[sectionRecordCount] = {0, 0, docFlagFirstHeader, docFlagFirstFooter, docFlagEvenHeader,
                                                      docFlagEvenFooter};

constexpr int32_t docCmdWholePageView = 2;
}  // namespace

int32_t cDocLayout::saveDocumentSettings(cFileStream& s, uint16_t presetFlags) {
    if (window().busyOrQueued()) {
        platformBeep();
        return 0;
    }
    cDocSettings d;
    d.flags = presetFlags;
    d.setFlag(docFlagRuler, viewRuler_);
    d.setFlag(docFlagMargins, viewMargins_);
    d.setFlag(docFlagWholePage, info().wholePageView);
    d.setFlag(docFlagSpecialChars, info().specialChars);
    d.setFlag(docFlagInches, info().inchUnits);
    d.setFlag(docFlagWidows, pass().avoidWidows);
    d.setFlag(docFlagOrphans, pass().avoidOrphans);
    for (int32_t r = 2; r < sectionRecordCount; ++r) d.setFlag(variantFlag[r], sections()[r].enabled);
    d.setFlag(docFlagPrinterPage, usePrinterPage_);
    d.setFlag(docFlagUpdateFields, updateFields_);
    d.superscriptOffset = superscriptOffset_;
    d.subscriptOffset = subscriptOffset_;
    d.tabInterval = info().defaultTabInterval;
    d.paperWidth = info().paperWidth;
    d.paperHeight = info().paperHeight;
    d.headerSpace = sections()[recordOrderOf(docSection::defaultHeader)].distance;
    d.footerSpace = sections()[recordOrderOf(docSection::defaultFooter)].distance;
    for (int i = 0; i < 4; ++i) d.margins[i] = info().margins[i];
    return d.write(s) && styles().write(s) && fonts().write(s) && colors().write(s) ? 1 : 0;
}

bool cDocLayout::saveWhole(cFileStream& s, bool withData) {
    if (!saveDocumentSettings(s, 0)) return false;
    if (!(withData ? objectList_.writeWithData(s) : objectList_.write(s)) || s.status() != 0) return false;
    if (!writeSections(s)) return false;
    window().markSaved();
    return true;
}

bool cDocLayout::saveToProgramFile(cFileStream& s) { return saveWhole(s, false); }
bool cDocLayout::saveToDocumentFile(cFileStream& s) { return saveWhole(s, true); }
bool cDocLayout::saveFormatOnly(cFileStream& s) { return saveDocumentSettings(s, docFlagFormatOnly) != 0; }

bool cDocLayout::writeSections(cFileStream& s) {
    for (docSection sec : storeSequence)
        if (!writeSection(sectionFirstParagraph(sec), s)) return false;
    return true;
}

bool cDocLayout::writeSection(int32_t first, cFileStream& s) {
    static const cParaSpec endRecord;
    for (int32_t para = first; para < lineCount(); ++para) {
        const cParaSpec* spec = paraSpec(para);
        if (!spec) break;
        const cEditLine* line = lines().line(para);
        if (!spec->write(s, line->length)) return false;
        if (line->length > 0 && line->writeText(s) != lineDone) return false;
    }
    return endRecord.write(s, -1);
}

bool cDocLayout::readSection(int32_t& first, cFileStream& s) {
    first = lineCount();
    for (;;) {
        auto* spec = new cParaSpec;
        if (!spec) return false;
        int16_t n = 0;
        if (!spec->read(s, n)) {
            delete spec;
            return false;
        }
        if (n < 0) {
            delete spec;
            break;
        }
        // Checked before anything is allocated: a length past the paragraph limit or past
        // the file's end is damage, not a paragraph to read.
        if (n > maxParagraphLength || n > s.remaining()) {
            delete spec;
            s.setFailed();
            return false;
        }
        cEditLine* line = appendLineFromFile(s, n);
        if (!line) {
            delete spec;
            return false;
        }
        if (line->length > 0)
            line->length = int16_t(validateParagraphText(reinterpret_cast<uint8_t*>(line->text), line->length));
        delete line->info;
        line->info = spec;
    }
    return insertSectionEnd(lineCount()) != 0;
}

bool cDocLayout::appendEmptySection(int32_t& first) {
    first = lineCount();
    if (!appendParagraph("", 0)) return false;
    return insertSectionEnd(lineCount()) != 0;
}

bool cDocLayout::createEmptySections() {
    opManager().suspendRecording();
    bool ok = true;
    for (docSection sec : storeSequence) {
        int32_t first = 0;
        if (!appendEmptySection(first)) {
            ok = false;
            break;
        }
        if (sec == docSection::main) pages_.at(0).firstPara = first;
        else sections()[recordOrderOf(sec)].area.firstPara = first;
    }
    // Recording comes back on every path, or later edits would silently not be undoable.
    opManager().resumeRecording();
    if (!ok) return false;
    window().caretToParagraph(pages_.at(0).firstPara);
    scheduleFullRelayout(1);
    window().queueDocCommand(docCmdRefreshToolBar);
    return true;
}

bool cDocLayout::readDocumentBody(cFileStream& s) {
    if (objectList_.read(s) == 0 || s.status() != 0) return false;
    for (docSection sec : storeSequence) {
        int32_t first = 0;
        if (!readSection(first, s)) return false;
        if (sec == docSection::main) pages_.at(0).firstPara = first;
        else sections()[recordOrderOf(sec)].area.firstPara = first;
    }
    return true;
}

int32_t cDocLayout::loadDocument(cFileStream& s) {
    cDocSettings d;
    bool ok = d.read(s) && styles().read(s) && fonts().read(s);
    // Also when a later record fails: the styles read stay, and the empty sections are laid
    // out from them.
    styles().settleInheritedIndents();
    if (ok) {
        fonts().bindToInstalledFonts(installedFontList());
        ok = colors().read(s);
    }
    if (ok) {
        applyFixedColors(storedOptionColors(optionForeground_, optionBackground_));
        superscriptOffset_ = d.superscriptOffset;
        subscriptOffset_ = d.subscriptOffset;
        viewMargins_ = d.has(docFlagMargins);
        info().specialChars = d.has(docFlagSpecialChars);
        info().inchUnits = d.has(docFlagInches);
        pass().avoidWidows = d.has(docFlagWidows);
        pass().avoidOrphans = d.has(docFlagOrphans);
        for (int32_t r = 2; r < sectionRecordCount; ++r) sections()[r].enabled = d.has(variantFlag[r]);
        usePrinterPage_ = d.has(docFlagPrinterPage);
        updateFields_ = d.has(docFlagUpdateFields);
        for (docSection sec : storeSequence)
            if (sec != docSection::main)
                sections()[recordOrderOf(sec)].distance = isHeaderSection(sec) ? d.headerSpace : d.footerSpace;
        info().defaultTabInterval = d.tabInterval;
        info().paperWidth = d.paperWidth;
        info().paperHeight = d.paperHeight;
        for (int i = 0; i < 4; ++i) info().margins[i] = info().marginsInEffect[i] = d.margins[i];
        if (usePrinterPage_) {
            info().paperWidth = physicalWidth_;
            info().paperHeight = physicalHeight_;
        }
        setUsePrinterPage(usePrinterPage_ != 0);
        computePageGeometry();
        window().showRuler(d.has(docFlagRuler));
        // Kept for the next save also where no window carries the setting out.
        viewRuler_ = d.has(docFlagRuler) ? 1 : 0;
        // The whole-page scale fits the page to the window, so the window works it out; with no
        // window the setting is only kept for the next save.
        info().wholePageView = d.has(docFlagWholePage) && !shown();
        if (d.has(docFlagWholePage)) window().queueDocCommand(docCmdWholePageView, 1);
        else computeNormalViewScale();
        window().invalidateRuler();
    }

    // Whatever happens below, recording comes back on, and a document that could not be read
    // whole is left as seven empty sections rather than half a document.
    opManager().suspendRecording();
    if (ok) ok = d.has(docFlagFormatOnly) ? createEmptySections() : readDocumentBody(s);
    if (!ok) {
        // Objects read before the damage belong to no text.
        objectList_.clear();
        while (lineCount() > 0) removeLineWhole(lineCount() - 1);
        createEmptySections();
    }
    scanAfterLoading();
    opManager().resumeRecording();
    window().caretToParagraph(pages_.at(0).firstPara);
    scheduleFullRelayout(0);
    window().queueDocCommand(docCmdRefreshToolBar);
    return ok ? 1 : 0;
}
