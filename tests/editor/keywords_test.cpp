// The keyword recogniser: whole identifiers only, any case, 1 to 13 letters, the 222 words, the
// input-file editor's silence, and the colouring and word-action uses of it.
#include "progEditorFixture.h"

#include <cstring>

#include "editor/keywordTable.h"
#include "platform/test/recordingDisplay.h"

TEST(KeywordTable, WholeIdentifiersInAnyCase) {
    struct Case {
        const char* text;
        int32_t available;
        int32_t length;
    };
    const Case cases[] = {
        {"while", 5, 5}, {"While x", 7, 5}, {"WHILE(", 6, 5}, {"whilex", 6, 0}, {"while2", 6, 0},
        {"while_", 6, 0}, {"while$", 6, 0}, {"_WHILE", 6, 0}, {"$while", 6, 0}, {"2while", 6, 0},
        {"unpackcomplex", 13, 13}, {"unpackcomplexx", 14, 0}, {"unpackcomplex+", 14, 13},
        {"PI", 2, 2}, {"PIX", 2, 2},  // the line ends after PI
        {"WHIL", 4, 0}, {"WHILE", 4, 0}, {"e", 1, 1}, {"E+1", 3, 1}, {"LOG10", 5, 5}, {"atan2", 5, 5},
        {"abs2(x)", 7, 4}, {"abcdefghijkl", 12, 0}, {"\xC4while", 6, 0}, {"whi\xC4le", 7, 0},
        {"", 0, 0}, {"if", 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(matchKeywordText(c.text, c.available), c.length) << c.text;
    EXPECT_EQ(matchKeywordText(nullptr, 5), 0);
}

TEST(KeywordTable, EveryWordIsFoundAndOnlyWithItsOwnLength) {
    ASSERT_EQ(keywordCount(), 222);
    for (int32_t i = 0; i < keywordCount(); ++i) {
        const char* w = keywordAtIndex(i);
        const int32_t n = int32_t(std::strlen(w));
        EXPECT_EQ(matchKeywordText(w, n), n) << w;
        std::string lower(w);
        for (char& c : lower) c = char(std::tolower(uint8_t(c)));
        EXPECT_EQ(matchKeywordText(lower.c_str(), n), n) << lower;
        EXPECT_EQ(matchKeywordText((lower + "q").c_str(), n + 1), 0) << lower;
    }
}

namespace {
// The text and font calls that paint the first 20 columns of line 0, one a line.
std::string paintedCalls(cProgEditor& ed) {
    RecordingDisplay rec;
    rec.keepOnly("textOut selectFont");
    zPoint pos{ed.leftMargin(), ed.topMargin()};
    ed.paintLine(rec, 0, 0, 20, pos);
    std::string all;
    for (const std::string& l : rec.log()) all += l + "\n";
    return all;
}
}  // namespace

TEST_F(progFixture, TheExponentOfANumberPaintsPlainAndTheInputEditorKnowsNoKeywords) {
    setText("x = 1.e+5 + e");
    const std::string all = paintedCalls(*ed);
    // All but the last e is one plain run; that e alone is a keyword run.
    EXPECT_NE(all.find("\"x = 1.e+5 + \""), std::string::npos) << all;
    EXPECT_NE(all.find("\"e\""), std::string::npos) << all;
    EXPECT_EQ(ed->keywordAt(0, 6), 0);
    EXPECT_EQ(ed->keywordAt(0, 12), 1);

    auto plain = makeEditor(1);
    EXPECT_EQ(plain->matchKeyword("while", 5), 0);
    EXPECT_EQ(plain->keywordLength("while", 0, 5), 0);
}

// The colouring hook only says that a keyword starts: the run is the whole word, up to the first
// character that is not alphanumeric.
TEST_F(progFixture, AKeywordPaintsAsOneRunOfTheWholeWord) {
    setText("PRINTLN x, y2");
    const std::string all = paintedCalls(*ed);
    EXPECT_NE(all.find("\"PRINTLN\""), std::string::npos) << all;
    EXPECT_NE(all.find("\" x, y2\""), std::string::npos) << all;
}
