// A graph's changes that the document can undo: the Graph dialog's edit and the zoom by a
// dragged rectangle, each writing a state record of what changed to an old-state and a
// new-state tape, and the restoring of such a record.
#include <cmath>
#include <memory>
#include <new>

#include "graph/cGraph.h"
#include "graph/graphDialogs.h"
#include "platform/byteOrder.h"
#include "util/cTape.h"
#include "util/messages.h"
#include "util/numberText.h"

namespace {
// Changes a graph in ways the document can undo, and restores either side of such a change. A
// state record is a mask byte followed by the parts whose bits are set, from the lowest bit to the
// highest. The edit and zoomToRect methods write the same mask to both tapes, each part's old form
// before it is changed, and loadFromBuffer reads the parts back in that order. Each of them
// empties the frame rectangle after a change, which makes the next full drawing lay the graph out
// again.
enum : uint8_t {
    // The eight bits fill the single mask byte. Writers and reader must handle the parts in this
    // order, as nothing else on the tape marks where a part begins.
    stateTraces = 0x01, stateLineStyles = 0x02, stateFrame = 0x04, stateTitles = 0x08, stateYAxes = 0x10,
    stateXAxes = 0x20, stateLegend = 0x40, stateFlags = 0x80
};

// Whether two records store the same bytes (their stored form is exactly their compared fields).
template <class R> bool sameForm(const R& a, const R& b) {
    cTape ta, tb;
    a.writeTape(ta);
    b.writeTape(tb);
    // The lengths are compared first, so the byte comparison cannot run past the end of the second
    // tape.
    return ta.position() == tb.position() && std::equal(ta.buffer(), ta.buffer() + ta.position(), tb.buffer());
}

// Compares the styles of all slots, also those beyond the traces in use, because a record stores
// the whole array.
bool sameStyles(const cGraphLineStyle* a, const cGraphLineStyle* b) {
    for (int i = 0; i < graphMaxTraces; ++i)
        if (!sameForm(a[i], b[i])) return false;
    return true;
}

// The count goes first as 16 bits; loadFromBuffer needs it to know how many traces to read.
void writeTraces(cTape& t, const cGraphTrace* traces, int32_t count) {
    putI16(t, int16_t(count));
    for (int32_t i = 0; i < count; ++i) traces[i].writeTape(t);
}

}  // namespace

// The graph only points at the caller's array and takes no ownership. Traces it held before are
// not released here.
void cGraph::borrowTraces(cGraphTrace* slots, int32_t count) {
    traces_ = slots;
    traceCount_ = int8_t(count);
}

// Changes the count alone; the borrowed array must have at least that many entries.
void cGraph::setBorrowedTraceCount(int32_t count) { traceCount_ = int8_t(count); }

// Lets go of the borrowed array without freeing it.
void cGraph::returnTraces() {
    traces_ = nullptr;
    traceCount_ = 0;
}

// Returns 1 after a zoom; on 0 neither the graph nor the tapes have been touched. The dragged
// rectangle is measured from the frame's top left corner, as the plot's edges are below.
int32_t cGraph::zoomToRect(const zRect& dragged, cTape& oldState, cTape& newState) {
    zRect r = dragged;
    // The drag may have run in any direction, so the edges are put in order. Right and bottom then
    // become the last unit inside, which lets a rectangle one unit wide pass the test for
    // emptiness.
    if (r.right < r.left) std::swap(r.left, r.right);
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
    --r.right;
    --r.bottom;
    const zRect& f = layout[layoutFrameRect];
    const zRect& p = layout[layoutPlotRect];
    const long double pl = p.left - f.left, pt = p.top - f.top, pr = p.right - f.left, pb = p.bottom - f.top;
    // An empty rectangle or plot zooms nothing (it would divide by nothing).
    if (r.right < r.left || r.bottom < r.top || pr <= pl || pb <= pt) return 0;
    long double yFrom, yTo, yStep, xFrom, xTo, xStep;
    effectiveRange(yAxes, yFrom, yTo, yStep);
    effectiveRange(xAxes, xFrom, xTo, xStep);
    uint8_t mask = 0;
    // A direction in which the rectangle is as long as the plot keeps its scale, as does one whose
    // range has no extent.
    if (r.bottom - r.top != pb - pt && yFrom != yTo) mask |= stateYAxes;
    if (r.right - r.left != pr - pl && xFrom != xTo) mask |= stateXAxes;
    if (!mask) return 0;
    putU8(oldState, mask);
    putU8(newState, mask);
    if (mask & stateYAxes) {
        yAxes.writeTape(oldState);
        const long double span = pb - pt, range = yTo - yFrom;
        // Screen y grows downwards, so the lower edge gives the new start. With the plot from 10
        // to 110, a range of 0 to 50 and a drag from 35 to 85, the start is 25 / 100 * 50 = 12.5
        // and the end 50 - 12.5 = 37.5.
        yAxes.scale.zoomTo(yFrom + (pb - r.bottom) / span * range, yTo + (pt - r.top) / span * range, span + 1, 1);
        yAxes.writeTape(newState);
    }
    if (mask & stateXAxes) {
        xAxes.writeTape(oldState);
        const long double span = pr - pl, range = xTo - xFrom;
        // The start is measured from the plot's left edge and the end from its right one, so a
        // drag beyond the plot widens the range.
        xAxes.scale.zoomTo(xFrom + (r.left - pl) / span * range, xTo + (r.right - pr) / span * range, span + 1, 0);
        xAxes.writeTape(newState);
    }
    layout[layoutFrameRect] = zRect{};
    return 1;
}

