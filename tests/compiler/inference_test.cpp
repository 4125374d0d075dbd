/*
 * Exercises the parser's semantic rules directly, with hand-built expression descriptors and
 * symbols in place of compiled text. The first tests cover how types, kinds and ranks combine, and
 * how a function's parameter and result types are learnt over repeated passes, where againFlag
 * asks for another pass. The rest cover the checks: a check returns 1 when it objects and 0
 * otherwise, and its message lands in the harness log. Parser state carries over between calls, so
 * argument types are pushed before a call is resolved or checked, and functions are defined or
 * referenced before a check that needs them.
 */
#include <functional>

#include "semanticFixture.h"

namespace {

// A slot of -1 is an operand with no variable behind it, which messages print as "?"; slot 0 is
// the first variable made in a harness.
cExprDesc desc(int kind, int type, int rank, int slot = -1) {
    cExprDesc d;
    d.kind = int8_t(kind);
    d.type = int8_t(type);
    d.rank = int8_t(rank);
    d.slot = int16_t(slot);
    return d;
}

}  // namespace

// Codes 4 to 7 are Integer, Real, Imaginary and Complex. Two Imaginary operands stay Imaginary (6,
// 6 gives 6), but Imaginary with Integer or Real gives Complex, and an unknown 0 beside an Integer
// gives Real.
TEST(Inference, ArithmeticTypes) {
    const struct {
        int left, right, result;
    } cases[] = {
        {4, 4, 5},  // Integer / Integer is Real
        {4, 6, 7},  // 1 + 2i
        {6, 5, 7}, {6, 6, 6}, {7, 4, 7}, {5, 5, 5},
        {0, 4, 5}, {0, 7, 7}, {0, 0, 5},
        {2, 4, 5},  // a non-numeric operand: Real, the checks report it
    };
    for (const auto& c : cases)
        EXPECT_EQ(cParser::arithmeticType(c.left, c.right), c.result) << c.left << " " << c.right;
}

// An unknown type (0) or one that stands for a parameter (-1) is accepted against a definite one,
// and numeric codes go together, so 4 matches 7. String 2 against Real 5 and File 1 against
// Boolean 3 fail.
TEST(Inference, CompatibilityAndNames) {
    EXPECT_TRUE(cParser::typesCompatible(0, 2));
    EXPECT_TRUE(cParser::typesCompatible(-1, 3));
    EXPECT_TRUE(cParser::typesCompatible(4, 7));
    EXPECT_TRUE(cParser::typesCompatible(16, 16));
    EXPECT_FALSE(cParser::typesCompatible(2, 5));
    EXPECT_FALSE(cParser::typesCompatible(1, 3));
    // The array position is the type code. Integer and Real share one name, as do Imaginary and
    // Complex; numericName is what tells them apart.
    const char* names[] = {"???", "File", "String", "Boolean", "Numeric", "Numeric", "Complex", "Complex"};
    for (int t = 0; t < 8; ++t) EXPECT_STREQ(cParser::typeName(t), names[t]);
    EXPECT_STREQ(cParser::typeName(16), "Function");
    EXPECT_STREQ(cParser::typeName(17), "Structure");
    EXPECT_STREQ(cParser::numericName(6), "Imaginary");
    EXPECT_STREQ(cParser::numericName(3), "???");
}

TEST_F(SemanticTest, WideningAndRanks) {
    cSymbol* x = variable("x");
    p.widenType(x, 4);
    p.widenType(x, 6);
    EXPECT_EQ(x->type, 7);  // Integer meeting Imaginary
    p.widenType(x, 2);
    EXPECT_EQ(x->type, 7);  // other pairs leave it
    // The first rank is stored as given; a second, different one turns it into -2, the mark for
    // ranks that disagree.
    p.setRank(x, 1);
    EXPECT_EQ(x->rank, 1);
    p.setRank(x, 2);
    EXPECT_EQ(x->rank, -2);
    cSymbol* m = variable("m");
    // While whereActive is set, the recorded rank comes from whereRank: passing 0 still stores 2.
    p.emitter.whereActive = 1;
    p.emitter.whereRank = 2;
    p.setRank(m, 0);
    EXPECT_EQ(m->rank, 2);
    cSymbol* t = variable("t");
    // A fresh target takes both its type and its rank from the value's descriptor.
    p.assignTarget(t, desc(2, 5, 1));
    EXPECT_EQ(t->type, 5);
    EXPECT_EQ(t->rank, 1);
}

