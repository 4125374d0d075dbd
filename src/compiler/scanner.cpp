// The scanner: characters from the source become tokens, one per nextToken call.
#include <cstring>

#include "compiler/constantIndex.h"
#include "compiler/keywords.h"
#include "compiler/parser.h"
#include "compiler/tokens.h"

namespace {

// The line end is left out because it forms a token of its own and must not be skipped as white
// space.
bool isBlank(int c) { return c != '\n' && cChar::isSpace(static_cast<unsigned char>(c)); }
bool isWordChar(int c) { return c == '_' || cChar::isAlnum(static_cast<unsigned char>(c)); }
bool startsWord(int c) { return c == '_' || cChar::isAlpha(static_cast<unsigned char>(c)); }
// Where skipping the rest of an overlong name or number stops: white space, the end of the
// text, or a block code (skipping one would unbalance the blocks).
bool endsSkip(int c) { return c == 0 || c == srcBlockBegin || c == srcBlockEnd || cChar::isSpace(static_cast<unsigned char>(c)); }

}  // namespace

// Characters given back come before the source. Once the last is read both indexes return to 0.
// Without a source the result is 0, which the scanner takes as the end of the text.
int cParser::readChar() {
    if (scanner.pushbackIndex < scanner.pushbackCount) {
        int c = scanner.pushback[scanner.pushbackIndex++];
        if (scanner.pushbackIndex == scanner.pushbackCount) scanner.pushbackIndex = scanner.pushbackCount = 0;
        return c;
    }
    return sourceEditor ? sourceEditor->nextSourceChar() : 0;
}

// Makes chars[0] the current character again and queues the rest, then the old current
// character, in front of anything still waiting.
void cParser::giveBack(const int* chars, int count) {
    // The new queue is put together in a local array because the characters still waiting are read
    // from the array it replaces. For "(+x" the scanner stands at x when it gives back '+': '+'
    // becomes current and x is queued. The count must be at least 1; joinContinuation's six
    // characters fill six of the ten places.
    int queue[sizeof scanner.pushback / sizeof scanner.pushback[0]];
    int n = 0;
    const int cap = int(sizeof scanner.pushback / sizeof scanner.pushback[0]);
    for (int i = 1; i < count && n < cap; ++i) queue[n++] = chars[i];
    if (n < cap) queue[n++] = scanner.currentChar;
    for (int i = scanner.pushbackIndex; i < scanner.pushbackCount && n < cap; ++i) queue[n++] = scanner.pushback[i];
    std::memcpy(scanner.pushback, queue, sizeof(int) * size_t(n));
    scanner.pushbackIndex = 0;
    scanner.pushbackCount = n;
    scanner.currentChar = chars[0];
}

// Gives 0 when there is no parent or the parent has no symbol, the same number
// cFunctionList::findByNumber uses for a record without one.
int32_t cParser::enclosingScope() const {
    const cFunction* parent = symbols.currentFunction ? symbols.currentFunction->parent : nullptr;
    return parent && parent->symbol ? parent->symbol->index : 0;
}

// Turns the text in textBuffer into a pool entry, reusing one with the same text. The lookup
// separates strings from numbers but not the number types from each other; in scanNumber the text
// alone decides the type, so equal texts agree.
cSymbol* cParser::poolConstant(int type) {
    std::string_view text(scanner.textBuffer, size_t(scanner.textLength));
    cSymbol* s =
        symbols.constantIndex ? symbols.constantIndex->find(symbols.constants, text, type == typeString) : nullptr;
    if (s) return s;
    // The last index handed out is 32767, the largest that fits the symbol's int16_t index.
    if (symbols.constantCount > 32767) {
        // Pool indexes travel in 16-bit operands.
        internalError();
        return nullptr;
    }
    s = symbols.constants.addName(scanner.textBuffer, size_t(scanner.textLength));
    if (!s) {
        outOfMemory();
        return nullptr;
    }
    s->state = symDefined;
    s->kind = 1;
    s->type = int8_t(type);
    s->rank = 0;
    s->index = int16_t(symbols.constantCount++);
    return s;
}

