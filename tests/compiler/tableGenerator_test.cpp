// The generated automaton's shape and every conflict the generator settles.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "compiler/keywords.h"
#include "compiler/parseTables.h"
#include "compiler/tablegen/lalrGenerator.h"
#include "compiler/tokens.h"

namespace {

// Tests the parser table generator from two sides. The real language grammar is read and built
// once, then shared by the tests that pin its rules, tokens, automaton size and settled conflicts.
// Small grammars written inline cover what the real one cannot show directly: rejected input, the
// emitted action list, and whether generated tables group expressions correctly when a miniature
// parser runs them. Tests on the shared result must check that the build succeeded before indexing
// into it.
struct Built {
    lalr::Grammar g;
    lalr::Tables t;
    bool ok = false;
    std::string error;
};

const Built& built() {
    // A function-local static is initialised on the first call only, so the large grammar is built
    // once per test run. It is handed out as const because all the tests see the same object.
    static Built b = [] {
        Built r;
        std::ifstream in(std::string(CAVORIN_SOURCE_DIR) + "/src/compiler/grammar/language.grammar");
        std::stringstream text;
        text << in.rdbuf();
        // The second step runs only if the first succeeded, so the error text belongs to the step
        // that failed.
        r.ok = lalr::readGrammar(text.str(), r.g, r.error) && lalr::buildTables(r.g, r.t, r.error);
        return r;
    }();
    return b;
}

// Spells a rule as in the grammar file, without its number or action. An empty right side leaves
// just the name and the colon. The rule number is used directly as an index and is not checked.
std::string ruleText(const lalr::Grammar& g, int n) {
    const auto& r = g.rules[n];
    std::string s = g.symbols[r.lhs].name + " :";
    for (int x : r.rhs) s += " " + g.symbols[x].name;
    return s;
}

}  // namespace

TEST(TableGenerator, GrammarHasAllRulesInNumberOrder) {
    const Built& b = built();
    ASSERT_TRUE(b.ok) << b.error;
    // Fatal, since the lines below index rules up to 795. The samples from the start, middle and
    // end confirm that a rule's position in the vector equals its number, which the conflict tests
    // rely on when they name rules by number.
    ASSERT_EQ(b.g.rules.size(), 796u);  // the start rule and 795 productions
    EXPECT_EQ(ruleText(b.g, 0), "$accept : program END");
    EXPECT_EQ(ruleText(b.g, 1), "program : topLine");
    EXPECT_EQ(ruleText(b.g, 91), "ifPart : IF ifStartMark condition thenOpt ifThenMark ifBody");
    EXPECT_EQ(ruleText(b.g, 491), "builtinCall : T413 '(' numExpr ',' numExpr closeParen");
    EXPECT_EQ(ruleText(b.g, 561), "builtinCall : TIME");
    EXPECT_EQ(ruleText(b.g, 619), "numValue : '-' numExpr");
    EXPECT_EQ(ruleText(b.g, 776), "callbackParamType : dllTypeNamed '[' INTNUM ']' '[' NAME ']' tildeOpt");
    EXPECT_EQ(ruleText(b.g, 795), "newline : EOL");
}

TEST(TableGenerator, GrammarTokensAgreeWithKeywordTable) {
    const Built& b = built();
    ASSERT_TRUE(b.ok);
    int keywordsSeen = 0;
    for (const auto& s : b.g.symbols) {
        // Leaves only terminals numbered from 265 up, without the two block tokens, as candidates
        // for the keyword table.
        if (!s.terminal || s.token < 265 || s.token == tok::BLOCK || s.token == tok::ENDBLOCK) continue;
        const char* word = keywordDisplay(s.token);
        if (!word) continue;  // operators and the reserved tokens
        EXPECT_EQ(s.name, word) << s.token;
        // The reverse direction of the check above: the token must give the word, and the word
        // must give back the same token. A mismatch either way would let the scanner and the
        // parser disagree about a keyword.
        EXPECT_EQ(lookupKeyword(s.name.c_str(), s.name.size()), s.token) << s.name;
        ++keywordsSeen;
    }
    // Without this the test could pass having compared nothing, for example if the filter above
    // skipped every symbol.
    EXPECT_GT(keywordsSeen, 150);
}

TEST(TableGenerator, AutomatonShape) {
    const Built& b = built();
    ASSERT_TRUE(b.ok);
    // Exact sizes, so a grammar edit that changes the automaton shows up here and these numbers
    // have to be updated with it.
    EXPECT_EQ(b.t.stateCount, 1713);
    EXPECT_EQ(b.t.nonterminalCount, 264);
    EXPECT_EQ(b.t.ruleLength.size(), 796u);
    // The build used the same grammar.
    EXPECT_EQ(cParseTables::stateCount, b.t.stateCount);
    // The tables compiled into the program count the start rule too, hence 796 and not 795.
    EXPECT_EQ(cParseTables::ruleCount, 796);
}

