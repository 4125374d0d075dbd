// Code shapes, inferred attributes and messages of the statement and operand actions, from
// whole compiles of small programs. The code reads "MNEMONIC operand"; a slot operand of the
// main program shows the variable's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/messageSink.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "compiler/textSource.h"
#include "sourceNotation.h"
#include "interp/opcodes.h"

namespace {

// Compiles small programs written in the line notation and checks what the compiler made of them.
// Building a Compile runs the whole compile, so afterwards a test only reads results: the main
// function's code as text, the attributes of one of its variables, or the collected messages. The
// three table-driven tests each look at one of these results, and every row gets its own Compile,
// so no symbol or message carries over from one program to the next.
struct Compile {
    // The order of these members matters: C++ initialises them as declared, and the parser is
    // handed the addresses of the log and the source. Both must exist before it is built, and both
    // outlive it, because destruction runs in reverse.
    cMessageLog log;
    cNotationSource source;
    cParser p;
    explicit Compile(const char* text) : source(text), p(&source, &log) { p.compile(); }

    std::string code() const {
        std::string out;
        // Only the main function is listed. Code belonging to a FUNCTION in the program text does
        // not appear here.
        const cFunction* f = p.symbols.mainFunction;
        for (const cOpcode* o = f->code.head; o; o = o->next) {
            if (!out.empty()) out += "; ";
            out += opcodeName(o->opcode);
            const cOpcodeInfo* info = opcodeInfo(o->opcode);
            // An operand is looked up as a variable only when the opcode's table entry says it is
            // a slot. So PUSH_VAR shows a name such as "x", while the count in "PRINT 2" stays a
            // number even if slot 2 exists. An opcode without an entry, or a slot with no
            // variable, falls back to the number too.
            const cSymbol* s = info && info->operand == cOperandKind::slot ? f->variables.findByIndex(o->operand) : nullptr;
            out += " " + (s ? std::string(s->name) : std::to_string(o->operand));
        }
        return out;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& e : log.entries()) out.push_back(e.text.c_str());
        return out;
    }
    // Gives null when the main function has no variable of that name, so callers check before
    // reading attributes.
    const cSymbol* variable(const char* name) const { return p.symbols.mainFunction->variables.findByName(name); }
};

}  // namespace

