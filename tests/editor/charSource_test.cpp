// The program editor as the compiler's character source (block codes, commented blocks,
// backquote comments, identical code through the editor and through text in memory) and the
// input-file editor as the input statements' line source.
#include "progEditorFixture.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "compiler/cProc.h"
#include "compiler/messageSink.h"
#include "util/cFileStream.h"

namespace {
// Rewinds the source first, so one object can be drained repeatedly, and keeps the closing 0 in
// the result. The cap of 100000 codes turns a source that never delivers 0 into a failed
// comparison instead of a hang.
std::vector<int> drain(cCharSource& s) {
    std::vector<int> out;
    s.resetSource();
    for (int i = 0; i < 100000; ++i) {
        const int c = s.nextSourceChar();
        out.push_back(c);
        if (c == 0) break;
    }
    return out;
}

// Compiles the source, writes the result to a temporary file and reads that back as raw bytes. The
// tag and the process id keep the files of separate calls and of parallel test runs apart.
std::vector<uint8_t> compiledBytes(cCharSource& source, const char* tag) {
    cProc holder;
    cMessageLog log;
    EXPECT_EQ(holder.compile(&source, &log, nullptr, nullptr), 0);
    for (const auto& e : log.entries()) ADD_FAILURE() << e.text.str();
    const std::string path = ::testing::TempDir() + "ed_code_" + tag + std::to_string(getpid());
    {
        cFileStream s(path.c_str(), 'w');
        EXPECT_EQ(holder.writeCompiled(s, false, false), 1);
        s.close();
    }
    std::vector<uint8_t> out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // An int, because EOF must stay distinct from the byte 0xFF.
        int c;
        while ((c = std::fgetc(f)) != EOF) out.push_back(uint8_t(c));
        std::fclose(f);
    }
    std::remove(path.c_str());
    return out;
}
}  // namespace

TEST_F(progFixture, BlocksCommentsAndLineEndsReachTheCompilerAsCodes) {
    struct Case {
        const char* text;
        std::vector<int> codes;
    };
    // 20 opens a block, 21 closes it, 10 ends a line and 0 ends the text. The closing code follows
    // the last line's text but precedes its line end, so "+}b" gives 'b', 21, 10. In the
    // commented-block case the six 10s after 'a' are its own line end plus the five commented
    // lines.
    const Case cases[] = {
        {"", {10, 0}},
        {"+{a\n+|b\n+}c", {20, 'a', 10, 'b', 10, 'c', 21, 10, 0}},
        {"+=x", {20, 'x', 21, 10, 0}},
        {"+}", {21, 10, 0}},
        {"+{", {20, 10, 0}},
        // A commented block of five lines inside a block: five line ends, nothing else.
        {"+{a\n+|-{b\n+|-|c\n+|-|+=d\n+|-|e\n+|-}f\n+}g",
         {20, 'a', 10, 10, 10, 10, 10, 10, 'g', 21, 10, 0}},
        {"a`note`b", {'a', 'b', 10, 0}},
        {"a``rest\nb", {'a', 10, 'b', 10, 0}},
        {"a`open", {'a', 10, 0}},
        {"a`x``y", {'a', 10, 0}},
        {"\"s`t`\"", {'"', 's', '"', 10, 0}},
        {"+{a\n+}b``c", {20, 'a', 10, 'b', 21, 10, 0}},
    };
    for (const Case& c : cases) {
        setText(c.text);
        EXPECT_EQ(drain(*ed), c.codes) << c.text;
        cTextCharSource text(programLines(c.text));
        EXPECT_EQ(drain(text), c.codes) << c.text;
    }
}

TEST_F(progFixture, CompilingThroughTheEditorGivesTheCodeOfTheSameTextInMemory) {
    const char* program =
        "FUNCTION f(n)\n"
        "+{s = 0  `sum`\n"
        "+|FOR i = 1 TO n DO\n"
        "+|+=s = s + i\n"
        "+|-=s = -1\n"
        "+|RETURN s\n"
        "+}\n"
        "x = f(10)``rest\n"
        "WHILE x > 1 DO\n"
        "+{x = x / 2\n"
        "+}";
    setText(program);
    // Folding changes nothing the compiler reads.
    ed->foldList().addBlock(1, 5);
    cTextCharSource text(programLines(program));
    const std::vector<uint8_t> viaEditor = compiledBytes(*ed, "editor");
    // Two unreadable files would both give empty vectors and compare equal; the size check rules
    // that out.
    EXPECT_GT(viaEditor.size(), 20u);
    EXPECT_EQ(viaEditor, compiledBytes(text, "text"));
}

TEST_F(progFixture, TheInputFileEditorServesTheReader) {
    ed = makeEditor(1);
    ed->clearText();
    const char* lines[] = {"abc12 -7", "x1 .5", "1.5e-3x 1.2.3", "", "last"};
    int32_t i = 0;
    for (const char* l : lines) ed->text().insertLine(i++, l, int32_t(std::strlen(l)));
    EXPECT_EQ(ed->prefixLength(0), 0);
    ed->inputRewind();
    double v = 0;
    // The digits in "abc12" belong to a word, so the seek passes them and stops at -7.
    ASSERT_TRUE(ed->inputSeekNumber());
    ed->inputReadNumber(&v);
    EXPECT_EQ(v, -7);
    ed->inputNextLine();
    ASSERT_TRUE(ed->inputSeekNumber());
    ed->inputReadNumber(&v);
    EXPECT_EQ(v, 0.5);
    ed->inputNextLine();
    // The number ends where it can no longer continue: 1.5e-3 is taken and 'x' is left for the
    // next read.
    ed->inputReadNumber(&v);
    EXPECT_DOUBLE_EQ(v, 0.0015);
    char c = 0;
    ed->inputReadChar(&c);
    EXPECT_EQ(c, 'x');
    ed->inputSkipBlanks(0);
    ed->inputReadNumber(&v);
    // The second dot of "1.2.3" ends the number, leaving ".3" to be read as characters.
    EXPECT_EQ(v, 1.2);
    ed->inputReadChar(&c);
    EXPECT_EQ(c, '.');
    // Takes the '3'; the read after it finds the line used up, and does not move on to the next
    // line.
    ed->inputReadChar(&c);
    ed->inputReadChar(&c);
    EXPECT_EQ(c, '0');  // at the line end
    EXPECT_EQ(ed->inputReader().endOfInput, 1);
    // An existing empty line is a line read, not the end of input.
    ed->inputSeek(3, 0);
    // Starts non-empty, so the empty result proves that the read overwrote it.
    cString s("x");
    ed->inputReadLine(s);
    EXPECT_EQ(s.str(), "");
    EXPECT_EQ(ed->inputReader().endOfInput, 0);
    ed->inputReadLine(s);
    EXPECT_EQ(s.str(), "last");
    // Row 40 lies beyond the five lines.
    ed->inputSeek(40, 0);
    ed->inputReadWord(s);
    EXPECT_EQ(s.str(), "");
    EXPECT_EQ(ed->inputReader().endOfInput, 1);
    // The plain editor keeps its text as it is: no prefixes, no blocks.
    ed->text().insertLine(5, "\x10\x14z", 3);
    // In program text the bytes 0x10 0x14 are a block-opening prefix; here they count as ordinary
    // text.
    EXPECT_EQ(ed->prefixLength(5), 0);
    // hidden starts at 9, so the 0 below must come from the call.
    int32_t line = 5, column = 1, hidden = 9;
    ed->blockRange(line, column, hidden);
    EXPECT_EQ(hidden, 0);
}
