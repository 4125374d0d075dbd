/*
 * Checks the editing calls of a text stream, its limits and its file forms. Most tests fill a
 * stream, make edits at ordinary and extreme positions and compare the resulting lines, some also
 * the undo log or the text after an undo. The limit tests count the reports that reach overridden
 * hooks and use a failing heap. The file tests write to a temporary directory and read back both
 * the binary form, which appends to the text, and plain text, which replaces it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/heap.h"
#include "util/cFileStream.h"
#include "util/text/textHelpers.h"

using namespace textTest;

namespace {
// Counts the limit reports, as an editor's message boxes would.
struct ReportingStream : cTextStream {
    using cTextStream::cTextStream;
    int tooLong = 0, tooMany = 0, noMemory = 0, lost = 0;
    // The comma expression counts the report and still returns 0, the result the refused edit is
    // expected to give.
    int onLineTooLong() override { return ++tooLong, 0; }
    int onTooManyLines() override { return ++tooMany, 0; }
    int onOutOfMemory() override { return ++noMemory, 0; }
    void onUndoHistoryLost() override { ++lost; }
};
}  // namespace

TEST(cTextStream, InsertCharsWithFinalNewlineSplitsTheLine) {
    cTextStream s(true, true);
    fill(s, {"abcd"});
    EXPECT_EQ(s.insertChars(0, 2, "xyz\n", 4), 1);
    EXPECT_EQ(linesOf(s), (Lines{"abxyz", "cd"}));
    EXPECT_EQ(logOf(s), "3:1,0,1 4:0,2,2 2:0,2,3");
    // At column 0 the text becomes a new line before the line.
    EXPECT_EQ(s.insertChars(1, 0, "new\n", 4), 1);
    EXPECT_EQ(linesOf(s), (Lines{"abxyz", "new", "cd"}));
    // One past the last line: a new line, the newline dropped.
    EXPECT_EQ(s.insertChars(3, 2, "end\n", 4), 1);
    EXPECT_EQ(linesOf(s), (Lines{"abxyz", "new", "cd", "  end"}));
}

TEST(cTextStream, InsertCharEdges) {
    cTextStream s(true, true);
    EXPECT_EQ(s.insertChar(1, 0, 'a'), 0);  // beyond the line count
    EXPECT_EQ(s.insertChar(0, 3, 'a'), 1);  // one past the last line appends a line
    EXPECT_EQ(linesOf(s), (Lines{"   a"}));
    EXPECT_EQ(s.insertChar(0, 6, ' '), 1);  // a trailing blank is trimmed and not recorded
    EXPECT_EQ(linesOf(s), (Lines{"   a"}));
    // The three padding blanks count as inserted text, so the record starts at column 0 with
    // length 4, after the record for the new line.
    EXPECT_EQ(logOf(s), "3:0,0,1 2:0,0,4");
    EXPECT_EQ(s.insertChar(0, 2, '\n'), 1);  // splits; the head's trailing blanks go
    // "   a" splits at column 2 into two blanks and " a". The head is trimmed to an empty line
    // while the tail keeps its leading blank.
    EXPECT_EQ(linesOf(s), (Lines{"", " a"}));
    EXPECT_EQ(s.insertChar(0, 0, '\n'), 1);
    EXPECT_EQ(s.insertChar(3, 0, '\n'), 1);
    EXPECT_EQ(linesOf(s), (Lines{"", "", " a", ""}));
}

TEST(cTextStream, OverwriteBeyondTheEndInsertsAndTrimmingShortensTheRecord) {
    cTextStream s(true, true);
    fill(s, {"abc"});
    EXPECT_EQ(s.overwriteChar(0, 2, ' '), 1);
    EXPECT_EQ(linesOf(s), (Lines{"ab"}));
    // The blank written over 'c' is trimmed away at once, so the record's length drops from 1 to
    // 0. The record itself has to stay, as undo still needs it to bring back the 'c'.
    EXPECT_EQ(logOf(s), "1:0,2,0");
    // The line is now "ab", so columns 2 and 3 are padded before the 'x'.
    EXPECT_EQ(s.overwriteChar(0, 4, 'x'), 1);
    EXPECT_EQ(linesOf(s), (Lines{"ab  x"}));
    EXPECT_EQ(s.overwriteChar(0, 0, '\n'), 1);  // refused in the text, the record stays
    EXPECT_EQ(linesOf(s), (Lines{"ab  x"}));
    s.opManager().closeGroup();
    s.undo();
    // All three overwrites are in one group, including the shortened one and the refused newline,
    // and one undo must pass through them all to reach "abc".
    EXPECT_EQ(linesOf(s), (Lines{"abc"}));
    s.redo();
    EXPECT_EQ(linesOf(s), (Lines{"ab  x"}));
    s.undo();
    EXPECT_EQ(linesOf(s), (Lines{"abc"}));
}

TEST(cTextStream, DeleteCharsAtLineEnds) {
    cTextStream s(true, true);
    fill(s, {"abc", "def", ""});
    EXPECT_EQ(s.deleteChars(0, 3, 1), 1);  // past the end of a line that is not the last: join
    EXPECT_EQ(linesOf(s), (Lines{"abcdef", ""}));
    EXPECT_EQ(s.deleteChars(1, 0, 1), 1);  // an empty last line is deleted
    EXPECT_EQ(linesOf(s), (Lines{"abcdef"}));
    // Nothing follows this line, so there is no line to join and the call returns 0, as it does
    // for a zero count or a line beyond the text.
    EXPECT_EQ(s.deleteChars(0, 6, 1), 0);  // the end of the last non-empty line
    EXPECT_EQ(s.deleteChars(0, 1, 0), 0);
    EXPECT_EQ(s.deleteChars(1, 0, 1), 0);
    EXPECT_EQ(s.deleteChars(0, 4, 1), 1);  // 'e'
    EXPECT_EQ(linesOf(s), (Lines{"abcdf"}));
}

TEST(cTextStream, DeleteRangeAcrossLines) {
    struct Case {
        int l1, c1, l2, c2;
        Lines expected;
    } cases[] = {
        {0, 2, 2, 1, {"abhi"}},
        {0, 0, 2, 1, {"hi"}},
        {0, 2, 1, 3, {"ab", "ghi"}},          // column 2 at line 1's end: its line end stays
        {0, 2, 1, 4, {"abghi"}},              // past it: the line end goes too
        {0, 0, 1, 9, {"ghi"}},
        {1, 1, 1, 2, {"abc", "df", "ghi"}},
        {1, 0, 1, 9, {"abc", "ghi"}},         // one whole line
        {1, 3, 1, 3, {"abc", "def", "ghi"}},  // empty range: nothing
        {1, 1, 9, 0, {"abc", "d"}},           // beyond the text: to its end
        {0, 0, 2, 9, {}},
    };
    // Each range is also undone, since a deletion across lines is made of several records that
    // must together restore the three lines. For the empty range nothing is recorded and the undo
    // changes nothing.
    for (const auto& c : cases) {
        cTextStream s(true, true);
        fill(s, {"abc", "def", "ghi"});
        s.deleteRange(c.l1, c.c1, c.l2, c.c2);
        EXPECT_EQ(linesOf(s), c.expected) << c.l1 << "," << c.c1 << " - " << c.l2 << "," << c.c2;
        s.opManager().closeGroup();
        s.undo();
        EXPECT_EQ(linesOf(s), (Lines{"abc", "def", "ghi"})) << "undo " << c.l1 << "," << c.c1;
    }
    cTextStream s(true, true);
    // A stream without lines has nothing to delete, which is reported as 0.
    EXPECT_EQ(s.deleteRange(0, 0, 0, 1), 0);
}

TEST(cTextStream, DeleteRangeRetriesLinesAnEditorRefusedOnce) {
    // An editor that refuses to delete a protected line the first time it is asked.
    struct Guarded : cTextStream {
        Guarded() : cTextStream(false, true) {}
        int refusals = 1;
        // deleteRange reaches this override for whole lines, so a derived class can turn a
        // deletion down by leaving the line in place.
        void deleteLine(int32_t line) override {
            if (refusals > 0 && charAt(line, 0) == 'P') {
                --refusals;
                return;
            }
            cTextStream::deleteLine(line);
        }
    } s;
    fill(s, {"a", "b", "P", "c", "d"});
    s.deleteRange(1, 0, 3, 9);
    // "P" survives the first request and has to be asked for again. Without the second attempt the
    // result would be "a", "P", "d".
    EXPECT_EQ(linesOf(s), (Lines{"a", "d"}));
}

TEST(cTextStream, JoinNeverDropsALineWithText) {
    cTextStream s(false, true);
    fill(s, {"abc", "defg", "", "x"});
    // Skips "def" of "defg", so "g" is all that is added.
    EXPECT_EQ(s.joinLines(0, 3, 3), 1);  // the next line from column 3 follows "abc"
    EXPECT_EQ(linesOf(s), (Lines{"abcg", "", "x"}));
    EXPECT_EQ(s.joinLines(1, 0, 0), 1);  // an empty line joined from its start just goes
    EXPECT_EQ(linesOf(s), (Lines{"abcg", "x"}));
    // "abcg" is four long, so two blanks bring it to column 6 before "x" follows.
    EXPECT_EQ(s.joinLines(0, 6, 0), 1);  // at a column past the end: padded
    EXPECT_EQ(linesOf(s), (Lines{"abcg  x"}));
    EXPECT_EQ(s.joinLines(0, 0, 0), 0);  // no next line
}

TEST(cTextStream, JoinThatWouldBeTooLongIsReportedAndChangesNothing) {
    ReportingStream s(false, true);
    fill(s, {std::string(32000, 'a'), std::string(700, 'b')});
    // The joined line would have 32700 characters, over the limit of 32667. The check has to come
    // before either line is touched.
    EXPECT_EQ(s.joinLines(0, 32000, 0), 0);
    EXPECT_EQ(s.tooLong, 1);
    EXPECT_EQ(s.lineCount(), 2);
    EXPECT_EQ(s.lineLength(0), 32000);
}

TEST(cTextStream, LimitsReachTheHooks) {
    ReportingStream s(false, false);
    std::string longText(32668, 'x');
    EXPECT_EQ(s.insertLine(0, longText.data(), 32668), 0);
    EXPECT_EQ(s.tooLong, 1);
    // The text had no lines before this call. The line is added first and filled afterwards, so
    // refusing the text leaves an empty one behind.
    EXPECT_EQ(s.lineCount(), 1);  // the empty line stays
    // 32667 characters are the longest line accepted; the single character after it is refused.
    EXPECT_EQ(s.insertChars(0, 0, longText.data(), 32667), 1);
    EXPECT_EQ(s.insertChar(0, 5, 'y'), 0);
    EXPECT_EQ(s.tooLong, 2);
    s.setLineCountLimit(2);
    EXPECT_EQ(s.insertLine(1, "a", 1), 1);
    EXPECT_EQ(s.insertLine(2, "b", 1), 0);
    EXPECT_EQ(s.tooMany, 1);
    // The base class hooks are used here, to show that running out of memory gives 0 without an
    // override too.
    cTextStream plain(false, false);
    heapFailAfter(0);
    EXPECT_EQ(plain.insertLine(0, "a", 1), 0);
    heapFailAfter(-1);
    // Two lines already fill the limit of 2, so it is raised again to let the next insertion meet
    // the heap failure rather than the line limit.
    s.setLineCountLimit(cTextStream::defaultLineCountLimit);
    heapFailAfter(0);
    EXPECT_EQ(s.insertLine(0, "a", 1), 0);
    heapFailAfter(-1);
    EXPECT_EQ(s.noMemory, 1);
}

TEST(cTextStream, InsertMultiLineText) {
    cTextStream s(false, true);
    fill(s, {"XY", "Z"});
    EXPECT_EQ(s.insertMultiLineText(0, 1, "ab\ncd\nef"), 1);
    // The first piece goes in at the column and "Y" stays behind it, the middle piece becomes a
    // line, and the last piece, having no newline, goes before the next line's "Z".
    EXPECT_EQ(linesOf(s), (Lines{"XabY", "cd", "efZ"}));
    // Text that starts with a newline is refused and leaves the lines as they are.
    EXPECT_EQ(s.insertMultiLineText(0, 0, "\nq"), 0);
    EXPECT_EQ(linesOf(s), (Lines{"XabY", "cd", "efZ"}));
    EXPECT_EQ(s.insertMultiLineText(2, 0, "k\n\nm\n"), 1);
    // The two newlines in a row give an empty line, and the one after "m" adds no further line.
    EXPECT_EQ(linesOf(s), (Lines{"XabY", "cd", "kefZ", "", "m"}));
}

TEST(cTextStream, AccessOutsideTheText) {
    cTextStream s(false, false);
    fill(s, {"ab"});
    // Column 2 is the end of "ab"; a pointer is given out just for columns that hold a character.
    EXPECT_EQ(s.lineText(0, 2), nullptr);
    EXPECT_EQ(s.lineText(0, -1), nullptr);
    EXPECT_EQ(s.lineText(1, 0), nullptr);
    EXPECT_EQ(s.charAt(0, 1), 'b');
    EXPECT_EQ(s.charAt(-1, 0), 0);
    EXPECT_EQ(s.lineLength(5), 0);
}

TEST(cTextStream, BinaryFormBytesAndRoundTrip) {
    TempDir tmp;
    std::string p = tmp.path("text.bin");
    cTextStream s(false, false);
    fill(s, {"ab", "", std::string("\xFF\0z", 3)});
    {
        cFileStream out(p.c_str(), 'w');
        EXPECT_EQ(s.write(out), 1);
        out.close();
    }
    // A count of lines, then a length and the bytes for each line, with numbers of four bytes,
    // lowest first. The size, 4 + 6 + 4 + 7 = 21, is passed because the bytes contain zeros.
    EXPECT_EQ(TempDir::contents(p), std::string("\x03\0\0\0" "\x02\0\0\0" "ab" "\0\0\0\0" "\x03\0\0\0" "\xFF\0z", 21));
    cTextStream t(false, false);
    fill(t, {"kept"});
    cFileStream in(p.c_str(), 'r');
    EXPECT_EQ(t.read(in), 1);  // appends after the lines already there
    EXPECT_EQ(linesOf(t), (Lines{"kept", "ab", "", std::string("\xFF\0z", 3)}));
    EXPECT_EQ(logOf(t), "");  // loading records nothing
}

TEST(cTextStream, DamagedBinaryFormIsRefusedWhole) {
    TempDir tmp;
    // Two lines, "ab" and "cde", in 17 bytes. Cutting at 15 leaves the second line one of its
    // three bytes.
    std::string good("\x02\0\0\0" "\x02\0\0\0" "ab" "\x03\0\0\0" "cde", 17);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"second line cut short", good.substr(0, 15)},
        {"count larger than the lines", std::string("\x09\0\0\0", 4) + good.substr(4)},
        {"huge count", std::string("\xFF\xFF\xFF\x7F", 4) + good.substr(4)},
        {"negative count", std::string("\xFF\xFF\xFF\xFF", 4)},
        {"negative length", std::string("\x01\0\0\0" "\xFE\xFF\xFF\xFF", 8)},
        {"length over the line limit", std::string("\x01\0\0\0" "\x9C\x7F\0\0", 8) + std::string(32668, 'a')},
        {"length past the end", std::string("\x01\0\0\0" "\x00\x10\0\0" "abc", 11)},
        {"no count at all", std::string("\x01\0", 2)},
    };
    // In the first three cases "ab" can be read before the damage shows, so a refusal must also
    // take back lines already added. The file's status has to report the error as well.
    for (const auto& c : cases) {
        std::string p = tmp.path("bad.bin");
        TempDir::put(p, c.bytes);
        cTextStream s(false, false);
        fill(s, {"before"});
        cFileStream in(p.c_str(), 'r');
        EXPECT_EQ(s.read(in), 0) << c.what;
        EXPECT_NE(in.status(), 0) << c.what;
        EXPECT_EQ(linesOf(s), (Lines{"before"})) << c.what;
        // Recording is on again afterwards.
        s.insertChar(0, 0, 'x');
        // Loading suspends recording, and a failed load must resume it, or this edit would leave
        // no trace in the log.
        EXPECT_EQ(logOf(s), "2:0,0,1") << c.what;
    }
}

TEST(cTextStream, ImportTurnsControlBytesAndCutsLongLines) {
    TempDir tmp;
    std::string p = tmp.path("in.txt");
    // The literal is split after \xC8 because the 'd' would otherwise be taken as another hex
    // digit.
    TempDir::put(p, std::string("a\tb\rc\xC8" "d\n\nlast\0after", 19));
    cTextStream s(true, true);
    fill(s, {"old"});
    {
        cFileStream in(p.c_str(), 'r');
        EXPECT_EQ(s.importText(in), 1);
    }
    // A tab becomes a blank, a carriage return and the byte C8 become "~", and a zero byte ends a
    // line just as a line feed does. The old text is replaced.
    EXPECT_EQ(linesOf(s), (Lines{"a b~c~d", "", "last", "after"}));
    EXPECT_EQ(s.canUndo(), 0);

    // Text mode drops a CR before an LF; a final LF adds no line; an empty file gives none.
    TempDir::put(p, "one\r\ntwo\r\n");
    {
        cFileStream in(p.c_str(), 't');
        EXPECT_EQ(s.importText(in), 1);
    }
    EXPECT_EQ(linesOf(s), (Lines{"one", "two"}));
    TempDir::put(p, "");
    {
        cFileStream in(p.c_str(), 'r');
        EXPECT_EQ(s.importText(in), 1);
    }
    EXPECT_EQ(s.lineCount(), 0);

    // A line over 32667 characters is cut at the limit, or after a blank if there is one to cut
    // at: 30000 + 1 characters, then 5000. At exactly 32667 the newline that follows must not
    // produce an empty line.
    struct Case {
        std::string text;
        Lines expected;
    } cases[] = {
        {std::string(40000, 'x'), {std::string(32667, 'x'), std::string(7333, 'x')}},
        {std::string(30000, 'x') + " " + std::string(5000, 'y'),
         {std::string(30000, 'x') + " ", std::string(5000, 'y')}},
        {std::string(32667, 'x') + "\nz", {std::string(32667, 'x'), "z"}},
    };
    for (const auto& c : cases) {
        TempDir::put(p, c.text);
        cFileStream in(p.c_str(), 'r');
        EXPECT_EQ(s.importText(in), 1);
        EXPECT_EQ(linesOf(s), c.expected);
    }
}

TEST(cTextStream, ExportWritesEachLineWithALineFeed) {
    TempDir tmp;
    std::string p = tmp.path("out.txt");
    cTextStream s(false, false);
    {
        cFileStream out(p.c_str(), 's');
        EXPECT_EQ(s.exportText(out), 1);
        out.close();
    }
    EXPECT_EQ(TempDir::contents(p), "");
    fill(s, {"ab", "", "c"});
    {
        cFileStream out(p.c_str(), 's');
        EXPECT_EQ(s.exportText(out), 1);
        out.close();
    }
    EXPECT_EQ(TempDir::contents(p), "ab\n\nc\n");
    // The directory "missing" does not exist, so the file cannot be opened and the export returns
    // 0.
    cFileStream bad(tmp.path("missing/x.txt").c_str(), 's');
    EXPECT_EQ(s.exportText(bad), 0);
}
