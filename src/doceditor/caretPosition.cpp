// The caret position engine: the x of a position in a laid-out line and the caret's context
// there, walked with the painter's rules on the drawing display.
#include <cmath>

#include "docmodel/cDocInfo.h"
#include "docmodel/inbandCodes.h"
#include "objects/cObject.h"
#include "objects/cObjectList.h"
#include "doceditor/lineEngines.h"
#include "doceditor/lineWalk.h"

// Finds where the caret stands by walking a laid-out line from its first byte to the wanted one.
// Each round of the main loop scans a run of characters, measures it, adds a justification gap if
// one is due and then handles one in-band code. x grows in device pixels and is turned into
// document units at the end, while record copies offset, attributes and font metrics into pos
// whenever something with a place in the line has been passed. Without document info or a drawing
// display pos stays untouched.
void linePositionToX(const cDocLine& line, int32_t position, const cStyleAttr& style, const uint8_t* text,
                     int32_t length, cParaPosInfo& pos, cLineContext& ctx) {
    using lineWalk::at;
    if (!ctx.info || !ctx.drawing) return;
    if (!text) length = 0;
    const cDocInfo& info = *ctx.info;
    cLineDisplay& d = *ctx.drawing;
    cDisplayLock hold(d);

    const lineWalk::lineSetup w = lineWalk::beginLineWalk(line, style, text, length, pos, ctx);
    const int32_t lineEnd = w.lineEnd, visibleEnd = w.visibleEnd, justified = w.justified, x0 = w.leftX;
    if (position > lineEnd) position = lineEnd;
    int32_t x = x0, extra = w.extra, remainder = w.remainder;
    // Holds the attributes as the codes set them. Styles are resolved only in copies, so that
    // later codes still apply to the unresolved values.
    cCharAttr local = line.startAttr;
    zTextMetrics m;
    int32_t overhang = w.overhang, descent = w.descent;
    const uint8_t threshold = w.threshold;
    // fontPending delays the font selection until something is measured, so several codes in a row
    // cost one selection.
    bool fontPending = false, passed = false;
    lineWalk::shownText shown;

    auto record = [&](int32_t at) {
        pos.offset = at;
        pos.charAttr = local;
        pos.descent = descent;
        pos.overhang = overhang;
        passed = false;
    };

    int32_t runStart = line.start, scan = line.start;
    while (runStart < position) {
        uint8_t pending;
        bool gap = false;
        for (;;) {
            while (scan < position && text[scan] > threshold) ++scan;
            // 33 stands for an ordinary character: it is neither a space nor a code, so the end of
            // the walk triggers no special handling.
            pending = scan >= position || scan >= lineEnd ? 33 : text[scan];
            if (pending != ' ') break;
            while (scan < position && text[scan] == ' ') ++scan;
            pending = scan < lineEnd ? text[scan] : 33;
            // A row of spaces earns one gap, however long: in "a  b" both spaces are measured with
            // the run and the extra width is added once, before "b". Spaces up to the justified
            // point, or with nothing visible after them, earn none.
            gap = scan > justified && scan < visibleEnd && scan <= position && pending != ' ';
            if (gap || scan >= position || !(pending > 32)) break;
        }
        // These codes take up room themselves, so a waiting font must be selected for them even
        // when no characters precede them. Attribute codes are left out.
        const bool itemAhead = pending == codeTab || pending == codeNonBreakingSpace || pending == codePageBreak ||
                               pending == codeLineBreak || pending == codeAnchor || pending == codeEquationNumber ||
                               (pending >= codeFigureField && pending <= codeDate);
        if (scan > runStart || itemAhead) {
            if (fontPending) {
                cCharAttr r = local;
                resolveCharAttr(r, style);
                if (d.selectRunFont(r, m)) {
                    // The runs before had the old overhang taken off. When the new font's is
                    // smaller, the difference is given back: from 3 to 1 adds 2 pixels. At the
                    // left edge there is no earlier run to correct.
                    if (overhang > m.overhang && x > x0) x += overhang - m.overhang;
                    descent = m.descent;
                    overhang = m.overhang;
                }
                fontPending = false;
            }
            if (scan > runStart) {
                // A field whose target is missing shows as one character, as painting shows it.
                const bool oneChar = at(text, length, scan) == 0 && (text[runStart] == '-' || text[runStart] == '_');
                x += (oneChar ? d.extent(text[runStart] == '-' ? "?" : "_") : d.extent(text + runStart, scan - runStart)) -
                     overhang;
                passed = true;
            }
        }
        if (gap && scan < lineEnd) {
            x += extra;
            // Pixels that do not divide evenly go one each to the first gaps: with extra 2 and
            // remainder 3, three gaps get 3 pixels and the rest 2.
            if (remainder > 0) ++x, --remainder;
        }
        // What the run passed is recorded before a code is handled: attribute codes alone
        // never move the recorded position.
        if (passed) record(scan);
        // A code that starts at the wanted position lies behind the caret and is not handled.
        if (scan < position && pending < 32) {
            switch (pending) {
                case 0:
                    // This NUL closes a field, so the caret's field context ends with it.
                    ++scan;
                    if (scan <= position) {
                        passed = true;
                        pos.kindAtCaret = 0;
                        pos.objectIndex = -1;
                    }
                    break;
                case codeFont: case codeSize: case codeStyleBits: case codeVpos: case codeColor:
                    lineWalk::applyCode(local, pending, at(text, length, scan + 1));
                    // Colour does not change widths, so it needs no new font. None of these codes
                    // sets passed, so a caret right after one keeps the attributes of the text
                    // before it.
                    if (pending != codeColor) fontPending = true;
                    scan += formatCodeLength;
                    break;
                case codeTab:
                    // The tab's width is read from the text behind its code, not computed here.
                    x += lineWalk::numberAt(text, length, scan + 1);
                    scan += 6;
                    passed = true;
                    break;
                case codeNonBreakingSpace:
                    x += d.extent(" ") - overhang;
                    ++scan;
                    passed = true;
                    break;
                case codePageBreak: {
                    d.selectTableFont(0, info.requestedSize, 0xEA);
                    x += overhang + d.extent("\xA4");
                    ++scan;
                    passed = true;
                    break;
                }
                case codeLineBreak:
                    x += overhang + 10;
                    ++scan;
                    passed = true;
                    break;
                case codeFigureField: case codeTableField: case codeReferenceField: case codeEquationField:
                    // Only the code byte is skipped, so the field's own characters are measured as
                    // the next run, with pos already marking the caret as inside the field.
                    pos.kindAtCaret = 3;
                    pos.fieldCode = pending;
                    pos.objectIndex = lineWalk::fieldNumber(text, length, scan + 1);
                    ++scan;
                    passed = true;
                    break;
                case codeAnchor: case codeEquationNumber: {
                    // The object number starts 1 byte after an anchor code but 3 bytes after an
                    // equation number code, and the codes take 4 and 6 bytes in all.
                    const int32_t number =
                        lineWalk::numberAt(text, length, pending == codeAnchor ? scan + 1 : scan + 3);
                    scan += pending == codeAnchor ? 4 : 6;
                    // An object that is not found adds no width, yet its bytes are still passed.
                    if (cObject* object = info.objects ? info.objects->object(number) : nullptr)
                        x += object->pixelWidth(d.display());
                    passed = true;
                    break;
                }
                case codeFigureNumber: case codeTableNumber: case codeReferenceNumber:
                    // The width is that of the text shown on screen, not of the stored number.
                    lineWalk::numberedItemText(pending, lineWalk::numberAt(text, length, scan + 1), shown);
                    x += d.extent(shown.bytes, shown.count) - overhang;
                    scan += 4;
                    passed = true;
                    break;
                case codePageNumber: case codeDate:
                    // scan moves first, so the date's argument is found at scan - 2: a code at 20
                    // moves scan to 23 and the byte read is 21. If the position falls inside the
                    // code, nothing is added.
                    scan += pending == codePageNumber ? 2 : 3;
                    if (scan <= position) {
                        if (pending == codePageNumber) lineWalk::pageNumberText(ctx, pos.page, shown);
                        else lineWalk::dateText(ctx, at(text, length, scan - 2), shown);
                        x += d.extent(shown.bytes, shown.count) - overhang;
                        passed = true;
                    }
                    break;
                default:
                    // A byte that may not stand in text: the caret stays at the line's left edge.
                    return;
            }
            // A code's fixed length could carry the walk beyond the line, so it is held at the
            // end.
            if (scan > lineEnd) scan = lineEnd;
        }
        runStart = scan;
        // Recorded again after the code, so that the offset and attributes include the item just
        // passed.
        if (passed) record(runStart);
    }
    // On the NUL after a field's last character the caret has left the field.
    if (pos.kindAtCaret == 3 && pos.offset < length && text[pos.offset] == 0) {
        pos.kindAtCaret = 0;
        pos.objectIndex = -1;
    }
    // Takes the middle of the pixel before x, then undoes origin and scale: with x 101, device
    // origin 0, scale 2 and document origin 10, the result is 100.5 / 2 + 10 = 60.25.
    pos.x = (x - 1 + 0.5 - info.deviceOriginX) / info.hScale + info.docOriginX;
    resolveCharAttr(pos.charAttr, style);
    // Compares the recorded offset, not the requested position, so attribute codes left at the end
    // of the line can keep this at 0.
    pos.keptAtLineEnd = pos.offset >= lineEnd ? 1 : 0;
}
