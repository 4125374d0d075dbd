// The parser driver over the generated tables: accepted and rejected programs, syntax-error
// messages, recovery, the closing-token rules and the joining of ELSE, WHILE and UNTIL.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/parser.h"
#include "compiler/tokens.h"
#include "sourceNotation.h"

namespace {

// Stands in for the few statement actions that the scanner's continuation and the formula
// variable depend on, and records the rules reduced.
struct Trace {
    // Holds rule numbers in the order the parser reduced them, so an inner construct comes before
    // the one that contains it.
    std::vector<int> rules;
};

// Runs on each reduction and expects observerContext to point at a Trace. The case labels are rule
// numbers of the generated grammar tables, so a grammar change that renumbers rules must be
// carried over here and to the rule numbers in the tests below. Rules without a case are only
// recorded.
void observe(cParser& p, int rule, cValueCell*) {
    static_cast<Trace*>(p.observerContext)->rules.push_back(rule);
    switch (rule) {
        // While a word is pending, the scanner drops the line end in front of a matching word on a
        // later line. With IF pending, "x" followed by "else y" on the next line reads as x ELSE
        // y, with no EOL between.
        case 91: p.scanner.pendingContinuation = tok::IF; break;
        case 101: p.scanner.pendingContinuation = tok::WHERE; break;
        case 163: p.scanner.pendingContinuation = tok::REPEAT; break;
        case 86:
        case 88:
        case 96:
        case 98:
        case 160:
        // Clears the word once the statement is complete, so that a later ELSE or UNTIL is not
        // joined to a statement already closed. Rules 86 and 88 are the IF without and with an
        // ELSE.
        case 161: p.scanner.pendingContinuation = 0; break;
        case 587:
        case 589:
        case 591:
        // With formulaOpen at 1 a lone $ scans as the formula variable; at 0 it stays a plain $,
        // which the grammar rejects, as in "x = $". The odd rules of this group open the formula
        // and the even ones close it.
        case 593: p.scanner.formulaOpen = 1; break;
        case 588:
        case 590:
        case 592:
        case 594: p.scanner.formulaOpen = 0; break;
        default: break;
    }
}

struct Result {
    // A pass answers 0 or 1, so -1 marks a Result that no pass has filled yet.
    int status = -1;
    std::string messages;
    std::vector<int> rules;
};

// Parses the text once with a source, log and parser of its own, so that no name or error carries
// over to the next program. At the start of a line in the notation, +{ opens a block, +| continues
// it, +} marks its last line and += is a block of a single line.
Result parseProgram(const std::string& notation) {
    cNotationSource src(notation);
    cMessageLog log;
    cParser p(&src, &log);
    p.firstPass = 1;  // a lone parse is a first pass: the actions bind names as they come
    Trace trace;
    p.reduceObserver = observe;
    // Must be set before the pass starts, because observe casts this pointer without a check. The
    // Trace has to live until runParsePass returns.
    p.observerContext = &trace;
    p.firstPass = 1;  // one parse is a first pass: the actions create what they name
    Result r;
    r.status = p.runParsePass();
    r.messages = log.text().str();
    r.rules = trace.rules;
    return r;
}

// Gives the position of the first match, or -1 if the rule was never reduced. Callers therefore
// check for 0 or more before they compare two positions.
int indexOf(const std::vector<int>& v, int x) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == x) return int(i);
    return -1;
}

// Builds a literal of two rows in which the inner literal sits on rows of its own, each marked by
// one more +| in the prefix. Depth 2 with an empty prefix gives the four lines "+{", "+|+{1, 2",
// "+|+}3, 4" and "+}". The recursion ends only at depth 1, so depth must be at least 1.
std::string nestedLiteral(int depth, const std::string& prefix) {
    if (depth == 1) return prefix + "+{1, 2\n" + prefix + "+}3, 4";
    return prefix + "+{\n" + nestedLiteral(depth - 1, prefix + "+|") + "\n" + prefix + "+}";
}

}  // namespace

