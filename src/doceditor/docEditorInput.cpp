// Characters and keys of the document pane: what the pane types itself, what it hands to the
// navigation keys at once, and what waits in the command queue while layout work is pending.
#include "doceditor/cDocEditor.h"

#include "platform/core/zEvents.h"
#include "platform/system.h"
#include "shell/charMapLink.h"

int32_t isDocNavKey(int32_t key) {
    return (key >= vk::prior && key <= vk::down) || key == vk::insert || key == vk::del || key == vk::f11 ||
                   key == vk::f12
               ? 1
               : 0;
}

bool cDocEditor::inputRefused() const {
    return !editable_ || doc().mouseSelecting() || dragAutoScroll_ || resizingObject_ || draggingInObject_ || busy_;
}

bool cDocEditor::typingRefused() const {
    // A busy document whose work is queued takes keys into the queue behind that work: what a
    // person typed is kept and applied in order.
    return !editable_ || doc().mouseSelecting() || dragAutoScroll_ || resizingObject_ || draggingInObject_ ||
           (busy_ && !hasPendingWork());
}

int32_t cDocEditor::onChar(const zKeyEvt& e) {
    if (swallowChar_ >= 0 && e.msg != 0 && e.ch == swallowChar_) {
        swallowChar_ = -1;
        return 1;
    }
    swallowChar_ = -1;
    if (e.isSysChar() || e.alt()) return 0;
    const bool enter = e.vk == vk::ret || e.ch == 13 || e.ch == 10;
    const bool ctrlShiftSpace = e.ctrl() && e.shift() && (e.ch == ' ' || e.vk == vk::space);
    if (e.ch == 27 && objectSelected() && draggingInObject_) {
        cancelZoomRectangle();
        return 0;
    }
    if (e.ctrl() && !enter && !ctrlShiftSpace) return 0;
    int32_t handled = 0;
    if (!typingRefused()) {
        handled = 1;
        if (enter && objectSelected()) editSelectedObject();
        else if (enter) handled = typeChar(e.shift() ? 13 : e.ctrl() ? 12 : 10);
        else if (e.ch == 8) handled = deleteCharIfIdle(8);
        else if (ctrlShiftSpace) handled = typeChar(11);
        else if (e.ch == 9 || e.ch >= 32) handled = typeChar(e.ch);
        else handled = 0;
    }
    if (!handled) platformBeep(0);
    return handled;
}

int32_t cDocEditor::onKeyDown(const zKeyEvt& e) {
    if (e.alt()) return 0;
    if (e.ctrl() && (e.vk == vk::ret || (e.vk == vk::space && e.shift()))) {
        zKeyEvt asChar = e;
        asChar.msg = 0;
        asChar.ch = e.vk == vk::ret ? 13 : ' ';
        const int32_t handled = onChar(asChar);
        swallowChar_ = e.vk == vk::ret ? 10 : ' ';
        return handled;
    }
    if (!isDocNavKey(e.vk)) return 0;
    if (doc().mouseSelecting() || dragAutoScroll_ || resizingObject_) return 1;
    const int32_t modifiers = (e.ctrl() ? 4 : 0) | (e.shift() ? 2 : 0) | ((e.lParam & keyExtended) ? 1 : 0);
    if (hasPendingWork()) {
        // A plain Delete the pane would take waits in the character queue, in step with
        // Backspace and typing.
        if (e.vk == vk::del && !(modifiers & 6) && !typingRefused()) {
            if (!queueTypedChar(14)) platformBeep(0);
        } else {
            queueDocCommand(docCmdNavKey, e.vk, modifiers);
        }
        return 1;
    }
    return handleNavKey(e.vk, modifiers);
}

int32_t cDocEditor::onMouseDown(const zMouseEvt& e) {
    if (cPane::onMouseDown(e)) {
        // The press only brought the focus.
        if (e.y >= textTop_ && editable_) {
            paneCursorId_ = cursorIBeam;
            if (!busy_) setCursor(cursorIBeam);
        }
        return 1;
    }
    if (rulerMouse(e, 0)) return 1;
    if (inputRefused()) {
        platformBeep(0);
        return 1;
    }
    // Stored before a selected object takes the press, so that its release can open it.
    if (e.button == 1) doubleClicked_ = e.isDoubleClick() ? 1 : 0;
    if (e.button == 1 && objectPress(e)) return 1;
    return mousePress(e);
}

int32_t cDocEditor::onSize(const zSizeEvt& e) {
    cPane::onSize(e);
    if (ruler_) ruler_->setWidth(clientRect().width());
    if (constructionStatus_ != 0) return 0;
    // A window grown past the page takes its scroll position back to the start without a scroll:
    // the origins follow at once, and what was drawn from the old ones is drawn again.
    const bool horz = syncHorzOrigin(false);
    if (syncVertOrigin() || horz) {
        invalidateRuler();
        invalidate(clientRect(), true);
    }
    showCaret();
    return 0;
}

int32_t cDocEditor::onFocus(bool gained) {
    const int32_t result = cPane::onFocus(gained);
    if (constructionStatus_ != 0) return result;
    if (gained) {
        if (cCharMapView* map = charMapView()) map->refresh();
        showCaret();
    } else {
        destroyCaret();
    }
    return result;
}