TEST(TableGenerator, ConflictsAreSettledWhereExpected) {
    const Built& b = built();
    ASSERT_TRUE(b.ok);
    // The expected total is 13 × 12 = 156 for the arithmetic rules, 1 for '&', and 4 × 3 = 12 for
    // the conditions, together 169.
    int byPrecedence = 0;
    // A multiset, because the same pair can be settled in several states: rule 68 on a line end
    // occurs four times, and a plain set would reduce that to one.
    std::multiset<std::pair<int, int>> shifted;  // (rule that lost, lookahead token)
    for (const auto& c : b.t.conflicts) {
        // No two rules may ever compete for the same lookahead; only shift/reduce conflicts are
        // accepted.
        EXPECT_NE(c.kind, lalr::Conflict::reduceReduce) << "rule " << c.rule << " vs " << c.otherRule;
        if (c.kind == lalr::Conflict::byPrecedence) ++byPrecedence;
        if (c.kind == lalr::Conflict::shiftPreferred) shifted.insert({c.rule, c.token});
    }
    // Two-operand operators: each of the 13 arithmetic rules against the 12 operator tokens,
    // '&' against itself, and AND, XOR, OR, NOT against the three conditions' operators.
    EXPECT_EQ(byPrecedence, 169);
    std::multiset<std::pair<int, int>> expected = {
        {86, tok::ELSE},   // ELSE belongs to the nearest IF
        {96, tok::ELSE},   // ... and to the nearest WHERE
        {68, tok::EOL},    // a CASE branch's body after its condition: a line end opens a block
        {68, tok::EOL},    // (condition branches, value branches and both ELSE branches)
        {68, tok::EOL},
        {68, tok::EOL},
        {691, ';'},        // the optional ';' after a DLL declaration belongs to the declaration
        {691, ';'},        // (DFUNC, SDFUNC, DVAR)
        {691, ';'},
        {420, tok::error}, // error recovery inside a call's argument list
    };
    // Compares contents and repetitions but not the order in which the generator met the
    // conflicts. A new entry here means the grammar gained an ambiguity that precedence does not
    // settle.
    EXPECT_EQ(shifted, expected);
}

TEST(TableGenerator, PrecedenceResolutionsFollowTheOperatorLevels) {
    const Built& b = built();
    ASSERT_TRUE(b.ok);
    // (rule, lookahead) -> shift?
    std::map<std::pair<int, int>, bool> shift;
    // A positive action is a shift to that state, and anything else means the shift lost.
    for (const auto& c : b.t.conflicts)
        if (c.kind == lalr::Conflict::byPrecedence) shift[{c.rule, c.token}] = c.action > 0;
    // When the token is shifted, the operator to the right binds first; otherwise the rule already
    // on the stack is reduced first. So rule 607 with '*' shifts and gives a+(b*c), while rule 609
    // with '+' reduces and gives (a*b)+c.
    struct Case { int rule; int token; bool shifts; const char* why; };
    const Case cases[] = {
        {612, '^', false, "a^b^c is (a^b)^c"},
        {612, '!', false, "a^b! is (a^b)!"},
        {609, '!', true, "a*b! is a*(b!)"},
        {619, '^', true, "-a^b is -(a^b)"},
        {619, '*', false, "-a*b is (-a)*b"},
        {619, '!', true, "-a! is -(a!)"},
        {607, '*', true, "a+b*c"},
        {609, '+', false, "a*b+c"},
        {607, '-', false, "a+b-c associates left"},
        {613, tok::OP_MUL, true, "(+) below (*)"},
        {647, tok::AND, true, "a OR b AND c"},
        {646, tok::AND, true, "a XOR b AND c"},
        {647, tok::XOR, true, "a OR b XOR c"},
        {645, tok::OR, false, "a AND b OR c"},
        {648, tok::AND, false, "NOT a AND b is (NOT a) AND b"},
        {628, '&', false, "'&' associates left"},
    };
    for (const auto& c : cases) {
        auto it = shift.find({c.rule, c.token});
        // Fatal, because the iterator is read next. A missing pair means that precedence did not
        // settle that conflict at all.
        ASSERT_NE(it, shift.end()) << c.why;
        EXPECT_EQ(it->second, c.shifts) << c.why;
    }
}

