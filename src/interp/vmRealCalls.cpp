// Recursive calls on frames of doubles (see vmRealCalls.h). A function qualifies when its code
// reads only its parameters, its own real locals and real constants, assigns only its locals,
// computes + - * / and comparisons, jumps forward, calls itself and returns a value: then nothing
// it does depends on or changes anything but those doubles, and the general calls would reach
// the same values with the same markers passed. The code is translated once per function, one
// operation for each stored one, so that a frame's place is the stored cursor's.
#include "interp/vmRealCalls.h"

#include <cstdlib>
#include <new>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/vmCallPaths.h"
#include "interp/vmFastPaths.h"
#include "interp/vmHandlers.h"
#include "values/runErrors.h"

namespace {
// The operations of the translated code, in the order of their places in the loop's table: the
// stored operation each stands for, and the sequences of several that one takes at once.
#define CAV_REAL_OPS(X)                                                                          \
    X(line)            /* a line marker (slot: its line) */                                      \
    X(pushParam)       /* a parameter's value (slot) */                                          \
    X(pushLocal)       /* a local's value (slot; bit: its bit among the defined ones) */         \
    X(constant)        /* a real constant (k) */                                                 \
    X(assign)          /* the top into a local (slot, bit) */                                    \
    X(add) X(sub) X(mul) X(div)                           /* of the two top values */            \
    X(paramadd) X(paramsub) X(parammul) X(paramdiv)       /* parameter (slot), constant (k), op */ \
    X(constadd) X(constsub) X(constmul) X(constdiv)       /* the top, constant (k) pushed, op */ \
    X(negate)          /* unary minus of the top */                                              \
    /* A comparison of the two top values and the conditional jump after it (to): jumps when */  \
    /* the comparison holds, or (Not) when it does not; then the same of a parameter (slot) */   \
    /* and a constant (k) pushed before it. */                                                   \
    X(testgt) X(testlt) X(testge) X(testle) X(testeq) X(testne)                                  \
    X(testNotgt) X(testNotlt) X(testNotge) X(testNotle) X(testNoteq) X(testNotne)                \
    X(paramTestgt) X(paramTestlt) X(paramTestge) X(paramTestle) X(paramTesteq) X(paramTestne)    \
    X(paramTestNotgt) X(paramTestNotlt) X(paramTestNotge) X(paramTestNotle) X(paramTestNoteq)    \
    X(paramTestNotne)                                                                            \
    X(jump)            /* forward to `to` */                                                     \
    X(call)            /* the function itself */                                                 \
    X(return)          /* the top is the result */                                               \
    X(paramReturn)     /* a parameter pushed (slot) is the result */                             \
    X(stop)            /* the general path takes it from here */
enum : uint8_t {
#define CAV_ENUM(name) real_##name,
    CAV_REAL_OPS(CAV_ENUM)
#undef CAV_ENUM
};

struct alignas(32) cRealOp {
    uint8_t kind = real_stop;
    uint8_t bit = 0;
    int16_t slot = 0;
    int32_t to = 0;
    double k = 0;
};

// What a stack entry is on the general path at a place: a temporary, a variable pushed (index:
// its slot) or a constant (index: its number).
struct cShape {
    int8_t kind = 0;
    int16_t index = 0;
};
enum : int8_t { shapeTemp, shapeVariable, shapeConstant };

// Function code longer than this, or a stack deeper, stays on the general path.
constexpr int32_t maxCode = 4096;
constexpr int32_t maxDepth = 64;
constexpr int32_t maxLocals = 32;
// Frames that had to turn into copies for another reason than the slice's end: past this many,
// the function's calls stay general (its recursions keep meeting what the frames cannot do).
constexpr uint16_t maxFallbacks = 64;

template <class T>
T* newArray(size_t n) {
    return new (std::nothrow) T[n]();
}
}  // namespace

