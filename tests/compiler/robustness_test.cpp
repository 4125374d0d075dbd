// Any text yields tokens and diagnostics: random bytes and random token soup run through the
// scanner and the parser without a crash, a hang or a read outside the tables (the test build
// runs under the address and undefined-behaviour sanitizers).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "compiler/keywords.h"
#include "compiler/parser.h"
#include "compiler/textSource.h"

namespace {

void compileTwice(const std::string& text) {
    cTextCharSource source{cString(text)};
    cMessageLog log;
    cParser parser(&source, &log);
    int first = parser.runParsePass();
    int second = parser.runParsePass();
    EXPECT_TRUE(first == 0 || first == 1);
    EXPECT_TRUE(second == 0 || second == 1);
    EXPECT_LE(parser.errorCount, 2 * cParser::errorLimit);
    // And as a whole compile, with the grammar actions in every pass.
    cParser compiler(&source, &log);
    compiler.compile();
    EXPECT_LE(compiler.errorCount, cParser::errorLimit);
}

}  // namespace

TEST(Robustness, RandomBytes) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round) {
        std::string text(rng() % 600, '\0');
        for (auto& c : text) {
            unsigned r = rng() % 100;
            // Favour marker bytes, line feeds, quotes, backslashes and backquotes.
            c = r < 10 ? char(16 + rng() % 6) : r < 20 ? '\n' : r < 25 ? '"' : r < 28 ? '\\' : r < 30 ? '`'
                : char(rng() % 256);
        }
        compileTwice(text);
    }
}

TEST(Robustness, RandomTokenSoup) {
    std::mt19937 rng(777);
    const char* pieces[] = {"x", "a[1]", "f(", ")", "(", "]", "[", ",", ";", ":", "=", "+", "-", "*", "^", "!",
                            "..", "<<", "->", "&", "{", "}", "#", "@g", "$", "1", "2.5", "3i", "\"s\"", " ",
                            "\n", "\n\x10\x14", "\n\x10\x15", "\n\x10\x13", "\n\x10\x12", "\n\x11\x14", "%y", "(+)"};
    for (int round = 0; round < 400; ++round) {
        std::string text;
        int n = int(rng() % 120);
        for (int i = 0; i < n; ++i) {
            if (rng() % 3 == 0) {
                text += keywordTable[rng() % keywordCount].word;
                text += ' ';
            } else {
                text += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
            }
        }
        compileTwice(text);
    }
}
