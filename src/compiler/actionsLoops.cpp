// Grammar actions of the loops: WHILE, UNTIL, REPEAT ... WHILE/UNTIL, FOR ... TO/DOWNTO and LOOP.
// Each loop keeps its exit label on breakLabels and its continue label on nextLabels while it
// is open (0 in the final pass, which only checks), so BREAK and NEXT find the loops around them.
// Every iteration passes one slice point, whether or not the body holds line markers.
#include "compiler/controlLabels.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "compiler/tokens.h"

namespace {

using namespace controlLabels;

// loopBody -> statement | newline loopBlockMark block
void loopBody(cParser& p, cValueCell*) {
    if (p.firstPass) p.emitOp(opLOOP_MARK, 0);
}

void loopBlockMark(cParser& p, cValueCell*) {
    if (p.firstPass) p.emitLineMark();
}

// The loop's head label H goes on nextLabels and is placed here; the condition follows.
void headStartMark(cParser& p, cValueCell*) {
    if (p.firstPass) {
        p.setLastLineMarker(0);
        int32_t head = draw(p);
        push(p, p.semantic.nextLabels, head);
        label(p, head);
    } else if (p.finalPass) {
        push(p, p.semantic.nextLabels, 0);
    }
}

// After the condition: leave the loop (exit label X) when the test says so.
template <bool LeaveWhenTrue>
void testMark(cParser& p, cValueCell*) {
    if (p.firstPass) {
        int32_t exit = draw(p);
        push(p, p.semantic.breakLabels, exit);
        if (LeaveWhenTrue) jumpIfTrue(p, exit);
        else jumpIfFalse(p, exit);
    } else if (p.finalPass) {
        push(p, p.semantic.breakLabels, 0);
    }
}

// WHILE, UNTIL and LOOP end by jumping back to their head, then place the exit label.
void loopBackEnd(cParser& p, cValueCell*) {
    if (p.firstPass) {
        jump(p, p.semantic.nextLabels.pop());
        label(p, p.semantic.breakLabels.pop());
    } else if (p.finalPass) {
        p.semantic.nextLabels.pop();
        p.semantic.breakLabels.pop();
    }
}

// repeatStartMark -> nothing: the top label T travels in the mark's value; C then X are drawn.
void repeatStartMark(cParser& p, cValueCell*) {
    if (p.firstPass) {
        p.setLastLineMarker(0);
        int32_t top = draw(p);
        p.stacks.reducedValue.count = top;
        label(p, top);
        push(p, p.semantic.nextLabels, draw(p));
        push(p, p.semantic.breakLabels, draw(p));
    } else if (p.finalPass) {
        push(p, p.semantic.nextLabels, 0);
        push(p, p.semantic.breakLabels, 0);
    }
}

// repeatPart -> REPEAT repeatStartMark loopBody: NEXT lands on the condition that follows.
void repeatPart(cParser& p, cValueCell* rhs) {
    if (p.firstPass)
        label(p, p.semantic.nextLabels.pop());
    else if (p.finalPass)
        p.semantic.nextLabels.pop();
    p.stacks.reducedValue.count = rhs[1].count;
    p.scanner.pendingContinuation = tok::REPEAT;
}

// repeatPart WHILE condition (back while true) | repeatPart UNTIL condition (back while false)
template <bool RepeatWhenTrue>
void repeatEnd(cParser& p, cValueCell* rhs) {
    if (p.firstPass) {
        if (RepeatWhenTrue) jumpIfTrue(p, rhs[0].count);
        else jumpIfFalse(p, rhs[0].count);
        label(p, p.semantic.breakLabels.pop());
    } else if (p.finalPass) {
        p.semantic.breakLabels.pop();
    }
    p.scanner.pendingContinuation = 0;
}

// forToMark / forDowntoMark -> nothing
// (rhs[-5] FOR, rhs[-4] the control NAME, rhs[-2] the start value)
void forMark(cParser& p, cValueCell* rhs) {
    cSymbol*& control = rhs[-4].symbol;
    const cExprDesc& start = rhs[-2].desc;
    if (p.firstPass) {
        p.setLastLineMarker(0);
        int32_t head = draw(p);
        rhs[-5].count = head;
        push(p, p.semantic.nextLabels, draw(p));
        push(p, p.semantic.breakLabels, draw(p));
        p.declareVariable(control, 0);
        p.emitSymbolOp(opASSIGN, control);
        label(p, head);
        p.emitPushSymbol(control);
    } else {
        p.lookupVariable(control);
    }
    if (control) {
        p.setNameKind(control, start.kind ? start.kind : 2);
        p.widenType(control, start.type);
        p.setRank(control, start.rank);
    }
    if (p.finalPass) {
        p.markDefined(control);
        p.checkVariableType(control, typeInteger);
        push(p, p.semantic.nextLabels, 0);
        push(p, p.semantic.breakLabels, 0);
    }
}

// forToLimitMark / forDowntoLimitMark: leave the loop once the control value passes the limit.
template <int TestOpcode>
void forLimitMark(cParser& p, cValueCell*) {
    if (!p.firstPass) return;
    p.emitOp(TestOpcode);
    jumpIfTrue(p, p.semantic.breakLabels.peek(1));
}

// stepOpt -> nothing: the Integer constant 1.
void stepDefault(cParser& p, cValueCell*) {
    if (p.firstPass || p.finalPass) p.stacks.reducedValue.symbol = p.internNumericConstant("1");
}

// stepOpt -> BY NAME
void stepVariable(cParser& p, cValueCell* rhs) {
    cSymbol*& step = rhs[1].symbol;
    if (p.firstPass) {
        p.declareVariable(step, 0);
        p.markUsed(step);
    } else if (p.finalPass) {
        p.warnUsedBeforeDefined(step);
    } else {
        p.lookupVariable(step);
    }
    p.stacks.reducedValue.symbol = step;
}

// stepOpt -> BY INTNUM | BY REALNUM
void stepLiteral(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.symbol = rhs[1].symbol; }

// forToBodyMark / forDowntoBodyMark   (rhs[-6] start, rhs[-3] limit, rhs[-1] step)
void forBodyMark(cParser& p, cValueCell* rhs) {
    if (!p.finalPass) return;
    const cSymbol* step = rhs[-1].symbol;
    if (!step || p.checkVariableType(step, typeInteger)) return;
    p.checkForDims(rhs[-6].desc.rank, rhs[-3].desc.rank, step->rank);
}

// FOR NAME '=' numExpr TO|DOWNTO mark numExpr limitMark stepOpt bodyMark doOpt loopBody
template <int StepOpcode>
void forEnd(cParser& p, cValueCell* rhs) {
    if (p.firstPass) {
        label(p, p.semantic.nextLabels.pop());
        p.emitPushSymbol(rhs[8].symbol);
        p.emitSymbolOp(StepOpcode, rhs[1].symbol);
        jump(p, rhs[0].count);
        label(p, p.semantic.breakLabels.pop());
    } else if (p.finalPass) {
        p.semantic.nextLabels.pop();
        p.semantic.breakLabels.pop();
    }
}

// loopStartMark -> nothing: X is drawn before H.
void loopStartMark(cParser& p, cValueCell*) {
    if (p.firstPass) {
        p.setLastLineMarker(0);
        push(p, p.semantic.breakLabels, draw(p));
        int32_t head = draw(p);
        push(p, p.semantic.nextLabels, head);
        label(p, head);
    } else if (p.finalPass) {
        push(p, p.semantic.breakLabels, 0);
        push(p, p.semantic.nextLabels, 0);
    }
}

constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_loop(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_loop
};

}  // namespace

cRuleActionGroup loopActions() { return makeActionGroup(entries); }
