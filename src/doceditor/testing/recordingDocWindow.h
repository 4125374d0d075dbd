// A document window that only records what the document asks of it: each call becomes a line
// such as "invalidate 0 11 800 600", "scroll 0 61 800 600 by 50", "queue 11 2 0" or
// "status Paginating: page 2", in order.
#pragma once
#include <string>
#include <vector>

#include "doceditor/cDocWindow.h"

// Answers the document's questions from public fields and writes its requests down as text. A test
// sets the rectangles, caret paragraph and active flag, runs document code against the window,
// then inspects calls directly or through callsStarting and countOf. The requests change none of
// those fields, so a recorded scroll or caret move has no effect on later answers.
class recordingDocWindow : public cDocWindow {
public:
    // The top edge is 1, not 0, so code that confuses a rectangle's bottom with its height gives a
    // different number: 601 against 600.
    zRect textArea{0, 1, 800, 601};
    zRect clientArea{0, 1, 800, 601};
    int32_t caretPara = -1;
    bool active = true;
    // Grows until the test clears it; clearing between steps keeps the lines of one step apart
    // from those of the next.
    std::vector<std::string> calls;

    // The recorded calls that begin with a prefix.
    std::vector<std::string> callsStarting(const std::string& prefix) const;
    // The match is on the bare prefix, so "invalidate" also counts invalidateAll and
    // invalidateTextArea, and "scroll" also counts scrollHorzTo, scrollVertTo and
    // scrollCaretIntoView. Add the trailing space, as in "invalidate ", to count the rectangle
    // form alone.
    int32_t countOf(const std::string& prefix) const { return int32_t(callsStarting(prefix).size()); }

    zRect getTextAreaRect() override { return textArea; }
    zRect getClientTextRect() override { return clientArea; }
    void invalidateRect(const zRect& r) override { rect("invalidate", r); }
    void invalidateErase(const zRect& r) override { rect("erase", r); }
    void invalidateBand(const zRect& r) override { rect("band", r); }
    void invalidateAll() override { note("invalidateAll"); }
    void invalidateTextArea() override { note("invalidateTextArea"); }
    void updateWindowNow() override { note("updateNow"); }
    void scrollStrip(const zRect& strip, int32_t dy) override;
    void updateScrollRange() override { note("updateScrollRange"); }
    void updateHorzScrollRange() override { note("updateHorzScrollRange"); }
    void scrollHorzTo(int32_t p) override { note("scrollHorzTo " + std::to_string(p)); }
    void scrollVertTo(int32_t p) override { note("scrollVertTo " + std::to_string(p)); }
    void refreshCaret() override { note("refreshCaret"); }
    void destroyCaret() override { note("destroyCaret"); }
    void scrollCaretIntoView() override { note("scrollCaretIntoView"); }
    void moveCaretToPoint(double x, double y) override;
    // Queries such as this one leave no line, so they do not disturb the recorded order of
    // requests.
    int32_t caretParagraph() override { return caretPara; }
    void moveToDocStart() override { note("moveToDocStart"); }
    void moveToDocEnd() override { note("moveToDocEnd"); }
    int32_t clearSelection() override {
        note("clearSelection");
        return 0;
    }
    void anchorSelectionAtCaret() override { note("anchorSelection"); }
    void computeSelectionEnd() override { note("computeSelectionEnd"); }
    void updateSelectionToCaret() override { note("updateSelection"); }
    void refreshSelectionMarks() override { note("refreshSelectionMarks"); }
    void deselectObject() override { note("deselectObject"); }
    void beginBusy() override { note("beginBusy"); }
    bool isActivePane() override { return active; }
    void setStatusText(const char* text) override { note(std::string("status ") + text); }
    void showDocMessage(const char* text) override { note(std::string("message ") + text); }
    void queueDocCommand(int32_t code, int32_t first, int32_t second) override;
    void setIdleProcessing(int32_t on) override { note("idle " + std::to_string(on)); }
    void repaintRelaidSection() override { note("repaintRelaidSection"); }
    void invalidateRuler() override { note("invalidateRuler"); }
    void remeasureObjects() override { note("remeasureObjects"); }
    void updateObjectSizes() override { note("updateObjectSizes"); }

private:
    void note(std::string s) { calls.push_back(std::move(s)); }
    // Records the name and then left, top, right and bottom, the order that tests have to spell
    // out in their expected lines.
    void rect(const char* what, const zRect& r);
};