class cRealCode {
public:
    cRealOp* code = nullptr;
    cExOpArray** chunkOf = nullptr;   // per operation, its chunk and its index there
    int16_t* indexOf = nullptr;
    int32_t* shapeAt = nullptr;       // per operation, where the shapes of the stack before it start
    cShape* shapes = nullptr;
    int32_t count = 0;
    int32_t params = 0;
    int32_t slots = 0;                // parameters and locals: the frame's variables but its result
    int32_t depth = 0;                // the deepest stack
    int16_t openingLine = 0;
    // The line of the first statement when the code goes on with one after its parameters (its
    // marker then passes with the call's own while markers are left for both); -1 otherwise.
    int32_t firstLine = -1;
    int16_t callOperand = -1;         // CALL's operand (every CALL of the code names the same)
    cExModule* module = nullptr;      // where the code's constants are

    ~cRealCode() {
        delete[] code;
        delete[] chunkOf;
        delete[] indexOf;
        delete[] shapeAt;
        delete[] shapes;
    }
};

// A frame that called the next one: where it goes on, its line and its defined locals, and how
// far the next frame's variables lie from its own. (The running frame's line and locals are the
// loop's; its frame's place comes with the first parameter's, `base`, once frames are opened.)
struct cRealFrame {
    const cRealOp* ret = nullptr;   // of the frame that called this one: where it goes on
    int32_t back = 0;               // this frame's variables less its caller's, in doubles
    int32_t line = 0;
    uint32_t defined = 0;           // the locals assigned in this call
    int32_t base = 0;
};

// The doubles and frames of the recursions, kept by the executor from one recursion to the next.
struct cRealFrames {
    double* values = nullptr;
    cRealFrame* frames = nullptr;
    int32_t valueRoom = 0;
    int32_t frameRoom = 0;
    ~cRealFrames() {
        std::free(values);
        std::free(frames);
    }
    // A recursion deeper than this many frames gives their room back when it ends, as its copies
    // would (see cExFunction::maxSpareCopies); a shallower one keeps it for the next.
    static constexpr int32_t keptFrames = 1024;
    void trim() {
        if (frameRoom <= keptFrames) return;
        std::free(values);
        std::free(frames);
        values = nullptr;
        frames = nullptr;
        valueRoom = frameRoom = 0;
    }
    // The frames of `frameValues` doubles each that fit, no more than `limit`.
    int64_t framesFor(int32_t frameValues, int64_t limit) const {
        int64_t n = valueRoom / frameValues;
        if (frameRoom < n) n = frameRoom;
        return n < limit ? n : limit;
    }
    // Room for `values` doubles and `frames` frames; false when memory runs out.
    bool reserve(int64_t valueCount, int64_t frameCount) {
        if (valueCount > valueRoom) {
            const int64_t n = valueCount * 2 > 4096 ? valueCount * 2 : 4096;
            if (n > INT32_MAX / 2) return false;
            void* p = std::realloc(values, size_t(n) * sizeof(double));
            if (!p) return false;
            values = static_cast<double*>(p);
            valueRoom = int32_t(n);
        }
        if (frameCount > frameRoom) {
            const int64_t n = frameCount * 2 > 256 ? frameCount * 2 : 256;
            if (n > INT32_MAX / 2) return false;
            void* p = std::realloc(frames, size_t(n) * sizeof(cRealFrame));
            if (!p) return false;
            frames = static_cast<cRealFrame*>(p);
            frameRoom = int32_t(n);
        }
        return true;
    }
};

