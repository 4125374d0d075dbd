// The data-file opcodes on operands the compiler would refuse or cannot see: the error code and
// the name each reports, and the stack each leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "support/assembler.h"
#include "support/runHarness.h"
#include "platform/heap.h"
#include "values/cDataFile.h"
#include "values/runErrors.h"

namespace {

// Runs small assembled programs in a private temporary folder that holds one file, n.txt. The
// harness is a member, so the executor is still there when a test asks for the error name after
// the run.
class DataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = std::string(::testing::TempDir()) + "dfXXXXXX";
        // mkdtemp writes the folder's real name over the six X characters, so it needs a
        // modifiable string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
        if (FILE* f = std::fopen((folder + "n.txt").c_str(), "wb")) {
            std::fputs("12 13\n", f);
            std::fclose(f);
        }
    }
    void TearDown() override {
        // The file goes first, because rmdir removes only an empty folder.
        std::remove((folder + "n.txt").c_str());
        rmdir(folder.c_str());
    }
    int32_t run(cAssembler& a) {
        cExModule* m = a.build();
        EXPECT_NE(m, nullptr);
        // No case expects 0, so a failed build also fails the comparison in the test.
        if (!m) return 0;
        h.start(m, folder.c_str());
        h.module()->functions[0]->stepStatus = 0;
        return h.run();
    }
    const char* errorName() { return h.executor().errorVarName ? h.executor().errorVarName : ""; }

    cRunHarness h;
    std::string folder;
};

}  // namespace

TEST_F(DataFiles, OperandsOfTheWrongKindNameTheirVariable) {
    struct Case {
        const char* what;
        int32_t error;
        const char* name;
    } cases[] = {
        {"name not a string", errType, ""},
        {"no name on the stack", errStack, ""},
        {"close a number", errType, "x"},
        {"size of an unbound file", errUndefined, "f"},
        {"line into a number", errType, "x"},
        {"write to a number", errType, "x"},
        {"position a string", errType, ""},
    };
    // The index selects both the expected result here and the operations in the switch below, so
    // the two lists must stay in the same order.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].what);
        cAssembler a;
        auto& m = a.main();
        int f = m.var("f", typeFile), x = m.var("x");
        int name = a.constString("n.txt"), one = a.constReal(1);
        // x gets a value first, so that the cases using it fail on its type and not because it is
        // undefined.
        m.op(opLINE, 0).op(opPUSH_CONST, one).op(opASSIGN, x);
        switch (i) {
        case 0: m.op(opPUSH_CONST, one).op(opFILE_OPEN, f); break;
        case 1: m.op(opPUSH_NONE).op(opFILE_OPEN, f); break;
        case 2: m.op(opFILE_CLOSE, x); break;
        case 3: m.op(opFILE_SIZE, f).op(opDISCARD); break;
        // The file is opened before the read, so that only the target x can be at fault. The seek
        // case does the same for its string position.
        case 4: m.op(opPUSH_CONST, name).op(opFILE_OPEN, f).op(opPUSH_VAR, x).op(opREADLN_FILE, f); break;
        case 5: m.op(opPUSH_CONST, one).op(opLIST, 1).op(opWRITE_FILE, x); break;
        case 6: m.op(opPUSH_CONST, name).op(opFILE_OPEN, f).op(opPUSH_CONST, name).op(opFILE_SEEK, f); break;
        }
        m.op(opEND);
        // The run reports an error as the negative of its code.
        EXPECT_EQ(run(a), -cases[i].error);
        EXPECT_STREQ(errorName(), cases[i].name);
    }
}

TEST(DataFileBinding, NoMemoryForANewBindingKeepsTheOldOne) {
    cExStack stack;
    ASSERT_TRUE(stack.create(4));
    cVar f;
    int32_t status = 0;
    const char* name = nullptr;
    auto pushName = [&](const char* text) {
        int32_t st = 0;
        cVar* n = new cVar(varComputed, typeString, 0, nullptr, &st);
        ASSERT_NE(n, nullptr);
        n->data->setString(cString(text));
        stack.push(n);
    };
    pushName("a.txt");
    f.bindDataFile(&stack, 1, &status, &name);
    ASSERT_EQ(status, 0);
    pushName("b.txt");
    // Armed only after pushName, which allocates too, and switched off before the expectations
    // run.
    heapFailAfter(0);
    f.bindDataFile(&stack, 0, &status, &name);
    heapFailAfter(-1);
    EXPECT_EQ(status, errMemory);
    // The name operand is taken off the stack even when the binding fails.
    EXPECT_EQ(stack.size(), 0);
    ASSERT_EQ(f.type, typeFile);
    auto* df = dynamic_cast<cDataFile*>(f.data);
    ASSERT_NE(df, nullptr);
    EXPECT_EQ(df->name().str(), "a.txt");
    // The first binding passed 1 and the failed one 0, so a binary file shows that the old mode
    // survived along with the old name.
    EXPECT_TRUE(df->isBinary());
}
