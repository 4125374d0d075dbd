/*
 * Exercises a reader that walks through lines of text and picks out numbers, digits, characters,
 * words and whole lines. A small in-memory source supplies the lines, and a fixture swaps its
 * contents and rewinds the reader between cases. The reader's position, line length and end flag
 * are public, and most tests check them along with the value read. The end flag tells whether the
 * latest read found nothing, so it can be set in the middle of the text and cleared by a later
 * success.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "values/numeric/inputReader.h"

namespace {

struct fakeLines : cInputLines {
    std::vector<std::string> lines;
    explicit fakeLines(std::vector<std::string> l) : lines(std::move(l)) {}
    int32_t lineCount() const override { return static_cast<int32_t>(lines.size()); }
    const char* lineText(int32_t line, int32_t* length) const override {
        *length = static_cast<int32_t>(lines[line].size());
        // An empty line yields a null pointer with length 0, so the reader has to go by the length
        // before it touches the text. The index is not checked here; it must be below lineCount().
        return lines[line].empty() ? nullptr : lines[line].data();
    }
};

struct InputReader : ::testing::Test {
    fakeLines text{{}};
    cInputReader reader{&text};
    // Replaces the lines inside the same object, so the reader's pointer stays good. The rewind is
    // needed because position, length and end flag still belong to the old text.
    void use(std::vector<std::string> l) {
        text.lines = std::move(l);
        reader.inputRewind();
    }
    double nextNumber() {
        // -99 stands for "no number found", so it must not occur as a real value in a test.
        double v = -99;
        if (reader.inputSeekNumber()) reader.inputReadNumber(&v);
        return v;
    }
};

TEST_F(InputReader, SeekNumberSkipsWordsAndKeepsSigns) {
    // Digits inside a word are passed over, as in abc12. A sign counts only when it follows no
    // word and touches the number: " -7" is -7, but "x-5" gives 5 and "+ 3" gives 3.
    const struct { const char* line; double value; } cases[] = {
        {"abc12 -7", -7}, {"x1 .5", 0.5}, {"x-5", 5}, {"1.5e-3q", 0.0015}, {"1.2.3", 1.2},
        {"a+3", 3}, {"+ 3", 3}, {"-e5", -99 /* no number on the line */},
    };
    for (const auto& c : cases) {
        use({c.line});
        EXPECT_EQ(nextNumber(), c.value) << c.line;
    }
    use({"1.5e-3q"});
    nextNumber();
    char ch = 0;
    reader.inputReadChar(&ch);
    EXPECT_EQ(ch, 'q');  // the letter after the number stays unread
    use({"1.2.3"});
    nextNumber();
    reader.inputReadChar(&ch);
    EXPECT_EQ(ch, '.');
}

TEST_F(InputReader, NumbersAcrossLinesUntilTheEnd) {
    use({"n = 3 and", "", "  second: 4e2", "words x9"});
    EXPECT_EQ(nextNumber(), 3);
    EXPECT_EQ(nextNumber(), 400);
    EXPECT_EQ(reader.endOfInput, 0);
    EXPECT_FALSE(reader.inputSeekNumber());
    EXPECT_EQ(reader.endOfInput, 1);
    EXPECT_EQ(reader.readLine, 4);
    // A sign at a line's end does not join a digit on the next line.
    use({"-", "5"});
    EXPECT_TRUE(reader.inputSeekNumber());
    EXPECT_EQ(reader.readLine, 1);
}

TEST_F(InputReader, TakenTextThatIsNoNumberReadsAsZero) {
    use({"-e5 1"});
    double v = -99;
    // Without a seek the read takes what looks like part of a number, here the three characters
    // "-e5", and stops at the blank. It counts as a successful read of 0. With "x" nothing is
    // taken, so v keeps its old value and the flag is set.
    reader.inputReadNumber(&v);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(reader.endOfInput, 0);
    EXPECT_EQ(reader.readColumn, 3);
    use({"x"});
    v = -99;
    reader.inputReadNumber(&v);
    EXPECT_EQ(v, -99);
    EXPECT_EQ(reader.endOfInput, 1);
}

TEST_F(InputReader, SeekDigitIgnoresSignsAndWords) {
    use({"T1 -1"});
    char ch = 0;
    ASSERT_TRUE(reader.inputSeekDigit());
    // The 1 in "T1" is part of a word and the minus is stepped over, which leaves the reader on
    // the digit at column 4.
    EXPECT_EQ(reader.readColumn, 4);
    reader.inputReadChar(&ch);
    EXPECT_EQ(ch, '1');
    EXPECT_FALSE(reader.inputSeekDigit());
    EXPECT_EQ(reader.endOfInput, 1);
}