namespace {
bool isComparison(int op) { return op >= opGT && op <= opNE; }
bool isArithmetic(int op) { return op >= opADD && op <= opDIV; }
bool isTest(int kind) { return kind >= real_testgt && kind <= real_testNotne; }

// A real scalar that is not a VECTOR or MATRIX (whose '*' is the matrix product).
bool plainReal(const cVar* v) { return v && vm::realOf(v) && v->kind != varLinear; }

// Places the shapes of the stack before each operation; false when two ways into one place
// disagree, or the stack would go below its bottom or past maxDepth.
bool placeShapes(cRealCode& c) {
    const int32_t n = c.count;
    // Every place keeps up to maxDepth entries.
    c.shapes = newArray<cShape>(size_t(n) * maxDepth);
    c.shapeAt = newArray<int32_t>(size_t(n));
    // Per place, the stack's depth before it (-1: not reached yet), and the places to go on from.
    int16_t* depthAt = newArray<int16_t>(size_t(n));
    int32_t* work = newArray<int32_t>(size_t(n));
    if (!c.shapes || !c.shapeAt || !depthAt || !work) {
        delete[] depthAt;
        delete[] work;
        return false;
    }
    for (int32_t p = 0; p < n; ++p) {
        depthAt[p] = -1;
        c.shapeAt[p] = p * maxDepth;
    }
    int32_t pending = 0;
    cShape now[maxDepth + 1];
    // Carries the stack `now` of `depth` entries to place p.
    const auto reach = [&](int32_t p, int depth) {
        if (p < 0 || p >= n || depth > maxDepth) return false;
        cShape* at = c.shapes + c.shapeAt[p];
        if (depthAt[p] >= 0) {
            if (depthAt[p] != depth) return false;
            for (int i = 0; i < depth; ++i)
                if (at[i].kind != now[i].kind || at[i].index != now[i].index) return false;
            return true;
        }
        depthAt[p] = int16_t(depth);
        for (int i = 0; i < depth; ++i) at[i] = now[i];
        work[pending++] = p;
        return true;
    };
    bool ok = reach(2, 0);
    while (ok && pending > 0) {
        const int32_t p = work[--pending];
        int depth = depthAt[p];
        for (int i = 0; i < depth; ++i) now[i] = c.shapes[c.shapeAt[p] + i];
        const cRealOp& o = c.code[p];
        switch (o.kind) {
        case real_line: ok = reach(p + 1, depth); break;
        case real_pushParam:
        case real_pushLocal:
            now[depth] = cShape{shapeVariable, o.slot};
            ok = reach(p + 1, depth + 1);
            break;
        case real_constant:
            now[depth] = cShape{shapeConstant, o.slot};
            ok = reach(p + 1, depth + 1);
            break;
        case real_assign: ok = depth >= 1 && reach(p + 1, depth - 1); break;
        case real_negate:
            ok = depth >= 1;
            if (ok) {
                now[depth - 1] = cShape{shapeTemp, 0};
                ok = reach(p + 1, depth);
            }
            break;
        case real_add:
        case real_sub:
        case real_mul:
        case real_div:
            ok = depth >= 2;
            if (ok) {
                now[depth - 2] = cShape{shapeTemp, 0};
                ok = reach(p + 1, depth - 1);
            }
            break;
        case real_testgt: case real_testlt: case real_testge: case real_testle: case real_testeq: case real_testne:
        case real_testNotgt: case real_testNotlt: case real_testNotge: case real_testNotle: case real_testNoteq:
        case real_testNotne:
            ok = depth >= 2 && reach(p + 2, depth - 2) && reach(o.to, depth - 2);
            break;
        case real_jump: ok = reach(o.to, depth); break;
        case real_call:
            ok = depth >= c.params;
            if (ok) {
                depth -= c.params;
                now[depth] = cShape{shapeTemp, 0};
                ok = reach(p + 1, depth + 1);
            }
            break;
        case real_return: ok = depth == 1; break;
        default: break;   // real_stop: the general path goes on from there
        }
        if (depth > c.depth) c.depth = depth;
    }
    delete[] depthAt;
    delete[] work;
    c.depth += 2;   // room for what a place pushes
    return ok;
}

// The code of f translated, or null when f does not qualify (or memory ran out).
cRealCode* translate(const cExFunction& f, cExModule* module) {
    const cExOpList& list = f.ops;
    if (f.paramCount < 1 || f.varCount <= f.paramCount || !f.vars || !f.vars[0] || !list.first || !module) return nullptr;
    const cVar* result = f.vars[0];
    if (result->type != typeNumeric && result->type > 0) return nullptr;
    const int32_t params = f.paramCount, slots = f.varCount - 1;
    if (slots - params > maxLocals) return nullptr;
    // The locals must be real scalars, or of no type yet, as a copy makes them.
    for (int s = params + 1; s < f.varCount; ++s) {
        const cVar* v = f.vars[s];
        if (!v || (v->type != typeNumeric && v->type != typeUnknown) || v->rank != 0 || v->dims || v->entryPoint ||
            v->kind == varLinear)
            return nullptr;
    }
    int32_t n = 0;
    for (const cExOpArray* a = list.first; a; a = a->next) {
        n += a->count;
        if (n > maxCode) return nullptr;
    }
    cRealCode* c = new (std::nothrow) cRealCode();
    if (!c) return nullptr;
    c->count = n;
    c->params = params;
    c->slots = slots;
    c->module = module;
    c->code = newArray<cRealOp>(size_t(n));
    c->chunkOf = newArray<cExOpArray*>(size_t(n));
    c->indexOf = newArray<int16_t>(size_t(n));
    const cExOp* ops = nullptr;
    cExOp* flat = newArray<cExOp>(size_t(n) + 1);
    bool ok = c->code && c->chunkOf && c->indexOf && flat;
    if (ok) {
        int32_t p = 0;
        for (cExOpArray* a = list.first; a; a = a->next)
            for (int i = 0; i < a->count; ++i, ++p) {
                flat[p] = a->data()[i];
                c->chunkOf[p] = a;
                c->indexOf[p] = int16_t(i);
            }
        flat[n] = cExOp{opEND, 0};
        ops = flat;
    }
    // A label's place in the flat code; -1 for none.
    const auto placeOf = [&](int label) {
        if (label < 0 || label >= list.labelCount) return -1;
        const cExLabel& l = list.labels[label];
        int32_t start = 0;
        for (const cExOpArray* a = list.first; a; a = a->next) {
            if (a == l.chunk) return l.index >= 0 && l.index <= a->count ? start + l.index : -1;
            start += a->count;
        }
        return -1;
    };
    // The opening: a line, then the parameters.
    ok = ok && n > 3 && (ops[0].opcode == opLINE || ops[0].opcode == opLINE_ALT) && ops[1].opcode == opPARAMS &&
         ops[1].operand == params;
    if (ok) {
        c->openingLine = ops[0].operand;
        if (ops[2].opcode == opLINE || ops[2].opcode == opLINE_ALT) c->firstLine = ops[2].operand;
    }
    // The places jumps land on: a sequence taken at once must not hold one past its first.
    bool* landed = ok ? newArray<bool>(size_t(n) + 4) : nullptr;
    ok = ok && landed;
    for (int i = 0; ok && i < list.labelCount; ++i) {
        const int32_t p = placeOf(i);
        if (p >= 0 && p < n) landed[p] = true;
    }
    for (int32_t p = 2; ok && p < n; ++p) {
        const cExOp o = ops[p];
        cRealOp& r = c->code[p];
        const int op = o.opcode;
        if (op == opLINE || op == opLINE_ALT) {
            r.kind = real_line;
            r.slot = o.operand;
        } else if (op == opPUSH_VAR && o.operand >= 1 && o.operand <= params) {
            r.kind = real_pushParam;
            r.slot = o.operand;
        } else if (op == opPUSH_VAR && o.operand > params && o.operand <= slots) {
            r.kind = real_pushLocal;
            r.slot = o.operand;
            r.bit = uint8_t(o.operand - params - 1);
        } else if (op == opPUSH_CONST && o.operand >= 0 && o.operand < module->constantCount &&
                   plainReal(module->constants[o.operand])) {
            r.kind = real_constant;
            r.slot = o.operand;
            r.k = vm::realOf(module->constants[o.operand])->value();
        } else if (op == opASSIGN && o.operand > params && o.operand <= slots) {
            r.kind = real_assign;
            r.slot = o.operand;
            r.bit = uint8_t(o.operand - params - 1);
        } else if (isArithmetic(op)) {
            r.kind = uint8_t(real_add + (op - opADD));
        } else if (op == opNEGATE) {
            r.kind = real_negate;
        } else if (isComparison(op) && (ops[p + 1].opcode == opJUMP_IF_TRUE || ops[p + 1].opcode == opJUMP_IF_FALSE)) {
            r.kind = uint8_t((ops[p + 1].opcode == opJUMP_IF_TRUE ? real_testgt : real_testNotgt) + (op - opGT));
            r.to = placeOf(ops[p + 1].operand);
            ok = r.to > p + 1 && !landed[p + 1];
            c->code[p + 1].kind = real_stop;
            ++p;
        } else if (op == opJUMP) {
            r.kind = real_jump;
            r.to = placeOf(o.operand);
            ok = r.to > p;
        } else if (op == opCALL && (c->callOperand < 0 || c->callOperand == o.operand)) {
            r.kind = real_call;
            c->callOperand = o.operand;
        } else if (op == opRETURN_VALUE) {
            r.kind = real_return;
        } else if (op == opRETURN || op == opEND) {
            r.kind = real_stop;   // reached only when the code runs off its end
        } else {
            ok = false;
        }
    }
    delete[] flat;
    ok = ok && c->callOperand >= 0 && placeShapes(*c);
    // The common sequences on a parameter, taken at once: an operation or a test with a constant,
    // and a return. (The stack shapes stay those of the single operations, which a frame opened
    // at the sequence's first place holds.)
    for (int32_t p = 2; ok && p + 1 < n; ++p) {
        cRealOp* r = c->code + p;
        if (r->kind != real_pushParam || landed[p + 1]) continue;
        if (r[1].kind == real_return) {
            r->kind = real_paramReturn;
        } else if (r[1].kind == real_constant && p + 2 < n && !landed[p + 2]) {
            if (r[2].kind >= real_add && r[2].kind <= real_div) {
                r->kind = uint8_t(real_paramadd + (r[2].kind - real_add));
                r->k = r[1].k;
            } else if (isTest(r[2].kind) && !landed[p + 3]) {
                r->kind = uint8_t(r[2].kind + (real_paramTestgt - real_testgt));
                r->k = r[1].k;
                r->to = r[2].to;
            }
        }
    }
    // A constant and the operation on it and the top, taken at once (after the sequences above,
    // which look for the constant itself).
    for (int32_t p = 2; ok && p + 1 < n; ++p) {
        cRealOp* r = c->code + p;
        if (r->kind == real_constant && !landed[p + 1] && r[1].kind >= real_add && r[1].kind <= real_div)
            r->kind = uint8_t(real_constadd + (r[1].kind - real_add));
    }
    delete[] landed;
    if (!ok) {
        delete c;
        return nullptr;
    }
    return c;
}

// The operation at place p of code c: its chunk and index there.
void placeCursor(cExFunction* frame, const cRealCode& c, int32_t p, int16_t past) {
    frame->ops.current = c.chunkOf[p];
    frame->ops.index = int16_t(c.indexOf[p] + past);
}

// Opens the general frames of native frames 0 to top (their copies counted already) as the
// general calls would have left them, the last one standing at place p; m is the module of the
// first call. false, with 34 set, when memory runs out (the copies not opened uncounted).
bool openFrames(cExecutor& x, cExFunction& f, const cRealCode& c, cRealFrames& rf, int32_t top, int32_t p,
                int32_t sp, cExModule* m, int32_t step) {
    const double* v = rf.values;
    int32_t j = 0;
    // The frames from j on, not opened, give their count back.
    const auto fail = [&](int32_t from) {
        for (int32_t k = from; k <= top; ++k) {
            --x.recursionCopies;
            x.recursionBytes -= f.copyBytes;
        }
        if (x.errorCode == 0) x.errorCode = errMemory;
        return false;
    };
    for (; j <= top; ++j) {
        const cRealFrame& fr = rf.frames[j];
        cExFunction* copy = cExFunction::copyForRecursion(f);
        if (!copy) return fail(j);
        vm::calls::enterCall(x, copy, j == 0 ? m : c.module, c.module, step);
        // The arguments on the caller's stack are bound as PARAMS binds them.
        x.opcode = opPARAMS;
        x.operand = int16_t(c.params);
        vm::params(x, nullptr);
        if (x.errorCode != 0) return fail(j + 1);
        for (int32_t s = c.params + 1; s <= c.slots; ++s) {
            if (!(fr.defined >> (s - c.params - 1) & 1u)) continue;
            cVar* t = vm::realTemp(x);
            if (!t) return fail(j + 1);
            vm::setRealValue(t, v[fr.base + s - 1]);
            x.push(t);
            x.opcode = opASSIGN;
            x.operand = int16_t(s);
            vm::assign(x, nullptr);
            if (x.errorCode != 0) return fail(j + 1);
        }
        // The stack as the general path holds it there: a frame that called the next one stands
        // past its call with the arguments still on it, for the next frame to bind.
        const int32_t at = j < top ? int32_t(rf.frames[j + 1].ret - c.code) - 1 : p;
        const int32_t first = fr.base + c.slots;
        const int32_t last = j < top ? rf.frames[j + 1].base + c.params - 1 : sp;
        const cShape* shape = c.shapes + c.shapeAt[at];
        for (int32_t i = first; i <= last; ++i) {
            const cShape& e = shape[i - first];
            cVar* entry = nullptr;
            if (e.kind == shapeVariable) {
                entry = copy->vars[e.index];
            } else if (e.kind == shapeConstant) {
                entry = c.module->constants[e.index];
            } else {
                entry = vm::realTemp(x);
                if (!entry) return fail(j + 1);
                vm::setRealValue(entry, v[i]);
            }
            if (!x.push(entry)) return fail(j + 1);
        }
        placeCursor(copy, c, at, j < top ? 1 : 0);
        copy->line = fr.line;
    }
    x.errorVarName = nullptr;
    return true;
}
}  // namespace

