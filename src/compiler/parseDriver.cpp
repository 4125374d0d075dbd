// The table-driven LALR(1) parse loop with default reductions, the exception list and
// three-token error recovery.
#include <cstring>
#include <string>

#include "compiler/keywords.h"
#include "compiler/parseTables.h"
#include "compiler/parser.h"
#include "compiler/tokens.h"

namespace {

constexpr int noShifts = -1000;

// The shift target of `state` on `symbol` (a token), or -1.
inline int shiftTarget(int state, int symbol) {
    // The rows of different states overlap in packedAction, so the entry found at base + symbol
    // may belong to another row. It counts only when its target is a state entered by this very
    // symbol.
    int base = cParseTables::actionBase[state];
    if (base == noShifts) return -1;
    int i = base + symbol;
    if (i < 0 || i >= cParseTables::packedSize) return -1;
    int target = cParseTables::packedAction[i];
    return cParseTables::check[target] == symbol ? target : -1;
}

// Offset 0 of a nonterminal's row holds its default target, so states are looked up from offset 1:
// with base 40, state 7 reads entry 48 and falls back to entry 40. Unlike shiftTarget, this has no
// failure result.
inline int gotoTarget(int state, int nonterminal) {
    int base = cParseTables::gotoBase[nonterminal];
    int i = base + state + 1;
    if (i < cParseTables::packedSize) {
        int target = cParseTables::packedAction[i];
        if (cParseTables::check[target] == -nonterminal) return target;
    }
    return cParseTables::packedAction[base];
}

// The action of the state's exception group for the token: the pair for the token, else the
// group's end pair. The pairs are sorted by token, so the search halves.
inline int exceptionAction(int state, int token) {
    int start = cParseTables::exceptionStart[state];
    // No group reads as action 0, a syntax error.
    if (start < 0) return 0;
    // The + 2 skips the group's header, -1 and the state. With start 10 and 3 pairs, the pairs
    // fill entries 12 to 17 and the end pair's action is pairs[7], entry 19.
    const int16_t* pairs = &cParseTables::exceptions[start + 2];
    int lo = 0, hi = cParseTables::exceptionPairs[state];
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        int t = pairs[2 * mid];
        if (t == token) return pairs[2 * mid + 1];
        if (t < token) lo = mid + 1;
        else hi = mid;
    }
    return pairs[2 * cParseTables::exceptionPairs[state] + 1];
}

}  // namespace

// Replays on a copy of the state stack the reductions this token would cause, until it can be
// shifted or is refused. No action runs and no value moves, so the real parse is left as it was.
bool cParser::acceptsToken(int token) const {
    if (stacks.stackTop < 0) return true;  // the scanner running without the parser
    int16_t stack[maxStackDepth + 1];
    int top = stacks.stackTop;
    for (int i = 0; i <= top; ++i) stack[i] = stacks.stateStack[i];
    // The step limit ends the search should reductions keep following one another without reaching
    // a shift.
    for (int steps = 0; steps < 100000; ++steps) {
        int state = stack[top];
        if (shiftTarget(state, token) >= 0) return true;
        int action = cParseTables::defaultAction[state];
        if (action == -2) action = exceptionAction(state, token);
        // Of the actions that are not rules, only accept (-1) takes the token; 0 is an error.
        if (action <= 0) return action == -1;
        top -= cParseTables::ruleLength[action];
        // With top at most 1024 here, the push below lands at 1025 at the latest, the last element
        // of the copy.
        if (top < 0 || top >= maxStackDepth) return false;
        int next = gotoTarget(stack[top], cParseTables::ruleLeft[action]);
        stack[++top] = int16_t(next);
    }
    return false;
}

