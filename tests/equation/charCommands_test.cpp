// Character commands on a writer: each case runs commands and then checks that the text, the
// runs, the group tree kept in step and the tape all agree.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "eqInvariant.h"
#include "eqWriterFixture.h"

namespace {
// Gives the whole character row as one string, openers and closers included, so an index into the
// string equals a position in the writer.
std::string line0(const cEqWriter& w) { return std::string(w.chars.begin(), w.chars.end()); }
}  // namespace

TEST(EqCharCommands, CommandsKeepLinesRunsAndTreeInStep) {
    // The notation {[1,1]{}} parses to five positions: opener, template byte, row opener, row
    // closer, closer. Caret 3 is therefore inside the empty row, and the expected indexes below
    // count these bytes too. A case about a refusal negates the command, because run has to return
    // true.
    struct cmdCase {
        const char* name;
        const char* notation;
        int caret;
        std::function<bool(cEqWriter&)> run;
        std::function<void(cEqWriter&)> check;
    } cases[] = {
        {"letters into the empty row", "{[1,1]{}}", 3,
         [](cEqWriter& w) { return w.insertLetter('a') && w.insertLetter('b') && w.insertLetter('c'); },
         [](cEqWriter& w) {
             EXPECT_EQ(line0(w).substr(3, 3), "abc");
             EXPECT_EQ(w.kinds[3], eqKind::letter);
             EXPECT_EQ(w.caret, 6);
             EXPECT_EQ(w.styleRun.valueAt(4), 3);  // automatic, italic
         }},
        {"a comma is stored as 14", "{[1,1]{x}}", 4, [](cEqWriter& w) { return w.insertOther(','); },
         [](cEqWriter& w) {
             EXPECT_EQ(w.chars[4], 14);
             EXPECT_EQ(w.kinds[4], eqKind::other);
         }},
        {"kinds of every command", "{[1,1]{}}", 3,
         [](cEqWriter& w) {
             return w.insertSymbol('=') && w.insertGreek('a', true) && w.insertSpace(2) && w.insertSpace(5) &&
                    w.insertOther('7');
         },
         [](cEqWriter& w) {
             // The five calls fill positions 3 to 7. A space of 2 gets the kind space while a
             // space of 5 gets the kind tab, and the character at 5 is the number that was passed.
             EXPECT_EQ(std::vector<uint8_t>(w.kinds.begin() + 3, w.kinds.begin() + 8),
                       (std::vector<uint8_t>{eqKind::op, eqKind::greek, eqKind::space, eqKind::tab, eqKind::other}));
             EXPECT_EQ(w.chars[5], 2);
         }},
        {"typing before a fraction shifts its groups", "{[1,1]{{[4,1]{x}{y}}}}", 3,
         [](cEqWriter& w) { return w.insertLetter('q'); },
         [](cEqWriter& w) { EXPECT_EQ(w.groups.root->firstChild->firstChild->pos, 4); }},
        {"typing in a numerator shifts the denominator", "{[1,1]{{[4,1]{x}{y}}}}", 6,
         [](cEqWriter& w) { return w.insertLetter('z') && w.insertOther('1'); },
         [](cEqWriter& w) { EXPECT_EQ(line0(w).substr(6, 3), "z1x"); }},
        {"deleting characters and their attributes", "{[1,1]{abc}}", 4,
         [](cEqWriter& w) { return w.deleteChars(2); },
         [](cEqWriter& w) {
             // Caret 4 lies after a, so b and c at 4 and 5 go. The text shrinks from 8 positions
             // to 6, and the font run has to shrink with it.
             EXPECT_EQ(line0(w).substr(3, 1), "a");
             EXPECT_EQ(w.length(), 6);
             EXPECT_EQ(w.fontRun.length(), 6);
         }},
        {"deleting a group's opener is refused", "{[1,1]{{[4,1]{x}{y}}}}", 3,
         [](cEqWriter& w) { return !w.deleteChars(1); }, [](cEqWriter& w) { EXPECT_EQ(w.length(), 14); }},
        {"a fifth hat replaces the fourth", "{[1,1]{x}}", 4,
         [](cEqWriter& w) {
             // The hats go to position 3, the character before the caret, one in each of the four
             // runs. With those in use, the fifth hat (6) overwrites the 4 in the last run, and
             // removeHat then clears that run alone.
             return w.addHat(1) && w.addHat(2) && w.addHat(3) && w.addHat(4) && w.addHat(6);
         },
         [](cEqWriter& w) {
             EXPECT_EQ(w.hatRuns[0].valueAt(3), 1);
             EXPECT_EQ(w.hatRuns[3].valueAt(3), 6);
             EXPECT_TRUE(w.removeHat());
             EXPECT_EQ(w.hatRuns[3].valueAt(3), 0);
             EXPECT_EQ(w.hatRuns[2].valueAt(3), 3);
         }},
        {"no hat on an opener", "{[1,1]{x}}", 3, [](cEqWriter& w) { return !w.addHat(1); },
         [](cEqWriter& w) { EXPECT_EQ(w.hatRuns[0].valueAt(2), 0); }},
        {"an array's data bytes", "{[1,1]{{[29,1,1,2]{a}{b}}}}", 3,
         [](cEqWriter& w) {
             // Only the template's own data bytes; the byte is set back so the array keeps its boxes.
             const bool set = w.setTemplateByte(4, 1, 3) && w.chars[6] == 3;
             // Data byte 1 of the template byte at 4 sits at 4 + 1 + 1 = 6. Index 2 is past the
             // two data bytes, and position 3 is the group's opener, so both of those writes must
             // be refused.
             return set && w.setTemplateByte(4, 1, 2) && !w.setTemplateByte(4, 2, 1) && !w.setTemplateByte(3, 0, 1);
         },
         [](cEqWriter& w) { EXPECT_EQ(w.chars[6], 2); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        eqBench b;
        cEqWriter& w = b.make(c.notation);
        ASSERT_TRUE(w.isValid());
        w.caret = c.caret;
        // The caret was assigned directly, so the current group has to be looked up for it before
        // a command runs.
        w.groups.findCurrent(w, c.caret);
        EXPECT_TRUE(c.run(w));
        EXPECT_TRUE(eqWriterInStep(w));
        c.check(w);
    }
}

TEST(EqCharCommands, ANewCharacterAfterAnOpenerGivesTheOpenerItsAttributes) {
    eqBench b;
    cEqWriter& w = b.make("{[1,1]{x}}");
    // The arguments of setRange are the position, the value and the count.
    w.fontRun.setRange(2, 1, 1);  // the row's opener names another font
    w.caret = 3;
    ASSERT_TRUE(w.insertLetter('a'));
    // The letter does not pick up font 1 from the opener before it: it gets -1, and the opener is
    // rewritten to match.
    EXPECT_EQ(w.fontRun.valueAt(3), -1);
    EXPECT_EQ(w.fontRun.valueAt(2), -1);
    // A character after an existing one takes its font and size.
    w.fontRun.setRange(3, 1, 1);
    w.sizeRun.setRange(3, 150, 1);
    // Adds two positions, 4 and 5, to the attributes without adding characters. They have to be
    // removed again before the in-step check can hold.
    ASSERT_TRUE(w.insertAttrPositions(4, 2));
    EXPECT_EQ(w.fontRun.valueAt(4), 1);
    EXPECT_EQ(w.sizeRun.valueAt(5), 150);
    EXPECT_EQ(w.nudgeXRun.valueAt(5), 0);
    ASSERT_TRUE(w.removeAttrPositions(4, 2));
    EXPECT_TRUE(eqWriterInStep(w));
}