namespace vm {
void dropRealCode(cRealCode* code) { delete code; }
void dropRealFrames(cRealFrames* frames) { delete frames; }

int realRecursion(cExecutor& x, cExFunction& f, cExModule* m, cExModule* target, int32_t* status) {
    if (f.realState < 0 || f.copyBytes <= 0 || x.currentFrame->nativeEntry != 0 || !x.roomForCopy(f))
        return realCallDeclined;
    if (f.realState == 0) {
        f.realCode = translate(f, target);
        f.realState = f.realCode ? 1 : -1;
        if (!f.realCode) return realCallDeclined;
    }
    const cRealCode& c = *f.realCode;
    // Its calls must run the function itself, as now.
    cExModule* runs = nullptr;
    if (c.module != target || calls::calledFunction(target, c.callOperand, &runs) != &f || runs != target)
        return realCallDeclined;
    // The arguments: real scalars on the caller's stack.
    cExStack* s = x.valueStack;
    const int32_t k = c.params;
    if (s->top + 1 < k) return realCallDeclined;
    cVar** args = s->items + (s->top - k + 1);
    for (int32_t i = 0; i < k; ++i)
        if (!plainReal(args[i])) return realCallDeclined;
    // The opening line's marker: at the slice's end the general call stops at it.
    if (x.markersToClock <= 0 && x.sliceOver) return realCallDeclined;
    if (!x.realFrames && !(x.realFrames = new (std::nothrow) cRealFrames())) return realCallDeclined;
    cRealFrames& rf = *x.realFrames;
    // Each frame holds its variables and stack within slots + depth doubles.
    const int32_t frameValues = c.slots + c.depth;
    if (!rf.reserve(int64_t(frameValues) * 64, 64)) return realCallDeclined;
    // The result's temporary comes from the caller's pool; a new copy's pool may be empty.
    if (s->realTop < 0) {
        int32_t made = 0;
        cVar* spare = new cVar(varComputed, typeNumeric, 0, nullptr, &made);
        if (!spare || isStopping(made)) {
            delete spare;
            return realCallDeclined;
        }
        s->recycle(spare);
        if (s->realTop < 0) return realCallDeclined;
    }
    // The frames the recursion limits allow (this call's among them): each is counted as the copy
    // the general call would open, with its bytes.
    const int64_t copies = x.recursionCopies, bytes = x.recursionBytes, copyBytes = f.copyBytes;
    int64_t allowed = x.recursionLimit - copies;
    if ((x.recursionByteLimit - bytes) / copyBytes < allowed) allowed = (x.recursionByteLimit - bytes) / copyBytes;
    if (allowed > INT32_MAX / 2) allowed = INT32_MAX / 2;

    // The call is made. While the frames run, the markers left live in a local; it goes back to
    // the executor before anything else may read it.
    int32_t markers = x.markersToClock;
    // A line's marker: counted while markers are left, else the clock's part of it; false at the
    // slice's end, where the general path stops at it.
    const auto passMarker = [&]() __attribute__((always_inline)) {
        if (markers > 0) {
            --markers;
            return true;
        }
        if (x.sliceOver) return false;
        x.markersToClock = markers;
        markerClock(x, false);
        markers = x.markersToClock;
        return true;
    };
    passMarker();   // the opening line's (the slice goes on: see above)
    const int32_t step = *status != 0 ? 1 : 0;
    const int32_t slots = c.slots;
    double* v = rf.values;
    for (int32_t i = 0; i < k; ++i) v[i] = realOf(args[i])->value();
    cRealFrame* firstFrame = rf.frames;
    cRealFrame* fr = firstFrame;   // the running frame's
    // The frame past the last one that may open without a look at the room or the limits.
    cRealFrame* frameEnd = firstFrame + rf.framesFor(frameValues, allowed);
    *fr = cRealFrame{};
    double* frame = v - 1;         // slot s of the running frame at frame[s]
    double* sp = frame + slots;    // the stack's top
    int32_t line = c.openingLine;  // the running frame's
    uint32_t defined = 0;
    const cRealOp* const code = c.code;
    const cRealOp* ip = code + 2;
    bool sliceEnd = false;
    double value = 0;
    // Each operation goes straight on to the next one's code.
    static void* const at[] = {
#define CAV_LABEL(name) &&op_##name,
        CAV_REAL_OPS(CAV_LABEL)
#undef CAV_LABEL
    };
#define CAV_NEXT goto* at[ip->kind]
    CAV_NEXT;
op_line:
    if (!passMarker()) {
        sliceEnd = true;
        goto general;
    }
    line = ip->slot;
    ++ip;
    CAV_NEXT;
op_pushParam:
    *++sp = frame[ip->slot];
    ++ip;
    CAV_NEXT;
op_pushLocal:
    if (!(defined >> ip->bit & 1u)) goto general;
    *++sp = frame[ip->slot];
    ++ip;
    CAV_NEXT;
op_constant:
    *++sp = ip->k;
    ++ip;
    CAV_NEXT;
op_assign:
    frame[ip->slot] = *sp--;
    defined |= 1u << ip->bit;
    ++ip;
    CAV_NEXT;
#define CAV_ARITH(name, expression)                  \
    op_##name: {                                     \
        const double a = sp[-1], b = sp[0];          \
        const double r = expression;                 \
        if (!finiteBits(r)) goto general;            \
        *--sp = r;                                   \
        ++ip;                                        \
        CAV_NEXT;                                    \
    }                                                \
    op_param##name: {                                \
        const double a = frame[ip->slot], b = ip->k; \
        const double r = expression;                 \
        if (!finiteBits(r)) goto general;            \
        *++sp = r;                                   \
        ip += 3;                                     \
        CAV_NEXT;                                    \
    }                                                \
    op_const##name: {                                \
        const double a = *sp, b = ip->k;             \
        const double r = expression;                 \
        if (!finiteBits(r)) goto general;            \
        *sp = r;                                     \
        ip += 2;                                     \
        CAV_NEXT;                                    \
    }
    CAV_ARITH(add, a + b)
    CAV_ARITH(sub, a - b)
    CAV_ARITH(mul, a * b)
    CAV_ARITH(div, a / b)