// Checks syntax only: observe replaces the few actions the scanner depends on, and the programs
// are judged by status and messages, not by any code they produce.
TEST(Parser, AcceptsEveryStatementForm) {
    const char* programs[] = {
        "",
        "\n\n;;x = 1;; y = 2\n",
        // labels, calls, routes, jumps
        "lbl: x = 1\n10: y = 2\nGOTO lbl\nGOTO 10",
        "f(1, #a, @g, {b}, \"s\", c[2], -e, (1 + 2))\nf()\nq.f(1)\nf -> g",
        "BREAK\nBREAK 2\nNEXT\nNEXT 1\nRETURN\nRETURN x + 1",
        // IF and WHERE, inline and block bodies, ELSE on the line after a block
        "IF a > 1 THEN x = 1\nIF a THEN x = 1 ELSE x = 2\nIF b x = 1",
        "IF a > 1\n+{x = 1\n+}y = 2\nELSE z = 3",
        "IF a\n+=x = 1\nelse\n+=y = 1",
        "IF c THEN BEEP\nELSE x = 2",
        "IF c THEN f(1)\nELSE x = 2",
        "WHERE a > 0 a = 1 ELSE a = 0\nWHERE a > 0 a << 1",
        "WHERE a > 0\n+{a = 1; b = 2\n+|;\n+}c = 3\nELSE a = 0",
        // CASE
        "CASE\n+{x > 1: y = 1\n+|x < 0\n+|+=y = 2\n+}ELSE y = 3",
        "CASE\n+{x > 1 y = 1\n+|\n+}",
        "CASE x\n+{1, 2: y = 1\n+|3 y = 2\n+}ELSE: y = 0",
        "CASE x + 1\n+{1\n+|+=y = 2\n+}ELSE\n+=y = 3",
        // loops
        "WHILE i < 10 DO i += 1\nUNTIL i > 10 i = i + 1\nWHILE i\n+=i -= 1",
        "REPEAT i = i + 1 UNTIL i > 3\nREPEAT BEEP WHILE x < 3",
        "REPEAT\n+=i = i + 1\nUNTIL i > 3",
        "FOR i = 1 TO 10 BY 2 DO x = i\nFOR i = 10 DOWNTO 1 x = i\nFOR i = a TO b BY s\n+=x = i",
        "FOR i = 1 TO n BY 0.5 DO BEEP\nLOOP\n+{BREAK\n+}LOOP BEEP",
        // declarations and assignments
        "ARRAY a\nVECTOR v\nMATRIX m\na[3] : 0\nVECTOR v[3] : 1\nMATRIX m[2, 2] : 0",
        "x = 1\nARRAY a = 1, 2, 3\nVECTOR v = 1..5\nx = 1 TO 10 BY 2\nx = 0 .. 1 LEN 11\na[1, *] = 5",
        "ARRAY a = x\nVECTOR v = x\nMATRIX m = x\nARRAY a[1] = 2, 3\nx = (1..3)",
        "MATRIX m =\n+{1, 2\n+}3, 4",
        "a << 1, 2\na[1] << 3\na << b",
        "x += 1\ns &= \"t\"\na[1] *= 2\nb[2] /= 4\nc[1] &= \"u\"",
        "CONST k = 5\nCONST s = \"x\"\nCONST b = TRUE\nCONSTANT r = 1.5\nCONST c = 2i",
        "COMMON a, b\nCLEAR\nCLEAR a, b\nFREE a",
        // files, input and output
        "FILE f = \"data.txt\"\nBINFILE g \"b.bin\"\nCLOSE f\nPOS f 10\nPOS INPUT 1, 2\nDELETE f",
        "INPUT x, \"prompt\" y\nREAD f a, b\nREADTAB f a\nREADLN f s\nREADLN f",
        "READ INPUT a\nREADTAB INPUT a\nREADLN INPUT s\nREADLN INPUT",
        "PRINT x, \"s\"\nPRINTLN\nPRINTLN x\nPRINTPG\nWRITE f x, y\nWRITETAB f x\nWRITELN f\nWRITELN f x",
        "GRAPH y, x : y, x : : y, x : y : z : \"t\", a : : : \"u\"\nTABLE a, b : \"title\"",
        "OUTWIDTH 10\nOUTPREC 4\nOUTFORMAT\nOUTFORMAT fixed\nOUTFORMAT -fixed\nOUTZERO 0\nFIRSTINDEX 0\nFIRSTINDEX -1",
        // run statements and built-in statements
        "REFRESH\nWAIT 1\nBEEP\nPAUSE\nSTOP\nRESETERROR\nHIDEERROR\nSHOWERROR\nREPORT\nDRAFT",
        "RANDOMIZE\nRANDOMIZE 5\nFFT(v)\nFFT(v, 1)\nSHIFFT(v)\nIFFTS(v, 2)\nPACKCOMPLEX(a, v)\nUNPACKCOMPLEX(a, v)",
        "STRINS(s, 1, \"x\")\nSTRDEL(s, 1)\nSTRDEL(s, 1, 2)\nMESSAGE(\"a\", \"b\")\nYNMESSAGE(\"a\", \"b\")",
        "DIRECTORY = \"d\"\nDIRECTORY \"e\"\nDLL \"lib.so\"\nDLL = \"other.so\"",
        // DLL declarations
        "DLL \"lib.so\"\nDFUNC DOUBLE csin(DOUBLE x) : c_sin;\nSDFUNC INT f(INT a, DOUBLE b[], UNSIGNED CHAR &c)\nDFUNC g()",
        "DLL \"lib.so\"\nDVAR DOUBLE v()\nDVAR w(INT)\nDVAR w2(INT n)\nDVAR VOID v2(INT)\nDVAR VOID v3(INT n);\nDVAR &v4() : alias",
        "DLL \"lib.so\"\nDFUNC\n+{VOID f(INT&, {INT, DOUBLE a[3]}, INT FUNCTION(INT, {INT, SHORT}, INT[#1][n]~))\n+|\n+}INT g(INT)",
        "DLL \"lib.so\"\nSDFUNC\n+=VOID h(DOUBLE m[][], INT FUNCTION cb(DOUBLE x[4]), COMPLEX &z)\nDVAR\n+=DOUBLE q()",
        // function definitions and blocks
        "FUNCTION f(a, b) = a + b;\nFUNC g()\n+{RETURN 1\n+}",
        "+{FUNCTION f(a) = a\n+|x = 1\n+|+=y = 2\n+}z = 3",
        // expressions
        "IF a = b AND NOT c OR d XOR g THEN BEEP\nIF x IN v THEN BEEP\nIF a[1] <> b[2] THEN BEEP",
        "IF (a < b) THEN BEEP\nIF f(x) >= \"s\" & t THEN BEEP\nIF TRUE THEN BEEP\nIF 1 <= x THEN BEEP",
        "x = -2 ^ 2! * 3 MOD 4 / 5 - +6 (+) 7 (-) 8 (*) 9 (/) 1 (^) 2\ns = \"a\" & b & (\"c\")",
        "x = SIN(1) + INTEG($ ^ 2, 0, 1) + ROOT($ - 1, 0, 2) + DEFINT($, 0, 1) + DERIV($ * 2, 1) + CLOCK",
        "x = SUM(v, 1) + EOF(INPUT) + SIZE(f) + PI + E + MAXNUM + ERRVAL + 1.5e3 + 2i + INDEX(a, 1)",
        "x = STRSUB(\"abc\", 1, 2) & NUMTOSTR(3)\ny = MENU(1, 2, \"m\") + __HFDI(1, 2, 3, 4, 5, 6, 7)",
    };
    for (const char* program : programs) {
        Result r = parseProgram(program);
        EXPECT_EQ(r.status, 0) << program;
        // Checked as well as the status, so that a pass which answers 0 but still logged something
        // also fails. The program text is printed to identify the entry.
        EXPECT_EQ(r.messages, "") << program;
    }
}

