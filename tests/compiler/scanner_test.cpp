// Token streams and scanner diagnostics.
#include <gtest/gtest.h>

#include <string>

#include "compiler/keywords.h"
#include "compiler/parser.h"
#include "compiler/tokens.h"
#include "sourceNotation.h"

namespace {

// Scans the whole text and writes the tokens as readable words: names and literals with their
// text in brackets, keywords by their display word, other tokens by their text.
struct Scan {
    std::string tokens;
    cMessageLog log;
    // Holds one entry per token in the order of the tokens text, END excluded.
    std::vector<int32_t> lines;
};

// Reads the text from the scanner's current tokenValue, so it must be called before the next
// nextToken.
std::string describe(const cParser& p, int t) {
    switch (t) {
    case tok::EOL: return "EOL";
    case tok::BLOCK: return "BLOCK";
    case tok::ENDBLOCK: return "ENDBLOCK";
    case tok::NAME: return std::string("NAME(") + p.scanner.tokenValue.symbol->name + ")";
    case tok::DOTNAME: return std::string("DOTNAME(") + p.scanner.tokenValue.symbol->name + ")";
    case tok::ATNAME: return std::string("ATNAME(") + p.scanner.tokenValue.symbol->name + ")";
    case tok::INTNUM: return std::string("INTNUM(") + p.scanner.tokenValue.symbol->name + ")";
    case tok::REALNUM: return std::string("REALNUM(") + p.scanner.tokenValue.symbol->name + ")";
    case tok::IMAGNUM: return std::string("IMAGNUM(") + p.scanner.tokenValue.symbol->name + ")";
    case tok::STRING: return std::string("STRING(") + p.scanner.tokenValue.symbol->name + ")";
    case tok::FORMULA_VAR: return "$var";
    default: break;
    }
    // Relies on the five codes from OP_ADD to OP_POW being consecutive in the order of the string:
    // OP_ADD + 2 gives "op*". The "op" prefix keeps (*) apart from a plain *.
    if (t >= tok::OP_ADD && t <= tok::OP_POW) return std::string("op") + "+-*/^"[t - tok::OP_ADD];
    std::string s = p.tokenText(t).str();
    // A token without text is shown by its number, so it cannot vanish from the stream. Token 32
    // has a blank as its text, which together with the separators makes three blanks in a row.
    return s.empty() ? "#" + std::to_string(t) : s;
}

// Reads tokens until END and may be called again on the same parser for a second pass. Scanner
// flags that a test sets beforehand, such as formulaOpen, are left alone. The limit turns a
// scanner that never reaches END into a test failure instead of a hang.
void scanAll(cParser& p, Scan& out, int limit = 10000) {
    p.sourceEditor->resetSource();
    // The scanner works one character ahead, so the first character must be loaded before the
    // first nextToken, and only after the source has been reset.
    p.scanner.currentChar = p.sourceEditor->nextSourceChar();
    for (int i = 0; i < limit; ++i) {
        int t = p.nextToken();
        if (t == tok::END) return;
        if (!out.tokens.empty()) out.tokens += ' ';
        out.tokens += describe(p, t);
        out.lines.push_back(p.scanner.tokenLine);
    }
    ADD_FAILURE() << "no end of text";
}

Scan scan(const std::string& text) {
    cNotationSource src(text);
    Scan out;
    cParser p(&src, &out.log);
    scanAll(p, out);
    return out;
}

// Bypasses the block notation, so the bytes reach the scanner as given. The log is dropped and
// only the tokens are compared.
std::string rawScan(const std::string& bytes) {
    cTextCharSource src{std::vector<cString>{cString(bytes)}};
    Scan out;
    cParser p(&src, &out.log);
    scanAll(p, out);
    return out.tokens;
}

}  // namespace