#undef CAV_ARITH
op_negate:
    *sp = -*sp;
    ++ip;
    CAV_NEXT;
    // The comparisons as the general path makes them (realOrder), also of values that are not
    // finite (which arguments may be after HIDEERROR).
#define CAV_TEST(name)                                                        \
    op_test##name: {                                                          \
        const bool holds = realOrder::name(sp[-1], sp[0]) != 0;               \
        sp -= 2;                                                              \
        ip = holds ? code + ip->to : ip + 2;                                  \
        CAV_NEXT;                                                             \
    }                                                                         \
    op_testNot##name: {                                                       \
        const bool holds = realOrder::name(sp[-1], sp[0]) != 0;               \
        sp -= 2;                                                              \
        ip = holds ? ip + 2 : code + ip->to;                                  \
        CAV_NEXT;                                                             \
    }                                                                         \
    op_paramTest##name:                                                       \
        ip = realOrder::name(frame[ip->slot], ip->k) ? code + ip->to : ip + 4; \
        CAV_NEXT;                                                             \
    op_paramTestNot##name:                                                    \
        ip = realOrder::name(frame[ip->slot], ip->k) ? ip + 4 : code + ip->to; \
        CAV_NEXT;
    CAV_TEST(gt)
    CAV_TEST(lt)
    CAV_TEST(ge)
    CAV_TEST(le)
    CAV_TEST(eq)
    CAV_TEST(ne)
