/*
 * Checks the keyword table and its two lookups: from a word to its token, ignoring case, and from
 * a token back to the one word used to display it. Synonyms share a token, so the displayed word
 * may differ from the one looked up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "compiler/keywords.h"
#include "compiler/tokens.h"

namespace {
int lookup(const char* w) { return lookupKeyword(w, std::strlen(w)); }
}

TEST(Keywords, TableIsWellFormed) {
    std::set<std::string> words;
    for (int i = 0; i < keywordCount; ++i) {
        const char* w = keywordTable[i].word;
        EXPECT_TRUE(words.insert(w).second) << w;
        EXPECT_LE(std::strlen(w), keywordMaxLength) << w;
        EXPECT_EQ(lookup(w), keywordTable[i].token) << w;
    }
    // The row after the last counted one must exist and end the table with an empty word and token
    // 0.
    EXPECT_STREQ(keywordTable[keywordCount].word, "");
    EXPECT_EQ(keywordTable[keywordCount].token, 0);
}

TEST(Keywords, SynonymsCaseAndDisplayWords) {
    struct Case { const char* word; int token; const char* display; };
    const Case cases[] = {
        {"func", 265, "FUNCTION"}, {"Func", 265, "FUNCTION"}, {"FUNCTION", 265, "FUNCTION"},
        {"loc", 363, "INDEX"}, {"PTR", 483, "UINT"}, {"POINTER", 483, "UINT"}, {"LONG", 482, "INT"},
        {"e", 353, "E"}, {"Zero", 429, "ROOT"}, {"prod", 368, "PRODUCT"}, {"angle", 374, "ARG"},
        {"constant", 487, "CONST"}, {"__hfdi", 456, "__HFDI"},
        {"x", tok::NAME, nullptr}, {"ELSEWHERE", tok::NAME, nullptr}, {"E1", tok::NAME, nullptr},
        // Only the first 13 characters of a word are compared.
        {"UNPACKCOMPLEXX", 489, "UNPACKCOMPLEX"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lookup(c.word), c.token) << c.word;
        // Plain names have no expected display word and are checked by token alone; "E1" shows
        // that a keyword at the start of a longer word does not match.
        if (c.display) {
            EXPECT_STREQ(keywordDisplay(c.token), c.display) << c.word;
        }
    }
    // Tokens without a keyword display nothing.
    for (int t : {tok::FORMULA_VAR, 289, 290, 291, 292, 293, 413, 414, 260})
        EXPECT_EQ(keywordDisplay(t), nullptr) << t;
}