TEST_F(InputReader, ReadCharWordAndLine) {
    use({"ab cd", "", "last"});
    char ch = 0;
    cString s("old");
    reader.inputReadWord(s);
    EXPECT_EQ(s, "ab");
    reader.inputReadWord(s);  // on the blank: nothing taken
    EXPECT_EQ(s, "");
    EXPECT_EQ(reader.endOfInput, 1);
    // With argument 0 only blanks on the current line are skipped; with 1 the skip may go on to
    // following lines.
    reader.inputSkipBlanks(0);
    reader.inputReadWord(s);
    EXPECT_EQ(s, "cd");
    EXPECT_EQ(reader.endOfInput, 0);
    reader.inputReadChar(&ch);
    EXPECT_EQ(ch, '0');
    EXPECT_EQ(reader.endOfInput, 1);

    // An existing empty line is a line read, not the end of input.
    reader.inputNextLine();
    reader.inputReadLine(s);
    EXPECT_EQ(s, "");
    EXPECT_EQ(reader.endOfInput, 0);
    reader.inputReadLine(s);
    EXPECT_EQ(s, "last");
    EXPECT_EQ(reader.endOfInput, 0);
    reader.inputReadLine(s);
    EXPECT_EQ(s, "");
    EXPECT_EQ(reader.endOfInput, 1);
}

TEST_F(InputReader, SkipBlanksWithinAndAcrossLines) {
    use({"  ", " \t x"});
    reader.inputSkipBlanks(0);
    EXPECT_EQ(reader.readLine, 0);
    EXPECT_EQ(reader.readColumn, 2);
    reader.inputSkipBlanks(1);
    EXPECT_EQ(reader.readLine, 1);
    EXPECT_EQ(reader.readColumn, 3);
    reader.inputNextLine();
    reader.inputSkipBlanks(1);  // at the end of the text: nothing to skip
    EXPECT_EQ(reader.readLine, 2);
}

TEST_F(InputReader, SeekClampsToTheText) {
    use({"abc", "de"});
    const struct { int32_t line, column, atLine, atColumn, length; } cases[] = {
        {0, 2, 0, 2, 3}, {-4, -1, 0, 0, 3}, {0, 3, 0, 3, 3}, {0, 4, 1, 0, 2},
        {1, 9, 2, 0, 0}, {7, 1, 2, 0, 0},
    };
    for (const auto& c : cases) {
        reader.inputSeek(c.line, c.column);
        EXPECT_EQ(reader.readLine, c.atLine) << c.line << "," << c.column;
        EXPECT_EQ(reader.readColumn, c.atColumn) << c.line << "," << c.column;
        EXPECT_EQ(reader.readLength, c.length) << c.line << "," << c.column;
    }
    // Past the text every read finds nothing; the seek itself leaves the flag alone.
    EXPECT_EQ(reader.endOfInput, 0);
    cString s("x");
    reader.inputReadWord(s);
    EXPECT_EQ(s, "");
    EXPECT_EQ(reader.endOfInput, 1);
    reader.inputRewind();
    EXPECT_EQ(reader.endOfInput, 0);
    EXPECT_EQ(reader.readLength, 3);
}

TEST_F(InputReader, EmptyOrMissingTextIsAtTheEnd) {
    use({});
    EXPECT_FALSE(reader.inputSeekNumber());
    EXPECT_EQ(reader.endOfInput, 1);
    // A reader with no source attached behaves like one with empty text.
    cInputReader none;
    none.inputRewind();
    char ch = 1;
    none.inputReadChar(&ch);
    EXPECT_EQ(ch, '0');
    EXPECT_EQ(none.endOfInput, 1);
}

TEST_F(InputReader, TextChangedBetweenReadsIsReadAsItIsNow) {
    use({"12345"});
    // The reader now stands at column 4 of a line it knows as 5 long. After the change it must
    // fetch the length again and draw back to column 2, or it would read beyond the shortened
    // text.
    reader.inputSeek(0, 4);
    text.lines[0] = "12";  // shortened under the reader
    char ch = 1;
    reader.inputReadChar(&ch);
    EXPECT_EQ(ch, '0');
    EXPECT_EQ(reader.readColumn, 2);
}

}  // namespace
