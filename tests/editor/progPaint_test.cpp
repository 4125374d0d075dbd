// The program editor's look: marker glyph cells (plain, folded and selected), the backquote of
// a commented block, markers printed as lines, the status line and the word action.
#include "progEditorFixture.h"

#include "platform/core/zHelp.h"
#include "platform/test/recordingDisplay.h"

TEST_F(progFixture, MarkersPaintAsGlyphCellsAndTheirSelectedVariants) {
    setText("+{+=a\n+|+=b\n+}c\n-{d\n-}e");
    auto cells = [&](int32_t line) {
        strip.log.clear();
        RecordingDisplay rec;
        zPoint pos{ed->leftMargin(), ed->topMargin()};
        ed->paintLine(rec, line, 0, 10, pos);
        std::string s;
        for (const std::string& l : rec.log())
            if (l.find("\"`\"") != std::string::npos) s += "backquote;";
        for (const std::string& l : strip.log) s += l + ";";
        return s;
    };
    EXPECT_EQ(cells(0), "cell 1 at 20;cell 3 at 40;");
    EXPECT_EQ(cells(1), "cell 0 at 20;cell 3 at 40;");
    EXPECT_EQ(cells(2), "cell 4 at 20;");
    EXPECT_EQ(cells(3), "backquote;cell 1 at 20;");
    ed->foldList().addBlock(3, 1);
    EXPECT_EQ(cells(3), "backquote;cell 2 at 20;");
    // Selected: five cells further; a selected line end is cell 10. The prefix up to the
    // caret's block level (2 here) never shows selected.
    ed->setCaret(1, 2);
    t.driver().key(*ed, vk::down, zShift);
    EXPECT_EQ(cells(1), "cell 0 at 20;cell 8 at 40;cell 10 at 60;");
}

TEST_F(progFixture, PrintedMarkersAreLinesAndACommentedFlagABackquote) {
    setText("-{a\n+|b");
    RecordingDisplay rec(zDisplay::kindPrinter);
    rec.keepOnly("moveTo lineTo textOut");
    const char* text = ed->text().lineText(0, 0);
    int32_t count = 3, x = 0;
    ed->skipControlChars(text, count, x, 0, 10, 22, 0, rec);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 20);
    std::string all;
    for (const std::string& l : rec.log()) all += l + "\n";
    EXPECT_EQ(all, "textOut 0 0 \"`\"\nmoveTo 18 0\nlineTo 12 0\nlineTo 12 22\n") << all;
}

TEST_F(progFixture, TheStatusLineWordActionAndKeywordHelp) {
    std::string lines;
    for (int32_t i = 0; i < 14; ++i) lines += "total = %total + 1\n";
    setText(lines + "while x");
    ed->setCaret(11, 4);
    ASSERT_GE(host.log.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(host.log.end() - 2, host.log.end()),
              (std::vector<std::string>{"status 12:5", "message Editor"}));

    zHelp::clearLog();
    ed->wordAction(14, 2);
    ASSERT_EQ(zHelp::log().size(), 1u);
    EXPECT_EQ(zHelp::log()[0].command, 0x0105u);
    EXPECT_EQ(zHelp::log()[0].key, "while");
    ed->wordAction(14, 5);  // the blank after the word: the word before it
    EXPECT_EQ(zHelp::log().size(), 2u);
}
