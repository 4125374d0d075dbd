/*
 * Exercises the parser's declaration and name-binding steps one call at a time, without source
 * text or a pass loop. Each test scans names through the fixture, hands them to the parser methods
 * and then reads the symbol records, the emitted code or the message lines. Those methods take the
 * symbol handle by reference: a name already known is swapped for its earlier record, so the
 * handle must be read again after the call. State that a real compile would build up, such as
 * finalPass or an open formula, is set by hand before the check that depends on it.
 */
#include <functional>

#include "semanticFixture.h"

namespace {

// One declaration mistake: act provokes it on a new harness, and line is the exact text it must
// leave in the message pane.
struct MessageCase {
    const char* what;
    std::function<void(SemanticHarness&)> act;
    const char* line;  // the pane line of the last message
};

}  // namespace

TEST(Declarations, MessageTexts) {
    const MessageCase cases[] = {
        {"parameter named like its function", [](SemanticHarness& h) { h.defineFunction("f", {"f"}); },
         "Main - Error (line 1): Illegal parameter name 'f' (cannot be the same as the function name)"},
        {"parameter twice",
         [](SemanticHarness& h) {
             h.defineFunction("f", {"a", "a"});
         },
         "Main - Error (line 1): Illegal parameter name 'a' (cannot appear more than once)"},
        {"main-program name as parameter",
         [](SemanticHarness& h) {
             // The steps of defineFunction are spelled out here because the parameter must be
             // scanned as a main-program name, which the message shows as %x.
             cSymbol* f = h.name("f");
             h.p.beginFunction(f);
             cSymbol* a = h.name("x", true);
             h.p.declareVariable(a, 1);
         },
         "Main - Error (line 1): Illegal parameter '%x'"},
        {"function defined twice",
         [](SemanticHarness& h) {
             h.defineFunction("g", {});
             // The first g is closed, so the second definition starts from the main program and
             // the message is about the name alone.
             h.p.endFunction(1);
             h.defineFunction("g", {});
         },
         "Main - Error (line 1): Multiple declaration of function 'g'"},
        {"label placed twice",
         [](SemanticHarness& h) {
             cSymbol* a = h.name("top");
             h.p.defineLabel(a);
             cSymbol* b = h.name("top");
             h.p.defineLabel(b);
         },
         "Main - Error (line 1): Multiple declaration of label 'top'"},
        {"constant twice",
         [](SemanticHarness& h) {
             cSymbol* lit = h.p.internNumericConstant("1");
             cSymbol* a = h.name("k");
             h.p.declareConstant(a, lit);
             // A numeric and a Boolean constant share one set of names, so the second declaration
             // is refused although its kind differs.
             cSymbol* b = h.name("k");
             h.p.declareBoolConstant(b, 1);
         },
         "Main - Error (line 1): Multiple declaration of constant 'k'"},
        {"constant in a function",
         [](SemanticHarness& h) {
             h.defineFunction("f", {});
             EXPECT_EQ(h.p.constInFunction(), 1);
         },
         "Main - Error (line 1): Constants cannot be declared inside a function"},
        {"common in a function",
         [](SemanticHarness& h) {
             h.defineFunction("f", {});
             EXPECT_EQ(h.p.commonInFunction(), 1);
         },
         "Main - Error (line 1): Common variables cannot be declared inside a function"},
        {"break outside loops", [](SemanticHarness& h) { EXPECT_EQ(h.p.checkBreak(), 1); },
         "Main - Error (line 1): Unexpected 'break'"},
        {"next outside loops", [](SemanticHarness& h) { EXPECT_EQ(h.p.checkNext(), 1); },
         "Main - Error (line 1): Unexpected 'next'"},
        {"nested structure", [](SemanticHarness& h) { h.p.checkStructureBrace(1), h.p.checkStructureBrace(1); },
         "Main - Error (line 1): Unexpected '{' - structures cannot be nested"},
        {"stray brace", [](SemanticHarness& h) { h.p.checkStructureBrace(0); },
         "Main - Error (line 1): Unexpected '}' - no open structure"},
        {"open structure at the end",
         [](SemanticHarness& h) { h.p.checkStructureBrace(1), h.p.checkStructureBrace(-1); },
         "Main - Error (line 1): Unterminated '{'"},
        {"formula in a formula",
         [](SemanticHarness& h) {
             h.p.scanner.formulaOpen = 1;
             EXPECT_EQ(h.p.checkNestedFormal("Integ"), 1);
         },
         "Main - Error (line 1): Integ - Nested formal expression is not allowed"},
        {"OUTFORMAT word with a capital", [](SemanticHarness& h) { EXPECT_EQ(h.p.outFormatFlags("Left"), 0); },
         "Main - Error (line 1): Unexpected 'Left'"},
        {"GOTO to a label never placed",
         [](SemanticHarness& h) {
             cSymbol* l = h.name("nowhere");
             h.p.emitGoto(l);
             // The final pass is set by hand, since no pass loop runs here; by then a label that
             // was only jumped to can no longer turn up.
             h.p.finalPass = 1;
             h.p.checkLabelsPlaced();
         },
         "Main - Error (line 1): Undefined label 'nowhere'"},
    };
    for (const auto& c : cases) {
        // A new harness for each case keeps names and counters apart, which lets the error count
        // be exactly 1.
        SemanticHarness h;
        c.act(h);
        EXPECT_EQ(h.lastLine(), c.line) << c.what;
        // A count of 1 also shows that the preparing calls, such as the first of two definitions,
        // raised nothing.
        EXPECT_EQ(h.p.errorCount, 1) << c.what;
    }
}

