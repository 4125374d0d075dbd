// Code shapes, inferred attributes and messages of the statement and operand actions, from
// whole compiles of small programs. The code reads "MNEMONIC operand"; a slot operand of the
// main program shows the variable's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/messageSink.h"
#include "compiler/parseTables.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "compiler/textSource.h"
#include "sourceNotation.h"
#include "interp/opcodes.h"

namespace {

struct Compile {
    cMessageLog log;
    cNotationSource source;
    cParser p;
    explicit Compile(const char* text) : source(text), p(&source, &log) { p.compile(); }

    std::string code() const {
        std::string out;
        const cFunction* f = p.mainFunction;
        for (const cOpcode* o = f->code.head; o; o = o->next) {
            if (!out.empty()) out += "; ";
            out += opcodeName(o->opcode);
            const cOpcodeInfo* info = opcodeInfo(o->opcode);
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
    const cSymbol* variable(const char* name) const { return p.mainFunction->variables.findByName(name); }
};

}  // namespace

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
        SCOPED_TRACE(c.program);
        Compile k(c.program);
        EXPECT_EQ(k.code(), c.code);
    }
}

TEST(StatementActions, SubscriptRanks) {
    // The rank of a selection counts the subscripts that keep a dimension; an unknown one wins.
    const struct {
        const char* program;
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
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(y->rank, c.rank);
    }
}

TEST(StatementActions, Messages) {
    const struct {
        const char* program;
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
        for (const std::string& m : k.messages()) found += m.find(c.message) != std::string::npos;
        EXPECT_EQ(found, 1);
    }
}