// Returns 0 when the edit is cancelled or cannot be carried out, and 1 after OK, even if nothing
// changed and both tapes are empty.
int32_t cGraph::edit(zWindow* window, cTape& oldState, cTape& newState, cExModule* module, int32_t flag) {
    std::unique_ptr<cGraphEditDlg> dialog(new (std::nothrow) cGraphEditDlg(window, *this, module, flag));
    // The dialog has already run inside its constructor, so its result is known here. It is kept
    // until the end because the working copy is reached through it.
    if (!dialog || dialog->completed() != 1 || !dialog->workingCopy()) return 0;
    cGraph& copy = *dialog->workingCopy();

    const bool frozenChanged = copy.isFrozen() != isFrozen();
    const bool stillFrozen = !frozenChanged && isFrozen();
    uint8_t mask = 0;
    bool warn = false;
    if (copy.traceCount_ != traceCount_) {
        mask |= stateTraces;
        warn = stillFrozen;
    }
    // One difference is enough to set the bit, but a graph that stays frozen is searched further,
    // since a changed name must also raise the warning. A changed legend text alone does not.
    for (int32_t i = 0; i < traceCount_ && i < copy.traceCount_ && !(mask & stateTraces && !stillFrozen); ++i) {
        const cGraphTrace &a = traces_[i], &b = copy.traces_[i];
        const bool names = a.yText != b.yText || a.xText != b.xText || a.errText != b.errText;
        if (names || a.legend != b.legend) mask |= stateTraces;
        if (names && stillFrozen) warn = true;
    }
    if (!sameStyles(lineStyles, copy.lineStyles)) mask |= stateLineStyles;
    if (!sameForm(frame, copy.frame)) mask |= stateFrame;
    if (!sameForm(titles, copy.titles)) mask |= stateTitles;
    if (!sameForm(yAxes, copy.yAxes)) mask |= stateYAxes;
    if (!sameForm(xAxes, copy.xAxes)) mask |= stateXAxes;
    if (!sameForm(legend, copy.legend)) mask |= stateLegend;
    if (copy.isFullWidth() != isFullWidth() || frozenChanged) mask |= stateFlags;

    if (warn && askOkCancel("Data was modified while in Freeze Data mode!\nWill refresh and freeze again.", "Graph",
                            window) != idOk)
        return 0;
    // Traces whose names change must not keep the copies of their old variables.
    if (frozenChanged) {
        if (isFrozen()) freezeTraces(0);
    } else if (warn) {
        // The data is thawed and the flag cleared so that the test further down sees an unfrozen
        // graph and freezes it again with the new variables.
        freezeTraces(0);
        graphFlags &= uint8_t(~graphFrozen);
        dialog->thawSlots();
    }

    if (mask) {
        if ((mask & stateTraces) && copy.traceCount_ != traceCount_) {
            // Without room for the new traces the edit is abandoned whole.
            cGraphTrace* fresh = copy.traceCount_ > 0 ? new (std::nothrow) cGraphTrace[size_t(copy.traceCount_)] : nullptr;
            // The allocation is tested before anything is written or dropped, so the graph still
            // has its old traces here.
            if (copy.traceCount_ > 0 && !fresh) {
                oldState.reset(0);
                newState.reset(0);
                return 0;
            }
            putU8(oldState, mask);
            putU8(newState, mask);
            // The old traces must reach the tape before dropTraces discards them.
            writeTraces(oldState, traces_, traceCount_);
            dropTraces();
            traces_ = fresh;
            traceCount_ = copy.traceCount_;
        } else {
            putU8(oldState, mask);
            putU8(newState, mask);
            if (mask & stateTraces) writeTraces(oldState, traces_, traceCount_);
        }
        if (mask & stateTraces) {
            writeTraces(newState, copy.traces_, copy.traceCount_);
            for (int32_t i = 0; i < traceCount_; ++i) {
                cGraphTrace &t = traces_[i], &c = copy.traces_[i];
                t.legend = c.legend;
                // With unchanged names the trace keeps its variables, and any frozen data, as they
                // are.
                if (t.yText == c.yText && t.xText == c.xText && t.errText == c.errText) continue;
                // The names are bound afresh: the copy's references may alias data it never owned.
                t.flags = uint8_t(c.flags & ~traceFrozen);
                t.setYText(c.yText);
                t.setXText(c.xText);
                t.setErrText(c.errText);
                t.yMin = c.yMin, t.yMax = c.yMax, t.xMin = c.xMin, t.xMax = c.xMax;
                t.bindVariables(module);
            }
        }
        // Freezing waits until the renamed traces are bound, so that it works on the new
        // variables.
        if (copy.isFrozen() && !isFrozen()) {
            freezeTraces(1);
            // After a warning the freeze setting itself has not changed, so the flags part below
            // may not run and the flag is set here. Otherwise it is left alone, so that the old
            // state is still recorded as unfrozen.
            if (warn) graphFlags |= graphFrozen;
        }
        if (mask & stateLineStyles) {
            for (int i = 0; i < graphMaxTraces; ++i) lineStyles[i].writeTape(oldState), copy.lineStyles[i].writeTape(newState);
            for (int i = 0; i < graphMaxTraces; ++i) lineStyles[i] = copy.lineStyles[i];
        }
        // Here and in the lines below the old form is written before the assignment overwrites it.
        if (mask & stateFrame) frame.writeTape(oldState), copy.frame.writeTape(newState), frame = copy.frame;
        if (mask & stateTitles) titles.writeTape(oldState), copy.titles.writeTape(newState), titles = copy.titles;
        if (mask & stateYAxes) yAxes.writeTape(oldState), copy.yAxes.writeTape(newState), yAxes = copy.yAxes;
        if (mask & stateXAxes) xAxes.writeTape(oldState), copy.xAxes.writeTape(newState), xAxes = copy.xAxes;
        if (mask & stateLegend) legend.writeTape(oldState), copy.legend.writeTape(newState), legend = copy.legend;
        if (mask & stateFlags) {
            putU8(oldState, isFullWidth() ? 1 : 0);
            // Two bytes, full width and then frozen; the reader only asks whether each is zero.
            putU8(oldState, isFrozen() ? 4 : 0);
            putU8(newState, copy.isFullWidth() ? 1 : 0);
            putU8(newState, copy.isFrozen() ? 4 : 0);
            setFullWidth(copy.isFullWidth());
            if (copy.isFrozen()) graphFlags |= graphFrozen;
            else graphFlags &= uint8_t(~graphFrozen);
        }
        if (mask & (stateTraces | stateLineStyles | stateLegend)) remeasureLegend();
        layout[layoutFrameRect] = zRect{};
    }
    // The size is not part of the record, so a change of size alone leaves both tapes empty.
    if (copy.width() != width() || copy.height() != height()) {
        setWidth(copy.width());
        setHeight(copy.height());
        layout[layoutFrameRect] = zRect{};
    }
    return 1;
}