TEST(Scanner, TokenStreams) {
    struct Case { const char* text; const char* tokens; };
    // A dot is the awkward character: "1..5" must not read as the real "1.", and a name takes in a
    // single dot, so "a.b.c" splits after a.b. An operator such as (+) needs its closing
    // parenthesis directly behind it; "(+x" and "( +)" stay separate tokens. Blank lines add no
    // EOL of their own, so even an empty text yields exactly one.
    const Case cases[] = {
        {"1..5", "INTNUM(1) .. INTNUM(5) EOL"},
        {"a..b", "NAME(a) .. NAME(b) EOL"},
        {"x.5", "DOTNAME(x.5) EOL"},
        {"a.b.c", "DOTNAME(a.b) . NAME(c) EOL"},
        {"a. b", "DOTNAME(a.) NAME(b) EOL"},
        {".5 1. 1e5 1E-3 2e+7", "REALNUM(.5) REALNUM(1.) REALNUM(1e5) REALNUM(1E-3) REALNUM(2e+7) EOL"},
        {"2i 2.5e3j 7", "IMAGNUM(2i) IMAGNUM(2.5e3j) INTNUM(7) EOL"},
        {"(+) (-) (*) (/) (^)", "op+ op- op* op/ op^ EOL"},
        {"(+x", "( + NAME(x) EOL"},
        {"( +)", "( + ) EOL"},
        {"a+=1 b-=2 c*=3 d/=4 s&=t", "NAME(a) += INTNUM(1) NAME(b) -= INTNUM(2) NAME(c) *= INTNUM(3) NAME(d) /= INTNUM(4) NAME(s) &= NAME(t) EOL"},
        {"f -> g << <> <= < >= > & * + - / .", "NAME(f) -> NAME(g) << <> <= < >= > & * + - / . EOL"},
        {"If x Then Else FUNC loc", "IF NAME(x) THEN ELSE FUNCTION INDEX EOL"},
        {"@f @ e E", "ATNAME(@f) @ E E EOL"},
        {"$ x$", "$ NAME(x) $ EOL"},
        {"\"a b\" \"\"", "STRING(a b) STRING() EOL"},
        {"x[1, *] {y} #z ~ ! ^ ; : = ,", "NAME(x) [ INTNUM(1) , * ] { NAME(y) } # NAME(z) ~ ! ^ ; : = , EOL"},
        {"\\ x", "\\ NAME(x) EOL"},
        {"", "EOL"},
        {"\n\n", "EOL"},
        {"%x", "% NAME(x) EOL"},  // outside a function definition
    };
    for (const auto& c : cases) {
        Scan s = scan(c.text);
        EXPECT_EQ(s.tokens, c.tokens) << c.text;
        EXPECT_EQ(s.log.text().str(), "") << c.text;
    }
}

TEST(Scanner, BlockCodesAndControlBytes) {
    // Lines inside a block are separated by EOL, but the last one ends with ENDBLOCK alone; the
    // EOL after it belongs to the line that holds the block.
    EXPECT_EQ(scan("IF c THEN\n+{x = 1\n+}y = 2").tokens,
              "IF NAME(c) THEN EOL BLOCK NAME(x) = INTNUM(1) EOL NAME(y) = INTNUM(2) ENDBLOCK EOL");
    // Bytes above 127 and control characters outside strings are token 32.
    EXPECT_EQ(rawScan("a\x80" "b\x01"), "NAME(a)   NAME(b)   EOL");
    // Inside a string literal the same high bytes are kept unchanged.
    EXPECT_EQ(rawScan("\"\xe9t\xe9\""), "STRING(\xe9t\xe9) EOL");
}

TEST(Scanner, IllegalConstantsReadAsZero) {
    // The whole run of characters is taken as one faulty constant, so "1.2.3" gives one message
    // and not a number followed by leftovers.
    for (const char* text : {"1.2.3", "1e", "1e+", "2x", "2ii", "2i5", "1e5.0", "1\\x"}) {
        Scan s = scan(text);
        // Compares the first nine characters, the length of "INTNUM(0)", and leaves open what
        // follows.
        EXPECT_EQ(s.tokens.substr(0, 9), "INTNUM(0)") << text;
        std::string expected = std::string("Main - Error (line 1): Illegal constant '") + text + "'";
        // For this input the message shows the constant without its backslash.
        if (std::string(text) == "1\\x") expected = "Main - Error (line 1): Illegal constant '1x'";
        EXPECT_EQ(s.log.text().str(), expected) << text;
    }
}

TEST(Scanner, NameLengthLimit) {
    // The lengths lie around the limit: 63 characters is the longest name kept whole, 64 is one
    // too many and 70 leaves a longer rest to skip.
    std::string n63(63, 'a'), n64(64, 'b'), n70(70, 'c');
    Scan ok = scan(n63);
    EXPECT_EQ(ok.tokens, "NAME(" + n63 + ") EOL");
    EXPECT_EQ(ok.log.text().str(), "");
    Scan s64 = scan(n64 + " x");
    // The name is cut to 63 characters and still delivered, so scanning goes on with the x behind
    // the blank.
    EXPECT_EQ(s64.tokens, "NAME(" + std::string(63, 'b') + ") NAME(x) EOL");
    EXPECT_EQ(s64.log.text().str(), "Main - Error (line 1): Name too long");
    Scan s70 = scan(n70 + "+y");  // the rest up to the next blank is skipped
    EXPECT_EQ(s70.tokens, "NAME(" + std::string(63, 'c') + ") EOL");
    EXPECT_EQ(s70.log.entries().size(), 1u);
}