TEST(Declarations, OutFormatWords) {
    SemanticHarness h;
    // The words are matched with their case: "left" gives 2, while "Left" in the table above gives
    // 0 and a message.
    const std::pair<const char*, int32_t> words[] = {{"auto", 0},    {"left", 2},        {"right", 4},
                                                     {"point", 256}, {"sci", 2048},      {"scientific", 2048},
                                                     {"fixed", 4096}};
    for (const auto& [word, flags] : words) EXPECT_EQ(h.p.outFormatFlags(word), flags) << word;
    // Both "auto" and a refused word return 0, so only the error count tells them apart.
    EXPECT_EQ(h.p.errorCount, 0);
    // A missing word cannot come from user text, so it counts as an internal error and stops the
    // compile.
    h.p.outFormatFlags(nullptr);
    EXPECT_EQ(h.lastLine(), "Main - Error (line 1): Compiler internal error");
    EXPECT_EQ(h.p.stopFlag, 1);
}

TEST_F(SemanticTest, StructureBraceStateAfterErrors) {
    // The argument is 1 for an opening brace, 0 for a closing one and -1 for the end of the text;
    // the result is 1 when the brace is refused.
    p.checkStructureBrace(0);  // stray: none open afterwards
    EXPECT_EQ(p.checkStructureBrace(1), 0);
    EXPECT_EQ(p.checkStructureBrace(1), 1);  // still open
    EXPECT_EQ(p.checkStructureBrace(0), 0);
    EXPECT_EQ(p.checkStructureBrace(-1), 0);
}

TEST_F(SemanticTest, VariablesAreNumberedAndRebound) {
    cSymbol* a = variable("a");
    cSymbol* b = variable("b");
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(b->index, 1);
    EXPECT_EQ(a->state, symDeclared);
    // A later mention binds to the same record and frees nothing that a cell still holds.
    cSymbol* again = name("a");
    // Keeps the newly scanned record, which markUsed is about to replace in the other handle.
    cSymbol* held = again;
    p.markUsed(again);
    EXPECT_EQ(again, a);
    EXPECT_EQ(a->state, symDeclaredUsed);
    p.markDefined(held);  // a stale copy of the handle still binds by name
    EXPECT_EQ(held, a);
    EXPECT_EQ(a->state, symDefinedUsed);
    // Four mentions of two names leave two variables, since a later mention takes no number.
    EXPECT_EQ(p.symbols.mainFunction->variables.count(), 2);
    // Replaced records have left the scanner's list as well, so no name is still waiting to be
    // bound.
    EXPECT_TRUE(p.scanner.scannedNames.head == nullptr);
}