// The outer loop pushes a state with its value; the inner loop then chooses a shift, a reduction,
// acceptance or error recovery. Shifts, reductions and recovery leave the next state and
// reducedValue for the outer loop to push. A negative lookahead means that no token is held.
int cParser::parse() {
    stacks.lookahead = -1;
    stacks.errorRecoveries = 0;
    stacks.recoveryCountdown = 0;
    stacks.stackTop = -1;
    stacks.reducedValue = cValueCell();
    if (!stacks.stateStack || !stacks.valueStack) return 1;
    // Tokens are read only when a state needs one to decide, so the action of a plain default
    // reduction runs before the scanner moves on.
    auto fetch = [&] {
        if (stacks.lookahead < 0) {
            stacks.lookahead = nextToken();
            // A negative result would look like an empty lookahead and be read again, so it
            // becomes the end token.
            if (stacks.lookahead < 0) stacks.lookahead = tok::END;
        }
    };
    int state = 0;
    for (;;) {
        // Push the state and the value that came with it.
        if (stacks.stackTop + 1 >= maxStackDepth) {
            internalError();
            stacks.stackTop = -1;
            return 1;
        }
        ++stacks.stackTop;
        stacks.stateStack[stacks.stackTop] = int16_t(state);
        stacks.valueStack[stacks.stackTop] = stacks.reducedValue;
        for (;;) {
            if (cParseTables::actionBase[state] != noShifts) {
                fetch();
                int target = shiftTarget(state, stacks.lookahead);
                if (target >= 0) {
                    // The shift uses the token up; reductions leave it held for the states that
                    // follow.
                    stacks.lookahead = -1;
                    stacks.reducedValue = scanner.tokenValue;
                    // Three tokens must be shifted after an error before a new one is reported.
                    if (stacks.recoveryCountdown > 0) --stacks.recoveryCountdown;
                    state = target;
                    break;
                }
            }
            int action = cParseTables::defaultAction[state];
            if (action == -2) {
                fetch();
                action = exceptionAction(state, stacks.lookahead);
            }
            if (action == -1) {
                stacks.stackTop = -1;
                return 0;
            }
            if (action > 0) {
                // Popping only moves the index, so the right-hand cells stay readable for the
                // action. With stackTop 9 and a rule of length 3, the top becomes 6, rhs[0] is
                // cell 7 and rhs[-1] is cell 6.
                stacks.stackTop -= cParseTables::ruleLength[action];
                // For an empty rule this is the cell above the top, holding whatever was left
                // there. The stack is allocated larger than maxStackDepth, so the cell exists even
                // at full depth.
                cValueCell* rhs = &stacks.valueStack[stacks.stackTop + 1];
                stacks.reducedValue = *rhs;
                // The goto starts from the state uncovered by the pop, not from the one that chose
                // the rule.
                state = gotoTarget(stacks.stateStack[stacks.stackTop], cParseTables::ruleLeft[action]);
                reduceAction(action, rhs);
                if (reduceObserver) reduceObserver(*this, action, rhs);
                break;
            }
            // A syntax error.
            if (stacks.recoveryCountdown == 3) {
                // A count still at 3 means nothing was shifted since the last error, so the same
                // spot has failed again. The end token cannot be skipped, so there the parse gives
                // up.
                if (stacks.lookahead == tok::END) {
                    stacks.stackTop = -1;
                    return 1;
                }
                stacks.lookahead = -1;  // discard the token and try again in the same state
                continue;
            }
            // An error met while the count is 1 or 2 is taken as a consequence of the previous
            // one: recovery starts over at 3, but nothing is reported.
            if (stacks.recoveryCountdown == 0) {
                syntaxError(stacks.lookahead);
                ++stacks.errorRecoveries;
            }
            stacks.recoveryCountdown = 3;
            scanner.constDeclaring = 0;
            int target = -1;
            // Unwinds to the nearest state that can shift the error token, dropping the unfinished
            // constructs above it. The lookahead is kept and tried again from the recovered state.
            while (stacks.stackTop >= 0 && (target = shiftTarget(stacks.stateStack[stacks.stackTop], tok::error)) < 0)
                --stacks.stackTop;
            if (target < 0) {
                stacks.stackTop = -1;
                return 1;
            }
            stacks.reducedValue = cValueCell();
            state = target;
            break;
        }
    }
}

namespace {
// Compares the display word rather than token numbers; a token without a display word is not a
// constant.
bool builtInConstant(int token) {
    const char* word = keywordDisplay(token);
    if (!word) return false;
    for (const char* name : {"TRUE", "FALSE", "PI", "E", "MAXNUM"})
        if (std::strcmp(word, name) == 0) return true;
    return false;
}
}  // namespace

// Chooses the most specific message available. Once the compile is stopped it stays silent, though
// parse() still counts the recovery.
void cParser::syntaxError(int token) {
    if (stopFlag) return;
    if (token == tok::END) {
        reportError(msgUnexpectedEnd);
        appendText("Unexpected end of program");
    } else if (token == tok::ENDBLOCK || token == tok::EOL || token == ';') {
        reportError(msgIncompleteInstruction);
        appendText("Incomplete instruction");
    } else if (builtInConstant(token) && scanner.textLength > 0) {
        // A variable named as a constant of the language: the name as the user wrote it, and why.
        reportError(msgUnexpectedWord);
        // The text is taken by its length, and the copy supplies the terminator that c_str()
        // needs.
        const std::string written(scanner.textBuffer, size_t(scanner.textLength));
        appendText("Unexpected '").appendText(written.c_str()).appendText("' - the name of a built-in constant");
    } else {
        cString text = tokenText(token);
        if (!text.isNull()) {
            reportError(msgUnexpectedWord);
            appendText("Unexpected '").appendText(text.c_str()).appendChar('\'');
        } else {
            reportError(msgSyntaxError);
            appendText("Syntax error");
        }
    }
}

// Names and literals are spelled from the scanner's current tokenValue, so the result fits only
// the token scanned last. A null string means there is nothing to show, and syntaxError then falls
// back to its general message.
cString cParser::tokenText(int token) const {
    // Numbers 1 to 255 are the characters themselves, such as ';'.
    if (token >= 1 && token <= 255) return cString(char(token), 1);
    switch (token) {
    case tok::NAME:
    case tok::DOTNAME:
    case tok::ATNAME:
    case tok::REALNUM:
    case tok::IMAGNUM:
    case tok::INTNUM:
    case tok::STRING: return scanner.tokenValue.symbol ? cString(scanner.tokenValue.symbol->name) : cString();
    case tok::BLOCK: return cString("block");
    case tok::ENDBLOCK: return cString("end of block");
    case tok::APPEND: return cString("<<");
    case tok::ROUTE: return cString("->");
    case tok::NE: return cString("<>");
    case tok::GT: return cString(">");
    case tok::GE: return cString(">=");
    case tok::LT: return cString("<");
    case tok::LE: return cString("<=");
    case tok::ADD_ASSIGN: return cString("+=");
    case tok::SUB_ASSIGN: return cString("-=");
    case tok::MUL_ASSIGN: return cString("*=");
    case tok::DIV_ASSIGN: return cString("/=");
    case tok::CAT_ASSIGN: return cString("&=");
    case tok::DOTDOT: return cString("..");
    default: break;
    }
    const char* word = keywordDisplay(token);
    return word ? cString(word) : cString();
}