// Reads a word into textBuffer (after a leading '@' already there, when textLength is 1) and
// classifies it: a keyword token, ATNAME, DOTNAME, a named constant's literal token, or NAME.
int cParser::scanWord(bool& plainName) {
    plainName = false;
    bool point = false;
    bool tooLong = false;
    while (isWordChar(scanner.currentChar) || (scanner.currentChar == '.' && !point)) {
        // The limit counts a leading '@' too. The rest of an overlong word is skipped so that it
        // does not come back as further tokens, and the shortened name is still classified after
        // the error.
        if (scanner.textLength >= maxNameLength) {
            tooLong = true;
            while (!endsSkip(scanner.currentChar)) advance();
            break;
        }
        if (scanner.currentChar == '.') point = true;
        scanner.textBuffer[scanner.textLength++] = char(scanner.currentChar);
        advance();
    }
    scanner.textBuffer[scanner.textLength] = 0;
    if (tooLong) {
        reportError(msgNameTooLong);
        appendText("Name too long");
    }
    // A range such as "a..b" was read as "a." with the second point current. The first point is
    // given back and cut from the text, leaving the name "a" and then "..".
    if (point && scanner.textBuffer[scanner.textLength - 1] == '.' && scanner.currentChar == '.') {
        const int dot = '.';
        giveBack(&dot, 1);
        scanner.textBuffer[--scanner.textLength] = 0;
        point = false;
    }
    // Keywords come first, so a named constant cannot take the place of one.
    int kw = lookupKeyword(scanner.textBuffer, size_t(scanner.textLength));
    if (kw != tok::NAME) return kw;
    if (scanner.textBuffer[0] == '@') return tok::ATNAME;
    if (point) return tok::DOTNAME;
    // While a CONST is being declared the word must stay a name, or redeclaring an existing
    // constant would show the parser a literal instead.
    if (!scanner.constDeclaring) {
        if (cSymbol* k = symbols.namedConstants.findByName(scanner.textBuffer)) {
            // A Boolean constant carries its value in index itself; for the other types index
            // points into the constant pool.
            if (k->type == typeBool) return k->index ? tok::TRUE_ : tok::FALSE_;
            if (cSymbol* lit = symbols.constants.findByIndex(k->index)) {
                int token = lit->type == typeString ? tok::STRING : lit->type == typeInteger ? tok::INTNUM
                          : lit->type == typeNumeric ? tok::REALNUM : lit->type == typeImaginary ? tok::IMAGNUM : 0;
                // The parser then sees the literal as if it had been written there. A pool entry
                // of a type without a token leaves the word a plain name.
                if (token) {
                    scanner.tokenValue.symbol = lit;
                    return token;
                }
            }
        }
    }
    plainName = true;
    return tok::NAME;
}

// Creates the fresh name record that becomes the token's value.
int cParser::finishName(int token, int32_t scope) {
    // Each occurrence gets a record of its own, even for a name seen before; scannedNames owns it.
    cSymbol* s = scanner.scannedNames.addName(scanner.textBuffer, size_t(scanner.textLength));
    if (!s) {
        outOfMemory();
        return tok::END;
    }
    s->scope = int16_t(scope);
    scanner.tokenValue.symbol = s;
    return token;
}

int cParser::scanName(bool atName) {
    scanner.textLength = 0;
    // The '@' must be in the buffer before scanWord runs, which recognises such a name by its
    // first character.
    if (atName) scanner.textBuffer[scanner.textLength++] = '@';
    bool plain;
    int token = scanWord(plain);
    if (token == tok::NAME || token == tok::DOTNAME || token == tok::ATNAME) {
        int32_t scope =
            symbols.currentFunction && symbols.currentFunction->symbol ? symbols.currentFunction->symbol->index : 0;
        // Inside a function definition an '@' name belongs to the function around it, not to the
        // one being defined.
        if (token == tok::ATNAME && insideFunctionDefinition()) scope = enclosingScope();
        return finishName(token, scope);
    }
    return token;
}

