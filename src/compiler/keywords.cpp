/*
 * Maps a word of source text to its token, and a token back to the word shown for it. Both
 * directions read one index, built from the table on the first call and constant afterwards: a
 * hash of table positions serves the words, an array by token serves the display texts. The index
 * points into the table and copies no text. A new table entry therefore needs no other edit here,
 * as long as keywordCount, the word length limit and the token range still fit it.
 */
#include "compiler/keywords.h"

#include <cstring>

#include "compiler/tokens.h"

// The words in table order; the first word of a token is its display text, later ones are synonyms.
const cKeyword keywordTable[keywordCount + 1] = {
    {"FUNCTION", 265}, {"FUNC", 265}, {"IF", 268}, {"WHERE", 269}, {"THEN", 270}, {"ELSE", 271},
    {"CASE", 272}, {"WHILE", 273}, {"UNTIL", 274}, {"REPEAT", 275}, {"FOR", 276}, {"TO", 277},
    {"DOWNTO", 278}, {"BY", 279}, {"DO", 280}, {"LOOP", 281}, {"BREAK", 282}, {"NEXT", 283},
    {"GOTO", 284}, {"RETURN", 285}, {"TRUE", 286}, {"FALSE", 287}, {"MOD", 288}, {"IN", 301},
    {"NOT", 302}, {"AND", 303}, {"XOR", 304}, {"OR", 305}, {"ARRAY", 312}, {"VECTOR", 313},
    {"MATRIX", 314}, {"FILE", 315}, {"BINFILE", 316}, {"CLOSE", 317}, {"SIZE", 318}, {"POS", 319},
    {"EOF", 320}, {"EXISTS", 321}, {"DELETE", 322}, {"INPUT", 323}, {"READ", 324}, {"READTAB", 325},
    {"READLN", 326}, {"PRINT", 327}, {"PRINTLN", 328}, {"PRINTPG", 329}, {"WRITE", 330}, {"WRITETAB", 331},
    {"WRITELN", 332}, {"GRAPH", 333}, {"TABLE", 334}, {"OUTZERO", 335}, {"OUTZ", 335}, {"OUTWIDTH", 336},
    {"OUTW", 336}, {"OUTPREC", 337}, {"OUTP", 337}, {"OUTFORMAT", 338}, {"OUTF", 338}, {"FIRSTINDEX", 339},
    {"COMMON", 340}, {"CLEAR", 341}, {"FREE", 342}, {"REFRESH", 343}, {"BEEP", 344}, {"WAIT", 345},
    {"PAUSE", 346}, {"STOP", 347}, {"RESETERROR", 348}, {"HIDEERROR", 349}, {"SHOWERROR", 350}, {"REPORT", 357},
    {"DRAFT", 358}, {"LEN", 351}, {"PI", 352}, {"E", 353}, {"MAXNUM", 354}, {"ERRVAL", 355},
    {"DIM", 359}, {"LENGTH", 360}, {"MAX", 361}, {"MIN", 362}, {"INDEX", 363}, {"LOC", 363},
    {"LOCMIN", 364}, {"LOCMAX", 365}, {"SORT", 366}, {"SUM", 367}, {"PRODUCT", 368}, {"PROD", 368},
    {"MEAN", 369}, {"STDEV", 370}, {"VAR", 371}, {"ABS", 372}, {"ABS2", 373}, {"ARG", 374},
    {"PHASE", 374}, {"ANGLE", 374}, {"REAL", 375}, {"IMAG", 376}, {"CONJ", 377}, {"SIGN", 378},
    {"ROUND", 379}, {"FLOOR", 380}, {"CEIL", 381}, {"TRUNC", 382}, {"SQRT", 383}, {"LOG", 384},
    {"LN", 384}, {"LOG10", 385}, {"SIN", 386}, {"COS", 387}, {"TAN", 388}, {"COT", 389},
    {"ASIN", 390}, {"ACOS", 391}, {"ATAN", 392}, {"ATAN2", 393}, {"ACOT", 394}, {"SINH", 395},
    {"COSH", 396}, {"TANH", 397}, {"COTH", 398}, {"ASINH", 399}, {"ACOSH", 400}, {"ATANH", 401},
    {"ACOTH", 402}, {"SEC", 403}, {"CSC", 404}, {"SECH", 405}, {"CSCH", 406}, {"EXP", 407},
    {"ERF", 408}, {"GAMMA", 409}, {"GAMMALN", 410}, {"BESSJ", 411}, {"BESSY", 412}, {"RAND", 415},
    {"RANDOMIZE", 416}, {"LINTERP", 417}, {"INTERP", 418}, {"FITLINE", 419}, {"FITCHEBY", 420}, {"FITPOLY", 421},
    {"FITBASIS", 422}, {"POLY", 423}, {"SHIFFT", 424}, {"FFT", 425}, {"IFFT", 426}, {"FFTS", 427},
    {"IFFTS", 428}, {"ROOT", 429}, {"ZERO", 429}, {"AROOT", 430}, {"AZERO", 430}, {"INTEG", 431},
    {"DEFINT", 432}, {"DERIV", 433}, {"AINTEG", 434}, {"ADEFINT", 435}, {"ADERIV", 436}, {"TRANSPOSE", 437},
    {"TRANSP", 437}, {"DET", 438}, {"INV", 439}, {"TRACE", 440}, {"IDENT", 441}, {"LINSOL", 444},
    {"LINSOLSVD", 445}, {"SVD", 446}, {"PACKCOMPLEX", 488}, {"UNPACKCOMPLEX", 489}, {"__HFDI", 456}, {"STRLEN", 447},
    {"STRUPPER", 448}, {"STRUPP", 448}, {"STRLOWER", 449}, {"STRLOW", 449}, {"STRPOS", 450}, {"STRSUB", 451},
    {"SUBSTR", 451}, {"STRINS", 452}, {"STRDEL", 453}, {"STRTONUM", 454}, {"NUMTOSTR", 455}, {"YNMESSAGE", 457},
    {"YNCMESSAGE", 458}, {"OCMESSAGE", 459}, {"MESSAGE", 460}, {"WMESSAGE", 461}, {"SMESSAGE", 462}, {"ODD", 463},
    {"EVEN", 464}, {"BITMAP", 465}, {"MENU", 466}, {"FOPENDLG", 467}, {"FSAVEDLG", 468}, {"CLOCK", 469},
    {"TIME", 470}, {"DIRECTORY", 471}, {"DLL", 472}, {"DFUNC", 473}, {"DFUNCTION", 473}, {"SDFUNC", 474},
    {"SDFUNCTION", 474}, {"DVAR", 475}, {"UNSIGNED", 476}, {"VOID", 477}, {"CHAR", 478}, {"UCHAR", 479},
    {"SHORT", 480}, {"USHORT", 481}, {"INT", 482}, {"LONG", 482}, {"UINT", 483}, {"ULONG", 483},
    {"PTR", 483}, {"POINTER", 483}, {"FLOAT", 484}, {"DOUBLE", 485}, {"COMPLEX", 486}, {"CONST", 487},
    {"CONSTANT", 487},
    {"", 0},
};

