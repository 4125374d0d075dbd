// Caret moves through the laid-out boxes of templates and rows, selections, and the private
// clipboard record with its picture: what is copied, how it pastes, and damaged records that
// paste nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "eqWriterFixture.h"
#include "platform/heap.h"
#include "platform/wmf/wmfPlayer.h"
#include "platform/byteOrder.h"

namespace {
using caretBench = eqDialogBench;

// The characters as one string, with the group openers (0x1E) and closers (0x1F) among them, so
// two states of an equation can be compared whole, nesting included.
std::string line0(const cEqWriter& w) { return std::string(w.chars.begin(), w.chars.end()); }

// Takes a copy of the record and frees the buffer that getData hands over. A null pointer gives an
// empty vector.
std::vector<uint8_t> clipRecord(eqTestServices& s) {
    uint32_t n = 0;
    uint8_t* p = s.clip.getData(cEqWriter::equationClipboardFormat(), &n);
    std::vector<uint8_t> out(p, p + (p ? n : 0));
    globalFree(p);
    return out;
}
}  // namespace

TEST(EqCaret, MovesFollowTheTemplateFlagsAndTheBoxes) {
    // Positions count stored characters, with openers, closers and template characters included.
    // In "{[1,1]{{[4,1]{a}{b}}c}}" the row opens at 2, the fraction at 3, the numerator at 5 and
    // the denominator at 8; "a" is 6 and "c" is 12. Caret 7 is therefore the end of the numerator,
    // and leaving the fraction to the right gives 12.
    struct moveCase {
        const char* name;
        const char* notation;
        int caret;
        std::function<bool(cEqWriter&)> move;
        bool moved;
        // boxAfter is the position of the box's opener, so a caret at the start of a box is
        // boxAfter + 1. In the array cases caret 23 is the start of the cell opening at 22; one
        // row up is three cells, or 9 characters, less: 14.
        int caretAfter, boxAfter;
    } cases[] = {
        {"Right from a stacked numerator leaves the fraction", "{[1,1]{{[4,1]{a}{b}}c}}", 7,
         [](cEqWriter& w) { return w.moveRight(false); }, true, 12, 2},
        {"Right from a slanted numerator enters the denominator", "{[1,1]{{[4,2]{a}{b}}c}}", 7,
         [](cEqWriter& w) { return w.moveRight(false); }, true, 9, 8},
        {"Right from a side-by-side numerator enters the denominator", "{[1,1]{{[4,3]{a}{b}}c}}", 7,
         [](cEqWriter& w) { return w.moveRight(false); }, true, 9, 8},
        {"Right onto a fraction enters its main box", "{[1,1]{{[4,1]{a}{b}}c}}", 3,
         [](cEqWriter& w) { return w.moveRight(false); }, true, 6, 5},
        {"Left out of a numerator's start leaves the fraction", "{[1,1]{{[4,1]{a}{b}}c}}", 6,
         [](cEqWriter& w) { return w.moveLeft(false); }, true, 3, 2},
        {"Left from a slanted denominator's start goes to the numerator", "{[1,1]{{[4,2]{a}{b}}c}}", 9,
         [](cEqWriter& w) { return w.moveLeft(false); }, true, 7, 5},
        {"Left at the first position answers false", "{[1,1]{ab}}", 3, [](cEqWriter& w) { return w.moveLeft(false); },
         false, 3, 2},
        {"Right at the end of the last row answers false", "{[1,1]{ab}}", 5,
         [](cEqWriter& w) { return w.moveRight(false); }, false, 5, 2},
        {"Shift+Right passes over a template whole", "{[1,1]{a{[4,1]{x}{y}}b}}", 4,
         [](cEqWriter& w) { return w.moveRight(true); }, true, 13, 2},
        {"Shift+Left passes back over it", "{[1,1]{a{[4,1]{x}{y}}b}}", 13, [](cEqWriter& w) { return w.moveLeft(true); },
         true, 4, 2},
        {"Shift+Right cannot leave the box", "{[1,1]{a}}", 4, [](cEqWriter& w) { return w.moveRight(true); }, false, 4, 2},
        {"Down to the next row", "{[1,1]{a}{b}}", 4, [](cEqWriter& w) { return w.moveDown(); }, true, 6, 5},
        {"Up to the row before", "{[1,1]{a}{b}}", 7, [](cEqWriter& w) { return w.moveUp(); }, true, 3, 2},
        {"Up in the first row answers false", "{[1,1]{a}{b}}", 4, [](cEqWriter& w) { return w.moveUp(); }, false, 4, 2},
        {"Down from a stacked numerator to its denominator", "{[1,1]{{[4,1]{a}{b}}c}}", 7,
         [](cEqWriter& w) { return w.moveDown(); }, true, 9, 8},
        // A 3 x 3 array in the second row: cells open at 10, 13, ... 34.
        {"Up in a 3 x 3 array reaches the cell above", "{[1,1]{z}{{[29,1,3,3]{a}{b}{c}{d}{e}{f}{g}{h}{i}}}}", 23,
         [](cEqWriter& w) { return w.moveUp(); }, true, 14, 13},
        {"Down in the array reaches the cell below", "{[1,1]{z}{{[29,1,3,3]{a}{b}{c}{d}{e}{f}{g}{h}{i}}}}", 23,
         [](cEqWriter& w) { return w.moveDown(); }, true, 32, 31},
        {"Up in the array's first row goes to the row above", "{[1,1]{z}{{[29,1,3,3]{a}{b}{c}{d}{e}{f}{g}{h}{i}}}}",
         14, [](cEqWriter& w) { return w.moveUp(); }, true, 3, 2},
        {"Home leaves for the start of the outer row", "{[1,1]{ab{[4,1]{x}{y}}}}", 9,
         [](cEqWriter& w) { return w.moveHome(false); }, true, 3, 2},
        {"End in the box stays in the box", "{[1,1]{ab{[4,1]{x}{y}}}}", 8, [](cEqWriter& w) { return w.moveEnd(true); },
         true, 9, 7},
        {"Home in the box when already there", "{[1,1]{ab}}", 3, [](cEqWriter& w) { return w.moveHome(true); }, false, 3,
         2},
        {"Last goes to the end of the last row", "{[1,1]{a}{bc}}", 3, [](cEqWriter& w) { return w.moveLast(false); },
         true, 8, 5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for each case keeps caret and selection from carrying over.
        caretBench b;
        cEqWriter& w = b.open(c.notation, c.caret);
        ASSERT_TRUE(w.isValid());
        EXPECT_EQ(c.move(w), c.moved);
        EXPECT_EQ(w.caret, c.caretAfter);
        // The caret position and the current box are separate state, and a move has to update
        // both, so the two are checked together.
        ASSERT_TRUE(w.groups.current);
        EXPECT_EQ(w.groups.current->pos, c.boxAfter);
    }
}

TEST(EqCaret, ShiftRightSelectsAWholeTemplateAndTheRectangleSpansIt) {
    caretBench b;
    cEqWriter& w = b.open("{[1,1]{a{[4,1]{x}{y}}b}}", 4);
    int x = 0, top = 0, height = 0, baseline = 0;
    w.caretRect(x, top, height, baseline);
    // caretX is refreshed from caretRect by hand before the selection is anchored and again before
    // it is extended, because the selection keeps x values besides its positions.
    w.caretX = x;
    w.anchorSelection();
    ASSERT_TRUE(w.moveRight(true));
    w.caretRect(x, top, height, baseline);
    w.caretX = x;
    w.extendSelection();
    int s = 0, e = 0;
    w.selectionRange(s, e);
    EXPECT_EQ(s, 4);
    // The fraction takes positions 4 to 12, from its opener to its closer. The end is exclusive,
    // so one Shift+Right lands on 13, where "b" is.
    EXPECT_EQ(e, 13);
    const cEqGroup* fraction = w.groups.current->firstChild;
    const cEqRect r = w.selectionRect();
    EXPECT_LE(r.left, fraction->left);
    EXPECT_GE(r.right, fraction->right);
    // Vertically the rectangle follows the box the selection lies in, not the fraction.
    EXPECT_EQ(r.top, w.groups.current->top);
    EXPECT_GT(b.dialog.selectionButtons, 0);
    // The same range once the x values are worked out again from the positions.
    const cEqRect before = r;
    // Works the x values out from the positions alone, which must agree with those gathered from
    // caretX during the move.
    w.updateSelectionX();
    EXPECT_EQ(w.selectionRect().left, before.left);
    EXPECT_EQ(w.selectionRect().right, before.right);
}

TEST(EqClipboard, TheRecordHoldsNKindsCharactersAndTheTenRangeForms) {
    caretBench b;
    cEqWriter& w = b.open("{[1,1]{xaby}}", 4);
    // Position 5 is "b": opener, template character and row opener take 0 to 2, then come "x" at 3
    // and "a" at 4. The value 3 covers one character.
    w.hatRuns[0].setRange(5, 3, 1);  // a dot over b
    // The anchor has to be set before the moves and the selection extended after them. The caret
    // goes from 4 to 6, which selects "ab".
    w.anchorSelection();
    w.moveRight(true), w.moveRight(true);
    w.extendSelection();
    ASSERT_TRUE(w.copy());
    EXPECT_EQ(cEqWriter::equationClipboardFormat(), zClipboard::registerFormat("Cavorin-Equation"));
    EXPECT_EQ(zClipboard::mimeType(cEqWriter::equationClipboardFormat()), "application/x-cavorin-equation");
    // n as 32 bits with the low byte first, then n kinds, then n characters.
    std::vector<uint8_t> expected = {2, 0, 0, 0, 122, 122, 'a', 'b'};
    // One run over both characters: a 16-bit count of runs, the value with its low byte first, and
    // the length 2. For -1 that gives 1, 0, 0xFF, 0xFF, 2.
    auto form16 = [&](int16_t v) {
        for (uint8_t x : {1, 0, int(uint16_t(v) & 0xFF), int(uint16_t(v) >> 8), 2}) expected.push_back(x);
    };
    auto form8 = [&](uint8_t v) {
        for (uint8_t x : {1, 0, int(v), 2}) expected.push_back(x);
    };
    form16(0), form16(0), form16(-1), form16(100);  // nudges, font, size
    form8(3), form8(0);  // style (automatic, laid out italic), text mode
    // Two runs of length 1, since the value changes between "a" and "b"; the other nine forms need
    // only one run.
    for (uint8_t x : {2, 0, 0, 1, 3, 1}) expected.push_back(x);  // hat 1: none, then a dot
    form8(0), form8(0), form8(0);
    EXPECT_EQ(clipRecord(b.services), expected);
}

TEST(EqClipboard, PastingWholeEquationsRowsAndContent) {
    struct pasteCase {
        const char* name;
        const char* from;
        const char* into;
        int caret;
        // Some literals are split because "a" and "b" are hex digits: "\x1ea" would be read as a
        // single escape.
        const char* text;  // line 0 after the rows template's character
        int caretAfter, boxAfter;
    } cases[] = {
        {"a whole one-row equation pastes only its content", "{[1,1]{ab}}", "{[1,1]{x}}", 4, "\x1exab\x1f\x1f", 6, 2},
        {"two rows into an empty row become rows", "{[1,1]{a}{b}}", "{[1,1]{x}{}}", 6,
         "\x1ex\x1f\x1e" "a\x1f\x1e" "b\x1f\x1e\x1f\x1f", 12, 11},
        {"two rows into a row with content nest as a rows template", "{[1,1]{a}{b}}", "{[1,1]{x}}", 4,
         "\x1ex\x1e\x01\x1e" "a\x1f\x1e" "b\x1f\x1f\x1f\x1f", 13, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        caretBench b;
        cEqWriter& source = b.open(c.from, 3);
        source.selectAll();
        ASSERT_TRUE(source.copy());
        // The clipboard belongs to the bench's services, so the copied record is still there after
        // a second equation is opened.
        cEqWriter& w = b.open(c.into, c.caret);
        EXPECT_TRUE(w.clipboardHasEquation());
        const std::string before = line0(w);
        // The step around the paste makes it one entry, so a single undo below restores the old
        // characters and a single redo brings the paste back.
        w.beginStep(0);
        ASSERT_TRUE(w.paste());
        w.endStep();
        EXPECT_TRUE(eqWriterInStep(w));
        // Skips the outer opener and the template character at positions 0 and 1.
        EXPECT_EQ(line0(w).substr(2), c.text);
        // With two rows pasted into the empty row, the new rows go in before it and the caret
        // stays in it, at 12 in the box opening at 11. The nested paste leaves the caret behind
        // the new group, at 13 in the box opening at 2.
        EXPECT_EQ(w.caret, c.caretAfter);
        EXPECT_EQ(w.groups.current->pos, c.boxAfter);
        ASSERT_TRUE(w.undo());
        EXPECT_EQ(line0(w), before);
        EXPECT_TRUE(eqWriterInStep(w));
        ASSERT_TRUE(w.redo());
        EXPECT_EQ(line0(w).substr(2), c.text);
        EXPECT_TRUE(eqWriterInStep(w));
    }
}

TEST(EqClipboard, TheCopysPictureIsTwoMillimetresLargerEachWay) {
    caretBench b;
    cEqWriter& w = b.open("{[1,1]{x{[4,1]{a}{b}}y}}", 3);
    w.selectBox();
    // Making the picture must not disturb the writer, so the caret, and below it the zoom, are
    // compared with their values from before the copy.
    const int caretBefore = w.caret;
    ASSERT_TRUE(w.copy());
    EXPECT_EQ(w.caret, caretBefore);
    EXPECT_EQ(w.zoom, 2);  // the dialog's zoom is back
    zMetafilePict pict;
    ASSERT_TRUE(b.services.clip.getMetafilePict(pict));
    // The window extent the picture sets: the selection in 0.1 mm plus the margins.
    const uint8_t* p = pict.metafile.bits();
    const uint32_t n = pict.metafile.size();
    int extX = -1, extY = -1;
    // Walks the metafile's records after its 18-byte header. A record starts with its size in
    // 16-bit words and its function number, and parameters begin at byte 6. The bound makes sure
    // those six bytes can be read.
    for (uint32_t at = 18; at + 6 <= n;) {
        const uint32_t words = uint32_t(p[at] | p[at + 1] << 8 | p[at + 2] << 16 | uint32_t(p[at + 3]) << 24);
        const int fn = p[at + 4] | p[at + 5] << 8;
        // The height is stored before the width.
        if (fn == 0x020C) extY = int16_t(p[at + 6] | p[at + 7] << 8), extX = int16_t(p[at + 8] | p[at + 9] << 8);
        // A size below 3 words could not hold the record's own start, and 0 would keep the loop on
        // the same spot. Function 0 ends the file.
        if (words < 3 || fn == 0) break;
        at += words * 2;
    }
    ASSERT_GT(extX, 20);
    ASSERT_GT(extY, 20);
    // The window extent counts 0.1 mm and xExt counts 0.01 mm. An extX of 120 is a selection of
    // 100 plus 20 for the margins: 100 * 10 + 200 = 1200.
    EXPECT_EQ(pict.xExt, (extX - 20) * 10 + 200);
    EXPECT_EQ(pict.yExt, (extY - 20) * 10 + 200);
    // The picture drawn into an image, for a person to look at.
    ImageDisplay image(extX * 2, extY * 2);
    EXPECT_TRUE(playMetafile(pict.metafile, image, zRect{0, 0, extX * 2, extY * 2}));
    EXPECT_TRUE(image.writePng(std::string(CAVORIN_PICTURES_DIR) + "/equation/copyPicture.png"));
    // One pixel that is not white is enough. The mask drops the top byte, which is not part of the
    // colour.
    bool ink = false;
    for (int y = 0; y < image.height() && !ink; ++y)
        for (int x = 0; x < image.width() && !ink; ++x) ink = (image.at(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_TRUE(ink);
}

TEST(EqClipboard, ADamagedRecordIsRefusedAndChangesNothing) {
    // A sound record of "ab", then damaged in one way each.
    caretBench b;
    cEqWriter& source = b.open("{[1,1]{ab}}", 3);
    source.selectAll();
    ASSERT_TRUE(source.copy());
    const std::vector<uint8_t> sound = clipRecord(b.services);
    // The range forms begin after 4 bytes of n, 2 kinds and 2 characters. The first is a 16-bit
    // form, so ranges is the low byte of its run count and ranges + 4 the length of its run:
    // setting that to 1 covers one character of two.
    const size_t ranges = 8;
    struct damage {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> apply;
    } damages[] = {
        {"no n", [](std::vector<uint8_t>& r) { r.erase(r.begin() + 3, r.end()); }},
        {"n of 0", [](std::vector<uint8_t>& r) { r[0] = 0; }},
        {"n below 0", [](std::vector<uint8_t>& r) { r[3] = 0x80; }},
        {"n beyond the data", [](std::vector<uint8_t>& r) { r[0] = 200; }},
        {"a range form cut short", [](std::vector<uint8_t>& r) { r.pop_back(), r.pop_back(); }},
        {"a range form covering too few", [&](std::vector<uint8_t>& r) { r[ranges + 4] = 1; }},
        {"a range form of no entries", [&](std::vector<uint8_t>& r) { r[ranges] = 0; }},
        {"an opener without its closer", [](std::vector<uint8_t>& r) { r[4] = eqKind::opener, r[6] = eqKind::opener; }},
        {"a closer alone", [](std::vector<uint8_t>& r) { r[5] = eqKind::closer, r[7] = eqKind::closer; }},
        {"a kind that is no character", [](std::vector<uint8_t>& r) { r[4] = 5; }},
        {"a template character outside a group", [](std::vector<uint8_t>& r) { r[4] = 36; }},
    };
    for (auto& d : damages) {
        SCOPED_TRACE(d.name);
        // Damage goes into a fresh copy, so each record has only its own fault.
        std::vector<uint8_t> record = sound;
        d.apply(record);
        b.services.clip.empty();
        ASSERT_TRUE(b.services.clip.setData(cEqWriter::equationClipboardFormat(), record.data(), record.size()));
        cEqWriter& w = b.open("{[1,1]{xy}}", 4);
        const std::string before = line0(w);
        // The refused paste happens inside an open step, so the checks also show that closing a
        // step without a change adds nothing to undo.
        w.beginStep(0);
        EXPECT_FALSE(w.paste());
        w.endStep();
        EXPECT_EQ(line0(w), before);
        // The font run covers as many characters as the equation holds, so a half-done paste would
        // show up as a difference in length.
        EXPECT_EQ(w.fontRun.length(), w.length());
        EXPECT_FALSE(w.canUndo());
        EXPECT_TRUE(eqWriterInStep(w));
    }
}

TEST(EqCaret, APointPutsTheCaretInTheBoxUnderIt) {
    caretBench b;
    cEqWriter& w = b.open("{[1,1]{x{[4,1]{ab}{c}}y}}", 3);
    const cEqGroup* fraction = w.groups.current->firstChild;
    // The fraction's first child is its numerator, and the next sibling is the denominator.
    const cEqGroup* denominator = fraction->firstChild->next;
    // Right of the middle of the denominator's one letter: after it.
    ASSERT_TRUE(w.hitTest(denominator->right - 1, (denominator->top + denominator->bottom) / 2));
    EXPECT_EQ(w.groups.current, denominator);
    // pos is the box's opener: pos + 1 is before its one letter, pos + 2 after it.
    EXPECT_EQ(w.caret, denominator->pos + 2);
    // In the current box only the x counts: the left edge is its start.
    EXPECT_TRUE(w.hitTestInBox(denominator->left - 50, 0));
    EXPECT_EQ(w.caret, denominator->pos + 1);
    // The same point again moves nothing, and the answer tells whether the caret moved.
    EXPECT_FALSE(w.hitTestInBox(denominator->left - 50, 0));
}