// Letters are collected along with digits and the whole is judged at the end, so "12ab" gives one
// error rather than a number and a name. In "2.5e-3" points and exponents are both 1 and others is
// 2, which makes it a real number.
int cParser::scanNumber() {
    // The text may already hold a leading point.
    int points = scanner.textLength, exponents = 0, imaginary = 0, others = scanner.textLength;
    bool illegal = false;
    bool cut = false;
    for (;;) {
        int c = scanner.currentChar;
        // A backslash before a line end joins the lines inside the number: "12\" followed by "34"
        // reads as 1234. Anywhere else it makes the constant illegal.
        if (c == '\\') {
            advance();
            while (isBlank(scanner.currentChar)) advance();
            if (scanner.currentChar == '\n') {
                advance();
                ++scanner.continuationLines;
                continue;
            }
            illegal = true;
            continue;
        }
        if (!(c == '.' || cChar::isAlnum(static_cast<unsigned char>(c)))) break;
        if (c == '.') {
            advance();
            // In "1..5" the second point shows a range, so the first is given back and the number
            // ends as the integer 1.
            if (scanner.currentChar == '.') {
                const int dot = '.';
                giveBack(&dot, 1);
                break;
            }
            if (exponents) illegal = true;
            ++points;
        } else {
            advance();
        }
        // The current character has already been consumed here and is dropped with the rest; cut
        // then makes the constant illegal whatever it holds.
        if (scanner.textLength >= maxNumberLength) {
            cut = true;
            while (!endsSkip(scanner.currentChar)) advance();
            break;
        }
        scanner.textBuffer[scanner.textLength++] = char(c);
        if (!cChar::isDigit(static_cast<unsigned char>(c))) ++others;
        if (c == 'e' || c == 'E') {
            ++exponents;
            // A sign belongs to the number just after the e: "1e+5" is one constant, while in
            // "1e5+2" the plus ends it.
            if ((scanner.currentChar == '+' || scanner.currentChar == '-') && scanner.textLength < maxNumberLength) {
                scanner.textBuffer[scanner.textLength++] = char(scanner.currentChar);
                advance();
            }
        } else if (c == 'i' || c == 'j') {
            // Lower-case i and j mark an imaginary number; the capitals fall to the next branch
            // and are illegal.
            ++imaginary;
        } else if (c != '.' && cChar::isAlpha(static_cast<unsigned char>(c))) {
            illegal = true;
        }
    }
    scanner.textBuffer[scanner.textLength] = 0;
    int token = tok::INTNUM;
    int type = typeInteger;
    if (cut) illegal = true;
    // With others at 0 the text is digits alone and stays an integer, so the checks below are not
    // needed.
    if (others > 0 && !illegal) {
        char lastChar = scanner.textBuffer[scanner.textLength - 1];
        // An exponent without digits ("1e", "1e+") is no number.
        bool bareExponent = lastChar == 'e' || lastChar == 'E' || lastChar == '+' || lastChar == '-';
        if (points > 1 || exponents > 1 || imaginary > 1 || bareExponent) illegal = true;
        else if (imaginary == 1) {
            if (lastChar == 'i' || lastChar == 'j') token = tok::IMAGNUM, type = typeImaginary;
            else illegal = true;
        } else {
            token = tok::REALNUM, type = typeNumeric;
        }
    }
    if (illegal) {
        reportError(msgIllegalConstant);
        appendText("Illegal constant '").appendText(scanner.textBuffer).appendChar('\'');
        // The parser gets a valid 0 and can go on. The message has to be composed before this,
        // since it quotes the text being overwritten.
        std::strcpy(scanner.textBuffer, "0");
        scanner.textLength = 1;
        token = tok::INTNUM;
        type = typeInteger;
    }
    cSymbol* s = poolConstant(type);
    if (!s) return tok::END;
    scanner.tokenValue.symbol = s;
    return token;
}