TEST(Scanner, StringLiterals) {
    std::string s1023(1023, 's');
    Scan ok = scan("\"" + s1023 + "\" x");
    EXPECT_EQ(ok.tokens, "STRING(" + s1023 + ") NAME(x) EOL");
    EXPECT_EQ(ok.log.text().str(), "");

    // The literal is cut to 1023 characters and the rest is skipped up to the closing quote, so
    // "tail" does not turn up as a name.
    Scan tooLong = scan("\"" + s1023 + "tail\" x");
    EXPECT_EQ(tooLong.tokens, "STRING(" + s1023 + ") NAME(x) EOL");
    EXPECT_EQ(tooLong.log.text().str(), "Main - Error (line 1): String too long");

    Scan open = scan("x = \"abc\ny");
    // The literal ends with its line, keeping the text read so far, and the line end still yields
    // its EOL. The next line is therefore scanned normally.
    EXPECT_EQ(open.tokens, "NAME(x) = STRING(abc) EOL NAME(y) EOL");
    EXPECT_EQ(open.log.text().str(), "Main - Error (line 1): Unterminated String");

    // An unterminated literal on a block's last line keeps the block end.
    EXPECT_EQ(scan("+=\"abc").tokens, "BLOCK STRING(abc) ENDBLOCK EOL");

    // Backslash continuation inside a literal; elsewhere a backslash is an ordinary character.
    Scan cont = scan("\"ab\\  \ncd\" \"a\\b\" \"x\\ y\"");
    EXPECT_EQ(cont.tokens, "STRING(abcd) STRING(a\\b) STRING(x\\ y) EOL");
}

TEST(Scanner, LiteralsShareOnePoolRecord) {
    cNotationSource src("x = 1.5 + 1.5 + \"s\" + \"s\" + 2");
    cParser p(&src, nullptr);
    Scan out;
    scanAll(p, out);
    // Five literals leave three records, for 1.5, "s" and 2.
    EXPECT_EQ(p.symbols.constantCount, 3);
    cSymbol* real = p.symbols.constants.findNumericConst("1.5");
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->type, 5);
    EXPECT_EQ(real->kind, 1);
    EXPECT_EQ(real->rank, 0);
    // Constants are numbered from 0 as they first appear, so 1.5 gets index 0.
    EXPECT_EQ(real->index, 0);
    EXPECT_EQ(real->state, symDefined);
    cSymbol* str = p.symbols.constants.findStringConst("s", 1);
    ASSERT_NE(str, nullptr);
    EXPECT_EQ(str->type, 2);
    EXPECT_EQ(str->rank, 0);
    // A second pass finds the same records.
    Scan again;
    scanAll(p, again);
    // The count must not grow, or an index handed out in the first pass would no longer match the
    // one found in the second.
    EXPECT_EQ(p.symbols.constantCount, 3);
}

TEST(Scanner, LineNumbersAndContinuations) {
    Scan s = scan("a = 1 + \\\n  2\n\n\nb\nc \\  \nd");
    EXPECT_EQ(s.tokens, "NAME(a) = INTNUM(1) + INTNUM(2) EOL NAME(b) EOL NAME(c) NAME(d) EOL");
    std::vector<int32_t> expected = {1, 1, 1, 1, 1, 1, 5, 5, 6, 6, 6};
    EXPECT_EQ(s.lines, expected);
}

TEST(Scanner, NamedConstantsAreSubstituted) {
    cNotationSource src("k b t s k");
    cParser p(&src, nullptr);
    // What CONST k = 5, CONST b = FALSE, CONST s = "v" leave behind.
    cSymbol* five = p.symbols.constants.addName("5");
    five->type = 4;
    five->kind = 1;
    five->index = 0;
    cSymbol* v = p.symbols.constants.addName("v");
    v->type = 2;
    v->index = 1;
    // The records were added by hand, so the count has to be set to match them.
    p.symbols.constantCount = 2;
    // For a number or string, index is the number of the record in the constants pool: k leads to
    // 0, "5", and s to 1, "v".
    p.symbols.namedConstants.addName("k")->index = 0;
    cSymbol* b = p.symbols.namedConstants.addName("b");
    // With type 3 the index is the truth value itself and not a pool number, so b reads as FALSE
    // and t as TRUE.
    b->type = 3;
    b->index = 0;
    cSymbol* t = p.symbols.namedConstants.addName("t");
    t->type = 3;
    t->index = 1;
    p.symbols.namedConstants.addName("s")->index = 1;
    Scan out;
    scanAll(p, out);
    EXPECT_EQ(out.tokens, "INTNUM(5) FALSE TRUE STRING(v) INTNUM(5) EOL");
    // While a CONST declaration is read the names stay names.
    p.scanner.constDeclaring = 1;
    Scan declaring;
    scanAll(p, declaring);
    EXPECT_EQ(declaring.tokens, "NAME(k) NAME(b) NAME(t) NAME(s) NAME(k) EOL");
}