TEST_F(SemanticTest, MissingVariableOrFunctionIsInternalError) {
    cSymbol* s = name("ghost");
    p.lookupVariable(s);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(lastLine(), "Main - Error (line 1): Compiler internal error");
    EXPECT_EQ(p.stopFlag, 1);
}

TEST_F(SemanticTest, CallBeforeDefinitionSharesNumberAndRecord) {
    cSymbol* call = name("f");
    p.referenceFunction(call);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->index, 1);
    EXPECT_EQ(call->state, symDeclaredUsed);
    EXPECT_EQ(call->type, -2);
    cFunction* record = p.functionRecord(1);
    ASSERT_NE(record, nullptr);

    cSymbol* other = name("g");
    p.referenceFunction(other);
    EXPECT_EQ(other->index, 2);

    cSymbol* f = defineFunction("f", {"x", "y"});
    // The definition fills in the record that the earlier call created, so handles taken at the
    // call stay good.
    EXPECT_EQ(f, call);
    EXPECT_EQ(p.symbols.currentFunction, record);
    EXPECT_EQ(f->state, symDefinedUsed);
    // For a function symbol, scope holds the number of parameters, here x and y.
    EXPECT_EQ(f->scope, 2);
    EXPECT_EQ(f->type, -3);
    // Result slot 0 (not yet referred to), then the parameters typed by their argument places.
    const cSymbol* x = record->variables.findByName("x");
    EXPECT_EQ(x->index, 1);
    EXPECT_EQ(x->type, -1);
    EXPECT_EQ(record->variables.findByName("y")->type, -2);
    // Index -1 marks a result slot that the body has not named; the first mention of f inside f
    // turns it into 0.
    EXPECT_EQ(record->variables.head->index, -1);
    cSymbol* self = name("f");
    p.declareVariable(self, 0);  // the body names the result
    EXPECT_EQ(record->variables.head->index, 0);
    p.endFunction(1);
    EXPECT_EQ(p.symbols.currentFunction, p.symbols.mainFunction);
    // The calls took 1 for f and 2 for g, and defining f took no further number, so 3 is next.
    EXPECT_EQ(p.symbols.mainFunction->nextFunctionNumber, 3);
}

TEST_F(SemanticTest, SameLabelInTwoFunctionsIsAllowed) {
    for (const char* f : {"f", "g"}) {
        defineFunction(f, {});
        cSymbol* l = name("again");
        p.defineLabel(l);
        // Label numbers start at 0 again in each function, and the name is looked up only there.
        EXPECT_EQ(l->index, 0);
        p.endFunction(1);
    }
    EXPECT_EQ(p.errorCount, 0);
}

TEST_F(SemanticTest, GotoBeforeLabelTakesItsNumber) {
    cSymbol* target = name("later");
    p.emitGoto(target);
    cSymbol* placed = name("later");
    p.defineLabel(placed);
    EXPECT_EQ(placed, target);
    // The jump was emitted first and gave the label number 0; placing the label reuses that number
    // instead of taking the next one.
    EXPECT_EQ(listing(), "JUMP 0; LABEL 0");
    p.finalPass = 1;
    p.checkLabelsPlaced();
    EXPECT_EQ(p.errorCount, 0);
}