// The opening quote is already consumed. The literal ends at the closing quote, or with an error
// at the line end or the end of the text; what was read goes to the pool either way, so the parser
// still gets a STRING.
int cParser::scanString() {
    scanner.textLength = 0;
    bool tooLong = false;
    auto take = [&](int c) {
        if (scanner.textLength >= maxStringLength) {
            tooLong = true;
            return false;
        }
        scanner.textBuffer[scanner.textLength++] = char(c);
        return true;
    };
    for (;;) {
        int c = scanner.currentChar;
        // A block end code stands only before a line end: it ends the line for the literal too.
        if (c == '"' || c == '\n' || c == 0 || c == srcBlockEnd) break;
        // A backslash is no escape: it either continues the literal on the next line or stands for
        // itself. Before a line end it and the blanks after it vanish; otherwise all are kept. The
        // character after them is examined afresh, so a quote there closes the string.
        if (c == '\\') {
            advance();
            char blanks[maxStringLength + 1];
            int nBlanks = 0;
            while (isBlank(scanner.currentChar)) {
                if (nBlanks <= maxStringLength) blanks[nBlanks++] = char(scanner.currentChar);
                advance();
            }
            if (scanner.currentChar == '\n') {
                advance();
                ++scanner.continuationLines;
                continue;
            }
            if (!take('\\')) break;
            for (int i = 0; i < nBlanks; ++i)
                if (!take(blanks[i])) break;
            // The break above leaves just the loop over the blanks, so the overflow is tested
            // again to leave the outer one.
            if (tooLong) break;
            continue;
        }
        if (!take(c)) break;
        advance();
    }
    scanner.textBuffer[scanner.textLength] = 0;
    if (tooLong) {
        reportError(msgStringTooLong);
        appendText("String too long");
        // Skips to the closing quote so that the rest of the literal is not scanned as program
        // text.
        while (scanner.currentChar != '"' && scanner.currentChar != '\n' && scanner.currentChar != 0 &&
               scanner.currentChar != srcBlockEnd)
            advance();
    }
    if (scanner.currentChar == '"') {
        // A string that is both too long and unclosed gets the first message alone.
        advance();
    } else if (!tooLong) {
        reportError(msgUnterminatedString);
        appendText("Unterminated String");
    }
    cSymbol* s = poolConstant(2);
    if (!s) return tok::END;
    scanner.tokenValue.symbol = s;
    return tok::STRING;
}

// At a line end with an open IF, WHERE or REPEAT: an ELSE (or WHILE, UNTIL) starting the next
// line continues the statement, provided the parser can take that keyword here.
bool cParser::joinContinuation() {
    if (!scanner.pendingContinuation || !cChar::isAlpha(static_cast<unsigned char>(scanner.currentChar))) return false;
    // Six places although the longest keyword here has five letters: a sixth character shows that
    // the word goes on, so "ELSEIF" is not taken for ELSE.
    int word[6];
    int n = 0;
    while (n < 6 && isWordChar(scanner.currentChar)) {
        word[n++] = scanner.currentChar;
        advance();
    }
    int token = 0;
    if (n == 4 || n == 5) {
        char upper[6];
        for (int i = 0; i < n; ++i) upper[i] = char(cChar::toUpper(static_cast<unsigned char>(word[i])));
        upper[n] = 0;
        if (std::strcmp(upper, "ELSE") == 0 &&
            (scanner.pendingContinuation == tok::IF || scanner.pendingContinuation == tok::WHERE))
            token = tok::ELSE;
        else if (scanner.pendingContinuation == tok::REPEAT && std::strcmp(upper, "WHILE") == 0)
            token = tok::WHILE;
        else if (scanner.pendingContinuation == tok::REPEAT && std::strcmp(upper, "UNTIL") == 0)
            token = tok::UNTIL;
    }
    // On success no EOL reaches the parser, and the keyword carries the number of its own line
    // because nextToken has already counted the line ends.
    if (token && acceptsToken(token)) {
        scanner.pendingContinuation = 0;
        scanner.lastToken = token;
        scanner.tokenValue = cValueCell();
        scanner.tokenLine = scanner.currentLine;
        return true;
    }
    // The word was kept out of textBuffer and goes back whole, to be scanned normally after the
    // EOL.
    giveBack(word, n);
    return false;
}

