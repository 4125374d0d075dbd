// The translated form of a chunk of compiled code: one step per stored operation, at the same
// index, naming the common sequence that starts there with its operands decoded and checked once
// (variable slots and constants in range, jump targets resolved to their chunk and place). The
// dispatch loop runs a step's whole sequence at once when its values allow and otherwise runs the
// stored operation, so the program counter, the cursor and every stop mean the same in both.
#pragma once
#include <cstdint>

class cExecutor;
class cExModule;
class cExOpArray;
class cExOpList;
class cVar;
struct cExLabel;

enum : uint8_t {
    stepStored = 0,    // the stored operation, one at a time
    stepVarOpToVar,    // PUSH_VAR a, PUSH b, + - * /, ASSIGN c
    stepOperandArith,  // PUSH b, + - * / with the stack top
    stepTest,          // PUSH_VAR a, PUSH b, a comparison, a conditional jump
    stepForEnd,        // LOOP_MARK, PUSH b, += or -= of slot c, JUMP (and the test it lands on)
    stepIndexOne,      // PUSH b, MAKE_INDEX 1 (a subscript list of one)
    stepElementRead,   // PUSH_VAR a, [PUSH b, + or -,] MAKE_INDEX 1, PUSH_ELEMENT of slot c
    stepJump,          // JUMP
    stepElementStore,  // ASSIGN_ELEMENT to slot c
};

// A pushed operand: a constant of the module, else the variable in `slot` of the frame.
struct cExSource {
    const cVar* constant = nullptr;
    int16_t slot = 0;
};

// A jump's destination and whether it may go back (to an earlier place, or another chunk).
struct cExTarget {
    cExOpArray* chunk = nullptr;
    int16_t index = 0;
    bool back = false;
};

struct cExStep {
    uint8_t form = stepStored;
    uint8_t length = 1;        // stored operations the sequence covers
    bool jumpIfTrue = false;   // the sense of a test's conditional jump
    bool tested = false;       // stepForEnd: the jump lands on a test (`test*`, `exit`)
    int16_t op = 0;            // the arithmetic opcode; stepTest: the comparison
    int16_t a = 0;             // slot of the first pushed variable
    int16_t c = 0;             // slot assigned, stepped or subscripted
    cExSource b;               // the second operand, the step or the offset
    cExTarget target;          // stepForEnd, stepJump: where the jump goes
    // stepForEnd with `tested`: the test at the target (slot testA, testB, testOp) and where its
    // jump goes; stepTest: where its jump goes.
    int16_t testA = 0;
    int16_t testOp = 0;
    cExSource testB;
    cExTarget exit;
};

// The translation of one chunk, with what it was made for: the frame's variable count, the
// module and the label table of the list (the same for every copy of a function).
struct cExPlan {
    int32_t variables = 0;
    const cExModule* module = nullptr;
    const cExLabel* labels = nullptr;
    int32_t count = 0;
    cExStep* steps = nullptr;
};

// The translated steps of `chunk` as the executor runs it through `list`, translated on first use
// and again when it is run in another setting; null when memory runs out (the stored form runs).
// (planSteps in vmFastPaths.h looks at the chunk's plan first.)
const cExStep* translateChunk(cExecutor& x, cExOpArray* chunk, const cExOpList* list);
void freePlan(cExPlan* plan);