#undef CAV_TEST
op_jump:
    ip = code + ip->to;
    CAV_NEXT;
op_call: {
    if (fr + 1 >= frameEnd) {
        // The general call would stop at the limits, or the frames need more room.
        if (fr + 1 - firstFrame >= allowed) goto general;
        const int64_t open = fr - firstFrame + 1;
        if (!rf.reserve(int64_t(frameValues) * (open * 2 + 64), open * 2 + 64)) goto general;
        const int64_t stack = sp - v, running = frame - v;
        v = rf.values;
        sp = v + stack;
        frame = v + running;
        firstFrame = rf.frames;
        fr = firstFrame + (open - 1);
        frameEnd = firstFrame + rf.framesFor(frameValues, allowed);
    }
    fr->line = line;
    fr->defined = defined;
    const cRealOp* const next = ip + 1;
    if (markers >= 2 && c.firstLine >= 0) {
        // The opening line's marker and the first statement's at once.
        markers -= 2;
        line = c.firstLine;
        ip = code + 3;
    } else {
        if (!passMarker()) {
            sliceEnd = true;
            goto general;
        }
        line = c.openingLine;
        ip = code + 2;
    }
    ++fr;
    double* const called = sp - k;
    fr->ret = next;
    fr->back = int32_t(called - frame);
    frame = called;
    sp = frame + slots;
    defined = 0;
    CAV_NEXT;
}
op_paramReturn:
    value = frame[ip->slot];
    goto leave;