int cParser::nextToken() {
    if (stopFlag) return tok::END;
    if (scanner.lastToken == tok::EOL) {
        scanner.currentLine += scanner.continuationLines;
        scanner.tokenLine = scanner.currentLine;
        scanner.continuationLines = 0;
    }
    scanner.tokenValue = cValueCell();
    for (;;) {
        while (isBlank(scanner.currentChar)) advance();
        if (scanner.currentChar != '\\') break;
        advance();
        while (isBlank(scanner.currentChar)) advance();
        if (scanner.currentChar == '\n') {
            advance();
            ++scanner.continuationLines;
            continue;
        }
        // A backslash with something other than a line end after it is a token of its own; the
        // blanks behind it are already skipped.
        scanner.tokenLine = scanner.currentLine;
        scanner.lastToken = '\\';
        return '\\';
    }
    if (scanner.currentChar == '\n') {
        scanner.currentLine = scanner.tokenLine;
        // Empty lines and the next line's indentation are taken in one go, so a run of line ends
        // yields a single EOL while each one is counted.
        while (cChar::isSpace(static_cast<unsigned char>(scanner.currentChar))) {
            if (scanner.currentChar == '\n') ++scanner.currentLine;
            advance();
        }
        if (joinContinuation()) return scanner.lastToken;
        scanner.lastToken = tok::EOL;
        return tok::EOL;
    }
    // The second character of a two-character operator is consumed only when it matches.
    auto follows = [this](int second) {
        if (scanner.currentChar != second) return false;
        advance();
        return true;
    };
    int token;
    int c = scanner.currentChar;
    switch (c) {
    case 0:
        // The 0 is not consumed, so further calls give END again.
        token = tok::END;
        break;
    case srcBlockBegin:
        advance();
        token = tok::BLOCK;
        break;
    case srcBlockEnd:
        advance();
        token = tok::ENDBLOCK;
        break;
    case '"':
        advance();
        token = scanString();
        break;
    case '$':
        advance();
        // Inside an open formula a '$' with no word after it is the formula's variable; otherwise
        // the '$' stands alone and a word after it is scanned by the next call.
        token = (!startsWord(scanner.currentChar) && scanner.formulaOpen) ? tok::FORMULA_VAR : '$';
        break;
    case '%':
        advance();
        token = '%';
        // Inside a function definition "%name" becomes a single NAME whose scope is the enclosing
        // function.
        if (startsWord(scanner.currentChar) && insideFunctionDefinition()) {
            scanner.textLength = 0;
            bool plain;
            int t = scanWord(plain);
            if (plain) token = finishName(t, enclosingScope());
            else
                scanner.tokenValue.symbol = nullptr;
        }
        break;
    case '&':
        advance();
        token = follows('=') ? tok::CAT_ASSIGN : '&';
        break;
    case '(': {
        advance();
        token = '(';
        int op = scanner.currentChar;
        // An operator directly between parentheses, as in "(+)", is one token. For "(+x" the
        // operator is given back and just the parenthesis is returned.
        if (op == '+' || op == '-' || op == '*' || op == '/' || op == '^') {
            advance();
            if (scanner.currentChar == ')') {
                advance();
                token = op == '+' ? tok::OP_ADD : op == '-' ? tok::OP_SUB : op == '*' ? tok::OP_MUL
                      : op == '/' ? tok::OP_DIV : tok::OP_POW;
            } else {
                giveBack(&op, 1);
            }
        }
        break;
    }
    case '*':
        advance();
        token = follows('=') ? tok::MUL_ASSIGN : '*';
        break;
    case '+':
        advance();
        token = follows('=') ? tok::ADD_ASSIGN : '+';
        break;
    case '-':
        advance();
        token = follows('=') ? tok::SUB_ASSIGN : follows('>') ? tok::ROUTE : '-';
        break;
    case '.':
        advance();
        if (scanner.currentChar == '.') {
            advance();
            token = tok::DOTDOT;
        } else if (cChar::isDigit(static_cast<unsigned char>(scanner.currentChar))) {
            scanner.textLength = 0;
            // The point is stored first and scanNumber starts its counts from the text length of
            // 1, so ".5" is a real number and ".5.2" has one point too many.
            scanner.textBuffer[scanner.textLength++] = '.';
            token = scanNumber();
        } else {
            token = '.';
        }
        break;
    case '/':
        advance();
        token = follows('=') ? tok::DIV_ASSIGN : '/';
        break;
    case '<':
        advance();
        // A failed follows consumes nothing, so the next alternative still sees the same
        // character.
        token = follows('>') ? tok::NE : follows('=') ? tok::LE : follows('<') ? tok::APPEND : tok::LT;
        break;
    case '>':
        advance();
        token = follows('=') ? tok::GE : tok::GT;
        break;
    case '@':
        advance();
        token = startsWord(scanner.currentChar) ? scanName(true) : '@';
        break;
    default:
        if (cChar::isDigit(static_cast<unsigned char>(c))) {
            scanner.textLength = 0;
            token = scanNumber();
        } else if (startsWord(c)) {
            token = scanName(false);
        } else {
            advance();
            // A control or non-ASCII character becomes ' ', which cannot come from a real blank
            // because those are skipped above. It is consumed first, so scanning moves on.
            token = (c < 32 || c >= 127) ? ' ' : c;
        }
        break;
    }
    if (stopFlag && token != tok::END) {
        // A diagnostic raised while scanning this token stopped the compile.
        token = tok::END;
    }
    scanner.tokenLine = scanner.currentLine;
    // The next call looks at this to see whether a new statement begins and the joined lines are
    // due.
    scanner.lastToken = token;
    return token;
}