TEST_F(SemanticTest, BinaryResults) {
    // The last argument selects the operation: 0 works element by element, '*' is the matrix
    // product and 'o' the outer operation. Here Integer with Imaginary gives Complex, and a scalar
    // with a vector gives rank 1.
    cExprDesc d = p.arithmeticResult(desc(1, 4, 0), desc(2, 6, 1), 0);
    EXPECT_EQ(d.kind, 2);
    EXPECT_EQ(d.type, 7);
    EXPECT_EQ(d.rank, 1);
    d = p.arithmeticResult(desc(3, 5, 1), desc(3, 5, 1), '*');  // dot product
    EXPECT_EQ(d.kind, 2);
    EXPECT_EQ(d.rank, 0);
    // A matrix applied to a vector leaves a vector, so the kind stays 3, whereas the dot product
    // above fell to kind 2 along with its scalar result.
    d = p.arithmeticResult(desc(3, 5, 2), desc(3, 5, 1), '*');
    EXPECT_EQ(d.kind, 3);
    EXPECT_EQ(d.rank, 1);
    d = p.arithmeticResult(desc(2, 5, 1), desc(2, 5, 0), 'o');
    EXPECT_EQ(d.rank, 1);
    // An unknown kind (0) makes the result's kind -1, and an unknown rank (-1) makes its rank -2,
    // even though the other operand's rank is known to be 1.
    d = p.arithmeticResult(desc(0, 5, 1), desc(2, 5, -1), 0);
    EXPECT_EQ(d.kind, -1);
    EXPECT_EQ(d.rank, -2);
    // Comparing two Reals gives Boolean (3) with the larger of the two ranks.
    d = p.comparisonResult(desc(2, 5, 2), desc(2, 5, 1));
    EXPECT_EQ(d.type, 3);
    EXPECT_EQ(d.rank, 2);
    EXPECT_EQ(p.concatResult(desc(2, 2, 0), desc(2, 2, 0)).type, 2);
}

TEST_F(SemanticTest, CallBeforeDefinitionLearnsParameterAndResult) {
    // y = f("a") before FUNCTION f(s) = s: the first pass only asks for another pass.
    cSymbol* call = name("f");
    p.emitCall(call, 1);
    // This String type is pushed once and serves both resolveCall calls; nothing more is pushed
    // before the second.
    p.semantic.argumentTypes.push(2);
    cSymbol* c2 = name("f");
    p.resolveCall(c2, 1);
    EXPECT_EQ(p.againFlag, 1);
    defineFunction("f", {"s"});
    cFunction* record = p.symbols.currentFunction;
    cSymbol* s = name("s");
    p.lookupVariable(s);
    p.functionResultFromExpression(p.variableAttributes(s));  // the result is the parameter's type
    p.endFunction(0);
    // -1 means "the type of the first argument": the body is just s, whose own type is not known
    // yet. The definition shows through call because both use the same function symbol.
    EXPECT_EQ(call->type, -1);

    // The next pass: the call meets the defined function and its String argument.
    p.firstPass = 0;
    // Cleared so that the 1 expected below can come only from what this pass learns, not from the
    // first one.
    p.againFlag = 0;
    cSymbol* c3 = name("f");
    p.resolveCall(c3, 1);
    // The argument's type 2 is written to the parameter s, and the result, until now -1, resolves
    // through it to 2 as well.
    EXPECT_EQ(record->variables.findByName("s")->type, 2);
    EXPECT_EQ(call->type, 2);
    EXPECT_EQ(p.againFlag, 1);
    cSymbol* c4 = name("f");
    cExprDesc d = p.callAttributes(c4);
    EXPECT_EQ(d.type, 2);
    EXPECT_EQ(d.aux, 0);
}

