// What a document asks of the window that shows it: invalidation, scrolling, the caret, the
// cursor and status line, and the later parts of the editor (the command queue, idle
// registration, selection and navigation). The document holds one; without a window every
// request does nothing, so a document can be built, laid out and printed with no pane at all.
#pragma once
#include <cstdint>

#include "platform/core/zGeometry.h"

class cDocWindow {
public:
    virtual ~cDocWindow() = default;

    // The text area and the client area below the ruler, in client pixels.
    virtual zRect getTextAreaRect() { return {}; }
    virtual zRect getClientTextRect() { return getTextAreaRect(); }
    // Invalidate without erasing (the painter fills the background), with erasing, and the
    // band form that clips to the text area's top and the client's bottom.
    virtual void invalidateRect(const zRect& r) {}
    virtual void invalidateErase(const zRect& r) {}
    virtual void invalidateBand(const zRect& r) {}
    virtual void invalidateAll() {}
    virtual void invalidateTextArea() {}
    virtual void updateWindowNow() {}
    // Moves the pixels of a strip of the window by dy rows.
    virtual void scrollStrip(const zRect& strip, int32_t dy) {}
    virtual void updateScrollRange() {}
    virtual void updateHorzScrollRange() {}
    virtual void scrollHorzTo(int32_t position) {}
    virtual void scrollVertTo(int32_t position) {}
    virtual int32_t vertScrollPosition() { return 0; }
    // The caret: forget its line and place it again; destroy it; bring it into view; move it
    // to a document point.
    virtual void refreshCaret() {}
    virtual void destroyCaret() {}
    virtual void scrollCaretIntoView() {}
    virtual void moveCaretToPoint(double x, double y) {}
    virtual int32_t caretParagraph() { return -1; }
    virtual int32_t caretPage() { return 0; }
    virtual void moveToDocStart() {}
    virtual void moveToDocEnd() {}
    virtual int32_t clearSelection() { return 0; }
    virtual void anchorSelectionAtCaret() {}
    virtual void computeSelectionEnd() {}
    virtual void updateSelectionToCaret() {}
    virtual void refreshSelectionMarks() {}
    // The running layout pass has laid out the whole section it started in.
    virtual void layoutPassEnded() {}
    virtual void deselectObject() {}
    virtual void beginBusy() {}
    virtual bool isActivePane() { return false; }
    virtual void setStatusText(const char* text) {}
    virtual void showDocMessage(const char* text) {}
    virtual void queueDocCommand(int32_t code, int32_t first = 0, int32_t second = 0) {}
    virtual void setIdleProcessing(int32_t on) {}
    virtual void repaintRelaidSection() {}
    virtual void invalidateRuler() {}
    virtual void remeasureObjects() {}
    virtual void updateObjectSizes() {}
    // The ruler band shown or hidden, as a loaded document's settings ask.
    virtual void showRuler(int32_t on) {}
    // Busy, or with commands queued: a save now would catch the document half-way.
    virtual bool busyOrQueued() { return false; }
    // A save form wrote the whole document: the edit history marks itself saved.
    virtual void markSaved() {}
    // A new or loaded text: the caret goes to the start of its first paragraph.
    virtual void caretToParagraph(int32_t paragraph) {}
    // A paragraph's area is drawn again.
    virtual void invalidateParagraph(int32_t paragraph) {}
    // Undo and Redo reach a record of the document's own (page settings, styles, objects,
    // redraws); the window puts it back and queues what follows from it.
    virtual void applyDocRecord(int32_t op, int32_t line, const uint8_t* data, int32_t length, bool redo) {}
    // The undo ring dropped its history in the middle of an edit.
    virtual void undoHistoryLost() {}
};
