// The character source: block markers become block codes, commented-out blocks keep only
// their line ends, backquote comments disappear.
#include <gtest/gtest.h>

#include <string>

#include "sourceNotation.h"

namespace {

// The codes as text: printable characters as themselves, 10 as '|', 20 as '<', 21 as '>'.
std::string codes(const std::string& notation) {
    cNotationSource src(notation);
    std::string out;
    for (int i = 0; i < 100000; ++i) {
        int c = src.nextSourceChar();
        if (c == 0) {
            // The end stays the end.
            EXPECT_EQ(src.nextSourceChar(), 0);
            return out;
        }
        out += c == 10 ? '|' : c == 20 ? '<' : c == 21 ? '>' : char(c);
    }
    ADD_FAILURE() << "no end";
    return out;
}

}  // namespace

TEST(TextSource, BlockCodes) {
    struct Case { const char* text; const char* codes; };
    const Case cases[] = {
        {"", "|"},
        {"+}", ">|"},                       // a last line without text
        {"+{", "<|"},                       // a first line without text
        {"+=x", "<x>|"},                    // a one-line block
        {"a\n+{b\n+|c\n+}d\ne", "a|<b|c|d>|e|"},
        {"+{a\n+|+=b\n+}c", "<a|<b>|c>|"},  // nested one-line block
        // A commented-out block of five lines inside an active block: five line ends, and the
        // enclosing block's codes still come from its own lines.
        {"+{a\n+|-{b\n+|-|+=c\n+|-|d\n+|-|e\n+|-}f\n+}g", "<a||||||g>|"},
        {"-=x\ny", "|y|"},                 // a commented-out one-line block
        {"-{x\n-|y", "||"},                 // commented-out block running to the end of the text
    };
    for (const auto& c : cases) EXPECT_EQ(codes(c.text), c.codes) << c.text;
}

TEST(TextSource, BackquoteComments) {
    struct Case { const char* text; const char* codes; };
    const Case cases[] = {
        {"x = 1 `note` + 2", "x = 1  + 2|"},
        {"a`c`b", "ab|"},
        {"a``rest", "a|"},              // two backquotes: the rest of the line
        {"a`open", "a|"},               // no partner: the rest of the line
        {"a`c``rest", "a|"},            // a backquote right after the partner
        {"\"s`t`u\"", "\"su\"|"},       // also between double quotes
        {"+}x `c`", "x >|"},
        {"+}x ``c", "x >|"},            // a block's last line keeps its block end
        {"+}``", ">|"},
        {"`all`", "|"},
    };
    for (const auto& c : cases) EXPECT_EQ(codes(c.text), c.codes) << c.text;
}

TEST(TextSource, CarriageReturnsBeforeLineFeedsAreDropped) {
    cTextCharSource src(cString("a\r\nb\rc\r\n"));
    std::string out;
    for (int c; (c = src.nextSourceChar()) != 0;) out += char(c);
    EXPECT_EQ(out, "a\nb\rc\n");
}

TEST(TextSource, ResetStartsAgain) {
    cNotationSource src("ab");
    EXPECT_EQ(src.nextSourceChar(), 'a');
    src.resetSource();
    EXPECT_EQ(src.nextSourceChar(), 'a');
    EXPECT_EQ(src.nextSourceChar(), 'b');
    EXPECT_EQ(src.nextSourceChar(), 10);
    EXPECT_EQ(src.nextSourceChar(), 0);
}