// Every production these actions cover, by rule number: its right-hand length (the action reads
// rhs[] by position, so a misnumbered entry shows here) and whether it has an action of its own
// (the others hand their first value up unchanged).
TEST(StatementActions, ProductionsBindToTheirRules) {
    const struct {
        int rule;
        int length;
        bool hasAction;
    } rules[] = {
        {4, 1, true},  // topLine : statementList
        {5, 2, true},  // topLine : label statementList
        {70, 3, false},  // topBlock : BLOCK program ENDBLOCK
        {71, 3, true},  // block : BLOCK blockLines ENDBLOCK
        {72, 1, true},  // blockLines : blockLine
        {73, 3, true},  // blockLines : blockLines newline blockLine
        {74, 1, true},  // blockLine : statementList
        {75, 2, true},  // blockLine : label statementList
        {76, 1, true},  // blockLine : block
        {77, 4, true},  // constDeclaration : constKeyword NAME '=' constLiteral
        {78, 4, true},  // constDeclaration : constKeyword NAME '=' boolLiteral
        {79, 1, true},  // constKeyword : CONST
        {80, 1, false},  // constLiteral : INTNUM
        {81, 1, false},  // constLiteral : REALNUM
        {82, 1, false},  // constLiteral : IMAGNUM
        {83, 1, false},  // constLiteral : STRING
        {84, 1, true},  // boolLiteral : FALSE
        {85, 1, true},  // boolLiteral : TRUE
        {180, 1, true},  // callStatement : functionCall
        {181, 1, true},  // valueList : listValue
        {182, 3, true},  // valueList : valueList ',' listValue
        {183, 3, false},  // valueList : valueList ',' error
        {184, 2, false},  // valueList : valueList error
        {185, 1, true},  // listValue : expression
        {186, 2, true},  // arrayDeclaration : ARRAY targetName
        {187, 2, true},  // vectorDeclaration : VECTOR targetName
        {188, 2, true},  // matrixDeclaration : MATRIX targetName
        {189, 3, true},  // shapeStatement : elementTarget ':' expression
        {190, 4, true},  // vectorShapeStatement : VECTOR elementTarget ':' numExpr
        {191, 4, true},  // matrixShapeStatement : MATRIX elementTarget ':' numExpr
        {192, 1, false},  // assignment : exprAssign
        {193, 2, true},  // assignment : ARRAY exprAssign
        {194, 2, true},  // assignment : VECTOR exprAssign
        {195, 2, true},  // assignment : MATRIX exprAssign
        {196, 1, false},  // assignment : listAssign
        {197, 2, true},  // assignment : ARRAY listAssign
        {198, 2, true},  // assignment : VECTOR listAssign
        {199, 1, false},  // assignment : blockAssign
        {200, 2, true},  // assignment : ARRAY blockAssign
        {201, 2, true},  // assignment : MATRIX blockAssign
        {202, 1, false},  // assignment : badAssign
        {203, 2, false},  // assignment : ARRAY badAssign
        {204, 2, false},  // assignment : VECTOR badAssign
        {205, 2, false},  // assignment : MATRIX badAssign
        {206, 3, true},  // exprAssign : targetName '=' rhsValue
        {207, 3, true},  // exprAssign : elementTarget '=' rhsValue
        {208, 3, true},  // listAssign : targetName '=' multiValue
        {209, 3, true},  // listAssign : elementTarget '=' multiValue
        {210, 4, true},  // blockAssign : targetName '=' newline blockLiteral
        {211, 4, true},  // blockAssign : elementTarget '=' newline blockLiteral
        {212, 3, true},  // badAssign : targetName '=' error
        {213, 3, true},  // badAssign : elementTarget '=' error
        {214, 4, true},  // badAssign : targetName '=' newline error
        {215, 4, true},  // badAssign : elementTarget '=' newline error
        {216, 2, true},  // appendAssign : appendTarget rhsValue
        {217, 2, true},  // appendAssign : appendTarget multiValue
        {218, 2, true},  // appendAssign : elementAppendTarget rhsValue
        {219, 2, true},  // appendAssign : elementAppendTarget multiValue
        {220, 2, false},  // appendTarget : targetName "<<"
        {221, 2, false},  // elementAppendTarget : elementTarget "<<"
        {222, 1, false},  // rhsValue : expression
        {223, 1, false},  // rhsValue : rangeExpr
        {224, 3, true},  // multiValue : listValue ',' valueList
        {225, 3, true},  // multiValue : listValue ',' error
        {226, 1, true},  // blockLiteral : blockLiteral1
        {227, 1, true},  // blockLiteral : blockLiteral2
        {228, 1, true},  // blockLiteral : blockLiteral3
        {229, 1, true},  // blockLiteral : blockLiteral4
        {230, 1, true},  // blockLiteral : blockLiteral5
        {231, 1, true},  // blockLiteral : blockLiteral6
        {232, 1, true},  // blockLiteral : blockLiteral7
        {233, 0, false},  // literalNewlineOpt : nothing
        {234, 1, false},  // literalNewlineOpt : newline
        {235, 1, true},  // literalRow : valueList
        {236, 5, true},  // blockLiteral1 : BLOCK literalNewlineOpt literalRows literalNewlineOpt ENDBLOCK
        {237, 5, true},  // blockLiteral2 : BLOCK newline literalList2 newline ENDBLOCK
        {238, 5, true},  // blockLiteral3 : BLOCK newline literalList3 newline ENDBLOCK
        {239, 5, true},  // blockLiteral4 : BLOCK newline literalList4 newline ENDBLOCK
        {240, 5, true},  // blockLiteral5 : BLOCK newline literalList5 newline ENDBLOCK
        {241, 5, true},  // blockLiteral6 : BLOCK newline literalList6 newline ENDBLOCK
        {242, 5, true},  // blockLiteral7 : BLOCK newline literalList7 newline ENDBLOCK
        {243, 1, true},  // literalRows : literalRow
        {244, 3, true},  // literalRows : literalRows newline literalRow
        {245, 3, false},  // literalRows : literalRows newline error
        {246, 1, true},  // literalList2 : blockLiteral1
        {247, 3, true},  // literalList2 : literalList2 newline blockLiteral1
        {248, 3, false},  // literalList2 : literalList2 newline error
        {249, 1, true},  // literalList3 : blockLiteral2
        {250, 3, true},  // literalList3 : literalList3 newline blockLiteral2
        {251, 3, false},  // literalList3 : literalList3 newline error
        {252, 1, true},  // literalList4 : blockLiteral3
        {253, 3, true},  // literalList4 : literalList4 newline blockLiteral3
        {254, 3, false},  // literalList4 : literalList4 newline error
        {255, 1, true},  // literalList5 : blockLiteral4
        {256, 3, true},  // literalList5 : literalList5 newline blockLiteral4
        {257, 3, false},  // literalList5 : literalList5 newline error
        {258, 1, true},  // literalList6 : blockLiteral5
        {259, 3, true},  // literalList6 : literalList6 newline blockLiteral5
        {260, 3, false},  // literalList6 : literalList6 newline error
        {261, 1, true},  // literalList7 : blockLiteral6
        {262, 3, true},  // literalList7 : literalList7 newline blockLiteral6
        {263, 3, false},  // literalList7 : literalList7 newline error
        {264, 3, true},  // rangeExpr : numExpr ".." numExpr
        {265, 3, true},  // rangeExpr : numExpr TO numExpr
        {266, 5, true},  // rangeExpr : numExpr ".." numExpr BY numExpr
        {267, 5, true},  // rangeExpr : numExpr TO numExpr BY numExpr
        {268, 5, true},  // rangeExpr : numExpr ".." numExpr LEN numExpr
        {269, 5, true},  // rangeExpr : numExpr TO numExpr LEN numExpr
        {270, 1, true},  // targetName : NAME
        {271, 2, true},  // elementTarget : NAME subscript
        {272, 2, true},  // compoundAssign : arithAssignTarget numExpr
        {273, 2, true},  // compoundAssign : concatAssignTarget strExpr
        {274, 2, true},  // arithAssignTarget : NAME arithAssignOp
        {275, 3, true},  // arithAssignTarget : NAME subscript arithAssignOp
        {276, 2, true},  // concatAssignTarget : NAME "&="
        {277, 3, true},  // concatAssignTarget : NAME subscript "&="
        {278, 1, true},  // arithAssignOp : "+="
        {279, 1, true},  // arithAssignOp : "-="
        {280, 1, true},  // arithAssignOp : "*="
        {281, 1, true},  // arithAssignOp : "/="
        {291, 4, true},  // fileDeclaration : FILE fileRef equalsOpt strExpr
        {292, 4, true},  // fileDeclaration : BINFILE fileRef equalsOpt strExpr
        {293, 0, false},  // equalsOpt : nothing
        {294, 1, false},  // equalsOpt : '='
        {295, 1, true},  // fileRef : NAME
        {296, 1, true},  // rwFileRef : NAME
        {297, 2, true},  // closeStatement : CLOSE fileRef
        {298, 3, true},  // posStatement : POS fileRef numExpr
        {299, 5, true},  // posStatement : POS INPUT numExpr ',' numExpr
        {300, 2, true},  // deleteStatement : DELETE fileRef
        {321, 2, true},  // printStatement : PRINT printItems
        {322, 2, true},  // printStatement : PRINTLN printItemsOpt
        {323, 2, true},  // printStatement : PRINTPG printItemsOpt
        {324, 3, true},  // printStatement : WRITE rwFileRef printItems
        {325, 3, true},  // printStatement : WRITETAB fileRef printItems
        {326, 3, true},  // printStatement : WRITELN fileRef printItemsOpt
        {327, 0, true},  // printItemsOpt : nothing
        {328, 1, false},  // printItemsOpt : printItems
        {329, 1, true},  // printItems : expression
        {330, 3, true},  // printItems : printItems ',' expression
        {331, 3, true},  // printItems : printItems ',' error
        {332, 1, true},  // printItems : error
        {379, 1, false},  // expression : variableRef
        {380, 1, false},  // expression : valueExpression
        {381, 1, false},  // argExpression : elementRef
        {382, 1, false},  // argExpression : valueExpression
        {383, 1, true},  // valueExpression : callValue
        {384, 1, false},  // valueExpression : numValue
        {385, 1, false},  // valueExpression : strValue
        {386, 1, false},  // valueExpression : boolValue
        {387, 1, false},  // variableRef : plainVariable
        {388, 1, false},  // variableRef : elementRef
        {389, 1, true},  // plainVariable : nameRef
        {390, 1, false},  // nameRef : NAME
        {391, 3, true},  // nameRef : '(' NAME closeParen
        {392, 1, false},  // calleeName : NAME
        {393, 1, false},  // calleeName : DOTNAME
        {394, 2, true},  // elementRef : NAME subscript
        {395, 4, true},  // elementRef : '(' NAME subscript closeParen
        {396, 3, true},  // subscript : '[' indexList closeBracket
        {397, 1, true},  // indexList : index
        {398, 3, true},  // indexList : indexList ',' index
        {399, 1, true},  // indexList : error
        {400, 3, true},  // indexList : indexList ',' error
        {401, 1, true},  // index : '*'
        {402, 1, true},  // index : variableRef
        {403, 1, true},  // index : callValue
        {404, 1, true},  // index : numValue
        {405, 4, true},  // functionCall : calleeName '(' callArgsOpt closeParen
        {406, 1, false},  // callValue : functionCall
        {407, 3, true},  // callValue : '(' functionCall closeParen
        {408, 1, true},  // callValue : builtinCall
        {409, 3, true},  // callValue : '(' builtinCall closeParen
        {410, 0, true},  // callArgsOpt : nothing
        {411, 1, true},  // callArgsOpt : callArgs
        {412, 3, true},  // callArgs : openBraceOpt callArg closeBraceOpt
        {413, 5, true},  // callArgs : callArgs ',' openBraceOpt callArg closeBraceOpt
        {414, 2, false},  // callArgs : callArgs error
        {415, 3, false},  // callArgs : callArgs ',' error
        {416, 2, true},  // callArg : '#' argName
        {417, 1, true},  // callArg : argName
        {418, 1, true},  // callArg : atArg
        {419, 1, true},  // callArg : argExpression
        {420, 0, true},  // openBraceOpt : nothing
        {421, 1, true},  // openBraceOpt : '{'
        {422, 0, true},  // closeBraceOpt : nothing
        {423, 1, true},  // closeBraceOpt : '}'
        {424, 1, true},  // argName : NAME
        {425, 1, true},  // atArg : ATNAME
        {426, 3, true},  // routeStatement : calleeName "->" calleeName
    };
    for (const auto& r : rules) {
        SCOPED_TRACE(r.rule);
        EXPECT_EQ(cParseTables::ruleLength[r.rule], r.length);
        EXPECT_EQ(ruleAction(r.rule) != nullptr, r.hasAction);
    }
    EXPECT_EQ(duplicateRuleActions(), 0);
}
