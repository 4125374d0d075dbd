// Editing commands as the pane runs them (each inside an undo step): typing, templates, rows,
// deletion, selections and the undo ring. Every case is checked against a fresh parse, then
// undone to the text it started from and redone to the text it made, position by position.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "eqWriterFixture.h"

namespace {
// Step codes. The last three leave their step open, so a run of the same kind of keystroke is
// undone at once; any other code closes its step as soon as the command has run.
constexpr int otherCommand = 0, backspace = 8, typing = 43, deleteKey = 127;

using editBench = eqDialogBench;

// A command as the pane runs it: typing keeps its step open for the next keystroke.
bool cmd(cEqWriter& w, int code, const std::function<bool(cEqWriter&)>& f) {
    // The step has to be open before the command changes anything, so that undo can return to the
    // text and caret from before it.
    w.beginStep(code);
    const bool done = f(w);
    // A step left open here is closed by a later endStep, by a caret move or by the next step of
    // another kind. Tests that count steps call endStep first.
    if (code != typing && code != backspace && code != deleteKey) w.endStep();
    w.layout();
    return done;
}

// Picks the insert call from the character, since the writer has separate commands for letters,
// operators and the rest: in "a+1", a goes to insertLetter, + to insertSymbol and 1 to
// insertOther. It stops at the first refused character and leaves the earlier ones in the text.
bool type(cEqWriter& w, const std::string& keys) {
    for (char c : keys) {
        const uint8_t u = uint8_t(c);
        const bool ok = cmd(w, typing, [u](cEqWriter& x) {
            if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) return x.insertLetter(u);
            if (u == '+' || u == '-' || u == '=' || u == '<' || u == '>') return x.insertSymbol(u);
            return x.insertOther(u);
        });
        if (!ok) return false;
    }
    return true;
}

std::string line0(const cEqWriter& w) { return std::string(w.chars.begin(), w.chars.end()); }


// Steps back as far as the ring goes and then forward again, checking the tree and runs after each
// single step, so a failure shows at the step that caused it. It returns void because the ASSERT
// macros leave the function with a plain return; a failure ends this helper, not the calling test.
void undoAllAndRedo(cEqWriter& w, const std::string& before, const std::string& after) {
    while (w.canUndo()) {
        ASSERT_TRUE(w.undo());
        ASSERT_TRUE(eqWriterInStep(w));
    }
    EXPECT_EQ(eqContents(w), before);
    while (w.canRedo()) {
        ASSERT_TRUE(w.redo());
        ASSERT_TRUE(eqWriterInStep(w));
    }
    EXPECT_EQ(eqContents(w), after);
}
}  // namespace