TEST(Parser, RejectedProgramsAndTheirMessages) {
    // With firstOnly set, just the first message is compared, for programs whose rejected FUNCTION
    // may lead to further messages that the test leaves open.
    struct Case { const char* program; const char* messages; bool firstOnly = false; };
    const Case cases[] = {
        {"x = (1 + 2\ny = 1", "Main - Error (line 1): Incomplete instruction"},
        {"x = (1 + 2 \\", "Main - Error (line 1): Unexpected end of program"},
        {")\nx = (\ny = 1", "Main - Error (line 1): Unexpected ')'\nMain - Error (line 2): Incomplete instruction"},
        {"IF c THEN x = 1\nELSE x = 2", "Main - Error (line 2): Unexpected 'ELSE'"},
        {"IF a < b < c THEN BEEP", "Main - Error (line 1): Unexpected '<'"},
        {"x = $", "Main - Error (line 1): Unexpected '$'"},
        {"x = (+) 1", "Main - Error (line 1): Syntax error"},
        {"x = 1 \x80", "Main - Error (line 1): Unexpected ' '"},
        {"x = \"a\" + 1", "Main - Error (line 1): Unexpected '+'"},
        {"FOR i = 1 TO 10 BY -1 x = i", "Main - Error (line 1): Unexpected '-'"},
        {"x = THEN", "Main - Error (line 1): Unexpected 'THEN'"},
        {"x = y z", "Main - Error (line 1): Unexpected 'z'"},
        {"x = 1 2.5", "Main - Error (line 1): Unexpected '2.5'"},
        {"f((d))", "Main - Error (line 1): Unexpected ')'"},
        {"IF c\n+{FUNCTION f(a) = a\n+}", "Main - Error (line 2): Unexpected 'FUNCTION'", true},
        {"WHILE c\n+{FUNC f(a) = a\n+}", "Main - Error (line 2): Unexpected 'FUNCTION'", true},
        {"FUNCTION g(a)\n+{FUNCTION f(a) = a\n+}", "Main - Error (line 2): Unexpected 'FUNCTION'", true},
        {"+{x = 1", "Main - Error (line 2): Unexpected end of program"},
        {"x = 1\n+}", "Main - Error (line 2): Incomplete instruction"},
        {"x = 1 \\\n+=y", "Main - Error (line 1): Unexpected 'block'"},
    };
    for (const auto& c : cases) {
        Result r = parseProgram(c.program);
        // If there is only one message, find gives npos and substr returns the whole text, so this
        // also works without a line feed.
        std::string got = c.firstOnly ? r.messages.substr(0, r.messages.find('\n')) : r.messages;
        EXPECT_EQ(got, c.messages) << c.program;
    }
}

