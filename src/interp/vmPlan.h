// The translated form of a chunk of compiled code: one step per stored operation, at the same
// index, naming the common sequence that starts there with its operands decoded and checked once
// (variable slots and constants in range, jump targets resolved to their chunk and place). The
// dispatch loop runs a step's whole sequence at once when its values allow and otherwise runs the
// stored operation, so the program counter, the cursor and every stop mean the same in both.
#pragma once
#include <cstddef>
#include <cstdint>

#include "interp/opcodes.h"

class cExecutor;
class cExModule;
class cExOpArray;
class cExOpList;
class cVar;
struct cExLabel;

// A step's form: the opcode of a stored operation run one at a time, else one of the sequences
// below. The sequences are numbered just past the opcodes the dispatch loop takes itself (all
// below stepFirst), so that one small switch table dispatches both; every higher opcode is
// stepOther and goes to its handler. The step past a chunk's last is stepChunkEnd.
constexpr int stepFirst = 96;
enum : int16_t {
    stepVarOpToVar = stepFirst,   // PUSH_VAR a, PUSH b, + - * / (the form plus 0 to 3), ASSIGN c
    stepOperandArith = stepVarOpToVar + 4,   // PUSH b, + - * / (plus 0 to 3) with the stack top
    stepVarOp = stepOperandArith + 4,   // PUSH_VAR a, PUSH b, + - * / (plus 0 to 3): pushed
    stepTest = stepVarOp + 4,   // PUSH_VAR a, PUSH b, GT to NE (plus 0 to 5), a conditional jump
    stepForEnd = stepTest + 6,   // LOOP_MARK, PUSH b, += or -= of slot c, JUMP
    stepForUp,         // stepForEnd of FOR ... TO: += and, landing back on `counter > b`, out when true
    stepForDown,       // stepForEnd of FOR ... DOWNTO: -= and `counter < b`, out when true
    stepForUpOne,      // stepForUp whose body is one stepVarOpToVar
    stepForDownOne,    // stepForDown whose body is one stepVarOpToVar
    stepIndexOne,      // PUSH b, MAKE_INDEX 1 (a subscript list of one)
    stepElementRead,   // PUSH_VAR a, [PUSH b, + or -,] MAKE_INDEX 1, PUSH_ELEMENT of slot c
    stepJump,          // JUMP
    stepElementStore,  // ASSIGN_ELEMENT to slot c
    stepChunkEnd,      // past the chunk's last operation
    stepOther,         // an opcode from stepFirst on, or one outside the table
};

// The form of a stored operation.
inline int16_t storedForm(int opcode) { return opcode >= 0 && opcode < stepFirst ? int16_t(opcode) : int16_t(stepOther); }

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

// What a step knows besides its form.
enum : uint8_t {
    stepJumpIfTrue = 0x01,    // stepTest: the sense of its conditional jump
    stepBack = 0x02,          // the target may lie back (an earlier place, or another chunk)
    stepOtherChunk = 0x04,    // the target lies in another chunk
    stepRealConstant = 0x08,  // the second operand is a real scalar constant: its value is `number`
    stepInLoop = 0x10,        // inside a loop of its chunk: it holds its operands' doubles
};

// 32 bytes: the source and the target are kept field by field so that no padding lies between.
// A constant of the module never changes while its module runs, so a real scalar one is kept as
// its double and read without looking at its variable.
struct cExStep {
    int16_t form = 0;
    uint8_t length = 1;   // stored operations the sequence covers
    uint8_t bits = 0;
    int16_t op = 0;       // the arithmetic opcode; stepTest: the comparison
    int16_t a = 0;        // slot of the first pushed variable
    int16_t c = 0;        // slot assigned, stepped or subscripted
    int16_t slot = 0;     // the second operand's slot (the step, the offset)
    int16_t index = 0;    // the target's place
    int16_t toTest = 0;   // stepForUp, stepForDown (One): the test's place less the step's own
    union {
        const cVar* constant = nullptr;   // the second operand's constant
        double number;                    // with stepRealConstant: that constant's value
    };
    cExOpArray* chunk = nullptr;   // the target's chunk (stepForEnd, stepJump; stepTest: its jump)

    bool has(uint8_t bit) const { return (bits & bit) != 0; }
    void setSource(const cExSource& b);
    void setTarget(const cExTarget& t, const cExOpArray* from) {
        chunk = t.chunk;
        index = t.index;
        if (t.back) bits |= stepBack;
        if (t.chunk != from) bits |= stepOtherChunk;
    }
};
static_assert(sizeof(cExStep) == 32);

// What a step inside a loop holds (see vm::heldOperands): the doubles of the operands it found
// real scalars, while the executor's typedEpoch is `epoch`. a and b are the first and second
// operands, c the one assigned or stepped (stepForUp and stepForDown: the limit, the step and the
// counter). Each step's record follows it, so that the step finds it at once, without the
// distance from one to the other to read.
struct cExHeld {
    uint64_t epoch = 0;
    const double* a = nullptr;
    const double* b = nullptr;
    double* c = nullptr;
};
static_assert(sizeof(cExHeld) == sizeof(cExStep));

// The steps of a chunk and their records alternate: the step n places on from s (n may be
// negative) lies 2n cExSteps on.
constexpr int stepStride = 2;
inline const cExStep* stepsOn(const cExStep* s, std::ptrdiff_t n) { return s + stepStride * n; }

// The translation of one chunk, with what it was made for: the frame's variable count, the
// module and the label table of the list (the same for every copy of a function). A chunk keeps a
// second translation for a second setting: a function's access to a main-program variable runs
// its chunk with the main program's variables for one operation, again and again in a loop.
struct cExPlan {
    int32_t variables = 0;
    const cExModule* module = nullptr;
    const cExLabel* labels = nullptr;
    int32_t count = 0;
    cExStep* steps = nullptr;   // count + 1, each followed by its cExHeld: the last is stepChunkEnd
    cExPlan* other = nullptr;   // the translation for another setting, if any
};

// The translated steps of `chunk` as the executor runs it through `list`, translated on first use
// and again when it is run in a setting neither of its translations was made for; null when memory runs out (the stored operations
// then run one by one through their handlers, as they do in a plain executor).
// (planSteps in vmFastPaths.h looks at the chunk's plan first.)
const cExStep* translateChunk(cExecutor& x, cExOpArray* chunk, const cExOpList* list);
void freePlan(cExPlan* plan);