TEST_F(SemanticTest, ResultTypeSetsAgainOnlyWhenLearnt) {
    defineFunction("f", {"a"});
    // The first known result type asks for another pass, so that calls already compiled can use
    // it. Widening it afterwards, 4 with 6 to Complex 7, does not ask again.
    p.setResultType(4);
    EXPECT_EQ(p.againFlag, 1);
    p.againFlag = 0;
    p.setResultType(6);
    EXPECT_EQ(p.symbols.currentFunction->symbol->type, 7);
    EXPECT_EQ(p.againFlag, 0);
    // Kinds that disagree become -1, whereas ranks that disagree become -2.
    p.setResultKind(1);
    p.setResultKind(3);
    EXPECT_EQ(p.symbols.currentFunction->symbol->kind, -1);
    p.setResultRank(0);
    p.setResultRank(1);
    EXPECT_EQ(p.symbols.currentFunction->symbol->rank, -2);
}

TEST_F(SemanticTest, FunctionWithoutResultIsMarked) {
    defineFunction("proc", {});
    // No result was set before the function ended, so the descriptor of a call carries aux 1, and
    // using that call in an expression is an error.
    p.endFunction(1);
    cSymbol* c = name("proc");
    cExprDesc d = p.callAttributes(c);
    EXPECT_EQ(d.aux, 1);
    p.finalPass = 1;
    EXPECT_EQ(p.checkHasResult(d), 1);
    EXPECT_EQ(lastLine(), "Main - Error (line 1): Function with no return value is used in expression");
}