// Each row is compared as a whole string, so an additional, missing or reordered opcode fails it.
// The rows also fix the evaluation order: in "A[i] = x" the subscript is pushed first, MAKE_INDEX
// 1 gathers it, then the value is pushed, and ASSIGN_ELEMENT names the array last. With several
// values, LIST n comes between them and the storing opcode, where n is the number of values.
TEST(StatementActions, CodeShapes) {
    const struct {
        const char* program;
        const char* code;
    } cases[] = {
        {"y = x\n", "LINE 0; PUSH_VAR x; ASSIGN y; LINE -1; END 0"},
        {"y = (x)\n", "LINE 0; PUSH_VAR x; ASSIGN y; LINE -1; END 0"},
        {"PRINT a, b\n", "LINE 0; PUSH_VAR a; PUSH_VAR b; PRINT 2; LINE -1; END 0"},
        {"PRINTLN\n", "LINE 0; PRINTLN 0; LINE -1; END 0"},
        {"PRINTPG a\n", "LINE 0; PUSH_VAR a; PRINTPG 1; LINE -1; END 0"},
        {"WRITE f a, b\n", "LINE 0; PUSH_VAR a; PUSH_VAR b; LIST 2; WRITE_FILE f; LINE -1; END 0"},
        {"WRITETAB f a, b, c\n", "LINE 0; PUSH_VAR a; PUSH_VAR b; PUSH_VAR c; LIST 3; WRITETAB_FILE f; LINE -1; END 0"},
        {"WRITELN f\n", "LINE 0; LIST 0; WRITELN_FILE f; LINE -1; END 0"},
        {"y = A[i, *]\n", "LINE 0; PUSH_VAR i; PUSH_NONE 0; MAKE_INDEX 2; PUSH_ELEMENT A; ASSIGN y; LINE -1; END 0"},
        {"A[i] = x\n", "LINE 0; PUSH_VAR i; MAKE_INDEX 1; PUSH_VAR x; ASSIGN_ELEMENT A; LINE -1; END 0"},
        {"x = a, b, c\n", "LINE 0; PUSH_VAR a; PUSH_VAR b; PUSH_VAR c; LIST 3; ASSIGN_LIST x; LINE -1; END 0"},
        {"A[i] = a, b\n", "LINE 0; PUSH_VAR i; MAKE_INDEX 1; PUSH_VAR a; PUSH_VAR b; LIST 2; ASSIGN_ELEMENT_LIST A; LINE -1; END 0"},
        {"x << a\n", "LINE 0; PUSH_VAR a; APPEND x; LINE -1; END 0"},
        {"x << a, b\n", "LINE 0; PUSH_VAR a; PUSH_VAR b; LIST 2; APPEND_LIST x; LINE -1; END 0"},
        {"A[i] << a\n", "LINE 0; PUSH_VAR i; MAKE_INDEX 1; PUSH_VAR a; APPEND_ELEMENT A; DISCARD 0; LINE -1; END 0"},
        {"A[i] << a, b\n", "LINE 0; PUSH_VAR i; MAKE_INDEX 1; PUSH_VAR a; PUSH_VAR b; LIST 2; APPEND_ELEMENT_LIST A; LINE -1; END 0"},
        {"ARRAY x\n", "LINE 0; DECLARE_ARRAY x; LINE -1; END 0"},
        {"VECTOR x = y\n", "LINE 0; PUSH_VAR y; ASSIGN x; DECLARE_VECTOR x; LINE -1; END 0"},
        {"A[n, m] : x\n", "LINE 0; PUSH_VAR n; PUSH_VAR m; MAKE_INDEX 2; PUSH_VAR x; SHAPE A; LINE -1; END 0"},
        {"MATRIX A[n, m] : x\n", "LINE 0; PUSH_VAR n; PUSH_VAR m; MAKE_INDEX 2; PUSH_VAR x; SHAPE_MATRIX A; LINE -1; END 0"},
        {"x = a .. b\n", "LINE 0; PUSH_VAR a; PUSH_VAR b; RANGE 0; ASSIGN x; LINE -1; END 0"},
        {"x = a TO b BY c\n", "LINE 0; PUSH_VAR a; PUSH_VAR b; PUSH_VAR c; RANGE_STEP 0; ASSIGN x; LINE -1; END 0"},
        {"x = a .. b LEN c\n", "LINE 0; PUSH_VAR a; PUSH_VAR b; PUSH_VAR c; RANGE_LEN 0; ASSIGN x; LINE -1; END 0"},
        {"x += a\n", "LINE 0; PUSH_VAR a; ADD_ASSIGN x; LINE -1; END 0"},
        {"x /= a\n", "LINE 0; PUSH_VAR a; DIV_ASSIGN x; LINE -1; END 0"},
        {"A[i] -= a\n", "LINE 0; PUSH_VAR i; MAKE_INDEX 1; PUSH_VAR a; SUB_ASSIGN_ELEMENT A; LINE -1; END 0"},
        {"A[i] *= a\n", "LINE 0; PUSH_VAR i; MAKE_INDEX 1; PUSH_VAR a; MUL_ASSIGN_ELEMENT A; LINE -1; END 0"},
        {"s &= t\n", "LINE 0; PUSH_VAR t; CONCAT_ASSIGN s; LINE -1; END 0"},
        {"S[i] &= t\n", "LINE 0; PUSH_VAR i; MAKE_INDEX 1; PUSH_VAR t; CONCAT_ASSIGN_ELEMENT S; LINE -1; END 0"},
        {"FILE f = s\n", "LINE 0; PUSH_VAR s; FILE_OPEN f; LINE -1; END 0"},
        {"BINFILE f s\n", "LINE 0; PUSH_VAR s; BINFILE_OPEN f; LINE -1; END 0"},
        {"CLOSE f\n", "LINE 0; FILE_CLOSE f; LINE -1; END 0"},
        {"POS f n\n", "LINE 0; PUSH_VAR n; FILE_SEEK f; LINE -1; END 0"},
        {"POS INPUT l, c\n", "LINE 0; PUSH_VAR l; PUSH_VAR c; INPUT_SEEK 0; LINE -1; END 0"},
        {"DELETE f\n", "LINE 0; FILE_DELETE f; LINE -1; END 0"},
        {"x =\n+{a, b\n+}c, d\n",
         "LINE 0; PUSH_VAR a; PUSH_VAR b; BUILD_ROW 2; PUSH_VAR c; PUSH_VAR d; BUILD_ROW 2; BUILD_BLOCK 2; ASSIGN x; "
         "LINE -1; END 0"},
        {"y = f(a, #b)\n", "LINE 0; PUSH_VAR a; PUSH_REF b; CALL 1; ASSIGN y; LINE -1; END 0"},
        {"f(a)\n", "LINE 0; PUSH_VAR a; CALL 1; DISCARD 0; LINE -1; END 0"},
        {"f -> g\n", "LINE 0; ROUTE_FROM 1; ROUTE_TO 2; LINE -1; END 0"},  // g is bound first
        // Two statements on a line share one marker; blank lines and lines of ";" add none.
        {"x = a; y = b\n\n;\nz = c\n",
         "LINE 0; PUSH_VAR a; ASSIGN x; PUSH_VAR b; ASSIGN y; LINE 3; PUSH_VAR c; ASSIGN z; LINE -1; END 0"},
    };
    for (const auto& c : cases) {
        // Every row shares the same check below, so the trace is what names the failing program.
        // The check itself does not stop the loop, and the remaining rows still run.
        SCOPED_TRACE(c.program);
        Compile k(c.program);
        EXPECT_EQ(k.code(), c.code);
    }
}

