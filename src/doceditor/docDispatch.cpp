// The document pane's command handler: the format bar's immediate work, the view switches,
// the refusal of memory-hungry commands when little memory is left, and the editor operation
// each command starts. Commands the document does not know go to the format bar.
#include "doceditor/cDocument.h"
#include "docmodel/inbandCodes.h"
#include "platform/core/zEvents.h"
#include "shell/cDocBar.h"
#include "util/messages.h"
#include "util/numberText.h"

namespace {
// How a command is checked before it runs.
enum class check { none, memory, bar };

check checkOf(int32_t id) {
    switch (id) {
        case 8201: case 8202: case 8203: case 8204: case 8205: case 8206:
        case 8301: case 8302: case 8303: case 8304: case 8308:
        case 8508: case 8509: case 8510:
        case 8620: case 8621: case 8625:
        case 8641: case 8642: case 8643:
        case 8701: case 8702: case 8703: case 8704: case 8705:
        case 8801: case 8802: case 8804: case 8805:
            return check::memory;
        case 8207: case 8209: case 8212: case 8305: case 8306:
        case 8511: case 8512: case 8513: case 8514:
            return check::none;
        default:
            break;
    }
    if ((id >= 8600 && id <= 8608) || (id >= 8610 && id <= 8618) || (id >= 8630 && id <= 8633)) return check::memory;
    if (id >= 9801 && id <= 9813) return check::none;
    return check::bar;
}

}  // namespace

int32_t cDocument::dispatchCommand(const zCommandEvt& e) {
    const int32_t id = int32_t(uint16_t(e.id));
    if (e.control) setCursor(cursorArrow);
    cDocBar* bar = formatBar();
    const check c = checkOf(id);
    if (c == check::bar) return bar ? bar->onCommand(e) : 0;
    if (c == check::memory && freePageFileBytes() < lowMemoryBytes) {
        showError("Memory is very low.  \nOperation aborted.", "Cavorin");
        // A click on the two-state button has already changed its look.
        if (bar) bar->setWholePageButton(info.wholePageView ? 1 : 0);
        return 1;
    }
    // The character-style toggles: on from off or mixed, off from on.
    auto toggle = [&](int32_t state, void (cDocBar::*show)(int32_t), void (cDocEditor::*apply)(int32_t)) {
        if (!documentEditable) return;
        const int32_t on = state > 0 ? 0 : 1;
        if (bar) (bar->*show)(on);
        (this->*apply)(on);
    };
    switch (id) {
        case 8201: if (!spellerWaiting()) undoCommand(0); break;
        case 8202: if (!spellerWaiting()) redoCommand(0); break;
        case 8203: cut(); break;
        case 8204: copy(); break;
        case 8205: paste(-1); break;
        case 8206: pasteSpecial(); break;
        case 8207: deleteSelectionCommand(); break;
        case 8209: selectAll(); break;
        case 8212:
            // Ctrl+[ only: the subscript toggle.
            if (e.notification == notifyAccelerator && !e.control)
                toggle(typingSubscript, &cDocBar::setSubscriptState, &cDocEditor::setSubscriptFromBar);
            break;
        case 8301: findCommand(); break;
        case 8302: findAgain(); break;
        case 8303: replaceCommand(); break;
        case 8304: replaceAgain(); break;
        case 8305: goToTopCommand(); break;
        case 8306: goToEndCommand(); break;
        case 8308: goToPageCommand(); break;
        case 8508: showRuler(viewRuler ? 0 : 1); break;
        case 8509: viewMarginsCommand(viewMargins ? 0 : 1); break;
        case 8510: {
            const int32_t on = info.wholePageView ? 0 : 1;
            if (bar) bar->setWholePageButton(on);
            viewWholePage(on);
            break;
        }
        case 8511: {
            const int32_t on = info.specialChars ? 0 : 1;
            if (bar) bar->setSpecialCharsButton(on);
            viewSpecialChars(on);
            break;
        }
        case 8512: updateFields = updateFields ? 0 : 1; break;
        case 8513: setInchUnits(1); break;
        case 8514: setInchUnits(0); break;
        case 8600: showViewerMenu(); break;
        case 8601: insertVariableViewer(); break;
        case 8602: insertTableViewer(); break;
        case 8603: insertGraphViewer(); break;
        case 8604: insertImageViewer(); break;
        case 8610: insertFigureNumber(); break;
        case 8611: insertTableNumber(); break;
        case 8612: insertReferenceNumber(); break;
        case 8613: insertEquationNumber(); break;
        case 8614: insertFigureCaption(); break;
        case 8615: insertTableCaption(); break;
        case 8616: insertReferenceCaption(); break;
        case 8617: insertPageNumber(); break;
        case 8618: insertDate(); break;
        case 8620: insertEquation(1); break;
        case 8621: insertEquation(0); break;
        case 8625: insertPicture(); break;
        // Breaks and the non-breaking space are typed like characters.
        case 8641: typeChar(codePageBreak); break;
        case 8642: typeChar(codeLineBreak); break;
        case 8643: typeChar(codeNonBreakingSpace); break;
        case 8701: formatCharacter(); break;
        case 8702: formatParagraph(); break;
        case 8703: formatStyle(); break;
        case 8704: formatPage(); break;
        case 8705: defineStyles(); break;
        case 8801: documentSpellingCommand(); break;
        case 8802: wordSpellingCommand(); break;
        case 8804: passFrameToSelectedObject(); break;
        case 9801: toggle(typingBold, &cDocBar::setBoldState, &cDocEditor::setBoldFromBar); break;
        case 9802: toggle(typingItalic, &cDocBar::setItalicState, &cDocEditor::setItalicFromBar); break;
        case 9803: toggle(typingUnderline, &cDocBar::setUnderlineState, &cDocEditor::setUnderlineFromBar); break;
        case 9804: toggle(typingSymbol, &cDocBar::setGreekState, &cDocEditor::setSymbolFromBar); break;
        case 9805:
            toggle(typingSuperscript, &cDocBar::setSuperscriptState, &cDocEditor::setSuperscriptFromBar);
            break;
        case 9806: toggle(typingSubscript, &cDocBar::setSubscriptState, &cDocEditor::setSubscriptFromBar); break;
        case 9807: case 9808: case 9809: case 9810:
            if (bar) bar->setAlignment(id - 9807);
            setAlignmentFromBar(id - 9807);
            break;
        case 9811: case 9812: case 9813:
            setTabKindFromBar(id - 9811);
            break;
        default:
            // 8605 to 8608, 8630 to 8633 and 8805 are taken and do nothing.
            break;
    }
    return 1;
}
