// The Format menu's dialog commands of the document pane: each passes the gate, runs its
// dialog with the document's state, repaints at once and hands what was chosen to the format
// commands, which make it one undo step.
#include "docdialogs/cFormatCharDlg.h"
#include "docdialogs/cFormatPageDlg.h"
#include "docdialogs/cFormatParaDlg.h"
#include "docdialogs/cFormatStyleDlg.h"
#include "doceditor/cDocEditor.h"
#include "docmodel/cColorTable.h"
#include "platform/system.h"
#include "shell/cPrintManager.h"

// Runs the Format menu's dialogs for the document pane. Each command returns 0 at once if the
// editor is busy; otherwise it gathers the present state into local variables, lets the dialog
// work on them, repaints and, after OK, passes the result to an apply method. A cancelled dialog
// skips that last call. typingCharFormatState and rulerParagraphState supply the starting values
// for characters and paragraphs.
int32_t cDocEditor::formatCharacter() {
    if (!notBusyOrBeep()) return 0;
    cCharFormatState state;
    typingCharFormatState(state);
    cCharFormatChoice choice;
    const bool ok = runFormatCharDialog(topLevel(), state, choice);
    // Runs after OK and Cancel alike and before the change, so the area the dialog covered is
    // repainted without waiting for the formatting.
    updateWindowNow();
    if (ok) applyCharacterFormat(choice);
    return ok ? 1 : 0;
}

int32_t cDocEditor::formatParagraph() {
    if (!notBusyOrBeep()) return 0;
    cParaAttr record;
    uint16_t mixed = 0;
    // mixed tells the dialog which attributes differ within the selection, and goes on to
    // applyParagraphFormat together with the record.
    rulerParagraphState(record, mixed);
    const double* m = doc().info().marginsInEffect;
    // The right limit is counted from the paper's left edge: a width of 8.5 and a right margin of
    // 1 give 7.5. These are the margins in effect, while formatPage shows those in info().margins.
    const bool ok = runFormatParaDialog(topLevel(), record, mixed, m[0], doc().info().paperWidth - m[2], doc().info().inchUnits);
    updateWindowNow();
    if (ok) applyParagraphFormat(record, mixed);
    return ok ? 1 : 0;
}

int32_t cDocEditor::formatPage() {
    if (!notBusyOrBeep()) return 0;
    cPageFormat page;
    page.usePrinterPage = doc().usePrinterPage() != 0;
    page.paperWidth = doc().info().paperWidth;
    page.paperHeight = doc().info().paperHeight;
    page.left = doc().info().margins[0];
    page.top = doc().info().margins[1];
    page.right = doc().info().margins[2];
    page.bottom = doc().info().margins[3];
    page.printerWidth = doc().physicalWidth();
    page.printerHeight = doc().physicalHeight();
    // The distances come from the default header and footer; the even and first sections
    // contribute just their enabled flags.
    const cSectionRecord& header = doc().sections()[recordOrderOf(docSection::defaultHeader)];
    const cSectionRecord& footer = doc().sections()[recordOrderOf(docSection::defaultFooter)];
    page.headerDistance = header.distance;
    page.headerOddEven = doc().sections()[recordOrderOf(docSection::evenHeader)].enabled != 0;
    page.headerFirst = doc().sections()[recordOrderOf(docSection::firstHeader)].enabled != 0;
    page.footerDistance = footer.distance;
    page.footerOddEven = doc().sections()[recordOrderOf(docSection::evenFooter)].enabled != 0;
    page.footerFirst = doc().sections()[recordOrderOf(docSection::firstFooter)].enabled != 0;
    page.avoidWidows = doc().pass().avoidWidows != 0;
    page.avoidOrphans = doc().pass().avoidOrphans != 0;
    // The manager is tested for null before its status is read; a status of 0 is what counts as a
    // usable printer.
    const bool printer = doc().printManager() && doc().printManager()->status() == 0;
    const bool ok = runFormatPageDialog(topLevel(), page, doc().info().inchUnits, printer);
    updateWindowNow();
    if (ok) applyPageFormat(page);
    return ok ? 1 : 0;
}

int32_t cDocEditor::formatStyle() {
    if (!notBusyOrBeep()) return 0;
    // Serves as the dialog's starting choice and, after OK, as its result.
    int32_t style = typingStyleIndex();
    const bool ok = runStyleDialog(topLevel(), style);
    updateWindowNow();
    if (ok) applyStyle(style);
    return ok ? 1 : 0;
}

int32_t cDocEditor::defineStyles() {
    if (!notBusyOrBeep()) return 0;
    // The edited definitions are collected in a table of their own and reach the document through
    // applyStyleDefinitions.
    cStyleTable chosen;
    const bool ok = runDefineStylesDialog(topLevel(), typingStyleIndex(), doc().styles(), doc().fonts(), doc().colors(), doc().info().inchUnits,
                                          userFolder(), chosen);
    updateWindowNow();
    if (ok) applyStyleDefinitions(chosen);
    return ok ? 1 : 0;
}

void cDocEditor::typingCharFormatState(cCharFormatState& state) {
    state.fontNumber = typingFontNumber_;
    state.pointSize = typing_.pointSize;
    state.colorIndex = typing_.color;
    const cColorEntry& current = doc().colors().at(typing_.color);
    // Entries from 1 up show their own colour; index 0 and negative values give black, and the
    // colour of entry 0 is handed over separately.
    state.currentRgb = typing_.color >= 1 ? zRgb(current.r, current.g, current.b) : zRgb(0, 0, 0);
    const cColorEntry& automatic = doc().colors().at(0);
    state.automaticRgb = zRgb(automatic.r, automatic.g, automatic.b);
    state.bold = typing_.bold;
    state.italic = typing_.italic;
    state.underline = typing_.underline;
    state.subscript = typing_.subscript;
    state.subscriptOffset = uint32_t(doc().subscriptOffset());
    state.superscript = typing_.superscript;
    state.superscriptOffset = uint32_t(doc().superscriptOffset());
}

void cDocEditor::rulerParagraphState(cParaAttr& record, uint16_t& mixed) {
    mixed = 0;
    if (!selection_.empty()) {
        record = selection_.paraAttr;
        mixed = selection_.paraMask;
        return;
    }
    const int32_t para = caretRecord_.paragraph;
    cParaSpec* spec = doc().paraSpec(para);
    // For a missing paragraph the record stays as the caller passed it, with mixed at 0.
    if (!spec) return;
    record = spec->para;
    // The inherited values are filled in on the copy, so the paragraph's own record is not changed
    // by showing it.
    record.inheritFrom(doc().styleOf(para).para);
}
