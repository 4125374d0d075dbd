// The editing surface of the equation dialog: shows the dialog's writer at its zoom, owns the
// caret and the visible selection, and turns mouse actions and keys into writer commands, each
// in one undo step.
#pragma once
#include <cstdint>
#include <memory>

#include "pane/cPane.h"

class cEqGroup;
class cEqWriter;
class zWindowDisplay;

// What the pane asks of the dialog around it.
class cEqPaneHost {
public:
    virtual ~cEqPaneHost() = default;
    // Alt with a page letter: the palette page id to show.
    virtual void selectPage(int32_t page) = 0;
    virtual void help() = 0;
    // Ctrl with an arrow: nudges the selection by one step (dx, dy in -1, 0, 1; dx 1 is to
    // the right, dy 1 is up, as the nudges count).
    virtual void shiftSelection(int32_t dx, int32_t dy) = 0;
};

class cEqPane : public cPane {
public:
    cEqPane(cEqPaneHost* dialog, zWindow* parent, zSizer* sizer, cEqWriter* writer);
    ~cEqPane() override;

    // The full update after any edit.
    void refresh();
    void copySelection();
    void cutSelection();
    void pasteClipboard();
    void deleteSelection();

    int32_t onMouseMove(const zMouseEvt& e) override;
    int32_t onButtonUp(const zMouseEvt& e) override;
    int32_t onMouseDown(const zMouseEvt& e) override;
    int32_t onKeyDown(const zKeyEvt& e) override;
    int32_t onChar(const zKeyEvt& e) override;
    int32_t onPaint(zDisplay& display, const zRect& clipBox) override;

    // The pane's own display, which the writer measures on.
    zDisplay& display();
    int32_t caretWidth() const { return caretRight - caretLeft; }
    int32_t caretHeight() const { return caretBottom - caretTop; }
    bool isCaretShown() const { return caretShown; }

private:
    void setOrigin();
    void updateScrollRanges();
    void updateCaret();
    void placeCaret();
    void scrollCaretIntoView();
    void invalidateBoxes();
    void invalidateArea(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void clearSelection();
    void anchorSelection();
    void extendSelection();
    void finishSelection();
    void selectBox();
    void selectAll();
    // One of the eight caret moves (0 left ... 7 last); beeps when an arrow could not move.
    void moveCaret(int32_t which);
    void caretMoved();

    cEqPaneHost* dialog;
    cEqWriter* writer;
    bool caretMade = false;
    std::unique_ptr<zWindowDisplay> paneDisplay;
    int32_t caretLeft = 0, caretTop = 0, caretRight = 0, caretBottom = 0;
    int32_t caretBaseline = 0;
    bool caretShown = true;
    const cEqGroup* lastBox = nullptr;
    bool mouseSelecting = false;
    bool shiftExtending = false;
};