TEST(Parser, BlockLiteralsNestSevenLevels) {
    // The literal starts on a line of its own after "x =", because the block marks count only at
    // the start of a line.
    Result seven = parseProgram("x =\n" + nestedLiteral(7, ""));
    EXPECT_EQ(seven.status, 0);
    EXPECT_EQ(seven.messages, "");
    EXPECT_GE(indexOf(seven.rules, 232), 0);  // blockLiteral -> blockLiteral7
    Result eight = parseProgram("x =\n" + nestedLiteral(8, ""));
    // Only asks for some message at eight levels; neither its wording nor the status is fixed
    // here.
    EXPECT_NE(eight.messages, "");
}

TEST(Parser, ElseBelongsToTheNearestIf) {
    Result r = parseProgram("IF a THEN IF b THEN x = 1 ELSE x = 2");
    EXPECT_EQ(r.messages, "");
    // The parser reduces from the inside out, so positions in the trace show the nesting. If the
    // outer IF had taken the ELSE, the inner one would have closed first through rule 86 and the
    // comparison below would be reversed.
    int withElse = indexOf(r.rules, 88), withoutElse = indexOf(r.rules, 86);
    ASSERT_GE(withElse, 0);
    ASSERT_GE(withoutElse, 0);
    EXPECT_LT(withElse, withoutElse);  // the inner IF took the ELSE, then the outer one closed
}