TEST_F(SemanticTest, ConstantsAndCommons) {
    cSymbol* lit = p.internNumericConstant("2.5");
    // The type is set on the literal by hand so that the constant can be seen to inherit it.
    lit->type = 5;
    cSymbol* k = name("k");
    p.declareConstant(k, lit);
    EXPECT_EQ(k->kind, 1);
    EXPECT_EQ(k->type, 5);
    EXPECT_EQ(k->index, lit->index);
    cSymbol* yes = name("yes");
    p.declareBoolConstant(yes, 1);
    EXPECT_EQ(yes->type, 3);
    EXPECT_EQ(yes->index, 1);

    cSymbol* used = variable("shared");
    p.markUsed(used);
    cSymbol* c1 = name("shared");
    EXPECT_EQ(p.declareCommon(c1), symDefinedUsed);
    cSymbol* c2 = name("fresh");
    EXPECT_EQ(p.declareCommon(c2), symDefinedUsed);
    cSymbol* c3 = name("fresh");
    p.declareCommon(c3);
    // "shared" and "fresh" make two; declaring "fresh" a second time adds nothing.
    EXPECT_EQ(p.symbols.mainFunction->commonCount, 2);
}

TEST_F(SemanticTest, FunctionArgumentIsMainVariableNamingTheFunction) {
    defineFunction("h", {"q"});
    p.endFunction(1);
    cSymbol* arg = name("@h", true);
    p.declareFunctionArgument(arg);
    EXPECT_EQ(arg->type, 16);
    // Here scope holds the number of the function named: h is function 1, and the unknown k below
    // becomes function 2.
    EXPECT_EQ(arg->scope, 1);
    cSymbol* again = name("@h", true);
    EXPECT_EQ(p.functionArgumentNumber(again), 1);
    EXPECT_EQ(again, arg);
    cSymbol* unknown = name("@k", true);
    p.declareFunctionArgument(unknown);
    EXPECT_EQ(unknown->scope, 2);  // created as if called
    EXPECT_EQ(p.symbols.mainFunction->functionSymbols.findByName("k")->state, symDeclaredUsed);
}

TEST_F(SemanticTest, FinalPassNotices) {
    // Stands for draft objects that refer to one variable, "shown" in f, which must keep that
    // parameter from being reported as unused.
    struct Shows : cObjectTable {
        int refersToVariable(const char* function, const char* variable) const override {
            return function && std::string(function) == "f" && std::string(variable) == "shown";
        }
    } draft;
    p.symbols.draftObjects = &draft;
    defineFunction("f", {"unused", "shown", "read"});
    p.finalPass = 1;
    cSymbol* r = name("read");
    p.markUsed(r);
    cSymbol* local = variable("temp");
    cSymbol* def = name("temp");
    p.noticeUnused(def);
    // Closing the function reports its parameters: "read" was used, "shown" is referred to by the
    // draft, and only "unused" remains.
    p.endFunction(1);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Main - Notice (line 1): 'temp' is not used",
                                                 "Main - Notice (line 1): Parameter 'unused' is not used"}));
    EXPECT_EQ(local->state, symDefinedUsed);  // reported once
    EXPECT_EQ(p.noticeCount, 2);
}

TEST_F(SemanticTest, UsedBeforeDefinedNeedsAnOwnerModule) {
    struct Owner : cSourceModule {
        cString moduleName() const override { return "Lib"; }
        bool hasParentModule() const override { return true; }
    } owner;
    cSymbol* a = variable("a");
    cSymbol* use = name("a");
    p.warnUsedBeforeDefined(use);
    // Without an owner module that has a parent, the same use passes silently.
    EXPECT_EQ(p.warningCount, 0);
    p.ownerModule = &owner;
    cSymbol* use2 = name("a");
    p.warnUsedBeforeDefined(use2);
    // The owner's module name replaces "Main" at the start of the line.
    EXPECT_EQ(lastLine(), "Lib - Warning (line 1): It looks like 'a' is used before it is defined");
    cSymbol* use3 = name("a");
    p.warnUsedBeforeDefined(use3);
    EXPECT_EQ(p.warningCount, 1);
    // The warning marks the variable as defined, which is why the third use adds no second
    // warning.
    EXPECT_EQ(a->state, symDefined);
}
