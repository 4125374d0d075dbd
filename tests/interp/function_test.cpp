/*
 * Checks how a compiled function looks up its variables, how it is copied for recursion, who owns
 * common variables, and what a reset releases. Each test assembles a small module and works
 * directly on the functions it holds, with main at index 0 and the first added function at index
 * 1. Nothing is executed. The tests delete the modules themselves, so anything borrowed or moved
 * must be settled before that.
 */
#include <gtest/gtest.h>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/opcodes.h"
#include "support/assembler.h"

class Function : public ::testing::Test {
protected:
};

TEST_F(Function, VariableLookupFollowsTheSignature) {
    cAssembler a;
    auto& f = a.function("f", {"p", "q"});
    // Slots follow the signature: 0 is the result, 1 and 2 are p and q, so the local k lands in 3.
    f.var("k");
    f.op(opPARAMS, 2).op(opRETURN);
    a.main().var("x");
    a.main().op(opEND);
    cExModule* m = a.build();
    ASSERT_TRUE(m && m->ok);
    cExFunction* fn = m->functions[1];
    cExFunction* main = m->functions[0];
    EXPECT_EQ(main->paramCount, -1);
    EXPECT_EQ(main->findVariableIndex("x", true), 0);   // main: from entry 0
    EXPECT_EQ(fn->findVariableIndex("f", true), 0);     // the function's own name: the result
    EXPECT_EQ(fn->findVariableIndex("f", false), -1);
    EXPECT_EQ(fn->findVariableIndex("p", true), -1);    // outside a call the slot is empty
    EXPECT_EQ(fn->findVariableIndex("k", false), 3);
    EXPECT_EQ(fn->findVariableIndex("K", false), -1);   // case matters
    EXPECT_EQ(fn->findVariableIndex(nullptr, true), -1);
    cVar arg;
    fn->vars[2] = &arg;                                  // during a call
    EXPECT_EQ(fn->findVariableIndex("q", true), 2);
    EXPECT_EQ(fn->findVariable("q", true), &arg);
    // arg lives on the stack, so the slot is emptied before the module is deleted.
    fn->vars[2] = nullptr;
    delete m;
}

TEST_F(Function, RecursionCopySharesCodeAndStartsEmpty) {
    cAssembler a;
    auto& f = a.function("f", {"n"});
    f.var("k");
    // The formal expression is there so that the copy has a formalArgument to create; opINTEG
    // refers to it by the index e.
    int e = f.beginFormal();
    f.op(opPUSH_DOLLAR).endFormal();
    f.op(opPARAMS, 1).op(opINTEG, e).op(opRETURN);
    a.main().op(opEND);
    cExModule* m = a.build();
    ASSERT_TRUE(m && m->ok);
    cExFunction* fn = m->functions[1];
    int32_t status = 0;
    // Slot 2 is k, after the result and the parameter n.
    fn->vars[2]->initPi(&status);   // the original's local holds a value
    cExFunction* copy = cExFunction::cExFunctionForRecursion(*fn);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->valid, 1);
    EXPECT_EQ(copy->activity, -1);
    EXPECT_EQ(copy->ops.first, fn->ops.first);
    EXPECT_EQ(copy->ops.expressions, fn->ops.expressions);
    EXPECT_EQ(copy->paramNames, fn->paramNames);
    EXPECT_EQ(copy->name, fn->name);
    // Code, expressions and names are shared by pointer, while each activation needs variables of
    // its own; the copy's k therefore starts without data although the original's holds pi.
    EXPECT_NE(copy->vars[2], fn->vars[2]);
    EXPECT_EQ(copy->vars[2]->data, nullptr);
    EXPECT_NE(copy->formalArgument, nullptr);
    EXPECT_EQ(copy->valueStack->capacity, fn->valueStack->capacity);
    // The copy goes first, because it points into parts that fn owns and the checks below still
    // read.
    delete copy;   // the shared parts stay with the function
    EXPECT_STREQ(fn->name, "f");
    EXPECT_EQ(fn->ops.first->data()[0].opcode, opPARAMS);
    delete m;
}

TEST_F(Function, CommonVariablesBelongToTheirList) {
    cAssembler a;
    a.main().var("shared");
    a.main().var("own");
    a.main().op(opEND);
    cExModule* built = a.build();
    ASSERT_TRUE(built);
    // Rebuild the module with a common list naming "shared".
    std::vector<cExFunction*> fns{built->functions[0]};
    // The new module takes over the function, so its old slot is emptied; otherwise both modules
    // would delete it.
    built->functions[0] = nullptr;
    cExModuleSource src;
    src.commonNames = {"shared"};
    cExModule* m = new cExModule(nullptr, fns, src);
    ASSERT_EQ(m->ok, 1);
    ASSERT_EQ(m->commons->count, 1);
    cVar* shared = m->commons->entries[0].var;
    EXPECT_EQ(shared->flags & 0x20, 0x20);
    // Linking lends another variable to the slot; destroying restores and frees each once.
    cVar lent;
    // lent is a stack variable. Destruction must not free it, but has to find the original through
    // the common list.
    m->functions[0]->vars[0] = &lent;
    delete m;
    delete built;

    cExModuleSource missing;
    missing.commonNames = {"absent"};
    cAssembler b;
    b.main().op(opEND);
    cExModule* other = b.build();
    std::vector<cExFunction*> fns2{other->functions[0]};
    other->functions[0] = nullptr;
    cExModule* bad = new cExModule(nullptr, fns2, missing);
    // main has no variable "absent", so construction fails. The half-built module must still be
    // deletable, along with the function it was given.
    EXPECT_EQ(bad->ok, 0);
    delete bad;
    delete other;
}

TEST_F(Function, ResetReleasesValuesAndRefillsPools) {
    cAssembler a;
    int x = a.main().var("x");
    a.main().op(opEND);
    cExModule* m = a.build();
    cExFunction* main = m->functions[0];
    int32_t status = 0;
    main->vars[x]->initPi(&status);
    // Set to 0 so that the 1 read after the reset must come from the reset.
    main->stepStatus = 0;
    main->reset(true);
    EXPECT_EQ(main->vars[x]->data, nullptr);
    EXPECT_EQ(main->stepStatus, 1);
    EXPECT_EQ(main->valueStack->realTop, 9);
    delete m;
}