TEST(Parser, OneLineRepeatDoesNotSwallowTheNextLine) {
    // After REPEAT ... UNTIL c on one line the continuation is still pending; a WHILE that
    // starts the next line begins a statement of its own.
    Result r = parseProgram("REPEAT i = i + 1 UNTIL i > 3\nWHILE i > 0 DO i -= 1");
    EXPECT_EQ(r.messages, "");
    EXPECT_GE(indexOf(r.rules, 156), 0);  // the WHILE statement
}

TEST(Parser, ErrorRecoveryAndClosingTokens) {
    // Two errors within three shifted tokens and no closing token between: one message.
    Result oneArgList = parseProgram("f(1 2, 3 4)");
    EXPECT_EQ(oneArgList.messages, "Main - Error (line 1): Unexpected '2'");
    // A line end ends the quiet period: one message per line.
    Result twoLines = parseProgram("x = ) 1\ny = ) 2\nz = 1");
    EXPECT_EQ(twoLines.messages, "Main - Error (line 1): Unexpected ')'\nMain - Error (line 2): Unexpected ')'");
    // So does a closing parenthesis.
    Result paren = parseProgram("f(1, ) + 2");
    EXPECT_EQ(paren.messages, "Main - Error (line 1): Unexpected ')'\nMain - Error (line 1): Unexpected '+'");
    // Errors on many lines: the tenth stops the compile.
    std::string many;
    // Fifteen faulty lines are more than the limit of ten, so the count shows that the pass
    // stopped and did not merely run out of text.
    for (int i = 0; i < 15; ++i) many += "x = )\n";
    Result stopped = parseProgram(many);
    // Messages are joined by line feeds with none after the last, so ten messages contain nine.
    EXPECT_EQ(std::count(stopped.messages.begin(), stopped.messages.end(), '\n'), 9);
}

// Nesting too deep for the parser must end in a message and status 1. The two depths enclose the
// limit, 200 parentheses passing and 1100 failing, so a change of the stack size between them goes
// unnoticed here.
TEST(Parser, DeepNestingIsAnInternalError) {
    std::string deep = "x = " + std::string(1100, '(') + "1" + std::string(1100, ')');
    Result r = parseProgram(deep);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.messages, "Main - Error (line 1): Compiler internal error");
    // Just below the limit nothing is reported.
    std::string fits = "x = " + std::string(200, '(') + "1" + std::string(200, ')');
    EXPECT_EQ(parseProgram(fits).messages, "");
}

