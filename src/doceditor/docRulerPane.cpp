// The document pane's side of its ruler: the band's paint, the deferred command that applies a
// finished drag, and the mouse routed to the ruler above the text area and during its drags.
#include "doceditor/cDocEditor.h"
#include "platform/core/zEvents.h"
#include "platform/system.h"

bool cDocEditor::paintRuler(zDisplay& display, const zRect& clipBox) {
    if (!ruler_ || !doc().viewRuler() || clipBox.top >= textTop_) return false;
    ruler_->paint(display, clipBox);
    if (ruler_->changeKind != 0) {
        // Indents and tabs (1) apply to paragraphs, margins (0) to the page.
        if (!docCommandQueued(docCmdRulerChange)) queueDocCommand(docCmdRulerChange, ruler_->changeKind == 1 ? 1 : 0);
        ruler_->changeKind = 0;
        return true;
    }
    return clipBox.bottom <= textTop_;
}

int32_t cDocEditor::rulerMouse(const zMouseEvt& e, int32_t phase) {
    if (!ruler_ || !doc().viewRuler()) return 0;
    if (phase == 1) return ruler_->dragging() ? ruler_->mouseMove(e) : 0;
    if (phase == 2) return ruler_->dragging() ? ruler_->mouseUp(e) : 0;
    if (e.y >= textTop_) return 0;
    if (inputRefused()) {
        platformBeep(0);
        return 1;
    }
    ruler_->mouseDown(e);
    return 1;
}
