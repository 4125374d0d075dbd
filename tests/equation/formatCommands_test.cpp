// Format and option commands through the dialog state double: what they change, what they
// refuse, the defaults they keep for new equations, and their undo; the Format page filled
// from the text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "eqWriterFixture.h"

namespace {
// A fourth installed face that the document has no entry for yet.
struct formatBench : eqDialogBench {
    // The added name lands at index 3, the number the font case below picks through the dialog. It
    // is pushed in the constructor so the face is listed before any test opens an equation.
    formatBench() { services.faceNames.push_back("Courier New"); }
};

// Selects the half-open range of positions from up to to, as a drag would. The order matters: both
// selection calls take no position of their own, so the caret has to stand at one end before the
// anchor is set and at the other before the selection is extended. In {[1,1]{abc}} the letters
// stand at 3, 4 and 5, so select(w, 3, 6) covers all three.
void select(cEqWriter& w, int from, int to) {
    w.caret = from;
    w.anchorSelection();
    w.caret = to;
    w.extendSelection();
}

// Gives the raw position characters, structure included: a box's opener reads as \x1e and its
// closer as \x1f. Expected literals are split after such an escape because the letters a to f
// would otherwise be read as more hex digits.
std::string line0(const cEqWriter& w) { return std::string(w.chars.begin(), w.chars.end()); }
}  // namespace