// Every check's message, from the state that provokes it.
TEST(Checks, MessageTexts) {
    // An empty line marks a case that must stay silent and return 0; any other is the full text
    // expected as the last log entry.
    const struct {
        std::function<int(SemanticHarness&)> act;
        const char* line;
    } cases[] = {
        {[](SemanticHarness& h) { return h.p.checkType(2, 4); },
         "Main - Error (line 1): String used where Numeric is expected"},
        {[](SemanticHarness& h) {
             // The variable takes slot 0, and the descriptor's slot 0 is how the message comes to
             // name it.
             h.variable("s");
             return h.p.checkOperandType(desc(2, 3, 0, 0), 7);
         },
         "Main - Error (line 1): Boolean used where Complex is expected (s)"},
        {[](SemanticHarness& h) { return h.p.checkOperandType(desc(2, 16, 0), 17); },
         "Main - Error (line 1): Function used where Structure is expected (?)"},
        {[](SemanticHarness& h) {
             // A String variable is accepted as a file variable, so nothing is logged.
             cSymbol* f = h.variable("f");
             f->type = 2;
             return h.p.checkFileVariable(f);
         },
         ""},
        {[](SemanticHarness& h) {
             cSymbol* f = h.variable("f");
             f->type = 5;
             return h.p.checkFileVariable(f);
         },
         "Main - Error (line 1): Numeric used where File is expected (f)"},
        {[](SemanticHarness& h) { return h.p.checkFileOperand(desc(2, 3, 0)); },
         "Main - Error (line 1): Boolean used where File is expected (?)"},
        {[](SemanticHarness& h) {
             // The value is passed as a bare type, so its side of the message prints "?", while
             // the target is named through slot 0.
             h.variable("a");
             return h.p.checkAssignValueType(desc(2, 4, 0, 0), 2);
         },
         "Main - Error (line 1): Type mismatch in assignment: a = ? (Numeric <- String)"},
        {[](SemanticHarness& h) {
             h.variable("a");
             h.variable("b");
             return h.p.checkAssignTypes(desc(2, 5, 0, 0), desc(2, 2, 0, 1));
         },
         "Main - Error (line 1): Type mismatch in assignment: a = b (Numeric <- String)"},
        {[](SemanticHarness& h) { return h.p.checkComparisonTypes(desc(2, 2, 0), desc(2, 3, 0)); },
         "Main - Error (line 1): Type mismatch in comparison: ? <=> ? (String <=> Boolean)"},
        {[](SemanticHarness& h) { return h.p.checkInTypes(desc(2, 5, 0), desc(2, 2, 1)); },
         "Main - Error (line 1): Type mismatch in 'IN' statement: ? <=> ? (Numeric <=> String)"},
        {[](SemanticHarness& h) { return h.p.checkNumericTypes(5, 6); },
         "Main - Warning (line 1): Looks like a numeric type mismatch (Real <> Imaginary)"},
        {[](SemanticHarness& h) {
             // p1 has no type set and accepts the Integer; p2 is made Boolean, so the String
             // pushed second clashes. Types are pushed in argument order.
             h.defineFunction("f", {"p1", "p2"});
             h.p.symbols.currentFunction->variables.findByName("p2")->type = 3;
             h.p.endFunction(1);
             h.p.semantic.argumentTypes.push(4);
             h.p.semantic.argumentTypes.push(2);
             cSymbol* c = h.name("f");
             return h.p.checkCall(c, 2);
         },
         "Main - Error (line 1): Type mismatch in a call to 'f': argument 2 (String) doesn't match parameter 'p2' "
         "(Boolean)"},
        {[](SemanticHarness& h) {
             // No argument types are pushed for the three claimed arguments, so this case rests on
             // the count alone.
             h.defineFunction("f", {"a"});
             h.p.endFunction(1);
             cSymbol* c = h.name("f");
             return h.p.checkCall(c, 3);
         },
         "Main - Error (line 1): Inconsistent number of arguments - calling 'f'"},
        {[](SemanticHarness& h) {
             // The numbers in the rerouting message are parameter counts: one for f, two for g.
             h.defineFunction("f", {"a"});
             h.p.endFunction(1);
             h.defineFunction("g", {"a", "b"});
             h.p.endFunction(1);
             cSymbol* a = h.name("f");
             cSymbol* b = h.name("g");
             return h.p.checkRoute(a, b);
         },
         "Main - Error (line 1): Inconsistent number of parameters - rerouting \"f(1) -> g(2)\""},
        {[](SemanticHarness& h) {
             h.defineFunction("f", {});
             // The function is still open here, and its learnt result type, String, is what the
             // Real return is compared with.
             h.p.setResultType(2);
             return h.p.checkReturnType(5);
         },
         "Main - Error (line 1): Different return types in function 'f'"},
        {[](SemanticHarness& h) { return h.p.checkRankLimit(9); },
         "Main - Error (line 1): Number of dimensions cannot exceed 8 (9)"},
        {[](SemanticHarness& h) { return h.p.checkScalar(2); }, "Main - Warning (line 1): Expecting a scalar (2)"},
        {[](SemanticHarness& h) { return h.p.checkLengthScalar(1); },
         "Main - Warning (line 1): Expecting a scalar for array length specifier"},
        {[](SemanticHarness& h) { return h.p.checkRankAtMostOne(3); },
         "Main - Warning (line 1): Dimension greater than 1 (3)"},
        {[](SemanticHarness& h) { return h.p.checkVector(0); },
         "Main - Warning (line 1): Vector must be 1-dimensional (0)"},
        {[](SemanticHarness& h) { return h.p.checkMatrix(1); },
         "Main - Warning (line 1): Matrix must be 2-dimensional (1)"},
        {[](SemanticHarness& h) { return h.p.checkOperationDims(desc(2, 5, 2), desc(2, 5, 1), 'o'); },
         "Main - Warning (line 1): Operands of outer operation should be 1-dimensional"},
        {[](SemanticHarness& h) { return h.p.checkOperationDims(desc(2, 5, 2), desc(2, 5, 1), 0); },
         "Main - Warning (line 1): Dimension mismatch in operation (2 <> 1)"},
        {[](SemanticHarness& h) { return h.p.checkSecondScalar("Poly", 1); },
         "Main - Warning (line 1): Poly - Second argument must be a scalar (1)"},
        {[](SemanticHarness& h) { return h.p.checkForDims(1, 0, 2); },
         "Main - Warning (line 1): Dimension mismatch in for-loop"},
        {[](SemanticHarness& h) { return h.p.checkComparisonDims(1, 2); },
         "Main - Warning (line 1): Dimension mismatch in comparison (1 <=> 2)"},
        {[](SemanticHarness& h) { return h.p.checkAssignDims(0, 1); },
         "Main - Warning (line 1): Dimension mismatch (0 <> 1)"},
        {[](SemanticHarness& h) { return h.p.checkIndexItem(2); },
         "Main - Warning (line 1): An index item cannot be 2-dimensional"},
        {[](SemanticHarness& h) { return h.p.checkRangeDims(0, 1, 0); },
         "Main - Warning (line 1): Expressions in Range definition cannot have dimensions"},
        {[](SemanticHarness& h) {
             cSymbol* y = h.variable("y");
             // Rank 0 is a known scalar, so even a single index is one too many.
             y->rank = 0;
             return h.p.checkIndexCount(y, 1);
         },
         "Main - Warning (line 1): 'y' seems to be a scalar but is indexed"},
        {[](SemanticHarness& h) {
             cSymbol* x = h.variable("x");
             x->rank = 1;
             return h.p.checkIndexCount(x, 2);
         },
         "Main - Warning (line 1): 'x' seems to be 1-dimensional but its index does not match"},
    };
    for (const auto& c : cases) {
        // A new harness per case starts with an empty log and slots from 0, so neither messages
        // nor variables carry over.
        SemanticHarness h;
        int reported = c.act(h);
        EXPECT_EQ(h.lastLine(), c.line);
        EXPECT_EQ(reported, *c.line ? 1 : 0) << c.line;
    }
}

