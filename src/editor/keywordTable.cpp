// The keyword list by length and first letter, and the identifier match over it.
#include "editor/keywordTable.h"

#include <array>
#include <cstring>

namespace {

// By length, then by first letter: the order the index below relies on.
constexpr const char* words[] = {
    "E",
    "BY", "DO", "IF", "IN", "LN", "OR", "PI", "TO",
    "ABS", "AND", "ARG", "COS", "COT", "CSC", "DET", "DIM", "DLL", "EOF", "ERF", "EXP", "FFT", "FOR", "INT",
    "INV", "LEN", "LOC", "LOG", "MAX", "MIN", "MOD", "NOT", "ODD", "POS", "PTR", "SEC", "SIN", "SUM", "SVD",
    "TAN", "VAR", "XOR",
    "ABS2", "ACOS", "ACOT", "ASIN", "ATAN", "BEEP", "CASE", "CEIL", "CHAR", "CONJ", "COSH", "COTH", "CSCH",
    "DVAR", "ELSE", "EVEN", "FFTS", "FILE", "FREE", "FUNC", "GOTO", "IFFT", "IMAG", "LONG", "LOOP", "MEAN",
    "MENU", "NEXT", "OUTF", "OUTP", "OUTW", "OUTZ", "POLY", "PROD", "RAND", "READ", "REAL", "ROOT", "SECH",
    "SIGN", "SINH", "SIZE", "SORT", "SQRT", "STOP", "TANH", "THEN", "TIME", "TRUE", "UINT", "VOID", "WAIT",
    "ZERO",
    "ACOSH", "ACOTH", "ANGLE", "AROOT", "ARRAY", "ASINH", "ATAN2", "ATANH", "AZERO", "BESSJ", "BESSY",
    "BREAK", "CLEAR", "CLOCK", "CLOSE", "CONST", "DERIV", "DFUNC", "DRAFT", "FALSE", "FLOAT", "FLOOR",
    "GAMMA", "GRAPH", "IDENT", "IFFTS", "INDEX", "INPUT", "INTEG", "LOG10", "PAUSE", "PHASE", "PRINT",
    "ROUND", "SHORT", "STDEV", "TABLE", "TRACE", "TRUNC", "UCHAR", "ULONG", "UNTIL", "WHERE", "WHILE",
    "WRITE",
    "ADERIV", "AINTEG", "BITMAP", "COMMON", "DEFINT", "DELETE", "DOUBLE", "DOWNTO", "ERRVAL", "EXISTS",
    "INTERP", "LENGTH", "LINSOL", "LOCMAX", "LOCMIN", "MATRIX", "MAXNUM", "READLN", "REPEAT", "REPORT",
    "RETURN", "SDFUNC", "SHIFFT", "STRDEL", "STRINS", "STRLEN", "STRLOW", "STRPOS", "STRSUB", "STRUPP",
    "SUBSTR", "TRANSP", "USHORT", "VECTOR",
    "ADEFINT", "BINFILE", "COMPLEX", "FITLINE", "FITPOLY", "GAMMALN", "LINTERP", "MESSAGE", "OUTPREC",
    "OUTZERO", "POINTER", "PRINTLN", "PRINTPG", "PRODUCT", "READTAB", "REFRESH", "WRITELN",
    "CONSTANT", "FITBASIS", "FITCHEBY", "FOPENDLG", "FSAVEDLG", "FUNCTION", "NUMTOSTR", "OUTWIDTH",
    "SMESSAGE", "STRLOWER", "STRTONUM", "STRUPPER", "UNSIGNED", "WMESSAGE", "WRITETAB",
    "DFUNCTION", "DIRECTORY", "HIDEERROR", "LINSOLSVD", "OCMESSAGE", "OUTFORMAT", "RANDOMIZE", "SHOWERROR",
    "TRANSPOSE", "YNMESSAGE",
    "FIRSTINDEX", "RESETERROR", "SDFUNCTION", "YNCMESSAGE",
    "PACKCOMPLEX",
    "UNPACKCOMPLEX",
};
constexpr int32_t wordCount = int32_t(sizeof words / sizeof words[0]);
// Length of the longest word, UNPACKCOMPLEX. It sizes both the index and the buffer in
// matchKeywordText, so adding a longer word means raising it.
constexpr int32_t maxLength = 13;

constexpr int32_t lengthOf(const char* s) {
    int32_t n = 0;
    while (s[n]) ++n;
    return n;
}

// first[length][letter] .. first[length][letter + 1]: the words of that length and first letter.
struct index {
    // The 27th column holds the end of the Z words, so that letter + 1 is a valid column for every
    // letter.
    std::array<std::array<int16_t, 27>, maxLength + 1> first{};
};

constexpr index makeIndex() {
    index x{};
    for (int32_t len = 0; len <= maxLength; ++len)
        for (int32_t letter = 0; letter <= 26; ++letter) {
            // Counts the words that sort before this length and letter, which is where their range
            // starts. For length 2, B gives 1 (after E) and C gives 2 (after BY), so the B range
            // holds just BY. C and D both give 2, which makes the C range empty.
            int32_t i = 0;
            while (i < wordCount &&
                   (lengthOf(words[i]) < len || (lengthOf(words[i]) == len && words[i][0] - 'A' < letter)))
                ++i;
            x.first[size_t(len)][size_t(letter)] = int16_t(i);
        }
    return x;
}
// Only length and first letter are checked: words that share both may stand in any order, as the
// lookup tries each of them.
constexpr bool ordered() {
    for (int32_t i = 1; i < wordCount; ++i) {
        const int32_t a = lengthOf(words[i - 1]), b = lengthOf(words[i]);
        if (a > b || (a == b && words[i - 1][0] > words[i][0])) return false;
    }
    return true;
}
static_assert(ordered(), "words by length, then by first letter");
// Built by the compiler, so the nested scans over the list cost nothing at run time.
constexpr index table = makeIndex();
// Adding or removing a word stops the build until this number is changed too.
static_assert(wordCount == 222, "the recogniser knows 222 words");

bool identifierChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' || c == '%' ||
           c == '_';
}
bool letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

int32_t matchKeywordText(const char* text, int32_t available) {
    // Besides rejecting empty input, this guarantees that the upper-cased first character gives a
    // letter index of 0 to 25 below.
    if (!text || available < 1 || !letter(uint8_t(text[0]))) return 0;
    char word[maxLength + 1];
    int32_t n = 0;
    while (n < maxLength && n < available && identifierChar(uint8_t(text[n]))) {
        const char c = text[n];
        word[n++] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    // The loop stops at 13 characters even if the identifier goes on. Without this test
    // UNPACKCOMPLEX1 would count as the keyword its first 13 characters spell.
    if (n == maxLength && available > n && identifierChar(uint8_t(text[n]))) return 0;
    word[n] = 0;
    const int32_t l = word[0] - 'A';
    const auto& row = table.first[size_t(n)];
    // Only words of the same length and first letter are compared, so a keyword that merely begins
    // the identifier does not count. "for(" gives n = 3, tries FFT, then FOR, and returns 3;
    // "forx" is looked up among the four-letter F words and returns 0.
    for (int32_t i = row[size_t(l)]; i < row[size_t(l) + 1]; ++i)
        if (std::memcmp(words[i], word, size_t(n) + 1) == 0) return n;
    return 0;
}

int32_t keywordCount() { return wordCount; }
// An index outside the list gives null instead of reading past the array.
const char* keywordAtIndex(int32_t i) { return i >= 0 && i < wordCount ? words[i] : nullptr; }
