// The document pane's command handler: the format bar's immediate work, the view switches,
// the refusal of memory-hungry commands when little memory is left, and the editor operation
// each command starts. Commands the document does not know go to the format bar.
#include "doceditor/cDocument.h"
#include "docmodel/inbandCodes.h"
#include "platform/core/zEvents.h"
#include "shell/cDocBar.h"
#include "shell/commandIds.h"
#include "util/messages.h"
#include "util/numberText.h"

namespace {
// How a command is checked before it runs.
enum class check { none, memory, bar };

// Decides who handles a command and what is tested first. Any id not named here or inside one of
// the ranges goes to the format bar, so a new case in dispatchCommand has no effect until its id
// is covered here as well.
check checkOf(int32_t id) {
    switch (id) {
        case cmdUndo: case cmdRedo: case cmdCut: case cmdCopy: case cmdPaste: case cmdPasteSpecial:
        case cmdFind: case cmdFindAgain: case cmdReplace: case cmdReplaceAgain: case cmdGoToPage:
        case cmdViewRuler: case cmdViewMargins: case cmdViewWholePage:
        case cmdInsertEquation: case cmdInsertExpression: case cmdInsertPicture:
        case cmdPageBreak: case cmdLineBreak: case cmdNonbreakingSpace:
        case cmdCharacter: case cmdParagraph: case cmdStyle: case cmdPageFormat: case cmdDefineStyles:
        case cmdDocumentSpelling: case cmdWordSpelling: case cmdObjectFrame: case cmdToolsReserved:
            return check::memory;
        case cmdDelete: case cmdSelectAll: case cmdBlock: case cmdGoToTop: case cmdGoToEnd:
        case cmdViewSpecialCharacters: case cmdUpdateFields: case cmdUnitsInch: case cmdUnitsCentimeters:
            return check::none;
        default:
            break;
    }
    // These tests and the next one rely on the numeric order of the ids: an id moved into or out
    // of a range changes its check without any change here.
    if ((id >= cmdViewerPopup && id <= cmdViewerReservedLast) || (id >= cmdFigureNumber && id <= cmdInsertDate) ||
        (id >= cmdInsertReservedFirst && id <= cmdInsertReservedLast)) return check::memory;
    if (id >= cmdBold && id <= cmdRightTab) return check::none;
    return check::bar;
}

}  // namespace