// Takes one record, old or new, and returns 0 on every path, so the result does not tell whether
// anything was restored.
int32_t cGraph::loadFromBuffer(const uint8_t* buffer, uint32_t size, cExModule* module) {
    cTape t = cTape::cTapeOnBuffer(static_cast<const void*>(buffer), size);
    uint8_t mask = 0;
    getU8(t, mask);
    // An empty mask or a failed read leaves the graph as it is.
    if (!mask || t.status() != 0) return 0;
    if (mask & stateTraces) {
        int16_t count = 0;
        getI16(t, count);
        // A failed allocation keeps the traces held; they take what fits.
        if (count != traceCount_) allocateTraces(count);
        // Limits the count to the traces held: if 5 are stored but only 3 are held, 3 are kept; a
        // negative count gives none.
        const int32_t kept = count < 0 ? 0 : (count <= traceCount_ ? count : traceCount_);
        traceCount_ = int8_t(kept);
        // All stored traces are read, even those that find no room, because the next part begins
        // only after the last of them.
        for (int32_t i = 0; i < (count < 0 ? 0 : count); ++i) {
            cGraphTrace read;
            read.readTape(t);
            if (i >= kept) continue;
            cGraphTrace& held = traces_[i];
            held.legend = read.legend;
            if (held.yText == read.yText && held.xText == read.xText && held.errText == read.errText) continue;
            // Other names: the copies of the old variables go, the new ones are frozen below.
            held.setFrozen(0);
            held.setYText(read.yText);
            held.setXText(read.xText);
            held.setErrText(read.errText);
        }
        for (int32_t i = 0; i < traceCount_; ++i) traces_[i].bindVariables(module);
    }
    if (mask & stateLineStyles)
        for (cGraphLineStyle& ls : lineStyles) ls.readTape(t);
    if (mask & stateFrame) frame.readTape(t);
    if (mask & stateTitles) titles.readTape(t);
    if (mask & stateYAxes) yAxes.readTape(t), yAxes.readNumbers();
    if (mask & stateXAxes) xAxes.readTape(t), xAxes.readNumbers();
    if (mask & stateLegend) legend.readTape(t);
    if (mask & stateFlags) {
        uint8_t full = 0, frozen = 0;
        getU8(t, full);
        getU8(t, frozen);
        setFullWidth(full);
        if (frozen) graphFlags |= graphFrozen;
        else graphFlags &= uint8_t(~graphFrozen);
    }
    if (mask & (stateTraces | stateLineStyles | stateLegend)) remeasureLegend();
    // Runs for every record, after the flag is restored and the traces are bound, so that renamed
    // traces in a frozen graph are frozen again even if the record has no flags part.
    freezeTraces(isFrozen() ? 1 : 0);
    layout[layoutFrameRect] = zRect{};
    return 0;
}