// Ranks are read from y, which takes its rank from the selection assigned to it. In the second
// program v holds a list and so keeps one dimension, '*' keeps another, and y gets 2. In the
// third, v would again add one, but the unknown rank of i makes the whole result -1.
TEST(StatementActions, SubscriptRanks) {
    // The rank of a selection counts the subscripts that keep a dimension; an unknown one wins.
    const struct {
        const char* program;
        // -1 stands for a rank that is not known at compile time, as opposed to 0 or more
        // dimensions.
        int rank;
    } cases[] = {
        {"y = A[*]\n", 1},
        {"v = a, b\ny = A[v, *]\n", 2},
        {"v = a, b\ny = A[i, v]\n", -1},  // i was never given a value: its rank is unknown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Compile k(c.program);
        const cSymbol* y = k.variable("y");
        // A fatal check, because the next line reads through the pointer. It ends the whole test,
        // so later rows are not tried.
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(y->rank, c.rank);
    }
}

// Most rows need an earlier statement to give a name its type, rank or parameter count before the
// last one conflicts with it. For instance "x = 1" makes x numeric, and WRITE then finds it where
// a file is expected. The subscript limit needs no such setup: nine subscripts in one selection
// give the "8 (9)" in the text.
TEST(StatementActions, Messages) {
    const struct {
        const char* program;
        // A fragment of the message, not necessarily all of it; the search accepts any text around
        // it.
        const char* message;
    } cases[] = {
        {"y = (M[i, j])\nz = A[M]\n", "An index item cannot be 2-dimensional"},
        {"y = A[a, b, c, d, e, f, g, h, k]\n", "Number of dimensions cannot exceed 8 (9)"},
        {"CONST c = 1\nCONST c = 2\n", "Multiple declaration of constant 'c'"},
        {"y = (A[i, j])\nz = A[i]\n", "'A' seems to be 2-dimensional but its index does not match"},
        {"s = \"a\"\ns += 1\n", "String used where Numeric is expected (s)"},
        {"x = 1\na = 2\nWRITE x a\n", "Numeric used where File is expected (x)"},
        {"v = 1, 2\nx = v .. 3\n", "Expressions in Range definition cannot have dimensions"},
        {"x = 1, \"a\"\n", "String used where Numeric is expected"},
        {"B =\n+{1, 2\n+}3, 4\nv = B, 1\n", "Dimension greater than 1 (2)"},
        {"FUNCTION f()\n+{CONST c = 1\n+}y = c\n", "Constants cannot be declared inside a function"},
        {"FUNCTION g()\n+{x = 1\n+}PRINT x\ny = g() + 1\n", "Function with no return value is used in expression"},
        {"FUNCTION f(a) = a\ny = f(1, 2)\n", "Inconsistent number of arguments - calling 'f'"},
        {"FUNCTION f(a) = a\nFUNCTION g(a, b) = a\nf -> g\n", "Inconsistent number of parameters - rerouting \"f(1) -> g(2)\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Compile k(c.program);
        int found = 0;
        // Counts the log entries that contain the fragment, each at most once. The total must be
        // exactly 1, so a message reported twice fails just like one that is lost. Other messages
        // from the same program are ignored.
        for (const std::string& m : k.messages()) found += m.find(c.message) != std::string::npos;
        EXPECT_EQ(found, 1);
    }
}

// The grammar binds each rule once.
TEST(StatementActions, NoRuleIsBoundTwice) { EXPECT_EQ(duplicateRuleActions(), 0); }