TEST(EqEditCommands, CommandsKeepTextTreeAndUndoInStep) {
    // Data bytes for the array case: two rows and two columns. That case's lambdas capture it by
    // reference, so it has to outlive the loop over the cases.
    const uint8_t twoByTwo[2] = {2, 2};
    struct editCase {
        const char* name;
        const char* notation;
        int caret;
        std::function<bool(cEqWriter&)> run;
        int steps;
        std::function<void(cEqWriter&)> check;
    } cases[] = {
        {"three letters are one step", "{[1,1]{}}", 3, [](cEqWriter& w) { return type(w, "abc"); }, 1,
         [](cEqWriter& w) { EXPECT_EQ(line0(w).substr(3, 3), "abc"); }},
        {"a caret move between letters splits the steps", "{[1,1]{}}", 3,
         [](cEqWriter& w) { return type(w, "ab") && w.moveLeft(false) && type(w, "c"); }, 2,
         [](cEqWriter& w) { EXPECT_EQ(line0(w).substr(3, 3), "acb"); }},
        {"Enter in a row splits it", "{[1,1]{ab}}", 4, [](cEqWriter& w) { return cmd(w, 0, &cEqWriter::newRow); }, 1,
         [](cEqWriter& w) {
             // The string literals are split after \x1e because a following a or b would be read
             // as more hex digits of the escape. The split puts a closer at 4 and an opener at 5,
             // so the caret stands at 6, before b.
             EXPECT_EQ(line0(w).substr(2), "\x1e" "a\x1f\x1e" "b\x1f\x1f");
             EXPECT_EQ(w.caret, 6);
             EXPECT_EQ(w.groups.current->pos, 5);
         }},
        {"Enter in a numerator nests a rows template and splits it", "{[1,1]{{[4,1]{ab}{c}}}}", 7,
         [](cEqWriter& w) { return cmd(w, 0, &cEqWriter::newRow); }, 1,
         [](cEqWriter& w) {
             // The numerator holds one rows template of two rows: a, then b.
             EXPECT_EQ(std::vector<uint8_t>(w.kinds.begin() + 5, w.kinds.begin() + 16),
                       (std::vector<uint8_t>{30, 30, 33, 30, 122, 31, 30, 122, 31, 31, 31}));
             // From the numerator's opener at 5, the nested template opens at 6, its first row at
             // 8 and its second at 11, so b is at 12. Two parents up from the second row is the
             // numerator again.
             EXPECT_EQ(w.caret, 12);
             EXPECT_EQ(w.groups.current->pos, 11);
             EXPECT_EQ(w.groups.current->parent->parent->pos, 5);
         }},
        {"Delete at the end of a row joins the next", "{[1,1]{a}{b}}", 4,
         [](cEqWriter& w) { return cmd(w, deleteKey, &cEqWriter::deleteForward); }, 1,
         [](cEqWriter& w) { EXPECT_EQ(line0(w).substr(2), "\x1e" "ab\x1f\x1f"); }},
        {"joining the last two rows of a nested rows template dissolves it", "{[1,1]{x{[1,1]{a}{b}}y}}", 8,
         [](cEqWriter& w) { return cmd(w, deleteKey, &cEqWriter::deleteForward); }, 1,
         [](cEqWriter& w) {
             // The join removes the closer and opener between a and b, and as one row is left, the
             // nested template's own opener, template byte and row opener go too. The caret at 8
             // moves back by those three positions, to 5.
             EXPECT_EQ(line0(w).substr(2), "\x1exaby\x1f\x1f");
             EXPECT_EQ(w.caret, 5);
         }},
        {"Delete at the end of the last row does nothing", "{[1,1]{a}}", 4,
         [](cEqWriter& w) { return !cmd(w, deleteKey, &cEqWriter::deleteForward); }, 0,
         [](cEqWriter& w) { EXPECT_EQ(w.length(), 6); }},
        {"Delete on an opener removes the whole group", "{[1,1]{a{[4,1]{x}{y}}b}}", 4,
         [](cEqWriter& w) { return cmd(w, deleteKey, &cEqWriter::deleteForward); }, 1,
         [](cEqWriter& w) { EXPECT_EQ(line0(w).substr(2), "\x1e" "ab\x1f\x1f"); }},
        {"a group and then letters deleted in one step", "{[1,1]{{[4,1]{x}{y}}ab}}", 3,
         [](cEqWriter& w) {
             // The first Delete takes the whole fraction, nine positions, and the next two take a
             // and b, which brings 16 positions down to the 5 of an empty row.
             return cmd(w, deleteKey, &cEqWriter::deleteForward) && cmd(w, deleteKey, &cEqWriter::deleteForward) &&
                    cmd(w, deleteKey, &cEqWriter::deleteForward);
         },
         1, [](cEqWriter& w) { EXPECT_EQ(w.length(), 5); }},
        {"Backspace after a stacked fraction enters its numerator", "{[1,1]{{[4,1]{a}{b}}}}", 12,
         [](cEqWriter& w) { return cmd(w, backspace, &cEqWriter::deleteBackward); }, 0,
         [](cEqWriter& w) {
             // Nothing is deleted and no step is recorded: the caret only moves from behind the
             // fraction into the end of a box. That is 7, after a, for the stacked form, and 10,
             // after b, for the slanted one.
             EXPECT_EQ(w.length(), 14);
             EXPECT_EQ(w.caret, 7);
         }},
        {"Backspace after a slanted fraction enters its denominator", "{[1,1]{{[4,2]{a}{b}}}}", 12,
         [](cEqWriter& w) { return cmd(w, backspace, &cEqWriter::deleteBackward); }, 0,
         [](cEqWriter& w) { EXPECT_EQ(w.caret, 10); }},
        {"Backspace held down is one step", "{[1,1]{abc}}", 6,
         [](cEqWriter& w) {
             // The fourth Backspace finds the caret at the start of the only row and must return
             // false without adding a step.
             return cmd(w, backspace, &cEqWriter::deleteBackward) && cmd(w, backspace, &cEqWriter::deleteBackward) &&
                    cmd(w, backspace, &cEqWriter::deleteBackward) && !cmd(w, backspace, &cEqWriter::deleteBackward);
         },
         1, [](cEqWriter& w) { EXPECT_EQ(w.length(), 5); }},
        {"Backspace at the start of a row joins it to the row before", "{[1,1]{a}{b}}", 6,
         [](cEqWriter& w) { return cmd(w, backspace, &cEqWriter::deleteBackward); }, 1,
         [](cEqWriter& w) { EXPECT_EQ(line0(w).substr(2), "\x1e" "ab\x1f\x1f"); }},
        {"a fraction's caret lands in its numerator", "{[1,1]{x}}", 4,
         [](cEqWriter& w) { return cmd(w, 0, [](cEqWriter& x) { return x.insertTemplate(4, 1, 0, 0, nullptr); }); },
         1,
         [](cEqWriter& w) {
             // A box count of 0 lets the template use its own count, here two boxes. They arrive
             // empty, and the caret goes to 7, between the numerator's opener and closer.
             EXPECT_EQ(std::vector<uint8_t>(w.kinds.begin() + 4, w.kinds.begin() + 11),
                       (std::vector<uint8_t>{30, 36, 30, 31, 30, 31, 31}));
             EXPECT_EQ(w.caret, 7);
             EXPECT_EQ(w.groups.current->pos, 6);
         }},
        {"an array gets rows times columns cells", "{[1,1]{}}", 3,
         [&](cEqWriter& w) { return cmd(w, 0, [&](cEqWriter& x) { return x.insertTemplate(29, 2, 4, 2, twoByTwo); }); },
         1,
         [](cEqWriter& w) {
             // Five positions for the empty equation, five for the array's opener, template byte,
             // two data bytes and closer, and two for each of the four cells make 18. The first
             // cell opens at 7, so the caret is at 8.
             EXPECT_EQ(w.length(), 5 + 5 + 8);
             EXPECT_EQ(w.caret, 8);
         }},
        {"a template with a wrong box count is refused whole", "{[1,1]{}}", 3,
         [](cEqWriter& w) { return !cmd(w, 0, [](cEqWriter& x) { return x.insertTemplate(4, 1, 3, 0, nullptr); }); },
         0, [](cEqWriter& w) { EXPECT_EQ(w.length(), 5); }},
        {"a superscript and a hat", "{[1,1]{x}}", 4,
         [](cEqWriter& w) {
             // The hat, the superscript and the typed 2 have different step codes or close at
             // once, which makes three steps.
             return cmd(w, 0, [](cEqWriter& x) { return x.addHat(6); }) && cmd(w, 0, &cEqWriter::insertSuperscript) &&
                    type(w, "2");
         },
         3, [](cEqWriter& w) { EXPECT_EQ(w.hatRuns[0].valueAt(3), 6); }},
        {"deleting the whole equation leaves one empty row", "{[1,1]{ab}{{[4,1]{x}{y}}}}", 4,
         [](cEqWriter& w) {
             w.selectAll();
             return cmd(w, 0, &cEqWriter::deleteSelection);
         },
         1,
         [](cEqWriter& w) {
             EXPECT_EQ(w.length(), 5);
             EXPECT_EQ(w.caret, 3);
             EXPECT_FALSE(w.hasSelection());
         }},
        {"deleting a selection inside a box", "{[1,1]{a{[4,1]{x}{y}}bc}}", 3,
         [](cEqWriter& w) {
             w.anchorSelection();
             // Three moves take the caret from 3 to 4, 13 and 14: over a, over the fraction as a
             // whole and over b. The anchor has to be set before them and the selection extended
             // after them.
             w.moveRight(true), w.moveRight(true), w.moveRight(true);
             w.extendSelection();
             return cmd(w, 0, &cEqWriter::deleteSelection);
         },
         1, [](cEqWriter& w) { EXPECT_EQ(line0(w).substr(2), "\x1e" "c\x1f\x1f"); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        editBench b;
        cEqWriter& w = b.open(c.notation, c.caret);
        ASSERT_TRUE(w.isValid());
        // Taken before the first command, so the undo pass has the exact starting contents to
        // compare with.
        const std::string before = eqContents(w);
        EXPECT_TRUE(c.run(w));
        // Typing, Backspace and Delete leave their step open, so it is closed here before the
        // steps are counted.
        w.endStep();
        EXPECT_TRUE(eqWriterInStep(w));
        EXPECT_EQ(w.undoCount(), c.steps);
        c.check(w);
        // The contents are copied into the argument before the helper starts to undo, so they
        // still describe the edited state.
        undoAllAndRedo(w, before, eqContents(w));
    }
}

TEST(EqEditCommands, TheRingKeepsThirtyOneSteps) {
    editBench b;
    cEqWriter& w = b.open("{[1,1]{}}", 3);
    // Code 0 closes each step at once, so the 35 characters make 35 steps, four more than the ring
    // can hold.
    for (int i = 0; i < 35; ++i) ASSERT_TRUE(cmd(w, otherCommand, [i](cEqWriter& x) { return x.insertOther(uint8_t('0' + i % 10)); }));
    int undone = 0;
    while (w.undo()) ++undone;
    EXPECT_EQ(undone, cEqWriter::undoSteps);
    // The four oldest stay.
    EXPECT_EQ(line0(w).substr(3, 4), "0123");
    // Five positions of the empty equation and the four characters whose steps were dropped;
    // redoing the other 31 brings the length to 40.
    EXPECT_EQ(w.length(), 9);
    EXPECT_TRUE(eqWriterInStep(w));
    int redone = 0;
    while (w.redo()) ++redone;
    EXPECT_EQ(redone, cEqWriter::undoSteps);
    EXPECT_EQ(w.length(), 40);
    // A new step after an undo forgets what could have been redone.
    ASSERT_TRUE(w.undo());
    ASSERT_TRUE(cmd(w, otherCommand, [](cEqWriter& x) { return x.insertOther('z'); }));
    EXPECT_FALSE(w.canRedo());
}

TEST(EqEditCommands, UndoPutsTheCaretBackAndAskedButtonsFollow) {
    editBench b;
    cEqWriter& w = b.open("{[1,1]{}}", 3);
    ASSERT_TRUE(type(w, "ab"));
    EXPECT_TRUE(w.canUndo());  // the open step counts
    ASSERT_TRUE(cmd(w, 0, &cEqWriter::newRow));
    ASSERT_TRUE(type(w, "c"));
    w.endStep();
    // Read after the last step is closed, so the increase checked below comes from the undos.
    const int buttons = b.dialog.undoButtons;
    ASSERT_TRUE(w.undo());
    // After "ab" and Enter, the first row closes at 5 and the second opens at 6, so its empty
    // place is 7. Undoing Enter puts the caret back at 5, in the row that opens at 2.
    EXPECT_EQ(w.caret, 7);  // before "c", in the second row
    EXPECT_EQ(w.groups.current->pos, 6);
    ASSERT_TRUE(w.undo());
    EXPECT_EQ(w.caret, 5);  // before Enter
    EXPECT_EQ(w.groups.current->pos, 2);
    EXPECT_GT(b.dialog.undoButtons, buttons);
    ASSERT_TRUE(w.redo());
    EXPECT_EQ(w.caret, 7);  // after Enter
}

TEST(EqEditCommands, AnInsertionThatCannotFinishLeavesNothingHalfMade) {
    // Fractions nested until the depth limit refuses one: that one leaves no trace.
    editBench b;
    cEqWriter& w = b.open("{[1,1]{}}", 3);
    int made = 0;
    std::string before;
    for (;;) {
        before = eqContents(w);
        if (!cmd(w, otherCommand, [](cEqWriter& x) { return x.insertTemplate(4, 1, 0, 0, nullptr); })) break;
        // Each fraction leaves the caret in its numerator, so the next one nests a level deeper.
        // The bound of 200 ends the loop should no insertion be refused.
        ASSERT_LT(++made, 200);
    }
    EXPECT_GT(made, 50);
    EXPECT_EQ(eqContents(w), before);
    EXPECT_TRUE(eqWriterInStep(w));
    // The refused insertion must not count as a step. More than 50 were made, so the ring is full
    // and the count is undoSteps.
    EXPECT_EQ(w.undoCount(), std::min(made, cEqWriter::undoSteps));
    // A new row there would nest a rows template: refused the same way.
    EXPECT_FALSE(cmd(w, otherCommand, &cEqWriter::newRow));
    EXPECT_EQ(eqContents(w), before);
    EXPECT_TRUE(eqWriterInStep(w));
}

TEST(EqEditCommands, ATextModeCharacterTakesTheDialogsFontSizeAndStyle) {
    editBench b;
    cEqWriter& w = b.open("{[1,1]{a}}", 4);
    b.dialog.text = true;
    b.dialog.font = 1, b.dialog.size = 24, b.dialog.italic = 0, b.dialog.bold = 1, b.dialog.underline = 1;
    // Code 97 is none of the three that stay open, so this step closes at once.
    ASSERT_TRUE(cmd(w, 97, [](cEqWriter& x) { return x.insertTextChar('T'); }));
    w.endStep();
    EXPECT_EQ(w.kinds[4], eqKind::other);
    EXPECT_EQ(w.textModeRun.valueAt(4), 1);
    EXPECT_EQ(w.fontRun.valueAt(4), 1);
    // The run stores a percentage of the base size: 24 over a base of 12 is 200. The dialog size 0
    // used further down gives 100.
    EXPECT_EQ(w.sizeRun.valueAt(4), 200);
    EXPECT_EQ(w.styleRun.valueAt(4), 4 | 8);  // upright, bold, underlined, not automatic
    // In math mode the dialog's italic state overrides the automatic style.
    b.dialog.text = false, b.dialog.italic = 1, b.dialog.bold = 0, b.dialog.size = 0;
    ASSERT_TRUE(cmd(w, typing, [](cEqWriter& x) { return x.insertLetter('b'); }));
    // The mask keeps the automatic, italic and bold bits, 1, 2 and 4. Underline, 8, is left out
    // because the dialog still has it switched on. The result 2 means italic without the automatic
    // bit.
    EXPECT_EQ(w.styleRun.valueAt(5) & 7, 2);
    EXPECT_EQ(w.sizeRun.valueAt(5), 100);
    EXPECT_TRUE(eqWriterInStep(w));
}
