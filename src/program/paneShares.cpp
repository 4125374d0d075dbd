// Pane sizes of the two layouts and the end of a split-bar drag.
#include "program/paneShares.h"

#include <algorithm>

namespace {
// The cast cuts the fraction off: half of 601 gives 300.
int32_t part(int32_t size, double share) { return int32_t(double(size) * share); }
}  // namespace

cPaneSizes layoutPanes(cPaneShares& s, int32_t w, int32_t h, int32_t messageBar, int32_t paneBar) {
    s.upper = 1.0 - s.message;
    s.editor = 1.0 - s.document;
    cPaneSizes r;
    if (s.horizontal) {
        // The cap leaves room for both bars, and the outer max catches a client smaller than they
        // are. With h 600, bars of 20 and 5 and a share of 1.0, the message area gets 575 and the
        // upper part 0.
        r.messageHeight = std::max(0, std::min(part(h, s.message), h - messageBar - paneBar));
        int32_t upper = h - messageBar - r.messageHeight - paneBar;
        r.documentWidth = w;
        r.documentHeight = std::max(0, part(upper, s.document));
    } else {
        r.messageHeight = std::max(0, std::min(part(h, s.message), h - messageBar));
        r.documentHeight = std::max(0, h - messageBar - r.messageHeight);
        r.documentWidth = std::max(0, std::min(part(w, s.document), w - paneBar));
    }
    return r;
}

bool endPaneDrag(cPaneShares& s, cDraggedBar bar, int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness,
                 int32_t messageBar, cFocusTarget& focus) {
    focus = focusUnchanged;
    if (w <= 15 || h <= 15) return false;
    const int32_t half = thickness / 2;
    if (bar == dragMessageBar) {
        // Returns before messageRestore is set, so a collapsed message area keeps its last share
        // for restoring.
        if (y > h - 8) {
            s.message = 0.0;
            focus = s.editor >= 0.05 ? focusEditor : focusDocument;
            return true;
        }
        if (y < 8) {
            s.message = 1.0;
            focus = focusMessage;
        } else {
            s.message = double(h - y - half - 1) / h;
        }
        s.messageRestore = s.message;
        return true;
    }
    if (s.horizontal) {
        // layoutPanes rewrites the upper and editor shares, so it works on a copy here.
        cPaneShares now = s;
        const int32_t messageTop = h - layoutPanes(now, w, h, messageBar, thickness).messageHeight - messageBar;
        if (y < 8) {
            s.document = 0.0;
            focus = focusEditor;
        } else if (y > h - messageBar - 8) {
            s.message = 0.0;
            s.document = 1.0;
            // The pane bar was dropped below the top of the message bar: the message area shrinks
            // to the drop point and the document takes everything above it.
            focus = focusDocument;
        } else if (y > messageTop) {
            s.message = s.messageRestore = double(h - y - half - 1) / h;
            s.document = 1.0;
            focus = focusDocument;
        } else if (y > messageTop - 8) {
            s.document = 1.0;
            focus = focusDocument;
        } else {
            // Here y is at least 8 and at most messageTop - 8, so the divisor is at least 16.
            s.document = double(y - half) / messageTop;
            focus = focusEditorIfFromMessage;
        }
        return true;
    }
    if (x < 8) {
        s.document = 1.0;
        focus = focusDocument;
    } else if (x > w - 8) {
        s.document = 0.0;
        focus = focusEditor;
    } else {
        // The document lies on the right: with w 800, x 500 and half 3 its share is 296 / 800 =
        // 0.37.
        s.document = double(w - half - x - 1) / w;
        focus = focusEditorIfFromMessage;
    }
    return true;
}