// Returns 1 for each command the document takes, including one refused for lack of memory and one
// that does nothing. For the others the result is the format bar's own, or 0 when there is no bar.
int32_t cDocument::dispatchCommand(const zCommandEvt& e) {
    // Only the low 16 bits count, read as unsigned: 0x12345 becomes 0x2345, and -1 becomes 65535.
    const int32_t id = int32_t(uint16_t(e.id));
    if (e.control) setCursor(cursorArrow);
    cDocBar* bar = formatBar();
    const check c = checkOf(id);
    // Tested before the memory check, so the bar's own commands are passed on even when memory is
    // low.
    if (c == check::bar) return bar ? bar->onCommand(e) : 0;
    if (c == check::memory && freePageFileBytes() < lowMemoryBytes) {
        showError("Memory is very low.  \nOperation aborted.", "Cavorin");
        // A click on the two-state button has already changed its look.
        if (bar) bar->setWholePageButton(doc().info().wholePageView ? 1 : 0);
        // Counts as handled, although the command did not run.
        return 1;
    }
    // The character-style toggles: on from off or mixed, off from on.
    auto toggle = [&](int32_t state, void (cDocBar::*show)(int32_t), void (cDocEditor::*apply)(int32_t)) {
        // In a read-only document neither the button nor the text changes.
        if (!documentEditable) return;
        // A positive state is on, 0 is off and a negative one is mixed: 1 gives 0, while 0 and -1
        // both give 1. The button is set to the new state before the editor applies it.
        const int32_t on = state > 0 ? 0 : 1;
        if (bar) (bar->*show)(on);
        (this->*apply)(on);
    };
    switch (id) {
        // Two gates stand before Undo and Redo: a waiting speller drops them silently here, while
        // pending work or refused input makes undoCommand and redoCommand beep.
        case cmdUndo: if (!spellerWaiting()) undoCommand(0); break;
        case cmdRedo: if (!spellerWaiting()) redoCommand(0); break;
        case cmdCut: cut(); break;
        case cmdCopy: copy(); break;
        case cmdPaste: paste(-1); break;
        case cmdPasteSpecial: pasteSpecial(); break;
        case cmdDelete: deleteSelectionCommand(); break;
        case cmdSelectAll: doc().selectAll(); break;
        case cmdBlock:
            // Ctrl+[ only: the subscript toggle.
            if (e.notification == notifyAccelerator && !e.control)
                toggle(typingFormat().subscript, &cDocBar::setSubscriptState, &cDocEditor::setSubscriptFromBar);
            break;
        case cmdFind: findCommand(); break;
        case cmdFindAgain: findAgain(); break;
        case cmdReplace: replaceCommand(); break;
        case cmdReplaceAgain: replaceAgain(); break;
        case cmdGoToTop: doc().goToTopCommand(); break;
        case cmdGoToEnd: doc().goToEndCommand(); break;
        case cmdGoToPage: goToPageCommand(); break;
        // The view commands carry no state of their own, so each one asks for the opposite of what
        // the document shows now.
        case cmdViewRuler: showRuler(doc().viewRuler() ? 0 : 1); break;
        case cmdViewMargins: viewMarginsCommand(doc().viewMargins() ? 0 : 1); break;
        case cmdViewWholePage: {
            // The button is set from the wanted state and not read back afterwards, because
            // viewWholePage may only queue the switch and the info would then still hold the old
            // value.
            const int32_t on = doc().info().wholePageView ? 0 : 1;
            if (bar) bar->setWholePageButton(on);
            viewWholePage(on);
            break;
        }
        case cmdViewSpecialCharacters: {
            // Same order as for the whole page: viewSpecialChars may queue the switch too, so the
            // button takes the wanted state.
            const int32_t on = doc().info().specialChars ? 0 : 1;
            if (bar) bar->setSpecialCharsButton(on);
            viewSpecialChars(on);
            break;
        }
        case cmdUpdateFields: doc().setUpdateFields(!doc().updateFields()); break;
        // Two commands set fixed states here instead of toggling; choosing the unit already in
        // force ends early in setInchUnits and repaints nothing.
        case cmdUnitsInch: setInchUnits(1); break;
        case cmdUnitsCentimeters: setInchUnits(0); break;
        case cmdViewerPopup: showViewerMenu(); break;
        case cmdInsertVariable: insertVariableViewer(); break;
        case cmdInsertTable: insertTableViewer(); break;
        case cmdInsertGraph: insertGraphViewer(); break;
        case cmdInsertImage: insertImageViewer(); break;
        case cmdFigureNumber: insertFigureNumber(); break;
        case cmdTableNumber: insertTableNumber(); break;
        case cmdReferenceNumber: insertReferenceNumber(); break;
        case cmdEquationNumber: insertEquationNumber(); break;
        case cmdFigureCaption: insertFigureCaption(); break;
        case cmdTableCaption: insertTableCaption(); break;
        case cmdReferenceCaption: insertReferenceCaption(); break;
        case cmdPageNumber: insertPageNumber(); break;
        case cmdInsertDate: insertDate(); break;
        case cmdInsertEquation: insertEquation(1); break;
        case cmdInsertExpression: insertEquation(0); break;
        case cmdInsertPicture: insertPicture(); break;
        // Breaks and the non-breaking space are typed like characters.
        case cmdPageBreak: typeChar(codePageBreak); break;
        case cmdLineBreak: typeChar(codeLineBreak); break;
        case cmdNonbreakingSpace: typeChar(codeNonBreakingSpace); break;
        case cmdCharacter: formatCharacter(); break;
        case cmdParagraph: formatParagraph(); break;
        case cmdStyle: formatStyle(); break;
        case cmdPageFormat: formatPage(); break;
        case cmdDefineStyles: defineStyles(); break;
        case cmdDocumentSpelling: documentSpellingCommand(); break;
        case cmdWordSpelling: wordSpellingCommand(); break;
        case cmdObjectFrame: passFrameToSelectedObject(); break;
        case cmdBold: toggle(typingFormat().bold, &cDocBar::setBoldState, &cDocEditor::setBoldFromBar); break;
        case cmdItalic: toggle(typingFormat().italic, &cDocBar::setItalicState, &cDocEditor::setItalicFromBar); break;
        case cmdUnderline: toggle(typingFormat().underline, &cDocBar::setUnderlineState,
        &cDocEditor::setUnderlineFromBar); break;
        // The button shown here is the Greek one, while the state comes from the symbol attribute.
        // setSymbolFromBar also moves the font list to match.
        case cmdGreek: toggle(typingFormat().symbol, &cDocBar::setGreekState, &cDocEditor::setSymbolFromBar); break;
        case cmdSuperscript:
            toggle(typingFormat().superscript, &cDocBar::setSuperscriptState, &cDocEditor::setSuperscriptFromBar);
            break;
        // The same toggle as the Ctrl+[ case above; this id runs it without looking at how the
        // command was sent.
        case cmdSubscript: toggle(typingFormat().subscript, &cDocBar::setSubscriptState,
        &cDocEditor::setSubscriptFromBar); break;
        case cmdAlignLeft: case cmdAlignCenter: case cmdAlignRight: case cmdJustify:
            // The distance from cmdAlignLeft is itself the alignment number, for the bar and the
            // text alike: an id two above it gives 2. The order of these ids must therefore match
            // the alignment values.
            if (bar) bar->setAlignment(id - cmdAlignLeft);
            setAlignmentFromBar(id - cmdAlignLeft);
            break;
        case cmdLeftTab: case cmdCenteredTab: case cmdRightTab:
            // Again the distance from the first id is the value. The bar is not called here
            // because setTabKindFromBar updates it.
            setTabKindFromBar(id - cmdLeftTab);
            break;
        default:
            // 8605 to 8608, 8630 to 8633 and 8805 are taken and do nothing.
            break;
    }
    return 1;
}