TEST(Scanner, FormulaVariable) {
    cNotationSource src("$ $x");
    cParser p(&src, nullptr);
    // Even with a formula open, $ is the variable only when it stands alone; in "$x" it stays a
    // plain $ followed by a name.
    p.scanner.formulaOpen = 1;
    Scan out;
    scanAll(p, out);
    EXPECT_EQ(out.tokens, "$var $ NAME(x) EOL");
}

TEST(Scanner, ContinuationWordsAfterLineEnd) {
    struct Case { int pending; const char* text; const char* tokens; };
    // IF and WHERE wait for ELSE, and REPEAT waits for UNTIL or WHILE. The match ignores case and
    // skips blank lines and leading blanks, but needs the whole word, so ELSEWHERE and ELSE1
    // remain names on a line of their own. Where nothing matches, the EOL is delivered as usual.
    const Case cases[] = {
        {tok::IF, "x\nelse y", "NAME(x) ELSE NAME(y) EOL"},
        {tok::WHERE, "x\n\n  Else y", "NAME(x) ELSE NAME(y) EOL"},
        {tok::IF, "x\nELSEWHERE", "NAME(x) EOL NAME(ELSEWHERE) EOL"},
        {tok::IF, "x\nELSE1", "NAME(x) EOL NAME(ELSE1) EOL"},
        {tok::IF, "x\nwhile c", "NAME(x) EOL WHILE NAME(c) EOL"},
        {tok::REPEAT, "x\nuntil c", "NAME(x) UNTIL NAME(c) EOL"},
        {tok::REPEAT, "x\nWHILE c", "NAME(x) WHILE NAME(c) EOL"},
        {tok::REPEAT, "x\nelse", "NAME(x) EOL ELSE EOL"},
        {0, "x\nelse", "NAME(x) EOL ELSE EOL"},
    };
    for (const auto& c : cases) {
        cNotationSource src(c.text);
        cParser p(&src, nullptr);
        // Set by hand because no grammar action runs here: scanAll calls the scanner directly.
        p.scanner.pendingContinuation = c.pending;
        Scan out;
        scanAll(p, out);
        EXPECT_EQ(out.tokens, c.tokens) << c.text;
    }
}

TEST(Scanner, PercentNamesInsideFunctions) {
    cNotationSource src("%x %IF %a.b @g");
    cParser p(&src, nullptr);
    // As while a FUNCTION definition's body is compiled: function 1 defined at the top level.
    cSymbol* fs = p.symbols.mainFunction->functionSymbols.addName("f");
    fs->index = 1;
    cFunction* f = p.symbols.mainFunction->functions.add(fs);
    // A % name belongs to the function around the current one, so the parent must be linked before
    // the scan.
    f->parent = p.symbols.mainFunction;
    p.symbols.currentFunction = f;
    Scan out;
    scanAll(p, out);
    // Only %x becomes a name. A keyword or a dotted name after % yields just the %, and the word
    // itself does not appear in the stream.
    EXPECT_EQ(out.tokens, "NAME(x) % % ATNAME(@g) EOL");
    // Both scoped to the enclosing function (the main program).
    cSymbol* x = p.scanner.scannedNames.findByName("x");
    cSymbol* g = p.scanner.scannedNames.findByName("@g");
    // Stops the test here if either name is absent, since both pointers are used next.
    ASSERT_TRUE(x && g);
    // Scope 0 is the main program; the function being compiled has number 1.
    EXPECT_EQ(x->scope, 0);
    EXPECT_EQ(g->scope, 0);
    p.symbols.currentFunction = p.symbols.mainFunction;
}

TEST(Scanner, ArbitraryBytesEndInEndOfText) {
    // Every byte value, in awkward places: the scan ends and nothing crashes.
    std::string all;
    // Starts at 1, so the text holds every byte value except zero.
    for (int c = 1; c < 256; ++c) all += char(c);
    // Each prefix puts the scanner in a different state before the bytes arrive: plain text, an
    // open string, a number, a name, or an opening parenthesis followed by a backslash and control
    // bytes.
    for (const std::string& text : {all, std::string("\"") + all, std::string("1") + all, std::string("a") + all,
                                    std::string("(\\ \x14\x15") + all}) {
        cTextCharSource src{std::vector<cString>{cString(text), cString(text)}};
        Scan out;
        cParser p(&src, &out.log);
        // The tokens are not compared. The test fails if END does not come within scanAll's limit
        // of 10000 tokens.
        scanAll(p, out);
    }
}