namespace {

// Keyword lookup runs for every word the scanner reads, so words are found through a small
// open-addressing hash of the table rather than a walk through all 223 entries.
struct cKeywordIndex {
    // Must stay above keywordCount: the probe loops stop only at a free slot, so a full table
    // would make them run forever. With 223 words it is less than half full.
    static constexpr unsigned size = 512;
    // Positions in keywordTable, with -1 for a free slot.
    int16_t slot[size];
    // Indexed directly by token, so a token in the table must not exceed tok::LAST_TOKEN.
    const char* display[tok::LAST_TOKEN + 1];

    // FNV-1a, relying on unsigned wrap-around. It is case-sensitive, so a word has to be
    // upper-cased before it is hashed to land where the table's word did.
    static unsigned hash(const char* w, size_t n) {
        unsigned h = 2166136261u;
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(w[i])) * 16777619u;
        return h;
    }
    cKeywordIndex() {
        for (auto& s : slot) s = -1;
        for (auto& d : display) d = nullptr;
        // Stops before the end entry, so the empty word is not indexed and looking it up gives
        // NAME.
        for (int i = 0; i < keywordCount; ++i) {
            const cKeyword& k = keywordTable[i];
            unsigned h = hash(k.word, std::strlen(k.word)) % size;
            while (slot[h] >= 0) h = (h + 1) % size;
            slot[h] = int16_t(i);
            // Only the first word met for a token is kept, which makes table order matter: 335
            // shows as OUTZERO although OUTZ yields it too.
            if (!display[k.token]) display[k.token] = k.word;
        }
    }
};

// The local static is built on the first call, and the language makes that initialization safe
// when threads race for it.
const cKeywordIndex& keywordIndex() {
    static const cKeywordIndex index;
    return index;
}

}  // namespace

// Upper-cases a copy of the word, then probes from its hash slot until the word or a free slot
// turns up. Characters past the 13th are dropped first, so "unpackcomplex2" is read as
// UNPACKCOMPLEX and gives 489, while "printer" matches nothing and gives NAME.
int lookupKeyword(const char* word, size_t length) {
    char upper[keywordMaxLength + 1];
    size_t n = length < keywordMaxLength ? length : keywordMaxLength;
    // The cast keeps bytes above 127 from reaching toUpper as negative values.
    for (size_t i = 0; i < n; ++i) upper[i] = char(cChar::toUpper(static_cast<unsigned char>(word[i])));
    upper[n] = 0;
    const cKeywordIndex& index = keywordIndex();
    unsigned h = cKeywordIndex::hash(upper, n) % cKeywordIndex::size;
    while (index.slot[h] >= 0) {
        const cKeyword& k = keywordTable[index.slot[h]];
        // Different words can share a probe run, so the text itself decides; strcmp needs the
        // terminator set above.
        if (std::strcmp(k.word, upper) == 0) return k.token;
        h = (h + 1) % cKeywordIndex::size;
    }
    return tok::NAME;
}

const char* keywordDisplay(int token) {
    // Guards the array access; a token inside the range but without a word, such as 266, gives
    // null from the array itself.
    if (token < 0 || token > tok::LAST_TOKEN) return nullptr;
    return keywordIndex().display[token];
}