// Table of commands, each run on its own freshly opened equation inside one undo step. After the
// case's own check, undo has to bring back the starting tape byte for byte and redo the changed
// one.
TEST(EqFormatCommands, EachCommandChangesWhatItNamesAndUndoesWhole) {
    struct formatCase {
        const char* name;
        const char* notation;
        int caret;
        // Returns true when every command in the case answered as wanted, refusals included, so a
        // case can test a refusal and a change in one go. The dialog fields are set first because
        // the commands read their values from there.
        std::function<bool(cEqWriter&, eqDialogFake&)> run;
        // Serves as the expected result of run and also decides whether undo and redo are tried or
        // an empty undo history is demanded.
        bool changes;
        std::function<void(cEqWriter&, eqDialogFake&)> check;
    } cases[] = {
        {"the standard font is stored as -1", "{[1,1]{abc}}", 3,
         [](cEqWriter& w, eqDialogFake& d) {
             select(w, 3, 6);
             d.font = 1;  // Arial
             // Font 1 is stored as given, so the later -1 proves that the second command wrote the
             // standard face and not that the run was left untouched.
             const bool other = w.applyFont() && w.fontRun.valueAt(4) == 1;
             d.font = 0;  // the equation's standard face
             return other && w.applyFont();
         },
         true, [](cEqWriter& w, eqDialogFake&) { EXPECT_EQ(w.fontRun.valueAt(4), -1); }},
        {"a face not yet in the document is added", "{[1,1]{abc}}", 3,
         [](cEqWriter& w, eqDialogFake& d) {
             // Only b, at position 4, is selected; a at 3 has to keep -1, which shows that the
             // command stays inside the selection.
             select(w, 4, 5);
             d.font = 3;
             return w.applyFont();
         },
         true,
         [](cEqWriter& w, eqDialogFake&) {
             // The run holds an index into the document's font list, not the dialog's face number,
             // so the check goes through the entry to find face 3.
             EXPECT_EQ(w.doc->fonts.at(w.fontRun.valueAt(4)).fontNumber, 3);
             EXPECT_EQ(w.fontRun.valueAt(3), -1);
         }},
        {"automatic italic is refused in text mode", "{[1,1]{abc}}", 3,
         [](cEqWriter& w, eqDialogFake& d) {
             select(w, 3, 6);
             d.text = true;
             // In the italic field 1 is italic, 0 upright and -1 automatic; the last has a meaning
             // in math mode only.
             d.italic = -1;
             return w.applyItalic();
         },
         false, [](cEqWriter&, eqDialogFake&) {}},
        {"italic, then upright, then automatic in math mode", "{[1,1]{abc}}", 3,
         [](cEqWriter& w, eqDialogFake& d) {
             select(w, 3, 5);
             d.italic = 1;
             // The two low style bits carry the slant: 2 is italic, 0 upright, and bit 1 marks
             // automatic. The final check masks with 1 alone, since layout may set the italic bit
             // on an automatic letter.
             const bool italic = w.applyItalic() && (w.styleRun.valueAt(3) & 3) == 2;
             d.italic = 0;
             const bool upright = w.applyItalic() && (w.styleRun.valueAt(3) & 3) == 0;
             d.italic = -1;
             return italic && upright && w.applyItalic();
         },
         true, [](cEqWriter& w, eqDialogFake&) { EXPECT_EQ(w.styleRun.valueAt(4) & 1, 1); }},
        {"bold and underline; underline only in text mode", "{[1,1]{abc}}", 3,
         [](cEqWriter& w, eqDialogFake& d) {
             select(w, 3, 4);
             d.bold = 1;
             d.underline = 1;
             const bool mathRefused = !w.applyUnderline();
             d.text = true;
             // The comma expression sets bold to -1, the value for a mixed selection, and then
             // expects applyBold to refuse it. It stands last because && runs left to right, so
             // the real bold and underline are already applied. They are style bits 4 and 8, hence
             // the 12 in the check.
             return mathRefused && w.applyBold() && w.applyUnderline() && !(d.bold = -1, w.applyBold());
         },
         true, [](cEqWriter& w, eqDialogFake&) { EXPECT_EQ(w.styleRun.valueAt(3) & 12, 12); }},
        {"a size in points at the box's level", "{[1,1]{abc}}", 3,
         [](cEqWriter& w, eqDialogFake& d) {
             select(w, 3, 6);
             // A size of 0 has to be refused. The 18 points that follow are stored as a percentage
             // of the 12-point base at this level: 18 x 100 / 12 = 150.
             d.size = 0;
             const bool refused = !w.applySize();
             d.size = 18;
             return refused && w.applySize();
         },
         true, [](cEqWriter& w, eqDialogFake&) { EXPECT_EQ(w.sizeRun.valueAt(5), 150); }},
        {"a nudge without a selection moves the whole box", "{[1,1]{abc}}", 4,
         [](cEqWriter& w, eqDialogFake& d) {
             // With no selection the nudge is stored on the opener of the caret's box, position 2,
             // and the letter at 3 keeps 0. Screen pixels are converted to stored units by 4 /
             // zoom, so -2 becomes -2 x 4 / 2 = -4.
             d.shiftX = 3;
             d.shiftY = -2;
             return w.applyNudgeX() && w.applyNudgeY();
         },
         true,
         [](cEqWriter& w, eqDialogFake&) {
             EXPECT_EQ(w.nudgeXRun.valueAt(2), 6);  // 3 x 4 / zoom 2
             EXPECT_EQ(w.nudgeYRun.valueAt(2), -4);
             EXPECT_EQ(w.nudgeXRun.valueAt(3), 0);
         }},
        {"the rows alignment of the enclosing rows template", "{[1,1]{a{[4,1]{x}{y}}}}", 7,
         [](cEqWriter& w, eqDialogFake& d) {
             // The caret is in x, inside template 4 at position 4, which has no rows alignment, so
             // the command has to climb to the outer template 1. Its character at position 1 holds
             // the choice plus one: 2 is stored as 3. A second call with the same value changes
             // nothing and returns false.
             d.rowsAlignment = 2;
             return w.applyRowsAlignment() && !w.applyRowsAlignment();
         },
         true, [](cEqWriter& w, eqDialogFake&) { EXPECT_EQ(w.chars[1], 3); }},
        {"3 x 3 to 2 x 2 puts a caret from a removed cell into the first",
         "{[1,1]{{[29,1,3,3]{a}{b}{c}{d}{e}{f}{g}{h}{i}}}}", 30,
         [](cEqWriter& w, eqDialogFake& d) {
             // The cells start at position 7 and take three positions each, so caret 30 stands
             // after h, in the third row. That row is dropped, and the caret has to move to 8,
             // inside the first cell.
             d.rows = 2, d.columns = 2;
             return w.applyArraySize();
         },
         true,
         [](cEqWriter& w, eqDialogFake&) {
             // a b / d e remain.
             EXPECT_EQ(line0(w).substr(7), "\x1e" "a\x1f\x1e" "b\x1f\x1e" "d\x1f\x1e" "e\x1f\x1f\x1f\x1f");
             // Positions 5 and 6 hold the array's row and column counts, which have to follow the
             // cells.
             EXPECT_EQ(w.chars[5], 2);
             EXPECT_EQ(w.chars[6], 2);
             EXPECT_EQ(w.caret, 8);
             EXPECT_EQ(w.groups.current->pos, 7);
         }},
        {"2 x 2 to 3 x 3 keeps the caret in its cell", "{[1,1]{{[29,1,2,2]{a}{b}{c}{d}}}}", 18,
         [](cEqWriter& w, eqDialogFake& d) {
             // Cells are stored row by row, so a third column puts an empty cell between b and c
             // and moves d from fourth to fifth place.
             d.rows = 3, d.columns = 3;
             return w.applyArraySize();
         },
         true,
         [](cEqWriter& w, eqDialogFake&) {
             // Five positions for the outer template and its row, five for the array's opener,
             // three parameters and closer, three for each of the four filled cells and two for
             // each of the five empty ones: 32.
             EXPECT_EQ(w.length(), 5 + 5 + 4 * 3 + 5 * 2);
             // The caret stood after d, the fourth cell, now the fifth.
             EXPECT_EQ(w.chars[size_t(w.caret - 1)], 'd');
             // Cells a and b take 7 to 12, the new empty one 13 and 14, and c 15 to 17, so d's box
             // opens at 18.
             EXPECT_EQ(w.groups.current->pos, 18);
         }},
        {"the base size", "{[1,1]{a}}", 3,
         [](cEqWriter& w, eqDialogFake& d) {
             d.baseSizeField = 18;
             return w.applyBaseSize() && !w.applyBaseSize();
         },
         true, [](cEqWriter& w, eqDialogFake&) { EXPECT_EQ(w.baseSize, 18); }},
        {"fonts, spacing and the name length", "{[1,1]{a}}", 3,
         [](cEqWriter& w, eqDialogFake& d) {
             d.standardFont = 1, d.greekFont = 2, d.lineSpacing = 35, d.nameLength = 2;
             return w.applyFontsAndSpacing() && !w.applyFontsAndSpacing();
         },
         true,
         [](cEqWriter& w, eqDialogFake&) {
             EXPECT_EQ(w.standardFont, 1);
             EXPECT_EQ(w.lineSpacing, 35);
             // The name length is stored one higher than the dialog shows it: 2 becomes 3.
             EXPECT_EQ(w.uprightLength, 3);
         }},
        {"auto spacing and inheriting the base size", "{[1,1]{a}}", 3,
         [](cEqWriter& w, eqDialogFake& d) {
             d.autoSpacing = false;
             d.inherit = false;
             // Both results are taken before the return so that && cannot skip a command. The
             // inherit command is expected to report false, which leaves the case's true to the
             // spacing change; the check then wants both low option bits clear.
             const bool spacing = w.applyAutoSpacing();
             const bool inherits = w.applyInheritBaseSize();
             return spacing && !inherits && !w.applyAutoSpacing();
         },
         true, [](cEqWriter& w, eqDialogFake&) { EXPECT_EQ(w.optionFlags & 3, 0); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for each case keeps dialog fields, kept defaults and undo history from
        // leaking into the next one.
        formatBench b;
        cEqWriter& w = b.open(c.notation, c.caret);
        ASSERT_TRUE(w.isValid());
        const std::vector<uint8_t> before = eqTapeOf(w);
        // The step is opened around every case, even a refused one: an empty step must not leave
        // anything to undo.
        w.beginStep(0);
        EXPECT_EQ(c.run(w, b.dialog), c.changes);
        w.endStep();
        // Layout comes before the check and the tape, because it can change style bits that both
        // of them read.
        w.layout();
        EXPECT_TRUE(eqWriterInStep(w));
        c.check(w, b.dialog);
        if (!c.changes) {
            EXPECT_FALSE(w.canUndo());
            continue;
        }
        const std::vector<uint8_t> after = eqTapeOf(w);
        // Layout sets the italic bit of automatic words, so each state is laid out again.
        ASSERT_TRUE(w.undo());
        w.layout();
        EXPECT_TRUE(eqWriterInStep(w));
        EXPECT_EQ(eqTapeOf(w), before);
        ASSERT_TRUE(w.redo());
        w.layout();
        EXPECT_EQ(eqTapeOf(w), after);
    }
}

// No layout is called between the steps here, so the shown size and the tables' key have to be
// brought up to date by the command, undo and redo themselves.
TEST(EqFormatCommands, UndoingABaseSizeChangeShowsTheOldSizeAndRebuildsTheTables) {
    formatBench b;
    cEqWriter& w = b.open("{[1,1]{a}}", 3);
    // The key of the tables for the opening size of 12, used to tell whether they were rebuilt for
    // another size and then back.
    const uint32_t key12 = w.sizeTables.key;
    b.dialog.baseSizeField = 24;
    w.beginStep(0);
    ASSERT_TRUE(w.applyBaseSize());
    w.endStep();
    EXPECT_NE(w.sizeTables.key, key12);
    ASSERT_TRUE(w.undo());
    EXPECT_EQ(w.baseSize, 12);
    EXPECT_EQ(b.dialog.shownBaseSize, 12);
    EXPECT_EQ(w.sizeTables.key, key12);
    ASSERT_TRUE(w.redo());
    EXPECT_EQ(b.dialog.shownBaseSize, 24);
}

// A value equal to the built-in one is kept as -1, here base size 12, line spacing 20 and name
// length 4; other values are kept as they are.
TEST(EqFormatCommands, OptionsKeepTheirDefaultsWithTheBuiltInOnesAsMinusOne) {
    formatBench b;
    cEqWriter& w = b.open("{[1,1]{a}}", 3);
    b.dialog.baseSizeField = 12 + 2;
    ASSERT_TRUE(w.applyBaseSize());
    EXPECT_EQ(b.services.saved.baseSize, 14);
    b.dialog.baseSizeField = 12;
    ASSERT_TRUE(w.applyBaseSize());
    EXPECT_EQ(b.services.saved.baseSize, -1);
    b.dialog.standardFont = 1, b.dialog.lineSpacing = 20, b.dialog.nameLength = 4;
    ASSERT_TRUE(w.applyFontsAndSpacing());
    // The default font is kept by its name, while the equation itself holds a number.
    EXPECT_EQ(b.services.saved.standardFontName, "Arial");
    b.dialog.standardFont = 0, b.dialog.lineSpacing = 30, b.dialog.nameLength = 6;
    ASSERT_TRUE(w.applyFontsAndSpacing());
    EXPECT_EQ(b.services.saved.standardFontName, "");
    EXPECT_EQ(b.services.saved.lineSpacing, 30);
    // The kept length is the stored one, 6 + 1 = 7. Field value 4 is therefore the built-in 5 and
    // turns into -1 below.
    EXPECT_EQ(b.services.saved.uprightLength, 7);
    b.dialog.lineSpacing = 20, b.dialog.nameLength = 4;
    ASSERT_TRUE(w.applyFontsAndSpacing());
    EXPECT_EQ(b.services.saved.lineSpacing, -1);
    EXPECT_EQ(b.services.saved.uprightLength, -1);
    b.dialog.autoSpacing = false;
    ASSERT_TRUE(w.applyAutoSpacing());
    // Switching auto spacing off clears bit 1 and leaves bit 2 standing in the kept flags.
    EXPECT_EQ(b.services.saved.flags, 2);
    // Undoing an option change shows the Options page again.
    const int shown = b.dialog.optionsShown;
    w.beginStep(0);
    b.dialog.lineSpacing = 50;
    ASSERT_TRUE(w.applyFontsAndSpacing());
    w.endStep();
    ASSERT_TRUE(w.undo());
    EXPECT_EQ(w.lineSpacing, 20);
    EXPECT_GT(b.dialog.optionsShown, shown);
}

// Zoom moves through 1, 2 and 4. A call at either end returns false and leaves the value, so two
// steps out lead from 4 to 1 and the third is refused.
TEST(EqFormatCommands, ZoomStopsAtFourAndOne) {
    formatBench b;
    cEqWriter& w = b.open("{[1,1]{a}}", 3);
    ASSERT_EQ(w.zoom, 2);
    EXPECT_TRUE(w.zoomIn());
    EXPECT_FALSE(w.zoomIn());
    EXPECT_EQ(w.zoom, 4);
    EXPECT_TRUE(w.zoomOut());
    EXPECT_TRUE(w.zoomOut());
    EXPECT_FALSE(w.zoomOut());
    EXPECT_EQ(w.zoom, 1);
}

// The first cell opens at 7 with a at 8 and b at 9, so the caret at 10 takes its character
// attributes from b, the letter before it, and its nudge from the cell's opener.
TEST(EqFormatCommands, TheFormatPageShowsTheCaretsAttributesAndTheSelectionsCommonOnes) {
    formatBench b;
    cEqWriter& w = b.open("{[1,1]{{[29,3,2,2]{ab}{c}{d}{e}}}}", 10);
    w.styleRun.setRange(9, 5, 1);  // b: automatic, bold
    w.nudgeXRun.setRange(7, 8, 1);
    w.showFormat(false);
    EXPECT_EQ(b.dialog.shownItalic, -1);
    EXPECT_EQ(b.dialog.shownBold, 1);
    EXPECT_EQ(b.dialog.shownSize, 12);
    EXPECT_EQ(b.dialog.shownShiftX, 4);  // 8 x zoom 2 / 4
    EXPECT_TRUE(b.dialog.inArray);
    EXPECT_EQ(b.dialog.shownArray[0], 2);
    EXPECT_EQ(b.dialog.shownArray[1], 2);
    EXPECT_EQ(b.dialog.shownBaseSize, 12);
    // A selection of a and b: bold differs, the rest agrees.
    select(w, 8, 10);
    // With a selection, attributes that differ are shown as -1, and the array fields are no longer
    // offered although the selection lies inside a cell.
    w.showFormat(false);
    EXPECT_EQ(b.dialog.shownBold, -1);
    EXPECT_EQ(b.dialog.shownSize, 12);
    EXPECT_FALSE(b.dialog.inArray);
    // Math-mode toggles: unchecked, checked, automatic, unchecked.
    b.dialog.italic = 0;
    for (int expected : {1, -1, 0}) {
        // Each call writes the next state back to the dialog field, and the next call starts from
        // there.
        w.toggleItalic();
        EXPECT_EQ(b.dialog.italic, expected);
    }
}
