// The navigation and editing keys of the document pane, in an editable_ and in a read-only
// document.
#include "doceditor/cDocEditor.h"
#include "platform/system.h"
#include "platform/core/zEvents.h"
#include "shell/sharedLists.h"

namespace {
constexpr int32_t modShift = 2, modCtrl = 4;
constexpr int32_t keyForwardDelete = 14;
}  // namespace

int32_t cDocEditor::handleNavKey(int32_t key, int32_t modifiers) {
    // Zero tells the caller the key was not consumed; F11 is turned away even if isDocNavKey
    // accepts it.
    if (!isDocNavKey(key) || key == vk::f11) return 0;
    const bool ctrl = modifiers & modCtrl, shift = modifiers & modShift;
    cPaneScroller& s = scroller();
    auto repaint = [&](int32_t) { updateWindowNow(); };
    // Has to come before the switch, because the move made there is the one that extends the
    // selection.
    if (editable_ && shift) extendSelectionByNextMove();
    switch (key) {
    case vk::prior:
        if (!editable_) s.pageUp();
        else if (ctrl) repaint(s.columnLeft());
        else pageUpKey();
        break;
    case vk::next:
        if (!editable_) s.pageDown();
        else if (ctrl) repaint(s.columnRight());
        else pageDownKey();
        break;
    case vk::end:
        // In a read-only document Home and End act only with Ctrl; pressed alone they do nothing
        // but still count as handled.
        if (editable_) ctrl ? moveToDocEnd() : endKey();
        else if (ctrl) scrollCaretIntoView();
        break;
    case vk::home:
        if (editable_) ctrl ? moveToDocStart() : homeKey();
        else if (ctrl) s.scrollVertTo(0);
        break;
    case vk::left:
        if (editable_) leftKey(ctrl);
        else repaint(s.columnLeft());
        break;
    case vk::up:
        // Ctrl+Up scrolls by a line here too, leaving upKey for the plain key.
        if (!editable_ || ctrl) repaint(s.lineUp());
        else upKey();
        break;
    case vk::right:
        if (editable_) rightKey(ctrl);
        else repaint(s.columnRight());
        break;
    case vk::down:
        if (!editable_ || ctrl) repaint(s.lineDown());
        else downKey();
        break;
    case vk::insert:
        // The mode is global, so the toggle reaches beyond this document and ignores editable_ and
        // the modifiers.
        setGlobalInsertMode(globalInsertMode() ? 0 : 1);
        break;
    case vk::del:
        // The beep answers a refused deletion; with Shift or Ctrl the key is swallowed silently.
        if (editable_ && !shift && !ctrl && !deleteCharIfIdle(keyForwardDelete)) platformBeep(0);
        break;
    case vk::f12:
        if (editable_ && !shift && !ctrl) showFieldMenu(nullptr);
        break;
    default:
        return 0;
    }
    // Runs after the key has acted, putting the caret refresh ahead of the commands already
    // queued.
    if (doc().passRunning()) prependDocCommand(docCmdRefreshCaret);
    return 1;
}