TEST(Checks, QuietCases) {
    SemanticHarness h;
    cParser& p = h.p;
    EXPECT_EQ(p.checkType(0, 2) + p.checkType(4, 7) + p.checkType(-1, 3), 0);
    EXPECT_EQ(p.checkNumericTypes(5, 5) + p.checkNumericTypes(2, 5), 0);
    EXPECT_EQ(p.checkOperationDims(desc(0, 5, 2), desc(2, 5, 1), '*'), 0);  // unknown kind
    EXPECT_EQ(p.checkOperationDims(desc(3, 5, 2), desc(3, 5, 1), '*'), 0);  // matrix product
    // Ranks of -1 and -2 are not definite, so there is nothing to compare and no warning is due.
    EXPECT_EQ(p.checkVector(-1) + p.checkMatrix(-2) + p.checkAssignDims(-1, 2), 0);
    // A rank beyond the limit answers without a message: the limit error covers it.
    EXPECT_EQ(p.checkScalar(9), 1);
    EXPECT_EQ(p.checkComparisonDims(9, 1), 1);
    EXPECT_EQ(p.checkFileType(0) + p.checkFileType(1), 0);
    // This also shows that the two checks above that answered 1 logged nothing.
    EXPECT_TRUE(h.log.entries().empty());
    // A parameter's index count is not checked: its rank is the caller's.
    h.defineFunction("f", {"v"});
    cSymbol* v = h.name("v");
    p.lookupVariable(v);
    v->rank = 0;
    EXPECT_EQ(p.checkIndexCount(v, 1), 0);
}

TEST_F(SemanticTest, RouteBetweenUnknownCountsIsKeptForLinking) {
    cSymbol* a = name("f");
    p.referenceFunction(a);
    cSymbol* b = name("g");
    p.referenceFunction(b);
    p.scanner.tokenLine = 5;
    cSymbol* from = name("f");
    cSymbol* to = name("g");
    // Neither parameter count is known, so the comparison cannot be made yet. The route is stored
    // by function number, 1 and 2 in order of reference, with a line one below the token's: 5
    // becomes 4.
    EXPECT_EQ(p.checkRoute(from, to), 0);
    ASSERT_EQ(p.symbols.routes.count, 1);
    EXPECT_EQ(p.symbols.routes.head->fromIndex, 1);
    EXPECT_EQ(p.symbols.routes.head->toIndex, 2);
    EXPECT_EQ(p.symbols.routes.head->line, 4);
    // One known count is taken by the other side.
    defineFunction("h", {"x", "y"});
    p.endFunction(1);
    cSymbol* f2 = name("f");
    cSymbol* h2 = name("h");
    // h has two parameters and f's count is still unknown, so f takes 2; a function symbol's scope
    // holds that count.
    p.checkRoute(f2, h2);
    EXPECT_EQ(a->scope, 2);
    EXPECT_EQ(p.errorCount, 0);
}