// Each text breaks one requirement of the reader. In the first, rule 0 is followed by a rule
// numbered 2 where 1 is due.
TEST(TableGenerator, RejectsBrokenGrammars) {
    struct Case { const char* text; const char* error; };
    const Case cases[] = {
        {"%token END 0\n%token error 256\n%start s\n0 $accept : s END\n2 s : nothing\n", "rule out of order"},
        {"%token END 0\n%token error 256\n%start s\n0 $accept : s END\n1 s : X\n", "undeclared token X"},
        {"%token END 0\n%token error 256\n%start s\n0 $accept : s END\n1 s : t\n", "nonterminal without rules"},
        {"%token END 0 => front x\n%token error 256\n%start s\n0 $accept : s END\n1 s : nothing\n",
         "an action is bound only to a rule"},
        {"%token END 0\n%token error 256\n%start s\n0 $accept : s END\n1 s : nothing => front\n",
         "an action needs a group and a name"},
    };
    for (const auto& c : cases) {
        lalr::Grammar g;
        std::string error;
        EXPECT_FALSE(lalr::readGrammar(c.text, g, error));
        // Looks for a fragment, so the reader may add other details to its message.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The bindings go into the list in rule order, each under its group; template arguments with
// commas pass through whole.
TEST(TableGenerator, ActionsBoundByNameAreListedPerGroup) {
    // Rule 2 is deliberately left without an action, and rule 3's action has a comma inside its
    // template arguments.
    const char* text =
        "%token END 0\n%token error 256\n%token 'a' 97\n%start s\n0 $accept : s END\n"
        "1 s : s 'a'  => front addOne\n2 s : nothing\n3 s : error  => recovery skip<1, true>\n";
    lalr::Grammar g;
    std::string error;
    ASSERT_TRUE(lalr::readGrammar(text, g, error)) << error;
    ASSERT_EQ(g.rules.size(), 4u);
    EXPECT_EQ(g.rules[1].actionGroup, "front");
    EXPECT_EQ(g.rules[1].action, "addOne");
    // Two symbols, s and 'a': the binding after the arrow must not be counted as part of the right
    // side.
    EXPECT_EQ(g.rules[1].rhs.size(), 2u);
    EXPECT_TRUE(g.rules[2].actionGroup.empty());
    const std::string list = lalr::emitActions(g);
    const size_t first = list.find("CAV_ACTION_front(1, addOne)\n");
    const size_t second = list.find("CAV_ACTION_recovery(3, skip<1, true>)\n");
    EXPECT_NE(first, std::string::npos) << list;
    EXPECT_NE(second, std::string::npos) << list;
    EXPECT_LT(first, second);
    // An unbound rule must leave no line in the list.
    EXPECT_EQ(list.find("(2,"), std::string::npos);
    // The fallback definition lets an includer define the macro for one group and have the other
    // groups expand to the default. The macro is variadic because angle brackets do not protect
    // commas from the preprocessor: skip<1, true> arrives as two arguments.
    EXPECT_NE(list.find("#ifndef CAV_ACTION_front\n#define CAV_ACTION_front(rule, ...)\n"), std::string::npos);
}

namespace {

// Runs a token sequence through generated tables the way the parser driver does; returns the
// reductions as text, or "error" when the tables reject the sequence.
std::string runTables(const lalr::Grammar& g, const lalr::Tables& t, std::vector<int> tokens) {
    // The end token has number 0 in the grammars used here, and the tables accept only on seeing
    // it.
    tokens.push_back(0);
    // Holds states, starting with state 0. The text pieces in the next vector run parallel to it,
    // always one fewer, since the start state has no symbol.
    std::vector<int> stack{0};
    std::vector<std::string> values;
    size_t pos = 0;
    auto shiftTo = [&](int state, int symbol) -> int {
        // Rows of different states overlap in one packed array, so a found slot may belong to
        // another state. The check settles it: an LR state is entered by one symbol only, so a
        // target is valid only if its recorded symbol is the one being looked up. A base of -1000
        // marks a state without shifts.
        int base = t.actionBase[state];
        if (base == -1000) return -1;
        int i = base + symbol;
        if (i < 0 || i >= int(t.packedAction.size())) return -1;
        int target = t.packedAction[i];
        return t.check[target] == symbol ? target : -1;
    };
    // The bound turns tables that would reduce forever into the result "loop" instead of a hanging
    // test.
    for (int steps = 0; steps < 1000; ++steps) {
        int s = stack.back();
        int target = shiftTo(s, tokens[pos]);
        if (target >= 0) {
            values.push_back(std::string(1, char(tokens[pos])));
            ++pos;
            stack.push_back(target);
            continue;
        }
        int action = t.defaultAction[s];
        // -2 says that the action depends on the lookahead. The state's exceptions are pairs of
        // token and action, starting after a leading pair. The pair whose token is -2 ends the
        // list and supplies the action for every other token, so the search stops there at the
        // latest.
        if (action == -2) {
            action = 0;
            int i = t.exceptionStart[s] + 2;
            for (;; i += 2)
                if (t.exceptions[i] == -2 || t.exceptions[i] == tokens[pos]) break;
            action = t.exceptions[i + 1];
        }
        // -1 accepts. The end token has not been shifted at this point, so the last piece is the
        // text of the whole input.
        if (action == -1) return values.empty() ? "" : values.back();
        // Stops at the first rejected token. Recovery through a rule with the error token is not
        // attempted.
        if (action == 0) return "error";
        int len = t.ruleLength[action];
        // A rule with one symbol passes its text on unchanged, so single-symbol steps such as x :
        // 'a' add no brackets. Other lengths are bracketed, and the brackets in the result
        // therefore show the order of the reductions.
        std::string node = len == 1 ? values.back() : "(";
        if (len != 1) {
            for (int k = int(values.size()) - len; k < int(values.size()); ++k) node += values[size_t(k)];
            node += ")";
        }
        values.resize(values.size() - size_t(len));
        values.push_back(node);
        stack.resize(stack.size() - size_t(len));
        int nt = t.ruleLeft[action];
        // The goto depends on the state uncovered by the pop, so the stack must be shortened
        // before this. The slot at the base holds the nonterminal's default target, which is why
        // state numbers are offset by one. States entered by a nonterminal carry its negated
        // number in the check array.
        int gi = t.gotoBase[nt] + stack.back() + 1;
        int next = (gi < int(t.packedAction.size()) && t.check[t.packedAction[gi]] == -nt)
                       ? t.packedAction[gi] : t.packedAction[t.gotoBase[nt]];
        stack.push_back(next);
    }
    return "loop";
}

}  // namespace

TEST(TableGenerator, SmallGrammarPrecedenceAssociativityAndDanglingElse) {
    // The operator lines run from loosest to tightest. 'i' and 'e' have no precedence, so the
    // choice between rules 7 and 8 on 'e' is left to the generator's preference for shifting.
    const char* text =
        "%token END 0\n%token error 256\n%token '+' 43\n%token '*' 42\n%token '<' 60\n%token '^' 94\n"
        "%token 'a' 97\n%token 'i' 105\n%token 'e' 101\n%token ';' 59\n"
        "%nonassoc '<'\n%left '+'\n%left '*'\n%right '^'\n%start s\n"
        "0 $accept : s END\n"
        "1 s : x\n"
        "2 x : x '+' x\n3 x : x '*' x\n4 x : x '^' x\n5 x : x '<' x\n6 x : 'a'\n"
        "7 s : 'i' s\n8 s : 'i' s 'e' s\n9 s : error ';'\n";
    lalr::Grammar g;
    lalr::Tables t;
    std::string error;
    ASSERT_TRUE(lalr::readGrammar(text, g, error)) << error;
    ASSERT_TRUE(lalr::buildTables(g, t, error)) << error;
    auto run = [&](const char* s) {
        std::vector<int> tokens;
        // Each token was declared with its character code, so the characters can serve as token
        // numbers directly.
        for (const char* p = s; *p; ++p) tokens.push_back(*p);
        return runTables(g, t, tokens);
    };
    // After a+a the lookahead '*' has the higher level, so it is shifted and a*a is reduced first.
    EXPECT_EQ(run("a+a*a"), "(a+(a*a))");
    EXPECT_EQ(run("a*a+a"), "((a*a)+a)");
    EXPECT_EQ(run("a+a+a"), "((a+a)+a)");
    // Equal levels under %right shift, so the last pair is reduced first, unlike the %left case
    // above.
    EXPECT_EQ(run("a^a^a"), "(a^(a^a))");
    EXPECT_EQ(run("a<a+a"), "(a<(a+a))");
    EXPECT_EQ(run("a<a<a"), "error");  // not associative
    EXPECT_EQ(run("iiaea"), "(i(iaea))");  // ELSE to the nearest IF
    // The input ends where an operand is due, and no action exists for the end token there.
    EXPECT_EQ(run("a+"), "error");
    int shifted = 0;
    for (const auto& c : t.conflicts) shifted += c.kind == lalr::Conflict::shiftPreferred;
    // Only the choice on 'e' counts here; the operator conflicts are settled by their declared
    // levels and recorded under another kind.
    EXPECT_EQ(shifted, 1);
}