op_return:
    value = *sp;
leave:
    if (fr == firstFrame) goto returned;
    sp = frame + 1;   // the first argument's place
    *sp = value;
    ip = fr->ret;
    frame -= fr->back;
    --fr;
    line = fr->line;
    defined = fr->defined;
    CAV_NEXT;
op_stop:
    goto general;
#undef CAV_NEXT

returned: {
    x.markersToClock = markers;
    // The arguments go as the call's return leaves them, and the result takes their place.
    for (int32_t i = 0; i < k; ++i) s->recycle(s->items[s->top--]);
    cVar* result = s->realPool[s->realTop--];
    setRealValue(result, value);
    result->displayName = nullptr;   // a copy's result has no name
    s->items[++s->top] = result;
    x.errorVarName = nullptr;
    *status = step;
    rf.trim();
    return realCallReturned;
}
general: {
    // Every frame open is counted as a copy, as it becomes one now.
    const int32_t top = int32_t(fr - firstFrame);
    x.markersToClock = markers;
    x.recursionCopies = copies + top + 1;
    x.recursionBytes = bytes + (top + 1) * copyBytes;
    if (!sliceEnd && ++f.realFallbacks >= maxFallbacks) f.realState = -1;
    // Each frame's place, from the running one down.
    fr->line = line;
    fr->defined = defined;
    fr->base = int32_t(frame + 1 - v);
    for (int32_t j = top; j > 0; --j) firstFrame[j - 1].base = firstFrame[j].base - firstFrame[j].back;
    openFrames(x, f, c, rf, top, int32_t(ip - code), int32_t(sp - v), m, step);
    *status = step;
    rf.trim();
    return realCallOpened;
}
}
}  // namespace vm