namespace {

// A DLL function of `n` parameters with the given descriptor type codes (dimension counts 0).
cFunction* declareDll(SemanticHarness& h, const char* name, std::initializer_list<int> codes) {
    cSymbol* s = h.name(name);
    // Must come first: the index of the referenced symbol selects the record filled in below.
    h.p.referenceFunction(s);
    s->state = symDefinedUsed;
    s->scope = int16_t(codes.size());
    cFunction* record = h.p.functionRecord(s->index);
    record->dllKind = 1;
    for (int c : codes) record->appendDParam(uint8_t(c), 0, 0, 0, 0);
    return record;
}

// Calls `name` with arguments of these types (argument symbols: the given slots, -1 for values).
int callWith(SemanticHarness& h, const char* name, std::initializer_list<std::pair<int, int>> args) {
    // Both stacks grow in step, one type and one symbol per argument, because checkCall itself is
    // given just the count.
    for (auto [type, slot] : args) {
        h.p.semantic.argumentTypes.push(type);
        h.p.semantic.argumentSymbols.push(slot);
    }
    cSymbol* c = h.name(name);
    return h.p.checkCall(c, int32_t(args.size()));
}

}  // namespace

TEST(Checks, DllArgumentsAndCallbacks) {
    {
        SemanticHarness h;
        declareDll(h, "dllf", {9, 5});
        // Descriptor code 9 takes the Complex argument and code 5 the Integer; a Boolean in place
        // of the Complex is refused as argument 1.
        EXPECT_EQ(callWith(h, "dllf", {{7, -1}, {4, -1}}), 0);
        EXPECT_EQ(callWith(h, "dllf", {{3, -1}, {4, -1}}), 1);
        EXPECT_EQ(h.lastLine(), "Main - Error (line 1): Type mismatch in a call to DLL function 'dllf': argument 1 (Boolean)");
    }
    {
        SemanticHarness h;
        declareDll(h, "dllf", {5});
        EXPECT_EQ(callWith(h, "dllf", {{17, -1}}), 1);
        EXPECT_EQ(h.lastLine(), "Main - Error (line 1): Type mismatch in a call to DLL function 'dllf': unmatched structure");
    }
    // With the result's entry first, {0, 5} describes a callback of one parameter, so a function
    // with two or none is refused.
    const struct {
        std::initializer_list<const char*> params;
        int paramType;
        std::initializer_list<int> entryCodes;  // result first
        const char* line;
    } callbacks[] = {
        {{"a", "b"}, 0, {0, 5}, "Main - Error (line 1): Wrong number of parameters - function 'h' has 2 paramaters"},
        {{}, 0, {0, 5}, "Main - Error (line 1): Wrong number of parameters - function 'h' has 0 paramater"},
        {{"a"}, 2, {0, 5}, "Main - Error (line 1): Type mismatch referring to function 'h': argument 1 (String)"},
        {{"a"}, 5, {0, 8}, ""},
    };
    for (const auto& c : callbacks) {
        SemanticHarness h;
        h.defineFunction("h", c.params);
        // The list's head is the return variable, so the first parameter is the one after it;
        // without parameters there is no such node to set.
        if (c.params.size()) h.p.symbols.currentFunction->variables.head->next->type = int8_t(c.paramType);
        h.p.endFunction(1);
        cSymbol* arg = h.name("@h", true);
        h.p.declareFunctionArgument(arg);
        cFunction* dll = declareDll(h, "dllf", {11});
        for (int code : c.entryCodes) dll->appendDParamFuncParam(uint8_t(code), 0, 1, 0, 0, 0);
        // Type 16 marks a function argument, and arg->index leads the check to h, whose parameters
        // are then compared with the entries appended to the DLL record.
        EXPECT_EQ(callWith(h, "dllf", {{16, arg->index}}), *c.line ? 1 : 0) << c.line;
        EXPECT_EQ(h.lastLine(), c.line);
    }
}