// Works on the real reductions: each operator rule appends its text as a node and passes the
// node's number up in the reduced value, where the enclosing rule finds it among its right-hand
// cells.
TEST(Parser, OperatorPrecedenceShapesTheTree) {
    // Rebuild each expression from the reductions: names are leaves, operator rules nodes.
    struct Tree {
        // Entry 0 is a filler, so real nodes start at 1 and a cell count of 0 can mean "not a
        // node".
        std::vector<std::string> nodes{""};
    };
    struct Case { const char* expr; const char* tree; };
    // The cases fix the levels: ^ and ! share one and group from the left, so "a ^ b!" is
    // ((a^b)!). Unary minus binds more loosely than these but more tightly than *, which gives
    // (-(a^b)) and ((-a)*b).
    const Case cases[] = {
        {"a ^ b ^ c", "((a^b)^c)"},
        {"a ^ b!", "((a^b)!)"},
        {"a * b!", "(a*(b!))"},
        {"-a ^ b", "(-(a^b))"},
        {"-a * b", "((-a)*b)"},
        {"-a!", "(-(a!))"},
        {"a + b * c - d", "((a+(b*c))-d)"},
        {"a (+) b (*) c", "(a(+)(b(*)c))"},
        {"a MOD b / c", "((a MOD b)/c)"},
    };
    for (const auto& c : cases) {
        cNotationSource src(std::string("x = ") + c.expr);
        // Without a log no messages are kept, so a syntax error can show up only through the
        // status or the tree.
        cParser p(&src, nullptr);
        p.firstPass = 1;
        Tree tree;
        p.observerContext = &tree;
        // The lambda captures nothing and reaches the tree through observerContext, which must be
        // set before the pass.
        p.reduceObserver = [](cParser& parser, int rule, cValueCell* rhs) {
            Tree& t = *static_cast<Tree*>(parser.observerContext);
            // A positive count is a node number, otherwise the cell is a leaf and its symbol's
            // name is used. This relies on leaf cells arriving with a count of 0 or less.
            auto text = [&](const cValueCell& cell) {
                return cell.count > 0 ? t.nodes[size_t(cell.count)] : std::string(cell.symbol ? cell.symbol->name : "?");
            };
            // Indexed by rule minus 607, so the order must follow the grammar's: rule 611 gives
            // entry 4, " MOD ". Its blanks are why the expected tree reads (a MOD b).
            static const char* ops[] = {"+", "-", "*", "/", " MOD ", "^", "(+)", "(-)", "(*)", "(/)", "(^)"};
            std::string node;
            if (rule >= 607 && rule <= 617) node = "(" + text(rhs[0]) + ops[rule - 607] + text(rhs[2]) + ")";
            else if (rule == 618) node = "(" + text(rhs[0]) + "!)";
            else if (rule == 619) node = "(-" + text(rhs[1]) + ")";
            else return;
            t.nodes.push_back(node);
            // The number is taken after the push. For "a * b!" the factorial becomes node 1, and
            // the product then finds count 1 in rhs[2] and yields (a*(b!)) as node 2.
            parser.stacks.reducedValue.count = int32_t(t.nodes.size() - 1);
            parser.stacks.reducedValue.symbol = nullptr;
        };
        EXPECT_EQ(p.runParsePass(), 0) << c.expr;
        // The outermost operator is reduced last, so the last node is the whole expression.
        EXPECT_EQ(tree.nodes.back(), c.tree) << c.expr;
    }
}

TEST(Parser, StatementListCounts) {
    cNotationSource src("x = 1;; y = 2; ");
    cParser p(&src, nullptr);
    p.firstPass = 1;
    // -1 means that no list has been recorded yet; the observer tests for it to keep only the
    // first value.
    int32_t count = -1;
    p.observerContext = &count;
    p.reduceObserver = [](cParser& parser, int rule, cValueCell*) {
        auto* first = static_cast<int32_t*>(parser.observerContext);
        if (rule == 4 && *first < 0) *first = parser.stacks.reducedValue.count;
    };
    EXPECT_EQ(p.runParsePass(), 0);
    // Only the two assignments count. The empty statement between the two semicolons and the one
    // after the last semicolon add nothing.
    EXPECT_EQ(count, 2);
}

TEST(Parser, ALineEndClosesAFailedConstDeclaration) {
    // CONST k = ) fails to parse; the next line must scan with substitution on again.
    cNotationSource src("CONST k = )\ny = k");
    cParser p(&src, nullptr);
    p.firstPass = 1;
    int32_t seen = -1;
    p.observerContext = &seen;
    p.reduceObserver = [](cParser& parser, int rule, cValueCell*) {
        if (rule == 79) parser.scanner.constDeclaring = 1;  // what the CONST keyword's action does
        if (rule == 390 && parser.scanner.tokenLine == 2)
            *static_cast<int32_t*>(parser.observerContext) = parser.scanner.constDeclaring;
    };
    p.runParsePass();
    EXPECT_EQ(seen, 0);
}
